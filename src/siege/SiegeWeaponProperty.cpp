/*
 * Looks up a level's entry in a weapon's number or cost table; both lookups go through indexFor,
 * and a missing entry comes back as nullopt.
 */
#include "siege/SiegeWeaponProperty.hpp"

#include <algorithm>
#include <utility>

#include "shell/KEYS.hpp"

namespace qf {

SiegeWeaponProperty::SiegeWeaponProperty(std::vector<double> values, int order)
    : values_(std::move(values)), order_(order) {}

SiegeWeaponProperty::SiegeWeaponProperty(std::vector<SiegeCostSet> costs, int order)
    : costs_(std::move(costs)), order_(order) {}

std::optional<std::size_t> SiegeWeaponProperty::indexFor(int level, std::size_t size) {
  // Level 0 has no row, so level n sits at index n - 1: level 3 reads index 2, and level 14 is
  // clamped to 10 and reads index 9. A list of five values gives nullopt for level 6.
  const int l = std::clamp(level, 0, kLevels);
  if (l <= 0 || static_cast<std::size_t>(l) > size) return std::nullopt;
  return static_cast<std::size_t>(l - 1);
}

std::optional<double> SiegeWeaponProperty::getValueForLevel(int level) const {
  if (auto i = indexFor(level, values_.size())) return values_[*i];
  return std::nullopt;
}

std::optional<SiegeCostSet> SiegeWeaponProperty::getCostForLevel(int level) const {
  if (auto i = indexFor(level, costs_.size())) return costs_[*i];
  return std::nullopt;
}

double SiegeWeaponProperty::getProgressForLevel(int level) const {
  return numberForLevel(level) / numberForLevel(kLevels);
}

std::string SiegeWeaponProperty::getDescription(int level) const {
  return KEYS::Get(descriptionKey, value::Json{{"v1", numberForLevel(level)}});
}

}  // namespace qf
