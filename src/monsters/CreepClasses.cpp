#include "monsters/CreepClasses.hpp"

#include <array>

#include "buildings/CreatureTable.hpp"
#include "monsters/CreepBase.hpp"
#include "monsters/creeps/Bandito.hpp"
#include "monsters/creeps/Bolt.hpp"
#include "monsters/creeps/Brain.hpp"
#include "monsters/creeps/DIVE.hpp"
#include "monsters/creeps/Eyera.hpp"
#include "monsters/creeps/Fang.hpp"
#include "monsters/creeps/Fink.hpp"
#include "monsters/creeps/ProjectX.hpp"
#include "monsters/creeps/Rezghul.hpp"
#include "monsters/creeps/Slimeattikus.hpp"
#include "monsters/creeps/Teratorn.hpp"
#include "monsters/creeps/Vorg.hpp"
#include "monsters/creeps/Wormzer.hpp"
#include "monsters/creeps/Zafreeti.hpp"
#include "monsters/creeps/ashdeep/Balthazar.hpp"
#include "monsters/creeps/ashdeep/KingWormzer.hpp"
#include "monsters/creeps/ashdeep/Sabnox.hpp"
#include "monsters/creeps/ashdeep/Spurtz.hpp"
#include "shell/debug/Console.hpp"

namespace qf {

namespace {

template <class Kind>
std::unique_ptr<MonsterBase> make(const CreepArgs& a) {
  return std::make_unique<Kind>(a);
}

struct KindRow {
  std::string_view classType;
  CreepMaker make;
};

// The creature table's classes; every other row is a plain creep.
constexpr std::array<KindRow, 18> kKinds{{
    {"Bolt", make<Bolt>},
    {"Fink", make<Fink>},
    {"Eyera", make<Eyera>},
    {"Bandito", make<Bandito>},
    {"Fang", make<Fang>},
    {"Brain", make<Brain>},
    {"ProjectX", make<ProjectX>},
    {"DIVE", make<DIVE>},
    {"Wormzer", make<Wormzer>},
    {"Teratorn", make<Teratorn>},
    {"Zafreeti", make<Zafreeti>},
    {"Vorg", make<Vorg>},
    {"Slimeattikus", make<Slimeattikus>},
    {"Rezghul", make<Rezghul>},
    {"Spurtz", make<Spurtz>},
    {"Balthazar", make<Balthazar>},
    {"Sabnox", make<Sabnox>},
    {"KingWormzer", make<KingWormzer>},
}};

}  // namespace

CreepMaker creepClass(std::string_view classType) {
  if (classType.empty() || classType == "CreepBase") return make<CreepBase>;
  for (const KindRow& kind : kKinds)
    if (kind.classType == classType) return kind.make;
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
