#pragma once
// Automatic banking of the outposts' harvesters: the income per resource of every outpost,
// credited to the loaded yard every 10 game seconds and for the time away, and the auto-bank
// object ("buildingresources") that travels with the yard.
#include <cstdint>
#include <string>

#include "platform/core/value.hpp"
#include "shell/GameContext.hpp"

namespace qf {

struct ResourceSet;

class AutoBankManager {
  struct Token {};

 public:
  // Cannot be made: a token is needed, and none is given out.
  explicit AutoBankManager(const Token* token = nullptr);

  static constexpr const char* k_OPKEY_TIME = "t";
  static constexpr const char* k_OPKEY_BASE = "b";
  static constexpr const char* k_OPKEY_TWIGS = "r1";
  static constexpr const char* k_OPKEY_PEBBLES = "r2";
  static constexpr const char* k_OPKEY_PUTTY = "r3";
  static constexpr const char* k_OPKEY_GOO = "r4";
  static constexpr int k_MAX_RESOURCES = 5;
  static constexpr std::int64_t kIncomeWindow = 172800;  // two days

  struct State {
    int s_logCounter = 10;
    int autobankCalls = 0;  // calls, and the seconds of the last one
    int lastSeconds = 0;
  };
  static State& state() { return GameContext::current().service<State>(); }
  static int& s_logCounter() { return state().s_logCounter; }

  // Reads a received object into the incomes; gives the new start time.
  static std::int64_t updateLoadData(value::Json& raw, ResourceSet& gip, value::Json& processed,
                                     std::int64_t lastProcessed, std::int64_t lastStart);
  // Credits the income of that many seconds.
  static void autobank(int seconds = 10, bool log = false);
  // The object for the save; null where none is sent.
  static value::Json updateSaveData();
  static void setLocalGIP(value::Json& out);
  static value::Json& updateBuildingResources(value::Json& out);
  static std::int64_t lastMapRoom3Time();

  // Income per 10 seconds of one outpost list entry: r1..r4 (its "height" is taken out).
  static value::Json outpostListIncome(value::Json& entry);
};

}  // namespace qf
