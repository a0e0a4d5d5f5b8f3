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

constexpr std::string_view kUndecodableSound = "failed to load sound";
constexpr std::string_view kUndecodableMusic = "music could not be loaded from file";

// The rate at which the device mixes: that of a sound made for it.
std::uint32_t device_rate() {
  std::int16_t silence = 0;
  const Wave one{.frameCount = 1, .sampleRate = 48000, .sampleSize = 16, .channels = 1, .data = &silence};
  const Sound sound = LoadSoundFromWave(one);
  const std::uint32_t rate = sound.stream.sampleRate;
  UnloadSound(sound);
  return rate;
}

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
    music_.clear();  // each stream unloaded while the device is open, and before its decoder and bytes go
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
    const auto found = music_.find(track);
    if (found == music_.end()) return;
    const LoadedMusic& music = found->second;
    music.stream->play(volume, [&] {
      log_line("audio", "music {} stopped: no frame of {} decodes from its start any more", game::json::name_of(track),
               music.path.string());
    });
  }

  void stop(MusicTrack track) override {
    const auto found = music_.find(track);
    if (found != music_.end()) found->second.stream->stop();
  }

 private:
  using Sounds = std::map<std::string, Sound, std::less<>>;

  // A track decodes from its file's bytes as it plays, so they live as long as it does.
  struct LoadedMusic {
    fs::path path;
    std::unique_ptr<const std::string> bytes;
    std::unique_ptr<TrackStream> stream;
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
      report_unloadable(path, reason.empty() ? kUndecodableSound : reason);
      return false;
    };
    // Read like every other file, so that a pipe or a device among the sounds cannot keep the client waiting.
    const auto bytes = read_file(path, kMostSoundBytes);
    if (!bytes) return refused(bytes.error());
    const auto decoder = open_decoder(path.extension().string(), *bytes);
    if (!decoder) return refused(decoder.error());
    auto decoded = decode_sound(**decoder, device_rate_, kMostSoundsBytes - std::min(sounds_bytes_, kMostSoundsBytes));
    if (!decoded) return refused(decoded.error());

    const Wave wave{.frameCount = static_cast<unsigned>(decoded->frames()),
                    .sampleRate = decoded->rate,
                    .sampleSize = 16,
                    .channels = decoded->channels,
                    .data = decoded->samples.data()};
    const Sound sound = LoadSoundFromWave(wave);
    if (!IsSoundValid(sound)) return refused(kUndecodableSound);

    const auto [entry, is_new] = sounds.try_emplace(std::string(key), sound);
    sounds_bytes_ += converted_bytes(decoded->frames(), decoded->rate, device_rate_);
    if (!is_new) {
      sounds_bytes_ -= std::min<std::uint64_t>(sounds_bytes_, held_bytes(entry->second));
      UnloadSound(std::exchange(entry->second, sound));
    }
    report_loaded(group, key, path);
    return true;
  }

  // What a loaded sound holds: its frames, at the device's rate, 32-bit stereo.
  static std::uint64_t held_bytes(const Sound& sound) {
    return converted_bytes(sound.frameCount, sound.stream.sampleRate, sound.stream.sampleRate);
  }

  void load_music(MusicTrack track, const fs::path& folder) {
    const fs::path path = resolve_audio_path(folder, game::json::name_of(track));
    const auto refused = [&](std::string_view reason) {
      report_unloadable(path, reason.empty() ? kUndecodableMusic : reason);
    };
    auto bytes = read_file(path, kMostMusicBytes);
    if (!bytes) return refused(bytes.error());
    auto kept = std::make_unique<const std::string>(std::move(*bytes));
    auto decoder = open_decoder(path.extension().string(), *kept);
    if (!decoder) return refused(decoder.error());
    auto looping = LoopingTrack::open(std::move(*decoder), TrackStream::kMostHeldFrames);
    if (!looping) return refused(looping.error());
    auto stream = TrackStream::open(std::move(*looping));
    if (!stream) return refused(kUndecodableMusic);
    music_.emplace(track, LoadedMusic{.path = path, .bytes = std::move(kept), .stream = std::move(stream)});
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
  std::map<MusicTrack, LoadedMusic> music_;
};

std::unique_ptr<TrackStream> TrackStream::open(LoopingTrack track) {
  SetAudioStreamBufferSizeDefault(static_cast<int>(kBlockFrames));
  const AudioStream stream = LoadAudioStream(track.rate(), 16, track.channels());
  SetAudioStreamBufferSizeDefault(0);
  if (!IsAudioStreamValid(stream)) return nullptr;
  return std::unique_ptr<TrackStream>(new TrackStream(std::move(track), stream));
}

TrackStream::TrackStream(LoopingTrack track, AudioStream stream)
    : track_(std::move(track)), stream_(stream), feed_(track_.channels()) {}

// The stream goes before the decoder that feeds it.
TrackStream::~TrackStream() { UnloadAudioStream(stream_); }

namespace {

// The device's stream as the feed sees it: a track that stops stops it.
class DeviceStream final : public BlockFeed::Stream {
 public:
  DeviceStream(const AudioStream& stream, const std::function<void()>& on_stop) : stream_(stream), on_stop_(on_stop) {}

  void start() override { PlayAudioStream(stream_); }
  bool has_room() override { return IsAudioStreamProcessed(stream_); }
  std::size_t fill(LoopingTrack& track, std::span<std::int16_t> rest) override {
    return track.fill(rest, [&] {
      on_stop_();
      StopAudioStream(stream_);
    });
  }
  void give(std::span<const std::int16_t> frames) override {
    UpdateAudioStream(stream_, frames.data(), static_cast<int>(frames.size() / stream_.channels));
  }

 private:
  const AudioStream& stream_;
  const std::function<void()>& on_stop_;
};

}  // namespace

void TrackStream::play(float volume, const std::function<void()>& on_stop) {
  if (track_.stopped()) return;
  SetAudioStreamVolume(stream_, volume);
  DeviceStream device(stream_, on_stop);
  feed_.feed(track_, device);
}

void TrackStream::stop() {
  StopAudioStream(stream_);
  feed_.stop();
  track_.restart();
}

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
