// Building finders, housing queries, event yards and the yard planner's hooks.
#include <algorithm>
#include <cmath>
#include <limits>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/BMUSHROOM.hpp"
#include "buildings/BUILDING15.hpp"
#include "catalogue/building_props.hpp"
#include "rendering/GRID.hpp"
#include "yard/BASE.hpp"
#include "yard/inventory/InventoryManager.hpp"

namespace qf {

namespace {

template <class T>
std::vector<BFOUNDATION*> live() {
  std::vector<T*> found = InstanceManager::snapshotOf<T>().present();
  return {found.begin(), found.end()};
}

// The building kinds by the record's class name, as far as the finders need them.
std::vector<BFOUNDATION*> instancesOfClass(const std::string& cls) {
  if (cls == "BUILDING15") return live<BUILDING15>();
  if (cls == "HOUSINGBUNKER") return live<HOUSINGBUNKER>();
  if (cls == "BMUSHROOM") return live<BMUSHROOM>();
  return live<BFOUNDATION>();
}

}  // namespace

bool BASE::isAshdeepBuilding(int type) {
  return catalogue::isRealmType(type) && !isAshdeepMainYardOrOutpost();
}

void BASE::addEventBaseException(double baseID) {
  if (!isEventBaseId(baseID)) s_eventBases().push_back(baseID);
}

bool BASE::isEventBaseId(double baseID) {
  const auto& ids = s_eventBases();
  return std::find(ids.begin(), ids.end(), baseID) != ids.end();
}

BFOUNDATION* BASE::getBuildingByID(std::uint32_t id) {
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>())
    if (b && b->_id == id) return b;
  return nullptr;
}

BFOUNDATION* BASE::findBuilding(int type) {
  const catalogue::BuildingProps* record = GLOBAL::buildingRecord(type);
  const std::string cls = record ? record->cls.value_or("") : "";
  for (BFOUNDATION* b : instancesOfClass(cls))
    if (b->_type == type) return b;
  return nullptr;
}

double BASE::getEstimatedRepairDuration() {
  double longest = 0;
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>())
    if (b) longest = std::max(longest, b->getEstimatedRepairTimeRemaining());
  return longest;
}

int BASE::getNumHousingHealsPerTick() {
  if (isAshdeepMainYardOrOutpost()) {
    LiveInstances<HOUSINGBUNKER> bunkers = InstanceManager::getInstancesByClass<HOUSINGBUNKER>();
    if (bunkers.empty() || !bunkers.front()) return 0;
    return static_cast<int>(std::min<std::int64_t>(4, bunkers.front()->_lvl.Get()));
  }
  return static_cast<int>(live<BUILDING15>().size());
}

BFOUNDATION* BASE::FindClosestHousingToPoint(int x, int y, const BFOUNDATION* exclude, bool skipUnfinished,
                                             bool skipDestroyed) {
  const std::vector<BFOUNDATION*> candidates =
      isAshdeepMainYardOrOutpost() ? live<HOUSINGBUNKER>() : live<BUILDING15>();
  BFOUNDATION* best = nullptr;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (BFOUNDATION* h : candidates) {
    if (h == exclude) continue;
    if (skipUnfinished && h->_countdownBuild.Get() > 0) continue;
    if (skipDestroyed && h->health <= 0) continue;
    const double dx = std::trunc(h->x - x), dy = std::trunc(h->y - y);
    const double distance = std::trunc(std::sqrt(dx * dx + dy * dy));
    if (distance < bestDistance) {  // the first of equally near housings wins
      bestDistance = distance;
      best = h;
    }
  }
  return best;
}

std::vector<BFOUNDATION*> BASE::getYardPlannerBuildings() {
  std::vector<BFOUNDATION*> out;
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>())
    if (b && b->_type != 7) out.push_back(b);
  return out;
}

bool BASE::isBuildingIgnoredInYardPlannerSave(const BFOUNDATION& building) {
  return building._class == "enemy";
}

BaseTemplate BASE::getTemplate() {
  BaseTemplate plan;
  plan.name = _baseName();
  for (BFOUNDATION* b : getYardPlannerBuildings()) {
    const Point at = GRID::FromISO(b->x, b->y);
    plan.nodes.push_back(BaseTemplateNode{at.x, at.y, b->_id, b->_type});
  }
  return plan;
}

void BASE::applyTemplate(BaseTemplate& plan) {
  for (BaseTemplateNode& node : plan.nodes) {
    BFOUNDATION* b = InventoryManager::getBuildingFromNode(node);
    if (!b) continue;
    const Point at = GRID::ToISO(node.x, node.y, 0);
    b->moveTo(at.x, at.y);
  }
  Save();
}

}  // namespace qf
