#include <memory>
#include <string>

#include "buildings/BuildingClasses.hpp"

namespace qf {

namespace {

// Every champion is built by the base class until the kinds have their own.
std::unique_ptr<ChampionBase> plainChampion(const ChampionArgs& args) { return std::make_unique<ChampionBase>(args); }

}  // namespace

int CHAMPIONCAGE::getGuardianClassType(int type) {
  if (type >= 1 && type <= 4) return CLASS_TYPE_BASIC;
  return type == 5 ? CLASS_TYPE_SPECIAL : 0;
}

bool CHAMPIONCAGE::isBasicGuardian(const std::string& id) {
  return id.size() == 2 && id[0] == 'G' && id[1] >= '1' && id[1] <= '4';
}

ChampionMaker CHAMPIONCAGE::getGuardianSpawnClass(int /*type*/) { return plainChampion; }

}  // namespace qf
