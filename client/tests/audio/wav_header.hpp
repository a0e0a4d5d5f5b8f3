// The 44 bytes that begin a PCM WAV file: what it declares, without its data.
#pragma once

#include <cstdint>
#include <string>

namespace client::test {

inline std::string wav_header(std::uint32_t rate, std::uint32_t bits, std::uint32_t channels, std::uint32_t frames) {
  const auto word = [](std::uint32_t value, int bytes) {
    std::string text;
    for (int i = 0; i < bytes; ++i) text += static_cast<char>((value >> (8 * i)) & 0xFFU);
    return text;
  };
  const std::uint32_t block = channels * bits / 8;
  const std::uint32_t data = frames * block;
  return "RIFF" + word(36 + data, 4) + "WAVEfmt " + word(16, 4) + word(1, 2) + word(channels, 2) + word(rate, 4) +
         word(rate * block, 4) + word(block, 2) + word(bits, 2) + "data" + word(data, 4);
}

}  // namespace client::test
