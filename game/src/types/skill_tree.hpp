// What a unit has made of its skill tree. Ids only: systems/skill_tree.hpp gives them meaning.
#pragma once

#include <algorithm>

#include "game/src/json/schema.hpp"

namespace game::types {

enum class SocketId : std::uint8_t { SpecialA, SpecialB, SpecialC, Ranged, Super, PerfectLink, ShadowBank };
constexpr auto enum_names(SocketId) {
  return json::names("special_a", "special_b", "special_c", "ranged", "super", "perfect_link", "shadow_bank");
}

// The augment id in each socket; none is an empty socket.
struct SlottedAugments {
  std::optional<std::string> special_a{};
  std::optional<std::string> special_b{};
  std::optional<std::string> special_c{};
  std::optional<std::string> ranged{};
  std::optional<std::string> super{};
  std::optional<std::string> perfect_link{};
  std::optional<std::string> shadow_bank{};

  const std::optional<std::string>& operator[](SocketId socket) const { return this->*member_of(socket); }
  std::optional<std::string>& operator[](SocketId socket) { return this->*member_of(socket); }

  bool operator==(const SlottedAugments&) const = default;
  static void describe(auto& table) {
    table.record("SlottedAugments");
    table.optional("specialA", &SlottedAugments::special_a, json::Omit::WhenNone);
    table.optional("specialB", &SlottedAugments::special_b, json::Omit::WhenNone);
    table.optional("specialC", &SlottedAugments::special_c, json::Omit::WhenNone);
    table.optional("ranged", &SlottedAugments::ranged, json::Omit::WhenNone);
    table.optional("super", &SlottedAugments::super, json::Omit::WhenNone);
    table.optional("perfectLink", &SlottedAugments::perfect_link, json::Omit::WhenNone);
    table.optional("shadowBank", &SlottedAugments::shadow_bank, json::Omit::WhenNone);
  }

 private:
  using Member = std::optional<std::string> SlottedAugments::*;
  static Member member_of(SocketId socket) {
    using S = SlottedAugments;
    constexpr std::array kMembers{&S::special_a, &S::special_b,    &S::special_c,  &S::ranged,
                                  &S::super,     &S::perfect_link, &S::shadow_bank};
    return kMembers[static_cast<std::size_t>(socket)];
  }
};

struct SkillBuild {
  std::vector<std::string> purchased_nodes{};  // in purchase order
  SlottedAugments slotted{};
  std::vector<std::string> owned_augments{};

  bool has_node(std::string_view id) const { return std::ranges::find(purchased_nodes, id) != purchased_nodes.end(); }

  bool operator==(const SkillBuild&) const = default;
  static void describe(auto& table) {
    table.record("SkillBuild");
    table.defaulted("purchasedNodes", &SkillBuild::purchased_nodes, json::Omit::WhenEmpty);
    table.defaulted("slotted", &SkillBuild::slotted);
    table.defaulted("ownedAugments", &SkillBuild::owned_augments, json::Omit::WhenEmpty);
  }
};

}  // namespace game::types
