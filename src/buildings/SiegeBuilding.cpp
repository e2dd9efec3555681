/*
 * Runs timed weapon jobs for two buildings: the lab raises a weapon's level, the factory puts one
 * in stock. StartUpgradingWeapon charges the resources and lists a job, Tick counts it down, and
 * CompleteUpgradingWeapon applies the result through the virtual UpgradeWeapon before
 * FinishUpgradingWeapon drops the job and saves. InstantUpgrade takes the same way out for
 * credits. The subclasses supply the costs, the instant price and the statistics code. Setup and
 * Export carry the seconds left through the save, and both buildings share one window state.
 */
#include "buildings/SiegeBuilding.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/text/text_field.hpp"
#include "progression/QUESTS.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/SOUNDS.hpp"
#include "siege/SiegeWeapon.hpp"
#include "siege/SiegeWeapons.hpp"
#include "store/STORE.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/WindowShown.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

using Json = value::Json;

// Callers test the result for null before using it.
SiegeWeapon* siegeWeaponOf(const std::string& id) { return SiegeWeapons::getWeapon(id); }

// The resource amounts of a job, r1 to r4, cut to whole numbers as the stock takes them.
double siegeWholeAmount(const SiegeCostSet& costs, int n) { return std::trunc(costs.amount(n)); }

// The feed story keys of a built weapon.
std::pair<std::string, std::string> siegeStreamKeys(const std::string& id) {
  return {"warn_" + id + "_streamtitle", "warn_" + id + "_streambody"};
}

}  // namespace

// --- the window ---

void SiegeBuilding::Show(const std::string& tab, const std::optional<std::string>& weaponID) {
  WindowState& s = windowState();
  // One window serves both buildings, so a second Show while it is open does nothing.
  if (stillOpen(s.window)) return;
  s.window = makeSiegeWindow(tab, weaponID);
  // Leaving before the blocker is added means a window that could not be made doesn't leave the
  // screen blocked.
  if (!s.window) return;
  s.tab = tab;
  GLOBAL::BlockerAdd();
  if (const auto& layer = GLOBAL::_layerWindows()) layer->addChild(s.window);
  POPUPSETTINGS::AlignToCenter(*s.window);
  POPUPSETTINGS::ScaleUp(s.window);
}

void SiegeBuilding::Hide() {
  WindowState& s = windowState();
  // Without a window there is no blocker of ours to take away, so a second Hide does nothing.
  if (!s.window) return;
  GLOBAL::BlockerRemove();
  SOUNDS::Play("close");
  s.window->removeFromParent();
  s.window = nullptr;
  s.tab.clear();
}

// Null when the handle is empty or holds a building of another class.
SiegeLab* SiegeBuilding::lab() { return dynamic_cast<SiegeLab*>(GLOBAL::_bSiegeLab().get()); }
SiegeFactory* SiegeBuilding::factory() { return dynamic_cast<SiegeFactory*>(GLOBAL::_bSiegeFactory().get()); }

// --- construction and record ---

SiegeBuilding::SiegeBuilding() {
  _footprint = {Rect{0, 0, 100, 100}};
  _gridCost = {{Rect{0, 0, 100, 100}, 10}, {Rect{10, 10, 80, 80}, 200}};
  _animRandomStart = false;
}

// Rebuilds the job list from either form of the record. The older form wins when it is present and
// not an array; an array there falls through to "unlockingWeapons2". The charged level is not in
// the record, so loaded jobs have none.
void SiegeBuilding::Setup(const Json& record) {
  BFOUNDATION::Setup(record);
  unlockingWeapons.clear();
  auto old = record.find("unlockingWeapons");
  if (old != record.end() && !old->is_array()) {
    // The older form holds end times on the game clock; during a load the clock stands at
    // the save time, so the catch-up counts the offline time off.
    if (old->is_object())
      for (const auto& [id, end] : old->items())
        unlockingWeapons.push_back({id, SecNum(value::toNumber(end) - static_cast<double>(GLOBAL::Timestamp())), {}});
    return;
  }
  auto now = record.find("unlockingWeapons2");
  if (now != record.end() && now->is_object())
    for (const auto& [id, left] : now->items()) unlockingWeapons.push_back({id, SecNum(value::toNumber(left)), {}});
}

// Writes weapon id to seconds left, the form Setup reads back. The object is written even when no
// job runs. When the base gives no record, none is made here.
std::optional<BFOUNDATION::Json> SiegeBuilding::Export() {
  std::optional<Json> record = BFOUNDATION::Export();
  if (!record) return record;
  Json jobs = Json::object();
  for (const Job& j : unlockingWeapons) jobs[j.weapon] = j.left.Get();
  (*record)["unlockingWeapons2"] = std::move(jobs);
  return record;
}

// --- queries ---

SiegeBuilding::Job* SiegeBuilding::jobOf(const std::string& weaponID) {
  auto it = std::find_if(unlockingWeapons.begin(), unlockingWeapons.end(),
                         [&](const Job& j) { return j.weapon == weaponID; });
  return it == unlockingWeapons.end() ? nullptr : &*it;
}

const SiegeBuilding::Job* SiegeBuilding::jobOf(const std::string& weaponID) const {
  // The lookup changes nothing, and the result is handed back as const.
  return const_cast<SiegeBuilding*>(this)->jobOf(weaponID);
}

void SiegeBuilding::endJob(const std::string& weaponID) {
  std::erase_if(unlockingWeapons, [&](const Job& j) { return j.weapon == weaponID; });
}

std::optional<std::string> SiegeBuilding::upgradingWeapon() const {
  if (unlockingWeapons.empty()) return std::nullopt;
  // The first job in the list stands for the building when it has several.
  return unlockingWeapons.front().weapon;
}

bool SiegeBuilding::IsUpgrading(const std::string& weaponID) const { return jobOf(weaponID) != nullptr; }

int SiegeBuilding::UpgradeTimeLeft(const std::string& weaponID) const {
  const Job* j = jobOf(weaponID);
  // -1 means no job, which keeps it apart from a job with 0 seconds left.
  return j ? value::toInt32(static_cast<double>(j->left.Get())) : -1;
}

int SiegeBuilding::UpgradeTimeTotal(const std::string& weaponID) const {
  // Taken from the weapon's present level, not from the running job.
  return value::toInt32(jobCosts(weaponID).time);
}

SiegeCostSet SiegeBuilding::jobCosts(const std::string& weaponID) const {
  const SiegeWeapon* w = siegeWeaponOf(weaponID);
  return w ? costsAtLevel(*w, w->level()) : SiegeCostSet{};
}

std::int64_t SiegeBuilding::getInstantUpgradeCost(const std::string& weaponID) const {
  // A running job is priced by the time it still needs, a job not yet started by the full instant
  // price.
  if (const Job* j = jobOf(weaponID)) return STORE::GetTimeCost(static_cast<double>(j->left.Get()));
  const SiegeWeapon* w = siegeWeaponOf(weaponID);
  return w ? wholeInstantCost(*w) : 0;
}

bool SiegeBuilding::HasEnoughRadudToUpgrade(const std::string& weaponID) const {
  return BASE::_credits().Get() >= getInstantUpgradeCost(weaponID);
}

// The base has no prices or code of its own; the lab and the factory override these three.
SiegeCostSet SiegeBuilding::costsAtLevel(const SiegeWeapon&, int) const { return {}; }
std::int64_t SiegeBuilding::wholeInstantCost(const SiegeWeapon&) const { return 0; }
int SiegeBuilding::statCode(const SiegeWeapon&) const { return 0; }

// --- jobs ---

void SiegeBuilding::stat(const std::string& weaponID, const std::string& event,
                         std::optional<std::int64_t> price) const {
  const SiegeWeapon* w = siegeWeaponOf(weaponID);
  if (!w) return;
  // The level is read at the moment of the call, so after a completed lab job it is already the
  // raised one.
  Json data = Json::array({statCode(*w), weaponID, w->level(), event});
  if (price) data.push_back(*price);
  LOGGER::Stat(data);
}

void SiegeBuilding::resetAnimation() {
  // Back to the first frame, drawn at once, since TickFast stops drawing when the last job has
  // gone.
  _anims[0].tick = 0;
  AnimFrame(false);
}

void SiegeBuilding::StartUpgradingWeapon(const std::string& weaponID) {
  const SiegeWeapon* w = siegeWeaponOf(weaponID);
  if (!w) return;
  // The level is stored with the job, so that a cancel can look up the same costs that were
  // charged.
  const int level = w->level();
  const SiegeCostSet costs = costsAtLevel(*w, level);
  // A weapon has at most one job: an existing one is replaced in place.
  if (Job* j = jobOf(weaponID))
    *j = {weaponID, SecNum(costs.time), level};
  else
    unlockingWeapons.push_back({weaponID, SecNum(costs.time), level});
  // The same truncation is used for the charge here and the refund in CancelUpgradingWeapon, so an
  // amount of 99.7 takes 99 and gives 99 back.
  for (int n = 1; n <= 4; ++n) BASE::Charge(n, siegeWholeAmount(costs, n), false, true);
  BASE::Save();
  stat(weaponID, "start");
}

void SiegeBuilding::CancelUpgradingWeapon(const std::string& weaponID) {
  resetAnimation();
  const Job* j = jobOf(weaponID);
  const SiegeWeapon* w = siegeWeaponOf(weaponID);
  if (!j || !w) return;
  // What the start charged; a job from a saved record refunds the current level's costs.
  const SiegeCostSet costs = costsAtLevel(*w, j->chargedLevel.value_or(w->level()));
  endJob(weaponID);
  for (int n = 1; n <= 4; ++n) BASE::Fund(n, siegeWholeAmount(costs, n), false, nullptr, true);
  BASE::Save();
  stat(weaponID, "cancel");
}

void SiegeBuilding::FinishUpgradingWeapon(const std::string& weaponID) {
  resetAnimation();
  // An instant purchase may complete a weapon that never had a job. Then there is no "finish"
  // entry and no save from here.
  if (!jobOf(weaponID)) return;
  endJob(weaponID);
  BASE::Save();
  stat(weaponID, "finish");
}

// The result is applied before the job is dropped, so the save in FinishUpgradingWeapon holds both
// the new state and the shortened list. The window comes first and shows the weapon as it was
// before UpgradeWeapon.
void SiegeBuilding::CompleteUpgradingWeapon(const std::string& weaponID, bool showPopup) {
  if (showPopup) ShowBragPopup(weaponID);
  UpgradeWeapon(weaponID);
  FinishUpgradingWeapon(weaponID);
}

void SiegeBuilding::InstantUpgrade(const std::string& weaponID) {
  // The price must be read first. Completing removes the job and may raise the level, after which
  // the same call would answer for a different job.
  const std::int64_t price = getInstantUpgradeCost(weaponID);
  CompleteUpgradingWeapon(weaponID, true);
  if (price > 0) BASE::Purchase("IBSW", price, "building");
  stat(weaponID, "instant", price);
}

// Hooks for the subclasses: the lab overrides the first, the factory both.
void SiegeBuilding::UpgradeWeapon(const std::string&) {}
void SiegeBuilding::ShowBragPopup(const std::string&) {}

// --- clock ---

bool SiegeBuilding::works() const { return !_destroyed && health() > 0; }

// Keeps a clock step from running past the end of a job: with a base limit of 60 and jobs at 45
// and 300 seconds, the limit is 45. The result is never below 0.
int SiegeBuilding::tickLimit() const {
  std::int64_t limit = BFOUNDATION::tickLimit();
  // A destroyed building's jobs stand still, so they bound no step (a job at 0 would
  // otherwise hold the whole catch-up to one-second steps).
  if (works())
    for (const Job& j : unlockingWeapons) limit = std::min(limit, j.left.Get());
  return static_cast<int>(std::max<std::int64_t>(limit, 0));
}

void SiegeBuilding::Tick(int seconds) {
  if (works()) {
    // Finished ids are collected first and completed after the loop, because completing erases
    // from the list being walked.
    std::vector<std::string> done;
    for (Job& j : unlockingWeapons) {
      if (j.left.Get() > 0) j.left.Add(-seconds);
      // A job loaded with 0 seconds or less finishes on the first Tick, and so does one that a
      // long step takes below zero.
      if (j.left.Get() <= 0) done.push_back(j.weapon);
    }
    for (const std::string& id : done) CompleteUpgradingWeapon(id, true);
  }
  BFOUNDATION::Tick(seconds);
}

void SiegeBuilding::TickFast() {
  BFOUNDATION::TickFast();
  if (!unlockingWeapons.empty()) AnimFrame();
}

// --- the lab ---

void SiegeLab::Show() {
  BFOUNDATION* b = GLOBAL::_bSiegeLab();
  // The window opens from half health up. With no lab the player gets the damage message too.
  if (b && b->health() >= b->maxHealth() * 0.5)
    SiegeBuilding::Show(k_TAB_LAB);
  else
    GLOBAL::Message(KEYS::Get("msg_sworks_damaged"));
}

SiegeCostSet SiegeLab::costsAtLevel(const SiegeWeapon& weapon, int level) const {
  const SiegeWeaponProperty* p = weapon.getProperty(SiegeWeapon::UPGRADE_COSTS);
  // The lab's costs are listed under the level being reached: a weapon at level 0 pays the entry
  // for level 1. A missing property or level gives an empty cost set.
  return p ? p->getCostForLevel(level + 1).value_or(SiegeCostSet{}) : SiegeCostSet{};
}

std::int64_t SiegeLab::wholeInstantCost(const SiegeWeapon& weapon) const { return weapon.instantUpgradeCost(); }

int SiegeLab::statCode(const SiegeWeapon& weapon) const {
  return weapon.level() == 0 ? k_STAT_UNLOCK : k_STAT_UPGRADE;
}

void SiegeLab::UpgradeWeapon(const std::string& weaponID) {
  SiegeWeapon* w = siegeWeaponOf(weaponID);
  if (!w) return;
  // The quest check follows the change, so it sees the new level.
  w->setLevel(w->level() + 1);
  QUESTS::Check("siege_" + weaponID + "_level", w->level());
}

// Gives no value when the lab is free. Otherwise the key ends in 1 while a weapon is being
// unlocked and in 2 while one is being upgraded, such as "msg_sworks_cantupgrade1" for a weapon at
// level 0.
std::optional<std::string> SiegeLab::busyMessage(const char* action) const {
  const std::optional<std::string> id = upgradingWeapon();
  if (!id) return std::nullopt;
  const SiegeWeapon* w = siegeWeaponOf(*id);
  const bool unlocking = !w || w->level() == 0;
  return std::string("msg_sworks_") + action + (unlocking ? "1" : "2");
}

bool SiegeLab::Upgrade() {
  // A running job blocks the building's own upgrade, and false tells the caller that none was
  // started.
  if (auto message = busyMessage("cantupgrade")) {
    GLOBAL::Message(KEYS::Get(*message));
    return false;
  }
  return SiegeBuilding::Upgrade();
}

void SiegeLab::Recycle() {
  if (auto message = busyMessage("cantrecycle")) {
    GLOBAL::Message(KEYS::Get(*message));
    return;
  }
  SiegeBuilding::Recycle();
}

void SiegeLab::RecycleC() {
  // Cleared only when it points here, so recycling one lab leaves another's handle in place.
  if (GLOBAL::_bSiegeLab().is(this)) GLOBAL::_bSiegeLab() = nullptr;
  SiegeBuilding::RecycleC();
}

void SiegeLab::Setup(const Json& record) {
  SiegeBuilding::Setup(record);
  // Set whether or not the lab is still being built.
  GLOBAL::_bSiegeLab() = this;
}

void SiegeLab::Constructed() {
  SiegeBuilding::Constructed();
  GLOBAL::_bSiegeLab() = this;
}

// --- the factory ---

SiegeFactory::SiegeFactory() { GLOBAL::_bSiegeFactory() = this; }

void SiegeFactory::Show() {
  BFOUNDATION* b = GLOBAL::_bSiegeFactory();
  // The same half-health rule as the lab, with the factory's own message.
  if (b && b->health() >= b->maxHealth() * 0.5)
    SiegeBuilding::Show(k_TAB_FACTORY);
  else
    GLOBAL::Message(KEYS::Get("msg_sfactory_damaged"));
}

bool SiegeFactory::hasBuiltWeapon() {
  const auto& weapons = SiegeWeapons::state().weapons;
  return std::any_of(weapons.begin(), weapons.end(), [](const SiegeWeapon* w) { return w && w->quantity() > 0; });
}

SiegeCostSet SiegeFactory::costsAtLevel(const SiegeWeapon& weapon, int level) const {
  const SiegeWeaponProperty* p = weapon.getProperty(SiegeWeapon::BUILD_COSTS);
  // The factory builds at the weapon's present level, so the entry is that level's own, without
  // the step up the lab takes.
  return p ? p->getCostForLevel(level).value_or(SiegeCostSet{}) : SiegeCostSet{};
}

std::int64_t SiegeFactory::wholeInstantCost(const SiegeWeapon& weapon) const { return weapon.instantBuildCost(); }

int SiegeFactory::statCode(const SiegeWeapon&) const { return k_STAT_BUILD; }

void SiegeFactory::UpgradeWeapon(const std::string& weaponID) {
  SiegeWeapon* w = siegeWeaponOf(weaponID);
  if (!w) return;
  // One weapon in stock at most: set, never added.
  w->setQuantity(1);
  QUESTS::Check("siege_" + weaponID + "_built", 1);
}

void SiegeFactory::ShowBragPopup(const std::string& weaponID) {
  const SiegeWeapon* w = siegeWeaponOf(weaponID);
  if (!w) return;
  clips::LibraryClipPtr popup = uiLibrary().build("popup_siegebrag");
  popup->child<TextField>("tText")->setHtmlText(
      KEYS::Get("msg_weaponbuilt", Json{{"v1", w->name}, {"v2", w->level()}, {"v3", w->name}}));
  auto action = popup->child<Button>("bAction");
  action->SetupKey("btn_warnyourfriends");
  action->Highlight(true);
  // The shared popup layout has a second button, which this window doesn't use.
  popup->child<Button>("bSpeedup")->setVisible(false);
  const auto [titleKey, bodyKey] = siegeStreamKeys(weaponID);
  Json story = Json::array({"siege-weapon-build", KEYS::Get(titleKey), KEYS::Get(bodyKey), w->warnPopupImage, 0});
  // The finished story is moved into the handler, so the click needs neither this call's variables
  // nor the weapon.
  action->addEventListener(events::kClick, [story = std::move(story)](Event&) {
    GLOBAL::CallJS("sendFeed", story);
    POPUPS::Next();
  });
  POPUPS::Push(popup, {}, nullptr, "", w->warnPopupImage);
}

std::optional<std::string> SiegeFactory::busyMessage(const char* action) const {
  // A running job is reported before a stocked weapon. The factory counts as free only when it has
  // neither, so a finished weapon still blocks upgrading and recycling.
  if (upgradingWeapon()) return std::string("msg_sfactory_") + action + "1";
  if (hasBuiltWeapon()) return std::string("msg_sfactory_") + action + "2";
  return std::nullopt;
}

bool SiegeFactory::Upgrade() {
  if (auto message = busyMessage("cantupgrade")) {
    GLOBAL::Message(KEYS::Get(*message));
    return false;
  }
  return SiegeBuilding::Upgrade();
}

void SiegeFactory::Recycle() {
  if (auto message = busyMessage("cantrecycle")) {
    GLOBAL::Message(KEYS::Get(*message));
    return;
  }
  SiegeBuilding::Recycle();
}

void SiegeFactory::RecycleC() {
  if (GLOBAL::_bSiegeFactory().is(this)) GLOBAL::_bSiegeFactory() = nullptr;
  SiegeBuilding::RecycleC();
}

void SiegeFactory::Setup(const Json& record) {
  SiegeBuilding::Setup(record);
  // The constructor took the handle already; taking it again here gives it to the factory set up
  // last.
  GLOBAL::_bSiegeFactory() = this;
}

}  // namespace qf
