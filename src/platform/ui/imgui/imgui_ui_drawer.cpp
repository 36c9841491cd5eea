// imgui_ui_drawer.cpp - UI boxes and advert overlay drawn into ImGui's background draw list.
#include "platform/ui/imgui/imgui_ui_drawer.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/ui/ad_overlay_art.h"
#include "platform/ui/imgui/imgui_painter.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_draw.h"

namespace platform {
namespace {

double secondsSinceStart() {
  static const auto origin = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin).count();
}

}  // namespace

std::unique_ptr<ImGuiUiDrawer> ImGuiUiDrawer::create(TextureIdFor textureId, std::string& error,
                                                     const std::vector<std::string>& fontFolders) {
  std::unique_ptr<ImGuiUiDrawer> d(new ImGuiUiDrawer(std::move(textureId)));
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  d->fonts_ = std::make_unique<UiFonts>(loadUiFonts(fontFolders));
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
  ImGuiPainter ui(ImGui::GetBackgroundDrawList(), *fonts_, textureId_);
  drawUiBoxes(ui, layout, state);
  ImGuiPainter overlay(ImGui::GetForegroundDrawList(), *fonts_, textureId_);
  drawAdOverlay(overlay, state.ads, w, h, secondsSinceStart());
  ImGui::Render();
  ImDrawData* data = ImGui::GetDrawData();
  lastDrawCalls_ = 0;
  for (int i = 0; i < data->CmdListsCount; ++i) lastDrawCalls_ += data->CmdLists[i]->CmdBuffer.Size;
  lastTriangles_ = data->TotalIdxCount / 3;
  ImGui_ImplOpenGL3_RenderDrawData(data);
}

}  // namespace platform
