#include "client/src/scenes/menu_art/text_fit.hpp"

#include "client/src/gfx/panels.hpp"
#include "client/src/text.hpp"

namespace client::scenes::menu_art {
namespace {

constexpr int kSmallestSize = 8;
constexpr int kLastCoarseStepFrom = 12;
constexpr std::string_view kEllipsis = "..";
constexpr std::string_view kBlanks = " \t\n\v\f\r";

bool fits(std::string_view text, int max_width, int size) { return gfx::estimated_text_width(text, size) <= max_width; }

// The font is never drawn smaller than its own size, so below that the estimate would put the text off centre.
void draw_around(std::string_view text, Vec2 top_centre, int size, Color color) {
  constexpr int kFontSize = 10;
  if (size >= kFontSize) return gfx::draw_text_around(text, top_centre, size, color);
  gfx::draw_text(text, top_centre - Vec2{gfx::measured_text_width(text, size) / 2, 0}, size, color);
}

}  // namespace

int shrunk_size(std::string_view text, int max_width, int size) {
  while (size > kSmallestSize && !fits(text, max_width, size)) --size;
  return size;
}

int coarsely_shrunk_size(std::string_view text, int max_width, int size) {
  for (; !fits(text, max_width, size); size -= 2) {
    if (size <= kLastCoarseStepFrom) return size - 2;
  }
  return size;
}

FittedText fit_text(std::string_view text, int max_width, int size) {
  size = shrunk_size(text, max_width, size);
  if (fits(text, max_width, size)) return {std::string(text), size};

  // Grown from the front, so that a very long text costs no more than a short one.
  FittedText cut{.size = size};
  for (std::size_t count = 1;; ++count) {
    std::string longer = std::string(first_characters(text, count)).append(kEllipsis);
    if (!fits(longer, max_width, size)) return cut;
    cut.text = std::move(longer);
  }
}

std::vector<std::string> wrap(std::string_view text, int size, int max_width) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; (start = text.find_first_not_of(kBlanks)) != std::string_view::npos;) {
    text.remove_prefix(start);
    const std::string word(text.substr(0, text.find_first_of(kBlanks)));
    text.remove_prefix(word.size());
    if (!lines.empty() && fits(lines.back() + ' ' + word, max_width, size)) {
      lines.back() += ' ' + word;
    } else {
      lines.push_back(word);
    }
  }
  return lines;
}

void draw_text_fit(std::string_view text, Vec2 at, int max_width, int size, Color color) {
  gfx::draw_text(text, at, coarsely_shrunk_size(text, max_width, size), color);
}

void draw_text_shrunk_around(std::string_view text, Vec2 top_centre, int max_width, int size, Color color) {
  draw_around(text, top_centre, shrunk_size(text, max_width, size), color);
}

void draw_text_fit_around(std::string_view text, Vec2 top_centre, int max_width, int size, Color color) {
  const FittedText fitted = fit_text(text, max_width, size);
  draw_around(fitted.text, top_centre, fitted.size, color);
}

}  // namespace client::scenes::menu_art
