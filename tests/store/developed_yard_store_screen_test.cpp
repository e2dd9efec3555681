// The store of the developed yard, reached as the player reaches it: the yard stands with its
// General Store, the bottom bar's Store button opens the window, and the wall rows tell what
// the yard's walls need.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/BWALL.hpp"
#include "hud/developed_own_yard_fixture.hpp"
#include "platform/display/bitmap_data.hpp"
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
  // The text of a row's field as it is drawn (empty when the player does not see it).
  static std::string drawnRowText(const ScreenPlayer& player, const std::string& code, const char* field) {
    if (!STORE::_items()) return {};
    const auto row = std::dynamic_pointer_cast<STOREITEM>(STORE::_items()->getChildByName(code));
    if (!row) return {};
    const auto text = row->child<TextField>(field);
    return text && player.draws(*text) ? text->text() : std::string();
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

// A yard ringed with level-4 blocks: only the black-stone row has walls to raise, and it
// offers every block unless the town hall is below 6; the lower rows raise none.
TEST_F(DevelopedYardStoreScreenTest, WallRowsOfAYardRingedWithLevelFourBlocks) {
  struct Case {
    int townHall;
    const char* blackStatus;  // the black-stone row's status line
  };
  for (const Case& c : {Case{6, "str_buyoften"}, Case{5, "upgradeth"}}) {
    SCOPED_TRACE("town hall " + std::to_string(c.townHall));
    server.control("yard", {{"userid", std::to_string(owner.id)}, {"developed", "1"}, {"seed", "1"},
                            {"townhall", std::to_string(c.townHall)}, {"credits", "500"}});
    // The town hall 6 yard's blocks stand at 5: they are lowered to 4 in its stored record.
    Json record = storedYard();
    Json buildings = record["buildingdata"];
    for (auto& [id, b] : buildings.items())
      if (b["t"] == 17) b["l"] = 4;
    const Json stored{{"buildingdata", buildings}, {"monsters", record["monsters"]},
                      {"lockerdata", record["lockerdata"]}, {"savetime", kNow}};
    server.control("yard", {{"userid", std::to_string(owner.id)}, {"record", stored.dump()}});
    endEmergence(server, owner.id);
    open();
    play(2);
    closeQueued();
    std::size_t blocks = 0;
    for (BWALL* w : InstanceManager::getInstancesByClass<BWALL>()) blocks += w && w->_lvl.Get() == 4;
    ASSERT_GT(blocks, 0u);
    pressStoreButton();  // the construction tab, with the wall rows
    ASSERT_TRUE(STORE::_open());
    ScreenPlayer player(stage);
    for (const char* code : {"BLK2", "BLK3", "BLK4"}) {
      SCOPED_TRACE(code);
      ASSERT_TRUE(drawnRowText(player, code, "tA").find(KEYS::Get(
                      code == std::string("BLK2") ? "desc_stonewalls" : code == std::string("BLK3") ? "desc_metalwalls" : "desc_goldwalls",
                      Json{{"v1", 0}, {"v2", "0"}})) != std::string::npos)
          << drawnRowText(player, code, "tA");
      EXPECT_EQ(drawnRowText(player, code, "tC"), KEYS::Get("str_prob_notneeded") + " ");
    }
    const std::string black = drawnRowText(player, "BLK5", "tA");
    EXPECT_NE(black.find(KEYS::Get("desc_blackwalls", Json{{"v1", blocks}, {"v2", GLOBAL::FormatNumber(400000.0 * blocks)}})),
              std::string::npos)
        << black;
    EXPECT_EQ(drawnRowText(player, "BLK5", "tB"), GLOBAL::FormatNumber(15.0 * blocks));
    EXPECT_EQ(drawnRowText(player, "BLK5", "tC"), KEYS::Get(c.blackStatus, Json{{"v1", 6}}) + " ");
    STORE::Hide();
    advance(300);
  }
}

// A store purchase as the player makes it: the Buy of the better tools' row, then the
// thank-you window with its title, its text and its brag button drawn over its frame, not an
// empty frame.
TEST_F(DevelopedYardStoreScreenTest, BuyingTheBetterToolsShowsTheirThankYouWindow) {
  open();
  play(2);
  closeQueued();
  pressStoreButton();
  ASSERT_TRUE(STORE::_open()) << lastMessage();
  ScreenPlayer player(stage);
  const auto row = std::dynamic_pointer_cast<STOREITEM>(STORE::_items()->getChildByName("BST"));
  ASSERT_TRUE(row);
  ASSERT_TRUE(player.press(*row->bBuy()));
  settle();
  advance(300);
  drainImages();
  for (const char* key : {"str_code_bst_title", "str_code_bst_body", "btn_brag"}) {
    SCOPED_TRACE(key);
    const auto text = player.findText(KEYS::Get(key));
    ASSERT_TRUE(text) << "not drawn";
    // The text changes what is drawn in its box: nothing lies over it.
    const Rect box = player.onScreen(*text);
    auto pixels = [&] {
      std::vector<std::uint32_t> out;
      stage->invalidate();
      const BitmapData& drawn = stage->render();
      for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y)
        for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x)
          out.push_back(drawn.getPixel32(x, y));
      return out;
    };
    const std::vector<std::uint32_t> with = pixels();
    text->setVisible(false);
    const std::vector<std::uint32_t> without = pixels();
    text->setVisible(true);
    int changed = 0;
    for (std::size_t i = 0; i < with.size(); ++i) changed += with[i] != without[i];
    EXPECT_GT(changed, 20) << "something is drawn over the text";
  }
}

}  // namespace
}  // namespace qf::test
