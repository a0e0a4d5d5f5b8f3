// The camera keys, and the three views: flat, isometric, and over the shoulder with its opening swoop.
#include <array>
#include <cmath>

#include "client/src/lists.hpp"
#include "client/src/scenes/battle/render/queries.hpp"
#include "client/src/scenes/battle/update.hpp"

namespace client::scenes::battle {
namespace {

using game::utils::bounded;
using game::utils::euclidean_remainder;

constexpr std::array kZoomFactors{1.0, 1.5, 2.1};
constexpr double kPitchStepDeg = 3.0;
constexpr double kYawStepDeg = 4.0;

// The share of the way that is still left after a sixtieth of a second.
constexpr double kFollowEase = 0.88;
constexpr double kZoomedEase = 0.75;

constexpr double kFieldOfViewDeg = 55.0;
constexpr double kLookAtHeight = 42.0;
constexpr double kShoulderReach = 26.0;
constexpr double kWallMargin = 10.0;
constexpr double kYawPerPixel = 0.0032;
constexpr double kPitchDegPerPixel = 0.12;
constexpr double kHighestReticle = 76.8;
constexpr double kLowestReticle = 806.4;

constexpr double kSwoopMs = 2200.0;
constexpr double kSwoopGlideMs = 1400.0;  // the focus arrives before the turn and the descent end
constexpr Vec2 kSwoopStartOffset{-140, -420};
constexpr double kSwoopStartDistance = 780.0;
constexpr double kSwoopStartPitchDeg = 42.0;
constexpr double kSwoopTurn = to_radians(72.0);

double ease_share(double left_per_frame, double dt) { return 1.0 - std::pow(left_per_frame, dt / 16.667); }

void cycle_view(CameraRig& rig, Shared& shared) {
  constexpr std::array kNames{"Off", "Iso", "Tps"};
  shared.set_render3d(next_of(shared.view.render3d));
  rig.flat_cam_ready = false;
  rig.tps_camera.reset();
  rig.tps_boom.reset();
  shared.status = fmt::format("Camera [C]: {}", kNames[static_cast<std::size_t>(shared.view.render3d)]);
  shared.save_settings();
}

void cycle_theme(Shared& shared) {
  constexpr std::array kNames{"dungeon (hanafuda stone)", "shibuya (night city)", "akihabara (y2k electric town)"};
  shared.set_theme(next_of(shared.view.theme));
  shared.status = fmt::format("Theme [F2]: {}", kNames[static_cast<std::size_t>(shared.view.theme)]);
  shared.save_settings();
}

void step_pitch(double& pitch_deg, const InputFrame& input) {
  pitch_deg = bounded(pitch_deg + (input.pitch_up ? kPitchStepDeg : -kPitchStepDeg), ViewOptions::kMinPitchDeg,
                      ViewOptions::kMaxPitchDeg);
}

void handle_third_person_keys(CameraRig& rig, Shared& shared, const InputFrame& input) {
  ViewOptions& view = shared.view;
  if (input.pitch_down || input.pitch_up) {
    step_pitch(view.tps_pitch_deg, input);
    shared.status = fmt::format("TPS fixed pitch  {:.0f}  (F3/F4)", view.tps_pitch_deg);
  }
  if (input.swap_shoulder) {
    view.shoulder = -view.shoulder;
    shared.status = fmt::format("TPS shoulder [F7]: {}", view.shoulder > 0.0 ? "RIGHT" : "LEFT");
  }
  if (input.free_camera) {
    view.free_camera = !view.free_camera;
    rig.cam_pitch_deg = view.tps_pitch_deg;
    shared.status = view.free_camera
                        ? "FREE CAMERA [F8]: ON - mouse Y tilts the camera (aim cursor parked)"
                        : fmt::format("FREE CAMERA [F8]: OFF - pitch pinned at {:.0f}", view.tps_pitch_deg);
  }
}

void choose_spectated(CameraRig& rig, const FrameUpdate& update) {
  const ServerFrame& frame = update.frame;
  if (const ServerFrameUnit* own = living_unit(frame, update.shared.player_id)) {
    rig.last_own_pos = position_of(*own);
    rig.spectate_id.reset();
    return;
  }
  if (rig.spectate_id && living_unit(frame, *rig.spectate_id)) return;
  rig.spectate_id.reset();
  const auto teammate = std::ranges::find_if(frame.units, [&](const ServerFrameUnit& unit) {
    return update.scene.team && is_alive(unit) && unit_team(frame, unit.id) == update.scene.team;
  });
  if (teammate != frame.units.end()) rig.spectate_id = teammate->id;
}

std::optional<Vec2> focus_of(const CameraRig& rig, const FrameUpdate& update) {
  const ServerFrameUnit* unit = living_unit(update.frame, update.shared.player_id);
  if (!unit && rig.spectate_id) unit = living_unit(update.frame, *rig.spectate_id);
  return unit ? position_of(*unit) : rig.last_own_pos;
}

// Unzoomed, a single arena fits the screen; otherwise the view follows the focus.
Camera flat_view(CameraRig& rig, const FrameUpdate& update, std::optional<Vec2> focus) {
  const Camera& last = update.scene.camera;
  const bool zoomed = rig.zoom_level > 0;
  if (!zoomed && !update.scene.campaign) return {};
  if (!zoomed && !focus) return last.is_flat() ? last : Camera{};

  const double scale = kZoomFactors[rig.zoom_level] * (update.scene.campaign ? 1.0 : Camera{}.scale);
  const Vec2 centred = kScreenCenter - focus.value_or(last.screen_to_ground(kScreenCenter.x, kScreenCenter.y)) * scale;
  const bool snaps = !std::exchange(rig.flat_cam_ready, true) || (zoomed && std::fabs(last.scale - scale) > 1e-6);
  const double share = ease_share(zoomed ? kZoomedEase : kFollowEase, update.dt);
  return {.offset = snaps ? centred : lerp(last.offset, centred, share), .scale = scale};
}

// The yaw that puts the eye behind `from`, looking toward `to`; none when they coincide.
std::optional<double> yaw_looking(Vec2 from, Vec2 to) {
  const Vec2 ahead = to - from;
  if (!(ahead.length() > 0.001)) return std::nullopt;
  return euclidean_remainder(std::atan2(-ahead.x, -ahead.y), kTau);
}

Persp over_the_shoulder(Vec2 focus, double sidestep, double yaw, double pitch_deg, double distance) {
  return {.kind = PerspKind::Perspective,
          .fovy = kFieldOfViewDeg,
          .target = focus + direction(-yaw) * sidestep,
          .target_height = kLookAtHeight,
          .distance = distance,
          .yaw = yaw,
          .pitch = to_radians(bounded(pitch_deg, 6.0, 78.0))};
}

void advance_swoop(CameraRig& rig, Vec2 focus, double dt) {
  if (std::exchange(rig.swoop_pending, false)) rig.swoop = Swoop{.origin = focus};
  if (!rig.swoop) return;
  rig.swoop->elapsed_ms += std::fmax(dt, 0.0);
  if (rig.swoop->elapsed_ms >= kSwoopMs) rig.swoop.reset();
}

Persp swoop_view(CameraRig& rig, const FrameUpdate& update) {
  const ViewOptions& view = update.shared.view;
  const Swoop& swoop = *rig.swoop;
  rig.cam_yaw = yaw_looking(swoop.origin, kDefaultArena.centre()).value_or(0.0);
  if (living_unit(update.frame, update.shared.player_id)) rig.faced_center = true;

  const double glide = smoothstep(swoop.elapsed_ms / kSwoopGlideMs);
  const double descent = smoothstep(swoop.elapsed_ms / kSwoopMs);
  return over_the_shoulder(swoop.origin + kSwoopStartOffset * (1.0 - glide), view.shoulder * kShoulderReach * descent,
                           rig.cam_yaw - kSwoopTurn * (1.0 - descent),
                           std::lerp(kSwoopStartPitchDeg, view.tps_pitch_deg, descent),
                           std::lerp(kSwoopStartDistance, Persp::kMaxBoom, descent));
}

// A captured mouse turns the view directly; a free one draws it toward the cursor.
void steer(CameraRig& rig, const FrameUpdate& update, Vec2 focus) {
  const InputFrame& input = update.input;
  if (!input.cursor_hidden) {
    const double wanted =
        yaw_looking(focus, update.scene.camera.aim_to_world(input.mouse.x, input.mouse.y)).value_or(rig.cam_yaw);
    const double turn = euclidean_remainder(wanted - rig.cam_yaw + kPi, kTau) - kPi;
    rig.cam_yaw = euclidean_remainder(rig.cam_yaw + turn * ease_share(kFollowEase, update.dt), kTau);
    return;
  }
  rig.cam_yaw = euclidean_remainder(rig.cam_yaw - kYawPerPixel * input.mouse_delta.x, kTau);
  if (update.shared.view.free_camera) {
    rig.cam_pitch_deg = bounded(rig.cam_pitch_deg + kPitchDegPerPixel * input.mouse_delta.y, -85.0, 85.0);
    rig.reticle_y = Camera::kDefaultReticleY;
  } else {
    rig.reticle_y = bounded(rig.reticle_y + input.mouse_delta.y, kHighestReticle, kLowestReticle);
  }
}

Persp third_person_view(CameraRig& rig, const FrameUpdate& update, Vec2 focus) {
  const ViewOptions& options = update.shared.view;
  const bool alive = living_unit(update.frame, update.shared.player_id) != nullptr;
  if (!std::exchange(rig.faced_center, alive) && alive) {
    rig.cam_yaw = yaw_looking(focus, kDefaultArena.centre()).value_or(rig.cam_yaw);
    rig.reticle_y = Camera::kDefaultReticleY;
  }
  // Up to the click that ends a pause, the mouse belongs to the menu.
  const bool paused = update.scene.pause_menu;
  if (!std::exchange(rig.was_paused, paused) && !paused) steer(rig, update, focus);

  Persp view = over_the_shoulder(focus, options.shoulder * kShoulderReach, rig.cam_yaw,
                                 options.free_camera ? rig.cam_pitch_deg : options.tps_pitch_deg, Persp::kMaxBoom);
  // The boom shortens at once, so that the eye is never in a wall, and grows back gently.
  const double room = view.unobstructed_dist(camera_blockers(update.arena), kWallMargin);
  const double boom = rig.tps_boom.value_or(room);
  view.distance = boom < room ? std::lerp(boom, room, ease_share(kFollowEase, update.dt)) : room;
  rig.tps_boom = view.distance;
  return view;
}

Persp iso_view(const CameraRig& rig, const ViewOptions& options, Vec2 focus) {
  return {.kind = PerspKind::Orthographic,
          .fovy = std::fmax(options.iso_view_height, 60.0) / kZoomFactors[rig.zoom_level],
          .target = focus,
          .distance = 600.0,
          .yaw = to_radians(options.iso_yaw_deg),
          .pitch = to_radians(bounded(options.iso_pitch_deg, 8.0, 89.0))};
}

Camera settled_3d_view(CameraRig& rig, const FrameUpdate& update, Vec2 focus) {
  const ViewOptions& options = update.shared.view;
  Persp view =
      options.render3d == Render3d::Tps ? third_person_view(rig, update, focus) : iso_view(rig, options, focus);
  if (rig.tps_camera) view.target = lerp(rig.tps_camera->target, view.target, ease_share(kFollowEase, update.dt));
  return {.persp = view,
          .offset = {},
          .scale = kScreenHeight / view.view_height(),
          .body_offset = body_center_dy(view),
          .reticle_y = rig.reticle_y};
}

}  // namespace

void handle_camera_keys(CameraRig& rig, Shared& shared, const InputFrame& input) {
  if (input.zoom_in && rig.zoom_level + 1 < kZoomFactors.size()) ++rig.zoom_level;
  if (input.zoom_out && rig.zoom_level > 0) --rig.zoom_level;
  if (input.cycle_view) cycle_view(rig, shared);
  if (input.cycle_theme) cycle_theme(shared);

  ViewOptions& view = shared.view;
  if (view.render3d == Render3d::Tps) handle_third_person_keys(rig, shared, input);
  const bool tilts = view.render3d != Render3d::Tps && (input.pitch_down || input.pitch_up);
  const bool turns = input.yaw_left || input.yaw_right;
  if (tilts) step_pitch(view.iso_pitch_deg, input);
  if (turns)
    view.iso_yaw_deg = euclidean_remainder(view.iso_yaw_deg + (input.yaw_right ? kYawStepDeg : -kYawStepDeg), 360.0);
  if (tilts || turns) {
    shared.status = fmt::format("camera  pitch {:.0f}  yaw {:.0f}   (F3/F4 pitch, F5/F6 yaw)", view.iso_pitch_deg,
                                view.iso_yaw_deg);
  }
}

void update_camera(const FrameUpdate& update) {
  CameraRig& rig = update.scene.rig;
  Camera& camera = update.scene.camera;
  choose_spectated(rig, update);
  const std::optional<Vec2> focus = focus_of(rig, update);

  if (update.shared.view.render3d == Render3d::Off) {
    rig.swoop_pending = false;
    rig.swoop.reset();
    camera = flat_view(rig, update, focus);
    return;
  }
  const Vec2 focus_3d = focus.value_or(kDefaultArena.centre());
  advance_swoop(rig, focus_3d, update.dt);
  if (rig.swoop) {
    camera = flat_view(rig, update, focus);  // markers and bars keep their flat size while the eye is far off
    camera.persp = swoop_view(rig, update);
  } else {
    camera = settled_3d_view(rig, update, focus_3d);
  }
  rig.tps_camera = camera.persp;
}

}  // namespace client::scenes::battle
