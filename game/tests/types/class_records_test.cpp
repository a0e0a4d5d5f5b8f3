// The wire texts of the class records in which some zeros are left out and others are not.
#include <gtest/gtest.h>

#include "game/src/json/codec.hpp"
#include "game/src/types/class_state/heiress.hpp"
#include "game/src/types/class_state/star.hpp"
#include "game/src/types/class_state/vampire.hpp"
#include "game/src/types/class_state/witch.hpp"

namespace game::types {
namespace {

template <class Record>
void expect_travels_as(const Record& record, std::string_view text) {
  EXPECT_EQ(json::write(record), text);
  EXPECT_TRUE(json::read<Record>(text) == record) << text;
}

TEST(ClassRecords, TravelInTheServersForm) {
  expect_travels_as(VampireFormState{}, "{}");
  expect_travels_as(VampireRekka{.next_swing = 3, .charged = true},
                    R"({"nextSwing":3,"charged":true,"readyInMs":0.0,"windowMs":0.0})");
  expect_travels_as(WitchPanties{.targets = {{.radius = 38.0}}, .fire_timer_ms = -16.0},
                    R"({"targets":[{"x":0.0,"y":0.0,"alive":false,"radius":38.0}],"remainingMs":0.0,)"
                    R"("fireTimerMs":-16.0})");
  expect_travels_as(HeiressEyeBeam{.hit_cooldowns = {{"p2", 250.0}}},
                    R"({"elapsedMs":0.0,"angle":0.0,"seed":0,"hitCooldowns":{"p2":250.0}})");
  expect_travels_as(StarLastAction{.kind = "super"}, R"({"kind":"super","tag":""})");
}

}  // namespace
}  // namespace game::types
