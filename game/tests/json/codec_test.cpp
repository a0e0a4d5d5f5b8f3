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

// Levels counted from the outermost array or object; the innermost one holds `inner`.
std::string nested(std::size_t levels, std::string_view open, std::string_view close, std::string_view inner) {
  std::string text;
  for (std::size_t i = 0; i < levels; ++i) text += open;
  text += inner;
  for (std::size_t i = 0; i < levels; ++i) text += close;
  return text;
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
      {R"(["go_to",[1,2],3])", "invalid length 2, expected 1 element in sequence"},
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

TEST(Codec, AnIntegerBeyond64BitsIsAFloatWhereverAnIntegerIsNotWanted) {
  expect_cases<Value>({{R"(["\"100000000000000000000",18446744073709551615,100000000000000000000,)"
                        R"(-100000000000000000000,0.100000000000000000000])",
                        R"(["\"100000000000000000000",18446744073709551615,1e+20,-1e+20,0.1])"}});
  expect_cases<Sample>({
      {R"({"count":1,"slot":99999999999999999999})", R"({"count":1,"slot":1e+20,"side":"right"})"},
      {R"({"count":99999999999999999999})", "invalid value: integer `99999999999999999999`, expected u8"},
      {R"({"count":1,"side":100000000000000000000})",
       "invalid type: integer `100000000000000000000`, expected string or map"},
  });
  expect_cases<std::uint32_t>(
      {{"99999999999999999999", "invalid value: integer `99999999999999999999`, expected u32"}});
  expect_cases<std::uint64_t>(
      {{"100000000000000000000", "invalid value: integer `100000000000000000000`, expected u64"}});
  expect_cases<std::int64_t>(
      {{"-99999999999999999999", "invalid value: integer `-99999999999999999999`, expected i64"}});
}

// 99999999999999999999 and 100000000000000000000 both read as the float 1e20: each is named only where it stands.
TEST(Codec, AnIntegerBeyond64BitsIsNamedOnlyWhereItStands) {
  expect_cases<Sample>({
      {R"({"slot":99999999999999999999,"count":1e20})", "invalid type: floating point `1e+20`, expected u8"},
      {R"({"count":1e20,"slot":99999999999999999999})", "invalid type: floating point `1e+20`, expected u8"},
      {R"({"other":["],[{,",{"a":[]}],"slot":99999999999999999999,"count":1e20})",
       "invalid type: floating point `1e+20`, expected u8"},
      {R"({"other":["],[{,",{"a":[]}],"count":100000000000000000000})",
       "invalid value: integer `100000000000000000000`, expected u8"},
      {R"({"slot":99999999999999999999,"count":100000000000000000000})",
       "invalid value: integer `100000000000000000000`, expected u8"},
      {R"([100000000000000000000,99999999999999999999])",
       "invalid value: integer `100000000000000000000`, expected u8"},
  });
  expect_cases<std::vector<Sample>>({
      {R"([{"count":1,"slot":99999999999999999999},{"slot":1e20,"count":100000000000000000000}])",
       "invalid value: integer `100000000000000000000`, expected u8"},
      {R"([{"count":1,"slot":99999999999999999999,"scores":{"a":1}},{"count":1,"scores":{"b":1e20}}])",
       "invalid type: floating point `1e+20`, expected i32"},
  });
  expect_cases<Sample>({{R"({"count":1,"slot":1e20,"scores":{"b":1e20,"b":99999999999999999999,"a":1}})",
                         "invalid value: integer `99999999999999999999`, expected i32"}},
                       Origin::Inbound);
  expect_cases<Order>({{R"({"place":[1e20,0],"type":100000000000000000000})",
                        "invalid type: integer `100000000000000000000`, expected variant identifier"},
                       {R"({"place":[99999999999999999999,0],"type":1e20})",
                        "invalid type: floating point `1e+20`, expected variant identifier"}});
}

TEST(Codec, ANumberBeyondTheRangeOfADoubleIsNamedAndTheRestOfTheGrammarStillCounts) {
  for (const auto& [text, number] : {std::pair{"[1e400]", "1e400"},
                                     {R"({"a":[2,-1.7976931348623159e308]})", "-1.7976931348623159e308"},
                                     {"[1,100000000000000000000,1E+999,2e999]", "1E+999"}}) {
    const auto value = read<Value>(text);
    ASSERT_FALSE(value) << text;
    EXPECT_EQ(value.error().kind, Error::Kind::WrongShape) << text;
    EXPECT_EQ(value.error().message,
              fmt::format("invalid value: number `{}`, expected a number within the range of f64", number));
  }
  for (const char* text : {"[1e400,01]", "[1e400", "[1e400.5]"}) {
    const auto value = read<Value>(text);
    ASSERT_FALSE(value) << text;
    EXPECT_EQ(value.error().kind, Error::Kind::NotJson) << text;
  }
  expect_cases<Value>({{R"([1e-400,"1e400",1.7976931348623157e308])", R"([0.0,"1e400",1.7976931348623157e+308])"}});
}

TEST(Codec, StringsEscapeOnlyQuotesBackslashesAndControls) {
  EXPECT_EQ(write(std::string("a\"\\/\n\x1f\xc3\xa9")), "\"a\\\"\\\\/\\n\\u001f\xc3\xa9\"");
}

TEST(Codec, HostileTextsGiveAnErrorOrAValue) {
  for (const std::string& text : {std::string(), std::string(R"({"count":)"), std::string("\"\xff\""),
                                  nested(100'000, "[", "]", "1"), nested(1'000'000, "[", "]", "1")}) {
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

TEST(Codec, ReadsOneHundredAndTwentySevenLevelsAndRefusesTheNextEvenWhenItIsEmpty) {
  const auto levels_read = [](std::size_t levels, std::string_view innermost) {
    const std::string member = fmt::format(R"({{"count":1,"other":{}}})", nested(levels - 2, "[", "]", innermost));
    return std::pair(read<Value>(nested(levels - 1, "[", "]", innermost)).has_value(),
                     read<Sample>(member).has_value());
  };
  EXPECT_EQ(levels_read(127, "[1]"), std::pair(true, true));
  EXPECT_EQ(levels_read(127, "{}"), std::pair(true, true));
  EXPECT_EQ(levels_read(128, "[1]"), std::pair(false, false));
  EXPECT_EQ(levels_read(128, "[]"), std::pair(false, false));
  EXPECT_EQ(levels_read(128, "{}"), std::pair(false, false));
  EXPECT_FALSE(read<Value>(nested(127, R"({"a":)", "}", "{}")));
  EXPECT_TRUE(read<Value>(nested(126, R"({"a":)", "}", "{}")));

  const auto refused = read<Value>(nested(127, "[", "]", "[]"));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, Error::Kind::NotJson);
}

TEST(Codec, EmbeddedMembersAreLookedAtAfterTheRecordsOwn) {
  expect_cases<Outer>({
      {R"({"count":"x"})", "missing field `id`"},
      {R"({"count":1,"count":2})", "missing field `id`"},
      {R"({"count":"x","id":5})", "invalid type: integer `5`, expected a string"},
      {R"({"count":"x","id":"a"})", R"(invalid type: string "x", expected u8)"},
      {R"({"id":"a","count":1,"count":2})", "duplicate field `count`"},
      {R"({"id":"a","slot":1})", "missing field `count`"},
      {R"({"slot":1,"id":"a","flag":true,"count":4,"x":[]})",
       R"({"id":"a","count":4,"slot":1.0,"side":"right","flag":true})"},
  });
  expect_cases<Outer>({{R"({"count":"bad","id":"a","count":2})", R"({"id":"a","count":2,"slot":null,"side":"right"})"}},
                      Origin::Inbound);
}

}  // namespace
}  // namespace game::json
