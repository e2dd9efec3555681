// The login against a devserver: the token road, the form road (login and registration),
// the server's refusals and transfer failures, and the page road with a fake page.
#include <gtest/gtest.h>

#include <algorithm>

#include "game_fixture.hpp"
#include "maproom3/MapRoom3.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/md5.hpp"
#include "shell/ERRORMESSAGE.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/PLEASEWAIT.hpp"
#include "shell/URLLoaderApi.hpp"
#include "support/scripted_page.hpp"

namespace qf::test {
namespace {

using Login = GameFixture;

// The names and their order are both checked, because formNames is compared with an ordered list:
// version goes first, then token. The rest follows the token through the login: into LOGIN, into
// the local store and onto a request sent afterwards.
TEST_F(Login, TokenRoadSendsVersionThenTokenAndLaterRequestsCarryTheReplyToken) {
  DevServer& server = serve();
  DevServer::Player p = server.addPlayer("ada");
  start(settingsFor(server, p.token));
  ASSERT_TRUE(runUntil(loggedIn));

  Json getinfo = requestsTo(server, "player/getinfo");
  // The count is asserted before the entry is indexed, and it also shows that the login asked for
  // the player record once and did not repeat it.
  ASSERT_EQ(getinfo.size(), 1u);
  EXPECT_EQ(formNames(getinfo[0]), (std::vector<std::string>{"version", "token"}));
  EXPECT_EQ(getinfo[0]["form"][0]["value"], "128");
  const Json getnewmap = requestsTo(server, "qf/getnewmap");
  ASSERT_EQ(getnewmap.size(), 1u);
  EXPECT_EQ(getnewmap[0]["bearerMatched"], true) << "the map generation is asked for as the player";

  EXPECT_EQ(LOGIN::_playerID(), p.id);
  EXPECT_EQ(LOGIN::_playerName(), "ada");
  EXPECT_EQ(LOGIN::token(), p.token);
  ASSERT_EQ(loadsAsked().size(), 1u);
  EXPECT_EQ(loadsAsked()[0].url, "");  // the player's own yard
  EXPECT_FALSE(GLOBAL::_halt());
  EXPECT_EQ(GLOBAL::localStore()->get("token"), p.token);

  // The next request to the game server carries the bearer token the reply gave.
  bool done = false;
  URLLoaderApi().load(GLOBAL::_apiURL() + "player/recorddebugdata", {{"key", "probe"}},
                      [&](const Json&) { done = true; });
  ASSERT_TRUE(runUntil([&] { return done; }));
  Json after = requestsTo(server, "player/recorddebugdata");
  // The last entry is read and the count is not pinned to one, so other requests to this path
  // would not upset the check. The list must not be empty before back() is called.
  ASSERT_FALSE(after.empty());
  EXPECT_TRUE(after.back()["bearer"]);
  EXPECT_TRUE(after.back()["bearerMatched"]);
}

TEST_F(Login, AHexMapPlayerStartsOnTheHexMapWhoseHeaderLoadsAtOnce) {
  DevServer& server = serve();
  DevServer::Player p = server.addPlayer("ada");
  // The player is put on a hex world of version 3 before the client starts, so the login already
  // finds that state on the server.
  server.control("hexworld", {{"id", std::to_string(p.id)}, {"version", "3"}});
  start(settingsFor(server, p.token));
  ASSERT_TRUE(runUntil(loggedIn));
  EXPECT_EQ(MapRoomManager::instance().mapRoomVersion(), 3);
  MapRoom3* hex = MapRoom3::current();
  ASSERT_NE(hex, nullptr);
  // The map object exists as soon as the login is done, but its data may still be null until the
  // header has arrived, hence a second wait.
  ASSERT_TRUE(runUntil([&] { return hex->data() != nullptr; }));
  EXPECT_EQ(requestsTo(server, "worldmapv3/header.json").size(), 1u);
}

TEST_F(Login, VersionMismatchShowsTheUpdateTextInTheOrangeBoxAndHalts) {
  // The client sends 128 as its version, so a server that expects 129 is enough to make the two
  // differ.
  DevServer& server = serve({.clientVersion = 129});
  start(settingsFor(server, server.newPlayer("ada")));
  ASSERT_TRUE(runUntil([] { return !errors().empty(); }));
  // The error alone does not show that the login stopped. The client gets time to go on, so that
  // the checks for no login and player id 0 below are not made too early.
  settle();
  EXPECT_EQ(errors()[0].message, KEYS::Get("msg_updatedgame"));
  // The comparison above would also hold if both sides were the bare key, which is why the key
  // itself is ruled out here.
  EXPECT_NE(errors()[0].message, "msg_updatedgame");  // the text, not the key
  EXPECT_EQ(errors()[0].type, GLOBAL::ERROR_ORANGE_BOX_ONLY);
  EXPECT_TRUE(GLOBAL::_halt());
  EXPECT_FALSE(loggedIn());
  EXPECT_EQ(LOGIN::_playerID(), 0);
}

TEST_F(Login, RefusedTokenShowsTheServersTextAndHalts) {
  DevServer& server = serve();
  start(settingsFor(server, "not-a-token-of-this-server"));
  ASSERT_TRUE(runUntil([] { return !errors().empty(); }));
  EXPECT_EQ(errors()[0].message, "Unknown login token.");
  EXPECT_EQ(errors()[0].type, GLOBAL::ERROR_ORANGE_BOX_ONLY);
  EXPECT_TRUE(GLOBAL::_halt());
  EXPECT_FALSE(loggedIn());
  EXPECT_TRUE(LOGIN::token().empty());
}

// What the player sees, read from the display tree: the texts of every visible field, and
// the error boxes on it.
void collectShown(const DisplayObjectPtr& node, std::vector<std::string>& texts, int& errorBoxes) {
  // A hidden node ends the walk for its whole subtree: a text field that is visible itself but
  // sits in a hidden box is not collected. Null is accepted and adds nothing.
  if (!node || !node->visible()) return;
  // The three casts are independent, not alternatives: an error box that is also a container is
  // counted and then entered, so its message and button texts are collected too.
  if (auto field = std::dynamic_pointer_cast<TextField>(node)) texts.push_back(field->text());
  if (std::dynamic_pointer_cast<ERRORMESSAGE>(node)) ++errorBoxes;
  if (auto box = std::dynamic_pointer_cast<DisplayObjectContainer>(node))
    for (int i = 0; i < box->numChildren(); ++i) collectShown(box->getChildAt(i), texts, errorBoxes);
}

// A snapshot with copied texts. It does not follow later frames, so a test takes a new one after
// each wait.
struct Shown {
  std::vector<std::string> texts;
  int errorBoxes = 0;
  // The part must lie within one field's text; words split over two fields do not match. An empty
  // part matches as soon as there is one field, so callers check separately that an error message
  // is not empty.
  bool has(const std::string& part) const {
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(part) != t.npos; });
  }
};

Shown onStage(const StagePtr& stage) {
  Shown s;
  collectShown(stage, s.texts, s.errorBoxes);
  return s;
}

// The token road with nothing useful at the server's address: the error box comes within a
// few seconds, alone, and the game halts instead of waiting for ever.
TEST_F(Login, TokenRoadWithoutAWorkingServerShowsTheConnectionErrorAlone) {
  // A case spoils the server, not the client: the settings and the token are good in every row,
  // and only what answers at the address differs.
  struct Case {
    const char* name;
    std::function<void(DevServer&)> spoil;
  };
  // The rows fail at different depths: no connection at all, an answer of 404 to each request, and
  // a server that works except that the player record request is dropped.
  const Case cases[] = {
      {"nothing listening", [](DevServer& s) { s.stop(); }},
      {"404 for everything", [](DevServer& s) { s.inject("*", {.status = 404}); }},
      {"getinfo unreachable", [](DevServer& s) { s.inject("player/getinfo", {.drop = true}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one test body, so each starts from a fresh context; login state left by the
    // case before would otherwise carry over.
    GameContext::reset();
    DevServer& server = serve();
    // The player has to be made before the server is spoiled, since the first case stops it
    // altogether.
    const std::string token = server.newPlayer("ada");
    c.spoil(server);
    start(settingsFor(server, token));
    // Read straight after start, before the wait below. It proves that the wait box was up, which
    // gives its absence later on a meaning.
    EXPECT_TRUE(onStage(stage).has("Logging in..."));
    ASSERT_TRUE(runUntil([] { return !errors().empty(); }, 5000));
    EXPECT_EQ(errors()[0].type, GLOBAL::ERROR_ORANGE_BOX_ONLY);
    EXPECT_FALSE(errors()[0].message.empty());
    EXPECT_TRUE(GLOBAL::_halt());
    for (int i = 0; i < 40; ++i) frame();  // a second later: still the one box, nothing behind it
    const Shown shown = onStage(stage);
    EXPECT_EQ(shown.errorBoxes, 1);
    EXPECT_TRUE(shown.has(errors()[0].message));
    EXPECT_TRUE(shown.has("Restart")) << "the way out and the retry";
    EXPECT_FALSE(shown.has("Logging in...")) << "the wait box went with the error";
    EXPECT_EQ(PLEASEWAIT::_mc(), nullptr);
    // The recorded errors are counted besides the boxes on the stage, so a second error that was
    // raised but not drawn would fail the test as well.
    EXPECT_EQ(errors().size(), 1u);
    EXPECT_FALSE(loggedIn());
    // The stage is cleared for the next case, which expects to find exactly one error box on it.
    stage->removeChildren();
  }
}

// A content server that sends the language file at 10 bytes a second (hours for the whole
// file): the login ends in the error window once the download runs out (its total deadline, or
// the low-speed floor), logged, instead of "Logging in..." for ever.
TEST_F(Login, ATrickledLanguageFileEndsInTheErrorWindowByItsDeadline) {
  // Here the client's own HTTP limits are changed; the server's trickle is the same in both cases.
  struct Case {
    const char* name;
    std::function<void(net::HttpSettings&)> deadlines;
  };
  // Each case shortens one limit and leaves the other as it was, so either has to end the download
  // by itself: 1.5 seconds for the whole transfer, or one second below the lowest allowed speed.
  const Case cases[] = {
      {"total deadline", [](net::HttpSettings& s) { s.contentTimeout = std::chrono::milliseconds(1500); }},
      {"low-speed floor", [](net::HttpSettings& s) { s.lowSpeedTime = std::chrono::seconds(1); }},
  };
  // Declared outside the loop because the log sink holds a reference to it from pass to pass. It
  // is cleared in each pass, so a line from the first case cannot satisfy the second.
  std::vector<std::string> logLines;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameContext::reset();
    DevServer& server = serve();
    const std::string token = server.newPlayer("ada");
    // Two bytes every 200 ms make five pieces, or 10 bytes, a second. By the 1500 ms deadline
    // about 15 bytes have come: the transfer keeps moving, so waiting for silence on the
    // connection would not end it.
    server.inject("gamestage/assets/english.json", {.throttleBytes = 2, .throttleMs = 200});
    logLines.clear();
    LOGGER::localSinks().file = [&logLines](const std::string& line) { logLines.push_back(line); };
    // The bridge is named explicitly because the function that changes the deadlines is the
    // argument after it.
    start(settingsFor(server, token), std::make_shared<NoPageBridge>(), c.deadlines);
    EXPECT_TRUE(onStage(stage).has("Logging in..."));
    ASSERT_TRUE(runUntil([] { return !errors().empty(); }, 10000));
    // The text is complete although the language file did not arrive, so this message cannot
    // depend on that file.
    EXPECT_EQ(errors()[0].message, "Failed to retrieve required content from the server.");
    EXPECT_EQ(errors()[0].type, GLOBAL::ERROR_ORANGE_BOX_ONLY);
    EXPECT_TRUE(GLOBAL::_halt());
    frames(4);
    const Shown shown = onStage(stage);
    EXPECT_EQ(shown.errorBoxes, 1);
    EXPECT_TRUE(shown.has(errors()[0].message));
    EXPECT_FALSE(shown.has("Logging in..."));
    EXPECT_FALSE(loggedIn());
    // Both parts must stand in the same line; a timeout of some other request, or a mere mention
    // of the file, does not count.
    EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(), [](const std::string& l) {
      return l.find("HTTP timed out") != l.npos && l.find("gamestage/assets/english.json") != l.npos;
    })) << "the request that ran out is in the log";
    EXPECT_TRUE(requestsTo(server, "qf/getnewmap").empty()) << "the login went no further";
    stage->removeChildren();
  }
}

// A player record without the bearer token would leave every later request "not logged in":
// it is a failed login, with its error box, and nothing loads.
TEST_F(Login, APlayerRecordWithoutATokenIsAFailedLogin) {
  DevServer& server = serve();
  const std::string token = server.newPlayer("ada");
  // The reply is otherwise good: error 0, the client's own version 128, an id and a name. The
  // missing token is therefore the one reason left for the login to fail.
  server.inject("player/getinfo", {.body = R"({"error":0,"version":128,"userid":7,"username":"ada"})"});
  start(settingsFor(server, token));
  ASSERT_TRUE(runUntil([] { return !errors().empty(); }));
  settle();
  EXPECT_EQ(errors()[0].type, GLOBAL::ERROR_ORANGE_BOX_ONLY);
  const Shown shown = onStage(stage);
  EXPECT_EQ(shown.errorBoxes, 1);
  EXPECT_TRUE(shown.has("does not match any account or there was an issue connecting"));
  EXPECT_FALSE(shown.has("Logging in..."));
  EXPECT_FALSE(loggedIn());
  EXPECT_EQ(LOGIN::_playerID(), 0) << "nothing of the record applied";
  EXPECT_TRUE(LOGIN::token().empty());
}

// The same refusal as in the earlier token test, judged here by what is drawn on the stage instead
// of by the recorded error.
TEST_F(Login, RefusedTokenShowsTheErrorBoxWithNoWaitBoxUnderIt) {
  DevServer& server = serve();
  start(settingsFor(server, "garbage-token"));
  ASSERT_TRUE(runUntil([] { return !errors().empty(); }));
  settle();
  const Shown shown = onStage(stage);
  EXPECT_EQ(shown.errorBoxes, 1);
  EXPECT_TRUE(shown.has("Unknown login token."));
  EXPECT_FALSE(shown.has("Logging in..."));
  EXPECT_EQ(PLEASEWAIT::_mc(), nullptr);
}

TEST_F(Login, FormLoginTransferFailureShowsTheFormsMessageBoxAndTheFormStaysUsable) {
  DevServer& server = serve();
  // Settings without a token lead to the form instead of the token road.
  start(settingsFor(server));
  auto form = builtForm();
  // Two things are checked: the form object itself and its inner display part, which becomes null
  // once the form is disposed after a login.
  ASSERT_TRUE(form && form->form());
  settle();
  type(form->emailInput(), "bob@example.com");
  type(form->passwordInput(), "Secret!pw1");
  GameContext::current().setHttp(nullptr);  // its idle connections go first
  server.stop();                            // nothing answers any more
  click(form->submitButton());
  ASSERT_TRUE(runUntil([] { return !messages().empty(); }));
  // A failed transfer on the form road goes to the message box, not to the error list, and does
  // not halt the game. That is what leaves the player able to try again.
  EXPECT_EQ(messages()[0], AuthForm::kNetworkFailed);
  EXPECT_TRUE(errors().empty());
  EXPECT_FALSE(GLOBAL::_halt());
  ASSERT_TRUE(form->form());
  EXPECT_EQ(LOGIN::authForm(), form);

  // The first message is put away before the second try, so a count of one below can only come
  // from the new failure.
  closeMessages();
  click(form->submitButton());  // another try is sent and fails the same way
  ASSERT_TRUE(runUntil([] { return messages().size() == 1; }));
  EXPECT_FALSE(loggedIn());
}

TEST_F(Login, FormLoginByEmailKeepsTheIssuedToken) {
  DevServer& server = serve();
  server.addPlayer("bob", "bob@example.com", "Secret!pw1");
  start(settingsFor(server));
  auto form = builtForm();
  ASSERT_TRUE(form && form->form());
  type(form->emailInput(), "bob@example.com");
  type(form->passwordInput(), "Secret!pw1");
  click(form->submitButton());
  ASSERT_TRUE(runUntil(loggedIn));
  EXPECT_EQ(LOGIN::_email(), "bob@example.com");
  EXPECT_FALSE(LOGIN::token().empty());
  EXPECT_EQ(LOGIN::authForm(), nullptr);
  EXPECT_EQ(form->form(), nullptr);  // disposed
  Json getinfo = requestsTo(server, "player/getinfo");
  ASSERT_EQ(getinfo.size(), 1u);
  EXPECT_EQ(formNames(getinfo[0]), (std::vector<std::string>{"version", "email", "password"}));
  // Index 2 is the password by the order of names compared above.
  EXPECT_EQ(getinfo[0]["form"][2]["value"], "***");  // the log masks it
  EXPECT_TRUE(requestsTo(server, "player/register").empty());

  // The token the e-mail login's reply issued opens the later requests.
  bool done = false;
  URLLoaderApi().load(GLOBAL::_apiURL() + "player/recorddebugdata", {{"key", "probe"}},
                      [&](const Json&) { done = true; });
  ASSERT_TRUE(runUntil([&] { return done; }));
  EXPECT_TRUE(requestsTo(server, "player/recorddebugdata").back()["bearerMatched"]);
}

TEST_F(Login, WrongPasswordIsShownAsTheServersRefusal) {
  DevServer& server = serve();
  server.addPlayer("bob", "bob@example.com", "Secret!pw1");
  start(settingsFor(server));
  auto form = builtForm();
  ASSERT_TRUE(form);
  type(form->emailInput(), "bob@example.com");
  // The password is wrong but well formed, so it passes the form's own checks and the refusal has
  // to come from the server.
  type(form->passwordInput(), "Wrong!pw99");
  click(form->submitButton());
  ASSERT_TRUE(runUntil([] { return !errors().empty(); }));
  EXPECT_EQ(errors()[0].message, "Invalid email or password.");
  EXPECT_EQ(errors()[0].type, GLOBAL::ERROR_ORANGE_BOX_ONLY);
  EXPECT_FALSE(loggedIn());
}

TEST_F(Login, RegistrationThenLoginThroughTheForm) {
  DevServer& server = serve();
  start(settingsFor(server));
  auto form = builtForm();
  ASSERT_TRUE(form);
  // The link switches the form between its login and register states. The same submit button
  // serves both, so the state decides which request a click sends.
  click(form->stateLink());
  ASSERT_TRUE(form->isRegisterForm);
  type(form->usernameInput(), "new_player");
  type(form->emailInput(), "new@example.travel");  // a top-level name of six letters
  type(form->passwordInput(), "Abcdefg!");
  click(form->submitButton());
  ASSERT_TRUE(runUntil([] { return !messages().empty(); }));
  // A successful registration does not log the player in: it shows this message and puts the form
  // back in its login state.
  EXPECT_EQ(messages()[0], AuthForm::kRegistered);
  EXPECT_FALSE(form->isRegisterForm);
  EXPECT_EQ(form->emailInput()->text(), "new@example.travel");  // the inputs keep their texts

  Json reg = requestsTo(server, "player/register");
  ASSERT_EQ(reg.size(), 1u);
  EXPECT_EQ(formNames(reg[0]),
            (std::vector<std::string>{"username", "email", "password", "last_name", "pic_square"}));

  closeMessages();
  // Nothing is typed again. The e-mail and password are still in their inputs, and the button now
  // sends a login with them.
  click(form->submitButton());
  ASSERT_TRUE(runUntil(loggedIn));
  EXPECT_EQ(LOGIN::_playerName(), "new_player");
  EXPECT_EQ(LOGIN::_email(), "new@example.travel");
}

TEST_F(Login, RefusedRegistrationIsNotShownAsSuccess) {
  DevServer& server = serve();
  server.addPlayer("bob", "bob@example.com", "Secret!pw1");
  start(settingsFor(server));
  auto form = builtForm();
  ASSERT_TRUE(form);
  click(form->stateLink());
  // User name and password differ from the existing player's; only the e-mail is the same, so that
  // is what the server can object to.
  type(form->usernameInput(), "bob2");
  type(form->emailInput(), "bob@example.com");
  type(form->passwordInput(), "Secret!pw2");
  click(form->submitButton());
  ASSERT_TRUE(runUntil([] { return !messages().empty(); }));
  // The refusal appears in the same message box as a success would, so the text and the unchanged
  // register state are what tell the two apart.
  EXPECT_EQ(messages()[0], "An account with this email already exists.");
  EXPECT_TRUE(form->isRegisterForm);  // still registering
}

TEST_F(Login, InvalidInputsSendNothingAndShowTheFieldMessages) {
  DevServer& server = serve();
  start(settingsFor(server));
  auto form = builtForm();
  ASSERT_TRUE(form);
  // Placeholders are never taken for values.
  click(form->submitButton());
  EXPECT_EQ(form->emailError()->text(), AuthForm::kEmailMessage);
  EXPECT_EQ(form->passwordError()->text(), AuthForm::kPasswordMessage);
  EXPECT_TRUE(messages().empty());  // no user name box in the login state

  click(form->stateLink());
  // Only the user name is bad this time. The e-mail and password are valid, so a single message
  // box is expected, and the e-mail error left by the first click must be cleared.
  type(form->usernameInput(), "x");
  type(form->emailInput(), "a@b.cd");
  type(form->passwordInput(), "Abcdefg!");
  click(form->submitButton());
  EXPECT_EQ(form->emailError()->text(), "");
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_NE(messages()[0].find("Usernames must be:"), std::string::npos);
  // A request still on its way would be missed by the checks below, so the client first gets time
  // to send one.
  settle();
  EXPECT_TRUE(requestsTo(server, "player/register").empty());
  EXPECT_TRUE(requestsTo(server, "qf/getnewmap").empty());

  // Back to the login state: the user name input has no size again and the texts return.
  closeMessages();
  click(form->stateLink());
  EXPECT_EQ(form->usernameInput()->boxWidth(), 0);
  EXPECT_EQ(form->submitButton()->label(), "LOG IN");
  EXPECT_EQ(form->stateLink()->text(), KEYS::Get("auth_register_link"));
}

// The page road: the fake page logs in and hands back a signed record.
struct PageLogin : GameFixture {
  // The salt is shared by the client's settings and the records the tests sign; a record signed
  // with any other salt must be refused.
  static constexpr const char* kSalt = "test-salt";
  void SetUp() override {
    GameFixture::SetUp();
    page = std::make_shared<RecordingPageBridge>();
  }
  Settings pageSettings(const DevServer& server) {
    Settings s = settingsFor(server, "page-token");
    s.extra["pageHashSalt"] = kSalt;
    // This rule must agree with the arithmetic in signedRecord, which computes hn * 3 + 7. If one
    // is changed alone, correctly signed records no longer match.
    s.extra["pageHashRule"] = Json{{"multiply", 3}, {"add", 7}};
    return s;
  }
  // The record as the page writes it: the player, then h and hn last.
  static std::string signedRecord(const std::string& salt, int hn) {
    // The closing brace is left off on purpose, so that h and hn can still be appended after the
    // hash has been taken.
    std::string body = R"({"error":0,"version":128,"userid":4321,"username":"pat","email":"pat@example.com")";
    // The hash covers the salt, the record as it reads without h and hn, and the number worked out
    // from hn. For hn 41 that is 41 * 3 + 7 = 130, so the hashed text ends in "}130".
    std::string h = md5Hex(salt + body + "}" + std::to_string(hn * 3 + 7));
    return body + R"(,"h":")" + h + R"(","hn":)" + std::to_string(hn) + "}";
  }
  std::shared_ptr<RecordingPageBridge> page;
};

TEST_F(PageLogin, InitApplicationAndASignedRecordLogsIn) {
  DevServer& server = serve();
  start(pageSettings(server), page);
  // The record can be handed over only once the client has registered its login callback, so each
  // test on this road waits for that first.
  ASSERT_TRUE(runUntil([&] { return page->hasCallback(LOGIN::LOGIN_CALLBACK); }));
  // The client gives the page its version and the name of the callback to answer on. The call is
  // compared as a whole, arguments included.
  Json init = Json::array({"kq.initApplication", Json::array({128, "loginsuccessful"})});
  bool called = false;
  // One matching call is enough; other calls made through callFunc are allowed.
  for (const Json& c : page->callsTo("callFunc")) called = called || c == init;
  EXPECT_TRUE(called);
  EXPECT_TRUE(requestsTo(server, "player/getinfo").empty());
  EXPECT_FALSE(GLOBAL::_local());

  ASSERT_TRUE(page->invoke(LOGIN::LOGIN_CALLBACK, signedRecord(kSalt, 41)));
  // No wait is needed here: the record is checked and applied within the invoke call itself.
  EXPECT_TRUE(loggedIn());
  EXPECT_EQ(LOGIN::_playerID(), 4321);
  // For id 4321 the digits 3, 2 and 1 are added and the leading 4 is left out, giving 6. All four
  // digits would give 10 % 10 = 0, so the id tells the two sums apart.
  EXPECT_EQ(LOGIN::_sumdigit(), (3 + 2 + 1) % 10);
  EXPECT_TRUE(LOGIN::token().empty());  // a record without a session gives no bearer
}

TEST_F(PageLogin, AWronglySignedRecordIsRefused) {
  DevServer& server = serve();
  start(pageSettings(server), page);
  ASSERT_TRUE(runUntil([&] { return page->hasCallback(LOGIN::LOGIN_CALLBACK); }));
  // The record differs from a good one in its salt alone. invoke still returns true, as the
  // callback was there to be called; the refusal shows in the login state and the error.
  ASSERT_TRUE(page->invoke(LOGIN::LOGIN_CALLBACK, signedRecord("other-salt", 41)));
  EXPECT_FALSE(loggedIn());
  EXPECT_EQ(LOGIN::_playerID(), 0);
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(errors()[0].message, "JSLogin");
  EXPECT_EQ(errors()[0].type, GLOBAL::ERROR_OOPS_ONLY);
}

TEST_F(PageLogin, StartUpRegistersThePageCallbacksInOrder) {
  DevServer& server = serve();
  start(pageSettings(server), page);
  std::vector<std::string> expected = {"openbase",         "fbcBuyItem",          "callbackgift",
                                       "callbackradud",    "microblogaccount",    "updateCredits",
                                       "fbcAdd",           "fbcOfferDaily",       "fbcOfferEarn",
                                       "fbcNcp",           "fbcNcpConfirm",       "purchaseReceive",
                                       "purchaseComplete", "receivePurchase",     "startPromoTimer",
                                       "alliancesupdate",  "alliancesViewLeader", "openmap"};
  std::vector<std::string> names = page->callbackNames();
  // The login callback is taken out because its place is not part of this check. Removing it keeps
  // the order of the other names, so the comparison still catches one that is moved, extra or
  // registered twice.
  names.erase(std::remove(names.begin(), names.end(), "loginsuccessful"), names.end());
  EXPECT_EQ(names, expected);
}

// The page road as a hosting page walks it: the page logs the player in to the game server
// and the session in its signed record is what the client presents from then on.
struct PageSession : GameFixture {
  Settings signedSettings(const DevServer& server, const std::string& loaderToken) {
    Settings s = settingsFor(server, loaderToken);
    ScriptedPage::sign(s);
    return s;
  }
  // Two tokens are in play: the loader's settings carry the player's own, while the page logs in
  // with pageToken. A test can thus spoil the page's login and leave the loader's token good.
  void startInPage(DevServer& server, const DevServer::Player& who, const std::string& pageToken) {
    page = std::make_shared<ScriptedPage>(*clock, server, who.id);
    page->logsIn(pageToken);
    // The page has work of its own to do, so it is stepped beside the game's frames. This and the
    // page's login are set up before start, so the page is ready when the client calls it.
    beside = [this] { page->frame(); };
    start(signedSettings(server, who.token), page);
  }
  std::shared_ptr<ScriptedPage> page;
};

TEST_F(PageSession, ThePagesSessionIdentifiesThePlayerOnEveryLaterRequest) {
  DevServer& server = serve();
  const DevServer::Player p = server.addPlayer("pia");
  startInPage(server, p, p.token);
  // The wait goes on past the login until the HUD is open, so the base load is already in the
  // server's log when it is examined.
  ASSERT_TRUE(runUntil(hudOpen, 20000));
  EXPECT_FALSE(GLOBAL::_local());

  ASSERT_EQ(page->callsTo("kq.initApplication").size(), 1u);
  EXPECT_TRUE(requestsTo(server, "player/getinfo").empty()) << "the page logs in, not the client";
  const Json pageLogins = requestsTo(server, "player/pagelogin");
  ASSERT_EQ(pageLogins.size(), 1u);
  EXPECT_EQ(pageLogins[0]["bearerMatched"], true);
  EXPECT_EQ(LOGIN::_playerID(), p.id);
  EXPECT_EQ(LOGIN::_playerName(), "pia");
  // A session of the page's own, not the loader's token.
  EXPECT_FALSE(LOGIN::token().empty());
  EXPECT_NE(LOGIN::token(), p.token);

  // Everything after the page's login goes out as the player.
  bool after = false;
  int asPlayer = 0;
  // The log is walked in order of arrival. Requests before the page's login are passed over, as is
  // that login itself; after it, paths under /api/ and /base/ must carry the player's bearer,
  // while other paths are not judged.
  for (const Json& e : server.log()) {
    const std::string path = e["path"];
    if (path.ends_with("player/pagelogin")) after = true;
    const bool gameRequest = path.starts_with("/api/") || path.starts_with("/base/");
    if (!after || !gameRequest || path.ends_with("player/pagelogin")) continue;
    EXPECT_EQ(e["bearerMatched"], true) << path;
    ++asPlayer;
  }
  // Without this the loop would also pass if it had found no request to check.
  EXPECT_GT(asPlayer, 0);
  const Json loads = requestsTo(server, "/base/load");
  ASSERT_FALSE(loads.empty());
  EXPECT_EQ(loads[0]["bearerMatched"], true);
}

TEST_F(PageSession, APageLoginTheServerRefusesLoadsNothing) {
  DevServer& server = serve();
  const DevServer::Player p = server.addPlayer("pia");
  startInPage(server, p, "not-a-token");
  ASSERT_TRUE(runUntil([] { return !errors().empty(); }, 10000));
  // Time is given for a base load to be sent, so that its absence from the log below means
  // something.
  settle();
  EXPECT_EQ(errors()[0].message, "Unknown login token.");
  EXPECT_EQ(errors()[0].type, GLOBAL::ERROR_ORANGE_BOX_ONLY);
  EXPECT_FALSE(loggedIn());
  EXPECT_TRUE(LOGIN::token().empty());
  EXPECT_TRUE(requestsTo(server, "/base/load").empty());
}

}  // namespace
}  // namespace qf::test
