#include "client/tests/support/generated_assets.hpp"

#include <fmt/format.h>

#include <initializer_list>

#include "client/src/audio/requests.hpp"
#include "client/src/files.hpp"
#include "game/src/json/value.hpp"

namespace client::test {
namespace {

namespace fs = std::filesystem;
using gfx::rgb;
using Names = std::vector<std::string>;
using Words = std::initializer_list<std::string_view>;

constexpr Color kClear{};

// `at` runs from -1 to 1 across the frame; `phase` from 0 to 1 through an animation.
Color paint(Look look, Vec2 at, double phase) {
  const double edge = std::fmax(std::fabs(at.x), std::fabs(at.y));
  switch (look) {
    case Look::Figure:
      if ((at - Vec2{0.14, -0.6}).length() < 0.08) return gfx::kBlack;
      if ((at - Vec2{0, -0.55}).length() < 0.28) return rgb(250, 220, 190);
      if (Rect{-0.3, -0.3, 0.6, 1.14}.contains(at)) return kSpriteCoat;
      return Rect{0.3, -0.2 + 0.4 * phase, 0.5, 0.14}.contains(at) ? gfx::kWhite : kClear;
    case Look::Burst: return std::fabs(at.length() - 0.3 - 0.55 * phase) < 0.14 ? rgb(255, 240, 150) : kClear;
    case Look::Tile: return edge > 0.9 ? gfx::shaded(kFloorTile, 0.6) : kFloorTile;
    case Look::Panel: return edge > 0.85 ? rgb(200, 170, 90) : gfx::rgba(30, 24, 50, 200);
    case Look::Arrow: return std::fabs(at.y) < (at.x > 0.4 ? 1.5 * (1.0 - at.x) : 0.3) ? gfx::kWhite : kClear;
    case Look::Flat: return rgb(255, 0, 255);
  }
  return kClear;
}

void write_strip(const fs::path& file, int width, int height, int frames, Look look) {
  std::vector<Color> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width * frames; ++x) {
      const Vec2 at{(x % width + 0.5) * 2.0 / width - 1.0, (y + 0.5) * 2.0 / height - 1.0};
      pixels.push_back(paint(look, at, static_cast<double>(x / width % kAnimationFrames) / kAnimationFrames));
    }
  }
  fs::create_directories(file.parent_path());
  SetTraceLogLevel(LOG_NONE);
  ExportImage({pixels.data(), width * frames, height, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8}, file.c_str());
}

Names prefixed(std::string_view prefix, Words words) {
  Names names;
  for (const std::string_view word : words) names.push_back(fmt::format("{}{}", prefix, word));
  return names;
}

Names animations(const Names& names) {
  Names frames;
  for (const std::string& name : names) std::ranges::copy(animation(name), std::back_inserter(frames));
  return frames;
}

void write_characters(const fs::path& root) {
  for (const std::string_view name :
       {"maid", "maid_form", "assassin", "assassin_s1", "assassin_s2", "assassin_s3", "agent", "fighter", "dictator",
        "dictator_whip", "witch", "vampire", "vampire_girl", "heiress", "star"}) {
    const Names poses =
        prefixed(fmt::format("{}_", name), {"idle", "walk", "melee_a", "melee_b", "melee_c", "stagger", "special_a",
                                            "special_b", "special_c", "super", "install", "install_move", "taunt"});
    write_atlas(root, name, animations(poses), Look::Figure);
  }
  write_atlas(root, "fighters", animations({"hollow_idle", "hollow_walk", "hollow_stagger", "warden_idle"}),
              Look::Figure);
}

void write_environment(const fs::path& root) {
  Names frames = prefixed("floor_", {"pine", "pine_v1", "cherry", "wisteria", "iris", "chrysanth", "peony", "maple",
                                     "paulownia", "willow", "rain"});
  std::ranges::copy(prefixed("prop_pine_", {"crates", "stump", "logpile", "barricade"}), std::back_inserter(frames));
  std::ranges::copy(prefixed("seal_", {"contested", "neutral", "owned", "capturing"}), std::back_inserter(frames));
  frames.insert(frames.end(), {"capture_ring", "garrison_mark"});
  write_atlas(root, "environment_dom", frames, Look::Tile);
}

void write_campaign_interface(const fs::path& root) {
  Names frames;
  const auto add = [&](std::string_view prefix, Words words) {
    std::ranges::copy(prefixed(prefix, words), std::back_inserter(frames));
  };
  add("ui_camp_", {"banner", "corner", "divider", "panel", "rule_v", "tip_bot", "tip_mid", "tip_top"});
  add("map_", {"button_plate", "cost_coin", "ready_plate", "ready_plate_ready", "team_band_v", "team_marker",
               "team_pennant", "timer_fill", "timer_frame", "tray_end", "tray_mid"});
  add("map_cell_", {"empty", "filled", "fog", "hover", "locked", "start"});
  add("skill_",
      {"branch_plate", "header_plate", "hub", "link_straight", "link_straight_locked", "panel", "points_badge"});
  add("skill_socket_", {"empty", "filled", "locked", "mech_tag", "selected"});
  for (const char* node : {"skill_node_small_", "skill_node_mod_", "skill_node_key_"}) {
    add(node, {"available", "locked", "owned", "selected"});
  }
  write_atlas(root, "ui_campaign", frames, Look::Panel);
}

void write_intro(const fs::path& root) {
  for (const std::string_view cut : {"maid", "heiress", "duel"}) {
    for (int i = 0; const Look look : {Look::Burst, Look::Figure, Look::Tile}) {
      // A transition's focus is given in pixels, so the picture that it breaks up must be large enough to hold it.
      const int scale = look == Look::Tile && cut != "heiress" ? 12 : 1;
      write_picture(root / "intro" / fmt::format("{}_f{}.png", cut, i++), 64 * scale, 48 * scale, look);
    }
  }
}

void write_interface(const fs::path& root) {
  write_atlas(root, "ui_dom",
              prefixed("ui_dom_", {"badge_team", "banner", "card_frame", "card_slot", "corner", "divider", "pip_empty",
                                   "pip_full", "score_frame", "suit_cherry", "suit_pine"}),
              Look::Panel);
  write_campaign_interface(root);
  for (const std::string& name : prefixed("portrait_", {"maid", "assassin", "fighter", "dictator", "witch", "vampire",
                                                        "heiress", "star", "agent", "medic", "mechanic"})) {
    for (const char* kind : {"_select.png", "_cutin.png"}) {
      write_picture(root / "sprites/portraits" / (name + kind), 48, 64, Look::Figure);
    }
  }
  for (const char* name : {"rooftop_a.png", "rooftop_b.png", "rooftop_seq/frame_01.png", "rooftop_seq/frame_02.png"}) {
    write_picture(root / "menu" / name, 64, 48, Look::Tile);
  }
}

void write_props(const fs::path& root) {
  const auto write_all = [&](const Names& names, int width, int height, Look look) {
    for (const std::string& name : names) write_picture(root / "sprites/props" / (name + ".png"), width, height, look);
  };
  write_all(prefixed("weapon_", {"sword", "knife", "saber", "claws", "fists", "ironfists", "greatsword", "bat",
                                 "barrett", "sniper", "smg", "uzi"}),
            64, 16, Look::Arrow);
  write_all({"chain_link", "maid_form_knife", "maid_form_rocket"}, 32, 16, Look::Arrow);
  write_all({"witch_hat_top", "shimapan", "maid_form_grenade"}, 32, 32, Look::Burst);
  write_all(animations({"flame_hq", "flamebed_hq"}), 32, 32, Look::Burst);
}

void write_tone(const fs::path& file) {
  constexpr unsigned kRate = 8000;
  std::vector<std::int16_t> samples(kRate / 4);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = i / 10 % 2 == 0 ? 2000 : -2000;
  fs::create_directories(file.parent_path());
  SetTraceLogLevel(LOG_NONE);
  ExportWave({static_cast<unsigned>(samples.size()), kRate, 16, 1, samples.data()}, file.c_str());
}

}  // namespace

Names animation(std::string_view name, int frames) {
  Names names;
  for (int i = 0; i < frames; ++i) names.push_back(fmt::format("{}_{}", name, i));
  return names;
}

void write_atlas(const fs::path& root, std::string_view name, const Names& frames, Look look) {
  game::json::Value table;
  for (int x = 0; const std::string& frame : frames) {
    table["frames"][frame]["frame"] = {{"x", x}, {"y", 0}, {"w", kFrameSide}, {"h", kFrameSide}};
    x += kFrameSide;
  }
  const Outcome written = replace_file(root / "sprites" / fmt::format("{}.json", name), table.dump());
  if (!written) throw std::runtime_error(written.error());
  write_strip(root / "sprites" / fmt::format("{}.png", name), kFrameSide, kFrameSide, static_cast<int>(frames.size()),
              look);
}

void write_picture(const fs::path& file, int width, int height, Look look) {
  write_strip(file, width, height, 1, look);
}

std::string png_header(std::uint32_t width, std::uint32_t height) {
  std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (const std::uint32_t side : {width, height}) {
    for (const unsigned shift : {24U, 16U, 8U, 0U}) bytes.push_back(static_cast<char>(side >> shift & 0xFFU));
  }
  return bytes + std::string("\x08\x06\0\0\0\0\0\0\0", 9);  // eight bits of RGBA, and a checksum
}

void write_art(const fs::path& root) {
  write_characters(root);
  write_atlas(root, "effects",
              animations({"puff", "parry_flash", "block_sparks", "explosion_small", "explosion_large", "graze_particle",
                          "flame_blue", "star_snake"}),
              Look::Burst);
  write_environment(root);
  write_interface(root);
  write_intro(root);
  write_props(root);
}

void write_sounds(const fs::path& root) {
  for (const audio::SfxSpec& sound : audio::sfx_specs())
    write_tone(root / "audio/sfx" / fmt::format("{}.wav", sound.stem));
  for (const std::string_view track : game::json::kEnumNames<audio::MusicTrack>) {
    write_tone(root / "audio/music" / fmt::format("{}.wav", track));
  }
  write_tone(root / "audio/voice/maid_super.wav");
}

}  // namespace client::test
