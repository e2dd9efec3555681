#pragma once
// The yard model's small value types: resource sets and their deltas, the one purchase
// waiting for a save, the answer of the level query; the planner's template comes with them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "baseplanner/BaseTemplate.hpp"
#include "shell/utils/SecNum.hpp"

namespace qf {

// Four resources numbered 1 to 4 ("r1".."r4"), with caps and hourly rates.
struct ResourceSet {
  std::array<SecNum, 4> r{};
  std::array<double, 4> max{};
  std::array<double, 4> rate{};
  std::array<double, 4> bonus{};  // terrain-bonus marks of the Ashdeep yard

  SecNum& amount(int n) { return r[static_cast<std::size_t>(n - 1)]; }
  std::int64_t get(int n) const { return r[static_cast<std::size_t>(n - 1)].Get(); }
  double& cap(int n) { return max[static_cast<std::size_t>(n - 1)]; }
  double cap(int n) const { return max[static_cast<std::size_t>(n - 1)]; }
  double& hourly(int n) { return rate[static_cast<std::size_t>(n - 1)]; }
};

// Signed changes since the last save; `dirty` once any was made.
struct DeltaResources {
  bool dirty = false;
  std::array<SecNum, 4> r{};
  std::array<double, 4> max{};  // only the Ashdeep set carries caps

  SecNum& amount(int n) { return r[static_cast<std::size_t>(n - 1)]; }
  std::int64_t get(int n) const { return r[static_cast<std::size_t>(n - 1)].Get(); }
  bool anyNonZero() const {
    for (const SecNum& v : r)
      if (v.Get() != 0) return true;
    return false;
  }
};

// The one purchase that travels with the next save.
struct PendingPurchase {
  std::string itemCode;
  std::int64_t quantity = 0;
  std::int32_t saveCounter = 0;  // the value _saveCounterA takes with the carrying save
  std::string source;
  bool toInventory = false;
};

// The answer of BaseLevel.
struct BaseLevelInfo {
  int level = 0;
  std::int64_t lower = 0;
  std::int64_t upper = 0;
  std::optional<std::int64_t> needed;  // absent at level 0
  std::int64_t points = 0;
  bool leveled = false;
};

}  // namespace qf
