#include "client/src/audio/mpeg_walk.hpp"

#include <algorithm>
#include <vector>

#include "client/src/audio/file_bytes.hpp"
#include "client/src/audio/mpeg.hpp"
#include "client/src/audio/mpeg_free_format.hpp"
#include "client/src/audio/tags_passed.hpp"

namespace client::audio {
namespace mpeg {

std::optional<FrameWalk> FrameWalk::open(std::string_view bytes, std::size_t due) {
  constexpr std::size_t kSearchedBytes = std::size_t{64} << 10U;
  FrameWalk walk(bytes);
  // One read, in which each look goes on to its end.
  Budget budget{.resumable = false};
  std::size_t at = due;
  const auto first = walk.search(at, std::min(bytes.size(), due + kSearchedBytes), Ground::Due, Ground::Start, budget);
  if (!first) return std::nullopt;
  walk.first_ = *first;
  walk.rewind();
  // The first frame given is the file's first: a run that begins inside the first run's last frame cuts it short.
  Budget first_frame{.resumable = false};
  if (const auto frame = walk.next(first_frame); frame && frame->bytes.data() != bytes.data() + first->at) {
    walk.first_ = {.at = static_cast<std::size_t>(frame->bytes.data() - bytes.data()), .run = *walk.run_};
  }
  walk.rewind();
  return walk;
}

void FrameWalk::rewind() {
  at_ = first_.at;
  run_ = first_.run;
  run_ended_at_.reset();
  last_frame_look_at_.reset();
  last_frame_tag_.reset();
  ended_at_cut_ = false;
  end_looks_.clear();
  tag_looks_.clear();
  stream_kind_ = first_.run.first;
  stream_free_length_ = first_.run.free_length;
}

std::optional<Frame> FrameWalk::next(Budget& budget) {
  if (run_) {
    if (auto frame = next_in_run(budget)) return frame;
    if (last_frame_look_at_) return std::nullopt;
    run_.reset();
    run_ended_at_ = at_;
  }
  // Where a run ended, past the tags and padding there, and past the tags and padding that begin in the first bytes of
  // a header cut short there, where the run did not end at a cut already.
  while (at_ == run_ended_at_) {
    if (!pass_tags(budget)) return std::nullopt;
    const Ground ground = ended_at_cut_ ? Ground::InCutFrame : Ground::RunEnd;
    if (const auto header = header_at(bytes_, at_)) {
      budget.check();
      if (auto run = run_at(at_, *header, ground, budget))
        return take_first_frame({.at = at_, .run = *run}, ground, budget);
    }
    if (byte_at(bytes_, at_) != 0xFF || ended_at_cut_) break;
    if (auto frame = next_in_cut_header(budget)) return frame;
    if (!ended_at_cut_) break;
  }
  // Then the bytes are junk, but for the few after where the run ended, whatever they are, where a run is taken as
  // where a run ends. The look may go on in later reads: where the run ended says how far those bytes reach.
  const Ground near = ended_at_cut_ ? Ground::InCutFrame : Ground::RunEnd;
  const std::size_t junk_from = run_ended_at_.value_or(0) + kStrayBytesAtRunEnd + 1;
  if (auto found = search(at_, bytes_.size(), at_ < junk_from ? near : Ground::Junk, Ground::Junk, budget, junk_from))
    return take_first_frame(*found, found->at < junk_from ? near : Ground::Junk, budget);
  return std::nullopt;
}

// The first bytes of a header at `at_`, cut short there, as where a file cut inside a frame's header is joined to
// another: a run that begins within them begins as inside a cut frame, and its first frame is given; where a tag of
// any kind or padding begins within them first, the walk goes on past it as where a run ended inside a cut frame.
std::optional<Frame> FrameWalk::next_in_cut_header(Budget& budget) {
  std::size_t from = at_ + 1;
  const std::size_t cut = std::min(at_ + kHeaderBytes, bytes_.size());
  // Three bytes at most, each read as the tag that may begin there, to its end.
  std::size_t read = 0;
  const std::size_t tag = std::min(tag_in_cut_header(bytes_, at_, read), cut);
  budget.read_tags(read);
  if (auto found = search(from, tag, Ground::InCutFrame, Ground::InCutFrame, budget))
    return take_first_frame(*found, Ground::InCutFrame, budget);
  if (tag < cut) {
    at_ = tag;
    run_ended_at_ = at_;
    ended_at_cut_ = true;
  }
  return std::nullopt;
}

// Past the tags and padding where a run ended. False where the budget ends the passing, which the next read goes on
// with.
bool FrameWalk::pass_tags(Budget& budget) {
  at_ = past_tags_and_padding(bytes_, at_, budget);
  run_ended_at_ = at_;
  return !budget.spent();
}

// The frame at `at_` as a frame of the run: while its header agrees with the run's and it ends within the file; none
// where the run ends. Where no frame of the run follows it, or a header of its kind begins inside a free-format one,
// it is the run's last, and is looked inside for where another file is joined. A free-format one may itself begin a
// stream of its own, where it may be a stream's first, as where files are joined end to end: the frames of a stream of
// half the length of the run's would otherwise be taken two at a time, as every other header stands where the run's
// frames end. A frame inside which another run begins, or a tag, is cut short there: it is not given.
std::optional<Frame> FrameWalk::next_in_run(Budget& budget) {
  const auto header = header_at(bytes_, at_);
  const std::size_t length = header ? run_->length_of(*header) : 0;
  if (length == 0) return std::nullopt;
  const std::size_t end = std::min(at_ + length, bytes_.size());
  if (last_of_run(*header, length, end, budget)) {
    if (auto frame = first_after_last(*header, end, budget)) return frame;
    // The look inside it goes on in the next read, or a tag cut it short: it is not given.
    if (last_frame_look_at_ || ended_at_cut_) return std::nullopt;
  }
  if (length > bytes_.size() - at_) return std::nullopt;
  return advance(length, budget);
}

// Whether the frame of `header` at `at_`, `length` bytes long to `end`, is its run's last: where no frame of the run
// follows it, or a header of its kind begins inside a free-format one.
bool FrameWalk::last_of_run(const Header& header, std::size_t length, std::size_t end, Budget& budget) const {
  return !frame_of_run_at(at_ + length) || (header.length == 0 && header_of_kind_in_frame(header, end, budget));
}

// The first frame of a run that the run's last frame, of `header` at `at_` to `end`, gives way to: of free format, the
// frame itself as the first of a stream of its own, where it may be one and no look inside it was left off; else that
// of a run that begins inside it. None where neither is found.
std::optional<Frame> FrameWalk::first_after_last(const Header& header, std::size_t end, Budget& budget) {
  if (header.length == 0 && !last_frame_look_at_ && may_begin_stream(bytes_, at_, header)) {
    if (auto run = run_at(at_, header, Ground::RunEnd, budget))
      return take_first_frame({.at = at_, .run = *run}, Ground::RunEnd, budget);
  }
  if (auto found = run_in_last_frame(end, budget)) return take_first_frame(*found, Ground::InCutFrame, budget);
  return std::nullopt;
}

// A run that begins inside the frame at `at_`, which ends at `end`, as where a file cut inside a frame is joined to
// another: three headers, short of the first tag that begins inside the frame. Where such a tag begins, the run ends
// there, and a run past the tags is taken as inside the frame. The bytes are looked through inside frames, and read as
// the tags that may begin there. None where no run begins inside, where a tag does, or where the budget ends the look
// for a run or for a tag, which the next read goes on with, each from where it left off.
std::optional<RunAt> FrameWalk::run_in_last_frame(std::size_t end, Budget& budget) {
  std::size_t at = last_frame_look_at_.value_or(at_ + 1);
  const TagLook look =
      last_frame_tag_ && last_frame_tag_->done
          ? *last_frame_tag_
          : first_headed_tag(bytes_, last_frame_tag_.value_or(TagLook{.at = at}).at, end, budget, true);
  last_frame_look_at_.reset();
  last_frame_tag_.reset();
  const std::size_t tag = look.at;
  if (auto found = search(at, tag, Ground::InCutFrame, Ground::InCutFrame, budget)) return found;
  if (at < tag || !look.done) {
    last_frame_look_at_ = at;
    last_frame_tag_ = look;
  } else if (tag < end) {
    at_ = tag;
    ended_at_cut_ = true;
  }
  return std::nullopt;
}

// Whether a header of the kind of the free-format `header` at `at_` begins inside its frame, which ends at `end`; the
// look goes through the frame, inside frames.
bool FrameWalk::header_of_kind_in_frame(const Header& header, std::size_t end, Budget& budget) const {
  budget.look_in_frames(end - at_);
  return next_of_kind(bytes_, header, at_ + 1, end, budget) < end;
}

// The first run found from `at` on, short of `until`, within what `budget` lets a read look through, `first` where
// the looking begins and short of `first_until`, and `rest` past them; none where the budget ends the looking, and `at`
// is where it goes on, or where none is found.
std::optional<RunAt> FrameWalk::search(std::size_t& at, std::size_t until, Ground first, Ground rest, Budget& budget,
                                       std::size_t first_until) const {
  const std::size_t from = at;
  // The bytes of a frame that a run is looked for inside, a few kB at most, are charged as looked through inside
  // frames, as the looks for where free-format frames end charge theirs; bytes past a cut frame, as junk is.
  const bool in_frame = rest == Ground::InCutFrame;
  const auto charge = [&](std::size_t bytes) { in_frame ? budget.look_in_frames(bytes) : budget.look(bytes); };
  // Before the first frame, the headers that a chain turned down chained, which would be turned down as well, each at
  // the cost of the chain: in programs, hundreds of headers each.
  std::vector<std::size_t> turned_down;
  while (at < until && !budget.spent()) {
    const std::size_t limit = in_frame ? until : std::min(until, at + budget.bytes_left());
    const std::size_t found = next_sync(bytes_, at, limit);
    if (found == limit) {
      charge(limit - at);
      at = limit;
      continue;
    }
    charge(found - at + 1);
    at = found;
    // A sync that begins no header is turned down at once, within the bytes looked through; one that does costs the
    // check of the headers of a run, and of free format, the look for the next header of its kind.
    if (const auto header = header_at(bytes_, at)) {
      if (const std::size_t beyond = past_crowded_free_headers(bytes_, at, *header, stream_free_length_, budget);
          beyond != at) {
        at = beyond;
        continue;
      }
      if (std::ranges::binary_search(turned_down, at)) {
        ++at;
        continue;
      }
      budget.check();
      const Ground ground = at == from || at < first_until ? first : rest;
      Broken broken{.last = at};
      if (auto run = run_at(at, *header, ground, budget, &broken)) return RunAt{.at = at, .run = *run};
      // A look that the check made, left off: the header is checked again in the next read, where it goes on.
      if (budget.left_off()) return std::nullopt;
      if (!broken.chained.empty()) {
        const auto middle = turned_down.insert(turned_down.end(), broken.chained.begin(), broken.chained.end());
        std::inplace_merge(turned_down.begin(), middle, turned_down.end());
      }
    }
    ++at;
  }
  return std::nullopt;
}

// The run that begins at `at`, of `header`, if one does on `ground`: frames that chain as many headers as it needs,
// each where the one before says its frame ends, agreeing in version, layer and rate. Bytes that only happen to read
// as a header seldom say where another begins, and almost never twice. A free-format frame does not say where it ends:
// its frames are as long as the first two headers lie apart, or failing that, as long as the stream's free-format
// frames, which go on so after damage. Where none is taken, `broken` says where a chain of its own length broke off.
std::optional<Run> FrameWalk::run_at(std::size_t at, const Header& header, Ground ground, Budget& budget,
                                     Broken* broken) const {
  if (header.length != 0) {
    const Run run{.first = header};
    if (taken(at, run, headers_needed(header, stream_kind_, true, ground), ground, budget, broken)) return run;
    return std::nullopt;
  }
  // The look for the second header costs its bytes: where no run of a length of its own could be taken, it is not made.
  if (headers_needed(header, stream_kind_, false, ground) > 0) {
    if (const auto end = free_frame_end(bytes_, at, header, budget)) {
      const Run run{.first = header, .free_length = *end - at - header.padding};
      const int headers = headers_needed(header, stream_kind_, run.free_length == stream_free_length_, ground);
      if (taken(at, run, headers, ground, budget, broken)) return run;
    }
  }
  if (stream_free_length_ > 0 && !budget.left_off()) {
    const Run run{.first = header, .free_length = stream_free_length_};
    if (taken(at, run, headers_needed(header, stream_kind_, true, ground), ground, budget, nullptr)) return run;
  }
  return std::nullopt;
}

// Whether `run`, which begins at `at`, is taken on `ground`, where it must chain `headers` headers (none where that is
// 0): where it chains them, or where it breaks off short of them where another file is joined, as the rules of
// `joined_at_break` allow. Where it is not taken, `broken`, unless null, says where it broke off.
bool FrameWalk::taken(std::size_t at, const Run& run, int headers, Ground ground, Budget& budget,
                      Broken* broken) const {
  if (headers <= 0) return false;
  Broken at_break{.last = at};
  if (chains(bytes_, at, run, headers, ground, budget, at_break, end_looks_)) return true;
  const auto rule = joined_at_break(headers, ground);
  if (!rule || budget.left_off()) return false;
  const bool joined = at_break.headers >= rule->least_headers && joined_where_broken(at_break, rule->past_end, budget);
  if (!joined && broken != nullptr) *broken = std::move(at_break);
  return joined;
}

// Whether a file is joined where a chain broke off: inside its last frame, cut short there; with `past_end`, also where
// it ends, which may begin with the last header chained, a free-format frame of another length, as the walk takes the
// first frame of a stream where a run ends.
bool FrameWalk::joined_where_broken(const Broken& at_break, bool past_end, Budget& budget) const {
  return file_joined_in_frame(at_break.last, at_break.next, budget) ||
         (past_end && !budget.left_off() && (joined_at(at_break.last, budget) || joined_at(at_break.next, budget)));
}

// Whether a run begins inside the frame at `at`, which ends at `end`, as where a cut file is joined to another, short
// of the first tag that begins inside it, or past that tag. Before the first frame, the run joined to one of a kind
// that chance makes must chain as a stream does alone: chance runs in fonts run into one another.
bool FrameWalk::file_joined_in_frame(std::size_t at, std::size_t end, Budget& budget) const {
  std::size_t from = at + 1;
  const TagLook look = tag_in_frame(from, std::min(end, bytes_.size()), budget);
  if (!look.done) return false;
  const std::size_t tag = look.at;
  if (search(from, tag, Ground::Joined, Ground::Joined, budget)) return true;
  return !budget.left_off() && tag < std::min(end, bytes_.size()) && joined_at(tag, budget);
}

// The look for the first tag that says what it is at its start inside a frame, from `from` on, short of `until`, that
// the check of a header makes: one that a read left off goes on from where it left off, and one that concluded after
// it was left off gives what it found; where the budget ends this one, it is kept, and the budget is told.
TagLook FrameWalk::tag_in_frame(std::size_t from, std::size_t until, Budget& budget) const {
  const auto kept = std::ranges::find(tag_looks_, from, &KeptTagLook::from);
  if (kept != tag_looks_.end() && kept->look.done) return kept->look;
  const TagLook look = first_headed_tag(bytes_, kept != tag_looks_.end() ? kept->look.at : from, until, budget, true);
  if (kept != tag_looks_.end()) {
    kept->look = look;
  } else if (!look.done) {
    tag_looks_.push_back({.from = from, .look = look});
  }
  if (!look.done) budget.leave_off();
  return look;
}

// Whether a run begins at `at` past the tags and padding there, as where a file is joined to another, before the
// first frame.
bool FrameWalk::joined_at(std::size_t at, Budget& budget) const {
  at = past_tags_and_padding(bytes_, at, budget);
  const auto header = header_at(bytes_, at);
  return header && run_at(at, *header, Ground::Joined, budget);
}

bool FrameWalk::frame_of_run_at(std::size_t at) const {
  const auto header = header_at(bytes_, at);
  return header && run_->length_of(*header) > 0;
}

// Takes the run `found` as the walk's, and gives its first frame. It begins a stream where it begins
// inside a frame that it cuts short, whatever its kind, as the frames before are of a file that was cut there; and
// where its frames are of free format and of another length than the free-format frames of the stream before, or that
// stream had none.
Frame FrameWalk::take_first_frame(const RunAt& found, Ground ground, Budget& budget) {
  const Run& run = found.run;
  at_ = found.at;
  const bool begins_stream =
      ground == Ground::InCutFrame || (run.first.length == 0 && run.free_length != stream_free_length_);
  stream_kind_ = run.first;
  stream_free_length_ = run.free_length;
  run_ = run;
  run_ended_at_.reset();
  last_frame_look_at_.reset();
  last_frame_tag_.reset();
  ended_at_cut_ = false;
  end_looks_.clear();
  tag_looks_.clear();
  Frame frame = advance(run.length_of(run.first), budget);
  frame.begins_stream = begins_stream;
  return frame;
}

// The frame of `length` bytes at `at_`, which ends within the file.
Frame FrameWalk::advance(std::size_t length, Budget& budget) {
  const Frame frame{.bytes = bytes_.substr(at_, length), .free_length = stream_free_length_};
  at_ += length;
  budget.count_frame();
  return frame;
}

}  // namespace mpeg

std::size_t mpeg_frames_due(std::string_view bytes) {
  return mpeg::past_padding(bytes, mpeg::past_tags(bytes, 0), bytes.size());
}

}  // namespace client::audio
