// The store of the developed yard, reached as the player reaches it: the yard stands with its
// General Store, the bottom bar's Store button opens the window, and the wall rows tell what
// the yard's walls need.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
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

// A stone-wall upgrade bought from its row in every state a wall can be in: the client and
// the server count the same walls, so the balance the server answers is the one the client
// showed after the purchase. Two level-1 walls, the others at 5: a plain one, and one in the
// case's state, stored so or brought to it in play; the row's price is 3 Radud a wall raised.
TEST_F(DevelopedYardStoreScreenTest, AStoneWallUpgradeIsChargedAsShownInEveryWallState) {
  const Json stored = server.control("storedyard", {{"userid", std::to_string(owner.id)}});
  std::vector<std::string> keys;
  for (const auto& [key, b] : stored["buildingdata"].items())
    if (b["t"] == 17) keys.push_back(key);
  ASSERT_GE(keys.size(), 2u);
  const std::uint32_t plainId = stored["buildingdata"][keys[0]]["id"].get<std::uint32_t>();
  const std::uint32_t wallId = stored["buildingdata"][keys[1]]["id"].get<std::uint32_t>();
  struct Case {
    const char* what;
    Json wall;                        // fields of the wall's stored record
    std::int64_t savedAgo;            // seconds since the stored save
    std::function<void(BWALL&)> play;  // what happens to it before the purchase
    bool raised;
  };
  const auto none = [](BWALL&) {};
  const Case cases[] = {
      {"standing", Json::object(), 0, none, true},
      {"damaged", Json{{"hp", 1}}, 0, none, true},
      {"a ruin", Json{{"hp", 0}}, 0, none, false},
      {"a ruin whose repair started, saved", Json{{"hp", 0}}, 0,
       [this](BWALL& w) {
         w.Repair();
         saveNow();
       },
       true},
      {"a ruin whose repair starts with the purchase's save", Json{{"hp", 0}}, 0, [](BWALL& w) { w.Repair(); }, true},
      {"under repair as it loads", Json{{"hp", 0}, {"rE", 1}}, 0, none, true},
      {"a ruin repaired in this session", Json{{"hp", 0}, {"rE", 1}}, 0,
       [this](BWALL& w) {
         for (int i = 0; i < 60 && w._repairing; ++i) play(1);
         ASSERT_FALSE(w._repairing);
         // The saves the play asked for are through before the purchase goes.
         for (int i = 0; i < 10 && !BASE::saveSettled(); ++i) {
           play(1);
           waitFor([] { return !BASE::_saving(); });
         }
         ASSERT_TRUE(BASE::saveSettled());
       },
       true},
      {"upgrading", Json{{"cU", 50000}}, 0, none, true},
      {"an upgrade that ended since the last save", Json{{"cU", 100}}, 1000,
       [](BWALL& w) { ASSERT_EQ(w._lvl.Get(), 2) << "the catch-up ended it"; }, false},
      {"falling in the purchase's save", Json::object(), 0,
       [](BWALL& w) {
         w.modifyHealth(w.maxHealth() * 10, nullptr);
         ASSERT_TRUE(w._destroyed);
       },
       false},
      {"recycled in the purchase's save", Json::object(), 0, [](BWALL& w) { w.RecycleB(); }, false},
      // (A ruin beside a wall placed since the last save: the new wall is the one raised.)
      {"a wall placed since the last save", Json{{"hp", 0}}, 0,
       [](BWALL&) {
         BFOUNDATION& placed = BASE::adopt(createBuilding(17));
         InstanceManager::addInstance(placed);
         placed.Setup({{"t", 17}, {"id", 9100}, {"X", 640}, {"Y", 640}});
       },
       true},
      {"an old block record (a level-2 block)", Json{{"t", 18}}, 0, none, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Json record = stored;
    for (auto& [key, b] : record["buildingdata"].items())
      if (b["t"] == 17) b["l"] = key == keys[0] || key == keys[1] ? 1 : 5;
    for (const auto& [field, v] : c.wall.items()) record["buildingdata"][keys[1]][field] = v;
    record["savetime"] = kNow - c.savedAgo;
    server.control("yard", {{"userid", std::to_string(owner.id)}, {"record", record.dump()}});
    endEmergence(server, owner.id);
    open();
    play(1);
    closeQueued();
    BWALL* wall = dynamic_cast<BWALL*>(BASE::getBuildingByID(wallId));
    ASSERT_TRUE(wall);
    c.play(*wall);
    pressStoreButton();
    ASSERT_TRUE(STORE::_open());
    ScreenPlayer player(stage);
    const std::int64_t price = c.raised ? 6 : 3;
    EXPECT_EQ(drawnRowText(player, "BLK2", "tB"), GLOBAL::FormatNumber(static_cast<double>(price)));
    const auto row = std::dynamic_pointer_cast<STOREITEM>(STORE::_items()->getChildByName("BLK2"));
    ASSERT_TRUE(row);
    const std::int64_t before = BASE::_credits().Get();
    ASSERT_TRUE(player.press(*row->bBuy()));
    const std::int64_t shown = BASE::_credits().Get();
    EXPECT_EQ(shown, before - price);
    settle();
    EXPECT_FALSE(GLOBAL::_halt());
    EXPECT_EQ(BASE::_credits().Get(), shown) << "the reply's balance is the one shown";
    EXPECT_EQ(storedYard()["credits"], shown);
    ASSERT_TRUE(BASE::getBuildingByID(plainId));
    EXPECT_EQ(BASE::getBuildingByID(plainId)->_lvl.Get(), 2) << "the purchase raised the plain wall";
    STORE::Hide();
    closeQueued();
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
