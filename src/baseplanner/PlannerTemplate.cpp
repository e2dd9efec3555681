#include "baseplanner/PlannerTemplate.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/BuildingClasses.hpp"
#include "rendering/GRID.hpp"
#include "shell/GLOBAL.hpp"
#include "yard/BASE.hpp"
#include "yard/inventory/InventoryManager.hpp"

namespace qf {

namespace {

// A stored building as a node needs it: never registered, drawn or saved.
std::shared_ptr<BFOUNDATION> storedStandIn(int type, int level) {
  std::shared_ptr<BFOUNDATION> b(createBuilding(type));
  if (!b) return nullptr;
  b->_id = k_PLANNER_DECORATION_ID;
  b->_type = type;
  b->_buildingProps = GLOBAL::buildingRecord(type);
  b->_lvl.Set(level);
  b->_fortification.Set(0);
  b->_range = 0;
  return b;
}

// The stored types and counts of the yard's storage counters ("b" + type).
std::vector<std::pair<int, int>> storageCounts() {
  std::vector<std::pair<int, int>> out;
  for (const auto& [key, count] : BASE::_buildingsStored()) {
    if (key.size() < 2 || key[0] != 'b' || key[1] == 'l') continue;
    const std::int64_t type = value::textToInt64(key.substr(1));
    if (type <= 0 || std::to_string(type) != key.substr(1)) continue;
    out.emplace_back(static_cast<int>(type), InventoryManager::buildingStorageCount(static_cast<int>(type)));
  }
  return out;
}

int storageLevel(int type) {
  const auto& stored = BASE::_buildingsStored();
  auto it = stored.find("bl" + std::to_string(type));
  return it == stored.end() ? 1 : static_cast<int>(it->second.Get());
}

}  // namespace

void PlannerTemplate::importData(const BaseTemplate& t) {
  name = t.name;
  slot = t.slot;
  displayData->clear();
  inventoryData->clear();

  // A node holds a building only when its type agrees too: slots belong to the player, not
  // to a yard, so a node of another yard may carry the id of an unrelated building here.
  std::set<std::uint32_t> held;
  std::vector<BaseTemplateNode> unmatched;
  for (const BaseTemplateNode& node : t.nodes) {
    BFOUNDATION* b = BASE::getBuildingByID(node.id);
    if (b && b->_type != 7 && static_cast<std::uint32_t>(b->_type) == node.type && !held.count(node.id)) {
      held.insert(node.id);
      displayData->push_back(std::make_shared<PlannerNode>(*b, node.x, node.y));
    } else {
      unmatched.push_back(node);
    }
  }

  for (BFOUNDATION* b : BASE::getYardPlannerBuildings()) {
    if (held.count(b->_id)) continue;
    auto n = std::make_shared<PlannerNode>(*b);
    if (n->category == PlannerNode::TYPE_MISC) {
      const Point at = GRID::FromISO(b->x, b->y);
      n->place(at.x, at.y);
      displayData->push_back(n);
    } else {
      inventoryData->push_back(n);
    }
  }

  for (const auto& [type, count] : storageCounts()) {
    if (!GLOBAL::buildingRecord(type)) continue;
    for (int i = 0; i < count; ++i) {
      std::shared_ptr<BFOUNDATION> b = storedStandIn(type, storageLevel(type));
      if (!b) break;
      auto n = std::make_shared<PlannerNode>(b);
      auto spot = std::find_if(unmatched.begin(), unmatched.end(),
                               [type](const BaseTemplateNode& u) { return u.type == static_cast<std::uint32_t>(type); });
      if (spot != unmatched.end()) {
        n->place(spot->x, spot->y);
        unmatched.erase(spot);
        displayData->push_back(n);
      } else {
        inventoryData->push_back(n);
      }
    }
  }
  // What is left of the unmatched nodes names buildings that are gone.
}

BaseTemplate PlannerTemplate::exportData() const {
  BaseTemplate out(name);
  out.slot = slot;
  for (const std::shared_ptr<PlannerNode>& n : *displayData) {
    const BFOUNDATION* b = n->building();
    if (b && BASE::isBuildingIgnoredInYardPlannerSave(*b)) continue;
    out.addNode(BaseTemplateNode(value::toInt32(n->x), value::toInt32(n->y), static_cast<std::uint32_t>(n->id),
                                 static_cast<std::uint32_t>(n->type)));
  }
  return out;
}

}  // namespace qf
