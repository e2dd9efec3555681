#pragma once
// The catapult bombs: the table, the bomb chosen in the catapult window, the aim with its
// drop ring, the payment and the bombs in flight. Each bomb is paid from the attacker's own
// resources, and one bomb of each resource family falls per attack at most.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/display/bitmap_data.hpp"
#include "platform/display/geometry.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class CATAPULTPOPUP;
class ResourceBomb;

struct CatapultBomb {
  std::string id;
  bool used = false;  // a bomb of this resource fell in this attack
  int group = 0;      // 0 twigs, 1 pebbles, 2 putty
  int particles = 0;
  std::string name;         // the language text, looked up when the table is built
  std::string description;  // a language key, or empty
  int radius = 0;
  int damage = 0;  // spread over the particles; 0 for putty
  std::int64_t cost = 0;
  int resource = 1;  // 1 twigs, 2 pebbles, 3 putty
  std::string image;
  int col = 0;
  int dropTarget = 2;  // the drop ring's kind
  int catapultLevel = 1;
  double speed = 0, damageMult = 0;  // putty's rage
  int speedlength = 0;               // game seconds of the rage
};

class ResourceBombs {
 public:
  ResourceBombs() = delete;
  static constexpr int kSpread = 2;
  static constexpr int kStripPriority = 6;

  struct State {
    State();
    ~State();
    bool launched = false;
    std::map<std::string, CatapultBomb> bombs;
    std::string bombid;
    int state = 0;  // 0 idle, 1 armed
    std::weak_ptr<CATAPULTPOPUP> mc;
    std::map<int, std::unique_ptr<ResourceBomb>> activeBombs;
    int bombcounter = 0;  // only grows: a key is never used twice in a run
    ConstBitmapDataPtr bmd_twigs, bmd_pebble, bmd_pebblehit, bmd_putty;
  };
  static State& state() { return GameContext::current().service<State>(); }
  // A bomb was launched since the last Setup or Clear.
  static bool& launchedBomb() { return state().launched; }
  static std::map<std::string, CatapultBomb>& _bombs() { return state().bombs; }
  static std::string& _bombid() { return state().bombid; }
  static int& _state() { return state().state; }
  static std::weak_ptr<CATAPULTPOPUP>& _mc() { return state().mc; }
  // Bombs in flight by their running key.
  static std::map<int, std::unique_ptr<ResourceBomb>>& _activeBombs() { return state().activeBombs; }
  static int bombcounter() { return state().bombcounter; }

  // Builds the table afresh, nothing used (every yard load).
  static void Data();
  // Forgets the window and the launch (every yard load, before Data). Bombs in flight stay.
  static void Clear();
  // Prepares an attack: the particle strips asked for, no launch yet, the default bomb.
  static void Setup();
  // Arms the bomb: its ring is shown.
  static void BombAdd(const CatapultBomb& bomb);
  // Disarms a chosen bomb, when armed.
  static void BombRemove();
  // The armed bomb falls where the mouse is on the ground layer, paid when affordable.
  static void BombDrop();
  // Launches one bomb at a point of the yard (screen coordinates).
  static void Trigger(Point at, const CatapultBomb& bomb, int spread = kSpread);
  // Every frame: the landed particles animate; finished bombs are saved, frozen and dropped.
  static void Tick();

 private:
  static void refreshWindow();
  static void retire(int key);
};

}  // namespace qf
