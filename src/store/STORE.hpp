#pragma once
// The store, as far as the yard view needs it so far: the player's owned items by code.
// A record is present while the item is owned ("BST": the build-speed boost is running).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/value.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf {

class STOREPOPUP;

class STORE {
 public:
  STORE() = delete;
  struct State {
    value::Json storeData = value::Json::object();
    value::Json inventory = value::Json::object();  // item code -> count
    value::Json storeItems = value::Json::object();  // items the store sells, by code
    std::vector<std::string> creditPurchases, creditUpdates;  // page texts handed over
    bool open = false;                  // the store window is open
    bool streamline = false;            // the quick speed-up offer is showing
    std::vector<std::string> speedUps;  // SpeedUp items asked for, until the window exists
    // Store windows asked for, until the window exists: tab, page or scroll position, and
    // the custom page's item codes.
    struct Opened {
      int tab = 1;
      double page = 1;
      std::vector<std::string> codes;
    };
    std::vector<Opened> opened;
    std::shared_ptr<STOREPOPUP> mc;  // the store window while it is open
  };
  static State& state() { return GameContext::current().service<State>(); }
  // Owned items by code, each {"q": times bought, "s": start, "e": end}.
  static value::Json& _storeData() { return GameContext::current().service<State>().storeData; }
  // Page callback "fbcBuyItem": the page's answer to a Radud purchase; the wait box goes.
  static void SocialCreditPurchaseB(const std::string& text) {
    GameContext::current().service<State>().creditPurchases.push_back(text);
    GLOBAL::WaitHide();
  }
  // Page callback "updateCredits".
  static void updateCredits(const std::string& text) {
    GameContext::current().service<State>().creditUpdates.push_back(text);
  }
  // Recomputes the store effects and the yard size from the owned items at the game clock.
  static void ProcessPurchases() { CallTrace::note("STORE.ProcessPurchases"); }
  static value::Json& _inventory() { return GameContext::current().service<State>().inventory; }
  // The inventory as the JSON text the yard save sends.
  static std::string InventoryExport() { return _inventory().dump(); }
  // The owned-item record of a code ({"q": times bought, ...}), or none.
  static std::optional<value::Json> CheckUpgrade(const std::string& code) {
    if (!owns(code)) return std::nullopt;
    return _storeData()[code];
  }
  // Radud price of finishing the seconds at once: free up to 300 (unless freeShort is false),
  // then the smaller of 20 per hour (rounded up) and the whole part of sqrt(seconds x 0.8).
  static std::int64_t GetTimeCost(double seconds, bool freeShort = true) {
    if (!(seconds > (freeShort ? 300 : 0))) return 0;
    return static_cast<std::int64_t>(
        std::min(std::ceil(seconds * 20 / 3600), std::trunc(std::sqrt(seconds * 0.8))));
  }
  // Radud price of a cost set {"time", "r1".."r4"} bought at once: the time's price (a
  // missing time counts as 0) and ceil(sqrt(sum of r1..r4 / 2) ^ 0.75).
  static std::int64_t GetInstantBuyCost(const value::Json& costs) {
    double sum = 0;
    for (const char* r : {"r1", "r2", "r3", "r4"})
      if (costs.contains(r)) sum += value::toNumber(costs[r]);
    const double time = costs.contains("time") ? value::toNumber(costs["time"]) : 0;
    return GetTimeCost(time) + static_cast<std::int64_t>(std::ceil(std::pow(std::sqrt(sum / 2), 0.75)));
  }
  // Radud price of a resource amount: ceil(sqrt(total / 2) ^ 0.75).
  static std::int64_t GetRadudCostFromTotalResources(double total) {
    return static_cast<std::int64_t>(std::ceil(std::pow(std::sqrt(total / 2), 0.75)));
  }
  // The items the store sells, by code ("BUILDING" + type for a building sold for Radud).
  static value::Json& _storeItems() { return GameContext::current().service<State>().storeItems; }
  static bool sells(const std::string& code) { return _storeItems().is_object() && _storeItems().contains(code); }
  static bool& _open() { return GameContext::current().service<State>().open; }
  // The quick speed-up offer on show; a flag until that offer is built.
  static bool& _streamline() { return GameContext::current().service<State>().streamline; }
  static const std::shared_ptr<STOREPOPUP>& _mc() { return state().mc; }
  // Closes the store window (its close control, a raid on the own yard starting).
  static void Hide();
  // Offers the speed-up item for the selected building's job: the store opens on its
  // speed-up tab (the offers themselves are still to come).
  static void SpeedUp(const std::string& item);
  // The click handler that opens the store at a tab and page, only in build mode; a main yard
  // without a store building gets "str_notbuilt" instead.
  static std::function<void()> Show(int tab = 1, double page = 1) {
    return [tab, page] { open(tab, page, {}); };
  }
  // Opens the store on a tab at a page or scroll position (0 to 1), with a custom page of
  // exactly the given items when there are any.
  static void ShowB(int tab, double page = 0, const std::vector<std::string>& codes = {}) { open(tab, page, codes); }
  // Buys an item at the first price of its list: "SP4" finishes the selected building's job.
  static void BuyB(const std::string& code);
  static bool owns(const std::string& code) {
    const value::Json& d = _storeData();
    return d.is_object() && d.contains(code);
  }

 private:
  static void open(int tab, double page, const std::vector<std::string>& codes);
};

}  // namespace qf
