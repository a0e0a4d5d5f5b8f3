#include "client/src/audio/sound_file.hpp"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "client/src/audio/file_bytes.hpp"
#include "client/src/audio/mpeg.hpp"
#include "client/src/audio/wave_chunks.hpp"

namespace client::audio {
namespace {

std::string no_rate_or_channels(std::uint64_t rate, std::uint64_t channels) {
  return fmt::format("declares {} Hz and {} channels, where a sound has at least 1 of each", rate, channels);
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

// Containers that may hold MPEG audio among their own chunks or packets, other kinds of sound file, programs and
// pictures, by their first bytes: libmpg123 would find the frames inside and play the file, whatever else it holds,
// and a program's tables of jumps read as a run of agreeing frames.
bool is_other_container(std::string_view bytes) {
  using namespace std::string_view_literals;
  // RIFF WAVE of either byte order, RF64, Wave64, AIFF, Ogg, FLAC, CAF, AU, FLV, Matroska, ASF, MPEG program streams
  // and VOC; ELF, PE and Mach-O programs (of either byte order, 32 and 64 bits, and several in one) and archives of
  // them; BMP, PNG, GIF and JPEG pictures.
  constexpr std::array<std::string_view, 27> kSignatures{"RIFF",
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
                                                         "Creative Voice File",
                                                         "\x7F\x45LF",
                                                         "MZ",
                                                         "\xFE\xED\xFA\xCE",
                                                         "\xFE\xED\xFA\xCF",
                                                         "\xCE\xFA\xED\xFE",
                                                         "\xCF\xFA\xED\xFE",
                                                         "\xCA\xFE\xBA\xBE",
                                                         "!<arch>\n",
                                                         "BM",
                                                         "\x89PNG",
                                                         "GIF87a",
                                                         "GIF89a",
                                                         "\xFF\xD8\xFF"};
  return std::ranges::any_of(kSignatures, [&](std::string_view signature) { return bytes.starts_with(signature); }) ||
         holds_at(bytes, 4, "ftyp");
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
    // libsndfile marks an MPEG stream inside a WAV with the code of layer III or'ed with that of the layer it finds.
    mpeg_ = codec >= SF_FORMAT_MPEG_LAYER_I && codec <= (SF_FORMAT_MPEG_LAYER_II | SF_FORMAT_MPEG_LAYER_III);
    // libsndfile's MPEG decoder makes floating-point samples and gives them at 16 bits: unclipped, what lies beyond
    // full scale wraps to the other side. Clipped, they are what libmpg123 gives for the same frames.
    sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    return true;
  }

  std::uint32_t rate() const override { return static_cast<std::uint32_t>(std::max(info_.samplerate, 0)); }
  std::uint32_t channels() const override { return static_cast<std::uint32_t>(std::max(info_.channels, 0)); }

  // libsndfile's MPEG reader is asked for 4,096 frames at a time, whatever the caller asks for: it gives a damaged
  // stream by how much a read asks for, so that a track read a block at a time would not begin as the sound read whole
  // does. Every other codec gives the same however much each read asks for, and is read straight into the caller's
  // samples.
  std::size_t read(std::span<std::int16_t> samples) override {
    if (file_ == nullptr || channels() == 0) return 0;
    const std::span<std::int16_t> wanted = samples.first(samples.size() / channels() * channels());
    if (!mpeg_) return from_libsndfile(wanted);
    std::size_t given = 0;
    while (given < wanted.size()) {
      if (pending_at_ == pending_.size() && !read_piece()) break;
      const std::size_t taken = std::min(wanted.size() - given, pending_.size() - pending_at_);
      std::copy_n(pending_.begin() + static_cast<std::ptrdiff_t>(pending_at_), taken, wanted.begin() + given);
      pending_at_ += taken;
      given += taken;
    }
    return given / channels();
  }

  // Back to the first frame by libsndfile's seek, which gives again what its first read gave, of every codec that it
  // reads in these containers, damaged or not, Vorbis too, with a comment of megabytes or none; but two kinds. Its MPEG
  // reader, gone back, gives other samples within the first half second, of damaged streams and of some that lame
  // writes (mono at 16 and 22.05 kHz); and it cannot seek in GSM 6.10, G.721, NMS ADPCM or 12-bit DWVW at all. Those
  // are opened anew, which gives what the first time through gave. An Ogg opened anew would read its headers and its
  // comment again, a cover picture in it too, within one fill at every loop of a track.
  bool rewind() override {
    if (file_ == nullptr) return false;
    if (mpeg_ || sf_seek(file_, 0, SEEK_SET) != 0) return open();
    start_over();
    return true;
  }

 private:
  void close() {
    if (file_ != nullptr) sf_close(file_);
    file_ = nullptr;
    start_over();
  }

  // As at the first frame: nothing left of a piece.
  void start_over() {
    pending_.clear();
    pending_at_ = 0;
  }

  // The next 4,096 frames of the MPEG reader, or fewer; false at the end of the data, or where nothing more decodes.
  // It gives nothing once at a damaged frame and goes on past it: a piece that gives nothing is asked for once more,
  // and two in a row (after which it gives nothing more of any file tried) end the data, so that where it ends does not
  // depend on how much each read asks for.
  bool read_piece() {
    constexpr std::size_t kPieceFrames = 4096;
    pending_.resize(kPieceFrames * channels());
    pending_at_ = 0;
    std::size_t frames = from_libsndfile(pending_);
    if (frames == 0) frames = from_libsndfile(pending_);
    pending_.resize(frames * channels());
    return frames > 0;
  }

  // Frames from libsndfile into `out`, as many as it holds; the frames read.
  std::size_t from_libsndfile(std::span<std::int16_t> out) {
    const auto asked = static_cast<sf_count_t>(out.size() / channels());
    if (!floating_) return static_cast<std::size_t>(std::max<sf_count_t>(sf_readf_short(file_, out.data(), asked), 0));
    floats_.resize(out.size());
    const auto frames = static_cast<std::size_t>(std::max<sf_count_t>(sf_readf_float(file_, floats_.data(), asked), 0));
    std::ranges::transform(std::span(floats_).first(frames * channels()), out.begin(), from_float);
    return frames;
  }

  ChunkView view_;
  SndfileKind kind_;
  SF_INFO info_{};
  SNDFILE* file_ = nullptr;
  bool floating_ = false;
  bool mpeg_ = false;  // read by libsndfile's MPEG reader
  std::vector<float> floats_;
  std::vector<std::int16_t> pending_;  // the frames of the last piece read from the MPEG reader
  std::size_t pending_at_ = 0;         // the first sample of `pending_` that no read has given yet
};

// A decoder that opened, refused when its format is none that the device plays.
std::expected<std::unique_ptr<Decoder>, std::string> checked_format(std::unique_ptr<Decoder> decoder) {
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

template <typename Opened>
std::expected<std::unique_ptr<Decoder>, std::string> checked(std::unique_ptr<Opened> decoder) {
  if (!decoder->open()) return std::unexpected("");
  return checked_format(std::move(decoder));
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
    const std::size_t due = mpeg_frames_due(bytes);
    if (is_other_container(bytes) || is_other_container(bytes.substr(due))) return std::unexpected("");
    auto decoder = open_mpeg_decoder(bytes, due);
    if (decoder == nullptr) return std::unexpected("");
    return checked_format(std::move(decoder));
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
  // follows its start then streams the track, rather than keep the client waiting at its start. An MP3 read looks
  // through 4 MiB, or decodes 32 frames, in a millisecond or two: 64 of them look through 256 MiB, the most that a
  // track may take.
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
