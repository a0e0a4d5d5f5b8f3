// Small files of every kind that the client decodes, made afresh each time. Their pixels and samples are of no
// interest; their headers, chunks and codings are what the fuzzer starts from.
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>

#include "client/src/audio/backend.hpp"
#include "client/tests/audio/sound_fixtures.hpp"
#include "fuzz/src/targets.hpp"

namespace fuzz {
namespace {

using client::audio::TrackStream;
using namespace std::literals;

std::string le(std::uint64_t value, int bytes) {
  std::string text;
  for (int i = 0; i < bytes; ++i) text += static_cast<char>(value >> (8 * i) & 0xFFU);
  return text;
}

std::string be(std::uint64_t value, int bytes) {
  std::string text = le(value, bytes);
  std::ranges::reverse(text);
  return text;
}

// The same bytes each time, so that a seed's find can be made again.
std::string noise(std::size_t size, unsigned seed) {
  std::minstd_rand random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xFFU);
  return bytes;
}

// A chunk of RIFF, whose sizes are little-endian, or of AIFF, whose sizes are big-endian; both pad to an even size.
std::string riff_chunk(std::string_view id, std::string_view data) {
  return std::string(id) + le(data.size(), 4) + std::string(data) + std::string(data.size() % 2, '\0');
}
std::string aiff_chunk(std::string_view id, std::string_view data) {
  return std::string(id) + be(data.size(), 4) + std::string(data) + std::string(data.size() % 2, '\0');
}

// The file with `chunks` put before the chunk `before` (at the end when empty), its container's size grown to match.
std::string with_chunks(std::string file, std::string_view before, const std::string& chunks) {
  const bool big_endian = file.starts_with("FORM");
  const std::size_t at = before.empty() ? file.size() : file.find(before, 12);
  if (at == std::string::npos) return "";
  file.insert(at, chunks);
  file.replace(4, 4, big_endian ? be(file.size() - 8, 4) : le(file.size() - 8, 4));
  return file;
}

// The chunks that recorders and editors add around the samples, which the client keeps none of.
std::string wav_tags() {
  const std::string info = "INFO" + riff_chunk("INAM", "tone\0"s) + riff_chunk("ISFT", "editor\0"s);
  const std::string cue = le(1, 4) + le(1, 4) + le(0, 4) + "data" + le(0, 4) + le(0, 4) + le(100, 4);
  // Its maker, product and period, the note it plays, a fraction of a note, a time code, one loop and no data of its
  // own; then the loop, from the first frame to the 200th.
  const std::string sampler = le(0, 4) + le(0, 4) + le(0, 4) + le(60, 4) + le(0, 4) + le(0, 4) + le(0, 4) + le(1, 4) +
                              le(0, 4) + le(1, 4) + le(0, 4) + le(0, 4) + le(200, 4) + le(0, 4) + le(0, 4);
  std::string broadcast = "a tone" + std::string(250, '\0');
  broadcast.resize(602, '\0');
  const std::string peak = le(1, 4) + le(0, 4) + le(0x3F000000, 4) + le(10, 4);
  return riff_chunk("LIST", info) + riff_chunk("cue ", cue) + riff_chunk("smpl", sampler) +
         riff_chunk("bext", broadcast) + riff_chunk("PEAK", peak) + riff_chunk("id3 ", client::test::id3_tag(16));
}

std::string wav_labels() {
  return riff_chunk("LIST", "adtl" + riff_chunk("labl", le(1, 4) + "start\0"s) + riff_chunk("note", le(1, 4) + "n\0"s));
}

std::string aiff_tags() {
  const std::string marker = be(1, 2) + be(1, 2) + be(100, 4) + "\x05start"s;
  const std::string instrument =
      "\x3C\x00\x00\x7F\x00\x7F"s + be(0, 2) + be(1, 2) + be(1, 2) + be(2, 2) + be(0, 2) + be(0, 2) + be(0, 2);
  const std::string comment = be(1, 2) + be(0, 4) + be(1, 2) + be(4, 2) + "note";
  return aiff_chunk("NAME", "tone") + aiff_chunk("AUTH", "someone") + aiff_chunk("(c) ", "2026") +
         aiff_chunk("ANNO", "a test") + aiff_chunk("MARK", marker) + aiff_chunk("INST", instrument) +
         aiff_chunk("COMT", comment) + aiff_chunk("APPL", "appl" + std::string(6, 'x'));
}

std::string repeated(const std::string& frame, int times) {
  std::string frames;
  for (int i = 0; i < times; ++i) frames += frame;
  return frames;
}

// `count` free-format frames of `header`, each `spacing` bytes from the one before and zero after its header: silence.
std::string free_format_frames(std::string_view header, std::size_t spacing, int count) {
  std::string frame(header);
  frame.resize(spacing, '\0');
  return repeated(frame, count);
}

// The first `count` frames of a free-format stream of frames `length` bytes long, each moved to lie `spacing` bytes
// from the next and zeros after it: a stream of the same format at another bit rate, as far as its headers tell.
std::string respaced(std::string_view stream, std::size_t length, std::size_t spacing, std::size_t count) {
  std::string frames;
  for (std::size_t i = 0; i < count && (i + 1) * length <= stream.size(); ++i) {
    frames += stream.substr(i * length, length);
    frames.resize(frames.size() + spacing - length, '\0');
  }
  return frames;
}

// Copies of `header` with zeros between them, at spacings of 5 to 60 bytes, among them three at equal spacing: a run
// that stands where a free-format stream's own header was copied about by chance.
std::string chance_headers(std::string_view header, int copies) {
  std::minstd_rand random(static_cast<unsigned>(copies));
  std::string bytes;
  const auto copy = [&](std::size_t spacing) {
    bytes += header;
    bytes.resize(bytes.size() + spacing - header.size(), '\0');
  };
  for (int i = 0; i < copies; ++i) copy(5 + random() % 56);
  for (int i = 0; i < 3; ++i) copy(40);
  for (int i = 0; i < copies; ++i) copy(5 + random() % 56);
  return bytes;
}

}  // namespace

// A tone in each container and coding that some name takes, a few hundred frames long, so that a track holds it; in
// the codings that take few bytes, one long enough to be streamed as well.
Inputs sound_files() {
  using client::test::sndfile_tone;
  constexpr std::size_t kShort = 400;
  constexpr std::size_t kLong = TrackStream::kMostHeldFrames + 1000;
  struct Tone {
    int format;
    int rate;
    int channels;
    std::size_t frames;
  };
  const Tone tones[] = {
      {SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 8000, 1, kShort},
      {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 2, kShort},
      {SF_FORMAT_WAV | SF_FORMAT_PCM_24, 11025, 1, kShort},
      {SF_FORMAT_WAV | SF_FORMAT_PCM_32, 8000, 1, kShort},
      {SF_FORMAT_WAV | SF_FORMAT_FLOAT, 8000, 1, kShort},
      {SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 8000, 1, kShort / 2},
      {SF_FORMAT_WAV | SF_FORMAT_ULAW, 8000, 1, kShort},
      {SF_FORMAT_WAV | SF_FORMAT_ALAW, 8000, 1, kShort},
      {SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 8000, 2, kShort},
      {SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, 8000, 1, kShort},
      {SF_FORMAT_WAV | SF_FORMAT_GSM610, 8000, 1, kShort},
      {SF_FORMAT_WAV | SF_FORMAT_MPEG_LAYER_III, 8000, 1, 2000},
      {SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 48000, 6, kShort / 4},
      {SF_FORMAT_WAVEX | SF_FORMAT_FLOAT, 8000, 2, kShort / 2},
      {SF_FORMAT_WAV | SF_FORMAT_PCM_16 | SF_ENDIAN_BIG, 8000, 1, kShort},
      {SF_FORMAT_RF64 | SF_FORMAT_PCM_16, 8000, 1, kShort},
      {SF_FORMAT_W64 | SF_FORMAT_PCM_16, 8000, 1, kShort},
      {SF_FORMAT_W64 | SF_FORMAT_IMA_ADPCM, 8000, 1, kShort},
      {SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 8000, 1, kShort},
      {SF_FORMAT_AIFF | SF_FORMAT_PCM_S8, 8000, 2, kShort / 2},
      {SF_FORMAT_AIFF | SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE, 8000, 1, kShort},
      {SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 8000, 1, kShort / 2},
      {SF_FORMAT_AIFF | SF_FORMAT_ULAW, 8000, 1, kShort},
      {SF_FORMAT_AIFF | SF_FORMAT_IMA_ADPCM, 8000, 1, kShort},
      {SF_FORMAT_OGG | SF_FORMAT_VORBIS, 22050, 1, kShort * 4},
      {SF_FORMAT_OGG | SF_FORMAT_VORBIS, 8000, 2, kShort},
      {SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 8000, 1, 2000},
      {SF_FORMAT_WAV | SF_FORMAT_GSM610, 8000, 1, kLong},
      {SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 8000, 1, kLong},
      {SF_FORMAT_OGG | SF_FORMAT_VORBIS, 8000, 1, kLong},
      {SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 8000, 1, kLong},
  };
  Inputs seeds;
  for (const Tone& tone : tones) {
    // A coding that this build of the library cannot write is left out.
    if (std::string file = sndfile_tone(tone.format, tone.rate, tone.channels, tone.frames); !file.empty()) {
      seeds.push_back(std::move(file));
    }
  }
  const std::string wav = sndfile_tone(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, kShort);
  seeds.push_back(with_chunks(with_chunks(wav, "data", wav_tags()), "", wav_labels()));
  seeds.push_back(with_chunks(sndfile_tone(SF_FORMAT_RF64 | SF_FORMAT_PCM_16, 8000, 1, kShort), "data", wav_tags()));
  seeds.push_back(with_chunks(sndfile_tone(SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 8000, 1, kShort), "SSND", aiff_tags()));
  // A data chunk that declares more than the file holds, as recorders leave it when they are cut off.
  seeds.push_back(client::test::wav_file(client::test::wav_format(1, 8000, 16, 1), 0x7FFFF000, noise(800, 1)));

  using namespace client::test;
  seeds.push_back(test_file("cut.mp3"));
  seeds.push_back(test_file("tone.ogg"));
  seeds.push_back(id3_tag(64) + repeated(mp3_silent_frame(), 40));
  seeds.push_back(id3_text_tag(100) + mp3_info_frame(4, 100) + repeated(mp3_silent_frame(true), 3));
  seeds.push_back(repeated(mp3_silent_frame_12k_mono(), 4) + "TAG" + std::string(125, '\0'));
  seeds.push_back(repeated(mp3_silent_frame_44k_stereo(), 4));
  // What lies between runs of frames: a tag, junk, a chance header before them; and a program's table of jumps, which
  // reads as agreeing layer I frames, without the program's header before it.
  seeds.push_back(repeated(mp3_silent_frame(), 4) + id3_tag(40) + repeated(mp3_silent_frame_12k_mono(), 4));
  seeds.push_back(repeated(mp3_silent_frame(), 4) + noise(100, 1) + repeated(mp3_silent_frame(), 4));
  seeds.push_back(std::string("\xFF\xE3\x18\xC0", 4) + repeated(mp3_silent_frame(), 4));
  seeds.push_back(repeated(std::string("\xFF\xFF\x25", 3) + std::string(13, 'U'), 16));
  // A free-format stream, whose frames are as long as its first two headers lie apart: whole, behind junk, cut inside
  // a frame, and after junk; two frames and the tags that may end a file after them.
  const std::string free_format = test_file("free_format_48k_mono.mp3");
  seeds.push_back(free_format);
  seeds.push_back(noise(100, 1) + free_format);
  seeds.push_back(free_format.substr(100));
  seeds.push_back(free_format + noise(100, 1) + free_format);
  // Free-format streams joined end to end, the second's frames of a length of their own: the same format at two
  // spacings, whole or the first cut inside a frame; silent frames in joint stereo at two spacings; and a stream of
  // fixed bit rate before a free-format one. Then the second of a joined pair behind junk, and a stream behind copies
  // of its own header, three of them at equal spacing.
  const std::string second = respaced(free_format, 192, 260, 8);
  seeds.push_back(free_format + second);
  seeds.push_back(free_format.substr(0, 5 * 192 + 100) + second);
  const std::string joint_44k("\xFF\xFB\x00\x64", 4);
  seeds.push_back(free_format_frames(joint_44k, 400, 4) + free_format_frames(joint_44k, 250, 4));
  seeds.push_back(test_file("tone_48k_stereo.mp3") + free_format);
  seeds.push_back(noise(1000, 3) + second);
  seeds.push_back(chance_headers(free_format.substr(0, 4), 20) + free_format);
  // Streams of other rates and channel counts joined end to end, which libmpg123 gives each in its own format and the
  // client converts to the first's: lame's tones of 48 kHz in stereo then 16 kHz in mono, and of 24 kHz in mono, 44.1
  // kHz in stereo and 24 kHz again; silent frames of three formats; and four silent frames of 24 kHz in mono before
  // free-format ones of 44.1 kHz in stereo, the first an Info frame that declares a billion frames, then one of zeros,
  // one of copies of its header and one of zeros, which libmpg123's own conversion took seconds over.
  seeds.push_back(test_file("tone_48k_stereo.mp3") + test_file("tone_16k_mono_700hz.mp3"));
  seeds.push_back(test_file("tone_24k_mono.mp3") + test_file("tone_44k_stereo.mp3") + test_file("tone_24k_mono.mp3"));
  seeds.push_back(repeated(mp3_silent_frame(), 4) + repeated(mp3_silent_frame_44k_stereo(), 4) +
                  repeated(mp3_silent_frame_12k_mono(), 4));
  seeds.push_back(stall_shape());
  seeds.push_back(repeated(mp3_silent_frame(), 2) + id3_tag(40));
  seeds.push_back(repeated(mp3_silent_frame(), 2) + "\r\n" + "TAG" + std::string(125, '\0'));
  // Two frames and tags stacked at the end, as tag editors stack them.
  const std::string two = repeated(mp3_silent_frame_44k_stereo(), 2);
  seeds.push_back(two + ape_tag(true) + lyrics3v2_tag() + id3v1_tag() + "\n");
  seeds.push_back(two + lyrics3v2_tag() + ape_tag(false) + id3v1_tag() + id3v1_tag() + std::string(1, '\0'));
  seeds.push_back(two + id3_tag(30) + lyrics3v1_tag() + ape_tag(true) + id3_tag_with_footer(40));
  return seeds;
}

namespace {

std::string png_chunk(std::string_view type, std::string_view data) {
  const std::string body = std::string(type) + std::string(data);
  const auto checksum = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
  return be(data.size(), 4) + body + be(checksum, 4);
}

// In a zlib stream, or bare as an iPhone writes it.
std::string deflated(std::string_view raw, bool bare) {
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, bare ? -MAX_WBITS : MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&stream, static_cast<uLong>(raw.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
  stream.avail_in = static_cast<uInt>(raw.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

struct PngKind {
  int color_type;
  int depth;
  bool interlaced = false;
  std::string chunks = "";  // a palette, a transparency
};

// Rows of noise after their filter bytes, which take each of the five filters in turn; in each of Adam7's passes when
// interlaced.
std::string png_rows(std::uint32_t width, std::uint32_t height, const PngKind& kind) {
  constexpr std::array<int, 7> kChannels{1, 0, 3, 1, 2, 0, 4};
  const std::uint64_t bits = std::uint64_t(kChannels.at(static_cast<std::size_t>(kind.color_type))) * kind.depth;
  std::string raw;
  const auto pass = [&](std::uint32_t across, std::uint32_t down) {
    if (across == 0 || down == 0) return;
    for (std::uint32_t row = 0; row < down; ++row) {
      raw += static_cast<char>(raw.size() % 5);
      raw += noise((across * bits + 7) / 8, static_cast<unsigned>(raw.size()));
    }
  };
  if (!kind.interlaced) {
    pass(width, height);
    return raw;
  }
  constexpr std::array<std::uint32_t, 7> kLeft{0, 4, 0, 2, 0, 1, 0}, kTop{0, 0, 4, 0, 2, 0, 1};
  constexpr std::array<std::uint32_t, 7> kAcross{8, 8, 4, 4, 2, 2, 1}, kDown{8, 8, 8, 4, 4, 2, 2};
  const auto count = [](std::uint32_t side, std::uint32_t start, std::uint32_t step) {
    return side > start ? (side - start + step - 1) / step : 0;
  };
  for (std::size_t i = 0; i < kLeft.size(); ++i) {
    pass(count(width, kLeft[i], kAcross[i]), count(height, kTop[i], kDown[i]));
  }
  return raw;
}

std::string png_file(std::uint32_t width, std::uint32_t height, const PngKind& kind, std::string_view raw) {
  const std::string header = be(width, 4) + be(height, 4) + static_cast<char>(kind.depth) +
                             static_cast<char>(kind.color_type) + std::string(2, '\0') +
                             static_cast<char>(kind.interlaced);
  return "\x89PNG\r\n\x1a\n" + png_chunk("IHDR", header) + kind.chunks + png_chunk("IDAT", deflated(raw, false)) +
         png_chunk("IEND", "");
}

// As an iPhone writes it: its own chunk first, and its data deflated bare.
std::string iphone_png_file(std::uint32_t width, std::uint32_t height, const PngKind& kind) {
  std::string file = png_file(width, height, kind, "");
  const std::size_t data = file.find("IDAT") - 4;
  file.replace(data, file.size() - data,
               png_chunk("IDAT", deflated(png_rows(width, height, kind), true)) + png_chunk("IEND", ""));
  return file.insert(8, png_chunk("CgBI", "\x50\x00\x20\x06"s));
}

std::string palette(int entries) { return png_chunk("PLTE", noise(3 * static_cast<std::size_t>(entries), 7)); }

std::vector<std::string> png_files() {
  const std::string chunks = png_chunk("gAMA", be(45455, 4)) + png_chunk("tEXt", "Comment\0a picture"s);
  const PngKind kinds[] = {
      {0, 1},
      {0, 2},
      {0, 4},
      {0, 8, false, chunks},
      {0, 16},
      {0, 8, false, png_chunk("tRNS", be(3, 2))},
      {2, 8},
      {2, 16, false, png_chunk("tRNS", be(1, 2) + be(2, 2) + be(3, 2))},
      {3, 1, false, palette(2)},
      {3, 2, false, palette(4)},
      {3, 4, false, palette(16)},
      {3, 8, false, palette(256) + png_chunk("tRNS", noise(100, 3))},
      {4, 8},
      {4, 16},
      {6, 8, false, chunks},
      {6, 16},
      {0, 1, true},
      {3, 4, true, palette(16)},
      {6, 8, true},
  };
  std::vector<std::string> files;
  for (const PngKind& kind : kinds) files.push_back(png_file(7, 5, kind, png_rows(7, 5, kind)));
  // One flat colour, opaque, which the scan drops as a placeholder.
  std::string flat;
  for (int row = 0; row < 8; ++row) flat += '\0' + repeated("\x40\x80\xC0\xFF"s, 8);
  files.push_back(png_file(8, 8, {6, 8}, flat));
  files.push_back(iphone_png_file(7, 5, {6, 8}));
  files.push_back(iphone_png_file(7, 5, {2, 8}));
  // A palette shorter than its indices reach, which the image loader is given filled up.
  files.push_back(iphone_png_file(7, 5, {3, 4, false, palette(5) + png_chunk("tRNS", noise(2, 5))}));
  return files;
}

struct DdsKind {
  std::uint32_t format_flags = 0x41;  // RGB and alpha
  std::string_view four_cc = std::string_view("\0\0\0\0", 4);
  std::uint32_t bits = 32;
  std::array<std::uint32_t, 4> masks{0xFF0000, 0xFF00, 0xFF, 0xFF000000};
  std::uint32_t levels = 1;
  std::uint32_t caps2 = 0;  // a cube map's faces, or a volume
  std::uint32_t depth = 0;
};

// The header and `bytes` of blocks or pixels after it.
std::string dds_file(std::uint32_t width, std::uint32_t height, const DdsKind& kind, std::size_t bytes) {
  constexpr std::uint32_t kMipmapCount = 0x20000, kDepth = 0x800000;
  const std::uint32_t flags = 0x1007 | (kind.levels > 1 ? kMipmapCount : 0) | (kind.depth > 0 ? kDepth : 0);
  std::string file = "DDS " + le(124, 4) + le(flags, 4) + le(height, 4) + le(width, 4) + le(0, 4) + le(kind.depth, 4) +
                     le(kind.levels, 4) + std::string(44, '\0') + le(32, 4) + le(kind.format_flags, 4) +
                     std::string(kind.four_cc) + le(kind.bits, 4);
  for (const std::uint32_t mask : kind.masks) file += le(mask, 4);
  const std::uint32_t caps = 0x1000 | (kind.levels > 1 || kind.caps2 != 0 ? 0x400008 : 0);
  return file + le(caps, 4) + le(kind.caps2, 4) + std::string(12, '\0') + noise(bytes, width * 31 + height);
}

std::vector<std::string> dds_files() {
  constexpr std::array<std::uint32_t, 4> kNoMasks{};
  const DdsKind dxt1{.format_flags = 0x04, .four_cc = "DXT1", .bits = 0, .masks = kNoMasks};
  DdsKind dxt1_alpha = dxt1;
  dxt1_alpha.format_flags = 0x05;
  DdsKind dxt3 = dxt1, dxt5 = dxt1;
  dxt3.four_cc = "DXT3";
  dxt5.four_cc = "DXT5";
  const auto levels = [](DdsKind kind, std::uint32_t count) {
    kind.levels = count;
    return kind;
  };
  // 8 x 8 in four levels is 4 + 1 + 1 + 1 blocks, of 8 bytes in DXT1 and 16 in the others.
  std::vector<std::string> files{
      dds_file(8, 8, levels(dxt1, 4), 7 * 8),
      dds_file(8, 8, levels(dxt1_alpha, 4), 7 * 8),
      dds_file(8, 8, levels(dxt3, 4), 7 * 16),
      dds_file(8, 8, levels(dxt5, 4), 7 * 16),
      // Levels of 6 x 5, 3 x 2 and 1 x 1 that are not whole blocks.
      dds_file(6, 5, levels(dxt1, 3), 6 * 8),
      dds_file(6, 5, levels(dxt5, 3), 6 * 16),
      // Six faces of 4 x 4, and a volume of 8 x 8 x 4 in four levels: 16 + 2 + 1 + 1 blocks.
      dds_file(4, 4, {.format_flags = 0x04, .four_cc = "DXT1", .bits = 0, .masks = kNoMasks, .caps2 = 0xFE00}, 6 * 8),
      dds_file(8, 8,
               {.format_flags = 0x04,
                .four_cc = "DXT1",
                .bits = 0,
                .masks = kNoMasks,
                .levels = 4,
                .caps2 = 0x200000,
                .depth = 4},
               20 * 8),
      // 4 x 4 in three levels is 16 + 4 + 1 pixels.
      dds_file(4, 4, levels(DdsKind{}, 3), 21 * 4),
      dds_file(5, 3, {.masks = kNoMasks}, 15 * 4),
      dds_file(5, 3, {.format_flags = 0x40, .masks = {0xFF, 0xFF00, 0xFF0000, 0}}, 15 * 4),
      dds_file(5, 3, {.format_flags = 0x40, .bits = 24, .masks = {0xFF0000, 0xFF00, 0xFF, 0}}, 15 * 3),
      dds_file(5, 3, {.format_flags = 0x40, .bits = 16, .masks = {0xF800, 0x7E0, 0x1F, 0}}, 15 * 2),
      dds_file(5, 3, {.bits = 16, .masks = {0xF00, 0xF0, 0xF, 0xF000}}, 15 * 2),
      dds_file(5, 3, {.bits = 16, .masks = {0x7C00, 0x3E0, 0x1F, 0x8000}}, 15 * 2),
  };
  return files;
}

// How a BMP under one of the headers after OS/2's old one is laid out.
struct BmpLayout {
  std::uint32_t header = 40;  // bytes
  int bits = 24;
  int colours = 0;  // entries of its palette, which the header counts
  std::uint32_t compression = 0;
  std::array<std::uint32_t, 4> masks{};  // red, green, blue and alpha: after the 40-byte header, inside the others
  std::size_t gap = 0;                   // bytes between the palette and the pixels
  std::size_t cut = 0;                   // bytes of the pixels left off the end
};

// Rows bottom first unless the height is below 0, each padded to four bytes.
std::string bmp_file(std::int32_t width, std::int32_t height, const BmpLayout& layout) {
  const std::size_t row = (static_cast<std::size_t>(width) * static_cast<std::size_t>(layout.bits) + 31) / 32 * 4;
  const std::string table = noise(4 * static_cast<std::size_t>(layout.colours), 11) + std::string(layout.gap, '\x5A');
  std::string pixels = noise(row * static_cast<std::size_t>(std::abs(height)), 13);
  pixels.resize(pixels.size() - std::min(layout.cut, pixels.size()));
  std::string header =
      le(layout.header, 4) + le(static_cast<std::uint32_t>(width), 4) + le(static_cast<std::uint32_t>(height), 4) +
      le(1, 2) + le(static_cast<std::uint32_t>(layout.bits), 2) + le(layout.compression, 4) + le(pixels.size(), 4) +
      le(2835, 4) + le(2835, 4) + le(static_cast<std::uint32_t>(layout.colours), 4) + le(0, 4);
  const bool masks_after = layout.header == 40 && layout.compression == 3;
  if (layout.header > 40 || masks_after) {
    for (const std::uint32_t mask : layout.masks) header += le(mask, 4);
  }
  if (masks_after) header.resize(52);
  if (layout.header >= 108) header += le(0x73524742, 4);  // sRGB
  header.resize(std::max<std::size_t>(header.size(), layout.header), '\0');
  const std::size_t offset = 14 + header.size() + table.size();
  return "BM" + le(offset + pixels.size(), 4) + le(0, 4) + le(offset, 4) + header + table + pixels;
}

std::string bmp_file(std::int32_t width, std::int32_t height, int bits, int colours) {
  return bmp_file(width, height, {.bits = bits, .colours = colours});
}

// With the older header of 12 bytes, whose palette's entries are 3 bytes each, and `gap` bytes after them.
std::string old_bmp_file(std::uint16_t width, std::uint16_t height, int bits, int colours, std::size_t gap = 0) {
  const std::size_t row = (std::size_t{width} * static_cast<std::size_t>(bits) + 31) / 32 * 4;
  const std::string table = noise(3 * static_cast<std::size_t>(colours), 23) + std::string(gap, '\x5A');
  const std::string pixels = noise(row * height, 17);
  const std::size_t offset = 26 + table.size();
  return "BM" + le(offset + pixels.size(), 4) + le(0, 4) + le(offset, 4) + le(12, 4) + le(width, 2) + le(height, 2) +
         le(1, 2) + le(static_cast<std::uint32_t>(bits), 2) + table + pixels;
}

// Each of QOI's ops: a colour, with and without alpha, one from the index, a small difference, a difference led by
// green, and a run; then its end.
std::string qoi_file(int channels) {
  const std::string ops = "\xFE\x10\x20\x30"s + "\xFF\x40\x50\x60\x70"s + "\x00"s + "\x5B"s + "\x9F\x88"s + "\xC3"s +
                          "\xFE\xFF\x00\x80"s + "\x6A"s + "\xC4"s;
  return "qoif" + be(4, 4) + be(4, 4) + static_cast<char>(channels) + '\0' + ops + std::string(7, '\0') + '\x01';
}

// A GIF's data: LZW of 2 bits a colour, a clear code before every two pixels so that its codes stay of 3 bits, packed
// from the lowest bit, in sub-blocks.
std::string gif_data(std::size_t pixels) {
  constexpr unsigned kClear = 4, kEnd = 5;
  std::vector<unsigned> codes;
  for (std::size_t i = 0; i < pixels; ++i) {
    if (i % 2 == 0) codes.push_back(kClear);
    codes.push_back(static_cast<unsigned>(i * 7 % 4));
  }
  codes.push_back(kEnd);
  std::string packed;
  unsigned bits = 0, held = 0;
  for (const unsigned code : codes) {
    held |= code << bits;
    for (bits += 3; bits >= 8; bits -= 8, held >>= 8U) packed += static_cast<char>(held & 0xFFU);
  }
  if (bits > 0) packed += static_cast<char>(held & 0xFFU);
  return std::string(1, '\x02') + static_cast<char>(packed.size()) + packed + '\0';
}

// 4 x 4 pixels of four colours: a table for the whole file, or one of the picture's own after a graphic control
// that makes a colour clear, rows interlaced.
std::string gif_file(bool extended) {
  const std::string colours = noise(12, 19);
  std::string file = std::string(extended ? "GIF89a" : "GIF87a") + le(4, 2) + le(4, 2);
  const std::string place = le(0, 2) + le(0, 2) + le(4, 2) + le(4, 2);
  if (!extended) return file + "\x81\x00\x00"s + colours + "\x2C"s + place + '\0' + gif_data(16) + ';';
  return file + "\x00\x00\x00"s + "\x21\xF9\x04\x01\x00\x00\x02\x00"s + "\x2C"s + place + "\xC1"s + colours +
         gif_data(16) + ';';
}

}  // namespace

Inputs picture_files() {
  Inputs seeds = png_files();
  std::ranges::move(dds_files(), std::back_inserter(seeds));
  for (const auto& [bits, colours] :
       {std::pair(24, 0), std::pair(8, 256), std::pair(4, 16), std::pair(1, 2), std::pair(16, 0)}) {
    seeds.push_back(bmp_file(5, 3, bits, colours));
  }
  seeds.push_back(bmp_file(5, -3, 32, 0));
  for (const auto& [bits, colours] : {std::pair(24, 0), std::pair(8, 256), std::pair(4, 16), std::pair(1, 2)}) {
    seeds.push_back(old_bmp_file(5, 3, bits, colours));
  }
  // Palettes short of the indices of their pixels.
  seeds.push_back(bmp_file(5, 3, 8, 5));
  seeds.push_back(old_bmp_file(5, 3, 4, 3));
  // Bytes between the header and the pixels, masks after the 40-byte header and inside the longer ones, and a last row
  // without its padding, which the loader is given in its own layout.
  constexpr std::array<std::uint32_t, 4> kArgb{0xFF0000, 0xFF00, 0xFF, 0xFF000000};
  const BmpLayout layouts[] = {
      {.colours = 16},
      {.header = 124, .gap = 6},
      {.bits = 16, .compression = 3, .masks = {0xF800, 0x7E0, 0x1F, 0}, .gap = 8},
      {.bits = 16, .colours = 256, .compression = 3, .masks = {0xF800, 0x7E0, 0x1F, 0}},
      {.bits = 32, .gap = 12},
      {.header = 56, .bits = 32, .compression = 3, .masks = kArgb},
      {.header = 56, .bits = 16, .compression = 3, .masks = {0xF00, 0xF0, 0xF, 0xF000}},
      {.header = 56, .bits = 16, .compression = 3, .masks = {0x7C00, 0x3E0, 0x1F, 0x8000}, .gap = 2},
      {.header = 108, .bits = 32, .compression = 3, .masks = kArgb, .gap = 4},
      {.header = 124, .bits = 32, .compression = 3, .masks = kArgb},
      {.bits = 8, .colours = 256, .gap = 4},
      {.header = 124, .bits = 4, .colours = 3, .gap = 20},
      {.bits = 1, .colours = 2, .gap = 1},
      {.bits = 4, .colours = 16, .cut = 1},
  };
  for (const BmpLayout& layout : layouts) seeds.push_back(bmp_file(5, 3, layout));
  seeds.push_back(bmp_file(5, -3, {.header = 124, .gap = 4}));
  seeds.push_back(old_bmp_file(5, 3, 24, 0, 6));
  seeds.push_back(old_bmp_file(5, 3, 8, 256, 3));
  seeds.push_back(qoi_file(4));
  seeds.push_back(qoi_file(3));
  seeds.push_back(gif_file(false));
  seeds.push_back(gif_file(true));
  return seeds;
}

namespace {

constexpr std::string_view kSoundWords[]{
    "RIFF", "RIFX", "RF64", "BW64", "WAVE", "fmt ", "fact", "data", "ds64", "LIST", "INFO", "adtl", "labl", "note",
    "ltxt", "cue ", "smpl", "inst", "bext", "cart", "id3 ", "ID3 ", "PEAK", "junk", "JUNK", "FORM", "AIFF", "AIFC",
    "COMM", "SSND", "FVER", "MARK", "INST", "COMT", "APPL", "NAME", "AUTH", "(c) ", "ANNO", "sowt", "fl32", "ulaw",
    // Wave64's chunks are named by GUIDs: its "riff", "wave", "fmt " and "data".
    "riff\x2E\x91\xCF\x11\xA5\xD6\x28\xDB\x04\xC1\x00\x00"sv, "wave\xF3\xAC\xD3\x11\x8C\xD1\x00\xC0\x4F\x8E\xDB\x8A"sv,
    "fmt \xF3\xAC\xD3\x11\x8C\xD1\x00\xC0\x4F\x8E\xDB\x8A"sv, "data\xF3\xAC\xD3\x11\x8C\xD1\x00\xC0\x4F\x8E\xDB\x8A"sv,
    "OggS", "\x01vorbis", "\x03vorbis", "\x05vorbis", "OpusHead", "ID3", "TAG", "Xing", "Info", "LAME",
    // The tags that end an MP3.
    "3DI", "APETAGEX", "LYRICSBEGIN", "LYRICSEND", "LYRICS200",
    // MPEG frame headers: version 1, 2 and 2.5 of layer III, and layer II.
    "\xFF\xFB", "\xFF\xFA", "\xFF\xF3", "\xFF\xE3", "\xFF\xFD", "\xFF\xFB\x90\x64",
    // Free-format headers, of bit rate index 0: layer III at 48 kHz in mono, and at 44.1 kHz in joint stereo.
    "\xFF\xFB\x04\xC4"sv, "\xFF\xFB\x00\x64"sv,
    // Codings in a format chunk, and sizes that mean "to the end" or lie.
    "\xFE\xFF"sv, "\xFF\xFF\xFF\xFF"sv, "\xF7\xFF\xFF\xFF"sv, "\x00\x00\x00\x80"sv};

constexpr std::string_view kPictureWords[]{"\x89PNG\r\n\x1A\n",
                                           "IHDR",
                                           "IDAT",
                                           "IEND",
                                           "PLTE",
                                           "tRNS",
                                           "gAMA",
                                           "CgBI",
                                           "iCCP",
                                           "sBIT",
                                           "tEXt",
                                           "zTXt",
                                           "iTXt",
                                           "acTL",
                                           "fcTL",
                                           "fdAT",
                                           "\x78\x9C",
                                           "\x78\xDA",
                                           "DDS ",
                                           "DXT1",
                                           "DXT3",
                                           "DXT5",
                                           "DX10",
                                           "\x7C\x00\x00\x00"sv,
                                           "\x00\xFE\x00\x00"sv,
                                           "\x00\x00\x20\x00"sv,
                                           "qoif",
                                           "GIF87a",
                                           "GIF89a",
                                           "NETSCAPE2.0",
                                           "\x21\xF9\x04",
                                           "BM",
                                           "\x28\x00\x00\x00"sv,
                                           "\x0C\x00\x00\x00"sv,
                                           "\xFF\xFF\xFF\xFF"sv,
                                           "\x00\x00\x00\x80"sv};

}  // namespace

std::span<const std::string_view> sound_words() { return kSoundWords; }
std::span<const std::string_view> picture_words() { return kPictureWords; }

}  // namespace fuzz
