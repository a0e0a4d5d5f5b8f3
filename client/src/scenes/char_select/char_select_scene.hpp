// Choosing a character: to read about her, or before practice, a campaign or the battle of a room.
#pragma once

#include "client/src/scenes/scene.hpp"
#include "client/src/shared.hpp"

namespace client::scenes::char_select {

struct CharSelectScene final : Scene {
  explicit CharSelectScene(Selection chosen_for) : purpose(chosen_for) {}

  Selection purpose;
  std::optional<std::size_t> last_pick;  // as last told to the room
  UniqueList<std::string> remote_ready;  // player ids
  bool local_ready = false;
  bool sent_start = false;     // of a room's battle or campaign
  bool awaits_server = false;  // for the practice room or the campaign that was asked for
  std::uint32_t assassin_clicks = 0;

  bool is_practice() const { return purpose == Selection::OfflinePractice || purpose == Selection::OnlinePractice; }
  bool is_campaign() const { return purpose == Selection::CampaignBattle || purpose == Selection::CampaignRun; }
  bool is_classic_room(const Room& room) const { return purpose == Selection::Room && room.mode == RoomMode::Classic; }
  bool is_campaign_room(const Room& room) const { return purpose == Selection::Room && room.mode != RoomMode::Classic; }

  std::string_view name() const override { return "CharSelect"; }
  audio::MusicTrack music() const override { return audio::MusicTrack::Menu; }
  NextScene update(Shared& shared, SceneFrame& frame) override;
  void draw(const Shared& shared) const override;
  game::json::Value observable() const override;
  AwaitedKinds awaited() const override;
};

}  // namespace client::scenes::char_select
