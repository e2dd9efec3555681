#pragma once
// A property read through its chain of modifiers, first added applied first, each time it
// is read; the result is not clamped. Changes are made by adding and removing modifier
// objects, never by writing the raw value. Priorities are accepted and order nothing.
#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "monsters/components/CProperty.hpp"
#include "platform/core/kept_blocks.hpp"
#include "shell/interfaces/IPropertyModifier.hpp"

namespace qf {

using PropertyModifierPtr = std::shared_ptr<IPropertyModifier>;
// The chain of a property; made mid-battle (a defender let out), it takes kept room.
using PropertyModifiers = std::vector<PropertyModifierPtr, kept::Allocator<PropertyModifierPtr>>;

class CModifiableProperty : public CProperty {
 public:
  explicit CModifiableProperty(double maximum = kLargest, double minimum = -std::numeric_limits<double>::infinity(),
                               double initial = kStartAtMaximum)
      : CProperty(maximum, minimum, initial) {}

  double value() const override {
    double v = _value;
    for (const PropertyModifierPtr& m : _modifiers) v = m->modify(v);
    return v;
  }

  const PropertyModifiers& modifiers() const { return _modifiers; }
  // The same object added twice sits in the chain twice.
  void addModifier(PropertyModifierPtr modifier, int priority = 0) {
    (void)priority;
    _modifiers.push_back(std::move(modifier));
  }
  void removeModifier(const IPropertyModifier* modifier) {
    auto it = std::find_if(_modifiers.begin(), _modifiers.end(),
                           [&](const PropertyModifierPtr& m) { return m.get() == modifier; });
    if (it != _modifiers.end()) _modifiers.erase(it);
  }
  void removeModifier(const PropertyModifierPtr& modifier) { removeModifier(modifier.get()); }
  IPropertyModifier* getModifier(const IPropertyModifier* modifier) const {
    for (const PropertyModifierPtr& m : _modifiers)
      if (m.get() == modifier) return m.get();
    return nullptr;
  }
  IPropertyModifier* getModifier(const PropertyModifierPtr& modifier) const { return getModifier(modifier.get()); }
  template <class T>
  T* getModifierByType() const {
    for (const PropertyModifierPtr& m : _modifiers)
      if (auto* found = dynamic_cast<T*>(m.get())) return found;
    return nullptr;
  }

 protected:
  PropertyModifiers _modifiers;
};

}  // namespace qf
