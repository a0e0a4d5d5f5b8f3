// Colours and small constants that several layers of the world share.
#pragma once

#include <array>
#include <optional>

#include "client/src/gfx/color.hpp"
#include "game/src/types/campaign_ids.hpp"

namespace client::scenes::battle {

inline constexpr Color kInk = gfx::rgb(8, 6, 12);  // behind rings and markers, so that they show on any floor
inline constexpr Color kGold = gfx::rgb(255, 224, 138);
inline constexpr Color kYellow = gfx::rgb(255, 221, 68);
inline constexpr Color kChipGold = gfx::rgb(255, 216, 90);
inline constexpr Color kPotRed = gfx::rgb(255, 68, 68);  // the hunt's prize
inline constexpr Color kBarTrack = gfx::rgb(40, 40, 52);
inline constexpr Color kBossColor = gfx::rgb(204, 34, 102);
inline constexpr Color kFighterColor = gfx::rgb(153, 102, 102);
inline constexpr Color kRoyalBlue = gfx::rgb(34, 68, 204);      // the heiress's
inline constexpr Color kShadowFormRed = gfx::rgb(204, 34, 51);  // the maid's
inline constexpr Color kCloneRed = gfx::rgb(235, 55, 70);
inline constexpr Color kCloneEdge = gfx::rgb(255, 30, 40);
inline constexpr Color kHeatDeep = gfx::rgb(204, 34, 153);  // the witch's
inline constexpr Color kHeatBright = gfx::rgb(255, 102, 221);
inline constexpr Color kHotPink = gfx::rgb(255, 102, 204);
inline constexpr Color kMirrorBlue = gfx::rgb(58, 140, 186);  // the fighter's
inline constexpr Color kGuardBlue = gfx::rgb(68, 204, 255);
inline constexpr Color kIceBlue = gfx::rgb(122, 230, 255);
inline constexpr Color kMoveNameColor = gfx::rgb(255, 238, 136);
inline constexpr Color kGunSmoke = gfx::rgb(216, 210, 196);
inline constexpr Color kBarrettGold = gfx::rgb(255, 200, 60);
inline constexpr Color kSniperPale = gfx::rgb(184, 200, 232);

constexpr Color side_color(std::optional<game::types::TeamId> team) {
  if (!team) return gfx::kNoTeamColor;
  return *team == game::types::TeamId::A ? gfx::kTeamAColor : gfx::kTeamBColor;
}

// Where copies of a sprite go to make its outline; the first four lie on the axes.
inline constexpr std::array<Vec2, 8> kOutlineSteps{
    {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7, 0.7}, {-0.7, 0.7}, {0.7, -0.7}, {-0.7, -0.7}}};

// The fraction of a number's magnitude: scatter that looks random and is the same in every frame.
inline double fract(double value) { return std::fabs(value - std::trunc(value)); }

}  // namespace client::scenes::battle
