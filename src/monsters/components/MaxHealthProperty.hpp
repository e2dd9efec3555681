#pragma once
// The maximum-health property: starts at 0 and, after a change of its value, rescales its
// owner's health by new / remembered value (health ratio kept), unless the owner has none.
#include "monsters/components/CModifiableProperty.hpp"

namespace qf {

class IHealthOwner {
 public:
  virtual ~IHealthOwner() = default;
  virtual double health() const = 0;
  virtual double maxHealth() const = 0;
  virtual void setHealth(double value) = 0;
};

class MaxHealthProperty : public CModifiableProperty {
 public:
  MaxHealthProperty(IHealthOwner& owner, double maximum, double minimum)
      : CModifiableProperty(maximum, minimum, 0), owner_(&owner) {}

  // Remembers the current value for the next updateHealth.
  void store() { remembered_ = value(); }
  void updateHealth() {
    const double now = value();
    if (now == remembered_ || remembered_ == 0 || owner_->health() == 0) return;
    owner_->setHealth(owner_->health() * now / remembered_);
  }

 private:
  IHealthOwner* owner_;
  double remembered_ = 0;
};

}  // namespace qf
