#include "monsters/CREATURES.hpp"

#include <limits>

#include "buildings/CREATURELOCKER.hpp"
#include "monsters/CreepBase.hpp"
#include "monsters/CreepClasses.hpp"
#include "monsters/MonsterArena.hpp"
#include "platform/core/kept_blocks.hpp"
#include "player/Player.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/debug/CallTrace.hpp"
#include "shell/events/CreepEvent.hpp"

namespace qf {

namespace {

// A plain creep's making fills most of one room (its canvas is the largest block); a flier's
// shadow or a larger canvas takes a second.
constexpr std::size_t kKeptRoomsPerMonster = 2;

// The academy level of a record in a player's academy, when there is one.
std::optional<int> academyLevel(const std::shared_ptr<Player>& player, const std::string& id) {
  if (!player) return std::nullopt;
  auto found = player->m_upgrades.find(id);
  if (found == player->m_upgrades.end()) return std::nullopt;
  return found->second.level;
}

// A monster that has died leaves its roster entry's link; the record keeps its last health.
void unlinkFromRoster(MonsterBase& monster) {
  const std::shared_ptr<Player>& owner = GLOBAL::player();
  if (!owner || monster._creatureID.empty() || monster._creatureID[0] == 'G') return;
  if (MonsterData* entry = owner->monsterListByID(monster._creatureID)) entry->unlinkCreepFromData(&monster);
}

}  // namespace

double CREATURES::GetProperty(const std::string& monsterID, std::string_view statID, int level, bool friendly) {
  if (monsterID.empty() || monsterID[0] == 'G') return 0;
  const std::string id = monsterID == "C100" ? "C12" : monsterID;
  const std::shared_ptr<Player>& owner = GLOBAL::player();
  if (!owner) return 0;
  // Any id gets a record, whichever side asks.
  owner->m_upgrades.try_emplace(id);
  const CreatureRow* row = CREATURELOCKER::_creatures().find(id);
  if (!row) return 0;
  const std::vector<double>* list = row->statList(statID);
  if (!list) return 0;
  const std::string& source = row->dependent.empty() ? id : row->dependent;
  if (level == 0) {
    // An attacker follows the attacking player's academy only, without falling back to the
    // owner's; a kind it has no record of is at its first level, as a fresh record would be.
    const std::shared_ptr<Player>& attacker = GLOBAL::attackingPlayer();
    level = academyLevel(!friendly && attacker ? attacker : owner, source).value_or(1);
  }
  level = std::min(level, static_cast<int>(list->size()));
  if (level < 1) return std::numeric_limits<double>::quiet_NaN();
  return (*list)[static_cast<std::size_t>(level - 1)];
}

MonsterBase* CREATURES::Spawn(const std::string& id, const SpritePtr& /*container*/, const std::string& behaviour,
                              const Point& position, double rotation, const std::optional<Point>& targetCenter,
                              BFOUNDATION* house, int level, std::int32_t healthCap) {
  // The container is for the display-list drawing; the renderer draws monsters itself.
  const CreatureRow* row = CREATURELOCKER::_creatures().find(id);
  if (!row) return nullptr;
  State& s = state();
  const int registryID = ++s.creatureID;
  ++s.creatureCount;
  MonsterBase* monster = MonsterArena::instance().adopt(makeCreep(*row, {.id = id,
                                                                          .behaviour = behaviour,
                                                                          .position = position,
                                                                          .rotation = rotation,
                                                                          .level = level,
                                                                          .healthCap = healthCap,
                                                                          .targetCenter = targetCenter,
                                                                          .friendly = true,
                                                                          .house = house}));
  s.nodes.file(s.creatures, registryID, monster);
  if (s.announcing) {
    GLOBAL::eventDispatcher().dispatchEvent(CreepEvent(CreepEvent::DEFENDING_CREEP_SPAWNED, monster));
    return monster;
  }
  struct Announcing {
    State& s;
    explicit Announcing(State& state, MonsterBase* monster) : s(state) {
      s.announcing = true;
      s.spawned.resend(monster);
    }
    ~Announcing() {
      s.spawned.resend(nullptr);
      s.announcing = false;
    }
  } announcing(s, monster);
  GLOBAL::eventDispatcher().dispatchEvent(s.spawned);
  return monster;
}

int CREATURES::Register(MonsterBase* monster) {
  State& s = state();
  const int registryID = ++s.creatureID;
  ++s.creatureCount;
  s.nodes.file(s.creatures, registryID, monster);
  return registryID;
}

void CREATURES::Tick() {
  CallTrace::note("CREATURES.Tick");
  State& s = state();
  passOver(s.creatures, s.pass, [&s](int id, MonsterBase* monster) {
    if (!monster->tick()) return;
    // A flier that landed at the juicer is dying already and is finished here.
    if (!monster->dying() || monster->juiceReady()) monster->die();
    if (!monster->isDisposable) unlinkFromRoster(*monster);
    if (monster->dead()) {
      s.nodes.keep(s.creatures.extract(id));
      --s.creatureCount;
    }
  });
  if (s.creatureCount < 0) s.creatureCount = 0;
}

void CREATURES::Clear() {
  State& s = state();
  const MonsterRegistry registered = std::exchange(s.creatures, {});
  for (const auto& [id, monster] : registered) monster->clear();
  s.creatureCount = 0;
  s.guardians.removeAllGuardians();
}

void CREATURES::KeepRoom(std::size_t monsters) {
  State& s = state();
  if (s.nodes.spare() < monsters) s.nodes.keepRoom(monsters - s.nodes.spare());
  s.pass.reserve(s.creatures.size() + monsters);
  MonsterArena::instance().keepRoom(monsters);
  // What each one's making takes (the object, its properties, pictures and drawing items).
  kept::keepRooms(monsters * kKeptRoomsPerMonster);
  MonsterBase::KeepRooms(monsters);
  CreepBase::WarmSearches();
}

}  // namespace qf
