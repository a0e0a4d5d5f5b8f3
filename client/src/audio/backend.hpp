// The only code that touches the sound device. It loads everything at start-up and plays what each frame requested.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "client/src/audio/music_mixer.hpp"

namespace client::audio {

// The ".wav" if there is one, else the ".ogg", else the ".mp3" whether it exists or not.
std::filesystem::path resolve_audio_path(const std::filesystem::path& folder, std::string_view stem);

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
