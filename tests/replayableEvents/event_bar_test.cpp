// The event bars on their clips: the countdown and progress texts, the frames chosen at set-up,
// the placement above the screen's foot or the open chat, the reward slots and sections of the
// multi-reward bar, and the hex map banner that turns with the event's start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "chat/Chat.hpp"
#include "chat/ui/ChatBox.hpp"
#include "event_fixture.hpp"
#include "replayableEvents/Maproom3EventHUD.hpp"
#include "replayableEvents/MultiRewardReplayableEventUI.hpp"
#include "replayableEvents/ReplayableEventUI.hpp"
#include "support/screen_player.hpp"
#include "support/whole_texts.hpp"
#include "platform/display/image_codec.hpp"
#include "shell/KEYS.hpp"
#include "support/english.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_BOTTOM.hpp"

namespace qf {
namespace {

using Json = value::Json;
using test::TestEvent;

class EventBarTest : public test::EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    GLOBAL::t() = 10'000;
  }
  std::shared_ptr<ReplayableEventUI> barFor(const std::shared_ptr<ReplayableEvent>& e) {
    auto bar = ReplayableEventUI::create();
    GLOBAL::_layerUI()->addChild(bar);
    bar->setup(e);
    bar->update();
    return bar;
  }
  // The bar with a margin round it (`below` under it), cut from the drawn stage, kept as
  // NAME.png in the build's test-shots.
  void keepBarShot(const DisplayObject& bar, const char* name, int below = 8) {
    const BitmapData& drawn = stage->render();
    const Rect r = bar.getBounds(stage.get());
    const IntRect area{static_cast<int>(r.x) - 8, static_cast<int>(r.y) - 8, static_cast<int>(r.width) + 16,
                       std::min(static_cast<int>(r.height) + 8 + below, drawn.height() - static_cast<int>(r.y) + 8)};
    BitmapData shot(area.width, area.height, false);
    shot.copyPixels(drawn, area, {0, 0});
    std::filesystem::create_directories(QF_SHOTS_DIR);
    std::ofstream out(std::string(QF_SHOTS_DIR) + "/" + name + ".png", std::ios::binary);
    const Bytes png = encodePng(shot);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  static std::string text(const clips::LibraryClip& clip, const char* name) {
    return clip.path<TextField>(name)->text();
  }
  std::shared_ptr<TestEvent> event = std::make_shared<TestEvent>();
};

TEST_F(EventBarTest, TheCountdownShowsTheTimeLeftOrThatThereIsNoDate) {
  event->setStartDate(0);  // an event without a usable date: its countdown has run out
  GLOBAL::t() = 200'000;
  auto bar = barFor(event);
  EXPECT_EQ(bar->child<TextField>("tLabel")->htmlText().find("DATE NOT INITIALIZED!") != std::string::npos, true);
  EXPECT_EQ(text(*bar, "tLabel"), "DATE NOT INITIALIZED!");
  event->setStartDate(200'000 + 3600);
  bar->update();
  EXPECT_EQ(text(*bar, "tLabel"), test::shownText("<b>" + GLOBAL::ToTime(3600, true) + "</b>"));
}

TEST_F(EventBarTest, TheProgressIsCutForTheTextAndKeptForTheFill) {
  event->setStartDate(5'000);
  auto bar = barFor(event);
  ASSERT_EQ(bar->currentFrame(), 2);
  const std::string progress = test::english("fp_infobar_progressbar");
  struct Case {
    double progress;
    std::string label;
    double fill;
  };
  for (const Case& c : {Case{0.456, progress + " - 45 %", 45.6}, Case{1.3, progress + " - 100 %", 100},
                        Case{0, progress + " - 0 %", 0}}) {
    event->progress(c.progress);
    bar->update();
    EXPECT_EQ(text(*bar, "barProgressTxt"), c.label);
    EXPECT_EQ(test::cutOf(*bar->path<TextField>("barProgressTxt")), "") << "it reads whole on the bar";
    EXPECT_NEAR(bar->path<DisplayObject>("barProgress.mcBar")->width(), c.fill, 1e-9);
  }
}

TEST_F(EventBarTest, ABarMadeBeforeTheStartKeepsItsLookAndAsksForAReload) {
  event->_buttonCopy = "Go";
  event->setStartDate(10'500);
  auto bar = barFor(event);
  EXPECT_EQ(bar->currentFrame(), 1);
  EXPECT_FALSE(bar->child<DisplayObject>("bAction")->visible()) << "the label shows only once started";
  GLOBAL::t() = 10'500;
  bar->update();
  EXPECT_EQ(bar->currentFrame(), 1);
  EXPECT_EQ(text(*bar, "tLabel"), test::english("refresh_to_start_event"));
  EXPECT_FALSE(bar->child<DisplayObject>("bAction")->visible());

  // Made after the start, the button shows and its click reaches the listener.
  auto started = barFor(event);
  EXPECT_EQ(started->currentFrame(), 2);
  EXPECT_TRUE(started->child<DisplayObject>("bAction")->visible());
  EXPECT_EQ(text(*started, "bActionTxt"), "Go");
  int actions = 0;
  started->addEventListener(IReplayableEventUI::CLICKED_ACTION, [&actions](Event&) { ++actions; });
  started->child<DisplayObject>("bAction")->dispatchEvent(MouseEvent(events::kClick));
  EXPECT_EQ(actions, 1);
}

// Where a one-line text's ink lies on the stage (its drawn line, not its box).
Rect inkOnStage(const TextField& t) {
  const LayoutLine& line = t.layout().lines.front();
  const Point a = t.localToGlobal({line.x, line.top});
  const Point b = t.localToGlobal({line.x + line.width, line.top + line.height()});
  return {a.x, a.y, b.x - a.x, b.y - a.y};
}

// The bar as the player sees it on the stage in each of its states: every text whole and
// clear of the other parts (the progress label once ran under the action button), and "?"
// and the action button reached by the pointer.
TEST_F(EventBarTest, EveryPartOfTheBarStandsWholeAndApartInEachState) {
  ASSERT_EQ(stage->stageWidth(), 760);
  ASSERT_EQ(stage->stageHeight(), 670);
  struct Case {
    const char* what;
    double start;
    std::string copy;
    double progress;
  };
  const Case cases[] = {
      {"before the start, with a button label", 20'000, test::english("btn_next"), -1},
      {"running, with Next, at full progress", 5'000, test::english("btn_next"), 1},
      {"running, with Next, no date left", 0, test::english("btn_next"), 0.456},
      {"running, without Next", 5'000, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto e = std::make_shared<TestEvent>();
    e->setStartDate(c.start);
    if (c.start == 0) GLOBAL::t() = 200'000;  // the date has run out: "DATE NOT INITIALIZED!"
    e->_buttonCopy = c.copy;
    e->progress(c.progress);
    auto bar = barFor(e);
    while (POPUPS::currentWindow()) POPUPS::Next();  // the bar alone on the yard
    stage->render();
    test::ScreenPlayer screen(stage, [this] { stage->render(); });
    const Rect whole = bar->getBounds(stage.get());
    EXPECT_TRUE(whole.x >= 0 && whole.y >= 0 && whole.x + whole.width <= 760 && whole.y + whole.height <= 670);
    EXPECT_EQ(test::cutTexts(screen, bar.get()), std::vector<std::string>{});

    const bool running = c.start < GLOBAL::t(), next = running && !c.copy.empty();
    EXPECT_EQ(screen.draws(*bar->child<DisplayObject>("barProgressTxt")), running);
    EXPECT_EQ(screen.draws(*bar->child<DisplayObject>("bAction")), next);
    if (running) EXPECT_NE(text(*bar, "barProgressTxt").find(test::english("fp_infobar_progressbar")), std::string::npos);

    // Each drawn part against every other: texts by their ink, the rest by their bounds.
    std::vector<std::pair<std::string, Rect>> parts;
    for (const char* name : {"tTitle", "tLabel", "barProgressTxt", "barProgress", "bAction", "bHelp"}) {
      const auto o = bar->child<DisplayObject>(name);
      if (!screen.draws(*o)) continue;
      const auto t = std::dynamic_pointer_cast<TextField>(o);
      if (t && t->text().empty()) continue;
      parts.emplace_back(name, t ? inkOnStage(*t) : o->getBounds(stage.get()));
    }
    for (std::size_t i = 0; i < parts.size(); ++i)
      for (std::size_t j = i + 1; j < parts.size(); ++j) {
        const Rect both = parts[i].second.intersected(parts[j].second);
        EXPECT_TRUE(both.width <= 0 || both.height <= 0) << parts[i].first << " runs into " << parts[j].first;
      }
    const auto label = bar->child<TextField>("barProgressTxt");
    if (running) EXPECT_LE(inkOnStage(*label).x + inkOnStage(*label).width, whole.x + whole.width) << "on the bar";

    for (const char* name : {"bHelp", "bAction"}) {
      const auto o = bar->child<DisplayObject>(name);
      if (screen.draws(*o)) EXPECT_TRUE(screen.reachable(*o)) << screen.whyNotReached(*o);
    }
    if (next) {
      int actions = 0;
      bar->addEventListener(IReplayableEventUI::CLICKED_ACTION, [&actions](Event&) { ++actions; });
      ASSERT_TRUE(screen.press(*bar->child<DisplayObject>("bAction")));
      EXPECT_EQ(actions, 1);
      if (c.progress == 1) keepBarShot(*bar, "event-bar-progress-whole");
    }
    GLOBAL::_layerUI()->removeChild(bar);
    GLOBAL::t() = 10'000;
  }
}

TEST_F(EventBarTest, AnAshdeepYardShowsTheRealmLook) {
  event->setStartDate(5'000);
  event->_buttonCopy = "Go";
  useYardType(EnumYardType::ASHDEEP_YARD);
  auto bar = barFor(event);
  EXPECT_EQ(bar->child<Clip>("mcBG")->currentFrame(), 2);
  EXPECT_EQ(bar->child<Clip>("bAction")->currentFrame(), 2);
  useYardType(EnumYardType::MAIN_YARD);
  EXPECT_EQ(barFor(event)->child<Clip>("mcBG")->currentFrame(), 1);
}

TEST_F(EventBarTest, TheBarStandsAboveTheScreensFootOrTheOpenChat) {
  auto bar = barFor(event);
  const Rect& s = GLOBAL::_SCREEN();
  const double hit = bar->child<DisplayObject>("mcHit")->height();
  EXPECT_EQ(bar->x(), std::trunc(s.x + 35));
  EXPECT_EQ(bar->y(), std::trunc(s.y + s.height - hit - 10));

  auto chat = std::make_shared<QFNChat>();
  chat->setY(600.5);
  chat->chatBox = std::make_shared<ChatBox>();
  chat->chatBox->setY(20.25);
  chat->chatBox->background = std::make_shared<Sprite>();
  chat->chatBox->background->setY(4);
  Chat::_qfnChat() = chat;
  bar->update();
  // 53 above the chat box's top, or the bar's own height when it is taller: it stands clear.
  EXPECT_EQ(bar->y(), std::trunc(600.5 + 20.25 + 4 - std::max(53.0, hit)));
  Chat::_qfnChat() = nullptr;
}

// The bar over the yard's own chat panel and quest list as the HUD places them, in each state
// the player or a view leaves them in: what the bar draws (the stage drawn with and without it,
// the panels hidden) and what the panels draw (drawn with and without them, the bar hidden)
// share no pixel, and the bar lies whole on the stage.
TEST_F(EventBarTest, TheBarDrawsClearOfTheChatAndTheQuestListInEachOfTheirStates) {
  const auto panel = hudWithChat();
  ASSERT_TRUE(panel);
  const auto& missions = UI_BOTTOM::_missions();
  event->setStartDate(5'000);
  event->_buttonCopy = test::english("btn_next");
  event->progress(0.5);
  auto bar = barFor(event);
  auto settle = [&] {
    advance(600);
    bar->update();
  };
  settle();
  ASSERT_TRUE(panel->_open) << "the chat starts open";
  ASSERT_TRUE(missions->_open) << "the quest list starts open";
  test::ScreenPlayer screen(stage);
  auto expectClear = [&](const char* state) {
    SCOPED_TRACE(state);
    expectDrawnClearOfTheLowerPanels(*bar);
  };
  expectClear("chat and quests open");
  keepBarShot(*bar, "event-bar-clear-of-the-open-chat", 60);
  UI2::foldLowerPanels(true);
  settle();
  expectClear("both folded for a view");
  UI2::foldLowerPanels(false);
  settle();
  // The player closes the quest list by its toggle, then the chat by its switch.
  ASSERT_TRUE(screen.press(*missions->mcToggle)) << screen.whyNotReached(*missions->mcToggle);
  settle();
  ASSERT_FALSE(missions->_open);
  expectClear("chat open, quests closed");
  ASSERT_TRUE(screen.press(*panel->chatBox->mcToggle())) << screen.whyNotReached(*panel->chatBox->mcToggle());
  settle();
  ASSERT_FALSE(panel->_open) << "the chat's switch closed it";
  expectClear("chat closed, quests closed");
  ASSERT_TRUE(screen.press(*missions->mcToggle));
  settle();
  expectClear("chat closed, quests open");
}

class ThreeRewards : public TestEvent {
 public:
  explicit ThreeRewards(std::vector<std::pair<double, const char*>> quotas) {
    for (const auto& [q, reward] : quotas) addQuota(std::make_shared<ReplayableEventQuota>(q, "r.png", reward));
    _maxScore = 100;
  }
};

TEST_F(EventBarTest, RewardSlotsAreCountedFromTheRightAndSectionsFromTheTopScore) {
  struct Case {
    const char* what;
    std::vector<std::pair<double, const char*>> quotas;
    std::vector<bool> slots;
    std::vector<double> widths;
  };
  const Case cases[] = {
      {"three rewards", {{20, "a"}, {50, "b"}, {100, "c"}}, {true, true, true}, {0.2 * 380, 0.3 * 380, 0.5 * 380}},
      {"one reward", {{40, "a"}}, {false, false, true}, {0.4 * 380}},
      {"two quotas, the first without a reward", {{30, ""}, {60, "b"}}, {false, true, false}, {0.6 * 380}},
      {"four quotas: no slot of that name", {{10, "a"}, {20, "b"}, {30, "c"}, {40, "d"}}, {false, false, false}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto e = std::make_shared<ThreeRewards>(c.quotas);
    e->setStartDate(5'000);
    auto bar = MultiRewardReplayableEventUI::create();
    bar->setup(e);
    std::vector<bool> shown;
    for (int i = 0; i < 3; ++i) shown.push_back(bar->child<DisplayObject>("reward" + std::to_string(i))->visible());
    EXPECT_EQ(shown, c.slots);
    std::vector<double> widths;
    for (const auto& g : bar->rewardGraphics()) widths.push_back(g->width());
    ASSERT_EQ(widths.size(), c.widths.size());
    for (std::size_t i = 0; i < widths.size(); ++i) EXPECT_NEAR(widths[i], c.widths[i], 0.51);
  }
}

TEST_F(EventBarTest, PointingAtARewardLiftsItsSlotAndFillsItsSection) {
  auto e = std::make_shared<ThreeRewards>(std::vector<std::pair<double, const char*>>{{50, "a"}});
  e->setStartDate(5'000);
  auto bar = MultiRewardReplayableEventUI::create();
  bar->setup(e);
  ASSERT_EQ(bar->rewardGraphics().size(), 1u);
  RewardGraphics& g = *bar->rewardGraphics()[0];
  EXPECT_FALSE(g.lifted());
  g.ribbon()->dispatchEvent(MouseEvent(events::kMouseOver));
  EXPECT_TRUE(g.lifted());
  for (int i = 0; i < 30; ++i) advance(20);
  EXPECT_EQ(g.ribbon()->child<DisplayObject>("rewardImage0")->y(), -50);
  g.fill()->dispatchEvent(MouseEvent(events::kMouseOut));
  for (int i = 0; i < 30; ++i) advance(20);
  EXPECT_FALSE(g.lifted());
  EXPECT_EQ(g.ribbon()->child<DisplayObject>("rewardRibbon0")->y(), 0);
}

TEST_F(EventBarTest, TheMultiRewardBarFillsWithTheProgressOnceStarted) {
  auto e = std::make_shared<ThreeRewards>(std::vector<std::pair<double, const char*>>{{50, "a"}});
  e->setStartDate(20'000);
  auto bar = MultiRewardReplayableEventUI::create();
  bar->setup(e);
  e->progress(0.5);
  bar->update();
  EXPECT_EQ(bar->progressFill()->getBounds(bar->progressFill().get()).width, 0) << "not started: not drawn";
  GLOBAL::t() = 20'000;
  bar->update();
  EXPECT_NEAR(bar->progressFill()->getBounds(bar->progressFill().get()).width, 190, 0.51);
  EXPECT_EQ(text(*bar, "timeLabel"), test::shownText("<b>" + GLOBAL::ToTime(1000, true) + "</b>"));
}

TEST_F(EventBarTest, TheMapBannerTurnsAtTheStartWithoutBeingMadeAgain) {
  event->setStartDate(10'100);
  auto hud = Maproom3EventHUD::create();
  hud->setup(event);
  EXPECT_EQ(hud->state(), Maproom3EventHUD::k_preEventState);
  EXPECT_EQ(hud->currentFrame(), 1);
  EXPECT_FALSE(hud->child<DisplayObject>("tExperience")->visible());
  EXPECT_FALSE(hud->mouseEnabled());
  GLOBAL::t() = 10'100;
  hud->update();
  EXPECT_EQ(hud->state(), Maproom3EventHUD::k_duringEventState);
  EXPECT_EQ(hud->currentFrame(), 2);
  EXPECT_TRUE(hud->child<DisplayObject>("tExperience")->visible());
  ReplayableEventHandler::eventXP() = 12345;
  hud->update();
  EXPECT_EQ(text(*hud, "tExperience"), ">12,345XP");
  GLOBAL::t() = 11'100;
  hud->update();
  EXPECT_EQ(hud->state(), Maproom3EventHUD::k_postEventState);
  EXPECT_EQ(hud->currentFrame(), 2);
  EXPECT_TRUE(hud->child<DisplayObject>("tExperience")->visible());
  EXPECT_EQ(hud->y(), GLOBAL::_SCREEN().y + GLOBAL::_SCREEN().height - hud->height()) << "no map HUD, no chat";
}

}  // namespace
}  // namespace qf
