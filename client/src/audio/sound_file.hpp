// Sound files decoded from the bytes already read, a block at a time, by decoders made for files from anywhere: WAV,
// RF64 and Ogg Vorbis by libsndfile, MP3 by libmpg123. Nothing is sized by what a file declares of itself: a few bytes
// can declare hours of sound, or a rate that turns seconds into gigabytes once converted to the device's format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "client/src/audio/decoder.hpp"

namespace client::audio {

// A sound effect or a voice line lasts a few seconds; music streams, so this does not hold for a track.
inline constexpr std::uint64_t kMostSoundSeconds = 120;
// All sound effects and voice lines together, as decoded and as the device plays them (32-bit stereo at its rate, 384
// kB a second at 48 kHz). The game's own last about a minute in all: at most 90 MiB.
inline constexpr std::size_t kMostSoundsBytes = std::size_t{512} << 20U;
// The highest rate in use is 384 kHz. The device converts every sound to its own rate as it plays it, and a track of a
// far higher rate would take the device longer to convert than to play, and keep the client waiting.
inline constexpr std::uint32_t kMostSoundRate = 384000;
// The device mixes every channel of a sound down in every period it plays; 7.1 is the most that a game's sound has.
inline constexpr std::uint32_t kMostSoundChannels = 8;
// The Vorbis decoder keeps an OGG's comments, a few times over, for as long as the file is open, and a track is open
// for the whole game. Tags with a cover picture take a few MiB.
inline constexpr std::size_t kMostCommentBytes = std::size_t{16} << 20U;
// What a decoder is asked for at a time: 256 kB of 16-bit samples.
inline constexpr std::size_t kBlockSamples = std::size_t{1} << 17U;

// A decoder over `bytes`, chosen by the extension, that reads no byte past their end: under ".wav" a RIFF WAVE
// (extensible too), RF64, Wave64 or AIFF file, under ".ogg" Ogg Vorbis, both by libsndfile, and under ".mp3" MPEG audio
// by libmpg123, its frames alone, found as a chain of headers (see mpeg.hpp). The bytes must outlive it. The error is
// empty when the file is of none of these kinds or does not read as a sound, and says why when it declares no rate, no
// channels, a rate above `kMostSoundRate` or more than `kMostSoundChannels` channels, or when the comments of an OGG
// take more than `kMostCommentBytes`.
std::expected<std::unique_ptr<Decoder>, std::string> open_decoder(std::string_view extension, std::string_view bytes);

struct DecodedSound {
  std::uint32_t rate = 0;
  std::uint32_t channels = 0;
  std::vector<std::int16_t> samples;  // interleaved

  std::uint64_t frames() const { return channels == 0 ? 0 : samples.size() / channels; }
};

// What the sound takes once converted for a device that plays 32-bit stereo at `device_rate`.
std::uint64_t converted_bytes(std::uint64_t frames, std::uint32_t rate, std::uint32_t device_rate);

// What a decoded sound takes while it is loaded: its 16-bit frames, and their copy converted for the device.
std::uint64_t loading_bytes(std::uint64_t frames, std::uint32_t rate, std::uint32_t channels,
                            std::uint32_t device_rate);

// The whole sound, decoded block by block until the decoder gives no more. Refused, with the reason, when no frame
// decodes (empty reason: "it does not decode"), when it goes on past `kMostSoundSeconds`, or when it would take more
// than `budget` bytes as decoded and converted for the device, which is known as soon as the frames are.
std::expected<DecodedSound, std::string> decode_sound(Decoder& decoder, std::uint32_t device_rate,
                                                      std::uint64_t budget);

// A music track played over and over: at the end of its data it starts again from the first frame. A track that ends
// within a few blocks is kept whole in memory and looped from there, so that filling a block never asks its decoder
// again and again for its few frames. A longer one is read from its decoder as it plays; once its first frame no longer
// decodes after a start, it gives no more and is not read again.
class LoopingTrack {
 public:
  // Reads the track's start, at most `most_held_frames` + 1 frames, through no more than 64 reads that pause (about
  // 0.1 s of an MP3's looking and decoding at most); a track still going on past them streams. Refused, with the
  // reason, when no frame decodes, or when a track longer than `most_held_frames` cannot go back to its first frame to
  // play again.
  static std::expected<LoopingTrack, std::string> open(std::unique_ptr<Decoder> decoder, std::size_t most_held_frames);

  std::uint32_t rate() const { return rate_; }
  std::uint32_t channels() const { return channels_; }
  // Whether it plays from memory.
  bool held() const { return decoder_ == nullptr; }

  // Fills `samples` as far as the track goes, and gives the number of frames written; fewer than asked when its
  // decoder has done all that one read may (the next fill goes on from there), or once it has stopped, after which
  // `on_stop` has been called, once.
  std::size_t fill(std::span<std::int16_t> samples, const std::function<void()>& on_stop);
  // The next fill begins at the first frame.
  void restart();
  bool stopped() const { return stopped_; }

 private:
  LoopingTrack(std::uint32_t rate, std::uint32_t channels, std::unique_ptr<Decoder> decoder,
               std::vector<std::int16_t> held);
  std::size_t fill_from_memory(std::span<std::int16_t> samples, std::size_t wanted);

  std::uint32_t rate_;
  std::uint32_t channels_;
  std::unique_ptr<Decoder> decoder_;  // none when the track is held
  std::vector<std::int16_t> held_;    // the whole track, interleaved, when it is held
  std::size_t held_at_ = 0;           // the frame of `held_` that the next fill begins with
  bool stopped_ = false;
  bool at_start_ = true;  // nothing has been read since the first frame
  bool rewind_ = false;   // a restart was asked for
};

}  // namespace client::audio
