// The portraits that fade in at the bottom of the screen while a unit is in a transformed state.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "protocol/src/frame.hpp"

namespace client::scenes::battle {

struct PortraitFade {
  std::string unit_id;
  std::string_view key;
  double alpha = 0.0;
};

class PortraitFades {
 public:
  void update(const protocol::ServerFrame& frame, double now);

  // Null when there is none. Of the other units' portraits only the clearest is shown.
  const PortraitFade* own(std::string_view player_id) const;
  const PortraitFade* other(std::string_view player_id) const;

 private:
  std::vector<PortraitFade> fades_;
  double updated_at_ = 0.0;
};

}  // namespace client::scenes::battle
