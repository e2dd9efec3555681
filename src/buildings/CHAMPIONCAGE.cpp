#include <memory>
#include <string>

#include "buildings/BuildingClasses.hpp"
#include "shell/GameContext.hpp"

namespace qf {

namespace {

struct ChampionRow {
  const char* id;
  const char* name;
  double bucket;
};
constexpr ChampionRow kChampionRows[] = {
    {"G1", "Vedar", 240}, {"G2", "Rurid", 180}, {"G3", "Dudad", 200}, {"G4", "Vavevi", 200}, {"G5", "Vodudaz", 200},
};
const ChampionRow* championRow(const std::string& id) {
  for (const ChampionRow& row : kChampionRows)
    if (id == row.id) return &row;
  return nullptr;
}

// Every champion is built by the base class until the kinds have their own.
std::unique_ptr<ChampionBase> plainChampion(const ChampionArgs& args) { return std::make_unique<ChampionBase>(args); }

}  // namespace

CHAMPIONCAGE::Windows& CHAMPIONCAGE::windows() { return GameContext::current().service<Windows>(); }

int CHAMPIONCAGE::getGuardianClassType(int type) {
  if (type >= 1 && type <= 4) return CLASS_TYPE_BASIC;
  return type == 5 ? CLASS_TYPE_SPECIAL : 0;
}

bool CHAMPIONCAGE::isBasicGuardian(const std::string& id) {
  return id.size() == 2 && id[0] == 'G' && id[1] >= '1' && id[1] <= '4';
}

std::string CHAMPIONCAGE::guardianName(const std::string& id) {
  const ChampionRow* row = championRow(id);
  return row ? row->name : "";
}

double CHAMPIONCAGE::GetGuardianProperty(const std::string& id, int /*level*/, const std::string& key) {
  const ChampionRow* row = championRow(id);
  return row && key == "bucket" ? row->bucket : 0;
}

ChampionMaker CHAMPIONCAGE::getGuardianSpawnClass(int /*type*/) { return plainChampion; }

}  // namespace qf
