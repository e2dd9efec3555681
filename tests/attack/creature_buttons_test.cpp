// The attack HUD's flinger buttons: "+" and "-" load and unload at the press and, held with
// the pointer on them, again on the thirteenth frame and every second frame after; a
// champion's "btn_send" and "btn_hold"; the clock and the loot as text.
#include <string>

#include "ai/DROPZONE.hpp"
#include "attack_fixture.hpp"
#include "platform/display/event.hpp"
#include "ui/Button.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_ATTACKBAR.hpp"

namespace qf::test {
namespace {

class CreatureButtons : public AttackTest {
 protected:
  void SetUp() override {
    AttackTest::SetUp();
    KEYS::languageFileJson()["btn_send"] = "Send";
    KEYS::languageFileJson()["btn_hold"] = "Hold";
    showYard();
    GLOBAL::_attackersFlinger() = 2;
  }
  static void mouse(const DisplayObjectPtr& d, const char* type) {
    MouseEvent e(type);
    d->dispatchEvent(e);
  }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) GLOBAL::stage()->enterFrame();
  }
  template <class T = CREATUREBUTTON>
  static std::shared_ptr<T> button(const UI_ATTACKBAR& bar, const std::string& id) {
    for (const auto& b : bar._creatureButtons)
      if (b->creatureID() == id) return std::dynamic_pointer_cast<T>(b);
    return nullptr;
  }
  static std::int64_t loaded(const std::string& id) { return ATTACK::_flingerBucket().get(id); }
};

TEST_F(CreatureButtons, AHeldPlusRepeatsOnTheThirteenthFrameThenEverySecondWhileThePointerStaysOn) {
  creatures("C1", 20);
  auto bar = UI2::_attackBar() = UI_ATTACKBAR::Create();
  GLOBAL::stage()->addChild(bar);
  const auto pokey = button(*bar, "C1");
  ASSERT_TRUE(pokey);
  mouse(pokey->plus(), events::kMouseDown);
  EXPECT_EQ(loaded("C1"), 1) << "at the press";
  frames(12);
  EXPECT_EQ(loaded("C1"), 1);
  frames(1);
  EXPECT_EQ(loaded("C1"), 2) << "the thirteenth frame";
  frames(1);
  EXPECT_EQ(loaded("C1"), 2);
  frames(1);
  EXPECT_EQ(loaded("C1"), 3);
  mouse(pokey->plus(), events::kRollOut);
  frames(4);
  EXPECT_EQ(loaded("C1"), 3) << "the pointer left the button";
  mouse(pokey->plus(), events::kRollOver);
  frames(2);
  EXPECT_EQ(loaded("C1"), 4);
  mouse(GLOBAL::stage(), events::kMouseUp);
  frames(10);
  EXPECT_EQ(loaded("C1"), 4) << "released";
  EXPECT_EQ(pokey->countText()->text(), "4 16") << "the bucket count before the available count";

  mouse(pokey->minus(), events::kMouseDown);
  mouse(pokey->minus(), events::kMouseUp);
  EXPECT_EQ(loaded("C1"), 3);
  ASSERT_TRUE(ATTACK::_dropZone()) << "each press went through the bucket's update";
  EXPECT_EQ(ATTACK::_dropZone()->_size, 200);
}

TEST_F(CreatureButtons, AChampionIsSentAndHeldBackAndItsButtonGoesOffOnceFlung) {
  champion(2, 1);
  auto bar = UI2::_attackBar() = UI_ATTACKBAR::Create();
  GLOBAL::stage()->addChild(bar);
  const auto rurid = button<CHAMPIONBUTTON>(*bar, "G2");
  ASSERT_TRUE(rurid);
  EXPECT_EQ(rurid->send()->labelField()->text(), "Send");
  mouse(rurid->send(), events::kClick);
  EXPECT_TRUE(rurid->_sent);
  EXPECT_EQ(loaded("G2"), 1);
  EXPECT_EQ(rurid->send()->labelField()->text(), "Hold");
  mouse(rurid->send(), events::kClick);
  EXPECT_FALSE(ATTACK::_flingerBucket().has("G2"));
  EXPECT_EQ(rurid->send()->labelField()->text(), "Send");

  mouse(rurid->send(), events::kClick);
  ATTACK::Spawn(Point{-500, 250}, 100);
  bar->Update();
  EXPECT_FALSE(rurid->_sent);
  EXPECT_FALSE(rurid->send()->Enabled()) << "a champion is flung once an attack";
  mouse(rurid->send(), events::kClick);
  EXPECT_FALSE(ATTACK::_flingerBucket().has("G2"));
}

TEST_F(CreatureButtons, TheClockCountsToTheRetreatOnceTimeIsUpAndTheLootShows) {
  auto bar = UI_ATTACKBAR::Create();
  ATTACK::_countdown() = 125;
  ATTACK::_loot()["r1"].Set(1500);
  bar->Update();
  EXPECT_EQ(bar->countdownText()->text(), "2:05");
  EXPECT_EQ(bar->lootText()->text(), "Twigs 1,500  Pebbles 0  Putty 0  Goo 0");
  ATTACK::_countdown() = -20;
  bar->Update();
  EXPECT_EQ(bar->countdownText()->text(), "1:40");
}

}  // namespace
}  // namespace qf::test
