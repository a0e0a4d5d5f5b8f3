#include "client/src/scenes/menu_art/backdrop.hpp"

#include <array>
#include <cstdint>

#include "client/src/scenes/menu_art/widgets.hpp"

namespace client::scenes::menu_art {
namespace {

using namespace gfx;

constexpr std::uint64_t kNearBlocksSeed = 0x14650fb0739d049e;
constexpr std::uint64_t kStarsSeed = 0x14650fb0739d5421;
constexpr std::uint64_t kFarBlocksSeed = 0x14650fb0739d0c21;
constexpr std::uint64_t kFarWindowsSeed = 0x14650fb0739d0721;
constexpr std::uint64_t kNearWindowsSeed = 0x14650fb0739d058f;
constexpr std::uint64_t kRoofSpecksSeed = 0x14650fb0739d438c;

constexpr int kOverhang = 20;  // the blocks begin left of the area; that strip is wiped afterwards
constexpr int kStars = 46;
constexpr int kRoofSpecks = 170;
constexpr double kSequenceFrameMs = 1000.0 / 12.0;

// Sixteen bits as a share from 0 to 1.
constexpr double share_at(std::uint64_t bits, int shift) {
  return static_cast<double>((bits >> shift) & 0xffff) / 65535.0;
}

struct Hash {
  std::uint64_t product = 0;
  std::uint64_t bits = product ^ (product >> 29);

  double share(int shift) const { return share_at(bits, shift); }
  int whole(int shift, int range) const { return pixel(share(shift) * range); }
  // True for one hash in two to the power of the mask's bit count.
  bool clear_in(std::uint64_t mask) const { return (bits & mask) == 0; }
};

Hash scene_hash(int index, std::uint64_t seed) {
  return {(static_cast<std::uint64_t>(index) ^ seed) * 0x366000002e329};
}

Hash cell_hash(int a, int b, std::uint64_t seed) {
  constexpr std::uint64_t kPrime = 0x100000001b3;
  return {(((seed ^ static_cast<std::uint64_t>(a)) * kPrime) ^ static_cast<std::uint64_t>(b)) * kPrime};
}

class Rooftop {
 public:
  Rooftop(Rect area, double now_ms) : area_(area), now_(now_ms) {}

  void draw() const {
    if (!draw_art()) paint();
    draw_frame();
  }

 private:
  double phase(double period_ms) const { return now_ / period_ms * kTau; }
  double down(double share) const { return area_.y + pixel(share * area_.height); }
  double across(double share) const { return area_.x + pixel(share * area_.width); }
  Rect band(double top, double height) const { return {area_.x, top, area_.width, height}; }

  void draw_covering(const Picture& picture, double opacity) const {
    const Vec2 size = picture.source.size();
    const double scale =
        std::fmax(area_.width / size.x, area_.height / size.y) * (1.015 + 0.015 * std::sin(phase(24000)));
    draw_picture(Picture{picture.texture, Rect::around(size / 2, area_.size() / scale)}, area_, faded(kWhite, opacity));
  }

  bool draw_art() const {
    if (const std::span<const OwnedTexture> frames = menu_frames(); !frames.empty()) {
      const double played = now_ / kSequenceFrameMs;
      const std::size_t index = saturating_cast<std::size_t>(played) % frames.size();
      draw_covering(frames[index].picture(), 1);
      // The loop closes with a fade.
      if (index + 1 == frames.size()) draw_covering(frames.front().picture(), played - std::trunc(played));
      return true;
    }
    const std::optional<Picture> still = menu_picture("rooftop_a");
    if (!still) return false;
    draw_covering(*still, 1);
    if (const auto second = menu_picture("rooftop_b")) draw_covering(*second, pulse(phase(2600)));
    return true;
  }

  void paint() const {
    const double horizon = down(0.62);
    const double street = down(0.74);
    const Rect ledge = band(down(0.66), 5);
    const Rect wall = band(ledge.bottom(), pixel(0.145 * area_.height));
    paint_sky(horizon);
    paint_far_blocks(horizon);
    const std::optional<Vec2> perch = paint_near_blocks(street);
    fill_gradient_down(band(street - 130, 130), rgba(255, 96, 150, 0), rgba(255, 96, 150, 34));
    if (perch) draw_perch_heiress(*perch);
    paint_parapet(ledge, wall);
    draw_roof_maid({area_.x + 0.58 * area_.width, ledge.y});
    paint_floor(band(wall.bottom(), area_.bottom() - wall.bottom()));
    fill_rect({area_.x - kOverhang, area_.y, kOverhang, area_.height}, kBackground);
  }

  void paint_sky(double horizon) const {
    constexpr Color kDusk = rgb(44, 20, 52);
    fill_gradient_down(band(area_.y, horizon - area_.y), rgb(7, 8, 20), kDusk);
    fill_gradient_down(band(horizon, area_.bottom() - horizon), kDusk, rgb(14, 10, 22));
    for (int i = 0; i < kStars; ++i) {
      const Hash star = scene_hash(i, kStarsSeed);
      const double twinkle = star.clear_in(7) ? pulse(star.share(8) * kTau + phase(1900)) : 1.0;
      fill_rect({across(star.share(0)), down(star.share(16) * 0.42), 2, 2},
                with_alpha(kParchment, (star.share(32) * 60 + 20) * twinkle));
    }

    const Vec2 moon{across(0.33), down(0.27)};
    const double radius = 0.135 * area_.width;
    for (const auto& [reach, alpha] : {std::pair{1.3, 14}, {1.16, 22}, {1.06, 34}}) {
      fill_circle(moon, reach * radius, rgba(190, 40, 52, alpha));
    }
    fill_circle(moon, radius, rgb(168, 26, 36));
    outline_circle(moon, radius, rgb(96, 14, 22));
  }

  void paint_far_blocks(double horizon) const {
    double x = area_.x - 14;
    for (int k = 0; x < area_.right(); ++k) {
      const Hash hash = scene_hash(k, kFarBlocksSeed);
      const int width = hash.whole(0, 42) + 26;
      const int height = hash.whole(16, 190) + 60;
      const double top = horizon + 8 - height;
      fill_rect({x, top, width, height}, rgb(17, 16, 30));
      if (hash.clear_in(15)) fill_rect({x, top, width, 1}, rgba(255, 120, 160, 90));
      for (int row = 0; row < height / 18; ++row) {
        for (int column = 0; column < width / 12; ++column) {
          const Hash window = cell_hash(97 * k + column, row, kFarWindowsSeed);
          if (!window.clear_in(6)) continue;
          fill_rect({x + 4 + 12 * column, top + 6 + 18 * row, 3, 4},
                    window.clear_in(8) ? rgba(255, 214, 150, 70) : rgba(150, 210, 255, 55));
        }
      }
      x += width + 6 + hash.whole(32, 16);
    }
  }

  // Gives the middle of the roof that the heiress stands on.
  std::optional<Vec2> paint_near_blocks(double street) const {
    std::optional<Vec2> perch;
    double x = area_.x - kOverhang;
    for (int k = 0; x < area_.right(); ++k) {
      const Hash hash = scene_hash(k, kNearBlocksSeed);
      const bool is_perch = !perch && x > across(0.1);
      const int width = hash.whole(0, 74) + 54;
      const int height = is_perch ? pixel(0.275 * area_.height) : hash.whole(16, 260) + 100;
      const Rect block{x, street - height, width, height};
      const Vec2 roof{x + width / 2, block.y};
      fill_rect(block, rgb(11, 11, 21));
      fill_rect({x, block.y, width, 2}, rgb(30, 26, 44));
      paint_near_windows(block, k);
      if (is_perch) {
        perch = roof;
      } else {
        if (hash.clear_in(3) && height > 160) paint_neon_sign(block, hash);
        if ((hash.bits & 7) < 3) paint_antenna(roof, hash.whole(28, 26) + 16, height);
      }
      x += width + 4 + pixel(share_at(hash.product, 36) * 10);
    }
    return perch;
  }

  void paint_near_windows(Rect block, int k) const {
    for (int row = 0; row < pixel(block.height - 8) / 16; ++row) {
      for (int column = 0; column < pixel(block.width - 8) / 13; ++column) {
        const Hash window = cell_hash(131 * k + column, row, kNearWindowsSeed);
        if ((window.bits & 7) > 2) continue;
        double alpha = window.share(24) * 90 + 60;
        if (window.clear_in(0x3c)) alpha *= 0.35 + 0.65 * pulse(window.share(4) * kTau + phase(2300));
        fill_rect({block.x + 5 + 13 * column, block.y + 6 + 16 * row, 5, 7},
                  window.clear_in(0x18) ? rgba(140, 205, 255, 0.8 * alpha) : rgba(255, 206, 140, alpha));
      }
    }
  }

  void paint_neon_sign(Rect block, const Hash& hash) const {
    constexpr std::array kNeon{rgb(255, 47, 122), rgb(61, 232, 255), rgb(255, 207, 51)};
    const Rect tube{block.x + 6 + pixel((block.width - 22) * share_at(hash.product, 40)), block.y + 24, 8,
                    hash.whole(20, 46) + 40};
    const double flicker = 0.55 + 0.45 * std::fabs(std::sin(hash.share(12) * kTau + phase(340)));
    const double alpha = hash.clear_in(0x18) ? 150 * flicker : 150;
    fill_rect(tube, with_alpha(kNeon[(hash.bits >> 5) % kNeon.size()], alpha));
    fill_rect({tube.x + 2, tube.y + 4, 4, tube.height - 8}, with_alpha(kWhite, 0.45 * alpha));
  }

  void paint_antenna(Vec2 foot, int height, int block_height) const {
    const Vec2 tip{foot.x, foot.y - height};
    fill_rect({tip.x, tip.y, 1, height}, rgb(8, 8, 16));
    if (block_height > 300) fill_circle(tip, 2, rgba(255, 60, 60, 220 * std::pow(pulse(phase(1400)), 3)));
  }

  static void draw_perch_heiress(Vec2 feet) {
    constexpr Color kShade = rgb(15, 14, 24);
    const Rect box = Rect{-79.36, -146.32, 158.72, 158.72}.moved(feet);
    if (draw_picture(mirrored(atlas_frame("heiress", "heiress_idle_0")), box, kShade)) return;
    fill_circle(feet + Vec2{0, -74}, 7, kShade);
    fill_triangle(feet + Vec2{-20, 0}, feet + Vec2{16, 0}, feet + Vec2{2, -66}, kShade);
  }

  void paint_parapet(Rect ledge, Rect wall) const {
    fill_rect(ledge, rgb(88, 74, 92));
    fill_rect(band(ledge.y, 2), rgba(198, 96, 108, 160));
    fill_gradient_down(wall, rgb(43, 39, 54), rgb(26, 23, 34));
    for (double x = wall.x + 40; x < wall.right(); x += 96) {
      fill_rect({x, wall.y + 1, 1, wall.height - 2}, rgba(18, 16, 24, 200));
    }
  }

  // She sits on the ledge and swings her legs; her standing frame is cut up to make the pose.
  void draw_roof_maid(Vec2 seat) const {
    const double bob = std::round(1.6 * std::sin(phase(3100)));
    const double sway = std::sin(phase(2600));
    const std::optional<Picture> frame = atlas_frame("maid", "maid_idle_0");
    if (!frame) return paint_roof_maid({pixel(seat.x), seat.y}, bob, pixel(4 * sway));

    constexpr Color kMoonlit = rgb(212, 208, 226);
    const auto piece = [&](Rect part) { return Picture{frame->texture, part.moved(frame->source.corner())}; };
    const double width = 1.3 * frame->source.width;
    const Vec2 base{seat.x - width / 2, seat.y + 4 + bob};
    const Picture body = piece({0, 0, frame->source.width, 138});
    const Rect body_box{base.x, base.y - 169.4, width, 179.4};
    draw_picture(body, body_box.moved({-4, -2}), rgba(196, 44, 58, 90));
    draw_picture(body, body_box, kMoonlit);

    const double swing = to_radians(8 * sway);
    const Vec2 knees = base + Vec2{157.3, 24.3};
    draw_picture_centered(piece({84, 182, 74, 56}), knees + direction(swing).perpendicular() * 34.4, Vec2{96.2, 72.8},
                          swing, rgb(148, 144, 166));
    draw_picture(piece({60, 132, 110, 50}), Rect{78, -8, 143, 40.3}.moved(base), kMoonlit);
    fill_ellipse({seat.x, seat.y + 4}, {0.26 * width, 5}, with_alpha(kBlack, 120));
  }

  static void paint_roof_maid(Vec2 seat, double bob, int kick) {
    constexpr Color kShade = rgb(12, 11, 18);
    fill_circle(seat + Vec2{0, bob - 74}, 16, kShade);
    for (const Rect part : {Rect{-22, bob - 58, 44, 62}, Rect{-16, 4, 12, 46 + kick}, Rect{5, 4, 12, 50 - kick}}) {
      fill_rect(part.moved(seat), kShade);
    }
  }

  void paint_floor(Rect floor) const {
    fill_gradient_down(floor, rgb(20, 18, 27), rgb(10, 9, 15));
    fill_rect(band(floor.y, 6), rgba(6, 6, 10, 200));
    for (int i = 0; i < kRoofSpecks; ++i) {
      const Hash speck = cell_hash(i, 1, kRoofSpecksSeed);
      fill_rect({across(speck.share(0)), floor.y + speck.share(16) * floor.height, 2, 1},
                rgba(120, 116, 140, speck.share(32) * 26 + 10));
    }
    for (const double seam : {0.15152666514076446, 0.40720531013962, 0.6012176699473564, 0.8623651483939879}) {
      fill_rect({across(seam), floor.y + 6, 1, floor.height - 6}, rgba(7, 7, 12, 160));
    }
  }

  void draw_frame() const {
    fill_gradient_across({area_.x, area_.y, 110, area_.height}, kBackground, with_alpha(kBackground, 0));
    fill_gradient_down(band(area_.y, 70), with_alpha(kBlack, 120), with_alpha(kBlack, 0));
    fill_gradient_down(band(area_.bottom() - 90, 90), with_alpha(kBlack, 0), with_alpha(kBlack, 140));
    outline_rounded_rect(area_, 0.02, 6, 6, kDarkLacquer);
    outline_rounded_rect(area_.grown(-7), 0.02, 6, 1, with_alpha(kParchment, 90));
    draw_corners(card_art("ui_dom_corner"), {area_.x + 10, area_.y + 10, area_.width - 20, area_.height - 54}, 40);
  }

  Rect area_;
  double now_;
};

}  // namespace

void draw_backdrop(Rect area, double now_ms) { Rooftop(area, now_ms).draw(); }

}  // namespace client::scenes::menu_art
