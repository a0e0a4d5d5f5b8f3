// Making a caption fit its box and breaking a paragraph into lines, all by `gfx::estimated_text_width`.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "client/src/gfx/draw.hpp"

namespace client::scenes::menu_art {

// The largest size up to `size` at which the text fits, but it shrinks no further than 8.
int shrunk_size(std::string_view text, int max_width, int size);
// The same in steps of two, the last of which is taken from 12 or less.
int coarsely_shrunk_size(std::string_view text, int max_width, int size);

struct FittedText {
  std::string text;
  int size = 0;

  bool operator==(const FittedText&) const = default;
};
// Shrinks the text and then, if need be, cuts it short with "..".
FittedText fit_text(std::string_view text, int max_width, int size);

// A word that is too wide gets a line of its own.
std::vector<std::string> wrap(std::string_view text, int size, int max_width);

// Coarsely shrunk and never cut.
void draw_text_fit(std::string_view text, Vec2 at, int max_width, int size, Color color);
// Shrunk and never cut.
void draw_text_shrunk_around(std::string_view text, Vec2 top_centre, int max_width, int size, Color color);
// As `fit_text` has it.
void draw_text_fit_around(std::string_view text, Vec2 top_centre, int max_width, int size, Color color);

}  // namespace client::scenes::menu_art
