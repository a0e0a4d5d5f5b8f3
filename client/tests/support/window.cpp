#include "client/tests/support/window.hpp"

#include <fmt/format.h>
#include <rlgl.h>

#include <algorithm>
#include <cstring>

#include "client/src/gfx/gfx.hpp"
#include "client/src/scenes/battle/environment/proctex.hpp"
#include "client/tests/support/generated_assets.hpp"
#include "client/tests/support/temp_folder.hpp"

void PrintTo(const Color& color, std::ostream* out) {
  *out << fmt::format("rgba({}, {}, {}, {})", color.r, color.g, color.b, color.a);
}

namespace client::test {
namespace {

// Calls `visit` with the index of the first pixel and the length of each row of the area that is on the screen.
void for_each_row(Rect area, const std::function<void(std::size_t, std::size_t)>& visit) {
  const int left = std::clamp(gfx::pixel(area.x), 0, kScreenWidth);
  const int right = std::clamp(gfx::pixel(area.right()), left, kScreenWidth);
  for (int y = std::max(gfx::pixel(area.y), 0); y < std::min(gfx::pixel(area.bottom()), kScreenHeight); ++y) {
    visit(y * kScreenWidth + left, right - left);
  }
}

}  // namespace

Screenshot::Screenshot(Image image) {
  if (image.width != kScreenWidth || image.height != kScreenHeight) throw std::runtime_error("not a whole screen");
  ImageFormat(&image, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
  const auto* first = static_cast<const Color*>(image.data);
  pixels_.assign(first, first + image.width * image.height);
  UnloadImage(image);
}

Screenshot Screenshot::of(const std::function<void()>& draw) {
  BeginDrawing();
  ClearBackground(gfx::kBackground);
  draw();
  rlDrawRenderBatchActive();
  Screenshot shot(LoadImageFromScreen());
  EndDrawing();
  return shot;
}

Screenshot Screenshot::from_file(const std::filesystem::path& file) {
  SetTraceLogLevel(LOG_NONE);
  return Screenshot(LoadImage(file.c_str()));
}

Color Screenshot::at(Vec2 point) const { return pixels_.at(gfx::pixel(point.y) * kScreenWidth + gfx::pixel(point.x)); }

int Screenshot::count(Color color, Rect area) const {
  int found = 0;
  for_each_row(area, [&](std::size_t first, std::size_t length) {
    found += static_cast<int>(std::count(&pixels_[first], &pixels_[first] + length, color));
  });
  return found;
}

int Screenshot::count_differences(const Screenshot& other, Rect area) const {
  int found = 0;
  for_each_row(area, [&](std::size_t first, std::size_t length) {
    if (std::memcmp(&pixels_[first], &other.pixels_[first], length * sizeof(Color)) == 0) return;
    for (std::size_t i = first; i < first + length; ++i) found += pixels_[i] == other.pixels_[i] ? 0 : 1;
  });
  return found;
}

void Screenshot::keep(std::string_view name) const {
  const char* folder = std::getenv("VESKAR_TEST_SHOTS");
  if (!folder) return;
  std::filesystem::create_directories(folder);
  std::vector<Color> pixels = pixels_;
  ExportImage({pixels.data(), kScreenWidth, kScreenHeight, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8},
              fmt::format("{}/{}.png", folder, name).c_str());
}

void WindowTest::SetUpTestSuite() {
  SetTraceLogLevel(LOG_NONE);
  InitWindow(kScreenWidth, kScreenHeight, "Veskar tests");
  if (IsWindowReady()) rlSetClipPlanes(kNearPlane, kFarPlane);
}

void WindowTest::TearDownTestSuite() {
  if (!IsWindowReady()) return;
  gfx::unload();
  scenes::battle::proctex::unload_all();
  CloseWindow();
}

void WindowTest::SetUp() {
  ASSERT_TRUE(IsWindowReady()) << "these tests need a display; try xvfb-run";
  gfx::unload();
}

void WindowTest::load_generated_art() {
  ::testing::internal::CaptureStderr();  // a line for each optional atlas that is left out
  const gfx::GraphicsMode mode = gfx::init(generated_assets().string(), std::nullopt);
  const std::string log = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(mode, gfx::GraphicsMode::Fancy) << log;
}

const std::filesystem::path& generated_assets() {
  static const TempFolder folder;
  if (std::filesystem::is_empty(folder.path())) {
    write_art(folder.path());
    write_sounds(folder.path());
  }
  return folder.path();
}

}  // namespace client::test
