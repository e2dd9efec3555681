// Another player attacked the yard while its owner was away: the attacker loads the yard in
// "attack" and saves the attack, as the game does, and the devserver lists it with the owner's
// next load. The owner opens the game and, after the opening's windows, sees who attacked and
// when; a neighbour's window closes by its close box, a friend's offers to talk trash, and the
// taunt chosen goes to the page once and closes the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_fixture.hpp"
#include "platform/core/json.hpp"
#include "platform/display/clip.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"
#include "progression/TUTORIAL.hpp"
#include "support/english.hpp"
#include "support/screen_player.hpp"
#include "support/scripted_page.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI_TOP.hpp"

namespace qf::test {
namespace attacked_window {

// The fixed moment at which the owner opens the game. Attacks and the yard's last save are placed
// before it by subtraction, so the expected times don't depend on the real clock.
constexpr std::int64_t kNow = 1700000000;

// The number of attacks also chooses the wording expected in the window: one attack has a text of
// its own, several have a text with a count.
struct Case {
  const char* label;
  bool friends;
  std::vector<std::int64_t> attacksAgo;  // seconds before the owner opens the game, in order
  std::string when;                      // the time since the last one, as the window writes it
};

// The seconds are written as a fixed "00", so a case's last attack must lie a whole number of
// minutes back.
std::string hoursAgo(const char* hours, const char* minutes) {
  return std::string(hours) + english("global_hours_short") + " " + minutes + english("global_minutes_short") + " 00" +
         english("global_seconds_short");
}

// The time shown counts from the last attack alone: in NeighbourTwice 3900 seconds are 65 minutes,
// hence "01" and "05", and the 9000 of the first attack adds only to the count. The older attack
// stands first so that the server's clock moves forward from one to the next.
const Case kCases[] = {
    {"Neighbour", false, {7200}, hoursAgo("02", "00")},
    {"NeighbourTwice", false, {9000, 3900}, hoursAgo("01", "05")},
    {"Friend", true, {7200}, hoursAgo("02", "00")},
};

// GoogleTest finds this by argument lookup and prints the label for a failing case instead of the
// struct's bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.label; }

// The server belongs to the test body; the pointer here lets the helpers reach its port, so it
// must be set before the first post.
struct AttackedYard : GameFixture, ::testing::WithParamInterface<Case> {
  std::shared_ptr<ScriptedPage> page;
  DevServer* server = nullptr;

  // The beside hook calls into the page, so it is dropped first and cannot run during the base
  // teardown. The page itself is released last, once the game that was started with it has been
  // taken down.
  void TearDown() override {
    beside = nullptr;
    GameFixture::TearDown();
    page.reset();
  }
  // Null when no window is open, when the open one has another name, or when it is not a clip from
  // the library. The waiting loop below checks the name alone, so a null after it points to the
  // window's type.
  static std::shared_ptr<clips::LibraryClip> attackedWindow() {
    auto w = std::dynamic_pointer_cast<clips::LibraryClip>(POPUPS::currentWindow());
    return w && w->name() == "popup_attackedme" ? w : nullptr;
  }
  Json post(const DevServer::Player& who, const std::string& path, const std::string& body) {
    const RawReply r = rawHttp(server->port(), "POST", path, body,
                               {{"Authorization", "Bearer " + who.token},
                                {"Content-Type", "application/x-www-form-urlencoded"}});
    // A wrong status is recorded without stopping, so the reply is still decoded and the caller's
    // own check can print it.
    EXPECT_EQ(r.status, 200) << r.body;
    return json::decode(r.body);
  }
  // The attack as the attacker's client makes it: the attack load, then its first save.
  void attack(const DevServer::Player& attacker, const DevServer::Player& owner) {
    // The load must hand out an attack id above 0, because the save below quotes it to say which
    // attack it belongs to.
    const Json load = post(attacker, "/base/load", "userid=" + std::to_string(owner.id) + "&baseid=0&type=attack");
    ASSERT_GT(load.value("attackid", std::int64_t{0}), 0) << load.dump();
    const Json saved = post(attacker, "/base/save",
                            "baseid=0&basesaveid=0&over=1&attackid=" + std::to_string(load["attackid"].get<std::int64_t>()));
    ASSERT_EQ(saved["error"], 0) << saved.dump();
  }
};

TEST_P(AttackedYard, TheOpenedGameShowsWhoAttackedAndTheWindowCloses) {
  const Case& c = GetParam();
  DevServer& server = serve();
  // The local reference hides the member of the same name, hence the explicit this.
  this->server = &server;
  const DevServer::Player owner = server.addPlayer("builder");
  server.seedPlayer(owner.id, 2, TUTORIAL::_endstage);
  // The last save lies 10000 seconds back, before the oldest attack of any case (9000), so every
  // attack falls into the time the owner was away.
  server.seedYard(owner.id, 0,
                  R"({"tutorialstage":205,"savetime":)" + std::to_string(kNow - 10000) +
                      R"(,"resources":{"r1":5000,"r2":5000,"r3":5000,"r4":5000},"buildingdata":{)"
                      R"("0":{"id":0,"t":14,"X":-70,"Y":0,"l":2}}})");
  const DevServer::Player attacker = server.addPlayer("Ada");
  server.seedPlayer(attacker.id, 2, TUTORIAL::_endstage);
  server.seedYard(attacker.id, 0, R"({"tutorialstage":205,"buildingdata":{"0":{"id":0,"t":14,"X":0,"Y":0,"l":2}}})");
  // The attacker's portrait, at an address the devserver answers with a picture.
  server.control("player", {{"id", std::to_string(attacker.id)}, {"pic", server.baseUrl() + "assets/portraits/ada.png"}});
  if (c.friends) {
    const Json made = server.control("hexworld", {{"friends", std::to_string(owner.id) + "," + std::to_string(attacker.id)}});
    ASSERT_EQ(made["error"], 0) << made.dump();
  }
  for (const std::int64_t ago : c.attacksAgo) {
    server.setClock(kNow - ago);
    attack(attacker, owner);
    // An ASSERT inside attack() returns from that helper only; without this check the test would
    // go on with no attack made.
    if (HasFatalFailure()) return;
  }
  // The clock is brought up to the present before the owner's load; left at the last attack's
  // time, no time would have passed since it.
  server.setClock(kNow);

  Settings settings = settingsFor(server, owner.token);
  ScriptedPage::sign(settings);
  page = std::make_shared<ScriptedPage>(*clock, server, owner.id);
  page->logsIn(owner.token);
  // The hook is in place before the game starts, so that the page can run from the start on.
  beside = [this] { page->frame(); };
  runTimers();
  start(std::move(settings), page);
  ASSERT_TRUE(runUntil(hudOpen, 20000)) << (errors().empty() ? "" : errors().back().message);
  ScreenPlayer screen(stage, [this] { frame(); });
  // The news of the time away waits behind the alert button; the opening's own windows come
  // first and close by their close boxes.
  const DisplayObjectPtr alerts = UI2::_top()->mc()->getChildByName("bAlert");
  ASSERT_TRUE(alerts);
  // The condition also does the clicking: each call makes at most one press and returns false, and
  // it turns true once the attack window is open. The alert button is pressed only while no window
  // is open, and a window not yet shown is waited for.
  ASSERT_TRUE(runUntil(
      [&] {
        const DisplayObjectPtr open = POPUPS::currentWindow();
        if (open && open->name() == "popup_attackedme") return true;
        if (open && ScreenPlayer::shown(*open))
          screen.pressControlIn(*open, {"bClose"});
        else if (!open && ScreenPlayer::shown(*alerts))
          screen.press(*alerts);
        return false;
      },
      10000))
      << ScreenPlayer::describe(POPUPS::currentWindow().get()) << " open, " << POPUPS::QueueCount() << "/"
      << POPUPS::QueueCount("alerts") << " queued; " << ::testing::PrintToString(screen.presses());
  const auto w = attackedWindow();
  ASSERT_TRUE(w) << "the window is no drawn window: " << ScreenPlayer::describe(POPUPS::currentWindow().get());
  frames(40);  // the window scales in
  ASSERT_TRUE(screen.draws(*w)) << screen.whyNotReached(*w);

  // For NeighbourTwice v2 is the count, "2", and the time moves to v3; with a single attack v2 is
  // the time.
  const std::string text =
      c.attacksAgo.size() > 1
          ? english("pop_attackedyouxtimes",
                    {{"v1", "Ada"}, {"v2", std::to_string(c.attacksAgo.size())}, {"v3", c.when}})
          : english("pop_attackedyou", {{"v1", "Ada"}, {"v2", c.when}});
  // The texts on screen are collected here for the failure messages, including the one about the
  // button further down.
  std::string drawn;
  for (const auto& t : screen.drawnTexts()) drawn += "\n  \"" + t->text() + "\"";
  const auto shownText = screen.findText(text);
  ASSERT_TRUE(shownText) << "no text \"" << text << "\" in" << drawn;
  EXPECT_EQ(shownText->name(), "tA");
  // The portrait, 50 by 50 in its holder.
  auto holder = std::dynamic_pointer_cast<DisplayObjectContainer>(
      std::dynamic_pointer_cast<DisplayObjectContainer>(w->getChildByName("mcPic"))->getChildByName("mcBG"));
  ASSERT_TRUE(holder);
  // The picture is fetched over the network, so the holder may stay empty for some frames after
  // the window is drawn.
  ASSERT_TRUE(runUntil([&] { return holder->numChildren() > 0; })) << "the portrait never came";
  const auto portrait = std::dynamic_pointer_cast<Bitmap>(holder->getChildAt(0));
  ASSERT_TRUE(portrait);
  EXPECT_EQ(portrait->width(), 50);
  EXPECT_EQ(portrait->height(), 50);
  EXPECT_TRUE(screen.draws(*portrait));
  writeShotOnceDrawn(std::string("attacked_") + c.label + ".png");

  // The button must exist in every case: for a neighbour it is hidden, not absent.
  auto share = std::dynamic_pointer_cast<qf::Button>(w->getChildByName("bShare"));
  ASSERT_TRUE(share);
  if (!c.friends) {
    EXPECT_FALSE(ScreenPlayer::shown(*share)) << "a neighbour gets no answer";
    ASSERT_TRUE(screen.pressControlIn(*w, {"bClose"}));
    frames(10);
    // The test's own pointer keeps the window alive after closing, so it can still be asked
    // whether it is on a stage.
    EXPECT_FALSE(w->stage()) << "the close box left the window";
    // Compared with this window rather than with null, since another queued window may have opened
    // in its place.
    EXPECT_NE(POPUPS::currentWindow(), w);
    return;
  }

  const auto label = screen.findText(english("btn_talktrash"));
  ASSERT_TRUE(label) << "no button \"" << english("btn_talktrash") << "\" in" << drawn;
  // The parent check ties the words to this button; the same text elsewhere on the screen would
  // not do.
  EXPECT_EQ(label->parent(), share.get());
  EXPECT_TRUE(share->Highlight());
  ASSERT_TRUE(screen.press(*share)) << screen.whyNotReached(*share);
  frames(2);
  EXPECT_FALSE(screen.seesText(text)) << "the text stays over the taunts";
  std::vector<std::shared_ptr<Clip>> taunts;
  for (int n = 1; n <= 3; ++n) {
    auto taunt = std::dynamic_pointer_cast<Clip>(w->getChildByName("b" + std::to_string(n)));
    ASSERT_TRUE(taunt) << "no taunt " << n;
    // Taunt n must stand on frame n of its clip, so b1, b2 and b3 each show a different frame.
    EXPECT_EQ(taunt->currentFrame(), n);
    EXPECT_TRUE(screen.draws(*taunt) && screen.reachable(*taunt)) << screen.whyNotReached(*taunt);
    taunts.push_back(taunt);
  }
  writeShotOnceDrawn(std::string("attacked_") + c.label + "_taunts.png");
  // The index counts from 0, so this presses b2, which is why the feed below must carry "tauntB"
  // and "taunt2.png".
  ASSERT_TRUE(screen.press(*taunts[1]));
  frames(10);
  std::vector<Json> feeds;
  // Other calls to the page go through callFunc too, with the function's name as first element, so
  // they are filtered by it. Exactly one match shows that a single press sends a single feed.
  for (const Json& call : page->recording().callsTo("callFunc"))
    if (call.is_array() && !call.empty() && call[0] == "sendFeed") feeds.push_back(call);
  ASSERT_EQ(feeds.size(), 1u);
  EXPECT_EQ(feeds[0], Json::array({"sendFeed", Json::array({"tauntB", english("js_attackedmyyard"),
                                                            english("js_tauned"), "taunt2.png", attacker.id})}))
      << feeds[0].dump();
  EXPECT_FALSE(w->stage()) << "the window stays after the taunt";
  EXPECT_NE(POPUPS::currentWindow(), w);
}

// The label becomes part of the test's name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Attacks, AttackedYard, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.label; });

}  // namespace attacked_window
}  // namespace qf::test
