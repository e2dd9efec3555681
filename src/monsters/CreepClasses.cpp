#include "monsters/CreepClasses.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "buildings/CREATURELOCKER.hpp"
#include "buildings/CreatureTable.hpp"
#include "monsters/CREATURES.hpp"
#include "pathing/Targeting.hpp"
#include "shell/debug/Console.hpp"

namespace qf {

namespace {

// The plain creep, until its own class arrives: side, place, behaviour and starting health
// and damage from the table, so that the registries list live monsters.
std::unique_ptr<MonsterBase> plainCreep(const CreepArgs& a) {
  auto m = std::make_unique<MonsterBase>();
  m->_friendly = a.friendly;
  m->setInitialFriendlyFlags(a.friendly);
  m->_creatureID = a.id;
  m->_behaviour = a.behaviour;
  m->_goeasy = a.goEasy;
  m->_house = a.house;
  const CreatureRow* row = CREATURELOCKER::_creatures().find(a.id);
  m->_movement = movementFromText(row ? row->movement : "");
  m->_pathing = row ? row->pathing : "";
  m->setDefenseFlags(m->defenseFlags() |
                     (isFlier(m->_movement) ? Targeting::k_TARGETS_FLYING : Targeting::k_TARGETS_GROUND));
  const double health = std::trunc(CREATURES::GetProperty(a.id, "health", a.level, a.friendly) * a.strength);
  m->maxHealthProperty->setValue(std::isfinite(health) ? health : 0);
  m->setHealth(std::min(m->maxHealth(), static_cast<double>(a.healthCap)));
  *m->_tmpPoint = a.position;
  m->_mc->setX(a.position.x);
  m->_mc->setY(a.position.y);
  if (a.targetCenter) m->_targetCenter = *a.targetCenter;
  m->m_rotation = std::isfinite(a.rotation) ? a.rotation : 0;
  return m;
}

// The kinds of the creature table; each is built as a plain creep until its class exists.
constexpr std::array<std::string_view, 18> kKinds{
    "Balthazar", "Bandito", "Bolt", "Brain", "DIVE", "Eyera", "Fang", "Fink", "KingWormzer",
    "ProjectX", "Rezghul", "Sabnox", "Slimeattikus", "Spurtz", "Teratorn", "Vorg", "Wormzer", "Zafreeti",
};

}  // namespace

CreepMaker creepClass(std::string_view classType) {
  if (classType.empty() || classType == "CreepBase") return plainCreep;
  for (std::string_view kind : kKinds)
    if (kind == classType) return plainCreep;
  return nullptr;
}

std::unique_ptr<MonsterBase> makeCreep(const CreatureRow& row, const CreepArgs& args) {
  CreepMaker make = creepClass(row.classType);
  if (!make) {
    Console::trace("Unknown monster class \"" + row.classType + "\" for " + args.id + ": built as CreepBase");
    make = creepClass("");
  }
  return make(args);
}

}  // namespace qf
