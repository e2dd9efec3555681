// HttpClient's own rules, over a scripted transport.
#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "http_test_util.hpp"
#include "scripted_transport.hpp"
#include "platform/net/http.hpp"

namespace qf::net {
namespace {

using testing::Recorder;
using testing::ScriptedTransport;

// Checks the client's rules with no socket involved: each fixture test queues results in a
// ScriptedTransport, calls send, then drains the client and compares what the callbacks recorded.
// The transport hands its results out in the order requests were started, so the order of a script
// must match the order of sends and redirects. What would have gone on the wire is read back from
// the shared log. Two plain tests cover address parsing and form encoding, on which the origin
// checks and request bodies rest.
TransportResult completed(int status, std::string body = "{}", std::string location = "") {
  TransportResult r;
  r.status = status;
  r.body = std::move(body);
  r.redirectUrl = std::move(location);
  return r;
}

TransportResult ioFailure(std::string message) {
  TransportResult r;
  r.outcome = TransportResult::Outcome::IoFailure;
  r.message = std::move(message);
  return r;
}

struct ClientFixture : ::testing::Test {
  // Declared before the client because the transport inside the client keeps a reference to it;
  // members are destroyed in reverse order, so the log outlives that reference.
  ScriptedTransport::Log log;
  std::unique_ptr<HttpClient> client;
  // Replaces any earlier client but leaves the log as it was, so a test that calls this twice
  // clears the log itself. The default of three redirects is enough for tests that are not about
  // the limit.
  void make(std::deque<TransportResult> script, int maxRedirects = 3) {
    HttpSettings s;
    s.allowedOrigins = {"http://game.test/", "https://cdn.test:8443/"};
    s.maxRedirects = maxRedirects;
    // An odd value, so that finding 1234 in a prepared request shows it came from this setting and
    // not from a default.
    s.gameTimeout = std::chrono::milliseconds(1234);
    client = std::make_unique<HttpClient>(s, std::make_unique<ScriptedTransport>(log, std::move(script)));
  }
  // A redirect needs another start and another poll, so one poll is not enough. The longest chain
  // in these tests takes three, and the fixed count of ten also ends when a request has no
  // scripted result and stays pending.
  void drain() {
    for (int i = 0; i < 10; ++i) client->poll();
  }
};

TEST(ParseOrigin, Table) {
  struct Case {
    const char* url;
    std::optional<Origin> want;
  };
  // Scheme and host compare in lower case, a missing port becomes 80 or 443, and IPv6 brackets are
  // dropped. Text before an @ is user information, so the fifth row yields evil.test. Other
  // schemes and addresses without a scheme give no origin.
  const Case cases[] = {
      {"http://Game.Test/x", Origin{"http", "game.test", 80}},
      {"HTTPS://cdn.test/a?b", Origin{"https", "cdn.test", 443}},
      {"http://127.0.0.1:8080/", Origin{"http", "127.0.0.1", 8080}},
      {"http://[::1]:9/", Origin{"http", "::1", 9}},
      {"http://game.test@evil.test/", Origin{"http", "evil.test", 80}},
      {"ftp://game.test/", std::nullopt},
      {"file:///etc/passwd", std::nullopt},
      {"javascript:alert(1)", std::nullopt},
      {"/relative/path", std::nullopt},
      {"game.test/x", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseOrigin(c.url), c.want) << c.url;
}

TEST(EncodeForm, OrderEscapesAndDuplicates) {
  EXPECT_EQ(encodeForm({}), "");
  // A space becomes %20 and not a plus sign, and é is escaped as its two UTF-8 bytes, C3 and A9.
  // The & and = inside a value must be escaped or they would read as separators.
  EXPECT_EQ(encodeForm({{"a", "1"}, {"b", "x y&z=é"}}), "a=1&b=x%20y%26z%3D%C3%A9");
  // A repeated name keeps its first place and takes the later value.
  EXPECT_EQ(encodeForm({{"a", "1"}, {"b", "2"}, {"a", "3"}, {"c", ""}}), "a=3&b=2&c=");
}

TEST_F(ClientFixture, ResultsArriveOnlyDuringPollWithStatusFirst) {
  make({completed(200, "{\"error\":0}")});
  Recorder rec;
  auto handle = client->send(HttpRequest::postForm("http://game.test/api/x", {{"k", "v"}}), rec.callbacks());
  // The transport has already been given the request here, yet nothing is reported: callbacks wait
  // for poll, so a caller can finish storing its handle before the first one runs.
  EXPECT_TRUE(rec.events.empty());
  EXPECT_TRUE(handle.active());
  ASSERT_EQ(log.started.size(), 1u);
  EXPECT_EQ(log.started[0].body, "k=v");
  EXPECT_EQ(log.started[0].totalTimeout, std::chrono::milliseconds(1234));
  drain();
  EXPECT_EQ(rec.events, (std::vector<std::string>{"status 200", "complete 200"}));
  EXPECT_EQ(rec.body, "{\"error\":0}");
  EXPECT_FALSE(handle.active());
  EXPECT_EQ(client->pending(), 0u);
}

TEST_F(ClientFixture, EveryKindHasATotalDeadlineAndDownloadsALowSpeedFloor) {
  // The fixture changes gameTimeout and leaves the other two timeouts alone, so content and media
  // are compared with the defaults while game expects 1234.
  const HttpSettings d;
  struct Case {
    RequestKind kind;
    std::chrono::milliseconds total;
    bool floor;
  } cases[] = {
      {RequestKind::Game, std::chrono::milliseconds(1234), false},
      {RequestKind::Content, d.contentTimeout, true},
      {RequestKind::Media, d.mediaTimeout, true},
  };
  make({completed(200), completed(200), completed(200)});
  for (const Case& c : cases) {
    client->send(HttpRequest::get("https://cdn.test:8443/assets/a.png", c.kind), {});
    // This reference points into a vector that the next send grows, so it must not be kept beyond
    // this pass of the loop.
    const PreparedRequest& p = log.started.back();
    EXPECT_EQ(p.totalTimeout, c.total) << static_cast<int>(c.kind);
    EXPECT_GT(p.totalTimeout.count(), 0);
    EXPECT_EQ(p.lowSpeedBytes, c.floor ? d.lowSpeedBytes : 0);
    EXPECT_EQ(p.lowSpeedTime, c.floor ? d.lowSpeedTime : std::chrono::seconds(0));
    EXPECT_EQ(p.method, Method::Get);
  }
  // A floor a slow real line passes, that ends a trickle in seconds; media may take minutes.
  EXPECT_GE(d.lowSpeedBytes, 256);
  EXPECT_LE(d.lowSpeedBytes, 8 * 1024);
  EXPECT_GE(d.mediaTimeout, d.contentTimeout);
}

TEST_F(ClientFixture, ARequestThatRanOutIsLoggedThenFailsAsAnyIoFailure) {
  std::vector<std::string> logged;
  HttpSettings s;
  s.allowedOrigins = {"https://cdn.test:8443/"};
  // The fixture's make has no way to set this hook, so the test builds its client by hand on the
  // same log.
  s.onTimedOut = [&](const std::string& m) { logged.push_back(m); };
  TransportResult ranOut = ioFailure("Operation too slow");
  // The flag sits beside the outcome, which stays IoFailure: it decides whether the hook is
  // called, while the caller gets the same "io" event either way.
  ranOut.timedOut = true;
  client = std::make_unique<HttpClient>(
      s, std::make_unique<ScriptedTransport>(log, std::deque<TransportResult>{ranOut, ioFailure("refused")}));
  Recorder slow, refused;
  client->send(HttpRequest::get("https://cdn.test:8443/gamestage/assets/english.json?k=secret"),
               slow.callbacks());
  client->send(HttpRequest::get("https://cdn.test:8443/assets/b.png"), refused.callbacks());
  drain();
  EXPECT_EQ(slow.events, std::vector<std::string>{"io"});
  EXPECT_EQ(refused.events, std::vector<std::string>{"io"});
  ASSERT_EQ(logged.size(), 1u) << "only the one that ran out";
  EXPECT_NE(logged[0].find("https://cdn.test:8443/gamestage/assets/english.json"), std::string::npos)
      << logged[0];
  EXPECT_NE(logged[0].find("Operation too slow"), std::string::npos) << logged[0];
  EXPECT_EQ(logged[0].find("secret"), std::string::npos) << "the query stays out of the log";
}

TEST_F(ClientFixture, DisallowedAddressesAreSecurityFailuresWithoutTraffic) {
  make({});
  // The first four each miss an allowed origin by one part: host, scheme, port, then scheme again
  // on the port that is allowed for https. The last two have no usable origin at all.
  for (const char* url : {"http://evil.test/", "https://game.test/", "http://game.test:8080/",
                          "http://cdn.test:8443/", "ftp://game.test/", "not a url"}) {
    Recorder rec;
    client->send(HttpRequest::postForm(url), rec.callbacks());
    // The refusal is already decided by the address, but it still arrives through poll, so callers
    // meet one order of events for good and bad addresses alike.
    EXPECT_TRUE(rec.events.empty()) << "reported inside send: " << url;
    drain();
    EXPECT_EQ(rec.events, std::vector<std::string>{"security"}) << url;
  }
  EXPECT_TRUE(log.started.empty());
}

TEST_F(ClientFixture, RedirectsAreFollowedOnlyToAllowedOrigins) {
  make({completed(302, "", "https://cdn.test:8443/next"), completed(200, "done")});
  Recorder rec;
  client->send(HttpRequest::postForm("http://game.test/a", {{"x", "1"}}), rec.callbacks());
  drain();
  // The 302 itself is not reported when it is followed; the caller sees the status of the final
  // answer alone.
  EXPECT_EQ(rec.events, (std::vector<std::string>{"status 200", "complete 200"}));
  ASSERT_EQ(log.started.size(), 2u);
  EXPECT_EQ(log.started[1].url, "https://cdn.test:8443/next");
  EXPECT_EQ(log.started[1].method, Method::Get);  // a POST answered by 302 continues as GET

  // Assigning to the log empties it in place, so the transport's reference stays valid, and the
  // count below covers the second client alone.
  log = {};
  make({completed(301, "", "http://evil.test/steal")});
  Recorder refused;
  client->send(HttpRequest::get("http://game.test/a"), refused.callbacks());
  drain();
  EXPECT_EQ(refused.events, std::vector<std::string>{"security"});
  EXPECT_EQ(log.started.size(), 1u);
}

TEST_F(ClientFixture, RedirectMethodRules) {
  make({completed(307, "", "http://game.test/b"), completed(200)});
  Recorder rec;
  client->send(HttpRequest::postForm("http://game.test/a", {{"x", "1"}}), rec.callbacks());
  drain();
  ASSERT_EQ(log.started.size(), 2u);
  EXPECT_EQ(log.started[1].method, Method::PostForm);  // 307 keeps the method and the body
  EXPECT_EQ(log.started[1].body, "x=1");
}

// Where a redirect may take the bearer and the form: the first address's origin and the
// request's credential origins only.
TEST_F(ClientFixture, RedirectsCarryTheHeadersAndTheFormOnlyToCredentialOrigins) {
  struct Case {
    const char* name;
    Method method;
    int status;
    const char* location;
    bool credentialCdn;        // the content origin listed as a credential origin
    const char* wantEvent;     // how the transfer ends
    bool followed;             // a second request went out
    bool headersKept, bodyKept;
  };
  // A 307 or 308 must repeat the form, so for an origin without credentials the whole transfer is
  // refused. A 302 or 303 turns the POST into a GET, which can go on once form and headers are
  // dropped. The GET row has no form to protect, so it goes on without its headers.
  const Case cases[] = {
      {"307 to the same origin", Method::PostForm, 307, "http://game.test/b", false, "complete 200", true, true, true},
      {"307 elsewhere", Method::PostForm, 307, "https://cdn.test:8443/b", false, "security", false, false, false},
      {"308 elsewhere", Method::PostForm, 308, "https://cdn.test:8443/b", false, "security", false, false, false},
      {"302 elsewhere", Method::PostForm, 302, "https://cdn.test:8443/b", false, "complete 200", true, false, false},
      {"303 elsewhere", Method::PostForm, 303, "https://cdn.test:8443/b", false, "complete 200", true, false, false},
      {"GET 307 elsewhere", Method::Get, 307, "https://cdn.test:8443/b", false, "complete 200", true, false, false},
      {"307 to a credential origin", Method::PostForm, 307, "https://cdn.test:8443/b", true, "complete 200", true,
       true, true},
  };
  for (const Case& c : cases) {
    log = {};
    make({completed(c.status, "", c.location), completed(200)});
    HttpRequest r = c.method == Method::PostForm
                        ? HttpRequest::postForm("http://game.test/a", {{"token", "t0k3n"}}, {{"Authorization", "Bearer t0k3n"}})
                        : HttpRequest::get("http://game.test/a");
    if (c.method == Method::Get) r.headers = {{"Authorization", "Bearer t0k3n"}};
    if (c.credentialCdn) r.credentialOrigins = {*parseOrigin("https://cdn.test:8443/")};
    Recorder rec;
    client->send(r, rec.callbacks());
    drain();
    // The last event is read next, and calling back() on an empty vector is undefined, so the test
    // stops here if nothing was reported.
    ASSERT_FALSE(rec.events.empty()) << c.name;
    EXPECT_EQ(rec.events.back(), c.wantEvent) << c.name;
    ASSERT_EQ(log.started.size(), c.followed ? 2u : 1u) << c.name;
    if (c.followed) {
      EXPECT_EQ(!log.started[1].headers.empty(), c.headersKept) << c.name;
      // The same token is in the header and in the form value, so one search string serves for the
      // body here and for the refusal message below.
      EXPECT_EQ(log.started[1].body.find("t0k3n") != std::string::npos, c.bodyKept) << c.name;
    } else {
      // The refusal names the server, not what would have been sent.
      EXPECT_NE(rec.message.find("https://cdn.test:8443"), std::string::npos) << c.name;
      EXPECT_EQ(rec.message.find("t0k3n"), std::string::npos) << c.name;
    }
  }
}

TEST_F(ClientFixture, TooManyRedirectsIsAnIoFailure) {
  make({completed(302, "", "http://game.test/1"), completed(302, "", "http://game.test/2"),
        completed(302, "", "http://game.test/3")},
       2);
  Recorder rec;
  client->send(HttpRequest::get("http://game.test/0"), rec.callbacks());
  drain();
  // With a limit of two, /1 and /2 are fetched and the redirect to /3 is not: three requests in
  // all. The redirect that goes over the limit does have its status reported before the failure.
  EXPECT_EQ(rec.events, (std::vector<std::string>{"status 302", "io"}));
  EXPECT_EQ(log.started.size(), 3u);
}

TEST_F(ClientFixture, CancelInTheStatusCallbackSuppressesTheRest) {
  make({completed(200)});
  std::vector<std::string> events;
  // The callback captures this variable before send has filled it. That works because no callback
  // runs inside send, so the handle is set by the time poll reports the status.
  TransferHandle handle;
  HttpCallbacks cb;
  cb.onStatus = [&](int) {
    events.push_back("status");
    handle.cancel();
  };
  cb.onComplete = [&](int, const std::string&) { events.push_back("complete"); };
  handle = client->send(HttpRequest::get("http://game.test/"), cb);
  drain();
  EXPECT_EQ(events, std::vector<std::string>{"status"});
}

TEST_F(ClientFixture, CancelAfterTheClientIsGoneIsHarmless) {
  make({});
  auto handle = client->send(HttpRequest::get("http://game.test/"), {});
  // The client goes first, with the transfer still unfinished, so both calls below have to work
  // without reaching into it.
  client.reset();
  handle.cancel();
  EXPECT_FALSE(handle.active());
}

TEST_F(ClientFixture, ExceptionsInCallbacksGoToTheSinkAndPollingGoesOn) {
  make({completed(200), completed(200)});
  std::vector<std::string> sunk;
  client->setErrorSink([&](const std::string& m) { sunk.push_back(m); });
  HttpCallbacks throwing;
  throwing.onStatus = [](int) { throw std::runtime_error("status boom"); };
  // An int is not a std::exception and has no text, hence "unknown exception" in the sink. That
  // both messages arrive also shows that a throwing status callback does not stop the completion
  // of the same transfer.
  throwing.onComplete = [](int, const std::string&) { throw 42; };
  Recorder second;
  client->send(HttpRequest::get("http://game.test/1"), throwing);
  client->send(HttpRequest::get("http://game.test/2"), second.callbacks());
  drain();
  EXPECT_EQ(sunk, (std::vector<std::string>{"status boom", "unknown exception"}));
  EXPECT_EQ(second.events, (std::vector<std::string>{"status 200", "complete 200"}));
}

TEST_F(ClientFixture, CallbacksMaySendFurtherRequests) {
  make({completed(200), completed(201)});
  Recorder inner;
  HttpCallbacks outer;
  // This send happens while poll is delivering the outer result, so the client must cope with its
  // set of transfers growing under it. The 201 tells the inner answer from the outer one.
  outer.onComplete = [&](int, const std::string&) {
    client->send(HttpRequest::get("http://game.test/inner"), inner.callbacks());
  };
  client->send(HttpRequest::get("http://game.test/outer"), outer);
  drain();
  EXPECT_EQ(inner.events, (std::vector<std::string>{"status 201", "complete 201"}));
}

}  // namespace
}  // namespace qf::net
