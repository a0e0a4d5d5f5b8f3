// The catalogue: every node, edge and augment.
#include <algorithm>

#include "game/src/systems/skill_tree.hpp"

namespace game::systems {
namespace {

using enum SocketId;
using enum Modifier;
using NodeKind::EtherRegen, NodeKind::MaxEther, NodeKind::MeleeDamage, NodeKind::MoveSpeed, NodeKind::Start,
    NodeKind::SuperGain;

constexpr bool kUnwired = false;

constexpr NodeEffect socket(SocketId id) { return {.kind = NodeKind::Socket, .socket = id}; }
constexpr NodeEffect modifier(Modifier id) { return {.kind = NodeKind::Modifier, .modifier = id}; }

constexpr SkillNodeDef kMaidNodes[] = {
    {"maid_start", "Start", {Start}, 0, "The maid"},
    {"maid_socket_a", "Special A Socket", socket(SpecialA), 0, "Slot a special-A augment"},
    {"maid_socket_b", "Special B Socket", socket(SpecialB), 0, "Slot a special-B augment"},
    {"maid_socket_c", "Special C Socket", socket(SpecialC), 0, "Slot a special-C augment"},
    {"maid_socket_ranged", "Ranged Socket", socket(Ranged), 0, "Slot a ranged augment"},
    {"maid_socket_super", "Super Socket", socket(Super), 0, "Slot a super augment"},
    {"maid_socket_perfect_link", "Perfect Link Socket", socket(PerfectLink), 2,
     "Unlock the just-frame mechanic socket"},
    {"maid_socket_shadow_bank", "Shadow Bank Socket", socket(ShadowBank), 2,
     "Unlock the shadows-earnt mechanic socket"},
    {"maid_b_conn_1", "Shoulder Set", {MeleeDamage, 0.04}, 1, "+4% melee damage"},
    {"maid_iron_shoulder", "Iron Shoulder", modifier(IronShoulder), 2, "Special B hits 20% harder"},
    {"maid_b_conn_2", "Drive Line", {MeleeDamage, 0.04}, 1, "+4% melee damage"},
    {"maid_launch_dynamics", "Launch Dynamics", modifier(LaunchDynamics), 3,
     "Special B can LAUNCH, but must be CHARGED to be used (hold to charge, release to fire)"},
    {"maid_b_conn_3", "Ram's Weight", {MeleeDamage, 0.04}, 1, "+4% melee damage"},
    {"maid_grand_cancel", "Grand Cancel", modifier(GrandCancel), 4,
     "On hit, special B cancels into any special; on block YOU are punishable", kUnwired},
    {"maid_a_conn_1", "Quick Step", {MoveSpeed, 0.03}, 1, "+3% move speed"},
    {"maid_slipstream", "Slipstream", modifier(Slipstream), 2,
     "Special A recovery -30%; whiff no longer breaks your chain"},
    {"maid_a_conn_2", "Light Feet", {MoveSpeed, 0.03}, 1, "+3% move speed"},
    {"maid_openers", "Openers", modifier(Openers), 3, "Special A on hit refunds 6 MP and +1 chain link", kUnwired},
    {"maid_a_conn_3", "Palm Read", {MoveSpeed, 0.03}, 1, "+3% move speed"},
    {"maid_zero_frame", "Zero Frame", modifier(ZeroFrame), 4, "Special A becomes just-frame-cancelable into melee",
     kUnwired},
    {"maid_c_conn_1", "Firm Stance", {MaxEther, 10}, 1, "+10 max Ether"},
    {"maid_aftershock", "Aftershock", modifier(Aftershock), 2, "Special C leaves a 1.5s slow field", kUnwired},
    {"maid_c_conn_2", "Deep Roots", {MaxEther, 10}, 1, "+10 max Ether"},
    {"maid_seismic_reach", "Seismic Reach", modifier(SeismicReach), 3, "Special C radius +35%, damage -10%", kUnwired},
    {"maid_c_conn_3", "Epicenter", {MaxEther, 10}, 1, "+10 max Ether"},
    {"maid_faultline", "Faultline", modifier(Faultline), 4,
     "Enemies stunned by special C are LAUNCHED by your next B-level attack", kUnwired},
    {"maid_r_conn_1", "Trigger Discipline", {EtherRegen, 0.05}, 1, "+5% MP regen"},
    {"maid_chain_trigger", "Chain Trigger", modifier(ChainTrigger), 2,
     "Firing ranged during a melee chain doesn't reset the chain"},
    {"maid_r_conn_2", "Steady Rain", {EtherRegen, 0.05}, 1, "+5% MP regen"},
    {"maid_deadeye_reserve", "Deadeye Reserve", modifier(DeadeyeReserve), 3, "+40% magazine"},
    {"maid_r_conn_3", "Rainmaker", {EtherRegen, 0.05}, 1, "+5% MP regen"},
    {"maid_covering_fire", "Covering Fire", modifier(CoveringFire), 4, "Active shadows mirror 25% of your ranged shots",
     kUnwired},
    {"maid_s_conn_1", "First Bow", {SuperGain, 0.04}, 1, "+4% super gain"},
    {"maid_longer_echo", "Longer Echo", modifier(LongerEcho), 2, "Super duration +2s", kUnwired},
    {"maid_s_conn_2", "Second Voice", {SuperGain, 0.04}, 1, "+4% super gain"},
    {"maid_vengeful_echo", "Vengeful Echo", modifier(VengefulEcho), 3, "Shadows deal +15% echo damage", kUnwired},
    {"maid_s_conn_3", "Full Chorus", {SuperGain, 0.04}, 1, "+4% super gain"},
    {"maid_standing_ovation", "Standing Ovation", modifier(StandingOvation), 5,
     "When the super ends, one shadow REMAINS until hit", kUnwired},
    {"maid_pl_conn_1", "Tempo", {MoveSpeed, 0.03}, 1, "+3% move speed"},
    {"maid_metronome", "Metronome", modifier(Metronome), 2, "Perfect window +25ms"},
    {"maid_pl_conn_2", "Downbeat", {MoveSpeed, 0.03}, 1, "+3% move speed"},
    {"maid_cashback", "Cashback", modifier(Cashback), 3, "Perfect links refund 4 Ether"},
    {"maid_pl_conn_3", "Rest Note", {MoveSpeed, 0.03}, 1, "+3% move speed"},
    {"maid_flawless_rhythm", "Flawless Rhythm", modifier(FlawlessRhythm), 4,
     "3 consecutive perfect links: next special is FREE and instant-recovery", kUnwired},
    {"maid_sb_conn_1", "Ledger", {SuperGain, 0.04}, 1, "+4% super gain"},
    {"maid_deep_vault", "Deep Vault", modifier(DeepVault), 2, "Bank cap +1 shadow", kUnwired},
    {"maid_sb_conn_2", "Escrow", {SuperGain, 0.04}, 1, "+4% super gain"},
    {"maid_compound_interest", "Compound Interest", modifier(CompoundInterest), 3,
     "A banked FULL shadow also blocks one throw", kUnwired},
    {"maid_sb_conn_3", "Vault Door", {SuperGain, 0.04}, 1, "+4% super gain"},
    {"maid_dividends", "Dividends", modifier(Dividends), 4,
     "Spend 2 banked shadows: mini SHADOWS burst without the meter", kUnwired},
};

constexpr SkillEdge kMaidEdges[] = {
    {"maid_start", "maid_socket_a"},
    {"maid_start", "maid_socket_b"},
    {"maid_start", "maid_socket_c"},
    {"maid_start", "maid_socket_ranged"},
    {"maid_start", "maid_socket_super"},
    {"maid_socket_b", "maid_b_conn_1"},
    {"maid_b_conn_1", "maid_iron_shoulder"},
    {"maid_iron_shoulder", "maid_b_conn_2"},
    {"maid_b_conn_2", "maid_launch_dynamics"},
    {"maid_launch_dynamics", "maid_b_conn_3"},
    {"maid_b_conn_3", "maid_grand_cancel"},
    {"maid_socket_a", "maid_a_conn_1"},
    {"maid_a_conn_1", "maid_slipstream"},
    {"maid_slipstream", "maid_a_conn_2"},
    {"maid_a_conn_2", "maid_openers"},
    {"maid_openers", "maid_a_conn_3"},
    {"maid_a_conn_3", "maid_zero_frame"},
    {"maid_a_conn_2", "maid_socket_perfect_link"},
    {"maid_socket_perfect_link", "maid_pl_conn_1"},
    {"maid_pl_conn_1", "maid_metronome"},
    {"maid_metronome", "maid_pl_conn_2"},
    {"maid_pl_conn_2", "maid_cashback"},
    {"maid_cashback", "maid_pl_conn_3"},
    {"maid_pl_conn_3", "maid_flawless_rhythm"},
    {"maid_socket_c", "maid_c_conn_1"},
    {"maid_c_conn_1", "maid_aftershock"},
    {"maid_aftershock", "maid_c_conn_2"},
    {"maid_c_conn_2", "maid_seismic_reach"},
    {"maid_seismic_reach", "maid_c_conn_3"},
    {"maid_c_conn_3", "maid_faultline"},
    {"maid_socket_ranged", "maid_r_conn_1"},
    {"maid_r_conn_1", "maid_chain_trigger"},
    {"maid_chain_trigger", "maid_r_conn_2"},
    {"maid_r_conn_2", "maid_deadeye_reserve"},
    {"maid_deadeye_reserve", "maid_r_conn_3"},
    {"maid_r_conn_3", "maid_covering_fire"},
    {"maid_socket_super", "maid_s_conn_1"},
    {"maid_s_conn_1", "maid_longer_echo"},
    {"maid_longer_echo", "maid_s_conn_2"},
    {"maid_s_conn_2", "maid_vengeful_echo"},
    {"maid_vengeful_echo", "maid_s_conn_3"},
    {"maid_s_conn_3", "maid_standing_ovation"},
    {"maid_s_conn_2", "maid_socket_shadow_bank"},
    {"maid_socket_shadow_bank", "maid_sb_conn_1"},
    {"maid_sb_conn_1", "maid_deep_vault"},
    {"maid_deep_vault", "maid_sb_conn_2"},
    {"maid_sb_conn_2", "maid_compound_interest"},
    {"maid_compound_interest", "maid_sb_conn_3"},
    {"maid_sb_conn_3", "maid_dividends"},
};

constexpr SkillNodeDef kAssassinNodes[] = {
    {"assassin_start", "Start", {Start}, 0, "The assassin"},
    {"assassin_socket_a", "Special A Socket", socket(SpecialA), 0, "Slot a special-A augment"},
    {"assassin_socket_b", "Special B Socket", socket(SpecialB), 0, "Slot a special-B augment"},
    {"assassin_socket_c", "Special C Socket", socket(SpecialC), 0, "Slot a special-C augment"},
    {"assassin_socket_ranged", "Ranged Socket", socket(Ranged), 0, "Slot a ranged augment"},
    {"assassin_socket_super", "Super Socket", socket(Super), 0, "Slot a super augment"},
    {"assassin_table_stakes", "Table Stakes", modifier(TableStakes), 3,
     "The TAP's shot buff is no longer spent by the pull it empowered - it rides every pull until the wager resolves"},
    {"assassin_second_deal", "Second Deal", modifier(SecondDeal), 4,
     "A staked magazine survives its FIRST whiff - one round may miss before the table takes the wager"},
    {"assassin_marked_cards", "Marked Cards", modifier(MarkedCards), 3,
     "A DEFLECT that catches something also DRAWS A CARD - defence climbs the hand ladder the gun otherwise owns"},
    {"assassin_house_rules", "House Rules", modifier(HouseRules), 3,
     "Every DEFLECT opens FREE - an empty window costs nothing, so the read stops being a bet of its own"},
    {"assassin_no_limit", "No Limit", modifier(NoLimit), 3,
     "The HOLD wager no longer has to cover the magazine's firing cost - any bet she can afford is a legal bet"},
    {"assassin_consolation", "Consolation", modifier(Consolation), 3,
     "A BUST still DRAWS ONE CARD - the money leaves the table, the progress does not"},
};

constexpr SkillEdge kAssassinEdges[] = {
    {"assassin_start", "assassin_socket_a"},           {"assassin_start", "assassin_socket_b"},
    {"assassin_start", "assassin_socket_c"},           {"assassin_start", "assassin_socket_ranged"},
    {"assassin_start", "assassin_socket_super"},       {"assassin_socket_b", "assassin_table_stakes"},
    {"assassin_table_stakes", "assassin_second_deal"}, {"assassin_socket_c", "assassin_marked_cards"},
    {"assassin_marked_cards", "assassin_house_rules"}, {"assassin_socket_ranged", "assassin_no_limit"},
    {"assassin_no_limit", "assassin_consolation"},
};

constexpr SkillNodeDef kHeiressNodes[] = {
    {"heiress_start", "Start", {Start}, 0, "The heiress"},
    {"heiress_socket_a", "Special A Socket", socket(SpecialA), 0, "Slot a special-A augment"},
    {"heiress_socket_b", "Special B Socket", socket(SpecialB), 0, "Slot a special-B augment"},
    {"heiress_socket_c", "Special C Socket", socket(SpecialC), 0, "Slot a special-C augment"},
    {"heiress_socket_ranged", "Ranged Socket", socket(Ranged), 0, "Slot a ranged augment"},
    {"heiress_socket_super", "Super Socket", socket(Super), 0, "Slot a super augment"},
    {"heiress_appraisal", "Appraisal", modifier(Appraisal), 2,
     "A Judgment Gaze that CONNECTS leaves its mark: it banks a MEGA decree, so your next bolt takes the widened "
     "precision line"},
    {"heiress_second_intention", "Second Intention", modifier(SecondIntention), 3,
     "A riposte that LANDS re-opens the counter window instead of ending the stance - the passata-sotto answers "
     "itself"},
    {"heiress_measure", "Measure", modifier(Measure), 3,
     "The PERFECT thrust's just-frame window widens by 25ms - the doubled point-thrust stops being a coin flip"},
    {"heiress_long_bolt", "Long Bolt", modifier(LongBolt), 2,
     "A Piercing Shot that CONNECTS banks an ECHO decree - the shot pays for the volley that follows it"},
    {"heiress_long_measure", "Long Measure", modifier(LongMeasure), 3,
     "The CRITICAL EDGE band starts further down the saber (62% of the blade, not 75%) - more of your point hits "
     "reload the bolt"},
    {"heiress_ember_tithe", "Ember Tithe", modifier(EmberTithe), 3,
     "A launched saber that CONNECTS during THE UNCROWNING reloads the bolt - the install feeds the rifle it took "
     "away"},
    {"heiress_abdication", "Abdication", modifier(Abdication), 4,
     "When the bar runs dry THE UNCROWNING ENDS instead of burning your life - you trade the open-ended install for a "
     "bounded one"},
};

constexpr SkillEdge kHeiressEdges[] = {
    {"heiress_start", "heiress_socket_a"},
    {"heiress_start", "heiress_socket_b"},
    {"heiress_start", "heiress_socket_c"},
    {"heiress_start", "heiress_socket_ranged"},
    {"heiress_start", "heiress_socket_super"},
    {"heiress_socket_a", "heiress_appraisal"},
    {"heiress_socket_b", "heiress_second_intention"},
    {"heiress_second_intention", "heiress_measure"},
    {"heiress_socket_c", "heiress_long_bolt"},
    {"heiress_socket_ranged", "heiress_long_measure"},
    {"heiress_socket_super", "heiress_ember_tithe"},
    {"heiress_ember_tithe", "heiress_abdication"},
};

constexpr SkillTreeDef kMaidTree{"maid_start", kMaidNodes, kMaidEdges};
constexpr SkillTreeDef kAssassinTree{"assassin_start", kAssassinNodes, kAssassinEdges};
constexpr SkillTreeDef kHeiressTree{"heiress_start", kHeiressNodes, kHeiressEdges};

void grant_after_b_bonus(CompiledStats& stats) {
  stats.b_special_damage_bonus = 0.05;
  stats.b_special_bonus_ms = 4000.0;
}

void grant_parry_meter_bonus(CompiledStats& stats) { stats.parry_meter_mult = 1.1; }

// The base augments come first, in socket order.
constexpr std::size_t kBaseAugments = json::kEnumNames<SocketId>.size();
constexpr AugmentDef kAugments[] = {
    {"maid_elbow_strike", "Elbow Strike", SpecialA, "Grants special A: the short-lunge elbow"},
    {"maid_tetsuzanko", "Tetsuzanko", SpecialB, "Grants special B: the homing shoulder-charge dash",
     AugmentMods{.homing = true}},
    {"maid_howling_stomp", "Howling Stomp", SpecialC, "Grants special C: the AoE stun stomp"},
    {"maid_smg_focus", "SMG Focus", Ranged, "Grants ranged mode: the SMG (Shift fire)"},
    {"maid_shadows", "SHADOWS", Super, "Grants the super: shadow-clone Genei Jin"},
    {"maid_perfect_link", "Perfect Link", PerfectLink, "Enables the just-frame link-cancel system"},
    {"maid_shadow_bank", "Shadow Bank", ShadowBank, "Perfect links bank half-shadows outside the super"},
    {"maid_kanetsu_tetsuzanko", "Kanetsu Tetsuzanko", SpecialB,
     "No homing, +35% damage, +150ms recovery, plus-on-hit (combos)",
     AugmentMods{.damage_factor = 1.35, .recovery_add_ms = 150.0, .min_stun_ms = 700.0}, grant_after_b_bonus,
     "+5% damage for 4s after any B special"},
    {"maid_silent_encore", "Silent Encore", Super,
     "SHADOWS duration halved; instant activation (no freeze); 25% cheaper",
     AugmentMods{.super_duration_factor = 0.5, .super_cost_factor = 0.75, .no_freeze = true}, grant_parry_meter_bonus,
     "+10% meter from parries"},
};
static_assert(std::ranges::all_of(json::enum_values<SocketId>(),
                                  [](SocketId id) { return kAugments[static_cast<std::size_t>(id)].socket == id; }),
              "every socket has a base augment");

}  // namespace

const SkillNodeDef* SkillTreeDef::find(std::string_view id) const {
  const auto node = std::ranges::find(nodes, id, &SkillNodeDef::id);
  return node == nodes.end() ? nullptr : &*node;
}

namespace skill_tree {

const SkillTreeDef& tree_for_class(UnitClass unit_class) {
  if (unit_class == UnitClass::Assassin) return kAssassinTree;
  return unit_class == UnitClass::Heiress ? kHeiressTree : kMaidTree;
}

const SkillNodeDef* get_node(std::string_view id) {
  for (const SkillTreeDef* tree : {&kMaidTree, &kAssassinTree, &kHeiressTree}) {
    if (const SkillNodeDef* node = tree->find(id)) return node;
  }
  return nullptr;
}

const AugmentDef* get_augment(std::string_view id) {
  const AugmentDef* augment = std::ranges::find(kAugments, id, &AugmentDef::id);
  return augment == std::end(kAugments) ? nullptr : augment;
}

const AugmentDef& base_augment(SocketId socket) { return kAugments[static_cast<std::size_t>(socket)]; }

std::vector<const AugmentDef*> augments_for_class(UnitClass unit_class) {
  const std::size_t count = unit_class == UnitClass::Operator ? std::size(kAugments) : kBaseAugments;
  std::vector<const AugmentDef*> offered;
  for (const AugmentDef& augment : std::span(kAugments).first(count)) offered.push_back(&augment);
  return offered;
}

}  // namespace skill_tree
}  // namespace game::systems
