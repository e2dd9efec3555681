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
#include "support/message_boxes.hpp"
#include "ui/UI_BOTTOM.hpp"

namespace qf::test {
namespace {

class StoreOffersScreenTest : public DevelopedOwnYardTest {
 protected:
  StoreOffersScreenTest() : DevelopedOwnYardTest(1000) {}
  // A press and release where the player sees the object, through the stage's hit test.
  void pressOnScreen(const DisplayObject& target) {
    const Rect r = target.getBounds(stage.get());
    const double x = r.x + r.width / 2, y = r.y + r.height / 2;
    stage->injectMouseMove(x, y);
    stage->injectClick(x, y);
    advance(300);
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
  static BFOUNDATION* idleTower() {
    for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>())
      if (b && b->_class == "tower" && b->_countdownBuild.Get() == 0 && b->_countdownUpgrade.Get() == 0 &&
          b->_countdownFortify.Get() == 0)
        return b;
    return nullptr;
  }
  static bool waitBoxShown() { return PLEASEWAIT::_mc() && PLEASEWAIT::_mc()->parent(); }
};

TEST_F(StoreOffersScreenTest, ThePlayerIsToldAndNoWaitBoxStays) {
  KEYS::languageFileJson() = json::decode(readFile(std::string(QF_SOURCE_DIR) + "/assets/lang/english.json"));
  server.control("storeitem", {{"code", "PRO1"}, {"record", R"({"c":[30],"fbc_cost":[5],"a":1,"t":"PRO1","d":""})"}});
  ASSERT_TRUE(GLOBAL::_local()) << "no hosting page";
  open();
  buildStore();
  UI_BOTTOM::Setup();
  ASSERT_TRUE(UI_BOTTOM::_mc());
  pressOnScreen(*UI_BOTTOM::_mc()->bStore);
  ASSERT_TRUE(STORE::_open());
  pressOnScreen(*STORE::_mc()->tabButton(4));
  for (int click = 0; click < 2; ++click) {
    const auto buy = rowBuy("PRO1");
    ASSERT_TRUE(buy) << "click " << click;
    const std::size_t shown = messageBoxTexts().size();
    pressOnScreen(*buy);
    EXPECT_FALSE(waitBoxShown()) << "click " << click;
    ASSERT_EQ(messageBoxTexts().size(), shown + 1) << "click " << click;
    EXPECT_EQ(messageBoxTexts().back(), KEYS::Get("msg_pagepaymentlocal")) << "click " << click;
    EXPECT_FALSE(STORE::owns("PRO1"));
  }
}

TEST_F(StoreOffersScreenTest, ATowersWorkMessageOffersTheSpeedUpForThatTower) {
  KEYS::languageFileJson() = json::decode(readFile(std::string(QF_SOURCE_DIR) + "/assets/lang/english.json"));
  open();
  buildStore();
  struct Case {
    const char* work;
    const char* key;
    bool (*start)(BFOUNDATION&);
  };
  for (const Case& c : {Case{"upgrade", "msg_inactiveupgrade", [](BFOUNDATION& b) { return b.Upgrade(); }},
                        Case{"fortify", "msg_inactivefortify", [](BFOUNDATION& b) { return b.Fortify(); }}}) {
    BASE::Fund(1, 50'000'000, true);
    BASE::Fund(2, 50'000'000, true);
    BASE::Fund(3, 50'000'000, true);
    BASE::Fund(4, 50'000'000, true);
    BFOUNDATION* tower = idleTower();
    ASSERT_TRUE(tower) << c.work;
    ASSERT_TRUE(c.start(*tower)) << c.work;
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
  }
}

}  // namespace
}  // namespace qf::test
