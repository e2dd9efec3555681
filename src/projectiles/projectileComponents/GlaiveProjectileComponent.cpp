/*
 * On a hit, records the struck target, then aims the shot at the nearest target in range that is
 * not on the record. Damage halves with each bounce: 100, then 50, then 25.
 */
#include "projectiles/projectileComponents/GlaiveProjectileComponent.hpp"

#include <algorithm>

#include "pathing/KeptSort.hpp"
#include "projectiles/Projectilev2.hpp"

namespace qf {

double GlaiveProjectileComponent::onAttack(IAttackable* target, double damage, ITargetable* projectile) {
  if (m_targetsLeft == 0) return damage;
  m_targetsAlreadyHit.push_back(target);
  auto* shot = dynamic_cast<Projectilev2*>(projectile);
  if (!shot) return damage;
  m_found.clear();
  Targeting::getTargetsInRange(m_found, m_range, Point{shot->x(), shot->y()}, m_targetFlags);
  keptStableSort(m_found, [](const TargetInRange& a, const TargetInRange& b) { return a.dist < b.dist; });
  for (const TargetInRange& candidate : m_found) {
    // The recorded pointers are of this base type, so the candidate is cast to it before addresses
    // are compared.
    const auto* attackable = dynamic_cast<const IAttackable*>(candidate.creep);
    if (std::find(m_targetsAlreadyHit.begin(), m_targetsAlreadyHit.end(), attackable) != m_targetsAlreadyHit.end())
      continue;
    shot->setTarget(candidate.creep);  // the aim offset made for the first target stays
    // A bounce is used up only when a new target was found.
    --m_targetsLeft;
    return damage / 2;
  }
  return damage;
}

}  // namespace qf
