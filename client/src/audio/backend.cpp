#include "client/src/audio/backend.hpp"

#include <raylib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "client/src/audio/sound_file.hpp"
#include "client/src/files.hpp"
#include "client/src/log.hpp"

namespace client::audio {
namespace {

namespace fs = std::filesystem;

// Sorted, so that the same file wins on every machine when two have one key.
std::vector<fs::path> voice_files(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error); !error && entry != fs::directory_iterator();
       entry.increment(error)) {
    if (entry->path().extension() == ".wav") files.push_back(entry->path());
  }
  std::ranges::sort(files);
  return files;
}

std::string voice_key(const fs::path& file) {
  constexpr std::string_view kSuperSuffix = "_super";
  std::string key = file.stem().string();
  if (key.ends_with(kSuperSuffix)) key.resize(key.size() - kSuperSuffix.size());
  return key;
}

void report_unloadable(const fs::path& path, std::string_view reason) {
  log_line("audio", "load {0} failed: {1}\npath: {0}", path.string(), reason);
}

const unsigned char* bytes_of(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

constexpr std::string_view kUndecodableMusic = "music could not be loaded from file";

// Enough of an MP3 for the frames that confirm its first one, many times over.
constexpr std::size_t kMp3OpeningBytes = std::size_t{64} << 10U;

}  // namespace
}  // namespace client::audio

// The OGG decoder that the audio library carries, asked the one thing that the library's own interface does not tell:
// whether a frame decodes from a file's start. Its stream, where none does, seeks back and reads again for ever, and
// its sounds keep what their buffer held before. Weak, so that a library that keeps the decoder to itself leaves the
// question open rather than the program unlinked.
extern "C" {
struct stb_vorbis;
[[gnu::weak]] stb_vorbis* stb_vorbis_open_memory(const unsigned char* data, int length, int* error,
                                                 const void* allocation);
[[gnu::weak]] int stb_vorbis_get_samples_short_interleaved(stb_vorbis* decoder, int channels, short* samples,
                                                           int count);
[[gnu::weak]] void stb_vorbis_close(stb_vorbis* decoder);
}

namespace client::audio {
namespace {

// Whether a frame of the OGG file decodes from its start; none when the decoder cannot be asked.
std::optional<bool> ogg_decodes_from_start(std::string_view bytes, std::uint32_t channels) {
  if (stb_vorbis_open_memory == nullptr || stb_vorbis_get_samples_short_interleaved == nullptr ||
      stb_vorbis_close == nullptr) {
    return std::nullopt;
  }
  stb_vorbis* decoder = stb_vorbis_open_memory(bytes_of(bytes), static_cast<int>(bytes.size()), nullptr, nullptr);
  if (decoder == nullptr) return false;
  std::array<short, 2 * 1024> samples{};
  const int frames = stb_vorbis_get_samples_short_interleaved(decoder, static_cast<int>(channels), samples.data(),
                                                              static_cast<int>(samples.size()));
  stb_vorbis_close(decoder);
  return frames > 0;
}

bool wave_decodes(std::string_view extension, std::string_view bytes) {
  const Wave wave = LoadWaveFromMemory(std::string(extension).c_str(), bytes_of(bytes), static_cast<int>(bytes.size()));
  const bool decodes = IsWaveValid(wave);
  UnloadWave(wave);
  return decodes;
}

// Whether a frame decodes from the file's start. A stream of which none does would look for one for ever, in every
// frame; an OGG sound would play what its buffer held before. An MP3 is judged by its opening, whose frames decode the
// same in the whole file; its sounds are decoded whole, and one of which nothing decodes does not load.
bool decodes_from_start(const fs::path& path, std::string_view bytes, const SoundShape& shape) {
  if (path.extension() == ".mp3") return wave_decodes(".mp3", mp3_opening(bytes, kMp3OpeningBytes));
  if (path.extension() == ".ogg") return ogg_decodes_from_start(bytes, shape.channels).value_or(true);
  return true;
}

constexpr std::string_view kNothingDecodes = "no frame of it decodes from its start";

// As the file's header says, before anything is decoded. A stream is opened only to read its header, except that an
// MP3 without a length in its first frame is counted frame by frame, without decoding the sound. The error is empty
// when the file does not read as a sound.
std::expected<SoundShape, std::string> declared_shape(const fs::path& path, const std::string& bytes) {
  if (path.extension() == ".wav") return wav_shape(bytes);
  const Music stream =
      LoadMusicStreamFromMemory(path.extension().c_str(), bytes_of(bytes), static_cast<int>(bytes.size()));
  const bool valid = IsMusicValid(stream);
  const SoundShape shape{.rate = stream.stream.sampleRate,
                         .channels = stream.stream.channels,
                         .sample_bits = stream.stream.sampleSize,
                         .frames = stream.frameCount};
  UnloadMusicStream(stream);
  if (!valid) return std::unexpected("");
  return shape;
}

// Why the file cannot hold the length it declares; none when it can. A WAV file's length is that of its data, checked
// with its chunks, and an MP3 file's is counted from its frames; an OGG file's last page declares one of its own.
std::optional<std::string> overstated(const fs::path& path, std::string_view bytes, const SoundShape& shape) {
  if (path.extension() == ".ogg") return ogg_overstated(bytes, shape.frames);
  return std::nullopt;
}

// The rate at which the device mixes: that of a sound made for it.
std::uint32_t device_rate() {
  std::int16_t silence = 0;
  const Wave one{.frameCount = 1, .sampleRate = 48000, .sampleSize = 16, .channels = 1, .data = &silence};
  const Sound sound = LoadSoundFromWave(one);
  const std::uint32_t rate = sound.stream.sampleRate;
  UnloadSound(sound);
  return rate;
}

std::string mebibytes(std::uint64_t bytes) { return fmt::format("{:.1f} MiB", static_cast<double>(bytes) / kMebibyte); }

}  // namespace

std::optional<fs::path> find_audio_folder(const fs::path& program_folder) {
  std::vector<fs::path> candidates;
  if (const char* chosen = std::getenv("VESKAR_ASSETS")) candidates.emplace_back(chosen);
  for (const char* near : {"assets/audio", "../assets/audio", "../../assets/audio"}) candidates.emplace_back(near);
  if (!program_folder.empty()) {
    candidates.push_back(program_folder / "assets/audio");
    candidates.push_back(program_folder / "../../../assets/audio");
  }
  for (const fs::path& candidate : candidates) {
    if (std::error_code ignored; fs::is_directory(candidate, ignored)) return candidate;
  }
  return std::nullopt;
}

fs::path resolve_audio_path(const fs::path& folder, std::string_view stem) {
  const auto with = [&](std::string_view extension) { return folder / fmt::format("{}.{}", stem, extension); };
  for (const std::string_view extension : {"wav", "ogg"}) {
    if (std::error_code ignored; fs::is_regular_file(with(extension), ignored)) return with(extension);
  }
  return with("mp3");
}

// Takes over the open device, and owns all that is loaded into it.
class AudioBackend::Device final : public MusicOutput {
 public:
  explicit Device(Logging logging) : logging_(logging), device_rate_(device_rate()) {}
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;
  ~Device() override {
    for (const auto& [stem, sound] : sfx_) UnloadSound(sound);
    for (const auto& [key, sound] : voices_) UnloadSound(sound);
    for (const auto& [track, music] : music_) UnloadMusicStream(music.stream);
    CloseAudioDevice();
  }

  void load(const fs::path& folder) {
    bool all_sfx = true;
    for (const SfxSpec& spec : sfx_specs()) {
      if (sfx_.contains(spec.stem)) continue;
      all_sfx &= load_sound(sfx_, "sfx", spec.stem, resolve_audio_path(folder / "sfx", spec.stem));
    }
    for (const fs::path& file : voice_files(folder / "voice")) load_sound(voices_, "voice", voice_key(file), file);
    for (const MusicTrack track : game::json::enum_values<MusicTrack>()) load_music(track, folder / "music");
    log_line("audio", "device ready: {} sfx + {} music + {} voice loaded from {}{}", sfx_.size(), music_.size(),
             voices_.size(), folder.string(), all_sfx ? "" : " (some sfx missing)");
  }

  void play_sfx(const SfxSpec& spec, float volume) const { play_sound(sfx_, spec.stem, volume, spec.pitch); }
  void play_voice(std::string_view key, float volume) const { play_sound(voices_, key, volume, 1.0F); }

  void play(MusicTrack track, float volume) override {
    const auto music = music_.find(track);
    if (music == music_.end()) return;
    const Music& stream = music->second.stream;
    SetMusicVolume(stream, volume);
    if (!IsMusicStreamPlaying(stream)) PlayMusicStream(stream);
    UpdateMusicStream(stream);
  }

  void stop(MusicTrack track) override {
    if (const auto music = music_.find(track); music != music_.end()) StopMusicStream(music->second.stream);
  }

 private:
  using Sounds = std::map<std::string, Sound, std::less<>>;

  // A stream decodes from its file's bytes as it plays, so they live as long as it does.
  struct LoadedMusic {
    std::unique_ptr<const std::string> bytes;
    Music stream;
  };

  static void play_sound(const Sounds& sounds, std::string_view key, float volume, float pitch) {
    const auto sound = sounds.find(key);
    if (sound == sounds.end()) return;
    SetSoundVolume(sound->second, volume);
    SetSoundPitch(sound->second, pitch);
    PlaySound(sound->second);
  }

  bool load_sound(Sounds& sounds, std::string_view group, std::string_view key, const fs::path& path) {
    const auto refused = [&](std::string_view reason) {
      report_unloadable(path, reason);
      return false;
    };
    // Read like every other file, so that a pipe or a device among the sounds cannot keep the client waiting.
    const auto bytes = read_file(path, kMostSoundBytes);
    if (!bytes) return refused(bytes.error());
    const auto shape = declared_shape(path, *bytes);
    if (!shape) return refused(shape.error().empty() ? "failed to load sound" : shape.error());
    if (const auto unlike = unlike_any_sound(*shape)) return refused(*unlike);
    if (const auto lie = overstated(path, *bytes, *shape)) return refused(*lie);
    if (path.extension() == ".ogg" && !decodes_from_start(path, *bytes, *shape)) return refused(kNothingDecodes);
    if (const auto over = past_budget(*shape)) return refused(*over);

    const Wave wave = LoadWaveFromMemory(path.extension().c_str(), bytes_of(*bytes), static_cast<int>(bytes->size()));
    // An MP3 may hold more than its first frame says.
    const SoundShape decoded{wave.sampleRate, wave.channels, wave.sampleSize, wave.frameCount};
    std::optional<std::string> unlike = IsWaveValid(wave) ? unlike_any_sound(decoded) : "failed to load sound";
    if (!unlike) unlike = past_budget(decoded);
    const Sound sound = unlike ? Sound{} : LoadSoundFromWave(wave);
    UnloadWave(wave);
    if (unlike) return refused(*unlike);
    if (!IsSoundValid(sound)) return refused("failed to load sound");

    const auto [entry, is_new] = sounds.try_emplace(std::string(key), sound);
    sounds_bytes_ += converted_bytes(decoded, device_rate_);
    if (!is_new) {
      sounds_bytes_ -= std::min<std::uint64_t>(sounds_bytes_, converted_bytes(shape_of(entry->second), device_rate_));
      UnloadSound(std::exchange(entry->second, sound));
    }
    report_loaded(group, key, path);
    return true;
  }

  // Why the sound would take more than is left of what all sounds may take.
  std::optional<std::string> past_budget(const SoundShape& shape) const {
    const std::uint64_t bytes = converted_bytes(shape, device_rate_);
    if (sounds_bytes_ + bytes <= kMostSoundsBytes) return std::nullopt;
    return fmt::format("would take {} once converted, past the {} that all sounds together may take ({} taken)",
                       mebibytes(bytes), mebibytes(kMostSoundsBytes), mebibytes(sounds_bytes_));
  }

  static SoundShape shape_of(const Sound& sound) {
    return {sound.stream.sampleRate, sound.stream.channels, sound.stream.sampleSize, sound.frameCount};
  }

  void load_music(MusicTrack track, const fs::path& folder) {
    const fs::path path = resolve_audio_path(folder, game::json::name_of(track));
    auto bytes = read_file(path, kMostMusicBytes);
    if (!bytes) return report_unloadable(path, bytes.error());
    const auto shape = declared_shape(path, *bytes);
    if (!shape) return report_unloadable(path, shape.error().empty() ? kUndecodableMusic : shape.error());
    if (const auto unlike = unlike_any_track(*shape)) return report_unloadable(path, *unlike);
    if (const auto lie = overstated(path, *bytes, *shape)) return report_unloadable(path, *lie);
    if (!decodes_from_start(path, *bytes, *shape)) return report_unloadable(path, kNothingDecodes);
    auto kept = std::make_unique<const std::string>(std::move(*bytes));
    const Music stream =
        LoadMusicStreamFromMemory(path.extension().c_str(), bytes_of(*kept), static_cast<int>(kept->size()));
    if (!IsMusicValid(stream)) return report_unloadable(path, kUndecodableMusic);
    music_.emplace(track, LoadedMusic{std::move(kept), stream});
    report_loaded("music", game::json::name_of(track), path);
  }

  void report_loaded(std::string_view group, std::string_view key, const fs::path& path) const {
    if (logging_ == Logging::On) log_line("audio", "{} {} <- {}", group, key, path.string());
  }

  Logging logging_;
  std::uint32_t device_rate_;
  std::uint64_t sounds_bytes_ = 0;  // of all sound effects and voice lines, as converted
  Sounds sfx_;                      // by stem; kinds that share one restart it
  Sounds voices_;
  std::map<MusicTrack, LoadedMusic> music_;  // unloaded before their bytes go
};

AudioBackend::AudioBackend(std::unique_ptr<Device> device, Logging logging)
    : device_(std::move(device)), mixer_(logging) {}
AudioBackend::AudioBackend(AudioBackend&&) noexcept = default;
AudioBackend& AudioBackend::operator=(AudioBackend&&) noexcept = default;
AudioBackend::~AudioBackend() = default;

std::optional<AudioBackend> AudioBackend::init(Logging logging) {
  const auto disabled = [](std::string_view reason) {
    log_line("audio", "{} — audio disabled", reason);
    return std::nullopt;
  };
  if (IsAudioDeviceReady())
    return disabled("device init failed: RaylibAudio cannot be instantiated more then once at a time.");
  InitAudioDevice();
  if (!IsAudioDeviceReady()) return disabled("no audio device ready");

  // Without a folder the device stays open, as it would be after a folder without sounds.
  const std::optional<fs::path> folder = find_audio_folder(GetApplicationDirectory());
  if (!folder) return disabled("assets/audio not found near cwd or exe");
  auto device = std::make_unique<Device>(logging);
  device->load(*folder);
  return AudioBackend(std::move(device), logging);
}

void AudioBackend::pump(AudioCtl& audio) {
  SetMasterVolume(audio.muted ? 0.0F : audio.master_volume);
  for (const SoundRequest& request : audio.queue)
    device_->play_sfx(spec_of(request.kind), request.gain * audio.sfx_volume);
  for (const std::string& key : audio.announcer) device_->play_voice(key, audio.sfx_volume);
  audio.queue.clear();
  audio.announcer.clear();
  mixer_.update(audio, *device_);
}

}  // namespace client::audio
