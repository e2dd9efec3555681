// The whole client against a devserver: the player upgrades a harvester through the options
// window with too few resources and buys the shortfall; the server hears one top-off purchase,
// prices it itself and lowers the stored Radud by that.
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "app/game_fixture.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "platform/display/presenters.hpp"
#include "shell/JSON.hpp"
#include "shell/MESSAGE.hpp"
#include "shell/interfaces/ICoreBuilding.hpp"
#include "windows/BUILDINGOPTIONSPOPUP.hpp"
#include "yard/BUILDINGOPTIONS.hpp"
#include "yard/QUEUE.hpp"

namespace qf {
namespace {

using Json = json::Json;

class BuildingOptionsTopoff : public test::GameFixture {
 protected:
  static constexpr std::uint32_t kHarvester = 2;  // a pebble harvester at level 4: 14,500 twigs to level 5
  static constexpr std::int64_t kCredits = 500;
  static constexpr double kTwigs = 4'500;

  void seed(test::DevServer& server, bool workerBusy = false) {
    server.setClock(2000000);
    player = server.addPlayer("ada");
    server.seedPlayer(player.id, 1, 205);
    Json buildings{{"1", Json{{"t", 14}, {"id", 1}, {"X", 0}, {"Y", 0}, {"l", 6}}},
                   {"2", Json{{"t", 2}, {"id", 2}, {"X", 200}, {"Y", 0}, {"l", 4}}},
                   {"4", Json{{"t", 6}, {"id", 4}, {"X", 0}, {"Y", 250}, {"l", 3}}}};  // a silo holding 30,000 a kind
    // A twig harvester halfway through its own upgrade keeps the yard's one worker.
    if (workerBusy) buildings["3"] = Json{{"t", 1}, {"id", 3}, {"X", -200}, {"Y", 0}, {"l", 2}, {"cU", 5000}};
    const Json yard{{"savetime", 2000000},
                    {"credits", kCredits},
                    {"tutorialstage", 205},
                    {"resources", Json{{"r1", kTwigs}, {"r2", 90000}, {"r3", 90000}, {"r4", 90000}}},
                    {"buildingdata", buildings}};
    server.seedYard(player.id, 0, yard.dump());
  }
  bool playUntil(const std::function<bool()>& done, int seconds = 60) {
    for (int s = 0; s < seconds; ++s) {
      if (runUntil(done, 40 * 25 / 10)) return true;
      GLOBAL::Tick();
    }
    return runUntil(done, 2000);
  }
  static BFOUNDATION* harvester() { return BASE::getBuildingByID(kHarvester); }
  static bool ready() { return !BASE::loadObject().empty() && !GLOBAL::_catchup() && harvester(); }
  void open(test::DevServer& server) {
    start(settingsFor(server, player.token));
    ASSERT_TRUE(runUntil(ready, 20000));
    if (!GLOBAL::townHall())  // until the town hall registers itself as the yard's core
      GLOBAL::setTownHall(dynamic_cast<ICoreBuilding*>(BASE::getBuildingByID(1)));
    // The opening save has gone: the server's stock is the yard's.
    ASSERT_TRUE(playUntil([] { return BASE::saveSettled() && GameContext::current().http().pending() == 0; }));
  }
  static std::shared_ptr<MESSAGE> lastBox() {
    const auto& top = GLOBAL::_layerTop();
    for (int i = top ? top->numChildren() - 1 : -1; i >= 0; --i)
      if (auto box = std::dynamic_pointer_cast<MESSAGE>(top->getChildAt(i)); box && box->shown()) return box;
    return nullptr;
  }
  // The purchases the server received, oldest first.
  static std::vector<Json> purchases(test::DevServer& server) {
    std::vector<Json> out;
    for (const Json& e : requestsTo(server, "/base/save"))
      for (const Json& f : e["form"])
        if (f["name"] == "purchase") out.push_back(JSON::decode(f["value"].get<std::string>()));
    return out;
  }
  // Presses the window's main button, then the offer's "btn_getresources".
  void topOff() {
    BUILDINGOPTIONS::Show(*harvester(), "upgrade");
    auto w = BUILDINGOPTIONS::_do();
    ASSERT_TRUE(w);
    w->UpgradeB();
    auto box = lastBox();
    ASSERT_TRUE(box) << "a short resource offers the top-off";
    ASSERT_EQ(box->bAction()->label(), KEYS::Get("btn_getresources")) << box->child<TextField>("tMessage")->text();
    box->Action();
  }

  test::DevServer::Player player;
};

TEST_F(BuildingOptionsTopoff, TheShortfallIsBoughtExactlyTheUpgradeStartsAndTheServerChargesItsPrice) {
  test::DevServer& server = serve();
  seed(server);
  open(server);
  const Json step = harvester()->UpgradeCost();
  ASSERT_EQ(step["r1"], 14'500);
  const std::int64_t price = GLOBAL::getRadudCostFromResourceAmt(14'500 - kTwigs);
  ASSERT_EQ(price, 25) << "10,000 twigs short";
  const std::int64_t pebbles = BASE::_resources().get(2);

  topOff();
  EXPECT_GT(harvester()->_countdownUpgrade.Get(), 0) << "the upgrade started";
  EXPECT_EQ(BASE::_resources().get(1), 0) << "exactly the shortfall was added, then the whole cost charged";
  EXPECT_EQ(BASE::_resources().get(2), pebbles) << "what was not short is untouched";
  EXPECT_FALSE(BUILDINGOPTIONS::_open());

  ASSERT_TRUE(playUntil([&] { return !purchases(server).empty() && BASE::saveSettled(); }));
  const std::vector<Json> bought = purchases(server);
  ASSERT_EQ(bought.size(), 1u);
  EXPECT_EQ(bought[0][0], "BRTOPUP");
  EXPECT_EQ(bought[0][1], price);
  EXPECT_EQ(ownYardReply(server, player)["credits"], kCredits - price);
}

TEST_F(BuildingOptionsTopoff, WithoutAFreeWorkerTheBoughtResourcesStayAndThePurchaseIsRecorded) {
  test::DevServer& server = serve();
  seed(server, true);
  open(server);
  ASSERT_TRUE(QUEUE::CanDo().error) << "the yard's worker is busy";

  topOff();
  EXPECT_EQ(harvester()->_countdownUpgrade.Get(), 0) << "no worker, no upgrade";
  EXPECT_EQ(BASE::_resources().get(1), 14'500) << "the shortfall stays in the yard";
  ASSERT_TRUE(playUntil([&] { return !purchases(server).empty() && BASE::saveSettled(); }));
  const std::vector<Json> bought = purchases(server);
  ASSERT_EQ(bought.size(), 1u);
  EXPECT_EQ(bought[0][0], "BRTOPUP");
  EXPECT_EQ(bought[0][1], 25);
  EXPECT_EQ(ownYardReply(server, player)["credits"], kCredits - 25);
  EXPECT_EQ(ownYardReply(server, player)["resources"]["r1"], 14'500);
}

TEST_F(BuildingOptionsTopoff, AForgedTopOffPriceIsChargedAtTheServersOwn) {
  test::DevServer& server = serve();
  seed(server);
  open(server);
  // The client claims 1 Radud for the 10,000 twigs it funds itself.
  BASE::Fund(1, 10'000);
  ASSERT_TRUE(harvester()->Upgrade());
  ASSERT_TRUE(BASE::Purchase("BRTOPUP", 1, "BUILDINGOPTIONS.TopoffUpgrade"));
  ASSERT_TRUE(playUntil([&] { return !purchases(server).empty() && BASE::saveSettled(); }));
  EXPECT_EQ(ownYardReply(server, player)["credits"], kCredits - 25);
}

TEST_F(BuildingOptionsTopoff, HeadlessShotOfTheWindowWithItsGeneratedPicture) {
  test::DevServer& server = serve();
  seed(server);
  runTimers();
  open(server);
  BUILDINGOPTIONS::Show(*harvester(), "upgrade");
  auto w = BUILDINGOPTIONS::_do();
  ASSERT_TRUE(w);
  auto picture = w->art()->child<Sprite>("mcImage");
  ASSERT_TRUE(runUntil([&] {
    auto holder = std::dynamic_pointer_cast<DisplayObjectContainer>(picture->getChildAt(0));
    return holder && holder->numChildren() > 0;
  })) << w->pictureKey();
  EXPECT_EQ(w->pictureKey().rfind("buildingbuttons/", 0), 0u) << w->pictureKey();
  for (int i = 0; i < 20; ++i) frame();  // the opening scale runs out
  HeadlessPresenter presenter(*stage, *clock);
  presenter.present(stage->render());
  std::filesystem::create_directories(QF_SHOTS_DIR);
  presenter.writeLastFramePng(std::string(QF_SHOTS_DIR) + "/building-options-yard.png");
  const Rect box = picture->getBounds(stage.get());
  ASSERT_GT(box.width, 20);
  // The generated card is a picture, not the empty parchment.
  std::set<std::uint32_t> colours;
  for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); y += 3)
    for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); x += 3)
      colours.insert(presenter.lastFrame().getPixel32(x, y));
  EXPECT_GT(colours.size(), 30u);
}

}  // namespace
}  // namespace qf
