// The real transport against the devserver over loopback.
#include <gtest/gtest.h>

#include <thread>

#include "http_test_util.hpp"
#include "platform/net/http.hpp"
#include "support/devserver_process.hpp"

namespace qf::net {
namespace {

using qf::test::DevServer;
using testing::pollUntil;
using testing::Recorder;

// Runs HttpClient with its own transport against a server process on this machine, to check what a
// scripted transport cannot: real encoding, timeouts, dropped connections and streamed bodies.
// Each test gets a fresh server, takes settings that allow that server's origin alone, sends, and
// polls until a Recorder has finished. Tests shape replies with inject before sending, and read
// the server's log afterwards to see what really arrived. Recorders must stay in place while a
// transfer can still report, since the callbacks point at them.
struct LoopbackFixture : ::testing::Test {
  DevServer server;
  HttpSettings settings() {
    HttpSettings s;
    s.allowedOrigins = {server.baseUrl()};
    return s;
  }
  std::string api(const std::string& path) { return server.apiUrl() + path; }
  // A new account's form: applying it twice would be refused as a second account.
  HttpRequest registration(const std::string& name) {
    // The email is built from the name, so a test can later log in knowing just the name it
    // registered, and two names never clash on either field.
    return HttpRequest::postForm(api("player/register"), {{"username", name},
                                                          {"email", name + "@example.com"},
                                                          {"password", "Secret!pw"},
                                                          {"last_name", ""},
                                                          {"pic_square", ""}});
  }
};

TEST_F(LoopbackFixture, FormArrivesInOrderWithTheBearerHeader) {
  std::string token = server.newPlayer("ann");
  HttpClient client(settings());
  Recorder rec;
  client.send(HttpRequest::postForm(api("player/recorddebugdata"),
                                    {{"key", "err"}, {"value", "a b&c"}, {"key", "log"}, {"saveid", "7"}},
                                    {{"Authorization", "Bearer " + token}}),
              rec.callbacks());
  ASSERT_TRUE(pollUntil(client, [&] { return rec.finished(); }));
  EXPECT_EQ(rec.events, (std::vector<std::string>{"status 200", "complete 200"}));
  EXPECT_EQ(qf::json::decode(rec.body)["error"], 0);

  auto log = server.log();
  // One entry, although newPlayer made an account first: that setup leaves no line in the log, so
  // the form is entry zero.
  ASSERT_EQ(log.size(), 1u);
  const auto& entry = log[0];
  EXPECT_EQ(entry["path"], "/api/v1.0.7-beta/player/recorddebugdata");
  auto form = qf::json::Json::array({{{"name", "key"}, {"value", "log"}},
                                     {{"name", "value"}, {"value", "a b&c"}},
                                     {{"name", "saveid"}, {"value", "7"}}});
  EXPECT_EQ(entry["form"], form);
  EXPECT_EQ(entry["bearer"], true);
  EXPECT_EQ(entry["bearerMatched"], true);
  EXPECT_EQ(entry["refusal"], "");
}

// A refusal answers 200 with its reason in "error"; the log names it, so a run can tell a
// refused request from a taken one without reading replies.
TEST_F(LoopbackFixture, RefusedRequestIsLoggedWithItsReason) {
  HttpClient client(settings());
  Recorder rec;
  client.send(HttpRequest::postForm(server.baseUrl() + "base/save", {{"baseid", "1"}}), rec.callbacks());
  ASSERT_TRUE(pollUntil(client, [&] { return rec.finished(); }));
  ASSERT_EQ(rec.events, (std::vector<std::string>{"status 200", "complete 200"}));
  // The reason is taken from the reply and compared with the log, so the test holds whatever the
  // wording is.
  const std::string reason = qf::json::decode(rec.body)["error"];
  // A request that was taken logs an empty refusal, so without this check two empty strings would
  // match and the test would pass with no refusal at all.
  ASSERT_FALSE(reason.empty());
  const auto log = server.log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0]["status"], 200);
  EXPECT_EQ(log[0]["refusal"], reason);
}

TEST_F(LoopbackFixture, ErrorStatusesArriveAsCompletions) {
  server.inject("player/getinfo", {.status = 500});
  HttpClient client(settings());
  Recorder missing, failing;
  // One path does not exist and the other is made to fail. Both are answers from a server, so they
  // end in onComplete with their status; the failure callbacks are for transfers that got no
  // usable answer.
  client.send(HttpRequest::postForm(api("no/such/request")), missing.callbacks());
  client.send(HttpRequest::postForm(api("player/getinfo")), failing.callbacks());
  ASSERT_TRUE(pollUntil(client, [&] { return missing.finished() && failing.finished(); }));
  EXPECT_EQ(missing.events, (std::vector<std::string>{"status 404", "complete 404"}));
  EXPECT_EQ(failing.events, (std::vector<std::string>{"status 500", "complete 500"}));
}

TEST_F(LoopbackFixture, StoppedServerIsAnIoFailure) {
  // Taken while the server still runs, because settings asks it for its address; the request below
  // then uses the saved origin and not the stopped server.
  HttpSettings s = settings();
  server.stop();
  HttpClient client(s);
  Recorder rec;
  client.send(HttpRequest::get(s.allowedOrigins[0] + "connection", RequestKind::Game), rec.callbacks());
  ASSERT_TRUE(pollUntil(client, [&] { return rec.finished(); }));
  EXPECT_EQ(rec.events, std::vector<std::string>{"io"});
  EXPECT_FALSE(rec.message.empty());
}

TEST_F(LoopbackFixture, SlowReplyTimesOut) {
  server.inject("connection", {.latencyMs = 3000});
  HttpSettings s = settings();
  s.gameTimeout = std::chrono::milliseconds(300);
  HttpClient client(s);
  Recorder rec;
  client.send(HttpRequest::get(server.baseUrl() + "connection", RequestKind::Game), rec.callbacks());
  // The numbers are ordered on purpose: the client gives up at 300 ms, the wait is limited to 2 s,
  // and the reply would come at 3 s. An "io" event within the wait must therefore come from the
  // timeout.
  ASSERT_TRUE(pollUntil(
      client, [&] { return rec.finished(); }, std::chrono::seconds(2)));
  EXPECT_EQ(rec.events, std::vector<std::string>{"io"});
  // The first letter is left out so that both "Timed out" and "timed out" match.
  EXPECT_NE(rec.message.find("imed out"), std::string::npos) << rec.message;
}

// The frame that sends requests opens their connections; they are written in the next
// frame, which on a loaded machine may come seconds later. The server waits for them, however
// many connections opened at once: a probe, a form and a yard's worth of pictures.
TEST_F(LoopbackFixture, RequestsWrittenAfterAStalledFrameAreAnswered) {
  const std::string token = server.newPlayer("ida");
  HttpClient client(settings());
  // Sized once and never grown: callbacks hold the address of their Recorder, and a vector that
  // moved its elements would leave them dangling. The 22 are one probe, one form and 20 plain
  // requests.
  std::vector<Recorder> recs(22);
  client.send(HttpRequest::get(server.baseUrl() + "connection", RequestKind::Game), recs[0].callbacks());
  client.send(HttpRequest::postForm(api("player/recorddebugdata"), {{"key", "err"}, {"value", "v"}, {"saveid", "1"}},
                                    {{"Authorization", "Bearer " + token}}),
              recs[1].callbacks());
  for (std::size_t i = 2; i < recs.size(); ++i)
    client.send(HttpRequest::get(server.baseUrl() + "connection"), recs[i].callbacks());
  // A single poll stands for the frame that opens the connections; nothing drives the client again
  // until the sleep is over.
  client.poll();
  std::this_thread::sleep_for(std::chrono::seconds(3));  // the next frame comes late
  ASSERT_TRUE(pollUntil(client, [&] { return client.pending() == 0; }));
  for (std::size_t i = 0; i < recs.size(); ++i)
    EXPECT_EQ(recs[i].events, (std::vector<std::string>{"status 200", "complete 200"})) << "request " << i << " " << recs[i].message;
  std::size_t probes = 0, forms = 0;
  for (const auto& e : server.log()) {
    probes += e["path"] == "/connection";
    forms += e["path"] == "/api/v1.0.7-beta/player/recorddebugdata";
  }
  // 22 requests less the form leave 21 for /connection. Exact counts also catch a request that was
  // quietly sent twice after the stall, which the recorders alone would not show.
  EXPECT_EQ(probes, recs.size() - 1);
  EXPECT_EQ(forms, 1u);
}

TEST_F(LoopbackFixture, DisallowedHostSendsNothing) {
  HttpClient client(settings());
  Recorder rec;
  // Same host and port under another scheme, and the server under another name.
  std::string other = "http://localhost:" + std::to_string(server.port()) + "/connection";
  client.send(HttpRequest::get(other), rec.callbacks());
  ASSERT_TRUE(pollUntil(client, [&] { return rec.finished(); }));
  EXPECT_EQ(rec.events, std::vector<std::string>{"security"});
  // Origins are compared by the name as written, not by where it leads, so the right port does not
  // help. The empty log confirms that the refusal came before any request.
  EXPECT_TRUE(server.log().empty());
}

TEST_F(LoopbackFixture, CancelSuppressesAllCallbacks) {
  server.inject("connection", {.latencyMs = 200});
  HttpClient client(settings());
  Recorder cancelled, later;
  auto handle = client.send(HttpRequest::get(server.baseUrl() + "connection"), cancelled.callbacks());
  // 50 ms is well short of the 200 ms delay, so the cancel falls while the reply is still
  // outstanding.
  client.poll(std::chrono::milliseconds(50));  // let it reach the server
  handle.cancel();
  EXPECT_FALSE(handle.active());
  client.send(HttpRequest::get(server.baseUrl() + "assets/x.png"), later.callbacks());
  ASSERT_TRUE(pollUntil(client, [&] { return later.finished(); }));
  // A request sent after the cancelled one, held as long, ends after that reply was due.
  Recorder after;
  client.send(HttpRequest::get(server.baseUrl() + "connection"), after.callbacks());
  ASSERT_TRUE(pollUntil(client, [&] { return after.finished(); }));
  // One more poll gives a late reply a last chance to be delivered before the cancelled recorder
  // is checked for silence.
  client.poll();
  EXPECT_TRUE(cancelled.events.empty());
  EXPECT_EQ(client.pending(), 0u);
}

TEST_F(LoopbackFixture, ExceptionInACallbackReachesTheSink) {
  HttpClient client(settings());
  std::vector<std::string> sunk;
  client.setErrorSink([&](const std::string& m) { sunk.push_back(m); });
  HttpCallbacks throwing;
  throwing.onComplete = [](int, const std::string&) { throw std::runtime_error("bad reply"); };
  client.send(HttpRequest::get(server.baseUrl() + "connection"), throwing);
  // The throwing callbacks have no Recorder, so the sink's content is the sign that the transfer
  // ended.
  ASSERT_TRUE(pollUntil(client, [&] { return !sunk.empty(); }));
  EXPECT_EQ(sunk, std::vector<std::string>{"bad reply"});
  Recorder next;
  client.send(HttpRequest::get(server.baseUrl() + "connection"), next.callbacks());
  ASSERT_TRUE(pollUntil(client, [&] { return next.finished(); }));
  EXPECT_EQ(next.events.back(), "complete 200");
}

TEST_F(LoopbackFixture, DroppedReplyIsAnIoFailureAfterTheRequestWasApplied) {
  // The count of one spends the drop on the registration, and later requests are answered
  // normally.
  server.inject("player/register", {.drop = true, .count = 1});
  HttpClient client(settings());
  Recorder dropped;
  client.send(registration("dora"), dropped.callbacks());
  ASSERT_TRUE(pollUntil(client, [&] { return dropped.finished(); }));
  EXPECT_EQ(dropped.events, std::vector<std::string>{"io"});

  // The failure alone cannot tell whether the server acted. A login with the new account can, and
  // it succeeds: after an "io" event a caller must not assume that its request had no effect.
  Recorder login;
  client.send(
      HttpRequest::postForm(api("player/getinfo"),
                            {{"version", "128"}, {"email", "dora@example.com"}, {"password", "Secret!pw"}}),
      login.callbacks());
  ASSERT_TRUE(pollUntil(client, [&] { return login.finished(); }));
  auto reply = qf::json::decode(login.body);
  EXPECT_EQ(reply["error"], 0);
  EXPECT_EQ(reply["username"], "dora");
}

TEST_F(LoopbackFixture, AFormDroppedOnAKeptConnectionIsNotSentAgain) {
  HttpClient client(settings());
  // A first request leaves a kept-alive connection for the form to go out on.
  Recorder first;
  client.send(HttpRequest::get(api("supportedLangs")), first.callbacks());
  ASSERT_TRUE(pollUntil(client, [&] { return first.finished(); }));
  ASSERT_EQ(first.events.back(), "complete 200");

  // The server applies the form and closes without a reply: sending it again would apply it
  // twice, so the caller hears of the failure instead.
  server.inject("player/register", {.drop = true, .count = 1});
  Recorder dropped;
  client.send(registration("edda"), dropped.callbacks());
  ASSERT_TRUE(pollUntil(client, [&] { return dropped.finished(); }));
  // The single drop is used up by the first copy, so a second copy would have been answered, and a
  // status and a completion would stand here in place of "io".
  EXPECT_EQ(dropped.events, std::vector<std::string>{"io"});
}

TEST_F(LoopbackFixture, GarbageBodyIsDeliveredAsIs) {
  server.inject("supportedLangs", {.garbage = true});
  HttpClient client(settings());
  Recorder rec;
  client.send(HttpRequest::get(api("supportedLangs")), rec.callbacks());
  ASSERT_TRUE(pollUntil(client, [&] { return rec.finished(); }));
  // The transfer counts as a success because the client does not look inside the body; noticing
  // that it is not JSON is left to whoever decodes it.
  EXPECT_EQ(rec.events.back(), "complete 200");
  EXPECT_THROW(qf::json::decode(rec.body), qf::json::DecodeError);
}

// A body taken in pieces arrives as the server sends it, in order and whole; an answer
// that is not a success still comes whole to the completion.
TEST_F(LoopbackFixture, StreamedBodyArrivesInPiecesAsItIsSent) {
  const std::string clip = server.baseUrl() + "assets/video/testclip.mkv";
  HttpClient client(settings());
  // Fetched without throttling or onData, this copy is the reference that the joined pieces are
  // compared with.
  Recorder whole;
  client.send(HttpRequest::get(clip), whole.callbacks());
  ASSERT_TRUE(pollUntil(client, [&] { return whole.finished(); }));
  ASSERT_GT(whole.body.size(), 1400u);  // more than two pieces

  // At 700 bytes a step, a body of more than 1400 takes at least three steps with pauses of 120 ms
  // between them, so a client that passes data on as it comes has to call onData more than once.
  server.inject("assets/video/testclip.mkv", {.throttleBytes = 700, .throttleMs = 120});
  struct Case {
    std::string url;
    int status;
    bool streamed;
  };
  for (const Case& c : {Case{clip, 200, true}, Case{server.baseUrl() + "assets/video/none.mkv", 404, false}}) {
    SCOPED_TRACE(c.url);
    std::vector<std::string> pieces;
    Recorder rec;
    HttpCallbacks cb = rec.callbacks();
    cb.onData = [&](std::string_view bytes) {
      EXPECT_FALSE(rec.finished()) << "no piece after the completion";
      // A string_view does not own its bytes, so each piece is copied into a string before the
      // callback returns.
      pieces.emplace_back(bytes);
    };
    client.send(HttpRequest::get(c.url), cb);
    ASSERT_TRUE(pollUntil(client, [&] { return rec.finished(); }));
    EXPECT_EQ(rec.events.back(), "complete " + std::to_string(c.status));
    if (c.streamed) {
      EXPECT_GT(pieces.size(), 1u) << "pieces came as they were sent";
      std::string joined;
      for (const auto& p : pieces) joined += p;
      EXPECT_EQ(joined, whole.body);
      // Bytes given to onData are not kept for the completion as well, so a streaming caller must
      // collect them itself. For the 404 it is the reverse: no pieces, and the error body arrives
      // whole.
      EXPECT_TRUE(rec.body.empty());
    } else {
      EXPECT_TRUE(pieces.empty());
      EXPECT_FALSE(rec.body.empty());
    }
  }
}

}  // namespace
}  // namespace qf::net
