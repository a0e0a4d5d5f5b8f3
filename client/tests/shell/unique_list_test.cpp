#include "client/src/unique_list.hpp"

#include <gmock/gmock.h>

#include <fmt/format.h>

#include <array>
#include <memory>

namespace client::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// Too long to sit inside a string object: a key left viewing a list that is gone views freed memory.
std::string id(int number) { return fmt::format("a-player-of-the-room-{}", number); }

TEST(UniqueList, KeepsTheFirstArrivalOrderAndComesBackToTheEndAfterLeaving) {
  UniqueList<std::string> list{"ann", "bob", "ann", "cat"};
  EXPECT_FALSE(list.add("bob"));
  EXPECT_TRUE(list.erase("ann"));
  EXPECT_FALSE(list.erase("ann"));
  EXPECT_TRUE(list.add("ann"));
  EXPECT_THAT(list, ElementsAre("bob", "cat", "ann"));
  EXPECT_EQ(list.front(), "bob");
  EXPECT_EQ(list.size(), 3U);
  EXPECT_TRUE(list.contains("cat"));
  EXPECT_FALSE(list.contains("dan"));
}

TEST(UniqueList, ManyLeavingKeepTheOrderOfTheRest) {
  UniqueList<std::string> list;
  for (int number = 0; number < 1000; ++number) list.add(id(number));
  std::vector<std::string> left;
  for (int number = 0; number < 1000; ++number) {
    if (number % 7 == 3) {
      left.push_back(id(number));
    } else {
      ASSERT_TRUE(list.erase(id(number)));
    }
  }
  EXPECT_THAT(list, ElementsAreArray(left));
  EXPECT_EQ(list.size(), left.size());
  for (int number = 0; number < 1000; ++number) EXPECT_EQ(list.contains(id(number)), number % 7 == 3) << number;
  ASSERT_TRUE(list.erase(left.front()));
  EXPECT_EQ(list.front(), left[1]);
}

TEST(UniqueList, ACopyFindsItsOwnItemsOnceTheOriginalIsGone) {
  auto original = std::make_unique<UniqueList<std::string>>();
  for (int number = 0; number < 100; ++number) original->add(id(number));
  original->erase(id(0));
  UniqueList<std::string> copy = *original;
  UniqueList<std::string> assigned{"someone"};
  assigned = *original;
  const UniqueList<std::string> moved = std::move(*original);
  original.reset();

  for (const UniqueList<std::string>* list : std::array<const UniqueList<std::string>*, 3>{&copy, &assigned, &moved}) {
    EXPECT_EQ(list->size(), 99U);
    EXPECT_TRUE(list->contains(id(99)));
    EXPECT_FALSE(list->contains(id(0)));
    EXPECT_EQ(list->front(), id(1));
  }
  EXPECT_FALSE(copy.add(id(50)));
  EXPECT_TRUE(copy.erase(id(50)));
  EXPECT_EQ(copy, copy);
  EXPECT_FALSE(copy == moved);
  EXPECT_TRUE(assigned == moved);
}

}  // namespace
}  // namespace client::test
