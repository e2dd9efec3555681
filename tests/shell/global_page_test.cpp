// The hub's page calls, dialog front doors, idle check and per-player stats.
#include <memory>
#include <string>

#include "hub_fixture.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/page_bridge.hpp"
#include "platform/core/settings.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/AuthForm.hpp"
#include "shell/GLOBAL.hpp"
#include "ui/POPUPS.hpp"
#include "ui/frame.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

using value::Json;

// Installs a bridge that records calls instead of making them, so the tests compare exactly what
// would have reached the page.
class GlobalPageTest : public test::HubTest {
 protected:
  void SetUp() override {
    HubTest::SetUp();
    page = std::make_shared<RecordingPageBridge>();
    GLOBAL::setPageBridge(page);
  }
  std::shared_ptr<RecordingPageBridge> page;
};

TEST_F(GlobalPageTest, CallJsReachesThePageEntryFunctions) {
  GLOBAL::CallJS("reloadPage");
  GLOBAL::CallJS("kq.showTopup", Json::array({"radud", 5}));
  GLOBAL::CallJSWithClient("kq.ncp", "fbcNcp");
  GLOBAL::CallJSWithClient("kq.buy", "fbcBuyItem", Json::array({"BEW1"}));

  // Without arguments just the function name is sent; with them the whole array follows as one
  // nested element and is not spread out.
  EXPECT_EQ(page->callsTo("callFunc"),
            (std::vector<Json>{Json::array({"reloadPage"}),
                               Json::array({"kq.showTopup", Json::array({"radud", 5})})}));
  EXPECT_EQ(page->callsTo("clientCallWithCallback"),
            (std::vector<Json>{Json::array({"kq.ncp", "fbcNcp"}),
                               Json::array({"kq.buy", "fbcBuyItem", Json::array({"BEW1"})})}));
}

// Covers three reasons to drop a call: local mode, a bridge that reports itself unavailable, and
// no bridge at all.
TEST_F(GlobalPageTest, PageCallsAreDroppedInLocalModeOrWithoutAPage) {
  GLOBAL::_local() = true;
  GLOBAL::CallJS("reloadPage");
  GLOBAL::CallJSWithClient("kq.ncp", "fbcNcp");
  // Switched back so that the next call can be dropped solely because the page is unavailable.
  GLOBAL::_local() = false;
  page->setAvailable(false);
  GLOBAL::Brag("feed", "title_key", "body_key", "img.png");
  // The recorder cannot see a call made after this; what counts is that the call returns without
  // using the null bridge.
  GLOBAL::setPageBridge(nullptr);
  GLOBAL::CallJS("reloadPage");
  EXPECT_TRUE(page->calls().empty());
}

// The story goes out as one callFunc to "sendFeed". Title and body appear as their keys because no
// texts are loaded for them.
TEST_F(GlobalPageTest, BragSendsTheFeedStoryTexts) {
  GLOBAL::Brag("levelup", "brag_title", "brag_body", "levelup.png");
  EXPECT_EQ(page->callsTo("callFunc"),
            (std::vector<Json>{Json::array(
                {"sendFeed", Json::array({"levelup", "brag_title", "brag_body", "levelup.png"})})}));
}

// An empty address opens nothing. Variables start with "?" or, when the address already has a
// query, with "&"; a space becomes %20. The false in the last call selects "_parent" instead of
// "_blank".
TEST_F(GlobalPageTest, GotoUrlOpensInTheChosenWindowWithVariables) {
  std::vector<std::pair<std::string, std::string>> opened;
  GLOBAL::urlOpener() = [&](const std::string& url, const std::string& window) {
    opened.push_back({url, window});
  };
  GLOBAL::gotoURL("");
  GLOBAL::gotoURL("https://quillfen.example/help", {{"topic", "a b"}, {"x", "1"}});
  GLOBAL::gotoURL("https://quillfen.example/p?q=1", {{"r", "2"}}, false);
  EXPECT_EQ(opened, (std::vector<std::pair<std::string, std::string>>{
                        {"https://quillfen.example/help?topic=a%20b&x=1", "_blank"},
                        {"https://quillfen.example/p?q=1&r=2", "_parent"}}));
}

// The default opener: pages of the game and content servers, and the community invite
// address the settings give (only that address of its host).
TEST_F(GlobalPageTest, TheCommunityLinkOpensTheConfiguredInviteAddress) {
  GLOBAL::serverUrl() = "http://127.0.0.1:8080/";
  GLOBAL::cdnUrl() = "http://127.0.0.1:8081/";
  // A changed copy has to be set back on the context; editing it alone has no effect on the hub.
  Settings settings = GameContext::current().settings();
  settings.extra = Json{{"communityInviteUrl", "https://talk.quillfen.example/invite/abc"}};
  GameContext::current().setSettings(settings);
  std::vector<std::string> launched;
  // Stands in for starting a browser. The address is the last element of the command line, and
  // true reports a successful launch.
  GLOBAL::browserLauncher() = [&](const std::vector<std::string>& argv) {
    launched.push_back(argv.back());
    return true;
  };
  AuthForm::CommunityLink();
  EXPECT_EQ(launched, std::vector<std::string>{"https://talk.quillfen.example/invite/abc"});

  launched.clear();
  // The first has the right host but another path, the second the right path on another host, and
  // both must be refused. The last two belong to the game and content servers and pass.
  for (const char* url : {"https://talk.quillfen.example/other", "https://elsewhere.example/invite/abc",
                          "http://127.0.0.1:8080/help", "http://127.0.0.1:8081/a.png"})
    GLOBAL::gotoURL(url);
  EXPECT_EQ(launched, (std::vector<std::string>{"http://127.0.0.1:8080/help", "http://127.0.0.1:8081/a.png"}));

  // Without the setting, even the address that opened before must be refused, both from the form
  // and directly.
  settings.extra = Json::object();
  GameContext::current().setSettings(settings);
  launched.clear();
  AuthForm::CommunityLink();
  GLOBAL::gotoURL("https://talk.quillfen.example/invite/abc");
  EXPECT_TRUE(launched.empty()) << "without the setting the address is not ours";
}

TEST_F(GlobalPageTest, ErrorMessageHaltsAndLeavesFullScreen) {
  auto stage = std::make_shared<Stage>();
  GLOBAL::stage() = stage;
  stage->applyDisplayState(DisplayState::FullScreen);
  auto handler = GLOBAL::ErrorMessage("BASE.Save HTTP", GLOBAL::ERROR_ORANGE_BOX_ONLY);
  // Calling the returned handler must not raise the error again: the list below still has exactly
  // one entry.
  handler();
  EXPECT_TRUE(GLOBAL::_halt());
  EXPECT_EQ(stage->requestedDisplayState(), DisplayState::Normal);
  ASSERT_EQ(ERRORMESSAGE::state().shown.size(), 1u);
  EXPECT_EQ(ERRORMESSAGE::state().shown[0].message, "BASE.Save HTTP");
  // ERROR_ORANGE_BOX_ONLY is stored as the number 2.
  EXPECT_EQ(ERRORMESSAGE::state().shown[0].type, 2);
}

TEST_F(GlobalPageTest, MessageAndConfirmOpenBoxesWithTheirButtons) {
  // The boxes are added to this layer, so it must exist before the first one opens.
  GLOBAL::_layerTop() = std::make_shared<Sprite>();
  Json clicked;
  auto box = GLOBAL::Message(
      "msg_text", "btn_ok", [&](const Json& args) { clicked = args; }, Json::array({1}), "btn_no", {},
      nullptr, 1, false);
  EXPECT_EQ(box->parent(), GLOBAL::_layerTop().get());
  EXPECT_EQ(box->bAction()->label(), "btn_ok");
  EXPECT_EQ(box->bAction2()->label(), "btn_no");
  EXPECT_EQ(box->child<frame>("mcBG")->closeHolder(), nullptr);
  // Calls the action directly, without a click; the arguments given when the box was opened must
  // come back to the callback unchanged.
  box->Action();
  EXPECT_EQ(clicked, Json::array({1}));
  GLOBAL::Confirm("confirm_text", "btn_yes");
  const auto& top = GLOBAL::_layerTop();
  // The first box may still be on the layer, so the newest one is taken from the top of the child
  // list.
  auto confirm = std::dynamic_pointer_cast<MESSAGE>(top->getChildAt(top->numChildren() - 1));
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->child<TextField>("tMessage")->text(), "confirm_text");
  EXPECT_TRUE(confirm->bAction()->visible());
  // No label was given for a second button, so it stays hidden. This box does have a close holder,
  // unlike the one before.
  EXPECT_FALSE(confirm->bAction2()->visible());
  EXPECT_NE(confirm->child<frame>("mcBG")->closeHolder(), nullptr);
  EXPECT_FALSE(GLOBAL::_halt());
}

TEST_F(GlobalPageTest, WaitBoxKeepsItsFirstText) {
  GLOBAL::WaitShow();
  ASSERT_NE(PLEASEWAIT::_mc(), nullptr);
  EXPECT_EQ(PLEASEWAIT::_mc()->child<TextField>("tMessage")->text(), "wait_processing");
  // Hiding also clears the stored clip, so _mc() tells whether a wait box is up.
  GLOBAL::WaitHide();
  EXPECT_EQ(PLEASEWAIT::_mc(), nullptr);
}

// The idle prompt is the invite window here (no gifting): it stamps "pi" with its time.
TEST_F(GlobalPageTest, IdleCheckPromptsAtSixMinutesAndTimesOutAfterTen) {
  auto stage = std::make_shared<Stage>();
  GLOBAL::stage() = stage;
  TUTORIAL::_stage() = 205;
  // The clock is set by hand. The first check stores 1000 as the start of the idle time, and the
  // later times are measured from there.
  GLOBAL::t() = 1000;
  GLOBAL::AFK();
  EXPECT_EQ(GLOBAL::_afktimer().Get(), 1000);

  stage->injectMouseMove(40, 300);  // less than 50 pixels: not a sign of the player
  // 1360 - 1000 is 360 seconds, exactly six minutes, and that is already enough for the prompt.
  GLOBAL::t() = 1360;
  GLOBAL::AFK();
  EXPECT_EQ(GLOBAL::StatGet("pi"), 1360);
  EXPECT_TRUE(GLOBAL::_promptedAFK());
  // One second later the stamp must still be 1360: the prompt flag stops it from being shown at
  // every check.
  GLOBAL::t() = 1361;
  GLOBAL::AFK();
  EXPECT_EQ(GLOBAL::StatGet("pi"), 1360);
  // 600 seconds exactly do not time out yet; 601 do.
  GLOBAL::t() = 1600;
  GLOBAL::AFK();
  EXPECT_FALSE(GLOBAL::_halt());
  GLOBAL::t() = 1601;
  GLOBAL::AFK();
  EXPECT_TRUE(GLOBAL::_halt()) << "timed out";

  // Horizontal movement restarts the count; the catch-up skips the check.
  stage->injectMouseMove(100, 300);
  GLOBAL::AFK();
  EXPECT_EQ(GLOBAL::_afktimer().Get(), 1601);
  GLOBAL::_catchup() = true;
  // 360 seconds after the restart, the idle time at which the prompt came before. In catch-up the
  // stamp has to stay at 1360.
  GLOBAL::t() = 1961;
  GLOBAL::AFK();
  EXPECT_EQ(GLOBAL::StatGet("pi"), 1360);
}

// With the version 3 map open, 360 idle seconds (370 - 10) bring no prompt and no stamp, but 601
// seconds (611 - 10) still halt the game.
TEST_F(GlobalPageTest, AwayPromptIsSkippedWhileTheNewerMapIsOpenButTheTimeOutIsNot) {
  MapRoomManager::instance().setMapRoomVersion(3);
  MapRoomManager::instance().isOpen = true;
  TUTORIAL::_stage() = 205;
  GLOBAL::t() = 10;
  GLOBAL::AFK();
  GLOBAL::t() = 370;
  GLOBAL::AFK();
  EXPECT_FALSE(GLOBAL::_promptedAFK());
  EXPECT_EQ(GLOBAL::StatGet("pi"), 0);
  GLOBAL::t() = 611;
  GLOBAL::AFK();
  EXPECT_TRUE(GLOBAL::_halt());
}

TEST_F(GlobalPageTest, StatSetAsksForASaveOnlyOnChange) {
  struct Step {
    std::string key;
    double value;
    bool saves;
    Json after;  // the stored value, null when absent
  };
  // The steps share one set of stats, so their order matters. Setting "mute" to 0 removes the key,
  // while "chatmin" keeps a stored 0. Setting "chatmin" to 0 asks for a save even when it is 0
  // already.
  const std::vector<Step> steps = {
      {"mute", 1, true, 1},    {"mute", 1, false, 1},   {"mute", 2, true, 2},    {"mute", 0, true, nullptr},
      {"chatmin", 0, true, 0}, {"chatmin", 0, true, 0}, {"chatmin", 1, true, 1},
  };
  for (const Step& s : steps) {
    // Taken anew for each step, so the difference is what this one call added to the save counter.
    const int before = BASE::_saveCounterA();
    GLOBAL::StatSet(s.key, s.value);
    EXPECT_EQ(BASE::_saveCounterA() - before, s.saves ? 1 : 0) << s.key << "=" << s.value;
    const Json& stats = GLOBAL::_otherStats();
    EXPECT_EQ(stats.contains(s.key) ? stats[s.key] : Json(), s.after) << s.key << "=" << s.value;
  }
  const int before = BASE::_saveCounterA();
  // With false as the third argument the value is stored but no save is asked for.
  GLOBAL::StatSet("pg", 1234, false);
  EXPECT_EQ(BASE::_saveCounterA(), before);
  EXPECT_EQ(GLOBAL::StatGet("pg"), 1234);
}

TEST_F(GlobalPageTest, StatReadsAndTheThirdGenerationMapRule) {
  EXPECT_EQ(GLOBAL::StatGet("never"), 0);
  // Null instead of an object must read as if no stat were set, and not throw.
  GLOBAL::_otherStats() = nullptr;  // a reply without stats
  EXPECT_EQ(GLOBAL::StatGet("s"), 0);
  GLOBAL::_otherStats() = Json{{"s", 1}, {"txt", "17"}};
  EXPECT_EQ(GLOBAL::StatGet("s"), 1);
  // A number stored as text is converted when it is read: "17" gives 17.
  EXPECT_EQ(GLOBAL::StatGet("txt"), 17);

  MapRoomManager::instance().setMapRoomVersion(3);
  // Under map version 3 a stored "mrl" of 2 is read as 0; the value 3 is given back as it is.
  GLOBAL::StatSet("mrl", 2);
  EXPECT_EQ(GLOBAL::StatGet("mrl"), 0);
  GLOBAL::StatSet("mrl", 3);
  EXPECT_EQ(GLOBAL::StatGet("mrl"), 3);
}

TEST_F(GlobalPageTest, TextStatsFollowTheSameRules) {
  GLOBAL::StatSetStr("name", "first");
  GLOBAL::StatSetStr("name", "second");
  EXPECT_EQ(GLOBAL::StatGetStr("name"), "second");
  // Taken before the repeated text, so the last check covers both steps: the repeat adds nothing
  // and the removal adds 1.
  const int before = BASE::_saveCounterA();
  GLOBAL::StatSetStr("name", "second");
  EXPECT_EQ(BASE::_saveCounterA(), before);
  // An empty text removes the key, and reading a missing key gives an empty text again.
  GLOBAL::StatSetStr("name", "");
  EXPECT_FALSE(GLOBAL::_otherStats().contains("name"));
  EXPECT_EQ(GLOBAL::StatGetStr("name"), "");
  EXPECT_EQ(BASE::_saveCounterA(), before + 1);
}

}  // namespace
}  // namespace qf
