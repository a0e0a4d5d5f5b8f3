#include <algorithm>

#include "client/src/scenes/battle/environment/akiba.hpp"
#include "client/src/scenes/battle/environment/proctex.hpp"
#include "client/src/scenes/battle/environment/scenery.hpp"
#include "client/src/scenes/battle/render/culling.hpp"
#include "client/src/screen_bounds.hpp"

namespace client::scenes::battle::akiba {
namespace {

// How far each layer of a row has faded into the horizon.
struct Haze {
  double lit;
  double dark;
  double vertical_sign;
  double sign_board;
};
constexpr std::array<Haze, 3> kHaze{{{0.06, 0.18, 0.033, 0.03}, {0.22, 0.34, 0.121, 0.11}, {0.4, 0.52, 0.22, 0.0}}};

constexpr double kOffWall = 0.6;

Box box_of(const DistrictPiece& piece) { return box_between(piece.ground, piece.bottom, piece.top()); }
Scatter look_of(const DistrictPiece& piece) { return scatter_hash(0xA1B1D6, piece.ground); }
Color sign_tint(double haze) { return hazed(gfx::kWhite, kDuskHorizon, haze); }

void faces(unsigned texture, const Box& box, Vec2 tile, Color color) {
  draw_faces(texture, box, tile, {0.42, 0.96, 0.7}, color);
}
void plain_faces(const Box& box, Color color) { faces(proctex::white(), box, {1, 1}, color); }

Face street_face(const DistrictPiece& piece, Rect bounds) {
  if (!piece.side) return Face::Front;
  return piece.ground.x < bounds.x ? Face::East : Face::West;
}

void draw_building(unsigned facade, const DistrictPiece& piece, Rect /*bounds*/) {
  if (piece.kind != PieceKind::Building) return;
  const double grey = 255 * (0.86 + 0.24 * look_of(piece).fraction(0));
  const Color color = piece.dark ? hazed(gfx::rgb(62, 60, 80), kDuskHorizon, kHaze[piece.row].dark)
                                 : hazed(gfx::rgb(grey, grey, grey), kDuskHorizon, kHaze[piece.row].lit);
  faces(facade, box_of(piece), {130, 220}, color);
}

void draw_concrete(const DistrictPiece& piece) {
  const Rect ground = piece.ground;
  if (piece.kind == PieceKind::Pillar || piece.kind == PieceKind::Deck)
    plain_faces(box_of(piece), gfx::rgb(113, 103, 99));
  if (piece.kind == PieceKind::Deck) {
    gfx::draw_quad(proctex::white(), face_of(box_between(ground, 143, 150), Face::Front, 0.5), {},
                   gfx::rgb(54, 52, 50));
    gfx::draw_quad(proctex::white(), face_of(box_between(ground, 135, 141), Face::Front, 0.5), {},
                   gfx::rgb(45, 168, 146));
  }
  if (piece.kind == PieceKind::Pole) {
    plain_faces(box_of(piece), gfx::rgb(58, 50, 44));
    const Rect crossbar{ground.x - 16, ground.y + 2, ground.width + 32, 6};
    for (const double bottom : {136, 118}) plain_faces(box_between(crossbar, bottom, bottom + 4), gfx::rgb(69, 60, 52));
  }
}

void draw_arch_shops(unsigned screens, Rect deck) {
  for (double pillar = deck.x + 20; pillar + kPillarWidth < deck.right(); pillar += kPillarSpacing) {
    const double left = pillar + kPillarWidth;
    const double right = std::min(deck.right(), pillar + kPillarSpacing);
    if (right - left <= 12) continue;
    gfx::draw_quad(screens, front_quad(left + 3, right - 3, 5, 102, deck.bottom() - 14),
                   {0, 0, (right - left) / kSignRepeat, 1.5}, gfx::rgb(208, 214, 230));
  }
}

void draw_shopfront(unsigned screens, const DistrictPiece& piece, Rect bounds) {
  if (piece.kind == PieceKind::Deck) draw_arch_shops(screens, piece.ground);
  if (!piece.is_shop()) return;
  const Box storey = gfx::box_on(piece.ground, 46);
  const Face face = street_face(piece, bounds);
  gfx::draw_quad(screens, face_of(storey, face, kOffWall), {0, 0, face_width(storey, face) / kSignRepeat, 1},
                 gfx::rgb(251, 249, 249));
}

void draw_vertical_signs(unsigned sign, const DistrictPiece& piece, Rect /*bounds*/) {
  constexpr double kWidth = 24.0;
  if (!piece.is_lit_building() || piece.side) return;
  const Scatter scatter = scatter_hash(0xA15169, piece.ground);
  const int count = 2 - static_cast<int>(piece.row) + (scatter.bit(40) ? 1 : 0);
  const double top = piece.top() - 12 - 18 * scatter.fraction(24);
  const double length = std::clamp(0.52 * piece.height, 60.0, 190.0);
  for (int i = 0; i < count; ++i) {
    const double slot = (piece.ground.width - 20) / count;
    const double left = piece.ground.x + 10 + i * slot + scatter.fraction(8 + 8 * i) * std::max(slot - kWidth, 0.0);
    gfx::draw_quad(sign, front_quad(left, left + kWidth, top - length, top, piece.ground.bottom() + 1.4), {},
                   sign_tint(kHaze[piece.row].vertical_sign));
  }
}

void draw_sign_board(unsigned sign, const DistrictPiece& piece, Rect /*bounds*/) {
  if (!piece.is_lit_building() || piece.side || piece.row > 1) return;
  if (scatter_hash(0xA1BA2D, piece.ground).one_in(4, 33)) return;
  gfx::draw_quad(sign, face_of(box_between(piece.ground, 48, 74), Face::Front, 1.0),
                 {0, 0, piece.ground.width / kSignRepeat, 1}, sign_tint(kHaze[piece.row].sign_board));
}

void draw_vending_machine(unsigned front, const DistrictPiece& piece, Rect bounds) {
  // So large a tile that the body takes a single texel of the machine's own red.
  constexpr Vec2 kOneTexel{9999, 9999};
  if (piece.kind != PieceKind::Vending) return;
  faces(front, box_of(piece), kOneTexel, gfx::rgb(144, 144, 156));
  gfx::draw_quad(front, face_of(box_of(piece), street_face(piece, bounds), piece.side ? kOffWall : 0.4), {},
                 gfx::kWhite);
}

// One texture at a time, so that each layer is one draw call.
struct Layer {
  std::string_view texture;
  void (*draw)(unsigned texture, const DistrictPiece& piece, Rect bounds);
};
constexpr std::array kLayers{Layer{"akiba_facade", draw_building}, Layer{"akiba_crt", draw_shopfront},
                             Layer{"akiba_vsign", draw_vertical_signs}, Layer{"akiba_sign", draw_sign_board},
                             Layer{"akiba_vending", draw_vending_machine}};

void draw_billboard(const std::vector<DistrictPiece>& pieces, Rect bounds) {
  const DistrictPiece* host =
      tallest_behind(pieces, bounds, 0.15, [](const DistrictPiece& piece) { return piece.is_shop() && !piece.side; });
  const auto banner = proctex::texture("akiba_hero");
  if (!host || !banner) return;

  const Rect roof = host->ground;
  const double width = std::clamp(1.25 * roof.width, 200.0, 380.0);
  const double height = width * 96 / 256;
  const double left = roof.centre().x - width / 2;
  const double bottom = host->top() + 26;
  const double z = roof.centre().y;
  gfx::draw_quad(banner->id, front_quad(left, left + width, bottom, bottom + height, z), {}, gfx::kWhite);

  constexpr Color kSteel = gfx::rgb(42, 38, 48);
  for (const double share : {0.16, 0.78}) {
    plain_faces(box_between({roof.x + share * roof.width, z - 3, 8, 6}, host->top(), bottom + height / 2), kSteel);
  }
  plain_faces(box_between({left, z - 3, width, 5}, bottom - 5, bottom), kSteel);
}

void draw_train(Rect deck, double seconds) {
  constexpr double kCycleSeconds = 19.0;
  constexpr double kRunningShare = 0.86;
  constexpr double kLength = 864.0;
  const auto livery = proctex::texture("akiba_train");
  const double progress = std::fmod(seconds / kCycleSeconds, 1.0) / kRunningShare;
  if (!livery || progress > 1.0) return;
  const double rear = deck.x - kLength + progress * (2 * kLength + deck.width);
  for (int i = 0; i < 4; ++i) {
    const Rect car{rear + 218 * i, deck.y + 28, 210, 34};
    if (car.x > deck.right() || deck.x > car.right()) continue;
    faces(livery->id, box_between(car, 136, 194), {110, 58}, gfx::rgb(232, 234, 242));
  }
}

void draw_cable(Vec2 from, Vec2 to, double height, double sag) {
  constexpr int kSegments = 5;
  constexpr Vec3 kHalfThickness{0.0, 1.8, 0.0};
  const auto point = [&](int index) {
    const double t = static_cast<double>(index) / kSegments;
    return gfx::above(lerp(from, to, t), height - sag * t * (1 - t));
  };
  for (int i = 0; i < kSegments; ++i) {
    const Vec3 start = point(i);
    const Vec3 end = point(i + 1);
    gfx::draw_quad(proctex::white(),
                   {start + kHalfThickness, start - kHalfThickness, end - kHalfThickness, end + kHalfThickness}, {},
                   gfx::rgb(20, 18, 24));
  }
}

void draw_cables(const std::vector<DistrictPiece>& pieces, Rect bounds) {
  const gfx::TwoSided two_sided;
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    if (pieces[i - 1].kind != PieceKind::Pole || pieces[i].kind != PieceKind::Pole) continue;
    const Vec2 from = pieces[i - 1].ground.centre();
    const Vec2 to = pieces[i].ground.centre();
    const bool share_a_line = to.y < bounds.y - 1 || from.x == to.x;  // behind the arena, or beside it
    if (!share_a_line) continue;
    draw_cable(from, to, 118, 36.4);
    draw_cable(from, to, 126, 49.4);
    draw_cable(from, to, 133, 62.4);
  }
}

void draw_shop_light(Lights& lights, const DistrictPiece& shop, Rect bounds) {
  const gfx::Quad doorstep = face_of(box_of(shop), street_face(shop, bounds), 26);
  const Vec3 centre = (doorstep[0] + doorstep[3]) * 0.5;
  const Scatter look = look_of(shop);
  const Color color = look.one_in(3, 46) ? look.pick(kNeonPalette, 36) : kWarmWhite;
  lights.pool({centre.x, centre.z}, 78 + 60 * look.fraction(8), gfx::with_alpha(color, 62));
}

}  // namespace

void draw_district(const Persp& persp, Rect bounds) {
  static KeptLayout<DistrictPiece> district(layout);
  static std::vector<const DistrictPiece*> visible;

  if (!proctex::texture("akiba_facade")) return;
  const std::vector<DistrictPiece>& pieces = district.of(bounds);
  const ViewBasis view = persp.basis();
  visible.clear();
  for (const DistrictPiece& piece : pieces) {
    const bool on_screen = ScreenBounds(persp, view, gfx::box_on(piece.ground, piece.top())).on_screen();
    if (on_screen && !eye_culls(persp, box_of(piece))) visible.push_back(&piece);
  }
  if (visible.empty()) return;

  for (const Layer& layer : kLayers) {
    const auto texture = proctex::texture(layer.texture);
    if (!texture) continue;
    for (const DistrictPiece* piece : visible) layer.draw(texture->id, *piece, bounds);
  }
  for (const DistrictPiece* piece : visible) draw_concrete(*piece);
  draw_billboard(pieces, bounds);
  static const double first_seen = GetTime();
  draw_train(pieces.front().ground, GetTime() - first_seen);
  draw_cables(pieces, bounds);

  // Every shop's light, in view or not, so that the pools change with the layout alone and stay baked.
  Lights lights;
  for (const DistrictPiece& piece : pieces) {
    if (piece.is_shop()) draw_shop_light(lights, piece, bounds);
  }
}

}  // namespace client::scenes::battle::akiba
