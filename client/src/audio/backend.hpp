// The only code that touches the sound device. It loads everything at start-up and plays what each frame requested.
#pragma once

#include <raylib.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "client/src/audio/block_feed.hpp"
#include "client/src/audio/music_mixer.hpp"
#include "client/src/audio/sound_file.hpp"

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

// One music track on the device. Its stream holds two blocks of the track, and is given the next block whenever the
// device has played one.
class TrackStream {
 public:
  static constexpr std::size_t kBlockFrames = BlockFeed::kBlockFrames;
  // A track that ends within two blocks (0.34 s at 48 kHz, 2 s at 8 kHz) is held in memory, 32 kB a channel at most,
  // so that a streamed one is begun again at most once in the stream's two fills of a frame.
  static constexpr std::size_t kMostHeldFrames = 2 * kBlockFrames;

  // None when the device gives no stream for it.
  static std::unique_ptr<TrackStream> open(LoopingTrack track);
  TrackStream(const TrackStream&) = delete;
  TrackStream& operator=(const TrackStream&) = delete;
  ~TrackStream();

  // Every frame while it is audible: starts it when it is not playing, and gives it the blocks it has played.
  // `on_stop` once the track gives no more, after which it is stopped and plays no more.
  void play(float volume, const std::function<void()>& on_stop);
  // The next `play` starts it from its first frame.
  void stop();
  const AudioStream& stream() const { return stream_; }

 private:
  TrackStream(LoopingTrack track, AudioStream stream);

  LoopingTrack track_;
  AudioStream stream_;
  BlockFeed feed_;
};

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
