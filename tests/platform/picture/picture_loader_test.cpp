// The picture loader over a scripted transport: decoding, refusals, failures and dropped loads.
#include "platform/picture/picture_loader.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/image_codec.hpp"
#include "platform/net/scripted_transport.hpp"

namespace qf {
namespace {

using net::TransportResult;
using net::testing::ScriptedTransport;

// Encodes a real PNG filled with one ARGB colour, so the loader's decoder runs on valid data. The
// bytes go into a std::string because that is what a transport result carries as its body.
std::string pngBytes(int w, int h, std::uint32_t argb) {
  const Bytes png = encodePng(BitmapData(w, h, true, argb));
  return std::string(png.begin(), png.end());
}

// Leaves the outcome at its default, so only the status and the body decide whether the loader
// reports a picture.
TransportResult answer(int status, std::string body) {
  TransportResult r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

// The counterpart of answer(): the outcome tells of the failure, and no status or body is set.
TransportResult failure(TransportResult::Outcome outcome) {
  TransportResult r;
  r.outcome = outcome;
  r.message = "down";
  return r;
}

// The log is declared before the client, so it is destroyed after it and outlives the transport
// that was given it. Loaders are locals of the test bodies, so they end while the client still
// exists.
struct LoaderFixture : ::testing::Test {
  ScriptedTransport::Log log;
  std::unique_ptr<net::HttpClient> http;
  std::vector<std::string> events;

  // Replaces the client with one that plays the given answers in order. Both allowed origins are
  // fixed here, port included, which is why port 8081 or 444 counts as another origin in the
  // tests.
  void serve(std::deque<TransportResult> script) {
    net::HttpSettings s;
    s.allowedOrigins = {"http://127.0.0.1:8080/", "https://pictures.example/"};
    http = std::make_unique<net::HttpClient>(s, std::make_unique<ScriptedTransport>(log, std::move(script)));
  }
  // Records the tag and the decoded size, such as "a 3x2", so one list shows which load finished,
  // in what order and with which picture.
  PictureLoader::Loaded loaded(const std::string& tag) {
    return [this, tag](const BitmapDataPtr& p) {
      events.push_back(tag + " " + std::to_string(p->width()) + "x" + std::to_string(p->height()));
    };
  }
  PictureLoader::Failed failed(const std::string& tag) {
    return [this, tag](const std::string&) { events.push_back(tag + " failed"); };
  }
};

TEST_F(LoaderFixture, APictureOnAnAllowedHostArrivesDecodedThroughAPlainGet) {
  serve({answer(200, pngBytes(3, 2, 0xFF00FF00))});
  PictureLoader loader;
  ASSERT_TRUE(loader.load(*http, "https://pictures.example/42/picture", loaded("a"), failed("a")));
  // A load only starts here; the callback runs from poll(), so the loader stays busy until then.
  EXPECT_TRUE(loader.loading());
  http->poll();
  EXPECT_EQ(events, std::vector<std::string>{"a 3x2"});
  ASSERT_TRUE(loader.picture());
  EXPECT_EQ(loader.picture()->getPixel32(1, 1), 0xFF00FF00u);
  EXPECT_FALSE(loader.loading());
  ASSERT_EQ(log.started.size(), 1u);
  EXPECT_EQ(log.started[0].method, net::Method::Get);
  EXPECT_EQ(log.started[0].url, "https://pictures.example/42/picture");
  EXPECT_TRUE(log.started[0].headers.empty());
}

// A refused address makes load() return false at once. Neither callback runs, and nothing is
// started or left pending, so callers must check the result instead of waiting for a failure
// callback.
TEST_F(LoaderFixture, AnAddressOffTheAllowedOriginsSendsNothing) {
  serve({});
  PictureLoader loader;
  for (const char* url : {"https://evil.example/42/picture", "http://127.0.0.1:8081/x.png",
                          "https://pictures.example:444/42/picture", "file:///etc/passwd", ""}) {
    EXPECT_FALSE(loader.load(*http, url, loaded("a"), failed("a"))) << url;
  }
  http->poll();
  EXPECT_TRUE(log.started.empty());
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(http->pending(), 0u);
}

TEST_F(LoaderFixture, AnAnswerThatIsNoPictureFailsAndLeavesNoPicture) {
  struct Case {
    const char* name;
    TransportResult result;
  };
  // Each case is accepted by load() and fails later. The 404 carries a valid PNG, so the status
  // must be checked as well as the bytes; the truncated case keeps only the first 30 bytes of one.
  const std::vector<Case> cases = {
      {"not found", answer(404, pngBytes(2, 2, 0xFFFFFFFF))},
      {"server error", answer(500, "")},
      {"not an image", answer(200, "<html>hello</html>")},
      {"truncated png", answer(200, pngBytes(4, 4, 0xFF000000).substr(0, 30))},
      {"unreachable", failure(TransportResult::Outcome::IoFailure)},
      {"tls", failure(TransportResult::Outcome::SecurityFailure)},
  };
  for (const Case& c : cases) {
    events.clear();
    // Events, log, client and loader are all renewed per case, so no earlier result can satisfy a
    // later expectation.
    log = {};
    serve({c.result});
    PictureLoader loader;
    ASSERT_TRUE(loader.load(*http, "http://127.0.0.1:8080/p.png", loaded("a"), failed("a")));
    http->poll();
    EXPECT_EQ(events, std::vector<std::string>{"a failed"}) << c.name;
    EXPECT_FALSE(loader.picture()) << c.name;
  }
}

TEST_F(LoaderFixture, ANewLoadDropsTheOneInFlightSoTheOldPictureNeverLands) {
  serve({answer(200, pngBytes(5, 5, 0xFF0000FF)), answer(200, pngBytes(1, 1, 0xFFFF0000))});
  PictureLoader loader;
  loader.load(*http, "http://127.0.0.1:8080/old.png", loaded("old"), failed("old"));
  loader.load(*http, "http://127.0.0.1:8080/new.png", loaded("new"), failed("new"));
  http->poll();
  // The second poll gives the dropped load a chance to deliver; it must add no event. The one
  // cancelled entry is the old request.
  http->poll();
  EXPECT_EQ(events, std::vector<std::string>{"new 5x5"});  // the first scripted answer is the new one's
  EXPECT_EQ(log.cancelled.size(), 1u);
  EXPECT_EQ(loader.url(), "http://127.0.0.1:8080/new.png");
}

TEST_F(LoaderFixture, UnloadAndTheLoadersEndDropTheLoadInFlight) {
  serve({answer(200, pngBytes(2, 2, 0xFF000000)), answer(200, pngBytes(2, 2, 0xFF000000))});
  PictureLoader kept;
  kept.load(*http, "http://127.0.0.1:8080/a.png", loaded("kept"), failed("kept"));
  kept.unload();
  {
    // The inner scope ends this loader while its request is in flight. Its destructor must cancel,
    // or the poll below would call back into a destroyed object. With the unload above, that makes
    // two cancellations.
    PictureLoader gone;
    gone.load(*http, "http://127.0.0.1:8080/b.png", loaded("gone"), failed("gone"));
  }
  http->poll();
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(log.cancelled.size(), 2u);
  EXPECT_TRUE(kept.url().empty());
}

TEST_F(LoaderFixture, ACallbackMayStartTheNextLoadOfItsOwnLoader) {
  serve({answer(200, pngBytes(2, 2, 0xFF000000)), answer(200, pngBytes(3, 3, 0xFF000000))});
  PictureLoader loader;
  // The inner load starts while the loader is still delivering the outer one. If the loader
  // cleared its in-flight state after calling back, it would wipe out the new request and "b 3x3"
  // would never arrive.
  loader.load(*http, "http://127.0.0.1:8080/a.png", [&](const BitmapDataPtr&) {
    events.push_back("a");
    loader.load(*http, "http://127.0.0.1:8080/b.png", loaded("b"));
  });
  http->poll();
  http->poll();
  EXPECT_EQ(events, (std::vector<std::string>{"a", "b 3x3"}));
  ASSERT_TRUE(loader.picture());
  EXPECT_EQ(loader.picture()->width(), 3);
}

}  // namespace
}  // namespace qf
