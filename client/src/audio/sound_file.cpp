#include "client/src/audio/sound_file.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

namespace client::audio {
namespace {

constexpr std::size_t kChunkHeader = 8;
constexpr std::size_t kFormatBytes = 16;
constexpr std::size_t kId3Header = 10;
constexpr std::uint32_t kDataToFileEnd = 0xFFFF'FFFF;  // written before the length is known: the data runs to the end

// Format tags whose frames are each `block align` bytes; the others pack several frames into a block.
constexpr std::array<std::uint32_t, 5> kFrameByFrame{1, 3, 6, 7, 0xFFFE};  // PCM, float, A-law, mu-law, extensible

std::uint32_t little_endian(std::string_view bytes, std::size_t at, std::size_t size) {
  std::uint32_t value = 0;
  for (std::size_t i = size; i-- > 0;) value = (value << 8U) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

constexpr std::size_t kOggPageHeader = 27;     // before its table of segment sizes
constexpr std::size_t kVorbisBlockSizes = 28;  // in the identification packet: two exponents of 2, the long one high
constexpr std::uint64_t kVorbisHeaderPackets = 3;
constexpr unsigned kLacingContinues = 255;  // a segment of this size goes on into the next one

template <std::size_t N>
bool is_one_of(const std::array<std::uint32_t, N>& values, std::uint32_t value) {
  return std::ranges::find(values, value) != values.end();
}

std::string seconds_text(std::uint64_t frames, std::uint32_t rate) {
  return fmt::format("{:.1f} s", static_cast<double>(frames) / rate);
}

}  // namespace

std::expected<SoundShape, std::string> wav_shape(std::string_view bytes) {
  if (bytes.size() < 12 || !bytes.starts_with("RIFF") || bytes.substr(8, 4) != "WAVE") {
    return std::unexpected("");
  }
  std::optional<SoundShape> shape;
  std::uint32_t format = 0;
  std::uint32_t block_align = 0;
  for (std::size_t at = 12; at + kChunkHeader <= bytes.size();) {
    const std::string_view id = bytes.substr(at, 4);
    const std::uint32_t size = little_endian(bytes, at + 4, 4);
    const std::size_t start = at + kChunkHeader;
    const std::size_t present = bytes.size() - start;
    if (id == "fmt ") {
      if (size < kFormatBytes || present < kFormatBytes) return std::unexpected("");
      format = little_endian(bytes, start, 2);
      block_align = little_endian(bytes, start + 12, 2);
      shape = SoundShape{.rate = little_endian(bytes, start + 4, 4),
                         .channels = little_endian(bytes, start + 2, 2),
                         .sample_bits = little_endian(bytes, start + 14, 2)};
    } else if (id == "data") {
      if (!shape) return std::unexpected("");
      if (size != kDataToFileEnd && size > present) {
        return std::unexpected(fmt::format("its data chunk declares {} bytes, but only {} follow", size, present));
      }
      const std::uint64_t data = size == kDataToFileEnd ? present : size;
      if (is_one_of(kFrameByFrame, format)) {
        shape->frames = block_align == 0 ? 0 : data / block_align;
      } else if (shape->channels > 0) {
        shape->frames = 2 * data / shape->channels;  // at most, for 4 bits a sample
      }
      return *shape;
    }
    at = start + size + (size % 2);
  }
  return std::unexpected("");
}

std::optional<std::string> ogg_overstated(std::string_view bytes, std::uint64_t frames) {
  std::uint64_t packets = 0;
  std::uint64_t long_block = 0;
  for (std::size_t at = 0; at + kOggPageHeader <= bytes.size() && bytes.substr(at, 4) == "OggS";) {
    const std::size_t segments = static_cast<unsigned char>(bytes[at + kOggPageHeader - 1]);
    const std::size_t data = at + kOggPageHeader + segments;
    if (data > bytes.size()) break;
    const std::string_view sizes = bytes.substr(at + kOggPageHeader, segments);
    std::size_t size = 0;
    for (const char lacing : sizes) size += static_cast<unsigned char>(lacing);
    if (size > bytes.size() - data) break;
    if (at == 0) {
      const std::string_view identification = bytes.substr(data, size);
      if (identification.size() <= kVorbisBlockSizes || !identification.starts_with("\x01vorbis")) return std::nullopt;
      long_block = std::uint64_t{1} << (static_cast<unsigned char>(identification[kVorbisBlockSizes]) >> 4U);
    }
    packets += static_cast<std::uint64_t>(std::ranges::count_if(
        sizes, [](char lacing) { return static_cast<unsigned char>(lacing) != kLacingContinues; }));
    at = data + size;
  }
  if (long_block == 0) return std::nullopt;
  const std::uint64_t audio = packets - std::min(packets, kVorbisHeaderPackets);
  const std::uint64_t most = audio * long_block / 2;
  if (frames <= most) return std::nullopt;
  return fmt::format("declares {} frames, more than the {} that its {} packets can hold", frames, most, audio);
}

std::optional<std::string> unlike_any_track(const SoundShape& shape) {
  if (shape.rate < kLeastSoundRate || shape.rate > kMostSoundRate) {
    return fmt::format("declares {} Hz, outside the {} to {} Hz that a sound may have", shape.rate, kLeastSoundRate,
                       kMostSoundRate);
  }
  if (shape.channels == 0 || shape.channels > kMostSoundChannels) {
    return fmt::format("declares {} channels, where a sound has 1 or {}", shape.channels, kMostSoundChannels);
  }
  if (!is_one_of(std::array<std::uint32_t, 6>{4, 8, 16, 24, 32, 64}, shape.sample_bits)) {
    return fmt::format("declares {}-bit samples, where a sound has 4, 8, 16, 24, 32 or 64", shape.sample_bits);
  }
  if (shape.frames == 0) return "declares no sound";
  return std::nullopt;
}

std::optional<std::string> unlike_any_sound(const SoundShape& shape) {
  if (auto unlike = unlike_any_track(shape)) return unlike;
  if (shape.frames > kMostSoundSeconds * shape.rate) {
    return fmt::format("declares {} frames at {} Hz ({}), longer than the {} s that a sound may last", shape.frames,
                       shape.rate, seconds_text(shape.frames, shape.rate), kMostSoundSeconds);
  }
  return std::nullopt;
}

std::uint64_t converted_bytes(const SoundShape& shape, std::uint32_t device_rate) {
  constexpr std::uint64_t kFrameBytes = 2 * sizeof(float);
  if (shape.rate == 0) return 0;
  return (shape.frames * device_rate + shape.rate - 1) / shape.rate * kFrameBytes;
}

std::string mp3_opening(std::string_view bytes, std::size_t span) {
  std::size_t tag = 0;
  if (bytes.size() >= kId3Header && bytes.starts_with("ID3")) {
    tag = kId3Header;
    for (std::size_t i = 6; i < kId3Header; ++i)
      tag += std::size_t{static_cast<unsigned char>(bytes[i]) & 0x7FU} << (7 * (9 - i));
    constexpr unsigned kFooter = 0x10;
    if ((static_cast<unsigned char>(bytes[5]) & kFooter) != 0) tag += kId3Header;
  }
  if (tag + span >= bytes.size()) return std::string(bytes);
  std::string opening(bytes.substr(0, tag + span));
  opening.append(4, '\0');
  return opening;
}

}  // namespace client::audio
