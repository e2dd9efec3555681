// The store of the developed yard, reached as the player reaches it: the yard stands with its
// General Store, the bottom bar's Store button opens the window, and the wall rows tell what
// the yard's walls need.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "buildings/BFOUNDATION.hpp"
#include "hud/developed_own_yard_fixture.hpp"
#include "shell/KEYS.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "store/STORE.hpp"
#include "store/STOREPOPUP.hpp"
#include "support/emergence_over.hpp"
#include "support/screen_player.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI_BOTTOM.hpp"

namespace qf::test {
namespace {

class DevelopedYardStoreScreenTest : public DevelopedOwnYardTest {
 protected:
  DevelopedYardStoreScreenTest() : DevelopedOwnYardTest(500) {}
  void SetUp() override {
    DevelopedOwnYardTest::SetUp();
    endEmergence(server, owner.id);  // no portal window waits on top
  }
  static std::size_t ofType(int type) {
    std::size_t n = 0;
    for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>()) n += b && b->_type == type;
    return n;
  }
  // The windows the yard's opening queued, closed as the player closes them.
  static void closeQueued() {
    for (int i = 0; i < 20 && POPUPS::currentWindow(); ++i) POPUPS::Next();
  }
  // Seconds of the game's clock, as its timekeeper runs them: the buildings tick and work.
  void play(int seconds) {
    for (int i = 0; i < seconds; ++i) {
      advance(1000);
      GLOBAL::Tick();
    }
  }
  // Presses the bottom bar's Store button where the player sees it.
  void pressStoreButton() {
    ASSERT_TRUE(UI_BOTTOM::_mc());
    ASSERT_TRUE(UI_BOTTOM::_mc()->bStore);
    drainImages();  // the bar's stones arrive
    advance(300);
    ScreenPlayer player(stage);
    ASSERT_TRUE(player.press(*UI_BOTTOM::_mc()->bStore));
    advance(300);
    drainImages();
  }
};

TEST_F(DevelopedYardStoreScreenTest, TheYardHasAGeneralStoreAndItsButtonOpensTheStore) {
  open();
  play(2);
  closeQueued();
  EXPECT_EQ(ofType(12), 1u);
  ASSERT_TRUE(GLOBAL::_bStore());
  pressStoreButton();
  EXPECT_NE(lastMessage(), KEYS::Get("str_notbuilt"));
  ASSERT_TRUE(STORE::_open()) << lastMessage();
  ASSERT_TRUE(STORE::_mc());
  EXPECT_TRUE(ScreenPlayer(stage).draws(*STORE::_mc())) << "the store window is drawn";
}

}  // namespace
}  // namespace qf::test


