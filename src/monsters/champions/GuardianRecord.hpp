#pragma once
// A champion's save record, and the lists that hold records: the yard's (`_guardianData` of
// BASE), the player's own (`_playerGuardianData` of GLOBAL) and the chamber's frozen list.
// One record object may sit in several lists at once (after a home-yard load the yard list and
// the player list hold the same objects), so the lists hold shared pointers; an empty pointer
// is a hole in a list.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.hpp"
#include "shell/utils/SecNum.hpp"

namespace qf {

struct GuardianRecord {
  static constexpr int k_CHAMPION_STATUS_NORMAL = 0;
  static constexpr int k_CHAMPION_STATUS_FROZEN = 1;
  static constexpr int k_CHAMPION_STATUS_JUICED = 2;
  static constexpr int k_CHAMPION_STATUS_DESTROYED = 3;
  static constexpr int k_CHAMPION_STATUS_REFUND = 4;    // set by the server only
  static constexpr int k_CHAMPION_STATUS_MIGRATED = 5;  // the chamber's stored list only
  // The special champion (Vodudaz) may be out beside a basic one.
  static constexpr int k_SPECIAL_TYPE = 5;

  GuardianRecord() = default;
  GuardianRecord(int type, int st) : t(type), status(st) {}

  int t = 0;         // type 1 to 5; 0 when the record has none
  SecNum l;          // level
  SecNum hp;         // health; 0 or less when beaten
  std::int64_t fd = 0;  // feeds at this level
  std::int64_t ft = 0;  // hungry at this game time; in the chamber's list the seconds left
  std::string nm;    // the player's name for it; "" when unnamed
  SecNum fb;         // food bonus
  SecNum pl;         // power level
  int status = k_CHAMPION_STATUS_NORMAL;
  std::string log;   // the statuses it has had, comma separated; "" when missing

  bool normal() const { return status == k_CHAMPION_STATUS_NORMAL; }
  bool basic() const { return t != k_SPECIAL_TYPE; }
  // The log as stored: the status in decimal while it is missing.
  std::string logText() const;
  // Every status change goes to the log.
  void setStatus(int newStatus);
};

using GuardianRecordPtr = std::shared_ptr<GuardianRecord>;
using GuardianRecords = std::vector<GuardianRecordPtr>;

namespace guardians {

// Index of the first record of the type, -1 when none (holes skipped).
int indexOf(const GuardianRecords& list, int type);
// The record of the type, or none.
GuardianRecord* find(const GuardianRecords& list, int type);
int countNormal(const GuardianRecords& list);

// The load reply's "champion" (JSON text of a list or of one record, or already decoded):
// one record per type, at most one basic champion left out of the chamber. Text that does not
// decode reads as no champions, with an "err" line.
GuardianRecords read(const value::Json& field);
// The save's "champion": one record per type in list order, null when there is none. The list
// keeps only what was written, and a second basic champion out is frozen in it.
value::Json yardSaveData(GuardianRecords& yard);
// The save's "attackerchampion": every position kept (a hole or a typeless record as null), logs
// whole; null when the list is empty.
value::Json playerSaveData(GuardianRecords& player);
// The chamber's "fz": records whose type is also in the yard list are stored as migrated with
// that record's log, the rest as frozen.
value::Json chamberSaveData(const GuardianRecords& frozen, const GuardianRecords& yard);
// A frozen record made from an entry of "fz" (its status and log are not read: the record is
// frozen with the log "1"); none for an entry without a type or of a type the champion table
// lacks (logged).
GuardianRecordPtr chamberRecord(const value::Json& entry);

// A status change of a champion type: its yard record, and its player record too when asked.
// A record both lists share changes once; a type without a record changes nothing.
void changeStatus(int type, int status, bool playerRecordToo);

// A live champion's state as its records keep it.
struct ChampionState {
  int type = 1;
  std::int64_t level = 1, health = 0, feeds = 0, feedTime = 0, foodBonus = 0, powerLevel = 0;
  std::string_view name;
};
// Writes a champion's state into the yard list and the player list by who writes where:
// `yardFlag` is its friendliness, `inYard` whether the yard's live champion list holds it. A
// record another holder shares is replaced by a fresh object (carrying status and log); one no
// one else holds is written in place.
void exportRecords(const ChampionState& state, bool yardFlag, bool inYard);

}  // namespace guardians

}  // namespace qf
