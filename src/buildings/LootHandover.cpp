#include "buildings/LootHandover.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/random.hpp"
#include "yard/BASE.hpp"

namespace qf::harvest {

void takeFromYard(int resource, double amount) {
  BASE::_resources().amount(resource).Add(-amount);
  DeltaResources& deltas = BASE::_deltaResources();
  deltas.amount(resource).Add(-amount);
  deltas.dirty = true;
}

int pickHeldResource() {
  std::vector<int> held;
  for (int r = 1; r <= 4; ++r)
    if (BASE::_resources().get(r) > 0) held.push_back(r);
  if (held.empty()) return 0;
  const auto pick = static_cast<std::size_t>(std::trunc(simulationRandom().nextDouble() * held.size()));
  return held[std::min(pick, held.size() - 1)];
}

}  // namespace qf::harvest
