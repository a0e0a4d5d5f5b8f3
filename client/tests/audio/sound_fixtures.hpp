// The small sound files kept beside the tests, and OGG files made to declare another length than they hold, or to hold
// no audio that decodes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "client/src/files.hpp"

namespace client::test {

inline std::string test_file(std::string_view name) {
  const auto bytes = read_file(std::filesystem::path(VESKAR_SOURCE_DIR) / "client/tests/audio/files" / name, kMebibyte);
  return bytes.value_or("");
}

// The Ogg page checksum: CRC-32 of polynomial 0x04C11DB7, most significant bit first, over the page with its own
// checksum taken as zero.
inline std::uint32_t ogg_checksum(std::string_view page) {
  std::uint32_t crc = 0;
  for (const char byte : page) {
    crc ^= std::uint32_t{static_cast<unsigned char>(byte)} << 24U;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000'0000U) != 0 ? (crc << 1U) ^ 0x04C1'1DB7U : crc << 1U;
  }
  return crc;
}

// The OGG with its last page's granule position, which tells its length, set to `frames`.
inline std::string ogg_declaring(std::string ogg, std::uint64_t frames) {
  const std::size_t last = ogg.rfind("OggS");
  for (std::size_t i = 0; i < 8; ++i) ogg[last + 6 + i] = static_cast<char>((frames >> (8 * i)) & 0xFFU);
  ogg.replace(last + 22, 4, 4, '\0');
  const std::uint32_t crc = ogg_checksum(std::string_view(ogg).substr(last));
  for (std::size_t i = 0; i < 4; ++i) ogg[last + 22 + i] = static_cast<char>((crc >> (8 * i)) & 0xFFU);
  return ogg;
}

// The OGG with the first byte of each audio packet marked as that of a header packet, every page's checksum made anew:
// its headers read, but the decoder takes none of its audio.
inline std::string ogg_without_audio(std::string ogg) {
  constexpr std::size_t kHeaderPackets = 3;
  constexpr std::size_t kPageHeader = 27;
  std::size_t packets = 0;
  for (std::size_t page = ogg.find("OggS"); page != std::string::npos; page = ogg.find("OggS", page + 1)) {
    const std::size_t segments = static_cast<unsigned char>(ogg[page + kPageHeader - 1]);
    std::size_t at = page + kPageHeader + segments;
    bool packet_starts = true;
    for (std::size_t i = 0; i < segments; ++i) {
      const std::size_t lacing = static_cast<unsigned char>(ogg[page + kPageHeader + i]);
      if (packet_starts && packets >= kHeaderPackets && lacing > 0) ogg[at] = static_cast<char>(ogg[at] | 1);
      at += lacing;
      packet_starts = lacing < 255;
      if (packet_starts) ++packets;
    }
    ogg.replace(page + 22, 4, 4, '\0');
    const std::uint32_t crc = ogg_checksum(std::string_view(ogg).substr(page, at - page));
    for (std::size_t i = 0; i < 4; ++i) ogg[page + 22 + i] = static_cast<char>((crc >> (8 * i)) & 0xFFU);
  }
  return ogg;
}

}  // namespace client::test
