/*
 * Checks an armour multiple before the base class stores it, so the modifier starts out within (0,
 * 1].
 */
#include "monsters/components/modifiers/PropertyModifiers.hpp"

#include "platform/core/value.hpp"
#include "shell/debug/Console.hpp"

namespace qf {

namespace {
double validArmorMultiple(double m) {
  // NaN fails this test too; 0 or 1.5 is reported and replaced by 1.
  if (m > 0 && m <= 1) return m;
  print("you are trying to add an armor multiplier of an invalid value (" + value::numberToText(m) + ")");
  return 1;
}
}  // namespace

ArmorPropertyModifier::ArmorPropertyModifier(double m) : MultiplicationPropertyModifier(validArmorMultiple(m)) {}

}  // namespace qf
