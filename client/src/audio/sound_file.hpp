// What a sound file declares of itself, judged before it is decoded: a few bytes can declare hours of sound, or a rate
// that turns seconds into gigabytes once converted to the device's format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace client::audio {

struct SoundShape {
  std::uint32_t rate = 0;  // frames a second
  std::uint32_t channels = 0;
  std::uint32_t sample_bits = 0;
  std::uint64_t frames = 0;

  bool operator==(const SoundShape&) const = default;
};

// The game's own sounds are 8 to 48 kHz, mono or stereo; these take in every rate and size that players' files have.
inline constexpr std::uint32_t kLeastSoundRate = 8000;
inline constexpr std::uint32_t kMostSoundRate = 192000;
inline constexpr std::uint32_t kMostSoundChannels = 2;
// A sound effect or a voice line lasts a few seconds; music streams, so this does not hold for a track.
inline constexpr std::uint64_t kMostSoundSeconds = 120;
// All sound effects and voice lines together, as the device plays them: 32-bit stereo at its rate, 384 kB a second at
// 48 kHz and four times that at 192 kHz. The game's own last about a minute in all: at most 90 MiB.
inline constexpr std::size_t kMostSoundsBytes = std::size_t{512} << 20U;

// A RIFF WAVE file's format and length, from its chunks. The error is empty when they are not there, as for any file
// that does not decode; it says why when the data chunk declares more bytes than follow it, since the decoder would
// take that length on trust.
std::expected<SoundShape, std::string> wav_shape(std::string_view bytes);

// Why an Ogg Vorbis stream cannot hold the `frames` it declares in its last page's granule position: each audio packet
// decodes to at most half a long block, so a length past what its packets can hold would leave a sound's tail
// undecoded, or run a track on past its data. None when it can hold them, and when the pages do not read as a Vorbis
// stream, for the decoder to judge.
std::optional<std::string> ogg_overstated(std::string_view bytes, std::uint64_t frames);

// Why no sound of the game could have this shape; none when one could. Holds for music as well.
std::optional<std::string> unlike_any_track(const SoundShape& shape);
// The same, and also why it is too long to keep whole.
std::optional<std::string> unlike_any_sound(const SoundShape& shape);

// What the sound takes once converted for a device that plays 32-bit stereo at `device_rate`.
std::uint64_t converted_bytes(const SoundShape& shape, std::uint32_t device_rate);

// The bytes that show whether an MP3 decodes from its start: its ID3v2 tag and the following `span` bytes. When the
// file goes on beyond them, four zero bytes follow, so that a frame is taken only if the frames that confirm it lie
// within what is shown; the decoder then finds at least as much in the whole file.
std::string mp3_opening(std::string_view bytes, std::size_t span);

}  // namespace client::audio
