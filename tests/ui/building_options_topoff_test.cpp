// The whole client against a devserver: the player upgrades a harvester through the options
// window with too few resources and buys the shortfall, builds with a top-off, and finishes
// steps at once with Radud; the server hears each purchase, prices it itself and lowers the
// stored Radud by that.
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "app/game_fixture.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "platform/display/presenters.hpp"
#include "rendering/GRID.hpp"
#include "rendering/MAP.hpp"
#include "shell/JSON.hpp"
#include "shell/KEYS.hpp"
#include "shell/MESSAGE.hpp"
#include "shell/interfaces/ICoreBuilding.hpp"
#include "ui/Button.hpp"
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

  void seed(test::DevServer& server, bool workerBusy = false, double twigs = kTwigs) {
    server.setClock(2000000);
    player = server.addPlayer("ada");
    server.seedPlayer(player.id, 1, 205);
    buildings = Json{{"1", Json{{"t", 14}, {"id", 1}, {"X", 0}, {"Y", 0}, {"l", 6}}},
                   {"2", Json{{"t", 2}, {"id", 2}, {"X", 200}, {"Y", 0}, {"l", 4}}},
                   {"4", Json{{"t", 6}, {"id", 4}, {"X", 0}, {"Y", 250}, {"l", 3}}}};  // a silo holding 30,000 a kind
    // A twig harvester halfway through its own upgrade keeps the yard's one worker.
    if (workerBusy) buildings["3"] = Json{{"t", 1}, {"id", 3}, {"X", -200}, {"Y", 0}, {"l", 2}, {"cU", 5000}};
    const Json yard{{"savetime", 2000000},
                    {"credits", kCredits},
                    {"tutorialstage", 205},
                    {"resources", Json{{"r1", twigs}, {"r2", 90000}, {"r3", 90000}, {"r4", 90000}}},
                    {"buildingdata", buildings}};
    server.seedYard(player.id, 0, yard.dump());
  }
  // A save of the main yard as a client would post it, with the fields given.
  static Json rawSave(test::DevServer& server, const test::DevServer::Player& who, net::Pairs fields) {
    fields.insert(fields.begin(), {"baseid", "0"});
    const test::RawReply r = test::rawHttp(server.port(), "POST", "/base/save", net::encodeForm(fields),
                                           {{"Authorization", "Bearer " + who.token},
                                            {"Content-Type", "application/x-www-form-urlencoded"}});
    EXPECT_EQ(r.status, 200) << r.body;
    return JSON::decode(r.body);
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

  // Mode "build" for a type, as the build menu opens it.
  static std::shared_ptr<BUILDINGOPTIONSPOPUP> forType(int type) {
    auto w = BUILDINGOPTIONSPOPUP::create("build", type);
    GLOBAL::_layerWindows()->addChild(w);
    return w;
  }
  // Moves the building being placed to a yard point and lets go there.
  void placeAt(BFOUNDATION& b, Point yard) {
    const Point at = MAP::_GROUND()->localToGlobal(GRID::ToISO(yard.x, yard.y, 0));
    stage->injectMouseMove(at.x + b._mouseOffset.x, at.y + b._mouseOffset.y);
    frame();
    stage->injectMouseUp(stage->stageMouseX(), stage->stageMouseY());
    frame();
    EXPECT_FALSE(b._placing) << (GLOBAL::_newBuilding() ? "still placing" : "refused");
  }
  // Plays on until the server has `count` purchases and the yard's save has settled.
  void awaitPurchases(test::DevServer& server, std::size_t count) {
    ASSERT_TRUE(playUntil([&] { return purchases(server).size() >= count && BASE::saveSettled(); }))
        << purchases(server).size() << " purchases";
  }
  static std::string radudLabel(const BUILDINGOPTIONSPOPUP& w) {
    return w.art()->path<Button>("mcInstant.bAction")->labelField()->text();
  }

  test::DevServer::Player player;
  Json buildings;  // the seeded yard's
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

TEST_F(BuildingOptionsTopoff, TheBuildTopOffBuysFirstThenPlacesAndTheServerChargesItsPrice) {
  test::DevServer& server = serve();
  seed(server, false, 250);
  open(server);
  // A Radud upgrade at once: its save is on the wire at once.
  BUILDINGOPTIONS::Show(*harvester(), "upgrade");
  auto upgrade = BUILDINGOPTIONS::_do();
  ASSERT_TRUE(upgrade);
  const std::int64_t iu = harvester()->InstantUpgradeCost();
  upgrade->InstantUpgrade();
  ASSERT_EQ(harvester()->_lvl.Get(), 5);
  ASSERT_TRUE(BASE::state().saveInFlight.purchase);
  ASSERT_EQ(BASE::state().saveInFlight.purchase->itemCode, "IU");
  BUILDINGOPTIONS::Show(*harvester(), "upgrade");
  upgrade = BUILDINGOPTIONS::_do();

  // A second pebble harvester: 750 twigs, 500 of them short.
  auto w = forType(2);
  w->BuildB();
  auto box = lastBox();
  ASSERT_TRUE(box);
  const std::int64_t price = GLOBAL::getRadudCostFromResourceAmt(500);
  ASSERT_EQ(price, 8);
  EXPECT_EQ(box->child<TextField>("tMessage")->text(),
            KEYS::Get("buildoptions_err_moreresources", {{"v1", "500"}, {"v2", "8"}}));
  box->Action();
  // Recorded before the resources came in; it waits for the next save.
  ASSERT_TRUE(BASE::purchasePending());
  EXPECT_EQ(BASE::_pendingPurchase()->itemCode, "BRTOPUP");
  EXPECT_EQ(BASE::_pendingPurchase()->quantity, price);
  EXPECT_EQ(BASE::_resources().get(1), 750) << "exactly the shortfall added";
  BFOUNDATION* placing = GLOBAL::_newBuilding().get();
  ASSERT_TRUE(placing) << "the build road ran again and found the resources";

  // While it waits, the other Radud roads do nothing and say nothing.
  const std::int64_t credits = BASE::_credits().Get();
  upgrade->InstantUpgrade();
  upgrade->TopoffUpgrade();
  forType(1)->InstantBuild();
  w->TopoffBuild();
  EXPECT_EQ(harvester()->_lvl.Get(), 5);
  EXPECT_EQ(harvester()->_countdownUpgrade.Get(), 0);
  EXPECT_EQ(GLOBAL::_newBuilding().get(), placing);
  EXPECT_EQ(BASE::_resources().get(1), 750);
  EXPECT_EQ(BASE::_credits().Get(), credits);
  EXPECT_FALSE(lastBox());
  EXPECT_EQ(errors().size(), 0u);
  EXPECT_EQ(BASE::_pendingPurchase()->itemCode, "BRTOPUP");
  upgrade->Hide();

  placeAt(*placing, {-300, 300});
  EXPECT_FALSE(placing->_placing) << "placed";
  EXPECT_EQ(BASE::_resources().get(1), 0) << "the placement charged the cost";
  awaitPurchases(server, 2);
  const std::vector<Json> bought = purchases(server);
  ASSERT_EQ(bought.size(), 2u);
  EXPECT_EQ(bought[0][0], "IU");
  EXPECT_EQ(bought[0][1], iu);
  EXPECT_EQ(bought[1][0], "BRTOPUP");
  EXPECT_EQ(bought[1][1], price);
  EXPECT_EQ(ownYardReply(server, player)["credits"], kCredits - price - iu);
}

// With no save on its way the purchase's save leaves at once: it carries the bought resources,
// the server prices them and nothing halts.
TEST_F(BuildingOptionsTopoff, ABuildTopOffWithNoSaveOnItsWayIsChargedAndPlaces) {
  test::DevServer& server = serve();
  seed(server, false, 250);
  open(server);
  ASSERT_FALSE(BASE::state().saveInFlight.purchase);
  auto w = forType(2);
  w->BuildB();
  auto box = lastBox();
  ASSERT_TRUE(box);
  const std::int64_t price = GLOBAL::getRadudCostFromResourceAmt(500);
  frames(10);
  press(*box->bAction());
  BFOUNDATION* placing = GLOBAL::_newBuilding().get();
  ASSERT_TRUE(placing) << "the build road ran again and found the resources";
  placeAt(*placing, {-300, 300});
  awaitPurchases(server, 1);
  const std::vector<Json> bought = purchases(server);
  ASSERT_EQ(bought.size(), 1u);
  EXPECT_EQ(bought[0][0], "BRTOPUP");
  EXPECT_EQ(bought[0][1], price);
  EXPECT_TRUE(errors().empty()) << (errors().empty() ? "" : errors().front().message);
  EXPECT_FALSE(GLOBAL::_halt());
  EXPECT_EQ(ownYardReply(server, player)["credits"], kCredits - price);
}

TEST_F(BuildingOptionsTopoff, TheRadudButtonShowsWhatTheInstantRoadChargesAndTheServerAgrees) {
  test::DevServer& server = serve();
  seed(server);
  open(server);
  std::int64_t credits = kCredits;

  // The harvester's next level at once: "IU" at the button's price.
  BUILDINGOPTIONS::Show(*harvester(), "upgrade");
  auto w = BUILDINGOPTIONS::_do();
  ASSERT_TRUE(w);
  const std::int64_t iu = harvester()->InstantUpgradeCost();
  ASSERT_GT(iu, 5);
  EXPECT_EQ(radudLabel(*w), KEYS::Get("btn_useradud", {{"v1", iu}}));
  w->InstantUpgrade();
  EXPECT_EQ(harvester()->_lvl.Get(), 5);
  EXPECT_FALSE(BUILDINGOPTIONS::_open());
  awaitPurchases(server, 1);
  credits -= iu;
  EXPECT_EQ(purchases(server)[0][0], "IU");
  EXPECT_EQ(ownYardReply(server, player)["credits"], credits);

  // A new twig harvester at once: 750 pebbles in 15 s for 9, on the button as in the charge.
  auto build = forType(1);
  EXPECT_EQ(radudLabel(*build), KEYS::Get("buildoptions_radud", {{"v1", 9}}));
  build->InstantBuild();
  BFOUNDATION* placing = GLOBAL::_newBuilding().get();
  ASSERT_TRUE(placing) << (messages().empty() ? "" : messages().back());
  placeAt(*placing, {-300, 300});
  EXPECT_TRUE(placing->_constructed) << "done at once";
  awaitPurchases(server, 2);
  const Json bought = purchases(server).back();
  EXPECT_EQ(bought[0], "IB");
  EXPECT_EQ(bought[1], 9);
  EXPECT_EQ(ownYardReply(server, player)["credits"], credits - 9);
}

// Whatever price a save claims, the server charges the instant build's own: a stronghold's 15
// resources in a second price at 2 and are raised to 5 as the build window raises them.
TEST_F(BuildingOptionsTopoff, TheServerChargesAnInstantBuildItsOwnPriceWithItsFloor) {
  test::DevServer& server = serve();
  seed(server);
  struct Row {
    int type;
    const char* claimed;
    std::int64_t price;
  };
  std::int64_t credits = kCredits, saveId = 0;
  int id = 10;
  for (const auto& [type, claimed, price] : {Row{1, "1", 9}, Row{138, "1", 5}, Row{138, "400", 5}}) {
    SCOPED_TRACE(type);
    buildings[std::to_string(id)] = Json{{"t", type}, {"id", id}, {"X", -300}, {"Y", 100 * id}, {"l", 1}};
    ++id;
    const Json reply = rawSave(server, player,
                               {{"basesaveid", std::to_string(saveId)},
                                {"buildingdata", buildings.dump()},
                                {"purchase", std::string("[\"IB\",") + claimed + "]"}});
    saveId = reply["basesaveid"].get<std::int64_t>();
    credits -= price;
    EXPECT_EQ(reply["credits"], credits);
  }
}

// An "IB" pays for a new building of its own save, still counting down as the instant road
// saves it, or of the save before; one that pays for neither is refused and charges nothing.
TEST_F(BuildingOptionsTopoff, AnInstantBuildIsPaidOnlyForABuildingASaveShows) {
  test::DevServer& server = serve();
  seed(server);
  std::int64_t saveId = 0;
  const auto save = [&](net::Pairs fields) {
    fields.insert(fields.begin(), {"basesaveid", std::to_string(saveId)});
    const Json reply = rawSave(server, player, fields);
    if (reply["error"] == 0) saveId = reply["basesaveid"].get<std::int64_t>();
    return reply;
  };
  // A twig harvester begun in the purchase's own save: its price, 9, not the 1 claimed.
  buildings["10"] = Json{{"t", 1}, {"id", 10}, {"X", -300}, {"Y", 100}, {"l", 0}, {"cB", 15}};
  EXPECT_EQ(save({{"buildingdata", buildings.dump()}, {"purchase", R"(["IB",1])"}})["credits"], kCredits - 9);
  // Placed in one save, paid in the next.
  buildings["11"] = Json{{"t", 1}, {"id", 11}, {"X", -300}, {"Y", 300}, {"l", 1}};
  ASSERT_EQ(save({{"buildingdata", buildings.dump()}})["error"], 0);
  EXPECT_EQ(save({{"buildingdata", buildings.dump()}, {"purchase", R"(["IB",1])"}})["credits"], kCredits - 18);
  // Nothing new in this save or the one before.
  const Json refused = save({{"buildingdata", buildings.dump()}, {"purchase", R"(["IB",1])"}});
  EXPECT_NE(refused["error"], 0);
  EXPECT_EQ(ownYardReply(server, player)["credits"], kCredits - 18);
}

TEST_F(BuildingOptionsTopoff, HeadlessShotsOfTheWindowWithItsGeneratedPictures) {
  test::DevServer& server = serve();
  seed(server);
  runTimers();
  open(server);
  struct Row {
    std::uint32_t building;
    const char* mode;
    const char* picture;  // the key's start
    const char* file;
  };
  // The harvester's next level card; the silo's first fortification.
  for (const auto& [id, mode, key, file] : {Row{kHarvester, "upgrade", "buildingbuttons/", "building-options-yard.png"},
                                            Row{4, "fortify", "fortifybuttons/fort1.png", "building-options-fortify.png"}}) {
    SCOPED_TRACE(mode);
    BUILDINGOPTIONS::Hide();
    BUILDINGOPTIONS::Show(*BASE::getBuildingByID(id), mode);
    auto w = BUILDINGOPTIONS::_do();
    ASSERT_TRUE(w);
    auto picture = w->art()->child<Sprite>("mcImage");
    ASSERT_TRUE(runUntil([&] {
      auto holder = std::dynamic_pointer_cast<DisplayObjectContainer>(picture->getChildAt(0));
      return holder && holder->numChildren() > 0;
    })) << w->pictureKey();
    EXPECT_EQ(w->pictureKey().rfind(key, 0), 0u) << w->pictureKey();
    for (int i = 0; i < 20; ++i) frame();  // the opening scale runs out
    HeadlessPresenter presenter(*stage, *clock);
    presenter.present(stage->render());
    std::filesystem::create_directories(QF_SHOTS_DIR);
    presenter.writeLastFramePng(std::string(QF_SHOTS_DIR) + "/" + file);
    const Rect box = picture->getBounds(stage.get());
    ASSERT_GT(box.width, 20);
    // The generated picture, not the empty parchment.
    std::set<std::uint32_t> colours;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); y += 3)
      for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); x += 3)
        colours.insert(presenter.lastFrame().getPixel32(x, y));
    EXPECT_GT(colours.size(), 30u);
  }
}

}  // namespace
}  // namespace qf
