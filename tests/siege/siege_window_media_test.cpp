// The siege window against the devserver: the preview video of the selected weapon (played
// from the content root, looping by seeking to its start, restarted only for another
// weapon), the still previews behind the switched-off video, and pictures of both tabs with
// the generated icons.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/net/http.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GameThread.hpp"
#include "siege_window_fixture.hpp"
#include "support/devserver_process.hpp"
#include "support/wait_limit.hpp"

namespace qf {
namespace {

using Json = value::Json;
using Status = VideoStream::Status;

class SiegeWindowMedia : public test::SiegeWindowTest {
 protected:
  void SetUp() override {
    SiegeWindowTest::SetUp();
    net::HttpSettings hs;
    hs.allowedOrigins = {server.baseUrl()};
    GameContext::current().setHttp(std::make_unique<net::HttpClient>(hs));
    GLOBAL::_storageURL() = server.baseUrl() + "assets/";
    ImageCache::prependImagePath() = server.baseUrl() + "assets/";
    ImageCache::useTimers(GLOBAL::timers());
  }

  // One frame: replies, the image cache's tick, the frame event (the stream decodes a step),
  // the posted reports.
  void frame() {
    pass(40);
    GameContext::current().http().poll(std::chrono::milliseconds(2));
    stage->enterFrame();
    GameThread::runPending();
  }
  bool framesUntil(const std::function<bool()>& done, int most = 400) {
    auto until = qf::test::waitLimit(std::chrono::seconds(10));
    for (int i = 0; i < most && !done() && std::chrono::steady_clock::now() < until; ++i) frame();
    return done();
  }
  int requestsFor(const std::string& suffix) {
    int n = 0;
    for (const auto& e : server.log()) {
      const std::string path = e["path"];
      n += path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
    }
    return n;
  }

  test::DevServer server;
};

TEST_F(SiegeWindowMedia, ThePreviewPlaysTheSelectedWeaponsVideoAndLoops) {
  lab(2);
  auto w = open("lab");
  const VideoStreamPtr& s = w->videoStream();
  ASSERT_TRUE(s);
  EXPECT_EQ(w->currentVideoURL(), weapon("decoy").video);
  EXPECT_EQ(s->url(), GLOBAL::_storageURL() + "assets/videos/decoy400x175.flv");
  std::vector<Status> statuses;
  s->addStatusListener([&](Status st) { statuses.push_back(st); });
  ASSERT_TRUE(framesUntil([&] { return s->frame() != nullptr; })) << "the devserver's clip plays";
  EXPECT_EQ(s->videoWidth(), SiegeBuildingPopup::_PREVIEW_WIDTH);
  EXPECT_NEAR(s->videoHeight(), SiegeBuildingPopup::_PREVIEW_HEIGHT, 1) << "the encoder keeps even sizes";
  auto video = w->path<Video>("videoCanvas_mc.video");
  EXPECT_EQ(video->shownFrame(), s->frame());
  // To its end and round again, from the data it has.
  ASSERT_TRUE(framesUntil([&] { return std::count(statuses.begin(), statuses.end(), Status::Started) >= 2; }));
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), Status::Stopped), 1);
  EXPECT_EQ(s->downloads(), 1);
  // The once-a-second redraw and the same selection keep it playing; another weapon
  // restarts the stream with its own video.
  pass(3000);
  w->selectWeapon(&weapon("decoy"));
  EXPECT_EQ(s->downloads(), 1);
  w->selectWeapon(&weapon("vacuum"));
  EXPECT_EQ(s->downloads(), 2);
  EXPECT_EQ(s->url(), GLOBAL::_storageURL() + "assets/videos/vacuum400x175.flv");
  EXPECT_EQ(w->currentVideoURL(), weapon("vacuum").video);
  ASSERT_TRUE(framesUntil([&] { return !s->downloading(); }));
  EXPECT_EQ(requestsFor("decoy400x175.flv"), 1);
  EXPECT_EQ(requestsFor("vacuum400x175.flv"), 1);
  // Closing the window closes the stream.
  w->Hide();
  EXPECT_FALSE(s->downloading());
}

TEST_F(SiegeWindowMedia, WithVideoSwitchedOffTheStillPreviewOfTheLatestSelectionShows) {
  lab(2);
  auto w = SiegeBuildingPopup::create("lab", std::string("jars"), false);
  GLOBAL::_layerWindows()->addChild(w);
  EXPECT_FALSE(w->videoStream());
  EXPECT_EQ(w->currentPreviewUrl(), weapon("jars").videopreview);
  EXPECT_FALSE(shown(*w, "videoCanvas_mc")) << "hidden until the picture arrives";
  // Another selection before the first picture came: only the latest one is shown.
  w->selectWeapon(&weapon("decoy"));
  EXPECT_EQ(w->currentPreviewUrl(), weapon("decoy").videopreview);
  ASSERT_TRUE(framesUntil([&] { return ImageCache::cached("videos/decoy_preview.png") != nullptr; }));
  frame();
  ASSERT_TRUE(framesUntil([&] { return ImageCache::cached("videos/jars_preview.png") != nullptr; }));
  frame();
  auto area = w->child<DisplayObjectContainer>("videoCanvas_mc");
  EXPECT_TRUE(area->visible());
  auto still = std::dynamic_pointer_cast<Bitmap>(area->getChildByName("preview"));
  ASSERT_TRUE(still);
  EXPECT_EQ(still->bitmapData(), ImageCache::cached("videos/decoy_preview.png"));
  const Rect r = still->getBounds(area.get());
  EXPECT_DOUBLE_EQ(r.width, SiegeBuildingPopup::_PREVIEW_WIDTH);
  EXPECT_DOUBLE_EQ(r.height, SiegeBuildingPopup::_PREVIEW_HEIGHT);
  // The redraw keeps it.
  pass(1000);
  EXPECT_EQ(std::dynamic_pointer_cast<Bitmap>(area->getChildByName("preview"))->bitmapData(), still->bitmapData());
  EXPECT_TRUE(area->visible());
}

// Pictures of both tabs for people to look at: test-shots/siege-lab.png and siege-factory.png.
TEST_F(SiegeWindowMedia, PicturesOfBothTabs) {
  lab(4, Json{{"jars", 5400}});
  factory();
  stock({{"decoy", 3, 0}, {"jars", 3, 0}, {"vacuum", 0, 0}});
  for (int n = 1; n <= 4; ++n) {
    BASE::_iresources().cap(n) = 1e7;
    BASE::_iresources().r[static_cast<std::size_t>(n - 1)].Set(60000);
  }
  auto w = open("lab", "jars");
  finishAnimations();
  std::filesystem::create_directories(QF_SHOTS_DIR);
  const auto icons = [&] {
    for (const auto& row : w->rows())
      if (!row->child<clips::ImageSlot>("mcImage")->hasPicture()) return false;
    return w->videoStream()->frame() != nullptr;
  };
  ASSERT_TRUE(framesUntil(icons)) << "the icons and the first video frame arrive";
  for (const char* tab : {"lab", "factory"}) {
    SCOPED_TRACE(tab);
    if (std::string(tab) == "factory") w->SwitchToFactory();
    ASSERT_TRUE(framesUntil(icons));
    const BitmapData& shot = shoot(std::string("siege-") + tab);
    presenter->writeLastFramePng(std::string(QF_SHOTS_DIR) + "/siege-" + tab + ".png");
    // The list's icons and the video are drawn, and the title is inked.
    const Rect icon = onStage(*w->rows()[0]->child<DisplayObject>("mcImage"));
    EXPECT_NE(shot.getPixel32(static_cast<int>(icon.x + icon.width / 2), static_cast<int>(icon.y + 8)),
              shot.getPixel32(static_cast<int>(icon.x - 4), static_cast<int>(icon.y + 8)));
    const Rect title = onStage(*w->child<DisplayObject>("tTitle"));
    EXPECT_GT(ink(shot, title), 20);
    const Rect preview = onStage(*w->child<DisplayObject>("videoCanvas_mc"));
    const std::uint32_t lit =
        shot.getPixel32(static_cast<int>(preview.x + preview.width / 2), static_cast<int>(preview.y + 10));
    EXPECT_GT(std::max({(lit >> 16) & 0xFF, (lit >> 8) & 0xFF, lit & 0xFF}), 150u)
        << "a lit video frame, not the empty area: " << std::hex << lit;
  }
}

}  // namespace
}  // namespace qf
