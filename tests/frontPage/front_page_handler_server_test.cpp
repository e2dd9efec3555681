// The front page over yards the devserver loads: refused away from home, before the tutorial's
// end and while the portal emergence is about to attack, then queued at the first home load that
// qualifies and never again in the run; its close marks what was shown as seen and saves, and
// the next load brings the seen state back.
#include <gtest/gtest.h>

#include <string>

#include "frontPage/FrontPageGraphic.hpp"
#include "front_page_fixture.hpp"
#include "hud/hud_fixture.hpp"
#include "maproom_ashdeep/ASHDEEP_EMERGENCE_EVENT.hpp"
#include "shell/JSON.hpp"
#include "support/emergence_over.hpp"
#include "support/popups.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"

namespace qf {
namespace {

using Json = value::Json;

class FrontPageServerTest : public test::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    page = std::make_shared<RecordingPageBridge>();
    GLOBAL::setPageBridge(page);
    GLOBAL::_local() = false;
    // Every build of the library holds one test message in the events and one in the news,
    // each with the game's own texts: an event's start with its attack button, and the news of
    // the town hall's next level.
    FrontPageLibrary::state().testMessages = [this] {
      event = test::testMessage("event1start", "btn_attack");
      event->action = [] { POPUPS::Next(); };
      news = test::testMessage("townhall10");
      FrontPageLibrary::EVENTS()->addMessage(event);
      FrontPageLibrary::NEWS()->addMessage(news);
    };
    server.seedYard(owner.id, 0, yardRecord(TUTORIAL::_endstage));
    host = server.addPlayer("Host");
    server.seedYard(host.id, 0, yardRecord(TUTORIAL::_endstage));
    server.seedYard(owner.id, 5, yardRecord(TUTORIAL::_endstage));
    server.control("yard", {{"userid", std::to_string(owner.id)}, {"root", "ashdeep"}, {"record", yardRecord(TUTORIAL::_endstage)}});
  }

  // A yard with its town hall and a built flinger, the portal's emergence over.
  static std::string yardRecord(int tutorialStage) {
    return Json{{"tutorialstage", tutorialStage},
                {"stats", {{"other", test::emergenceOverStats()}}},
                {"buildingdata",
                 {{"0", {{"id", 0}, {"t", 14}, {"X", -70}, {"Y", 0}}}, {"1", {{"id", 1}, {"t", 5}, {"X", 60}, {"Y", 0}, {"l", 1}}}}}}
        .dump();
  }

  void openYard(const std::string& url, double user, const std::string& mode, int type = -1, double base = 0) {
    BASE::_loading() = false;
    GLOBAL::_catchup() = false;
    clock->setAutoAdvance(1);
    BASE::loadObject() = Json::object();
    ASSERT_TRUE(BASE::LoadBase(url, user, base, mode, false, type));
    ASSERT_TRUE(waitFor([] { return !BASE::loadObject().empty() || GLOBAL::_halt(); }));
    ASSERT_FALSE(GLOBAL::_halt());
    ASSERT_GT(framesUntilOpen(), 0);
    clock->setAutoAdvance(0);
  }
  void openHome() { openYard("", 0, "build", EnumYardType::MAIN_YARD); }

  static int frontPages() { return test::popupsOfArt(FrontPageGraphic::kArt); }
  // Closes the windows the opening queued ahead of the front page, then lets the wait group's
  // checks run until it shows.
  std::shared_ptr<FrontPageGraphic> frontPageOnScreen() {
    for (int i = 0; i < 100; ++i) {
      if (auto fp = std::dynamic_pointer_cast<FrontPageGraphic>(POPUPS::currentWindow())) return fp;
      if (POPUPS::currentWindow()) POPUPS::Next();
      clock->advance(100);
      GLOBAL::timers().poll();
    }
    return nullptr;
  }
  // The "frontpage" of the saves the server received, oldest first.
  std::vector<Json> savedFrontPages() {
    std::vector<Json> out;
    for (const Json& form : postedForms(server, "/base/save"))
      if (form.contains("frontpage")) out.push_back(JSON::decode(form["frontpage"].get<std::string>()));
    return out;
  }
  static Json postedForms(test::DevServer& s, const std::string& path) { return test::postedForms(s, path); }

  std::shared_ptr<RecordingPageBridge> page;
  test::DevServer::Player host;
  std::shared_ptr<test::TestMessage> event, news;
};

TEST_F(FrontPageServerTest, RefusedAwayFromHomeThenShownOnceAtALaterHomeLoad) {
  struct Refusal {
    const char* what;
    std::function<void()> open;
  };
  const Refusal refusals[] = {
      {"view", [&] { openYard("", static_cast<double>(host.id), "view"); }},
      {"attack",
       [&] {
         // Home first, for a working flinger; that load is kept from showing the front page.
         ASHDEEP_EMERGENCE_EVENT::isGoingToAttack() = true;
         openHome();
         ASHDEEP_EMERGENCE_EVENT::isGoingToAttack() = false;
         GLOBAL::Tick();
         openYard("", static_cast<double>(host.id), "attack");
       }},
      {"outpost", [&] { openYard("", 0, "build", EnumYardType::OUTPOST, 5); }},
      {"Ashdeep", [&] { openYard(GLOBAL::_ashBaseURL(), 0, "ibuild", EnumYardType::ASHDEEP_YARD); }},
      {"tutorial",
       [&] {
         server.seedYard(owner.id, 0, yardRecord(150));
         openHome();
         ASSERT_LT(TUTORIAL::_stage(), TUTORIAL::_endstage);
         server.seedYard(owner.id, 0, yardRecord(TUTORIAL::_endstage));
       }},
      {"emergence",
       [&] {
         ASHDEEP_EMERGENCE_EVENT::isGoingToAttack() = true;
         openHome();
         ASHDEEP_EMERGENCE_EVENT::isGoingToAttack() = false;
       }},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.what);
    r.open();
    ASSERT_FALSE(GLOBAL::_halt());
    EXPECT_FALSE(FrontPageHandler::hasBeenSeenThisSession());
    EXPECT_FALSE(FrontPageHandler::isVisible());
    EXPECT_EQ(frontPages(), 0);
    EXPECT_TRUE(FrontPageHandler::hasBeenSetupThisSession());
  }

  openHome();
  EXPECT_TRUE(FrontPageHandler::hasBeenSeenThisSession());
  EXPECT_EQ(POPUPS::queuedWindows("wait").size() + (POPUPS::currentWindow() == FrontPageHandler::graphic()), 1u);
  auto shown = frontPageOnScreen();
  ASSERT_TRUE(shown);
  EXPECT_EQ(FrontPageHandler::currentCategory(), FrontPageLibrary::EVENTS());
  EXPECT_EQ(FrontPageHandler::currentMessage(), event);
  EXPECT_EQ(shown->container()->child<TextField>("tTitle")->text(), test::english("fp_event1start_title"));
  EXPECT_EQ(shown->container()->child<TextField>("tBody")->text(), test::english("fp_event1start"));
  EXPECT_EQ(shown->container()->child<Button>("bAction")->label(), test::english("btn_attack"));

  // Round the two categories back to the events, then close through the message's button:
  // every showing is seen and reported, and the close saves.
  GLOBAL::_flags()["gamestatsb"] = 1;
  shown->bNext()->dispatchEvent(MouseEvent(events::kClick));
  EXPECT_EQ(FrontPageHandler::currentMessage(), news);
  EXPECT_EQ(shown->container()->child<TextField>("tTitle")->text(), test::english("fp_townhall10_title"));
  shown->bNext()->dispatchEvent(MouseEvent(events::kClick));
  ASSERT_EQ(FrontPageHandler::currentMessage(), event);
  const std::size_t savesBefore = savedFrontPages().size();
  shown->container()->child<Button>("bAction")->dispatchEvent(MouseEvent(events::kClick));
  EXPECT_EQ(event->clicks, 1);
  EXPECT_FALSE(FrontPageHandler::isVisible());
  EXPECT_EQ(event->views, 2);
  EXPECT_EQ(news->views, 1);
  EXPECT_TRUE(event->hasBeenSeen());
  EXPECT_EQ(FrontPageLibrary::EVENTS()->lastMessageSeen, event);
  EXPECT_EQ(FrontPageLibrary::NEWS()->lastMessageSeen, news);
  std::vector<std::string> reported;
  for (const Json& stat : test::recordedStats(*page))
    reported.push_back(stat[0].get<std::string>() + ":" + stat[1]["st2"].get<std::string>());
  EXPECT_EQ(reported, (std::vector<std::string>{test::english("btn_attack") + ":CTA", "time_seen:time", "event1start:View",
                                                  "townhall10:View", "event1start:View"}));
  for (int i = 0; i < 5 && savedFrontPages().size() == savesBefore; ++i) {
    GLOBAL::Tick();
    waitFor([] { return GameContext::current().http().pending() == 0; });
  }
  ASSERT_GT(savedFrontPages().size(), savesBefore);
  const Json saved = savedFrontPages().back();
  EXPECT_EQ(saved["Replayable Events"]["lastMessage"], "event1start");
  EXPECT_EQ(saved["Replayable Events"]["event1start"]["seen"], static_cast<std::int64_t>(event->timeLastSeen));
  EXPECT_EQ(saved["News"]["lastMessage"], "townhall10");

  // The next home load brings the seen state back, and shows no second front page.
  const std::uint32_t seenAt = event->timeLastSeen;
  openHome();
  ASSERT_TRUE(BASE::loadObject().contains("frontpage"));
  EXPECT_EQ(event->timeLastSeen, seenAt) << "a new message, its state from the reply";
  EXPECT_EQ(FrontPageLibrary::EVENTS()->lastMessageSeen, event);
  EXPECT_EQ(frontPages(), 0);
  EXPECT_FALSE(FrontPageHandler::showPopup());
}

// What the server keeps: the player's own main yard's saves only, handed back with every load
// of the player's own yards and never with another's.
TEST_F(FrontPageServerTest, TheSeenStateIsThePlayersAndOnlyItsHomeSavesChangeIt) {
  auto post = [&](const std::string& path, const std::string& body) {
    return test::rawHttp(server.port(), "POST", path, body,
                         {{"Authorization", "Bearer " + owner.token},
                          {"Content-Type", "application/x-www-form-urlencoded"}});
  };
  auto load = [&](const std::string& path, const std::string& body) { return JSON::decode(post(path, body).body); };
  const std::string seen = R"({"News":{"name":"News","lastMessage":"townhall10"}})";
  ASSERT_EQ(post("/base/save", "baseid=0&basesaveid=0&frontpage=" + seen).status, 200);
  ASSERT_EQ(post("/base/save", "baseid=5&basesaveid=0&frontpage={}").status, 200);
  ASSERT_EQ(post("/api/v1.0.7-beta/qf/base/save", "baseid=0&basesaveid=0&frontpage={}").status, 200);
  post("/base/save", "baseid=0&basesaveid=1&attackid=1&over=1&frontpage={}");  // an attack's record
  for (const auto& [path, body] : {std::pair{"/base/load", "baseid=0&type=build"},
                                   std::pair{"/base/load", "baseid=5&type=build"},
                                   std::pair{"/api/v1.0.7-beta/qf/base/load", "baseid=0&type=ibuild"}}) {
    SCOPED_TRACE(std::string(path) + "?" + body);
    EXPECT_EQ(load(path, body)["frontpage"], JSON::decode(seen));
  }
  const Json other = load("/base/load", "userid=" + std::to_string(host.id) + "&baseid=0&type=view");
  EXPECT_FALSE(other.contains("frontpage"));
}

}  // namespace
}  // namespace qf
