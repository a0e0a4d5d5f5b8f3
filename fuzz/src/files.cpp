#include <raylib.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "client/src/audio/backend.hpp"
#include "client/src/audio/sound_file.hpp"
#include "client/src/gfx/atlas.hpp"
#include "client/src/gfx/picture_file.hpp"
#include "client/tests/support/temp_folder.hpp"
#include "fuzz/src/targets.hpp"

namespace fuzz {
namespace {

namespace audio = client::audio;
namespace gfx = client::gfx;
using audio::TrackStream;

// The rate that the device mixes at on the machines the game is played on.
constexpr std::uint32_t kDeviceRate = 48000;
constexpr std::array<std::string_view, 3> kSoundNames{".wav", ".ogg", ".mp3"};
// A track is played through its end and a loop for at most this many blocks, 5.5 s at 48 kHz: a long one is read no
// further, so that a run stays short.
constexpr std::size_t kMostFills = 32;

void expect(bool holds, const char* what) {
  if (!holds) throw std::logic_error(what);
}

// What the stream does with a track: a block filled over as many fills as the track needs, since one fill stops short
// once it has read all that one may; `on_stop` called at most once, and nothing after it.
class Player {
 public:
  // A fill that stops short of a block has done all that one read of the decoder may: an MP3 read looks through 4
  // MiB or checks 16,384 headers, or gives libmpg123 32 frames (of 24 bytes at the least, but for free-format ones). A
  // block that takes more fills than that over the file twice (through its end into its start), and a few for what
  // lies between its frames, is held up for nothing.
  Player(audio::LoopingTrack& track, std::size_t file_bytes)
      : track_(track),
        block_(TrackStream::kBlockFrames * track.channels()),
        most_fills_of_a_block_(4 + 2 * file_bytes / (32 * 24)) {}

  // The frames of the next block, fewer only once the track has stopped.
  std::span<const std::int16_t> fill() {
    std::size_t frames = 0;
    for (std::size_t fills = 0; frames < TrackStream::kBlockFrames && !track_.stopped(); ++fills) {
      expect(fills < most_fills_of_a_block_, "a track took more fills for a block than its file has pieces");
      frames += track_.fill(std::span(block_).subspan(frames * track_.channels()), [&] { ++stops_; });
      expect(stops_ <= 1, "a track was stopped twice");
    }
    expect(frames == TrackStream::kBlockFrames || (track_.stopped() && stops_ == 1),
           "a track gave less than a block and goes on");
    return std::span(block_).first(frames * track_.channels());
  }

 private:
  audio::LoopingTrack& track_;
  std::vector<std::int16_t> block_;
  std::size_t most_fills_of_a_block_;
  int stops_ = 0;
};

// libmpg123 may round a sample 1 apart after going back to the first frame, which no one hears; a start anywhere else
// than the first frame differs by far more.
constexpr int kMostRoundingApart = 2;

bool begins_with(std::span<const std::int16_t> samples, std::span<const std::int16_t> start) {
  const std::size_t common = std::min(samples.size(), start.size());
  return std::ranges::equal(samples.first(common), start.first(common),
                            [](int sample, int expected) { return std::abs(sample - expected) <= kMostRoundingApart; });
}

// Played through its end and into its start again, then from a restart; each start begins with the sound's frames,
// when it decoded as a sound as well.
void play(audio::LoopingTrack track, const std::optional<audio::DecodedSound>& sound, std::size_t file_bytes) {
  Player player(track, file_bytes);
  std::size_t fills = kMostFills;
  if (sound) fills = std::min(fills, static_cast<std::size_t>(sound->frames() / TrackStream::kBlockFrames + 2));
  const std::span<const std::int16_t> opening = player.fill();
  std::vector<std::int16_t> first(opening.begin(), opening.end());
  if (sound) expect(begins_with(first, sound->samples), "a track does not begin as its sound does");
  for (std::size_t fill = 1; fill < fills && !track.stopped(); ++fill) player.fill();
  track.restart();
  const std::span<const std::int16_t> again = player.fill();
  expect(track.stopped() || begins_with(again, first), "a track does not begin again as it did");
  player.fill();
}

}  // namespace

// Programs and pictures, whose bytes may hold chains of frame headers by chance, are no MP3.
bool is_program_or_picture(std::string_view input) {
  using namespace std::string_view_literals;
  constexpr std::array<std::string_view, 13> kSignatures{"\x7F\x45LF"sv,       "MZ"sv,
                                                         "\xFE\xED\xFA\xCE"sv, "\xFE\xED\xFA\xCF"sv,
                                                         "\xCE\xFA\xED\xFE"sv, "\xCF\xFA\xED\xFE"sv,
                                                         "\xCA\xFE\xBA\xBE"sv, "BM"sv,
                                                         "\x89PNG"sv,          "GIF87a"sv,
                                                         "GIF89a"sv,           "\xFF\xD8\xFF"sv,
                                                         "!<arch>\n"sv};
  return std::ranges::any_of(kSignatures, [&](std::string_view signature) { return input.starts_with(signature); });
}

Verdict run_sound(std::string_view input) {
  Verdict verdict = Verdict::Refused;
  expect(!is_program_or_picture(input) || !audio::open_decoder(".mp3", input), "a program or picture plays as an MP3");
  for (const std::string_view name : kSoundNames) {
    std::optional<audio::DecodedSound> sound;
    if (const auto decoder = audio::open_decoder(name, input)) {
      auto decoded = audio::decode_sound(**decoder, kDeviceRate, audio::kMostSoundsBytes);
      if (decoded) {
        expect(decoded->frames() <= audio::kMostSoundSeconds * decoded->rate, "a sound lasts too long");
        expect(audio::loading_bytes(decoded->frames(), decoded->rate, decoded->channels, kDeviceRate) <=
                   audio::kMostSoundsBytes,
               "a sound takes more than all sounds may");
        sound = std::move(*decoded);
        verdict = Verdict::Read;
      }
    }
    auto decoder = audio::open_decoder(name, input);
    if (!decoder) continue;
    auto track = audio::LoopingTrack::open(std::move(*decoder), TrackStream::kMostHeldFrames);
    if (!track) continue;
    verdict = Verdict::Read;
    play(std::move(*track), sound, input.size());
  }
  return verdict;
}

namespace {

// The names that the image loader reads by their own decoders first; those that follow all go to one decoder, which
// tells the kind by the bytes.
constexpr std::array<std::string_view, 5> kPictureNames{".dds", ".qoi", ".gif", ".bmp", ".png"};
constexpr std::string_view kNoPicture = "no picture";

// Frames that tile the image in quarters, the whole of it, one that runs past its corner and one of a pixel, each an
// animation of its own, and one animation of all the quarters.
gfx::NameMap<client::Rect> frames_over(const Image& image) {
  const double width = image.width, height = image.height;
  gfx::NameMap<client::Rect> frames{
      {"whole_0", {0, 0, width, height}}, {"corner_0", {width - 1, height - 1, 8, 8}}, {"pixel_0", {0, 0, 1, 1}}};
  for (int i = 0; i < 4; ++i) {
    const client::Rect quarter{i % 2 * width / 2, i / 2 * height / 2, width / 2, height / 2};
    frames.emplace(fmt::format("quarter{}_0", i), quarter);
    frames.emplace(fmt::format("quarters_{}", i), quarter);
  }
  return frames;
}

// The scan removes the frames of the animations that it drops, and no other.
void scan_as_atlas(const Image& image) {
  gfx::NameMap<client::Rect> frames = frames_over(image);
  const std::size_t before = frames.size();
  const gfx::PlaceholderScan scan = gfx::drop_placeholders(frames, image);
  std::size_t dropped = 0;
  for (const std::string& animation : scan.dropped) {
    expect(!frames.contains(animation + "_0"), "a dropped animation kept its frames");
    dropped += animation == "quarters" ? 4 : 1;
  }
  expect(frames.size() + dropped == before, "the scan dropped other frames than those of the animations it names");
}

// How the client loads pictures: an atlas's image as stored and scanned, and a texture to be tiled in RGBA, with its
// mipmaps.
struct Use {
  gfx::Mipmaps mipmaps;
  gfx::Channels channels;
};
constexpr std::array<Use, 2> kUses{
    {{gfx::Mipmaps::None, gfx::Channels::AsStored}, {gfx::Mipmaps::Generated, gfx::Channels::Rgba}}};

// A picture is charged by the size that its header declares, so it must decode to that size.
bool load_as(std::string_view bytes, const std::filesystem::path& file, const Use& use) {
  auto loaded = gfx::load_image(file, kNoPicture, use.mipmaps, use.channels);
  if (!loaded) return false;
  const Image& image = loaded->image;
  expect(image.data != nullptr && image.width > 0 && image.height > 0, "a picture loaded without pixels");
  const gfx::PictureSize size{static_cast<std::uint32_t>(image.width), static_cast<std::uint32_t>(image.height)};
  expect(gfx::declared_size(bytes) == size, "a picture loaded at another size than it declares");
  expect(use.channels != gfx::Channels::Rgba || image.format == PIXELFORMAT_UNCOMPRESSED_R8G8B8A8,
         "a picture asked for in RGBA came in another format");
  if (use.channels == gfx::Channels::AsStored) scan_as_atlas(image);
  UnloadImage(image);
  return true;
}

}  // namespace

Verdict run_picture(std::string_view input) {
  static const client::test::TempFolder folder;
  // The image loader reports each file that it turns down, which would drown what the fuzzer says.
  [[maybe_unused]] static const bool quiet = (SetTraceLogLevel(LOG_NONE), true);
  // Each use tries the names in turn until one takes the file: under a later name it would be decoded the same way
  // again, and the largest picture that may be loaded takes seconds under the sanitizers.
  Verdict verdict = Verdict::Refused;
  for (const Use& use : kUses) {
    for (const std::string_view name : kPictureNames) {
      if (load_as(input, folder.write(fmt::format("picture{}", name), input), use)) {
        verdict = Verdict::Read;
        break;
      }
    }
  }
  expect(gfx::PictureCharge::left() == gfx::kAllPicturesBudget, "a picture let go kept its share of the budget");
  return verdict;
}

}  // namespace fuzz
