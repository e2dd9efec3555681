// The ready-made windows over a yard the devserver loaded: the not-enough-Radud window, then
// the all-workers-busy window behind it in the queue, each with its generated picture, kept
// as screenshots in the build tree.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "buildings/BFOUNDATION.hpp"
#include "platform/core/timers.hpp"
#include "platform/display/image_codec.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/LOGIN.hpp"
#include "support/english.hpp"
#include "support/game_roots.hpp"
#include "support/wait_limit.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "yard/QUEUE.hpp"
#include "yard/yard_fixture.hpp"

namespace qf {
namespace {

namespace fs = std::filesystem;
using value::Json;

// Loads a yard from a local server and shows windows over it. Network replies and picture timers
// move only when a test pumps them, through waitFor and drainPictures, and keepShot draws the
// result.
class PopupsOverYard : public test::YardTest {
 protected:
  void SetUp() override {
    YardTest::SetUp();
    test::pointGameAtServer(server);
    stage = test::stageWithRoot();
    // Fresh layers are hung under the root from the map up to the top layer. Later children draw
    // over earlier ones, which puts the windows above the yard.
    for (auto* layer : {&GLOBAL::_layerMap(), &GLOBAL::_layerUI(), &GLOBAL::_layerWindows(),
                        &GLOBAL::_layerMessages(), &GLOBAL::_layerTop()}) {
      *layer = std::make_shared<Sprite>();
      GLOBAL::_ROOT()->addChild(*layer);
    }
    auto p = server.addPlayer("Ann");
    LOGIN::token() = p.token;
    LOGIN::_playerID() = p.id;
    const std::int64_t now = 5000000;
    // The save time equals the server's clock, so the yard loads as if it had just been saved.
    server.setClock(now);
    // The record travels as JSON text inside the request. Building id 1, of type 1, is the one the
    // test later upgrades.
    server.control("yard", {{"userid", std::to_string(p.id)},
                            {"record", Json{{"savetime", now},
                                            {"buildingdata",
                                             {{"0", {{"id", 0}, {"t", 14}, {"X", -70}, {"Y", 0}, {"l", 1}}},
                                              {"1", {{"id", 1}, {"t", 1}, {"X", 60}, {"Y", 0}, {"l", 1}}}}}}
                                           .dump()},
                            {"root", "base"}});
    ImageCache::prependImagePath() = server.baseUrl() + "assets/";
    // The timers run on the test's clock, so picture loads advance only when that clock is moved
    // and the timers are polled.
    timers = std::make_unique<Timers>(*clock);
    ImageCache::useTimers(*timers);
  }

  // The limit is in real time, while the game's clock is separate. The condition is asked once
  // more at the end, so success on the last poll still counts; running out of time returns false.
  static bool waitFor(const std::function<bool()>& done) {
    const auto until = qf::test::waitLimit(std::chrono::seconds(10));
    while (!done() && std::chrono::steady_clock::now() < until)
      GameContext::current().http().poll(std::chrono::milliseconds(5));
    return done();
  }
  // Ticks the picture loads until nothing waits.
  bool drainPictures() {
    // This condition has an effect: each call moves the clock by one load tick. Both lists must be
    // empty, because a picture that has left the waiting list may still be in flight.
    return waitFor([&] {
      clock->advance(ImageCache::loadTickMs);
      timers->poll();
      return ImageCache::waitingKeys().empty() && ImageCache::inFlightKeys().empty();
    });
  }
  void keepShot(const std::string& name) {
    clock->advance(1000);
    GLOBAL::tweener().update();  // the opening scale ends
    stage->invalidate();
    const Bytes png = encodePng(stage->render());
    fs::create_directories(QF_SHOTS_DIR);
    std::ofstream(fs::path(QF_SHOTS_DIR) / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  // Null when no window is open or it is not a library clip, so tests assert it before reading its
  // parts.
  static std::shared_ptr<clips::LibraryClip> shown() {
    return std::dynamic_pointer_cast<clips::LibraryClip>(POPUPS::currentWindow());
  }
  // Exactly one child, and that a bitmap: an empty holder or a picture added twice fails.
  static bool pictureArrived() {
    auto image = shown()->child<Sprite>("mcImage");
    return image->numChildren() == 1 && std::dynamic_pointer_cast<Bitmap>(image->getChildAt(0));
  }

  test::DevServer server;
  StagePtr stage;
  std::unique_ptr<Timers> timers;
};

TEST_F(PopupsOverYard, TheNoRadudWindowThenTheWorkerWindowShowWithTheirPictures) {
  test::useEnglish();
  clock->setAutoAdvance(1);
  ASSERT_TRUE(BASE::LoadBase());
  // A halt also ends the wait, so a failed load is reported without running to the limit.
  ASSERT_TRUE(waitFor([] { return !BASE::loadObject().empty() || GLOBAL::_halt(); }));
  // Catching up is driven by frame events; the cap of 1000 turns an endless catch-up into a failed
  // assertion.
  for (int i = 0; i < 1000 && GLOBAL::_catchup(); ++i) EventDispatcher::broadcast(events::kEnterFrame);
  ASSERT_FALSE(GLOBAL::_catchup());
  clock->setAutoAdvance(0);
  ASSERT_FALSE(GLOBAL::_halt());
  POPUPS::Next();  // whatever the opening queued
  while (POPUPS::currentWindow()) POPUPS::Next();

  BFOUNDATION* snapper = BASE::getBuildingByID(1);
  ASSERT_TRUE(snapper);
  // The yard's worker takes on an hour of upgrading.
  snapper->_countdownUpgrade.Set(3600);
  ASSERT_TRUE(QUEUE::Add("building1", snapper));
  // Both windows are asked for before either is closed, so the second waits its turn until Next is
  // called.
  POPUPS::DisplayGetRadud();
  POPUPS::DisplayWorker(1, 0);

  ASSERT_TRUE(shown());
  EXPECT_EQ(shown()->artName(), "popup_noradud");
  EXPECT_EQ(shown()->child<TextField>("tA")->text(), "Not enough Radud");
  EXPECT_EQ(shown()->child<TextField>("tB")->text(), "You need more Radud to make up the difference.");
  EXPECT_EQ(shown()->child<Button>("bGet")->label(), "Get more");
  ASSERT_TRUE(drainPictures());
  EXPECT_TRUE(pictureArrived());
  keepShot("popup-noradud-over-yard.png");

  POPUPS::Next();
  ASSERT_TRUE(shown());
  EXPECT_EQ(shown()->artName(), "popup_noworker");
  EXPECT_EQ(shown()->child<TextField>("tA")->text(), "All your workers are busy");
  // The price is read from the queue instead of being written out, so the window must agree with
  // the job's actual cost.
  EXPECT_EQ(shown()->child<TextField>("tB")->text(),
            "Finish the current job now for " + std::to_string(QUEUE::GetFinishCost()) + " Radud?");
  EXPECT_EQ(shown()->child<Button>("bGet")->label(), "Speed up");
  ASSERT_TRUE(drainPictures());
  EXPECT_TRUE(pictureArrived());
  keepShot("popup-noworker-over-yard.png");
  // An entry without the placeholder mark counts as false; a marked one fails and names its path.
  for (const auto& e : server.log()) EXPECT_FALSE(e.value("placeholder", false)) << e["path"];
}

}  // namespace
}  // namespace qf
