/*
 * Keeps the base class's clock and firing but searches for corpses instead of living targets.
 * Corpses are searched for twice: around the owner to choose where to shoot, then around the
 * landing point to choose what rises, so one shot can raise several. The raised monsters join the
 * owner's side and receive a copy of m_zombiefy.
 */
#include "monsters/components/abilities/RezghulResurrectAttack.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "effects/EFFECTS.hpp"
#include "effects/GIBLETS.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/CREEPS.hpp"
#include "monsters/MonsterBase.hpp"
#include "monsters/components/AbilityTally.hpp"
#include "platform/fx/ease.hpp"
#include "projectiles/Projectilev2.hpp"
#include "rendering/MAP.hpp"
#include "shell/StepClock.hpp"
#include "shell/events/ProjectileEvent.hpp"

namespace qf {

namespace {

// The raised monster's picture climbs out of the ground; on arrival it looks for a target.
void riseFromGround(MonsterBase& raised) {
  MonsterBase* monster = &raised;  // the arena keeps it until the next yard load
  fx::TweenOptions options;
  options.scope = &raised.tweens;
  options.overwrite = fx::Overwrite::None;
  options.ease = fx::ease::sineOut;
  options.onComplete = [monster] {
    // The monster may have died or been cleared while it was rising.
    if (!monster->_dead && !monster->m_isCleared) monster->findTarget(0);
  };
  if (!raised._graphicMC) {
    // With no picture to move, the same wait still passes before the search for a target.
    StepClock::tweener().delayedCall(RezghulResurrectAttack::k_RISE_SECONDS, options.onComplete, &raised.tweens);
    return;
  }
  const BitmapPtr& picture = raised._graphicMC;
  // The resting height is read before the shift, as the tween must end there.
  const double rest = picture->y();
  picture->setY(rest + RezghulResurrectAttack::k_RISE_DEPTH);
  StepClock::tweener().to(picture, RezghulResurrectAttack::k_RISE_SECONDS,
                          {fx::prop(picture, "y", &DisplayObject::y, &DisplayObject::setY, rest)}, options);
}

}  // namespace

bool RezghulResurrectAttack::isUnresurrectable(std::string_view creatureID) {
  return std::find(k_UNRESURRECTABLE_CREATURES.begin(), k_UNRESURRECTABLE_CREATURES.end(), creatureID) !=
         k_UNRESURRECTABLE_CREATURES.end();
}

bool RezghulResurrectAttack::getValidTargetsInRange(std::vector<ITargetable*>& out, double range, Point point,
                                                    std::int32_t flags) {
  out.clear();
  Targeting::getDeadCreeps(m_found, point, range, flags);
  if (m_found.empty()) return false;
  for (const TargetInRange& r : m_found) {
    MonsterBase* corpse = r.monster.get();
    if (corpse && !isUnresurrectable(corpse->_creatureID)) out.push_back(corpse);
  }
  // True even if every corpse found is unresurrectable; tick checks the list itself for that case.
  return true;
}

Projectilev2* RezghulResurrectAttack::fireAt(ITargetable* target) {
  Projectilev2* shot = RangedAttack::fireAt(target);
  if (!shot) return nullptr;
  // Weakly: a shot still flying when its Rezghul is gone does not keep the ability alive.
  std::weak_ptr<Component> self = weak_from_this();
  // The handle exists only after the listener is added, so the listener shares a holder that is
  // filled in afterwards and can remove itself through it.
  auto subscription = std::make_shared<ListenerHandle>();
  *subscription = shot->addEventListener(
      ProjectileEvent::k_hit,
      [self, shot, subscription](const GameEvent&) {
        // Removed on the first hit, so one shot raises corpses once.
        subscription->remove();
        if (auto ability = std::static_pointer_cast<RezghulResurrectAttack>(self.lock()))
          ability->onProjectileHit({shot->x(), shot->y()});
      },
      &m_shotListeners);
  return shot;
}

void RezghulResurrectAttack::onProjectileHit(Point landing) {
  // A shot landing after its Rezghul died raises nothing: the ability and its side are gone.
  if (!owner) return;
  // A local list, so the one tick uses stays untouched.
  std::vector<ITargetable*> corpses;
  getValidTargetsInRange(corpses, m_resurrectRange, landing, m_targetFlags);
  for (ITargetable* target : corpses)
    if (auto* corpse = dynamic_cast<MonsterBase*>(target)) resurrect(*corpse);
}

void RezghulResurrectAttack::resurrect(MonsterBase& corpse) {
  if (isUnresurrectable(corpse._creatureID)) return;
  const Point at{corpse.x(), corpse.y()};
  const std::string behaviour(corpse._behaviour.text());
  // The owner's side decides the spawner, not the corpse's, so a fallen enemy rises to fight for
  // the owner. Kind, behaviour, place and facing come from the corpse.
  MonsterBase* raised =
      owner->_friendly
          ? CREATURES::Spawn(corpse._creatureID, MAP::_BUILDINGTOPS(), behaviour, at, corpse._targetRotation,
                             std::nullopt, corpse._house.get())
          : CREEPS::Spawn(corpse._creatureID, MAP::_BUILDINGTOPS(), behaviour, at, corpse._targetRotation, 1, false,
                          true);
  // A failed spawn leaves the corpse where it is, so a later shot can try again.
  if (!raised) return;
  EFFECTS::Dig(std::trunc(at.x), std::trunc(at.y) + 20);
  riseFromGround(*raised);
  GIBLETS::Create({at.x, at.y + 20}, 1, 50, 20, 10);
  // Each raised monster gets its own clone, since a component holds a single owner.
  raised->addComponent(m_zombiefy->clone());
  noteAbilityAct(*this);
  // Out of the dead index: a corpse rises once.
  corpse.corpseDeath();
}

}  // namespace qf
