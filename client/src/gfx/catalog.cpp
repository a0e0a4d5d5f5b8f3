#include "client/src/gfx/catalog.hpp"

#include <algorithm>
#include <array>

#include "client/src/geometry.hpp"
#include "client/src/text.hpp"

namespace client::gfx {
namespace {

constexpr Playback loop(double fps) { return {.loops = true, .fps = fps}; }
constexpr Playback once(double fps) { return {.loops = false, .fps = fps}; }

enum class Match : std::uint8_t { Is, Begins, Ends, Contains };
using enum Match;

struct PlaybackRule {
  Match match = Is;
  std::string_view text;
  Playback playback;
  std::string_view prefix = {};  // the rule holds only for names that begin so

  bool applies_to(std::string_view name) const {
    if (!name.starts_with(prefix)) return false;
    switch (match) {
      case Is: return name == text;
      case Begins: return name.starts_with(text);
      case Ends: return name.ends_with(text);
      case Contains: return name.contains(text);
    }
    return false;
  }
};

// The first rule that applies decides.
constexpr PlaybackRule kPlaybackRules[] = {
    {Is, "dictator_idle", loop(5)},
    {Is, "dictator_special_c_whiff", once(10)},
    {Is, "dictator_special_b", once(9)},

    {Is, "maid_form_bike_walk", loop(16)},
    {Is, "maid_form_bike_melee_a", once(14)},
    {Begins, "maid_form_bike_", loop(10)},

    {Is, "maid_form_idle", loop(10)},
    {Is, "maid_form_walk", loop(12)},
    {Is, "maid_form_block", loop(8)},
    {Is, "maid_form_parry", once(14)},
    {Is, "maid_form_death", once(10)},
    {Is, "maid_form_melee_a", once(26)},
    {Is, "maid_form_melee_b", once(26)},
    {Is, "maid_form_melee_c", once(24)},
    {Is, "maid_form_stagger", once(12)},
    {Is, "maid_form_special_a", once(18)},
    {Is, "maid_form_special_b", once(24)},
    {Is, "maid_form_special_c", once(16)},
    {Is, "maid_form_ranged_fire", once(14)},

    {Is, "dictator_whip_idle", loop(20)},
    {Is, "dictator_whip_walk", loop(80.0 / 3.0)},
    {Is, "dictator_whip_melee_a", once(40)},
    {Is, "dictator_whip_melee_b", once(50)},
    {Is, "dictator_whip_melee_c", once(112.0 / 3.0)},
    {Is, "dictator_whip_stagger", once(16)},
    {Is, "dictator_whip_block", loop(16)},
    {Is, "dictator_whip_parry", once(20)},
    {Is, "dictator_whip_death", once(16)},
    {Is, "dictator_whip_super", once(24)},
    {Is, "dictator_whip_special_a", once(112.0 / 3.0)},
    {Is, "dictator_whip_special_b", once(14)},
    {Is, "dictator_whip_special_c", once(50.0 / 3.0)},

    {Is, "star_snake", loop(12)},
    {Is, "star_sword_holo", loop(8)},
    {Ends, "_idle", loop(8)},
    {Ends, "_walk_gou", loop(5)},
    {Contains, "_walk", loop(10)},
    {Ends, "_melee_a", once(16)},
    {Ends, "_melee_b", once(20)},
    {Ends, "_melee_c", once(16)},
    {Ends, "_fire", once(14)},
    {Ends, "_stagger", once(8)},
    {Ends, "_block", loop(8)},
    {Ends, "_parry", once(10)},
    {Ends, "_death", once(8)},
    {Is, "heiress_super", once(20.0 / 3.0)},
    {Is, "heiress_install", loop(2.5)},
    {Is, "heiress_install_move", loop(12)},
    {Ends, "_super", once(12)},
    {Ends, "_special_b_det", once(16)},
    {Is, "vampire_girl_special_c", loop(10)},
    {Ends, "_special_c", once(8), "witch_"},
    {Ends, "_special_c", once(10)},
    {Contains, "_special", once(11), "witch_"},
    {Contains, "_special", once(14)},
    {Contains, "_swing_", once(14)},

    {Is, "puff", once(12)},
    {Is, "swirl", once(12)},
    {Is, "c4_blink", loop(4)},
    {Is, "flame_blue", loop(14)},
    {Is, "mine_pulse", loop(6)},
    {Is, "stun_stars", loop(8)},
    {Is, "parry_flash", once(15)},
    {Is, "death_burst", once(12)},
    {Is, "block_sparks", once(15)},
    {Is, "muzzle_flash", once(15)},
    {Is, "poison_cloud", loop(8)},
    {Is, "bullet_enemy", loop(8)},
    {Is, "special_flash", once(12)},
    {Is, "graze_particle", once(15)},
    {Is, "explosion_small", once(15)},
    {Is, "explosion_large", once(15)},
    {Is, "bullet_friendly", loop(8)},
    {Is, "phase_transition", once(12)},
    {Is, "combo_ender_flash", once(12)},
};

// The heiress's glide rises through its first frames and then holds this one.
constexpr std::uint64_t kGlideHoldFrame = 6;

std::uint64_t weighted_pick(std::span<const double> weights, double share) {
  double reached = 0.0;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    reached += weights[i];
    if (reached > share) return i;
  }
  return weights.size() - 1;
}

}  // namespace

std::optional<FrameName> split_frame_name(std::string_view name) {
  const std::size_t split = name.rfind('_');
  if (split == std::string_view::npos) return std::nullopt;
  const auto index = parse_unsigned<std::uint64_t>(name.substr(split + 1));
  if (!index) return std::nullopt;
  return FrameName{name.substr(0, split), *index};
}

Playback playback_policy(std::string_view animation) {
  for (const PlaybackRule& rule : kPlaybackRules) {
    if (rule.applies_to(animation)) return rule.playback;
  }
  return once(10);
}

std::span<const double> pose_weights(std::string_view animation, std::uint64_t frames) {
  static constexpr std::array kMeleeB{0.28, 0.24, 0.28, 0.2};
  static constexpr std::array kMeleeC{0.2, 0.14, 0.18, 0.2, 0.14, 0.14};
  static constexpr std::array kMaidSpecial{0.14, 0.14, 0.14, 0.19, 0.19, 0.2};
  static constexpr std::array kDictatorSpecial{0.074324, 0.074324, 0.074324, 0.074324, 0.074324, 0.074324,
                                               0.074324, 0.074324, 0.036036, 0.036036, 0.036036, 0.2973};
  std::span<const double> weights;
  if (animation.ends_with("_melee_b")) weights = kMeleeB;
  if (animation.ends_with("_melee_c")) weights = kMeleeC;
  if (animation == "maid_special_a" || animation == "maid_special_b") weights = kMaidSpecial;
  if (animation == "dictator_special_b") weights = kDictatorSpecial;
  return weights.size() == frames ? weights : std::span<const double>{};
}

void Catalog::add_frame(std::string_view atlas, std::string_view frame_name) {
  const auto frame = split_frame_name(frame_name);
  if (!frame) return;
  const auto [entry, is_new] = animations_.try_emplace(std::string(frame->animation));
  AnimInfo& info = entry->second;
  if (is_new || info.atlas != atlas) {
    const Playback playback = playback_policy(frame->animation);
    info = {.atlas = std::string(atlas), .fps = playback.fps, .loops = playback.loops};
  }
  info.frames = std::max(info.frames, game::utils::saturating_add(frame->index, 1));
}

const AnimInfo* Catalog::find(std::string_view animation) const {
  const auto entry = animations_.find(animation);
  return entry == animations_.end() ? nullptr : &entry->second;
}

std::optional<std::uint64_t> Catalog::frame_at_time(std::string_view animation, double time_ms) const {
  const AnimInfo* info = find(animation);
  if (!info) return std::nullopt;
  const auto played = saturating_cast<std::uint64_t>(time_ms / 1000.0 * info->fps);
  if (animation == "heiress_install_move" && info->frames > kGlideHoldFrame) return std::min(played, kGlideHoldFrame);
  if (info->loops) return played % info->frames;
  if (const auto weights = pose_weights(animation, info->frames); !weights.empty()) {
    return weighted_pick(weights, time_ms / (static_cast<double>(info->frames) / info->fps * 1000.0));
  }
  return std::min(played, info->frames - 1);
}

std::optional<std::uint64_t> Catalog::frame_at_progress(std::string_view animation, double progress) const {
  const AnimInfo* info = find(animation);
  if (!info) return std::nullopt;
  const double share = clamp01(progress);
  if (const auto weights = pose_weights(animation, info->frames); !weights.empty())
    return weighted_pick(weights, share);
  return std::min(saturating_cast<std::uint64_t>(share * static_cast<double>(info->frames)), info->frames - 1);
}

}  // namespace client::gfx
