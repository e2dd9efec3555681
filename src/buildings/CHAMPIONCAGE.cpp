// The champion table's class-level lookups on the cage.
#include <memory>
#include <string>
#include <string_view>

#include "buildings/BuildingClasses.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "monsters/champions/Dudad.hpp"
#include "monsters/champions/Vavevi.hpp"
#include "monsters/champions/Vodudaz.hpp"
#include "platform/core/random.hpp"
#include "rendering/GRID.hpp"
#include "shell/GameContext.hpp"

namespace qf {

namespace {

template <class Kind>
std::unique_ptr<ChampionBase> make(const ChampionArgs& args) {
  return std::make_unique<Kind>(args);
}

// The class the table names for a kind; any other name builds the base class.
ChampionMaker makerFor(std::string_view spawnClass) {
  if (spawnClass == "Dudad") return make<Dudad>;
  if (spawnClass == "Vavevi") return make<Vavevi>;
  if (spawnClass == "Vodudaz") return make<Vodudaz>;
  return make<ChampionBase>;
}

bool knownType(int type) { return type >= 1 && type <= 5; }
std::string idOf(int type) { return "G" + std::to_string(type); }

}  // namespace

GuardianTable& CHAMPIONCAGE::_guardians() {
  // The table belongs to the current game context and is handed out by mutable reference, so a
  // change made through it, as in setFeedProps, shows in the later look-ups of every cage.
  return GameContext::current().service<GuardianTable>(
      [] { return std::make_unique<GuardianTable>(GuardianTable::fromEmbedded()); });
}

GuardianValue CHAMPIONCAGE::GetGuardianProperty(std::string_view id, int level, std::string_view key) {
  return _guardians().property(id, level, key);
}

GuardianValue CHAMPIONCAGE::GetGuardianProperties(std::string_view id, std::string_view key) {
  return _guardians().properties(id, key);
}

ChampionMaker CHAMPIONCAGE::getGuardianSpawnClass(int type) {
  const GuardianTable::Entry* e = knownType(type) ? _guardians().find(idOf(type)) : nullptr;
  // A type outside 1 to 5 and an id without an entry both become an empty name, which matches no
  // case in makerFor. The caller therefore gets a maker it can call in either case.
  return makerFor(e ? std::string_view(e->spawnClass) : std::string_view());
}

int CHAMPIONCAGE::getGuardianClassType(int type) {
  if (!knownType(type)) return 0;
  const GuardianTable::Entry* e = _guardians().find(idOf(type));
  return e ? e->classType : 0;
}

bool CHAMPIONCAGE::isBasicGuardian(std::string_view id) {
  const GuardianTable::Entry* e = _guardians().find(id);
  return e && e->classType == CLASS_TYPE_BASIC;
}

bool CHAMPIONCAGE::CanTrainGuardian(int type) {
  return knownType(type) && _guardians().powerLevel(idOf(type)) > 0 &&
         getGuardianClassType(type) == CLASS_TYPE_BASIC;
}

std::string CHAMPIONCAGE::guardianName(std::string_view id) { return std::string(guardianNameView(id)); }

std::string_view CHAMPIONCAGE::guardianNameView(std::string_view id) {
  // The view points into the table's own entry and copies nothing; a caller that has to keep the
  // name longer takes guardianName, which copies it.
  const GuardianTable::Entry* e = _guardians().find(id);
  return e ? std::string_view(e->name) : std::string_view();
}

void CHAMPIONCAGE::setFeedProps() {
  // Each cage's constructor runs this, yet it is the shared table that changes and not the one
  // cage.
  if (!MapRoomManager::instance().isInMapRoom3()) _guardians().useOtherMapsFeeds();
}

Point CHAMPIONCAGE::PointInCage(const Point& point) {
  Random& random = simulationRandom();
  // The two draws are separate statements because C++ leaves the evaluation order of arguments
  // open, and the sequence must give x its number first. With r1 = 0.25 and r2 = 0.5 the yard
  // point moves by 50 and 60 before it becomes a screen point.
  const double r1 = random.nextDouble();
  const double r2 = random.nextDouble();
  return GRID::ToISO(point.x + 40 + 40 * r1, point.y + 40 + 40 * r2, 0);
}

}  // namespace qf
