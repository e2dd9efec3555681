#include "buildings/LootHandover.hpp"

#include <string>

#include "ai/ATTACK.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/BRESOURCE.hpp"
#include "effects/ParticleText.hpp"
#include "shell/GLOBAL.hpp"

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

}  // namespace qf::harvest
