// Which sounds a battle frame makes: those of its events, and those of what changed since the frame before.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "client/src/audio/requests.hpp"
#include "client/src/geometry.hpp"
#include "game/src/utils/ordered_map.hpp"
#include "protocol/src/frame.hpp"

namespace client::audio {

class FrameSfx {
 public:
  // Once for each tick. Sounds fade with their distance from the listener, if there is one.
  void process(AudioCtl& audio, const protocol::ServerFrame& frame, std::optional<Vec2> listener);

 private:
  struct Speaker;

  void sound_changes(const Speaker& speaker, const protocol::ServerFrame& frame) const;
  void sound_campaign_changes(const Speaker& speaker, const protocol::PvpCampaignFrame& campaign) const;
  void remember(const protocol::ServerFrame& frame);

  game::utils::OrderedMap<double> unit_hp_;
  game::utils::OrderedMap<double> fighter_hp_;
  game::utils::OrderedMap<std::optional<game::types::TeamId>> room_owner_;
  std::vector<std::string> respawning_;
  std::vector<std::string> reloading_;
  std::size_t shot_count_ = 0;
  bool primed_ = false;  // there is a frame to compare with
};

}  // namespace client::audio
