// The realm map's base actions: the status and the buttons a base's record gives in the eight
// steps of configure, what a press does (greyed buttons still act), and the attack load with
// its descent statistic, against the game's real message boxes, housing and blockers.
#include "maproom_ashdeep/PlayerHandler.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/WMBASE.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "buildings/HOUSING.hpp"
#include "maproom_ashdeep/BaseObject.hpp"
#include "maproom_ashdeep/DescentMapRoom.hpp"
#include "maproom_ashdeep/MAPROOM_ASHDEEP.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "maproom_ashdeep/MapBasePopup.hpp"
#include "maproom_ashdeep/MapRoom.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "player/Player.hpp"
#include "shell/GLOBAL.hpp"
#include "support/english.hpp"
#include "support/message_boxes.hpp"
#include "ui/Button.hpp"
#include "handler_fixture.hpp"
#include "ui/ui_fixture.hpp"
#include "yard/BASE.hpp"
#include "shell/TimeInText.hpp"

namespace qf::maproom_ashdeep {
namespace {

using Json = value::Json;
using test::english;

// The realm window as its bridge hands it out: closing it is counted.
struct CountingWindow : MapWindow {
  int hidden = 0;
  void Hide() override { ++hidden; }
};

// Drives a PlayerHandler as the map would: served turns a record into a view with real buttons,
// configure fits status and actions to it, and press sends the click. The effects are read back
// from the recorded loads and drafts, the message boxes on the top layer, the window's counter and
// the calls sent to the page. An attack or visit therefore shows up as an entry in loads.
class AshdeepBaseActionsTest : public test::UiTest, protected maptest::BridgeRecorder {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    GLOBAL::setMode("build");
    // The clock is fixed so that the age of a record's "saved" time is exact; the online limit is
    // tested to the second.
    GLOBAL::t() = kNow;
    GLOBAL::_flags() = Json{{"attacking", 1}, {"gamestatsb", 1}};
    BASE::_isProtected() = 0;
    GLOBAL::_local() = false;  // the page hears the statistics
    // The starting point is an empty housing with the descent behind the player. Tests that expect
    // an attack on a player's base to get through must house monsters first.
    house(0);
    passDescent(true);
    test::useEnglish();
    bridge = recordingBridge();
    bridge->MAPROOM._mc = [this] { return window; };
    // Both the record and the open flag are needed, since a handler created with no map open finds
    // no record.
    MapRoom::BRIDGE() = bridge;
    MAPROOM_ASHDEEP::_open() = true;
  }
  void TearDown() override {
    // These statics outlive the test, and the record's window callback captures this fixture, so
    // the record is dropped before the fixture goes away.
    MapRoom::BRIDGE().reset();
    MAPROOM_ASHDEEP::_open() = false;
    UiTest::TearDown();
  }
  // Level 14 counts as past the descent and level 1 as still in it. That decides whether an empty
  // housing stops an attack on a tribe.
  static void passDescent(bool passed) { MAPROOM_DESCENT::SetDescentLevel(passed ? 14 : 1, false); }
  // The roster holds n monsters, as housing last counted them.
  static void house(int n) {
    CREATURELOCKER::Setup();
    // A new player discards the earlier roster, so house(2) after house(0) holds two monsters and
    // not a running total. HousingSpace must follow the additions, because it does the counting.
    // The assertion, if it fails, leaves only this helper and not the calling test.
    GLOBAL::player() = std::make_shared<Player>();
    for (int i = 0; i < n; ++i) GLOBAL::player()->addMonster("C1");
    HOUSING::HousingSpace();
    ASSERT_EQ(HOUSING::_housingUsed().Get() > 0, n > 0);
  }

  // An item with the options panel's four buttons.
  std::shared_ptr<BaseView> served(const Json& item) {
    return maptest::servedOnPanel(panels, BaseObject::create(item));
  }
  // Dispatches the event directly, without asking Enabled, so a greyed button can be pressed as
  // well.
  static void press(const std::shared_ptr<Button>& b) { b->dispatchEvent(Event(events::kClick)); }
  static void clearBoxes() { GLOBAL::_layerTop()->removeChildren(); }
  // The events 87 sent to the page, as [level, name].
  std::vector<Json> descentStats() const {
    std::vector<Json> out;
    for (const Json& call : page->callsTo("callFunc")) {
      // Calls to other page functions are skipped, and the size test comes first so that a short
      // call is not indexed past its end. A call ["kq.recordEvent", ["Attacked", {"st2":
      // "descent", "st3": "4"}]] comes out as ["4", "Attacked"].
      if (call.size() < 2 || call[0] != "kq.recordEvent") continue;
      const Json& event = call[1][1];
      if (event.value("st2", "") == "descent") out.push_back(Json::array({event["st3"], call[1][0]}));
    }
    return out;
  }
  std::shared_ptr<MESSAGE> lastBox() const {
    std::shared_ptr<MESSAGE> box;
    // Later children overwrite earlier matches, so the box highest on the layer wins. Children of
    // other types are passed over, and without a box the result is null.
    for (int i = 0; i < GLOBAL::_layerTop()->numChildren(); ++i)
      if (auto b = std::dynamic_pointer_cast<MESSAGE>(GLOBAL::_layerTop()->getChildAt(i))) box = b;
    return box;
  }

  static constexpr std::int64_t kNow = 100000;
  std::shared_ptr<MapRoomBridge> bridge;
  std::shared_ptr<CountingWindow> window = std::make_shared<CountingWindow>();
  std::vector<std::shared_ptr<MapBasePopup>> panels;
};

// The literal 100000 must stay equal to kNow: base(62, 1) is saved at 99938, which is 62 seconds
// ago on the fixed clock. Entries in "more" overwrite the defaults, so a case names only what
// differs from an ordinary level 20 base.
Json base(std::int64_t savedAgo, int code, Json more = Json::object()) {
  Json item{{"baseid", 41},       {"basename", "Ivo's Pit"}, {"userid", 41}, {"saved", 100000 - savedAgo},
            {"attackpermitted", code}, {"friend", 0},        {"attacksfrom", 0}, {"trucestate", ""},
            {"truceexpire", 0},   {"level", 20},             {"pic", "http://x.example/p.png"}};
  for (const auto& [k, v] : more.items()) item[k] = v;
  return item;
}

// The rows pin which rule wins when several apply. A save within 62 seconds greys the attack even
// with code 1, and two attacks turn a friend hostile. A truce state replaces the vengeance line of
// code 4, yet code 5 keeps its extra line beside the truce. With code 7, remaining truce time
// replaces the under-attack text: 5400 seconds read as 01h 30m.
TEST_F(AshdeepBaseActionsTest, ConfigureGivesTheStatusAndTheButtonsOfEachRecord) {
  const std::string online = "<font color = '#01BA01'>" + english("player_online");
  const std::string offline = "<font color = '#666666'>" + english("player_offline");
  struct Case {
    const char* name;
    Json item;
    std::string status;
    std::string relation;
    const char* relationColor;
    std::string extra;
    const char* extraColor;
    // The view flag is checked on helpBtn, which configure labels as the view button.
    bool attack, view;
  } cases[] = {
      {"saved exactly 62 s ago: online", base(62, 1), online, "Unknown", "#000000", "", "#000000", false, true},
      {"saved 63 s ago", base(63, 1), offline, "Unknown", "#000000", "", "#000000", true, true},
      {"a friend", base(600, 1, {{"friend", 1}}), offline, english("map_status_friends"), "#0000FF", "", "#000000",
       true, true},
      {"a friend who attacked twice", base(600, 1, {{"friend", 1}, {"attacksfrom", 2}}), offline,
       english("map_status_hostile"), "#990000", "", "#000000", true, true},
      {"a truce asked", base(600, 1, {{"trucestate", "requested"}}), offline, english("map_status_trequested"),
       "#0000FF", "", "#000000", true, true},
      {"a truce agreed", base(600, 1, {{"trucestate", "accepted"}}), offline, english("map_status_tactive"),
       "#00FF00", "", "#000000", false, true},
      {"a truce refused", base(600, 1, {{"trucestate", "rejected"}}), offline, english("map_status_trejected"),
       "#CC0000", "", "#000000", true, true},
      {"an unknown truce state", base(600, 3, {{"trucestate", "pending"}}), offline, "Unknown", "#000000", "",
       "#000000", true, true},
      {"code 3", base(600, 3), offline, "Unknown", "#000000", english("map_status_level"), "#000000", false, true},
      {"code 4", base(600, 4, {{"retaliatecount", 2}}), offline, "Unknown", "#000000",
       english("map_status_vengeance", {{"v1", "2"}}), "#FF0000", true, true},
      {"code 4 with a truce state", base(600, 4, {{"trucestate", "rejected"}}), offline,
       english("map_status_trejected"), "#CC0000", "", "#000000", true, true},
      {"code 5 with a truce state", base(600, 5, {{"trucestate", "requested"}}), offline,
       english("map_status_trequested"), "#0000FF", english("map_status_dp"), "#000000", false, true},
      {"code 6", base(600, 6), offline, "Unknown", "#000000", english("map_status_sp"), "#000000", false, true},
      {"code 7", base(600, 7), offline, "Unknown", "#000000", english("map_status_underattack"), "#FF0000", false,
       false},
      {"code 7 with 90 minutes of truce left", base(600, 7, {{"truceexpire", 5400}}), offline, "Unknown", "#000000",
       english("map_status_timeremain", {{"v1", "01h 30m "}}), "#000000", false, false},
      {"code 8: no meaning", base(600, 8), offline, "Unknown", "#000000", "", "#000000", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto view = served(c.item);
    auto handler = PlayerHandler::create();
    // One call does both jobs: the texts and colours come back in the result, while the buttons
    // are changed on the view itself.
    const BaseStatus s = handler->configure(view);
    EXPECT_EQ(s.status, c.status);
    EXPECT_EQ(s.relation, c.relation);
    EXPECT_EQ(s.relationColor, c.relationColor);
    EXPECT_EQ(s.extraStatus, c.extra);
    EXPECT_EQ(s.extraStatusColor, c.extraColor);
    EXPECT_EQ(view->attackBtn->Enabled(), c.attack);
    EXPECT_EQ(view->helpBtn->Enabled(), c.view);
    EXPECT_FALSE(view->truceBtn->Enabled()) << "the realm's truce button is always greyed";
    EXPECT_EQ(view->helpBtn->labelKey(), "map_view_btn");
    EXPECT_EQ(view->attackBtn->labelKey(), "map_attack_btn");
    EXPECT_EQ(view->helpBtn->labelField()->text(), english("map_view_btn"));
    EXPECT_EQ(view->attackBtn->labelField()->text(), english("map_attack_btn"));
  }
}

TEST_F(AshdeepBaseActionsTest, APressOfAttackSaysEachCodesTextAndConfirmsOnlyTheAllowedOnes) {
  // Without monsters an allowed attack on a player's base would stop at the no-monsters message,
  // and the confirmation rows would never see their own text.
  house(3);
  struct Case {
    const char* name;
    Json item;
    std::int64_t protectedFor;
    std::string text;
    bool confirms;
  } cases[] = {
      {"online", base(62, 1), 0, english("map_msg_ownerinyard", {{"v1", "Ivo"}}), false},
      {"code 1", base(600, 1), 0, english("map_msg_attackconfirm", {{"v1", "Ivo"}}), true},
      {"code 1 on a friend", base(600, 1, {{"friend", 1}}), 0, english("map_msg_attackfriend", {{"v1", "Ivo"}}),
       true},
      {"code 1 while protected", base(600, 1), 7200,
       english("map_msg_protection", {{"v1", ToTimeInText(7200, false, false)}}), true},
      {"code 2", base(600, 2), 0, english("map_msg_higherlevelconfirm", {{"v1", "Ivo"}}), true},
      {"code 3", base(600, 3), 0, english("map_msg_leveltoolow"), false},
      {"code 4", base(600, 4), 0, english("map_msg_vengeance"), true},
      {"code 5", base(600, 5), 0, english("map_msg_dp", {{"v1", "Ivo"}}), false},
      {"code 6", base(600, 6), 0, english("map_msg_sp", {{"v1", "Ivo"}}), false},
      {"code 7: names shown as text", base(600, 7, {{"attacker", "<i>Pike</i>"}}), 0,
       english("map_msg_inprogress", {{"v1", "Ivo"}, {"v2", "<i>Pike</i>"}}), false},
      {"code 9", base(600, 9), 0, english("map_msg_truceactive", {{"v1", "Ivo"}}), false},
      {"code 8: a box without text", base(600, 8), 0, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Boxes and loads pile up across rows, and the checks below compare whole lists, so both are
    // emptied first.
    clearBoxes();
    loads.clear();
    // Protection is held as an end time, not a duration: 7200 seconds become 107200, and the
    // message is expected to show the 7200 left. Zero means no protection.
    BASE::_isProtected() = c.protectedFor ? kNow + c.protectedFor : 0;
    auto view = served(c.item);
    auto handler = PlayerHandler::create();
    handler->configure(view);
    press(view->attackBtn);
    // The message names the owner by the part of the base name before 's, so "Ivo's Pit" gives
    // "Ivo".
    ASSERT_EQ(test::messageBoxTexts(), std::vector<std::string>{c.text});
    const auto box = lastBox();
    // Refusals and confirmations use the same kind of box; what tells them apart is whether its
    // action button is visible.
    EXPECT_EQ(box->bAction()->visible(), c.confirms);
    if (c.confirms) {
      EXPECT_TRUE(loads.empty()) << "nothing loads before the confirmation";
      EXPECT_EQ(box->bAction()->label(), english("map_attack_btn2"));
      box->bAction()->dispatchEvent(Event(events::kClick));
      // Exactly one load may follow the confirmation. Its mode is "iattack" because the record has
      // no "wm" entry; a tribe's base gets "iwmattack".
      ASSERT_EQ(loads.size(), 1u);
      EXPECT_EQ(loads[0].mode, "iattack");
      EXPECT_EQ(loads[0].baseid, 41);
      EXPECT_EQ(loads[0].type, 2);
    } else {
      EXPECT_TRUE(loads.empty());
    }
  }
}

TEST_F(AshdeepBaseActionsTest, AttacksSwitchedOffOrNothingHousedAreRefusedAfterTheOwnersPresence) {
  auto view = served(base(600, 1));
  auto handler = PlayerHandler::create();
  handler->configure(view);
  press(view->attackBtn);
  EXPECT_EQ(test::messageBoxTexts(), std::vector<std::string>{english("ashmap_msg_nomonsters")})
      << "an empty housing";

  clearBoxes();
  house(2);
  GLOBAL::_flags()["attacking"] = 0;
  // The view is not configured again after the housing and the flag change, so the new answer
  // shows that both are read at the time of the press.
  press(view->attackBtn);
  EXPECT_EQ(test::messageBoxTexts(), std::vector<std::string>{english("map_msg_attackingdisabled")});

  clearBoxes();
  // Attacks are still switched off here, so the owner's message can appear only if presence is
  // tested before the flag.
  auto online = served(base(10, 1));
  handler->configure(online);
  press(online->attackBtn);
  EXPECT_EQ(test::messageBoxTexts(), std::vector<std::string>{english("map_msg_ownerinyard", {{"v1", "Ivo"}})})
      << "the owner's presence comes first";
  EXPECT_TRUE(loads.empty());
}

TEST_F(AshdeepBaseActionsTest, GreyedButtonsStillActAndAReconfigureDoesNotDoubleTheActions) {
  auto view = served(base(600, 7));
  auto handler = PlayerHandler::create();
  handler->configure(view);
  // A second configure on the same view has to replace the button actions. If they were added
  // again, one press would load the base twice.
  handler->configure(view);
  ASSERT_FALSE(view->helpBtn->Enabled());
  press(view->helpBtn);
  ASSERT_EQ(loads.size(), 1u) << "one visit, not two";
  EXPECT_EQ(loads[0].mode, "iview");
  EXPECT_EQ(loads[0].type, 2);
  EXPECT_EQ(window->hidden, 1);

  press(view->truceBtn);
  EXPECT_EQ(test::messageBoxTexts(), std::vector<std::string>{english("msg_ashdeeptruce")});
  clearBoxes();
  auto truce = served(base(600, 1, {{"trucestate", "requested"}}));
  // The same handler moves on to another view here, so the truce button's answer must come from
  // the record configured last.
  handler->configure(truce);
  press(truce->truceBtn);
  EXPECT_TRUE(test::messageBoxTexts().empty()) << "with a truce state the truce button does nothing";

  // The view button, once greyed, stays so when the record no longer asks for it.
  view->data = BaseObject::create(base(600, 1));
  handler->configure(view);
  EXPECT_FALSE(view->helpBtn->Enabled());
  EXPECT_TRUE(view->attackBtn->Enabled()) << "the attack follows the record";
}

TEST_F(AshdeepBaseActionsTest, AMessageOpensTheComposeWindowForTheOwnerOverABlocker) {
  auto view = served(base(600, 1, {{"basename", "<b>Ivo</b>'s Pit"}, {"userid", 9001}}));
  auto handler = PlayerHandler::create();
  handler->configure(view);
  // The count is taken beforehand because only the one blocker added by the compose window
  // matters, not how many exist already.
  const auto blockers = GLOBAL::_blockerList().size();
  press(view->msgBtn);
  ASSERT_EQ(drafts.size(), 1u);
  // The numeric id 9001 reaches the draft as text, and the name keeps its markup untouched, cut
  // only at the 's.
  EXPECT_EQ(drafts[0].userid, "9001");
  EXPECT_EQ(drafts[0].firstName, "<b>Ivo</b>");
  EXPECT_EQ(drafts[0].lastName, "");
  EXPECT_EQ(drafts[0].pic, "http://x.example/p.png");
  EXPECT_EQ(drafts[0].requestType, "message");
  EXPECT_EQ(drafts[0].body, "");
  EXPECT_EQ(GLOBAL::_blockerList().size(), blockers + 1);
  EXPECT_EQ(GLOBAL::_layerWindows()->numChildren() > 0, true);
}

TEST_F(AshdeepBaseActionsTest, ATribeOrDescentBaseIsAttackedAtOnceWithForcesAndReportedDuringTheDescent) {
  // The record has no saved time, permission code or truce fields, so configure must cope with
  // their absence; "wm" marks it as a wild-monster base.
  const Json tribe{{"baseid", 203}, {"wm", 1}, {"basename", "Zoviza"}, {"level", 4}, {"type", 7}};
  struct Case {
    const char* name;
    bool passed;
    int housed;
    std::vector<std::string> boxes;
    bool loads;
    std::vector<Json> stats;
  } cases[] = {
      {"in the descent, empty housing", false, 0, {}, true, {Json::array({"4", "Attacked"})}},
      {"after it, monsters housed", true, 5, {}, true, {}},
      {"after it, empty housing", true, 0, {english("ashmap_msg_nomonsters")}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearBoxes();
    loads.clear();
    // descentStats reads each call the page has recorded, so a report from an earlier row would
    // otherwise be counted again.
    page->clearCalls();
    window->hidden = 0;
    // Set to 0 so that the 7 expected after the press must come from this record's "type".
    WMBASE::_type() = 0;
    passDescent(c.passed);
    house(c.housed);
    auto view = served(tribe);
    auto handler = PlayerHandler::create();
    handler->configure(view);
    EXPECT_TRUE(view->attackBtn->Enabled());
    EXPECT_TRUE(view->helpBtn->Enabled());
    press(view->attackBtn);
    EXPECT_EQ(test::messageBoxTexts(), c.boxes);
    // No box was confirmed on the way: unlike a player's base, a tribe is loaded by the press
    // itself.
    ASSERT_EQ(loads.size(), c.loads ? 1u : 0u);
    if (c.loads) {
      EXPECT_EQ(loads[0].mode, "iwmattack");
      EXPECT_EQ(loads[0].baseid, 203);
      EXPECT_EQ(loads[0].type, 2);
      EXPECT_EQ(WMBASE::_type(), 7);
      EXPECT_EQ(window->hidden, 1);
    }
    // The level is reported as text, "4" for this record, and only during the descent; after it an
    // attack loads without a report.
    EXPECT_EQ(descentStats(), c.stats);
  }
  // A visit to a tribe's base is a wild-monster view.
  loads.clear();
  auto view = served(tribe);
  auto handler = PlayerHandler::create();
  handler->configure(view);
  press(view->helpBtn);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].mode, "iwmview");
}

TEST_F(AshdeepBaseActionsTest, AnAttackAsksForTheFirstGenerationWhichTheThirdKeeps) {
  house(1);
  struct Case {
    bool onHexMap;
    int version;
  } cases[] = {{false, 1}, {true, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.onHexMap);
    MapRoomManager& manager = MapRoomManager::instance();
    manager.currentIsMapRoom3 = c.onHexMap;
    // Starting from 2 makes the first row meaningful, as the expected 1 can only come from the
    // attack. The hex map row is then raised to 3, which the attack must leave alone.
    manager.setMapRoomVersion(2);
    if (c.onHexMap) manager.setMapRoomVersion(3);
    auto handler = PlayerHandler::create();
    handler->configure(served(base(600, 1)));
    // Called directly with base id and mode, which skips the checks and the confirmation box that
    // a press would go through.
    handler->onAttackB(41, "iattack");
    EXPECT_EQ(manager.mapRoomVersion(), c.version);
  }
}

TEST_F(AshdeepBaseActionsTest, AHandlerKeepsTheRecordItFoundAfterTheWindowDropsItsOwn) {
  auto handler = PlayerHandler::create();
  EXPECT_EQ(handler->bridge(), bridge);
  // The handler took its record on creation and shares ownership of it, so dropping the static
  // does not end it. The visit below still loads through that record, while a handler created now
  // finds none.
  MapRoom::BRIDGE().reset();
  MAPROOM_ASHDEEP::_open() = false;
  auto view = served(base(600, 1));
  handler->configure(view);
  press(view->helpBtn);
  EXPECT_EQ(loads.size(), 1u);
  EXPECT_FALSE(PlayerHandler::create()->bridge()) << "no map open, no record";
}

TEST_F(AshdeepBaseActionsTest, WhileTheDescentMapIsOpenItsWindowsRecordIsTaken) {
  auto descent = std::make_shared<MapRoomBridge>();
  // The descent's record is looked for first when its map is open, even though the realm's flag
  // and record from SetUp are still in place.
  DescentMapRoom::BRIDGE() = descent;
  MAPROOM_DESCENT::_open() = true;
  EXPECT_EQ(PlayerHandler::create()->bridge(), descent);
  // The open flag stays true, so this separates the two conditions: without a record of its own,
  // an open descent map falls back to the realm's.
  DescentMapRoom::BRIDGE().reset();
  EXPECT_EQ(PlayerHandler::create()->bridge(), bridge) << "a descent window without a record: the realm's";
  // TearDown resets only the realm map's statics, so the descent flag has to be cleared here or
  // later tests would find that map open.
  MAPROOM_DESCENT::_open() = false;
}

}  // namespace
}  // namespace qf::maproom_ashdeep
