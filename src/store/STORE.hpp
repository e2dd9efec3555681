#pragma once
// The Radud store: the server's item table, the player's owned-item records and inventory,
// the layout of the store window's tabs, the prices that follow the yard, and buying.
// An owned record is present while the item is owned ("BST": the build-speed boost is running).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/value.hpp"
#include "platform/display/event.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/debug/CallTrace.hpp"
#include "shell/utils/SecNum.hpp"
#include "store/RadudPrices.hpp"
#include "ui/ScrollSet.hpp"

namespace qf {

class STOREPOPUP;

class STORE {
 public:
  STORE() = delete;
  // Four tabs, each a list of pages, each page the item codes in display order.
  using Grouping = std::array<std::vector<std::vector<std::string>>, 4>;
  // What the monsters' overdrive buffs were last refreshed from: the monster ids handed out
  // and living, then each overdrive's yard and attacker end with whether it runs.
  using BuffInputs = std::array<std::int64_t, 14>;
  struct State {
    value::Json storeData = value::Json::object();
    std::map<std::string, SecNum> inventory;         // item code -> count held
    value::Json storeItems = value::Json::object();  // items the store sells, by code
    Grouping grouping;
    int repairCount = 0;  // buildings repairing at the last re-pricing
    BuffInputs buffInputs{};
    bool open = false;                  // the store window is open
    bool tutorialBlock = false;         // the tutorial holds the window open
    int tab = 0;                        // the tab shown, 0 while closed
    double page = 0;                    // the page value last asked for
    std::optional<std::vector<std::string>> customPage;  // a list shown instead of a tab
    DisplayObjectContainerPtr items;    // the rows of the current list
    std::shared_ptr<ScrollSet> scroller;
    bool scrollUpdate = true;           // the last redraw changed the tab
    bool scrollPosUpdate = false;       // the last redraw changed the page value
    DisplayObjectContainerPtr merchMC;  // holder of the ad tab's picture
    std::string socialPurchaseItemCode;  // the page-paid item whose payment the page handles
    bool socialPurchaseWaiting = false;  // until the page answers it
    bool streamline = false;            // the quick speed-up offer is showing
    // What the window was asked to open on, for checks: the speed-up entry's codes, and each
    // opening that passed the store's refusals (tab, page value, custom list).
    std::vector<std::string> speedUps;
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
  // Page callback "fbcBuyItem": the page's answer to a page-paid purchase; {"success": 1}
  // completes it. The wait box goes either way.
  static void SocialCreditPurchaseB(const std::string& text);
  // Page callback "updateCredits": the page's signed Radud balance, {"error", "credits"}.
  static void updateCredits(const std::string& text);
  // Recomputes the store effects and the yard size from the owned items at the game clock.
  static void ProcessPurchases();
  static std::map<std::string, SecNum>& _storeInventory() { return state().inventory; }
  static Grouping& _grouping() { return state().grouping; }
  static int _repairCount() { return state().repairCount; }
  // A yard load's three tables. Without an item table or owned records the store stays
  // empty; else the items are re-priced and the owned items applied.
  static void Data(const value::Json& items, const value::Json& owned, const value::Json& inventory = nullptr);
  // The inventory as the JSON text the yard save sends, {} when empty.
  static std::string InventoryExport();
  // The inventory key of a code: a speed-up is counted under its first three characters.
  static std::string InventoryKey(const std::string& code);
  static std::int64_t GetInventory(const std::string& code);
  // Adds one to the held count of an item a tab of the current layout lists (the code as
  // given, not its key), then refreshes the window and saves; other codes are ignored.
  static void AddInventory(const std::string& code);
  // True when a tab page of the current layout lists the code.
  static bool offered(const std::string& code);
  // Re-prices the items that follow the yard and rebuilds the layout.
  static void Variables();
  // Healing every damaged monster at once: each roster kind's part, then (outside the realm's
  // yards) each bunker's.
  static std::int64_t GetHealAllRadudCost();
  // The owned-item record of a code ({"q": times bought, ...}), or none.
  static std::optional<value::Json> CheckUpgrade(const std::string& code) {
    if (!owns(code)) return std::nullopt;
    return _storeData()[code];
  }
  // Radud price of finishing the seconds at once (free up to 300 unless freeShort is false).
  static std::int64_t GetTimeCost(double seconds, bool freeShort = true) { return radud::timeCost(seconds, freeShort); }
  // Radud price of a resource amount.
  static std::int64_t GetRadudCostFromTotalResources(double total) { return radud::resourceCost(total); }
  // Radud price of several amounts, taken as their sum.
  static std::int64_t GetResourceCost(std::initializer_list<double> amounts) { return radud::resourceCost(amounts); }
  // Radud price of a cost set {"time", "r1".."r4"} bought at once (a missing time counts 0).
  static std::int64_t GetInstantBuyCost(const value::Json& costs) {
    auto at = [&](const char* k) { return costs.contains(k) ? value::toNumber(costs[k]) : 0.0; };
    return radud::instantBuyCost(at("time"), {at("r1"), at("r2"), at("r3"), at("r4")});
  }
  // The items the store sells, by code ("BUILDING" + type for a building sold for Radud).
  static value::Json& _storeItems() { return GameContext::current().service<State>().storeItems; }
  static bool sells(const std::string& code) { return _storeItems().is_object() && _storeItems().contains(code); }
  // The store window opens in this yard: away from the main yard always, in it once a general
  // store stands (else it answers "Build a store first!").
  static bool reachable();
  static bool& _open() { return GameContext::current().service<State>().open; }
  // Open, and its window still on the current screen layers: a yard load that took the window
  // away clears the flag.
  static bool shown();
  // The quick speed-up offer on show; a flag until that offer is built.
  static bool& _streamline() { return GameContext::current().service<State>().streamline; }
  static const std::shared_ptr<STOREPOPUP>& _mc() { return state().mc; }
  // Closes the store window (its close control, a raid on the own yard starting); the
  // speed-up lesson keeps it open until its purchase.
  static void Hide(Event* event = nullptr);
  // Opens the speed-up page ("SP4"), repair-all ("FIX") or heal-all ("HAMS").
  static void SpeedUp(const std::string& code);
  // The click handler that opens the store at a tab and page value.
  static std::function<void()> Show(int tab = 1, double page = 1, std::vector<std::string> customItems = {},
                                    bool force = false) {
    return [=] { ShowB(tab, page, customItems, force); };
  }
  // Opens the window, or switches the open one, on a tab or on a custom list of codes;
  // force lets a damaged store building open it.
  static void ShowB(int tab, double page = 0, const std::vector<std::string>& customItems = {}, bool force = false);
  // A tab button's click: drops the custom list, redraws on the tab and scrolls to the top.
  static std::function<void(Event*)> SwitchClick(int tab, double page, bool click = false);
  // Redraws the window on a tab, or on the custom list while one is set.
  static void Switch(int tab, double page, const std::optional<std::vector<std::string>>& customItems = std::nullopt,
                     bool click = false);
  // Rewrites the balance and redraws the current tab and page while the window is open.
  static void Update();
  static const std::optional<std::vector<std::string>>& _customPage() { return state().customPage; }
  static const DisplayObjectContainerPtr& _items() { return state().items; }
  static const std::shared_ptr<ScrollSet>& _scroller() { return state().scroller; }
  static bool _scrollUpdate() { return state().scrollUpdate; }
  static bool _scrollPosUpdate() { return state().scrollPosUpdate; }
  // The ad tab's picture: placed, taken away, and its click.
  static void MerchAdd();
  static void MerchClear();
  static void MerchClick(Event* event = nullptr);
  static const DisplayObjectContainerPtr& _merchMC() { return state().merchMC; }
  // The click handler of an item's buy button: pays from the inventory or the Radud balance,
  // or opens the page purchase or the not-enough-Radud window.
  static std::function<void(Event*)> Buy(const std::string& code);
  // Completes a purchase whose payment is settled: charges the Radud (unless page-paid or
  // from the inventory), applies and records the item and hands it to the next save.
  static void BuyB(const std::string& code, bool fromInventory = false);
  // The thank-you window with its feed post, or a short message (after the tutorial).
  static void BuyC(const std::string& code, std::int64_t price);
  static bool& m_tutorialBlock() { return state().tutorialBlock; }
  static int& _tab() { return state().tab; }
  static double& _page() { return state().page; }
  // A page-paid item is paid through the hosting page, behind the wait box; a second one
  // waits until the page has answered the first.
  static void SocialCreditPurchase(const std::string& code);
  static const std::string& _socialPurchaseItemCode() { return state().socialPurchaseItemCode; }
  static bool owns(const std::string& code) {
    const value::Json& d = _storeData();
    return d.is_object() && d.contains(code);
  }

 private:
  static void rebuildLayout();
  static void drawRows(const std::vector<std::string>& codes);
};

}  // namespace qf
