// The tutorial's polled conditions, by name. Each is a constant-time test of the game's
// state (only the crushed-enemy, flinger-bucket and goo-factory tests walk a collection) that,
// when it holds, advances, steps back, or writes a stage and advances.
#include <functional>
#include <map>
#include <string>

#include "ai/ATTACK.hpp"
#include "ai/WMATTACK.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/HATCHERY.hpp"
#include "buildings/HOUSING.hpp"
#include "monsters/CREEPS.hpp"
#include "progression/QUESTS.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "store/STORE.hpp"
#include "ui/POPUPS.hpp"
#include "yard/BASE.hpp"
#include "yard/BUILDINGS.hpp"
#include "yard/QUEUE.hpp"

namespace qf {

namespace {

using Condition = TUTORIAL::Condition;
using Test = std::function<bool()>;

// The frame counts of the timed messages (40 frames a second).
constexpr int kTimer5 = 120, kTimer10 = 280, kHatcheryWait = 80;
// The exact number of creeps at which attackOver calls the retreat; a count of 3 or 1 does not
// trigger it.
constexpr int kRaidersLeftToRetreat = 2;

// Called from inside a poll with no click event to hand on, unlike the button handlers that pass
// theirs to Advance.
void advance() { TUTORIAL::Advance(); }
// Writes the stage before the wanted one, because Advance then moves on from it: jump(30) lands on
// stage 31. Passing the target itself would overshoot by one.
void jump(int stage) {
  TUTORIAL::_stage() = stage;
  TUTORIAL::Advance();
}

// Turns a test into a polled rule. The test runs once per poll, so tests that count in the shared
// timer rely on nothing else calling them.
Condition advancesWhen(Test test) {
  return [test = std::move(test)] {
    if (test()) advance();
  };
}
// The same wrapper for rules that retreat relative to the current stage, where jump needs a fixed
// number.
Condition stepsBackWhen(Test test) {
  return [test = std::move(test)] {
    if (test()) TUTORIAL::stepBack();
  };
}

// The stored state of a quest, or 0 when the record is not an object or lacks the id, so an
// unknown quest reads as not done.
int questState(const char* id) {
  const value::Json& done = QUESTS::_completed();
  return done.is_object() && done.contains(id) ? value::toInt32(done[id]) : 0;
}
// A state of 1 is not enough: stage 42 writes 1 for D1 and then still waits for the 2 tested here.
bool collected(const char* id) { return questState(id) == 2; }

// Both menu tests need the menu open, so a tab or pick that is still recorded after closing does
// not satisfy the stage.
bool menuOnTab(int tab) { return BUILDINGS::shown() && BUILDINGS::_menuA() == tab; }
bool picked(int type) { return BUILDINGS::shown() && BUILDINGS::_buildingID() == type; }
// Reads the same counters, such as "b21lvl", that the stage table uses in passesWhen, so the
// polled rule and the pass on entry agree.
bool built(const std::string& counter) { return QUESTS::counter(counter) > 0; }

// Counts up once per poll; true on the given count.
Test timerAt(int frames) {
  // Equality makes this true on one poll only, so the stage must reset the timer on entry.
  // Starting from 0, timerAt(120) holds on the 120th poll; starting from 120 or more, the count is
  // already past and does not match.
  return [frames] { return ++TUTORIAL::_timer() == frames; };
}

// Has a side effect: it sends the last two raiders home, and repeats the call on each poll while
// the count stays at 2. The result comes from the attack's own progress flag, not from the number
// of creeps left.
bool attackOver() {
  if (CREEPS::_creepCount() == kRaidersLeftToRetreat) CREEPS::Retreat();
  return !WMATTACK::_inProgress();
}

// Adds up all monster kinds in the bucket, so 10 of one and 5 of another are enough.
bool flingerHoldsFifteen() {
  std::int64_t sum = 0;
  for (const auto& [id, count] : ATTACK::_flingerBucket().entries()) sum += count.Get();
  return sum >= 15;
}

// Walls are left out, so standing walls do not hold up the stage. One other building with 1 health
// keeps it false; a yard with no buildings in the list sums to 0 and counts as crushed.
bool enemyCrushed() {
  double health = 0;
  for (const auto& [key, b] : BASE::_buildingsAll())
    if (b && b->_class != "wall") health += b->health();
  return health <= 0;
}

// The first building of type 4 found decides: true once it is no longer being placed, false if
// there is none yet. It asks the building itself instead of the QUEUE::_placed count that the
// other placing stages use.
bool gooFactoryPlaced() {
  for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>())
    if (b && b->_type == 4) return !b->_placing;
  return false;
}

// The timer runs from the first poll, whether or not anything is in production. Since it is
// compared with >, the rule can hold from the 81st poll on and stays true for a player who starts
// production late. Stage 151 resets the timer on entry.
bool hatcheryProducing() {
  ++TUTORIAL::_timer();
  BFOUNDATION* hatchery = GLOBAL::_bHatchery();
  return hatchery && !hatchery->_inProduction.empty() && TUTORIAL::_timer() > kHatcheryWait;
}

// The seven building groups of the build-menu lessons: the type picked, the stage each
// rewind writes before advancing (the group's first stage follows), and the suffix of the
// rules' names.
struct RewindGroup {
  const char* suffix;  // "" for the sniper tower, then "B" to "G"
  // Also forms the name of the group's deselect rule, such as ConditionRewindBuildingsDeselect21.
  int type;
  // Leads back to the stage that asks for the build menu to be opened again, such as 49 for stage
  // 50.
  int closedSets;     // build menu closed
  // May lie further on than closedSets: for housing, 51 leads to stage 52, the pick inside the
  // menu, and if the menu is shut too, that stage's own rule falls back to 50.
  int noBuildingSets;  // the placing cancelled
};
// For the flinger, 61 leads to stage 62, whose entry writes 64 and advances again, so the player
// ends at 65, the build button. For the map room, 89 leads directly to 90.
constexpr RewindGroup kRewindGroups[] = {
    {"", 21, 30, 31},     // sniper tower
    {"B", 15, 49, 51},    // housing
    {"C", 5, 61, 61},     // flinger
    {"D", 11, 89, 89},    // map room
    {"E", 13, 139, 139},  // hatchery
    {"F", 3, 159, 159},   // putty squisher
    {"G", 4, 169, 169},   // goo factory
};

// Shared by the closed and deselect rules, so both return to the same stage of a group.
void closedRule(int sets) {
  if (!BUILDINGS::shown()) jump(sets);
}

// Built once, on the first lookup, and kept for the program's life. The names are the ones the
// stage table spells out as strings, so a renamed key must change there as well.
const std::map<std::string, Condition>& library() {
  static const std::map<std::string, Condition> table = [] {
    std::map<std::string, Condition> t{
        {"ConditionBuildingsOpen", advancesWhen([] { return BUILDINGS::shown(); })},
        {"ConditionBuildingsResources", advancesWhen([] { return menuOnTab(1); })},
        {"ConditionBuildingsBuildings", advancesWhen([] { return menuOnTab(2); })},
        {"ConditionBuildingsDefense", advancesWhen([] { return menuOnTab(3); })},
        {"ConditionBuildingsPutty", advancesWhen([] { return picked(3); })},
        {"ConditionBuildingsGoo", advancesWhen([] { return picked(4); })},
        {"ConditionBuildingsFlinger", advancesWhen([] { return picked(5); })},
        {"ConditionBuildingsMapRoom", advancesWhen([] { return picked(11); })},
        {"ConditionBuildingsHatchery", advancesWhen([] { return picked(13); })},
        {"ConditionBuildingsSniper", advancesWhen([] { return picked(21); })},
        {"ConditionBuildingsHousing",
         advancesWhen([] { return BUILDINGS::shown() && HOUSING::isHousingBuilding(BUILDINGS::_buildingID()); })},
        {"ConditionNewBuilding", advancesWhen([] { return GLOBAL::_newBuilding() != nullptr; })},
        {"ConditionPlacedBuilding", advancesWhen([] { return QUEUE::_placed() > 0; })},
        {"ConditionPlacedGooFactory", advancesWhen(gooFactoryPlaced)},
        {"ConditionStoreOpen", advancesWhen([] { return STORE::shown(); })},
        // The store opened for the housing's speed-up, with the housing selected: opened
        // otherwise, the next stage would only send the player straight back.
        {"ConditionStoreOpenForHousing", advancesWhen([] {
           // With nothing selected the rule is false. Stage 56 repeats this housing test on entry
           // and steps back if it fails.
           BFOUNDATION* selected = GLOBAL::_selectedBuilding();
           return STORE::shown() && selected && HOUSING::isHousingBuilding(selected->_type);
         })},
        {"ConditionStoreClose", advancesWhen([] { return !STORE::shown(); })},
        {"ConditionQuestsOpen", advancesWhen([] { return QUESTS::shown(); })},
        {"ConditionHatcheryOpen", advancesWhen([] { return HATCHERY::shown(); })},
        {"ConditionHatcheryClose", advancesWhen([] { return !HATCHERY::shown(); })},
        {"ConditionPopupClose", advancesWhen([] { return !POPUPS::_open(); })},
        {"ConditionQuestCollectT1", advancesWhen([] { return collected("T1"); })},
        {"ConditionQuestCollectD1", advancesWhen([] { return collected("D1"); })},
        {"ConditionQuestCollectCR3", advancesWhen([] { return collected("CR3"); })},
        {"ConditionQuestCollectWM1", advancesWhen([] { return collected("WM1"); })},
        {"ConditionQuestCollectBunch", advancesWhen([] { return collected("C17") && collected("C18"); })},
        {"ConditionAttackOver", advancesWhen(attackOver)},
        {"ConditionReturnToYard", advancesWhen([] { return GLOBAL::mode() == GLOBAL::e_BASE_MODE().BUILD; })},
        {"ConditionFlingerAdd15", advancesWhen(flingerHoldsFifteen)},
        {"ConditionFlung", advancesWhen([] { return CREEPS::_creepCount() > 0; })},
        {"ConditionCrushedEnemy", advancesWhen(enemyCrushed)},
        {"ConditionTimer5", advancesWhen(timerAt(kTimer5))},
        {"ConditionTimer10", advancesWhen(timerAt(kTimer10))},
        {"ConditionHatcheryProducing", advancesWhen(hatcheryProducing)},
        {"ConditionRewindStoreClosed", stepsBackWhen([] { return !STORE::shown(); })},
        {"ConditionRewindHatcheryClose", stepsBackWhen([] { return !HATCHERY::shown(); })},
        {"ConditionRewindQuestsClose", stepsBackWhen([] { return !QUESTS::shown(); })},
        {"ConditionRewindBuildingsDeselectBuildingsD",
         [] {
           // Used by stage 92, which needs the menu open on tab 2. A closed menu goes back to
           // stage 90; an open menu on another tab steps back to the lesson about the tab.
           if (!BUILDINGS::shown())
             jump(89);
           else if (BUILDINGS::_menuA() != 2)
             TUTORIAL::stepBack();
         }},
    };
    // The types whose finished building a stage waits for; a new ConditionConstructed name needs
    // its type added here.
    for (const char* type : {"5", "11", "13", "15", "21"}) {
      const std::string counter = std::string("b") + type + "lvl";
      // The counter's name is captured by copy, because the string ends with this pass of the loop
      // while the rule lives on in the table.
      t[std::string("ConditionConstructed") + type] = advancesWhen([counter] { return built(counter); });
    }
    for (const RewindGroup& g : kRewindGroups) {
      const std::string suffix = g.suffix;
      const int closedSets = g.closedSets, noBuildingSets = g.noBuildingSets;
      t["ConditionRewindBuildingsClosed" + suffix] = [closedSets] { closedRule(closedSets); };
      // Watches for a building that is no longer in hand. The matching stages pair it with a
      // placed test as their advancing rule.
      t["ConditionRewindNoNewBuilding" + suffix] = [noBuildingSets] {
        if (GLOBAL::_newBuilding() == nullptr) jump(noBuildingSets);
      };
      t["ConditionRewindBuildingsDeselect" + std::to_string(g.type)] = [closedSets] {
        closedRule(closedSets);
        if (BUILDINGS::_buildingID() == 0) TUTORIAL::stepBack();
      };
    }
    return t;
  }();
  return table;
}

}  // namespace

// An unknown name, or the empty one, gives a null condition instead of an error, and addEntry
// relies on this for stages that lack one of their two rules.
TUTORIAL::Condition TUTORIAL::condition(const std::string& name) {
  const auto& table = library();
  const auto found = table.find(name);
  return found == table.end() ? nullptr : found->second;
}

}  // namespace qf
