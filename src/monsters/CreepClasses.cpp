#include "monsters/CreepClasses.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "buildings/CREATURELOCKER.hpp"
#include "buildings/CreatureTable.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/CreepBase.hpp"
#include "pathing/Targeting.hpp"
#include "shell/debug/Console.hpp"

namespace qf {

namespace {

// The ordinary monster.
std::unique_ptr<MonsterBase> plainCreep(const CreepArgs& a) {
  return std::make_unique<CreepBase>(a.id, a.behaviour, a.position, a.rotation, a.level, a.healthCap, a.targetCenter,
                                     a.friendly, a.house, a.strength, a.goEasy);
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
