#include "client/src/audio/file_bytes.hpp"

#include <array>
#include <cstring>

namespace client::audio {

std::size_t past_repeated(std::string_view bytes, std::size_t at, std::size_t until, std::uint8_t value) {
  constexpr std::size_t kBlock = 4096;
  const auto filled = [](char with) {
    std::array<char, kBlock> block{};
    block.fill(with);
    return block;
  };
  static const std::array<char, kBlock> kZeros = filled('\0');
  static const std::array<char, kBlock> kOnes = filled('\xFF');
  const std::array<char, kBlock>& block = value == 0 ? kZeros : kOnes;
  while (at + kBlock <= until && std::memcmp(bytes.data() + at, block.data(), kBlock) == 0) at += kBlock;
  const std::uint64_t all = 0x0101'0101'0101'0101U * value;
  std::uint64_t word = all;
  for (; at + sizeof word <= until; at += sizeof word) {
    std::memcpy(&word, bytes.data() + at, sizeof word);
    if (word != all) break;
  }
  while (at < until && byte_at(bytes, at) == value) ++at;
  return at;
}

}  // namespace client::audio
