#pragma once
// Registry of the yard's own monsters, as far as the hub needs it so far.
#include <string>
#include <vector>

#include "champions/ChampionBase.hpp"
#include "monsters/MonsterBase.hpp"
#include "shell/GameContext.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf {

class CREATURES {
 public:
  CREATURES() = delete;
  struct State {
    std::vector<MonsterBase*> creatures;
    MonsterBase* guardian = nullptr;
    std::vector<ChampionBase*> guardianList;
    ChampionBase* vodudaz = nullptr;  // the champion "G5", or none
  };
  static State& state() { return GameContext::current().service<State>(); }
  // A monster's stat by id, level (0: the academy level) and side.
  static double GetProperty(const std::string& monsterID, const std::string& statID, int level = 0,
                            bool friendly = true);
  static std::vector<MonsterBase*>& _creatures() { return state().creatures; }
  static MonsterBase*& _guardian() { return state().guardian; }
  // The yard's champions, the current one among them.
  static std::vector<ChampionBase*>& _guardianList() { return state().guardianList; }
  static ChampionBase*& _vodudaz() { return state().vodudaz; }
  // One simulation step of every defending monster.
  static void Tick() { CallTrace::note("CREATURES.Tick"); }
  // Forgets the yard's monsters (the yard teardown).
  static void Clear() {
    state().creatures.clear();
    state().guardian = nullptr;
    state().guardianList.clear();
    state().vodudaz = nullptr;
  }
};

}  // namespace qf
