#include "client/src/character_info.hpp"

namespace client::characters {
namespace {

const CharacterInfo kMaidInfo{"Keep perfect time, and never fight alone.",
                              {"An all-rounder whose sword rewards rhythm. Cancel a swing into the",
                               "next just past its halfway point for a perfect link: each one banks", "half a shadow.",
                               "A summoned shadow repeats her attacks and takes one hit in her place.",
                               "Her super calls up two that strike in earnest while the meter lasts.",
                               "With a full meter, or three banked shadows, she can take her maid",
                               "form instead: twin blades and heavy weapons in place of her specials.",
                               "The form feeds on the meter, and then on her health, until she", "leaves it."},
                              {{"LMB / RMB / MMB", "Sword chain A, B and C (also J, K and L)"},
                               {"SPACE", "Tap to parry, hold to block"},
                               {"SHIFT", "Fire her gun"},
                               {"SPACE + LMB", "Elbow Strike: a quick lunge. In form: Grenade"},
                               {"SPACE + RMB", "Tetsuzanko: a charge through bullets. In form: RPG"},
                               {"SPACE + MMB", "Howling Stomp: stuns all around. In form: Throwing Knife"},
                               {"Q", "Shadows. Short of a full meter: summon a banked shadow"},
                               {"SPACE + Q", "Enter or leave maid form"}}};

const CharacterInfo kFighterInfo{"Two fists, two stances, no gun.",
                                 {"In kata her punches throw shockwaves. In gou they hit harder, but each",
                                  "swing of a chain costs twice the blood of the last, and she walks slower.",
                                  "Her super ends in a mirror image behind her target that repeats her",
                                  "swings, and between them they fill its stun bar."},
                                 {{"LMB / RMB / MMB", "Fist chain A, B and C; in gou, hold MMB to charge"},
                                  {"SPACE", "Tap to parry, hold to block"},
                                  {"SHIFT", "Switch between kata and gou"},
                                  {"SPACE + LMB", "Kata: Fukiage, a stunning blow. Gou: Hayate Step, a launcher"},
                                  {"SPACE + RMB", "Kata: Seichusen, a rushing blow. Gou: Shukuchi, a dash"},
                                  {"SPACE + MMB", "Karakusa: a grab that holds for a second and heals her"},
                                  {"Q", "Godanzuki: five strikes, then the mirror. Again: end it"}}};

const CharacterInfo kAssassinInfo{
    "Every shot is a bet.",
    {"She has chips where everyone else has ether. They pay for her knife and",
     "for every pull of her rifle, and good shooting earns them back.",
     "Staked hits draw cards, and each hand of five upgrades the rifle.",
     "Wager on one shot, or stake a whole magazine on every round landing:",
     "a critical counts twice, and a miss loses the stake.",
     "Chips also buy her way up the strip ladder, whose last stage arms the", "rifle's royal mode.",
     "At the top of the ladder she has a taunt. See it through without moving", "and the stage is hers for good."},
    {{"LMB / RMB / MMB", "Knife chain A, B and C (also J, K and L)"},
     {"SPACE", "Tap to parry, hold to block"},
     {"SHIFT", "Fire the barrett; every pull costs chips"},
     {"SPACE + LMB", "Kunai Cast: throw the knife"},
     {"  again", "Teleport to the knife and strike; a miss leaves her open"},
     {"SPACE + RMB", "Wager on one buffed shot"},
     {"  held", "Stake a fresh magazine"},
     {"SPACE + MMB", "Deflect: pays out when it catches an attack"},
     {"  held", "Buy the next strip stage"},
     {"Q", "Dead Man's Hand: a storm of cards and 15000 chips"},
     {"SPACE + J + K + L", "Taunt, at the top strip stage"},
     {"  with full meter", "Spend the meter on three royal magazines"}}};

const CharacterInfo kDictatorInfo{
    "Whatever she orders happens twice.",
    {"She runs on bloodlust, earned by landing hits and by taking them.",
     "Quickly repeat a press and bloodlust pays for an echo of that move,",
     "be it a B or C swing, a special or even her super.",
     "With 100 bloodlust, Neck Scissor also takes her into whip form, which",
     "has its own specials. The form drains bloodlust and health, but the first",
     "landing of each special gives some bloodlust back.",
     "When she cannot wait, she can stab herself for half her health and", "change form on the spot.",
     "Domination is slow, but she is armoured and it cannot be blocked."},
    {{"LMB / RMB / MMB", "Katana or whip chain A, B and C (also J, K and L)"},
     {"SHIFT", "Fire the AK"},
     {"SPACE + LMB", "Roundhouse Kick; hold to lunge. Whip: Iron Heel, twice"},
     {"SPACE + RMB", "Domination: an unblockable slice. Whip: Coil Snare"},
     {"SPACE + MMB", "Neck Scissor: a lunging grab. Whip: Blood Rite, a spray"},
     {"  held", "Stab herself and take whip form"},
     {"Q", "Orbital Strike: three blasts around the aim point"}}};

const CharacterInfo kWitchInfo{"Run it hot, but not too hot.",
                               {"Her chainsaw and her spells all build heat, and the saw makes its", "victims bleed.",
                                "Above 75 she is in the redline: she walks faster, and her hat costs no",
                                "heat and comes back like a boomerang. A fully charged hat that lands",
                                "keeps her in the redline for five seconds.",
                                "At 100 she overheats: it hurts her, staggers her, and locks her swings",
                                "and spells until she has cooled.", "Her super does not tell friend from foe."},
                               {{"LMB / RMB / MMB", "Chainsaw chain A, B and C; hold to charge"},
                                {"SPACE", "Tap to parry, hold to block"},
                                {"SHIFT", "Fire the revolver"},
                                {"SPACE + LMB", "Hat Throw; hold to make it unblockable"},
                                {"SPACE + RMB", "Kiss of Death: drags its victim toward her"},
                                {"SPACE + MMB", "Panty Change: six circle her and sting on touch"},
                                {"  again", "Send them off as a volley"},
                                {"Q", "Panty Flash: a widening wave that stuns"}}};

const CharacterInfo kVampireInfo{
    "Claws while she is well, a bat when she is not.",
    {"She starts in her true form, with claws and the blood donut. At half",
     "health she reverts to a girl with a bat and an uzi, and every special", "changes with her.",
     "In true form, a few small steps in the middle of a combo earn a Blood",
     "Cancel, which frees her from any recovery.",
     "As the girl, long combos fill a meter of her own; full, it buys Rage and", "a swing for a home run.",
     "Changing form at will turns her health above half into super meter."},
    {{"LMB / RMB / MMB", "Claw or bat chain A, B and C; most charge when held"},
     {"SHIFT", "Fire the blood donut, or the girl's uzi"},
     {"SPACE + LMB", "Rending Charge: press again for up to three swings"},
     {"SPACE + RMB", "Crescent Rend: a sweep. Held: Blood Pull, a grab"},
     {"SPACE + MMB", "Elbow Dash, or Blood Cancel once it is earned"},
     {"  on a hit", "SPACE + LMB Rising Claw, RMB Crimson Break, MMB Blood Warp"},
     {"Q", "Crimson Chains: cross the arena and slow whom they touch"},
     {"GIRL: SPACE + LMB", "Rush Swing: a string of three; hold to charge"},
     {"GIRL: SPACE + RMB", "Peach Mixup: a stunning Falling Jump"},
     {"  held", "Butt Slam: unblockable"},
     {"GIRL: SPACE + MMB", "Hold near enemies to charge her meter. When full: Rage"},
     {"GIRL: Q", "Home Run: a ball is pitched, and she has one swing at it"},
     {"SPACE + Q", "Change form"}}};

const CharacterInfo kHeiressInfo{"Kept at the very tip of her saber.",
                                 {"A duellist of exact distance. A hit with the last quarter of her blade is",
                                  "a Critical Edge, which reloads her rifle. Precise play earns decrees, and",
                                  "her next shot spends them to strike wider or to echo.",
                                  "Her super burns her meter, and then her health, until she calls it off."},
                                 {{"LMB / RMB / MMB", "Saber chain A, B and C; hold to charge"},
                                  {"SPACE", "Tap to parry, hold to block"},
                                  {"SHIFT", "Hold to scope the bolt sniper, release to fire"},
                                  {"SPACE + LMB", "Judgment Gaze: twin beams after a warning, through walls"},
                                  {"SPACE + RMB", "Passata-Sotto: a long, low thrust"},
                                  {"  again", "Counter Stance: she cannot be hit, and answers an attack"},
                                  {"  at mid-swing", "Perfect Riposte: adds a spear and earns the echo decree"},
                                  {"SPACE + MMB", "Piercing Shot: a beam for one bolt; critical dead centre"},
                                  {"Q", "The Uncrowning: volleys rake the arena, sabers are thrown"},
                                  {"  LMB", "Sovereign Saber: one heavy blade; hold for more range"},
                                  {"  RMB", "Ember Fan: five blades in a spread"},
                                  {"  MMB", "Triple Judgment: three fast blades in a line"},
                                  {"  SPACE + LMB", "Sovereign Lance: heavier and further, paid in meter"},
                                  {"  SPACE + RMB", "Ember Storm: eight blades, paid in meter"},
                                  {"  SPACE + MMB", "Triple Verdict: her longest throw, paid in meter"},
                                  {"  Q", "Reform: end The Uncrowning"}}};

const CharacterInfo kStarInfo{
    "The widest swing on stage, and an encore.",
    {"Her greatsword is slow and reaches far, and Sidestep cuts a swing short", "when it was a mistake.",
     "Afterimage replays whatever she did last, even her super, and is paid", "for with half of her health.",
     "Her railgun charges by itself, and faster as she lands her swings."},
    {{"LMB", "Greatsword chain A (also J)"},
     {"RMB", "Greatsword chain B (also K)"},
     {"MMB", "Greatsword chain C (also L)"},
     {"SPACE", "Tap to parry, hold to block"},
     {"SHIFT", "Fire the railgun at full charge; the beam follows a warning"},
     {"  on a hit", "What the beam takes from a player, she gains in health"},
     {"SPACE + LMB", "Sidestep: a dodge toward her aim"},
     {"  while walking", "The dodge goes the way she walks"},
     {"SPACE + RMB", "Seismic Crash: the ground erupts at her aim. Again: a feint"},
     {"SPACE + MMB", "Afterimage: replay her last action"},
     {"Q", "Vantablack Snake Unleash: a spiral of snakes"}}};

const CharacterInfo kAgentInfo{
    "In, out, and gone.",
    {"She is wherever her knife is: throw it, then teleport to it and strike.", "A miss leaves her open.",
     "Her specials are hungry for ether, and she can make more out of her own",
     "health, as long as she stands still and nothing hits her.",
     "Under her super she needs no cooldowns, though ether is still spent."},
    {{"LMB / RMB / MMB", "Knife chain A, B and C (also J, K and L)"},
     {"SPACE", "Tap to parry, hold to block"},
     {"SHIFT", "Fire the silenced pistol"},
     {"SPACE + LMB", "Kunai Cast: throw the knife. Again: teleport and strike"},
     {"SPACE + RMB", "Shadow Lunge: a safe backstep. Again: lunge back in"},
     {"SPACE + MMB", "Ether Siphon: turn health into ether"},
     {"Q", "Executioner: five seconds of launching, triple-damage swings"}}};

}  // namespace

const CharacterInfo& info_for(game::types::UnitClass unit_class) {
  using enum game::types::UnitClass;
  switch (unit_class) {
    case Fighter: return kFighterInfo;
    case Assassin: return kAssassinInfo;
    case Dictator: return kDictatorInfo;
    case Witch: return kWitchInfo;
    case Vampire: return kVampireInfo;
    case Heiress: return kHeiressInfo;
    case Star: return kStarInfo;
    case Agent: return kAgentInfo;
    default: return kMaidInfo;
  }
}

}  // namespace client::characters
