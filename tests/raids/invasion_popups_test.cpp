// The invasion event's windows and its next-wave bar: the round-complete window's buttons by
// page, damage and time left, its pictures, its actions, the teaser and running-week windows,
// and the bar's label, visibility and hover bubble.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "h57_fixture.hpp"
#include "invasion/InvasionPopups.hpp"
#include "invasion/SPECIALEVENT.hpp"
#include "invasion/UI_NEXTWAVE.hpp"
#include "platform/core/json.hpp"
#include "platform/core/page_bridge.hpp"
#include "platform/core/settings.hpp"
#include "platform/display/event.hpp"
#include "platform/text/text_field.hpp"
#include "rendering/ImageCache.hpp"
#include "store/STORE.hpp"
#include "support/support.hpp"
#include "ui/UI_BOTTOM.hpp"
#include "ui/bubblepopup.hpp"
#include "support/english.hpp"

namespace qf {
namespace {

using Invasion = SPECIALEVENT;
using Window = WMIROUNDCOMPLETE;

// Drives the event's windows and its next-wave bar on a yard of ten buildings, with page calls and
// opened links recorded instead of carried out. weekRunning sets the event's week and the waves
// won, damage sets the buildings' health, and a window or bar made afterwards is read through its
// visible buttons, its texts and the pictures it asked for. Both helpers go before the creation
// they are meant to affect.
class InvasionPopupsTest : public test::RaidYardTest {
 protected:
  void SetUp() override {
    RaidYardTest::SetUp();
    test::useEnglish();
    // The buildings are kept so that damage() can reach them; the pointers stay owned by the yard.
    yard = buildYard();
    page = std::make_shared<RecordingPageBridge>();
    GLOBAL::setPageBridge(page);
    GLOBAL::urlOpener() = [this](const std::string& url, const std::string&) { opened.push_back(url); };
  }
  void TearDown() override {
    closeWindows();
    // One test puts the event page's address into the settings, which outlive the test, so they
    // are emptied here.
    GameContext::current().settings().extra = Json::object();
    RaidYardTest::TearDown();
  }
  // The event's week running (or over), its wave stat as stored.
  static void weekRunning(bool running, int won = 0) {
    Invasion::state() = Invasion::State{};
    // A start 1000 seconds ago leaves the week running with 603800 seconds to go; 0 is an unset
    // start, which counts as no week at all.
    Invasion::state().startConstant = running ? kNow - 1000 : 0;
    // Written before Setup, which reads it: 4 won is stored as 104 and makes wave 5 the next one.
    GLOBAL::StatSet("wmi_wave", 100 + won, false);
    Invasion::Setup();
  }
  void damage(bool on) {
    // Only the first building is ever hurt, by 10 points, and one is enough to bring up the repair
    // buttons. The others are set to full health on each call, so calls can follow one another in
    // any order.
    for (BFOUNDATION* b : yard) b->health = on && b == yard[0] ? b->maxHealth() - 10 : b->maxHealth();
  }
  static std::string label(const std::shared_ptr<Button>& b) { return b->child<TextField>("tLabel")->text(); }
  // The visible buttons as "l:label" rows.
  static std::vector<std::string> buttons(const Window& w) {
    // The rows come in the fixed order left, middle, right, brag, so a test can compare the whole
    // list and catch a button too many as well as one missing.
    std::vector<std::string> out;
    const std::pair<const char*, std::shared_ptr<Button>> all[] = {
        {"l", w.lBtn()}, {"m", w.mBtn()}, {"r", w.rBtn()}, {"brag", w.bragBtn()}};
    for (const auto& [name, b] : all)
      if (b->visible()) out.push_back(std::string(name) + ":" + label(b));
    return out;
  }
  static bool hasClose(const InvasionWindow& w) { return w.mcFrame()->closeHolder() != nullptr; }
  static bool asked(const std::string& key) {
    // A picture counts as asked for while it waits or loads. The key is searched for the path, not
    // compared whole, so it may hold more than the path. Requests of earlier windows count too, so
    // a test should ask for a picture no earlier window of it wanted.
    for (const auto& list : {ImageCache::waitingKeys(), ImageCache::inFlightKeys()})
      for (const std::string& k : list)
        if (k.find(key) != std::string::npos) return true;
    return false;
  }
  static void click(const DisplayObjectPtr& d) {
    // The event goes straight to the object, with no pointer position involved, so a click does
    // not prove that the button can be seen or reached.
    MouseEvent e(events::kClick);
    d->dispatchEvent(e);
  }

  std::vector<BFOUNDATION*> yard;
  std::shared_ptr<RecordingPageBridge> page;
  std::vector<std::string> opened;
};

TEST_F(InvasionPopupsTest, TheButtonsOfAPageFollowTheDamageTheTimeLeftAndTheWave) {
  const std::string next = "wmi_nextwavebtn", repairs = "btn_startrepairs", all = "btn_repairall";
  struct Row {
    int page;
    bool running, damaged;
    std::vector<std::string> shown;
  };
  const auto k = [](const char* at, const std::string& key) { return std::string(at) + ":" + KEYS::Get(key); };
  // The next-wave button needs a running week and a won page below 32. It stands on the right when
  // alone, and moves to the left when damage brings the two repair buttons. A lost page (-1)
  // offers repairs only, and page 33 offers only the brag button, even with damage.
  const std::vector<Row> rows = {
      {5, true, false, {k("r", next)}},
      {5, true, true, {k("l", next), k("m", repairs), k("r", all)}},
      {32, true, false, {}},
      {32, true, true, {k("m", repairs), k("r", all)}},
      {5, false, false, {}},
      {5, false, true, {k("m", repairs), k("r", all)}},
      {-1, true, false, {}},
      {-1, true, true, {k("m", repairs), k("r", all)}},
      {33, true, true, {k("brag", "btn_brag")}},
  };
  for (const Row& row : rows) {
    weekRunning(row.running, 4);
    damage(row.damaged);
    const auto w = Window::create(row.page);
    EXPECT_EQ(buttons(*w), row.shown) << "page " << row.page << " running " << row.running << " damaged " << row.damaged;
    // Creating the window already marks it open and records its page; it need not be pushed to the
    // popup queue.
    EXPECT_TRUE(Window::open());
    EXPECT_EQ(Window::lastPage(), row.page);
    EXPECT_TRUE(hasClose(*w)) << row.page;
  }
  weekRunning(true);
  damage(true);
  // Page 1 is the exception to the close button checked above: with three buttons to leave by, it
  // has none.
  const auto first = Window::create(1);
  EXPECT_EQ(buttons(*first).size(), 3u);
  EXPECT_FALSE(hasClose(*first)) << "the won page of wave 1 closes through its buttons";
}

TEST_F(InvasionPopupsTest, TheWonPageOfWaveOneKeepsAWayToCloseWhenItOffersNothing) {
  weekRunning(false);
  // With neither a week nor damage page 1 has no button at all, so it must get the close button or
  // the player could not leave it.
  damage(false);
  const auto w = Window::create(1);
  EXPECT_TRUE(buttons(*w).empty());
  EXPECT_TRUE(hasClose(*w));
}

TEST_F(InvasionPopupsTest, TheTextsOfWonLostAndSurrenderedPages) {
  weekRunning(true, 14);
  auto won = Window::create(15);
  EXPECT_EQ(won->mcTitle()->text(), KEYS::Get("wmi_winwavetitle"));
  EXPECT_EQ(won->mcStats()->text(), KEYS::Get("wmi_completedwaves", Json{{"v1", 15}}));
  // A loss and a surrender share page -1; the second argument tells them apart and changes title
  // and text.
  auto lost = Window::create(-1);
  EXPECT_EQ(lost->mcTitle()->text(), KEYS::Get("wmi_losewavetitle"));
  EXPECT_EQ(lost->mcText()->text(), KEYS::Get("wmi2_losewave"));
  EXPECT_EQ(lost->mcStats()->text(), "");
  auto gaveUp = Window::create(-1, true);
  EXPECT_EQ(gaveUp->mcTitle()->text(), KEYS::Get("wmi2_surrendertitle"));
  EXPECT_EQ(gaveUp->mcText()->text(), KEYS::Get("wmi2_surrender"));
  auto over = Window::create(33);
  EXPECT_EQ(over->mcText()->text(), KEYS::Get("wmi2_eventover"));
}

TEST_F(InvasionPopupsTest, ThePicturesOfWonAndLostPages) {
  // A won wave 1, 20 or 32 shows a totem. Other pages take one of three pictures that change as
  // the waves go up: waves 1 and 5 the first, 10 and 15 the second, 25 and 30 the third. Losing
  // wave 1 shows the plain picture, so the totem depends on winning.
  const std::vector<std::tuple<int, bool, std::string>> rows = {
      {1, true, "popups/building-wmi2totem1.png"},  {1, false, "specialevent/wmi2_1.jpg"},
      {5, true, "specialevent/wmi2_1.jpg"},         {10, false, "specialevent/wmi2_2.jpg"},
      {15, true, "specialevent/wmi2_2.jpg"},        {15, false, "specialevent/wmi2_2.jpg"},
      {20, true, "popups/building-wmi2totem3.png"}, {25, true, "specialevent/wmi2_3.jpg"},
      {30, false, "specialevent/wmi2_3.jpg"},       {32, true, "popups/building-wmi2totem6.png"},
      {33, true, "popups/wmi2eventend.jpg"},
  };
  for (const auto& [n, won, picture] : rows) EXPECT_EQ(Window::Picture(n, won), picture) << n << " " << won;
  // Page -1 carries no wave number, so the picture has to come from the wave being played: 14 won
  // makes it wave 15.
  weekRunning(true, 14);
  Window::create(-1);
  EXPECT_TRUE(asked("specialevent/wmi2_2.jpg")) << "the lost page of wave 15";
  EXPECT_TRUE(asked(Invasion::BANNERIMAGE));
  Window::create(20);
  EXPECT_TRUE(asked("popups/building-wmi2totem3.png"));
}

TEST_F(InvasionPopupsTest, TheActionsStartARoundRepairOpenTheStoreAndBrag) {
  GLOBAL::setMode("build");
  weekRunning(true, 4);
  // With damage all three buttons are shown, which puts the next wave on the left, repairs in the
  // middle and repair-all on the right.
  damage(true);
  // The window is queued, not just created, so that the click can also be seen to take it off the
  // queue.
  POPUPS::Push(Window::create(5));
  auto w = std::dynamic_pointer_cast<Window>(POPUPS::currentWindow());
  ASSERT_TRUE(w);
  click(w->lBtn());
  EXPECT_TRUE(Invasion::state()._active) << "the next wave starts";
  EXPECT_FALSE(Window::open());
  EXPECT_FALSE(POPUPS::currentWindow());
  // The round started by the click is ended as lost, which leaves the stored wave alone but queues
  // a window of its own; that is closed before the next action.
  Invasion::EndRound(false);
  closeWindows();

  POPUPS::Push(Window::create(5));
  w = std::dynamic_pointer_cast<Window>(POPUPS::currentWindow());
  click(w->mBtn());
  EXPECT_GT(yard[0]->_repairing, 0) << "the damaged building repairs";
  EXPECT_FALSE(Window::open());

  damage(true);
  // The click before has set the building repairing, so it is put back to damaged and idle for the
  // repair-all button.
  yard[0]->_repairing = 0;
  POPUPS::Push(Window::create(5));
  w = std::dynamic_pointer_cast<Window>(POPUPS::currentWindow());
  BFOUNDATION& store = place(Json{{"id", 40}, {"t", 12}, {"X", 300}, {"Y", -300}});
  // The store's building is switched off on purpose: buying the repair must not depend on it
  // working.
  store._canFunction = false;
  GLOBAL::_bStore() = &store;
  click(w->rBtn());
  ASSERT_FALSE(STORE::state().opened.empty()) << "the store opens even when its building cannot work";
  EXPECT_EQ(STORE::state().opened.back().tab, 3);
  EXPECT_EQ(STORE::state().opened.back().page, 1);
  EXPECT_EQ(STORE::state().opened.back().codes, std::vector<std::string>{"FIX"});
  EXPECT_FALSE(Window::open());
  // The store is closed again so that it does not stand in the way of the brag window.
  STORE::Hide();
  closeWindows();

  GLOBAL::StatSet("wmi_wave", 132, false);
  POPUPS::Push(Window::create(Invasion::EVENTEND));
  w = std::dynamic_pointer_cast<Window>(POPUPS::currentWindow());
  // Calls made by the earlier actions are dropped, so the single call counted below is the brag
  // itself.
  page->clearCalls();
  click(w->bragBtn());
  EXPECT_FALSE(Window::open());
  const std::vector<Json> calls = page->callsTo("callFunc");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], Json::array({"sendFeed", Json::array({"wmi2-eventover", KEYS::Get("wmi2_eventoverstreamtitle"),
                                                            KEYS::Get("wmi2_eventoverstreamdesc", Json{{"v1", 32}}),
                                                            "wmi2_aftermath.v2.png"})}));
}

TEST_F(InvasionPopupsTest, TheTeaserAndTheRunningWeekWindows) {
  for (int p : {1, 2, 3}) {
    auto t = DEFENSEEVENTPOPUP::create(p);
    EXPECT_EQ(t->mcText()->text(), KEYS::Get("wmi2_popup" + std::to_string(p)));
    EXPECT_TRUE(asked("specialevent/wmi2_" + std::to_string(p) + ".jpg"));
    EXPECT_EQ(label(t->rsvpBtn()), KEYS::Get("wmi_buttonpopup1"));
    EXPECT_TRUE(hasClose(*t));
  }
  // Page 0 can be asked for although no teaser belongs to it; it must give an empty text, not a
  // missing key's.
  EXPECT_EQ(DEFENSEEVENTPOPUP::create(0)->mcText()->text(), "") << "phase 0 shows no text";

  POPUPS::Push(DEFENSEEVENTPOPUP::create(2));
  auto t = std::dynamic_pointer_cast<DEFENSEEVENTPOPUP>(POPUPS::currentWindow());
  click(t->rsvpBtn());
  EXPECT_FALSE(DEFENSEEVENTPOPUP::open());
  // Without an address in the settings the button only closes the window.
  EXPECT_TRUE(opened.empty()) << "no built-in page";
  // The same click on a new window now opens the address from the settings, exactly once.
  GameContext::current().settings().extra = Json{{"invasionEventUrl", "https://events.quillfen.test/invasion"}};
  POPUPS::Push(DEFENSEEVENTPOPUP::create(2));
  t = std::dynamic_pointer_cast<DEFENSEEVENTPOPUP>(POPUPS::currentWindow());
  click(t->rsvpBtn());
  EXPECT_EQ(opened, std::vector<std::string>{"https://events.quillfen.test/invasion"});

  auto x = WMIEXTENSIONPOPUP::create();
  EXPECT_EQ(x->mcText()->text(), KEYS::Get("wmi2_popup4"));
  // The window's own button is hidden, so the frame's close button is the way out.
  EXPECT_FALSE(x->closeBtn()->visible());
  EXPECT_TRUE(hasClose(*x));
  EXPECT_TRUE(asked(WMIEXTENSIONPOPUP::kPicture));
  EXPECT_TRUE(WMIEXTENSIONPOPUP::open());
  x->Hide();
  EXPECT_FALSE(WMIEXTENSIONPOPUP::open());
}

TEST_F(InvasionPopupsTest, TheBarNamesTheNextWaveAndHidesPastTheLast) {
  weekRunning(true, 4);
  GLOBAL::setMode("build");
  auto bar = UI_NEXTWAVE::create();
  bar->Setup();
  EXPECT_EQ(bar->tR()->text(), KEYS::Get("wmi_nextwave", Json{{"v1", 5}}));
  EXPECT_TRUE(UI_NEXTWAVE::ShouldDisplay());
  // Hidden by hand to show that SetWave sets the visibility afresh, not only the label.
  bar->setVisible(false);
  bar->SetWave(31);
  EXPECT_TRUE(bar->visible()) << "shown again while it may display";
  EXPECT_EQ(bar->tR()->text(), KEYS::Get("wmi_bonuswave"));
  // Waves 31 and 32 are the bonus waves with labels of their own; 33 is past the table and hides
  // the bar.
  bar->SetWave(32);
  EXPECT_EQ(bar->tR()->text(), KEYS::Get("wmi_bonuswave2"));
  bar->SetWave(33);
  EXPECT_FALSE(bar->visible());

  weekRunning(false, 4);
  EXPECT_FALSE(UI_NEXTWAVE::ShouldDisplay()) << "outside the event's week";
  // Wave 6 exists, so only the missing week can be what keeps the bar hidden here.
  bar->SetWave(6);
  EXPECT_FALSE(bar->visible());
}

TEST_F(InvasionPopupsTest, HoveringTheBarListsTheNextWaveUnlessEveryWaveIsWon) {
  weekRunning(true, 4);
  auto bar = UI_NEXTWAVE::create();
  bar->Setup();
  MouseEvent over(events::kMouseOver);
  bar->mcHit()->dispatchEvent(over);
  ASSERT_TRUE(bar->bubble());
  EXPECT_EQ(bar->bubble()->parent(), bar.get());
  // The description's markup is gone in the shown text: the bold tags leave nothing and the line
  // break becomes a new line.
  EXPECT_EQ(bar->bubble()->mcText()->text(), "Wave 5\n32 Spurtz");
  // The bubble is a child of the bar, so these offsets are counted from the bar and it moves along
  // with it.
  EXPECT_EQ(bar->bubble()->x(), UI_NEXTWAVE::kBubbleX);
  EXPECT_EQ(bar->bubble()->y(), UI_NEXTWAVE::kBubbleY);
  EXPECT_EQ(bar->bubble()->child<DisplayObject>("mcArrow")->x(), UI_NEXTWAVE::kBubbleArrowX);
  MouseEvent out(events::kMouseOut);
  bar->mcHit()->dispatchEvent(out);
  EXPECT_FALSE(bar->bubble());

  // 32 won makes the next wave 33, whose index 32 lies just past the 32 descriptions (0 to 31).
  // The hover must check this before it reads the list.
  weekRunning(true, 32);
  bar->mcHit()->dispatchEvent(over);
  EXPECT_FALSE(bar->bubble()) << "wave 33 has no description";
}

TEST_F(InvasionPopupsTest, ClickingTheBarStartsARound) {
  weekRunning(true, 0);
  auto bar = UI_NEXTWAVE::create();
  bar->Setup();
  click(bar->mcHit());
  EXPECT_TRUE(Invasion::state()._active);
  // Wave 1's first group is sent within the click itself, without waiting for the next game
  // second.
  EXPECT_EQ(Invasion::_currentAttackers().size(), 1u);
}

}  // namespace
}  // namespace qf
