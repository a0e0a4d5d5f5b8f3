// Everything that the client reads from outside, each as a function that takes any bytes and uses them as the client
// would. None may crash or hang. An input is JSON texts, one to a line. See docs/testing.md.
#pragma once

#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// Whether the readers took all of an input. Refusing one is no fault, but a refused seed explores nothing.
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

Inputs played_messages();
Inputs played_states();
Inputs played_frames();
Inputs example_scripts();

struct Target {
  std::string_view name;
  Verdict (*run)(std::string_view input) = nullptr;
  Inputs (*make_seeds)() = nullptr;  // those too large to keep, or kept elsewhere

  // Those, and the files in fuzz/corpus/<name>.
  Inputs seeds() const;
};

inline constexpr std::array<Target, 6> kTargets{{{"messages", run_messages, played_messages},
                                                 {"state", run_state, played_states},
                                                 {"frame", run_frame, played_frames},
                                                 {"script", run_script, example_scripts},
                                                 {"user_files", run_user_files},
                                                 {"atlas", run_atlas}}};

// The runs of letters and underscores: member names, tags and the stems of ids.
std::set<std::string> words_of(std::string_view text);

}  // namespace fuzz
