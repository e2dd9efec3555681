/*
 * Sends requests through URLLoaderApi to a local DevServer and checks both ends: which callback
 * the caller got, and what the server recorded. A test starts a load with the two callbacks of an
 * Outcome, polls until one of them has fired, and then reads the server's requests or debug lines.
 * Bare JSON bodies come from a stub transport instead, installed in the shared GameContext, so
 * that test resets the context around each case. The last test checks the JSON text functions on
 * their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "shell/DialogBoxes.hpp"
#include "shell/JSON.hpp"
#include "shell/LOGGER.hpp"
#include "shell/LOGIN.hpp"
#include "shell/URLLoaderApi.hpp"
#include "shell/debug/Console.hpp"
#include "shell_net_fixture.hpp"

namespace qf {
namespace {

using test::DevServer;
using Json = value::Json;

// What reached the caller of one request.
struct Outcome {
  std::optional<Json> reply;
  std::optional<std::string> failure;
  // Stays false while neither callback has run, which is how the refused and cleared requests
  // below prove that the caller heard nothing.
  bool ended() const { return reply || failure; }
  URLLoaderApi::OnComplete complete() {
    // The lambda writes through `this`, so an Outcome must stay in place, neither copied nor
    // destroyed, until its request has ended or been cleared.
    return [this](const Json& r) { reply = r; };
  }
  URLLoaderApi::OnFail fail() {
    return [this](const std::string& f) { failure = f; };
  }
};

struct RequestTest : test::ShellFixture {
  // As a member it exists before SetUp runs and is destroyed after the test body and TearDown, so
  // a late request still finds it listening.
  DevServer server;
  void SetUp() override {
    ShellFixture::SetUp();
    useServer(server);
  }
  std::string api(const std::string& path) { return server.apiUrl() + path; }
};

TEST_F(RequestTest, PostsTextFormsOnceEachWithNoBearerBeforeLogin) {
  Outcome out;
  // The loader is a temporary and gone at the end of this statement, while the callbacks run later
  // inside pollUntil. A request must therefore not depend on its URLLoaderApi object staying
  // alive.
  URLLoaderApi().load(api("player/recorddebugdata"),
                      {{"key", "a"}, {"n", 2}, {"f", 0.1}, {"b", true}, {"key", "b"}}, out.complete(),
                      out.fail());
  ASSERT_TRUE(pollUntil([&] { return out.ended(); }));
  ASSERT_TRUE(out.reply);
  // The server keeps diagnostics only from a logged-in player; its refusal is a reply all the same.
  EXPECT_EQ((*out.reply)["error"], "Not logged in.");

  auto sent = requestsTo(server, "player/recorddebugdata");
  ASSERT_EQ(sent.size(), 1u);
  // "key" was passed twice, as "a" and then "b", and the later value wins. Numbers and booleans
  // arrive as text: 2 as "2", 0.1 as "0.1", true as "true".
  EXPECT_EQ(sent[0]["form"], (Json{{"key", "b"}, {"n", "2"}, {"f", "0.1"}, {"b", "true"}}));
  EXPECT_EQ(sent[0]["bearer"], false);
}

TEST_F(RequestTest, BearerGoesOnlyToTheGameServer) {
  DevServer elsewhere;  // allowed (as the content server) but not a game server
  // This is a copy, so the changed contentUrl has no effect until setSettings hands it back, which
  // must happen before the loads.
  Settings s = GameContext::current().settings();
  s.contentUrl = elsewhere.baseUrl();
  GameContext::current().setSettings(s);
  // With a token set, a missing bearer on the second request can't be put down to the player being
  // logged out, as in the test above.
  LOGIN::token() = server.newPlayer("ann");

  Outcome home, away;
  URLLoaderApi().load(api("player/recorddebugdata"), {{"key", "x"}}, home.complete(), home.fail());
  URLLoaderApi().load(elsewhere.apiUrl() + "player/recorddebugdata", {{"key", "x"}}, away.complete(),
                      away.fail());
  ASSERT_TRUE(pollUntil([&] { return home.ended() && away.ended(); }));

  EXPECT_EQ(requestsTo(server, "player/recorddebugdata").at(0)["bearer"], true);
  EXPECT_EQ(requestsTo(elsewhere, "player/recorddebugdata").at(0)["bearer"], false);
  EXPECT_TRUE(URLLoaderApi::isGameServer(server.baseUrl() + "anything"));
  EXPECT_FALSE(URLLoaderApi::isGameServer(elsewhere.baseUrl()));
  // Same host and port but another scheme: the match covers the whole origin, so a token is not
  // sent to an https address that merely shares the port.
  EXPECT_FALSE(URLLoaderApi::isGameServer("https://127.0.0.1:" + std::to_string(server.port()) + "/"));
  GameContext::current().setHttp(nullptr);  // close its connections before `elsewhere` stops
}

TEST_F(RequestTest, HtmlPageEndsInTheFailureCallbackWithALogLine) {
  server.inject("player/getinfo", {.garbage = true});
  Outcome out;
  URLLoaderApi().load(api("player/getinfo"), {}, out.complete(), out.fail());
  ASSERT_TRUE(pollUntil([&] { return out.ended(); }));
  EXPECT_FALSE(out.reply);
  ASSERT_TRUE(out.failure);
  // The log line travels to the server as a request of its own, after the failure callback.
  // Without draining first, debugLines could be read before it arrives.
  ASSERT_TRUE(drain());
  auto lines = debugLines(server);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["key"], "err");
  EXPECT_NE(lines[0]["value"].get<std::string>().find("URLLoaderApi bad reply"), std::string::npos);
}

TEST_F(RequestTest, StatusesAboveFourHundredAreLoggedAndStillReply) {
  struct Case {
    int status;
    const char* line;  // nullptr: not logged
  };
  // 400 is the boundary and is not logged, so the rule is strictly above 400. 418 shows the
  // fallback wording for a status that has no text of its own.
  const Case cases[] = {{404, "URLLoaderApi HTTP status 404 Not Found"},
                        {418, "URLLoaderApi HTTP status 418 Other status"},
                        {503, "URLLoaderApi HTTP status 503 Service Unavailable"},
                        {400, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    // Debug lines pile up on the one server through the loop, so each pass looks just at those
    // added after this count. The 400 case, for example, starts with three lines already there.
    std::size_t before = debugLines(server).size();
    server.inject("qf/getnewmap", {.status = c.status, .count = 1});
    // A named loader here, because status() is read from it after the reply has come in.
    URLLoaderApi loader;
    Outcome out;
    loader.load(api("qf/getnewmap"), {}, out.complete(), out.fail());
    ASSERT_TRUE(pollUntil([&] { return out.ended(); }));
    ASSERT_TRUE(drain());
    EXPECT_TRUE(out.reply);  // the error page is JSON; the caller applies the envelope
    EXPECT_EQ(loader.status(), c.status);
    std::vector<std::string> logged;
    auto lines = debugLines(server);
    for (std::size_t i = before; i < lines.size(); ++i) logged.push_back(lines[i]["value"]);
    if (c.line) {
      ASSERT_EQ(logged.size(), 1u);
      EXPECT_EQ(logged[0], LOGGER::formatLine(c.line));
    } else {
      EXPECT_TRUE(logged.empty());
    }
  }
}

TEST_F(RequestTest, TransferFailuresReachOnFailOrJustTheLog) {
  net::HttpSettings quick;
  // This client replaces the one the fixture set up, so the server's origin has to be allowed
  // again or the loads would be refused instead of failing in transfer.
  quick.allowedOrigins = {server.baseUrl()};
  quick.gameTimeout = std::chrono::milliseconds(150);
  GameContext::current().setHttp(std::make_unique<net::HttpClient>(quick));
  // The reply is held back 700 ms against a time limit of 150 ms, so this request ends by timing
  // out. The two dropped connections below are for the two loads of player/register.
  server.inject("player/getinfo", {.latencyMs = 700, .count = 1});
  server.inject("player/register", {.drop = true, .count = 2});

  Outcome slow, dropped;
  URLLoaderApi().load(api("player/getinfo"), {}, slow.complete(), slow.fail());
  URLLoaderApi().load(api("player/register"), {}, dropped.complete(), dropped.fail());
  // The failure callback may be left out. A dropped connection then has no caller to tell, and the
  // reply callback must still not run.
  URLLoaderApi().load(api("player/register"), {}, [](const Json&) { FAIL() << "no reply expected"; });
  ASSERT_TRUE(pollUntil([&] { return slow.ended() && dropped.ended(); }));
  EXPECT_TRUE(slow.failure);
  EXPECT_TRUE(dropped.failure);
  EXPECT_FALSE(slow.reply || dropped.reply);
}

TEST_F(RequestTest, RefusedAddressShowsTheOrangeBoxAndHalts) {
  Outcome out;
  // This origin is not on the allowed list, so the address is refused before any transfer. That is
  // treated as fatal, with an error box and a halt, and not as an ordinary failure passed to
  // onFail.
  URLLoaderApi().load("http://elsewhere.invalid/api/x", {}, out.complete(), out.fail());
  ASSERT_TRUE(drain());
  // One more poll after the drain gives a stray callback its chance to run before the check that
  // none did.
  GameContext::current().http().poll();
  EXPECT_FALSE(out.ended());
  ASSERT_EQ(ERRORMESSAGE::state().shown.size(), 1u);
  EXPECT_EQ(ERRORMESSAGE::state().shown[0].type, GLOBAL::ERROR_ORANGE_BOX_ONLY);
  EXPECT_TRUE(GLOBAL::_halt());
}

TEST_F(RequestTest, ClearedRequestCallsNothing) {
  Outcome out;
  URLLoaderApi loader;
  loader.load(api("player/recorddebugdata"), {}, out.complete(), out.fail());
  loader.Clear();
  ASSERT_TRUE(drain());
  EXPECT_FALSE(out.ended());
  // Clear may come before or after the request has left, so the server may have seen it once or
  // not at all. What is fixed is that the caller hears nothing.
  EXPECT_TRUE(requestsTo(server, "player/recorddebugdata").size() <= 1u);
}

// The devserver has no request that answers a bare JSON value, so these bodies come from a
// transport that answers every request with one canned body.
class CannedTransport final : public net::HttpTransport {
 public:
  explicit CannedTransport(std::string body) : body_(std::move(body)) {}
  // Nothing is sent: the id is merely noted, and the next poll answers it with status 200 and the
  // canned body. Emptying the list there keeps a request from finishing twice.
  void start(Id id, const net::PreparedRequest&) override { started_.push_back(id); }
  void cancel(Id) override {}
  std::vector<Finished> poll(std::chrono::milliseconds) override {
    std::vector<Finished> out;
    for (Id id : started_)
      out.push_back({id, {net::TransportResult::Outcome::Completed, 200, body_, "", ""}});
    started_.clear();
    return out;
  }

 private:
  std::string body_;
  std::vector<Id> started_;
};

TEST(RequestReplies, FalsyRepliesFailAndEmptyObjectsComplete) {
  struct Case {
    const char* body;
    bool completes;
    const char* consoleLine;  // nullptr: none
  };
  // Empty containers count as replies, but null, 0, false and the empty string fail although they
  // are valid JSON. The console line is "no jdata?!" followed by the value as text, so an empty
  // string adds nothing after the mark.
  const Case cases[] = {{"{}", true, nullptr},
                        {"[]", true, nullptr},
                        {"null", false, "no jdata?!null"},
                        {"0", false, "no jdata?!0"},
                        {"false", false, "no jdata?!false"},
                        {"\"\"", false, "no jdata?!"},
                        {"", false, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    GameContext::reset();
    GLOBAL::_aiDesignMode() = true;
    net::HttpSettings hs;
    hs.allowedOrigins = {"http://game.test/"};
    GameContext::current().setHttp(
        std::make_unique<net::HttpClient>(hs, std::make_unique<CannedTransport>(c.body)));
    Outcome out;
    URLLoaderApi().load("http://game.test/api/x", {}, out.complete(), out.fail());
    // A single poll is enough, since the stub finishes whatever was started on the very next call.
    GameContext::current().http().poll();
    EXPECT_EQ(out.reply.has_value(), c.completes);
    EXPECT_EQ(out.failure.has_value(), !c.completes);
    bool seen = false;
    for (const auto& l : Console::lines()) seen = seen || (c.consoleLine && l.text == c.consoleLine);
    EXPECT_EQ(seen, c.consoleLine != nullptr);
  }
  // Drops the client with the canned transport, so that later tests don't get its answers.
  GameContext::reset();
}

TEST(RequestJson, EncodeRefusesNonFiniteNumbersAndWritesCompactText) {
  // JSON has no way to write NaN or infinity, so encoding throws rather than producing text that a
  // reader would reject.
  EXPECT_THROW(JSON::encode(Json{{"a", std::nan("")}}), json::EncodeError);
  EXPECT_THROW(JSON::encode(Json::array({1.0 / 0.0})), json::EncodeError);
  // A whole double loses its fraction, 2.0 becoming 2, and the quote, backslash and newline are
  // escaped. No spaces are written between the parts.
  EXPECT_EQ(JSON::encode(Json{{"a", 2.0}, {"b", "q\"\\\n"}}), R"({"a":2,"b":"q\"\\\n"})");
  EXPECT_THROW(JSON::decode("{\"a\":"), json::DecodeError);
}

}  // namespace
}  // namespace qf
