// Ground decals and their save field, splats, gore and debris bursts, smoke and flames.
#include "effects/EFFECTS.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "effects/EffectArt.hpp"
#include "effects/Fire.hpp"
#include "effects/GIBLETS.hpp"
#include "effects/Smoke.hpp"
#include "platform/core/json.hpp"
#include "platform/core/random.hpp"
#include "platform/display/image_codec.hpp"
#include "platform/display/sprite.hpp"
#include "rendering/MAP.hpp"
#include "yard_view_fixture.hpp"

namespace qf {
namespace {

using value::Json;

// Fixture for all the tests below. It fixes the random seed, puts an empty map layer on the stage,
// selects rendered play rather than catch-up, and sets a decal limit of 100, so a test states only
// what it changes. The map itself is not built here; a test that draws calls scene() or MAP::Build
// first.
class EffectsTest : public test::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    resetRandomStreams(7);
    GLOBAL::_layerMap() = std::make_shared<Sprite>();
    GLOBAL::stage()->addChild(GLOBAL::_layerMap());
    GLOBAL::_render() = true;
    GLOBAL::_catchup() = false;
    setLimit(100);
  }
  void TearDown() override {
    // Tests that only handle the decal list never build a map, so the map teardown runs only when
    // there is one.
    if (MAP::inited()) {
      RasterData::clearAll();
      MAP::Clear();
    }
    ViewTest::TearDown();
  }
  // Replaces the whole flags object, so any other flag is gone afterwards. The "efl" entry is the
  // decal limit.
  static void setLimit(int efl) { GLOBAL::_flags() = Json{{"efl", efl}}; }
  // Builds the map and paints its ground opaque black. Tests rely on that: a pixel other than
  // 0xFF000000 means something was stamped there.
  static MAP& scene() {
    MAP& m = MAP::Build("crater");
    MAP::effectsBMD()->fillRect(MAP::effectsBMD()->rect(), 0xFF000000u);
    return m;
  }
  // Takes map coordinates, whose origin is the middle of the ground picture, and shifts them by
  // half its size to reach a pixel. Point (0, 0) therefore reads the centre pixel.
  static std::uint32_t groundAt(double x, double y) {
    const auto& g = MAP::effectsBMD();
    return g->getPixel32(static_cast<int>(x + g->width() / 2.0), static_cast<int>(y + g->height() / 2.0));
  }
  static int red(std::uint32_t c) { return (c >> 16) & 0xFF; }
  // Runs the tweens for `ms` milliseconds in frame-sized steps.
  void runTweens(int ms) {
    for (int t = 0; t < ms; t += 25) {
      // The clock moves before the tweener reads it, so each update sees 25 ms of progress. A span
      // that is not a multiple of 25 is rounded up: 110 would run five steps, or 125 ms. Only
      // tweens run here; EFFECTS::Tick is not called, so live splats do not grow.
      clock->advance(25);
      GLOBAL::tweener().update();
    }
  }
  // Builds one row in the order the save field uses: x, y, code, age in seconds.
  static Json decal(double x, double y, const char* code, std::int64_t age) {
    return Json::array({x, y, code, age});
  }
};

TEST_F(EffectsTest, DecalLifetimeEndsAfterTwoDays) {
  // The last age that stays is 172800 seconds, two days of 86400, and it is inclusive: 172000 +
  // 800 stays, 172000 + 801 goes. The first and fourth rows test the same edge from age 0.
  struct Case {
    std::int64_t age, seconds;
    bool stays;
  } cases[] = {
      {0, 172800, true}, {172000, 800, true}, {172000, 801, false}, {0, 172801, false}, {5, 0, true}};
  for (const Case& c : cases) {
    EFFECTS::Setup(Json::array({decal(10, 20, "s2", c.age)}));
    EFFECTS::Process(c.seconds);
    ASSERT_EQ(EFFECTS::decals().size(), c.stays ? 1u : 0u) << c.age << "+" << c.seconds;
    if (c.stays) {
      EXPECT_EQ(EFFECTS::decals()[0].age, c.age + c.seconds);
    }
  }
}

TEST_F(EffectsTest, NeighbouringExpiredDecalsAllGoAndTheNextIsAged) {
  // After 1000 seconds the ages are 173000, 172900 and 1100, so the first two are past 172800.
  // They sit side by side because removing one during the walk must not skip its neighbour, and
  // the survivor must be aged exactly once.
  EFFECTS::Setup(Json::array({decal(1, 1, "s1", 172000), decal(2, 2, "b0", 171900), decal(3, 3, "s4", 100)}));
  EFFECTS::Process(1000);
  ASSERT_EQ(EFFECTS::decals().size(), 1u);
  EXPECT_EQ(EFFECTS::decals()[0], (GroundDecal{3, 3, "s4", 1100}));
  EXPECT_EQ(EFFECTS::_effectsJSON(), R"([[3,3,"s4",1100]])");
}

TEST_F(EffectsTest, SplatFadesWithAgeAndScorchDoesNot) {
  scene();
  EFFECTS::SnapShotB(-200, 0, "s1", 0, 1);
  // 86400 is half of the 172800-second lifetime, so the splat should show at half strength.
  EFFECTS::SnapShotB(200, 0, "s1", 86400, 1);
  const int fresh = red(groundAt(-200, 0)), half = red(groundAt(200, 0));
  // Guards the next check: if nothing were drawn, 0 would pass as half of 0. The tolerance of 1.5
  // there leaves room for rounding colours to whole numbers.
  ASSERT_GT(fresh, 60);
  EXPECT_NEAR(half, fresh / 2.0, 1.5);
  // Through the load path: a splat decal aged to 86400 is stamped at half strength too.
  EFFECTS::Setup(Json::array({decal(0, 300, "s1", 0)}));
  // Process adds the seconds first and then stamps with the new age, which is why a decal loaded
  // at age 0 matches the half-strength splat.
  EFFECTS::Process(86400);
  EXPECT_NEAR(red(groundAt(0, 300)), fresh / 2.0, 1.5);

  EFFECTS::SnapShotB(-400, -200, "b0", 0);
  EFFECTS::SnapShotB(400, -200, "b0", 170000);
  EXPECT_EQ(groundAt(-400, -200), groundAt(400, -200));
  // Without this the equality above could hold simply because neither burn was drawn.
  EXPECT_NE(groundAt(400, -200), 0xFF000000u);
  // An unknown code draws nothing and does not throw.
  EFFECTS::SnapShotB(0, -300, "s9", 0);
  EFFECTS::SnapShotB(0, -300, "", 0);
  EXPECT_EQ(groundAt(0, -300), 0xFF000000u);
}

// The battle warm-up draws into the stamps' work picture; the next stamp shows none of it.
TEST_F(EffectsTest, AStampAfterTheWarmUpDrawsAsOneBefore) {
  scene();
  // Samples every third pixel of a 120 by 120 square around the centre, 1600 in all, which is
  // enough to show a change in the stamp's shape or strength.
  auto area = [] {
    std::vector<std::uint32_t> pixels;
    for (int y = -60; y < 60; y += 3)
      for (int x = -60; x < 60; x += 3) pixels.push_back(groundAt(x, y));
    return pixels;
  };
  EFFECTS::SnapShotB(0, 0, "s2", 40000, 1.3);
  const std::vector<std::uint32_t> before = area();
  // At least one sample must differ from black, or comparing the two stamps would prove nothing.
  ASSERT_NE(std::count(before.begin(), before.end(), 0xFF000000u), static_cast<std::ptrdiff_t>(before.size()));
  // Blackens the ground again so that the second stamp blends onto the same background as the
  // first.
  MAP::effectsBMD()->fillRect(MAP::effectsBMD()->rect(), 0xFF000000u);
  EFFECTS::Warm(1);
  EFFECTS::SnapShotB(0, 0, "s2", 40000, 1.3);
  EXPECT_EQ(area(), before);
}

TEST_F(EffectsTest, ProcessTrimsTheLoadedListToTheLimitOldestFirst) {
  setLimit(3);
  Json list = Json::array();
  // Each decal's x is its position in the list, so the front one after the trim shows which were
  // dropped: with a limit of 3, x = 2 at the front means 0 and 1 went.
  for (int i = 0; i < 5; ++i) list.push_back(decal(i, i, "s1", i));
  EFFECTS::Setup(list);
  EXPECT_EQ(EFFECTS::_effectsLimit(), 3);
  EFFECTS::Process(0);
  ASSERT_EQ(EFFECTS::decals().size(), 3u);
  EXPECT_EQ(EFFECTS::decals().front().x, 2);
  // A missing flag is a limit of 0: the list empties.
  GLOBAL::_flags() = Json::object();
  EFFECTS::Setup(list);
  EFFECTS::Process(0);
  EXPECT_TRUE(EFFECTS::decals().empty());
  EXPECT_EQ(EFFECTS::_effectsJSON(), "[]");
}

TEST_F(EffectsTest, EverySecondDecalIsRecordedAndAFullListSavesOneExtra) {
  setLimit(2);
  EFFECTS::Setup(Json::array());
  // The fourth recorded offer shows the order of steps: the list holds 2 and 4, 6 is added, the
  // text is written with all three, and only then is 2 dropped. After loading that text, the list
  // is one over the limit until Process trims it.
  for (int i = 0; i < 7; ++i) EFFECTS::Push(GroundDecal{double(i), 0, "s1", 0});
  // Offers 0, 2, 4, 6 were recorded; the list keeps the last two.
  ASSERT_EQ(EFFECTS::decals().size(), 2u);
  EXPECT_EQ(EFFECTS::decals()[0].x, 4);
  EXPECT_EQ(EFFECTS::decals()[1].x, 6);
  // The save text was written before the trim: the limit plus the oldest one.
  EXPECT_EQ(EFFECTS::_effectsJSON(), R"([[2,0,"s1",0],[4,0,"s1",0],[6,0,"s1",0]])");
}

// The text is the list as the last push or pass left it: a load in between does not change it.
TEST_F(EffectsTest, TheSaveTextKeepsTheLastPushAcrossALoad) {
  setLimit(5);
  EFFECTS::Setup(Json::array());
  EFFECTS::Push(GroundDecal{7, 8, "b2", 0});
  // Setup replaces the decal list but leaves the save text alone; only a recorded push or Process
  // rewrites it.
  EFFECTS::Setup(Json::array());
  EXPECT_TRUE(EFFECTS::decals().empty());
  EXPECT_EQ(EFFECTS::_effectsJSON(), R"([[7,8,"b2",0]])");
}

TEST_F(EffectsTest, SaveFieldRoundTrip) {
  const std::string text = R"([[212,-96,"s3",0],[40.5,118,"b0",5400]])";
  EFFECTS::Setup(json::decode(text));
  // Passing 0 seconds keeps the ages as they are but still rewrites the save text from the loaded
  // list, which is what makes the comparison possible.
  EFFECTS::Process(0);
  EXPECT_EQ(EFFECTS::_effectsJSON(), text);
  EXPECT_EQ(EFFECTS::exportDecals(), json::decode(text));
  EFFECTS::Setup(json::decode(EFFECTS::_effectsJSON()));
  ASSERT_EQ(EFFECTS::decals().size(), 2u);
  EXPECT_EQ(EFFECTS::decals()[1], (GroundDecal{40.5, 118, "b0", 5400}));
  // Missing, malformed or partly malformed lists give what can be read.
  for (const char* bad : {"null", "{}", "\"x\"", "[[1,2]]", "[[1,2,3,4]]"}) {
    // Covers a list that is null, an object or a string, a row that is too short, and a row with a
    // number where the code belongs. Each must load as an empty list without throwing.
    EFFECTS::Setup(json::decode(bad));
    EXPECT_TRUE(EFFECTS::decals().empty()) << bad;
  }
  // One unreadable row costs only itself; the good row beside it is kept.
  EFFECTS::Setup(json::decode(R"([[1,2,"s1",3],"junk"])"));
  EXPECT_EQ(EFFECTS::decals().size(), 1u);
  EFFECTS::Setup(Json::array());
  EFFECTS::Process(0);
  EXPECT_EQ(EFFECTS::_effectsJSON(), "[]");
}

TEST_F(EffectsTest, CreepSplatCountsAndTheBurstThrottle) {
  scene();
  double resource = 0;
  // The hook reads the local variable by reference, so each case sets its amount by assigning to
  // it before the call.
  EFFECTS::hooks().creatureResource = [&](const std::string&) { return resource; };
  // Amounts of 99, 250 and 1250 give 0, 2 and 5 splats. G2 gives 10 with a resource of 0, so its
  // count does not come from the resource. Gore matches the splat count in each row.
  struct Case {
    const char* id;
    double resource;
    std::size_t splats;
    int gore;
  } cases[] = {{"C5", 1250, 5, 5}, {"C1", 99, 0, 0}, {"G2", 0, 10, 10}, {"C3", 250, 2, 2}};
  for (const Case& c : cases) {
    EFFECTS::Setup(Json::array());
    GIBLETS::Clear();
    // The throttle counter outlives a burst, so it is cleared between cases; otherwise the splats
    // of one row would block those of the next.
    EFFECTS::state().tmpSplatCount = 0;
    resource = c.resource;
    EFFECTS::CreepSplat(c.id, 0, 0);
    EXPECT_EQ(EFFECTS::state().items.size(), c.splats) << c.id;
    EXPECT_EQ(GIBLETS::_tmpGibCount(), c.gore) << c.id;
  }
  // A death on the next frame after a burst of 5 starts no splats but still throws gore.
  EFFECTS::Setup(Json::array());
  GIBLETS::Clear();
  EFFECTS::state().tmpSplatCount = 0;
  resource = 500;
  EFFECTS::CreepSplat("C1", 0, 0);
  EFFECTS::Tick();
  // The burst of 5 raised the counter and one tick took it down by one. While it is above zero a
  // new death adds no splats, so the items stay at 5 while gore goes from 5 to 10.
  EXPECT_EQ(EFFECTS::state().tmpSplatCount, 4);
  EFFECTS::CreepSplat("C1", 50, 50);
  EXPECT_EQ(EFFECTS::state().items.size(), 5u);
  EXPECT_EQ(GIBLETS::_tmpGibCount(), 10);
}

TEST_F(EffectsTest, LiveSplatBecomesADecalOnRenderedAndCatchUpTicks) {
  scene();
  EFFECTS::Setup(Json::array());
  // The arguments are size, x, y, direction and speed. With speed 0 the splat ends where it began,
  // so its decal must lie at exactly (30, 40).
  EFFECTS::SplatParticle(20, 30, 40, 0, 0);
  for (int i = 0; i < 10; ++i) EFFECTS::Tick();
  EXPECT_EQ(EFFECTS::state().items.size(), 1u) << "grows for 11 ticks";
  EFFECTS::Tick();
  EXPECT_TRUE(EFFECTS::state().items.empty());
  ASSERT_EQ(EFFECTS::decals().size(), 1u);
  EXPECT_EQ(EFFECTS::decals()[0].x, 30);
  EXPECT_EQ(EFFECTS::decals()[0].y, 40);
  EXPECT_EQ(MAP::_EFFECTS()->numChildren(), 0);

  // Catch-up: finished on the next tick, 20 times its speed away.
  GLOBAL::_render() = false;
  EFFECTS::SplatParticle(30, 0, 0, std::numbers::pi / 2, 1);  // second offer: drawn, not recorded
  EFFECTS::SplatParticle(30, 0, 0, 0, 1);                     // third offer: recorded
  EFFECTS::Tick();
  EXPECT_TRUE(EFFECTS::state().items.empty());
  // The first splat's decal and the third offer make two; the second offer left no entry.
  ASSERT_EQ(EFFECTS::decals().size(), 2u);
  // Direction (sin 0, cos 0 * 0.5) times speed 1 times 20.
  EXPECT_EQ(EFFECTS::decals()[1].x, 0);
  EXPECT_EQ(EFFECTS::decals()[1].y, 10);
}

// A splat made ahead is taken, runs its own life from where it is put, and is kept again.
TEST_F(EffectsTest, KeptSplatsStartAfreshWhereTheyArePut) {
  scene();
  EFFECTS::Setup(Json::array());
  EFFECTS::Warm(1);
  ASSERT_EQ(EFFECTS::state().spareSplats.size(), 1u);
  for (const double x : {30.0, -50.0}) {
    EFFECTS::SplatParticle(64, x, 40, 0, 0);
    EXPECT_TRUE(EFFECTS::state().spareSplats.empty()) << x;
    ASSERT_EQ(EFFECTS::state().items.size(), 1u);
    // This shared pointer keeps the sprite alive after its life ends, so its parent can still be
    // checked once it has left the map.
    const SpritePtr mc = EFFECTS::state().items.begin()->second.mc;
    EXPECT_EQ(mc->parent(), MAP::_EFFECTS().get());
    // A size of 64 gives a scale of 2. The second round matters most: the same splat has grown
    // during the first, and its scale must be set again when it is reused.
    EXPECT_EQ(mc->scaleX(), 2) << "the size given, not the last one's grown scale";
    EXPECT_EQ(mc->x(), x);
    auto* picture = dynamic_cast<Bitmap*>(mc->getChildAt(0).get());
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture->bitmapData(), nullptr);
    for (int i = 0; i < 10; ++i) EFFECTS::Tick();
    EXPECT_EQ(EFFECTS::state().items.size(), 1u) << "a whole life of 11 ticks again";
    EFFECTS::Tick();
    EXPECT_TRUE(EFFECTS::state().items.empty());
    EXPECT_EQ(mc->parent(), nullptr);
    EXPECT_EQ(EFFECTS::state().spareSplats.size(), 1u);
  }
}

// Bits made ahead change nothing in what is drawn: the same frames from the same stream.
TEST_F(EffectsTest, DebrisMadeAheadDrawsTheSameFrames) {
  scene();
  auto framesOfAThrow = [] {
    // The same seed before each throw makes both draw the same random numbers, so any difference
    // in frames would come from the bits made ahead.
    resetRandomStreams(7);
    Particles::Create(Point{0, 0}, 1, 30, 12);
    std::vector<int> frames;
    for (const auto& [id, bit] : Particles::state().bits) {
      frames.push_back(bit->frame());
      EXPECT_EQ(bit->picture(), effect_art::debris(bit->frame())) << id;
    }
    Particles::Clear();
    // Clear returns bits to the pool, and a pooled bit keeps its old frame. Emptying the pool
    // stops the second throw from reusing bits of the first, which would hide what is being
    // compared.
    Particles::state().pool.clear();
    return frames;
  };
  const std::vector<int> plain = framesOfAThrow();
  Particles::Warm();
  const std::size_t ready = Particles::state().ready[1].size() + Particles::state().ready[2].size() +
                            Particles::state().ready[3].size();
  EXPECT_EQ(framesOfAThrow(), plain);
  EXPECT_EQ(Particles::state().ready[1].size() + Particles::state().ready[2].size() +
                Particles::state().ready[3].size(),
            ready - plain.size())
      << "every bit of the throw was one made ahead";
}

TEST_F(EffectsTest, GoreBurstCapIsTestedOnceBeforeTheBurst) {
  scene();
  // The cap is compared with the count before the burst, not with the result: at 19 a burst of 20
  // is let through whole, giving 39, and at 39 the next burst is refused outright.
  GIBLETS::Create(Point{0, 0}, 0.8, 75, 19);
  GIBLETS::Create(Point{0, 0}, 0.8, 75, 20);
  EXPECT_EQ(GIBLETS::_tmpGibCount(), 39);
  GIBLETS::Create(Point{0, 0}, 0.8, 75, 5);
  EXPECT_EQ(GIBLETS::_tmpGibCount(), 39) << "refused at the limit";
  EXPECT_EQ(MAP::_RESOURCES()->numChildren(), 39);
  GIBLETS::Create(Point{0, 0}, 0.8, 75, 0);
  EXPECT_EQ(GIBLETS::_tmpGibCount(), 39);
  // All land: each leaves a live splat where it came down, and the count returns to 0.
  runTweens(2000);
  EXPECT_EQ(GIBLETS::_tmpGibCount(), 0);
  // All 39 splats are still live because runTweens does not tick the effects, so none has yet
  // turned into a decal.
  EXPECT_EQ(EFFECTS::state().items.size(), 39u);
  EXPECT_EQ(MAP::_RESOURCES()->numChildren(), 0);
}

TEST_F(EffectsTest, DebrisCapAndCatchUp) {
  scene();
  GLOBAL::_catchup() = true;
  Particles::Create(Point{0, 0}, 1, 30, 20);
  // During catch-up, debris is not thrown at all, so nothing is counted.
  EXPECT_EQ(Particles::_tmpParticleCount(), 0);
  GLOBAL::_catchup() = false;
  for (int i = 0; i < 4; ++i) EFFECTS::Dig(0, 0);
  // Each dig throws 20 bits, so four of them reach 80, where the burrow that follows is refused.
  EXPECT_EQ(Particles::_tmpParticleCount(), 80);
  EFFECTS::Burrow(0, 0);
  EXPECT_EQ(Particles::_tmpParticleCount(), 80);
  EXPECT_EQ(MAP::_GROUND()->numChildren(), 11 + 80) << "debris flies in the ground container itself";
  // The ground was filled with one colour, so this single pixel can serve as the reference for the
  // whole search below.
  const std::uint32_t before = groundAt(0, 0);
  runTweens(2000);
  EXPECT_EQ(Particles::_tmpParticleCount(), 0);
  EXPECT_EQ(MAP::_GROUND()->numChildren(), 11);
  // Something landed near the throw point and was stamped.
  bool stamped = false;
  for (int y = -40; y <= 40 && !stamped; ++y)
    for (int x = -80; x <= 80 && !stamped; ++x) stamped = groundAt(x, y) != before;
  EXPECT_TRUE(stamped);
}

TEST_F(EffectsTest, FlightTimes) {
  // The expected times fit the square root of 0.012 times the distance, with a floor of 0.3
  // seconds: 30 gives the root of 0.36, or 0.6, and 75 gives the root of 0.9. For 7.4 the root is
  // about 0.298, which the floor raises to 0.3; the tolerance is tight enough to tell the two
  // apart.
  struct Case {
    double distance, seconds;
  } cases[] = {{30, 0.6}, {75, 0.9487}, {7.4, 0.3}, {0, 0.3}};
  for (const Case& c : cases) EXPECT_NEAR(ThrownBit::flightTime(c.distance), c.seconds, 1e-3) << c.distance;
}

// A bit cleared in flight and thrown again must land once, for its new flight only.
TEST_F(EffectsTest, ReusedBitLandsOnceAfterAClearMidFlight) {
  scene();
  GIBLETS::Create(Point{0, 0}, 0.8, 75, 3);
  // 100 ms is shorter than the 0.3-second minimum flight, so all three bits are still in the air
  // when they are cleared.
  runTweens(100);
  GIBLETS::Clear();
  EXPECT_EQ(GIBLETS::_tmpGibCount(), 0);
  EXPECT_EQ(GIBLETS::state().pool.size(), 3u);
  GIBLETS::Create(Point{100, 100}, 0.8, 75, 2);  // reuses two pooled bits
  EXPECT_EQ(GIBLETS::state().pool.size(), 1u);
  runTweens(2000);
  // If a cleared flight's tween kept running, its landing would lower the count again and leave an
  // extra splat at the end.
  EXPECT_EQ(GIBLETS::_tmpGibCount(), 0) << "no second landing from the cleared flight";
  EXPECT_EQ(EFFECTS::state().items.size(), 2u) << "one splat per landing";
  // A debris bit taken from the pool keeps its first frame.
  Particles::Create(Point{0, 0}, 1, 30, 1);
  const int frame = Particles::state().bits.begin()->second->frame();
  Particles::Clear();
  Particles::Create(Point{0, 0}, 1, 30, 1);
  EXPECT_EQ(Particles::state().bits.begin()->second->frame(), frame);
}

TEST_F(EffectsTest, SmokeStaysOffWhileItsSwitchIsOff) {
  scene();
  // 40 frames a second is above the limit of 30 under which smoke is refused, so the switch alone
  // accounts for the absence of smoke here.
  GLOBAL::_fps() = 40;
  ASSERT_FALSE(Smoke::_enabled());
  Smoke::Setup();
  Smoke::CreatePoof(Point{0, 0}, 40, 1);
  Smoke::CreateStream(Point{0, 0});
  for (int i = 0; i < 4; ++i) Smoke::Tick();
  EXPECT_TRUE(Smoke::_smokeParticleBMD().empty());
  EXPECT_TRUE(Smoke::state().sources.empty());
  EXPECT_TRUE(Smoke::state().particles.empty());
  EXPECT_EQ(MAP::_EFFECTSTOP()->numChildren(), 0);
}

TEST_F(EffectsTest, SmokeSourcesWhenSwitchedOn) {
  scene();
  Smoke::_enabled() = true;
  GLOBAL::_fps() = 40;
  GLOBAL::_loops() = 2;
  Smoke::Setup();
  ASSERT_EQ(Smoke::_smokeParticleBMD().size(), 100u);
  EXPECT_EQ(Smoke::_smokeParticleBMD()[33]->width(), 13);
  EXPECT_EQ(Smoke::puffIndex(2), 33);
  Smoke::CreatePoof(Point{100, -200}, 41, 0.5);
  ASSERT_EQ(Smoke::state().sources.size(), 1u);
  // This refers into the source list, so its values are checked before the streams below push that
  // source out.
  const auto& poof = Smoke::state().sources[0];
  // The size is halved and the fraction dropped, 41 to 20, and the 0.5 becomes a density of 50.
  // The position moves by (700, 500), so (100, -200) becomes (800, 300).
  EXPECT_EQ(poof.basesize, 20);
  EXPECT_EQ(poof.density, 50);
  EXPECT_EQ(poof.position, (Point{800, 300}));
  // The poof has id 1 and the streams 2, 3 and 4. Only three sources are kept, so the list ends as
  // 2, 3, 4.
  for (int i = 0; i < 3; ++i) Smoke::CreateStream(Point{0, 0});
  ASSERT_EQ(Smoke::state().sources.size(), 3u);
  EXPECT_EQ(Smoke::state().sources[0].id, 2) << "the fourth source pushed the oldest out";
  GLOBAL::_fps() = 25;
  Smoke::CreateStream(Point{0, 0});
  EXPECT_EQ(Smoke::state().sources.back().id, 4) << "refused below 30 frames a second";
  // Two ticks make one step of a source's life here, which is why the life below is 199 and ticks
  // come in pairs.
  Smoke::Tick();
  Smoke::Tick();
  EXPECT_EQ(Smoke::state().particles.size(), 12u) << "live sources still emit";
  EXPECT_EQ(Smoke::state().sources[0].life, 199);
  // At 700 particles nothing emits or ages.
  Smoke::state().particles.resize(700, Smoke::SmokeParticle{{10, 10}, 2.5, 0});
  Smoke::Tick();
  Smoke::Tick();
  // The life is unchanged after another pair of ticks, so a full particle list pauses the sources
  // instead of using up their time.
  EXPECT_EQ(Smoke::state().sources[0].life, 199);
}

TEST_F(EffectsTest, FireAddsAtMostFiveFlamesSizedFromTheEmitter) {
  auto holder = std::make_shared<Sprite>();
  auto emitter = std::make_shared<BitmapData>(40, 30, true, 0xFFFF8000u);
  // The sixth call is refused and adds no child to the holder either.
  for (int i = 0; i < 6; ++i) Fire::Add(holder, emitter, Point{5, 7});
  ASSERT_EQ(Fire::flames().size(), 5u);
  EXPECT_EQ(holder->numChildren(), 5);
  const Flame& f = *Fire::flames()[0];
  // The sizes fit 1.5 times the emitter's width and 3 times its height: 40 by 30 gives 60 by 90.
  EXPECT_EQ(f.width(), 60);
  EXPECT_EQ(f.height(), 90);
  EXPECT_EQ(f.x(), 5);
  EXPECT_EQ(f.y(), 9);
  EXPECT_EQ(f.cooling(), 5);
  EXPECT_EQ(f.enhance(), 5);
  const auto& pal = f.palette();
  // Entries are ARGB. Index 0 is fully transparent, so unlit pixels show nothing; 50 has an alpha
  // of 0x4F and 255 is opaque white.
  EXPECT_EQ(pal[0], 0u);
  EXPECT_EQ(pal[1], 0u);
  EXPECT_EQ(pal[255], 0xFFFFFFFFu);
  EXPECT_EQ(pal[50], 0x4FFC5400u);
  Fire::Clear();
  EXPECT_TRUE(Fire::flames().empty());
}

TEST_F(EffectsTest, FlameBurnsFor431WorkingTicksAndRemovalKeepsTheNextFlame) {
  auto holder = std::make_shared<Sprite>();
  auto emitter = std::make_shared<BitmapData>(12, 8, true, 0xFFFFFFFFu);
  Fire::Add(holder, emitter, Point{0, 0});
  Fire::Add(holder, emitter, Point{0, 0});
  int working = 0;
  // The bound of 1000 ends the loop if a flame never burns out, so the test fails instead of
  // hanging.
  while (!Fire::flames().empty() && working < 1000) {
    // A flame advances on every second tick, so each pass calls Tick twice and counts as one
    // working tick.
    Fire::Tick();
    Fire::Tick();
    ++working;
    if (working == 21) {
      EXPECT_EQ(Fire::flames()[0]->phase, 1);
    }
  }
  // Both flames were added together and must go together. If removing the first skipped the second
  // in that pass, the second would last one pass longer and the count would be 432.
  EXPECT_EQ(working, 431) << "both flames ended on the same tick";
  // The burning emitter lit the flame at some point (checked on a fresh one).
  Fire::Add(holder, emitter, Point{0, 0});
  // 60 ticks are 30 working ones, far short of the 431 a flame lasts, so it is still in the list
  // when its picture is read.
  for (int i = 0; i < 60; ++i) Fire::Tick();
  const auto& fire = *Fire::flames()[0]->fire();
  bool lit = false;
  for (int y = 0; y < fire.height() && !lit; ++y)
    for (int x = 0; x < fire.width() && !lit; ++x) lit = (fire.getPixel32(x, y) >> 24) > 0;
  EXPECT_TRUE(lit);
}

// A yard with decals and debris, rendered through the scene; QF_EFFECTS_SHOT names a PNG.
TEST_F(EffectsTest, ScreenshotOfDecalsAndDebris) {
  MAP::Build("grass");
  EFFECTS::Setup(json::decode(
      R"([[-120,-40,"s1",0],[-60,30,"s2",40000],[0,-20,"s3",86400],[80,40,"s4",0],[150,-60,"s5",150000],[-200,90,"b0",0],[200,100,"b0",5000]])"));
  // Loading alone does not stamp the decals; this pass draws them at their saved ages. The oldest,
  // at 150000, is still inside the 172800-second lifetime.
  EFFECTS::Process(0);
  EFFECTS::Burn(-20, 120);
  EFFECTS::Burn(60, -120);
  EFFECTS::Dig(-100, 150);
  EFFECTS::Dig(120, 170);
  // Lets the first two digs land and stamp the ground before the last one is thrown.
  runTweens(2000);
  EFFECTS::Dig(0, 60);
  runTweens(150);  // leave some dirt in the air
  GLOBAL::stage()->enterFrame();
  GLOBAL::stage()->invalidate();
  const BitmapData& frame = GLOBAL::stage()->render();
  EXPECT_EQ(frame.width(), 760);
  // The picture is written only when the variable is set; an ordinary run checks just the frame
  // width.
  if (const char* path = std::getenv("QF_EFFECTS_SHOT")) {
    auto png = encodePng(frame);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
  }
}

}  // namespace
}  // namespace qf
