#include "client/src/battle_configs.hpp"

#include <gtest/gtest.h>

namespace client::test {
namespace {

using game::types::UnitClass;

TEST(ClassicConfig, BothPlayersBuildTheSameBattle) {
  auto mine = make_classic_config("zed", "ab", 4, 2);
  const auto theirs = make_classic_config("ab", "zed", 2, 4);
  EXPECT_EQ(mine.rng_seed, 97 * 31 + 98);
  EXPECT_EQ(mine.player_party.at(0).unit_class, UnitClass::Fighter);
  EXPECT_EQ(mine.player_party.at(1).name, "You");
  EXPECT_EQ(mine.player_party.at(1).hp, 110);

  std::swap(mine.player_party[0].name, mine.player_party[1].name);
  EXPECT_EQ(mine, theirs);
}

TEST(ClassicConfig, TheSeedCountsCharactersAndIsSentSigned) {
  EXPECT_EQ(make_classic_config("é", "ü", 0, 0).rng_seed, 0xE9);
  // 97 * (31^6 - 1) / 30 is 2869595232, which is beyond the signed range.
  EXPECT_EQ(make_classic_config("aaaaaa", "b", 0, 0).rng_seed, 2869595232LL - (1LL << 32));
}

TEST(ClassicConfig, ACharacterBeyondTheRosterIsTheMaid) {
  EXPECT_EQ(make_unit_for_char("me", "You", 9), make_unit_for_char("me", "You", 0));
}

}  // namespace
}  // namespace client::test
