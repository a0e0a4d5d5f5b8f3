// Sounds are requested during the update and played after it. Without a backend the requests are simply dropped.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/src/geometry.hpp"
#include "game/src/json/schema.hpp"

namespace client::audio {

enum class SfxKind : std::uint8_t {
  SwordHit,
  HammerHit,
  SpearHit,
  DaggerHit,
  Block,
  Parry,
  Explosion,
  Graze,
  RangedFire,
  RifleFire,
  ShotgunFire,
  LauncherFire,
  ComboEnder,
  ClassSpecial,
  Death,
  BattleWin,
  BattleLose,
  MenuSelect,
  RoomCapture,
  Respawn,
  SpecialHit,
  SuperActivate,
  Reload,
  PerfectLink,
  SniperFire,
  BoltCycle,
  Critical,
  SniperHeavy,
  ButtSlap,
  Ignite,
};
inline constexpr std::size_t kSfxKindCount = static_cast<std::size_t>(SfxKind::Ignite) + 1;

struct SfxSpec {
  std::string_view name;
  std::string_view stem;  // of the file in the folder "sfx"
  double min_gap_ms = 0.0;
  float volume = 1.0F;
  float pitch = 1.0F;
  bool placeholder = false;  // borrows another kind's sound
};

// In the order of `SfxKind`.
const std::array<SfxSpec, kSfxKindCount>& sfx_specs();
inline const SfxSpec& spec_of(SfxKind kind) { return sfx_specs()[static_cast<std::size_t>(kind)]; }

// The names are the stems of the files in the folder "music".
enum class MusicTrack : std::uint8_t { Intro, Menu, Hub, Battle };
constexpr auto enum_names(MusicTrack) {
  return game::json::names("music_intro", "music_menu", "music_hub", "music_battle");
}

// A volume setting, 0 to 100, as a level from 0 to 1.
inline float level_of(double volume) { return static_cast<float>(clamp01(volume / 100.0)); }

struct SoundRequest {
  SfxKind kind = SfxKind::SwordHit;
  float gain = 1.0F;

  bool operator==(const SoundRequest&) const = default;
};

class AudioCtl {
 public:
  static constexpr std::size_t kMaxSounds = 64;  // in one frame
  static constexpr std::size_t kMaxVoiceLines = 4;

  std::vector<SoundRequest> queue;
  std::vector<std::string> announcer;  // voice keys
  std::optional<MusicTrack> music;
  double now = 0.0;         // app time, ms
  double duck_until = 0.0;  // the music is lowered until then
  float master_volume = 1.0F;
  float sfx_volume = 1.0F;
  float music_volume = 1.0F;
  bool muted = false;
  bool log_audio = false;

  void begin_frame(double now_ms);

  // False when the kind sounded too recently. With a tick, time is the simulation's, and a kind never sounds twice for
  // one tick or for an older one, however often prediction replays it.
  bool play(SfxKind kind, std::optional<std::uint64_t> tick = std::nullopt, double gain = 1.0);
  void play_announcer(std::string_view name, double duck_ms);
  void play_super_voice(std::string_view character);
  void duck_music(double duration_ms);
  void set_music(std::optional<MusicTrack> track);
  // For a battle whose ticks start again.
  void forget_rate_limits() { last_ = {}; }

 private:
  struct LastPlay {
    std::optional<std::uint64_t> tick;
    double time = -std::numeric_limits<double>::infinity();
  };

  void queue_voice(std::string_view key, double duck_ms);

  std::array<LastPlay, kSfxKindCount> last_{};
};

}  // namespace client::audio
