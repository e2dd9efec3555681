// The store's trade through the hosting page, against the devserver and a scripted page: the
// Radud top-up and the page's signed balance, page-paid items, the town-hall offer and
// promotion gifts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "buildings/BFOUNDATION.hpp"
#include "platform/net/http.hpp"
#include "shell/ERRORMESSAGE.hpp"
#include "shell/PLEASEWAIT.hpp"
#include "store/BUY.hpp"
#include "store/SALESPECIALSPOPUP.hpp"
#include "store/SOCIAL_NCP.hpp"
#include "store/page_store_fixture.hpp"
#include "support/popups.hpp"
#include "windows/BUILDINGINFO.hpp"
#include "windows/BUILDINGOPTIONSPOPUP.hpp"
#include "yard/BUILDINGOPTIONS.hpp"
#include "yard/inventory/InventoryManager.hpp"

namespace qf {
namespace {

using Json = value::Json;
using test::ScriptedPage;

// The tests here share one rhythm: a call to the page is recorded as soon as the client makes it,
// while the scripted page's answer arrives in a later frame(). Checks placed before frame()
// therefore see the question, and checks after it see the effect of the answer.
// recording().invoke() skips the wait and runs a registered callback directly with the given text.
class PagePurchaseTest : public test::PageStoreTest {
 protected:
  static void closeWindows() {
    // Closing one window can bring up the next in the queue, so this repeats until none is
    // current. The limit of 50 ends the loop even if a window refuses to go.
    for (int i = 0; i < 50 && POPUPS::currentWindow(); ++i) POPUPS::Next();
  }
  static void click(const DisplayObjectPtr& d) {
    MouseEvent e(events::kClick);
    d->dispatchEvent(e);
  }
  // The box object can outlive its display, so it counts as shown only while it has a parent.
  static bool waitBoxShown() { return PLEASEWAIT::_mc() && PLEASEWAIT::_mc()->parent(); }
  // Gives "" both when the window was never made and when it is off the display, so a test can
  // compare with "" to say that no upgrade window is up.
  static std::string upgradeWindowMode() {
    return BUILDINGOPTIONS::_do() && BUILDINGOPTIONS::_do()->parent() ? BUILDINGOPTIONS::_do()->mode() : "";
  }
  // Finds the offer by its type among the popup windows, not by its place; null means there is
  // none, which several tests check for.
  static std::shared_ptr<SOCIAL_NCP> offerWindow() {
    for (const DisplayObjectPtr& w : test::popupWindows())
      if (auto o = std::dynamic_pointer_cast<SOCIAL_NCP>(w)) return o;
    return nullptr;
  }
  // A player the town-hall offer is for: named a candidate, five visits.
  void candidate() {
    // The values come from the server's login reply, not from constants, so the "login" control
    // must be sent before this is called. A candidate value other than 1 becomes 0.
    const Json login = loginReply();
    GLOBAL::_fbcncp() = value::toNumber(login["ncpCandidate"]) == 1 ? 1 : 0;
    GLOBAL::_sessionCount() = static_cast<int>(value::toInt64(login["sessioncount"]));
  }
  // Asks the server directly with the owner's token, past the client's own login code, so the
  // client's state changes only where candidate() sets it.
  Json loginReply() {
    test::RawReply r = test::rawHttp(server.port(), "POST", "/api/v1.0.7-beta/player/getinfo", "token=" + net::urlEncode(owner.token),
                         {{"Content-Type", "application/x-www-form-urlencoded"}});
    return json::decode(r.body);
  }
  // Type 14 is the town hall. A hall record without "l" gives 0 and a yard without a hall gives
  // -1, so a caller that needs a real level checks for more than 0.
  static int hallLevel(const Json& yard) {
    for (const auto& [id, b] : yard["buildingdata"].items())
      if (b["t"] == 14) return static_cast<int>(value::toInt64(b.value("l", Json(0))));
    return -1;
  }
};

// --- the top-up and the page's balance ---

TEST_F(PagePurchaseTest, ATopUpRaisesTheServersBalanceAndTheSignedUpdateSetsBothHolders) {
  open();
  BUY::Show();
  ASSERT_EQ(page->callsTo("kq.showTopup"),
            std::vector<Json>{Json::array({Json{{"type", "fbc"}, {"callback", "fbcAdd"}}})});
  // The page's answer arrives in this frame. The yard opened with 300, so 800 means 500 were
  // added, and the server, credits() and GLOBAL::_credits() must all agree without a save in
  // between.
  frame();
  EXPECT_EQ(storedYard()["credits"], 800);
  EXPECT_EQ(credits(), 800);
  EXPECT_EQ(GLOBAL::_credits().Get(), 800);
  EXPECT_FALSE(logged("FBCAdd")) << "the page's reply has its status";
  EXPECT_FALSE(logged("updateCrddits"));
}

TEST_F(PagePurchaseTest, ABalanceUpdateThatFailsItsCheckOrCarriesAnErrorChangesNothing) {
  open();
  struct Case {
    const char* what;
    std::string text;
    bool orangeBox;
  };
  // Each text names 99999 credits, so accepting one would show in the balance. The first two fail
  // the digest check and are only logged; the third is signed correctly and is turned down for its
  // error, which also shows a box with the error's number as its message.
  const Case cases[] = {
      {"a forged digest", ScriptedPage::signedText(Json{{"error", 0}, {"credits", 99999}}, 41, "forged-salt"), false},
      {"no digest", R"({"error":0,"credits":99999})", false},
      {"a page error", ScriptedPage::signedText(Json{{"error", 1}, {"credits", 99999}}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    logLines.clear();
    // The list of shown boxes grows from case to case, so the count is compared with the one taken
    // just before the callback.
    const std::size_t boxes = ERRORMESSAGE::state().shown.size();
    ASSERT_TRUE(page->recording().invoke("updateCredits", c.text));
    EXPECT_EQ(credits(), 300);
    EXPECT_EQ(GLOBAL::_credits().Get(), 300);
    EXPECT_TRUE(logged("STORE.updateCrddits " + c.text));
    ASSERT_EQ(ERRORMESSAGE::state().shown.size(), boxes + (c.orangeBox ? 1 : 0));
    if (c.orangeBox) {
      EXPECT_EQ(ERRORMESSAGE::state().shown.back().type, GLOBAL::ERROR_ORANGE_BOX_ONLY);
      EXPECT_EQ(ERRORMESSAGE::state().shown.back().message, "1");
    }
  }
}

TEST_F(PagePurchaseTest, EachOfferAndSalePageOpensItsOwnPageWindow) {
  open();
  struct Case {
    const char* what;
    std::function<void()> ask;
    Json request;  // the one argument of "kq.showTopup", or null for no call
  };
  // Plain offers are named by "type" and sales by "special". "text" makes the same request as the
  // ordinary top-up, and names without a page window, such as "weekly" and "giftconfirm", must
  // make no call.
  const Case cases[] = {
      {"daily", [] { BUY::Offers("daily"); }, Json{{"type", "daily"}, {"callback", "fbcOfferDaily"}}},
      {"earn", [] { BUY::Offers("earn"); }, Json{{"type", "offers"}, {"callback", "fbcOfferEarn"}}},
      {"another offer", [] { BUY::Offers("weekly"); }, nullptr},
      {"text", [] { BUY::MidGameOffers("text"); }, Json{{"type", "fbc"}, {"callback", "fbcAdd"}}},
      {"gift", [] { BUY::MidGameOffers("gift"); }, Json{{"special", "gift"}, {"callback", "fbcAdd"}}},
      {"raduddiscount", [] { BUY::MidGameOffers("raduddiscount"); }, Json{{"special", "discount"}, {"callback", "fbcAdd"}}},
      {"radudbonus", [] { BUY::MidGameOffers("radudbonus"); }, Json{{"special", "bonus"}, {"callback", "fbcAdd"}}},
      {"giftconfirm", [] { BUY::MidGameOffers("giftconfirm"); }, nullptr},
  };
  // The page is scripted to give no answers, so no top-up is credited and no callback runs between
  // cases; only the requests are compared.
  page->script("kq.showTopup", [](const Json&) { return std::vector<ScriptedPage::Answer>{}; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    page->clearCalls();
    c.ask();
    const std::vector<Json> calls = page->callsTo("kq.showTopup");
    if (c.request.is_null()) {
      EXPECT_TRUE(calls.empty());
    } else {
      EXPECT_EQ(calls, std::vector<Json>{Json::array({c.request})});
    }
  }
}

TEST_F(PagePurchaseTest, RepliesWithoutAStatusOrAnEndAreOnlyLogged) {
  open();
  struct Case {
    const char* callback;
    const char* text;
    const char* line;  // logged, or "" for nothing
  };
  // A reply with a status is not logged, even when it says "failed". Without one, the raw text is
  // logged after a prefix, also when it is not JSON; the daily and the earn callback share the
  // prefix "FBCDailyEarn". The timer logs the end it read, "undefined" when there was none.
  const Case cases[] = {
      {"fbcAdd", R"({"status":"failed"})", ""},
      {"fbcAdd", "{}", "FBCAdd {}"},
      {"fbcOfferDaily", R"({"error":1})", R"(FBCDailyEarn {"error":1})"},
      {"fbcOfferEarn", "not json", "FBCDailyEarn not json"},
      {"startPromoTimer", R"({"endtime":0})", "startPromo 0"},
      {"startPromoTimer", "{}", "startPromo undefined"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.callback) + " " + c.text);
    // Cleared for each case, because a case with an empty line expects nothing at all in the log.
    logLines.clear();
    ASSERT_TRUE(page->recording().invoke(c.callback, c.text));
    if (*c.line)
      EXPECT_TRUE(logged(c.line));
    else
      EXPECT_TRUE(logLines.empty());
  }
  EXPECT_FALSE(SALESPECIALSPOPUP::_open()) << "no sale starts without an end";
  EXPECT_EQ(credits(), 300);
}

TEST_F(PagePurchaseTest, InLocalModeThePageHearsNothingAndATopUpShowsWithTheNextSave) {
  open();
  // Calls made while the yard opened are dropped, so the empty list below speaks only of the two
  // requests made in local mode.
  page->clearCalls();
  GLOBAL::_local() = true;
  BUY::Show();
  BUY::Offers("daily");
  EXPECT_TRUE(page->recording().calls().empty());
  // The credit is added on the server alone. The client learns of it from the reply to its next
  // save: 300 + 40 = 340.
  server.control("credit", {{"id", std::to_string(owner.id)}, {"amount", "40"}});
  flushSaves();
  EXPECT_EQ(credits(), 340);
  GLOBAL::_local() = false;
}

// --- page-paid items ---

class PagePaidItemTest : public PagePurchaseTest {
 protected:
  void SetUp() override {
    PagePurchaseTest::SetUp();
    // Sent before open(), so the yard loads with this record. It has a Radud price of 18 as well
    // as a page price of 5, which lets the tests show that the page's way is taken and the Radud
    // way refused.
    server.control("storeitem", {{"code", "SP3"}, {"record", R"({"c":[18],"fbc_cost":[5],"i":1,"a":1,"t":"SP3","d":""})"}});
    open();
    // Despite its name, hall is whichever building anyBuilding() gives. The long countdown leaves
    // the speed-up something to shorten, and the selection makes this building its target.
    hall = anyBuilding();
    ASSERT_NE(hall, nullptr);
    hall->_countdownBuild.Set(36000);
    GLOBAL::_selectedBuilding() = hall;
  }
  void TearDown() override {
    // The selection is global and points into this test's yard, so it is cleared before the yard
    // is torn down.
    GLOBAL::_selectedBuilding() = nullptr;
    PagePurchaseTest::TearDown();
  }
  BFOUNDATION* hall = nullptr;
};

TEST_F(PagePaidItemTest, IsAskedOfThePageOnceAndOwnedWithoutRadudWhenPaid) {
  // Saves made while the yard opened are not of interest; only those from this index on are
  // checked for a "purchase" field.
  const std::size_t before = saves().size();
  buy("SP3");
  buy("SP3");
  EXPECT_EQ(page->callsTo("kq.fbcBuyItem"), std::vector<Json>{Json::array({"SP3", "fbcBuyItem"})})
      << "a double click asks the page once, without a price";
  EXPECT_TRUE(waitBoxShown());
  frame();
  EXPECT_FALSE(waitBoxShown());
  EXPECT_TRUE(STORE::owns("SP3"));
  EXPECT_LT(hall->_countdownBuild.Get(), 36000) << "the speed-up took effect";
  EXPECT_EQ(credits(), 300);
  settle();
  const auto sent = saves();
  ASSERT_GT(sent.size(), before);
  // The server grants the item from the page's payment. A "purchase" field would ask it to sell
  // the same item for Radud, so no save may carry one.
  for (std::size_t i = before; i < sent.size(); ++i) EXPECT_FALSE(sent[i].count("purchase")) << "save " << i;
  const Json y = storedYard();
  EXPECT_EQ(y["credits"], 300);
  EXPECT_EQ(y["storedata"]["SP3"]["q"], 1) << "the server granted what the page was paid for";

  // A save naming the page-paid item is no way to buy it for Radud.
  const Json forged = postPurchase(Json::array({"SP3", 18}));
  EXPECT_NE(forged["error"], 0);
  EXPECT_EQ(storedYard()["credits"], 300);
}

TEST_F(PagePaidItemTest, AnUnpaidAnswerBuysNothingAndTakesTheWaitBoxAway) {
  // The page still answers, but says the item was not paid for. That answer must end the wait just
  // as a payment does, or the second buy() would be swallowed like a double click.
  page->payItems = false;
  buy("SP3");
  frame();
  EXPECT_FALSE(waitBoxShown());
  EXPECT_FALSE(STORE::owns("SP3"));
  EXPECT_EQ(hall->_countdownBuild.Get(), 36000);
  EXPECT_FALSE(storedYard()["storedata"].contains("SP3"));
  buy("SP3");
  EXPECT_EQ(page->callsTo("kq.fbcBuyItem").size(), 2u) << "the answer ended the wait";
}

// --- the town-hall offer ---

class TownHallOfferTest : public PagePurchaseTest {
 protected:
  void SetUp() override {
    PagePurchaseTest::SetUp();
    // The login values are set first, then read by candidate() after the yard is open. Windows
    // left over from the opening are closed so that the tests start with neither an offer nor an
    // upgrade window.
    server.control("login", {{"id", std::to_string(owner.id)}, {"ncpCandidate", "1"}, {"sessioncount", "5"}});
    open();
    candidate();
    closeWindows();
    BUILDINGOPTIONS::Hide();
  }
  // "kq.ncp" also carries "showPaymentDialog" and "userCancelled", so the questions are picked out
  // by their first argument.
  std::vector<Json> questions() {
    std::vector<Json> out;
    for (const Json& args : page->callsTo("kq.ncp"))
      if (args[0] == "checkEligibility") out.push_back(args);
    return out;
  }
};

TEST_F(TownHallOfferTest, TheLoginsCandidateFieldsComeFromTheServer) {
  EXPECT_EQ(GLOBAL::_fbcncp(), 1);
  EXPECT_EQ(GLOBAL::_sessionCount(), 5);
}

TEST_F(TownHallOfferTest, AnEligibleAnswerQueuesTheOfferWindow) {
  for (const char* answer : {"1", "2"}) {
    SCOPED_TRACE(answer);
    // Without this the second round would use the answer cached by the first and ask the page
    // nothing.
    BUY::cacheNCPAvailable().reset();
    page->clearCalls();
    page->eligibility = answer;
    ASSERT_TRUE(BUY::FBCNcpCheckEligibility());
    EXPECT_EQ(page->callsTo("kq.ncp"), std::vector<Json>{Json::array({"checkEligibility", "fbcNcp"})});
    frame();
    const auto offer = offerWindow();
    ASSERT_TRUE(offer);
    EXPECT_FALSE(offer->picture().empty()) << "the town hall's picture is asked for";
    EXPECT_TRUE(offer->bYes()->buttonMode());
    EXPECT_EQ(BUY::cacheNCPAvailable(), std::optional<std::string>(answer));
    EXPECT_EQ(upgradeWindowMode(), "");
    closeWindows();
  }
}

TEST_F(TownHallOfferTest, ANoOpensTheUpgradeWindowAndTheNextClickAsksNothing) {
  page->eligibility = "0";
  BFOUNDATION* hall = GLOBAL::townHall();
  ASSERT_NE(hall, nullptr);
  BUILDINGINFO::Show(*hall);
  BUILDINGINFO::Press("btn_upgrade");
  // The first click only asks the page; the upgrade window opens when the "0" arrives in this
  // frame. The second click below needs no frame, because the "0" is cached.
  frame();
  EXPECT_EQ(upgradeWindowMode(), "upgrade");
  EXPECT_FALSE(offerWindow());
  EXPECT_TRUE(logged("FBCNcp Not Elligible0"));
  BUILDINGOPTIONS::Hide();
  BUILDINGINFO::Show(*hall);
  BUILDINGINFO::Press("btn_upgrade");
  EXPECT_EQ(upgradeWindowMode(), "upgrade") << "the cached answer opens the window at once";
  EXPECT_EQ(questions().size(), 1u);
}

TEST_F(TownHallOfferTest, FiveSecondsOfSilenceOpenTheUpgradeWindowAndKeepAnotherWindow) {
  page->eligibility = "1";
  // The page would say yes but never does, so only the client's own timer can end the wait.
  page->eligibilityWhen = ScriptedPage::When::Never;
  auto other = test::drawnWindow();
  POPUPS::Push(other);
  ASSERT_EQ(POPUPS::currentWindow(), other);
  ASSERT_TRUE(BUY::FBCNcpCheckEligibility());
  // The wait is 5,000 ms: at 4,990 nothing has happened yet, and 20 more bring it to 5,010, just
  // past the limit.
  clock->advance(4990);
  frame();
  EXPECT_EQ(upgradeWindowMode(), "");
  clock->advance(20);
  frame();
  EXPECT_EQ(upgradeWindowMode(), "upgrade");
  EXPECT_EQ(POPUPS::currentWindow(), other) << "the wait closes no window of another";
  // Silence is not a refusal: the page is not told of a cancellation, and no answer is cached, so
  // a later click can ask again.
  for (const Json& args : page->callsTo("kq.ncp")) EXPECT_NE(args[0], "userCancelled");
  EXPECT_FALSE(BUY::cacheNCPAvailable());
}

TEST_F(TownHallOfferTest, ALateAnswerStopsTheWaitAndANewQuestionStartsItAgain) {
  page->eligibilityWhen = ScriptedPage::When::Never;
  ASSERT_TRUE(BUY::FBCNcpCheckEligibility());
  clock->advance(3000);
  ASSERT_TRUE(BUY::FBCNcpCheckEligibility());
  // This is 6,000 ms after the first question but only 3,000 after the second. A wait still
  // counted from the first would have opened the upgrade window by now.
  clock->advance(3000);
  frame();
  EXPECT_EQ(upgradeWindowMode(), "") << "the second question restarted the wait";
  page->recording().invoke("fbcNcp", "2");
  // The second wait would have run out 2,000 ms after the answer, so going 6,000 further shows
  // that its timer was stopped and not just still pending.
  clock->advance(6000);
  frame();
  EXPECT_EQ(upgradeWindowMode(), "") << "the answer ended the wait";
  EXPECT_TRUE(offerWindow());
}

TEST_F(TownHallOfferTest, APaidOfferRaisesTheTownHallOneLevelAndTheServerKeepsIt) {
  const int level = hallLevel(storedYard());
  ASSERT_GT(level, 0);
  ASSERT_TRUE(BUY::FBCNcpCheckEligibility());
  frame();
  const auto offer = offerWindow();
  ASSERT_TRUE(offer);
  ASSERT_EQ(POPUPS::currentWindow(), offer);
  click(offer->bYes());
  EXPECT_EQ(page->callsTo("kq.ncp").back(), Json::array({"showPaymentDialog", "fbcNcpConfirm"}));
  EXPECT_FALSE(offerWindow()) << "the offer window closes";
  // The click only opened the page's payment dialog; the level rises when the page's confirmation
  // comes in this frame. The save that follows must then be accepted with the hall one level
  // higher.
  frame();
  EXPECT_EQ(GLOBAL::townHall()->_lvl.Get(), level + 1);
  EXPECT_FALSE(BUY::cacheNCPAvailable()) << "a paid offer forgets the answer";
  settle();
  const Json y = storedYard();
  EXPECT_EQ(hallLevel(y), level + 1);
  ASSERT_TRUE(y["purchases"].is_array());
  EXPECT_EQ(y["purchases"].back()[0], "NCP");
  EXPECT_EQ(y["credits"], 300) << "the page was paid, not Radud";

  // Without a payment the server takes no "NCP".
  EXPECT_NE(postPurchase(Json::array({"NCP", 1}))["error"], 0);
}

TEST_F(TownHallOfferTest, ARefusalTellsThePageAndOpensTheUpgradeWindow) {
  ASSERT_TRUE(BUY::FBCNcpCheckEligibility());
  frame();
  const auto offer = offerWindow();
  ASSERT_TRUE(offer);
  // No frame is needed after this click: telling the page, closing the offer and opening the
  // upgrade window all happen within it.
  click(offer->bNo());
  EXPECT_EQ(page->callsTo("kq.ncp").back(), Json::array({"userCancelled"}));
  EXPECT_FALSE(offerWindow());
  EXPECT_EQ(upgradeWindowMode(), "upgrade");
}

TEST_F(TownHallOfferTest, NoQuestionIsAskedOutsideItsConditions) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
  };
  // Each case breaks one condition and leaves the others met, so a false result can only come from
  // that one.
  const Case cases[] = {
      {"no candidate", [] { GLOBAL::_fbcncp() = 0; }},
      {"four visits", [] { GLOBAL::_sessionCount() = 4; }},
      {"the flag off", [] { GLOBAL::_flags()["fbcncpshow"] = -1; }},
      {"on a portal", [] { GLOBAL::_flags()["appportal"] = 1; }},
      {"in local mode", [] { GLOBAL::_local() = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Restores the candidate and visit values that an earlier case changed. The flags and local
    // mode are put back at the end of each round.
    candidate();
    const Json flags = GLOBAL::_flags();
    c.arrange();
    EXPECT_FALSE(BUY::FBCNcpCheckEligibility());
    GLOBAL::_flags() = flags;
    GLOBAL::_local() = false;
  }
  EXPECT_TRUE(page->callsTo("kq.ncp").empty());
  candidate();
  // The counterpart to the cases above: with each condition met the question is asked, and a
  // missing flag counts as on, unlike the -1 that turns it off.
  GLOBAL::_flags().erase("fbcncpshow");
  EXPECT_TRUE(BUY::FBCNcpCheckEligibility()) << "a missing flag does not stop it";
}

// The offer window as the player sees it, under the build's test-shots folder.
TEST_F(TownHallOfferTest, TheServersShowFlagTwoAsksAtTheYardsOpening) {
  EXPECT_TRUE(questions().empty()) << "without the flag the opening asks nothing";
  // Flags travel with a yard load, so the yard opened in SetUp does not have this one and must be
  // opened again.
  flag("fbcncpshow", "2");
  open();
  EXPECT_EQ(questions().size(), 1u);
  frame();
  EXPECT_TRUE(offerWindow());
}

TEST_F(TownHallOfferTest, ShotOfTheOfferWindow) {
  HeadlessPresenter presenter(*stage, *clock);
  ASSERT_TRUE(BUY::FBCNcpCheckEligibility());
  frame();
  ASSERT_EQ(POPUPS::currentWindow(), offerWindow());
  keepShot(presenter, "store_town_hall_offer");
  // The earlier test shows only that a picture was asked for; a child in the holder shows that it
  // was loaded and placed.
  EXPECT_GT(offerWindow()->imageHolder()->numChildren(), 0) << "the town hall's picture arrived";
}

// --- promotions ---

TEST_F(PagePurchaseTest, ADeliveredPromotionStoresTheCupsAddsTheItemAndConfirms) {
  open();
  closeWindows();
  // Cups go to the building storage as type 120, not to the store's inventory. The count is taken
  // first because the yard may already hold some.
  const int cups = InventoryManager::buildingStorageCount(120);
  const std::size_t before = saves().size();
  page->deliver(Json::array({Json::array({"BIGCUP", 2}), Json::array({"SP2", 1}), Json::array({"NOPAGE", 3})}));
  frame();
  EXPECT_EQ(InventoryManager::buildingStorageCount(120), cups + 2);
  EXPECT_EQ(STORE::GetInventory("SP2"), 1);
  EXPECT_EQ(STORE::GetInventory("NOPAGE"), 0) << "a code on no page of the store adds nothing";
  EXPECT_TRUE(SALESPECIALSPOPUP::_open());
  EXPECT_EQ(SALESPECIALSPOPUP::_page(), "giftconfirm");
  flushSaves();
  bool completed = false;
  const auto sent = saves();
  // Several saves may follow the delivery and the field can be on any one of them, so they are
  // searched together.
  for (std::size_t i = before; i < sent.size(); ++i)
    completed = completed || (sent[i].count("purchasecomplete") && sent[i].at("purchasecomplete") == "1");
  EXPECT_TRUE(completed) << "a save after the delivery carries purchasecomplete";
  EXPECT_EQ(storedYard()["inventory"]["SP2"], 1) << "the server holds the gift too";
}

TEST_F(PagePurchaseTest, AnUncheckedDeliveryGivesNothing) {
  open();
  closeWindows();
  const int cups = InventoryManager::buildingStorageCount(120);
  // The content is valid and its error is 0, so the wrong salt alone has to stop it. The second
  // delivery below is the reverse: a correct digest with error 1.
  const std::string forged =
      ScriptedPage::signedText(Json{{"error", 0}, {"items", Json::array({Json::array({"BIGCUP", 1})})}}, 41, "forged");
  page->recording().invoke("purchaseReceive", forged);
  EXPECT_EQ(InventoryManager::buildingStorageCount(120), cups);
  EXPECT_FALSE(SALESPECIALSPOPUP::_open());
  EXPECT_TRUE(logged("BUY.purchaseReceive " + forged));
  page->recording().invoke("purchaseReceive",
                           ScriptedPage::signedText(Json{{"error", 1}, {"items", Json::array({Json::array({"BIGCUP", 1})})}}));
  EXPECT_EQ(InventoryManager::buildingStorageCount(120), cups) << "a delivery with an error is ignored";
}

TEST_F(PagePurchaseTest, ALoadsDeliveryIsTakenOnceAndItsPromotionIdsUntilASaveNamesThem) {
  // Two separate gifts come with the same load: "purchasereceive" is gone once handed over, while
  // "fbpromos" stays until a save sends its ids back.
  server.control("promotion", {{"id", std::to_string(owner.id)},
                               {"promotiontimer", R"("purchasereceive")"},
                               {"purchasereceive", R"([["SP2",2]])"},
                               {"fbpromos", R"({"ids":[7],"items":[["BIGCUP",1]]})"}});
  open();
  EXPECT_EQ(STORE::GetInventory("SP2"), 2);
  EXPECT_TRUE(GLOBAL::flagTruthy("hasPromo"));
  EXPECT_TRUE(GLOBAL::flagTruthy("hasFBPromo"));
  flushSaves();
  bool acknowledged = false;
  for (const auto& s : saves()) acknowledged = acknowledged || (s.count("fbpromos") && json::decode(s.at("fbpromos")) == Json::array({7}));
  EXPECT_TRUE(acknowledged);
  const Json again = storedYard();
  EXPECT_FALSE(again.contains("purchasereceive")) << "a delivery is handed over once";
  EXPECT_FALSE(again.contains("fbpromos")) << "the save named the promotion's ids";
  // Still 2 after the load and the saves: the delivery was counted once and not added again.
  EXPECT_EQ(again["inventory"]["SP2"], 2);
}

}  // namespace
}  // namespace qf
