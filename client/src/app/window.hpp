// The window and the art that lives in it. In a window of any other size, such as a full screen, the virtual screen is
// scaled to fit between black bars.
#pragma once

#include <raylib.h>

#include "client/src/app/options.hpp"
#include "game/src/utils/function_ref.hpp"

namespace client {

class Window {
 public:
  explicit Window(const Options& options);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  // False without a display.
  bool is_open() const { return IsWindowReady(); }

  void set_fullscreen(bool fullscreen);
  // Only while the window has the focus.
  void capture_cursor(bool wanted);

  // The point of the virtual screen that is shown at a point of the window.
  Vec2 to_virtual_screen(Vec2 point) const;
  // Between BeginDrawing and EndDrawing. `draw` paints the whole virtual screen.
  void show(game::utils::FunctionRef<void()> draw);

 private:
  bool fullscreen_ = false;
  RenderTexture2D canvas_{};  // made when the picture first has to be scaled
};

}  // namespace client
