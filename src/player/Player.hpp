#pragma once
// One player as the client needs it: the roster of owned monsters (a second one for the
// Ashdeep yards), the academy records that give each type its level, the heal queues with
// their time and cost queries, and the player handlers that take their part of the load
// and the save.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/value.hpp"
#include "player/MonsterData.hpp"

namespace qf {

class IHandler;

// One monster type's academy state.
struct AcademyRecord {
  int level = 1;
  std::optional<std::int64_t> time;  // game-clock second the running training ends
  std::optional<int> duration;       // that training's length in seconds
  std::optional<int> powerup;        // the monster lab's power-up level
};

class Player {
 public:
  using Json = value::Json;
  // A roster member above this many records is a bad record from the server, skipped.
  static constexpr std::int64_t k_MAX_CREEPS_PER_TYPE = 10000;

  Player();
  // A new record for the next yard, keeping the login's identity fields of the last one.
  static std::shared_ptr<Player> freshRecordOf(const Player* last);

  std::int64_t ID = 0;
  std::string name, lastName, picture;
  std::int64_t timePlayed = 0;
  int level = 0;
  int townHallLevel = 0;  // the town hall's level, read by the third-generation map
  std::string email, proxyMail;
  // True on the attacking player's record while it differs from the yard owner's.
  bool isAttacking = false;

  std::vector<MonsterData> m_monsterList;
  std::vector<MonsterData> m_iMonsterList;
  std::map<std::string, int> m_monsterIndexList;  // id -> 1-based position in its roster
  std::vector<std::string> m_healQueue, m_iHealQueue;
  std::map<std::string, AcademyRecord, std::less<>> m_upgrades;

  // --- the roster ---
  std::vector<MonsterData>& monsterList();
  std::vector<std::string>& healQueue();
  MonsterData* monsterListByID(const std::string& id);
  void addMonster(const std::string& id, MonsterBase* monster = nullptr);
  void fillMonsterData(const Json& roster);
  Json exportMonsters();
  void importAcademyData(const Json& academy);
  Json exportAcademyData() const;
  void upgradeHealthData(const std::string& id);
  void clear();
  // Records whose health the live monster takes back when it dies or leaves.
  void unlinkCreep(MonsterBase* monster);

  // --- counts and health, for a type id or a bunker id ("B" and the building id) ---
  int numCreepsByID(const std::string& id);
  int totalHealthByID(const std::string& id);
  int curHealthByID(const std::string& id);
  double getStorageByID(const std::string& id);
  int numCreepsInBunker(std::uint32_t bunker);
  double getBunkerStorage(std::uint32_t bunker);
  int getNumDamagedCreeps();
  bool needsHeals();

  // --- the heal queue ---
  void queueHeal(const std::string& id, bool requeue = false);
  void queuePartialHeal(const std::string& id, int n);
  void queueRemove(const std::string& id);
  bool checkQueued(const std::string& id);
  bool checkForNonQueuedCreepsByID(const std::string& id);
  int getNumQueuedCreepsByID(const std::string& id);
  void tickHeal(int n);
  void healInstantSingleByID(const std::string& id);
  void healInstantAll();

  // --- heal time and cost ---
  int getSecsTillDoneByID(const std::string& id, bool allCreeps = false);
  int getHighestTimeHealingUsingNumberOfHousing(const std::string& id);
  double getResourceCostByID(const std::string& id, bool queuedOnly = false);
  std::int64_t getResourceCostInRadudByID(const std::string& id);
  MonsterData::HealBudget getNumToHealByResourceCost(const std::string& id, double amount);
  void refundResources(const std::string& id, bool queuedOnly = false);

  // --- handlers ---
  const std::vector<IHandler*>& handlers() const { return _handlers; }
  void handlers(std::vector<IHandler*> list) { _handlers = std::move(list); }
  IHandler* rewards() const { return _handlers.empty() ? nullptr : _handlers.front(); }
  void initializeHandlers(const Json& reply);
  void importPlayerSpecificHandlers(const Json& reply);
  void tick();

  // A bunker id is "B" followed by the building id; its number, or none for a type id.
  static std::optional<std::uint32_t> bunkerNumber(const std::string& id);

 private:
  // Heals the head of the queue once; true when it had nothing left.
  bool healHead(const std::string& id);
  // Each type's records of the bunker, in roster order.
  template <class F>
  void eachTypeInBunker(F&& f);
  MonsterData makeEntry(const std::string& id, int records);

  std::vector<IHandler*> _handlers;  // the handlers' shared instances
};

}  // namespace qf
