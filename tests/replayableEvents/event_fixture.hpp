#pragma once
// The replayable events against a devserver: a yard open at home with the tutorial over, the
// events' requests read back from the server's log, the front-page windows the queue holds,
// and a test kind whose quotas and messages a test sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "chat/Chat.hpp"
#include "chat/ui/ChatBox.hpp"
#include "frontPage/FrontPageGraphic.hpp"
#include "frontPage/FrontPageLibrary.hpp"
#include "frontPage/messages/KeywordMessage.hpp"
#include "hud/hud_fixture.hpp"
#include "progression/TUTORIAL.hpp"
#include "replayableEvents/ReplayableEvent.hpp"
#include "replayableEvents/ReplayableEventHandler.hpp"
#include "replayableEvents/ReplayableEventLibrary.hpp"
#include "rewarding/RewardLibrary.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/JSON.hpp"
#include "shell/utils/ABTest.hpp"
#include "support/game_roots.hpp"
#include "support/popups.hpp"
#include "support/wait_limit.hpp"
#include "missions/UI_MISSIONMENU.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_BOTTOM.hpp"

namespace qf::test {

// A kind made in the test: the five messages, a reward message and quotas as the test adds.
class TestEvent : public ReplayableEvent {
 public:
  explicit TestEvent(bool withRewardMessage = true, std::uint32_t id = 1)
      : ReplayableEvent(id, "Test Event", 10, 1000) {
    std::vector<MessagePtr> m;
    for (const char* k : {"pop1", "pop2", "pop3", "start", "end"}) m.push_back(std::make_shared<frontPage::KeywordMessage>(k));
    setMessages(m);
    if (withRewardMessage) setRewardMessage(std::make_shared<frontPage::KeywordMessage>("reward"));
  }
  using ReplayableEvent::addQuota;
  using ReplayableEvent::m_mustBeInsideBase;
  using ReplayableEvent::_buttonCopy;
  using ReplayableEvent::_maxScore;
  int completions = 0;
  void onEventComplete() override { ++completions; }
};

class EventTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    openEmptyYard();
    TUTORIAL::_stage() = TUTORIAL::_endstage;
    POPUPS::Setup();
    RewardLibrary::initialize();
    GLOBAL::_apiURL() = server.apiUrl();
  }

  // The hosting page records what the client asks of it; statistics reach it under `flags`.
  void usePage(value::Json flags) {
    page = std::make_shared<RecordingPageBridge>();
    GLOBAL::setPageBridge(page);
    GLOBAL::_local() = false;
    GLOBAL::_flags() = std::move(flags);
  }
  // The arguments of the page calls of one page function, oldest first.
  std::vector<value::Json> pageCalls(const char* function) const {
    std::vector<value::Json> out;
    for (const auto& call : page->callsTo("callFunc"))
      if (call[0] == function) out.push_back(call[1]);
    return out;
  }

  // The forms the server received for "qf/event/<method>", oldest first, each as {name: value}.
  value::Json posts(const std::string& method) { return postedForms(server, "/api/v1.0.7-beta/qf/event/" + method); }
  // Lets the requests under way arrive and their replies come back.
  // Every request in flight answered, and those its answers made (a sanitizer run under load
  // can take far longer than a fixed wait).
  void settle() {
    auto& http = GameContext::current().http();
    const auto until = qf::test::waitLimit(std::chrono::seconds(60));
    do http.poll(std::chrono::milliseconds(5));
    while (http.pending() != 0 && std::chrono::steady_clock::now() < until);
  }
  static int frontPages() { return popupsOfArt(FrontPageGraphic::kArt); }
  // The titles of the front-page windows the queue holds, the one on screen first.
  static std::vector<std::string> frontPageTitles() {
    std::vector<std::string> out;
    for (const DisplayObjectPtr& w : popupWindows())
      if (auto fp = std::dynamic_pointer_cast<FrontPageGraphic>(w))
        out.push_back(fp->container()->child<TextField>("tTitle")->text());
    return out;
  }

  // The yard's HUD as the game lays it out, with a chat panel of its own (shown: flag chat 2;
  // no server, so it never connects) and the quest list, both open; the panel, or none.
  std::shared_ptr<QFNChat> hudWithChat() {
    GLOBAL::_flags()["chat"] = 2;
    auto panel = QFNChat::create(ChatBox::create(), "");
    Chat::_qfnChat() = panel;
    Chat::_chatInited() = true;
    panel->init();
    GLOBAL::RefreshScreen();
    UI2::Setup();
    GLOBAL::ResizeLayer(GLOBAL::_layerUI());  // the quest list in its place, as a resize lays it
    EXPECT_TRUE(UI_BOTTOM::_missions()) << "the HUD made no quest list";
    EXPECT_EQ(panel->parent(), GLOBAL::_layerUI().get()) << "the HUD did not place the chat";
    if (!UI_BOTTOM::_missions() || panel->parent() != GLOBAL::_layerUI().get()) return nullptr;
    return panel;
  }
  // Each pixel of the drawn stage that the parts change: drawn with them, then without.
  std::vector<bool> drawnBy(const std::vector<DisplayObject*>& parts) {
    std::vector<bool> was;
    for (DisplayObject* p : parts) was.push_back(p->visible());
    stage->invalidate();
    const BitmapData with = stage->render();
    for (DisplayObject* p : parts) p->setVisible(false);
    stage->invalidate();
    const BitmapData& without = stage->render();
    std::vector<bool> out(static_cast<std::size_t>(with.width() * with.height()));
    for (int y = 0; y < with.height(); ++y)
      for (int x = 0; x < with.width(); ++x)
        out[static_cast<std::size_t>(y * with.width() + x)] = with.getPixel32(x, y) != without.getPixel32(x, y);
    for (std::size_t i = 0; i < parts.size(); ++i) parts[i]->setVisible(was[i]);
    return out;
  }
  // The bar lies on the stage, and what it draws (the chat and the quest list hidden) and
  // what they draw (the bar hidden) share no pixel.
  void expectDrawnClearOfTheLowerPanels(DisplayObject& bar) {
    const Rect whole = bar.getBounds(stage.get());
    EXPECT_TRUE(whole.x >= 0 && whole.y >= 0 && whole.x + whole.width <= stage->stageWidth() &&
                whole.y + whole.height <= stage->stageHeight())
        << "off the stage: " << whole.x << "," << whole.y << " " << whole.width << "x" << whole.height;
    std::vector<DisplayObject*> panels = {Chat::_qfnChat().get(), UI_BOTTOM::_missions().get()};
    bar.setVisible(false);
    const std::vector<bool> theirs = drawnBy(panels);
    bar.setVisible(true);
    for (DisplayObject* p : panels) p->setVisible(false);
    const std::vector<bool> ours = drawnBy({&bar});
    for (DisplayObject* p : panels) p->setVisible(true);
    int both = 0, drawn = 0, lowest = -1;
    for (std::size_t i = 0; i < ours.size(); ++i) {
      if (!ours[i]) continue;
      ++drawn;
      if (theirs[i]) {
        ++both;
        lowest = std::max(lowest, static_cast<int>(i) / stage->stageWidth());
      }
    }
    EXPECT_GT(drawn, 0) << "the bar draws nothing";
    EXPECT_EQ(both, 0) << "the bar and the panels share pixels, down to row " << lowest;
  }

  std::shared_ptr<RecordingPageBridge> page;

  // A player id in the events' test group, so only the rules under test decide.
  static void playerInTheTestGroup(bool in = true) {
    for (std::int64_t id = 1;; ++id) {
      LOGIN::_playerID() = id;
      if (ABTest::isInTestGroup(ReplayableEventHandler::k_FLAG, ReplayableEventHandler::k_TEST_GROUP_THRESHOLD) == in)
        return;
    }
  }
};

}  // namespace qf::test
