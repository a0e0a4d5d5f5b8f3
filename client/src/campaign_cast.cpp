#include "client/src/campaign_cast.hpp"

#include <algorithm>

#include "client/src/lists.hpp"
#include "client/src/text.hpp"

namespace client::campaign_cast {
namespace {

using enum Side;

constexpr CastEntry kCast[] = {
    {"maid", "Maid", "maid", "operator", Company, "never fights alone"},
    {"assassin", "Assassin", "assassin", "assassin", Company, "bets on every shot"},
    {"fighter", "Fighter", "fighter", "fighter", Company, "two fists, two stances"},
    {"dictator", "Dictator", "dictator", "dictator", Company, "rules by the blade"},
    {"witch", "Witch", "witch", "witch", Company, "runs her chainsaw hot"},
    {"vampire", "Vampire", "vampire", "vampire", Company, "bat first, claws later"},
    {"heiress", "Heiress", "heiress", "heiress", Company, "keeps you at saber's length"},
    {"star", "Star", "star", "star", Company, "the widest swing on stage"},
    {"agent", "Agent", "agent", "agent", Company, "quiet knife, quiet gun"},
    {"warden", "Warden", "warden", "fighter", Court, "holds the gate barehanded"},
    {"fang", "Fang", "fang", "vampire", Court, "the court's hunger"},
    {"veil", "Veil", "veil", "assassin", Court, "deals from the shadows"},
    {"whisper", "Whisper", "whisper", "agent", Court, "heard once, never twice"},
    {"sovereign", "Sovereign", "sovereign", "dictator", Court, "the court's last word"},
    {"medic", "Medic Aki", "medic", std::nullopt, Company, "patches the company up"},
    {"mechanic", "Mechanic Nell", "mechanic", std::nullopt, Company, "keeps the gear running"},
};
static_assert(std::ranges::count_if(kCast, &CastEntry::selectable) == kSelectableCount);

}  // namespace

const CastEntry& medic() { return *find_by(kCast, &CastEntry::id, "medic"); }
const CastEntry& mechanic() { return *find_by(kCast, &CastEntry::id, "mechanic"); }

const CastEntry* opponent(std::size_t choice) {
  std::size_t counted = 0;
  for (const CastEntry& entry : kCast) {
    if (entry.selectable() && ++counted == choice) return &entry;
  }
  return nullptr;
}

std::string opponent_label(std::size_t choice) {
  const CastEntry* entry = opponent(choice);
  return "FOE: " + (entry ? upper_case(entry->name) : "RANDOM CLASS");
}

}  // namespace client::campaign_cast
