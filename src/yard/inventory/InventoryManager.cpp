#include "yard/inventory/InventoryManager.hpp"

#include <algorithm>
#include <string>

#include "buildings/BFOUNDATION.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

std::string countKey(int type) { return "b" + std::to_string(type); }
std::string levelKey(int type) { return "bl" + std::to_string(type); }

// Only the levelled event totem keeps a level.
bool keepsLevel(int type) { return isTotem2(type); }

}  // namespace

void InventoryManager::buildingStorageAdd(int type, int level) {
  SecNum& count = BASE::_buildingsStored()[countKey(type)];
  // A count below 0 (a bad record) is read as none stored.
  count.Set(static_cast<double>(std::max<std::int64_t>(count.Get(), 0) + 1));
  if (keepsLevel(type)) BASE::_buildingsStored()[levelKey(type)].Set(level);
}

int InventoryManager::buildingStorageRemove(int type) {
  auto& stored = BASE::_buildingsStored();
  auto count = stored.find(countKey(type));
  if (count == stored.end() || count->second.Get() < 1) return 0;
  count->second.Add(-1);
  auto level = stored.find(levelKey(type));
  if (level == stored.end()) return 1;
  const std::int64_t kept = level->second.Get();
  stored.erase(level);
  // A building comes out at level 1 at least: 0 would read as "none was stored".
  return static_cast<int>(std::max<std::int64_t>(kept, 1));
}

int InventoryManager::buildingStorageCount(int type) {
  const auto& stored = BASE::_buildingsStored();
  auto count = stored.find(countKey(type));
  return count == stored.end() ? 0 : static_cast<int>(std::clamp<std::int64_t>(count->second.Get(), 0, k_MAX_STORED_BUILDINGS));
}

BFOUNDATION* InventoryManager::getBuildingFromNode(BaseTemplateNode& node) {
  if (node.id != k_PLANNER_DECORATION_ID) return BASE::getBuildingByID(node.id);
  // A template may name more stored buildings than the storage holds.
  const int type = static_cast<int>(node.type);
  if (buildingStorageCount(type) < 1) return nullptr;
  BFOUNDATION* made = BASE::addBuildingC(type);
  if (!made) return nullptr;
  // The next id after the highest handed out; setting the building up counts it.
  const auto id = static_cast<std::uint32_t>(BASE::_buildingCount() + 1);
  value::Json record = {{"X", node.x}, {"Y", node.y}, {"t", node.type}, {"id", id}};
  const auto& stored = BASE::_buildingsStored();
  if (auto level = stored.find(levelKey(type)); level != stored.end()) record["l"] = level->second.Get();
  made->Setup(record);
  BASE::_buildingCount() = std::max<std::int64_t>(BASE::_buildingCount(), id);
  node.id = made->_id;
  BASE::_buildingsStored()[countKey(type)].Add(-1);
  return made;
}

void InventoryManager::returnToStorage(BFOUNDATION& made, BaseTemplateNode& node) {
  buildingStorageAdd(made._type, keepsLevel(made._type) ? static_cast<int>(made._lvl.Get()) : 0);
  node.id = k_PLANNER_DECORATION_ID;
  made.clear();
}

}  // namespace qf
