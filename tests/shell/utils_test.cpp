/*
 * Checks small shell helpers without a server: angles and distances between points, frame label
 * lookup, capturing a display object as a bitmap, and the record kept for an image callback. Each
 * test builds its own points, clips or shapes and compares the results with values worked out by
 * hand. GameContext is shared by the whole program, so the fixture resets it before and after each
 * test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "platform/display/clip.hpp"
#include "platform/display/sprite.hpp"
#include "shell/GameContext.hpp"
#include "shell/utils/ClipUtils.hpp"
#include "shell/utils/ImageCallbackHelper.hpp"
#include "shell/utils/MathUtils.hpp"

namespace qf {
namespace {

class UtilsTest : public ::testing::Test {
 protected:
  void SetUp() override { GameContext::reset(); }
  void TearDown() override { GameContext::reset(); }
};

TEST_F(UtilsTest, AnglesAndDistance) {
  // The helpers have to be templates to take this local type. They read x and y as plain members
  // here and through accessor functions for Q below.
  struct P {
    double x, y;
  };
  // The angle runs from the first point to the second, measured from the positive x axis and
  // signed. A step of +1 in y gives 90, and a step of -1 in y gives -90.
  EXPECT_DOUBLE_EQ(MathUtils::getAngleBetweenTwoPointsInDegrees(P{0, 0}, P{0, 1}), 90);
  EXPECT_DOUBLE_EQ(MathUtils::getAngleBetweenTwoPointsInDegrees(P{0, 0}, P{-1, 0}), 180);
  EXPECT_DOUBLE_EQ(MathUtils::getAngleBetweenTwoPointsInDegrees(P{1, 1}, P{1, 0}), -90);
  EXPECT_DOUBLE_EQ(MathUtils::getAngleBetweenTwoPointsInRadians(P{2, 2}, P{3, 3}), M_PI / 4);
  // The differences are 3 and 4, so the distance is the root of 9 + 16, which is 5.
  EXPECT_DOUBLE_EQ(MathUtils::getDistanceBetweenTwoPoints(P{1, 2}, P{4, 6}), 5);
  EXPECT_DOUBLE_EQ(MathUtils::DEGREES_TO_RADIANS * MathUtils::RADIANS_TO_DEGREES, 1);

  struct Q {  // points read through accessors
    double x() const { return px; }
    double y() const { return py; }
    double px, py;
  };
  EXPECT_DOUBLE_EQ(MathUtils::getDistanceBetweenTwoPoints(Q{0, 0}, Q{3, 4}), 5);
}

TEST_F(UtilsTest, ValidateFrameLabelNeedsTheWholeLabelInItsCase) {
  auto clipPtr = std::make_shared<Clip>(5);
  clipPtr->addFrameLabel(1, "idle");
  clipPtr->addFrameLabel(5, "Attack_1");
  const Clip& clip = *clipPtr;
  EXPECT_TRUE(ClipUtils::validateFrameLabel(clip, "idle"));
  EXPECT_TRUE(ClipUtils::validateFrameLabel(clip, "Attack_1"));
  // The near misses differ by case, by a missing ending, by a trailing space and by being empty.
  // The label is compared as it stands, with no trimming or folding.
  EXPECT_FALSE(ClipUtils::validateFrameLabel(clip, "attack_1"));
  EXPECT_FALSE(ClipUtils::validateFrameLabel(clip, "Attack"));
  EXPECT_FALSE(ClipUtils::validateFrameLabel(clip, "idle "));
  EXPECT_FALSE(ClipUtils::validateFrameLabel(clip, ""));
}

TEST_F(UtilsTest, CaptureBitmapDrawsShiftedByHalfTheSizeOnTransparency) {
  auto centred = std::make_shared<Shape>();  // drawn around its origin, as projectiles are
  centred->graphics().beginFill(0xFF0000);
  centred->graphics().drawRect(-10, -5, 20, 10);
  centred->graphics().endFill();
  // The shape measures 20 by 10 and is drawn moved by half of that, (10, 5). Its span of -10 to 10
  // becomes 0 to 20, so it fills the bitmap from corner to corner.
  auto whole = ClipUtils::captureBitmap(*centred);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->width(), 20);
  EXPECT_EQ(whole->height(), 10);
  EXPECT_TRUE(whole->transparent());
  EXPECT_EQ(whole->getPixel32(0, 0), 0xFFFF0000u);
  EXPECT_EQ(whole->getPixel32(19, 9), 0xFFFF0000u);

  auto corner = std::make_shared<Shape>();  // drawn from its origin: top-left quarter stays empty
  corner->graphics().beginFill(0x00FF00);
  corner->graphics().drawRect(0, 0, 4, 4);
  corner->graphics().endFill();
  // Size 4 by 4 gives a shift of 2, so the square lands on 2 to 6 and just pixels 2 and 3 fall
  // inside. (3, 1) stays clear because its y is below 2.
  auto part = ClipUtils::captureBitmap(*corner);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->getPixel32(1, 1), 0x00000000u);
  EXPECT_EQ(part->getPixel32(2, 2), 0xFF00FF00u);
  EXPECT_EQ(part->getPixel32(3, 1), 0x00000000u);

  EXPECT_EQ(ClipUtils::captureBitmap(*std::make_shared<Shape>()), nullptr);  // nothing to capture
}

TEST_F(UtilsTest, ImageCallbackHelperKeepsItsFieldsAndClearKeepsOnlyTheLevel) {
  int called = 0;
  ImageCallbackHelper h([&](const ImageCallbackHelper::Pictures&, const std::string&) { ++called; },
                        "damaged", 3, value::Json::parse(R"({"baseurl":"buildings/hall/"})"),
                        value::Json::parse(R"({"top":"top.3.png"})"));
  EXPECT_EQ(h.state(), "damaged");
  EXPECT_EQ(h.level(), 3);
  EXPECT_EQ(h.imageDataA()["baseurl"], "buildings/hall/");
  EXPECT_EQ(h.imageDataB()["top"], "top.3.png");
  ASSERT_TRUE(h.ref());
  h.ref()({}, h.state());
  EXPECT_EQ(called, 1);

  // The level survives, so it can't tell whether the helper is still in use. Test ref() for that
  // before calling it.
  h.clear();
  EXPECT_FALSE(h.ref());
  EXPECT_EQ(h.state(), "");
  EXPECT_TRUE(h.imageDataA().is_null());
  EXPECT_TRUE(h.imageDataB().is_null());
  EXPECT_EQ(h.level(), 3);
}

}  // namespace
}  // namespace qf
