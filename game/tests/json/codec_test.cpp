#include <fmt/format.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>

#include "game/src/json/value.hpp"

namespace game::json {
namespace {

enum class Side : std::uint8_t { Left, Right };
constexpr auto enum_names(Side) { return names("left", "right"); }

struct Sample {
  std::uint8_t count = 0;
  std::optional<double> slot;
  Side side = Side::Right;
  std::optional<bool> flag;
  utils::OrderedMap<int> scores;

  bool operator==(const Sample&) const = default;
  static void describe(auto& table) {
    table.record("Sample");
    table.required("count", &Sample::count);
    table.optional_slot("slot", &Sample::slot);
    table.defaulted("side", &Sample::side);
    table.optional("flag", &Sample::flag, Omit::WhenNone);
    table.defaulted("scores", &Sample::scores, Omit::WhenEmpty);
  }
};

struct Outer {
  std::string id;
  Sample inner;

  static void describe(auto& table) {
    table.record("Outer");
    table.keep_map_order();
    table.required("id", &Outer::id);
    table.embedded(&Outer::inner);
  }
};

struct Stop {
  static constexpr std::string_view kTag = "stop";
};
struct GoTo {
  static constexpr std::string_view kTag = "go_to";
  std::pair<double, std::int8_t> place;
  static void describe(auto& table) { table.required("place", &GoTo::place); }
};
struct Say {
  static constexpr std::string_view kTag = "say";
  std::string value;
};
struct Order : Union<Stop, GoTo> {
  using Union::Union;
  static constexpr UnionForm kForm{"Order", Tagging::TypeOrIndex};
};
struct Message : Union<Stop, GoTo> {
  using Union::Union;
  static constexpr UnionForm kForm{"Message"};
};
struct Keyed : Union<Stop, GoTo, Say> {
  using Union::Union;
  static constexpr UnionForm kForm{"Keyed", Tagging::OneMember};
};
struct Either : Union<Sample, Value> {
  using Union::Union;
  static constexpr UnionForm kForm{"Either", Tagging::Untagged};
};

// The text as it is written back, or the error.
template <class T>
std::string reread(std::string_view text, Origin origin = Origin::Direct) {
  const auto value = read<T>(text, origin);
  return value ? write(*value) : value.error().message;
}

using Cases = std::initializer_list<std::pair<std::string_view, std::string_view>>;

template <class T>
void expect_cases(Cases cases, Origin origin = Origin::Direct) {
  for (const auto& [text, expected] : cases) EXPECT_EQ(reread<T>(text, origin), expected) << text;
}

TEST(Codec, RecordsReadFromObjectsAndArraysAndWriteByEachMembersRule) {
  expect_cases<Sample>({
      {R"({"other":[1],"count":3})", R"({"count":3,"slot":null,"side":"right"})"},
      {R"({"flag":false,"side":{"left":{}},"slot":2,"count":0})",
       R"({"count":0,"slot":2.0,"side":"left","flag":false})"},
      {R"([255,null,{"left":null},null,{"b":1,"a":2,"b":3}])",
       R"({"count":255,"slot":null,"side":"left","scores":{"b":3,"a":2}})"},
      {"[1,0.5]", R"({"count":1,"slot":0.5,"side":"right"})"},
  });
}

TEST(Codec, ErrorsNameWhatWasFoundAndWhatWasWanted) {
  expect_cases<Sample>({
      {"{}", "missing field `count`"},
      {R"({"count":1,"count":1})", "duplicate field `count`"},
      {R"({"count":3.0})", "invalid type: floating point `3.0`, expected u8"},
      {R"({"count":256})", "invalid value: integer `256`, expected u8"},
      {R"({"count":-1})", "invalid value: integer `-1`, expected u8"},
      {R"({"slot":"x"})", R"(invalid type: string "x", expected f64)"},
      {R"({"side":"Left"})", "unknown variant `Left`, expected `left` or `right`"},
      {R"({"side":0})", "invalid type: integer `0`, expected string or map"},
      {R"({"side":{}})", "invalid value: map, expected map with a single key"},
      {R"({"scores":null})", "invalid type: unit value, expected a map"},
      {"true", "invalid type: boolean `true`, expected struct Sample"},
      {"[1]", "invalid length 1, expected struct Sample with 5 elements"},
      {R"([1,null,"left",null,{},0,0])", "invalid length 7, expected 5 elements in sequence"},
  });
}

TEST(Codec, InboundTextsTakeTheLastMemberAndSortMapsUnlessTheRecordKeepsOrder) {
  expect_cases<Sample>({{R"({"count":"bad","scores":{"b":1,"a":2},"count":2})",
                         R"({"count":2,"slot":null,"side":"right","scores":{"a":2,"b":1}})"},
                        {R"({"count":2,"count":null})", "invalid type: unit value, expected u8"}},
                       Origin::Inbound);
  expect_cases<Outer>({{R"({"scores":{"b":1,"a":2},"count":1,"id":"x"})",
                        R"({"id":"x","count":1,"slot":null,"side":"right","scores":{"b":1,"a":2}})"},
                       {R"(["x",1,null])", "invalid type: sequence, expected struct Outer"}},
                      Origin::Inbound);
}

TEST(Codec, UnionsFollowTheirTagging) {
  expect_cases<Order>({
      {R"({"place":[1,-128],"type":"go_to"})", R"({"type":"go_to","place":[1.0,-128]})"},
      {R"([1,[0.5,2]])", R"({"type":"go_to","place":[0.5,2]})"},
      {R"({"type":0,"place":7})", R"({"type":"stop"})"},
      {R"({"type":2})", "invalid value: integer `2`, expected variant index 0 <= i < 2"},
      {"[]", "missing field `type`"},
      {R"(["go_to"])", "invalid length 0, expected struct variant Order::GoTo with 1 element"},
      {R"(["go_to",[1]])", "invalid length 1, expected a tuple of size 2"},
      {R"(["go_to",[1,128]])", "invalid value: integer `128`, expected i8"},
      {R"("stop")", R"(invalid type: string "stop", expected internally tagged enum Order)"},
  });
  expect_cases<Message>({{R"({"type":0})", "invalid type: integer `0`, expected variant identifier"}});
  expect_cases<Keyed>({
      {R"({"stop":null})", R"("stop")"},
      {R"({"say":"hi"})", R"({"say":"hi"})"},
      {R"({"go_to":{"place":[1,2]}})", R"({"go_to":{"place":[1.0,2]}})"},
      {R"({"run":1})", "unknown variant `run`, expected one of `stop`, `go_to`, `say`"},
  });
  expect_cases<Either>({
      {R"({"count":1})", R"({"count":1,"slot":null,"side":"right"})"},
      {R"({"z":[1,-2,3.0,null],"count":true})", R"({"count":true,"z":[1,-2,3.0,null]})"},
  });
}

TEST(Codec, EveryFiniteDoubleSurvivesBitForBit) {
  std::mt19937_64 bits(1);
  for (int i = 0; i < 20'000; ++i) {
    const auto value = std::bit_cast<double>(bits());
    if (!std::isfinite(value)) continue;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(read<double>(write(value)).value()), std::bit_cast<std::uint64_t>(value));
  }
  EXPECT_EQ(write(std::vector{12.0, -0.0, 0.1, 100000.0, std::nan(""), HUGE_VAL}),
            "[12.0,-0.0,0.1,100000.0,null,null]");
}

TEST(Codec, AnIntegerBeyond64BitsIsAFloat) {
  expect_cases<Value>({{R"(["\"100000000000000000000",18446744073709551615,100000000000000000000,)"
                        R"(-100000000000000000000,0.100000000000000000000])",
                        R"(["\"100000000000000000000",18446744073709551615,1e+20,-1e+20,0.1])"}});
  expect_cases<std::uint64_t>({{"100000000000000000000", "invalid type: floating point `1e+20`, expected u64"}});
}

TEST(Codec, StringsEscapeOnlyQuotesBackslashesAndControls) {
  EXPECT_EQ(write(std::string("a\"\\/\n\x1f\xc3\xa9")), "\"a\\\"\\\\/\\n\\u001f\xc3\xa9\"");
}

TEST(Codec, HostileTextsGiveAnErrorOrAValue) {
  const auto nested = [](std::size_t depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); };
  EXPECT_TRUE(read<Value>(nested(127)));
  for (const std::string& text : {std::string(), std::string(R"({"count":)"), std::string("\"\xff\""), nested(128),
                                  nested(100'000), nested(1'000'000)}) {
    const auto value = read<Value>(text);
    ASSERT_FALSE(value);
    EXPECT_EQ(value.error().kind, Error::Kind::NotJson);
  }

  std::string many_keys = R"({"count":1,"scores":{"last":0)";
  for (int i = 0; i < 100'000; ++i) many_keys += fmt::format(R"(,"{}":{})", i, i);
  const auto sample = read<Sample>(many_keys + "}}");
  ASSERT_TRUE(sample);
  EXPECT_EQ(sample->scores.size(), 100'001U);
  EXPECT_EQ(sample->scores.begin()->first, "last");
}

}  // namespace
}  // namespace game::json
