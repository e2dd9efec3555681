// The hex map's end-of-attack window: its texts by result and yard, as the attack's end shows
// it; the wait for the final save (a frame with no save outstanding, the first one included);
// the one window refilled by a second showing; the way back to the map; and, against the
// devserver, a final save held on the wire keeping the button waiting.
#include "maproom3/MapRoom3AttackFinishedPopup.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ai/ATTACK.hpp"
#include "ai/WMBASE.hpp"
#include "buildings/building_fixture.hpp"
#include "hud/hud_fixture.hpp"
#include "maproom/PopupAttackEnd.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/display/event.hpp"
#include "platform/text/text_field.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "support/popups.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/frame.hpp"

namespace qf::attack_finished_popup_test {
namespace {

using Json = value::Json;
using Y = EnumYardType;
using Popup = MapRoom3AttackFinishedPopup;

std::string text(const char* name) { return Popup::instance().graphic()->child<TextField>(name)->text(); }
std::string english(const char* key) { return test::english(key); }

class AttackFinishedPopupTest : public test::BuildingTest {
 protected:
  void SetUp() override {
    BuildingTest::SetUp();
    test::useEnglish();
    GLOBAL::_layerTop() = std::make_shared<Sprite>();
    MapRoomManager::instance().setMapRoomVersion(3);
    BASE::_saving() = false;
  }
  static void at(std::uint32_t yard, const char* mode) {
    BASE::yardType() = yard;
    GLOBAL::setMode(mode);
    GLOBAL::_loadmode() = mode;
  }
  // The attack's yard wrecked (a fallen town hall) or not harmed at all.
  void yard(bool wrecked) {
    BFOUNDATION& hall = make(14);
    hall.maxHealth = 1000;
    hall.health = wrecked ? 0 : 1000;
  }
  static void frame() { EventDispatcher::broadcast(events::kEnterFrame); }
  static void click() { Popup::instance().bAction()->dispatchEvent(Event(events::kClick)); }
};

TEST_F(AttackFinishedPopupTest, TheAttacksEndShowsTheWindowWithTheTextsOfItsResultAndYard) {
  const struct {
    const char* name;
    std::uint32_t yard;
    const char* mode;
    bool wrecked;
    const char* title;  // its key; "": no window
    const char* message;
  } rows[] = {
      {"lost stronghold", Y::STRONGHOLD, "attack", false, "popup_attackended_title",
       "mr3_popup_attackended_failedOutpost"},
      {"lost wild fortification", Y::FORTIFICATION, "wmattack", false, "popup_attackended_title",
       "mr3_popup_attackended_failedOutpost"},
      {"lost wild yard on open ground", Y::EMPTY, "wmattack", false, "popup_attackended_title",
       "mr3_popup_attackended_failedWMYard"},
      {"won wild yard on open ground", Y::EMPTY, "wmattack", true, "newmap_destroyed", "newmap_des_wm2"},
      {"won wild fortification: the save reply tells", Y::FORTIFICATION, "wmattack", true, "", ""},
      {"won player cell: the map opens", Y::PLAYER, "attack", true, "", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    GameContext::reset();
    SetUp();
    at(row.yard, row.mode);
    yard(row.wrecked);
    ATTACK::EndB();
    if (!*row.title) {
      EXPECT_EQ(test::popupsOfArt(popup_attackend::kArt), 0);
      continue;
    }
    ASSERT_EQ(POPUPS::currentWindow(), Popup::instance().graphic());
    EXPECT_EQ(text("tTitle"), english(row.title));
    EXPECT_EQ(text("tMessage"), english(row.message));
    EXPECT_EQ(text("tProcessing"), english("please_wait"));
    EXPECT_EQ(Popup::instance().bAction()->labelField()->text(), english("btn_openmap"));
    EXPECT_FALSE(Popup::instance().bAction()->Enabled());
    EXPECT_EQ(WMBASE::_destroyed(), std::string(row.mode) == "wmattack" && row.wrecked);
  }
  // Won and lost on an outpost as the window words them, shown directly.
  at(Y::RESOURCE, "attack");
  Popup::instance().Show(true);
  EXPECT_EQ(text("tTitle"), english("newmap_destroyed"));
  EXPECT_EQ(text("tMessage"), english("newmap_des_pl1"));
}

TEST_F(AttackFinishedPopupTest, TheButtonWaitsForEveryAnswerAndIsReadyOnTheFirstFrameWithoutASaveOutstanding) {
  at(Y::STRONGHOLD, "attack");
  const struct {
    const char* name;
    int asked;      // saves asked for beyond those answered
    bool onTheWire;
  } waits[] = {{"a save due", 1, false}, {"a save on the wire", 0, true}};
  for (const auto& w : waits) {
    SCOPED_TRACE(w.name);
    BASE::_saveCounterA() = BASE::_saveCounterB() + w.asked;
    BASE::_saving() = w.onTheWire;
    Popup::instance().Show(false);
    frame();
    frame();
    EXPECT_FALSE(Popup::instance().ready());
    EXPECT_FALSE(Popup::instance().bAction()->Enabled());
    click();
    EXPECT_EQ(MapRoomManager::instance().showCalls, 0) << "a press while waiting does nothing";
    EXPECT_EQ(POPUPS::currentWindow(), Popup::instance().graphic());
    BASE::_saveCounterB() = BASE::_saveCounterA();
    BASE::_saving() = false;
    frame();
    EXPECT_TRUE(Popup::instance().ready());
    EXPECT_TRUE(Popup::instance().bAction()->Enabled());
    EXPECT_EQ(text("tProcessing"), "");
  }
  // Nothing outstanding: disabled when shown, ready on the very first frame.
  Popup::instance().Show(true);
  EXPECT_FALSE(Popup::instance().bAction()->Enabled());
  EXPECT_EQ(text("tProcessing"), english("please_wait"));
  frame();
  EXPECT_TRUE(Popup::instance().ready());
}

TEST_F(AttackFinishedPopupTest, ASecondShowingRefillsTheOneWindowAndItsButtonGoesBackToTheMap) {
  at(Y::EMPTY, "wmattack");
  Popup::instance().Show(false);
  frame();
  ASSERT_TRUE(Popup::instance().ready());
  Popup::instance().Show(true);  // again while it is up
  EXPECT_EQ(text("tTitle"), english("newmap_destroyed"));
  EXPECT_FALSE(Popup::instance().ready()) << "the wait starts again";
  EXPECT_EQ(test::popupsOfArt(popup_attackend::kArt), 1) << "one window, queued once";
  frame();
  click();
  EXPECT_EQ(MapRoomManager::instance().showCalls, 1);
  EXPECT_EQ(POPUPS::currentWindow(), nullptr) << "the queue moved on";
  click();
  EXPECT_EQ(MapRoomManager::instance().showCalls, 1) << "a window gone answers no more";
}

// Against the devserver: the final save is on the wire for a while; the button waits for its
// answer, then responds on the next frame.
class AttackFinishedServerTest : public test::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    openOwnYard();
    test::useEnglish();
    MapRoomManager::instance().setMapRoomVersion(3);
    BASE::Save(0, false, true);  // what the opening left to save goes first
    ASSERT_TRUE(waitFor([] { return BASE::saveSettled(); }));
  }
};

TEST_F(AttackFinishedServerTest, AFinalSaveHeldAtTheServerKeepsTheButtonWaitingUntilItsAnswer) {
  server.inject("base/save", {.latencyMs = 800, .count = 1});
  BASE::yardType() = Y::FORTIFICATION;
  BASE::Save(1, false, true);  // the final save, slow to be answered
  ASSERT_TRUE(BASE::_saving());
  Popup::instance().Show(false);
  for (int i = 0; i < 10; ++i) {
    GameContext::current().http().poll(std::chrono::milliseconds(5));
    stage->enterFrame();
  }
  EXPECT_FALSE(Popup::instance().bAction()->Enabled());
  EXPECT_EQ(text("tProcessing"), english("please_wait"));
  ASSERT_TRUE(waitFor([] { return !BASE::_saving(); }));
  EXPECT_FALSE(Popup::instance().ready()) << "not before a frame sees it";
  stage->enterFrame();
  EXPECT_TRUE(Popup::instance().bAction()->Enabled());
  EXPECT_EQ(text("tProcessing"), "");
  EXPECT_TRUE(test::postedForms(server, "/base/save").back().contains("over"));
}

}  // namespace
}  // namespace qf::attack_finished_popup_test
