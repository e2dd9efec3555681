#include "buildings/BUILDING9.hpp"

#include <algorithm>
#include <cmath>

#include "buildings/GridCosts.hpp"
#include "monsters/CREATURES.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

constexpr int kJuicedResource = 4;
// The share of a monster's goo cost paid back, by juicer level 1 to 3.
constexpr double kBlendRate[] = {0.6, 0.8, 1.0};

}  // namespace

BUILDING9::BUILDING9() {
  _footprint = {Rect{0, 0, 80, 80}};
  _gridCost = GridCosts{{Rect{0, 0, 80, 80}, 50}};
}

void BUILDING9::Blend(double amount, const std::string& creatureID, double factor) {
  _blend += amount;
  const int level = static_cast<int>(std::clamp<std::int64_t>(_lvl.Get(), 1, 3));
  const double cost = CREATURES::GetProperty(creatureID, "cResource", 0, true);
  const double goo = std::ceil(cost * kBlendRate[level - 1] * factor);
  if (!std::isfinite(goo) || goo <= 0) return;
  // An Ashdeep monster juiced on a surface yard pays into the Ashdeep resources.
  const bool ashdeep = BASE::isAshdeepCreep(creatureID) && !BASE::isAshdeepMainYardOrOutpost();
  BASE::Fund(kJuicedResource, goo, false, nullptr, ashdeep);
}

}  // namespace qf
