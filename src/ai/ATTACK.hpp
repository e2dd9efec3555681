#pragma once
// The attack, as far as the hub needs it so far.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shell/interfaces/ITargetable.hpp"
#include <string>

#include "platform/core/value.hpp"
#include "platform/display/geometry.hpp"
#include "shell/utils/HolderSet.hpp"

#include "shell/GameContext.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf {

class BFOUNDATION;
class DROPZONE;

class ATTACK {
 public:
  ATTACK() = delete;
  struct State {
    std::int64_t countdown = 0;
    HolderSet loot, deltaLoot, savedDeltaLoot;  // r1..r4
    value::Json curCreaturesAvailable = value::Json::object();  // creature id -> not yet flung
    bool waitingForSaveToComplete = false;
    int endCalls = 0;
  };
  static State& state() { return GameContext::current().service<State>(); }
  static HolderSet& _loot() { return state().loot; }
  static HolderSet& _deltaLoot() { return state().deltaLoot; }
  static HolderSet& _savedDeltaLoot() { return state().savedDeltaLoot; }
  static value::Json& _curCreaturesAvailable() { return state().curCreaturesAvailable; }
  static bool& waitingForSaveToComplete() { return state().waitingForSaveToComplete; }
  // Ends the attack (its windows come with the attack itself).
  // Ends the attack (its windows come with the attack itself); the siege weapon in use ends.
  static void End();
  // The attack log's entries by id (one per thing, a later line about it replacing the
  // earlier one), and the floating numbers asked for, latest last.
  struct LogLine {
    std::string text;
    std::int64_t time = 0;  // whole seconds since the attack began
  };
  struct DamageNumber {
    double amount = 0;
    const ITargetable* target = nullptr;
    double difference = 0;
  };
  struct Reports {
    std::map<std::string, LogLine> lines;
    std::vector<DamageNumber> numbers;
    struct AreaDamage {
      double x = 0, y = 0, total = 0;
    };
    std::vector<AreaDamage> areaDamage;
  };
  static Reports& reports() { return GameContext::current().service<Reports>(); }
  // An area blow's total at its centre (for the attack's damage tally).
  static void Damage(double x, double y, double total) { keepRecent(reports().areaDamage, {x, y, total}); }
  // Figures of a long battle stay a while on screen and then go: the lists keep the latest
  // ones only, in room made once, so a battle's memory does not grow with its blows.
  static constexpr std::size_t kRecentFigures = 512;
  template <class Figure>
  static void keepRecent(std::vector<Figure>& list, const Figure& figure) {
    if (list.size() >= kRecentFigures) list.erase(list.begin(), list.begin() + kRecentFigures / 2);
    list.push_back(figure);
  }
  // The attack's remaining seconds.
  static std::int64_t& _countdown() { return GameContext::current().service<State>().countdown; }
  // One second of the attack.
  static void Tick() { CallTrace::note("ATTACK.Tick"); }
  // The player has a usable champion or a known monster kind still available to fling.
  static bool hasCreaturesToAttackWith();

  // -- bucket, drop ring and spawning (ATTACK_bucket.cpp)
  struct BucketState {
    HolderSet flingerBucket;  // creature id or "G"+type -> count
    SecNum flungSpace;
    int flingCount = 0;
    std::shared_ptr<DROPZONE> dropZone;  // the one drop ring, or none
  };
  static BucketState& bucket() { return GameContext::current().service<BucketState>(); }
  // On the third-generation map the flinger's capacity is spent over the whole attack.
  static constexpr bool USE_CUMULATIVE_FLINGER_CAPACITY = true;

  static HolderSet& _flingerBucket() { return bucket().flingerBucket; }
  static SecNum& _flungSpace() { return bucket().flungSpace; }
  static int& _flingCount() { return bucket().flingCount; }
  static std::shared_ptr<DROPZONE>& _dropZone() { return bucket().dropZone; }

  // Setup's share: bucket emptied, fling count and space 0, ring forgotten.
  static void ResetBucket();
  // The flinger's capacity, afresh for each load.
  static std::int64_t FlingerCapacity();
  // The space one bucket entry takes (a champion at its record's level; a creature × count).
  static std::int64_t BucketEntrySpace(const std::string& id, std::int64_t count);
  // Loads one creature or the champion ("G" + type); always false.
  static bool BucketAdd(const std::string& id);
  // Unloads one; true when something was unloaded.
  static bool BucketRemove(const std::string& id);
  // After a change of the bucket: the ring's size, bombs and siege weapon disarmed, the HUD.
  static void BucketUpdate();
  // The ring of a bucket of that much space: a quarter of it, never under 200.
  static int BucketRingSize(std::int64_t space);
  // Every creature entry back to the available counts; champions stay; then BucketUpdate.
  static void BucketEmptyCreatures();
  static void DropZone(int size, int kind = 1);
  static void RemoveDropZone();
  // Flings the bucket at the point (yard screen coordinates), spread across the ring.
  static void Spawn(const Point& point, int spread);

  // -- loot, log and damage numbers (ATTACK_loot.cpp)
  struct LootState {
    bool deltaDirty = false;
    // Floating numbers per target in the current window, and the real time (ms) it began.
    std::map<const ITargetable*, int> recentlyAttacked;
    std::int64_t lastAttackTime = 0;
    std::int64_t attackStart = 0;  // game time of the last set-up; log times count from it
  };
  static LootState& lootBooks() { return GameContext::current().service<LootState>(); }
  static std::int64_t& _attackStart() { return lootBooks().attackStart; }
  static constexpr std::int64_t kDamageWindowMs = 400;
  static constexpr int kNumbersPerTargetAndWindow = 3;

  // Setup's share: damage-number counters cleared, log emptied, books at 0.
  static void ResetLoot();
  // Credits loot to the attacker; returns the amount after the low-level bonus.
  static std::int64_t Loot(int resource, std::int64_t amount, double x, double y, int n = 10,
                           BFOUNDATION* building = nullptr, bool vacuum = false);
  // Moves the pending loot into the saved loot; a confirmed save forgets the saved loot.
  static void SaveDeltaLoot();
  static void CleanLoot();
  // Adds or replaces the entry of the id, timed now.
  static void Log(const std::string& id, const std::string& html);
  // The log as HTML, in time order, with the looted resources.
  static std::string LogRead();
  // A floating number of damage (or healing, when negative) over the target.
  static void damage(double amount, const ITargetable* target, double difference = 0);
};

}  // namespace qf
