// Upgrades and fortifications of a placed building: their costs and Radud prices, starting,
// cancelling with a refund, friends' help, completion and finishing at once for Radud.
#include <algorithm>
#include "shell/BaseModes.hpp"
#include <cmath>
#include <exception>
#include <string>

#include "buildings/BFOUNDATION.hpp"
#include "catalogue/building_props.hpp"
#include "progression/QUESTS.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/LOGIN.hpp"
#include "shell/configs/QFNConfig.hpp"
#include "shell/debug/Console.hpp"
#include "shell/events/BuildingEvent.hpp"
#include "store/STORE.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI2.hpp"
#include "yard/BASE.hpp"
#include "yard/QUEUE.hpp"
#include "yard/UPDATES.hpp"
#include "shell/TimeInText.hpp"

namespace qf {

using Json = value::Json;
using catalogue::CostLevel;

namespace {

// Work above this many seconds is announced to the server, so visitors see it too.
constexpr std::int64_t kAnnouncedWork = 3600;
// The limit holds for one step of work, since UpgradeB() and FortifyB() both empty _helpList when
// they start a new one.
constexpr std::size_t kMostHelpers = 5;

// The row for the step from the current level to the next, or null without a record or a further
// row. It follows _lvl, so after Upgraded() the same call yields the row of the following step.
const CostLevel* upgradeRow(const BFOUNDATION& b) {
  return b._buildingProps ? b._buildingProps->costFrom(static_cast<int>(b._lvl.Get())) : nullptr;
}
// Same rule for fortification, counted by its own level and not by _lvl.
const CostLevel* fortifyRow(const BFOUNDATION& b) {
  return b._buildingProps ? b._buildingProps->fortifyCostFrom(static_cast<int>(b._fortification.Get())) : nullptr;
}

// The step's duration under the build-time factor, cut to whole seconds.
std::int64_t duration(const CostLevel* row) {
  // Without a row the step takes no time, so it is neither announced nor given a countdown.
  if (!row) return 0;
  return static_cast<std::int64_t>(std::trunc(row->time * GLOBAL::_buildTime()));
}

// A missing row becomes an empty object, which amountOf() reads as 0 for each resource, so nothing
// is charged or refunded. The time is the catalogue's, without the build-time factor that
// duration() applies.
Json costObject(const CostLevel* row) {
  if (!row) return Json::object();
  return Json{{"time", row->time}, {"r1", row->r1}, {"r2", row->r2}, {"r3", row->r3}, {"r4", row->r4}};
}

// Resources are numbered from 1, so 2 looks up "r2"; an absent key counts as 0.
int amountOf(const Json& cost, int resource) {
  auto it = cost.find("r" + std::to_string(resource));
  return it == cost.end() ? 0 : value::toInt32(value::toNumber(*it));
}


// Add and Remove must be given the same id, or a finished or cancelled job would keep its place in
// the queue. RecycleC() builds the same text by itself, so both have to change together.
std::string jobId(const BFOUNDATION& b) { return "building" + std::to_string(b._id); }

bool workerFree() { return !QUEUE::CanDo().error; }

void post(const char* code, const BFOUNDATION& b) {
  Json record = Json::array({code, b._id});
  UPDATES::Create(record);
}

// The options window tests the rule first; outside build mode a refusal stays silent.
bool refusedBy(const BuildCheckResult& check) {
  if (!check.error) return false;
  if (inBuildMode() && !check.errorMessage.empty()) GLOBAL::Message(check.errorMessage);
  return true;
}

// A third of the step's time and resources added together, rounded down: 600 seconds and 301 of r1
// give 901 / 3, so 300 points.
std::int64_t stepPoints(const CostLevel& c) {
  return static_cast<std::int64_t>(std::floor((c.time + c.r1 + c.r2 + c.r3 + c.r4) / 3.0));
}

// A tower stops firing while it works: the message offers to finish the work at once. The
// button selects the tower again (the player may have picked another building meanwhile).
void offerTowerSpeedUp(BFOUNDATION& tower, const char* key) {
  GLOBAL::_selectedBuilding() = &tower;
  // The button keeps the id and not the reference, because the tower may be gone by the time it is
  // pressed; then nothing happens.
  GLOBAL::Message(KEYS::Get(key), KEYS::Get("btn_speedup"), [id = tower._id](const Json&) {
    BFOUNDATION* b = BASE::getBuildingByID(id);
    if (!b) return;
    GLOBAL::_selectedBuilding() = b;
    STORE::SpeedUp("SP4");
  });
}

void logFailure(const char* where, const std::exception& e) {
  LOGGER::Log("err", std::string(where) + e.what() + " | " + Console::getStackTrace());
}

}  // namespace

// --- costs and prices ---

Json BFOUNDATION::UpgradeCost() const { return costObject(upgradeRow(*this)); }

// A building that cannot be fortified yields the empty object, the same answer as one with no
// further row.
Json BFOUNDATION::FortifyCost() const {
  if (!_buildingProps || !_buildingProps->canFortify()) return Json::object();
  return costObject(fortifyRow(*this));
}

// Price of a whole step, from the catalogue time without the build-time factor. Up to 300 seconds
// count as no time, and r4 is left out of the sum. With r1 at 512 and nothing else, s / 2 is 256,
// its root 16, and 16 to the power 0.75 is 8; if the time adds 0, 8 * 0.95 is cut to 7.
int BFOUNDATION::rowPrice(const CostLevel& row) {
  double t = std::trunc(static_cast<double>(row.time));
  if (t <= 300) t = 0;
  const double s = std::trunc(static_cast<double>(row.r1) + row.r2 + row.r3);
  const double a = std::ceil(std::pow(std::sqrt(s / 2), 0.75));
  const double b = static_cast<double>(STORE::GetTimeCost(t));
  return static_cast<int>(std::trunc((a + b) * 0.95));
}

// Row 0 is the cost of building from nothing. It is looked up by type in the global records, not
// in _buildingProps as the upgrade and fortify prices are.
int BFOUNDATION::InstantBuildCost() const {
  const catalogue::BuildingProps* record = GLOBAL::buildingRecord(_type);
  const CostLevel* row = record ? record->costFrom(0) : nullptr;
  return row ? rowPrice(*row) : 0;
}

int BFOUNDATION::InstantUpgradeCost() const {
  const CostLevel* row = upgradeRow(*this);
  return row ? rowPrice(*row) : 0;
}

int BFOUNDATION::InstantFortifyCost() const {
  const CostLevel* row = fortifyRow(*this);
  return row ? rowPrice(*row) : 0;
}

// Prices only the time still left, as the resources were charged at the start. One countdown
// counts, in the order fortify, upgrade, build; with none running the time priced is 0.
int BFOUNDATION::FinishNowCost() const {
  std::int64_t t = 0;
  if (_countdownFortify.Get() > 0)
    t = _countdownFortify.Get();
  else if (_countdownUpgrade.Get() > 0)
    t = _countdownUpgrade.Get();
  else if (_countdownBuild.Get() > 0)
    t = _countdownBuild.Get();
  return static_cast<int>(STORE::GetTimeCost(static_cast<double>(t)));
}

// --- starting ---

bool BFOUNDATION::Upgrade() {
  // The worker is asked for before the rules, so with none free the player sees the worker popup
  // and not a rule's refusal. Outside build mode the false result is the only sign.
  if (!workerFree()) {
    if (inBuildMode()) POPUPS::DisplayWorker(1, static_cast<int>(_id));
    return false;
  }
  if (refusedBy(BASE::CanUpgrade(*this))) return false;
  if (duration(upgradeRow(*this)) > kAnnouncedWork) post("BU", *this);
  UpgradeB();
  BASE::Save();
  return true;
}

// Checks the rules itself, so it also holds when called without Upgrade(). It charges the
// resources, sets the countdown and queues the job, but leaves saving to the caller.
void BFOUNDATION::UpgradeB() {
  // A step already running must not be charged a second time or have its countdown started afresh.
  if (_countdownUpgrade.Get() > 0) return;
  if (refusedBy(BASE::CanUpgrade(*this))) return;
  const Json cost = UpgradeCost();
  const bool realm = BASE::isAshdeepBuilding(_type);
  for (int r = 1; r <= 4; ++r)
    if (amountOf(cost, r) > 0) BASE::Charge(r, amountOf(cost, r), false, realm);
  // The countdown uses the build-time factor: a row of 10000 seconds under a factor of 0.5 runs
  // for 5000.
  _countdownUpgrade.Set(static_cast<double>(duration(upgradeRow(*this))));

  // The invitation needs more than two hours of work, a finished tutorial, fewer than 40 credits
  // and no friends yet. The flag set below keeps it from being shown again while it stays set.
  if (_type != 14 && _countdownUpgrade.Get() > 7200 && TUTORIAL::_stage() > TUTORIAL::kOverStage &&
      !GLOBAL::_promptedInvite() && BASE::_credits().Get() < 40 && GLOBAL::_canInvite() &&
      GLOBAL::_friendCount() == 0) {
    GLOBAL::_promptedInvite() = true;
    GLOBAL::Message(KEYS::Get("pop_helpme"), KEYS::Get("btn_invitefriends"), [](const Json&) {
      GLOBAL::CallJS("kq.showFeedDialog", Json::array({"invite", "callbackgift"}));
    });
  }
  // Both flags start out true only while the yard is catching up; otherwise they start false.
  _hasResources = _hasWorker = GLOBAL::_catchup();
  QUEUE::Add(jobId(*this), this);
  LOGGER::Stat(Json::array({7, _type, _lvl.Get() + 1}));
  // Helpers of an earlier step may help again with this one.
  _helpList.clear();
  Update();
  if (inBuildMode() && _class == "tower") {
    offerTowerSpeedUp(*this, "msg_inactiveupgrade");
  }
  // Sent when the work starts, with the level still unchanged; Upgraded() does not send it.
  GLOBAL::eventDispatcher().dispatchEvent(BuildingEvent(BuildingEvent::UPGRADED, this));
}

bool BFOUNDATION::Fortify() {
  if (!workerFree()) {
    if (inBuildMode()) POPUPS::DisplayWorker(3, static_cast<int>(_id));
    return false;
  }
  if (refusedBy(BASE::CanFortify(*this))) return false;
  if (duration(fortifyRow(*this)) > kAnnouncedWork) post("BF", *this);
  FortifyB();
  BASE::Save();
  return true;
}

// Works as UpgradeB() does, with the fortification's row and countdown. It too leaves saving to
// the caller.
void BFOUNDATION::FortifyB() {
  // Keeps a running fortification from being charged twice.
  if (_countdownFortify.Get() > 0) return;
  if (refusedBy(BASE::CanFortify(*this))) return;
  const Json cost = FortifyCost();
  for (int r = 1; r <= 4; ++r)
    if (amountOf(cost, r) > 0) BASE::Charge(r, amountOf(cost, r));
  _countdownFortify.Set(static_cast<double>(duration(fortifyRow(*this))));
  _hasResources = _hasWorker = GLOBAL::_catchup();
  QUEUE::Add(jobId(*this), this);
  LOGGER::Stat(Json::array({64, _type, _fortification.Get() + 1}));
  _helpList.clear();
  Update();
  if (inBuildMode() && _class == "tower") {
    offerTowerSpeedUp(*this, "msg_inactivefortify");
  }
}

// --- cancelling ---

void BFOUNDATION::UpgradeCancel() {
  GLOBAL::Message(KEYS::Get("msg_upgradecancelconfirm"), KEYS::Get("msg_stopupgrading_btn"),
                  [id = _id](const Json&) {
                    // The building is looked up again because it may have been removed while the
                    // question was open.
                    if (BFOUNDATION* b = BASE::getBuildingByID(id)) b->UpgradeCancelB();
                  });
}

void BFOUNDATION::UpgradeCancelB() {
  post("BUC", *this);
  UpgradeCancelC();
}

// Gives back the whole charge, however much of the work was done.
void BFOUNDATION::UpgradeCancelC() {
  // With no upgrade running there is nothing to refund. As the countdown is set to 0 before the
  // refund, a second call ends here and pays nothing.
  if (_countdownUpgrade.Get() <= 0) return;
  QUEUE::Remove(jobId(*this), false, this);
  _countdownUpgrade.Set(0);
  // The level has not changed, so the next step's row is the one that was charged.
  const Json cost = UpgradeCost();
  const bool realm = BASE::isAshdeepBuilding(_type);
  for (int r = 1; r <= 4; ++r)
    if (amountOf(cost, r) != 0) BASE::Fund(r, amountOf(cost, r), false, nullptr, realm);
  BASE::Save();
}

void BFOUNDATION::FortifyCancel() {
  GLOBAL::Message(KEYS::Get("msg_fortifycancelconfirm"), KEYS::Get("msg_stopfortifying_btn"),
                  [id = _id](const Json&) {
                    if (BFOUNDATION* b = BASE::getBuildingByID(id)) b->FortifyCancelB();
                  });
}

void BFOUNDATION::FortifyCancelB() {
  post("BFC", *this);
  FortifyCancelC();
}

// The refund relies on _fortification being unchanged since the start: FortifyCost() then reads
// the same row that FortifyB() charged.
void BFOUNDATION::FortifyCancelC() {
  if (_countdownFortify.Get() <= 0) return;
  QUEUE::Remove(jobId(*this), false, this);
  _countdownFortify.Set(0);
  const Json cost = FortifyCost();
  for (int r = 1; r <= 4; ++r)
    if (amountOf(cost, r) > 0) BASE::Fund(r, amountOf(cost, r));
  BASE::Save();
}

// --- friends' help ---

bool BFOUNDATION::Help() {
  // With no work running the call counts as done: no helper is entered and nothing is sent.
  if (_countdownBuild.Get() <= 0 && _countdownUpgrade.Get() <= 0 && _countdownFortify.Get() <= 0) return true;
  if (_helpList.size() >= kMostHelpers) {
    GLOBAL::Message(KEYS::Get("base_5alreadyhelped"));
    return false;
  }
  // Each player can help once per step, so the list is searched before anything is recorded.
  const std::int64_t me = LOGIN::_playerID();
  for (std::int64_t id : _helpList)
    if (id == me) {
      GLOBAL::Message(KEYS::Get("base_alreadyhelped"));
      return false;
    }
  Json record = Json::array({"BH", _id, me});
  UPDATES::Create(record);
  _helpList.push_back(me);
  // HelpB() takes off at most a twentieth, so the running countdown stays above 0 and the tests
  // below still find which kind of work was helped.
  const int s = HelpB();
  const Json texts{{"v1", ToTimeInText(s, false, false)}, {"v2", name()}};
  if (_countdownBuild.Get() > 0) {
    GLOBAL::Message(KEYS::Get("base_thankbuild", texts));
    LOGGER::Stat(Json::array({14, _type, 0, 0, s}));
  }
  if (_countdownUpgrade.Get() > 0) {
    GLOBAL::Message(KEYS::Get("base_thankupgrade", texts));
    LOGGER::Stat(Json::array({15, _type, _lvl.Get() + 1, 0, s}));
  }
  if (_countdownFortify.Get() > 0) {
    GLOBAL::Message(KEYS::Get("base_thankfortify", texts));
    LOGGER::Stat(Json::array({66, _type, _fortification.Get() + 1, 0, s}));
  }
  return true;
}

// Shortens the first running countdown by 5 percent of what is left and returns the seconds taken
// off. From 3600 seconds it takes 180, leaving 3420; below 20 seconds the cut rounds down to 0.
int BFOUNDATION::HelpB() {
  for (SecNum* c : {&_countdownBuild, &_countdownUpgrade, &_countdownFortify}) {
    if (c->Get() <= 0) continue;
    const std::int64_t off = static_cast<std::int64_t>(std::trunc(static_cast<double>(c->Get()) * 0.05));
    c->Add(static_cast<double>(-off));
    BASE::Save();
    return static_cast<int>(off);
  }
  BASE::Save();
  return 0;
}

// --- completion ---

void BFOUNDATION::Upgraded() {
  // The new level is worked out once, up front, and the quests, points and statistics below use
  // it. The countdown is not tested, because DoInstantUpgrade() comes here without having started
  // one.
  const std::int64_t level = _lvl.Get() + 1;
  // An exception in this block is logged and the rest still runs, so the job leaves the queue in
  // any case.
  try {
    _countdownUpgrade.Set(0);
    _lvl.Set(static_cast<double>(level));
    _hpLvl = static_cast<int>(level);
    maxHealthProperty->setValue(recordMaxHealth(level));
    // An upgrade also heals: earlier damage is gone once the new level is reached.
    _health.Set(maxHealth());
  } catch (const std::exception& e) {
    logFailure("Foundation.Upgraded: ", e);
  }
  QUESTS::Check("blvl", level);
  // Types below 5 report their level under this second key as well.
  if (_type < 5) QUESTS::Check("brlvl", level);
  QUESTS::Check("b" + std::to_string(_type) + "lvl", level);
  BASE::CalcResources();
  if (_buildingProps && level >= 2)
    if (const CostLevel* c = _buildingProps->costFrom(static_cast<int>(level - 2)))
      BASE::PointsAdd(static_cast<double>(stepPoints(*c)));
  Description();
  // Completion passes true here where the cancelling methods pass false.
  QUEUE::Remove(jobId(*this), true, this);
  LOGGER::Stat(Json::array({8, _type, level}));
  Update();
}

void BFOUNDATION::Fortified() {
  try {
    _countdownFortify.Set(0);
    // The cap keeps the level within the limit: at the maximum, finishing another step leaves it
    // there.
    _fortification.Set(static_cast<double>(
        std::min<std::int64_t>(_fortification.Get() + 1, QFNConfig::k_sMAX_FORTIFICATION_LEVEL)));
  } catch (const std::exception& e) {
    logFailure("Foundation.Fortified: ", e);
  }
  BASE::CalcResources();
  const std::int64_t fort = _fortification.Get();
  // The level has already risen, so the finished step's row is one back: going from 2 to 3 is
  // scored by the row for 2, the one FortifyB() charged.
  if (_buildingProps && fort >= 1)
    if (const CostLevel* c = _buildingProps->fortifyCostFrom(static_cast<int>(fort - 1)))
      BASE::PointsAdd(static_cast<double>(stepPoints(*c)));
  Description();
  QUEUE::Remove(jobId(*this), true, this);
  LOGGER::Stat(Json::array({65, _type, fort}));
  Update();
}

// --- finishing at once for Radud ---

namespace {

// A purchase that the yard would refuse (another one still pending) must not finish the
// step, or the level would rise for nothing: ask first, finish, then record it.
bool purchaseRefused(int price) {
  // A free step needs no purchase, so a pending one does not hold it up.
  if (price <= 0 || !BASE::_pendingPurchase()) return false;
  GLOBAL::ErrorMessage(KEYS::Get("msg_err_purchase"), GLOBAL::ERROR_ORANGE_BOX_ONLY);
  return true;
}

}  // namespace

bool BFOUNDATION::DoInstantUpgrade() {
  // The price has to be taken before Upgraded(), which raises the level; afterwards the same call
  // would price the next step.
  const int p = InstantUpgradeCost();
  if (BASE::_credits().Get() < p) {
    POPUPS::DisplayGetRadud();
    return false;
  }
  if (purchaseRefused(p)) return false;
  Upgraded();
  if (p > 0) BASE::Purchase("IU", p, "upgrade");
  BASE::Save();
  // The level logged is the new one, as Upgraded() has already run.
  LOGGER::Stat(Json::array({72, p, _type, _lvl.Get()}));
  return true;
}

bool BFOUNDATION::DoInstantFortify() {
  const int p = InstantFortifyCost();
  if (BASE::_credits().Get() < p) {
    POPUPS::DisplayGetRadud();
    return false;
  }
  if (purchaseRefused(p)) return false;
  // Finishes the step without a countdown; the price above was read while _fortification still
  // named the step being bought.
  Fortified();
  if (p > 0) BASE::Purchase("IF", p, "fortify");
  BASE::Save();
  return true;
}

}  // namespace qf
