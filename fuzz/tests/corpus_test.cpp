#include <gtest/gtest.h>

#include "fuzz/src/targets.hpp"

namespace fuzz {
namespace {

class Corpus : public testing::TestWithParam<Target> {};

INSTANTIATE_TEST_SUITE_P(Fuzz, Corpus, testing::ValuesIn(kTargets),
                         [](const auto& it) { return std::string(it.param.name); });

// A crash, a hang or a report of the sanitizers fails this too. A find that no longer reads has stopped guarding its
// fault; but a file's fault lies in its decoder, which the file still reaches when it is then refused.
TEST_P(Corpus, IsReadAndSurvived) {
  const Target& target = GetParam();
  const Inputs finds = target.corpus();
  const Inputs made = target.make_seeds ? target.make_seeds() : Inputs{};
  ASSERT_FALSE(finds.empty() && made.empty());
  for (const std::string& find : finds) {
    const Verdict verdict = target.run(find);
    if (target.kind == InputKind::JsonLines) {
      EXPECT_EQ(verdict, Verdict::Read) << find.substr(0, 2000);
    }
  }
  for (std::size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(target.run(made[i]), Verdict::Read)
        << "seed " << i << ": " << testing::PrintToString(made[i].substr(0, 200));
  }
}

}  // namespace
}  // namespace fuzz
