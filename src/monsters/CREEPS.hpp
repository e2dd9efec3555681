#pragma once
// The registry of the attacking side: monsters flung in, raid and event monsters, ones that
// split off or rise again, and attacking champions. It ticks them each simulation step,
// culls stacked clips of one kind, sends them back and tests the drop ring against them.
#include <cstdint>
#include <string>
#include <vector>

#include "monsters/GuardianList.hpp"
#include "monsters/MonsterBase.hpp"
#include "monsters/MonsterRegistry.hpp"
#include "monsters/champions/ChampionBase.hpp"
#include "platform/display/bitmap_data.hpp"
#include "platform/display/geometry.hpp"
#include "platform/display/sprite.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class CREEPS {
 public:
  CREEPS() = delete;
  struct State {
    MonsterRegistry creeps;
    int creepID = 0;  // the last id handed out; never reset
    int creepCount = 0;
    std::vector<MonsterBase*> attackingCreeps;  // every Spawn since the last Clear, in order
    std::vector<bool> flungGuardian;            // per champion record: flung in this attack
    GuardianList guardians;
    BitmapDataPtr healthBar;
    MonsterPass pass;
  };
  static State& state() { return GameContext::current().service<State>(); }

  // Builds and registers an attacking monster of the id, its health and damage times the
  // strength; none for an id the table lacks (nothing counted).
  static MonsterBase* Spawn(const std::string& id, const SpritePtr& container, const std::string& behaviour,
                            const Point& position, double rotation, double strength = 1, bool goEasy = false,
                            bool disposable = false);
  // Builds and registers an attacking champion; none when the player's champion of the type
  // is not in normal state, or is special and listed already.
  static ChampionBase* SpawnGuardian(int type, const SpritePtr& container, const std::string& behaviour, int level,
                                     const Point& position, double rotation, std::int32_t health = 20000,
                                     int foodBonus = 0, int powerLevel = 0, bool wild = false);
  // One simulation step of every attacker.
  static void Tick();
  // Empties the registry (the ids go on rising; the fling flags stay, all false).
  static void Clear();
  // Sends every attacker, champions included, back to its spawn point.
  static void Retreat();
  // Whether the ground ellipse of the size at the point touches any attacker's ellipse.
  static bool CreepOverlap(const Point& point, int size);

  static MonsterRegistry& _creeps() { return state().creeps; }
  static int& _creepID() { return state().creepID; }
  // The attackers alive in the yard.
  static int& _creepCount() { return state().creepCount; }
  static std::vector<MonsterBase*>& m_attackingCreeps() { return state().attackingCreeps; }
  static std::vector<bool>& _flungGuardian() { return state().flungGuardian; }
  // The small health-bar sheet every monster draws its bar from: twelve 17 x 5 strips.
  static const BitmapDataPtr& _bmdHPbar();
  static constexpr const char* kHealthBarKey = "monsters/healthbarsmall.png";
  static constexpr int kHealthBarWidth = 17, kHealthBarHeight = 60;

  // The user's own attacking champions.
  static std::vector<ChampionBase*>& _guardianList() { return state().guardians.list(); }
  static GuardianSlot _guardian() { return GuardianSlot(state().guardians); }
  static ChampionBase* vodudaz() { return state().guardians.vodudaz(); }
  static bool addGuardian(ChampionBase* champion) { return state().guardians.addGuardian(champion); }
  static int getGuardianIndex(int type) { return state().guardians.getGuardianIndex(type); }
};

}  // namespace qf
