// The only code that touches the sound device. It loads everything at start-up and plays what each frame requested.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "client/src/audio/music_mixer.hpp"

namespace client::audio {

// The folder that VESKAR_ASSETS names; else "assets/audio" in the working folder, its parent or their parent; else
// "assets/audio" in the program's folder (empty when unknown) or three folders above it. None when none of them exists.
std::optional<std::filesystem::path> find_audio_folder(const std::filesystem::path& program_folder);

// The ".wav" if there is one, else the ".ogg", else the ".mp3" whether it exists or not.
std::filesystem::path resolve_audio_path(const std::filesystem::path& folder, std::string_view stem);

// Far beyond any of the game's own: a sound effect or an announcer line, and a whole track, which is kept in memory
// while it plays.
inline constexpr std::size_t kMostSoundBytes = std::size_t{64} << 20U;
inline constexpr std::size_t kMostMusicBytes = std::size_t{256} << 20U;

class AudioBackend {
 public:
  // None, after a log line, without a device or an audio folder: the game then runs silent.
  static std::optional<AudioBackend> init(Logging logging);
  AudioBackend(AudioBackend&&) noexcept;
  AudioBackend& operator=(AudioBackend&&) noexcept;
  ~AudioBackend();

  // Once for each frame, after the update. Empties both queues.
  void pump(AudioCtl& audio);

 private:
  class Device;
  AudioBackend(std::unique_ptr<Device> device, Logging logging);

  std::unique_ptr<Device> device_;
  MusicMixer mixer_;
};

}  // namespace client::audio
