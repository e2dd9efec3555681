#include "monsters/champions/ChampionBase.hpp"

#include <cmath>
#include <string>

#include "pathing/Targeting.hpp"

namespace qf {

ChampionBase::ChampionBase(const ChampionArgs& a)
    : _level(a.level), _type(a.type), _feeds(a.feeds), _feedTime(a.feedTime), _foodBonus(a.foodBonus),
      _powerLevel(a.powerLevel) {
  _creatureID = "G" + std::to_string(a.type);
  _spriteID = _creatureID + "_" + std::to_string(a.level);
  _friendly = a.friendly;
  setInitialFriendlyFlags(a.friendly);
  setDefenseFlags(defenseFlags() | Targeting::k_TARGETS_GROUND);
  _behaviour = a.behaviour;
  _house = a.house;
  maxHealthProperty->setValue(a.health);
  setHealth(a.health);
  *_tmpPoint = a.position;
  _mc->setX(a.position.x);
  _mc->setY(a.position.y);
  if (a.targetCenter) _targetCenter = *a.targetCenter;
  m_rotation = std::isfinite(a.rotation) ? a.rotation : 0;
}

}  // namespace qf
