// A friend helped the player's constructions while the player was away: the devserver hands
// the helps out with the yard's load, as the game server does once a friend's visit posted
// them. The player opens the game and sees the thank-you window over the yard: the friend's
// name in the title, the buildings and the time saved in the text, the highlighted button
// under it. A press on the button, where the player sees it, sends the thanks to the page and
// closes the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildings/BFOUNDATION.hpp"
#include "game_fixture.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"
#include "progression/TUTORIAL.hpp"
#include "support/english.hpp"
#include "support/screen_player.hpp"
#include "support/scripted_page.hpp"
#include "support/whole_texts.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI_TOP.hpp"
#include "yard/OpenWindows.hpp"
#include "yard/UPDATES.hpp"

namespace qf::test {
namespace {

constexpr std::int64_t kNow = 1700000000;
// A help takes five percent off what is left of the countdown when it falls due: three whole
// minutes of this one wherever in the away time the catch-up's steps apply it.
constexpr int kCountdown = 4150;

struct Help {
  int friendIndex;  // into kFriends
  int building;     // 1: the twig snapper, 2: the pebble shiner
};
struct Case {
  const char* label;
  std::vector<Help> helps;
  bool severalFriends;
  std::string buildings;  // as the text names them
  std::string saved;      // the time saved, as the game writes a duration
};

const char* const kFriends[] = {"Wren", "Moss"};

const Case kCases[] = {
    {"OneFriendOneBuilding", {{0, 1}}, false, "Twig Snapper", "3 mins"},
    {"OneFriendTwoBuildings", {{0, 1}, {0, 2}}, false, "Twig Snapper and Pebble Shiner", "6 mins"},
    {"TwoFriends", {{0, 1}, {1, 2}}, true, "Twig Snapper and Pebble Shiner", "6 mins"},
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.label; }

struct FriendHelp : GameFixture, ::testing::WithParamInterface<Case> {
  std::shared_ptr<ScriptedPage> page;  // the hosting page the thanks go to

  void TearDown() override {
    beside = nullptr;
    GameFixture::TearDown();
    page.reset();
  }
  static YardWindowPtr helpedWindow() {
    auto w = std::dynamic_pointer_cast<YardWindow>(POPUPS::currentWindow());
    return w && w->kind == "helped" ? w : nullptr;
  }
};

TEST_P(FriendHelp, TheOpenedGameShowsTheHelpAndItsButtonSendsTheThanksAndCloses) {
  const Case& c = GetParam();
  DevServer& server = serve();
  server.setClock(kNow);
  const DevServer::Player player = server.addPlayer("builder");
  server.seedPlayer(player.id, 2, TUTORIAL::_endstage);
  std::vector<DevServer::Player> friends;
  for (const char* name : kFriends) friends.push_back(server.addPlayer(name));
  // Saved ten minutes ago with two constructions running, a worker on each (one bought); the
  // helps came five minutes later.
  server.seedYard(player.id, 0,
                  R"({"tutorialstage":205,"storedata":{"BEW":{"q":1}},"savetime":)" +
                      std::to_string(kNow - 600) +
                      R"(,"resources":{"r1":50000,"r2":50000,"r3":50000,"r4":50000},"buildingdata":{)"
                      R"("0":{"id":0,"t":14,"X":-70,"Y":0,"l":2},)"
                      R"("1":{"id":1,"t":1,"X":120,"Y":0,"cB":)" +
                      std::to_string(kCountdown) + R"(},"2":{"id":2,"t":2,"X":120,"Y":140,"cB":)" +
                      std::to_string(kCountdown) + "}}}");
  for (const Help& h : c.helps) {
    const auto r = server.control("help", {{"id", std::to_string(player.id)},
                                           {"helper", std::to_string(friends[h.friendIndex].id)},
                                           {"building", std::to_string(h.building)},
                                           {"time", std::to_string(kNow - 300)}});
    ASSERT_EQ(r["error"], 0) << r.dump();
  }

  // Inside its page, which logs the player in.
  Settings settings = settingsFor(server, player.token);
  ScriptedPage::sign(settings);
  page = std::make_shared<ScriptedPage>(*clock, server, player.id);
  page->logsIn(player.token);
  beside = [this] { page->frame(); };
  runTimers();
  start(std::move(settings), page);
  ASSERT_TRUE(runUntil(hudOpen, 20000))
      << GAME::_firstLoadComplete() << BASE::_loading() << GLOBAL::_catchup()
      << (errors().empty() ? "" : errors().back().message);
  ScreenPlayer screen(stage, [this] { frame(); });
  // What came while the player was away waits behind the top bar's alert button. The
  // opening's own windows (the front page, the invitation to bring friends) come first; the
  // player closes each with its frame's close box, then presses the alert button.
  const DisplayObjectPtr alerts = UI2::_top()->mc()->getChildByName("bAlert");
  ASSERT_TRUE(alerts);
  ASSERT_TRUE(runUntil(
      [&] {
        const DisplayObjectPtr open = POPUPS::currentWindow();
        if (open && !helpedWindow() && ScreenPlayer::shown(*open))
          screen.pressControlIn(*open, {"bClose"});
        else if (!open && ScreenPlayer::shown(*alerts))
          screen.press(*alerts);
        return helpedWindow() != nullptr;
      },
      10000))
      << "no help window was queued; " << UPDATES::_applied().size() << " applied, "
      << UPDATES::state().windows.size() << " announced, " << UPDATES::_updates().size() << " waiting, "
      << ScreenPlayer::describe(POPUPS::currentWindow().get()) << " open, " << POPUPS::QueueCount() << "/"
      << POPUPS::QueueCount("alerts") << "/" << POPUPS::QueueCount("wait") << " queued, "
      << UPDATES::_lastUpdateID() << " last; " << ::testing::PrintToString(screen.presses());
  const YardWindowPtr w = helpedWindow();
  frames(40);  // the window scales in
  ASSERT_TRUE(screen.draws(*w)) << screen.whyNotReached(*w);

  // What the player reads: the real English texts, whole.
  const std::string friendName = kFriends[c.helps.front().friendIndex];
  std::string title, body, button, thanksBody, thanksTo;
  if (!c.severalFriends) {
    title = english("pop_helped_title", {{"v1", friendName}});
    body = friendName + english("pop_helped_1a") +
           english(c.helps.size() > 1 ? "pop_helped_2a" : "pop_helped_2b", {{"v1", c.buildings}}) + ", " +
           english("pop_helped_3a", {{"v1", c.saved}});
    button = english("pop_helped_saythanks_btn", {{"v1", friendName}});
    thanksBody = english("pop_helped_pl_streambody", {{"v1", friendName}});
    thanksTo = std::to_string(friends[c.helps.front().friendIndex].id);
  } else {
    const std::string names = std::string(kFriends[0]) + " and " + kFriends[1];
    title = english("pop_helped_title_pl");
    body = english("pop_helped_pl_1a",
                   {{"v1", names}, {"v2", english("pop_helped_1a")}, {"v3", c.buildings}, {"v4", c.saved}});
    // The markup's bold is not read.
    for (const std::string tag : {"<b>", "</b>"})
      for (std::size_t at = body.find(tag); at != std::string::npos; at = body.find(tag))
        body.erase(at, tag.size());
    button = english("pop_saythanks_btn");
    thanksBody = english("pop_helped_pl_streambody", {{"v1", names}});
    thanksTo = "0";
  }
  std::string drawn;
  for (const auto& t : screen.drawnTexts()) drawn += "\n  \"" + t->text() + "\"";
  const auto titleText = screen.findText(title);
  ASSERT_TRUE(titleText) << "no title \"" << title << "\" in" << drawn;
  EXPECT_TRUE(titleText->getTextFormat().bold.value_or(false));
  EXPECT_EQ(titleText->getTextFormat().size.value_or(0), 14);
  const auto bodyText = screen.findText(body);
  ASSERT_TRUE(bodyText) << "no text \"" << body << "\" in" << drawn;
  EXPECT_EQ(cutTexts(screen, w.get()), std::vector<std::string>{});

  // The one button, highlighted, under the text and reached there by the pointer.
  auto b = std::dynamic_pointer_cast<qf::Button>(w->getChildByName("bAction"));
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->Highlight());
  const Rect textArea = screen.onScreen(*bodyText), buttonArea = screen.onScreen(*b);
  EXPECT_GE(buttonArea.y, textArea.y + textArea.height) << "the button stands over the text";
  ASSERT_TRUE(screen.reachable(*b)) << screen.whyNotReached(*b);
  const auto label = screen.findText(button);
  ASSERT_TRUE(label) << "no button \"" << button << "\" in" << drawn;
  EXPECT_EQ(label->parent(), b.get()) << "the label is not the button's";
  // The picture of the queued window, in its place.
  writeShotOnceDrawn(std::string("friend_help_") + c.label + ".png");
  const auto picture = std::dynamic_pointer_cast<DisplayObjectContainer>(w->getChildByName("mcImage"));
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->numChildren(), 1);
  EXPECT_TRUE(std::dynamic_pointer_cast<Bitmap>(picture->getChildAt(0))) << "the picture never came";

  ASSERT_TRUE(screen.pressText(button));
  std::vector<Json> feeds;
  for (const Json& call : page->recording().callsTo("callFunc"))
    if (call.is_array() && !call.empty() && call[0] == "sendFeed") feeds.push_back(call);
  ASSERT_EQ(feeds.size(), 1u);
  EXPECT_EQ(feeds[0], Json::array({"sendFeed", Json::array({"thanks", english("pop_helped_streamtitle"),
                                                            thanksBody, "quests/build.v2.png", thanksTo})}))
      << feeds[0].dump();
  frames(10);
  EXPECT_FALSE(w->stage()) << "the window stays after the thanks";
  EXPECT_NE(POPUPS::currentWindow(), w);
  EXPECT_TRUE(UPDATES::_catchupList().empty());
}

INSTANTIATE_TEST_SUITE_P(Helps, FriendHelp, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.label; });

}  // namespace
}  // namespace qf::test
