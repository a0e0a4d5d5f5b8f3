// The walk of an MPEG audio file's frames: the runs of frames that chain from one header to the next, and the look
// for the next run past whatever lies between them. It gives the frames one at a time, each saying whether a stream of
// its own begins with it, and bounds what one read of them may cost. It decodes nothing. What it is made of stands
// apart: the header (mpeg_header.hpp), where a free-format frame ends (mpeg_free_format.hpp), what a run must chain
// (mpeg_run_rules.hpp), what a read may spend (mpeg_budget.hpp) and the tags passed (tags_passed.hpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "client/src/audio/mpeg_budget.hpp"
#include "client/src/audio/mpeg_header.hpp"
#include "client/src/audio/mpeg_run_rules.hpp"
#include "client/src/audio/tags_passed.hpp"

namespace client::audio::mpeg {

// A frame as the walk gives it. libmpg123 keeps the length that it finds for the first free-format frames it is fed,
// and decodes every later free-format frame at that length, so a stream whose free-format frames have a length of
// their own, as in files joined end to end, must be decoded from a decoder opened anew, which loses nothing: the
// frames of one stream never point back into another. So must one that frames of a bit rate come before, which
// libmpg123 fed on from them decodes in part or not at all, and one that begins inside a frame that it cuts short,
// which is not given: its last bytes are those of the file joined there.
struct Frame {
  std::string_view bytes;
  bool begins_stream = false;
  std::size_t free_length = 0;  // of the stream's free-format frames, without padding; 0 where they say their bit rate
};

// The frames of the MPEG audio in `bytes`, from the first run of frames within 64 kB of where they are due on: runs of
// frames that chain from one header to the next, and past what lies between runs, tags, zero bytes, junk or damage,
// the next run, which chains as many headers as where it is found asks (mpeg_run_rules.hpp).
class FrameWalk {
 public:
  // None where no run begins within 64 kB of `due`: the bytes are not MPEG audio. The bytes must outlive the walk.
  static std::optional<FrameWalk> open(std::string_view bytes, std::size_t due);

  // Those of the first run, which the whole file is to be given in.
  std::uint32_t rate() const { return first_.run.first.rate; }
  std::uint32_t channels() const { return first_.run.first.channels; }
  // The length of the first run's free-format frames, without padding; 0 where they say their bit rate.
  std::size_t first_free_length() const { return first_.run.free_length; }

  // The next frame; none where `budget` ends the looking, short of the end of the bytes, or at their end.
  std::optional<Frame> next(Budget& budget);
  bool at_end() const { return at_ >= bytes_.size(); }

  // Back to the first frame.
  void rewind();

 private:
  explicit FrameWalk(std::string_view bytes) : bytes_(bytes) {}

  std::optional<Frame> next_in_cut_header(Budget& budget);
  std::optional<Frame> next_in_run(Budget& budget);
  bool last_of_run(const Header& header, std::size_t length, std::size_t end, Budget& budget) const;
  std::optional<Frame> first_after_last(const Header& header, std::size_t end, Budget& budget);
  std::optional<RunAt> run_in_last_frame(std::size_t end, Budget& budget);
  bool pass_tags(Budget& budget);
  bool header_of_kind_in_frame(const Header& header, std::size_t end, Budget& budget) const;
  std::optional<RunAt> search(std::size_t& at, std::size_t until, Ground first, Ground rest, Budget& budget,
                              std::size_t first_until = 0) const;
  std::optional<Run> run_at(std::size_t at, const Header& header, Ground ground, Budget& budget,
                            Broken* broken = nullptr) const;
  bool taken(std::size_t at, const Run& run, int headers, Ground ground, Budget& budget, Broken* broken) const;
  bool joined_where_broken(const Broken& at_break, bool past_end, Budget& budget) const;
  bool joined_at(std::size_t at, Budget& budget) const;
  bool file_joined_in_frame(std::size_t at, std::size_t end, Budget& budget) const;
  TagLook tag_in_frame(std::size_t from, std::size_t until, Budget& budget) const;
  bool frame_of_run_at(std::size_t at) const;
  Frame take_first_frame(const RunAt& found, Ground ground, Budget& budget);
  Frame advance(std::size_t length, Budget& budget);

  std::string_view bytes_;
  RunAt first_;
  std::size_t at_ = 0;      // where the walk goes on
  std::optional<Run> run_;  // that `at_` is within; none while a run is looked for
  // Where the last run ended, past the tags and padding there; none while a run goes on, or before any ended.
  std::optional<std::size_t> run_ended_at_;
  // Where the look for a run inside the frame at `at_`, the last of its run, goes on, where the budget of a read ended
  // it; none while no such look is left off.
  std::optional<std::size_t> last_frame_look_at_;
  // Where the look for a tag inside that frame left off, or the tag it found.
  std::optional<TagLook> last_frame_tag_;
  // The run ended where a tag begins inside its last frame, which was cut short there and not given, or where a tag or
  // padding begins in the first bytes of a header cut short: a run past the tags, or a few bytes on, is taken as inside
  // a cut frame. Kept until the next run is taken.
  bool ended_at_cut_ = false;
  // The first header of the run that began the stream that the frames given since belong to, and the length of its
  // free-format frames, as libmpg123 has found it; 0 where its frames say their bit rate.
  Header stream_kind_;
  std::size_t stream_free_length_ = 0;
  // The looks that the check of a header makes, for what ends a file and for a tag inside a frame, that a read's budget
  // ended, to go on from where they left off when the header is checked again in the next read, and once concluded,
  // what they found, as the checks of the next headers ask for the same. What the bytes hold never changes, so none is
  // ever wrong; they are dropped where a run begins and at a rewind, as each took a read and they add up where none
  // begins.
  struct KeptTagLook {
    std::size_t from = 0;
    TagLook look;
  };
  mutable std::vector<EndLook> end_looks_;
  mutable std::vector<KeptTagLook> tag_looks_;
};

}  // namespace client::audio::mpeg
