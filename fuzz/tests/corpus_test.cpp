#include <gtest/gtest.h>

#include "fuzz/src/targets.hpp"

namespace fuzz {
namespace {

class Corpus : public testing::TestWithParam<Target> {};

INSTANTIATE_TEST_SUITE_P(Fuzz, Corpus, testing::ValuesIn(kTargets),
                         [](const auto& it) { return std::string(it.param.name); });

// A crash, a hang or a report of the sanitizers fails this too. A find that no longer reads has stopped guarding its
// fault.
TEST_P(Corpus, IsReadAndSurvived) {
  const Inputs seeds = GetParam().seeds();
  ASSERT_FALSE(seeds.empty());
  for (const std::string& seed : seeds) EXPECT_EQ(GetParam().run(seed), Verdict::Read) << seed.substr(0, 2000);
}

}  // namespace
}  // namespace fuzz
