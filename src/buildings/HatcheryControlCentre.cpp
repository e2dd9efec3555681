// The hatchery control centre (type 16): one queue for the yard, fed into idle working
// hatcheries in registry order, priced and finished for all of them at once.
#include <string>
#include <vector>

#include "buildings/BuildingBrag.hpp"
#include "buildings/HATCHERY.hpp"
#include "buildings/HOUSING.hpp"
#include "platform/core/random.hpp"
#include "platform/core/reader.hpp"
#include "shell/BaseModes.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "ui/POPUPS.hpp"
#include "yard/BASE.hpp"

namespace qf {

using Json = value::Json;

namespace {

constexpr int kFedStage = 3;
// Below this much room the queue adds nothing to the price.
constexpr std::int64_t kLeastPricedRoom = 10;

}  // namespace

BUILDING16::BUILDING16() {
  _type = k_TYPE;
  _spoutPoint = Point{0, -5};
  _spoutHeight = 55;
}

void BUILDING16::Destroyed(bool byAttack) {
  std::int64_t surface = 0, ashdeep = 0;
  addQueueCost(surface, ashdeep);
  _monsterQueue = Json::array();
  refundLost(surface, ashdeep);
  BFOUNDATION::Destroyed(byAttack);
}

void BUILDING16::Tick(int seconds) {
  BFOUNDATION::Tick(seconds);
  std::int64_t free = HOUSING::_housingSpace().Get(), time = 0;
  _finishQueue.clear();
  _finishAll = true;
  _canFunction = !isBuilding() && health() > 10;
  if (_canFunction) {
    for (BUILDING13* hatchery : InstanceManager::getInstancesByClass<BUILDING13>()) {
      if (!hatchery || !hatchery->_canFunction) continue;
      const std::string& set = hatchery->_inProduction;
      if (!set.empty()) {
        const std::int64_t size = figure(set, "cStorage");
        if (free < size) continue;
        free -= size;
        _finishQueue.add(set, 1);
        time += hatchery->_countdownProduce.Get();
        continue;
      }
      if (queueEmpty()) continue;
      hatchery->_inProduction = takeFromQueue();
      hatchery->_productionStage.Set(kFedStage);
      hatchery->Tick(1);
      HATCHERYCC::Tick();
      // The price keeps its last value until a tick runs to the end.
      if (queueEmpty()) return;
    }
    if (!queueEmpty() && free >= kLeastPricedRoom) priceStacks(free, time);
  }
  _finishCost.Set(_canFunction && time > 0 ? static_cast<double>(priceOf(time)) : 0);
}

void BUILDING16::FinishNow() {
  if (!mayFinishNow()) return;
  std::int64_t free = HOUSING::_housingSpace().Get();
  std::vector<BuildingHandle> working;
  for (BUILDING13* hatchery : InstanceManager::getInstancesByClass<BUILDING13>()) {
    if (!hatchery || !hatchery->_canFunction) continue;
    working.emplace_back(hatchery);
    const std::int64_t size = figure(hatchery->_inProduction, "cStorage");
    if (hatchery->_inProduction.empty() || free < size) continue;
    HOUSING::HousingStore(hatchery->_inProduction, nearBuilding(*hatchery));
    free -= size;
    hatchery->_inProduction = "";
    hatchery->_productionStage.Set(0);
  }
  // With no working hatchery the priced queue still comes out, around the centre itself.
  deliverStacks(free, [this, &working] {
    BFOUNDATION* at = this;
    if (!working.empty()) {
      const auto pick = simulationRandom().range(0, static_cast<std::int64_t>(working.size()));
      if (BFOUNDATION* h = working[static_cast<std::size_t>(pick)].get()) at = h;
    }
    return nearBuilding(*at);
  });
  BASE::Purchase("FQ", _finishCost.Get(), "BUILDING16.FinishNow");
}

void BUILDING16::Constructed() {
  BFOUNDATION::Constructed();
  GLOBAL::_bHatcheryCC() = this;
  // The hatcheries' own queues give way to this one: paid back in full.
  for (BUILDING13* hatchery : InstanceManager::getInstancesByClass<BUILDING13>()) {
    if (!hatchery) continue;
    std::int64_t surface = 0, ashdeep = 0;
    hatchery->addQueueCost(surface, ashdeep);
    if (surface + ashdeep > 0) BASE::Fund(4, static_cast<double>(surface + ashdeep));
    hatchery->_monsterQueue = Json::array();
  }
  if (!inBuildMode() || !BASE::isMainYard()) return;
  showBuildingBrag(KEYS::Get("pop_hccbuilt_title"), KEYS::Get("pop_hccbuilt_body"),
                   Json::array({"build-hcc", KEYS::Get("pop_hccbuilt_streamtitle"),
                                KEYS::Get("pop_hccbuilt_streambody"), "build-hatcherycontrolcenter.png"}));
}

void BUILDING16::RecycleC() {
  GLOBAL::_bHatcheryCC() = nullptr;
  BFOUNDATION::RecycleC();
}

void BUILDING16::Setup(const Json& record) {
  _monsterQueue = readQueue(value::Reader(record).at("mq"), "BUILDING16");
  BFOUNDATION::Setup(record);
  if (!isBuilding()) GLOBAL::_bHatcheryCC() = this;
}

}  // namespace qf
