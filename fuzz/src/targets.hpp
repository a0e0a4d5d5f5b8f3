// Everything that the client reads from outside, each as a function that takes any bytes and uses them as the client
// would. None may crash or hang. An input is JSON texts, one to a line, or the bytes of one file. See docs/testing.md.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// Whether the readers took all of an input, or for a file whether it decoded under some name. Refusing one is no
// fault, but a refused seed explores nothing.
enum class Verdict : bool { Refused, Read };
using Inputs = std::vector<std::string>;

// A `Situation`, then messages of the game server and the signaling server.
Verdict run_messages(std::string_view input);
// A battle's set-up, a state to load into it, then players' inputs.
Verdict run_state(std::string_view input);
// A `Situation`, then frames for the battle scene.
Verdict run_frame(std::string_view input);
// The whole input is one script.
Verdict run_script(std::string_view input);
// The settings file, then the bindings file.
Verdict run_user_files(std::string_view input);
// The whole input is one atlas's table.
Verdict run_atlas(std::string_view input);
// The whole input is one sound file, decoded as a sound and played as a track under each name a sound may have.
Verdict run_sound(std::string_view input);
// The whole input is one picture file, loaded under each name a picture may have and scanned as an atlas's image.
Verdict run_picture(std::string_view input);

Inputs played_messages();
Inputs played_states();
Inputs played_frames();
Inputs example_scripts();
Inputs sound_files();
Inputs picture_files();

// How an input is laid out, which tells how it is best changed: JSON as JSON, a file's bytes as bytes, since its
// containers and codecs have their own checks that a JSON-minded change would never get past.
enum class InputKind : std::uint8_t { JsonLines, FileBytes };

// Words of the containers and chunks that the file targets' decoders look for, as libFuzzer's dictionary takes them.
std::span<const std::string_view> sound_words();
std::span<const std::string_view> picture_words();

struct Target {
  std::string_view name;
  Verdict (*run)(std::string_view input) = nullptr;
  Inputs (*make_seeds)() = nullptr;  // those too large to keep, or kept elsewhere
  InputKind kind = InputKind::JsonLines;
  // A file target's dictionary; the others' is the words of their seeds.
  std::span<const std::string_view> (*words)() = nullptr;

  // The files in fuzz/corpus/<name>: finds, kept as they were cut down.
  Inputs corpus() const;
  // Those, and the ones made.
  Inputs seeds() const;
};

inline constexpr std::array<Target, 8> kTargets{
    {{"messages", run_messages, played_messages},
     {"state", run_state, played_states},
     {"frame", run_frame, played_frames},
     {"script", run_script, example_scripts},
     {"user_files", run_user_files},
     {"atlas", run_atlas},
     {"sound", run_sound, sound_files, InputKind::FileBytes, sound_words},
     {"picture", run_picture, picture_files, InputKind::FileBytes, picture_words}}};

// The runs of letters and underscores: member names, tags and the stems of ids.
std::set<std::string> words_of(std::string_view text);

}  // namespace fuzz
