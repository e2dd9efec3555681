// The starter kits end to end against the devserver: an outpost holding only its core, the
// introduction that its load brings, the chooser, a kit paid with resources, topped up with
// Radud or bought outright, and what the server keeps and refuses of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/game_fixture.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "kits/KitPrices.hpp"
#include "kits/popup_prefab.hpp"
#include "kits/popup_prefab_enlarge.hpp"
#include "kits/popup_prefab_help.hpp"
#include "platform/core/page_bridge.hpp"
#include "platform/net/http.hpp"
#include "rendering/GRID.hpp"
#include "platform/display/presenters.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/MESSAGE.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "support/game_roots.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI_BOTTOM.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

using Json = json::Json;

// Each test first calls openOutpost, which prepares a player and an outpost on the devserver,
// starts the client in the home yard and then loads the outpost; chooser() steps from the
// introduction to the kits, and the buttons or methods of that window do the rest. Results are
// checked on two sides: the client's buildings, stocks and windows at once, and the server's copy
// through storedOutpost once the save has settled. The client's state lives in statics such as
// GLOBAL, BASE and POPUPS, so the order of the steps matters, and leftover windows or a pending
// purchase would affect what follows.
class KitRoadTest : public test::GameFixture {
 protected:
  // A second-map player whose new outpost holds only its core, with these stocks, opened in
  // build mode from the player's home.
  void openOutpost(const Json& resources, std::int64_t credits) {
    server = &serve();
    player = server->addPlayer("kit");
    // The player is seeded at the tutorial's end stage, so the tutorial does not get in the way of
    // the windows under test.
    server->seedPlayer(player.id, std::nullopt, TUTORIAL::_endstage);
    test::rawHttp(server->port(), "POST", "/worldmapv2/setmapversion", "version=2",
                  {{"Authorization", "Bearer " + player.token}, {"Content-Type", "application/x-www-form-urlencoded"}});
    // The reply's id is kept in `outpost`; reopening, the direct loads and the hand-written saves
    // all address the base by it.
    const Json made = server->control("emptyoutpost", {{"userid", std::to_string(player.id)},
                                                       {"credits", std::to_string(credits)},
                                                       {"resources", resources.dump()}});
    outpost = made["id"].get<std::int64_t>();
    runTimers();
    page = std::make_shared<RecordingPageBridge>();
    page->setAvailable(false);  // a local client; the page only hears the statistics
    start(settingsFor(*server, player.token), page);
    ASSERT_TRUE(runUntil(yardOpen, 20000));
    ASSERT_TRUE(settle());
    // The home yard's load may leave windows behind. They are closed before the outpost opens, so
    // that the current window afterwards is the one its load brought, which chooser() depends on.
    closeWindows();
    reopen();
    page->setAvailable(true);
    GLOBAL::_flags()["gamestatsb"] = 1;  // the statistics on, as a live page has them
  }
  void reopen() {
    ASSERT_TRUE(BASE::LoadBase("", 0, static_cast<double>(outpost), "build", false, EnumYardType::OUTPOST));
    // An open yard is not enough, because the home yard is open already; the id shows that the
    // outpost has replaced it.
    ASSERT_TRUE(runUntil([this] { return yardOpen() && BASE::_loadedBaseID() == outpost; }, 20000));
    ASSERT_TRUE(settle());
  }
  static void closeWindows() {
    // The limit of 50 ends the loop even if closing one window keeps bringing up another.
    for (int i = 0; i < 50 && POPUPS::currentWindow(); ++i) POPUPS::Next();
  }
  // The event goes straight to the object, without a pointer position or a hit test. A button
  // therefore reacts even if something covers it or its window has been closed.
  static void click(const DisplayObjectPtr& d) {
    MouseEvent e(events::kClick);
    d->dispatchEvent(e);
  }
  // The chooser, opened from the introduction the load brought.
  std::shared_ptr<popup_prefab> chooser() {
    // EXPECT with a null return takes the place of ASSERT, which gtest allows only in functions
    // returning void. The tests assert the returned pointer themselves.
    auto help = std::dynamic_pointer_cast<popup_prefab_help>(POPUPS::currentWindow());
    EXPECT_TRUE(help) << "the empty outpost's load brings the introduction";
    if (!help) return nullptr;
    click(help->b1());
    return std::dynamic_pointer_cast<popup_prefab>(POPUPS::currentWindow());
  }
  // The newest message on the top layer, and its first button.
  static std::shared_ptr<MESSAGE> message() {
    // Goes through all children and keeps the last match, which is the topmost; null means that no
    // message is open, and some tests expect just that.
    std::shared_ptr<MESSAGE> found;
    for (const auto& c : GLOBAL::_layerTop()->children())
      if (auto m = std::dynamic_pointer_cast<MESSAGE>(c)) found = m;
    return found;
  }
  // The core is included, so an empty outpost gives 1 and the first kit 113, the same as its
  // number of records.
  static std::vector<BFOUNDATION*> buildings() {
    std::vector<BFOUNDATION*> out;
    for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>()) out.push_back(b);
    return out;
  }
  // The outpost as the server's load hands it out.
  Json storedOutpost() {
    // Asks the server directly with the player's token and bypasses the client, so the answer
    // shows what was stored and not what the client believes.
    const test::RawReply r = test::rawHttp(server->port(), "POST", "/base/load", "baseid=" + std::to_string(outpost),
                                           {{"Authorization", "Bearer " + player.token},
                                            {"Content-Type", "application/x-www-form-urlencoded"}});
    return json::decode(r.body);
  }
  // The starter-kit statistics sent to the page (named for the outpost they come from), each as
  // [event name, value]; a value of 0 goes unsent.
  std::vector<Json> kitStats() const {
    std::vector<Json> out;
    for (const Json& call : page->callsTo("callFunc")) {
      if (call.size() < 2 || call[0] != "kq.recordEvent") continue;
      // A call holds the page function's name and then its arguments, here the event's name
      // followed by its data. An event sent without a value yields null in the result.
      const Json& event = call[1][1];
      if (event.value("st1", "") == "outpost-starterkit") out.push_back(Json::array({call[1][0], event.value("value", Json())}));
    }
    return out;
  }
  // Runs the action with the page in reach, so that the statistics it sends are heard.
  static void heard(const std::function<void()>& action) {
    GLOBAL::_local() = false;
    action();
    GLOBAL::_local() = true;
  }
  static std::int64_t held(const char* r) { return GLOBAL::_resources()->get(r); }

  // Points to the server that serve() returns by reference; null until openOutpost has run.
  test::DevServer* server = nullptr;
  test::DevServer::Player player;
  std::int64_t outpost = 0;
  std::shared_ptr<RecordingPageBridge> page;
};

// Exactly the first kit's price in r1 to r3, so that paying leaves zero, plus a little r4 to show
// that it is left alone.
const Json kKit1Stocks = Json{{"r1", 12'000'000}, {"r2", 12'000'000}, {"r3", 6'000'000}, {"r4", 5}};

TEST_F(KitRoadTest, StocksEqualToThePriceBuildTheKitAsConstructions) {
  openOutpost(kKit1Stocks, 0);
  const auto kits = chooser();
  ASSERT_TRUE(kits);
  // Only the click runs with the page in reach, so the statistics compared below come from buying
  // the kit.
  heard([&] { click(kits->resourceButton(1)); });
  EXPECT_FALSE(message()) << "only the core stands: no warning";
  EXPECT_EQ(held("r1"), 0);
  EXPECT_EQ(held("r2"), 0);
  EXPECT_EQ(held("r3"), 0);
  EXPECT_EQ(held("r4"), 5) << "goo is no part of a kit's price";
  // The core that already stood is reused: 113 in all, not 113 on top of it.
  EXPECT_EQ(buildings().size(), 113u);
  for (BFOUNDATION* b : buildings()) {
    SCOPED_TRACE(b->_id);
    if (b->_type == 112) {
      EXPECT_EQ(b->_id, 0u);
      EXPECT_EQ(b->_fortification.Get(), 0);
      // FromISO turns the building's position on the display back into yard coordinates, the ones
      // the layout's X and Y use. The core has been moved to where the kit wants it.
      EXPECT_EQ(GRID::FromISO(b->x, b->y), (Point{-65, -105}));
      continue;
    }
    EXPECT_GT(b->_countdownBuild.Get(), 0) << "a construction";
    // Each construction has its target level from the start and carries it in _prefab as well.
    EXPECT_EQ(b->_prefab, b->_lvl.Get());
  }
  // Record 14 of the layout: type 1, level 8. The buildings keep the kit's ids, so it can be
  // looked up by that number.
  BFOUNDATION* snapper = BASE::getBuildingByID(14);
  ASSERT_TRUE(snapper);
  EXPECT_EQ(snapper->_lvl.Get(), 8);
  EXPECT_EQ(snapper->_countdownBuild.Get(), 159'915);
  // Paying with resources alone costs no Radud; that value of 0 is left out of the event, so null
  // is expected.
  EXPECT_EQ(kitStats(), (std::vector<Json>{Json::array({"2", nullptr})}));
  EXPECT_NE(POPUPS::currentWindow(), kits) << "the chooser closed";
  // The test's pointer keeps the closed chooser alive, so the click still reaches it.
  click(kits->resourceButton(1));
  EXPECT_EQ(buildings().size(), 113u) << "a chooser that built a kit builds no second";

  // The save keeps the constructions; a game minute on, the snapper has produced nothing.
  ASSERT_TRUE(playUntil([] { return BASE::saveSettled(); }));
  // Read after the save has settled; before that the server could still answer with the outpost as
  // it was.
  const Json saved = storedOutpost();
  EXPECT_EQ(saved["buildingdata"].size(), 113u);
  EXPECT_EQ(saved["buildingdata"]["14"].value("prefab", 0), 8);
  for (int s = 0; s < 60; ++s) GLOBAL::Tick();
  EXPECT_EQ(snapper->_stored.Get(), 0);
}

TEST_F(KitRoadTest, AKitBoughtOutrightStandsFinishedAndTheServerChargesItsPrice) {
  openOutpost(Json{{"r1", 10}, {"r2", 10}, {"r3", 10}}, 2000);
  // Raised by hand so that the kit has something to undo; on an unfortified core the check for 0
  // would prove nothing.
  GLOBAL::townHall()->_fortification.Set(2);
  const auto kits = chooser();
  ASSERT_TRUE(kits);
  click(kits->radudButton(1));
  EXPECT_EQ(GLOBAL::townHall()->_fortification.Get(), 0) << "the first kit's core is unfortified";
  EXPECT_EQ(buildings().size(), 113u);
  for (BFOUNDATION* b : buildings()) {
    EXPECT_EQ(b->_countdownBuild.Get(), 0) << b->_id;
    if (b->_class == "resource") EXPECT_EQ(b->_stored.Get(), 0);
  }
  EXPECT_EQ(BASE::getBuildingByID(14)->_lvl.Get(), 8);
  ASSERT_TRUE(playUntil([] { return BASE::saveSettled(); }));
  bool sent = false;
  // Several saves may have been posted, and not each of them carries a purchase. The field is
  // itself JSON text, an array with the kind of purchase first.
  for (const Json& form : test::postedForms(*server, "/base/save"))
    if (form.contains("purchase")) sent = sent || json::decode(form["purchase"].get<std::string>())[0] == "KIT";
  EXPECT_TRUE(sent);
  // 2000 - 420 leaves 1580 on the server, and the client must arrive at the same balance.
  EXPECT_EQ(storedOutpost()["credits"], 2000 - 420);
  EXPECT_EQ(BASE::_credits().Get(), 2000 - 420) << "the balance follows the save's reply";

  // Windows are cleared before the reload, so the last check judges what this load brings up and
  // not something left open.
  closeWindows();
  reopen();
  EXPECT_EQ(buildings().size(), 113u) << "a reload shows the kit";
  EXPECT_EQ(BASE::getBuildingByID(14)->_type, 1);
  EXPECT_FALSE(std::dynamic_pointer_cast<popup_prefab_help>(POPUPS::currentWindow())) << "the outpost is no longer empty";
}

TEST_F(KitRoadTest, AShortfallIsOfferedInRadudAndTheTopUpBuildsAndPays) {
  openOutpost(Json{{"r1", 12'000'000}, {"r2", 11'000'000}, {"r3", 0}}, 2000);
  const auto kits = chooser();
  ASSERT_TRUE(kits);
  click(kits->resourceButton(1));
  // Pebbles are short by 12 - 11 = 1 million and Putty by all 6 million, while the Twigs suffice
  // exactly and are not mentioned in the message.
  const std::int32_t topUp = kits::topUpPrice(1'000'000 + 6'000'000);
  auto offer = message();
  ASSERT_TRUE(offer);
  EXPECT_EQ(offer->child<TextField>("tMessage")->text(),
            "You need an extra 1,000,000 Pebbles and 6,000,000 Putty to build this kit.\n\nYou can bank resources in "
            "your outposts and main yard or use " + std::to_string(topUp) + " radud to make up the difference.");
  EXPECT_EQ(held("r1"), 12'000'000) << "nothing charged yet";
  EXPECT_EQ(buildings().size(), 1u);
  heard([&] { offer->Action(); });
  EXPECT_EQ(buildings().size(), 113u);
  // The top-up covers the missing part only; what was held is spent in full, so both stocks end at
  // 0.
  EXPECT_EQ(held("r1"), 0);
  EXPECT_EQ(held("r2"), 0);
  // Here the event does carry a value, the Radud paid, unlike the kit paid with resources alone.
  EXPECT_EQ(kitStats(), (std::vector<Json>{Json::array({"2", topUp})}));
  ASSERT_TRUE(playUntil([] { return BASE::saveSettled(); }));
  EXPECT_EQ(storedOutpost()["credits"], 2000 - topUp);
}

TEST_F(KitRoadTest, TheShortfallNamesWhatIsMissingInOrder) {
  openOutpost(Json{{"r1", 0}, {"r2", 0}, {"r3", 0}}, 0);
  const auto kits = chooser();
  ASSERT_TRUE(kits);
  // One missing resource stands alone, two are joined by "and", three take a comma first. The
  // order is r1, r2, r3. In the last case a single unit of r3 is held, so 6,000,000 - 1 =
  // 5,999,999 is asked for.
  const struct {
    std::int64_t r1, r2, r3;
    const char* missing;
  } cases[] = {
      {12'000'000, 0, 6'000'000, "12,000,000 Pebbles"},
      {0, 12'000'000, 0, "12,000,000 Twigs and 6,000,000 Putty"},
      {0, 0, 1, "12,000,000 Twigs, 12,000,000 Pebbles and 5,999,999 Putty"},
  };
  for (const auto& c : cases) {
    (*GLOBAL::_resources())["r1"].Set(static_cast<double>(c.r1));
    (*GLOBAL::_resources())["r2"].Set(static_cast<double>(c.r2));
    (*GLOBAL::_resources())["r3"].Set(static_cast<double>(c.r3));
    kits->Select(1);
    auto offer = message();
    ASSERT_TRUE(offer);
    const std::string text = offer->child<TextField>("tMessage")->text();
    // Cuts the message at " to build" and compares just the list of amounts, whatever the price in
    // the rest of the text.
    EXPECT_EQ(text.substr(0, text.find(" to build")), std::string("You need an extra ") + c.missing);
    // The message has to go before the next round, which would otherwise have two on the layer.
    offer->Hide();
  }
  EXPECT_EQ(buildings().size(), 1u);
}

TEST_F(KitRoadTest, ATopUpWhoseResourcesChangedBuildsNothing) {
  openOutpost(Json{{"r1", 0}, {"r2", 0}, {"r3", 0}}, 2000);
  const auto kits = chooser();
  ASSERT_TRUE(kits);
  click(kits->resourceButton(1));
  auto offer = message();
  ASSERT_TRUE(offer);
  (*GLOBAL::_resources())["r1"].Set(1'000'000);  // the stocks change before the click
  // The offer was priced for 30,000,000 missing, but with 1,000,000 r1 now held it is 29,000,000.
  // The price shown no longer fits, so confirming must neither build, nor report, nor leave a
  // purchase pending.
  heard([&] { offer->Action(); });
  EXPECT_EQ(buildings().size(), 1u);
  EXPECT_TRUE(kitStats().empty());
  EXPECT_FALSE(BASE::_pendingPurchase());
}

TEST_F(KitRoadTest, TheThirdKitRenumbersTheCoreFortifiesItAndLeavesIdsAboveItsOwn) {
  openOutpost(Json{{"r1", 0}, {"r2", 0}, {"r3", 0}}, 2000);
  // The counter is at 1 before the kit, although the core is going to take id 0.
  ASSERT_EQ(BASE::_buildingCount(), 1);
  const auto kits = chooser();
  ASSERT_TRUE(kits);
  click(kits->radudButton(3));
  EXPECT_EQ(buildings().size(), 171u);
  BFOUNDATION* core = GLOBAL::townHall();
  ASSERT_TRUE(core);
  EXPECT_EQ(core->_id, 0u);
  EXPECT_EQ(core->_fortification.Get(), 4);
  // Fortifying changes what the core can withstand, so its health has to stand at the new maximum
  // and not at an earlier value.
  EXPECT_EQ(core->health(), core->maxHealth());
  EXPECT_EQ(GRID::FromISO(core->x, core->y), (Point{0, -50}));
  // A building placed later takes the counter's next value: above every id of the kit.
  EXPECT_GE(BASE::_buildingCount(), 176);
  // Every building where the kit put it, none over another on the yard's grid.
  for (BFOUNDATION* b : buildings()) {
    const Point at = GRID::FromISO(b->x, b->y);
    for (BFOUNDATION* o : buildings()) {
      if (o == b) continue;
      const Point p = GRID::FromISO(o->x, o->y);
      const Rect& fb = b->_footprint.front();
      const Rect& fo = o->_footprint.front();
      // The same strict test as for the layout data, but on the positions and footprints of the
      // buildings actually placed, so errors in the conversion to the display and back would show.
      // Touching edges are allowed.
      EXPECT_FALSE(at.x < p.x + fo.width && p.x < at.x + fb.width && at.y < p.y + fo.height && p.y < at.y + fb.height)
          << b->_id << " over " << o->_id;
    }
  }
  ASSERT_TRUE(playUntil([] { return BASE::saveSettled(); }));
  EXPECT_EQ(storedOutpost()["credits"], 2000 - 1500);
}

TEST_F(KitRoadTest, WithASecondBuildingTheWarningComesFirst) {
  openOutpost(kKit1Stocks, 2000);
  // The tower brings the yard to two buildings, which is enough for the warning; with the core
  // alone the kits are built without asking.
  BFOUNDATION* extra = BASE::addBuildingB(20);
  ASSERT_TRUE(extra);
  const auto kits = chooser();
  ASSERT_TRUE(kits);
  // Runs once for the road through resources and once for the one through Radud. Both could be
  // paid here, so nothing but the warning holds the kit back.
  for (int round = 0; round < 2; ++round) {
    click(round == 0 ? kits->resourceButton(1) : kits->radudButton(2));
    auto warning = message();
    ASSERT_TRUE(warning);
    EXPECT_EQ(warning->child<TextField>("tMessage")->text(), KEYS::Get("kit_warning"));
    warning->Hide();
    EXPECT_EQ(held("r1"), 12'000'000) << "closing the warning changes nothing";
    EXPECT_EQ(BASE::_credits().Get(), 2000);
    EXPECT_EQ(buildings().size(), 2u);
  }
  click(kits->resourceButton(1));
  // Confirming the warning carries on with the kit chosen before it. The result is 113 and not
  // 114, since the tower is replaced.
  message()->Action();
  EXPECT_EQ(buildings().size(), 113u) << "the second building went with the kit";
}

TEST_F(KitRoadTest, AForgedKitPurchaseIsRefusedAndChargesNothing) {
  openOutpost(Json{{"r1", 0}, {"r2", 0}, {"r3", 0}}, 2000);
  const Json kit = popup_prefab::GetBuildings(1).buildings;
  // Neither amount fits the layout sent, which is the first kit at 420: 1 is no kit's price, and
  // 800 belongs to the second kit. A genuine price is not enough; it has to match the buildings.
  for (const std::int64_t asked : {std::int64_t{1}, std::int64_t{800}}) {
    const test::RawReply r = test::rawHttp(
        server->port(), "POST", "/base/save",
        "baseid=" + std::to_string(outpost) + "&buildingdata=" + net::urlEncode(kit.dump()) +
            "&purchase=" + net::urlEncode(Json::array({"KIT", asked}).dump()),
        {{"Authorization", "Bearer " + player.token}, {"Content-Type", "application/x-www-form-urlencoded"}});
    EXPECT_TRUE(json::decode(r.body)["error"].is_string()) << asked << ": " << r.body;
  }
  EXPECT_EQ(storedOutpost()["credits"], 2000);
  // The refusal covers the whole save, so the layout is not stored either and the core still
  // stands alone.
  EXPECT_EQ(storedOutpost()["buildingdata"].size(), 1u);
}

TEST_F(KitRoadTest, AnOutpostsInstantBuildIsPricedByItsOwnTable) {
  openOutpost(Json{{"r1", 0}, {"r2", 0}, {"r3", 0}}, 2000);
  Json buildings = storedOutpost()["buildingdata"];
  // The building data may arrive as an object or as JSON text; it is brought to an object before
  // the tower is added.
  if (buildings.is_string()) buildings = json::decode(buildings.get<std::string>());
  buildings["2"] = Json{{"id", 2}, {"t", 20}, {"X", 200}, {"Y", 200}, {"l", 1}};  // a tower finished at once
  const test::RawReply r = test::rawHttp(
      server->port(), "POST", "/base/save",
      "baseid=" + std::to_string(outpost) + "&buildingdata=" + net::urlEncode(buildings.dump()) +
          "&purchase=" + net::urlEncode(Json::array({"IB", 1}).dump()),
      {{"Authorization", "Bearer " + player.token}, {"Content-Type", "application/x-www-form-urlencoded"}});
  ASSERT_EQ(json::decode(r.body)["error"], 0) << r.body;
  // The request names a price of 1, yet at least 5 has to be charged, which leaves 1995 or less.
  EXPECT_LE(storedOutpost()["credits"].get<std::int64_t>(), 2000 - 5) << "the server's price, not the forged 1";
}

TEST_F(KitRoadTest, ARadudRoadWaitsWhileAnotherPurchaseIsPending) {
  openOutpost(Json{{"r1", 0}, {"r2", 0}, {"r3", 0}}, 2000);
  const auto kits = chooser();
  ASSERT_TRUE(kits);
  // Stands in for a purchase that has not been settled by a save yet. The 2000 credits would pay
  // for either road, so the pending purchase is the reason that nothing is built.
  BASE::_pendingPurchase() = PendingPurchase{"FIX", 1, BASE::_saveCounterA() + 1, "store", false};
  kits->BuyOutright(1, 420);
  kits->PayForKit(1, kits::topUpPrice(30'000'000));
  EXPECT_EQ(buildings().size(), 1u);
  EXPECT_EQ(POPUPS::currentWindow(), kits) << "the chooser stays";
  // This is static state and would outlive the test, so it is taken away again.
  BASE::_pendingPurchase().reset();
}

TEST_F(KitRoadTest, ThumbnailsLandByTheirKitAndTheLargePictureTakesItsOwnBlocker) {
  openOutpost(Json{{"r1", 0}, {"r2", 0}, {"r3", 0}}, 0);
  const auto kits = chooser();
  ASSERT_TRUE(kits);
  // The pictures arrive out of order, and each has a width of its own, 30, 10 and 20. A slot
  // filled by order of arrival instead of by the kit's number would show the wrong width below.
  for (int n : {3, 1, 2}) {
    auto picture = std::make_shared<BitmapData>(10 * n, 8, true, 0);
    kits->ThumbnailLoaded("k", picture, ImageCache::Extra{n});
  }
  for (int n = 1; n <= 3; ++n) {
    auto slot = kits->child<Sprite>("img" + std::to_string(n));
    // The last child is the topmost, so the loaded picture has to lie over whatever the slot held
    // before.
    auto last = std::dynamic_pointer_cast<Bitmap>(slot->getChildAt(slot->numChildren() - 1));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->bitmapData()->width(), 10 * n);
  }
  const int before = GLOBAL::_layerTop()->numChildren();
  click(kits->child<Sprite>("img2"));
  std::shared_ptr<popup_prefab_enlarge> large;
  for (const auto& c : GLOBAL::_layerTop()->children())
    if (auto l = std::dynamic_pointer_cast<popup_prefab_enlarge>(c)) large = l;
  ASSERT_TRUE(large);
  // Two new children: the blocker and the picture above it. Hiding the picture must take both away
  // and leave the chooser as the current window.
  EXPECT_EQ(GLOBAL::_layerTop()->numChildren(), before + 2) << "the picture over its own blocker";
  large->Hide();
  EXPECT_EQ(GLOBAL::_layerTop()->numChildren(), before);
  EXPECT_EQ(POPUPS::currentWindow(), kits);

  // The chooser on screen, its pictures in.
  for (int i = 0; i < 60; ++i) frame();
  // Renders the stage without a window and writes the frame to a PNG file for viewing; no check in
  // this test compares it.
  HeadlessPresenter presenter(*stage, *clock);
  presenter.present(stage->render());
  std::filesystem::create_directories(QF_SHOTS_DIR);
  presenter.writeLastFramePng(std::string(QF_SHOTS_DIR) + "/starter_kits_chooser.png");
}

TEST_F(KitRoadTest, TheBottomMenusKitsButtonOpensTheIntroduction) {
  openOutpost(Json{{"r1", 0}, {"r2", 0}, {"r3", 0}}, 0);
  // The load has already brought the introduction once. It is closed first, so the one found below
  // must come from ShowStarterKits.
  closeWindows();
  UI_BOTTOM::ShowStarterKits();
  EXPECT_TRUE(std::dynamic_pointer_cast<popup_prefab_help>(POPUPS::currentWindow()));
}

}  // namespace
}  // namespace qf
