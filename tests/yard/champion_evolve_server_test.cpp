// The cage window's instant evolve against the devserver: the champion rises a level and the
// save sent at once carries "IEV" with the price; too little Radud brings the get-Radud popup
// and keeps the window; while a purchase is pending the Radud buttons do nothing.
#include <memory>
#include <string>

#include "buildings/BuildingClasses.hpp"
#include "buildings/CHAMPIONCAGE.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/champions/ChampionBase.hpp"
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
    // A fed level-1 Vedar, far from hungry: the instant evolve costs 26 x 2 x 3.
    const Json vedar{{"t", 1}, {"l", 1}, {"hp", 40000}, {"fd", 0}, {"ft", kFarFeedTime},
                     {"fb", 0}, {"pl", 1}, {"status", 0}, {"log", "0"}};
    server.control("champions", {{"userid", std::to_string(owner.id)}, {"champion", Json::array({vedar}).dump()}});
    loadThroughClient();
    for (int i = 0; i < 1000 && GLOBAL::_catchup(); ++i) EventDispatcher::broadcast(events::kEnterFrame);
    ASSERT_FALSE(GLOBAL::_catchup());
    ASSERT_TRUE(settle());
    ASSERT_FALSE(BASE::_guardianData().empty());
    GLOBAL::_layerWindows() = std::make_shared<Sprite>();
    // The cage, as the yard load restores it, makes the champion of the stored record.
    BFOUNDATION& b = BASE::adopt(createBuilding(CHAMPIONCAGE::TYPE));
    InstanceManager::addInstance(b);
    b.Setup(Json{{"t", CHAMPIONCAGE::TYPE}, {"id", 77}, {"X", 0}, {"Y", 0}, {"l", 1}});
    ASSERT_NE(CREATURES::_guardian(), nullptr);
  }
  static constexpr std::int64_t kFarFeedTime = 4102444800;  // 2100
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
