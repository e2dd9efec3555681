/*
 * Decides whether a suggestion to build, upgrade or buy something fits the player's yard, and
 * shows it as a popup. Show asks offerFor for the given kind; an offer comes back when the yard's
 * state and the kind's cool-down allow it, and carries its texts, picture and button action. Times
 * of earlier offers are kept as game stats: one for each offer and the common "CM", which Process
 * reads to space out its own attempts. Errors on the way are caught and logged, so a failed
 * suggestion does not disturb the caller.
 */
#include "marketing/MARKETING.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "buildings/BFOUNDATION.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/debug/CallTrace.hpp"
#include "shell/debug/Console.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "store/STORE.hpp"
#include "ui/POPUPS.hpp"
#include "yard/BASE.hpp"
#include "yard/BUILDINGOPTIONS.hpp"
#include "yard/BUILDINGS.hpp"

namespace qf {

namespace {

constexpr int kStorage = 6, kHatchery = 13, kLaser = 23, kTesla = 25;

// More than `days` days of game time since the stat.
bool cooledDown(const char* stat, int days) {
  // Strictly more: at exactly `days` days the stat still blocks. The cast makes the product 64
  // bits wide.
  return GLOBAL::Timestamp() - GLOBAL::StatGet(stat) > static_cast<std::int64_t>(days) * MARKETING::kDay;
}

// The pointers do not own the buildings, so use the list at once; an action that runs later needs
// a BuildingHandle, as in upgradePage.
std::vector<BFOUNDATION*> ofType(int type) {
  std::vector<BFOUNDATION*> out;
  for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>())
    if (b && b->_type == type) out.push_back(b);
  return out;
}

// The suggestions that need a town hall fail (and are logged) without one.
int requiredTownHallLevel() {
  BFOUNDATION* hall = GLOBAL::_bTownhall().get();
  if (!hall) throw std::runtime_error("no town hall");
  return static_cast<int>(hall->_lvl.Get());
}

// The storages the town hall's level allows: the quantity list's entry at level - 1, or its last.
int allowedStorages() {
  // With quantities 1, 2, 3 a level 2 hall allows 2 storages and a level 7 hall allows the last
  // entry, 3. Without a list the answer is 0, so "storagemore" cannot hold.
  const catalogue::BuildingProps* props = GLOBAL::buildingRecord(kStorage);
  if (!props || !props->quantity || props->quantity->empty()) return 0;
  const std::vector<int>& q = *props->quantity;
  const std::size_t i = static_cast<std::size_t>(std::max(0, requiredTownHallLevel() - 1));
  return i < q.size() ? q[i] : q.back();
}

bool someResourceNearlyFull() {
  // One resource at 80 percent is enough: 8000 of 10000 counts. A resource with capacity 0 also
  // passes, since 0 >= 0.
  const ResourceSet& r = BASE::_resources();
  for (int n = 1; n <= 4; ++n)
    if (static_cast<double>(r.get(n)) >= 0.8 * r.cap(n)) return true;
  return false;
}

// The first storage that may be upgraded and is neither under repair nor already upgrading, or
// null if there is none.
BFOUNDATION* upgradableStorage() {
  for (BFOUNDATION* b : ofType(kStorage))
    if (!BASE::CanUpgrade(*b).error && b->_repairing == 0 && b->_countdownUpgrade.Get() == 0) return b;
  return nullptr;
}

// The menu's tab, page and building are passed through shared fields of BUILDINGS, so they must be
// set before Show opens it.
void openBuildMenu(int menuA, int buildingID) {
  BUILDINGS::_menuA() = menuA;
  BUILDINGS::_menuB() = 1;
  BUILDINGS::_page() = 0;
  BUILDINGS::_buildingID() = buildingID;
  BUILDINGS::Show();
}

// The upgrade page of a building that may be gone by the time the button is pressed.
std::function<void()> upgradePage(BFOUNDATION* b) {
  BuildingHandle handle(b);
  return [handle] {
    if (BFOUNDATION* live = handle.get()) BUILDINGOPTIONS::Show(*live, "upgrade");
  };
}

// `stat` both holds back the offer and is stamped when it is shown. `keys` need not equal the
// kind: "storagemore" uses the texts of "silo".
struct Offer {
  const char* stat;
  const char* keys;  // "mkting_<keys>_title", "_body", "_btn"
  const char* picture;
  std::function<void()> open;
};

// The kind's offer when its condition (cool-down included) holds.
std::optional<Offer> offerFor(const std::string& kind) {
  if (kind == "upgradeapult") {
    BFOUNDATION* catapult = GLOBAL::_bCatapult().get();
    // The catapult is tested before the town hall, so a yard without a catapult gets no offer
    // rather than an error.
    if (catapult && catapult->_lvl.Get() == 1 && requiredTownHallLevel() >= 5 && cooledDown("CM2", 5))
      return Offer{"CM2", "upgradeapult", "building-catapult.png", upgradePage(catapult)};
  } else if (kind == "fillapult") {
    if (GLOBAL::_bCatapult().get() && static_cast<double>(BASE::_resources().get(1)) < BASE::_resources().cap(1) / 2 &&
        cooledDown("CM4", 5))
      return Offer{"CM4", "fillapult", "building-catapult.png", [] {
                     STORE::ShowB(2, 0, {"BR11", "BR12", "BR13", "BR21", "BR22", "BR23", "BR31", "BR32", "BR33", "BR41",
                                         "BR42", "BR43"});
                   }};
  } else if (kind == "overdrive") {
    const std::vector<BFOUNDATION*> hatcheries = ofType(kHatchery);
    int producing = 0;
    for (BFOUNDATION* h : hatcheries) producing += h->_producing ? 1 : 0;
    // Every hatchery must be busy and there must be at least two: with three standing and two
    // producing there is no offer.
    if (hatcheries.size() > 1 && producing == static_cast<int>(hatcheries.size()) && cooledDown("CM6", 2))
      return Offer{"CM6", "overdrive", "building-hatchery.png", [] { STORE::ShowB(3, 1, {"HOD", "HOD2", "HOD3"}); }};
  } else if (kind == "hcc") {
    if (!GLOBAL::_bHatcheryCC().get() && ofType(kHatchery).size() == 3 && cooledDown("CM8", 5))
      return Offer{"CM8", "hcc", "building-hcc.png", [] { openBuildMenu(2, 16); }};
  } else if (kind == "storagemore") {
    if (static_cast<int>(ofType(kStorage).size()) < allowedStorages() && someResourceNearlyFull() && cooledDown("CM9", 5))
      return Offer{"CM9", "silo", "building-storage.png", [] { openBuildMenu(1, 6); }};
  } else if (kind == "storageupgrade") {
    // Whether another storage may be built compares the storages standing with the allowance,
    // as "storagemore" does.
    BFOUNDATION* storage = upgradableStorage();
    // The count test is the reverse of the one in "storagemore", so the two never hold together:
    // with 4 allowed, 3 standing leads to building and 4 to upgrading.
    if (storage && static_cast<int>(ofType(kStorage).size()) >= allowedStorages() && someResourceNearlyFull() &&
        cooledDown("CM10", 5))
      return Offer{"CM10", "siloupgrade", "building-storage.png", upgradePage(storage)};
  } else if (kind == "laser") {
    // The hall's level is read first here and for "tesla", so without a town hall both kinds end
    // in the logged error whatever else stands in the yard.
    if (requiredTownHallLevel() >= 4 && ofType(kLaser).empty() && cooledDown("CM11", 5))
      return Offer{"CM11", "laser", "building-laser.png", [] { openBuildMenu(3, kLaser); }};
  } else if (kind == "tesla") {
    if (requiredTownHallLevel() >= 4 && ofType(kTesla).empty() && cooledDown("CM12", 5))
      return Offer{"CM12", "tesla", "building-tesla.png", [] { openBuildMenu(3, kTesla); }};
  }
  // Reached by an unknown kind as well as by one whose condition fails.
  return std::nullopt;
}

}  // namespace

bool MARKETING::Show(const std::string& kind) {
  CallTrace::note("MARKETING.Show " + kind);
  bool shown = false;
  try {
    if (GLOBAL::mode() != "build" || BASE::isAshdeepMainYardOrOutpost()) return false;
    std::optional<Offer> offer = offerFor(kind);
    if (!offer) return false;
    const double now = static_cast<double>(GLOBAL::Timestamp());
    // The cool-down starts when the popup is put up, whether or not its button is ever pressed.
    // Stamping "CM" too makes an offer of any kind hold Process back for a day.
    GLOBAL::StatSet(offer->stat, now);
    GLOBAL::StatSet("CM", now);
    const std::string key = std::string("mkting_") + offer->keys;
    std::function<void()> open = std::move(offer->open);
    POPUPS::DisplayGeneric(KEYS::Get(key + "_title"), KEYS::Get(key + "_body"), KEYS::Get(key + "_btn"),
                           offer->picture, [open] {
                             open();
                             POPUPS::Next();
                           });
    // Set before the stat is logged, so an exception from the logging still reports the popup as
    // shown.
    shown = true;
    LOGGER::Stat(value::Json::array({36, kind}));
  } catch (const std::exception& e) {
    LOGGER::Log("err", "MARKETING.Show " + kind + " " + e.what() + " " + Console::getStackTrace());
  }
  return shown;
}

// Makes at most one automatic attempt a day, from the eleventh session on and once the tutorial is
// past kOverStage.
void MARKETING::Process() {
  CallTrace::note("MARKETING.Process");
  try {
    if (GLOBAL::mode() != "build" || TUTORIAL::_stage() <= TUTORIAL::kOverStage || GLOBAL::_sessionCount() <= 10 ||
        !cooledDown("CM", 1))
      return;
    // Stamped before the attempt, so the day is used up even when the catapult offer's condition
    // does not hold.
    GLOBAL::StatSet("CM", static_cast<double>(GLOBAL::Timestamp()));
    Show("upgradeapult");
  } catch (const std::exception& e) {
    LOGGER::Log("err", std::string("MARKETING.Process ") + e.what() + " " + Console::getStackTrace());
  }
}

}  // namespace qf
