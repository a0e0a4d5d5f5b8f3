// The body of a unit or an enemy fighter: its sprite with outline and ground ring, or a plain disc without the art.
#pragma once

#include <cstdint>
#include <optional>

#include "client/src/gfx/anim.hpp"
#include "client/src/scenes/battle/render/world_view.hpp"

namespace client::scenes::battle {

enum class Relation : std::uint8_t { Own, Ally, Other, Fighter };
Color relation_color(Relation relation);

// The frame that shows a body's pose now, mirrored when it looks left. None without the art, or for a body that the
// book has not seen.
std::optional<gfx::Picture> entity_sprite_src(const gfx::UnitAnim* anim, const ServerFrame& frame, std::string_view id,
                                              std::string_view art_id);

struct Body {
  std::optional<gfx::Picture> sprite;
  Vec2 at;    // on screen, like the lengths
  Vec2 rise;  // from the ground to `at`
  double radius = 0.0;
  double lift = 0.0;
  Relation relation = Relation::Other;
  Color color{};              // of the plain disc, and of a fighter's ring
  double ring_opacity = 1.0;  // the own unit's ring fades once the player has found it
  bool dead = false;

  Vec2 foot() const { return at - rise; }
  // In 3D a plain disc hangs where a sprite's middle would be, since swings, shots and the aim all go by that.
  void stand_at(const Camera& camera, Vec2 ground);
};

void draw_body(const Camera& camera, const Body& body);

struct Afterimage {
  Color tint{};
  Color edge{};
  double opacity = 0.0;
};
// The body as a ghost.
void draw_afterimage(const Camera& camera, const Body& body, const Afterimage& look);

// A juggled body bobs above its place by this much.
Vec2 juggle_bob(double now);
void draw_stagger_ring(const Body& body);
void draw_juggle_ring(const Body& body, double now);

}  // namespace client::scenes::battle
