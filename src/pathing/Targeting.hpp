#pragma once
// Who may hit whom, the cell index of the yard's monsters (living and dead, cells of 100 flat
// units) with its range queries, and linear area damage. The monsters keep themselves filed.
//
// The monster queries fill a list the caller owns, so a hot caller reuses one list and a
// caller that keeps its result across steps keeps its own copy.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "monsters/MonsterBase.hpp"
#include "platform/display/geometry.hpp"
#include "shell/interfaces/IAttackable.hpp"

namespace qf {

class BFOUNDATION;

// One result of a range query: a monster (with its flat position and health at the time of
// the query) or a building.
struct TargetInRange {
  ITargetable* creep = nullptr;
  MonsterHandle monster;          // set for monsters
  BuildingHandle building;         // set for buildings
  double dist = 0;
  Point pos;
  double hp = 0;
};
using TargetsInRange = std::vector<TargetInRange>;
// A search list with room for `n` records made now, so a search of a crowd makes none.
inline TargetsInRange targetsWithRoom(std::size_t n) {
  TargetsInRange list;
  list.reserve(n);
  return list;
}

class Targeting {
 public:
  Targeting() = delete;
  static constexpr std::int32_t k_TARGETS_DEFENDERS = 1;
  static constexpr std::int32_t k_TARGETS_ATTACKERS = 2;
  // The room of a list that can hold a battle's whole crowd.
  static constexpr std::size_t kCrowdRoom = 1024;
  static constexpr std::int32_t k_TARGETS_GROUND = 4;
  static constexpr std::int32_t k_TARGETS_FLYING = 8;
  static constexpr std::int32_t k_TARGETS_INVISIBLE = 16;
  static constexpr std::int32_t k_TARGETS_BUILDINGS = 32;
  static constexpr std::int32_t k_TARGETS_ALL = 2147483647;
  static constexpr int _CELLSIZE = 100;

  // A cell's entries in the order they were filed.
  struct Entry {
    std::string key;  // "creep" + id
    MonsterBase* monster;
  };
  using Cell = std::vector<Entry>;
  // Cells by packed key (cell x in the high half, cell y in the low). Every range query looks
  // at dozens of cells, so those about the yard sit in a dense window found without hashing;
  // the rest in a map. A cell, once filed into, stays (with its room) until the index goes.
  class Index {
   public:
    Cell& operator[](std::int64_t key);
    // nullptr for a cell never filed into.
    const Cell* find(std::int64_t key) const;
    bool empty() const { return made_ == 0; }
    // Files an entry at the cell's end; a full cell moves into a wider room kept for crowds.
    void push(Cell& cell, Entry entry);

   private:
    static constexpr std::int32_t kWindowLow = -32, kWindowSpan = 64;
    // The window slot of a key, or -1 outside the window.
    static std::int32_t slotOf(std::int64_t key);
    std::vector<Cell> window_;        // made with the first cell filed into it
    std::vector<std::uint8_t> inWindow_;  // 1 where a window cell was filed into
    std::vector<Cell> wideRooms_;  // made with the window
    std::unordered_map<std::int64_t, Cell> outside_;
    std::size_t made_ = 0;
  };
  struct State {
    Index creepCells, deadCreepCells;
  };
  static State& state();

  static void init();
  static std::string CreepCellAdd(Point iso, const std::string& id, MonsterBase* monster);
  static std::string CreepCellMove(Point iso, const std::string& id, MonsterBase* monster, const std::string& oldKey);
  static void CreepCellDelete(const std::string& id, const std::string& key, bool dead = false);
  // The cell key of a screen point: "node" + cell x + "|" + cell y.
  static std::string cellKey(Point iso);
  // The cell's entries, or none (for tests and tools).
  static const Cell* cellAt(const std::string& key, bool dead = false);

  // false (and nothing found) when the flags hold no side bit.
  static bool getCreepsInRange(TargetsInRange& out, double range, Point iso, std::int32_t flags = 0,
                               const MonsterBase* excluded = nullptr);
  static std::optional<TargetsInRange> getCreepsInRange(double range, Point iso, std::int32_t flags = 0,
                                                        const MonsterBase* excluded = nullptr);
  static void getDeadCreeps(TargetsInRange& out, Point iso, double range, std::int32_t flags = 0,
                            const MonsterBase* excluded = nullptr);
  static void getBuildingsInRange(TargetsInRange& out, double range, Point iso,
                                  const std::vector<std::int32_t>* priorities = nullptr);
  static void getTargetsInRange(TargetsInRange& out, double range, Point iso, std::int32_t flags,
                                const std::vector<std::int32_t>* priorities = nullptr);
  static void getAllBUTTargetsInRange(TargetsInRange& out, double range, Point iso, std::int32_t excludedFlags = 0);
  static ITargetable* getClosestEnemy(std::uint32_t range, Point iso, std::int32_t flags);
  static MonsterBase* getClosestCreep(double range, Point iso, std::int32_t flags = 0,
                                      const MonsterBase* excluded = nullptr);
  // The point is a flat yard point; no test of health or targetability.
  static void getTargetThatHasAllFlagsInRange(TargetsInRange& out, double range, Point flat, std::int32_t flags = 0,
                                              const MonsterBase* excluded = nullptr);

  static bool canHitCreep(std::int32_t attackFlags, std::int32_t defenseFlags) {
    return (defenseFlags & ~attackFlags) == 0;
  }
  static std::int32_t getOldStyleTargets(int kind);
  static std::int32_t getFriendlyFlag(const MonsterBase& m) { return m._friendly ? k_TARGETS_DEFENDERS : k_TARGETS_ATTACKERS; }
  static std::int32_t getEnemyFlag(const MonsterBase& m) { return m._friendly ? k_TARGETS_ATTACKERS : k_TARGETS_DEFENDERS; }

  // Damage falling off linearly from the centre, at least a fifth within the radius; the
  // total dealt.
  static std::int32_t DealLinearAEDamage(Point centre, double radius, double damage, std::span<const TargetInRange> targets,
                                         double fullRadius = 0);
  static std::int32_t DealLinearAEDamage(Point centre, double radius, double damage, std::span<IAttackable* const> targets,
                                         double fullRadius = 0);
};

}  // namespace qf
