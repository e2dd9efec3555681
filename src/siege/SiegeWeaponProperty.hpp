#pragma once
// One per-level value table of a siege weapon: numbers, or cost sets for the two cost tables.
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace qf {

// Amounts of the Ashdeep resources (r1 bone .. r4 magma) and seconds; fractions kept.
struct SiegeCostSet {
  std::array<double, 4> r{};
  double time = 0;
  bool hasTime = true;  // a shortfall set has no time part
  double amount(int n) const { return r[static_cast<std::size_t>(n - 1)]; }
};

class SiegeWeaponProperty {
 public:
  static constexpr int kLevels = 10;

  explicit SiegeWeaponProperty(std::vector<double> values, int order = 0);
  explicit SiegeWeaponProperty(std::vector<SiegeCostSet> costs, int order = 0);

  const std::vector<double>& values() const { return values_; }
  const std::vector<SiegeCostSet>& costs() const { return costs_; }
  int order() const { return order_; }

  // The value of the level, the level taken at most 10; none at level 0 or below, or where
  // the list holds none.
  std::optional<double> getValueForLevel(int level) const;
  std::optional<SiegeCostSet> getCostForLevel(int level) const;
  // A numeric reader's view: 0 where there is no value.
  double numberForLevel(int level) const { return getValueForLevel(level).value_or(0); }
  // The level's value as a fraction of the level-10 value (the stat bars of the siege window).
  double getProgressForLevel(int level) const;
  // The language text of the description key with v1 = the level's value.
  std::string getDescription(int level) const;

  std::string label;           // set when added to a weapon with a non-zero order
  std::string descriptionKey;  // the same

 private:
  static std::optional<std::size_t> indexFor(int level, std::size_t size);
  std::vector<double> values_;
  std::vector<SiegeCostSet> costs_;
  int order_ = 0;
};

}  // namespace qf
