/*
 * Books a loss against stock and deltas alike, and picks a resource by packing the held ones
 * together and drawing an index.
 */
#include "buildings/LootHandover.hpp"

#include <algorithm>
#include <array>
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
  std::array<int, 4> held{};
  std::size_t count = 0;
  for (int r = 1; r <= 4; ++r)
    if (BASE::_resources().get(r) > 0) held[count++] = r;
  if (count == 0) return 0;
  // With three held, a draw of 0.5 gives 1.5, cut to index 1, the second held.
  const auto pick = static_cast<std::size_t>(std::trunc(simulationRandom().nextDouble() * count));
  return held[std::min(pick, count - 1)];
}

}  // namespace qf::harvest
