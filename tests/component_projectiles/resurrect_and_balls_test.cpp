// The resurrecting shot (its own speed and picture, the orbit, a glow and sparks that only
// draw from the cosmetic stream) and the ball pictures of the fireball art.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/clips/clip_library.hpp"
#include "platform/core/random.hpp"
#include "projectiles/ProjectileUtils.hpp"
#include "projectiles/ResurrectProjectile.hpp"
#include "projectiles/projectileComponents/SetFireProjectileComponent.hpp"
#include "rendering/SPRITES.hpp"
#include "shot_fixture.hpp"

namespace qf {
namespace {

using test::ShotTest;

// Checks the resurrecting shot and the three ball pictures by reading back pixels, positions and
// recorded health changes. The shot tests first put a plain picture into the shared sprite sheet,
// because the shot takes its own picture from there, and then step the flight by hand with tick.
// The ball test writes its art as JSON text, loads it into a library of its own and runs the three
// picture functions through one table.
TEST_F(ShotTest, TheResurrectingShotFliesSlowlyWithItsOwnPictureAndNoComponents) {
  SPRITES::Setup();
  SpriteData* sheet = SPRITES::GetSpriteDescriptor(ResurrectProjectile::k_resurecctProjectile);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->key, ResurrectProjectile::k_projectileImageURL);
  auto image = std::make_shared<BitmapData>(20, 20, true, 0xFF123456u);
  sheet->image = image;
  auto target = recordedMonster({100, 0});
  ResurrectProjectile shot;
  auto given = std::make_shared<BitmapData>(4, 4);
  // The 4 x 4 picture and the fire component are handed in to show that setup keeps neither of
  // them.
  shot.setup(given, 0, 0, target.monster.get(), 50, 0, nullptr, {std::make_shared<SetFireProjectileComponent>(5)});
  EXPECT_EQ(shot.speed(), 2);
  EXPECT_TRUE(shot.components().empty());
  ASSERT_NE(shot.picture(), nullptr);
  EXPECT_NE(shot.picture(), given);
  EXPECT_NE(shot.picture(), image) << "a copy: the sheet stays as it is";
  EXPECT_EQ(shot.picture()->getPixel32(10, 10), 0xFF123456u);
  EXPECT_EQ(shot.x(), -10) << "centred on the start";

  for (int step = 1; step <= 5; ++step) {
    shot.tick();
    EXPECT_NEAR(shot.orbitAngle(), 0.05 * step, 1e-12);
    // The raster point circles the shot at a radius of 10, so it is worked out from x and y as
    // they stand after the tick. At step 1 that is about 9.99 along x and 0.5 along y from the
    // shot, less the map offset.
    const Point orbit{shot.x() + std::cos(0.05 * step) * 10, shot.y() + std::sin(0.05 * step) * 10};
    EXPECT_NEAR(shot.rasterData()->pt()->x, orbit.x - MAP::kOffsetX, 1e-9);
    EXPECT_NEAR(shot.rasterData()->pt()->y, orbit.y - MAP::kOffsetY, 1e-9);
  }
  // The cap of 100 ticks ends the loop even if the shot never lands.
  for (int i = 0; i < 100 && shot.inFlight(); ++i) shot.tick();
  EXPECT_EQ(target.recorder->amounts.size(), 1u) << "it lands like any shot";
}

TEST_F(ShotTest, TheResurrectingShotsSparksAndGlowLeaveTheSimulationStreamAlone) {
  SPRITES::Setup();
  SPRITES::GetSpriteDescriptor(ResurrectProjectile::k_resurecctProjectile)->image =
      std::make_shared<BitmapData>(20, 20, true, 0xFFFFFFFFu);
  auto target = recordedMonster({400, 0});
  auto bystander = recordedMonster({30, 10});  // within reach of the sparks
  ResurrectProjectile shot;
  shot.setup(nullptr, 0, 0, target.monster.get(), 0);
  // Both streams are copied after setup, so only the tweens and ticks below lie between the two
  // readings.
  const Random simulation = simulationRandom();
  const Random cosmetic = cosmeticRandom();
  EXPECT_EQ(shot.glow().alpha, 0);
  // The fixture turned the clock's own advance off, so time moves only by what is added here, and
  // the tweener must be updated before alpha shows it.
  clock->advance(1000);
  GLOBAL::tweener().update();
  EXPECT_NEAR(shot.glow().alpha, 0.8, 1e-9) << "up in one second";
  for (int i = 0; i < 40; ++i) shot.tick();
  clock->advance(1000);
  GLOBAL::tweener().update();
  EXPECT_NEAR(shot.glow().alpha, 0, 1e-9) << "and back in the next";
  // Numbers are drawn from copies, so comparing disturbs neither stream; an equal next number
  // shows the simulation stream did not move.
  Random simulationAfter = simulationRandom(), simulationBefore = simulation;
  EXPECT_EQ(simulationAfter.nextUint64(), simulationBefore.nextUint64());
  Random cosmeticAfter = cosmeticRandom(), cosmeticBefore = cosmetic;
  EXPECT_NE(cosmeticAfter.nextUint64(), cosmeticBefore.nextUint64()) << "the sparks drew from the cosmetic stream";
  EXPECT_TRUE(bystander.recorder->amounts.empty());
}

// Three frames of a 6 x 6 square about the clip's origin (red, green, blue) in a clear
// 10 x 10 box, so a glow has room to show.
std::string ballArt() {
  std::string frames;
  for (const char* colour : {"#FF0000", "#00FF00", "#0000FF"}) {
    if (!frames.empty()) frames += ",";
    // The clear box gives the frame its width of 10; the square alone would make it 6, and the
    // doubled picture 12 instead of 20.
    frames += R"({"children": [)"
              R"({"type": "shape", "width": 10, "height": 10, "origin": "center", "draw": {"builder": "rect", "fill": "#000000", "alpha": 0}},)"
              R"({"type": "shape", "width": 6, "height": 6, "origin": "center", "draw": {"builder": "rect", "fill": ")" +
              std::string(colour) + R"("}}]})";
  }
  return R"({"clips": {"FIREBALL_CLIP": {"frames": [)" + frames + "]}}}";
}

TEST_F(ShotTest, TheBallsAreTheArtsFramesAtTwiceTheSizeAndOnlyTheFireballGlows) {
  clips::ClipLibrary library;
  library.loadText("balls.json", ballArt());
  struct Case {
    BitmapDataPtr (*make)(const clips::ClipLibrary*);
    std::uint32_t colour;
    bool glows;
  };
  for (const Case c : {Case{&ProjectileUtils::getFireballBitmapData, 0xFFFF0000u, true},
                       Case{&ProjectileUtils::getHealballBitmapData, 0xFF00FF00u, false},
                       Case{&ProjectileUtils::getDudadballBitmapData, 0xFF0000FFu, false}}) {
    SCOPED_TRACE(testing::Message() << std::hex << c.colour);
    BitmapDataPtr ball = c.make(&library);
    ASSERT_NE(ball, nullptr);
    EXPECT_NE(ball, c.make(&library)) << "a new picture every call";
    ASSERT_EQ(ball->width(), 20) << "twice the art's size";
    ASSERT_EQ(ball->height(), 20);
    EXPECT_EQ(ball->getPixel32(10, 10), c.colour);
    // The square spans 2 to 8 of the box, so 4 to 16 once doubled: pixel 4 is the first inside it,
    // and pixel 2, read next, lies in the margin.
    EXPECT_EQ(ball->getPixel32(4, 4), c.colour) << "the square at twice its size";
    const std::uint32_t outside = ball->getPixel32(2, 10);
    if (c.glows) {
      EXPECT_GT(outside >> 24, 0u) << "the glow shows round the ball";
      // Pixels are packed as alpha, red, green, blue, so this shift picks out green, which the
      // pure red ball cannot supply.
      EXPECT_GT((outside >> 8) & 0xFF, 0u) << "orange, not the ball's red";
    } else {
      EXPECT_EQ(outside >> 24, 0u);
    }
  }
  clips::ClipLibrary empty;
  EXPECT_EQ(ProjectileUtils::getFireballBitmapData(&empty), nullptr) << "no art, no picture";
}

}  // namespace
}  // namespace qf
