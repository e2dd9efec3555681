// The cage window's instant evolve against the devserver: the champion rises a level and the
// save sent at once carries "IEV" with the price; too little Radud brings the get-Radud popup
// and keeps the window; while a purchase is pending the Radud buttons do nothing.
#include <memory>
#include <string>

#include "buildings/BuildingClasses.hpp"
#include "buildings/CHAMPIONCAGE.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/champions/ChampionBase.hpp"
#include "monsters/champions/GuardianRecord.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/display/event.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "ui/POPUPS.hpp"
#include "windows/CHAMPIONCAGEPOPUP.hpp"
#include "yard_server_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;

class ChampionEvolveServerTest : public test::YardServerTest {
 protected:
  void open(std::int64_t credits) {
    server.control("yard", {{"userid", std::to_string(owner.id)},
                            {"record", Json{{"credits", credits}, {"resources", {{"r1", 500}}}}.dump()}});
    loadThroughClient();
    for (int i = 0; i < 1000 && GLOBAL::_catchup(); ++i) EventDispatcher::broadcast(events::kEnterFrame);
    ASSERT_FALSE(GLOBAL::_catchup());
    ASSERT_TRUE(settle());
    GLOBAL::_layerWindows() = std::make_shared<Sprite>();
    BFOUNDATION& b = BASE::adopt(createBuilding(CHAMPIONCAGE::TYPE));
    InstanceManager::addInstance(b);
    b.Setup(Json{{"t", CHAMPIONCAGE::TYPE}, {"id", 77}, {"X", 0}, {"Y", 0}, {"l", 1}});
    // A fed level-1 Vedar: the instant evolve costs 26 x 2 x 3.
    auto g = std::make_shared<GuardianRecord>(1, GuardianRecord::k_CHAMPION_STATUS_NORMAL);
    g->l.Set(1);
    g->hp.Set(40000);
    BASE::_guardianData().push_back(g);
    dynamic_cast<CHAMPIONCAGE&>(b).SpawnGuardian(1, 0, 0, 1, 40000);
    ASSERT_NE(CREATURES::_guardian(), nullptr);
  }
  void TearDown() override {
    CHAMPIONCAGE::Hide();
    CREATURES::removeAllGuardians();
    YardServerTest::TearDown();
  }
  static CHAMPIONCAGEPOPUP& evolutionTab() {
    CHAMPIONCAGE::Show();
    CHAMPIONCAGEPOPUP& w = *CHAMPIONCAGE::_popup();
    w.Switch(CHAMPIONCAGEPOPUP::kEvolutionTab);
    return w;
  }
  static void pressRadud(CHAMPIONCAGEPOPUP& w) {
    Event e(events::kClick);
    w.radudButton()->dispatchEvent(e);
  }
};

TEST_F(ChampionEvolveServerTest, TheInstantEvolveRaisesTheChampionAndTheImmediateSaveCarriesItsPrice) {
  open(1000);
  CHAMPIONCAGEPOPUP& w = evolutionTab();
  ASSERT_EQ(w.radudPrice(), 156);
  pressRadud(w);
  EXPECT_FALSE(CHAMPIONCAGE::_open());
  EXPECT_EQ(CREATURES::_guardian()->_level.Get(), 2);
  EXPECT_EQ(CREATURES::_guardian()->_feeds.Get(), 0);
  ASSERT_TRUE(settle());
  const Json saves = posted("/base/save");
  ASSERT_FALSE(saves.empty());
  const Json purchase = JSON::decode(saves.back()["purchase"].get<std::string>());
  EXPECT_EQ(purchase[0], "IEV");
  EXPECT_EQ(purchase[1], 156);
  EXPECT_EQ(loadReply()["credits"], 1000 - 156);
  EXPECT_EQ(BASE::_credits().Get(), 1000 - 156);
}

TEST_F(ChampionEvolveServerTest, TooLittleRadudShowsTheGetRadudPopupAndKeepsTheWindow) {
  open(100);
  CHAMPIONCAGEPOPUP& w = evolutionTab();
  const std::size_t saves = posted("/base/save").size();
  pressRadud(w);
  EXPECT_TRUE(CHAMPIONCAGE::_open());
  EXPECT_EQ(CREATURES::_guardian()->_level.Get(), 1);
  auto shown = std::dynamic_pointer_cast<clips::LibraryClip>(POPUPS::currentWindow());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->artName(), "popup_noradud");
  ASSERT_TRUE(settle());
  EXPECT_EQ(posted("/base/save").size(), saves);
  EXPECT_EQ(loadReply()["credits"], 100);
}

TEST_F(ChampionEvolveServerTest, WhileAPurchaseIsPendingTheRadudButtonsDoNothing) {
  open(1000);
  CHAMPIONCAGEPOPUP& w = evolutionTab();
  BASE::_pendingPurchase() = PendingPurchase{.itemCode = "IHE", .quantity = 10, .source = "cage"};
  pressRadud(w);
  EXPECT_TRUE(CHAMPIONCAGE::_open());
  EXPECT_EQ(CREATURES::_guardian()->_level.Get(), 1);
  EXPECT_EQ(BASE::_pendingPurchase()->itemCode, "IHE");

  // Hungry, the same button feeds with Radud: it waits too.
  CREATURES::_guardian()->_feedTime.Set(static_cast<double>(GLOBAL::Timestamp() - 1));
  w.Switch(CHAMPIONCAGEPOPUP::kEvolutionTab);
  ASSERT_EQ(w.radudPrice(), 26);
  pressRadud(w);
  EXPECT_TRUE(CHAMPIONCAGE::_open());
  EXPECT_EQ(CREATURES::_guardian()->_feeds.Get(), 0);
  BASE::_pendingPurchase().reset();
}

}  // namespace
}  // namespace qf
