// Turns each new tick into what is not drawn straight from the frame: effects, sounds, the kill feed and combo counts.
#include "client/src/characters.hpp"
#include "client/src/gfx/gfx.hpp"
#include "client/src/lists.hpp"
#include "client/src/scenes/battle/update.hpp"
#include "client/src/text.hpp"

namespace client::scenes::battle {
namespace {

constexpr double kKillFeedMs = 3000.0;
constexpr std::size_t kKillFeedLines = 6;
constexpr double kComboGapMs = 2000.0;
constexpr double kComboVictimMemoryMs = 1000.0;
constexpr std::size_t kComboLetters = 8;
constexpr double kSuperBannerMs = 1800.0;

void report_deaths(Notices& notices, const ServerFrame& frame, double now) {
  for (const std::string& id : frame.events.deaths) {
    const std::optional<TeamId> team = unit_team(frame, id);
    const std::string name =
        team || frame.find_unit(id) ? std::string(short_id(id)) : notices.fighter_names.value_or(id, "Guard");
    notices.kill_feed.push_back({shown_text(name) + " down", now + kKillFeedMs, team});
  }
  keep_last(notices.kill_feed, kKillFeedLines);
}

// Only a campaign's map is large enough for distance to matter.
std::optional<Vec2> listener_of(const BattleScene& scene) {
  if (!scene.campaign) return std::nullopt;
  const Camera& camera = scene.camera;
  return camera.persp ? camera.persp->target : camera.screen_to_ground(kScreenCenter.x, kScreenCenter.y);
}

void track_reload(OwnCombat& combat, const ServerFrameUnit* own) {
  if (own && own->reload_remaining_ms) {
    combat.reload_max_ms = std::max(combat.reload_max_ms, own->reload_remaining_ms);
  } else {
    combat.reload_max_ms.reset();
  }
}

// Hits taken outweigh hits dealt, and changing from one to the other starts the count again.
void count_hits(OwnCombat& combat, const ServerFrame& frame, const std::string& own_id, double now) {
  std::uint32_t taken = 0;
  std::uint32_t dealt = 0;
  for (const protocol::DamageNumberEvent& damage : frame.events.damage_numbers) {
    if (damage.victim_id == own_id) {
      ++taken;
    } else if (damage.source_id == own_id) {
      ++dealt;
    }
  }
  if (taken == 0 && dealt == 0) return;
  if (now - combat.last_hit_at > kComboGapMs || (taken > 0) != combat.combo_taken) combat.combo_hits = 0;
  combat.combo_taken = taken > 0;
  combat.combo_hits += combat.combo_taken ? taken : dealt;
  combat.last_hit_at = now;
}

void track_swing(BattleScene& scene, const protocol::ServerFrameSwing* swing, double now) {
  OwnCombat& combat = scene.combat;
  if (swing) combat.weapon_name = swing->weapon_type;
  if (!combat.swing_watch.sees_new(swing)) return;
  scene.timeline.swing_starts.push_back(now);
  combat.combo_letters.push_back(
      {swing->chain_level.empty() ? "?" : std::string(first_characters(swing->chain_level, 1)), now});
  keep_last(combat.combo_letters, kComboLetters);
}

void track_tech_offers(OwnCombat& combat, const ServerFrame& frame, const std::string& own_id, double now) {
  const auto time_offer = [&](std::optional<double>& since, bool offered) {
    since = offered ? std::optional(since.value_or(now)) : std::nullopt;
  };
  if (const auto* combo = find_by(frame.combos, &protocol::ComboInfo::attacker_id, own_id)) {
    combat.combo_victim = ComboVictim{combo->victim_id, now};
  } else if (combat.combo_victim && now - combat.combo_victim->seen_at > kComboVictimMemoryMs) {
    combat.combo_victim.reset();
  }
  time_offer(combat.tech_offer_since, holds(frame.tech_offers, own_id));
  time_offer(combat.foe_tech_since, combat.combo_victim && holds(frame.tech_offers, combat.combo_victim->id));
}

std::string cutin_portrait(const ServerFrame& frame, const protocol::SuperActivationEvent& super) {
  constexpr std::string_view kGirlForm = "portrait_vampire_girl_cutin";
  const ServerFrameUnit* unit = frame.find_unit(super.unit_id);
  const bool true_form = unit && unit->vampire_form == "true";
  if (super.unit_class == "vampire" && !true_form && gfx::portrait(kGirlForm)) return std::string(kGirlForm);
  return fmt::format("portrait_{}_cutin", characters::art_name(super.unit_class));
}

void announce_super(Notices& notices, const Shared& shared, const ServerFrame& frame,
                    const protocol::SuperActivationEvent& super) {
  notices.super_cutin =
      SuperCutin{super.unit_class, cutin_portrait(frame, super), super.variant, super.unit_id == shared.player_id};
  if (gfx::portrait(notices.super_cutin->portrait_key)) return;
  const auto [owner, title] = characters::super_display(super.unit_class);
  notices.center_banner = TimedText{owner.empty() ? upper_case(shown_text(super.unit_class)) + " SUPER ACTIVATED"
                                                  : fmt::format("{} - {}", owner, title),
                                    shared.now + kSuperBannerMs};
}

}  // namespace

bool SwingWatch::sees_new(const protocol::ServerFrameSwing* swing) {
  const bool is_new = swing && (chain_level != swing->chain_level || progress > swing->progress);
  *this = swing ? SwingWatch{swing->chain_level, swing->progress} : SwingWatch{};
  return is_new;
}

void process_events(BattleScene& scene, Shared& shared, const ServerFrame& frame, const ArenaState* arena) {
  if (scene.last_event_tick == frame.tick) return;
  if (!scene.last_event_tick || *scene.last_event_tick > frame.tick) {
    scene.sfx = {};
    scene.anim = {};
    shared.audio.forget_rate_limits();
  }
  scene.last_event_tick = frame.tick;

  scene.fx.spawn_from_events(frame, arena);
  scene.sfx.process(shared.audio, frame, listener_of(scene));
  if (scene.campaign) report_deaths(scene.notices, frame, shared.now);
  for (const protocol::ServerFrameFighter& fighter : frame.fighters) {
    if (fighter.name) scene.notices.fighter_names.insert(fighter.id, *fighter.name);
  }
  for (const auto& super : frame.events.super_activations) announce_super(scene.notices, shared, frame, super);

  track_reload(scene.combat, frame.find_unit(shared.player_id));
  count_hits(scene.combat, frame, shared.player_id, shared.now);
  track_swing(scene, first_swing_of(frame, shared.player_id), shared.now);
  track_tech_offers(scene.combat, frame, shared.player_id, shared.now);
  watch_node_purchase(scene, frame, shared.player_id);
}

}  // namespace client::scenes::battle
