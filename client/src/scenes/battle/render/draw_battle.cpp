#include "client/src/scenes/battle/render/draw_battle.hpp"

#include <fmt/format.h>

#include "client/src/scenes/battle/hud/hud.hpp"
#include "client/src/scenes/battle/layout.hpp"
#include "client/src/scenes/battle/render/markers.hpp"
#include "client/src/scenes/battle/render/units.hpp"
#include "client/src/scenes/battle/render/world.hpp"
#include "client/src/shared.hpp"

namespace client::scenes::battle {
namespace {

using namespace gfx;

void draw_waiting() { draw_text_centered("Waiting for server...", 460, 24, kTextDim); }

std::string iso_readout(const ViewOptions& options) {
  return fmt::format("pitch {:.0f}  yaw {:.0f}   F3/F4 pitch  F5/F6 yaw", options.iso_pitch_deg, options.iso_yaw_deg);
}

std::string tps_readout(const Persp& rig, const ViewOptions& options) {
  return fmt::format("TPS  pitch {:.0f} ({})  yaw {:.0f}  boom {:.0f}  eye-h {:.0f}", to_degrees(rig.pitch),
                     options.free_camera ? "FREE CAM - mouse Y, F8 to pin" : "fixed, F3/F4, F8 free",
                     game::utils::euclidean_remainder(to_degrees(rig.yaw), 360.0), rig.distance, rig.basis().eye.y);
}

void draw_camera_aids(const WorldView& view, const CameraRig& rig, const ViewOptions& options) {
  constexpr int kSize = 14;
  constexpr Vec2 kPlace{16, 84};  // below the practice timeline and the campaign's lives
  if (options.render3d == Render3d::Iso) draw_text(iso_readout(options), kPlace, kSize, kTextDim);
  if (options.render3d != Render3d::Tps) return;
  draw_tps_reticle(view);
  if (!rig.tps_camera) return;
  draw_text(tps_readout(*rig.tps_camera, options), kPlace, kSize, options.free_camera ? kAccent : kTextDim);
}

// Each melee press slides left as it ages: green if a swing came of it, red if it was lost.
void draw_timeline(const PracticeTimeline& timeline, double now) {
  constexpr double kShownMs = 3500.0;
  constexpr double kSwingFollowsWithinMs = 300.0;
  draw_text("A ECHO", {16, 66}, 10, kTextDim);
  for (const MeleePress& press : timeline.melee_presses) {
    const double age = now - press.at;
    if (age > kShownMs) continue;
    const bool swung = std::ranges::any_of(timeline.swing_starts, [&](double start) {
      return start >= press.at && start - press.at < kSwingFollowsWithinMs;
    });
    const double x = 68.0 + (kShownMs - age) / kShownMs * 260.0;
    fill_rect({x - 2.0, 64, 14, 16}, with_alpha(kBlack, 160));
    draw_text(game::json::name_of(press.button), {x, 66}, 12, swung ? rgb(85, 255, 136) : rgb(255, 85, 85));
  }
}

void draw_practice_bar(const BattleScene& scene, const Shared& shared) {
  const LocalFrameSource* local = shared.frame_source.local();
  const std::string line =
      local ? fmt::format("PRACTICE - dummy: {} - [R] reset  [M] cycle mode", game::json::name_of(local->dummy_mode()))
            : "PRACTICE ONLINE - solo vs dummy - [R] new round (after KO)";
  draw_text(line, {16, 44}, 16, kAccent);
  draw_button(kPracticeExitButton, "EXIT", Highlight::Off, kTextDim);
  draw_timeline(scene.timeline, shared.now);
}

void draw_pause_menu(const BattleScene& scene, const Shared& shared) {
  fill_rect(kScreen, with_alpha(kBlack, 170));
  draw_text_centered("PAUSED", 370, 44, kTextBright);
  if (!shared.in_practice() && !scene.campaign) draw_text_centered("THE MATCH CONTINUES", 418, 18, kAccent);
  draw_button(kResumeButton, "RESUME", Highlight::Off, kAccent);
  draw_button(kExitToLobbyButton, "EXIT TO LOBBY", Highlight::Off, kTextDim);
  if (shared.frame_source.local() || scene.campaign) draw_button(kSkillTreeButton, "SKILL TREE", Highlight::Off, kGood);
}

}  // namespace

void draw_battle(const BattleScene& scene, const Shared& shared) {
  ClearBackground(kBackground);
  if (shared.view.render3d != Render3d::Off && !scene.camera.persp) return draw_waiting();

  // Until the first frame comes, the arena stands empty.
  static const ServerFrame kEmptyFrame;
  const ServerFrame* frame = shared.frame_source.render_frame();
  const WorldView view{scene.camera, frame ? *frame : kEmptyFrame, shared.frame_source.arena(), shared.player_id,
                       shared.now};
  draw_world(view, scene);
  if (!frame) return draw_waiting();
  if (scene.rig.swoop) return;

  const hud::View overlay{scene, shared, *frame, view.arena};
  hud::draw_hud(overlay);
  if (scene.campaign) {
    draw_warden_bar(view);
    hud::draw_minimap(overlay);
    hud::draw_shop(overlay);
    hud::draw_respawn_picker(overlay);
  }
  draw_camera_aids(view, scene.rig, shared.view);
  hud::draw_banners(overlay);
  if (shared.in_practice()) draw_practice_bar(scene, shared);
  if (scene.tree.open) {
    hud::draw_skill_tree_overlay(overlay);
  } else if (scene.pause_menu) {
    draw_pause_menu(scene, shared);
  }
}

}  // namespace client::scenes::battle
