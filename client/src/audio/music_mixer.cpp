#include "client/src/audio/music_mixer.hpp"

#include "client/src/log.hpp"

namespace client::audio {
namespace {

constexpr double kFadeInMs = 700.0;
constexpr double kFadeOutMs = 400.0;
constexpr double kMusicLevel = 0.35;  // keeps the music under the effects
constexpr double kDuckedLevel = 0.25;

}  // namespace

void MusicMixer::update(const AudioCtl& audio, MusicOutput& output) {
  if (current_ ? audio.music != current_->track : audio.music.has_value()) change_to(audio.music, audio.now, output);

  const double level = audio.music_volume * kMusicLevel * (audio.duck_until > audio.now ? kDuckedLevel : 1.0);
  if (current_) {
    output.play(current_->track, static_cast<float>(level * clamp01((audio.now - current_->since) / kFadeInMs)));
  }
  if (!fading_) return;
  const double left = 1.0 - (audio.now - fading_->since) / kFadeOutMs;
  if (left > 0.0) return output.play(fading_->track, static_cast<float>(level * left));
  output.stop(fading_->track);
  fading_.reset();
}

void MusicMixer::change_to(std::optional<MusicTrack> track, double now, MusicOutput& output) {
  if (current_) {
    // Only one track fades out at a time; one that gives way starts from its beginning when it plays again.
    if (fading_) output.stop(fading_->track);
    fading_ = Fade{current_->track, now};
  } else if (fading_ && fading_->track == track) {
    fading_.reset();  // it goes on from where it is
  }
  current_ = track ? std::optional(Fade{*track, now}) : std::nullopt;

  if (logging_ == Logging::Off) return;
  if (track) {
    log_line("audio", "t={:.0f} music stream start: {}", now, game::json::name_of(*track));
  } else {
    log_line("audio", "t={:.0f} music stream fading out", now);
  }
}

}  // namespace client::audio
