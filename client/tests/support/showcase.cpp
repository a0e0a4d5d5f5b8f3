#include "client/tests/support/showcase.hpp"

#include <fmt/format.h>

#include "client/src/scenes/battle/render/world.hpp"

namespace client::test {
namespace {

using namespace scenes::battle;
using game::types::RoomCardType;
using protocol::ServerFrameProjectile;
using protocol::ServerFrameSwing;

Camera camera_for(Render3d view) {
  if (view == Render3d::Off) return {};
  Persp persp{.target = kStageCentre, .pitch = to_radians(45)};
  if (view == Render3d::Tps) {
    persp = {.kind = PerspKind::Perspective,
             .fovy = 55,
             .target = kStageCentre + Vec2{0, 40},
             .target_height = 42,
             .distance = 400,
             .pitch = to_radians(42)};
  }
  return {.persp = persp, .scale = kScreenHeight / persp.view_height(), .body_offset = body_center_dy(persp)};
}

Exhibit flying(std::string name, const ServerFrameProjectile& round) {
  return {std::move(name), [round](Showcase& showcase, Vec2 at) {
            ServerFrameProjectile& placed = showcase.frame.friendly_projectiles.emplace_back(round);
            placed.x = at.x;
            placed.y = at.y;
          }};
}

Exhibit swinging(std::string name, const ServerFrameSwing& swing) {
  return {std::move(name), [swing](Showcase& showcase, Vec2 at) {
            ServerFrameSwing& placed = showcase.frame.swings.emplace_back(swing);
            placed.x = at.x;
            placed.y = at.y;
          }};
}

Exhibit flashing(std::string name, const FxKind& kind, double progress = 0.3) {
  return {std::move(name), [=](Showcase& showcase, Vec2 at) {
            showcase.scene.fx.effects.push_back({kind, at.x, at.y, 300.0 * progress, 300.0});
          }};
}

Exhibit unit_state(std::string name, void (*change)(ServerFrameUnit&)) {
  return {std::move(name), [change](Showcase& showcase, Vec2) { change(showcase.frame.units.back()); }};
}

// Afterimages follow in a unit's steps, so it must have taken some.
const ServerFrameUnit& walk_last_unit_in(Showcase& showcase) {
  ServerFrameUnit& unit = showcase.frame.units.back();
  const double goal = unit.x;
  for (int steps_left = 3; steps_left >= 0; --steps_left) {
    unit.x = goal - 12.0 * steps_left;
    showcase.scene.anim.update(showcase.frame, 0.0, 100.0);
  }
  return unit;
}

void add_room(Showcase& showcase, int row, int column) {
  const std::string id = fmt::format("r{}_{}", row, column);
  auto& campaign = *showcase.frame.pvp_campaign;
  showcase.arena.rooms->push_back({id, id == "r1_0" ? "entrance" : "normal", 200.0 * column, 166.0 * row, 200, 166});
  campaign.room_effects.push_back({.room_id = id, .type = static_cast<RoomCardType>((row * 3 + column + 6) % 10)});
  if (id != "r0_0") campaign.visible_rooms.push_back(id);
}

}  // namespace

ServerFrameUnit standing_unit(std::string_view id, std::string_view unit_class, Vec2 at) {
  return {.id = std::string(id),
          .x = at.x,
          .y = at.y,
          .hp = 75,
          .max_hp = 100,
          .ether = 50,
          .max_ether = 100,
          .deployed = true,
          .unit_class = std::string(unit_class)};
}

Showcase::Showcase(Render3d view) {
  shared.player_id = kOwnId;
  shared.now = 10'000.0;
  shared.view.render3d = view;
  scene.camera = camera_for(view);
  scene.rig.tps_camera = scene.camera.persp;
  scene.theme = MapTheme::Dungeon;
}

void Showcase::draw_world() {
  scene.anim.update(frame, 0.0, 0.0);
  scenes::battle::draw_world({scene.camera, frame, &arena, kOwnId, shared.now}, scene);
}

void Showcase::draw_screen() {
  scene.anim.update(frame, 0.0, 0.0);
  frame.arena_state = arena;
  shared.frame_source = ThinFrameSource(Interpolation::Off);
  shared.frame_source.handle_server_message(protocol::server_msg::Frame{frame});
  scene.draw(shared);
}

std::vector<Exhibit> projectile_exhibits() {
  const ServerFrameProjectile plain{.vx = 60, .vy = -400, .radius = 6, .life_frac = 0.4};
  std::vector<Exhibit> exhibits;
  // The beams come first, so that in a gallery they leave by the top.
  for (const char* kind : {"star_rail_mark",
                           "star_rail_beam",
                           "laser_mark",
                           "laser_beam",
                           "super_beam",
                           "volley_mark",
                           "laser_snipe",
                           "witch_hat",
                           "witch_hat_unb",
                           "witch_kiss",
                           "witch_panty",
                           "witch_panty_shot",
                           "witch_heat_burst",
                           "assassin_card",
                           "assassin_knife",
                           "assassin_knife_grounded",
                           "star_snake",
                           "blood_donut",
                           "vamp_chain",
                           "baseball_drive",
                           "saber_spear",
                           "heiress_saber_toss",
                           "shockwave_big",
                           "maid_form_knife",
                           "maid_form_grenade",
                           "maid_form_rocket",
                           "sniper",
                           "sniper_barrett",
                           "sniper_barrett_light",
                           "sniper_barrett_bet",
                           "smg"}) {
    ServerFrameProjectile round = plain;
    round.kind = kind;
    exhibits.push_back(flying(kind, round));
  }
  exhibits.push_back(
      flying("returning saber", {.vx = 400, .radius = 6, .kind = "heiress_saber_toss", .life_frac = 0.8}));
  exhibits.push_back(flying("at rest", {.radius = 4}));
  exhibits.push_back(flying("bouncy", {.vx = 100, .radius = 5, .bouncy = true}));
  exhibits.push_back(flying("semtex", {.radius = 5, .is_semtex = true}));
  exhibits.push_back(
      {"enemy bullet", [](Showcase& s, Vec2 at) { s.frame.bullets.push_back({at.x, at.y, 300, 0, 4}); }});
  for (const bool light : {true, false}) {
    exhibits.push_back({light ? "light trail" : "heavy trail", [light](Showcase& s, Vec2 at) {
                          s.scene.fx.trails.push_back(
                              {.start = at + Vec2{-70, 20}, .head = at, .age = 20, .plain = light});
                        }});
  }
  for (const char* type : {"c4", "mine", "turret", "barrier", "decoy"}) {
    exhibits.push_back(
        {type, [type](Showcase& s, Vec2 at) { s.frame.placements.push_back({.type = type, .x = at.x, .y = at.y}); }});
  }
  return exhibits;
}

std::vector<Exhibit> swing_exhibits() {
  std::vector<Exhibit> exhibits;
  const auto add = [&](const std::string& weapon, const char* chain, std::string_view source = kOwnId,
                       double turn = 1) {
    exhibits.push_back(swinging(fmt::format("{} {} {}", weapon, chain, turn < 0 ? "back" : ""),
                                {.source_id = std::string(source),
                                 .angle = -0.5,
                                 .arc_width = weapon == "saber" ? 0.3 : 1.2,
                                 .range = 42,
                                 .progress = 0.6,
                                 .weapon_type = weapon,
                                 .chain_level = chain,
                                 .swing_direction = turn,
                                 .unblockable = weapon == "ironfists"}));
  };
  for (const char* weapon : {"sword", "knife", "saber", "whip", "special", "claws", "greatsword", "fists"})
    add(weapon, "A");
  add("fists", "B");
  add("fists", "C");
  add("ironfists", "C");
  add("sword", "B", "clone_1", -1);
  return exhibits;
}

std::vector<Exhibit> effect_exhibits() {
  return {flashing("sword hit", fx::Hit{"sword", "dictator", 0.4, 0.37}),
          flashing("chainsaw hit", fx::Hit{"chainsaw", "witch", 0.4, 0.61}),
          flashing("claw hit", fx::Hit{"claws", "vampire", 0.4, 0.23}),
          flashing("critical hit", fx::Hit{"greatsword", "star", 0.4, 0.81, HitKind::Critical}),
          flashing("form hit", fx::Hit{"knife", "maid_form", 0.4, 0.53}),
          flashing("damage", fx::DamageNumber{12.5, 0.5}),
          flashing("finisher", fx::DamageNumber{48, 1, true}),
          flashing("blood", fx::Blood{0.4, 0.37}),
          flashing("block", fx::BlockSpark{0.4}),
          flashing("parry", fx::ParryFlash{}),
          flashing("blast", fx::Blast{40}, 0.6),
          flashing("graze", fx::GrazeSpark{}),
          flashing("tech", fx::TechFlash{0.4}),
          flashing("knock", fx::DirectionalImpact{0.4}),
          flashing("move", fx::MoveText{"Elbow — ★"}),
          flashing("grab", fx::GrabFlash{}),
          flashing("poker", fx::PokerFlash{}),
          flashing("panty", fx::PantyFlash{}, 0.12),
          flashing("charging", fx::WitchCharging{}),
          flashing("ready", fx::ChargeReady{}),
          flashing("tell", fx::UnblockableTell{}),
          flashing("break", fx::ChargeBreak{0.4}),
          flashing("artillery", fx::ArtilleryMarker{35}),
          flashing("orbital", fx::OrbitalMarker{28}, 0.7),
          flashing("strike", fx::OrbitalImpact{50}),
          flashing("death", fx::DeathBurst{}),
          flashing("skull", fx::DeathMark{}),
          flashing("link", fx::PerfectLinkFlash{}),
          flashing("window", fx::LinkWindow{0.4}),
          flashing("passata", fx::PassataSotto{1.2}),
          flashing("critical", fx::CriticalFlash{}),
          flashing("guard", fx::ShadowGuard{})};
}

std::vector<Exhibit> unit_state_exhibits() {
  using Unit = ServerFrameUnit;
  return {
      unit_state("laser", [](Unit& unit) { unit.scope_angle = -1.7; }),
      unit_state("block", [](Unit& unit) { unit.blocking = true; }),
      unit_state("parry", [](Unit& unit) { unit.parrying = true; }),
      unit_state("stagger", [](Unit& unit) { unit.staggered = true; }),
      unit_state("juggle", [](Unit& unit) { unit.juggled = true; }),
      unit_state("down", [](Unit& unit) { unit.hp = 0; }),
      unit_state("bonus", [](Unit& unit) { unit.bonus_hp = 20, unit.bonus_hp_max = 50; }),
      unit_state("dazed", [](Unit& unit) { unit.stun_meter = 40; }),
      unit_state("stun", [](Unit& unit) { unit.stun_meter = 85; }),
      unit_state("heat", [](Unit& unit) { unit.overheat = 95; }),
      unit_state("ignite", [](Unit& unit) { unit.uncrowning_ms = 400; }),
      unit_state("aflame", [](Unit& unit) { unit.uncrowning_ms = 2500; }),
      unit_state("opening", [](Unit& unit) { unit.mirror_ms = 400; }),
      unit_state("mirror", [](Unit& unit) { unit.mirror_ms = 5000, unit.mirror = {unit.x + 35, unit.y}; }),
      unit_state("ball", [](Unit& unit) { unit.baseball = {unit.x + 25, unit.y + 15}; }),
      unit_state("bike", [](Unit& unit) { unit.motorbike = true; }),
      unit_state("chips", [](Unit& unit) { unit.assassin = {.chips = 25'000, .stake_hold_amount = 40}; }),
      unit_state("stake",
                 [](Unit& unit) { unit.assassin = {.chips = 6000, .stake_amount = 50, .stake_rounds_left = 3}; }),
      {"special", [](Showcase& s, Vec2) { s.frame.active_specials.insert(s.frame.units.back().id, {"C"}); }},
      {"clones", [](Showcase& s, Vec2) { s.frame.genei_jin_active.push_back(walk_last_unit_in(s).id); }},
      {"shadows", [](Showcase& s, Vec2) { walk_last_unit_in(s), s.frame.units.back().active_shadows = 3; }},
  };
}

void stage_campaign(Showcase& showcase) {
  using enum TeamId;
  const std::string own(kOwnId);
  showcase.scene.campaign = true;
  showcase.scene.team = A;
  showcase.frame.units = {standing_unit(own, "operator", {300, 280}), standing_unit("ai-ally", "witch", {60, 120}),
                          standing_unit("ai-foe", "vampire", {500, 270}),
                          standing_unit("ai-lurker", "star", {150, 120})};
  showcase.frame.fighters = {{.id = "boss", .x = 500, .y = 440, .hp = 300, .max_hp = 900, .role = "boss"},
                             {.id = "guard", .x = 440, .y = 420, .hp = 30, .max_hp = 60, .name = "Guard"}};
  auto& campaign = showcase.frame.pvp_campaign.emplace();
  showcase.arena.rooms.emplace();
  for (int i = 0; i < 9; ++i) add_room(showcase, i / 3, i % 3);
  showcase.arena.obstacles = {{190, 166, 20, 60}, {340, 360, 40, 40}};
  campaign.team_a_player_ids = {own, "ai-ally"};
  campaign.team_b_player_ids = {"ai-foe", "ai-lurker"};
  campaign.domination = {.rooms = {{.room_id = "r0_1", .owner = A, .garrisoned = true},
                                   {.room_id = "r0_2", .owner = B},
                                   {.room_id = "r1_2", .owner = B, .contested = true},
                                   {.room_id = "r2_0", .capture_progress = 0.6, .capturing_team = A},
                                   {.room_id = "r2_1"}},
                         .team_a_score = 120,
                         .team_b_score = 80,
                         .score_to_win = 500};
  campaign.economy.emplace().team_a_materials = 600;
  campaign.hearts = {.heart_a = 80,
                     .heart_b = 55,
                     .heart_max = 100,
                     .seals_a = 1,
                     .seals_b = 1,
                     .round = 1,
                     .sealed_rooms_a = {"r0_1"},
                     .sealed_rooms_b = {"r0_2"}};
  campaign.room_effects.back().seconds_left = 11.2;
  campaign.item_spawns = {{{"r2_1", 250, 430}}};
  campaign.flags = {{{A, 40, 290}, {B, 500, 270, "ai-foe"}}};
  campaign.hunt = {.x = 380, .y = 220, .pot = 350};
  campaign.buy_channels = {{{own, "medkit", 0.4}}};
}

}  // namespace client::test
