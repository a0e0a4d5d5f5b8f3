#include <gtest/gtest.h>

#include "game/src/json/tag.hpp"

namespace game::json {
namespace {

TEST(StringMember, IsFoundWhateverTheRestOfTheObjectHolds) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {R"({"type":"pong","t":1e400})", "pong"},
      {R"( {"t":-1e400,"x":[1e999,{"type":"frame"}],"type":"pong"})", "pong"},
      {R"({"type":"frame","type":"p\u006fng"})", "pong"},
      {R"({"type":"pong","type":5})", std::nullopt},
      {R"({"kind":"pong"})", std::nullopt},
      {R"(["pong",1])", std::nullopt},
      {R"("pong")", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(string_member(text, "type"), expected) << text;
}

}  // namespace
}  // namespace game::json
