#include "client/src/app/window.hpp"

#include <rlgl.h>

#include "client/src/gfx/draw.hpp"
#include "client/src/scenes/battle/environment/proctex.hpp"

namespace client {
namespace {

// Where in the window the virtual screen is shown. A minimised window may report no size at all.
Rect picture_area() {
  const Vec2 window{std::max(GetScreenWidth(), 1), std::max(GetScreenHeight(), 1)};
  return Rect::around(window / 2.0, kScreen.size() * std::fmin(window.x / kScreenWidth, window.y / kScreenHeight));
}

// Translucent drawing leaves a canvas translucent too, so blending it once more would darken the picture.
void copy_unblended(const Texture2D& canvas, Rect area) {
  constexpr Rectangle kBottomUp{0, 0, kScreenWidth, -kScreenHeight};
  const Rectangle place{static_cast<float>(area.x), static_cast<float>(area.y), static_cast<float>(area.width),
                        static_cast<float>(area.height)};
  rlDisableColorBlend();
  DrawTexturePro(canvas, kBottomUp, place, {}, 0.0F, gfx::kWhite);
  rlDrawRenderBatchActive();
  rlEnableColorBlend();
}

}  // namespace

Window::Window(const Options& options) {
  SetTraceLogLevel(LOG_NONE);  // raylib writes to standard output, and we report failures ourselves
  SetConfigFlags(FLAG_VSYNC_HINT);
  InitWindow(kScreenWidth, kScreenHeight, "Veskar");
  if (!is_open()) return;
  SetExitKey(KEY_NULL);
  rlSetClipPlanes(kNearPlane, kFarPlane);
  log_line("client", "graphics={}", gfx::name_of(gfx::init(options.assets, options.graphics)));
}

Window::~Window() {
  if (!is_open()) return;
  gfx::unload();
  scenes::battle::proctex::unload_all();
  UnloadRenderTexture(canvas_);
  CloseWindow();
}

void Window::set_fullscreen(bool fullscreen) {
  if (std::exchange(fullscreen_, fullscreen) != fullscreen) ToggleFullscreen();
}

void Window::capture_cursor(bool wanted) {
  const bool captures = wanted && IsWindowFocused();
  if (captures && !IsCursorHidden()) DisableCursor();
  if (!captures && IsCursorHidden()) EnableCursor();
}

Vec2 Window::to_virtual_screen(Vec2 point) const {
  const Rect area = picture_area();
  return (point - area.corner()) * (kScreenWidth / area.width);
}

void Window::show(game::utils::FunctionRef<void()> draw) {
  if (GetScreenWidth() == kScreenWidth && GetScreenHeight() == kScreenHeight) return draw();

  if (canvas_.id == 0) {
    canvas_ = LoadRenderTexture(kScreenWidth, kScreenHeight);
    SetTextureFilter(canvas_.texture, TEXTURE_FILTER_BILINEAR);
    SetTextureWrap(canvas_.texture, TEXTURE_WRAP_CLAMP);
  }
  BeginTextureMode(canvas_);
  draw();
  EndTextureMode();
  ClearBackground(gfx::kBlack);
  copy_unblended(canvas_.texture, picture_area());
}

}  // namespace client
