/*
 * Holds weak references to registered creature types, so an expired one is passed over when
 * listing and dropped at the next deregistration. Filling a table works from a list of locked
 * types, which keeps each alive while its row is written.
 */
#include "monsters/CreepTypeManager.hpp"

#include <algorithm>

#include "monsters/creep_types/CreepType.hpp"

namespace qf {

void CreepTypeManager::RegisterCreepType(const std::shared_ptr<CreepType>& type) {
  if (!type) return;
  for (const auto& listed : types_) {
    if (listed.lock() == type) return;
  }
  types_.push_back(type);
}

void CreepTypeManager::DeregisterCreepType(const CreepType& type) {
  std::erase_if(types_, [&](const std::weak_ptr<CreepType>& listed) {
    const auto held = listed.lock();
    // Expired entries go too: while a type is being destroyed its own weak entry no longer locks,
    // so the address test alone would miss it.
    return !held || held.get() == &type;
  });
}

std::vector<std::shared_ptr<CreepType>> CreepTypeManager::registeredTypes() const {
  std::vector<std::shared_ptr<CreepType>> out;
  for (const auto& listed : types_) {
    if (auto held = listed.lock()) out.push_back(std::move(held));
  }
  return out;
}

void CreepTypeManager::AddExposedCreepTypes(CreatureTable& table) {
  for (const auto& type : registeredTypes()) {
    if (const CreatureRow* row = table.find(type->creatureId())) {
      type->dependent = row->dependent;
      type->type = row->type;
      type->movement = row->movement;
      type->pathing = row->pathing;
      type->blocked = row->blocked;
      type->classType = row->classType;
    }
    table.put(type->creatureId(), type->asRow());
  }
}

}  // namespace qf
