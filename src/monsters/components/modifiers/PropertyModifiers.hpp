#pragma once
// The four modifier kinds of a property's chain. Their fields may change while they sit in
// a chain; the next read uses the new value.
#include "shell/interfaces/IPropertyModifier.hpp"

namespace qf {

class AdditionPropertyModifier : public IPropertyModifier {
 public:
  explicit AdditionPropertyModifier(double v = 0) : value(v) {}
  double value;
  double modify(double v) override { return v + value; }
};

class MultiplicationPropertyModifier : public IPropertyModifier {
 public:
  explicit MultiplicationPropertyModifier(double m) : multiple(m) {}
  double multiple;
  double modify(double v) override { return v * multiple; }
};

class DivisionModifier : public IPropertyModifier {
 public:
  explicit DivisionModifier(double d) : divisor(d) {}
  double divisor;
  double modify(double v) override { return v / divisor; }
};

// Armour is the fraction of damage taken away: an object without armour gets the multiple
// as its armour, existing armour is multiplied. A multiple outside (0, 1] becomes 1.
class ArmorPropertyModifier : public MultiplicationPropertyModifier {
 public:
  explicit ArmorPropertyModifier(double m);
  double modify(double v) override { return v == 0 ? multiple : v * multiple; }
};

}  // namespace qf
