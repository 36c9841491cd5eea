// imgui_ui_drawer.cpp - UI boxes and advert overlay drawn into ImGui's background draw list.
#include "platform/ui/imgui/imgui_ui_drawer.h"

#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "platform/ui/ad_overlay_art.h"
#include "platform/ui/imgui/imgui_font_texture.h"
#include "platform/ui/imgui/imgui_gl_renderer.h"
#include "platform/ui/imgui/imgui_painter.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_draw.h"

namespace platform {
namespace {

constexpr unsigned kWindowFramebuffer = 0;  // the UI goes over the window's finished picture

double secondsSinceStart() {
  static const auto origin = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin).count();
}

// A ring round the element the keys or a controller moved to, over the whole UI (a label drawn
// after its button must not hide it); its dark edge shows it on light art too.
void drawFocusRing(UiPainter& p, const ScreenRect& r, float scale) {
  const float pad = 4.0f * scale, thick = std::max(2.0f, 4.0f * scale);
  const ScreenRect ring{r.x - pad, r.y - pad, r.width + 2 * pad, r.height + 2 * pad};
  p.strokeRect(ring, Rgba{0.0f, 0.0f, 0.0f, 0.6f}, 8.0f * scale, thick + 2.0f);
  p.strokeRect(ring, Rgba{1.0f, 0.85f, 0.1f, 1.0f}, 8.0f * scale, thick);
}

// A short message (a saved screenshot) in a dark strip at the bottom.
void drawNote(UiPainter& p, const std::string& note, float w, float h, float scale) {
  const ScreenRect r{w * 0.1f, h - 70.0f * scale, w * 0.8f, 44.0f * scale};
  p.fillRect(r, Rgba{0.05f, 0.05f, 0.08f, 0.85f}, 8.0f * scale);
  const float pixels = 24.0f * scale;
  const float width = p.textWidth(note, pixels);
  p.pushClip(r);
  p.text(Point{r.x + std::max(0.0f, (r.width - width) * 0.5f), r.y + (r.height - pixels) * 0.5f}, note, pixels,
         Rgba{1, 1, 1, 1});
  p.popClip();
}

}  // namespace

ImGuiUiDrawer::ImGuiUiDrawer(TextureIdFor textureId) : textureId_(std::move(textureId)) {}

std::unique_ptr<ImGuiUiDrawer> ImGuiUiDrawer::create(TextureIdFor textureId, std::string& error,
                                                     const std::vector<std::string>& fontFolders) {
  std::unique_ptr<ImGuiUiDrawer> d(new ImGuiUiDrawer(std::move(textureId)));
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  d->fonts_ = std::make_unique<UiFonts>(loadUiFonts(fontFolders));
  d->renderer_ = ImGuiGlRenderer::create(error);
  if (d->renderer_) d->fontTexture_ = makeFontTexture(error);
  if (!d->fontTexture_) {
    d->renderer_.reset();
    ImGui::DestroyContext();
    return nullptr;
  }
  d->started_ = true;
  d->layer_ = std::make_unique<ImGuiUiLayer>();
  // The GPU holds the atlas now: its CPU pixels (alpha and RGBA, 5 MB) and the font files it
  // was baked from (1.4 MB) are not read again. The glyphs' places stay with the fonts.
  io.Fonts->ClearTexData();
  io.Fonts->ClearInputData();
  return d;
}

ImGuiUiDrawer::~ImGuiUiDrawer() {
  if (!started_) return;
  layer_.reset();
  freeFontTexture(fontTexture_);
  renderer_.reset();
  ImGui::DestroyContext();
}

void ImGuiUiDrawer::draw(const UiLayout& layout, const UiDrawState& state, int windowWidth, int windowHeight,
                         int drawableWidth, int drawableHeight, float deltaSeconds, uint64_t picturesVersion) {
  ImGuiIO& io = ImGui::GetIO();
  const float w = static_cast<float>(std::max(1, windowWidth)), h = static_cast<float>(std::max(1, windowHeight));
  io.DisplaySize = ImVec2(w, h);
  io.DisplayFramebufferScale = ImVec2(static_cast<float>(std::max(1, drawableWidth)) / w,
                                      static_cast<float>(std::max(1, drawableHeight)) / h);
  io.DeltaTime = deltaSeconds > 0.0f && std::isfinite(deltaSeconds) ? deltaSeconds : 1.0f / 60.0f;
  ImGui::NewFrame();
  ImGuiPainter ui(ImGui::GetBackgroundDrawList(), *fonts_, textureId_);
  fade_.advance(layout, io.DeltaTime);
  drawUiBoxes(ui, layout, state, &fade_);
  const float scale = h / UiLayout::kReferenceHeight;
  if (const UiBox* box = state.focused ? layout.find(state.focused) : nullptr) drawFocusRing(ui, box->rect, scale);
  ImGuiPainter overlay(ImGui::GetForegroundDrawList(), *fonts_, textureId_);
  if (!state.note.empty()) drawNote(overlay, state.note, w, h, scale);
  drawAdOverlay(overlay, state.ads, w, h, secondsSinceStart());
  ImGui::Render();
  ImDrawData* data = ImGui::GetDrawData();
  lastDrawCalls_ = 0;
  for (int i = 0; i < data->CmdListsCount; ++i) lastDrawCalls_ += data->CmdLists[i]->CmdBuffer.Size;
  lastTriangles_ = data->TotalIdxCount / 3;
  lastPath_ = layer_->draw(*data, picturesVersion, kWindowFramebuffer, [this, data](const std::vector<UiPixelBox>* within) { renderer_->render(*data, within); });
}

}  // namespace platform
