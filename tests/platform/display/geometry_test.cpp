/*
 * Checks matrices, coordinate conversion, bounds and colour transforms against values worked out
 * by hand. Lengths and angles go through floating point, so most results are compared with a small
 * tolerance.
 */
#include <gtest/gtest.h>

#include "platform/display/sprite.hpp"
#include "platform/display/stage.hpp"

namespace qf {
namespace {

void expectPoint(Point got, double x, double y) {
  EXPECT_NEAR(got.x, x, 1e-9);
  EXPECT_NEAR(got.y, y, 1e-9);
}

TEST(MatrixMath, OperationsAndInverse) {
  Matrix m;
  m.scale(2, 3);
  m.rotate(3.14159265358979323846 / 2);
  m.translate(10, 20);
  // The steps apply in call order: 1,1 scales to 2,3, turns to -3,2 and moves to 7,22.
  expectPoint(m.transformPoint({1, 1}), 10 - 3, 20 + 2);
  Matrix inv = m;
  ASSERT_TRUE(inv.invert());
  expectPoint(inv.transformPoint(m.transformPoint({4, -7})), 4, -7);
  Matrix a = Matrix::translation(5, 0), b = Matrix::scaling(2, 2);
  expectPoint((b * a).transformPoint({1, 1}), 12, 2);  // a first, then b
  Matrix singular = Matrix::scaling(0, 1);
  EXPECT_FALSE(singular.invert());
  // A failed inversion leaves the matrix as it was.
  EXPECT_EQ(singular, Matrix::scaling(0, 1));
  Rect r = Matrix::rotation(3.14159265358979323846 / 4).transformRect({0, 0, 10, 10});
  EXPECT_NEAR(r.width, 14.1421356, 1e-6);
}

TEST(DisplayGeometry, LocalGlobalBoundsAndSize) {
  auto stage = std::make_shared<Stage>();
  auto outer = std::make_shared<Sprite>();
  outer->setPosition(100, 50);
  outer->setScale(2);
  auto inner = std::make_shared<Shape>();
  inner->graphics().beginFill(0);
  inner->graphics().drawRect(0, 0, 10, 20);
  inner->setPosition(5, 5);
  inner->setRotation(90);
  outer->addChild(inner);
  stage->addChild(outer);
  // Turned by 90 degrees, 10,0 becomes 0,10. The inner position makes it 5,15, and the outer scale
  // and position give 110,80.
  expectPoint(inner->localToGlobal({10, 0}), 110, 80);
  expectPoint(inner->globalToLocal({110, 80}), 10, 0);
  Rect g = inner->getBounds(stage.get());
  EXPECT_NEAR(g.x, 70, 1e-9);
  EXPECT_NEAR(g.y, 60, 1e-9);
  EXPECT_NEAR(g.width, 40, 1e-9);
  EXPECT_NEAR(g.height, 20, 1e-9);
  Rect own = inner->getBounds(inner.get());
  EXPECT_EQ(own, (Rect{0, 0, 10, 20}));
  EXPECT_NEAR(inner->width(), 20, 1e-9);  // rotated: in parent space
  EXPECT_NEAR(outer->width(), 40, 1e-9);
  // Setting the width changes the scale: 40 wide at scale 2 becomes 20 at scale 1.
  outer->setWidth(20);
  EXPECT_NEAR(outer->scaleX(), 1, 1e-9);
  inner->setRotation(270);
  // Angles are read back in the range around zero, so 270 returns as -90.
  EXPECT_DOUBLE_EQ(inner->rotation(), -90);
  Matrix m = Matrix::scaling(-2, 3);
  m.translate(4, 5);
  inner->setMatrix(m);
  expectPoint(inner->matrix().transformPoint({1, 1}), 2, 8);
}

TEST(ColorTransforms, ConcatAndApply) {
  ColorTransform half;
  half.alphaMultiplier = 0.5;
  ColorTransform tint;
  tint.redOffset = 100;
  ColorTransform both = half;
  both.concat(tint);
  // Half of 255 rounds to alpha 0x80, and the red offset of 100 is 0x64.
  EXPECT_EQ(BitmapData::unpremultiply(both.apply(BitmapData::premultiply(0xFF000000))), 0x80640000u);
  EXPECT_EQ(blendModeFromName("multiply"), BlendMode::Multiply);
  EXPECT_EQ(blendModeFromName("bogus"), BlendMode::Normal);
  EXPECT_STREQ(blendModeName(BlendMode::Overlay), "overlay");
}

}  // namespace
}  // namespace qf
