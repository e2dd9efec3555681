#pragma once
// Creature types defined as data: each registered type replaces the built-in row of its id
// at every set-up of the creature table. Types register themselves when initialised and
// leave when destroyed; nothing in the game loads any yet.
#include <memory>
#include <vector>

#include "buildings/CreatureTable.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class CreepType;

class CreepTypeManager {
 public:
  static CreepTypeManager& instance() { return GameContext::current().service<CreepTypeManager>(); }

  // Appends the type unless it is listed already.
  void RegisterCreepType(const std::shared_ptr<CreepType>& type);
  void DeregisterCreepType(const CreepType& type);
  // The registered types that still exist, in registration order.
  std::vector<std::shared_ptr<CreepType>> registeredTypes() const;

  // For each registered type in order: it takes `dependent`, `type`, `movement`, `pathing`,
  // `blocked` and `classType` from the table's row of its id (when there is one), then the
  // entry of that id becomes the type's row.
  void AddExposedCreepTypes(CreatureTable& table);

 private:
  // Not owned: a type belongs to the collection that loaded it.
  std::vector<std::weak_ptr<CreepType>> types_;
};

}  // namespace qf
