// The small records that drawing reads and that change with every drawn frame, new tick or not.
#include <array>

#include "client/src/lists.hpp"
#include "client/src/scenes/battle/render/queries.hpp"
#include "client/src/scenes/battle/update.hpp"
#include "client/src/text.hpp"

namespace client::scenes::battle {
namespace {

constexpr double kRoomSubtitleMs = 3000.0;
constexpr double kSealAlertMs = 2600.0;
constexpr double kStanceFlashMs = 450.0;
constexpr double kComboLetterMs = 2500.0;
constexpr double kAnnouncerDuckMs = 900.0;
constexpr double kAnnouncerPauseMs = 180.0;

constexpr NamedRow<double> kAnnouncerLengthsMs[] = {{kYouWinLine, 1334.0}, {kYouLoseLine, 1565.0}};

std::string room_subtitle(const protocol::PvpCampaignFrame& campaign, const std::string& room_id) {
  const std::string label = shown_text(grid_label(room_id));
  const auto* effect = find_by(campaign.room_effects, &protocol::RoomEffectInfo::room_id, room_id);
  return effect ? fmt::format("{} - {}", room_effect_name(effect->type), label)
                : fmt::format("Entered an uncharted room ({})", label);
}

// The rooms visible from the start are not news.
void announce_new_rooms(Notices& notices, const protocol::PvpCampaignFrame& campaign, double now) {
  if (!notices.rooms_seen) notices.rooms_seen.emplace(campaign.visible_rooms.begin(), campaign.visible_rooms.end());
  for (const std::string& room_id : campaign.visible_rooms) {
    if (notices.rooms_seen->insert(room_id).second) {
      notices.subtitle = TimedText{room_subtitle(campaign, room_id), now + kRoomSubtitleMs};
    }
  }
}

void announce_broken_seals(Notices& notices, const protocol::HeartsInfo& hearts, TeamId own_team, double now) {
  const std::array seals{hearts.seals_a, hearts.seals_b};
  const auto before = std::exchange(notices.seals_seen, seals).value_or(seals);
  const auto lost_a_seal = [&](TeamId team) {
    return seals[static_cast<std::size_t>(team)] < before[static_cast<std::size_t>(team)];
  };
  if (lost_a_seal(opponent_of(own_team))) {
    notices.alert_banner = AlertBanner{hearts.heartbleeding ? "THE CLOCK CRACKED THEIR SEAL - HEART ON THEIR BODIES"
                                                            : "SEAL BROKEN - THEIR HEART RIDES ON THEIR BODIES",
                                       gfx::rgb(255, 224, 138), now + kSealAlertMs};
  } else if (lost_a_seal(own_team)) {
    notices.alert_banner = AlertBanner{hearts.heartbleeding ? "THE CLOCK CRACKED YOUR SEAL - GUARD YOUR SEGMENTS"
                                                            : "YOUR SEAL IS BROKEN - YOUR HEART RIDES ON YOUR BODIES",
                                       gfx::rgb(255, 85, 85), now + kSealAlertMs};
  }
}

void track_own_unit(OwnCombat& combat, const ServerFrameUnit* own, double now) {
  const bool alive = own && is_alive(*own);
  if (!std::exchange(combat.own_alive, alive) && alive) combat.alive_since = now;

  if (!own || !own->stance || own->stance == combat.last_stance) return;
  if (combat.last_stance) combat.stance_flash_until = now + kStanceFlashMs;
  combat.last_stance = own->stance;
}

// The player's own gun follows the mouse at once, without waiting for the frame to tell.
void point_guns(const FrameUpdate& update) {
  auto& [scene, shared, input, dt, frame, arena] = update;
  for (const ServerFrameUnit& unit : frame.units) {
    if (!is_alive(unit)) continue;
    if (unit.id != shared.player_id) {
      if (unit.scope_angle) scene.guns.aim(unit.id, *unit.scope_angle, shared.now);
    } else if (unit.scope_angle || (input.stance_held && floating_weapon_for(unit.unit_class, unit.vampire_form))) {
      scene.guns.aim(unit.id, (input.aim(scene.camera) - position_of(unit)).angle(), shared.now);
    }
  }
  scene.guns.track_shots(frame, shared.now);
  scene.guns.expire(shared.now);
}

void pace_announcer(Notices& notices, audio::AudioCtl& audio, double now) {
  if (notices.announce_queue.empty() || now < notices.next_announce_at) return;
  const std::string_view line = notices.announce_queue.front();
  notices.announce_queue.pop_front();
  audio.play_announcer(line, kAnnouncerDuckMs);
  notices.next_announce_at = now + look_up(kAnnouncerLengthsMs, line).value_or(3100.0) + kAnnouncerPauseMs;
}

}  // namespace

void keep_books(const FrameUpdate& update) {
  auto& [scene, shared, input, dt, frame, arena] = update;
  if (const auto& campaign = frame.pvp_campaign) {
    announce_new_rooms(scene.notices, *campaign, shared.now);
    if (campaign->hearts)
      announce_broken_seals(scene.notices, *campaign->hearts, scene.team.value_or(TeamId::A), shared.now);
  }
  if (frame.super_freeze_frames == 0) scene.notices.super_cutin.reset();
  track_own_unit(scene.combat, frame.find_unit(shared.player_id), shared.now);
  scene.anim.update(frame, scene.rig.tps_camera ? scene.rig.tps_camera->yaw : 0.0, dt);
  scene.portraits.update(frame, shared.now);
  scene.fx.track_barrett(frame.friendly_projectiles);
  point_guns(update);
}

void expire_notices(BattleScene& scene, Shared& shared) {
  Notices& notices = scene.notices;
  const double now = shared.now;
  const auto is_over = [&](const auto& notice) { return now >= notice.until; };
  const auto expire = [&](auto& notice) {
    if (notice && is_over(*notice)) notice.reset();
  };
  expire(notices.center_banner);
  expire(notices.alert_banner);
  expire(notices.subtitle);
  std::erase_if(notices.kill_feed, is_over);
  std::erase_if(scene.combat.combo_letters, [&](const ComboLetter& shown) { return now - shown.at >= kComboLetterMs; });
  pace_announcer(notices, shared.audio, now);
}

}  // namespace client::scenes::battle
