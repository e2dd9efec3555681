/*
 * Plays the devserver's test clip through VideoUtils on a small stage and checks the pixels drawn,
 * the statuses reported and the number of downloads. Playback time comes from a fake clock that
 * moves when a test calls frame(), while the downloads themselves take real time, so tests wait
 * for them or step frames while they arrive. A picture is recognised by the colour near its top
 * edge, which changes from one frame of the clip to the next. The display, the statuses and the
 * collected errors are fixture members that the helpers share.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/stage.hpp"
#include "platform/media/generators.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameThread.hpp"
#include "shell/VideoUtils.hpp"
#include "shell_net_fixture.hpp"

namespace qf {
namespace {

using Status = VideoStream::Status;

constexpr int kClipW = 64, kClipH = 48;  // the devserver's test clip
constexpr int kAtX = 30, kAtY = 20;      // where the video sits on the stage

// Compares blue, green and red one by one and ignores alpha. Each may differ by up to 40, since
// video coding shifts colours: a red of 200 passes for 240, but 199 does not.
bool near(std::uint32_t argb, std::uint32_t rgb) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((argb >> shift) & 0xFF) - static_cast<int>((rgb >> shift) & 0xFF)) > 40)
      return false;
  return true;
}

class VideoUtilsTest : public test::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    GLOBAL::setClock(clock);
    useServer(server);
    // Collects errors that nobody handled, so a test can assert that a failed video raised none.
    // The sink belongs to the current HTTP client and would be lost if a test installed another
    // one.
    GameContext::current().http().setErrorSink([this](const std::string& m) { uncaught.push_back(m); });
    GLOBAL::_layerTop() = std::make_shared<Sprite>();
    video->setPosition(kAtX, kAtY);
    stage->addChild(video);
  }

  std::string clipUrl(const std::string& name = "testclip.mkv") {
    return server.baseUrl() + "assets/video/" + name;
  }

  void watch(const VideoStreamPtr& s) {
    // Call this before the first frame(), or the Started status may be missed.
    s->addStatusListener([this](Status st) { statuses.push_back(st); });
  }

  // One frame: replies, the frame event (the stream decodes its step), posted reports.
  void frame() {
    // The order matters. The clock moves first so that the stream sees one frame's time gone by,
    // replies come before the frame event so that their bytes can be decoded in it, and posted
    // reports run last so that they arrive within the same step.
    clock->advance(40);
    GameContext::current().http().poll();
    stage->enterFrame();
    GameThread::runPending();
  }
  void waitForDownload(const VideoStreamPtr& s) {
    // No frame() is called while waiting, so playback begins at the test's own first step. A
    // failed assertion here leaves just this helper, and the test carries on.
    ASSERT_TRUE(pollUntil([&] { return !s->downloading(); }));
  }
  // The stage pixel at a point of the video, after rendering the tree.
  std::uint32_t pixelAt(int x, int y) { return renderStage(*stage).getPixel32(kAtX + x, kAtY + y); }

  void expectEmpty() {
    EXPECT_FALSE(video->shownFrame());
    // Looks at (32, 5) near the top and (5, 43) near the bottom left. Alpha is masked off because
    // the stage colour is compared as plain RGB.
    for (auto [x, y] : {std::pair{kClipW / 2, 5}, {5, kClipH - 5}})
      EXPECT_EQ(pixelAt(x, y) & 0xFFFFFF, stage->color()) << "nothing is drawn at " << x << "," << y;
  }

  test::DevServer server;
  std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(5000);
  StagePtr stage = std::make_shared<Stage>(160, 120);
  VideoPtr video = std::make_shared<Video>(kClipW, kClipH);
  std::vector<Status> statuses;
  std::vector<std::string> uncaught;
};

TEST_F(VideoUtilsTest, ShowsTheDecodedFramesOfAClipFromTheContentServer) {
  // The download starts with this call, and the stream is attached to the display at once, but
  // nothing is drawn until a frame has been decoded.
  VideoStreamPtr s = VideoUtils::getVideoStream(video, clipUrl());
  watch(s);
  EXPECT_EQ(video->stream(), s) << "attached to the display";
  EXPECT_DOUBLE_EQ(s->bufferTime(), 0);
  EXPECT_EQ(VideoUtils::lastStream(), s);
  EXPECT_EQ(VideoUtils::lastUrl(), clipUrl());
  expectEmpty();

  waitForDownload(s);
  frame();
  ASSERT_EQ(statuses, std::vector{Status::Started});
  EXPECT_EQ(s->videoWidth(), kClipW);
  EXPECT_EQ(s->videoHeight(), kClipH);
  EXPECT_TRUE(near(pixelAt(kClipW / 2, 5), media::testClipColour(0))) << std::hex << pixelAt(kClipW / 2, 5);
  // The picture is black near its lower edge, so checking both points shows that it fills the
  // display the right way up.
  EXPECT_TRUE(near(pixelAt(kClipW / 2, kClipH - 5), 0x000000)) << std::hex << pixelAt(kClipW / 2, kClipH - 5);

  frame();
  EXPECT_TRUE(near(pixelAt(kClipW / 2, 5), media::testClipColour(1)))
      << "the next frame a frame's time later";

  // The clip has ten frames, 0 to 9, and two have been shown already. The bound of 20 merely ends
  // the loop if Stopped never comes.
  for (int f = 0; f < 20 && statuses.back() != Status::Stopped; ++f) frame();
  EXPECT_EQ(statuses.back(), Status::Stopped);
  EXPECT_TRUE(near(pixelAt(kClipW / 2, 5), media::testClipColour(9))) << "the last frame stays";
}

TEST_F(VideoUtilsTest, ScalesTheFrameToTheDisplaySize) {
  auto big = std::make_shared<Video>(kClipW * 2, kClipH * 2);
  stage->addChild(big);
  VideoStreamPtr s = VideoUtils::getVideoStream(big, clipUrl());
  waitForDownload(s);
  frame();
  const BitmapData& f = renderStage(*stage);
  // The display is 128 by 96 for a clip of 64 by 48. The points (124, 24) and (124, 92) both lie
  // outside the clip's own size, so they show its colours only if the frame was scaled up.
  EXPECT_TRUE(near(f.getPixel32(kClipW * 2 - 4, kClipH / 2), media::testClipColour(0)));
  EXPECT_TRUE(near(f.getPixel32(kClipW * 2 - 4, kClipH * 2 - 4), 0x000000));
}

TEST_F(VideoUtilsTest, ALoopingVideoStartsAgainWithoutDownloadingAgain) {
  VideoStreamPtr s = VideoUtils::getVideoStream(video, clipUrl());
  watch(s);
  VideoUtils::loopStream(s);
  waitForDownload(s);
  int starts = 0;
  // Two runs of ten frames fit well within 40 steps, and the loop leaves at the second Started,
  // while the first picture of the new run is still showing.
  for (int f = 0; f < 40 && starts < 2; ++f) {
    frame();
    starts = static_cast<int>(std::count(statuses.begin(), statuses.end(), Status::Started));
  }
  ASSERT_EQ(starts, 2) << "ended, then played again";
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), Status::Stopped), 1);
  EXPECT_TRUE(near(pixelAt(kClipW / 2, 5), media::testClipColour(0))) << "from its first frame";
  // Looping replays the bytes already received, so neither the stream's count nor the server's
  // goes up.
  EXPECT_EQ(s->downloads(), 1);
  EXPECT_EQ(requestsTo(server, "testclip.mkv").size(), 1u);
}

TEST_F(VideoUtilsTest, AnEmptyBufferWhileTheFileArrivesSlowlyPlaysTheAddressAgain) {
  // Pieces far enough apart that the stream sees each length on its own: 700 bytes do not
  // start it, 1400 start it and run out.
  server.inject("assets/video/testclip.mkv", {.count = 1, .throttleBytes = 700, .throttleMs = 700});
  // With a count of 1 just the first request is slowed. The second download comes at full speed
  // and can play to its end.
  VideoStreamPtr s = VideoUtils::getVideoStream(video, clipUrl());
  watch(s);
  bool startedWhileDownloading = false;
  // This listener runs after the one added by watch, which has already stored the status, so a
  // size of 1 means the very first event. downloading() has to be read now, as it may have changed
  // by the time the test looks.
  s->addStatusListener([&](Status st) {
    if (st == Status::Started && statuses.size() == 1) startedWhileDownloading = s->downloading();
  });
  VideoUtils::loopStream(s);
  // Frames run faster than the file comes in: playback starts with the first pieces and
  // then waits for the next frame's bytes.
  auto saw = [&](Status st) { return std::find(statuses.begin(), statuses.end(), st) != statuses.end(); };
  // The comma expression steps one frame and then looks for the status, so frames keep running
  // while the file trickles in. The longer limit leaves room for the slowed download.
  ASSERT_TRUE(pollUntil([&] { return frame(), saw(Status::BufferEmpty); }, 10000));
  ASSERT_FALSE(statuses.empty());
  EXPECT_EQ(statuses[0], Status::Started);
  EXPECT_TRUE(startedWhileDownloading) << "the first frame came before the whole file";
  EXPECT_EQ(s->downloads(), 2) << "the empty buffer played the address again";

  const auto emptied = statuses.size();
  ASSERT_TRUE(pollUntil([&] {
    frame();
    // Counts just the starts after the buffer ran empty. Two are needed: the second download
    // beginning to play, and its loop after reaching the end.
    return std::count(statuses.begin() + static_cast<std::ptrdiff_t>(emptied), statuses.end(), Status::Started) >= 2;
  }));
  EXPECT_TRUE(saw(Status::Stopped)) << "the second download played to its end and looped";
  EXPECT_EQ(s->downloads(), 2);
  EXPECT_EQ(requestsTo(server, "testclip.mkv").size(), 2u);
  EXPECT_TRUE(near(pixelAt(kClipW / 2, 5), media::testClipColour(0)));
}

TEST_F(VideoUtilsTest, AFileArrivingInPiecesStartsWithTheFirstPieceAndStopsOnlyAfterTheLast) {
  for (int piece : {1000, 1200}) {
    SCOPED_TRACE(std::to_string(piece) + " bytes at a time");
    // The statuses are shared by both passes, and entries left from the first would satisfy the
    // wait below at once.
    statuses.clear();
    server.inject("assets/video/testclip.mkv", {.count = 1, .throttleBytes = piece, .throttleMs = 300});
    VideoStreamPtr s = VideoUtils::getVideoStream(video, clipUrl());
    bool startedWhileDownloading = false, stoppedWhileDownloading = false;
    s->addStatusListener([&](Status st) {
      statuses.push_back(st);
      if (st == Status::Started) startedWhileDownloading = s->downloading();
      if (st == Status::Stopped) stoppedWhileDownloading = s->downloading();
    });
    // Each picture's top colour, one entry per new picture (neighbouring frames differ).
    std::vector<std::uint32_t> shown;
    ASSERT_TRUE(pollUntil(
        [&] {
          frame();
          // Reads the decoded frame itself, without rendering the stage. A picture held while
          // bytes are awaited is stored once, so exactly ten entries in the right order show that
          // no frame was skipped and that playback did not start over.
          if (ConstBitmapDataPtr f = s->frame()) {
            std::uint32_t c = f->getPixel32(kClipW / 2, 5) & 0xFFFFFF;
            if (shown.empty() || shown.back() != c) shown.push_back(c);
          }
          return !statuses.empty() && statuses.back() == Status::Stopped;
        },
        10000));
    EXPECT_TRUE(startedWhileDownloading) << "the first piece holds the first frames";
    // Running out of received bytes must not be taken for the end of the clip. Stopped may come
    // only when the whole file is in.
    EXPECT_FALSE(stoppedWhileDownloading);
    ASSERT_EQ(shown.size(), 10u) << "every frame of the clip, once";
    for (std::size_t i = 0; i < shown.size(); ++i)
      EXPECT_TRUE(near(shown[i], media::testClipColour(static_cast<int>(i))))
          << "frame " << i << ": " << std::hex << shown[i];
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), Status::Started), 1);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), Status::Failed), 0);
    // The listener refers to variables of this loop pass, so the stream is closed before they go
    // out of scope.
    s->close();
  }
}

TEST_F(VideoUtilsTest, WithoutAnAddressNothingPlaysAndTheLastAddressStays) {
  VideoStreamPtr first = VideoUtils::getVideoStream(video, clipUrl());
  auto other = std::make_shared<Video>();
  // Without an address the stream is still attached and becomes the last stream, but no download
  // starts and the last address is left alone.
  VideoStreamPtr bare = VideoUtils::getVideoStream(other);
  EXPECT_EQ(other->stream(), bare);
  EXPECT_EQ(VideoUtils::lastStream(), bare);
  EXPECT_EQ(VideoUtils::lastUrl(), clipUrl());
  EXPECT_FALSE(bare->downloading());
  EXPECT_EQ(bare->downloads(), 0);
  drain();
  EXPECT_EQ(requestsTo(server, "testclip.mkv").size(), 1u);

  bare.reset();
  EXPECT_NE(VideoUtils::lastStream(), nullptr) << "the display still holds it";
  // `other` was never put on the stage, so this releases the display and with it the last owner of
  // the stream. VideoUtils merely observes the stream and then returns null.
  other.reset();
  EXPECT_EQ(VideoUtils::lastStream(), nullptr) << "the remembered stream does not keep a dropped one alive";
}

TEST_F(VideoUtilsTest, AFailedVideoLeavesTheDisplayEmptyAndReportsNothing) {
  // The bad body is served once and is used up by the "not a video" case, the one case that asks
  // for this file.
  server.inject("assets/video/testclip.mkv", {.garbage = true, .count = 1});
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"not found", clipUrl("missing.mkv")},
      {"not a video", clipUrl()},
      {"another host", "http://127.0.0.2:9/x.mkv"},
      {"not an address", "nonsense"},
  };
  for (const auto& [name, url] : cases) {
    auto v = std::make_shared<Video>(kClipW, kClipH);
    stage->removeChildren();
    stage->addChild(v);
    // expectEmpty looks at the member `video`, so it has to point to the display of this case.
    video = v;
    statuses.clear();
    VideoStreamPtr s = VideoUtils::getVideoStream(v, url);
    watch(s);
    // Looping plays an address again when the buffer runs empty, and it must not do the same after
    // a failure. The five frames below give a retry time to show itself.
    VideoUtils::loopStream(s);
    waitForDownload(s);
    for (int f = 0; f < 5; ++f) frame();
    expectEmpty();
    EXPECT_EQ(s->downloads(), 1) << name << ": a failure is not retried";
  }
  // The message is evaluated only if the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(uncaught.empty()) << uncaught.front();
  EXPECT_EQ(GLOBAL::_layerTop()->numChildren(), 0) << "no box was shown";
  EXPECT_FALSE(GLOBAL::_halt());
  EXPECT_TRUE(requestsTo(server, "recorddebugdata").empty()) << "nothing is logged";
}

TEST_F(VideoUtilsTest, PlayingAgainDropsTheEarlierDownload) {
  server.inject("assets/video/testclip.mkv", {.latencyMs = 300, .count = 1});
  VideoStreamPtr s = VideoUtils::getVideoStream(video, clipUrl());
  watch(s);
  // The first request is held back 300 ms and is still open here. Its late reply must be ignored,
  // or a second Started would follow.
  s->play(clipUrl());
  waitForDownload(s);
  frame();
  EXPECT_EQ(statuses, std::vector{Status::Started}) << "one playback, from the second request";
  EXPECT_TRUE(near(pixelAt(kClipW / 2, 5), media::testClipColour(0)));
  s->close();
  // An open stream would move on to the colour of frame 1 in these two steps.
  frame();
  frame();
  EXPECT_TRUE(near(pixelAt(kClipW / 2, 5), media::testClipColour(0)))
      << "closed: the last frame stays, no further frames";
}

}  // namespace
}  // namespace qf
