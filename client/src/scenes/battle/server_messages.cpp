// What the game server says about rounds and matches. The frames themselves go to the frame source.
#include "client/src/scenes/battle/update.hpp"
#include "client/src/text.hpp"

namespace client::scenes::battle {
namespace {

namespace msg = protocol::server_msg;
using audio::SfxKind;

constexpr double kResultDuckMs = 2500.0;
constexpr double kNextRoundDelayMs = 3500.0;

void begin_battle(BattleScene& scene, Shared& shared) {
  ++scene.match.battle_starts_seen;
  scene.match.next_round_at.reset();
  if (shared.campaign_run) shared.campaign_run->enter_phase(RunPhase::Battle);
  shared.status = "Round start";

  scene.outgoing = {.order = std::move(scene.outgoing.order)};
  scene.shop.hold_digit.reset();
  scene.tree.purchase.reset();

  scene.rig.flat_cam_ready = false;
  scene.rig.swoop.reset();
  scene.rig.swoop_pending = true;
  scene.rig.tps_camera.reset();

  scene.last_event_tick.reset();
  scene.fx = {};
  scene.sfx = {};
  scene.anim = {};
  shared.audio.forget_rate_limits();
  scene.combat.combo_hits = 0;
  scene.combat.combo_letters.clear();
  scene.combat.swing_watch = {};
  scene.notices.banner.reset();
  scene.notices.kill_feed.clear();
  scene.notices.fighter_names.clear();
}

void sound_round_result(Shared& shared, bool won) {
  shared.audio.duck_music(kResultDuckMs);
  shared.audio.play(won ? SfxKind::BattleWin : SfxKind::BattleLose);
}

void end_match(BattleScene& scene, Shared& shared, bool won, std::string banner) {
  scene.match.match_over = true;
  scene.notices.banner = std::move(banner);
  scene.notices.announce_queue = {won ? kYouWinLine : kYouLoseLine};
  shared.audio.play(won ? SfxKind::BattleWin : SfxKind::BattleLose);
  shared.audio.set_music(std::nullopt);
}

bool is_own_team(const BattleScene& scene, std::string_view letter) {
  return scene.team && game::json::name_of(*scene.team) == letter;
}

void end_battle(BattleScene& scene, Shared& shared, const game::types::BattleEndResult& result) {
  const auto& winner = result.winner_id;
  const bool won = winner ? winner == shared.player_id || is_own_team(scene, *winner) : result.won;
  scene.notices.banner = won ? "VICTORY" : "DEFEAT";
  sound_round_result(shared, won);
}

void end_team_match(BattleScene& scene, Shared& shared, const std::string& winner, std::string_view score) {
  const bool won = is_own_team(scene, winner);
  const std::string_view verdict = won ? "WON" : "LOST";
  std::string banner = fmt::format("MATCH {} - TEAM {}  {}", verdict, shown_text(winner), score);
  if (auto& run = shared.campaign_run) {
    ++(won ? run->won : run->lost);
    if (run->rounds >= 2) banner = fmt::format("ROUND {} - {}", verdict, run->label());
    shared.status = "CAMPAIGN RUN - " + run->label();
  }
  end_match(scene, shared, won, std::move(banner));
}

void end_team_round(BattleScene& scene, Shared& shared, const msg::RoundEnd& end) {
  scene.match.team_wins = end.team_wins;
  const std::string score = fmt::format("(A {} - {} B)", end.team_wins->a, end.team_wins->b);
  if (end.match_winner) return end_team_match(scene, shared, *end.match_winner, score);

  std::string verdict = "ROUND OVER";
  if (const std::string winner = end.round_winner_id.value_or(""); !winner.empty()) {
    const bool won = is_own_team(scene, winner);
    verdict = won ? "ROUND WON" : fmt::format("TEAM {} TAKES THE ROUND", shown_text(winner));
    sound_round_result(shared, won);
  }
  scene.notices.banner = fmt::format("{}  {} - round {} soon", verdict, score, end.current_round);
}

std::string wins_by_player(const msg::RoundEnd& end) {
  std::string text;
  if (!end.match_wins) return text;
  for (const auto& [id, wins] : *end.match_wins)
    text += fmt::format("{}{}:{}", text.empty() ? "" : "  ", short_id(id), wins);
  return shown_text(text);
}

void end_classic_round(BattleScene& scene, Shared& shared, const msg::RoundEnd& end) {
  const std::string score = wins_by_player(end);
  if (end.match_winner) {
    const bool won = end.match_winner == shared.player_id;
    return end_match(scene, shared, won, fmt::format("MATCH {}  ({})", won ? "WON" : "LOST", score));
  }

  std::string_view verdict = "OVER";
  if (!end.round_winner_id.value_or("").empty()) {
    const bool won = end.round_winner_id == shared.player_id;
    verdict = won ? "WON" : "LOST";
    sound_round_result(shared, won);
  }
  scene.notices.banner = fmt::format("ROUND {}  ({})  - round {} soon", verdict, score, end.current_round);
  scene.match.next_round_at = shared.now + kNextRoundDelayMs;
  scene.match.next_round_sent = false;
}

}  // namespace

NextScene handle_server_message(BattleScene& scene, Shared& shared, const protocol::ServerMessage& message) {
  if (const auto* placement = message.as<msg::PlacementStart>()) return make_placement(*placement);

  if (message.is<msg::BattleStart>()) {
    begin_battle(scene, shared);
  } else if (const auto* battle_end = message.as<msg::BattleEnd>()) {
    end_battle(scene, shared, battle_end->result);
  } else if (const auto* round_end = message.as<msg::RoundEnd>()) {
    ++scene.match.round_ends_seen;
    (round_end->team_wins ? end_team_round : end_classic_round)(scene, shared, *round_end);
  } else if (message.is<msg::DisconnectVictory>()) {
    end_match(scene, shared, true, "OPPONENT DISCONNECTED - YOU WIN");
  }
  return nullptr;
}

// Besides its own, those that its frame source follows the battle by.
AwaitedKinds BattleScene::awaited() const {
  static constexpr std::string_view kGame[] = {
      msg::PlacementStart::kTag,    msg::BattleStart::kTag, msg::BattleEnd::kTag, msg::RoundEnd::kTag,
      msg::DisconnectVictory::kTag, msg::Frame::kTag,       msg::Tick::kTag,      msg::StateSync::kTag};
  return {.game = kGame};
}

}  // namespace client::scenes::battle
