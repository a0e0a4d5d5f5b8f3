// The lower left corner: who the player is, the unit's gauges and what its class adds to them.
#include <fmt/ranges.h>

#include "client/src/scenes/battle/hud/parts.hpp"
#include "client/src/scenes/battle/render/chips.hpp"
#include "client/src/text.hpp"
#include "game/src/systems/special_skills.hpp"

namespace client::scenes::battle::hud {
namespace {

constexpr Vec2 kStateLine{16, 770};
constexpr double kValueX = 286.0;
constexpr Color kTrueForm = rgb(221, 51, 85);
constexpr Color kShadowViolet = rgb(176, 124, 255);

void draw_skills_line(const std::vector<std::string>& chosen, double y) {
  std::vector<std::string_view> names;
  for (const std::string& id : chosen) {
    if (const auto* skill = game::systems::special_skills::get_skill(id)) names.push_back(skill->name);
  }
  if (!names.empty()) draw_text(fmt::format("SKILLS: {}", fmt::join(names, " / ")), {16, y}, 12, kGold);
}

struct Label {
  std::string_view text;
  Color color{};
};

Label stance_label(std::string_view stance) {
  if (stance == "sheathe") return {"SHEATHE STANCE", rgb(255, 102, 119)};
  if (stance == "katana") return {"KATANA STANCE", rgb(221, 153, 102)};
  if (stance == "gou") return {"IRON STANCE (GOU)", rgb(255, 136, 51)};
  return {"WAVE STANCE (KATA)", rgb(102, 221, 153)};
}

void draw_mirror_line(const ServerFrameUnit& unit, Vec2 at, double now) {
  constexpr Color kGlass = rgb(154, 220, 240);
  const double seconds = std::fmax(30'000 - *unit.mirror_ms, 0) / 1000;
  const std::string text = *unit.mirror_ms < 900 ? "THE MIRROR..."
                                                 : fmt::format("THE MIRROR {:.0f}s  {} ECHOES  [Q] REFORM", seconds,
                                                               unit.mirror_swing_seq.value_or(0));
  draw_text(text, at, 12, seconds <= 5 ? pulsing(kGlass, 0.5, now * 0.012) : kGlass);
}

void draw_header(const View& view, const ServerFrameUnit& unit) {
  const OwnCombat& combat = view.scene.combat;
  draw_text(fmt::format("{}  [{}]", upper_case(unit.unit_class), combat.weapon_name.value_or("sword")), {16, 788}, 16,
            kTextBright);
  draw_skills_line(view.shared.chosen_skills, unit.stance || unit.vampire_form || unit.assassin ? 752 : kStateLine.y);

  Vec2 after_stance = kStateLine;
  if (unit.stance) {
    const Label stance = stance_label(*unit.stance);
    draw_text(stance.text, kStateLine, 14, combat.stance_flash_until > view.now() ? kWhite : stance.color);
    after_stance.x = 28 + estimated_text_width(stance.text, 14);
  }
  if (unit.mirror_ms) draw_mirror_line(unit, after_stance, view.now());
  if (unit.unit_class == "vampire" && unit.vampire_form) {
    const Label form = unit.vampire_form == "true" ? Label{"TRUE FORM (CLAWS)", kTrueForm}
                                                   : Label{"GIRL FORM (BAT)", rgb(204, 153, 255)};
    draw_text(form.text, kStateLine, 14, form.color);
  }
  if (unit.assassin) draw_rifle_line(unit, kStateLine);
}

// The column of labelled gauges. Each takes the next row.
class Gauges {
 public:
  explicit Gauges(double now) : now_(now) {}

  // Where the next row begins.
  double y() const { return y_; }

  void plain(std::string_view label, double value, double max, Color color) {
    write_value(bar(label, value, max, color), value, max, kTextDim);
  }

  void chips(double count) {
    const Rect row = open_row("CHIP", 12);
    draw_chip_fill(row, count);
    for (int stack = 1; stack <= std::fmin(chip_stacks(count), 5); ++stack) mark(row, stack / 5.0, shade(90));
    outline_rect(row, kBorder);
    draw_text(fmt::format("${:.0f}", count), {kValueX, row.y}, 12, kTextDim);
  }

  void overheat(double value) {
    const bool is_redline = value > 75;
    const Rect row = bar("OVHT", value, 100, is_redline ? rgb(255, 187, 238) : rgb(255, 68, 204));
    mark(row, 0.2, shade(120));
    mark(row, 0.75, with_alpha(kWhite, 200));
    write_value(row, value, 100, is_redline ? pulsing(rgb(255, 221, 244), 0.65, now_ * 0.012) : kTextDim);
    if (is_redline) draw_text("REDLINE", {kValueX, row.y + 11}, 10, pulsing(rgb(255, 136, 221), 0.6, now_ * 0.012));
  }

  void stun(double value) {
    constexpr Color kDazed = rgb(255, 242, 204);
    const bool is_near = value >= 70;
    const Rect row = bar("STUN", value, 100, is_near ? kDazed : rgb(255, 168, 46));
    mark(row, 0.7, shade(140));
    write_value(row, value, 100, kTextDim);
    if (!is_near) return;
    const auto alarm = [&](Color color) { return pulsing(color, 0.55, now_ * 0.02); };
    outline_rect(row.grown(1), alarm(kWhite));
    write_value(row, value, 100, alarm(kDazed));
    draw_text("STUN — GUARD", {kValueX, row.y + 11}, 10, alarm(rgb(255, 221, 136)));
  }

  void super_meter(double value) {
    const Rect row = open_row("SUPER", 10);
    fill_rect(row.left_part(value / 100), kAccent);
    outline_rect(row, kBorder);
    if (value >= 100) draw_text("READY [Q]", {kValueX, row.y}, 12, pulsing(kAccent, 0.6, now_ * 0.01));
  }

 private:
  Rect open_row(std::string_view label, double height) {
    const Rect row{58, y_, 220, height};
    draw_text(label, {16, y_}, 12, kTextDim);
    fill_rect(row, kTrough);
    y_ += 22;
    return row;
  }

  Rect bar(std::string_view label, double value, double max, Color color) {
    const Rect row = open_row(label, 12);
    fill_rect(row.left_part(value / std::fmax(max, 1)), color);
    outline_rect(row, kBorder);
    return row;
  }

  static void mark(Rect row, double share, Color color) {
    const double x = std::round(row.left_part(share).right());
    draw_hairline({x, row.y}, {x, row.bottom()}, color);
  }

  static void write_value(Rect row, double value, double max, Color color) {
    draw_text(fmt::format("{:.0f}/{:.0f}", value, max), {kValueX, row.y}, 12, color);
  }

  double now_;
  double y_ = 810.0;
};

void add_vitals(Gauges& gauges, const ServerFrameUnit& unit) {
  gauges.plain("HP", unit.hp, unit.max_hp, kGood);
  if (unit.assassin) {
    gauges.chips(unit.assassin->chips);
  } else {
    gauges.plain("ETH", unit.ether, unit.max_ether, rgb(68, 136, 255));
  }
  if (unit.overheat) gauges.overheat(*unit.overheat);
  if (unit.bloodlust) gauges.plain("BLD", *unit.bloodlust, 100, rgb(210, 43, 43));
  if (const auto charge = unit.railgun_charge) {
    gauges.plain("RAIL", *charge, 100, *charge >= 100 ? rgb(136, 204, 255) : rgb(51, 102, 204));
  }
  if (const auto meter = unit.form_meter) {
    const Label form = unit.vampire_form == "true" ? Label{"FORM", kTrueForm}
                                                   : Label{"RAGE", *meter >= 100 ? rgb(255, 102, 34) : kShadowViolet};
    gauges.plain(form.text, *meter, 100, form.color);
  }
  if (unit.stun_meter) gauges.stun(*unit.stun_meter);
}

void draw_ammunition(const View& view, const ServerFrameUnit& unit, double y) {
  const auto urgent = [&](Color color) { return pulsing(color, 0.6, view.now() * 0.012); };
  const bool is_empty = unit.ammo == 0U;
  const bool is_out = is_empty && unit.reserve_mags == 0U && !unit.reload_remaining_ms;
  std::string text = fmt::format("AMMO {}/{}", *unit.ammo, *unit.magazine_size);
  if (unit.reserve_mags) text += fmt::format(" +{}", *unit.reserve_mags);
  draw_text(text, {16, y}, 14, is_out ? kTextDim : is_empty ? kBad : kTextBright);
  if (is_out) draw_text("NO AMMO — BUY [6]", {134, y}, 12, urgent(kBad));

  if (const auto remaining = unit.reload_remaining_ms) {
    const Rect bar{134, y + 3, 144, 8};
    draw_bar(bar, 1 - *remaining / std::fmax(view.scene.combat.reload_max_ms.value_or(*remaining), 1), kTrough,
             kAccent);
    outline_rect(bar, kBorder);
    draw_text(fmt::format("RELOAD {:.0f}s", std::ceil(*remaining / 1000)), {kValueX, y}, 12, urgent(kAccent));
  }
}

void draw_shadow_pips(std::uint32_t halves, double y) {
  constexpr double kRadius = 5.0;
  for (std::uint32_t pip = 1; pip <= 3; ++pip) {
    const Vec2 centre{8 + 16 * pip, y};
    if (halves >= 2 * pip) {
      fill_circle(centre, kRadius, kShadowViolet);
      continue;
    }
    if (halves == 2 * pip - 1) fill_sector(centre, kRadius, {180, 360}, 12, kShadowViolet);
    outline_circle(centre, kRadius, kBorder);
  }
}

void draw_shadow_form_lines(const ServerFrameUnit& unit, double y, double now) {
  const Vec2 at{78, y};
  if (unit.vampire_form == "form") {
    const Label form =
        unit.super_meter > 0 ? Label{"SHADOW FORM", kShadowFormRed} : Label{"SHADOW FORM - BURNING", kBad};
    draw_text(form.text, at, 12, form.color);
  } else if (unit.super_meter >= 100 || unit.shadow_halves >= 6U) {
    draw_text(fmt::format("SPACE+Q: SHADOW FORM ({})", unit.super_meter >= 100 ? "SUPER" : "3 SHADOWS"), at, 12,
              rgb(170, 136, 153));
  }
  if (unit.motorbike && std::fmod(now, 240) < 120) draw_text("BIKE", at + Vec2{0, 13}, 12, kAccent);
}

struct Decree {
  unsigned bit;
  std::string_view letter;
  std::string_view label;
};
constexpr std::array<Decree, 3> kDecrees{{{1, "C", "TIP"}, {2, "E", "ECH"}, {4, "M", "MEG"}}};

void draw_decree_row(unsigned buffs) {
  const auto is_on = [&](const Decree& decree) { return (buffs & decree.bit) != 0; };
  const auto left = 611 - 9 * std::ranges::count_if(kDecrees, is_on);
  draw_text("SNIPER", {left, 930}, 14, kGold);
  auto x = left + 58;
  for (const Decree& decree : kDecrees) {
    if (is_on(decree)) draw_text(decree.letter, {std::exchange(x, x + 18), 928}, 18, kGold);
  }
}

void draw_decree_boxes(const ServerFrameUnit& unit, double y) {
  Rect box{16, y, 30, 16};
  const auto lamp = [&](std::string_view label, bool is_on, Color color) {
    draw_box(box, kTrough, is_on ? color : kBorder);
    draw_text(label, box.corner() + Vec2{4, 3}, 10, is_on ? color : kTextDim);
    box.x += 34;
  };
  for (const Decree& decree : kDecrees) lamp(decree.label, (unit.decree_buffs.value_or(0) & decree.bit) != 0, kGold);
  lamp("CTR", unit.counter_ms > 0.0, kInfo);
}

void draw_uncrowning_line(const ServerFrameUnit& unit, double y, double now) {
  constexpr double kSecondsPerMeter = 8.0 / 100.0;
  const Vec2 at{158, y};
  if (unit.super_meter <= 0) {
    draw_text("HP BURN — [Q] REFORM", at, 12, pulsing(kBad, 0.55, now * 0.012));
  } else {
    draw_text(unit.uncrowning_ms < 900.0 ? "UNCROWNING..."
                                         : fmt::format("UNCROWNED {:.0f}s", unit.super_meter * kSecondsPerMeter),
              at, 12, rgb(85, 153, 255));
  }
}

}  // namespace

void draw_own_unit(const View& view, const ServerFrameUnit& unit) {
  draw_header(view, unit);

  Gauges gauges(view.now());
  add_vitals(gauges, unit);
  const double super_y = gauges.y();
  gauges.super_meter(unit.super_meter);

  if (unit.ammo && unit.magazine_size) draw_ammunition(view, unit, super_y + 16);
  if (unit.shadow_halves) draw_shadow_pips(*unit.shadow_halves, super_y + 41);
  if (unit.unit_class == "operator") draw_shadow_form_lines(unit, super_y + 34, view.now());
  if (unit.decree_buffs > 0) draw_decree_row(*unit.decree_buffs);
  if (unit.unit_class == "heiress") {
    draw_decree_boxes(unit, super_y + 34);
    if (unit.uncrowning_ms) draw_uncrowning_line(unit, super_y + 36, view.now());
  }
  if (unit.assassin) draw_card_panel(unit, view.now());
}

}  // namespace client::scenes::battle::hud
