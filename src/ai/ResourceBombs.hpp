#pragma once
// The catapult bombs: the table, the chosen bomb and the bombs in flight, as far as the
// attack's end test and the yard save need them so far.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "shell/GameContext.hpp"

namespace qf {

struct CatapultBomb {
  bool used = false;  // a bomb of this resource fell in this attack
  int group = 0;      // 0 twigs, 1 pebbles, 2 putty
  int resource = 1;   // 1 twigs, 2 pebbles, 3 putty
  std::int64_t cost = 0;
  int radius = 0;
  int dropTarget = 2;  // the drop ring's kind
  int catapultLevel = 1;
};

class ResourceBombs {
 public:
  ResourceBombs() = delete;
  struct State {
    bool launched = false;
    std::map<std::string, CatapultBomb> bombs;
    std::string bombid;
    int state = 0;  // 0 idle, 1 armed
    std::map<int, std::shared_ptr<void>> activeBombs;
    int bombcounter = 0;
  };
  static State& state() { return GameContext::current().service<State>(); }
  // A bomb was launched in this attack.
  static bool& launchedBomb() { return state().launched; }
  static std::map<std::string, CatapultBomb>& _bombs() { return state().bombs; }
  static std::string& _bombid() { return state().bombid; }
  static int& _state() { return state().state; }
  // Bombs in flight by their running key.
  static std::map<int, std::shared_ptr<void>>& _activeBombs() { return state().activeBombs; }

  // Builds the table afresh, nothing used (every yard load).
  static void Data();
  // Forgets the launch (every yard load, before Data).
  static void Clear();
  // Prepares an attack: no launch yet, the default bomb chosen.
  static void Setup();
  // Disarms a chosen bomb, when armed.
  static void BombRemove();
  // The armed bomb falls where the mouse is on the ground layer (comes with the bombs' flight).
  static void BombDrop() {}
};

}  // namespace qf
