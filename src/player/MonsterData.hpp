#pragma once
// The owned monsters of one type: their records, counts by house, the heal step the heal
// queue runs every game second, instant heals, moves in and out of bunkers, links to live
// monsters and juicing. A house is 0 for housing or a bunker's building id.
#include <cstdint>
#include <string>
#include <vector>

#include "player/CreepInfo.hpp"

namespace qf {

class MonsterData final {
 public:
  std::vector<CreepInfo> m_creeps;
  std::string m_creatureID;

  int level() const { return m_level; }
  // Sets full health to the type's health stat at that level (0: the academy level).
  void level(int value);
  int maxHealth() const { return m_maxHealth; }
  bool isFull(const CreepInfo& c) const { return c.health() >= m_maxHealth; }

  // --- counts and health ---
  int numCreeps() const { return static_cast<int>(m_creeps.size()); }
  int numBunkeredCreeps() const;
  int numHousedCreeps() const { return numCreepsByHouse(0); }
  int numCreepsByHouse(std::uint32_t house = 0, bool queuedOnly = false) const;
  int numHealthyHousedCreeps() const;
  int numTotalHealthyCreeps() const;
  int numHealingCreeps(std::uint32_t house = 0) const;
  int totalHealth() const { return numHousedCreeps() * m_maxHealth; }
  int totalOwnedHealth(std::uint32_t house = 0, bool queuedOnly = false) const {
    return numCreepsByHouse(house, queuedOnly) * m_maxHealth;
  }
  int curHealth(std::uint32_t house = 0, bool queuedOnly = false) const;
  bool needsHeals() const;
  bool checkForNonQueuedCreeps(std::uint32_t house = 0) const;
  std::vector<CreepInfo*> getOwnedCreeps(std::uint32_t house = 0);

  // --- changes ---
  void add(int n, MonsterBase* monster = nullptr, bool evenBunkered = false);
  // Kept for the server's monster update, which may still send it; it changes nothing.
  void setNum(int n) { (void)n; }
  void setQueued(bool on, std::uint32_t house = 0, int limit = 0);
  // One heal step over the yard's heal slots; true when nothing of the house was left to heal.
  bool heal(std::uint32_t house = 0);
  bool healWithSlots(std::uint32_t house, int slots);
  void healInstant(std::uint32_t house = 0, bool all = false);
  void juiceCreep();
  // The n healthiest housed records that have a monster on the yard, healthiest first
  // (earlier records first among equals): what a juice of n takes and pays for.
  std::vector<CreepInfo*> juiceCandidates(int n);
  // Sends those records' monsters to the juicer and removes the records; how many went.
  int juiceCreeps(int n);
  CreepInfo* reserve(std::uint32_t bunker);
  CreepInfo* release(std::uint32_t bunker);
  void linkCreepToData(MonsterBase* monster, std::uint32_t house = 0);
  void unlinkCreepFromData(MonsterBase* monster);
  void clear();

  // --- estimates ---
  struct HealBudget {
    int num = 0;
    double resoLeft = 0;
  };
  HealBudget getNumCreepsCanHealWithSpecificResourceAmount(double amount, std::uint32_t house = 0);
  int getHighestTimeWithHousingSplit(std::uint32_t house = 0);
  int highestTimeWithSlots(std::uint32_t house, int slots);

  // Records below full first, healthiest first, then the full ones; stable, so records of
  // equal health keep their order.
  void sortHealOrder();

 private:
  // The type's stat at the entry's level.
  double stat(const char* name) const;

  int m_level = 0;
  int m_maxHealth = 0;
};

}  // namespace qf
