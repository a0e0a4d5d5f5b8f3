// Which inputs each frame gets: the server's once they have arrived, a prediction until then.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/src/netcode/presses.hpp"
#include "game/src/utils/ordered_map.hpp"

namespace game::netcode {

using Frame = std::int64_t;

// In player order. Each names its frame and player truly, whatever its sender wrote there.
using FrameInputs = std::vector<InputSnapshot>;

class InputTimeline {
 public:
  InputTimeline(std::vector<std::string> players, std::string local_player, Frame first_frame);

  // The first frame that the server has not confirmed.
  Frame confirmed_frame() const { return confirmed_frame_; }
  FrameInputs inputs_for(Frame frame) const;

  // The server's inputs, by player id. A player who is not among them did not act in that frame.
  void confirm(Frame frame, const utils::OrderedMap<InputSnapshot>& inputs);

  void set_local_input(InputSnapshot input);
  // Spends the latest local input on a frame that is about to run for the first time. Its presses wait for their echo
  // for `patience` frames beyond that one.
  void consume_local_input(Frame frame, Frame patience);

  // For a battle that goes on from a state of the server's at `frame`.
  void restart_at(Frame frame);
  void forget_before(Frame frame);
  void forget_all();

 private:
  // The server may apply a press some frames after the prediction did. Until its echo arrives the press moves along
  // with the first unconfirmed frame, so that the move which it started never vanishes from the screen.
  struct AwaitedPress {
    InputSnapshot input;
    Frame frame = 0;
    Frame last_frame = 0;
  };

  std::optional<InputSnapshot> predict_local(Frame frame) const;
  std::optional<InputSnapshot> predict_remote(const std::string& player) const;
  void advance_confirmed();
  void settle_presses(InputSnapshot echo);

  std::vector<std::string> players_;
  std::string local_player_;
  std::map<Frame, FrameInputs> confirmed_;
  Frame confirmed_frame_ = 0;
  std::optional<FrameInputs> last_confirmed_;  // the basis of predictions

  std::optional<InputSnapshot> latest_local_;
  std::map<Frame, InputSnapshot> local_held_;  // without presses
  std::vector<AwaitedPress> awaited_;          // oldest first
};

}  // namespace game::netcode
