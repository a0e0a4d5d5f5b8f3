// The animations found in the sprite atlases. Nobody declares them: frame i of "witch_idle" is the atlas frame
// "witch_idle_i", and the name decides how it plays.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace client::gfx {

struct FrameName {
  std::string_view animation;
  std::uint64_t index = 0;

  bool operator==(const FrameName&) const = default;
};

// None for a name that does not end in "_" and a number.
std::optional<FrameName> split_frame_name(std::string_view name);

struct Playback {
  bool loops = false;  // otherwise it stops on its last frame
  double fps = 0.0;

  bool operator==(const Playback&) const = default;
};

Playback playback_policy(std::string_view animation);

// Each frame's share of the whole; empty for an animation whose frames last equally long.
std::span<const double> pose_weights(std::string_view animation, std::uint64_t frames);

struct AnimInfo {
  std::string atlas;
  std::uint64_t frames = 1;  // the highest index + 1; there may be holes
  double fps = 0.0;
  bool loops = false;
};

class Catalog {
 public:
  // Call for every frame of every atlas, in load order: a later atlas takes an animation over.
  void add_frame(std::string_view atlas, std::string_view frame_name);

  // Null, or none, for an animation that no atlas holds.
  const AnimInfo* find(std::string_view animation) const;
  std::optional<std::uint64_t> frame_at_time(std::string_view animation, double time_ms) const;
  std::optional<std::uint64_t> frame_at_progress(std::string_view animation, double progress) const;

  std::size_t size() const { return animations_.size(); }

 private:
  std::map<std::string, AnimInfo, std::less<>> animations_;
};

}  // namespace client::gfx
