// WAV files written by hand: what they declare, and the data that follows.
#pragma once

#include <cstdint>
#include <string>

namespace client::test {

inline std::string little_endian(std::uint64_t value, int bytes) {
  std::string text;
  for (int i = 0; i < bytes; ++i) text += static_cast<char>((value >> (8 * i)) & 0xFFU);
  return text;
}

// The format chunk's first 16 bytes.
inline std::string wav_format(std::uint32_t tag, std::uint32_t rate, std::uint32_t bits, std::uint32_t channels) {
  const std::uint32_t block = channels * bits / 8;
  return little_endian(tag, 2) + little_endian(channels, 2) + little_endian(rate, 4) + little_endian(rate * block, 4) +
         little_endian(block, 2) + little_endian(bits, 2);
}

// A RIFF WAVE file of a format chunk and a data chunk that declares `data_size` bytes, followed by `data`.
inline std::string wav_file(const std::string& format, std::uint32_t data_size, const std::string& data) {
  return "RIFF" + little_endian(20 + format.size() + data.size(), 4) + "WAVEfmt " + little_endian(format.size(), 4) +
         format + "data" + little_endian(data_size, 4) + data;
}

// The 44 bytes that begin a PCM WAV file, without its data.
inline std::string wav_header(std::uint32_t rate, std::uint32_t bits, std::uint32_t channels, std::uint32_t frames) {
  const std::uint32_t data = frames * channels * bits / 8;
  std::string header = wav_file(wav_format(1, rate, bits, channels), data, "");
  header.replace(4, 4, little_endian(36 + data, 4));
  return header;
}

}  // namespace client::test
