#include "client/src/scenes/battle/render/swings.hpp"

#include "client/src/gfx/gfx.hpp"
#include "client/src/scenes/battle/render/palette.hpp"

namespace client::scenes::battle {
namespace {

using namespace gfx;
using protocol::ServerFrameSwing;
using protocol::ServerFrameUnit;

// Below this a straight blow has no length, and a picture no opacity, worth drawing.
constexpr double kFaintest = 0.02;

struct SwingColors {
  Color dim{};
  Color bright{};
  Color picture{};
  Color edge = with_alpha(kWhite, 229);
};

SwingColors shades_of(Color base, Color picture) {
  const auto halved = [&](int floor) {
    return rgb(floor + (base.r >> 1), floor + (base.g >> 1), floor + (base.b >> 1));
  };
  return {halved(0), halved(128), picture};
}

// The shadow form's blades flare from near black to red heat and back.
Color ember(double progress) {
  const double heat = clamp01((0.12 * std::sin(17.0 * progress) + 0.88) * std::sin(kPi * progress));
  return rgb(213.0 * heat + 42.0, 122.0 * std::pow(heat, 3) + 2.0, 58.0 * std::pow(heat, 4) + 6.0);
}

bool is_clone(const ServerFrameSwing& swing) { return swing.source_id.starts_with("clone_"); }

SwingColors colors_of(const ServerFrameSwing& swing, const ServerFrameUnit* owner) {
  if (is_clone(swing)) {
    SwingColors colors = shades_of(kCloneRed, kCloneRed);
    colors.edge = with_alpha(kCloneEdge, 191);
    return colors;
  }
  if (!owner) return {rgb(136, 170, 255), rgb(204, 221, 255), class_tint("")};
  if (owner->vampire_form == "form") return shades_of(ember(clamp01(swing.progress)), kShadowFormRed);
  return shades_of(class_tint(owner->unit_class), class_tint(owner->unit_class));
}

// A swing laid out on the surface it is drawn on.
struct Sweep {
  const ServerFrameSwing& swing;
  std::string_view weapon;
  SwingColors colors;
  Pen pen;
  Vec2 origin;
  double reach = 0.0;
  double angle = 0.0;
  double progress = 0.0;  // at most 1

  double blade_angle() const { return angle + (2.0 * progress - 1.0) * swing.swing_direction * swing.arc_width; }
  Vec2 along(double toward, double share) const { return origin + direction(toward) * (share * reach); }
  Color dim(double alpha) const { return with_alpha(colors.dim, alpha); }
  Color bright(double alpha) const { return with_alpha(colors.bright, alpha); }

  bool is_punch() const { return weapon == "fists" || weapon == "ironfists"; }
  bool is_hook() const { return weapon == "fists" && swing.chain_level == "C"; }
  bool is_rising_punch() const { return weapon == "ironfists" && swing.chain_level == "C" && swing.unblockable; }
  PunchPath thrust() const { return {along(angle, 0.18), along(angle, 0.82 * progress + 0.18), angle}; }
};

// In third person a blow is echoed on the floor, where its reach is easier to judge.
const Pen kFloorPen = Pen::in_world(kGroundHeight);

void echo_on_floor(const Sweep& sweep, const PunchPath& path, double width, double tip_radius) {
  if (!sweep.pen.is_in_world()) return;
  kFloorPen.line(path.from, path.to, width, sweep.dim(56));
  kFloorPen.disc(path.to, tip_radius, sweep.bright(140));
}

PunchPath punch_path(const Sweep& sweep) {
  if (sweep.is_rising_punch()) return iron_charge_path(sweep.origin, sweep.angle, sweep.reach, sweep.progress);
  if (sweep.is_hook()) return hook_path(sweep.origin, sweep.angle, sweep.reach, sweep.progress);
  const PunchPath jab = sweep.thrust();
  if (sweep.swing.chain_level != "B") return jab;
  const Vec2 other_hand =
      direction(sweep.angle + sweep.swing.swing_direction * kPi / 2.0) * sweep.pen.either(12.0, 7.5);
  return {jab.from + other_hand, jab.to + other_hand, jab.heading};
}

void draw_punch(const Sweep& sweep) {
  if (sweep.progress <= kFaintest) return;
  const Pen& pen = sweep.pen;
  const PunchPath path = punch_path(sweep);
  pen.line(path.from, path.to, pen.either(7.0, 4.4), sweep.dim(89));
  pen.line(path.from, path.to, pen.either(3.0, 1.9), sweep.bright(178));
  echo_on_floor(sweep, path, 3.2, 2.4);
}

void draw_thrust(const Sweep& sweep) {
  if (sweep.progress <= kFaintest) return;
  const Pen& pen = sweep.pen;
  const PunchPath path = sweep.thrust();
  pen.line(path.from, path.to, pen.either(5.0, 3.2), sweep.dim(89));
  pen.line(path.from, path.to, pen.either(2.0, 1.3), sweep.bright(191));
  echo_on_floor(sweep, path, 2.6, 2.2);
}

void draw_whip(const Sweep& sweep) {
  constexpr double kFullReachAt = 0.55;
  constexpr double kCrackFrom = 0.86;  // of the full reach
  constexpr int kPieces = 8;
  if (sweep.progress <= 0.01) return;
  const Pen& pen = sweep.pen;
  const double slack =
      (sweep.progress - kFullReachAt) / (sweep.progress <= kFullReachAt ? kFullReachAt : 1.0 - kFullReachAt);
  const double extension = 1.0 - slack * slack;
  const Vec2 hand = sweep.along(sweep.angle, 0.1);
  const Vec2 tip = sweep.along(sweep.angle, extension);
  for (int piece = 1; piece <= kPieces; ++piece) {
    const double share = static_cast<double>(piece) / kPieces;
    pen.line(lerp(hand, tip, share - 1.0 / kPieces), lerp(hand, tip, share),
             pen.either(4.2 - 3.2 * share, 2.8 - 2.1 * share), faded(sweep.colors.dim, 0.3 + 0.35 * share));
  }
  pen.line(hand, tip, pen.either(1.2, 0.8), sweep.bright(140));
  const double spark = (extension >= kCrackFrom ? pen.either(5.4, 3.4) : pen.either(3.4, 2.1)) * pen.unit();
  pen.disc(tip, 1.9 * spark, sweep.dim(71));
  pen.disc(tip, spark, sweep.bright(242));
  if (pen.is_in_world()) kFloorPen.disc(tip, spark, sweep.bright(127));
}

void draw_burst(const Sweep& sweep) {
  for (const double delay : {0.0, 0.18, 0.36}) {
    const double spread = (sweep.progress - delay) / 0.82;
    if (spread < 0.0 || spread > 1.0) continue;
    const double radius = (0.25 + 0.75 * spread) * sweep.reach;
    sweep.pen.arc(sweep.origin, radius - sweep.pen.either(3.0, 2.0), radius, sweep.angle - sweep.swing.arc_width,
                  sweep.angle + sweep.swing.arc_width, 18, faded(sweep.colors.bright, 0.5 * (1.0 - spread)));
  }
}

// Covers the arc swept so far, and is strongest next to the blade.
void draw_trail(const Sweep& sweep) {
  constexpr int kPieces = 16;
  constexpr double kStrongest = 0.38;
  const ServerFrameSwing& swing = sweep.swing;
  const double half_swept = swing.arc_width * sweep.progress;
  if (!(half_swept > 0.001)) return;
  const Pen& pen = sweep.pen;
  const double start = sweep.angle - swing.swing_direction * swing.arc_width * (1.0 - sweep.progress) - half_swept;
  const double step = 2.0 * half_swept / kPieces;
  const double inner = std::fmax(pen.either(0.5, 0.38) * sweep.reach, pen.either(2.0, 1.5));
  for (int piece = 0; piece < kPieces; ++piece) {
    const double middle = (piece + 0.5) / kPieces;
    const double strength = std::pow(swing.swing_direction >= 0.0 ? middle : 1.0 - middle, 1.7);
    if (kStrongest * strength < 0.015) continue;
    const auto band = [&](const Pen& on, double from_radius, Color color, double opacity) {
      on.arc(sweep.origin, from_radius, sweep.reach, start + step * piece, start + step * (piece + 1), 4,
             faded(color, opacity * strength));
    };
    band(pen, inner, sweep.colors.dim, kStrongest);
    band(pen, sweep.reach - pen.either(2.5, 1.6), sweep.colors.bright, kStrongest);
    if (!pen.is_in_world()) continue;
    band(kFloorPen, inner, sweep.colors.dim, 0.1);
    band(kFloorPen, sweep.reach - 2.0, sweep.colors.bright, 0.5);
  }
}

void draw_greatsword_glow(const Sweep& sweep) {
  if (sweep.pen.is_in_world() || sweep.progress <= kFaintest) return;
  const Vec2 tip = sweep.along(sweep.blade_angle(), 0.98);
  const double glow = 0.65 + 0.35 * std::sin(kPi * sweep.progress);
  fill_circle(tip, 5.0 * sweep.pen.unit(), faded(kHotPink, 0.3 * glow));
  fill_circle(tip, 2.6 * sweep.pen.unit(), faded(rgb(255, 204, 238), 0.95 * glow));
}

void draw_slash(const Sweep& sweep) {
  if (sweep.weapon == "greatsword") draw_greatsword_glow(sweep);
  draw_trail(sweep);
  if (sweep.weapon == "claws") return;
  const Pen& pen = sweep.pen;
  const Vec2 hilt = sweep.along(sweep.blade_angle(), 0.42);
  const Vec2 tip = sweep.along(sweep.blade_angle(), 1.0);
  pen.line(hilt, tip, pen.either(5.0, 3.0), sweep.dim(114));
  pen.line(hilt, tip, pen.either(2.0, 1.2), sweep.colors.edge);
}

void draw_mark(const Sweep& sweep) {
  if (sweep.is_punch()) return draw_punch(sweep);
  if (sweep.weapon == "saber") return draw_thrust(sweep);
  if (sweep.weapon == "whip") return draw_whip(sweep);
  if (sweep.weapon == "special") return draw_burst(sweep);
  draw_slash(sweep);
}

struct Grip {
  Vec2 centre;
  double angle = 0.0;
};

Grip slashing_grip(const Sweep& sweep, double angle) { return {sweep.along(angle, 0.52), angle}; }

Grip grip_of(const Sweep& sweep) {
  if (sweep.is_hook() || sweep.is_rising_punch()) {
    const PunchPath path = punch_path(sweep);
    return {sweep.is_hook() ? path.from : path.to, path.heading};
  }
  if (sweep.is_punch()) return {sweep.thrust().to, sweep.angle};
  const bool is_lunge = sweep.weapon == "saber" && sweep.swing.arc_width < 0.6;
  if (is_lunge) return {sweep.along(sweep.angle, 0.37 * sweep.progress + 0.18), sweep.angle};
  return slashing_grip(sweep, sweep.blade_angle());
}

void draw_weapon(const Sweep& sweep) {
  const double glow = (is_clone(sweep.swing) ? 0.35 : 0.55) * std::sin(kPi * clamp01(sweep.progress));
  const bool shares_fists = sweep.is_punch() && !sweep.pen.is_in_world();
  auto picture = prop(std::string("weapon_").append(shares_fists ? "fists" : sweep.weapon));
  if (!picture) return;
  if (sweep.swing.swing_direction < 0.0) picture = picture->upside_down();
  const bool claws = sweep.weapon == "claws";
  const double length = (sweep.weapon == "knife" ? 0.5 : claws ? 0.9 : 1.35) * sweep.reach;
  const auto draw_at = [&](Grip grip, double opacity) {
    if (opacity > kFaintest)
      sweep.pen.picture(picture, grip.centre, length, grip.angle, faded(sweep.colors.picture, opacity));
  };
  for (int lag = 1; claws && lag <= 3; ++lag) {
    draw_at(slashing_grip(sweep, sweep.blade_angle() - 0.16 * lag * sweep.swing.swing_direction),
            (0.5 - 0.12 * lag) * glow);
  }
  draw_at(grip_of(sweep), glow);
}

Sweep lay_out(const WorldView& view, const ServerFrameSwing& swing) {
  const Vec2 ground = position_of(swing);
  const double rise = vampire_uppercut_rise(view.frame, swing.source_id);
  const Pen pen = view.camera.is_tps() ? Pen::in_world(kShotHeight + rise) : Pen::on_screen(view.scale_at(ground));
  return {.swing = swing,
          .weapon = shown_weapon(view.frame, swing),
          .colors = colors_of(swing, view.frame.find_unit(swing.source_id)),
          .pen = pen,
          .origin = view.place(pen, ground) - Vec2{0, pen.either(rise * pen.unit(), 0.0)},
          .reach = swing.range * pen.unit(),
          .angle = view.heading(pen, swing.angle),
          .progress = std::fmin(swing.progress, 1.0)};
}

}  // namespace

std::string_view shown_weapon(const protocol::ServerFrame& frame, const ServerFrameSwing& swing) {
  constexpr std::string_view kBurst = "special";
  if (swing.weapon_type != kBurst && swing.weapon_type != "whip_special") return swing.weapon_type;
  const ServerFrameUnit* owner = frame.find_unit(swing.source_id);
  if (!owner) return kBurst;
  if (owner->unit_class == "agent") return "knife";
  if (owner->unit_class == "heiress") return "saber";
  if (owner->unit_class != "vampire") return kBurst;
  if (owner->vampire_form == "true") return "claws";
  const auto* special = frame.active_specials.find(swing.source_id);
  const bool bare_handed = special && (special->slot == "B" || special->slot == "B_SLAM" || special->slot == "B_JUMP");
  return bare_handed ? kBurst : "bat";
}

void draw_swings(const WorldView& view) {
  for (const ServerFrameSwing& swing : view.frame.swings) {
    if (swing.recovering || !view.shows(position_of(swing))) continue;
    const Sweep sweep = lay_out(view, swing);
    draw_mark(sweep);
    draw_weapon(sweep);
  }
}

}  // namespace client::scenes::battle
