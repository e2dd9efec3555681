#pragma once
// The static controller of one attack on another yard (and the reset, log and loot that a
// wild-monster raid on the own yard shares). Its state lives in the game context: one
// service per block below, each block kept by its own source file.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/value.hpp"
#include "platform/display/display_object.hpp"
#include "platform/display/geometry.hpp"
#include "shell/GameContext.hpp"
#include "shell/interfaces/ITargetable.hpp"
#include "shell/utils/HolderSet.hpp"

namespace qf {

class BFOUNDATION;
class DROPZONE;

class ATTACK {
 public:
  ATTACK() = delete;

  // -- controller: reset, the one-second clock, the end test and the end (ATTACK.cpp)
  struct State {
    std::int64_t countdown = 0;    // seconds of the attack clock; GLOBAL's Setup sets it
    std::int64_t attackStart = 0;  // game time of the last Setup; log times count from it
    bool sentOver = false;         // the final save has been asked for
    bool waitingForSaveToComplete = false;  // End runs on the final save's reply
    int endCalls = 0;
  };
  static State& state() { return GameContext::current().service<State>(); }
  // The forced retreat comes when the countdown reaches this.
  static constexpr std::int64_t kForcedRetreatAt = -120;

  static std::int64_t& _countdown() { return state().countdown; }
  static std::int64_t& _attackStart() { return state().attackStart; }
  static bool& _sentOver() { return state().sentOver; }
  static bool& waitingForSaveToComplete() { return state().waitingForSaveToComplete; }

  // Resets the attack at every yard load (and when a raid on the own yard begins).
  static void Setup();
  // One game second in the attack modes: countdown, forced retreat, end test.
  static void Tick();
  // Every attacking monster goes home; the final save is marked and sent.
  static void RetreatAll();
  // The end of the attack; safe to run again (the final save goes once).
  static void End();
  // The player has a usable champion or a known monster kind still available to fling.
  static bool hasCreaturesToAttackWith();
  // What the end test counts: champions and creatures left to fling, bucket included.
  static std::int64_t leftToFling();
  // A bomb family still throwable at the attacker's catapult level, or a bomb in flight.
  static bool bombsLeft(std::int64_t leftToFling);
  // A building still to be destroyed (no mushroom, wall, trap, enemy, decoration or cage).
  static bool targetsLeft();

  // -- bucket, drop ring and spawning (ATTACK_bucket.cpp)
  struct BucketState {
    value::Json curCreaturesAvailable = value::Json::object();  // creature id -> not yet flung
    HolderSet flingerBucket;                                    // creature id or "G"+type -> count
    SecNum flungSpace;
    int flingCount = 0;
    std::shared_ptr<DROPZONE> dropZone;  // the one drop ring, or none
  };
  static BucketState& bucket() { return GameContext::current().service<BucketState>(); }
  // On the third-generation map the flinger's capacity is spent over the whole attack.
  static constexpr bool USE_CUMULATIVE_FLINGER_CAPACITY = true;

  static value::Json& _curCreaturesAvailable() { return bucket().curCreaturesAvailable; }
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
  static bool BucketAdd(const std::string& id);
  static bool BucketRemove(const std::string& id);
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
    HolderSet loot, deltaLoot, savedDeltaLoot;  // r1..r4
    bool deltaDirty = false;
    // Floating numbers per target in the current window, and the real time (ms) it began
    // (a list kept in its room: a window holds few targets).
    std::vector<std::pair<const ITargetable*, int>> recentlyAttacked;
    std::int64_t lastAttackTime = 0;
  };
  static constexpr std::int64_t kDamageWindowMs = 400;
  static constexpr int kNumbersPerTargetAndWindow = 3;
  static LootState& lootBooks() { return GameContext::current().service<LootState>(); }
  static HolderSet& _loot() { return lootBooks().loot; }
  static HolderSet& _deltaLoot() { return lootBooks().deltaLoot; }
  static HolderSet& _savedDeltaLoot() { return lootBooks().savedDeltaLoot; }

  // Setup's share: damage-number counters cleared, log emptied, books at 0.
  static void ResetLoot();
  // Credits loot to the attacker; returns the amount after the low-level bonus.
  static std::int64_t Loot(int resource, std::int64_t amount, double x, double y, int n = 10,
                           BFOUNDATION* building = nullptr, bool vacuum = false);
  // Moves the pending loot into the saved loot; a confirmed save forgets the saved loot.
  static void SaveDeltaLoot();
  static void CleanLoot();

  // The attack log (one line per id, replaced on each report) and the floating damage
  // numbers shown.
  struct LogLine {
    std::string text;
    std::int64_t time = 0;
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
  static void Log(const std::string& id, const std::string& text);
  static std::string LogRead();
  static void damage(double amount, const ITargetable* target, double difference);
  // An area blow's total at its centre (for the attack's damage tally).
  static void Damage(double x, double y, double total);
  // Figures of a long battle stay a while on screen and then go: the lists keep the latest ones.
  static constexpr std::size_t kRecentFigures = 512;

  // -- results and defence windows (ATTACK_result.cpp)
  struct ResultState {
    bool logOpen = false;
    bool taunted = false;        // Setup leaves it: one taunt per run of the program
    DisplayObjectPtr attackLog;  // the open attack log window
    int tauntPicture = 1;        // the taunt window's chosen picture, 1 to 3
  };
  static ResultState& results() { return GameContext::current().service<ResultState>(); }
  static bool& _logOpen() { return results().logOpen; }
  static bool& _taunted() { return results().taunted; }
  static DisplayObjectPtr& _attackLog() { return results().attackLog; }

  // Setup's share: the log window flag false.
  static void ResetResult();
  // The attack log window, or straight on to EndB.
  static void ShowLog();
  static void ShowTaunt();
  static void ShowComplete();
  // Damage percentage, victory, music, the attack-over event and where the player goes next.
  static void EndB();
  static void EndBForMapRoom3();
  static double CalculateBaseDamagePercent(double scale = 100);
  // The damage percentage cut to a whole number; 0 when nothing counts.
  static int damagePercent() { return value::toInt32(CalculateBaseDamagePercent()); }
  static void WellDefended(bool wildMonsters = true, const std::string& attackers = "");
  static void PoorDefense();
};

}  // namespace qf
