// Building finders, housing queries, event yards and the yard planner's hooks.
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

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
  BaseTemplate plan(_baseName());
  for (BFOUNDATION* b : getYardPlannerBuildings()) {
    const Point at = GRID::FromISO(b->x, b->y);
    plan.addNode(BaseTemplateNode(value::toInt32(at.x), value::toInt32(at.y), b->_id, static_cast<std::uint32_t>(b->_type)));
  }
  return plan;
}

namespace {

struct TemplateMove {
  BFOUNDATION* building;
  Point to;
  BaseTemplateNode* fromStorage;  // the node that took it out of storage, or none
};

// Whether the building would collide at the point with what is marked on the grid now.
bool blockedAt(BFOUNDATION& b, Point to) {
  const Point from{b.x, b.y};
  b.x = to.x;
  b.y = to.y;
  const bool blocked = !BASE::BuildBlockers(b, b._class == "decoration").empty();
  b.x = from.x;
  b.y = from.y;
  return blocked;
}

// The building's footprint in grid units where it stands.
std::vector<Rect> gridCells(const BFOUNDATION& b) {
  std::vector<Rect> out;
  for (const Rect& r : b._footprint) {
    const Point corner = GRID::FromISO(r.x + b.x, r.y + b.y);
    out.push_back({corner.x, corner.y, r.width, r.height});
  }
  return out;
}

// The grid cells the building's footprint marks when it stands at the point, as GridCost marks them.
std::vector<std::pair<double, double>> cellsAt(const BFOUNDATION& b, Point at) {
  std::vector<std::pair<double, double>> out;
  for (const Rect& r : b._footprint) {
    const Point corner = GRID::FromISO(r.x + at.x, r.y + at.y);
    for (double dx = 0; dx < r.width; dx += GRID::kCellSize)
      for (double dy = 0; dy < r.height; dy += GRID::kCellSize) {
        const Point cell = GRID::GlobalLocal({corner.x + dx, corner.y + dy}, GRID::kCellSize);
        out.emplace_back(cell.x, cell.y);
      }
  }
  return out;
}

bool overlaps(const std::vector<Rect>& a, const std::vector<Rect>& b) {
  for (const Rect& p : a)
    for (const Rect& q : b)
      if (p.x < q.x + q.width && q.x < p.x + p.width && p.y < q.y + q.height && q.y < p.y + p.height) return true;
  return false;
}

}  // namespace

void BASE::applyTemplate(BaseTemplate& plan) {
  std::vector<TemplateMove> moves;
  for (BaseTemplateNode& node : plan.nodes) {
    const bool stored = node.id == k_PLANNER_DECORATION_ID;
    BFOUNDATION* b = InventoryManager::getBuildingFromNode(node);
    if (!b) continue;
    const Point to = GRID::ToISO(node.x, node.y, 0);
    auto same = std::find_if(moves.begin(), moves.end(), [b](const TemplateMove& m) { return m.building == b; });
    if (same != moves.end())
      same->to = to;  // named twice: the later place holds
    else
      moves.push_back({b, to, stored ? &node : nullptr});
  }
  // The buildings move together: all leave the grid first, so two that trade places each
  // find the other's cells free. A building just taken out of storage was set up at its
  // place, which may overlap one that stays: its leaving cleared that one's cells too, so
  // what stays is marked again.
  for (const TemplateMove& m : moves) m.building->GridCost(false);
  for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>()) {
    const bool moving = std::any_of(moves.begin(), moves.end(), [b](const TemplateMove& m) { return m.building == b; });
    if (b && !moving && !b->_moving) b->GridCost(true);
  }
  // One whose new place collides with what stays (a mushroom, a building off the template),
  // leaves the yard or takes a cell of one landing before it keeps its place, marked again;
  // a building just taken out of storage has no place to keep and goes back. A kept place may
  // hold cells where one judged earlier would land, so the choice runs again until nothing
  // more has to stay. The rest apply.
  std::vector<bool> keeps(moves.size(), false);
  std::vector<const TemplateMove*> landing;
  for (bool again = true; again;) {
    again = false;
    landing.clear();
    std::set<std::pair<double, double>> claimed;
    for (std::size_t i = 0; i < moves.size(); ++i) {
      if (keeps[i]) continue;
      const TemplateMove& m = moves[i];
      const auto cells = cellsAt(*m.building, m.to);
      const bool taken = std::any_of(cells.begin(), cells.end(), [&](const auto& c) { return claimed.count(c) > 0; });
      if (!taken && !blockedAt(*m.building, m.to)) {
        landing.push_back(&m);
        claimed.insert(cells.begin(), cells.end());
        continue;
      }
      keeps[i] = true;
      again = true;
      if (m.fromStorage)
        InventoryManager::returnToStorage(*m.building, *m.fromStorage);
      else
        m.building->GridCost(true);
    }
  }
  // A move lifts the cells where the building stood, which may by now hold one that landed
  // there: those are marked again before the next lands.
  std::vector<BFOUNDATION*> landed;
  for (const TemplateMove* m : landing) {
    const std::vector<Rect> left = gridCells(*m->building);
    m->building->moveTo(m->to.x, m->to.y);
    for (BFOUNDATION* other : landed)
      if (overlaps(gridCells(*other), left)) other->GridCost(true);
    landed.push_back(m->building);
  }
  Save();
}

}  // namespace qf
