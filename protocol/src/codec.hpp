// For the files that compile a message family: the tables of the simulation state are compiled once, in codec.cpp.
#pragma once

#include "game/src/json/codec.hpp"
#include "protocol/src/wire.hpp"

template <>
struct game::json::Form<protocol::SharedState> {
  static void read(const Source& source, protocol::SharedState& state);
  static void write(std::string& text, const protocol::SharedState& state);
};
