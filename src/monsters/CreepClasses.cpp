/*
 * Turns a creature row's class name into a newly built monster. makeCreep asks creepClass for a
 * function pointer, which comes from a constant table of names or, for a plain creep, directly
 * from the make template. It then calls that pointer with the construction arguments and hands
 * ownership to the caller. The table is fixed at compile time, so lookups share no changing state
 * and can come in any order.
 */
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
#include "monsters/creeps/rebalance/Pokeyv2.hpp"
#include "monsters/creeps/rebalance/Octooozev2.hpp"
#include "monsters/creeps/rebalance/Boltv2.hpp"
#include "monsters/creeps/rebalance/Ichiv2.hpp"
#include "monsters/creeps/rebalance/Banditov2.hpp"
#include "monsters/creeps/rebalance/ProjectXv2.hpp"
#include "monsters/creeps/rebalance/DIVEv2.hpp"
#include "monsters/creeps/rebalance/Teratornv2.hpp"
#include "monsters/creeps/rebalance/Zafreetiv2.hpp"
#include "monsters/creeps/rebalance/Vorgv2.hpp"
#include "monsters/creeps/rebalance/Sabnoxv2.hpp"
#include "shell/debug/Console.hpp"

namespace qf {

namespace {

// Each instantiation has the CreepMaker signature, which lets different classes sit in one table.
// Kind must derive from MonsterBase and be constructible from a CreepArgs.
template <class Kind>
std::unique_ptr<MonsterBase> make(const CreepArgs& a) {
  return std::make_unique<Kind>(a);
}

// The name is only a view, which is sound here because the rows use string literals. The table's
// length is written out, so a new row needs the count raised as well.
struct KindRow {
  std::string_view classType;
  CreepMaker make;
};

// The creature tables' classes; every other row is a plain creep.
constexpr std::array<KindRow, 29> kKinds{{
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
    // The rebalanced table's own kinds.
    {"Pokeyv2", make<Pokeyv2>},
    {"Octooozev2", make<Octooozev2>},
    {"Boltv2", make<Boltv2>},
    {"Ichiv2", make<Ichiv2>},
    {"Banditov2", make<Banditov2>},
    {"ProjectXv2", make<ProjectXv2>},
    {"DIVEv2", make<DIVEv2>},
    {"Teratornv2", make<Teratornv2>},
    {"Zafreetiv2", make<Zafreetiv2>},
    {"Vorgv2", make<Vorgv2>},
    {"Sabnoxv2", make<Sabnoxv2>},
}};

}  // namespace

CreepMaker creepClass(std::string_view classType) {
  // The plain creep is answered before the scan and so needs no row in the table.
  if (classType.empty() || classType == "CreepBase") return make<CreepBase>;
  // Names must match exactly, including case and any v2 ending: "Bolt" and "Boltv2" are separate
  // kinds.
  for (const KindRow& kind : kKinds)
    if (kind.classType == classType) return kind.make;
  // A null result is the sign of an unknown name, and callers must test for it before calling the
  // maker.
  return nullptr;
}

std::unique_ptr<MonsterBase> makeCreep(const CreatureRow& row, const CreepArgs& args) {
  CreepMaker make = creepClass(row.classType);
  if (!make) {
    Console::trace("Unknown monster class \"" + row.classType + "\" for " + args.id + ": built as CreepBase");
    // The empty name yields the CreepBase maker, so the pointer called below can't be null.
    make = creepClass("");
  }
  return make(args);
}

}  // namespace qf
