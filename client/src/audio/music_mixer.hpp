// Fades from one music track to the next. It decides, and leaves the playing to a `MusicOutput`.
#pragma once

#include <cstdint>
#include <optional>

#include "client/src/audio/requests.hpp"

namespace client::audio {

enum class Logging : std::uint8_t { Off, On };

class MusicOutput {
 public:
  virtual ~MusicOutput() = default;
  // Every frame for an audible track. Starts it if it is not playing, so a track that ends begins again.
  virtual void play(MusicTrack track, float volume) = 0;
  // The next `play` is from the beginning.
  virtual void stop(MusicTrack track) = 0;
};

class MusicMixer {
 public:
  explicit MusicMixer(Logging logging = Logging::Off) : logging_(logging) {}

  void update(const AudioCtl& audio, MusicOutput& output);

 private:
  struct Fade {
    MusicTrack track = MusicTrack::Intro;
    double since = 0.0;  // app time
  };

  void change_to(std::optional<MusicTrack> track, double now, MusicOutput& output);

  Logging logging_;
  std::optional<Fade> current_;  // fades in
  std::optional<Fade> fading_;   // fades out
};

}  // namespace client::audio
