// The attack cost offer on a hex-map yard out of reach: its prices and icons, what each button
// does (Radud, resources, the top-off of a shortage), and, against the devserver, the paid
// attack's load, the server's own price check and a load that waits for a save.
#include "maproom3/Maproom3AttackCostPopup.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "ai/ATTACK.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "hud/hud_fixture.hpp"
#include "maproom3/MapRoom3.hpp"
#include "maproom3/MapRoom3Cell.hpp"
#include "maproom3/data/MapRoom3Data.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/core/json.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "shell/utils/HolderSet.hpp"
#include "store/STORE.hpp"
#include "support/game_roots.hpp"
#include "support/message_boxes.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI_VISITOR.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

using Json = value::Json;
using Popup = Maproom3AttackCostPopup;

// Shared ground for the cost offer and the paid attack: a seeded square hex world on the
// devserver, its cells parsed into a store that the map also uses, and one distant fortification
// whose price the tests compare against. PaidAttackTest extends this setup with a stored yard
// record.
class AttackCostPopupTest : public test::HudTest {
 protected:
  static constexpr int kSide = 40;
  void SetUp() override {
    HudTest::SetUp();
    openEmptyYard();
    GLOBAL::_apiURL() = server.apiUrl();
    GLOBAL::_resourceNames() = {"#r_twigs#", "#r_pebbles#", "#r_putty#", "#r_goo#", "#r_radud#", "#r_time#"};
    server.control("hexworld", {{"seed", "7"}, {"width", std::to_string(kSide)}, {"height", std::to_string(kSide)}});
    // The world must exist before the player's home in it can be asked for, so this call follows
    // the one that creates the grid. The answer is a cell id, not a coordinate pair.
    home = server.control("hexworld", {{"id", std::to_string(owner.id)}, {"version", "3"}})["home"]["cellid"].get<int>();
    MapRoomManager::instance().init(true, server.baseUrl() + "worldmapv3/header.json");
    MapRoomManager::instance().mapRoom3URL = server.baseUrl() + "worldmapv3/";
    MapRoomManager::instance().setMapRoomVersion(3);
    // The store is built here from a header fetched directly and then handed to the current map,
    // so that the cells the tests hold and the cells the map works on are the same objects.
    store = std::make_shared<MapRoom3Data>(json::decode(test::rawHttp(server.port(), "GET", "/worldmapv3/header.json").body));
    MapRoom3::current()->setData(store);
    store->LoadInitialCellData();
    ASSERT_TRUE(waitFor([&] { return store->isInitialCellDataLoaded(); }));
    // Parsing needs the finished download, hence the wait above it. Without this step farCell
    // would look for a yard among cells that have not received their initial data.
    store->ParseInitialCellData();
    if (!GLOBAL::_attackingPlayer()) GLOBAL::_attackingPlayer() = GLOBAL::player();
    // The attack price depends on this level: at 0 the offer costs nothing, as the button table
    // relies on. It therefore has to be set before the price is read from the target below.
    GLOBAL::attackingPlayer()->townHallLevel = 1;
    target = farCell();
    ASSERT_NE(target, nullptr);
    // The first entry is the price in twigs. The tests use this one number for pebbles and putty
    // too, since the three are equal and goo costs 0; the first test checks exactly that.
    cost = target->attackCost()[0];
    ASSERT_GT(cost, 0);
  }
  void TearDown() override {
    // PaidAttackTest leaves a shared reference to the target here, so it is let go before the base
    // fixture takes its own things down.
    GLOBAL::_currentCell() = nullptr;
    HudTest::TearDown();
  }
  // A cell with a yard well out of the home's reach.
  MapRoom3Cell* farCell() {
    // Cell ids start at 1 and run row by row, so 1 is taken off before splitting. With a side of
    // 40, id 45 becomes 44, which is x = 44 % 40 = 4 and y = 44 / 40 = 1.
    MapRoom3Cell* h = store->GetMapRoom3Cell((home - 1) % kSide, (home - 1) / kSide);
    MapRoom3Cell* best = nullptr;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        MapRoom3Cell* c = store->GetMapRoom3Cell(x, y);
        // Passes over cells nearer than 12 hexes and those that are not fortifications. The first
        // match in row order is kept, so the same world seed gives the same target; with no match
        // the result is null and SetUp's assertion stops the test.
        if (MapRoom3Cell::GetHexDistanceBetween(*c, *h) < 12 || c->cellType() != EnumYardType::FORTIFICATION) continue;
        if (!best) best = c;
      }
    return best;
  }
  static void hold(hub::Resources& set, std::int64_t r1, std::int64_t r2, std::int64_t r3, std::int64_t r4) {
    // Makes a new set instead of writing into the old one. Two calls with equal amounts thus give
    // the attacker's and the yard's balances separate objects, and a change to one cannot show up
    // in the other.
    set = std::make_shared<HolderSet>(HolderSet{{"r1", double(r1)}, {"r2", double(r2)}, {"r3", double(r3)}, {"r4", double(r4)}});
  }
  static void click(const DisplayObjectPtr& d) {
    // Dispatched straight at the object, without a pointer position or hit test, so a click
    // reaches its listeners even if something else lies over it.
    MouseEvent e(events::kClick);
    d->dispatchEvent(e);
  }
  static std::shared_ptr<clips::LibraryClip> art(const Popup& p) {
    // Null if the popup's graphic is not a library clip; the button helpers below use the result
    // unchecked and so need a popup whose art has been built.
    return std::dynamic_pointer_cast<clips::LibraryClip>(p.graphic);
  }
  static DisplayObjectPtr radudButton(const Popup& p) { return art(p)->path<Button>("mcInstant.bAction"); }
  static DisplayObjectPtr resourceButton(const Popup& p) { return art(p)->path<Button>("mcResources.bAction"); }
  // The popup and the payments it announced.
  struct Offer {
    std::shared_ptr<Popup> popup;
    // Shared between the Offer and the listener, so payments announced later are seen through any
    // copy of the Offer.
    std::shared_ptr<std::vector<Json>> paid = std::make_shared<std::vector<Json>>();
  };
  Offer offer(const MapRoom3Cell& cell) {
    Offer o{std::make_shared<Popup>(cell)};
    auto paid = o.paid;
    // The popup owns its listener, so a strong pointer inside the listener would be a cycle that
    // keeps the popup alive for good.
    std::weak_ptr<Popup> weak = o.popup;
    o.popup->addEventListener(Popup::k_LOAD_ATTACK, [paid, weak](Event&) {
      // One entry is added per announcement. Comparing the whole vector with a single payment
      // therefore also catches a payment that was announced twice.
      if (auto p = weak.lock()) paid->push_back(p->addtionalLoadParameters);
    });
    return o;
  }
  static std::int64_t radudOf(std::int64_t total) {
    // The expected price worked out independently of the popup: halve the total, take the root,
    // raise it to 0.75 and round up. For 150 that is 75, about 8.66, about 5.05, so 6 Radud; for
    // 100 it is 50, about 7.07, about 4.34, so 5. A total of 0 gives 0.
    return static_cast<std::int64_t>(std::ceil(std::pow(std::sqrt(total / 2.0), 0.75)));
  }

  // The 1-based id of the player's home cell, turned into coordinates in farCell.
  int home = 0;
  std::shared_ptr<MapRoom3Data> store;
  // Points into the store's cells, so it is usable just as long as the store lives.
  MapRoom3Cell* target = nullptr;
  std::int64_t cost = 0;
};

TEST_F(AttackCostPopupTest, TheOfferShowsTheCostPerResourceAndItsRadudPrice) {
  // Putty is held at exactly the cost, the boundary case that must not count as short, and goo is
  // 0 against a price of 0.
  hold(GLOBAL::_attackersResources(), cost - 100, cost + 5000, cost, 0);  // short of twigs only
  Offer o = offer(*target);
  EXPECT_EQ(o.popup->cost(), (std::array<std::int64_t, 4>{cost, cost, cost, 0}));
  EXPECT_EQ(o.popup->totalNeededResources(), 100u) << "a surplus of pebbles makes up for nothing";
  // The Radud price replaces the whole cost of three resources, not the 100 missing twigs; the
  // price of a shortage alone belongs to the top-off.
  EXPECT_EQ(o.popup->radudCost(), static_cast<double>(radudOf(3 * cost)));
  const auto a = art(*o.popup);
  EXPECT_EQ(a->child<TextField>("tBody")->text(),
            "Attacking " + target->name() + " sends the monsters of your yards in range. Check the cost below.");
  EXPECT_EQ(a->path<Button>("mcInstant.bAction")->child<TextField>("tLabel")->text(),
            std::to_string(radudOf(3 * cost)) + " Radud");
  const char* titles[] = {"Twigs", "Pebbles", "Putty", "Goo"};
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    auto icon = a->path<clips::LibraryClip>("mcResources.mcR" + std::to_string(i));
    EXPECT_EQ(icon->currentFrame(), i);
    EXPECT_EQ(icon->child<TextField>("tTitle")->text(), titles[i - 1]);
    EXPECT_EQ(icon->child<TextField>("tValue")->text(), GLOBAL::FormatNumber(i == 4 ? 0 : double(cost)));
    // Compares two truths: the red colour has to be present for twigs and absent for the other
    // three, including putty, which is held at exactly its price.
    EXPECT_EQ(icon->child<TextField>("tValue")->htmlText().find("FF0000") != std::string::npos, i == 1) << "red when short";
    EXPECT_DOUBLE_EQ(icon->alpha(), i == 4 ? 0.25 : 1) << "the goo cost is always 0, so faded";
  }
  EXPECT_FALSE(a->path<DisplayObject>("mcResources.mcTime")->visible());
}

// Runs the two buttons through free, affordable, unaffordable and pending-purchase states. A -1 in
// the expected payment marks a price that is filled in from the real cost inside the loop.
TEST_F(AttackCostPopupTest, EachButtonPaysOrStopsAsThePlayersBalancesAllow) {
  const struct {
    const char* name;
    int townHall;
    std::int64_t credits;
    std::int64_t held;  // of each of the first three resources, as a share of the cost
    bool pending;
    std::function<void(const Popup&)> press;
    Json paid;             // null: nothing announced
    bool resourcesLowered;
    bool getRadud;         // the get-Radud popup queued
  } cases[] = {
      {"no cost: Radud 0 whatever the balance", 0, 0, 0, false, [](const Popup& p) { click(radudButton(p)); },
       Json{{"radud", 0}}, false, false},
      {"no cost: four zeros in resources", 0, 0, 0, false, [](const Popup& p) { click(resourceButton(p)); },
       Json{{"resources", {0, 0, 0, 0}}}, false, false},
      {"Radud paid: nothing changes here", 1, 1000000, 0, false, [](const Popup& p) { click(radudButton(p)); },
       Json{{"radud", -1}}, false, false},
      {"Radud short: the get-Radud popup", 1, 0, 0, false, [](const Popup& p) { click(radudButton(p)); }, nullptr, false,
       true},
      {"pending purchase stops Radud", 1, 1000000, 0, true, [](const Popup& p) { click(radudButton(p)); }, nullptr, false,
       false},
      {"pending purchase leaves resources", 1, 0, 1, true, [](const Popup& p) { click(resourceButton(p)); },
       Json{{"resources", -1}}, true, false},
      {"resources paid: lowered at once", 1, 0, 2, false, [](const Popup& p) { click(resourceButton(p)); },
       Json{{"resources", -1}}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    while (POPUPS::currentWindow()) POPUPS::Next();
    GLOBAL::attackingPlayer()->townHallLevel = c.townHall;
    // With a town hall level of 0 the attack is free, so the balances and the expected prices all
    // have to drop to 0 along with it.
    const std::int64_t each = c.townHall == 0 ? 0 : cost;
    hold(GLOBAL::_attackersResources(), each * c.held, each * c.held, each * c.held, 0);
    // The yard's own set gets 7 goo, which the attacker's set lacks. A resource payment takes 0
    // goo, so the 7 must still be there at the end.
    hold(GLOBAL::_resources(), each * c.held, each * c.held, each * c.held, 7);
    BASE::_credits().Set(static_cast<double>(c.credits));
    BASE::_pendingPurchase() = c.pending ? std::optional<PendingPurchase>(PendingPurchase{"BR1", 1}) : std::nullopt;
    Offer o = offer(*target);
    // The offer is put in the window queue by hand. This gives the last check of the loop
    // something to compare with: a current window other than the offer is the get-Radud popup.
    POPUPS::Push(o.popup->graphic);
    c.press(*o.popup);
    // A copy, because the table is const and the placeholder is replaced in place.
    Json expected = c.paid;
    if (expected.is_object() && expected.contains("radud") && expected["radud"] == -1)
      expected["radud"] = radudOf(3 * each);
    if (expected.is_object() && expected.contains("resources") && expected["resources"] == -1)
      expected["resources"] = {each, each, each, 0};
    if (expected.is_null())
      EXPECT_TRUE(o.paid->empty());
    else
      EXPECT_EQ(*o.paid, (std::vector<Json>{expected}));
    // A payment takes one full cost per resource: holding 2 shares leaves 1, and holding exactly 1
    // share leaves 0.
    const std::int64_t left = c.resourcesLowered ? each * (c.held - 1) : each * c.held;
    EXPECT_EQ(GLOBAL::_resources()->get("r1"), left);
    EXPECT_EQ(GLOBAL::_resources()->get("r4"), 7);
    EXPECT_EQ(BASE::_credits().Get(), c.credits) << "Radud travels with the load, not taken here";
    EXPECT_EQ(POPUPS::currentWindow() != nullptr && POPUPS::currentWindow() != o.popup->graphic, c.getRadud);
  }
  BASE::_pendingPurchase() = std::nullopt;
}

// Follows a shortage from the resource button through its message box to the confirmation. Nothing
// may be paid before the box is confirmed, and what is paid then covers the missing part alone.
TEST_F(AttackCostPopupTest, AShortageOffersToTopOffWithRadudForWhatIsMissing) {
  const struct {
    const char* name;
    std::int64_t credits;
    bool pending;
    bool pays, getRadud;
  } cases[] = {
      {"enough Radud", 1000000, false, true, false},
      {"too little Radud", 0, false, false, true},
      {"a purchase pending", 1000000, true, false, false},
  };
  for (const auto& c : cases) {
    // The window queue is emptied for each row, so the queue count checked at the end of the loop
    // comes from this row and not from an earlier one.
    SCOPED_TRACE(c.name);
    while (POPUPS::currentWindow()) POPUPS::Next();
    // Twigs lack 100 and putty 50 while pebbles match the cost exactly, which makes the 150 in the
    // message and a top-off of 6 Radud.
    hold(GLOBAL::_attackersResources(), cost - 100, cost, cost - 50, 0);
    hold(GLOBAL::_resources(), cost - 100, cost, cost - 50, 0);
    BASE::_credits().Set(static_cast<double>(c.credits));
    BASE::_pendingPurchase() = c.pending ? std::optional<PendingPurchase>(PendingPurchase{"BR1", 1}) : std::nullopt;
    Offer o = offer(*target);
    POPUPS::Push(o.popup->graphic);
    click(resourceButton(*o.popup));
    ASSERT_TRUE(o.popup->shortageMessage());
    EXPECT_EQ(test::messageBoxTexts().back(),
              "You need 150 more resources for this attack. Top up for " + GLOBAL::FormatNumber(double(radudOf(150))) +
                  " Radud?");
    EXPECT_TRUE(o.paid->empty());
    EXPECT_EQ(POPUPS::currentWindow(), o.popup->graphic) << "the offer stays beneath";
    click(o.popup->shortageMessage()->child<DisplayObject>("bAction"));
    if (c.pays)
      EXPECT_EQ(*o.paid, (std::vector<Json>{Json{{"radud", radudOf(150)}}}));
    else
      EXPECT_TRUE(o.paid->empty());
    EXPECT_EQ(GLOBAL::_resources()->get("r1"), cost - 100) << "a top-off changes no resources here";
    EXPECT_EQ(POPUPS::currentWindow(), o.popup->graphic) << "the offer still shows; the get-Radud popup waits";
    // Here the get-Radud popup lands behind the offer, in the queue, whereas the Radud button's
    // own shortage makes it the current window. That is why this test counts the queue instead of
    // looking at the current window.
    EXPECT_EQ(POPUPS::QueueCount() > 0, c.getRadud);
  }
  // The last row leaves a purchase pending in global state, which would block Radud payments made
  // after it.
  BASE::_pendingPurchase() = std::nullopt;
}

// The paid attack against the devserver: the load carries the payment and the stored balance
// falls by the server's own price; a forged price is refused with its text and nothing goes.
class PaidAttackTest : public AttackCostPopupTest {
 protected:
  void SetUp() override {
    AttackCostPopupTest::SetUp();
    CREATURELOCKER::Setup();
    // The stored yard and the balances given to the client further down describe the same player:
    // three costs of each paid resource and 100000 Radud. Building level 1 goes with the town hall
    // level the price was read at.
    const Json yard{{"buildingdata", {{"0", {{"t", 14}, {"l", 1}, {"X", 0}, {"Y", 0}}}}},
                    {"credits", 100000},
                    {"resources", {{"r1", cost * 3}, {"r2", cost * 3}, {"r3", cost * 3}, {"r4", 0}}}};
    server.control("yard", {{"userid", std::to_string(owner.id)}, {"record", json::encode(yard)}});
    // The target's record, as the map fetched it.
    const auto r = test::rawHttp(server.port(), "POST", "/worldmapv3/getcells",
                                 "cellids=%5B" + value::numberToText(target->cellId()) + "%5D",
                                 {{"Authorization", "Bearer " + owner.token},
                                  {"Content-Type", "application/x-www-form-urlencoded"}});
    // Fills in the target's base id, which the load request needs; the assertion after it checks
    // that the record really arrived.
    store->ParseCellData(json::decode(r.body));
    ASSERT_GT(target->baseID(), 0);
    GLOBAL::setMode("wmview");
    GLOBAL::_loadmode() = "wmview";
    ATTACK::_curCreaturesAvailable() = Json{{"C1", 2}};
    BASE::loadObject() = Json::object();
    GLOBAL::_currentCell() = store->shared(target);
    BASE::_loading() = false;
    // A load waits while a save is under way, so both flags start cleared; the last test sets this
    // one on purpose.
    BASE::_saving() = false;
    hold(GLOBAL::_attackersResources(), cost * 3, cost * 3, cost * 3, 0);
    hold(GLOBAL::_resources(), cost * 3, cost * 3, cost * 3, 0);
    BASE::_credits().Set(100000);
  }
  // Asks the server for its record afresh on each call, so these checks see what was really
  // charged and not the client's own lowered balance.
  Json stored() { return server.control("storedyard", {{"userid", std::to_string(owner.id)}}); }
  Json loads() { return test::postedForms(server, "/base/load"); }
  // The two numbers are the stored balances expected after the attack. Radud and twigs are both
  // given, so a payment taken from the wrong one shows up as well.
  void paysAndIsCharged(bool radud, std::int64_t credits, std::int64_t twigs) {
    pay(radud);
    ASSERT_TRUE(waitFor([&] { return !loads().empty(); }));
    // The payment travels as JSON text inside a form field, hence the comparison of encoded
    // strings instead of objects.
    EXPECT_EQ(loads().back()["attackcost"], radud ? json::encode(Json{{"radud", radudOf(3 * cost)}})
                                                  : json::encode(Json{{"resources", {cost, cost, cost, 0}}}));
    ASSERT_TRUE(waitFor([&] { return stored()["credits"] == credits && stored()["resources"]["r1"] == twigs; }));
    EXPECT_EQ(stored()["resources"]["r4"], 0);
  }
  void pay(bool radud) {
    const auto panel = UI_VISITOR::Create();
    click(panel->bAttack());
    // If the attack button raised a message instead of the offer, its text becomes the failure's
    // explanation.
    ASSERT_TRUE(panel->attackCostPopup) << lastMessage();
    click(radud ? radudButton(*panel->attackCostPopup) : resourceButton(*panel->attackCostPopup));
  }
};

TEST_F(PaidAttackTest, ARadudPaymentTravelsWithTheLoadAndTheServerChargesItsOwnPrice) {
  paysAndIsCharged(true, 100000 - radudOf(3 * cost), cost * 3);
}

TEST_F(PaidAttackTest, AResourcePaymentTravelsWithTheLoadAndTheServerChargesItsOwnPrice) {
  // A resource payment leaves the Radud at 100000 and takes one of the three stored costs, so two
  // remain.
  paysAndIsCharged(false, 100000, cost * 2);
}

// Short of twigs: the top-off buys what is missing in Radud, and the server takes the rest of
// the cost from the stored resources.
TEST_F(PaidAttackTest, ATopOffPaysTheShortfallInRadudAndTheStoreGivesTheRest) {
  // The stored record must lack the same 100 twigs as the client's balance set below, since the
  // server works out the charge from its own copy.
  const Json yard{{"buildingdata", {{"0", {{"t", 14}, {"l", 1}, {"X", 0}, {"Y", 0}}}}},
                  {"credits", 100000},
                  {"resources", {{"r1", cost - 100}, {"r2", cost * 3}, {"r3", cost * 3}, {"r4", 0}}}};
  server.control("yard", {{"userid", std::to_string(owner.id)}, {"record", json::encode(yard)}});
  hold(GLOBAL::_attackersResources(), cost - 100, cost * 3, cost * 3, 0);
  const auto panel = UI_VISITOR::Create();
  click(panel->bAttack());
  ASSERT_TRUE(panel->attackCostPopup) << lastMessage();
  const auto popup = panel->attackCostPopup;
  click(resourceButton(*popup));
  ASSERT_TRUE(popup->shortageMessage());
  click(popup->shortageMessage()->child<DisplayObject>("bAction"));
  ASSERT_TRUE(waitFor([&] { return !loads().empty(); }));
  EXPECT_EQ(loads().back()["attackcost"], json::encode(Json{{"radud", radudOf(100)}}));
  ASSERT_TRUE(waitFor([&] { return stored()["credits"] == 100000 - radudOf(100); }));
  // All cost - 100 twigs held are used up, and the other two fall from three costs to two.
  EXPECT_EQ(stored()["resources"], (Json{{"r1", 0}, {"r2", cost * 2}, {"r3", cost * 2}, {"r4", 0}}));
}

TEST_F(PaidAttackTest, AForgedOrMissingPaymentIsRefusedWithItsTextAndNothingIsCharged) {
  const Json was = stored();
  // Posts the load by hand, past the popup and its checks, so the server alone decides. An empty
  // argument leaves the field out altogether, which is a different case from sending a bad value.
  auto load = [&](const std::string& attackcost) {
    std::string body = "type=attack&baseid=" + value::numberToText(target->baseID()) +
                       "&cellid=" + value::numberToText(target->cellId());
    if (!attackcost.empty()) body += "&attackcost=" + net::urlEncode(attackcost);
    const auto r = test::rawHttp(server.port(), "POST", "/base/load", body,
                                 {{"Authorization", "Bearer " + owner.token},
                                  {"Content-Type", "application/x-www-form-urlencoded"}});
    return json::decode(r.body);
  };
  const struct {
    const char* name;
    std::string offer;
    const char* error;
  } cases[] = {
      {"a forged price", R"({"radud":1})", "Invalid attack cost."},
      {"resources short of the cost", json::encode(Json{{"resources", {1, 1, 1, 0}}}), "Invalid attack cost."},
      {"not a payment", "[1]", "Invalid attack cost."},
      {"no payment at all", "", "This attack must be paid for."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(load(c.offer)["error"], c.error);
    // Compares the complete record with the snapshot taken at the start, so a refusal that still
    // took something would be noticed.
    EXPECT_EQ(stored(), was);
  }
  // More than the stored balance: refused too.
  Json poor = was;
  poor["credits"] = 0;
  server.control("yard", {{"userid", std::to_string(owner.id)}, {"record", json::encode(poor)}});
  // The price is the right one this time, so the refusal comes from the balance and carries a
  // different text from the price check's.
  EXPECT_EQ(load(json::encode(Json{{"radud", radudOf(3 * cost)}}))["error"], "Not enough Radud.");
}

TEST_F(PaidAttackTest, ALoadThatWaitsForASaveCarriesThePaymentToo) {
  BASE::_saving() = true;  // a save is on the wire when the player pays
  pay(true);
  // The payment has been made but no request has gone out, so it has to be remembered on the
  // client until the save is answered.
  EXPECT_TRUE(loads().empty());
  BASE::_saving() = false;
  BASE::LoadBaseB();  // the save's reply starts the waiting load
  ASSERT_TRUE(waitFor([&] { return !loads().empty(); }));
  EXPECT_EQ(loads().back()["attackcost"], json::encode(Json{{"radud", radudOf(3 * cost)}}));
  ASSERT_TRUE(waitFor([&] { return stored()["credits"] == 100000 - radudOf(3 * cost); }));
}

}  // namespace
}  // namespace qf
