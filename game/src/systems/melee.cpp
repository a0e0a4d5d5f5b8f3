#include "game/src/systems/melee.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <ranges>
#include <utility>

#include "game/src/utils/arithmetic.hpp"
#include "game/src/utils/id_index.hpp"
#include "game/src/utils/ordered_map.hpp"

namespace game::systems {
namespace {

constexpr double kGreatswordReach = 1.195;
constexpr double kReachGrowth = 1.5;  // full reach at two thirds of the swing
constexpr double kTipApex = 0.55;     // share of the swing at which a thrust is fully out
constexpr double kPointBlank = 0.001;
constexpr double kWhiffReach = 0.55;
constexpr double kDefaultWhiffMs = 200.0;

bool is_active(const MeleeAttack& swing) { return swing.active; }
bool is_recovering(const MeleeAttack& swing) { return swing.recovering; }
bool is_frozen(const MeleeAttack& swing) { return swing.frozen; }
bool is_running(const MeleeAttack& swing) { return swing.active && !swing.frozen; }

auto* first_of(auto&& swings, std::string_view id, bool (*wanted)(const MeleeAttack&)) {
  const auto found = std::ranges::find_if(swings, [&](const MeleeAttack& swing) {
    return wanted(swing) && utils::key_detail::same_text(swing.source_id, id);
  });
  return found == std::ranges::end(swings) ? nullptr : &*found;
}

bool has_hit(const MeleeAttack& swing, std::string_view id) {
  return std::ranges::any_of(swing.hit_ids,
                             [&](const std::string& hit) { return utils::key_detail::same_text(hit, id); });
}

double progress(const MeleeAttack& swing) { return swing.elapsed / swing.duration; }

// The lunge eases out over the first half of the swing.
void add_lunge(const MeleeAttack& swing, double previous_elapsed, std::vector<MeleeLunge>& lunges) {
  const double half = 0.5 * swing.duration;
  if (!(swing.lunge_distance > 0.0 && previous_elapsed < half)) return;
  const double left_before = 1.0 - std::fmin(previous_elapsed / half, 1.0);
  const double left_now = 1.0 - std::fmin(swing.elapsed / half, 1.0);
  const double step = swing.lunge_distance * (left_before * left_before - left_now * left_now);
  if (!(step > 0.0)) return;
  const double angle = swing.lunge_angle.value_or(swing.angle);
  lunges.push_back({swing.source_id, step * std::cos(angle), step * std::sin(angle)});
}

// What a swing covers at this moment, worked out once for all of its targets.
class SwingReach {
 public:
  explicit SwingReach(const MeleeAttack& swing) : swing_(swing) {
    if (swing.tip_radius) {
      const double out = tip_reach(swing);
      tip_ = Point{swing.x + out * std::cos(swing.angle), swing.y + out * std::sin(swing.angle)};
      return;
    }
    const double range = swing.weapon_type == "greatsword" ? kGreatswordReach * swing.range : swing.range;
    sweep_ = swing.instant ? Sweep{range, swing.angle, swing.arc_width} : growing_sweep(swing, range);
  }

  bool touches(const MeleeTarget& target) const {
    if (tip_) {
      const double dx = target.x - tip_->x;
      const double dy = target.y - tip_->y;
      const double reach = target.radius + *swing_.tip_radius;
      return reach * reach >= dx * dx + dy * dy;
    }
    return sweep_touches(swing_, sweep_, target.x, target.y, target.radius);
  }

  // No target farther than this, plus its radius, from `centre` is touched.
  Point centre() const { return tip_ ? *tip_ : Point{swing_.x, swing_.y}; }
  double extent() const { return tip_ ? std::fabs(*swing_.tip_radius) : sweep_.reach; }

 private:
  const MeleeAttack& swing_;
  std::optional<Point> tip_;  // of a thrust
  Sweep sweep_;
};

// The targets in order of x, so that a swing looks only at those near it. It only ever leaves out a target that the
// swing cannot touch, and gives the rest in list order, which decides who is hit first.
class TargetStrip {
 public:
  static constexpr std::size_t kFewest = 16;  // targets; below this every swing looks at all of them

  explicit TargetStrip(std::span<const MeleeTarget> targets) {
    if (targets.size() < kFewest) return;
    for (const MeleeTarget& target : targets) {
      if (!(is_moderate(target.x) && is_moderate(target.y) && is_moderate(target.radius))) return;
      widest_ = std::fmax(widest_, std::fabs(target.radius));
    }
    by_x_.reserve(targets.size());
    for (std::uint32_t at = 0; at < targets.size(); ++at) by_x_.push_back({targets[at].x, at});
    std::ranges::sort(by_x_, {}, &Placed::x);
    used_ = true;
  }

  // False when every target must be looked at.
  bool used() const { return used_; }

  // The places, in list order, of the targets that a swing of this reach may touch; false when it cannot tell, or when
  // more than half of the targets stand within its reach along x: looking at all of them in list order then costs
  // less than sorting those back into it.
  bool near(std::span<const MeleeTarget> targets, const SwingReach& reach, std::vector<std::uint32_t>& places) const {
    const Point centre = reach.centre();
    const double bound = reach.extent() + widest_;
    if (!(is_moderate(bound) && is_moderate(centre.x) && is_moderate(centre.y))) return false;
    places.clear();
    if (bound < 0.0) return true;
    // Far more than the rounding of any of the distances compared.
    const double slack = kSlack * (bound + std::fabs(centre.x) + std::fabs(centre.y) + 1.0);
    const double half = bound + slack;
    const auto first = std::ranges::lower_bound(by_x_, centre.x - half, {}, &Placed::x);
    const auto end = std::ranges::upper_bound(first, by_x_.end(), centre.x + half, {}, &Placed::x);
    if (2 * static_cast<std::size_t>(end - first) > by_x_.size()) return false;
    for (auto at = first; at != end; ++at) {
      const std::uint32_t place = at->place;
      if (std::fabs(targets[place].y - centre.y) <= half) places.push_back(place);
    }
    std::ranges::sort(places);
    return true;
  }

 private:
  static constexpr double kSlack = 1e-9;
  // So far from overflowing that a square of a sum of two stays finite.
  static bool is_moderate(double value) { return std::fabs(value) <= 1e100; }

  struct Placed {
    double x = 0.0;
    std::uint32_t place = 0;  // in the list
  };

  std::vector<Placed> by_x_;
  double widest_ = 0.0;  // the largest radius
  bool used_ = false;
};

// For each target, the place of the first one with its id, at which whom a swing has hit is marked however many targets
// share an id. It is made from one update's targets and answers for them alone, so it lives no longer than that update.
class TargetIds {
  auto key_at() const {
    return [this](std::size_t place) { return targets_[place].id; };
  }

 public:
  explicit TargetIds(std::span<const MeleeTarget> targets) : targets_(targets) {
    first_like_.reserve(targets.size());
    for (const MeleeTarget& target : targets) first_like_.push_back(index_.take_in(target.id, key_at()).first);
  }

  std::size_t size() const { return targets_.size(); }
  std::string_view id_at(std::size_t place) const { return targets_[place].id; }
  // The place of the first target with the id of the one at this place.
  std::uint32_t first_like(std::size_t place) const { return first_like_[place]; }
  // The place of the first target with this id; none when no target has it.
  std::optional<std::uint32_t> first_named(std::string_view id) const {
    const auto* place = index_.find(id, key_at());
    return place ? std::optional(place->first) : std::nullopt;
  }

 private:
  std::span<const MeleeTarget> targets_;
  utils::IdIndex<> index_;
  std::vector<std::uint32_t> first_like_;  // by place
};

// Whom one swing has hit, marked at the place of the first target with each id: those in its hit ids when it is
// handed over, and those it hits after. Handing over the next swing forgets the last one's marks.
class HitMarks {
 public:
  void start(const MeleeAttack& swing, const TargetIds& ids) {
    marks_.assign(ids.size(), false);
    // A swing hit its targets in their order, so each id is looked for first right after the one before it.
    std::size_t next = 0;
    for (const std::string& hit : swing.hit_ids) {
      const std::optional<std::uint32_t> place =
          next < ids.size() && ids.id_at(next) == hit ? ids.first_like(next) : ids.first_named(hit);
      if (!place) continue;
      marks_[*place] = true;
      next = *place + 1;
    }
  }
  bool has(std::uint32_t first) const { return marks_[first]; }
  void add(std::uint32_t first) { marks_[first] = true; }

 private:
  std::vector<bool> marks_;  // by place
};

// What the swings of one update share, made afresh by each update: the targets, their strip and, from the first swing
// that needs them on, their ids.
class Visit {
 public:
  explicit Visit(std::span<const MeleeTarget> all) : targets(all), strip(all) {}

  const TargetIds& ids() {
    if (!ids_) ids_.emplace(targets);
    return *ids_;
  }

  const std::span<const MeleeTarget> targets;
  const TargetStrip strip;
  std::vector<std::uint32_t> places;  // of one swing's near targets
  HitMarks marks;                     // of one swing

 private:
  std::optional<TargetIds> ids_;
};

void add_hits(MeleeAttack& swing, Visit& visit, std::vector<MeleeHitResult>& hits) {
  if (swing.hit_after_progress && *swing.hit_after_progress > progress(swing)) return;
  const SwingReach reach(swing);
  const bool near_only = visit.strip.used() && visit.strip.near(visit.targets, reach, visit.places);
  const std::size_t looked_at = near_only ? visit.places.size() : visit.targets.size();
  // A swing with fewer targets to look at than an index is kept for, and fewer hit ids, looks through its hit ids.
  const bool marked = looked_at >= utils::kIndexedFrom || swing.hit_ids.size() >= utils::kIndexedFrom;
  const TargetIds* ids = marked ? &visit.ids() : nullptr;
  if (ids) visit.marks.start(swing, *ids);
  const auto look_at = [&](std::uint32_t place) {
    const MeleeTarget& target = visit.targets[place];
    if (ids ? visit.marks.has(ids->first_like(place)) : has_hit(swing, target.id)) return;
    if (utils::key_detail::same_text(target.id, swing.source_id) || !reach.touches(target)) return;
    if (ids) visit.marks.add(ids->first_like(place));
    swing.hit_ids.emplace_back(target.id);
    hits.push_back({swing.source_id, std::string(target.id), swing.id, swing.damage,
                    std::atan2(target.y - swing.y, target.x - swing.x)});
  };
  if (near_only) {
    for (const std::uint32_t place : visit.places) look_at(place);
  } else {
    for (std::uint32_t place = 0; place < visit.targets.size(); ++place) look_at(place);
  }
}

void end_active_phase(MeleeSystem& melee, MeleeAttack& swing) {
  swing.active = false;
  swing.recovering = swing.recovery_timer > 0.0;
  melee.remove_whiff_extensions(swing.source_id);
  melee.whiff_extensions.push_back({.source_id = swing.source_id,
                                    .angle = swing.angle,
                                    .arc_width = swing.arc_width,
                                    .range = swing.range * kWhiffReach,
                                    .duration_ms = swing.recovering ? swing.recovery_timer : kDefaultWhiffMs});
}

}  // namespace

Sweep growing_sweep(const MeleeAttack& swing, double range) {
  const double done = progress(swing);
  return {.reach = range * std::fmin(kReachGrowth * done, 1.0),
          .centre = swing.angle - (1.0 - done) * swing.swing_direction * swing.arc_width,
          .half_width = swing.arc_width * done};
}

bool sweep_touches(const MeleeAttack& swing, const Sweep& sweep, double x, double y, double radius) {
  const double dx = x - swing.x;
  const double dy = y - swing.y;
  const double away = std::sqrt(dx * dx + dy * dy);
  if (away > sweep.reach + radius) return false;
  if (away < kPointBlank) return true;
  const double off_centre = wrap_angle(std::atan2(dy, dx) - sweep.centre);
  const double allowance = away > radius ? std::asin(radius / away) : kPi;
  return allowance + sweep.half_width >= std::fabs(off_centre);
}

double tip_reach(const MeleeAttack& swing) {
  const double done = bounded(progress(swing), 0.0, 1.0);
  const double slack = done <= kTipApex ? 1.0 - done / kTipApex : (done - kTipApex) / (1.0 - kTipApex);
  return (1.0 - slack * slack) * swing.range;
}

MeleeAttack& MeleeSystem::start_swing(SwingStart start) {
  const MeleeStats& stats = start.stats;
  return attacks.emplace_back(MeleeAttack{.id = next_id++,
                                          .source_id = std::move(start.source_id),
                                          .source_is_player = start.source_is_player,
                                          .x = start.x,
                                          .y = start.y,
                                          .angle = wrap_angle(start.angle),
                                          .arc_width = stats.arc_width,
                                          .range = stats.range,
                                          .damage = stats.damage,
                                          .duration = stats.swing_duration,
                                          .active = true,
                                          .lunge_distance = stats.lunge_distance.value_or(0.0),
                                          .lunge_angle = stats.lunge_angle,
                                          .recovery_timer = stats.recovery_ms.value_or(0.0),
                                          .hit_recovery_ms = stats.hit_recovery_ms,
                                          .chain_level = start.chain_level,
                                          .weapon_type = std::move(start.weapon_type),
                                          .block_advantage_ms = stats.block_advantage_ms,
                                          .swing_direction = static_cast<std::int8_t>(start.swing_direction)});
}

MeleeUpdateResult MeleeSystem::update(std::span<const MeleeTarget> targets, double dt) {
  for (WhiffExtension& whiff : whiff_extensions) whiff.elapsed += dt;
  std::erase_if(whiff_extensions, [](const WhiffExtension& whiff) { return whiff.elapsed >= whiff.duration_ms; });

  MeleeUpdateResult result;
  const bool any_running = std::ranges::any_of(attacks, is_running);
  Visit visit(any_running ? targets : std::span<const MeleeTarget>());
  for (MeleeAttack& swing : attacks | std::views::reverse) {
    if (swing.recovering) {
      swing.recovery_timer -= dt;
      if (swing.recovery_timer <= 0.0) swing.active = swing.recovering = false;
    } else if (is_running(swing)) {
      const double previous_elapsed = std::exchange(swing.elapsed, swing.elapsed + dt);
      add_lunge(swing, previous_elapsed, result.lunges);
      add_hits(swing, visit, result.hits);
      if (swing.elapsed >= swing.duration) end_active_phase(*this, swing);
    }
  }
  std::erase_if(attacks, [](const MeleeAttack& swing) { return !swing.active && !swing.recovering; });
  return result;
}

const MeleeAttack* MeleeSystem::first_active(std::string_view id) const { return first_of(attacks, id, is_active); }
MeleeAttack* MeleeSystem::first_active(std::string_view id) { return first_of(attacks, id, is_active); }
const MeleeAttack* MeleeSystem::first_recovering(std::string_view id) const {
  return first_of(attacks, id, is_recovering);
}
MeleeAttack* MeleeSystem::first_recovering(std::string_view id) { return first_of(attacks, id, is_recovering); }
MeleeAttack* MeleeSystem::first_frozen(std::string_view id) { return first_of(attacks, id, is_frozen); }
MeleeAttack* MeleeSystem::first_running(std::string_view id) { return first_of(attacks, id, is_running); }
MeleeAttack* MeleeSystem::last_active(std::string_view id) {
  return first_of(attacks | std::views::reverse, id, is_active);
}

MeleeAttack* MeleeSystem::find_active_attack(std::uint64_t attack_id) {
  for (MeleeAttack& swing : attacks) {
    if (swing.active && swing.id == attack_id) return &swing;
  }
  return nullptr;
}

bool MeleeSystem::can_chain_cancel(std::string_view id) const {
  const MeleeAttack* swing = first_active(id);
  return swing && progress(*swing) > 0.5;
}

bool MeleeSystem::freeze_swing(std::string_view id, double elapsed) {
  MeleeAttack* swing = first_active(id);
  if (!swing) return false;
  swing->frozen = true;
  swing->elapsed = bounded(elapsed, 0.0, swing->duration);
  swing->hit_ids.clear();
  return true;
}

std::optional<double> MeleeSystem::frozen_elapsed(std::string_view id) const {
  const MeleeAttack* swing = first_of(attacks, id, is_frozen);
  return swing ? std::optional(swing->elapsed) : std::nullopt;
}

void MeleeSystem::set_frozen_elapsed(std::string_view id, double elapsed) {
  if (MeleeAttack* swing = first_frozen(id)) swing->elapsed = bounded(elapsed, 0.0, swing->duration);
}

void MeleeSystem::fast_forward_swing(std::string_view id, double fraction) {
  if (MeleeAttack* swing = first_running(id)) swing->elapsed = std::fmax(swing->elapsed, fraction * swing->duration);
}

void MeleeSystem::tune_charged_release(std::string_view id, double hit_after_progress, double time_scale) {
  MeleeAttack* swing = first_running(id);
  if (!swing) return;
  swing->hit_after_progress = hit_after_progress;
  swing->elapsed *= time_scale;
  swing->duration *= time_scale;
}

void MeleeSystem::exclude_targets(std::string_view id, std::span<const std::string> target_ids) {
  MeleeAttack* swing = first_running(id);
  if (!swing) return;
  for (const std::string& target_id : target_ids) {
    if (!has_hit(*swing, target_id)) swing->hit_ids.push_back(target_id);
  }
}

void MeleeSystem::cancel_recovery(std::string_view id) {
  std::erase_if(attacks, [&](const MeleeAttack& swing) { return swing.recovering && swing.source_id == id; });
  remove_whiff_extensions(id);
}

void MeleeSystem::remove_whiff_extensions(std::string_view id) {
  std::erase_if(whiff_extensions, [&](const WhiffExtension& whiff) { return whiff.source_id == id; });
}

void MeleeSystem::cancel_active_swings(std::string_view id) {
  while (MeleeAttack* swing = first_active(id)) {
    swing->active = swing->recovering = false;
    swing->recovery_timer = 0.0;
  }
}

void MeleeSystem::mark_last_attack_unblockable(std::string_view id) {
  if (MeleeAttack* swing = last_active(id)) swing->unblockable = true;
}

void MeleeSystem::mark_last_attack_super_strike(std::string_view id) {
  if (MeleeAttack* swing = last_active(id)) swing->super_strike = true;
}

}  // namespace game::systems
