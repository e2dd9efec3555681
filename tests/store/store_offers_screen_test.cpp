// Store offers reached through the screen on the developed yard: a page-paid item bought where
// no hosting page runs (the player is told, no wait box stays up, the next such click is
// answered the same way), and the speed-up a tower's upgrade and fortify messages offer.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hud/developed_own_yard_fixture.hpp"
#include "platform/text/text_field.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "shell/KEYS.hpp"
#include "shell/MESSAGE.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "shell/PLEASEWAIT.hpp"
#include "store/STORE.hpp"
#include "store/STOREPOPUP.hpp"
#include "support/english.hpp"
#include "support/message_boxes.hpp"
#include "support/screen_player.hpp"
#include "ui/POPUPS.hpp"

namespace qf::test {
namespace {

class StoreOffersScreenTest : public DevelopedOwnYardTest {
 protected:
  StoreOffersScreenTest() : DevelopedOwnYardTest(1000) {}
  // A press and release where the player sees the object, through the stage's hit test.
  void pressOnScreen(const DisplayObject& target) {
    EXPECT_TRUE(ScreenPlayer(stage).press(target)) << "the pointer reaches " << target.name();
    advance(300);
  }
  // The first object of that name inside the container, at any depth.
  static std::shared_ptr<DisplayObject> findNamed(const DisplayObjectContainer& in, const std::string& name) {
    for (int i = 0; i < in.numChildren(); ++i) {
      const auto child = in.getChildAt(i);
      if (child->name() == name) return child;
      if (const auto inner = std::dynamic_pointer_cast<DisplayObjectContainer>(child))
        if (auto found = findNamed(*inner, name)) return found;
    }
    return nullptr;
  }
  static std::shared_ptr<DisplayObject> rowBuy(const std::string& code) {
    if (!STORE::_items()) return nullptr;
    auto row = std::dynamic_pointer_cast<DisplayObjectContainer>(STORE::_items()->getChildByName(code));
    return row ? row->getChildByName("bBuy") : nullptr;
  }
  static std::shared_ptr<MESSAGE> lastBox() {
    std::shared_ptr<MESSAGE> found;
    for (const auto& c : GLOBAL::_layerTop()->children())
      if (auto m = std::dynamic_pointer_cast<MESSAGE>(c)) found = m;
    return found;
  }
  // A finished level-1 cannon tower placed in the yard, idle.
  static BFOUNDATION& freshTower(int id, int x) {
    BFOUNDATION& b = BASE::adopt(createBuilding(20));
    InstanceManager::addInstance(b);
    b.Setup({{"t", 20}, {"id", id}, {"X", x}, {"Y", 700}, {"l", 1}});
    b.Tick(1);
    return b;
  }
  // The windows the yard's opening queued, closed as the player closes them.
  static void closeQueued() {
    for (int i = 0; i < 20 && POPUPS::currentWindow(); ++i) POPUPS::Next();
  }
  static bool waitBoxShown() { return PLEASEWAIT::_mc() && PLEASEWAIT::_mc()->parent(); }
};

TEST_F(StoreOffersScreenTest, ThePlayerIsToldAndNoWaitBoxStays) {
  test::useEnglish();
  server.control("storeitem", {{"code", "PRO1"}, {"record", R"({"c":[30],"fbc_cost":[5],"a":1,"t":"PRO1","d":""})"}});
  GLOBAL::_local() = true;  // the desktop client with no hosting page
  open();
  buildStore();
  closeQueued();
  STORE::ShowB(4, 0, {}, true);
  ASSERT_TRUE(STORE::_open());
  advance(300);
  for (int click = 0; click < 2; ++click) {
    const auto buy = rowBuy("PRO1");
    ASSERT_TRUE(buy) << "click " << click;
    // The player closes the last click's message before clicking again.
    if (const auto box = lastBox()) {
      const auto close = findNamed(*box, "bClose");
      ASSERT_TRUE(close) << "click " << click;
      pressOnScreen(*close);
    }
    const std::size_t shown = messageBoxTexts().size();
    pressOnScreen(*buy);
    EXPECT_FALSE(waitBoxShown()) << "click " << click;
    ASSERT_EQ(messageBoxTexts().size(), shown + 1) << "click " << click;
    EXPECT_EQ(messageBoxTexts().back(), test::english("msg_pagepaymentlocal")) << "click " << click;
    EXPECT_FALSE(STORE::owns("PRO1"));
  }
  GLOBAL::_local() = false;
}

TEST_F(StoreOffersScreenTest, ATowersWorkMessageOffersTheSpeedUpForThatTower) {
  test::useEnglish();
  open();
  buildStore();
  struct Case {
    const char* work;
    const char* key;
    bool (*start)(BFOUNDATION&);
  };
  closeQueued();
  for (const Case& c : {Case{"upgrade", "msg_inactiveupgrade", [](BFOUNDATION& b) { return b.Upgrade(); }},
                        Case{"fortify", "msg_inactivefortify", [](BFOUNDATION& b) { return b.Fortify(); }}}) {
    BASE::Fund(1, 50'000'000, true);
    BASE::Fund(2, 50'000'000, true);
    BASE::Fund(3, 50'000'000, true);
    BASE::Fund(4, 50'000'000, true);
    BFOUNDATION* tower = &freshTower(c.work[0] == 'u' ? 9101 : 9102, c.work[0] == 'u' ? 700 : 800);
    ASSERT_TRUE(c.start(*tower)) << c.work << ": " << (messageBoxTexts().empty() ? "" : messageBoxTexts().back());
    const auto box = lastBox();
    ASSERT_TRUE(box) << c.work;
    EXPECT_EQ(box->child<TextField>("tMessage")->text(), KEYS::Get(c.key)) << c.work;
    GLOBAL::_selectedBuilding() = nullptr;  // the player looked elsewhere meanwhile
    advance(300);
    pressOnScreen(*box->bAction());
    EXPECT_EQ(box->parent(), nullptr) << c.work << ": the message closes";
    ASSERT_TRUE(STORE::_open()) << c.work << ": the speed-up opens";
    EXPECT_EQ(STORE::_tab(), 3) << c.work;
    EXPECT_TRUE(rowBuy("SP4")) << c.work << ": the finish-now row is there";
    EXPECT_EQ(GLOBAL::_selectedBuilding(), tower) << c.work << ": for that tower";
    STORE::Hide();
    advance(300);
    // The worker goes back for the next case.
    if (c.work[0] == 'u')
      tower->UpgradeCancelB();
    else
      tower->FortifyCancelB();
  }
}

}  // namespace
}  // namespace qf::test
