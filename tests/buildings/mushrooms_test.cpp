// Wild mushrooms on the real yard: the first crop, the restore, growth by elapsed periods,
// the save value, the guard, picking with its worker and the Radud spots, the pictures drawn
// by the yard's renderer, the shake, the worker's lines and the Radud window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "building_fixture.hpp"
#include "buildings/BMUSHROOM.hpp"
#include "buildings/MushroomSpots.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/json.hpp"
#include "platform/core/random.hpp"
#include "platform/display/stage.hpp"
#include "platform/text/text_field.hpp"
#include "progression/QUESTS.hpp"
#include "progression/TUTORIAL.hpp"
#include "rendering/GRID.hpp"
#include "rendering/ImageCache.hpp"
#include "rendering/MAP.hpp"
#include "rendering/RasterData.hpp"
#include "shell/KEYS.hpp"
#include "support/english.hpp"
#include "support/popups.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "yard/WORKER.hpp"

namespace qf {
namespace {

using Json = value::Json;
// The moment the tests count from: SetUp stores it as the current time, and saved growth times are
// given as distances from it, so kNow - 100 means grown 100 seconds ago.
constexpr std::int64_t kNow = 5000000;

// The fixture builds a main yard in build mode with the mushrooms flag on, then drives the game's
// static state directly. A typical test writes a saved list and a growth time with saved(), runs
// MUSHROOMS::Setup() to turn them into live mushrooms, and reads the result through live() or
// saveValue(). The order matters, because Setup reads the mode, the flag, the yard type, the list
// and the growth time when it runs.
class MushroomTest : public test::BuildingTest {
 protected:
  // This replaces the base SetUp instead of extending it, so whatever a test needs from the
  // context must be set here. TearDown does go on to the base.
  void SetUp() override {
    GameContext::reset();
    // The fixture keeps the same clock object it hands to GLOBAL, so passMs can move the time the
    // game reads.
    clock = std::make_shared<FakeClock>(100000);
    GLOBAL::setClock(clock);
    BASE::yardType() = EnumYardType::MAIN_YARD;
    GLOBAL::setMode("build");
    GLOBAL::SetBuildingProps();
    GLOBAL::_loadmode() = "build";
    GLOBAL::SetFlags(Json{{"mushrooms", 1}});
    GLOBAL::t() = kNow;
    BASE::Setup();
    showYard();
    TUTORIAL::_stage() = 205;
    // A fixed seed makes random choices repeat from run to run. Extra random draws in the code
    // under test can therefore shift what the later checks see.
    resetRandomStreams(11);
  }
  void TearDown() override {
    MAP::Clear();
    BuildingTest::TearDown();
  }

  // Back to a yard without mushrooms, between the cases of a table.
  // A picture key the image cache was asked for (waiting, loading or there).
  static bool asked(const std::string& key) {
    // A key moves between these lists as its load proceeds, so all three are searched before the
    // finished images. The answer is the same whatever stage the request has reached.
    for (const auto& keys : {ImageCache::waitingKeys(), ImageCache::inFlightKeys(), ImageCache::parkedKeys()})
      if (std::find(keys.begin(), keys.end(), key) != keys.end()) return true;
    return ImageCache::cached(key) != nullptr;
  }
  // Clears through the list that live() returns, which is a separate vector, so taking mushrooms
  // out of the instance manager does not disturb the loop. The mode, flag and yard type are put
  // back too, since the guard's cases change them.
  static void reset() {
    for (BMUSHROOM* m : live()) m->clear();
    GLOBAL::setMode("build");
    GLOBAL::SetFlags(Json{{"mushrooms", 1}});
    BASE::yardType() = EnumYardType::MAIN_YARD;
    GRID::CreateGrid();
  }
  static std::vector<BMUSHROOM*> live() {
    std::vector<BMUSHROOM*> out;
    for (BMUSHROOM* m : InstanceManager::getInstancesByClass<BMUSHROOM>()) out.push_back(m);
    return out;
  }
  // A saved list of n entries inside the yard, grown last at the time given.
  static void saved(int n, std::int64_t lastGrowth) {
    // Entries are frame, X and Y. Frames run 1 to 5 and start over, while X steps by 30 from -400:
    // entry 6 is {2, -220, 100}. Even 25 entries end at X 320, inside the half-width of 500, so
    // none is refused for its place.
    BASE::_mushroomList().clear();
    for (int i = 0; i < n; ++i) BASE::_mushroomList().push_back(Json::array({1 + i % 5, -400 + 30 * i, 100}));
    BASE::_lastSpawnedMushroom() = lastGrowth;
  }
  // Builds a whole save record and picks out the mushrooms entry. The entry may be JSON text or a
  // ready value; text is decoded so that tests can index both alike. Without such an entry the
  // result is null.
  static Json saveValue() {
    for (const auto& [key, value] : BASE::BuildSaveRecord())
      if (key == "mushrooms") return value.is_string() ? json::decode(value.get<std::string>()) : value;
    return nullptr;
  }

  // A single mushroom of the frame at a spot that is (or is not) a Radud spot.
  static BMUSHROOM& grow(bool radud, int frame = 1) {
    // Whether a spot is a Radud spot follows from its position and cannot be set, so up to 200
    // spots are tried, 20 to a row and 10 units apart: i = 23 gives X 30, Y 10. The growth time is
    // kNow, so no period has passed and Setup adds nothing to the single saved entry. A spot of
    // the wrong kind is cleared before the next try.
    for (int i = 0; i < 200; ++i) {
      saved(1, kNow);
      BASE::_mushroomList()[0] = Json::array({frame, 10 * (i % 20), 10 * (i / 20)});
      MUSHROOMS::Setup();
      BMUSHROOM& m = *live().at(0);
      if (MUSHROOMS::IsRadudSpot(m._position.x, m._position.y) == radud) return m;
      m.clear();
    }
    ADD_FAILURE() << "no spot found";
    return *live().at(0);
  }
  // The yard canvas pixel at a point relative to the building, painted afresh.
  static std::uint32_t painted(const BFOUNDATION& b, Point at) {
    // The point is moved from map to canvas coordinates by taking off the map's offset. Only an 80
    // by 80 square around it is rendered, and the alpha byte is masked away so the result compares
    // directly with a 0xRRGGBB colour.
    const int cx = static_cast<int>(b.x + at.x - MAP::kOffsetX),
              cy = static_cast<int>(b.y + at.y - MAP::kOffsetY);
    MAP::instance()->renderer().render(IntRect{cx - 40, cy - 40, 80, 80});
    return MAP::instance()->canvas()->getPixel32(cx, cy) & 0xFFFFFF;
  }
  // Shift 16 gives red, 8 green and 0 blue: channel(0xC8452F, 8) is 0x45, or 69.
  static int channel(std::uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }
  // Real time passes for the worker's bubble timers and fades.
  void passMs(std::int64_t ms) {
    // Time moves in steps of 10 ms, with timers polled before tweens at each step. A fade started
    // by a timer halfway through thus runs for the rest of the span, which one big jump would not
    // show. A span that is not a multiple of 10 is rounded up.
    for (std::int64_t done = 0; done < ms; done += 10) {
      clock->advance(10);
      GLOBAL::timers().poll();
      GLOBAL::tweener().update();
    }
  }

  std::shared_ptr<FakeClock> clock;
};

constexpr Point kCapCentre{0, 3};      // inside the cap of every picture, above the stem
constexpr Point kShadowCentre{0, 16};  // inside the shadow, below the stem's foot

TEST_F(MushroomTest, FirstCropIsTwentyInFiveRingsWithIdsZeroToNineteen) {
  // A growth time of 0 stands for a yard that has never had mushrooms, and it makes Setup plant
  // the first crop instead of restoring a list.
  BASE::_lastSpawnedMushroom() = 0;
  MUSHROOMS::Setup();
  std::vector<BMUSHROOM*> crop = live();
  ASSERT_EQ(crop.size(), 20u);
  std::set<std::uint32_t> ids;
  for (BMUSHROOM* m : crop) {
    ids.insert(m->_id);
    const Json record = *m->Export();
    const double x = record["X"].get<double>(), y = record["Y"].get<double>();
    // Yard positions are cut to steps of 10. For a negative coordinate fmod gives -0, which still
    // compares equal to 0.
    EXPECT_EQ(std::fmod(x, 10), 0) << x;
    EXPECT_EQ(std::fmod(y, 10), 0) << y;
    // Ring centres lie 400..800 out; each mushroom at most 179 units from its centre (plus the cut).
    const double r = std::hypot(x, y);
    EXPECT_GE(r, 400 - 190);
    EXPECT_LE(r, 800 + 190);
    EXPECT_GE(m->_mushroomFrame, 1);
    EXPECT_LE(m->_mushroomFrame, 5);
    EXPECT_EQ(record["frame"], m->_mushroomFrame);
  }
  // The set is sorted, so its ends are the lowest and highest id. Together with a size of 20 they
  // prove that 0 to 19 are each used once, without gaps or duplicates.
  EXPECT_EQ(*ids.begin(), 0u);
  EXPECT_EQ(*ids.rbegin(), 19u);
  EXPECT_EQ(ids.size(), 20u);
  EXPECT_EQ(BASE::_buildingsMushrooms().size(), 20u);
  EXPECT_TRUE(BASE::buildings().empty());  // never in the building lists

  // Planting the first crop also starts the growth clock, so the save carries the current time
  // beside the twenty entries.
  const Json value = saveValue();
  EXPECT_EQ(value["s"], kNow);
  EXPECT_EQ(value["l"].size(), 20u);
}

// Each whole period since the last growth adds one mushroom, but growth stops at ten: 8 restored
// and 3 periods give 10, not 11. A yard already above ten keeps what it has. One second short of a
// period adds nothing and leaves the clock alone, so the time already waited still counts at the
// next load.
TEST_F(MushroomTest, GrowthFollowsWholePeriodsUpToTen) {
  struct Case {
    int restored;
    std::int64_t elapsed;
    std::size_t expected;
    std::int64_t clockAfter;  // the growth clock, relative to now
  };
  // The case with no entries but an old growth time tells a picked-clean yard from a new one: it
  // regrows to ten and does not get the first crop of twenty.
  const Case cases[] = {
      {20, 10 * MUSHROOMS::kPeriod, 20, 0},
      {8, 3 * MUSHROOMS::kPeriod, 10, 0},
      {5, MUSHROOMS::kPeriod - 1, 5, -(MUSHROOMS::kPeriod - 1)},
      {5, MUSHROOMS::kPeriod, 6, 0},
      {0, 40 * MUSHROOMS::kPeriod, 10, 0},
      {12, 2 * MUSHROOMS::kPeriod, 12, 0},  // the clock restarts even when nothing is added
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.restored << " restored, " << c.elapsed << " s");
    // Mushrooms of the previous case would otherwise still be counted by live().
    reset();
    saved(c.restored, kNow - c.elapsed);
    MUSHROOMS::Setup();
    EXPECT_EQ(live().size(), c.expected);
    EXPECT_EQ(BASE::_lastSpawnedMushroom(), kNow + c.clockAfter);
  }
}

TEST_F(MushroomTest, TwentyFiveSavedRestoreTwentyAndTheSaveKeepsTheLiveOnes) {
  // Twenty is the most that is restored; the last five entries are dropped. The 100 seconds are
  // too short for growth, so the saved time must come back unchanged.
  saved(25, kNow - 100);
  MUSHROOMS::Setup();
  EXPECT_EQ(live().size(), 20u);
  // Setup also trims the stored list itself, so the dropped entries do not return with the next
  // save.
  EXPECT_EQ(BASE::_mushroomList().size(), 20u);
  const Json value = saveValue();
  ASSERT_EQ(value["l"].size(), 20u);
  EXPECT_EQ(value["l"][0], Json::array({1, -400, 100}));
  EXPECT_EQ(value["s"], kNow - 100);
}

TEST_F(MushroomTest, AnEntryOutsideTheYardIsReplacedAndNothingElseGrows) {
  // Five elapsed periods would bring three mushrooms up to eight. Because an entry has to be
  // replaced, that growth is skipped, yet the clock still restarts.
  saved(3, kNow - 5 * MUSHROOMS::kPeriod);
  BASE::_mushroomList()[1] = Json::array({2, 900, 0});  // beyond the half-width of 500
  MUSHROOMS::Setup();
  EXPECT_EQ(live().size(), 3u);  // two restored, one grown in its place, no growth for the periods
  EXPECT_EQ(BASE::_lastSpawnedMushroom(), kNow);
  for (BMUSHROOM* m : live()) EXPECT_NE(m->Export()->at("X"), 900);
}

// Each case starts with growth time 0, so a yard that lets mushrooms in shows the full first crop
// of twenty and one that does not shows none.
TEST_F(MushroomTest, TheGuardKeepsMushroomsOffOtherYardsAndOffWhenTheFlagIsOut) {
  struct Case {
    const char* mode;
    bool flag;
    std::uint32_t yard;
    std::size_t expected;
  };
  const Case cases[] = {
      {"build", false, EnumYardType::MAIN_YARD, 0},
      {"view", false, EnumYardType::MAIN_YARD, 20},  // the flag is read in build mode only
      {"build", true, EnumYardType::OUTPOST, 0},
      {"build", true, EnumYardType::ASHDEEP_YARD, 0},
      {"build", true, EnumYardType::MAIN_YARD, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    reset();
    GLOBAL::setMode(c.mode);
    GLOBAL::SetFlags(Json{{"mushrooms", c.flag ? 1 : 0}});
    BASE::yardType() = c.yard;
    BASE::_lastSpawnedMushroom() = 0;
    MUSHROOMS::Setup();
    EXPECT_EQ(live().size(), c.expected);
    // A refused yard must leave the growth time at 0. If the guard let it be written, the yard
    // would no longer count as new once mushrooms are allowed, and would miss its first crop.
    if (c.expected == 0) {
      EXPECT_EQ(BASE::_lastSpawnedMushroom(), 0);
    }
  }
}

TEST_F(MushroomTest, RadudSpotsAreFixedAndPayOneOrTwoCodes) {
  // Same spot, same answer; roughly a quarter of spots pay.
  int radud = 0;
  for (int i = 1; i <= 400; ++i) {
    const bool first = MUSHROOMS::IsRadudSpot(i * 3.5, 17);
    EXPECT_EQ(MUSHROOMS::IsRadudSpot(i * 3.5, 17), first);
    radud += first ? 1 : 0;
  }
  // A quarter of 400 spots is 100, and the bounds leave 40 to either side.
  EXPECT_GT(radud, 60);
  EXPECT_LT(radud, 140);

  std::set<std::string> codes;
  int picked = 0;
  // Walks a diagonal of spots from (-400, 0), one fresh mushroom at a time, and stops early once
  // both codes have been seen.
  for (int i = 0; i < 40 && codes.size() < 2; ++i) {
    saved(1, kNow);
    BASE::_mushroomList()[0] = Json::array({1, -400 + 10 * i, 10 * i});
    // Pick refuses while a purchase is waiting, so one left over would make the next pick fail.
    BASE::_pendingPurchase().reset();
    MUSHROOMS::Setup();
    ASSERT_EQ(live().size(), 1u);
    BMUSHROOM& m = *live()[0];
    // The spot is judged before the pick, which takes the mushroom out of the yard.
    const bool isRadud = MUSHROOMS::IsRadudSpot(m._position.x, m._position.y);
    // The server judges the pick by the yard point the save lists; it must agree.
    const Json saved = *m.Export();
    EXPECT_EQ(mushrooms::isRadudYardPoint(saved["X"].get<double>(), saved["Y"].get<double>()), isRadud);
    ASSERT_TRUE(MUSHROOMS::Pick(m));
    ++picked;
    EXPECT_TRUE(live().empty());
    if (isRadud) {
      // The purchase may still be pending or may already have moved into a save under way, so both
      // places are searched, and both are emptied afterwards.
      const auto& p =
          BASE::_pendingPurchase() ? BASE::_pendingPurchase() : BASE::state().saveInFlight.purchase;
      ASSERT_TRUE(p);
      EXPECT_EQ(p->source, "MUSHROOMS");
      EXPECT_EQ(p->quantity, 1);
      codes.insert(p->itemCode);
      BASE::_pendingPurchase().reset();
      BASE::state().saveInFlight.purchase.reset();
    }
  }
  // The quest counter goes up for plain and Radud mushrooms alike.
  EXPECT_EQ(QUESTS::counter("mushroomspicked"), picked);
  for (const std::string& code : codes) EXPECT_TRUE(code == "MUSHROOM1" || code == "MUSHROOM2") << code;
  EXPECT_FALSE(codes.empty());
}

TEST_F(MushroomTest, PickWaitsForAPurchaseAndTheShakeLastsSixtyOneFrames) {
  workers(1);
  saved(1, kNow);
  MUSHROOMS::Setup();
  BMUSHROOM& m = *live()[0];
  MUSHROOMS::PickWorker(m);
  EXPECT_TRUE(m._picking);
  // The only worker is already taken, so a second request that got past the check would open the
  // no-worker window. The count of 0 below shows that it did not.
  MUSHROOMS::PickWorker(m);  // already being picked: nothing
  EXPECT_EQ(test::popupsOfArt("popup_noworker"), 0);

  BASE::_pendingPurchase() = PendingPurchase{"X", 1, 0, "test", false};
  EXPECT_FALSE(MUSHROOMS::Pick(m));
  // A hundred frames are well past the end of the shake. Pick keeps refusing because of the
  // purchase, so the mushroom has to survive every one of them.
  for (int f = 0; f < 100; ++f) m.HasWorker();
  EXPECT_EQ(live().size(), 1u);  // still shaking while the purchase waits
  BASE::_pendingPurchase().reset();
  // The count starts again from 0: calls 1 to 61 only shake, and the 62nd picks.
  m._shake = 0;
  for (int f = 0; f < 61; ++f) m.HasWorker();
  EXPECT_EQ(live().size(), 1u);
  m.HasWorker();
  EXPECT_TRUE(live().empty());
}

// The busy worker's job is bought out from the window, and the picking starts on the freed
// worker.
TEST_F(MushroomTest, SpeedUpFromTheWorkersWindowFreesTheWorkerForThePick) {
  workers(1);
  BFOUNDATION& snapper = restore({{"t", 1}, {"id", 2}, {"X", -200}, {"Y", 0}, {"l", 1}});
  // The upgrade occupies the single worker, so the mushroom has to wait and the window offers to
  // finish this job. The credits set below pay for it.
  snapper._countdownUpgrade.Set(3000);
  ASSERT_TRUE(QUEUE::Add("building2", &snapper));
  BASE::_credits().Set(1000);
  saved(1, kNow);
  MUSHROOMS::Setup();
  BMUSHROOM& m = *live()[0];
  MUSHROOMS::PickWorker(m);
  ASSERT_EQ(test::popupsOfArt("popup_noworker"), 1);
  auto window = std::dynamic_pointer_cast<clips::LibraryClip>(POPUPS::currentWindow());
  Event click(events::kClick);
  // The click is handled within this call, so the finished job, the started pick and the closed
  // window can be checked straight after. PickWorker is not called again; the window itself
  // carries the request on.
  window->child<Button>("bGet")->dispatchEvent(click);
  EXPECT_EQ(snapper._lvl.Get(), 2) << "the job finished";
  EXPECT_TRUE(m._picking);
  EXPECT_EQ(test::popupsOfArt("popup_noworker"), 0);
}

TEST_F(MushroomTest, NoFreeWorkerShowsThePickingPopup) {
  // Here there is no worker at all, while the test above has one who is busy. Both lead to the
  // same window.
  workers(0);
  saved(1, kNow);
  MUSHROOMS::Setup();
  BMUSHROOM& m = *live()[0];
  MUSHROOMS::PickWorker(m);
  EXPECT_FALSE(m._picking);
  EXPECT_EQ(test::popupsOfArt("popup_noworker"), 1);
}

}  // namespace
}  // namespace qf

namespace qf {
namespace {

TEST_F(MushroomTest, PicturesAreTheDrawnClipsAtTheFrameMadeOnceAndDeafToTheMouse) {
  BMUSHROOM& m = grow(false, 3);
  ASSERT_TRUE(m.topPicture());
  ASSERT_TRUE(m.shadowPicture());
  EXPECT_EQ(m.topPicture()->artName(), "doodad_mushroom_mc");
  // The top clip holds its pictures in a nested clip, so the frame is set on that child, while the
  // shadow clip carries the frame itself.
  EXPECT_EQ(m.topPicture()->child<Clip>("mc")->currentFrame(), 3);
  EXPECT_EQ(m.shadowPicture()->artName(), "doodad_mushroom_shadow");
  EXPECT_EQ(m.shadowPicture()->currentFrame(), 3);
  for (const clips::LibraryClipPtr& picture : {m.topPicture(), m.shadowPicture()}) {
    // Both switches are needed: mouseEnabled covers the clip itself and mouseChildren whatever is
    // inside it.
    EXPECT_FALSE(picture->mouseEnabled());
    EXPECT_FALSE(picture->mouseChildren());
  }
  const RasterDataPtr top = m._rasterData[BFOUNDATION::_RASTERDATA_TOP];
  const RasterDataPtr shadow = m._rasterData[BFOUNDATION::_RASTERDATA_SHADOW];
  ASSERT_TRUE(top && shadow);
  EXPECT_TRUE(std::holds_alternative<DisplayObjectPtr>(top->data()));
  EXPECT_FALSE(top->unsorted());
  EXPECT_TRUE(shadow->unsorted());
  EXPECT_EQ(shadow->depth(), MAP::DEPTH_SHADOW);
  EXPECT_TRUE(top->visible());
  EXPECT_TRUE(shadow->visible());

  // Placing again keeps the layers it has.
  const clips::LibraryClipPtr picture = m.topPicture();
  // The comparisons below are of pointers, so they fail if a second placing builds equal but new
  // layers, which would leave the old ones behind on the map.
  m.PlaceB();
  EXPECT_EQ(m.topPicture(), picture);
  EXPECT_EQ(m._rasterData[BFOUNDATION::_RASTERDATA_TOP], top);
  EXPECT_EQ(m._rasterData[BFOUNDATION::_RASTERDATA_SHADOW], shadow);
}

TEST_F(MushroomTest, TheRendererDrawsTheCapOverTheGroundAndMultipliesTheShadow) {
  BMUSHROOM& m = grow(false, 1);
  const RasterDataPtr top = m._rasterData[BFOUNDATION::_RASTERDATA_TOP];
  const RasterDataPtr shadow = m._rasterData[BFOUNDATION::_RASTERDATA_SHADOW];
  // With both layers hidden the bare ground is sampled first, as the reference for what the layers
  // do to it.
  top->setVisible(false);
  shadow->setVisible(false);
  const std::uint32_t groundAtCap = painted(m, kCapCentre), groundAtShadow = painted(m, kShadowCentre);
  top->setVisible(true);
  shadow->setVisible(true);
  EXPECT_EQ(painted(m, kCapCentre), 0xC8452Fu);  // the first picture's red cap
  // The shadow's grey (0x8A) multiplies the ground under it.
  const std::uint32_t darkened = painted(m, kShadowCentre);
  for (int shift : {0, 8, 16})
    EXPECT_NEAR(channel(darkened, shift), channel(groundAtShadow, shift) * 0x8A / 255.0, 2) << shift;
  // Had the ground been the cap's colour already, the check of the cap would have passed without
  // anything being drawn.
  EXPECT_NE(groundAtCap, 0xC8452Fu);
}

TEST_F(MushroomTest, TheTopIsHalfTransparentWhileAWorkerIsSent) {
  workers(1);
  BMUSHROOM& m = grow(false, 1);
  const RasterDataPtr top = m._rasterData[BFOUNDATION::_RASTERDATA_TOP];
  // Only the top is hidden, so the sample includes any shadow under the cap. That is what shows
  // through once the cap turns half transparent.
  top->setVisible(false);
  const std::uint32_t ground = painted(m, kCapCentre);
  top->setVisible(true);
  EXPECT_EQ(painted(m, kCapCentre), 0xC8452Fu);

  MUSHROOMS::PickWorker(m);
  ASSERT_TRUE(m._picking);
  EXPECT_EQ(m.topPicture()->alpha(), 0.5);
  // At alpha 0.5 each channel is the mean of cap and ground: red 200 over a ground of 100 gives
  // 150, within 3.
  const std::uint32_t half = painted(m, kCapCentre);
  for (int shift : {0, 8, 16})
    EXPECT_NEAR(channel(half, shift), (channel(0xC8452F, shift) + channel(ground, shift)) / 2.0, 3) << shift;

  // Without a free worker the mushroom stays as it was.
  BMUSHROOM& other = grow(true, 1);
  MUSHROOMS::PickWorker(other);
  EXPECT_FALSE(other._picking);
  EXPECT_EQ(other.topPicture()->alpha(), 1);
}

TEST_F(MushroomTest, TheShakeJittersOnlyThePicturesAndEndsWithThemAtTheOrigin) {
  workers(1);
  BMUSHROOM& m = grow(false);
  MUSHROOMS::PickWorker(m);
  const Point building{m.x, m.y}, position = m._position;
  ASSERT_EQ(m._origin, position);
  // The test keeps its own handles to the two points, so they can still be read after the mushroom
  // is picked. The home positions are copies, because the points themselves move.
  const PointPtr topPt = m._rasterPt[BFOUNDATION::_RASTERDATA_TOP];
  const PointPtr shadowPt = m._rasterPt[BFOUNDATION::_RASTERDATA_SHADOW];
  const Point topHome = *topPt, shadowHome = *shadowPt;
  int moved = 0;
  Point before = topHome;
  // Frames 0 to 60 are the 61 calls of the shake. The pictures may stray 2 units for the top and 1
  // for the shadow, while the building's own position must not change at all.
  for (int frame = 0; frame <= 60; ++frame) {
    m.HasWorker();
    const Point t = *topPt, s = *shadowPt;
    EXPECT_LE(std::abs(t.x - topHome.x), 2);
    EXPECT_LE(std::abs(t.y - topHome.y), 2);
    EXPECT_LE(std::abs(s.x - shadowHome.x), 1);
    EXPECT_LE(std::abs(s.y - shadowHome.y), 1);
    if (frame % 2 == 1) {
      EXPECT_EQ(t, before) << frame;  // a new place every other frame
    }
    moved += t != topHome ? 1 : 0;
    before = t;
    EXPECT_EQ(Point(m.x, m.y), building);
    EXPECT_EQ(m._position, position);
  }
  // A jitter may happen to land on the home position, so only a good part of the frames is
  // required to be away from it.
  EXPECT_GT(moved, 20);
  ASSERT_EQ(live().size(), 1u);
  m.HasWorker();  // the 62nd frame picks it
  EXPECT_TRUE(live().empty());
  EXPECT_EQ(*topPt, topHome);
  EXPECT_EQ(*shadowPt, shadowHome);
}

TEST_F(MushroomTest, TheWorkerTellsTheFindForThreeSecondsAndARadudSpotQueuesItsWindow) {
  test::useEnglish();
  GLOBAL::_render() = true;
  workers(1);
  const std::set<std::string> plainLines = {test::english("pop_mushroom_msg2"), test::english("pop_mushroom_msg3"),
                                            test::english("pop_mushroom_msg4")};
  // Reads the bubble of the first worker in the queue. A missing figure or bubble gives a marker
  // text, so the comparison fails with a readable message and not with a crash.
  auto said = [] {
    const std::shared_ptr<WORKER>& figure = QUEUE::_stack().at(0).workermc;
    if (!figure || !figure->bubble()) return std::string("(nothing)");
    return static_cast<TextField&>(*figure->bubble()->getChildByName("txt")).text();
  };

  for (const bool radud : {true, false}) {
    SCOPED_TRACE(radud ? "radud" : "plain");
    // The earlier round may leave a window and a purchase behind. Either would spoil this one: the
    // purchase blocks Pick, and the window would be taken for the new one.
    POPUPS::Setup();
    if (POPUPS::currentWindow()) POPUPS::Next();
    BASE::_pendingPurchase().reset();
    BASE::state().saveInFlight.purchase.reset();
    BMUSHROOM& m = grow(radud);
    MUSHROOMS::PickWorker(m);
    ASSERT_TRUE(MUSHROOMS::Pick(m));
    // The line is read before any time passes, because the bubble fades away during the steps
    // below.
    const std::string line = said();
    const WORKER& figure = *QUEUE::_stack().at(0).workermc;
    passMs(510);
    ASSERT_TRUE(figure.bubble());
    EXPECT_TRUE(figure.bubble()->visible());
    // At 510 + 2980 = 3490 ms the bubble is still fully opaque, and at 3550 ms it has begun to
    // fade, so the end of the three seconds must fall between these two.
    passMs(2980);
    ASSERT_TRUE(figure.bubble());
    EXPECT_EQ(figure.bubble()->alpha(), 1);  // still said at 3 s less a little
    passMs(60);
    ASSERT_TRUE(figure.bubble());
    EXPECT_LT(figure.bubble()->alpha(), 1);
    passMs(600);

    if (!radud) {
      EXPECT_TRUE(plainLines.count(line)) << line;
      EXPECT_FALSE(POPUPS::currentWindow());
      continue;
    }
    const auto& p = BASE::_pendingPurchase() ? BASE::_pendingPurchase() : BASE::state().saveInFlight.purchase;
    ASSERT_TRUE(p);
    // The code decides the amount named both in the worker's line and in the window: 3 for
    // MUSHROOM1, 8 for the other.
    const std::string amount = p->itemCode == "MUSHROOM1" ? "3" : "8";
    EXPECT_EQ(line, test::english("pop_mushroom_msg1", {{"v1", amount}}));
    // The window is on screen at once, its picture asked for.
    auto window = std::dynamic_pointer_cast<clips::LibraryClip>(POPUPS::currentWindow());
    // An empty queue shows that the window was opened and is not waiting behind another.
    EXPECT_EQ(POPUPS::QueueCount(), 0);
    EXPECT_TRUE(asked("popups/goldmushroom.png"));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->artName(), "popup_mushroomradud");
    auto title = window->child<TextField>("tTitle");
    EXPECT_EQ(title->text(), test::english("pop_goldenmushroom_title"));
    // The format is asked for over the whole title, and a bold value that is not set counts as not
    // bold.
    EXPECT_TRUE(title->getTextFormat(0, title->length()).bold.value_or(false));
    EXPECT_EQ(window->child<TextField>("tMessage")->text(), test::english("pop_goldenmushroom_desc", {{"v1", amount}}));
  }

  // Plain finds say each of their three lines.
  std::set<std::string> lines;
  // Twenty-four finds are enough for each line to turn up. Comparing the whole sets also catches a
  // line that does not belong, such as the marker for a missing bubble.
  for (int i = 0; i < 24; ++i) {
    BMUSHROOM& m = grow(false);
    MUSHROOMS::PickWorker(m);
    ASSERT_TRUE(MUSHROOMS::Pick(m));
    lines.insert(said());
  }
  EXPECT_EQ(lines, plainLines);
}

}  // namespace
}  // namespace qf
