// Offline practice: a battle against the training dummy, simulated here and shown like any other.
#pragma once

#include <memory>

#include "client/src/sources/frame_feed.hpp"
#include "client/src/sources/practice.hpp"
#include "game/src/types/net_input.hpp"
#include "protocol/src/server.hpp"

namespace client {

class LocalFrameSource {
 public:
  // `character` is a roster index.
  LocalFrameSource(std::string player_id, std::size_t character, PracticeLayout layout = PracticeLayout::OpenArena);
  LocalFrameSource(LocalFrameSource&&) noexcept;
  LocalFrameSource& operator=(LocalFrameSource&&) noexcept;
  ~LocalFrameSource();

  void handle_server_message(const protocol::ServerMessage&) {}
  // Held controls last until the next input; each press is used by exactly one tick.
  void on_local_input(const game::types::InputSnapshot& input);
  void update(double dt_ms);

  const protocol::ServerFrame* render_frame() const { return feed_.current(); }
  const protocol::ServerFrame* current_frame() const { return feed_.current(); }
  std::vector<protocol::ServerFrame> take_buffered_frames() { return feed_.take_buffered(); }
  const protocol::ArenaState* arena() const { return &arena_; }

  std::size_t character() const { return character_; }
  bool paused() const { return paused_; }
  // Resuming forgets the time gathered toward the next tick.
  void set_paused(bool paused);

  // Starts again with the same character, dummy mode and build.
  void practice_reset();
  game::types::DummyMode dummy_mode() const;
  void set_dummy_mode(game::types::DummyMode mode);
  void fill_meters();
  void break_vampire_form();

  // Null for the stock character.
  const game::types::SkillBuild* skill_build() const;
  // Whether the node is now on. Nothing costs anything in practice.
  bool toggle_skill_node(std::string_view node_id);
  void reset_skill_build();

 private:
  struct Practice;

  void start(game::types::DummyMode dummy_mode, std::optional<game::types::SkillBuild> build);
  void tick();

  std::string player_id_;
  std::size_t character_ = 0;
  PracticeLayout layout_;
  std::unique_ptr<Practice> practice_;
  FrameFeed feed_;
  protocol::ArenaState arena_;
  bool paused_ = false;
  double accumulator_ms_ = 0.0;
};

}  // namespace client
