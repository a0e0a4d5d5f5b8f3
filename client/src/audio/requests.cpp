#include "client/src/audio/requests.hpp"

#include <algorithm>

#include "client/src/geometry.hpp"
#include "client/src/log.hpp"
#include "client/src/text.hpp"

namespace client::audio {
namespace {

constexpr double kSuperVoiceDuckMs = 1400.0;
constexpr bool kBorrowed = true;

constexpr std::array<SfxSpec, kSfxKindCount> kSpecs{{
    {"SwordHit", "sword_hit", 50, 0.9F},
    {"HammerHit", "hammer_hit", 50, 0.9F},
    {"SpearHit", "spear_hit", 50, 0.9F},
    {"DaggerHit", "dagger_hit", 40, 0.8F},
    {"Block", "block", 50, 0.8F},
    {"Parry", "parry", 50, 1.0F},
    {"Explosion", "explosion", 60, 0.9F},
    {"Graze", "graze", 150, 0.5F},
    {"RangedFire", "ranged_fire", 60, 0.6F},
    {"RifleFire", "rifle_fire", 60, 0.7F},
    {"ShotgunFire", "shotgun_fire", 80, 0.8F},
    {"LauncherFire", "launcher_fire", 80, 0.8F},
    {"ComboEnder", "combo_ender", 100, 1.0F},
    {"ClassSpecial", "class_special", 100, 0.9F},
    {"Death", "death", 80, 0.9F},
    {"BattleWin", "battle_win", 500, 1.0F},
    {"BattleLose", "battle_lose", 500, 1.0F},
    {"MenuSelect", "menu_select", 60, 0.7F},
    {"RoomCapture", "capture", 400, 0.8F},
    {"Respawn", "respawn", 300, 0.6F},
    {"SpecialHit", "special_hit", 90, 0.95F},
    {"SuperActivate", "super_activate", 300, 1.0F},
    {"Reload", "block", 200, 0.4F, 1.0F, kBorrowed},
    {"PerfectLink", "parry", 120, 0.7F, 1.5F, kBorrowed},
    {"SniperFire", "launcher_fire", 150, 0.9F, 0.8F, kBorrowed},
    {"BoltCycle", "block", 250, 0.45F, 1.6F, kBorrowed},
    {"Critical", "parry", 200, 0.85F, 1.9F, kBorrowed},
    {"SniperHeavy", "launcher_fire", 150, 1.0F, 0.6F, kBorrowed},
    {"ButtSlap", "dagger_hit", 250, 0.95F, 0.85F, kBorrowed},
    {"Ignite", "explosion", 300, 0.85F, 0.75F, kBorrowed},
}};

}  // namespace

const std::array<SfxSpec, kSfxKindCount>& sfx_specs() { return kSpecs; }

void AudioCtl::begin_frame(double now_ms) {
  now = now_ms;
  queue.clear();
  announcer.clear();
}

bool AudioCtl::play(SfxKind kind, std::optional<std::uint64_t> tick, double gain) {
  const SfxSpec& spec = spec_of(kind);
  LastPlay& last = last_[static_cast<std::size_t>(kind)];
  const double time = tick ? static_cast<double>(*tick) * game::utils::kTickMs : now;
  if ((tick && tick <= last.tick) || spec.min_gap_ms > time - last.time) return false;
  if (tick) last.tick = tick;
  last.time = time;

  const float volume = static_cast<float>(clamp01(gain)) * spec.volume;
  if (log_audio) {
    log_line("audio", "t={:.0f} tick={} play {} ({}) vol={:.2f}{}", now, tick ? std::to_string(*tick) : "-", spec.stem,
             spec.name, volume, spec.placeholder ? " [placeholder]" : "");
  }
  if (queue.size() < kMaxSounds) queue.push_back({kind, volume});
  return true;
}

void AudioCtl::play_announcer(std::string_view name, double duck_ms) {
  if (log_audio) log_line("audio", "t={:.0f} announcer '{}'", now, name);
  queue_voice(name, duck_ms);
}

void AudioCtl::play_super_voice(std::string_view character) {
  if (log_audio) {
    log_line("audio", "t={:.0f} super voice slot '{}_super' + duck {:.0f}ms", now, loggable(character),
             kSuperVoiceDuckMs);
  }
  queue_voice(character, kSuperVoiceDuckMs);
}

void AudioCtl::queue_voice(std::string_view key, double duck_ms) {
  if (announcer.size() < kMaxVoiceLines) announcer.emplace_back(key);
  if (duck_ms > 0.0) duck_music(duck_ms);
}

void AudioCtl::duck_music(double duration_ms) { duck_until = std::max(duck_until, now + duration_ms); }

void AudioCtl::set_music(std::optional<MusicTrack> track) {
  if (log_audio && track != music) {
    log_line("audio", "t={:.0f} music -> {}", now, track ? game::json::name_of(*track) : "(stopped)");
  }
  music = track;
}

}  // namespace client::audio
