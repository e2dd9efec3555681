#pragma once
// Creature types defined as data: each replaces the built-in row of its id at every set-up
// of the creature table. Nothing registers types yet; the exposed-structure loader will.
#include <string>
#include <utility>
#include <vector>

#include "buildings/CreatureTable.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class CreepTypeManager {
 public:
  static CreepTypeManager& instance() { return GameContext::current().service<CreepTypeManager>(); }

  void registerType(std::string id, CreatureRow row) { types_.emplace_back(std::move(id), std::move(row)); }

  // Every registered type keeps the table row's `dependent`, `type`, `movement`, `pathing`,
  // `blocked` and `classType` (when the table has a row of its id) and then replaces it.
  void AddExposedCreepTypes(CreatureTable& table) {
    for (auto& [id, type] : types_) {
      if (const CreatureRow* row = table.find(id)) {
        type.dependent = row->dependent;
        type.type = row->type;
        type.movement = row->movement;
        type.pathing = row->pathing;
        type.blocked = row->blocked;
        type.classType = row->classType;
      }
      table.put(id, type);
    }
  }

 private:
  std::vector<std::pair<std::string, CreatureRow>> types_;
};

}  // namespace qf
