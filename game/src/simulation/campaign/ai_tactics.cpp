#include "game/src/simulation/campaign/ai_tactics.hpp"

#include "game/src/simulation/campaign/phases.hpp"

namespace game::simulation {
namespace {

using namespace campaign;
using Bodies = std::vector<const ProjectionState*>;

constexpr std::size_t kSuggestions = 3;
constexpr std::uint64_t kPlanMix = 0x47414D45;  // "GAME"
constexpr std::uint64_t kOpeningTicks = 940;    // until then everyone is drawn to the plaza
constexpr double kReferenceIncome = 25.0;       // points per second of a room worth 1
constexpr double kContinuityBonus = 1.3;

constexpr double kWorthFinishingAbove = 0.05;  // capture progress
constexpr double kLosingRoomAbove = 0.25;
constexpr double kWeakAboveMissingHp = 0.6;
constexpr double kRetreatBelowHp = 0.3;
constexpr double kComfortableLead = 0.15;  // of the score to win

constexpr double kAllyCanHelpWithin = 260.0;
constexpr double kRegroupBeyond = 280.0;
constexpr double kAllyInDangerWithin = 220.0;
constexpr double kTooCloseToRun = 140.0;
constexpr double kStallWithin = 300.0;

double hp_fraction(const ProjectionState& body) { return std::clamp(body.hp / body.max_hp, 0.0, 1.0); }

// 1 at no distance and one half at `half_at`.
double nearness(double gap, double half_at) { return 1.0 / (gap / half_at + 1.0); }

double gap_between(const ProjectionState& a, const ProjectionState& b) {
  return distance(position_of(a), position_of(b));
}

bool any_within(const Bodies& bodies, const ProjectionState& of, double range) {
  return std::ranges::any_of(bodies, [&](const ProjectionState* body) { return gap_between(*body, of) < range; });
}

const ProjectionState* nearest_to(const Bodies& bodies, const ProjectionState& to) {
  const auto nearest =
      std::ranges::min_element(bodies, {}, [&](const ProjectionState* body) { return gap_between(*body, to); });
  return nearest == bodies.end() ? nullptr : *nearest;
}

// The round as one unit sees it. The bare factors in the formulas are tuning.
class Planner {
 public:
  Planner(const Battle& battle, const ProjectionState& self, TeamId team, const PlayProfile& profile,
          std::uint32_t seed, std::uint64_t tick)
      : battle_(battle),
        state_(battle.campaign()),
        self_(self),
        team_(team),
        foe_(opponent_of(team)),
        is_partner_(profile.name == kPartnerProfile.name),
        is_opening_(tick < kOpeningTicks),
        is_sudden_death_(state_.match_round >= kSuddenDeathRound) {
    const auto temperament = [&](std::string_view label, double weight) {
      return (personality_roll(seed, kPlanMix, self.tavrin_id, label) * 0.3 + 0.85) * weight;
    };
    aggression_ = temperament("plan-aggr", profile.aggr_weight);
    greed_ = 0.9 * temperament("plan-greed", profile.greed_weight) + 0.5;
    objective_ = temperament("plan-obj", profile.obj_weight);
    for (const auto& [unit_id, unit_team] : battle.unit_teams) {
      const ProjectionState* body = deployed_body(battle, unit_id);
      if (body && body != &self) (unit_team == team ? allies_ : enemies_).push_back(body);
    }
  }

  std::vector<ScoredPlay> plays() && {
    for (const RoomControlState& room : state_.domination->rooms) consider_room(room);
    consider_attack();
    consider_regrouping();
    consider_retreat();
    consider_stalling();
    return std::move(plays_);
  }

 private:
  void consider_room(const RoomControlState& room) {
    const DungeonRoomDef* def = find_room(battle_, room.room_id);
    if (!def) return;
    const double gap = distance(position_of(self_), def->center());
    const double value = room.points_per_sec / kReferenceIncome;
    if (room.owner == team_) {
      consider_defence(room, gap, value);
    } else if (!room.garrisoned) {
      consider_push(room, nearness(gap, 400.0), value);
    }
  }

  bool holds_enemy_seal(std::string_view room_id) const {
    return state_.hearts && std::ranges::any_of(state_.hearts->seals, [&](const Seal& seal) {
             return seal.intact && seal.owner_team == foe_ && seal.room_id == room_id;
           });
  }

  void consider_push(const RoomControlState& room, double near, double value) {
    ScoredPlay play{order::Push{room.room_id}, room.owner == foe_ ? "steal" : "open", objective_ * value * near * 1.6};
    if (room.room_id != kPlaza) {
      play.score *= greed_;
      if (is_opening_) play.score *= 0.15;
    }
    if (room.capturing_team == team_ && room.capture_progress > kWorthFinishingAbove) {
      play.score *= 1.4;
      play.reason = "finish";
    }
    if (enemies_.empty()) play.score *= 1.3;

    const bool sealed = holds_enemy_seal(room.room_id);
    if (sealed && !is_opening_ && allies_.size() >= enemies_.size()) {
      play.score = std::fmax(value, 1.0) * objective_ * (0.5 * near + 0.5) * 1.6 * 1.5;
      play.reason = "seal";
    } else if (is_sudden_death_ && !sealed) {
      play.score *= 0.55;
    }
    plays_.push_back(std::move(play));
  }

  bool has_enemy_in(std::string_view room_id) const {
    return std::ranges::any_of(enemies_, [&](const ProjectionState* enemy) {
      const DungeonRoomDef* room = room_at(battle_, position_of(*enemy));
      return room && room->id == room_id;
    });
  }

  void consider_defence(const RoomControlState& room, double gap, double value) {
    const auto defend = [&](std::string_view reason, double urgency) {
      const double score = nearness(gap, 500.0) * std::fmax(value, 0.6) * objective_ * urgency * 1.7;
      plays_.push_back({order::Defend{room.room_id}, reason, is_sudden_death_ ? score * 0.65 : score});
    };
    const bool under_capture = room.capturing_team == foe_;
    if (under_capture && room.capture_progress > kLosingRoomAbove)
      return defend("losing", room.capture_progress * 1.2 + 0.6);
    if (room.room_id != kPlaza) return;
    under_capture || has_enemy_in(room.room_id) ? defend("contest", 0.5) : defend("hold", 0.45);
  }

  bool is_open_to_attack(std::string_view unit_id) const {
    const GameSimulationState& state = battle_.state;
    return state.projections.is_staggered(unit_id) || state.parry.is_in_blockstun(unit_id) ||
           state.melee.is_in_recovery(unit_id);
  }

  void consider_attack() {
    const ProjectionState* enemy = nearest_to(enemies_, self_);
    if (!enemy) return;
    const double missing = 1.0 - hp_fraction(*enemy);
    double score = (0.75 * missing + 0.25) * aggression_ * nearness(gap_between(self_, *enemy), 250.0) * 1.5;
    if (any_within(allies_, *enemy, kAllyCanHelpWithin)) score *= 1.2;
    if (is_open_to_attack(enemy->tavrin_id)) score *= 0.5 * aggression_ + 1.0;
    if (is_sudden_death_) score *= 1.7;
    plays_.push_back({order::Attack{enemy->tavrin_id}, missing > kWeakAboveMissingHp ? "weak" : "gank", score});
  }

  void consider_regrouping() {
    const ProjectionState* ally = nearest_to(allies_, self_);
    const double gap = ally ? gap_between(self_, *ally) : 0.0;
    if (!ally || gap <= kRegroupBeyond) return;
    const double rescue = any_within(enemies_, *ally, kAllyInDangerWithin) ? 0.35 : 0.0;
    plays_.push_back({order::Follow{}, "regroup", std::fmin(gap / 600.0, 1.0) * 0.25 + rescue});
  }

  void consider_retreat() {
    const double score = (kRetreatBelowHp - hp_fraction(self_)) / kRetreatBelowHp * 2.5;
    if (is_partner_ && score > 0.0 && !enemies_.empty() && !any_within(enemies_, self_, kTooCloseToRun)) {
      plays_.push_back({order::Retreat{}, "low-hp", score});
    }
  }

  void consider_stalling() {
    const DominationState& race = *state_.domination;
    const bool well_ahead = race.score(team_) - race.score(foe_) > kComfortableLead * race.score_to_win;
    if (!is_sudden_death_ && well_ahead && any_within(enemies_, self_, kStallWithin)) {
      plays_.push_back({order::Stall{}, "ahead", (1.0 - aggression_) * 0.3 + 0.35});
    }
  }

  const Battle& battle_;
  const PvpCampaignSimState& state_;
  const ProjectionState& self_;
  TeamId team_;
  TeamId foe_;
  bool is_partner_;
  bool is_opening_;
  bool is_sudden_death_;
  double aggression_ = 0.0;
  double greed_ = 0.0;
  double objective_ = 0.0;
  Bodies allies_;
  Bodies enemies_;
  std::vector<ScoredPlay> plays_;
};

std::uint64_t hash_bytes(std::uint64_t hash, std::string_view bytes) {
  constexpr std::uint64_t kFnvPrime = 0x100000001B3;
  for (const char byte : bytes) hash = (hash ^ static_cast<unsigned char>(byte)) * kFnvPrime;
  return hash;
}

std::uint32_t fold(std::uint64_t hash) { return static_cast<std::uint32_t>((hash >> 32) ^ hash); }

}  // namespace

std::vector<ScoredPlay> score_plays(const Battle& battle, std::string_view unit_id, const PlayProfile& profile,
                                    std::uint32_t seed, std::uint64_t tick) {
  const ProjectionState* body = deployed_body(battle, unit_id);
  const auto team = battle.unit_teams.get(unit_id);
  if (!body || !team || !battle.campaign().domination || !battle.state.dungeon) return {};
  std::vector<ScoredPlay> plays = Planner(battle, *body, *team, profile, seed, tick).plays();

  // A unit leans toward what it chose last, so that it does not dither.
  if (const AiOrderState* current = get_ai_order(battle, unit_id); current && !current->commanded) {
    for (ScoredPlay& play : plays) {
      if (play.order == current->order) play.score *= kContinuityBonus;
    }
  }
  std::ranges::stable_sort(plays, descending_nan_last, &ScoredPlay::score);
  return plays;
}

std::vector<ScoredPlay> suggest_plays(const Battle& battle, std::string_view unit_id, std::uint64_t tick) {
  std::vector<ScoredPlay> plays = score_plays(battle, unit_id, kPartnerProfile, 0, tick);
  if (plays.size() > kSuggestions) plays.resize(kSuggestions);
  return plays;
}

double personality_roll(std::uint32_t seed, std::uint64_t mix, std::string_view id, std::string_view label) {
  constexpr std::uint64_t kFnvOffset = 0xCBF29CE484222325;
  constexpr std::uint64_t kSeedMultiplier = 0x1000000001B3;  // one zero more than the FNV prime, as on the server
  constexpr std::uint64_t kGoldenRatio = 0x9E3779B9;
  const std::uint64_t start = ((kFnvOffset ^ seed) * kSeedMultiplier) ^ (mix + kGoldenRatio);
  const std::uint32_t hash = fold(hash_bytes(fold(hash_bytes(start, id)), label));
  return SeededRng{static_cast<std::int32_t>(hash)}.next_fraction();
}

}  // namespace game::simulation
