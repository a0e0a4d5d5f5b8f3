// Tests that draw. Their suites are named Window..., which ctest runs on a virtual display.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string_view>
#include <vector>

#include "client/src/gfx/color.hpp"

void PrintTo(const Color& color, std::ostream* out);

namespace client::test {

// The whole screen, without alpha.
class Screenshot {
 public:
  // Clears the screen, draws and reads it back.
  static Screenshot of(const std::function<void()>& draw);
  static Screenshot from_file(const std::filesystem::path& file);

  Color at(Vec2 point) const;
  int count(Color color, Rect area = kScreen) const;
  int count_differences(const Screenshot& other, Rect area = kScreen) const;
  // For people to look at: writes `name`.png into the folder that VESKAR_TEST_SHOTS names, if it is set.
  void keep(std::string_view name) const;

 private:
  // Releases the image.
  explicit Screenshot(Image image);

  std::vector<Color> pixels_;
};

// Opens the window for a suite. Every test starts without art.
class WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;

  // The folder of generated_assets.hpp, written once for all tests.
  static void load_generated_art();
};

const std::filesystem::path& generated_assets();

}  // namespace client::test
