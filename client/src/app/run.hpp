// The two main loops.
#pragma once

#include "client/src/app/options.hpp"
#include "client/src/input/script.hpp"

namespace client {

// Updates of exactly one tick each, in real time, with no window and no sound.
Outcome run_headless(const Options& options, ScriptInput script);
// The script steers while the player does not.
Outcome run_windowed(const Options& options, std::optional<ScriptInput> script);

}  // namespace client
