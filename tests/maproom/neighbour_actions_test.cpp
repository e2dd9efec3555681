// The neighbour map's base actions: the status and the four buttons a yard's record gives, and
// what a press does, against the game's real message boxes, flinger, housing and tutorial.
#include "maproom/PlayerHandler.hpp"

#include <gtest/gtest.h>

#include "handler_fixture.hpp"
#include "ready_to_attack.hpp"

#include <memory>
#include <string>
#include <vector>

#include "ai/WMBASE.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/BuildingClasses.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "maproom/MapRoom.hpp"
#include "maproom/MapRoomBridge.hpp"
#include "maproom/views/MapBasePopup.hpp"
#include "player/Player.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/GLOBAL.hpp"
#include "support/english.hpp"
#include "support/message_boxes.hpp"
#include "ui/Button.hpp"
#include "ui/ui_fixture.hpp"
#include "yard/BASE.hpp"

namespace qf::maproom {
namespace {

using Json = value::Json;
using test::english;

// Feeds yard and tribe records to a PlayerHandler and checks both the status it returns and the
// buttons it sets up on the view. A test builds a record, puts its panel on the stage with
// served(), calls configure(), then clicks through the stage's hit test. A refusal or a question
// turns up as a message box on the top layer, while a load or a compose draft ends up with the
// recording bridge. The clock, the tutorial stage, the flinger and the bridge are global state, so
// SetUp gives them known values and the tests that change them rely on the order of their steps.
class NeighbourActionsTest : public test::UiTest, protected maptest::BridgeRecorder {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    GLOBAL::SetBuildingProps();
    GLOBAL::setMode("build");
    GLOBAL::t() = kNow;
    GLOBAL::_flags() = Json{{"attacking", 1}};
    BASE::_isProtected() = 0;
    // Well past 109 to 111, the stages around which a tribe's view button changes, so only the
    // tests that set another stage depend on the tutorial.
    TUTORIAL::_stage() = 200;
    // The table expects the boxes that come after the flinger and housing checks, so both checks
    // must already pass when a test starts.
    test::readyToAttack();
    test::useEnglish();
    auto bridge = recordingBridge();
    // Does nothing when called; it is set so that a truce draft has a handler to carry, which the
    // compose test looks for.
    bridge->truceShareHandler = [](const std::string&, const std::string&) {};
    MapRoom::BRIDGE() = bridge;
  }
  void TearDown() override {
    // The bridge is held in a static, so it would outlive the test and its recorder if it were not
    // dropped here.
    MapRoom::BRIDGE().reset();
    UiTest::TearDown();
  }

  // A served object with the options panel's four buttons, the panel alone on the screen.
  std::shared_ptr<BaseView> served(const Json& entry) {
    // The new panel is appended to panels, which keeps it alive and lets the next lines find it as
    // the last one.
    auto view = maptest::servedOnPanel(panels, std::make_shared<model::BaseObject>(entry));
    // With an earlier panel still on the layer, a click aimed at this one's button could land on
    // the wrong panel.
    GLOBAL::_layerUI()->removeChildren();
    GLOBAL::_layerUI()->addChild(panels.back());
    return view;
  }
  // A click where the player sees the button, through the stage's hit test.
  void press(const std::shared_ptr<Button>& b) {
    // Bounds are taken in stage coordinates because the injected mouse events use them; the click
    // goes to the middle of the button.
    const Rect r = b->getBounds(stage.get());
    stage->injectMouseMove(r.x + r.width / 2, r.y + r.height / 2);
    stage->injectClick(r.x + r.width / 2, r.y + r.height / 2);
  }

  // The yard() helper stands outside the class and repeats this value as a literal, so the two
  // must change together or the ages it gives are wrong.
  static constexpr std::int64_t kNow = 100000;
  std::vector<std::shared_ptr<MapBasePopup>> panels;
};

// The record holds a moment rather than an age: yard(61, 1) has saved = 100000 - 61 = 99939. The
// defaults are a stranger who never attacked and has no truce, so a row names only what differs.
Json yard(std::int64_t savedAgo, int code) {
  return Json{{"baseid", 41},  {"basename", "Ivo's Yard"}, {"userid", 41}, {"saved", 100000 - savedAgo},
              {"attackpermitted", code}, {"friend", 0}, {"attacksfrom", 0}, {"trucestate", ""}, {"truceexpire", 0}};
}
// Works on its own copy of the entry, and a key present in both takes the value from more.
Json with(Json entry, const Json& more) {
  for (const auto& [k, v] : more.items()) entry[k] = v;
  return entry;
}

// The rows pin down precedence as well as single cases. With code 4 and truceexpire 3600 the extra
// status is the time left, "01h 00m " in black, although retaliatecount is 2; without the truce
// time the same code shows the count in red. A requested truce with code 3 turns the attack button
// on, yet the press still answers that the level is too low.
TEST_F(NeighbourActionsTest, OneTableOfRecordsTheirStatusTheirButtonsAndAPressOfAttack) {
  const Json tribe{{"baseid", 7}, {"wm", 1}, {"basename", "Legion"}};
  struct Case {
    const char* name;
    Json entry;
    int stage;
    std::string relation;
    std::string extra;
    const char* extraColor;
    // These are the looks of the buttons only. The yard saved 61 s ago has attack false and its
    // press still brings up a box, so a button that looks disabled goes on handling clicks.
    bool attack, help;
    const char* helpLabel;
    std::vector<std::string> pressed;  // the boxes a press of attack shows; {} for none
    // Yards load nothing on the first press because a box comes first; the tribes load at once and
    // show none.
    int loadsAfterPress;
  } cases[] = {
      {"saved 61 s ago: online", yard(61, 1), 200, "Unknown", "", "#000000", false, true, "map_view_btn",
       {english("map_msg_ownerinyard", {{"v1", "Ivo"}})}, 0},
      {"saved 63 s ago, code 1", yard(63, 1), 200, "Unknown", "", "#000000", true, true, "map_view_btn",
       {english("map_msg_attackconfirm", {{"v1", "Ivo"}})}, 0},
      {"a friend who attacked thrice", with(yard(600, 1), {{"friend", 1}, {"attacksfrom", 3}}), 200,
       english("map_status_hostile"), "", "#000000", true, true, "map_help_btn",
       {english("map_msg_attackfriend", {{"v1", "Ivo"}})}, 0},
      {"code 3 with a truce asked", with(yard(600, 3), {{"trucestate", "requested"}}), 200,
       english("map_status_trequested"), "", "#000000", true, true, "map_view_btn", {english("map_msg_leveltoolow")},
       0},
      {"code 3 alone", yard(600, 3), 200, "Unknown", english("map_status_level"), "#000000", false, true,
       "map_view_btn", {english("map_msg_leveltoolow")}, 0},
      {"code 7", with(yard(600, 7), {{"attacker", "Pike"}}), 200, "Unknown", english("map_status_underattack"),
       "#FF0000", false, false, "map_view_btn", {english("map_msg_inprogress", {{"v1", "Ivo"}, {"v2", "Pike"}})}, 0},
      {"code 4 with an hour of truce left", with(yard(600, 4), {{"truceexpire", 3600}, {"retaliatecount", 2}}), 200,
       "Unknown", english("map_status_timeremain", {{"v1", "01h 00m "}}), "#000000", true, true, "map_view_btn",
       {english("map_msg_vengeance")}, 0},
      {"code 4", with(yard(600, 4), {{"retaliatecount", 2}}), 200, "Unknown",
       english("map_status_vengeance", {{"v1", "2"}}), "#FF0000", true, true, "map_view_btn",
       {english("map_msg_vengeance")}, 0},
      {"an accepted truce", with(yard(600, 9), {{"trucestate", "accepted"}}), 200, english("map_status_tactive"), "",
       "#000000", false, true, "map_view_btn", {english("map_msg_truceactive", {{"v1", "Ivo"}})}, 0},
      {"code 8: no meaning", yard(600, 8), 200, "Unknown", "", "#000000", false, true, "map_view_btn", {}, 0},
      {"a tribe at stage 109", tribe, 109, "Unknown", "", "#000000", true, false, "map_view_btn", {}, 1},
      {"a tribe at stage 111", tribe, 111, "Unknown", "", "#000000", true, true, "map_view_btn", {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Boxes left by the row before would be counted in this row's messageBoxTexts().
    GLOBAL::_layerTop()->removeChildren();
    loads.clear();
    // Set before configure(), which reads the stage when it decides how a tribe's view button
    // looks.
    TUTORIAL::_stage() = c.stage;
    auto view = served(c.entry);
    auto handler = PlayerHandler::create();
    const BaseStatus s = handler->configure(view);
    EXPECT_EQ(s.relation, c.relation);
    EXPECT_EQ(s.extraStatus, c.extra);
    EXPECT_EQ(s.extraStatusColor, c.extraColor);
    EXPECT_EQ(view->attackBtn->Enabled(), c.attack);
    EXPECT_EQ(view->helpBtn->Enabled(), c.help);
    EXPECT_EQ(view->helpBtn->labelKey(), c.helpLabel);
    EXPECT_EQ(view->attackBtn->labelKey(), "map_attack_btn");
    EXPECT_EQ(view->helpBtn->labelField()->text(), english(c.helpLabel));
    EXPECT_EQ(view->attackBtn->labelField()->text(), english("map_attack_btn"));
    press(view->attackBtn);
    EXPECT_EQ(test::messageBoxTexts(), c.pressed);
    EXPECT_EQ(static_cast<int>(loads.size()), c.loadsAfterPress);
  }
}

// The look and the action switch at different stages. At 109 the press does nothing, at 110 it
// loads although the button still looks disabled, and at 111 it both looks enabled and loads.
TEST_F(NeighbourActionsTest, ATribesViewButtonWorksFromStage110AndLooksEnabledOnlyAfterIt) {
  struct Case {
    int stage;
    bool enabled;
    std::size_t loads;
  } cases[] = {{109, false, 0}, {110, false, 1}, {111, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    loads.clear();
    TUTORIAL::_stage() = c.stage;
    auto tribe = served(Json{{"baseid", 7}, {"wm", 1}, {"basename", "Legion"}});
    auto handler = PlayerHandler::create();
    handler->configure(tribe);
    EXPECT_EQ(tribe->helpBtn->Enabled(), c.enabled);
    press(tribe->helpBtn);
    ASSERT_EQ(loads.size(), c.loads);
    // The row for stage 109 expects no load, so there is no first element to read.
    if (c.loads) {
      EXPECT_EQ(loads[0].mode, "wmview");
    }
  }
}

TEST_F(NeighbourActionsTest, AnAllowedAttackNeedsSomethingToFlingAndIsConfirmedIntoAnAttackLoad) {
  auto view = served(with(yard(600, 1), {{"friend", 1}}));
  auto handler = PlayerHandler::create();
  handler->configure(view);

  // Replaces the whole player, so the housing check fails while the flinger check still passes.
  GLOBAL::player() = std::make_shared<Player>();  // nothing housed, no champion
  press(view->attackBtn);
  EXPECT_EQ(test::messageBoxTexts(), std::vector<std::string>{english("map_msg_nomonsters")});
  // The refusal is a MESSAGE too and must be gone before the search below for the confirmation.
  GLOBAL::_layerTop()->removeChildren();

  // One housed monster is enough to get past the refusal; no champion is needed.
  GLOBAL::player()->addMonster("C1");
  press(view->attackBtn);
  std::shared_ptr<MESSAGE> box;
  // Keeps the last match, which is the topmost message box on the layer.
  for (int i = 0; i < GLOBAL::_layerTop()->numChildren(); ++i)
    if (auto b = std::dynamic_pointer_cast<MESSAGE>(GLOBAL::_layerTop()->getChildAt(i))) box = b;
  ASSERT_TRUE(box);
  EXPECT_EQ(box->child<TextField>("tMessage")->text(), english("map_msg_attackfriend", {{"v1", "Ivo"}}));
  EXPECT_EQ(box->bAction()->label(), english("map_attack_btn2"));
  ASSERT_TRUE(loads.empty()) << "nothing loads before the confirmation";
  // The event goes straight to the box's button, without the stage's hit test that press() uses.
  box->bAction()->dispatchEvent(Event(events::kClick));
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].baseid, 41);
  EXPECT_EQ(loads[0].mode, "attack");
  EXPECT_EQ(loads[0].type, 0);
  // The record has friend set to 1, and the attack load passes that on.
  EXPECT_TRUE(visitingFriend);
}

TEST_F(NeighbourActionsTest, TheFlingerIsCheckedFirstAndATribeIsAttackedWithoutAsking) {
  auto tribe = served(Json{{"baseid", 7}, {"wm", 1}, {"basename", "Legion"}, {"type", 3}});
  auto handler = PlayerHandler::create();
  handler->configure(tribe);
  // The global pointer is set to null in the first row, so the building is kept here for the later
  // rows and the restore.
  BFOUNDATION* flinger = GLOBAL::_bFlinger();
  struct Case {
    const char* name;
    bool exists, works, upgrading;
    std::string box;
  } cases[] = {
      {"no flinger", false, true, false, english("map_msg_needflinger")},
      {"upgrading", true, false, true, english("map_msg_flingerupgrading")},
      {"damaged", true, false, false, english("map_msg_flingerdamaged")},
  };
  // The upgrading row also has works false, so its box proves that the upgrade is checked before
  // the damage. Each row writes all three conditions, so none carries over from the row before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GLOBAL::_layerTop()->removeChildren();
    GLOBAL::_bFlinger() = c.exists ? flinger : nullptr;
    flinger->_canFunction = c.works;
    flinger->_countdownUpgrade.Set(c.upgrading ? 60 : 0);
    press(tribe->attackBtn);
    EXPECT_EQ(test::messageBoxTexts(), std::vector<std::string>{c.box});
  }
  EXPECT_TRUE(loads.empty());
  GLOBAL::_layerTop()->removeChildren();
  // All three conditions are put back, otherwise the last row's damage would still refuse the
  // tribe attack below.
  GLOBAL::_bFlinger() = flinger;
  flinger->_canFunction = true;
  flinger->_countdownUpgrade.Set(0);
  press(tribe->attackBtn);
  EXPECT_TRUE(test::messageBoxTexts().empty());
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].mode, "wmattack");
  // The 3 comes from the record's type and is left in WMBASE for the attack.
  EXPECT_EQ(WMBASE::_type(), 3);
}

TEST_F(NeighbourActionsTest, HelpViewMessageAndTruceEachHaveOneHandlerAfterAReconfigure) {
  auto view = served(with(yard(600, 1), {{"friend", 1}, {"pic", "p.png"}}));
  auto handler = PlayerHandler::create();
  handler->configure(view);
  // The second call is the point of the test: if handlers piled up, the single press below would
  // record two loads.
  handler->configure(view);
  press(view->helpBtn);
  ASSERT_EQ(loads.size(), 1u) << "one handler per button";
  EXPECT_EQ(loads[0].mode, "help");
  EXPECT_TRUE(visitingFriend);

  press(view->msgBtn);
  // An open compose window could cover the truce button, and press() hits whatever is on top.
  GLOBAL::_layerWindows()->removeChildren();  // the player closes the mail
  press(view->truceBtn);
  ASSERT_EQ(drafts.size(), 2u);
  EXPECT_EQ(drafts[0].requestType, "message");
  EXPECT_EQ(drafts[0].userid, "41");
  EXPECT_EQ(drafts[0].firstName, "Ivo");
  EXPECT_EQ(drafts[0].pic, "p.png");
  EXPECT_EQ(drafts[1].requestType, "trucerequest");
  EXPECT_EQ(drafts[1].subject, "<b>" + english("map_trucesubject") + "</b>");
  EXPECT_EQ(drafts[1].body, english("map_trucemessage"));
  EXPECT_TRUE(drafts[1].truceShareHandler);
  // Emptying the window layer does not take a blocker off the list, so the first mail's blocker is
  // still counted here.
  EXPECT_EQ(GLOBAL::_blockerList().size(), 2u) << "each compose window over a blocker";
  GLOBAL::_layerWindows()->removeChildren();  // the player closes them

  // Once a truce is asked the truce button goes quiet.
  view->data->Update(with(yard(600, 1), {{"friend", 0}, {"trucestate", "requested"}}));
  // The record was updated in place; the buttons take on its new state through this call.
  handler->configure(view);
  EXPECT_FALSE(view->truceBtn->Enabled());
  // Unlike the attack button, a disabled truce button does nothing when pressed, so the draft
  // count stays at 2.
  press(view->truceBtn);
  EXPECT_EQ(drafts.size(), 2u);
  press(view->helpBtn);
  ASSERT_EQ(loads.size(), 2u);
  // The same button gave "help" while friend was 1; with friend at 0 it loads a plain view and
  // clears the visiting flag.
  EXPECT_EQ(loads[1].mode, "view");
  EXPECT_EQ(loads[1].type, 0);
  EXPECT_FALSE(visitingFriend);
}

}  // namespace
}  // namespace qf::maproom
