#include "client/src/audio/wave_chunks.hpp"

#include <gmock/gmock.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>

#include "client/src/audio/sound_file.hpp"
#include "client/tests/audio/sound_fixtures.hpp"
#include "client/tests/audio/wav_header.hpp"

namespace client::test {
namespace {

using namespace std::string_literals;

const std::vector<std::int16_t> kChunkSamples{0, 1000, -1000, 32767, -32768, 12345, -2, 7};

std::string big_endian(std::uint64_t value, int bytes) {
  std::string text;
  for (int i = bytes - 1; i >= 0; --i) text += static_cast<char>((value >> (8 * i)) & 0xFFU);
  return text;
}

// A chunk of a RIFF file: its id, its size, its bytes and the byte that pads them to an even length.
std::string riff_chunk(std::string_view id, std::string_view body) {
  return std::string(id) + little_endian(body.size(), 4) + std::string(body) + std::string(body.size() % 2, '\0');
}
std::string riff_wave(const std::vector<std::string>& chunks) {
  std::string body = "WAVE";
  for (const std::string& chunk : chunks) body += chunk;
  return "RIFF" + little_endian(body.size(), 4) + body;
}

// The same with sizes in big-endian order, as in RIFX and AIFF files.
std::string big_chunk(std::string_view id, std::string_view body) {
  return std::string(id) + big_endian(body.size(), 4) + std::string(body) + std::string(body.size() % 2, '\0');
}
std::string big_form(std::string_view id, std::string_view form, const std::vector<std::string>& chunks) {
  std::string body(form);
  for (const std::string& chunk : chunks) body += chunk;
  return std::string(id) + big_endian(body.size(), 4) + body;
}

// Wave64 names its chunks by GUIDs, counts a chunk's 24-byte header in its size, and pads chunks to multiples of 8.
const std::string kWave64Tail = "\xF3\xAC\xD3\x11\x8C\xD1\x00\xC0\x4F\x8E\xDB\x8A"s;
std::string wave64_chunk(std::string_view guid, std::string_view body) {
  return std::string(guid) + little_endian(24 + body.size(), 8) + std::string(body) +
         std::string((8 - body.size() % 8) % 8, '\0');
}
std::string wave64(const std::vector<std::string>& chunks) {
  std::string body;
  for (const std::string& chunk : chunks) body += chunk;
  return "riff\x2E\x91\xCF\x11\xA5\xD6\x28\xDB\x04\xC1\x00\x00"s + little_endian(40 + body.size(), 8) + "wave" +
         kWave64Tail + body;
}

std::string samples_little() {
  std::string data;
  for (const std::int16_t sample : kChunkSamples) data += little_endian(static_cast<std::uint16_t>(sample), 2);
  return data;
}
std::string samples_big() {
  std::string data;
  for (const std::int16_t sample : kChunkSamples) data += big_endian(static_cast<std::uint16_t>(sample), 2);
  return data;
}

const std::string kFormat = riff_chunk("fmt ", wav_format(1, 8000, 16, 1));
const std::string kData = riff_chunk("data", samples_little());
// A count of frames; then another format, other samples and another count, to repeat the chunks above.
const std::string kFact = riff_chunk("fact", little_endian(8, 4));
const std::string kFormat2 = riff_chunk("fmt ", wav_format(1, 22050, 16, 2));
const std::string kData2 = riff_chunk("data", std::string(12, '\x05'));
const std::string kFact2 = riff_chunk("fact", little_endian(3, 4));
const std::string kInfo = riff_chunk("LIST", "INFO" + riff_chunk("INAM", "a title\0"s) + riff_chunk("ISFT", "x\0"s));

// AIFF's COMM: 1 channel, 8 frames of 16 bits at 8000 Hz, an 80-bit float of exponent 16383 + 12 and mantissa
// 8000 / 2^12 = 1.953125.
const std::string kComm = big_chunk(
    "COMM", big_endian(1, 2) + big_endian(8, 4) + big_endian(16, 2) + "\x40\x0B\xFA\x00\x00\x00\x00\x00\x00\x00"s);
// The same at 16000 Hz: the exponent one more.
const std::string kComm2 = big_chunk(
    "COMM", big_endian(1, 2) + big_endian(8, 4) + big_endian(16, 2) + "\x40\x0C\xFA\x00\x00\x00\x00\x00\x00\x00"s);
const std::string kSsnd = big_chunk("SSND", std::string(8, '\0') + samples_big());

// The body of a ds64 chunk: the sizes of the file and of its data, the count of frames and an empty table.
std::string ds64_counts(std::uint64_t riff_size, std::uint64_t data_size) {
  return little_endian(riff_size, 8) + little_endian(data_size, 8) + little_endian(8, 8) + little_endian(0, 4);
}
const std::string kDs64Counts = ds64_counts(0, 16);
std::string rf64_with_ds64(std::string_view ds64, const std::vector<std::string>& chunks) {
  std::string body = "WAVE" + riff_chunk("ds64", ds64);
  for (const std::string& chunk : chunks) body += chunk;
  return "RF64" + little_endian(0xFFFFFFFF, 4) + body;
}
// RF64 of `chunks`, its ds64 saying that the file holds `riff_size` bytes after its first 8 and that the data chunk,
// whose own size says to look there, holds `data_size`.
std::string rf64_file(std::uint64_t riff_size, std::uint64_t data_size, const std::vector<std::string>& chunks) {
  return rf64_with_ds64(ds64_counts(riff_size, data_size), chunks);
}
std::string rf64_data(std::string_view samples) {
  return "data" + little_endian(0xFFFFFFFF, 4) + std::string(samples) + std::string(samples.size() % 2, '\0');
}

// `first`, `count` copies of `chunk`, and `last`.
std::vector<std::string> repeated(const std::string& first, const std::string& chunk, std::size_t count,
                                  const std::string& last) {
  std::vector<std::string> chunks{first};
  chunks.insert(chunks.end(), count, chunk);
  chunks.push_back(last);
  return chunks;
}

std::string whole_view(audio::ChunkView view) {
  std::string bytes(static_cast<std::size_t>(view.size()), '\0');
  view.seek(0, SEEK_SET);
  bytes.resize(view.read(bytes.data(), bytes.size() + 10));
  return bytes;
}

TEST(ChunkViews, HoldOnlyTheFormatAndTheSamplesUnderAHeaderThatFitsThem) {
  const std::string odd = samples_little() + "\x55";
  const std::string bext = riff_chunk("bext", std::string(602, 'b'));
  const std::string list64 = wave64_chunk("list\x2F\x91\xCF\x11\xA5\xD6\x28\xDB\x04\xC1\x00\x00"s, "INFO abcde");
  const std::string fmt64 = wave64_chunk("fmt " + kWave64Tail, wav_format(1, 8000, 16, 1));
  const std::string data64 = wave64_chunk("data" + kWave64Tail, samples_little());
  const std::string fmt64_2 = wave64_chunk("fmt " + kWave64Tail, wav_format(1, 22050, 16, 2));
  struct Case {
    std::string name;
    std::string file;
    std::string view;
  };
  const std::vector<Case> cases{
      {"WAV", riff_wave({kFormat, kInfo, bext, kData, kInfo}), riff_wave({kFormat, kData})},
      {"data before its format, in its place", riff_wave({kData, kInfo, kFormat}), riff_wave({kData, kFormat})},
      {"fact", riff_wave({kFormat, riff_chunk("fact", little_endian(8, 4)), kInfo, kData}),
       riff_wave({kFormat, riff_chunk("fact", little_endian(8, 4)), kData})},
      // 17 bytes after a size of 1000, as a recorder that stopped leaves it: the chunk says what it holds. The last
      // chunk is not padded, as nothing follows it.
      {"data past the end", riff_wave({kFormat, kInfo}) + "data" + little_endian(1000, 4) + odd,
       riff_wave({kFormat, "data" + little_endian(17, 4) + odd})},
      {"an odd chunk and its pad byte", riff_wave({kFormat, riff_chunk("junk", "abc"), kData}),
       riff_wave({kFormat, kData})},
      // A chunk that runs past the end ends the walk; what came before it stays.
      {"a tag past the end", riff_wave({kFormat, kData}) + "LIST" + little_endian(0xFFFFFFF0, 4) + "INFO",
       riff_wave({kFormat, kData})},
      {"RIFX",
       big_form("RIFX", "WAVE",
                {big_chunk("fmt ", "FORMAT16BYTES..."), big_chunk("LIST", "INFO"), big_chunk("data", samples_big())}),
       big_form("RIFX", "WAVE", {big_chunk("fmt ", "FORMAT16BYTES..."), big_chunk("data", samples_big())})},
      // ds64: 4 (WAVE) + 36 (ds64) + 24 (fmt ) + 24 (data) bytes after the first 8, and 16 bytes of data.
      {"RF64", rf64_file(5000, 16, {kFormat, kInfo, rf64_data(samples_little()), kInfo}),
       rf64_file(88, 16, {kFormat, rf64_data(samples_little())})},
      // Whatever a ds64 chunk holds past its counts, a table of sizes or anything else, is left out.
      {"RF64 whose ds64 holds more",
       rf64_with_ds64(ds64_counts(5000, 16) + kInfo, {kFormat, rf64_data(samples_little())}),
       rf64_file(88, 16, {kFormat, rf64_data(samples_little())})},
      {"a ds64 chunk in a RIFF file", riff_wave({riff_chunk("ds64", kDs64Counts), kFormat, kData}),
       riff_wave({kFormat, kData})},
      {"RF64 past the end", rf64_file(5000, 5000, {kFormat, "data" + little_endian(0xFFFFFFFF, 4) + odd}),
       rf64_file(89, 17, {kFormat, "data" + little_endian(0xFFFFFFFF, 4) + odd})},
      {"AIFF",
       big_form("FORM", "AIFF",
                {big_chunk("NAME", "x"), kComm, big_chunk("MARK", "abcd"), kSsnd, big_chunk("APPL", "")}),
       big_form("FORM", "AIFF", {kComm, kSsnd})},
      {"AIFC",
       big_form("FORM", "AIFC", {big_chunk("FVER", "\xA2\x80\x51\x40"), big_chunk("ANNO", "abc"), kComm, kSsnd}),
       big_form("FORM", "AIFC", {big_chunk("FVER", "\xA2\x80\x51\x40"), kComm, kSsnd})},
      {"Wave64", wave64({list64, fmt64, list64, data64, list64}), wave64({fmt64, data64})},
      {"Wave64 with an odd data chunk", wave64({fmt64, list64, wave64_chunk("data" + kWave64Tail, odd)}),
       wave64({fmt64, "data" + kWave64Tail + little_endian(24 + 17, 8) + odd})},
      // Of each kept kind the first is kept, wherever repeats of it lie.
      {"17 fact chunks", riff_wave(repeated(kFormat, kFact, 17, kData)), riff_wave({kFormat, kFact, kData})},
      {"a second data and format after the data", riff_wave({kFormat, kFact, kData, kInfo, kData2, kFormat2, kFact2}),
       riff_wave({kFormat, kFact, kData})},
      {"data, then a format and more data", riff_wave({kData, kFormat, kData2}), riff_wave({kData, kFormat})},
      {"AIFF with two COMM and two SSND", big_form("FORM", "AIFF", {kComm, kComm2, kSsnd, kSsnd}),
       big_form("FORM", "AIFF", {kComm, kSsnd})},
      {"Wave64 with two formats and two data", wave64({fmt64, fmt64_2, data64, list64, data64}),
       wave64({fmt64, data64})},
      // The walk looks at so many chunks and no more: a format and the junk after it fill them, and data after them
      // is not reached.
      {"data after as many chunks as are looked at",
       riff_wave(repeated(kFormat, riff_chunk("junk", ""), audio::ChunkView::kMostChunksLookedAt - 2, kData)),
       riff_wave({kFormat, kData})},
      {"data after more chunks than are looked at",
       riff_wave(repeated(kFormat, riff_chunk("junk", ""), audio::ChunkView::kMostChunksLookedAt - 1, kData)),
       riff_wave({kFormat})},
      // As a recorder that stopped before it closed the file leaves it: the data goes on to the end.
      {"an unclosed WAV", "RIFF" + little_endian(8, 4) + "WAVE" + kFormat + kInfo + "data" + little_endian(0, 4) + odd,
       riff_wave({kFormat, "data" + little_endian(17, 4) + odd})},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(whole_view(audio::ChunkView::format_and_samples(test.file)), test.view);
  }
}

TEST(ChunkViews, ReadAndSeekAnywhereAcrossTheirPieces) {
  const std::string file = riff_wave({kFormat, kInfo, kData, kInfo});
  const std::string expected = riff_wave({kFormat, kData});
  audio::ChunkView view = audio::ChunkView::format_and_samples(file);
  ASSERT_EQ(view.size(), static_cast<std::int64_t>(expected.size()));
  for (std::size_t at = 0; at <= expected.size(); ++at) {
    for (const std::size_t count : {std::size_t{1}, std::size_t{3}, std::size_t{13}, std::size_t{200}}) {
      SCOPED_TRACE(fmt::format("{} bytes from {}", count, at));
      ASSERT_EQ(view.seek(static_cast<std::int64_t>(at), SEEK_SET), static_cast<std::int64_t>(at));
      std::string read(count, '\0');
      read.resize(view.read(read.data(), count));
      EXPECT_EQ(read, expected.substr(at, count));
      EXPECT_EQ(view.at(), static_cast<std::int64_t>(at + read.size()));
    }
  }
  EXPECT_EQ(view.seek(-4, SEEK_END), view.size() - 4);
  EXPECT_EQ(view.seek(2, SEEK_CUR), view.size() - 2);
  EXPECT_EQ(view.seek(100, SEEK_CUR), view.size() + 98) << "past the end, where reading gives nothing";
  char byte = 0;
  EXPECT_EQ(view.read(&byte, 1), 0U);
  EXPECT_EQ(view.seek(-1, SEEK_SET), -1);

  const std::string ogg = "OggS and whatever follows";
  EXPECT_EQ(whole_view(audio::ChunkView(ogg)), ogg) << "a file seen whole";
}

// How work done in a child process ended: it returned; it crashed, by a signal or with a sanitizer's report, after
// which a sanitizer exits with a code other than 0; or it was still running when its time was up, and was killed.
enum class Ending : std::uint8_t { Returned, Crashed, Hung };
struct ChildEnding {
  Ending ending;
  std::string how;  // in words, for a failure's message
};

// `work`, done in a child process that is given `seconds` and killed when it takes longer.
ChildEnding ending_of(double seconds, const std::function<void()>& work) {
  const pid_t child = fork();
  if (child == 0) {
    work();
    _exit(0);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return {Ending::Hung, fmt::format("hung: still running after {} s, and killed", seconds)};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (WIFSIGNALED(status)) {
    return {Ending::Crashed,
            fmt::format("crashed: killed by signal {} ({})", WTERMSIG(status), strsignal(WTERMSIG(status)))};
  }
  if (WEXITSTATUS(status) != 0) {
    return {Ending::Crashed,
            fmt::format("crashed: exited with code {}, as after a sanitizer's report", WEXITSTATUS(status))};
  }
  return {Ending::Returned, "returned"};
}

TEST(WorkInAChild, IsToldReturnedCrashedOrHung) {
  struct Case {
    std::string name;
    std::function<void()> work;
    Ending ending;
  };
  const std::vector<Case> cases{
      {"nothing", [] {}, Ending::Returned},
      {"a signal", [] { std::raise(SIGABRT); }, Ending::Crashed},
      {"an exit with a code", [] { _exit(1); }, Ending::Crashed},
      {"a wait", [] { std::this_thread::sleep_for(std::chrono::seconds(30)); }, Ending::Hung},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const ChildEnding ending = ending_of(0.2, test.work);
    EXPECT_EQ(ending.ending, test.ending) << ending.how;
  }
}

std::expected<audio::DecodedSound, std::string> sound_of(std::string_view extension, std::string_view bytes) {
  auto decoder = audio::open_decoder(extension, bytes);
  if (!decoder) return std::unexpected(decoder.error());
  return audio::decode_sound(**decoder, 48000, audio::kMostSoundsBytes);
}

TEST(HostileSounds, WithTagsThatLieAreReadOrRefusedAtOnce) {
  // A member of a LIST chunk that declares nearly 2^32 bytes kept libsndfile's parser of them looping for ever.
  const std::string lying_member = "ISF\xF7" + little_endian(0xFFFFFFF7, 4);
  const std::string lying_info = riff_chunk("LIST", "INFO" + lying_member);
  const std::string lying_rf64 = riff_chunk("LIST", "INF\xFF\xF8\xFF\xFF\xFF" + little_endian(0xFFFFFFF8, 4));
  // What a converter writes with broadcast data, its tags beginning with the lying member.
  const std::string bext = riff_chunk("bext", "a description" + std::string(589, '\0'));
  const std::string tags = riff_chunk("LIST", "INFO" + lying_member + riff_chunk("ICMT", "z\0"s));
  struct Case {
    std::string name;
    std::string bytes;
    std::size_t frames;  // 0: refused as no sound
  };
  const std::vector<Case> cases{
      // The LIST declares 26 bytes of which 12 are there, and no data follows.
      {"a format, then the lying member and no data",
       "RIFF" + little_endian(0, 4) + "WAVE" + kFormat + "LIST" + little_endian(26, 4) + "INFO" + lying_member, 0},
      {"the lying member before the data", riff_wave({kFormat, lying_info, kData}), 8},
      {"RF64 whose LIST type and member size lie", rf64_file(0, 16, {kFormat, lying_rf64, rf64_data(samples_little())}),
       8},
      {"broadcast data and the lying member", riff_wave({kFormat, bext, tags, kData}), 8},
      // libsndfile reads on past the 28 bytes of a ds64 chunk's sizes and counts as if a chunk began there.
      {"RF64 whose ds64 holds a format and the LIST past its counts",
       rf64_with_ds64(kDs64Counts + kFormat + lying_rf64, {kFormat, rf64_data(samples_little())}), 8},
      // 16 repeats of the fact chunk filled the view before the data was reached.
      {"17 fact chunks before the data", riff_wave(repeated(kFormat, kFact, 17, kData)), 8},
      {"RF64 whose ds64 holds its format and the LIST",
       rf64_with_ds64(kDs64Counts + kFormat + lying_rf64, {rf64_data(samples_little())}), 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const ChildEnding ending = ending_of(1, [&] { [[maybe_unused]] const auto sound = sound_of(".wav", test.bytes); });
    if (ending.ending != Ending::Returned) {
      ADD_FAILURE() << "decoding in a child " << ending.how;
      continue;
    }
    const auto sound = sound_of(".wav", test.bytes);
    if (test.frames == 0) {
      ASSERT_FALSE(sound);
      EXPECT_EQ(sound.error(), "");
    } else {
      ASSERT_TRUE(sound) << sound.error();
      EXPECT_EQ(sound->samples, kChunkSamples);
    }
  }
}

TEST(SoundFiles, WithTagsMarkersAndLoopsGiveTheSamplesOfTheirData) {
  // One cue point, at frame 4 of the data.
  const std::string cue = riff_chunk("cue ", little_endian(1, 4) + little_endian(1, 4) + little_endian(0, 4) + "data" +
                                                 std::string(8, '\0') + little_endian(4, 4));
  // A loop over frames 2 to 5.
  const std::string smpl = riff_chunk("smpl", std::string(28, '\0') + little_endian(1, 4) + std::string(12, '\0') +
                                                  little_endian(2, 4) + little_endian(5, 4) + little_endian(0, 8));
  const std::string adtl = riff_chunk("LIST", "adtl" + riff_chunk("labl", little_endian(1, 4) + "hit\0"s) +
                                                  riff_chunk("note", little_endian(1, 4) + "n\0"s));
  const std::string bext = riff_chunk("bext", "a description" + std::string(589, '\0'));
  const std::string id3 = riff_chunk("id3 ", id3_tag(20));
  // Floating-point samples, each a 16-bit one divided by 32,768, with the peak that float files carry.
  std::string floats;
  for (const std::int16_t sample : kChunkSamples)
    floats += little_endian(std::bit_cast<std::uint32_t>(static_cast<float>(sample) / 32768.0F), 4);
  const std::string peak =
      riff_chunk("PEAK", little_endian(1, 4) + little_endian(0, 4) +
                             little_endian(std::bit_cast<std::uint32_t>(1.0F), 4) + little_endian(4, 4));
  const std::string float_format = riff_chunk("fmt ", wav_format(3, 8000, 32, 1));
  struct Case {
    std::string name;
    std::string bytes;
  };
  std::vector<Case> cases{
      {"LIST/INFO before the data", riff_wave({kFormat, kInfo, kData})},
      {"LIST/INFO after the data", riff_wave({kFormat, kData, kInfo})},
      {"cue ", riff_wave({kFormat, kData, cue})},
      {"smpl", riff_wave({kFormat, smpl, kData})},
      {"LIST/adtl", riff_wave({kFormat, kData, cue, adtl})},
      {"bext", riff_wave({bext, kFormat, kData})},
      {"id3 ", riff_wave({kFormat, kData, id3})},
      {"PEAK", riff_wave({float_format, peak, riff_chunk("data", floats)})},
      {"odd tags and their pad bytes",
       riff_wave({kFormat, riff_chunk("LIST", "INFO" + riff_chunk("INAM", "abc")), kData})},
      {"data past the end",
       riff_wave({kFormat, kInfo}) + "data" + little_endian(0x7FFFF000, 4) + samples_little() + "\x01"},
      {"an unclosed WAV, its sizes as a recorder writes them first",
       "RIFF" + little_endian(8, 4) + "WAVE" + kFormat + kInfo + "data" + little_endian(0, 4) + samples_little()},
      {"RIFX", big_form("RIFX", "WAVE",
                        {big_chunk("fmt ", big_endian(1, 2) + big_endian(1, 2) + big_endian(8000, 4) +
                                               big_endian(16000, 4) + big_endian(2, 2) + big_endian(16, 2)),
                         big_chunk("LIST", "INFO"), big_chunk("data", samples_big())})},
      {"RF64 with LIST/INFO", rf64_file(0, 16, {kFormat, kInfo, rf64_data(samples_little()), kInfo})},
      {"RF64 with a table of one chunk's size in its ds64",
       rf64_with_ds64(little_endian(0, 8) + little_endian(16, 8) + little_endian(8, 8) + little_endian(1, 4) + "junk" +
                          little_endian(3, 8),
                      {kFormat, riff_chunk("junk", "abc"), rf64_data(samples_little())})},
      {"Wave64 with a list", wave64({wave64_chunk("fmt " + kWave64Tail, wav_format(1, 8000, 16, 1)),
                                     wave64_chunk("list\x2F\x91\xCF\x11\xA5\xD6\x28\xDB\x04\xC1\x00\x00"s, "INFO abc"),
                                     wave64_chunk("data" + kWave64Tail, samples_little())})},
      {"AIFC",
       big_form("FORM", "AIFC",
                {big_chunk("FVER", "\xA2\x80\x51\x40"),
                 big_chunk("COMM", kComm.substr(8) + "NONE\x0Enot compressed\0"s), big_chunk("NAME", "x"), kSsnd})},
  };
  for (const auto& [id, body] : std::vector<std::pair<std::string, std::string>>{
           {"NAME", "a name"},
           {"AUTH", "an author"},
           {"(c) ", "2026"},
           {"ANNO", "a note"},
           {"MARK", big_endian(1, 2) + big_endian(1, 2) + big_endian(2, 4) + "\x04mark\0"s},
           {"INST", "\x3C\x00\x00\x7F\x01\x7F"s + std::string(14, '\0')},
           {"COMT", big_endian(1, 2) + big_endian(0, 4) + big_endian(0, 2) + big_endian(4, 2) + "text"},
           {"APPL", "stoc\x04name"},
       }) {
    cases.push_back(
        {"AIFF with " + id + " before its sound", big_form("FORM", "AIFF", {big_chunk(id, body), kComm, kSsnd})});
    cases.push_back(
        {"AIFF with " + id + " after its sound", big_form("FORM", "AIFF", {kComm, kSsnd, big_chunk(id, body)})});
  }
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const auto sound = sound_of(".wav", test.bytes);
    ASSERT_TRUE(sound) << sound.error();
    EXPECT_EQ(sound->rate, 8000U);
    EXPECT_EQ(sound->channels, 1U);
    EXPECT_EQ(sound->samples, kChunkSamples);
  }

  // Wave64 samples are read to the end of what libsndfile is given, so the view adds no padding after them: 7 samples
  // in a chunk that the file does not pad to 8 bytes are 7 frames.
  const std::string seven = samples_little().substr(0, 14);
  const auto odd = sound_of(".wav", wave64({wave64_chunk("fmt " + kWave64Tail, wav_format(1, 8000, 16, 1)),
                                            "data" + kWave64Tail + little_endian(24 + 14, 8) + seven}));
  ASSERT_TRUE(odd) << odd.error();
  EXPECT_EQ(odd->samples, std::vector<std::int16_t>(kChunkSamples.begin(), kChunkSamples.begin() + 7));
}

// A square wave 0.3 dB below full scale, which an MPEG encoder's ringing carries past full scale at every edge.
std::string loud_mpeg(int rate, int channels, std::size_t frames) {
  const auto amplitude = static_cast<float>(std::pow(10.0, -0.3 / 20));
  std::vector<float> samples(frames * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const std::size_t frame = i / static_cast<std::size_t>(channels);
    samples[i] = (frame / 50) % 2 == 0 ? amplitude : -amplitude;
  }
  return sndfile_written(SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, rate, channels, samples);
}

TEST(SoundFiles, AnMp3InAWavIsHeldToFullScaleAsAnMp3Is) {
  const std::string mpeg = loud_mpeg(44100, 2, 22050);
  ASSERT_FALSE(mpeg.empty()) << "libsndfile writes MPEG layer III";
  // The layer III format as converters write it: 16,000 bytes a second (128 kbit/s), and its 12 bytes more: its id,
  // its padding flags, a block of 1152 samples, one frame to a block, no codec delay.
  const std::string format = little_endian(0x55, 2) + little_endian(2, 2) + little_endian(44100, 4) +
                             little_endian(16000, 4) + little_endian(1, 2) + little_endian(0, 2) +
                             little_endian(12, 2) + little_endian(1, 2) + little_endian(2, 4) + little_endian(1152, 2) +
                             little_endian(1, 2) + little_endian(0, 2);
  const std::string wav = riff_wave({riff_chunk("fmt ", format), riff_chunk("data", mpeg)});
  const auto in_wav = sound_of(".wav", wav);
  const auto alone = sound_of(".mp3", mpeg);
  ASSERT_TRUE(in_wav) << in_wav.error();
  ASSERT_TRUE(alone) << alone.error();
  ASSERT_EQ(in_wav->samples.size(), alone->samples.size());
  EXPECT_GT(std::ranges::count(alone->samples, 32767), 0) << "loud enough to be held at full scale";
  std::size_t apart = 0;
  for (std::size_t i = 0; i < alone->samples.size(); ++i) apart += std::abs(in_wav->samples[i] - alone->samples[i]) > 1;
  EXPECT_EQ(apart, 0U) << "samples further than 1 from the MP3's own";
}

}  // namespace
}  // namespace client::test
