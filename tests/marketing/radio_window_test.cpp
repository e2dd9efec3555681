// The radio's settings window against the devserver's "player/updateemail": the address it
// offers, the save's validation and confirmation, one request per save, failures putting the
// server's record back, the close request, and the microblog calls.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/page_bridge.hpp"
#include "platform/net/http.hpp"
#include "platform/text/text_field.hpp"
#include "radio/RADIO.hpp"
#include "radio/RADIOSETTINGSPOPUP.hpp"
#include "shell/JSON.hpp"
#include "shell/LOGIN.hpp"
#include "shell/MESSAGE.hpp"
#include "support/devserver_process.hpp"
#include "support/english.hpp"
#include "support/game_roots.hpp"
#include "support/message_boxes.hpp"
#include "support/wait_limit.hpp"
#include "ui/Button.hpp"
#include "yard/open_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;

// The record most cases start from, with both notices on. The failure case also expects exactly
// this value back after a refused save, so changing a field here shifts what several tests tick
// and compare.
const Json kOld{{"att", 1}, {"news", 1}, {"address", "old@example.com"}};

class RadioWindowTest : public test::OpenYardTest {
 protected:
  // The base fixture is set up first, since the lines below use its clock and overwrite globals.
  // The login values come from the player just added on the server, so the token the client sends
  // and the id that stored() asks about belong to the same account. The relay starts empty, and
  // cases that need one set it themselves.
  void SetUp() override {
    OpenYardTest::SetUp();
    clock->setAutoAdvance(0);
    GLOBAL::_catchup() = false;
    BASE::_loading() = false;
    auto bridge = std::make_shared<RecordingPageBridge>();
    // A borrowed pointer: the shared one goes to GLOBAL, and this copy serves only to read the
    // recorded calls while that bridge lives.
    page = bridge.get();
    GLOBAL::setPageBridge(bridge);
    owner = server.addPlayer("Wren", "wren@example.com", "Secret#123");
    LOGIN::token() = owner.token;
    LOGIN::_playerID() = owner.id;
    LOGIN::_email() = "wren@example.com";
    LOGIN::_proxymail() = "";
    test::pointGameAtServer(server);
    GLOBAL::_apiURL() = server.apiUrl();
    GLOBAL::_flags() = Json{{"gamedebug", 1}};
    // "o1" holds the radio's record. "o2" is an unrelated entry, there so a save can be seen to
    // send it back untouched.
    RADIO::Setup(Json{{"o1", kOld}, {"o2", "kept"}});
  }
  static std::shared_ptr<RADIOSETTINGSPOPUP> open() {
    RADIO::Show();
    return RADIO::window();
  }
  // The player clicks into the address (the first click empties it) and types.
  static void type(RADIOSETTINGSPOPUP& w, const std::string& text) {
    MouseEvent down(events::kMouseDown);
    w.tEmailInput()->dispatchEvent(down);
    w.tEmailInput()->setText(text);
    Event change(events::kChange);
    w.tEmailInput()->dispatchEvent(change);
  }
  // Takes the wanted state, not a flip: each box is toggled only if it differs. From kOld, tick(w,
  // false, true) toggles news alone and leaves attack as it was.
  static void tick(RADIOSETTINGSPOPUP& w, bool news, bool attack) {
    if (w.cbNews()->Checked() != news) w.cbNews()->toggle();
    if (w.cbAttack()->Checked() != attack) w.cbAttack()->toggle();
  }
  // Polls until no request is pending or the limit runs out. Running out is not reported here; the
  // expectations after the call are what fail.
  static void settle() {
    auto until = qf::test::waitLimit(std::chrono::seconds(4));
    while (GameContext::current().http().pending() > 0 && std::chrono::steady_clock::now() < until)
      GameContext::current().http().poll(std::chrono::milliseconds(5));
  }
  static std::vector<std::string> messages() { return test::messageBoxTexts(); }
  // Keeps overwriting the result while walking the children in order, so the shown box added
  // highest wins. It is null when none is shown, and callers use it unchecked, so call it only
  // after a message is known to be up.
  static std::shared_ptr<MESSAGE> lastBox() {
    std::shared_ptr<MESSAGE> last;
    for (int i = 0; i < GLOBAL::_layerTop()->numChildren(); ++i)
      if (auto box = std::dynamic_pointer_cast<MESSAGE>(GLOBAL::_layerTop()->getChildAt(i)); box && box->shown())
        last = box;
    return last;
  }
  // Asks the server for what it holds, so a save is judged by what arrived and not by the client's
  // own copy.
  Json stored() { return server.control("settings", {{"id", std::to_string(owner.id)}})["settings"]; }
  // Counts every post since this test's server started. Each test has its own fixture and so
  // begins at 0, but a loop inside one test must compare with a count taken earlier.
  std::size_t requests() { return test::postedForms(server, "/api/v1.0.7-beta/player/updateemail").size(); }


 public:
  RecordingPageBridge* page = nullptr;
  test::DevServer server;
  test::DevServer::Player owner;
};

TEST_F(RadioWindowTest, TheWindowShowsTheRecordAndOffersTheLoginAddressUnlessItIsTheRelay) {
  auto w = open();
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->cbNews()->Checked());
  EXPECT_TRUE(w->cbAttack()->Checked());
  EXPECT_EQ(w->tEmailInput()->text(), "old@example.com");
  RADIO::Show();
  EXPECT_EQ(RADIO::window(), w) << "opened once";
  RADIO::Hide();
  EXPECT_FALSE(w->parent());

  struct Case {
    const char* name;
    std::string login, relay, shown;
  };
  // The login address is offered only when it differs from the relay. When the two are equal, or
  // both are empty, the field shows its prompt text instead.
  const Case cases[] = {
      {"login e-mail", "wren@example.com", "relay@social.example", "wren@example.com"},
      {"relay address", "relay@social.example", "relay@social.example", test::english("radio_tfEmail")},
      {"none", "", "", test::english("radio_tfEmail")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RADIO::Setup(Json::object());  // no record
    LOGIN::_email() = c.login;
    LOGIN::_proxymail() = c.relay;
    auto fresh = open();
    EXPECT_FALSE(fresh->cbNews()->Checked());
    EXPECT_FALSE(fresh->cbAttack()->Checked());
    EXPECT_EQ(fresh->tEmailInput()->text(), c.shown);
    RADIO::Hide();
  }
}

TEST_F(RadioWindowTest, TheLoginHandsOverARelayAddressThatIsNeverOffered) {
  // Posts the login request straight to the server, past the client, so the reply's two address
  // fields can be compared as sent.
  auto login = [&] {
    test::RawReply info = test::rawHttp(server.port(), "POST", "/api/v1.0.7-beta/player/getinfo",
                                        "version=128&token=" + owner.token,
                                        {{"Content-Type", "application/x-www-form-urlencoded"}});
    EXPECT_EQ(info.status, 200) << info.body;
    return JSON::decode(info.body);
  };
  const Json first = login();
  ASSERT_TRUE(first["proxy_email"].is_string());
  EXPECT_NE(first["proxy_email"], first["email"]);
  // A player who signed up through the network has the relay as its login e-mail.
  server.control("login", {{"id", std::to_string(owner.id)}, {"proxy_email", "\"wren@example.com\""}});
  const Json relayed = login();
  EXPECT_EQ(relayed["proxy_email"], "wren@example.com");
  // With no record stored, the address can come only from the login values set next.
  RADIO::Setup(Json::object());
  LOGIN::_email() = relayed["email"].get<std::string>();
  LOGIN::_proxymail() = relayed["proxy_email"].get<std::string>();
  EXPECT_EQ(open()->tEmailInput()->text(), test::english("radio_tfEmail"));
}

TEST_F(RadioWindowTest, SaveValidatesTheAddressOnlyWhenANoticeIsChosen) {
  struct Case {
    const char* name;
    bool news, attack;
    std::string address;
    bool confirm;  // both off: the no-notices question comes first
    bool sent;
  };
  const Case cases[] = {
      {"news without @", true, false, "wren.example.com", false, false},
      {"attacks without a dot", false, true, "wren@example", false, false},
      {"news and attacks", true, true, "new@example.com", false, true},
      {"both off, empty address", false, false, "", true, true},
      {"both off, no address at all", false, false, "nobody", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every round starts from the same record, because a saved round leaves its own values in the
    // settings.
    RADIO::Setup(Json{{"o1", kOld}, {"o2", "kept"}});
    const std::size_t before = requests();
    auto w = open();
    tick(*w, c.news, c.attack);
    type(*w, c.address);
    w->Save();
    if (!c.sent) {
      EXPECT_EQ(messages().back(), test::english("radio_enterValidEmail"));
      // Lets any request that did slip out reach the server before the count is compared; without
      // it the check could pass too early.
      settle();
      EXPECT_EQ(requests(), before);
      lastBox()->Hide();
      RADIO::Hide();
      continue;
    }
    if (c.confirm) {
      EXPECT_EQ(messages().back(), test::english("radio_noSubscribe"));
      EXPECT_EQ(requests(), before) << "nothing leaves before the answer";
      lastBox()->Action();  // "radio_noSubscribeY"
    }
    settle();
    ASSERT_EQ(requests(), before + 1);
    // The ticks become 1 or 0. The last case expects att 0, news 0 and address "nobody": with both
    // notices off, an address that would otherwise be refused is stored as it stands.
    const Json record{{"att", c.attack ? 1 : 0}, {"news", c.news ? 1 : 0}, {"address", c.address}};
    EXPECT_EQ(stored(), (Json{{"o1", record}, {"o2", "kept"}})) << "the address as typed; the rest sent back";
    EXPECT_EQ(messages().back(), test::english("radio_saveSucc"));
    EXPECT_FALSE(RADIO::_open()) << "a saved window closes";
    lastBox()->Hide();
  }
}

TEST_F(RadioWindowTest, TwoQuickClicksSendOneRequest) {
  auto w = open();
  tick(*w, true, false);
  type(*w, "quick@example.com");
  w->Save();
  EXPECT_TRUE(RADIO::_isSaving());
  EXPECT_FALSE(w->bSave()->Enabled());
  // Nothing has polled the connection since the first call, so that save is still under way.
  // Calling Save() directly goes round the disabled button, which tests the guard inside Save()
  // itself.
  w->Save();
  settle();
  EXPECT_EQ(requests(), 1u);
  EXPECT_FALSE(RADIO::_isSaving());
}

TEST_F(RadioWindowTest, AFailedSavePutsTheServersRecordBack) {
  struct Case {
    const char* name;
    // Sets up the fault before the window opens. It is handed the fixture because the table's
    // lambdas capture nothing.
    std::function<void(RadioWindowTest&)> arrange;
  };
  const std::vector<Case> cases = {
      {"error reply", [](RadioWindowTest&) { LOGIN::token() = ""; }},
      {"not JSON", [](RadioWindowTest& t) { t.server.inject("player/updateemail", {.garbage = true}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RADIO::Setup(Json{{"o1", kOld}, {"o2", "kept"}});
    c.arrange(*this);
    auto w = open();
    tick(*w, false, true);
    type(*w, "new@example.com");
    w->Save();
    // The new record goes into the local settings at once, which is why a failure has something to
    // undo.
    EXPECT_EQ(RADIO::_settings()["o1"]["address"], "new@example.com") << "stored before the request leaves";
    settle();
    EXPECT_EQ(messages().back(), test::english("radio_saveFail"));
    EXPECT_EQ(RADIO::_settings()["o1"], kOld);
    EXPECT_TRUE(RADIO::_open()) << "the window stays";
    EXPECT_TRUE(w->bSave()->Enabled());
    lastBox()->Hide();
    RADIO::Hide();
    // Both faults are undone after each round, whichever was used, so the next case meets only its
    // own.
    server.resetInjections();
    LOGIN::token() = owner.token;
  }
}

TEST_F(RadioWindowTest, TheCloseRequestAsksAboutChangesAndAboutNoNotices) {
  auto w = open();
  tick(*w, false, true);
  // This is the window's own close request, which may leave it open until a box is answered.
  w->Hide();
  EXPECT_EQ(messages().back(), test::english("radio_unsavedChanges"));
  EXPECT_TRUE(RADIO::_open());
  lastBox()->Action();  // "radio_abandonChanges"
  EXPECT_FALSE(RADIO::_open());
  EXPECT_EQ(requests(), 0u);

  // Both notices are off and nothing is changed, so the question about unsaved changes does not
  // apply and the one about no notices comes up.
  RADIO::Setup(Json{{"o1", {{"att", 0}, {"news", 0}, {"address", ""}}}});
  w = open();
  w->Hide();
  EXPECT_EQ(messages().back(), test::english("radio_noSubscribe"));
  lastBox()->Action2();  // "radio_noSubscribeN": the window stays
  EXPECT_TRUE(RADIO::_open());
  // Declining did not settle the matter: the second request asks again, and this time the first
  // answer closes the window.
  w->Hide();
  lastBox()->Action();
  EXPECT_FALSE(RADIO::_open());

  RADIO::Setup(Json{{"o1", kOld}});
  w = open();
  w->Hide();
  EXPECT_FALSE(RADIO::_open()) << "nothing to ask";
}

TEST_F(RadioWindowTest, MicroblogCallsAndTheirCallback) {
  RADIO::MicroblogSetName("wren_builds");
  EXPECT_EQ(RADIO::_microblogAccount(), "wren_builds");
  RADIO::MicroblogCallback(R"({"name": "wren2"})");
  EXPECT_EQ(RADIO::_microblogAccount(), "wren2");
  // An empty name leaves the account as it was, so "wren2" from the previous callback must remain.
  RADIO::MicroblogCallback(R"({"name": ""})");
  EXPECT_EQ(RADIO::_microblogAccount(), "wren2");

  // Boxes are counted from here, so the silent error must leave the number alone and the next one
  // must add exactly one.
  const std::size_t shown = messages().size();
  RADIO::MicroblogCallback(R"({"error": "noname"})");
  EXPECT_EQ(messages().size(), shown) << "no account linked is silent";
  RADIO::MicroblogCallback(R"({"error": "<b>down</b>"})");
  ASSERT_EQ(messages().size(), shown + 1);
  EXPECT_NE(messages().back().find("<b>down</b>"), std::string::npos) << "the page's text is shown, not read as markup";

  // The game's own page is a setting; without it nothing is asked of the page.
  page->clearCalls();
  RADIO::MicroblogFollow();
  EXPECT_TRUE(page->callsTo("callFunc").empty());
  // This is a copy, so the edit takes effect only once setSettings() hands it back.
  Settings s = GameContext::current().settings();
  s.extra["microblogPageUrl"] = "https://microblog.example/quillfen";
  GameContext::current().setSettings(s);
  RADIO::MicroblogFollow();
  // Comparing the whole list checks the function, its nested argument array and that just one call
  // was made.
  EXPECT_EQ(page->callsTo("callFunc"),
            std::vector<Json>{Json::array({"openUrl", Json::array({"https://microblog.example/quillfen"})})});
}

}  // namespace
}  // namespace qf
