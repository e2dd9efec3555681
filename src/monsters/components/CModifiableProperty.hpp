#pragma once
// A number whose stored value is clamped when set and read through a chain of modifiers, in
// the order they were added (the result is not clamped again). The monsters' full property
// system replaces this; game objects hold three of them.
#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "shell/interfaces/IPropertyModifier.hpp"

namespace qf {

class CModifiableProperty {
 public:
  static constexpr double kLargest = std::numeric_limits<double>::max();

  explicit CModifiableProperty(double maximum = kLargest, double minimum = -kLargest, double value = kLargest)
      : maximum_(maximum), minimum_(minimum) {
    setValue(value);
  }
  virtual ~CModifiableProperty() = default;

  double value() const {
    double v = stored_;
    for (const auto& m : modifiers_) v = m->modify(v);
    return v;
  }
  double baseValue() const { return stored_; }
  void setValue(double v) { stored_ = std::clamp(v, minimum_, maximum_); }

  void addModifier(std::shared_ptr<IPropertyModifier> m) { modifiers_.push_back(std::move(m)); }
  void removeModifier(const std::shared_ptr<IPropertyModifier>& m) {
    auto it = std::find(modifiers_.begin(), modifiers_.end(), m);
    if (it != modifiers_.end()) modifiers_.erase(it);
  }

 private:
  double maximum_, minimum_;
  double stored_ = 0;
  std::vector<std::shared_ptr<IPropertyModifier>> modifiers_;
};

}  // namespace qf
