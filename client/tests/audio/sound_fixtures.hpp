// The small sound files kept beside the tests; OGG files written here, or made to declare another length than they
// hold, or to hold no audio that decodes; MP3 files of silent frames.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "client/src/files.hpp"
#include "client/tests/audio/wav_header.hpp"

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

// The size of the Ogg page that begins at `page`: its header, its table of segments and their bytes.
inline std::size_t ogg_page_size(std::string_view ogg, std::size_t page) {
  constexpr std::size_t kPageHeader = 27;
  const std::size_t segments = static_cast<unsigned char>(ogg[page + kPageHeader - 1]);
  std::size_t size = kPageHeader + segments;
  for (std::size_t i = 0; i < segments; ++i) size += static_cast<unsigned char>(ogg[page + kPageHeader + i]);
  return size;
}

// The page that begins at `page` given its checksum anew.
inline void ogg_checksum_anew(std::string& ogg, std::size_t page) {
  ogg.replace(page + 22, 4, 4, '\0');
  const std::uint32_t crc = ogg_checksum(std::string_view(ogg).substr(page, ogg_page_size(ogg, page)));
  ogg.replace(page + 22, 4, little_endian(crc, 4));
}

// A file in memory that libsndfile reads and writes through its virtual calls.
struct SndfileMemory {
  std::string bytes;
  sf_count_t at = 0;

  static SF_VIRTUAL_IO* io() {
    static SF_VIRTUAL_IO calls{
        .get_filelen = [](void* file) -> sf_count_t {
          return static_cast<sf_count_t>(static_cast<SndfileMemory*>(file)->bytes.size());
        },
        .seek = [](sf_count_t offset, int whence, void* file) -> sf_count_t {
          auto& f = *static_cast<SndfileMemory*>(file);
          const auto size = static_cast<sf_count_t>(f.bytes.size());
          f.at = offset + (whence == SEEK_CUR ? f.at : whence == SEEK_END ? size : 0);
          return f.at;
        },
        .read = [](void* into, sf_count_t count, void* file) -> sf_count_t {
          auto& f = *static_cast<SndfileMemory*>(file);
          const sf_count_t taken =
              std::max<sf_count_t>(0, std::min<sf_count_t>(count, static_cast<sf_count_t>(f.bytes.size()) - f.at));
          if (taken > 0) std::memcpy(into, f.bytes.data() + f.at, static_cast<std::size_t>(taken));
          f.at += taken;
          return taken;
        },
        .write = [](const void* from, sf_count_t count, void* file) -> sf_count_t {
          auto& f = *static_cast<SndfileMemory*>(file);
          const auto end = static_cast<std::size_t>(f.at + count);
          if (f.bytes.size() < end) f.bytes.resize(end);
          std::memcpy(f.bytes.data() + f.at, from, static_cast<std::size_t>(count));
          f.at += count;
          return count;
        },
        .tell = [](void* file) -> sf_count_t { return static_cast<SndfileMemory*>(file)->at; },
    };
    return &calls;
  }
};

// Interleaved floating-point samples written by libsndfile in `format` (its container and codec); empty when it cannot.
inline std::string sndfile_written(int format, int rate, int channels, const std::vector<float>& samples) {
  SndfileMemory output;
  SF_INFO info{.samplerate = rate, .channels = channels, .format = format};
  SNDFILE* file = sf_open_virtual(SndfileMemory::io(), SFM_WRITE, &info, &output);
  if (file == nullptr) return "";
  sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size() / static_cast<std::size_t>(channels)));
  sf_close(file);
  return output.bytes;
}

// The 16-bit samples that libsndfile gives of `bytes` through its own calls, with what lies beyond full scale clipped,
// asked for `frames` frames at a time, and once more where it gives none, until it gives none twice in a row; empty
// when it does not open them.
inline std::vector<std::int16_t> sndfile_read(std::string_view bytes, sf_count_t frames) {
  SndfileMemory input{.bytes = std::string(bytes)};
  SF_INFO info{};
  SNDFILE* file = sf_open_virtual(SndfileMemory::io(), SFM_READ, &info, &input);
  if (file == nullptr) return {};
  sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  std::vector<std::int16_t> samples;
  std::vector<std::int16_t> piece(static_cast<std::size_t>(frames * info.channels));
  for (int none = 0; none < 2;) {
    const sf_count_t read = sf_readf_short(file, piece.data(), frames);
    none = read > 0 ? 0 : none + 1;
    samples.insert(samples.end(), piece.begin(), piece.begin() + std::max<sf_count_t>(read, 0) * info.channels);
  }
  sf_close(file);
  return samples;
}

// A tone written by libsndfile in `format`: `frames` frames at `rate`, the same on each channel.
inline std::string sndfile_tone(int format, int rate, int channels, std::size_t frames) {
  std::vector<float> samples(frames * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const auto frame = static_cast<double>(i / static_cast<std::size_t>(channels));
    samples[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 440 * frame / rate));
  }
  return sndfile_written(format, rate, channels, samples);
}

// An Ogg Vorbis tone written by libsndfile: `frames` frames at `rate`, the same on each channel.
inline std::string ogg_tone(int rate, int channels, std::size_t frames) {
  return sndfile_tone(SF_FORMAT_OGG | SF_FORMAT_VORBIS, rate, channels, frames);
}

// The OGG with a comment packet of `size` bytes in place of its own, a comment of 'c's: the two header packets after
// the first are laid over pages anew, and the pages after them numbered on. libvorbis would write such a packet a few
// hundred bytes at a time, moving all of it each time, which takes minutes under the address sanitizer.
inline std::string ogg_with_comment(const std::string& ogg, std::size_t size) {
  constexpr std::size_t kPageHeader = 27;
  constexpr std::size_t kSequenceAt = 18;
  constexpr std::size_t kVorbisCommentFrame = 29;  // its type, "vorbis", a vendor "v", one comment "COMMENT=", its end
  // The first page holds the first header alone; the pages after it, up to the one where the third packet ends, hold
  // the other two.
  std::vector<std::string> packets(1);
  std::size_t page = ogg_page_size(ogg, 0);
  while (packets.size() < 3) {
    const std::size_t segments = static_cast<unsigned char>(ogg[page + kPageHeader - 1]);
    std::size_t body = page + kPageHeader + segments;
    for (std::size_t i = 0; i < segments; ++i) {
      const std::size_t lacing = static_cast<unsigned char>(ogg[page + kPageHeader + i]);
      packets.back() += ogg.substr(body, lacing);
      body += lacing;
      if (lacing < 255) packets.emplace_back();
    }
    page = body;
  }
  packets[0] = "\x03vorbis" + little_endian(1, 4) + "v" + little_endian(1, 4) +
               little_endian(size - kVorbisCommentFrame + 8, 4) +
               "COMMENT=" + std::string(size - kVorbisCommentFrame, 'c') + "\x01";

  std::string laid = ogg.substr(0, ogg_page_size(ogg, 0));
  std::uint32_t sequence = 1;
  std::string lacing;
  std::string body;
  bool continued = false;
  const auto flush = [&](bool continues) {
    const std::size_t at = laid.size();
    laid += "OggS" + std::string(1, '\0') + std::string(1, continued ? '\x01' : '\0') + std::string(8, '\0') +
            ogg.substr(14, 4) + little_endian(sequence++, 4) + std::string(4, '\0') +
            std::string(1, static_cast<char>(lacing.size())) + lacing + body;
    ogg_checksum_anew(laid, at);
    lacing.clear();
    body.clear();
    continued = continues;
  };
  for (std::size_t p = 0; p < 2; ++p) {
    const std::string& packet = packets[p];
    for (std::size_t at = 0;; at += 255) {
      const std::size_t piece = std::min<std::size_t>(255, packet.size() - at);
      lacing += static_cast<char>(piece);
      body += packet.substr(at, piece);
      const bool ends = piece < 255;
      if (lacing.size() == 255) flush(!ends);
      if (ends) break;
    }
  }
  if (!lacing.empty()) flush(false);
  for (; page < ogg.size(); page += ogg_page_size(ogg, page)) {
    const std::size_t at = laid.size();
    laid += ogg.substr(page, ogg_page_size(ogg, page));
    laid.replace(at + kSequenceAt, 4, little_endian(sequence++, 4));
    ogg_checksum_anew(laid, at);
  }
  return laid;
}

// The OGG whose comment packet declares a vendor string of `length` bytes, far more than the packet holds.
inline std::string ogg_with_vendor_length(std::string ogg, std::uint32_t length) {
  const std::size_t comment = ogg.find("\x03vorbis");
  if (comment == std::string::npos) return "";
  ogg.replace(comment + 7, 4, little_endian(length, 4));
  ogg_checksum_anew(ogg, ogg.rfind("OggS", comment));
  return ogg;
}

// The OGG with a page of 255 empty packets before its last page, which is numbered after it.
inline std::string ogg_with_empty_packets(std::string ogg) {
  const std::size_t last = ogg.rfind("OggS");
  std::string page = ogg.substr(last, 27);
  page[5] = 0;  // neither the first nor the last page
  const std::size_t before = ogg.rfind("OggS", last - 1);
  page.replace(6, 8, ogg.substr(before + 6, 8));  // ends where the page before it ends
  page[26] = '\xFF';
  page += std::string(255, '\0');
  std::uint32_t sequence = 0;
  for (int i = 3; i >= 0; --i) sequence = (sequence << 8U) | static_cast<unsigned char>(ogg[last + 18 + i]);
  ogg.replace(last + 18, 4, little_endian(sequence + 1, 4));
  ogg_checksum_anew(ogg, last);
  ogg.insert(last, page);
  ogg_checksum_anew(ogg, last);
  return ogg;
}

// A silent MPEG-2 layer III frame, mono at 24 kHz: 24 bytes at 8 kbit/s, or 192 at 64, each 576 frames of sound.
inline std::string mp3_silent_frame(bool large = false) {
  std::string frame = std::string("\xFF\xF3") + (large ? '\x84' : '\x14') + '\xC0';
  frame.resize(large ? 192 : 24, '\0');
  return frame;
}

// Silent layer III frames of other formats: MPEG 2.5 mono at 12 kHz (48 bytes at 8 kbit/s, 576 frames of sound), and
// MPEG-1 stereo at 44.1 kHz (104 bytes at 32 kbit/s, 1152 frames).
inline std::string mp3_silent_frame_12k_mono() {
  std::string frame("\xFF\xE3\x14\xC0", 4);
  frame.resize(48, '\0');
  return frame;
}
inline std::string mp3_silent_frame_44k_stereo() {
  std::string frame("\xFF\xFB\x10\x00", 4);
  frame.resize(104, '\0');
  return frame;
}

// An ID3v2.3 tag of `size` bytes after its header, holding nothing but padding.
inline std::string id3_tag(std::size_t size) {
  std::string tag("ID3\x03\0\0", 6);
  for (int shift = 21; shift >= 0; shift -= 7) tag += static_cast<char>((size >> static_cast<unsigned>(shift)) & 0x7FU);
  return tag + std::string(size, '\0');
}

// An ID3v2.3 tag of one TXXX frame, a text of `size` bytes, as some taggers write a lyric or a log into it.
inline std::string id3_text_tag(std::size_t size) {
  const auto big_endian = [](std::size_t value) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
      text += static_cast<char>((value >> static_cast<unsigned>(shift)) & 0xFFU);
    return text;
  };
  const std::string text = std::string("\0note\0", 6) + std::string(size, 'a');
  const std::string frame = "TXXX" + big_endian(text.size()) + std::string(2, '\0') + text;
  std::string tag("ID3\x03\0\0", 6);
  for (int shift = 21; shift >= 0; shift -= 7)
    tag += static_cast<char>((frame.size() >> static_cast<unsigned>(shift)) & 0x7FU);
  return tag + frame;
}

// Tags that stand at the end of an MP3, after its last frame: ID3v2 with its footer, APE of version 2 with its header
// or of version 1 without, Lyrics3 of both versions, and ID3v1.
inline std::string id3_tag_with_footer(std::size_t size) {
  std::string tag = id3_tag(size);
  tag[5] = '\x10';
  return tag + "3DI" + tag.substr(3, 7);
}

inline std::string ape_tag(bool with_header) {
  const std::string item = little_endian(5, 4) + little_endian(0, 4) + std::string("Title\0hello", 11);
  const std::size_t size = item.size() + 32;  // its items and footer
  const auto part = [&](std::uint32_t flags) {
    return "APETAGEX" + little_endian(2000, 4) + little_endian(size, 4) + little_endian(1, 4) +
           little_endian(flags, 4) + std::string(8, '\0');
  };
  return (with_header ? part(0xA000'0000U) : "") + item + part(with_header ? 0x8000'0000U : 0);
}

inline std::string lyrics3v2_tag() {
  const std::string fields = "LYRICSBEGININD0000210LYR00011hello world";
  const std::string size = std::to_string(fields.size());
  return fields + std::string(6 - size.size(), '0') + size + "LYRICS200";
}

inline std::string id3v1_tag() { return "TAG" + std::string(125, '\0'); }

inline std::string lyrics3v1_tag(std::string_view lyrics = "hello world\n") {
  return "LYRICSBEGIN" + std::string(lyrics) + "LYRICSEND";
}

// A first frame that says, in its Xing tag, that the file has `frames` frames, and in its LAME tag that the last
// `padding` frames of sound are padding.
inline std::string mp3_info_frame(std::uint32_t frames, std::uint32_t padding) {
  std::string frame = mp3_silent_frame(true);
  const auto big_endian = [](std::uint32_t value) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
      text += static_cast<char>((value >> static_cast<unsigned>(shift)) & 0xFFU);
    return text;
  };
  std::string info = "Xing" + big_endian(1) + big_endian(frames) + "LAME3.100";
  info += std::string(12, '\0') + static_cast<char>(0) + static_cast<char>((padding >> 8U) & 0x0FU) +
          static_cast<char>(padding & 0xFFU);
  frame.replace(4 + 9, info.size(), info);
  return frame;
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

// `count` free-format frames of `header`, each `spacing` bytes long and zero after its header: silence.
inline std::string header_and_zeros(std::string_view header, std::size_t spacing, int count = 1) {
  std::string frame(header);
  frame.resize(spacing, '\0');
  std::string frames;
  for (int i = 0; i < count; ++i) frames += frame;
  return frames;
}

// A free-format frame of `spacing` bytes that holds nothing but copies of its own header.
inline std::string header_copies(std::string_view header, std::size_t spacing) {
  std::string frame;
  while (frame.size() < spacing) frame += header;
  frame.resize(spacing);
  return frame;
}

inline std::string big_endian32(std::uint32_t value) {
  std::string bytes;
  for (int shift = 24; shift >= 0; shift -= 8)
    bytes += static_cast<char>((value >> static_cast<unsigned>(shift)) & 0xFFU);
  return bytes;
}

// MPEG-1 layer III at 44.1 kHz in joint stereo, of free format.
inline const std::string kJointStereo44k("\xFF\xFB\x00\x64", 4);

// A free-format frame of MPEG-1 layer III in stereo whose Info tag, after its 32 bytes of side information, says that
// the stream has `frames` frames, and nothing more.
inline std::string info_frame(std::string_view header, std::size_t spacing, std::uint32_t frames) {
  std::string frame = header_and_zeros(header, spacing);
  const std::string tag = "Info" + big_endian32(1) + big_endian32(frames);
  frame.replace(4 + 32, tag.size(), tag);
  return frame;
}

// The shape of a file that libmpg123 1.31, told to give 24 kHz mono, took 7 s to decode: four frames of 24 kHz in
// mono, then free-format frames of 44.1 kHz in stereo, the first an Info frame that says the stream has a billion
// frames, then one of its header and zeros, one of copies of its header and one more of zeros. Its arbitrary-rate
// conversion takes time in the frames that the stream says it has, 70 ms for ten million; at the stream's own rate
// they cost nothing.
inline std::string stall_shape() {
  constexpr std::size_t kSpacing = 400;
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes += mp3_silent_frame();
  bytes += info_frame(kJointStereo44k, kSpacing, 1'000'000'000);
  bytes += header_and_zeros(kJointStereo44k, kSpacing);
  bytes += header_copies(kJointStereo44k, kSpacing);
  bytes += header_and_zeros(kJointStereo44k, kSpacing);
  return bytes;
}

}  // namespace client::test
