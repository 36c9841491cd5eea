// imgui_ui_drawer.cpp - UI boxes and advert overlay drawn into ImGui's background draw list.
#include "platform/ui/imgui/imgui_ui_drawer.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/object.h"
#include "platform/render/render_types.h"
#include "platform/ui/ad_close_button.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_layout.h"
#include "platform/vehicle/pedal_button.h"
#include "platform/vehicle/steering_wheel.h"

namespace platform {
namespace {

constexpr float kAtlasFontPixels = 32.0f;
const char* kFontFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                            "/usr/share/fonts/TTF/DejaVuSans.ttf"};

ImU32 rgba(float r, float g, float b, float a) {
  auto c = [](float v) { return std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f); };
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c(r), c(g), c(b), c(a)));
}
ImU32 rgba(const eng::Color& c, float alphaScale = 1.0f) { return rgba(c.r, c.g, c.b, c.a * alphaScale); }

void centredText(ImDrawList* dl, const ScreenRect& r, const std::string& text, float pixels, ImU32 colour) {
  if (text.empty() || pixels <= 0.5f) return;
  ImFont* font = ImGui::GetFont();
  const ImVec2 size = font->CalcTextSizeA(pixels, FLT_MAX, 0.0f, text.c_str());
  const ImVec2 at(r.centerX() - size.x * 0.5f, r.centerY() - size.y * 0.5f);
  dl->AddText(font, pixels, at, colour, text.c_str());
}

void drawImage(ImDrawList* dl, const UiBox& box, const Image& img, const ImGuiUiDrawer::TextureIdFor& textureId) {
  const ImVec2 a(box.rect.x, box.rect.y), b(box.rect.x + box.rect.width, box.rect.y + box.rect.height);
  const Sprite* sprite = img.sprite.get();
  unsigned id = 0;
  if (sprite && sprite->texture && textureId) id = textureId(*sprite->texture);
  if (!id) {
    dl->AddRectFilled(a, b, rgba(img.color));
    return;
  }
  // Texture rows run bottom-up, so the sprite's top edge is its larger v.
  const Texture& t = *sprite->texture;
  Rect r = sprite->rect;
  if (r.width <= 0.0f || r.height <= 0.0f) r = Rect{0, 0, static_cast<float>(t.width), static_cast<float>(t.height)};
  const float w = static_cast<float>(std::max(1, t.width)), h = static_cast<float>(std::max(1, t.height));
  const ImVec2 uv0(r.x / w, (r.y + r.height) / h), uv1((r.x + r.width) / w, r.y / h);
  dl->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(id)), a, b, uv0, uv1, rgba(img.color));
}

void drawButton(ImDrawList* dl, const UiBox& box, const Button& button, const UiDrawState& state, bool hasImage,
                float scale) {
  const ImVec2 a(box.rect.x, box.rect.y), b(box.rect.x + box.rect.width, box.rect.y + box.rect.height);
  const float rounding = 6.0f * scale;
  if (!hasImage) dl->AddRectFilled(a, b, rgba(0.2f, 0.42f, 0.72f, 1.0f), rounding);
  if (!button.pressable()) {
    dl->AddRectFilled(a, b, rgba(0.1f, 0.1f, 0.1f, 0.45f), rounding);
    return;
  }
  if (state.heldButton == box.object->handle())
    dl->AddRectFilled(a, b, rgba(0.0f, 0.0f, 0.0f, 0.25f), rounding);
  else if (box.rect.contains(state.pointerX, state.pointerY))
    dl->AddRectFilled(a, b, rgba(1.0f, 1.0f, 1.0f, 0.18f), rounding);
  dl->AddRect(a, b, rgba(0.0f, 0.0f, 0.0f, 0.35f), rounding, 0, std::max(1.0f, 1.5f * scale));
}

void drawPedal(ImDrawList* dl, const UiBox& box, const PedalButton& pedal, bool hasImage, float scale) {
  const ImVec2 a(box.rect.x, box.rect.y), b(box.rect.x + box.rect.width, box.rect.y + box.rect.height);
  const float rounding = 10.0f * scale;
  if (!hasImage) dl->AddRectFilled(a, b, rgba(0.25f, 0.25f, 0.28f, 0.85f), rounding);
  if (!pedal.holdable())
    dl->AddRectFilled(a, b, rgba(0.1f, 0.1f, 0.1f, 0.45f), rounding);
  else if (pedal.held())
    dl->AddRectFilled(a, b, rgba(0.0f, 0.0f, 0.0f, 0.3f), rounding);
}

// A rim, a hub and three spokes turned by the wheel's angle; a mark on the rim shows the top.
void drawWheel(ImDrawList* dl, const UiBox& box, const SteeringWheel& wheel) {
  const ScreenRect& r = box.rect;
  const float radius = 0.5f * std::min(r.width, r.height);
  if (radius < 2.0f) return;
  const ImVec2 c(r.centerX(), r.centerY());
  const float rim = std::max(3.0f, radius * 0.16f);
  const float ring = radius - rim * 0.5f;
  const bool holdable = wheel.holdable();
  const ImU32 rimColour = wheel.held() ? rgba(0.55f, 0.75f, 1.0f, 0.95f) : rgba(0.15f, 0.15f, 0.17f, 0.9f);
  dl->AddCircleFilled(c, radius - rim, rgba(0.1f, 0.1f, 0.12f, 0.35f), 48);
  dl->AddCircle(c, ring, rimColour, 48, rim);
  const float turn = wheel.angle() * 3.14159265f / 180.0f;
  auto dir = [&](float degrees) {
    const float a = turn + degrees * 3.14159265f / 180.0f;
    return ImVec2(std::sin(a), -std::cos(a));  // 0 degrees points up, clockwise positive
  };
  const ImU32 spokeColour = rgba(0.2f, 0.2f, 0.22f, 0.95f);
  for (float spoke : {90.0f, 180.0f, 270.0f}) {
    const ImVec2 d = dir(spoke);
    dl->AddLine(c, ImVec2(c.x + d.x * ring, c.y + d.y * ring), spokeColour, std::max(2.0f, rim * 0.7f));
  }
  dl->AddCircleFilled(c, radius * 0.22f, rgba(0.25f, 0.25f, 0.28f, 1.0f), 24);
  const ImVec2 top = dir(0.0f);
  dl->AddCircleFilled(ImVec2(c.x + top.x * ring, c.y + top.y * ring), rim * 0.6f, rgba(0.95f, 0.55f, 0.15f, 1.0f),
                      16);
  if (!holdable) dl->AddCircleFilled(c, radius, rgba(0.1f, 0.1f, 0.1f, 0.45f), 48);
}

void drawSlider(ImDrawList* dl, const UiBox& box, const Slider& slider) {
  const ScreenRect& r = box.rect;
  const float span = slider.maxValue - slider.minValue;
  float f = span != 0.0f ? (slider.value - slider.minValue) / span : 0.0f;
  f = std::clamp(std::isfinite(f) ? f : 0.0f, 0.0f, 1.0f);
  const float trackH = std::max(2.0f, r.height * 0.4f);
  const float top = r.centerY() - trackH * 0.5f;
  dl->AddRectFilled(ImVec2(r.x, top), ImVec2(r.x + r.width, top + trackH), rgba(0.25f, 0.25f, 0.28f, 0.9f), trackH * 0.5f);
  dl->AddRectFilled(ImVec2(r.x, top), ImVec2(r.x + r.width * f, top + trackH), rgba(0.3f, 0.65f, 1.0f, 1.0f), trackH * 0.5f);
  dl->AddCircleFilled(ImVec2(r.x + r.width * f, r.centerY()), std::max(4.0f, r.height * 0.5f), rgba(0.95f, 0.95f, 0.95f, 1.0f));
}

void drawAdOverlay(ImDrawList* dl, const AdOverlay& ads, float w, float h, float scale) {
  auto banner = [&](ScreenRect r, const char* label) {
    dl->AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height), rgba(0.95f, 0.85f, 0.3f, 0.95f));
    centredText(dl, r, label, 18.0f * scale, rgba(0.1f, 0.1f, 0.1f, 1.0f));
  };
  const float bw = 320.0f * scale, bh = 50.0f * scale;
  if (ads.bannerTopLeft) banner({0, 0, bw, bh}, "Test banner");
  if (ads.bannerTopRight) banner({w - bw, 0, bw, bh}, "Test banner");
  if (ads.rectangleBottomLeft) banner({0, h - 250.0f * scale, 300.0f * scale, 250.0f * scale}, "Test rectangle banner");
  if (ads.rewardedSecondsLeft) {
    dl->AddRectFilled(ImVec2(0, 0), ImVec2(w, h), rgba(0.05f, 0.05f, 0.08f, 0.96f));
    centredText(dl, ScreenRect{0, h * 0.35f, w, h * 0.1f}, "Test rewarded video", 40.0f * scale, rgba(1, 1, 1, 1));
    char left[48];
    std::snprintf(left, sizeof left, "Reward in %d s",
                  static_cast<int>(std::ceil(std::max(0.0, *ads.rewardedSecondsLeft))));
    centredText(dl, ScreenRect{0, h * 0.5f, w, h * 0.1f}, left, 32.0f * scale, rgba(0.8f, 0.8f, 0.8f, 1));
    const ScreenRect close = adCloseButtonRect(w, h);
    const ImVec2 a(close.x, close.y), b(close.x + close.width, close.y + close.height);
    dl->AddRectFilled(a, b, rgba(0.3f, 0.3f, 0.34f, 1.0f), 8.0f * scale);
    dl->AddRect(a, b, rgba(0.85f, 0.85f, 0.85f, 1.0f), 8.0f * scale, 0, std::max(1.0f, 2.0f * scale));
    centredText(dl, close, "Close", 26.0f * scale, rgba(1, 1, 1, 1));
    centredText(dl, ScreenRect{close.x - close.width * 0.5f, close.y + close.height, close.width * 2.0f,
                               close.height * 0.6f},
                "no reward", 18.0f * scale, rgba(0.7f, 0.7f, 0.7f, 1));
  }
}

}  // namespace

std::unique_ptr<ImGuiUiDrawer> ImGuiUiDrawer::create(TextureIdFor textureId, std::string& error) {
  std::unique_ptr<ImGuiUiDrawer> d(new ImGuiUiDrawer(std::move(textureId)));
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  ImFont* font = nullptr;
  for (const char* file : kFontFiles) {
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) font = io.Fonts->AddFontFromFileTTF(file, kAtlasFontPixels);
    if (font) break;
  }
  if (!font) {
    ImFontConfig config;
    config.SizePixels = kAtlasFontPixels;
    io.Fonts->AddFontDefault(&config);
  }
  if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
    ImGui::DestroyContext();
    error = "the UI cannot start its OpenGL backend";
    return nullptr;
  }
  d->started_ = true;
  return d;
}

ImGuiUiDrawer::~ImGuiUiDrawer() {
  if (!started_) return;
  ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext();
}

void ImGuiUiDrawer::draw(const UiLayout& layout, const UiDrawState& state, int windowWidth, int windowHeight,
                         int drawableWidth, int drawableHeight, float deltaSeconds) {
  ImGuiIO& io = ImGui::GetIO();
  const float w = static_cast<float>(std::max(1, windowWidth)), h = static_cast<float>(std::max(1, windowHeight));
  io.DisplaySize = ImVec2(w, h);
  io.DisplayFramebufferScale = ImVec2(static_cast<float>(std::max(1, drawableWidth)) / w,
                                      static_cast<float>(std::max(1, drawableHeight)) / h);
  io.DeltaTime = deltaSeconds > 0.0f && std::isfinite(deltaSeconds) ? deltaSeconds : 1.0f / 60.0f;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  const float scale = layout.scale();
  for (const UiBox& box : layout.boxes()) {
    const eng::GameObject& o = *box.object;
    const Image* img = o.getComponent<Image>();
    if (img) drawImage(dl, box, *img, textureId_);
    if (const Button* button = o.getComponent<Button>()) drawButton(dl, box, *button, state, img != nullptr, scale);
    if (const PedalButton* pedal = o.getComponent<PedalButton>(); pedal && !o.getComponent<Button>())
      drawPedal(dl, box, *pedal, img != nullptr, scale);
    if (const Slider* slider = o.getComponent<Slider>()) drawSlider(dl, box, *slider);
    if (const SteeringWheel* wheel = o.getComponent<SteeringWheel>()) drawWheel(dl, box, *wheel);
    if (const Text* text = o.getComponent<Text>())
      centredText(dl, box.rect, text->text, static_cast<float>(text->fontSize) * scale, rgba(text->color));
  }
  drawAdOverlay(ImGui::GetForegroundDrawList(), state.ads, w, h, scale);
  ImGui::Render();
  ImDrawData* data = ImGui::GetDrawData();
  lastDrawCalls_ = 0;
  for (int i = 0; i < data->CmdListsCount; ++i) lastDrawCalls_ += data->CmdLists[i]->CmdBuffer.Size;
  lastTriangles_ = data->TotalIdxCount / 3;
  ImGui_ImplOpenGL3_RenderDrawData(data);
}

}  // namespace platform
