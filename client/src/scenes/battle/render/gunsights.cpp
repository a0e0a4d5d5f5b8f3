#include "client/src/gfx/gfx.hpp"
#include "client/src/scenes/battle/environment/proctex.hpp"
#include "client/src/scenes/battle/render/palette.hpp"
#include "client/src/scenes/battle/render/swing3d.hpp"
#include "client/src/scenes/battle/render/unit_view.hpp"

namespace client::scenes::battle {
namespace {

using namespace gfx;

constexpr double kGunHeight = 1.18 * kCardHeight;
constexpr double kGunSetback = 13.0;  // behind its owner, in world units
constexpr Color kFlashGlow = rgb(255, 200, 110);
constexpr Color kFlashCore = rgb(255, 244, 216);

// How a class's gun answers a shot. Lengths are shares of the gun's own.
struct GunFeel {
  double kick = 0.0;
  double recoil_ms = 0.0;
  double jitter = 0.0;
  double flash_ms = 0.0;
  double flash_size = 0.0;
  double muzzle_lift = 0.0;
  double (*decay)(double ms) = nullptr;
  bool bolt_action = false;  // kicks a second time as the bolt is worked
};
constexpr NamedRow<GunFeel> kGunFeels[] = {
    {"assassin", {0.3, 320, 0.02, 70, 0.55, 0.0, [](double ms) { return 1.0 - std::pow(clamp01(ms / 340.0), 2); }}},
    {"heiress", {0.22, 260, 0.012, 60, 0.45, 0.0, [](double ms) { return std::exp(-ms / 90.0); }, true}},
    {"operator", {0.16, 150, 0.05, 45, 0.34, 0.13, [](double ms) { return std::exp(-ms / 38.0); }}},
    {"vampire", {0.2, 120, 0.09, 45, 0.34, 0.11, [](double ms) { return std::exp(-ms / 30.0); }}},
};

struct GunPose {
  double kick = 0.0;    // backwards
  double jitter = 0.0;  // sideways
  double rise = 0.0;    // of the muzzle, in radians
  double flash = 0.0;   // 1 at the shot, 0 when there is none
  double flash_size = 0.0;
  double flash_spin = 0.0;
  double muzzle_lift = 0.0;
};

GunPose pose_after_shot(const GunFeel& feel, const GunRecoil& recoil, double now) {
  constexpr double kBoltMs = 280.0;
  const double since = now - recoil.last_kick_at;
  if (since < 0.0) return {};
  const double shot = recoil.shot_count + 1.0;
  const bool working_bolt = feel.bolt_action && since >= kBoltMs && since < 2.0 * kBoltMs;
  const double bolt = working_bolt ? 0.06 * std::sin((since - kBoltMs) * kPi / kBoltMs) : 0.0;
  const double flash = clamp01(1.0 - since / feel.flash_ms);
  return {.kick = feel.kick * feel.decay(since) + bolt,
          .jitter = feel.jitter * (fract(shot * 7.31) * 2.0 - 1.0) * feel.decay(since),
          .rise = std::exp(-since / feel.recoil_ms) * recoil.kick - bolt,
          .flash = flash,
          .flash_size = (0.3 * flash + 0.7) * feel.flash_size,
          .flash_spin = fract(shot * 3.77) * kTau,
          .muzzle_lift = feel.muzzle_lift};
}

struct Gun {
  Picture picture;
  GunPose pose;
  double aim = 0.0;
  double fade = 1.0;
  Color tint{};
};

// It is turned to show its side to the camera, and only leans toward the aim.
void queue_gun(const UnitView& seen, const Gun& gun, double length) {
  const GunPose& pose = gun.pose;
  const double ahead = -kPi / 2.0 - seen.view.camera.persp->yaw;
  const double yaw = ahead + 0.6 + game::utils::bounded(-0.4 * game::utils::wrap_angle(gun.aim - ahead), -0.45, 0.45);
  const Vec2 aim = direction(gun.aim);
  const Vec2 ground = position_of(seen.unit) - aim * (pose.kick * length + kGunSetback) -
                      aim.perpendicular() * (pose.jitter * length + 10.0);
  swing3d::push(swing3d::Panel{gun.picture, above(ground, kGunHeight), yaw, pose.rise, length}, gun.tint);

  const auto glow = pose.flash > 0.0 ? proctex::texture("glow") : std::nullopt;
  if (!glow) return;
  const Vec3 muzzle =
      above(ground + direction(yaw) * (0.5 * length * std::cos(pose.rise)),
            kGunHeight + length * (0.5 * std::sin(pose.rise) + pose.muzzle_lift * gun.picture.aspect()));
  const auto flare = [&](double share, Color color, double opacity) {
    const double size = share * pose.flash_size * length;
    swing3d::push(swing3d::Bill{Picture::whole(*glow), muzzle, pose.flash_spin, {size, size}},
                  faded(color, opacity * pose.flash * gun.fade));
  };
  flare(1.0, kFlashGlow, 0.85);
  flare(0.45, kFlashCore, 0.9);
}

void draw_gun_on_screen(const UnitView& seen, const Gun& gun, double world_length) {
  const GunPose& pose = gun.pose;
  const Camera& camera = seen.view.camera;
  const double length = world_length * camera.scale;
  const double angle = screen_angle(camera, gun.aim);
  const Vec2 aim = direction(angle);
  const Vec2 centre = seen.body.at - aim * (pose.kick * length + kGunSetback * camera.scale) +
                      aim.perpendicular() * (pose.jitter * length) - Vec2{0, 3.4 * seen.body.radius};
  const double tilt = angle - pose.rise * aim.x;
  draw_picture_centered(gun.picture, centre, length, tilt, gun.tint);
  if (pose.flash <= 0.0) return;
  const Vec2 muzzle = centre + direction(tilt) * (length / 2.0);
  const double radius = pose.flash_size * length / 2.0;
  fill_circle(muzzle, radius, faded(kFlashGlow, 0.7 * pose.flash * gun.fade));
  fill_circle(muzzle, radius / 2.0, faded(kFlashCore, 0.85 * pose.flash * gun.fade));
}

}  // namespace

void draw_floating_gun(const UnitView& seen, const Guns& guns) {
  const ServerFrameUnit& unit = seen.unit;
  const double now = seen.view.now;
  const AimAngle* aim = guns.aim_angles.find(unit.id);
  const auto weapon = floating_weapon_for(unit.unit_class, unit.vampire_form);
  const auto picture = weapon ? prop(weapon->picture) : std::nullopt;
  if (!aim || !picture || now < aim->updated || now - aim->updated >= AimAngle::kLifeMs) return;

  const GunRecoil* recoil = guns.recoil.find(unit.id);
  const auto feel = look_up(kGunFeels, unit.unit_class);
  const double fade = clamp01((AimAngle::kLifeMs - (now - aim->updated)) / 250.0);
  const Gun gun{.picture = *picture,
                .pose = recoil && feel ? pose_after_shot(*feel, *recoil, now) : GunPose{},
                .aim = aim->angle,
                .fade = fade,
                .tint = faded(class_tint(unit.unit_class), clamp01((now - aim->since) / 80.0) * 0.55 * fade)};
  if (seen.view.camera.is_tps()) return queue_gun(seen, gun, weapon->width_3d);
  draw_gun_on_screen(seen, gun, weapon->width_flat);
}

void draw_laser_sight(const UnitView& seen, double angle) {
  const WorldView& view = seen.view;
  const LaserSight sight = laser_sight(view.frame, view.arena, seen.unit, angle);
  const Pen pen = view.camera.is_tps() ? view.shot_pen() : Pen::on_screen(seen.scale);
  const Vec2 from = view.place(pen, position_of(seen.unit));
  const Vec2 to = view.place(pen, position_of(seen.unit) + direction(angle) * sight.length);
  const auto sized = [&](double screen, double world) { return pen.either(screen, world) * pen.unit(); };
  pen.line(from, to, sized(3.0, 2.4), rgba(255, 64, 64, 60));
  pen.line(from, to, std::fmax(sized(1.2, 1.0), 1.0), rgba(255, 85, 85, 200));
  if (!sight.on_body) return pen.disc(to, sized(2.0, 1.6), rgba(255, 102, 102, 220));
  pen.disc(to, sized(3.2, 2.6), rgba(255, 208, 208, 250));
  pen.disc(to, sized(1.6, 1.3), kWhite);
}

}  // namespace client::scenes::battle
