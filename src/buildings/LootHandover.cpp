#include "buildings/LootHandover.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ai/ATTACK.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/BRESOURCE.hpp"
#include "effects/ParticleText.hpp"
#include "platform/core/random.hpp"
#include "shell/GLOBAL.hpp"
#include "yard/BASE.hpp"

namespace qf::harvest {

void attackLoot(int resource, double amount, BFOUNDATION* source, bool particles) {
  if (resource < 1 || resource > 4 || !(amount > 0)) return;
  const std::string key = "r" + std::to_string(resource);
  ATTACK::_loot()[key].Add(amount);
  ATTACK::_deltaLoot()[key].Add(amount);
  if (!particles || !source || !GLOBAL::_render()) return;
  const int kind = BRESOURCE::effectKind(resource);
  ParticleLoot::make(*source, amount, kind);
  ParticleText::Create(Point{source->x(), source->y() - 35}, amount, kind);
}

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
