#include "client/src/scenes/intro/intro_scene.hpp"
#include "client/src/scenes/intro/timeline.hpp"

namespace client::scenes::intro {
namespace {

using namespace gfx;

constexpr double kFullZoom = 1.05;
constexpr double kTitleFadeMs = 1800.0;

Color with_opacity(Color color, double opacity) { return with_alpha(color, std::round(opacity * 255)); }

// A picture scaled to cover the screen, and then zoomed about its centre.
struct Cover {
  Cover(const OwnedTexture& texture, double zoom)
      : picture(texture.picture()),
        scale(std::fmax(kScreenWidth / picture.source.width, kScreenHeight / picture.source.height) * zoom),
        box(Rect::around(kScreenCenter, picture.source.size() * scale)) {}

  Vec2 on_screen(Vec2 in_picture) const { return box.corner() + in_picture * scale; }

  // Draws what lies under a part of the screen, moved aside.
  void draw_piece(Rect part, Vec2 moved_by, Color tint) const {
    if (part.height <= 0) return;
    const Rect source{(part.x - box.x) / scale, (part.y - box.y) / scale, part.width / scale, part.height / scale};
    draw_picture(Picture{picture.texture, source}, part.moved(moved_by), tint);
  }

  Picture picture;
  double scale;
  Rect box;
};

// The halves slide apart. Upright strips make the slanted edge.
void draw_split(const Cover& cover, const IntroCut& cut, double progress) {
  constexpr int kStrips = 96;
  constexpr double kStripWidth = static_cast<double>(kScreenWidth) / kStrips;
  const Vec2 focus = cover.on_screen(cut.focus);
  const auto edge_at = [&](double x) { return Vec2{x, (x - focus.x) * cut.slope + focus.y}; };
  const Vec2 slide = Vec2{-cut.slope, 1} / std::hypot(cut.slope, 1.0) * (720 * progress * progress);
  const Color tint = with_opacity(kWhite, (1 - progress) / 0.3);

  for (int strip = 0; strip < kStrips; ++strip) {
    const double x = strip * kStripWidth;
    const double y = std::clamp<double>(edge_at(x + kStripWidth / 2).y, 0, kScreenHeight);
    cover.draw_piece({x, 0, kStripWidth, y}, -slide, tint);
    cover.draw_piece({x, y, kStripWidth, kScreenHeight - y}, slide, tint);
  }
  if (progress < 0.35) draw_line(edge_at(0), edge_at(kScreenWidth), 5, with_opacity(kWhite, 1 - progress / 0.35));
}

// White fills the screen by the halfway point, and then fades.
void draw_burst(const Cover& cover, const IntroCut& cut, double progress) {
  constexpr Color kGlare = rgb(255, 250, 235);
  constexpr int kRays = 12;
  const Vec2 focus = cover.on_screen(cut.focus);
  const Color white = with_opacity(kWhite, 2 * (1 - progress));
  const double radius = std::fmin(2 * progress, 1) * 1840;
  draw_picture(cover.picture, cover.box, white);
  fill_circle_smooth(focus, 1.25 * radius, with_alpha(kGlare, white.a / 4.0));
  fill_circle_smooth(focus, radius, white);
  for (int ray = 0; ray < kRays && progress < 0.5; ++ray) {
    draw_line(focus, focus + direction(ray * kTau / kRays) * 2208, 6, with_opacity(kGlare, 1 - 2 * progress));
  }
}

void draw_transition(const IntroScene& scene) {
  const std::optional<Transition> transition = transition_at(scene.elapsed_ms);
  if (!transition) return;
  const IntroCut& cut = kCuts[transition->ended_cut];
  const Cover last_picture(scene.keyframes[(transition->ended_cut + 1) * kKeyframesPerCut - 1], kFullZoom);
  if (cut.style == CutStyle::Split) draw_split(last_picture, cut, transition->progress);
  if (cut.style == CutStyle::Burst) draw_burst(last_picture, cut, transition->progress);
}

void draw_title_screen(double shown_ms) {
  constexpr Color kLettering = rgb(235, 235, 240);
  const double opacity = clamp01(shown_ms / kTitleFadeMs);
  draw_text("VESKAR", {287, 377}, 150, with_opacity(rgb(150, 20, 40), opacity));
  draw_text("VESKAR", {280, 370}, 150, with_opacity(kLettering, opacity));
  for (const int y : {344, 542}) fill_rect({280, y, 720, 3}, with_opacity(kLettering, 0.8 * opacity));
  const double breath = 0.35 + 0.65 * pulse(kPi * shown_ms / 900);
  draw_text_centered("PRESS ANY BUTTON", 640, 26, with_opacity(rgb(200, 200, 210), breath * opacity));
}

}  // namespace

void IntroScene::draw(const Shared&) const {
  fill_rect(kScreen, kBlack);
  if (keyframes.empty()) return;

  if (title_since_ms) {
    draw_title_screen(elapsed_ms - *title_since_ms);
  } else {
    const double through_cut = clamp01((elapsed_ms - cut_start(cut_at(elapsed_ms))) / kCutMs);
    const Cover cover(keyframes[keyframe_at(elapsed_ms)], std::lerp(1.0, kFullZoom, through_cut));
    draw_picture(cover.picture, cover.box);
  }
  draw_transition(*this);
  if (!title_since_ms) draw_text("any key skips", {1130, 932}, 16, kTextDim);
}

}  // namespace client::scenes::intro
