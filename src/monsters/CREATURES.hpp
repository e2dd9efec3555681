#pragma once
// The one stat lookup of ordinary monsters, and the registry of the yard's own monsters
// (housing and pens, bunker and spurtz defenders, walks to the juicer, the bunker or the
// cage) beside the list of the yard's own champions.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "monsters/GuardianList.hpp"
#include "monsters/MonsterBase.hpp"
#include "monsters/MonsterRegistry.hpp"
#include "monsters/champions/ChampionBase.hpp"
#include "platform/display/geometry.hpp"
#include "platform/display/sprite.hpp"
#include "shell/GameContext.hpp"
#include "shell/events/CreepEvent.hpp"

namespace qf {

class BFOUNDATION;

class CREATURES {
 public:
  CREATURES() = delete;
  struct State {
    MonsterRegistry creatures;
    int creatureID = 0;  // the last id handed out; never reset
    int creatureCount = 0;
    GuardianList guardians;
    MonsterPass pass;
    RegistryNodes nodes;
    // The spawn event, kept: a defender let out mid-battle is announced without the heap
    // (a spawn from inside its own dispatch gets a fresh one).
    CreepEvent spawned{CreepEvent::DEFENDING_CREEP_SPAWNED, nullptr};
    bool announcing = false;
  };
  static State& state() { return GameContext::current().service<State>(); }

  // A stat of a monster type: the table's value at the level (0: the academy level of the
  // side's player), NaN when the level resolves below 1, 0 when there is no such stat.
  static double GetProperty(const std::string& monsterID, std::string_view statID, int level = 0,
                            bool friendly = true);

  // Builds and registers a friendly monster; none for an id the table lacks.
  static MonsterBase* Spawn(const std::string& id, const SpritePtr& container, const std::string& behaviour,
                            const Point& position, double rotation,
                            const std::optional<Point>& targetCenter = std::nullopt, BFOUNDATION* house = nullptr,
                            int level = 0, std::int32_t healthCap = 2147483647);
  // Files a monster made elsewhere (a champion sent to the juicer) under the next id.
  static int Register(MonsterBase* monster);
  // One simulation step of every registered monster.
  static void Tick();
  // Empties the registry and the champion list (the ids go on rising).
  static void Clear();
  // Room for `monsters` defenders joining mid-battle (registry nodes, the arena's slots).
  static void KeepRoom(std::size_t monsters);

  static MonsterRegistry& _creatures() { return state().creatures; }
  static int& _creatureID() { return state().creatureID; }
  static int& _creatureCount() { return state().creatureCount; }

  // The yard's champions, the current basic one among them.
  static std::vector<ChampionBase*>& _guardianList() { return state().guardians.list(); }
  static GuardianSlot _guardian() { return GuardianSlot(state().guardians); }
  static ChampionBase* _vodudaz() { return state().guardians.vodudaz(); }
  static ChampionBase* getGuardian(int type) { return state().guardians.getGuardian(type); }
  static int getGuardianIndex(int type) { return state().guardians.getGuardianIndex(type); }
  static bool addGuardian(ChampionBase* champion) { return state().guardians.addGuardian(champion); }
  static void removeGuardianType(int type) { state().guardians.removeGuardianType(type); }
  static void removeAllGuardians() { state().guardians.removeAllGuardians(); }
};

}  // namespace qf
