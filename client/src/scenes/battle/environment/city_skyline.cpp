#include <algorithm>

#include "client/src/scenes/battle/environment/city.hpp"
#include "client/src/scenes/battle/environment/proctex.hpp"
#include "client/src/scenes/battle/environment/scenery.hpp"
#include "client/src/scenes/battle/render/culling.hpp"
#include "client/src/screen_bounds.hpp"

namespace client::scenes::battle::city {
namespace {

using Blocks = std::vector<const SkylineBlock*>;

// How far each layer of a band has faded into the sky.
struct Haze {
  double wall;
  double strip;
  double crown;
};
constexpr std::array<Haze, 3> kHaze{{{0.1, 0.05, 0.06}, {0.3, 0.15, 0.18}, {0.52, 0.26, 0.312}}};

constexpr Vec2 kFacadeTile{120, 150};
constexpr int kCylinderSides = 14;

Box box_of(const SkylineBlock& block) { return gfx::box_on(block.ground, block.height); }
Scatter look_of(const SkylineBlock& block) { return scatter_hash(0xB1D6, block.ground); }
Color sign_tint(double haze) { return hazed(gfx::kWhite, kNightHorizon, haze); }

// This frame's blocks, sorted by how they are drawn. The lists keep their storage from frame to frame.
class Visibility {
 public:
  Blocks visible;
  Blocks solid;
  Blocks faded;

  void update(const std::vector<SkylineBlock>& blocks, const Persp& persp, std::optional<Vec2> player) {
    const ViewBasis view = persp.basis();
    visible.clear();
    for (const SkylineBlock& block : blocks) {
      const Box box = box_of(block);
      if (ScreenBounds(persp, view, box).on_screen() && !eye_culls(persp, box)) visible.push_back(&block);
    }
    if (player) {
      fade_blocks_before(*player, persp, view);
    } else {
      faded_grounds_.clear();
    }
    solid.clear();
    faded.clear();
    for (const SkylineBlock* block : visible) (is_faded(*block) ? faded : solid).push_back(block);
  }

 private:
  bool is_faded(const SkylineBlock& block) const {
    return std::ranges::find(faded_grounds_, block.ground) != faded_grounds_.end();
  }

  void fade_blocks_before(Vec2 player, const Persp& persp, const ViewBasis& view) {
    // A block that was faded stays so a little longer, or it would flicker at the edge.
    constexpr double kLingerPixels = 30.0;
    const ScreenBounds body(persp, view, gfx::box_on(Rect::around(player, {80, 80}), 68.64));
    if (body.corners == 0) return;
    const auto depth_of = [&](Vec3 point) { return dot(point - view.eye, view.forward); };
    const double player_depth = depth_of(gfx::above(player, 0.0));

    next_faded_.clear();
    for (const SkylineBlock* block : visible) {
      const bool is_nearer = std::ranges::any_of(gfx::level_quad(block->ground, 0.0),
                                                 [&](Vec3 corner) { return depth_of(corner) < player_depth; });
      const Rect target = body.rect().grown(is_faded(*block) ? kLingerPixels : 0.0);
      if (is_nearer && ScreenBounds(persp, view, box_of(*block)).overlaps(target)) next_faded_.push_back(block->ground);
    }
    std::swap(faded_grounds_, next_faded_);
  }

  std::vector<Rect> faded_grounds_;
  std::vector<Rect> next_faded_;
};

void massed_faces(unsigned facade, const SkylineBlock& block, Color color) {
  const Rect ground = block.ground;
  const auto mass = [&](Rect part, double height, double shade) {
    draw_faces(facade, gfx::box_on(part, height), kFacadeTile, {0.4, 0.95, 0.72}, gfx::shaded(color, shade));
  };
  const auto set_back = [&](double share, double least, double most) {
    const Rect tower = ground.grown(-std::clamp(share * std::min(ground.width, ground.height), least, most));
    return Rect{tower.x, tower.y, std::max(tower.width, 12.0), std::max(tower.height, 12.0)};
  };
  switch (block.massing) {
    case Massing::Single: mass(ground, block.height, 1.0); break;
    case Massing::Podium:
      mass(ground, 0.42 * block.height, 1.0);
      mass(set_back(0.14, 6, 22), block.height, 0.92);
      break;
    case Massing::Plinth:
      mass(ground, std::clamp(0.22 * block.height, 28.0, 70.0), 0.88);
      mass(set_back(0.18, 8, 28), block.height, 1.0);
      break;
    case Massing::Twin: {
      const double gap = std::clamp(0.12 * ground.width, 8.0, 22.0);
      const Rect left{ground.x, ground.y, std::max((ground.width - gap) / 2, 14.0), ground.height};
      mass(left, block.height, 1.0);
      mass(left.moved({left.width + gap, 0}), (0.62 + 0.3 * scatter_hash(0x7A11, ground).fraction(8)) * block.height,
           0.9);
    }
  }
}

gfx::Quad cylinder_side(Vec2 centre, double radius, int side, double bottom, double top) {
  const auto point = [&](int index, double height) {
    const double angle = kTau * index / kCylinderSides;
    return gfx::above(centre + Vec2{std::sin(angle), std::cos(angle)} * radius, height);
  };
  return {point(side, top), point(side, bottom), point(side + 1, bottom), point(side + 1, top)};
}

void cylinder_faces(unsigned facade, const SkylineBlock& block, Color color) {
  const double radius = block.ground.width / 2;
  const double u = kTau * radius / kCylinderSides / kFacadeTile.x;
  const Vec3 apex = gfx::above(block.ground.centre(), block.height);
  for (int side = 0; side < kCylinderSides; ++side) {
    const gfx::Quad wall = cylinder_side(block.ground.centre(), radius, side, 0.0, block.height);
    const double facing = std::max(std::cos(kTau * (side + 0.5) / kCylinderSides), 0.0);
    gfx::draw_quad(facade, wall, {side * u, 0, (side + 1) * u, block.height / kFacadeTile.y},
                   gfx::shaded(color, 0.58 + 0.4 * facing));
    gfx::draw_quad(facade, {apex, wall[0], wall[3], apex}, {0, 0, 0, 0}, gfx::shaded(color, 0.4));
  }
}

void draw_blocks(unsigned facade, const Blocks& blocks, std::uint8_t alpha) {
  for (const SkylineBlock* block : blocks) {
    if (block->landmark) {
      cylinder_faces(facade, *block, gfx::rgba(221, 231, 253, alpha));
    } else {
      const double grey = 255 * (0.78 + 0.3 * look_of(*block).fraction(0));
      massed_faces(facade, *block, hazed(gfx::rgba(grey, grey, grey, alpha), kNightHorizon, kHaze[block->band].wall));
    }
  }
}

// The strip of signs is turned to run downward.
void vertical_sign_face(unsigned sign, Vec2 foot, double length, double top, double haze) {
  const gfx::Quad face = front_quad(foot.x, foot.x + 22, top - length, top, foot.y + 1.4);
  gfx::draw_quad(sign, {face[3], face[0], face[1], face[2]}, {0, 0, length / kSignRepeat, 1}, sign_tint(0.4 * haze));
}

void draw_signs(unsigned sign, const SkylineBlock& block) {
  const Rect ground = block.ground;
  const Haze& haze = kHaze[block.band];
  gfx::draw_quad(sign, face_of(gfx::box_on(ground, 34), Face::Front, 0.6), {0, 0, ground.width / kSignRepeat, 1},
                 sign_tint(haze.strip));

  const Scatter look = look_of(block);
  if (block.landmark || block.height <= 90 || !look.one_in(block.band == 0 ? 2 : 3, 52)) return;
  const double length = std::min(0.55 * block.height, 180.0);
  const double top = block.height - 24;
  const double first_x = ground.x + 12 + look.fraction(24) * std::max(ground.width - 46, 0.0);
  vertical_sign_face(sign, {first_x, ground.bottom()}, length, top, haze.wall);

  const double second_x = ground.right() - 34 - 30 * look.fraction(40);
  if (block.band == 0 && !look.bit(56) && ground.width > 170 && std::fabs(second_x - first_x) > 44) {
    vertical_sign_face(sign, {second_x, ground.bottom()}, 0.72 * length, top - 0.2 * length, haze.wall);
  }
}

void draw_landmark_sign(const Blocks& visible) {
  const auto texture = proctex::texture("sign109");
  if (!texture || visible.empty() || !visible.front()->landmark) return;
  const SkylineBlock& tower = *visible.front();
  const double centre = tower.ground.centre().x;
  const gfx::Quad face =
      front_quad(centre - 19, centre + 19, tower.height - 132, tower.height - 14, tower.ground.bottom() + 1.6);
  gfx::draw_quad(texture->id, face, {}, gfx::kWhite);
}

void draw_video_board(const std::vector<SkylineBlock>& blocks, const Blocks& visible, Rect bounds) {
  const SkylineBlock* host = tallest_behind(
      blocks, bounds, 0.18, [](const SkylineBlock& block) { return !block.landmark && block.band == 0; });
  const auto texture = proctex::texture("videoboard");
  if (!texture || std::ranges::find(visible, host) == visible.end()) return;
  const Rect ground = host->ground;
  const gfx::Quad face = front_quad(ground.x + 0.12 * ground.width, ground.x + 0.88 * ground.width, 0.56 * host->height,
                                    0.92 * host->height, ground.bottom() + 1.2);
  gfx::draw_quad(texture->id, face, {}, gfx::kWhite);
}

void draw_neon_crown(const SkylineBlock& block) {
  constexpr double kOffWall = 0.5;
  const Box crown = box_between(block.ground, block.height - 22, block.height - 6);
  const auto shine = [&](const gfx::Quad& face, Color hue) {
    gfx::draw_quad(proctex::white(), face, {},
                   gfx::with_alpha(hazed(hue, kNightHorizon, kHaze[block.band].crown), 210));
  };
  const Scatter look = look_of(block);
  if (block.landmark) {
    for (int side = 0; side < kCylinderSides; ++side) {
      shine(cylinder_side(block.ground.centre(), block.ground.width / 2 + kOffWall, side, crown.min.y, crown.max.y),
            gfx::rgb(216, 228, 255));
    }
  } else if (block.height > 150 && !look.bit(50)) {
    for (const Face face : kFaces) shine(face_of(crown, face, kOffWall), look.pick(kSpillPalette, 44));
  }
}

// Every front block spills light, in view or not, so that the pools change with the layout alone and stay baked.
void draw_lights(const std::vector<SkylineBlock>& blocks, const Visibility& seen) {
  Lights lights;
  for (const SkylineBlock* block : seen.solid) draw_neon_crown(*block);
  for (const SkylineBlock& block : blocks) {
    if (block.band != 0) continue;
    const Scatter look = look_of(block);
    const Color color = look.one_in(3, 46) ? look.pick(kSpillPalette, 36) : gfx::rgb(255, 198, 122);
    lights.pool({block.ground.centre().x, block.ground.bottom() + 26}, 74 + 60 * look.fraction(8),
                gfx::with_alpha(color, 52));
  }
}

}  // namespace

void draw_skyline(const Persp& persp, std::optional<Vec2> player, Rect bounds) {
  static KeptLayout<SkylineBlock> skyline(layout);
  static Visibility seen;

  const auto facade = proctex::texture("facade");
  if (!facade) return;
  const std::vector<SkylineBlock>& blocks = skyline.of(bounds);
  seen.update(blocks, persp, player);

  draw_blocks(facade->id, seen.solid, 255);
  if (const auto sign = proctex::texture("sign")) {
    for (const SkylineBlock* block : seen.solid) draw_signs(sign->id, *block);
  }
  draw_landmark_sign(seen.visible);
  draw_video_board(blocks, seen.visible, bounds);
  draw_lights(blocks, seen);

  const gfx::NoDepthWrites see_through;
  draw_blocks(facade->id, seen.faded, 76);
}

}  // namespace client::scenes::battle::city
