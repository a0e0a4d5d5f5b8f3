#include <gmock/gmock.h>

#include <functional>
#include <map>

#include "client/src/audio/frame_sfx.hpp"
#include "client/src/audio/music_mixer.hpp"

namespace client::test {
namespace {

using namespace audio;
using enum SfxKind;
using protocol::ServerFrame;
using testing::ElementsAre;
using testing::FloatNear;
using testing::Pair;

TEST(SoundRequests, AKindWaitsOutItsGapAndNeverRepeatsATick) {
  AudioCtl audio;
  EXPECT_TRUE(audio.play(Graze, 100));
  EXPECT_FALSE(audio.play(Graze, 109)) << "144 ms of 150";
  EXPECT_TRUE(audio.play(Graze, 110));
  EXPECT_FALSE(audio.play(Graze, 50));
  audio.forget_rate_limits();
  EXPECT_TRUE(audio.play(Graze, 50));

  audio.begin_frame(1000);
  audio.play(Reload, std::nullopt, 3.0);
  EXPECT_FALSE(audio.play(Reload));
  EXPECT_THAT(audio.queue, ElementsAre(SoundRequest{Reload, 0.4F}));
}

TEST(SoundRequests, AFullFrameDropsTheRestButStillDucks) {
  AudioCtl audio;
  for (std::uint64_t i = 0; i < 70; ++i) EXPECT_TRUE(audio.play(Parry, i * 10));
  for (const double duck_ms : {100, 100, 100, 100, 2000, 900}) audio.play_announcer("line", duck_ms);
  EXPECT_EQ(audio.queue.size(), 64U);
  EXPECT_EQ(audio.announcer.size(), 4U);
  EXPECT_EQ(audio.duck_until, 2000);
}

TEST(FrameSounds, EachEventAndChangeMakesItsSound) {
  using Shot = protocol::ServerFrameProjectile;
  const auto shots = [](const std::vector<Shot>& fired) {
    return [=](ServerFrame& f) { f.friendly_projectiles = fired; };
  };
  const std::vector<std::pair<std::function<void(ServerFrame&)>, std::vector<SfxKind>>> cases{
      {[](ServerFrame&) {}, {}},
      {[](ServerFrame& f) { f.events.melee_hits = {{.weapon_type = "daggers"}, {.weapon_type = "fists"}, {}, {}}; },
       {DaggerHit, HammerHit, SwordHit}},
      {[](ServerFrame& f) { f.events.melee_hits = {{.weapon_type = "spear", .blocked = true}}; }, {Block}},
      {[](ServerFrame& f) { f.events.special_flashes = {{.move_name = "PAID 40"}, {.move_name = "Jab"}}; },
       {ClassSpecial}},
      {[](ServerFrame& f) { f.events.sounds = {"nonsense", "block"}; }, {Block}},
      {[](ServerFrame& f) { f.units[0].hp = 0; }, {Death}},
      {[](ServerFrame& f) { f.units.push_back({.id = "never seen alive"}); }, {}},
      {[](ServerFrame& f) { f.units[0].reload_remaining_ms = 900; }, {Reload}},
      {shots({{.vx = 400}, {.vx = 900}}), {RangedFire}},
      {shots({{.vx = 500}}), {RifleFire}},
      {shots({{}, {}, {}}), {ShotgunFire}},
      {shots({{}, {}, {.radius = 5}}), {LauncherFire}},
      {shots({{.radius = 5}, {.kind = "sniper_barrett_light"}}), {SniperFire}},
      {shots({{.kind = "sniper"}, {.kind = "sniper_barrett"}}), {SniperHeavy}},
      {shots({{.is_semtex = true}}), {}},
      {[](ServerFrame& f) { f.pvp_campaign->domination->rooms[0].owner = game::types::TeamId::A; }, {RoomCapture}},
      {[](ServerFrame& f) { f.pvp_campaign->respawns.reset(); }, {Respawn}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    ServerFrame frame{.units = {{.id = "me", .hp = 10}}};
    frame.pvp_campaign.emplace().domination.emplace().rooms.push_back({.room_id = "r0_0"});
    frame.pvp_campaign->respawns.emplace().push_back({.player_id = "you"});
    AudioCtl audio;
    FrameSfx sfx;
    sfx.process(audio, frame, std::nullopt);
    cases[i].first(frame);
    for (frame.tick = 1; frame.tick < 200; frame.tick += 100) {  // what merely lasts does not sound again
      sfx.process(audio, frame, std::nullopt);
      frame.events = {};
    }
    std::vector<SfxKind> heard;
    for (const SoundRequest& request : audio.queue) heard.push_back(request.kind);
    EXPECT_EQ(heard, cases[i].second) << "case " << i;
  }
}

TEST(FrameSounds, DistanceSoftensASoundButNotASuper) {
  for (const auto& [distance, gain] : {std::pair{300.0, 1.0F}, {600.0, 0.6F}, {5000.0, 0.2F}}) {
    ServerFrame frame;
    frame.events.parry_flashes = {{.x = distance}};
    frame.events.super_activations = {{.unit_class = "operator"}, {.unit_class = "witch"}};
    AudioCtl audio;
    FrameSfx().process(audio, frame, Vec2{});
    EXPECT_FLOAT_EQ(audio.queue.at(0).gain, gain);
    EXPECT_EQ(audio.queue.at(1), (SoundRequest{SuperActivate, 1.0F}));
    EXPECT_THAT(audio.announcer, ElementsAre("maid"));
  }
}

class Music : public testing::Test, MusicOutput {
 protected:
  void at(double now, std::optional<MusicTrack> track) {
    audio.begin_frame(now);
    audio.set_music(track);
    mixer.update(audio, *this);
  }
  // A track that is not playing starts from its beginning.
  void play(MusicTrack track, float volume) override {
    if (!playing.contains(track)) ++starts[track];
    playing[track] = volume;
  }
  void stop(MusicTrack track) override { playing.erase(track); }
  static auto sounds(MusicTrack track, float volume) { return Pair(track, FloatNear(volume, 1e-6F)); }

  AudioCtl audio;
  MusicMixer mixer;
  std::map<MusicTrack, float> playing;
  std::map<MusicTrack, int> starts;
};

TEST_F(Music, TracksCrossFadeAndDuck) {
  at(0, MusicTrack::Menu);
  at(1000, MusicTrack::Battle);
  at(1350, MusicTrack::Battle);
  EXPECT_THAT(playing, ElementsAre(sounds(MusicTrack::Menu, 0.35F / 8), sounds(MusicTrack::Battle, 0.35F / 2)));
  audio.duck_music(1000);
  at(1700, MusicTrack::Battle);
  EXPECT_THAT(playing, ElementsAre(sounds(MusicTrack::Battle, 0.35F / 4)));
}

TEST_F(Music, ADisplacedFadeIsStoppedEvenWhenItsTrackIsAskedForAgain) {
  at(0, MusicTrack::Intro);
  at(1000, MusicTrack::Menu);
  at(1100, MusicTrack::Battle);
  EXPECT_FALSE(playing.contains(MusicTrack::Intro));
  // Menu, battle, menu: the battle track's fade takes the menu's place, and the menu begins again.
  at(1200, MusicTrack::Menu);
  EXPECT_EQ(starts[MusicTrack::Menu], 2);
  EXPECT_THAT(playing, ElementsAre(sounds(MusicTrack::Menu, 0), sounds(MusicTrack::Battle, 0.35F)));
  at(1550, MusicTrack::Menu);
  EXPECT_THAT(playing, ElementsAre(sounds(MusicTrack::Menu, 0.35F / 2), sounds(MusicTrack::Battle, 0.35F / 8)));
  at(1600, MusicTrack::Menu);
  at(2000, MusicTrack::Menu);
  EXPECT_THAT(playing, ElementsAre(sounds(MusicTrack::Menu, 0.35F)));
  EXPECT_EQ(starts[MusicTrack::Menu], 2);
}

TEST_F(Music, ATrackAskedForAgainWhileNothingElsePlaysGoesOnWhereItWas) {
  at(0, MusicTrack::Menu);
  at(1000, std::nullopt);
  at(1200, MusicTrack::Menu);
  EXPECT_EQ(starts[MusicTrack::Menu], 1);
  EXPECT_THAT(playing, ElementsAre(sounds(MusicTrack::Menu, 0)));
  at(1550, MusicTrack::Menu);
  EXPECT_THAT(playing, ElementsAre(sounds(MusicTrack::Menu, 0.35F / 2)));
  at(2100, std::nullopt);
  at(2500, std::nullopt);
  EXPECT_TRUE(playing.empty());
}

}  // namespace
}  // namespace client::test
