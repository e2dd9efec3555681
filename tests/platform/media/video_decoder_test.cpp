/*
 * Feeds VideoDecoder generated clips and small text manifests, and checks the pictures and status
 * reports that come out. Time is simulated: the decoder advances only when update is called with a
 * later time, and its reports wait in a test queue until that is run, so results do not depend on
 * the speed of the machine. One group uses a fixture with a ten-frame clip, another replays a clip
 * cut at many offsets and compares the outcome with uncut playback. The last group watches a
 * loopback port and a local file to show that a manifest makes the decoder touch neither.
 */
#include "platform/media/video_decoder.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

#include "platform/core/random.hpp"

#include "platform/media/generators.hpp"
#include "platform/media/post_queue.hpp"
#include "support/support.hpp"

namespace qf::media {
namespace {

constexpr int kFrameMs = 40;  // 25 frames a second
// Not a multiple of the codec's blocks, and large enough that half the file holds
// more than the container probe reads.
constexpr int kWidth = 250, kHeight = 150;

// Compares blue, green and red one by one, since lossy coding shifts colours a little, but wants
// alpha to be exactly 0xFF. With the default tolerance, 0xFF102030 is near 0x10204C (blue differs
// by 28) and not near 0x10204D (29). The top byte of rgb is ignored.
bool near(std::uint32_t argb, std::uint32_t rgb, int tolerance = 28) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((argb >> shift) & 0xFF) - static_cast<int>((rgb >> shift) & 0xFF)) >
        tolerance)
      return false;
  return (argb >> 24) == 0xFF;
}

std::string hex(std::uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08X", v);
  return buf;
}

class VideoDecoderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clip = generateTestClip(kWidth, kHeight, 10);
    ASSERT_FALSE(clip.empty()) << "no usable video encoder";
  }

  // Steps the game clock one frame's time and delivers the posted reports.
  void step() {
    // The clock moves last, so after a step `now` is already the time at which the next frame is
    // due: the first step shows frame 0 at 1000 and leaves 1040.
    video.update(now);
    queue.run();
    now += kFrameMs;
  }

  void expectFrame(int i) {
    ConstBitmapDataPtr f = video.frame();
    // A fatal assertion in a helper leaves only the helper, so the calling test goes on after it.
    ASSERT_TRUE(f);
    // The upper half carries the frame's colour and the lower half is black. The inner samples
    // stay 8 pixels away from the border at row 75 (rows 67 and 83), where compression blurs the
    // two. The samples in the last column and row cover the edge that does not fill a whole block.
    for (auto [x, y] : {std::pair{0, 0}, {kWidth - 1, 0}, {kWidth / 2, kHeight / 2 - 8}})
      EXPECT_TRUE(near(f->getPixel32(x, y), testClipColour(i)))
          << "frame " << i << " at " << x << "," << y << ": " << hex(f->getPixel32(x, y));
    for (auto [x, y] : {std::pair{0, kHeight / 2 + 8}, {kWidth - 1, kHeight - 1}})
      EXPECT_TRUE(near(f->getPixel32(x, y), 0x000000))
          << "frame " << i << " bottom: " << hex(f->getPixel32(x, y));
  }

  // The list and the queue come before the decoder because its callback writes to the one and its
  // poster belongs to the other. Reverse destruction then removes the decoder first.
  std::vector<VideoStatus> statuses;
  test::PostQueue queue;
  VideoDecoder video{queue.poster(), [this](VideoStatus s, const std::string&) { statuses.push_back(s); }};
  std::vector<std::uint8_t> clip;
  // Starting away from zero means that playback has to be timed from the update that shows the
  // first frame, not from the clock's origin.
  std::int64_t now = 1000;
};

TEST_F(VideoDecoderTest, PlaysEveryFrameOnTimeThenStops) {
  video.appendData(clip);
  video.endOfData();
  video.update(now);
  EXPECT_TRUE(statuses.empty()) << "reports are posted, not delivered inside update";
  queue.run();
  ASSERT_EQ(statuses, std::vector{VideoStatus::Started});
  EXPECT_EQ(video.width(), kWidth);
  EXPECT_EQ(video.height(), kHeight);
  EXPECT_FALSE(video.frame()->transparent());
  expectFrame(0);

  // One millisecond short of the frame time, so the count must stay at the first frame.
  video.update(now + kFrameMs - 1);  // not yet due
  EXPECT_EQ(video.framesShown(), 1u);
  for (int i = 1; i < 10; ++i) {
    now += kFrameMs;
    video.update(now);
    queue.run();
    EXPECT_EQ(video.framesShown(), static_cast<std::uint64_t>(i + 1));
    expectFrame(i);
  }
  // Frame 9 appears at 1000 + 9 * 40 = 1360 and is due to stay until 1400, so Stopped may come
  // only with the next update.
  EXPECT_EQ(statuses.size(), 1u) << "the last frame still has its time to show";
  now += kFrameMs;
  video.update(now);
  queue.run();
  EXPECT_EQ(statuses, (std::vector{VideoStatus::Started, VideoStatus::Stopped}));
  EXPECT_TRUE(video.stopped());
}

TEST_F(VideoDecoderTest, LateUpdateSkipsToTheFrameDue) {
  video.appendData(clip);
  video.endOfData();
  step();
  // The step showed frame 0 at 1000 and left the clock at 1040, so this update is at 1160. That is
  // 160 ms into the clip, where frame 4 is due. The count goes from 1 to 2 because it counts
  // pictures shown, not positions passed.
  video.update(now + 3 * kFrameMs);  // frames 1..3 due: only 3 is shown
  EXPECT_EQ(video.framesShown(), 2u);
  expectFrame(4);
}

TEST_F(VideoDecoderTest, WaitsForTheSecondHalfOfTheDownload) {
  std::size_t half = clip.size() / 2;
  ASSERT_GT(half, 4096u);
  video.appendData(std::span(clip).first(half));
  // Ends as soon as a second status arrives. The limit of 30 steps turns a decoder that never
  // reports into a failed assertion instead of a hang.
  for (int i = 0; i < 30 && statuses.size() < 2; ++i) step();
  ASSERT_EQ(statuses, (std::vector{VideoStatus::Started, VideoStatus::BufferEmpty}));
  std::uint64_t shown = video.framesShown();
  EXPECT_GT(shown, 0u);
  EXPECT_LT(shown, 10u);

  // These steps also move the clock on by 200 ms, which is five frames' worth of waiting. Unlike a
  // late update with data at hand, this time must not be made up later by skipping.
  for (int i = 0; i < 5; ++i) step();  // still waiting: nothing new, reported once
  EXPECT_EQ(video.framesShown(), shown);
  EXPECT_EQ(statuses.size(), 2u);

  video.appendData(std::span(clip).subspan(half));
  video.endOfData();
  step();
  EXPECT_EQ(video.framesShown(), shown + 1) << "playback resumes where it waited, without skipping";
  // Frames are numbered from 0, so the count before the resume is also the index of the next
  // frame: after 4 pictures (0 to 3) comes frame 4.
  expectFrame(static_cast<int>(shown));
  for (int i = 0; i < 20 && !video.stopped(); ++i) step();
  // A total of ten proves that no frame was dropped on either side of the wait.
  EXPECT_EQ(video.framesShown(), 10u);
  expectFrame(9);
  EXPECT_EQ(statuses.back(), VideoStatus::Stopped);
}

TEST_F(VideoDecoderTest, ABufferStillFillingBeforeTheFirstFrameIsNotReportedEmpty) {
  video.appendData(std::span(clip).first(64));  // not even the whole header
  for (int i = 0; i < 5; ++i) step();
  EXPECT_TRUE(statuses.empty());
  EXPECT_EQ(video.framesShown(), 0u);
  video.appendData(std::span(clip).subspan(64));
  video.endOfData();
  step();
  // Comparing the whole list also shows that no BufferEmpty slipped in: that status is for a
  // playback that has begun and then runs dry.
  EXPECT_EQ(statuses, std::vector{VideoStatus::Started});
}

TEST_F(VideoDecoderTest, RestartPlaysFromTheFirstFrameWithoutNewData) {
  video.appendData(clip);
  video.endOfData();
  for (int i = 0; i < 20 && !video.stopped(); ++i) step();
  ASSERT_TRUE(video.stopped());
  std::size_t received = video.bytesReceived();
  video.restart();
  // Restarting alone does not show a picture here; the step's update brings up frame 0 and its
  // queue run delivers the second Started.
  step();
  expectFrame(0);
  // An unchanged byte count shows that the replay came from the bytes already held.
  EXPECT_EQ(video.bytesReceived(), received);
  EXPECT_EQ(statuses.back(), VideoStatus::Started);
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), VideoStatus::Started), 2);
}

TEST_F(VideoDecoderTest, UnplayableDataFailsAndLeavesTheDisplayEmpty) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"garbage", std::vector<std::uint8_t>(4000, 0xA7)},
      {"nothing", {}},
      {"only the first bytes", std::vector<std::uint8_t>(clip.begin(), clip.begin() + 40)},
  };
  for (auto& c : cases) {
    std::vector<VideoStatus> got;
    // This decoder shares the fixture's queue, but the fixture's own decoder is never updated in
    // this test. The list is declared first so that it outlives the callback that refers to it.
    VideoDecoder v(queue.poster(), [&](VideoStatus s, const std::string&) { got.push_back(s); });
    v.appendData(c.bytes);
    v.endOfData();
    for (int i = 0; i < 3; ++i) {
      v.update(i * kFrameMs);
      queue.run();
    }
    // Three updates must give one single report: the failure is not repeated, and no Started comes
    // before it.
    EXPECT_EQ(got, std::vector{VideoStatus::Failed}) << c.what;
    EXPECT_TRUE(v.failed()) << c.what;
    EXPECT_FALSE(v.frame()) << c.what;
  }
}

TEST_F(VideoDecoderTest, DestroyedWhileWaitingForData) {
  // Lives outside the block, so a report that came after the decoder's end would still write to a
  // valid variable and be noticed.
  bool reported = false;
  {
    VideoDecoder v(queue.poster(), [&](VideoStatus, const std::string&) { reported = true; });
    v.appendData(std::span(clip).first(clip.size() / 3));
    // The queue is not run between these updates and the end of the block, so whatever they posted
    // is still pending when the decoder is destroyed. A destructor that waited for the other two
    // thirds of the clip would hang here.
    v.update(0);
    v.update(kFrameMs);
  }
  queue.run();
  EXPECT_FALSE(reported) << "reports of a closed stream are dropped";
}

// Plays a clip that arrives in pieces, one frame's time per update: `cuts` are the byte
// offsets where one piece ends and the next begins. After each piece the stream is given
// more updates than the clip has frames, so a demuxer that took the bytes so far for the
// whole file would play to its end and stop there.
struct SplitPlayback {
  std::vector<std::uint32_t> frames;  // the top-left colour of each new picture
  std::vector<VideoStatus> statuses;
  bool endedEarly = false;              // stopped or failed before the transfer ended
  std::size_t shownFromFirstPiece = 0;  // pictures shown before the second piece came
};

// The cuts must ascend and not exceed the clip's size, or `cut - at` would wrap around. They are
// taken by value because the clip's end is added as the last cut. With {1000, 1200} the pieces are
// 0 to 1000, 1000 to 1200 and 1200 to the end; with no cuts the clip goes in as one piece.
SplitPlayback playInPieces(const std::vector<std::uint8_t>& clip, std::vector<std::size_t> cuts) {
  SplitPlayback out;
  test::PostQueue queue;
  VideoDecoder v(queue.poster(), [&](VideoStatus s, const std::string&) { out.statuses.push_back(s); });
  std::int64_t now = 0;
  auto step = [&] {
    v.update(now);
    queue.run();
    now += kFrameMs;
    // A colour is stored only when the decoder has shown more pictures than were recorded, so
    // waiting steps add nothing. This relies on a step showing at most one new picture: a jump of
    // two would leave the list behind and store the same picture again on the next step.
    if (v.frame() && out.frames.size() < v.framesShown()) out.frames.push_back(v.frame()->getPixel32(0, 0));
  };
  cuts.push_back(clip.size());
  std::size_t at = 0;
  for (std::size_t cut : cuts) {
    v.appendData(std::span(clip).subspan(at, cut - at));
    at = cut;
    for (int i = 0; i < 15; ++i) step();
    // Looked at before the end of the data is announced, and kept once true, so that stopping
    // after any piece counts, not just after the last.
    out.endedEarly = out.endedEarly || v.stopped() || v.failed();
    // Holds only for the first piece, as the cuts ascend strictly.
    if (at == cuts.front()) out.shownFromFirstPiece = out.frames.size();
  }
  v.endOfData();
  for (int i = 0; i < 30 && !v.stopped() && !v.failed(); ++i) step();
  return out;
}

TEST(VideoInPieces, AnySplitPlaysTheWholeClipAndStopsOnlyAfterTheTransferEnds) {
  // The content server's clip (the devserver makes it with these arguments).
  const auto clip = generateTestClip(64, 48, 10, 25);
  ASSERT_FALSE(clip.empty()) << "no usable video encoder";
  const std::size_t n = clip.size();

  // The uncut run is checked against the known colours first, so the split runs below have a
  // proven frame count to match.
  const SplitPlayback whole = playInPieces(clip, {});
  ASSERT_EQ(whole.frames.size(), 10u);
  for (int i = 0; i < 10; ++i)
    EXPECT_TRUE(near(whole.frames[i], testClipColour(i))) << "frame " << i << ": " << hex(whole.frames[i]);
  EXPECT_EQ(whole.statuses,
            (std::vector{VideoStatus::Started, VideoStatus::BufferEmpty, VideoStatus::Stopped}))
      << "all of it shown, then waiting for the transfer's end";

  struct Case {
    std::string what;
    std::vector<std::size_t> cuts;
    // Left false, it makes no claim: a small or random first piece may start playback or not.
    bool startsOnFirstPiece = false;  // it holds the header and the first frames
  };
  std::vector<Case> cases = {
      {"1", {1}},
      {"100", {100}},
      {"1000", {1000}, true},
      {"1200", {1200}, true},
      {"half", {n / 2}, true},
      {"2048", {2048}, true},
      {"all but one", {n - 1}, true},
      {"1000, 1200", {1000, 1200}, true},
      {"every 37 bytes", {}},
  };
  // Fills the entry just above, which was listed with no cuts, and so has to run before the random
  // cases are appended. The offsets are 37, 74, 111 and so on, all below the clip's size.
  for (std::size_t at = 37; at < n; at += 37) cases.back().cuts.push_back(at);
  Random random(31);
  for (int i = 0; i < 6; ++i) {
    std::vector<std::size_t> cuts;
    // Both the first offset and every stride are at least 1 and the loop ends before n, so no
    // piece is empty.
    for (auto at = static_cast<std::size_t>(random.range(1, 400)); at < n;
         at += static_cast<std::size_t>(random.range(1, 900)))
      cuts.push_back(at);
    std::string what = "random";
    // The offsets go into the name, so a failing random split can be copied into the fixed list.
    for (std::size_t c : cuts) what += " " + std::to_string(c);
    cases.push_back({what, cuts});
  }

  for (const Case& c : cases) {
    SCOPED_TRACE("cut at " + c.what + " of " + std::to_string(n));
    SplitPlayback got = playInPieces(clip, c.cuts);
    EXPECT_FALSE(got.endedEarly);
    if (c.startsOnFirstPiece) EXPECT_GT(got.shownFromFirstPiece, 0u) << "playback starts with the first data";
    ASSERT_EQ(got.frames.size(), whole.frames.size());
    for (std::size_t i = 0; i < got.frames.size(); ++i)
      EXPECT_TRUE(near(got.frames[i], testClipColour(static_cast<int>(i))))
          << "frame " << i << ": " << hex(got.frames[i]);
    ASSERT_FALSE(got.statuses.empty());
    // How often BufferEmpty appears depends on where the cuts fall, so it is left unchecked. Fixed
    // for every split are the first report, the last one, a single Stopped and no Failed.
    EXPECT_EQ(got.statuses.front(), VideoStatus::Started);
    EXPECT_EQ(got.statuses.back(), VideoStatus::Stopped);
    EXPECT_EQ(std::count(got.statuses.begin(), got.statuses.end(), VideoStatus::Stopped), 1);
    EXPECT_EQ(std::count(got.statuses.begin(), got.statuses.end(), VideoStatus::Failed), 0);
  }
}

TEST(TestClip, SizesAreRoundedToEvenAndBadArgumentsGiveNothing) {
  test::PostQueue queue;
  // Passing no handler means that reports have nowhere to go; the picture is available right after
  // update, without the queue being run.
  VideoDecoder v(queue.poster(), {});
  auto clip = generateTestClip(7, 5, 1);
  ASSERT_FALSE(clip.empty());
  v.appendData(clip);
  v.endOfData();
  v.update(0);
  ASSERT_TRUE(v.frame());
  // Odd sizes go up to the next even number: 7 by 5 becomes 8 by 6. A zero side or a zero frame
  // count gives an empty clip.
  EXPECT_EQ(v.width(), 8);
  EXPECT_EQ(v.height(), 6);
  EXPECT_TRUE(generateTestClip(0, 10, 1).empty());
  EXPECT_TRUE(generateTestClip(10, 10, 0).empty());
}

// --- containers that name other files or hosts ---

// A loopback port that records every connection made to it (and closes it at once, so a
// client that did connect fails instead of waiting for an answer).
class WatchedPort {
 public:
  // The address has port 0, so the system picks a free port and getsockname reads back which one.
  // The thread starts last, when the socket is listening and the port is known; a throw before
  // that leaves no thread to join.
  WatchedPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 8) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      throw std::runtime_error("no loopback listener");
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] {
      while (!stop_) {
        pollfd p{fd_, POLLIN, 0};
        // The wait is cut off after 20 ms so that the loop sees the stop flag soon; blocking in
        // accept would leave the destructor's join waiting for a client.
        if (::poll(&p, 1, 20) <= 0) continue;
        int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0) continue;
        // Counted before the close, so a client that notices the closed connection has already
        // been recorded.
        ++connections_;
        ::close(c);
      }
    });
  }
  ~WatchedPort() {
    // The thread must have ended before its socket is closed, as it goes on polling the descriptor
    // until it sees the flag.
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  int port() const { return port_; }
  int connections() const { return connections_; }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::thread thread_;
};

// Counts the opens of one local file.
class WatchedFile {
 public:
  explicit WatchedFile(const std::filesystem::path& path) : path_(path) {
    // Written and closed before the watch is added, so that this open is not counted.
    std::ofstream(path, std::ios::binary) << std::string(4096, '\0');
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0 || ::inotify_add_watch(fd_, path.c_str(), IN_OPEN) < 0) throw std::runtime_error("no inotify");
  }
  ~WatchedFile() { ::close(fd_); }
  // Reads all events waiting and adds them to a running total, so repeated calls lose nothing. The
  // descriptor does not block, and an empty queue makes read fail, which ends the loop. The kernel
  // may merge equal events that are still unread, so a positive result is a lower bound, while 0
  // means no open was seen.
  int opens() {
    // Aligned because the bytes are read in place as event structures.
    alignas(inotify_event) char buf[4096];
    for (;;) {
      ssize_t n = ::read(fd_, buf, sizeof buf);
      if (n <= 0) return opens_;
      // Events vary in size: a fixed header followed by `len` bytes of name, so both are needed to
      // find the next one.
      for (char* p = buf; p < buf + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
        ++opens_;
    }
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
  int opens_ = 0;
};

// Manifests, playlists and lists that name a host or a local file are refused by their
// container, whether they arrive whole or in pieces: nothing is fetched, nothing opened.
TEST(VideoContainers, ManifestsAndListsNamingOtherFilesOrHostsAreRefused) {
  WatchedPort port;
  ::qf::test::TempDir dir;
  WatchedFile local(dir.path() / "local.mp4");
  const std::string host = "http://127.0.0.1:" + std::to_string(port.port()) + "/";
  const std::string file = local.path().string();
  // The two addresses go to different levels: the base applies to the whole manifest, the segment
  // to its only representation. A case can thus name its target in either place.
  auto mpd = [](const std::string& base, const std::string& segment) {
    return "<?xml version=\"1.0\"?>\n<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" type=\"static\" "
           "mediaPresentationDuration=\"PT2S\" minBufferTime=\"PT1S\" "
           "profiles=\"urn:mpeg:dash:profile:isoff-on-demand:2011\">\n<BaseURL>" +
           base +
           "</BaseURL>\n<Period><AdaptationSet mimeType=\"video/mp4\"><Representation id=\"1\" "
           "bandwidth=\"1000\" width=\"64\" height=\"48\" codecs=\"avc1.42c01e\"><BaseURL>" +
           segment + "</BaseURL></Representation></AdaptationSet></Period>\n</MPD>\n";
  };
  // One two-second segment and an end mark make a complete playlist, so nothing about it asks for
  // a later reload.
  auto m3u8 = [](const std::string& entry) {
    return "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n#EXT-X-MEDIA-SEQUENCE:0\n#EXTINF:2.0,\n" + entry +
           "\n#EXT-X-ENDLIST\n";
  };
  struct Case {
    std::string what;
    std::string bytes;
    const char* container;  // the refused container's name in the report
  };
  const Case cases[] = {
      {"DASH manifest on another port", mpd(host, "seg.mp4"), "dash"},
      {"DASH manifest naming a local file", mpd("file://" + dir.path().string() + "/", "file://" + file), "dash"},
      {"HLS playlist on another port", m3u8(host + "seg.ts"), "hls"},
      {"HLS playlist naming a local file", m3u8(file), "hls"},
      {"concat list naming a local file", "ffconcat version 1.0\nfile '" + file + "'\n", "concat"},
  };
  for (const Case& c : cases) {
    for (bool whole : {true, false}) {
      const std::string what = c.what + (whole ? ", whole" : ", in pieces");
      test::PostQueue queue;
      std::vector<VideoStatus> got;
      std::string detail;
      // Only the last detail is kept, which is enough because exactly one report is accepted
      // below.
      VideoDecoder v(queue.poster(), [&](VideoStatus s, const std::string& d) {
        got.push_back(s);
        detail = d;
      });
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
      if (whole) {
        v.appendData(std::span(bytes, c.bytes.size()));
        v.endOfData();
      } else {
        v.appendData(std::span(bytes, c.bytes.size() / 2));
      }
      for (int i = 0; i < 4; ++i) {
        v.update(i * kFrameMs);
        queue.run();
        // Two updates pass with only half the text, then the rest arrives and two more follow. For
        // 301 bytes the halves are 150 and 151, as the second takes all that remains.
        if (!whole && i == 1) {
          v.appendData(std::span(bytes, c.bytes.size()).subspan(c.bytes.size() / 2));
          v.endOfData();
        }
      }
      EXPECT_EQ(got, std::vector{VideoStatus::Failed}) << what;
      EXPECT_FALSE(v.frame()) << what;
      // A demuxer missing from this FFmpeg build leaves the bytes unreadable instead.
      if (av_find_input_format(c.container))
        EXPECT_EQ(detail, std::string("refused video container: ") + c.container) << what;
    }
  }
  // Both totals cover all five documents in both ways of delivery, including the destruction of
  // each decoder, so a failure here does not tell which case caused it.
  EXPECT_EQ(port.connections(), 0) << "nothing fetched from another host";
  EXPECT_EQ(local.opens(), 0) << "no local file opened";
}

}  // namespace
}  // namespace qf::media
