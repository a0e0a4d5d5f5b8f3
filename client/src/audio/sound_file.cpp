#include "client/src/audio/sound_file.hpp"

#include <mpg123.h>
#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "client/src/audio/wave_chunks.hpp"

namespace client::audio {
namespace {

std::string no_rate_or_channels(std::uint64_t rate, std::uint64_t channels) {
  return fmt::format("declares {} Hz and {} channels, where a sound has at least 1 of each", rate, channels);
}

std::uint8_t byte_at(std::string_view bytes, std::size_t at) {
  return at < bytes.size() ? static_cast<std::uint8_t>(bytes[at]) : 0;
}

bool holds_at(std::string_view bytes, std::size_t at, std::string_view what) {
  return at <= bytes.size() && bytes.substr(at).starts_with(what);
}

// The containers that a `.wav` file may be, by their first bytes: RIFF WAVE (of either byte order, extensible formats
// too), RF64, Wave64 and AIFF.
bool is_wave_container(std::string_view bytes) {
  using namespace std::string_view_literals;
  constexpr std::string_view kWave64Riff = "riff\x2E\x91\xCF\x11\xA5\xD6\x28\xDB\x04\xC1\x00\x00"sv;
  constexpr std::string_view kWave64Wave = "wave\xF3\xAC\xD3\x11\x8C\xD1\x00\xC0\x4F\x8E\xDB\x8A"sv;
  const bool riff = holds_at(bytes, 0, "RIFF") || holds_at(bytes, 0, "RIFX") || holds_at(bytes, 0, "RF64");
  const bool aiff = holds_at(bytes, 0, "FORM") && (holds_at(bytes, 8, "AIFF") || holds_at(bytes, 8, "AIFC"));
  return (riff && holds_at(bytes, 8, "WAVE")) || aiff ||
         (holds_at(bytes, 0, kWave64Riff) && holds_at(bytes, 24, kWave64Wave));
}

// An MPEG audio frame header: what its frame plays, and where the next frame begins.
struct MpegHeader {
  std::uint8_t version = 0;  // as coded: 3 MPEG-1, 2 MPEG-2, 0 MPEG 2.5
  std::uint8_t layer = 0;    // as coded: 3 layer I, 2 layer II, 1 layer III
  std::uint32_t rate = 0;
  std::uint32_t channels = 0;
  std::size_t length = 0;  // of the whole frame, its header included; 0 for a free-format frame, which does not say

  // Frames of one stream share their version, layer and rate; the bit rate and the stereo coding change from frame to
  // frame.
  bool agrees_with(const MpegHeader& other) const {
    return version == other.version && layer == other.layer && rate == other.rate;
  }
};

// The header that begins at `at`: the sync, and a version, layer, bit rate and rate that exist.
std::optional<MpegHeader> mpeg_frame_at(std::string_view bytes, std::size_t at) {
  constexpr std::uint8_t kReservedVersion = 1;
  constexpr std::uint8_t kReservedLayer = 0;
  constexpr std::uint8_t kBadBitRate = 15;
  constexpr std::uint8_t kReservedRate = 3;
  constexpr std::uint8_t kMpeg1 = 3;
  constexpr std::uint8_t kMpeg2 = 2;
  constexpr std::uint8_t kLayer1 = 3;
  constexpr std::uint8_t kLayer3 = 1;
  constexpr std::uint8_t kMono = 3;
  // In kbit/s, by bit rate index: MPEG-1 layers I, II and III, then the other versions' layer I and layers II and III.
  constexpr std::array<std::array<std::uint16_t, 15>, 5> kBitRates{{
      {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
  }};
  constexpr std::array<std::uint32_t, 3> kMpeg1Rates{44100, 48000, 32000};
  if (at + 4 > bytes.size() || byte_at(bytes, at) != 0xFF) return std::nullopt;
  const std::uint8_t second = byte_at(bytes, at + 1);
  const std::uint8_t third = byte_at(bytes, at + 2);
  const std::uint8_t fourth = byte_at(bytes, at + 3);
  const auto version = static_cast<std::uint8_t>((second >> 3U) & 3U);
  const auto layer = static_cast<std::uint8_t>((second >> 1U) & 3U);
  const auto bit_rate_index = static_cast<std::uint8_t>(third >> 4U);
  const auto rate_index = static_cast<std::uint8_t>((third >> 2U) & 3U);
  if ((second & 0xE0U) != 0xE0U || version == kReservedVersion || layer == kReservedLayer ||
      bit_rate_index == kBadBitRate || rate_index == kReservedRate) {
    return std::nullopt;
  }
  const std::uint32_t rate = kMpeg1Rates.at(rate_index) >> (version == kMpeg1 ? 0U : version == kMpeg2 ? 1U : 2U);
  const std::size_t table = version == kMpeg1 ? 3U - layer : layer == kLayer1 ? 3U : 4U;
  const std::size_t bit_rate = std::size_t{kBitRates.at(table).at(bit_rate_index)} * 1000;
  const std::size_t padding = (third >> 1U) & 1U;
  std::size_t length = 0;
  if (bit_rate == 0) {
    length = 0;
  } else if (layer == kLayer1) {
    length = (12 * bit_rate / rate + padding) * 4;
  } else {
    const std::size_t per_second = layer == kLayer3 && version != kMpeg1 ? 72 : 144;
    length = per_second * bit_rate / rate + padding;
  }
  return MpegHeader{.version = version,
                    .layer = layer,
                    .rate = rate,
                    .channels = (fourth >> 6U) == kMono ? 1U : 2U,
                    .length = length};
}

// Containers that may hold MPEG audio among their own chunks or packets, and other kinds of sound file, by their first
// bytes: libmpg123 would find the frames inside and play the file, whatever else it holds.
bool is_other_container(std::string_view bytes) {
  using namespace std::string_view_literals;
  // RIFF WAVE of either byte order, RF64, Wave64, AIFF, Ogg, FLAC, CAF, AU, FLV, Matroska, ASF, MPEG program streams
  // and VOC.
  constexpr std::array<std::string_view, 14> kSignatures{"RIFF",
                                                         "RIFX",
                                                         "RF64",
                                                         "riff",
                                                         "FORM",
                                                         "OggS",
                                                         "fLaC",
                                                         "caff",
                                                         ".snd",
                                                         "FLV",
                                                         "\x1A\x45\xDF\xA3",
                                                         "\x30\x26\xB2\x75",
                                                         "\x00\x00\x01\xBA"sv,
                                                         "Creative Voice File"};
  return std::ranges::any_of(kSignatures, [&](std::string_view signature) { return bytes.starts_with(signature); }) ||
         holds_at(bytes, 4, "ftyp");
}

// Where an MPEG audio stream's frames begin, and the format of the first.
struct MpegStart {
  std::size_t at = 0;
  MpegHeader first;
};

// MPEG audio: its first frame, behind any number of ID3v2 tags and the zero bytes that some taggers pad them with, or,
// in a file cut out of a longer one or with bytes of something else before its frames, the first of two frames that
// agree, the second where the first says it ends, or of a last frame that ends with the file, found within 64 kB of
// where its frames should begin. The start of any other container is not MPEG audio, whatever it holds.
std::optional<MpegStart> mpeg_start(std::string_view bytes) {
  constexpr std::size_t kTagHeader = 10;
  constexpr std::uint8_t kFooterFlag = 0x10;
  constexpr std::size_t kSearchedBytes = std::size_t{64} << 10U;
  std::size_t at = 0;
  while (holds_at(bytes, at, "ID3") && at + kTagHeader <= bytes.size()) {
    std::size_t size = 0;
    for (std::size_t i = 6; i < kTagHeader; ++i) size = (size << 7U) | (byte_at(bytes, at + i) & 0x7FU);
    at += kTagHeader + size + ((byte_at(bytes, at + 5) & kFooterFlag) != 0 ? kTagHeader : 0);
  }
  while (at < bytes.size() && bytes[at] == '\0') ++at;
  if (at >= bytes.size() || is_other_container(bytes) || is_other_container(bytes.substr(at))) return std::nullopt;
  // Where a frame is due, its header alone is taken, as a file of a single frame or of free format has no other.
  if (const auto header = mpeg_frame_at(bytes, at)) return MpegStart{at, *header};
  // Elsewhere a header may be a chance pattern; one of free format, which does not tell where its frame ends, is not
  // taken there.
  for (std::size_t from = at; from < std::min(bytes.size(), at + kSearchedBytes); ++from) {
    const auto header = mpeg_frame_at(bytes, from);
    if (!header || header->length == 0) continue;
    const std::size_t next = from + header->length;
    const auto following = mpeg_frame_at(bytes, next);
    if (next == bytes.size() || (following && following->agrees_with(*header))) return MpegStart{from, *header};
  }
  return std::nullopt;
}

// The length of the comment packet, the second of the first logical stream of an Ogg file, counted up to `most` + 1:
// the page headers are read, not the packets. Where the pages do not follow each other, the next page is looked for,
// as the Ogg reader does.
std::size_t ogg_comment_bytes(std::string_view bytes, std::size_t most) {
  constexpr std::size_t kPageHeader = 27;
  constexpr std::size_t kSerialAt = 14;
  const std::string_view serial = bytes.substr(std::min(bytes.size(), kSerialAt), 4);
  std::size_t packet = 0;
  std::size_t length = 0;
  for (std::size_t page = bytes.find("OggS"); page != std::string_view::npos && page + kPageHeader <= bytes.size();) {
    const std::size_t segments = byte_at(bytes, page + kPageHeader - 1);
    const std::size_t body = page + kPageHeader + segments;
    if (body > bytes.size()) break;
    std::size_t size = 0;
    const bool ours = bytes.substr(page + kSerialAt, 4) == serial;
    for (std::size_t i = 0; i < segments; ++i) {
      const std::size_t lacing = byte_at(bytes, page + kPageHeader + i);
      size += lacing;
      if (!ours) continue;
      if (packet == 1) length += lacing;
      if (length > most) return length;
      if (lacing < 255 && ++packet > 1) return length;
    }
    const std::size_t next = body + size;
    page = holds_at(bytes, next, "OggS") ? next : bytes.find("OggS", page + 1);
  }
  return length;
}

// 16-bit samples from floating-point ones: scaled by 32,768, the factor by which encoders and converters turn 16-bit
// samples into floating-point ones, so that those come back as they were, and held within 16 bits. Beyond full scale,
// infinities included, is full scale; NaN, no sample at all, is silence.
std::int16_t from_float(float sample) {
  constexpr double kScale = 32768;
  if (std::isnan(sample)) return 0;
  return static_cast<std::int16_t>(std::lround(std::clamp(static_cast<double>(sample) * kScale, -kScale, kScale - 1)));
}

// The container and the codec that libsndfile found, each of the kinds taken.
struct SndfileKind {
  std::span<const int> containers;
  std::span<const int> codecs;  // empty: any it decodes
};

constexpr std::array<int, 5> kWaveContainers{SF_FORMAT_WAV, SF_FORMAT_WAVEX, SF_FORMAT_RF64, SF_FORMAT_W64,
                                             SF_FORMAT_AIFF};
constexpr std::array<int, 1> kOggContainer{SF_FORMAT_OGG};
constexpr std::array<int, 1> kVorbisCodec{SF_FORMAT_VORBIS};

class SndfileDecoder final : public Decoder {
 public:
  SndfileDecoder(ChunkView view, SndfileKind kind) : view_(std::move(view)), kind_(kind) {}
  SndfileDecoder(const SndfileDecoder&) = delete;
  SndfileDecoder& operator=(const SndfileDecoder&) = delete;
  ~SndfileDecoder() override { close(); }

  bool open() {
    static SF_VIRTUAL_IO io{
        .get_filelen = [](void* data) -> sf_count_t { return static_cast<ChunkView*>(data)->size(); },
        .seek = [](sf_count_t offset, int whence, void* data) -> sf_count_t {
          return static_cast<ChunkView*>(data)->seek(offset, whence);
        },
        .read = [](void* into, sf_count_t count, void* data) -> sf_count_t {
          if (count <= 0) return 0;
          return static_cast<sf_count_t>(static_cast<ChunkView*>(data)->read(into, static_cast<std::size_t>(count)));
        },
        .write = [](const void*, sf_count_t, void*) -> sf_count_t { return 0; },
        .tell = [](void* data) -> sf_count_t { return static_cast<ChunkView*>(data)->at(); },
    };
    close();
    view_.seek(0, SEEK_SET);
    info_ = {};
    file_ = sf_open_virtual(&io, SFM_READ, &info_, &view_);
    if (file_ == nullptr) return false;
    const int container = info_.format & SF_FORMAT_TYPEMASK;
    const int codec = info_.format & SF_FORMAT_SUBMASK;
    const auto among = [](std::span<const int> kinds, int kind) {
      return std::ranges::find(kinds, kind) != kinds.end();
    };
    if (!among(kind_.containers, container) || (!kind_.codecs.empty() && !among(kind_.codecs, codec))) {
      close();
      return false;
    }
    // Integer samples are read as they are, at 16 bits; floating-point ones, which may lie beyond full scale or be no
    // number at all, are converted here.
    floating_ = codec == SF_FORMAT_FLOAT || codec == SF_FORMAT_DOUBLE || codec == SF_FORMAT_VORBIS;
    // libsndfile's MPEG decoder makes floating-point samples and gives them at 16 bits: unclipped, what lies beyond
    // full scale wraps to the other side. Clipped, they are what libmpg123 gives for the same frames.
    sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    return true;
  }

  std::uint32_t rate() const override { return static_cast<std::uint32_t>(std::max(info_.samplerate, 0)); }
  std::uint32_t channels() const override { return static_cast<std::uint32_t>(std::max(info_.channels, 0)); }

  std::size_t read(std::span<std::int16_t> samples) override {
    if (file_ == nullptr || channels() == 0) return 0;
    const auto wanted = static_cast<sf_count_t>(samples.size() / channels());
    if (!floating_)
      return static_cast<std::size_t>(std::max<sf_count_t>(sf_readf_short(file_, samples.data(), wanted), 0));
    floats_.resize(samples.size());
    const auto frames =
        static_cast<std::size_t>(std::max<sf_count_t>(sf_readf_float(file_, floats_.data(), wanted), 0));
    std::ranges::transform(std::span(floats_).first(frames * channels()), samples.begin(), from_float);
    return frames;
  }

  bool rewind() override { return file_ != nullptr && sf_seek(file_, 0, SEEK_SET) == 0; }

 private:
  void close() {
    if (file_ != nullptr) sf_close(file_);
    file_ = nullptr;
  }

  ChunkView view_;
  SndfileKind kind_;
  SF_INFO info_{};
  SNDFILE* file_ = nullptr;
  bool floating_ = false;
  std::vector<float> floats_;
};

// Fed from the first frame on, a piece at a time, so that what one read scans and decodes is bounded whatever the file
// holds: junk that libmpg123 looks through for a frame, false frames it finds there, or a run of frames that decode to
// nothing. libmpg123 is told the one format to give, that of the first frame, and converts frames of another rate or
// channel count to it, as files joined end to end hold.
class Mpg123Decoder final : public Decoder {
 public:
  Mpg123Decoder(std::string_view bytes, MpegStart start) : bytes_(bytes), start_(start) {}
  Mpg123Decoder(const Mpg123Decoder&) = delete;
  Mpg123Decoder& operator=(const Mpg123Decoder&) = delete;
  ~Mpg123Decoder() override { mpg123_delete(handle_); }

  bool open() {
    [[maybe_unused]] static const int initialized = mpg123_init();
    handle_ = mpg123_new(nullptr, nullptr);
    if (handle_ == nullptr) return false;
    // Tags within the stream are stepped over unread: nothing of them is kept. Damage is looked through as far as the
    // file goes, so that what follows it plays; the feeding bounds what that costs at a time.
    mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_SKIP_ID3V2, 0.0);
    mpg123_param(handle_, MPG123_RESYNC_LIMIT, -1, 0.0);
    mpg123_format_none(handle_);
    const int layout = start_.first.channels == 1 ? MPG123_MONO : MPG123_STEREO;
    if (mpg123_format(handle_, start_.first.rate, layout, MPG123_ENC_SIGNED_16) != MPG123_OK) return false;
    return rewind();
  }

  std::uint32_t rate() const override { return start_.first.rate; }
  std::uint32_t channels() const override { return start_.first.channels; }

  std::size_t read(std::span<std::int16_t> samples) override {
    // Enough for any honest block of a track, 8,192 frames: 20 kB at the highest bit rate for the lowest rate.
    constexpr std::size_t kMostFedBytes = std::size_t{32} << 10U;
    constexpr std::size_t kFedPiece = std::size_t{4} << 10U;
    paused_ = false;
    const std::size_t frame_bytes = channels() * sizeof(std::int16_t);
    const std::size_t wanted = samples.size() / channels() * frame_bytes;
    auto* into = reinterpret_cast<unsigned char*>(samples.data());
    // Calls that neither give a sample nor ask to be fed, one after another: libmpg123 has stalled.
    constexpr int kMostIdleCalls = 64;
    std::size_t given = 0;
    std::size_t fed = 0;
    for (int idle = 0; given < wanted && idle < kMostIdleCalls;) {
      std::size_t done = 0;
      const int result = mpg123_read(handle_, into + given, wanted - given, &done);
      given += done;
      idle = done > 0 || result == MPG123_NEED_MORE ? 0 : idle + 1;
      if (result == MPG123_NEED_MORE) {
        if (fed_ >= bytes_.size()) {
          // The end of the data, unless a first frame still waits to be taken.
          if (nothing_given_ && given == 0 && feed_next_header()) continue;
          break;
        }
        if (fed >= kMostFedBytes) {
          paused_ = true;
          break;
        }
        const std::size_t piece = std::min(kFedPiece, bytes_.size() - fed_);
        if (mpg123_feed(handle_, reinterpret_cast<const unsigned char*>(bytes_.data() + fed_), piece) != MPG123_OK) {
          break;
        }
        fed_ += piece;
        fed += piece;
      } else if (result != MPG123_OK && result != MPG123_NEW_FORMAT) {
        break;
      }
    }
    nothing_given_ = nothing_given_ && given == 0;
    return given / frame_bytes;
  }

  bool paused() const override { return paused_; }

  // Opened anew and fed from the first frame again, which gives what the first time through gave: a seek answers
  // where libmpg123 finds itself, which after frames of another format is not where they began.
  bool rewind() override {
    paused_ = false;
    nothing_given_ = true;
    next_header_fed_ = false;
    fed_ = start_.at;
    return mpg123_open_feed(handle_) == MPG123_OK;
  }

 private:
  // libmpg123 takes the first frame it is fed only once it sees where the next one begins, which a file of one frame
  // never shows it: at the end of such a file the first frame's header is fed once more, as the start of a frame that
  // never comes.
  bool feed_next_header() {
    if (next_header_fed_) return false;
    next_header_fed_ = true;
    constexpr std::size_t kHeaderBytes = 4;
    return mpg123_feed(handle_, reinterpret_cast<const unsigned char*>(bytes_.data() + start_.at), kHeaderBytes) ==
           MPG123_OK;
  }

  std::string_view bytes_;
  MpegStart start_;
  mpg123_handle* handle_ = nullptr;
  std::size_t fed_ = 0;  // the bytes up to here have been given to libmpg123
  bool paused_ = false;
  bool nothing_given_ = true;     // no frame of sound since the first frame
  bool next_header_fed_ = false;  // since the first frame
};

template <typename Opened>
std::expected<std::unique_ptr<Decoder>, std::string> checked(std::unique_ptr<Opened> decoder) {
  if (!decoder->open()) return std::unexpected("");
  if (decoder->rate() == 0 || decoder->channels() == 0) {
    return std::unexpected(no_rate_or_channels(decoder->rate(), decoder->channels()));
  }
  if (decoder->rate() > kMostSoundRate) {
    return std::unexpected(
        fmt::format("plays at {} Hz, more than the {} Hz that a sound may have", decoder->rate(), kMostSoundRate));
  }
  if (decoder->channels() > kMostSoundChannels) {
    return std::unexpected(fmt::format("has {} channels, more than the {} that a sound may have", decoder->channels(),
                                       kMostSoundChannels));
  }
  return decoder;
}

std::string mebibytes(std::uint64_t bytes) {
  constexpr double kMebibyteBytes = 1 << 20U;
  return fmt::format("{:.1f} MiB", static_cast<double>(bytes) / kMebibyteBytes);
}

}  // namespace

std::expected<std::unique_ptr<Decoder>, std::string> open_decoder(std::string_view extension, std::string_view bytes) {
  if (extension == ".wav") {
    if (!is_wave_container(bytes)) return std::unexpected("");
    return checked(
        std::make_unique<SndfileDecoder>(ChunkView::format_and_samples(bytes), SndfileKind{kWaveContainers, {}}));
  }
  if (extension == ".ogg") {
    if (!bytes.starts_with("OggS")) return std::unexpected("");
    if (ogg_comment_bytes(bytes, kMostCommentBytes) > kMostCommentBytes) {
      return std::unexpected(fmt::format("holds tags of more than {}, the most that a sound's tags may take",
                                         mebibytes(kMostCommentBytes)));
    }
    return checked(std::make_unique<SndfileDecoder>(ChunkView(bytes), SndfileKind{kOggContainer, kVorbisCodec}));
  }
  if (extension == ".mp3") {
    const auto start = mpeg_start(bytes);
    if (!start) return std::unexpected("");
    return checked(std::make_unique<Mpg123Decoder>(bytes, *start));
  }
  return std::unexpected("");
}

std::uint64_t converted_bytes(std::uint64_t frames, std::uint32_t rate, std::uint32_t device_rate) {
  constexpr std::uint64_t kFrameBytes = 2 * sizeof(float);
  if (rate == 0) return 0;
  return (frames * device_rate + rate - 1) / rate * kFrameBytes;
}

std::uint64_t loading_bytes(std::uint64_t frames, std::uint32_t rate, std::uint32_t channels,
                            std::uint32_t device_rate) {
  return frames * channels * sizeof(std::int16_t) + converted_bytes(frames, rate, device_rate);
}

std::expected<DecodedSound, std::string> decode_sound(Decoder& decoder, std::uint32_t device_rate,
                                                      std::uint64_t budget) {
  DecodedSound sound{.rate = decoder.rate(), .channels = decoder.channels()};
  if (sound.rate == 0 || sound.channels == 0) return std::unexpected(no_rate_or_channels(sound.rate, sound.channels));
  const std::uint64_t most_frames = kMostSoundSeconds * sound.rate;
  std::vector<std::int16_t> block(std::max<std::size_t>(kBlockSamples / sound.channels, 1) * sound.channels);
  for (std::size_t frames = decoder.read(block); frames > 0 || decoder.paused(); frames = decoder.read(block)) {
    const std::uint64_t total = sound.frames() + frames;
    if (total > most_frames) {
      return std::unexpected(
          fmt::format("decodes to more than {} frames at {} Hz, longer than the {} s that a sound "
                      "may last",
                      most_frames, sound.rate, kMostSoundSeconds));
    }
    const std::uint64_t bytes = loading_bytes(total, sound.rate, sound.channels, device_rate);
    if (bytes > budget) {
      return std::unexpected(
          fmt::format("would take more than {} as decoded and converted, past the {} left of what "
                      "all sounds together may take",
                      mebibytes(bytes), mebibytes(budget)));
    }
    // Grown by no more than the budget allows, rather than doubled past it.
    const std::size_t samples = static_cast<std::size_t>(total) * sound.channels;
    if (samples > sound.samples.capacity()) {
      const std::uint64_t allowed = (budget - bytes) / sizeof(std::int16_t) + samples;
      sound.samples.reserve(
          std::max(samples, static_cast<std::size_t>(std::min<std::uint64_t>(2 * sound.samples.capacity(), allowed))));
    }
    sound.samples.insert(sound.samples.end(), block.begin(),
                         block.begin() + static_cast<std::ptrdiff_t>(frames * sound.channels));
  }
  if (sound.samples.empty()) return std::unexpected("");
  return sound;
}

std::expected<LoopingTrack, std::string> LoopingTrack::open(std::unique_ptr<Decoder> decoder,
                                                            std::size_t most_held_frames) {
  const std::uint32_t rate = decoder->rate();
  const std::uint32_t channels = decoder->channels();
  if (rate == 0 || channels == 0) return std::unexpected(no_rate_or_channels(rate, channels));
  // Read in pieces no larger than a sound's, and never for more than is wanted: some decoders clear the whole of what
  // they are asked for when they give less.
  const std::size_t most_read = most_held_frames + 1;  // one more tells that the track goes on
  const std::size_t piece = std::max<std::size_t>(kBlockSamples / channels, 1);
  // A decoder that bounds its reads is read through a few of them at most: one that is still looking through what
  // follows its start then streams the track, rather than keep the client waiting at its start.
  constexpr int kMostPausedReads = 64;
  std::vector<std::int16_t> start;
  std::size_t frames = 0;
  int paused = 0;
  while (frames < most_read && paused <= kMostPausedReads) {
    start.resize(std::min(most_read, frames + piece) * channels);
    const std::size_t read = decoder->read(std::span(start).subspan(frames * channels));
    if (read == 0 && !decoder->paused()) break;
    frames += read;
    paused += decoder->paused() ? 1 : 0;
  }
  if (frames == 0) return std::unexpected("no frame of it decodes from its start");
  if (frames <= most_held_frames && paused <= kMostPausedReads) {
    start.resize(frames * channels);
    return LoopingTrack(rate, channels, nullptr, std::move(start));
  }
  if (!decoder->rewind()) {
    return std::unexpected(
        fmt::format("goes on past {} frames and its decoder cannot go back to its first frame, which a track must do "
                    "to play again",
                    most_held_frames));
  }
  return LoopingTrack(rate, channels, std::move(decoder), {});
}

LoopingTrack::LoopingTrack(std::uint32_t rate, std::uint32_t channels, std::unique_ptr<Decoder> decoder,
                           std::vector<std::int16_t> held)
    : rate_(rate), channels_(channels), decoder_(std::move(decoder)), held_(std::move(held)) {}

std::size_t LoopingTrack::fill(std::span<std::int16_t> samples, const std::function<void()>& on_stop) {
  const std::size_t wanted = samples.size() / channels_;
  if (held()) return fill_from_memory(samples, wanted);
  std::size_t frames = 0;
  while (!stopped_ && frames < wanted) {
    const std::size_t read = rewind_ ? 0 : decoder_->read(samples.subspan(frames * channels_));
    if (read > 0) at_start_ = false;
    frames += read;
    // One read's work a fill: what the decoder still has to look through waits for the next.
    if (!rewind_ && decoder_->paused()) break;
    if (read > 0) continue;
    // The end of its data, or a restart asked for: from the first frame again, unless that is where it read nothing.
    rewind_ = false;
    if (at_start_ || !decoder_->rewind()) {
      stopped_ = true;
      on_stop();
    }
    at_start_ = true;
  }
  return frames;
}

std::size_t LoopingTrack::fill_from_memory(std::span<std::int16_t> samples, std::size_t wanted) {
  const std::size_t held_frames = held_.size() / channels_;
  for (std::size_t frames = 0; frames < wanted;) {
    const std::size_t taken = std::min(wanted - frames, held_frames - held_at_);
    std::copy_n(held_.begin() + static_cast<std::ptrdiff_t>(held_at_ * channels_), taken * channels_,
                samples.begin() + static_cast<std::ptrdiff_t>(frames * channels_));
    frames += taken;
    held_at_ = (held_at_ + taken) % held_frames;
  }
  return wanted;
}

void LoopingTrack::restart() {
  held_at_ = 0;
  rewind_ = !at_start_;
}

}  // namespace client::audio
