#pragma once
// The maximum-health property. Callers store() the maximum, change the chain, then
// updateHealth(), so that an object at 60 % health stays at 60 % of its new maximum.
#include <cmath>
#include <limits>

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
  // The raw value always starts at 0.
  explicit MaxHealthProperty(IHealthOwner& owner, double maximum = kLargest,
                             double minimum = -std::numeric_limits<double>::infinity())
      : CModifiableProperty(maximum, minimum, 0), m_healthProperty(&owner) {}

  void store() { m_lastKnownValue = value(); }
  // Rescales only from a stored, non-zero last maximum; the last maximum stays as stored.
  void updateHealth() {
    const double now = value();
    if (now == m_lastKnownValue || std::isnan(m_lastKnownValue) || m_lastKnownValue == 0) return;
    const double ratio = m_healthProperty->health() / m_lastKnownValue;
    if (std::isnan(ratio) || ratio == 0) return;
    m_healthProperty->setHealth(ratio * now);
  }
  double lastKnownValue() const { return m_lastKnownValue; }

 private:
  IHealthOwner* m_healthProperty;
  double m_lastKnownValue = std::numeric_limits<double>::quiet_NaN();
};

}  // namespace qf
