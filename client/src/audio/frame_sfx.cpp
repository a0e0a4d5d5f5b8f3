#include "client/src/audio/frame_sfx.hpp"

#include <algorithm>

#include "client/src/characters.hpp"
#include "client/src/lists.hpp"
#include "game/src/systems/assassin_poker.hpp"

namespace client::audio {
namespace {

using protocol::ServerFrame;
using protocol::ServerFrameProjectile;
using enum SfxKind;

constexpr double kFullGainDistance = 300.0;
constexpr double kFaintestDistance = 900.0;
constexpr double kFaintestGain = 0.2;
constexpr double kLauncherRadius = 4.0;
constexpr double kRifleSpeed = 500.0;

constexpr NamedRow<SfxKind> kWeaponSounds[] = {
    {"spear", SpearHit},   {"knife", DaggerHit},    {"daggers", DaggerHit},   {"fists", HammerHit},
    {"hammer", HammerHit}, {"chainsaw", HammerHit}, {"ironfists", HammerHit},
};

constexpr NamedRow<SfxKind> kMoveSounds[] = {
    {"Point-Blank Blast", ComboEnder},
    {"Flame Buckshot", ComboEnder},
    {"Bayonet Charge", ComboEnder},
    {"Pistol Bash", ComboEnder},
    {"STUN", ComboEnder},
    {"Taunt", ButtSlap},
    {"Reform", BoltCycle},
    {"Bolt Ready", BoltCycle},
    {"CRITICAL", Critical},
    {"The Mirror", Ignite},
    {"The Uncrowning", Ignite},
    {"Perfect Link", PerfectLink},
    {"Shadow Guard", Block},
};

SfxKind sound_of_hit(const protocol::MeleeHitEvent& hit) {
  return hit.blocked == true ? Block : look_up(kWeaponSounds, hit.weapon_type.value_or("")).value_or(SwordHit);
}

std::optional<SfxKind> sound_of_move(std::string_view name) {
  return characters::is_card_table_flash(name) ? ClassSpecial : look_up(kMoveSounds, name);
}

std::optional<SfxKind> sound_named(std::string_view stem) {
  for (std::size_t i = 0; i < kSfxKindCount; ++i) {
    if (sfx_specs()[i].stem == stem && !sfx_specs()[i].placeholder) return static_cast<SfxKind>(i);
  }
  return std::nullopt;
}

// One sound stands for all the shots of a tick.
SfxKind sound_of_volley(const std::vector<const ServerFrameProjectile*>& shots) {
  const auto any = [&](auto test) {
    return std::ranges::any_of(shots, [&](const auto* shot) { return test(*shot, shot->kind.value_or("")); });
  };
  if (any([](const auto&, const std::string& kind) {
        return kind == "laser_snipe" || game::systems::barrett_is_heavy(kind);
      })) {
    return SniperHeavy;
  }
  if (any([](const auto&, const std::string& kind) { return kind.starts_with("sniper"); })) return SniperFire;
  if (any([](const auto& shot, const auto&) { return shot.bouncy.value_or(false) || shot.radius > kLauncherRadius; })) {
    return LauncherFire;
  }
  if (shots.size() > 2) return ShotgunFire;
  return Vec2{shots.front()->vx, shots.front()->vy}.length() < kRifleSpeed ? RangedFire : RifleFire;
}

void remember_hp(game::utils::OrderedMap<double>& hp, const auto& bodies) {
  hp.clear();
  for (const auto& body : bodies) hp.insert(body.id, body.hp);
}

}  // namespace

struct FrameSfx::Speaker {
  AudioCtl& audio;
  std::uint64_t tick = 0;
  std::optional<Vec2> listener;

  bool play(SfxKind kind) const { return audio.play(kind, tick); }

  void play_at(SfxKind kind, const auto& place) const {
    const double distance = listener ? (position_of(place) - *listener).length() : 0.0;
    const double faded = clamp01((distance - kFullGainDistance) / (kFaintestDistance - kFullGainDistance));
    audio.play(kind, tick, 1.0 - (1.0 - kFaintestGain) * faded);
  }

  void play_events(const protocol::ServerFrameEvents& events) const {
    for (const auto& hit : events.melee_hits) play_at(sound_of_hit(hit), hit);
    for (const auto& block : events.block_effects) play_at(Block, block);
    for (const auto& explosion : events.explosions) play_at(Explosion, explosion);
    for (const auto& parry : events.parry_flashes) play_at(Parry, parry);
    for (const auto& super : events.super_activations) {
      if (play(SuperActivate)) audio.play_super_voice(characters::art_name(super.unit_class));
    }
    for (const auto& graze : events.graze_flashes) play_at(Graze, graze);
    for (const auto& flash : events.special_flashes) {
      if (const auto kind = sound_of_move(flash.move_name)) play_at(*kind, flash);
    }
    for (const std::string& name : events.sounds) {
      if (const auto kind = sound_named(name)) play(*kind);
    }
    if (!events.deaths.empty()) play(Death);
  }

  void play_deaths(const auto& bodies, const game::utils::OrderedMap<double>& hp_before) const {
    for (const auto& body : bodies) {
      if (body.hp <= 0.0 && hp_before.value_or(body.id, 0.0) > 0.0) play_at(Death, body);
    }
  }
};

void FrameSfx::process(AudioCtl& audio, const ServerFrame& frame, std::optional<Vec2> listener) {
  const Speaker speaker{audio, frame.tick, listener};
  speaker.play_events(frame.events);
  if (primed_) sound_changes(speaker, frame);
  remember(frame);
}

void FrameSfx::sound_changes(const Speaker& speaker, const ServerFrame& frame) const {
  speaker.play_deaths(frame.units, unit_hp_);
  speaker.play_deaths(frame.fighters, fighter_hp_);
  for (const auto& unit : frame.units) {
    if (unit.reload_remaining_ms && !holds(reloading_, unit.id)) speaker.play_at(Reload, unit);
  }

  std::vector<const ServerFrameProjectile*> new_shots;
  for (std::size_t i = shot_count_; i < frame.friendly_projectiles.size(); ++i) {
    if (frame.friendly_projectiles[i].is_semtex != true) new_shots.push_back(&frame.friendly_projectiles[i]);
  }
  if (!new_shots.empty()) speaker.play_at(sound_of_volley(new_shots), *new_shots.front());

  if (frame.pvp_campaign) sound_campaign_changes(speaker, *frame.pvp_campaign);
}

void FrameSfx::sound_campaign_changes(const Speaker& speaker, const protocol::PvpCampaignFrame& campaign) const {
  if (campaign.domination) {
    for (const auto& room : campaign.domination->rooms) {
      if (room_owner_.value_or(room.room_id, room.owner) != room.owner) speaker.play(RoomCapture);
    }
  }
  for (const std::string& id : respawning_) {
    if (!find_by(items_of(campaign.respawns), &protocol::RespawnInfo::player_id, id)) speaker.play(Respawn);
  }
}

void FrameSfx::remember(const ServerFrame& frame) {
  primed_ = true;
  remember_hp(unit_hp_, frame.units);
  remember_hp(fighter_hp_, frame.fighters);
  shot_count_ = frame.friendly_projectiles.size();
  reloading_.clear();
  for (const auto& unit : frame.units) {
    if (unit.reload_remaining_ms) reloading_.push_back(unit.id);
  }

  if (!frame.pvp_campaign) return;
  respawning_.clear();
  for (const auto& respawn : items_of(frame.pvp_campaign->respawns)) respawning_.push_back(respawn.player_id);
  if (!frame.pvp_campaign->domination) return;
  room_owner_.clear();
  for (const auto& room : frame.pvp_campaign->domination->rooms) room_owner_.insert(room.room_id, room.owner);
}

}  // namespace client::audio
