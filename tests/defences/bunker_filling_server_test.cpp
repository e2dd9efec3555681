// The bunker's filling window against the devserver, on its developed yard: opened from the
// bunker's panel, a monster moved from housing and two bought are in the bunker's record after
// a save and a reload, and the server prices a bunker purchase from what the save adds to the
// bunkers, whatever price the save names.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "buildings/BUILDING22.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "buildings/MONSTERBUNKER.hpp"
#include "hud/developed_own_yard_fixture.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "windows/BUILDINGINFO.hpp"
#include "windows/MONSTERBUNKERPOPUP.hpp"

namespace qf {
namespace {

using Json = value::Json;

class BunkerFillingServerTest : public test::DevelopedOwnYardTest {
 protected:
  BunkerFillingServerTest() : DevelopedOwnYardTest(1000) {}

  static BUILDING22* yardBunker() {
    const auto bunkers = InstanceManager::getInstancesByClass<BUILDING22>();
    return bunkers.empty() ? nullptr : bunkers.front();
  }
  static std::string bunkerKey(const Json& yard) {
    for (const auto& [key, b] : yard["buildingdata"].items())
      if (b["t"] == 22) return key;
    return "";
  }
  static std::int64_t heldIn(const Json& yard, const std::string& kind) {
    const Json& m = yard["buildingdata"][bunkerKey(yard)].value("m", Json::object());
    return m.contains(kind) ? m[kind].get<std::int64_t>() : 0;
  }
  // Opens the bunker's window the way the player does: select it, press its panel button.
  static std::shared_ptr<MONSTERBUNKERPOPUP> pressOpen(BUILDING22& bunker) {
    GLOBAL::_selectedBuilding() = &bunker;
    const auto buttons = BUILDINGINFO::contextButtons(bunker);
    const auto open = std::find_if(buttons.begin(), buttons.end(),
                                   [](const BUILDINGINFO::ContextButton& c) { return c.label == "btn_openbunker"; });
    if (open == buttons.end()) return nullptr;
    open->action();
    return MONSTERBUNKER::_mc();
  }
};

TEST_F(BunkerFillingServerTest, WhatMovesAndWhatIsBoughtIsInTheBunkersRecordAfterASaveAndAReload) {
  open();
  BUILDING22* bunker = yardBunker();
  ASSERT_NE(bunker, nullptr) << "the developed yard has a monster bunker";
  auto w = pressOpen(*bunker);
  ASSERT_TRUE(w);
  ASSERT_FALSE(w->leftRows().empty()) << "the yard's housed monsters are offered";

  // One monster from housing.
  const std::string kind = w->leftRows().front()->name();
  const std::int64_t had = bunker->numMonsters(kind);
  const int housedBefore = GLOBAL::player()->monsterListByID(kind)->numHousedCreeps();
  w->SelectAdd(kind);
  w->Transfer();
  EXPECT_EQ(bunker->numMonsters(kind), had + 1);
  saveNow();
  EXPECT_EQ(heldIn(storedYard(), kind), had + 1);
  EXPECT_EQ(storedYard()["credits"], 1000) << "moving from housing costs no Radud";

  // Room for two dives, then buy them.
  for (int i = 0; i < 200 && !w->rightRows().empty(); ++i) w->BunkerJuiceById(w->rightRows().front()->name());
  ASSERT_TRUE(w->rightRows().empty());
  CREATURELOCKER::_lockerData()["C12"] = Json{{"t", 2}};
  w->Switch("special");
  w->SelectAdd("C12");
  w->SelectAdd("C12");
  ASSERT_EQ(w->_selected["C12"], 2);
  w->Transfer();
  settle();
  const Json after = storedYard();
  EXPECT_EQ(after["purchases"].back(), Json::array({"BUNK", 130}));
  EXPECT_EQ(after["credits"], 1000 - 130);
  EXPECT_EQ(heldIn(after, "C12"), 2);
  EXPECT_EQ(heldIn(after, kind), 0);
  MONSTERBUNKER::Hide();

  open();
  ASSERT_NE(yardBunker(), nullptr);
  EXPECT_EQ(yardBunker()->numMonsters("C12"), 2) << "the reload holds what was bought";
  EXPECT_EQ(GLOBAL::player()->monsterListByID(kind)->numHousedCreeps(), housedBefore - 1);
}

// A save names its own price; the server charges the store's price of what the save adds to
// the bunkers and did not take from housing.
TEST_F(BunkerFillingServerTest, TheServerPricesABunkerPurchaseFromTheCountsTheSaveAdds) {
  const Json yard = storedYard();
  const std::string key = bunkerKey(yard);
  ASSERT_FALSE(key.empty());
  const Json housed = yard["monsters"]["housed"];
  ASSERT_FALSE(housed.empty());
  const std::string fromHousing = housed.begin().key();

  struct Case {
    const char* what;
    Json add;            // kind -> count added to the bunker
    Json housedChange;   // kind -> change of the housed count
    std::int64_t named;  // the price the save names
    std::int64_t price;  // what the server charges
  };
  const Case cases[] = {
      {"two dives named at 1", Json{{"C12", 2}}, Json::object(), 1, 130},
      {"a purchase the save shows nothing for", Json::object(), Json::object(), 500, 0},
      {"a monster that left housing", Json{{fromHousing, 1}}, Json{{fromHousing, -1}}, 40, 0},
      {"an unpriced kind", Json{{"C14", 3}}, Json::object(), 9, 0},
  };
  std::int64_t saveId =
      yard.contains("basesaveid") && yard["basesaveid"].is_number() ? yard["basesaveid"].get<std::int64_t>() : 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Json before = storedYard();
    Json buildings = before["buildingdata"];
    Json& m = buildings[key]["m"];
    if (!m.is_object()) m = Json::object();
    for (const auto& [kind, n] : c.add.items())
      m[kind] = (m.contains(kind) ? m[kind].get<std::int64_t>() : 0) + n.get<std::int64_t>();
    Json monsters = before["monsters"];
    for (const auto& [kind, n] : c.housedChange.items())
      monsters["housed"][kind] = monsters["housed"][kind].get<std::int64_t>() + n.get<std::int64_t>();
    const std::int64_t credits = before["credits"].get<std::int64_t>();
    const Json reply = post("baseid=0&basesaveid=" + std::to_string(saveId) + "&purchase=" +
                            net::urlEncode(json::encode(Json::array({"BUNK", c.named}))) +
                            "&buildingdata=" + net::urlEncode(json::encode(buildings)) +
                            "&monsters=" + net::urlEncode(json::encode(monsters)));
    saveId = reply["basesaveid"].get<std::int64_t>();
    EXPECT_EQ(storedYard()["credits"], credits - c.price);
  }
}

}  // namespace
}  // namespace qf
