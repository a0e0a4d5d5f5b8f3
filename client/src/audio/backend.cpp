#include "client/src/audio/backend.hpp"

#include <raylib.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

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
  explicit Device(Logging logging) : logging_(logging) {}
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;
  ~Device() override {
    for (const auto& [stem, sound] : sfx_) UnloadSound(sound);
    for (const auto& [key, sound] : voices_) UnloadSound(sound);
    for (const auto& [track, stream] : music_) UnloadMusicStream(stream);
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
    const auto stream = music_.find(track);
    if (stream == music_.end()) return;
    SetMusicVolume(stream->second, volume);
    if (!IsMusicStreamPlaying(stream->second)) PlayMusicStream(stream->second);
    UpdateMusicStream(stream->second);
  }

  void stop(MusicTrack track) override {
    if (const auto stream = music_.find(track); stream != music_.end()) StopMusicStream(stream->second);
  }

 private:
  using Sounds = std::map<std::string, Sound, std::less<>>;

  static void play_sound(const Sounds& sounds, std::string_view key, float volume, float pitch) {
    const auto sound = sounds.find(key);
    if (sound == sounds.end()) return;
    SetSoundVolume(sound->second, volume);
    SetSoundPitch(sound->second, pitch);
    PlaySound(sound->second);
  }

  bool load_sound(Sounds& sounds, std::string_view group, std::string_view key, const fs::path& path) const {
    const Sound sound = LoadSound(path.c_str());
    if (!IsSoundValid(sound)) {
      report_unloadable(path, "failed to load sound");
      return false;
    }
    const auto [entry, is_new] = sounds.try_emplace(std::string(key), sound);
    if (!is_new) UnloadSound(std::exchange(entry->second, sound));
    report_loaded(group, key, path);
    return true;
  }

  void load_music(MusicTrack track, const fs::path& folder) {
    const fs::path path = resolve_audio_path(folder, game::json::name_of(track));
    const Music stream = LoadMusicStream(path.c_str());
    if (!IsMusicValid(stream)) return report_unloadable(path, "music could not be loaded from file");
    music_.emplace(track, stream);
    report_loaded("music", game::json::name_of(track), path);
  }

  void report_loaded(std::string_view group, std::string_view key, const fs::path& path) const {
    if (logging_ == Logging::On) log_line("audio", "{} {} <- {}", group, key, path.string());
  }

  Logging logging_;
  Sounds sfx_;  // by stem; kinds that share one restart it
  Sounds voices_;
  std::map<MusicTrack, Music> music_;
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
