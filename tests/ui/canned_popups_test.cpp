// The ready-made windows on the real queue, frames and buttons: the generic and dialogue
// layouts, the all-workers-busy window and its speed-up against the devserver, the page
// dialogs and callbacks on the recording page, the idle prompts and the halting windows.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "buildings/upgrade_fixture.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/json.hpp"
#include "platform/core/page_bridge.hpp"
#include "platform/core/timers.hpp"
#include "platform/fx/display_filters.hpp"
#include "platform/net/http.hpp"
#include "platform/text/text_field.hpp"
#include "shell/ERRORMESSAGE.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "store/STORE.hpp"
#include "support/devserver_process.hpp"
#include "support/drawn_keys.hpp"
#include "support/english.hpp"
#include "support/game_roots.hpp"
#include "support/screen_player.hpp"
#include "support/text_contrast.hpp"
#include "support/wait_limit.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/frame.hpp"
#include "yard/BUILDINGS.hpp"
#include "yard/UPDATES.hpp"

namespace qf {
namespace {

using value::Json;
using clips::LibraryClip;

// Puts the windows on a fake clock, a recording page and English texts, on top of the yard that
// UpgradeTest builds. Tests open a window through POPUPS, look at it through the static helpers,
// and move time by hand: advancing the clock fires nothing until the tweener or the timers are
// run.
class CannedPopups : public test::UpgradeTest {
 protected:
  void SetUp() override {
    UpgradeTest::SetUp();
    // Comes after the base SetUp, so that this clock and the timers made from it are the ones in
    // use when the workers and the queue are set up.
    clock = std::make_shared<FakeClock>(1000);
    GLOBAL::setClock(clock);
    // The hub's timers and the worker's run on the new clock.
    timers = std::make_unique<Timers>(*clock);
    GLOBAL::useTimers(*timers);
    WORKERS::Setup();
    QUEUE::Setup();
    QUEUE::Spawn(0);
    page = std::make_shared<RecordingPageBridge>();
    GLOBAL::setPageBridge(page);
    test::useEnglish();
    KEYS::_setup() = true;
    // The sink captures this fixture, so TearDown has to clear it before the fixture is destroyed.
    LOGGER::localSinks().file = [this](const std::string& line) { logged.push_back(line); };
    POPUPS::Setup();
  }
  void TearDown() override {
    LOGGER::localSinks() = {};
    UpgradeTest::TearDown();
  }

  // Null when no window is open, and also when the current window is not a LibraryClip.
  static std::shared_ptr<LibraryClip> shown() {
    return std::dynamic_pointer_cast<LibraryClip>(POPUPS::currentWindow());
  }
  // Gives an empty name when nothing is shown, so a test that asserts art() first stops there
  // instead of dereferencing null in text() or button().
  static std::string art() { return shown() ? shown()->artName() : ""; }
  static std::string text(const char* field) { return shown()->child<TextField>(field)->text(); }
  static std::shared_ptr<Button> button(const char* name) { return shown()->child<Button>(name); }
  // Sends the event straight to the button, with no pointer position or hit test, so the window
  // need not be drawn. A null button would crash here.
  static void click(const std::shared_ptr<Button>& b) {
    Event e(events::kClick);
    b->dispatchEvent(e);
  }
  // Closes every queued window.
  static void closeAll() {
    // The bound of 20 ends the loop even if a window refuses to close.
    for (int i = 0; i < 20 && POPUPS::currentWindow(); ++i) POPUPS::Next();
  }
  // Counts the calls to callFunc whose first argument is the given function name; each match adds
  // 1.
  int pageCalls(const std::string& function) const {
    int n = 0;
    for (const Json& c : page->callsTo("callFunc")) n += c.at(0) == function;
    return n;
  }

  // The timers are built on *clock, so the clock is declared first: members are destroyed in
  // reverse order and the timers go before it.
  std::shared_ptr<FakeClock> clock;
  std::unique_ptr<Timers> timers;
  std::shared_ptr<RecordingPageBridge> page;
  std::vector<std::string> logged;
};

// --- generic and dialogue windows ---

TEST_F(CannedPopups, GenericBackgroundGrowsWithItsBodyButNeverBelow190) {
  struct Row {
    const char* name;
    std::string body;
    bool grows;
  };
  std::string longBody;
  // Fourteen lines are enough to push the frame past its minimum height of 190.
  for (int i = 0; i < 14; ++i) longBody += "A line of the story that goes on.<br>";
  for (const Row& r : {Row{"OneLine", "Short.", false}, Row{"Long", longBody, true}}) {
    SCOPED_TRACE(r.name);
    int clicked = 0;
    POPUPS::DisplayGeneric("Victory!", r.body, "Brag", "building-outpost.png", [&] { ++clicked; });
    ASSERT_EQ(art(), "popup_generic");
    auto tA = shown()->child<TextField>("tA");
    auto tB = shown()->child<TextField>("tB");
    auto bg = shown()->child<frame>("mcBG");
    // The frame's top need not be at 0, so its bottom edge is box.y + box.height throughout.
    const Rect box = bg->layoutRect();
    EXPECT_EQ(tA->text(), "Victory!");
    EXPECT_EQ(tB->y(), tA->y() + tA->height() + 5);
    if (r.grows) {
      // The frame ends 50 below the body. With a top at -20 and a body ending at 200, the height
      // would be 200 + 50 + 20 = 270.
      EXPECT_EQ(box.y + box.height, tB->y() + tB->height() + 50);
      EXPECT_GT(box.height, 190);
    } else {
      EXPECT_EQ(box.height, 190);
    }
    auto action = button("bAction");
    // The button is placed from the frame's bottom edge, so it has to be positioned after the
    // frame has its final height.
    EXPECT_EQ(action->y(), box.y + box.height - 45);
    EXPECT_EQ(action->label(), "Brag");
    EXPECT_TRUE(action->Highlight());
    ASSERT_TRUE(bg->frameArt()) << "the frame was set up again at its new size";
    click(action);
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(art(), "popup_generic") << "the caller closes it";
    closeAll();
  }
}

// The canned windows on both skins: on the realm's dark one the texts made for the light one
// turn light, so every text of the window reads at a contrast of 3:1 or more on the frame.
TEST_F(CannedPopups, EveryTextOfACannedWindowReadsOnBothSkins) {
  const auto stage = test::stageWithRoot();
  GLOBAL::_ROOT()->addChild(GLOBAL::_layerTop());
  for (const std::uint32_t yard : {EnumYardType::MAIN_YARD, EnumYardType::ASHDEEP_YARD}) {
    SCOPED_TRACE(yard);
    // The yard type is set before the window opens, so that the window is built with that yard's
    // skin.
    BASE::yardType() = yard;
    POPUPS::DisplayGeneric("Destroyed!", "Your monsters laid the base low.", "Brag", "", [] {});
    ASSERT_TRUE(shown());
    GLOBAL::tweener().update();
    test::ScreenPlayer screen(GLOBAL::stage());
    int measured = 0;
    for (const auto& t : screen.drawnTexts()) {
      // drawnTexts covers the whole stage. Climbing the parents ends at the window for its own
      // texts and at null for the others, which are skipped.
      const DisplayObject* up = t.get();
      while (up && up != shown().get()) up = up->parent();
      if (!up) continue;
      SCOPED_TRACE(t->text());
      const auto contrast = test::drawnContrast(*GLOBAL::stage(), *t);
      ASSERT_TRUE(contrast) << "drawn";
      EXPECT_GE(*contrast, 3.0);
      ++measured;
    }
    // Guards against an empty pass: if no text of the window were found, the loop above would
    // check nothing.
    EXPECT_GE(measured, 2) << "the title and the body at least";
    closeAll();
  }
  BASE::yardType() = EnumYardType::MAIN_YARD;
}

TEST_F(CannedPopups, DialogueHeightComesFromTheTitleNotTheMessage) {
  std::string longMessage;
  for (int i = 0; i < 12; ++i) longMessage += "The realm below burns on and on.<br>";
  double heights[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    // Both rounds share one title and differ in the message, so equal heights at the end show that
    // the message has no influence.
    auto w = POPUPS::DisplayDialogue("The Warden", i ? longMessage : "Hello.", "Onward", "", {-75, 50}, nullptr);
    ASSERT_EQ(shown(), w);
    auto title = w->child<TextField>("tTitle");
    auto bg = w->child<frame>("mcBG");
    const Rect box = bg->layoutRect();
    heights[i] = box.height;
    // The frame ends 50 below the title, with a minimum height of 190. A title ending at 10 under
    // a top of -90 asks for 10 + 50 + 90 = 150 and so gets 190.
    EXPECT_EQ(box.height, std::max(190.0, title->y() + title->height() + 50 - box.y));
    EXPECT_EQ(w->child<TextField>("tBody")->y(), title->y() + title->height() + 5);
    auto action = w->child<Button>("bAction");
    EXPECT_EQ(action->y(), box.y + box.height - 35);
    EXPECT_FALSE(action->Highlight()) << "without an action the button is inert";
    closeAll();
  }
  EXPECT_EQ(heights[0], heights[1]);
  bool acted = false;
  // The same button with an action: it is highlighted and runs the callback, unlike the one above
  // that was given nullptr.
  auto w = POPUPS::DisplayDialogue("", "Go on.", "Next", "", {-75, 50}, [&] { acted = true; });
  EXPECT_TRUE(w->child<Button>("bAction")->Highlight());
  click(w->child<Button>("bAction"));
  EXPECT_TRUE(acted);
}

TEST_F(CannedPopups, RateAndMarketingButtonsWorkOnceThenGreyOut) {
  POPUPS::DisplayRate();
  ASSERT_EQ(art(), "popup_pleaserate");
  auto rate = button("bAction");
  click(rate);
  // A disabled Button still delivers clicks, so the window's own handler has to ignore this second
  // one.
  click(rate);
  EXPECT_FALSE(rate->Enabled());
  EXPECT_EQ(pageCalls("kq.showRating"), 0) << "a second later";
  // The rating call waits one second. At 999 ms it must not have gone out; the next 2 ms take the
  // clock to 1001. The tweener has to be updated after each step, as it is what notices the time.
  clock->advance(999);
  GLOBAL::tweener().update();
  EXPECT_EQ(pageCalls("kq.showRating"), 0);
  clock->advance(2);
  GLOBAL::tweener().update();
  EXPECT_EQ(pageCalls("kq.showRating"), 1);
  closeAll();

  POPUPS::DisplayPleaseBuy("TH");
  ASSERT_EQ(art(), "popup_pleasebuy");
  EXPECT_EQ(text("tMessage"), "Radud finishes jobs in an instant and buys what your yard is short of.");
  auto buy = button("bAction");
  EXPECT_FALSE(buy->Highlight());
  click(buy);
  click(buy);
  EXPECT_FALSE(buy->Enabled());
  // Unlike the rating, this call goes out at once, and the second click adds no other.
  EXPECT_EQ(pageCalls("kq.showTopup"), 1);
}

// --- all workers busy ---

// The yard's one worker is busy upgrading building 2; the window offers what the yard allows.
class WorkerWindow : public CannedPopups {
 protected:
  // The base SetUp comes first because it sets up the queue that occupyWorker adds to. The last
  // argument of standing is the building's id, here 2, and 1000 credits cover the speed-up in the
  // tests that pay for it.
  void SetUp() override {
    CannedPopups::SetUp();
    test::pointGameAtServer(server);
    busy = &standing(1, 1, 2);
    occupyWorker();
    BASE::_credits().Set(1000);
  }
  // The yard's one worker upgrades building 2, with 3000 s to go.
  void occupyWorker() {
    // The countdown is set by hand instead of starting a real upgrade, which keeps the remaining
    // time, and so the price, the same for each case.
    busy->_countdownUpgrade.Set(3000);
    ASSERT_TRUE(QUEUE::Add("building2", busy));
  }
  // No job, no purchase waiting: the state before the next case.
  void clearJobs() {
    // The order matters: settle lets a running save finish before the purchase fields are cleared,
    // and the credits are set last, since that save's reply overwrites them.
    closeAll();
    settle();
    BASE::_pendingPurchase() = std::nullopt;
    BASE::state().saveInFlight.purchase = std::nullopt;
    // A build case leaves a building waiting to be placed; cancelling it keeps it out of the next
    // case.
    if (GLOBAL::_newBuilding()) GLOBAL::_newBuilding()->Cancel();
    // An idle slot has no id or an empty one, and there is nothing to remove for it.
    for (const WorkerSlot& s : QUEUE::_stack())
      if (s.id && !s.id->empty()) QUEUE::Remove(*s.id, false);
    BASE::_credits().Set(1000);  // the save's reply brought the server's balance
  }
  // The records posted to "saveupdate" so far, each without its timestamp.
  Json records() {
    // Reads what the server received, not what the game meant to send, so a record shows up here
    // after its request has arrived. One request may carry several records, in the JSON array of
    // its "data" field.
    Json out = Json::array();
    for (const auto& e : server.log()) {
      if (e["path"] != "/base/saveupdate") continue;
      for (const auto& f : e["form"])
        if (f["name"] == "data")
          for (Json r : json::decode(f["value"].get<std::string>())) {
            // The timestamp is the first element; without it a record can be compared with a fixed
            // value such as ["BU", 3].
            r.erase(0);
            out.push_back(r);
          }
    }
    return out;
  }
  // Runs the hub's timers and HTTP until nothing is in flight (update records go out on a timer).
  Json settle() {
    // This limit is in real time, because HTTP answers arrive in real time while the timers follow
    // the fake clock.
    const auto until = qf::test::waitLimit(std::chrono::seconds(4));
    // At least 50 rounds run even with nothing pending, which is 50 * 100 = 5000 ms on the fake
    // clock, so records still waiting on a timer get sent. After that the loop goes on while a
    // request is open, up to the limit.
    for (int i = 0; i < 50 || (GameContext::current().http().pending() > 0 && std::chrono::steady_clock::now() < until);
         ++i) {
      clock->advance(100);
      // Timers run before HTTP in each round, so a request a timer starts is polled in the same
      // round.
      timers->poll();
      GameContext::current().http().poll(std::chrono::milliseconds(5));
    }
    return records();
  }
  test::DevServer server;
  // A plain pointer to the building that standing returned; it is set in SetUp and this class does
  // not delete it.
  BFOUNDATION* busy = nullptr;
};

TEST_F(WorkerWindow, OutpostOffersTheSpeedUpAndNeverTheHire) {
  BASE::yardType() = EnumYardType::OUTPOST;
  POPUPS::DisplayWorker(1, 3);
  ASSERT_EQ(art(), "popup_noworker");
  EXPECT_EQ(text("tA"), "Your worker is busy");
  // The price is asked again here instead of being written out. The fake clock does not move
  // between the two calls, so the window and the test see the same remaining time.
  EXPECT_EQ(text("tB"), "This yard has one worker. Finish its current job now for " +
                           std::to_string(QUEUE::GetFinishCost()) + " Radud?");
  EXPECT_EQ(button("bGet")->labelKey(), "btn_speedup");
  EXPECT_TRUE(button("bGet")->Highlight());
}

TEST_F(WorkerWindow, MainYardWithoutAJobOffersOnlyTheHire) {
  // With the upgrade cancelled the queue has no building to finish, so the window has no speed-up
  // to sell and falls back to the hire.
  busy->UpgradeCancelC();
  ASSERT_FALSE(QUEUE::GetBuilding());
  POPUPS::DisplayWorker(1, 3);
  ASSERT_EQ(art(), "popup_noworker");
  EXPECT_EQ(text("tA"), "All your workers are busy");
  EXPECT_EQ(text("tB"), "Every worker has a job. Hire another worker to build two things at once.");
  ASSERT_EQ(button("bGet")->labelKey(), "btn_hireanother");
  GLOBAL::_bStore() = busy;  // a main yard opens the store only with a working store building
  busy->_canFunction = true;
  click(button("bGet"));
  const auto& opened = GameContext::current().service<STORE::State>().opened;
  // An assert, because the checks after it index the first element.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].tab, 1);
  EXPECT_EQ(opened[0].page, 0);
  EXPECT_EQ(opened[0].codes, std::vector<std::string>{"BEW"});
  EXPECT_EQ(shown(), nullptr) << "the window closed";
}

TEST_F(WorkerWindow, TooLittleRadudGivesWayToTheNoRadudWindowAndBuysNothing) {
  // This is the building the window is opened for: its id 3 is the second argument of
  // DisplayWorker below.
  BFOUNDATION& wanted = standing(1, 1, 3);
  const std::int64_t cost = QUEUE::GetFinishCost();
  ASSERT_GT(cost, 0);
  // One credit short is the tightest case: a check that let the player pay with cost - 1 would
  // show up here.
  BASE::_credits().Set(static_cast<double>(cost - 1));
  POPUPS::DisplayWorker(1, 3);
  EXPECT_EQ(text("tB"), "Finish the current job now for " + std::to_string(cost) + " Radud?");
  click(button("bGet"));
  EXPECT_EQ(art(), "popup_noradud");
  EXPECT_EQ(button("bGet")->labelKey(), "str_getmore_btn");
  EXPECT_FALSE(purchase());
  EXPECT_GT(busy->_countdownUpgrade.Get(), 0) << "the job goes on";
  EXPECT_EQ(wanted._countdownUpgrade.Get(), 0) << "the action waits";
  // The busy building ends up selected, not the one the player wanted to upgrade.
  EXPECT_EQ(GLOBAL::_selectedBuilding(), busy);
}

TEST_F(WorkerWindow, SpeedUpFinishesTheJobThenCarriesOutTheAction) {
  // target is a function because the Upgrade and Fortify rows create their building when the row
  // runs, not when the table is made. For Build it is a building type, 20, while the other two
  // return a building's id.
  struct Row {
    const char* name;
    int action;
    std::function<int()> target;
    std::function<void()> check;
  };
  // Captured by reference, so the check of a row sees the building its target has just made. It is
  // still null in the Build row.
  BFOUNDATION* other = nullptr;
  const std::vector<Row> rows = {
      {"Build", 0, [] { return 20; },
       [] {
         EXPECT_TRUE(GLOBAL::_newBuilding()) << "placing the cannon starts again";
         EXPECT_FALSE(BUILDINGS::_open());
       }},
      {"Upgrade", 1, [&] { return static_cast<int>((other = &standing(1, 1, 3))->_id); },
       [&] { EXPECT_GT(other->_countdownUpgrade.Get(), 0); }},
      {"Fortify", 3, [&] { return static_cast<int>((other = &standing(6, 4, 5))->_id); },
       [&] { EXPECT_GT(other->_countdownFortify.Get(), 0); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Shows that the previous round really gave the worker a new job; without one the window would
    // have nothing to speed up.
    ASSERT_GT(busy->_countdownUpgrade.Get(), 0);
    // Read afresh in each row, because each speed-up completes an upgrade and leaves the building
    // one level higher.
    const std::int64_t level = busy->_lvl.Get();
    const int target = r.target();
    POPUPS::DisplayWorker(r.action, target);
    ASSERT_EQ(art(), "popup_noworker");
    click(button("bGet"));
    EXPECT_EQ(busy->_lvl.Get(), level + 1) << "the job finished";
    // An assert, since purchase() is dereferenced next. The speed-up has to be pending as a
    // purchase before the action's own result is checked.
    ASSERT_TRUE(purchase());
    EXPECT_EQ(purchase()->itemCode, "SP4");
    r.check();
    clearJobs();
    // Stops the work the action has just started, so it does not run on beside the job of the next
    // row.
    if (other) other->_countdownUpgrade.Set(0), other->_countdownFortify.Set(0);
    occupyWorker();
  }
}

// The upgrade the window carries out is announced to friends only when its step takes longer
// than an hour.
TEST_F(WorkerWindow, AnUpgradeCarriedOutAfterTheSpeedUpIsAnnouncedOnlyAboveAnHour) {
  // With one friend there is somebody to announce to, so silence in the first row comes from the
  // duration.
  GLOBAL::_friendCount() = 1;
  struct Row {
    std::int64_t seconds;
    bool announced;
  };
  // Building 2 holds the worker, so the new ones start at 3, and each row takes a fresh id.
  std::uint32_t id = 3;
  // The limit is exclusive: a step of exactly 3600 seconds stays silent and 3601 is announced.
  for (const Row& r : {Row{3600, false}, Row{3601, true}}) {
    SCOPED_TRACE(r.seconds);
    record(1).costs->at(1).time = static_cast<double>(r.seconds);
    BFOUNDATION& other = standing(1, 1, id);
    // Settling first flushes the records of earlier work; from this index on, the list holds what
    // the click caused.
    const std::size_t before = settle().size();
    POPUPS::DisplayWorker(1, static_cast<int>(other._id));
    ASSERT_EQ(art(), "popup_noworker");
    click(button("bGet"));
    ASSERT_GT(other._countdownUpgrade.Get(), 0) << "the upgrade started";
    Json added = Json::array();
    const Json all = settle();
    for (std::size_t i = before; i < all.size(); ++i) added.push_back(all[i]);
    Json expected = Json::array();
    if (r.announced) expected.push_back(Json::array({"BU", other._id}));
    // Compares the whole list, so the silent row also fails if the speed-up sends some other
    // record.
    EXPECT_EQ(added, expected);
    clearJobs();
    other._countdownUpgrade.Set(0);
    occupyWorker();
    ++id;
  }
}

// --- the page ---

TEST_F(CannedPopups, PageDialogsCallThePageOverADimBackground) {
  // The statistics flag is on, so the single page call expected below is not simply the result of
  // statistics being switched off.
  GLOBAL::_flags() = Json{{"gamestatsb", 1}};
  struct Row {
    const char* name;
    std::function<void()> open;
    Json call;
  };
  const std::vector<Row> rows = {
      {"Gift", [] { POPUPS::DisplayGiftSelect(); }, Json::array({"kq.showFeedDialog", Json::array({"gift", "callbackgift"})})},
      {"Invite", [] { POPUPS::DisplayInviteSelect(); },
       Json::array({"kq.showFeedDialog", Json::array({"invite", "callbackgift"})})},
      {"Radud", [] { POPUPS::DisplaySR(); }, Json::array({"kq.showSrOverlay", Json::array({"callbackradud"})})},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::size_t before = page->calls().size();
    r.open();
    // An assert, because back() is read next and would otherwise show a call from an earlier row.
    ASSERT_EQ(page->calls().size(), before + 1) << "the dialog alone: its statistic has no event";
    EXPECT_EQ(page->calls().back().name, "callFunc");
    EXPECT_EQ(page->calls().back().args, r.call);
    ASSERT_TRUE(POPUPS::background());
    EXPECT_EQ(POPUPS::background()->parent(), GLOBAL::_layerTop().get());
    // One callback serves all three rows: CallbackGift also takes down the background that
    // DisplaySR put up.
    POPUPS::CallbackGift("ok");
    EXPECT_FALSE(POPUPS::background()) << "the callback takes the background down";
  }
  // Without a page nothing would take a background down: there is none.
  GLOBAL::_local() = true;
  POPUPS::DisplayGiftSelect();
  EXPECT_FALSE(POPUPS::background());
}

TEST_F(CannedPopups, RadudCallbackSetsTheBalancesOnlyFromAReadableCount) {
  struct Row {
    const char* text;
    std::int64_t balance;  // -1: unchanged and logged
  };
  // A number or a string holding one is accepted, and a fraction is rounded: 12.6 becomes 13.
  // Broken JSON, a missing field, a negative number, a word and null are refused.
  const Row rows[] = {{R"({"credits":250})", 250}, {R"({"credits":"250"})", 250}, {R"({"credits":12.6})", 13},
                      {"garbage", -1},             {"{}", -1},                    {R"({"credits":-5})", -1},
                      {R"({"credits":"lots"})", -1}, {R"({"credits":null})", -1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    // All three balances start from 7, a value no accepted row uses, so an untouched balance can
    // be told from a written one.
    for (SecNum* n : {&BASE::_credits(), &BASE::_hpCredits(), &GLOBAL::_credits()}) n->Set(7);
    logged.clear();
    POPUPS::DisplayGetRadud();
    ASSERT_TRUE(shown());
    POPUPS::CallbackRadud(r.text);
    EXPECT_EQ(shown(), nullptr) << "the open window closes";
    const std::int64_t want = r.balance < 0 ? 7 : r.balance;
    EXPECT_EQ(BASE::_credits().Get(), want);
    EXPECT_EQ(BASE::_hpCredits().Get(), want);
    EXPECT_EQ(GLOBAL::_credits().Get(), want);
    // Looks for the raw text between the callback's name and the separator, so the wording of the
    // reason after it is free to change.
    const bool logs = std::any_of(logged.begin(), logged.end(), [&](const std::string& l) {
      return l.find(std::string("POPUPS.CallbackRadud ") + r.text + " | ") != std::string::npos;
    });
    // Works both ways: a refused text must be logged, and an accepted one must not be.
    EXPECT_EQ(logs, r.balance < 0);
  }
  POPUPS::CallbackRadud("");
  EXPECT_EQ(BASE::_credits().Get(), 7);
}

TEST_F(CannedPopups, AHaltedGamesCallbacksAskThePageToReload) {
  GLOBAL::_halt() = true;
  POPUPS::CallbackGift("");
  EXPECT_EQ(pageCalls("reloadPage"), 1);
  POPUPS::CallbackRadud(R"({"credits":3})");
  // At least two: the second callback has to ask again, but it may do so more than once.
  EXPECT_GE(pageCalls("reloadPage"), 2);
}

// --- idle prompts ---

TEST_F(CannedPopups, IdlePromptComesOnceAndOnlyPastTheTutorial) {
  GLOBAL::t() = 5000;
  // 200 is still inside the tutorial and 201 is past it, so the two calls sit on either side of
  // the limit.
  TUTORIAL::_stage() = 200;
  POPUPS::AFK();
  EXPECT_EQ(shown(), nullptr);
  EXPECT_TRUE(GLOBAL::_promptedAFK());
  TUTORIAL::_stage() = 201;
  POPUPS::AFK();
  EXPECT_EQ(shown(), nullptr) << "skipped once, never again in this run";

  // AFK sets this flag even when it shows nothing, so it has to be cleared by hand before another
  // prompt can appear.
  GLOBAL::_promptedAFK() = false;
  GLOBAL::_canGift() = true;
  POPUPS::AFK();
  ASSERT_EQ(art(), "popup_afk_gift");
  // Showing the prompt stores the current game time, 5000, under its own statistic; the invite
  // prompt below stores 6000 under another.
  EXPECT_EQ(GLOBAL::StatGet("pg"), 5000);
  click(button("bAction"));
  EXPECT_EQ(page->calls().back().args, Json::array({"kq.showFeedDialog", Json::array({"gift", "callbackgift"})}));
  // The click opened a page dialog with its background; the callback takes that down before the
  // next prompt.
  POPUPS::CallbackGift("");
  closeAll();

  GLOBAL::_promptedAFK() = false;
  GLOBAL::_canGift() = false;
  GLOBAL::t() = 6000;
  POPUPS::AFK();
  ASSERT_EQ(art(), "popup_invite_friends");
  EXPECT_EQ(GLOBAL::StatGet("pi"), 6000);
  EXPECT_EQ(button("bAction")->labelKey(), "btn_invitefriends");
}

// --- halting windows ---

class HaltingWindows : public CannedPopups {
 protected:
  // Looks through the direct children of the top layer, not deeper, and returns all matches, so a
  // test can also notice a window opened twice.
  static std::vector<std::shared_ptr<LibraryClip>> onTop(const std::string& art) {
    std::vector<std::shared_ptr<LibraryClip>> out;
    for (int i = 0; i < GLOBAL::_layerTop()->numChildren(); ++i)
      if (auto c = std::dynamic_pointer_cast<LibraryClip>(GLOBAL::_layerTop()->getChildAt(i)))
        if (c->artName() == art) out.push_back(c);
    return out;
  }
};

TEST_F(HaltingWindows, TimeoutOffersTheGiftOrInviteDialogUnlessThePortalRuns) {
  struct Row {
    const char* name;
    bool canGift, portal;
    std::string label;  // empty: no button
  };
  // The Portal row keeps canGift true on purpose: the button disappears because of the portal flag
  // and not for want of a gift.
  for (const Row& r : {Row{"Gift", true, false, "btn_sendfreegifts"}, Row{"Invite", false, false, "btn_invitefriendstoplay"},
                       Row{"Portal", true, true, ""}}) {
    SCOPED_TRACE(r.name);
    // The earlier row left its window on the layer and the game halted; both are undone so that
    // each row shows its own effect.
    GLOBAL::_layerTop()->removeChildren();
    GLOBAL::_halt() = false;
    GLOBAL::_canGift() = r.canGift;
    GLOBAL::_flags() = r.portal ? Json{{"gameportal", 1}} : Json::object();
    POPUPS::Timeout();
    EXPECT_TRUE(GLOBAL::_halt());
    const auto windows = onTop("popup_timeout");
    ASSERT_EQ(windows.size(), 1u);
    const auto& w = windows[0];
    EXPECT_EQ(w->child<TextField>("tA")->text(), "Are you still there?");
    EXPECT_EQ((Point{w->x(), w->y()}), GLOBAL::_SCREENCENTER()) << "no lift";
    auto gift = w->child<Button>("bGift");
    // The button is part of the window in each row and is hidden, not removed, when the portal
    // runs.
    EXPECT_EQ(gift->visible(), !r.label.empty());
    if (r.label.empty()) continue;
    EXPECT_EQ(gift->labelKey(), r.label);
    click(gift);
    // The recorded arguments are the function name followed by a list, so at(1).at(0) is the kind
    // of dialog asked for.
    EXPECT_EQ(page->calls().back().args.at(1).at(0), r.canGift ? "gift" : "invite");
  }
}

TEST_F(HaltingWindows, TheDarkBackgroundTakesTheOneSlotAsACachedBitmap) {
  // The light background takes the slot first, so NoConnection has to replace it and not just add
  // its own.
  POPUPS::AddBG();
  POPUPS::NoConnection();
  EXPECT_TRUE(onTop("popup_bg").empty()) << "one background slot";
  const auto dark = onTop("popup_bg2");
  ASSERT_EQ(dark.size(), 1u);
  EXPECT_EQ(POPUPS::background(), dark[0]);
  EXPECT_TRUE(fx::effectsOf(*dark[0]).cacheAsBitmap());
  const Rect& screen = GLOBAL::_SCREEN();
  // The background has to match the screen rectangle exactly, position included, because the
  // screen's origin need not be 0.
  EXPECT_EQ((Rect{dark[0]->x(), dark[0]->y(), dark[0]->width(), dark[0]->height()}), screen);
  const auto windows = onTop("popup_timeout");
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0]->child<TextField>("tA")->text(), "Connection lost");
  EXPECT_FALSE(windows[0]->child<Button>("bGift")->visible());
  EXPECT_TRUE(GLOBAL::_halt());
  // A connection can fail again while the window is open; the repeat must not stack a second one.
  POPUPS::NoConnection();
  EXPECT_EQ(onTop("popup_timeout").size(), 1u) << "one no-connection window";
}

TEST_F(HaltingWindows, TheStandaloneClientOffersRestart) {
  int restarts = 0;
  ERRORMESSAGE::restartHook() = [&] { ++restarts; };
  GLOBAL::_local() = true;
  // Both windows go through the same steps: with _local set, bGift offers a restart, where the
  // page version hides it or offers a page dialog.
  for (const auto& open : {std::function<void()>(&POPUPS::NoConnection), std::function<void()>(&POPUPS::Timeout)}) {
    GLOBAL::_layerTop()->removeChildren();
    open();
    auto w = onTop("popup_timeout");
    ASSERT_EQ(w.size(), 1u);
    auto b = w[0]->child<Button>("bGift");
    EXPECT_TRUE(b->visible());
    EXPECT_EQ(b->label(), "Restart");
    click(b);
  }
  // One restart for each window's click.
  EXPECT_EQ(restarts, 2);
}

// --- what the windows draw ---

// Every canned window, opened the way the game opens it, draws texts, never the keys that
// name them.
TEST_F(HaltingWindows, NoCannedWindowDrawsALanguageKey) {
  struct Row {
    const char* name;
    std::function<void()> open;
  };
  // The two windows that halt the game come last in the table.
  const Row rows[] = {
      {"rate", [] { POPUPS::DisplayRate(); }},
      {"please buy", [] { POPUPS::DisplayPleaseBuy("TH"); }},
      {"all workers busy", [] { POPUPS::DisplayWorker(1, 3); }},
      {"idle, with gifts", [] {
         GLOBAL::_canGift() = true;
         POPUPS::Gift(true);
       }},
      {"invite, no friends", [] {
         GLOBAL::_canGift() = false;
         POPUPS::Gift(true);
       }},
      {"invite", [] { POPUPS::Invite(true); }},
      {"welcome", [] {
         GLOBAL::_flags()["fanfriendbookmarkquests"] = 1;
         POPUPS::DisplayWelcome(nullptr);
       }},
      {"time-out", [] { POPUPS::Timeout(); }},
      {"no connection", [] { POPUPS::NoConnection(); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Queued windows are closed through POPUPS first, so the queue knows about it; clearing the
    // layer then removes what was put there directly.
    closeAll();
    GLOBAL::_layerTop()->removeChildren();
    r.open();
    const DisplayObject* window = POPUPS::currentWindow().get();
    // The halting windows sit on the top layer and not in the queue. When no window is current,
    // the whole layer is searched instead.
    if (!window && GLOBAL::_layerTop()->numChildren() > 0) window = GLOBAL::_layerTop().get();
    // Without this a window that failed to open would pass, having no keys to report.
    ASSERT_TRUE(window) << "nothing opened";
    // Reports each key as its own failure and carries on, so one run lists the keys of all the
    // windows.
    for (const test::DrawnKey& k : test::drawnKeys(*window))
      ADD_FAILURE() << k.path << " draws the key \"" << k.key << "\" (" << k.text << ")";
  }
}

}  // namespace
}  // namespace qf
