// The battle on screen. It knows no rules: the battle lives in the frame source, and the scene keeps only what it takes
// to present its frames and to talk to it. All times are app times in ms.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client/src/audio/frame_sfx.hpp"
#include "client/src/gfx/anim.hpp"
#include "client/src/scenes/battle/fx.hpp"
#include "client/src/scenes/battle/guns.hpp"
#include "client/src/scenes/battle/portrait_fades.hpp"
#include "client/src/scenes/scene.hpp"

namespace client::scenes::battle {

inline constexpr double kNever = -std::numeric_limits<double>::infinity();

using IdSet = std::set<std::string, std::less<>>;

// The camera's flight down to the player when a battle starts in 3D. No HUD is drawn meanwhile.
struct Swoop {
  double elapsed_ms = 0.0;
  Vec2 origin;  // the focus when it began
};

// What the camera remembers from frame to frame.
struct CameraRig {
  std::optional<Persp> tps_camera;  // the last 3D view, of either kind; the next eases from its target
  std::optional<double> tps_boom;
  double cam_yaw = 0.0;         // third person, radians in [0, 2 pi)
  double cam_pitch_deg = 32.0;  // of the free camera
  double reticle_y = Camera::kDefaultReticleY;
  std::size_t zoom_level = 0;
  std::optional<Swoop> swoop;
  bool swoop_pending = true;
  bool faced_center = false;    // the view has been turned to the arena's centre for the unit's current life
  bool flat_cam_ready = false;  // the flat view has been placed once, and eases from now on
  bool was_paused = false;
  std::optional<Vec2> last_own_pos;
  std::optional<std::string> spectate_id;  // followed while the player has no living unit
};

// What goes out with the next input. Each request is sent once.
struct Outgoing {
  std::optional<PlayInput> pending_input;
  double send_clock = 0.0;  // ms gathered toward the next send
  std::uint64_t input_seq = 0;
  std::optional<std::string> buy_item;
  bool buy_cancel = false;
  std::optional<std::string> respawn_room;
  std::optional<game::types::AiOrderCommand> order;
};

struct MeleePress {
  double at = 0.0;
  MeleeButton button = MeleeButton::A;
};

// The last seconds of presses, and of the swings that came of them.
struct PracticeTimeline {
  std::vector<MeleePress> melee_presses;
  std::vector<double> swing_starts;
};

// Tells when a unit's swing is a new one: frames give swings no ids.
struct SwingWatch {
  std::optional<std::string> chain_level;
  double progress = 0.0;

  // `swing` is null while there is none.
  bool sees_new(const protocol::ServerFrameSwing* swing);
};

struct ComboLetter {
  std::string letter;
  double at = 0.0;
};

struct ComboVictim {
  std::string id;
  double seen_at = 0.0;
};

// How the local player's fight is going, for the HUD.
struct OwnCombat {
  std::uint32_t combo_hits = 0;
  bool combo_taken = false;  // the hits are taken, not dealt
  double last_hit_at = kNever;
  std::optional<ComboVictim> combo_victim;
  std::vector<ComboLetter> combo_letters;
  SwingWatch swing_watch;
  std::optional<double> tech_offer_since;
  std::optional<double> foe_tech_since;
  std::optional<double> reload_max_ms;  // the full length of the reload under way
  bool own_alive = false;
  double alive_since = kNever;
  std::optional<std::string> weapon_name;
  std::optional<std::string> last_stance;
  double stance_flash_until = kNever;
};

struct TimedText {
  std::string text;
  double until = 0.0;
};

struct AlertBanner {
  std::string text;
  Color color{};
  double until = 0.0;
};

struct SuperCutin {
  std::string unit_class;
  std::string portrait_key;
  std::optional<std::string> variant;
  bool is_local = false;
};

struct KillFeedLine {
  std::string text;
  double until = 0.0;
  std::optional<TeamId> team;
};

// Everything announced in words.
struct Notices {
  std::optional<std::string> banner;  // the result of the round or the match
  std::optional<TimedText> center_banner;
  std::optional<AlertBanner> alert_banner;
  std::optional<TimedText> subtitle;
  std::optional<SuperCutin> super_cutin;
  std::vector<KillFeedLine> kill_feed;                 // oldest first
  game::utils::OrderedMap<std::string> fighter_names;  // a dead fighter has already left the frame
  std::deque<std::string_view> announce_queue;         // voice keys
  double next_announce_at = 0.0;
  std::optional<IdSet> rooms_seen;                         // none before the first campaign frame
  std::optional<std::array<std::uint32_t, 2>> seals_seen;  // by team
};

struct MatchProgress {
  bool match_over = false;
  std::optional<protocol::TeamWins> team_wins;
  std::optional<double> next_round_at;  // when to ask for the next classic round
  bool next_round_sent = false;
  std::optional<double> campaign_next_at;  // when a campaign run moves on by itself
  std::uint32_t round_ends_seen = 0;
  std::uint32_t battle_starts_seen = 0;
};

struct ShopOverlay {
  bool open = false;
  std::optional<std::uint8_t> hold_digit;                                          // 1 to 6
  std::array<double, 6> press_at{kNever, kNever, kNever, kNever, kNever, kNever};  // by item
};

// The purchase of a skill node as it was last seen in a frame.
struct NodePurchase {
  std::string node_id;
  double due_tick = 0.0;
  std::optional<double> materials;
};

struct SkillTreeOverlay {
  bool open = false;
  Vec2 mouse;
  std::optional<std::string> hold_node;  // the button is held on it
  std::optional<NodePurchase> purchase;
  IdSet bought;
};

struct RespawnPicker {
  bool open = false;
  std::optional<std::string> choice;  // until the server shows it as chosen
};

struct BattleScene final : Scene {
  Camera camera;
  CameraRig rig;
  MapTheme theme = MapTheme::Shibuya;
  bool campaign = false;  // a battle over rooms, with minimap, shop and respawns
  std::optional<TeamId> team;

  Outgoing outgoing;
  MatchProgress match;

  bool pause_menu = false;
  ShopOverlay shop;
  SkillTreeOverlay tree;
  RespawnPicker respawn;

  std::optional<std::uint64_t> last_event_tick;
  FxSystem fx;
  audio::FrameSfx sfx;
  gfx::AnimBook anim;
  Guns guns;
  PortraitFades portraits;
  OwnCombat combat;
  Notices notices;
  PracticeTimeline timeline;

  std::string_view name() const override { return "Battle"; }
  NextScene update(Shared& shared, SceneFrame& frame) override;
  void draw(const Shared& shared) const override;
  game::json::Value observable() const override;
  AwaitedKinds awaited() const override;
  audio::MusicTrack music() const override { return audio::MusicTrack::Battle; }
  bool captures_cursor(const Shared& shared) const override;
};

}  // namespace client::scenes::battle
