/*
 * Hooks the monster's death event in the constructor and does the rest in split(), which reads the
 * child count, then spawns each child through the spawner for the dead monster's side. Neither the
 * listener nor the handle to the monster assumes that the other object is still alive.
 */
#include "monsters/components/abilities/DeathSplit.hpp"

#include "monsters/CREATURES.hpp"
#include "monsters/CREEPS.hpp"
#include "monsters/CreepBase.hpp"
#include "monsters/components/AbilityTally.hpp"
#include "platform/core/random.hpp"
#include "platform/core/value.hpp"
#include "rendering/MAP.hpp"

namespace qf {

DeathSplit::DeathSplit(MonsterBase* monster, std::string splitType) : _target(monster), _splitType(std::move(splitType)) {
  if (!monster) return;
  // The listener holds this weakly: once the component is gone, lock() fails and the death splits
  // nothing.
  std::weak_ptr<DeathSplit*> self = self_;
  deathListener_ = monster->addEventListener(MonsterBase::k_DEATH_EVENT, [self](Event&) {
    if (auto live = self.lock(); live && *live) (*live)->split();
  });
}

DeathSplit::~DeathSplit() {
  if (MonsterBase* monster = _target.get()) monster->removeEventListener(deathListener_);
}

void DeathSplit::split() {
  MonsterBase* monster = _target.get();
  if (!monster) return;
  // Unhooked before any child appears, so one component splits at most once.
  monster->removeEventListener(deathListener_);
  deathListener_ = {};
  const int children =
      value::toInt32(CREATURES::GetProperty(monster->_creatureID, "splits", 0, monster->_friendly));
  if (children > 0) noteAbilityAct(*this);
  const bool defending = monster->_behaviour == Behaviour::Defend;
  const std::string behaviour = defending ? "defend" : "bounce";
  Random& random = simulationRandom();
  for (int i = 0; i < children; ++i) {
    // Offsets run from -60 to 60 on both axes: a draw of 0.75 gives 30. The draws come from the
    // simulation's generator, so their order affects later results.
    const double dx = random.nextDouble() * 120 - 60;
    const double dy = random.nextDouble() * 120 - 60;
    const Point at{monster->x() + dx, monster->y() + dy};
    const double facing = random.nextDouble() * 360;
    MonsterBase* child = nullptr;
    if (monster->_friendly) {
      child = CREATURES::Spawn(_splitType, MAP::_BUILDINGTOPS(), behaviour, at, facing);
      if (child) child->isDisposable = true;
    } else {
      child = CREEPS::Spawn(_splitType, MAP::_BUILDINGTOPS(), behaviour, at, facing, 1, false, true);
    }
    // A failed spawn leaves child null, and the cast then yields null too.
    if (auto* creep = dynamic_cast<CreepBase*>(child); creep && defending) creep->changeModeDefend();
  }
}

}  // namespace qf
