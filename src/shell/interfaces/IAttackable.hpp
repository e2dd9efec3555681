#pragma once
// A target with health: damage and healing go through modifyHealth, which applies the
// implementer's own reductions and gives the change actually applied.
#include <cstdint>
#include <vector>

#include "shell/interfaces/ITargetable.hpp"

namespace qf {

class IAttackable : public ITargetable {
 public:
  // source is the attacker, or nullptr when none is named; only used during the call.
  virtual double modifyHealth(double amount, ITargetable* source = nullptr) = 0;
  virtual double maxHealth() const = 0;
  virtual double health() const = 0;
  // Target-class bits this object attacks.
  virtual std::int32_t attackFlags() const = 0;
  // Target-class bits in the order this object prefers its targets.
  virtual std::vector<std::int32_t> attackPriorityFlags() const = 0;
};

}  // namespace qf
