/*
 * Checks the state a game object keeps about itself and the way its child pictures reach the map's
 * raster. Health, speed and armour go through property objects that clamp values and accept
 * modifiers, while targeting is a running count. Each attached child gets a raster item whose
 * position, depth, alpha and visibility are brought up to date by updateRasterData, so the tests
 * move the object's clip first and call that method before reading the items. Removing a child or
 * clearing the object must release those items.
 */
#include <gtest/gtest.h>

#include <memory>

#include "display/GameObject.hpp"
#include "rendering/MAP.hpp"
#include "rendering/RasterData.hpp"
#include "rendering/SPRITES.hpp"
#include "rendering/SpriteSheetAnimation.hpp"
#include "yard_view_fixture.hpp"

namespace qf {
namespace {

// Exposes the children's placement, as buildings and monsters call it.
class Thing : public GameObject {
 public:
  using GameObject::updateRasterData;
};

// Multiplies the property's value by a fixed factor: 0 stops an object, 1.5 turns 200 into 300.
class Scale : public IPropertyModifier {
 public:
  explicit Scale(double f) : f_(f) {}
  double modify(double v) override { return v * f_; }

 private:
  double f_;
};

using GameObjectTest = test::ViewTest;

// Makes an opaque white bitmap of the given size, placed at x, y relative to the object it is
// added to.
BitmapPtr picture(int w, int h, double x = 0, double y = 0) {
  auto b = std::make_shared<Bitmap>(std::make_shared<BitmapData>(w, h, true, 0xFFFFFFFF));
  b->setPosition(x, y);
  return b;
}

TEST_F(GameObjectTest, NewObjectDefaults) {
  Thing o;
  EXPECT_EQ(o.health(), 0);
  EXPECT_EQ(o.maxHealth(), 0);
  EXPECT_EQ(o.armor(), 0);
  EXPECT_EQ(o.moveSpeed(), 1);
  EXPECT_FALSE(o.isImmobile());
  EXPECT_TRUE(o.isTargetable());
  // Damage to an object with no health leaves it at 0 rather than going negative.
  EXPECT_EQ(o.modifyHealth(-50), 0);
  EXPECT_EQ(o.health(), 0);
  // The maximum is still 0 here, so this also shows that setHealth does not cap the value at
  // maxHealth.
  o.setHealth(12.5);
  EXPECT_EQ(o.health(), 13) << "whole numbers, halves away from zero";
}

TEST_F(GameObjectTest, SpeedAndTargetingState) {
  Thing o;
  // The pointer is kept because removeModifier has to be given the same object that was added.
  auto slow = std::make_shared<Scale>(0);
  o.moveSpeedProperty->addModifier(slow);
  EXPECT_TRUE(o.isImmobile()) << "a modifier that brings the speed to 0";
  o.moveSpeedProperty->removeModifier(slow);
  EXPECT_FALSE(o.isImmobile());
  o.moveSpeedProperty->setValue(-3);
  EXPECT_EQ(o.moveSpeed(), 0) << "clamped to the minimum";
  EXPECT_TRUE(o.isImmobile());

  // Armour has an upper limit of 1, so 2 is cut to 1.
  o.armorProperty->setValue(2);
  EXPECT_EQ(o.armor(), 1);

  // The status counts the reasons for not being a target, and 0 means targetable. Each reason must
  // be taken back once: 1 + 1 - 1 still leaves one.
  o.targetableStatus += 1;
  o.targetableStatus += 1;
  o.targetableStatus -= 1;
  EXPECT_FALSE(o.isTargetable()) << "two reasons, one ended";
  o.targetableStatus -= 1;
  EXPECT_TRUE(o.isTargetable());
}

TEST_F(GameObjectTest, MaxHealthChangeKeepsTheHealthRatio) {
  Thing o;
  o.maxHealthProperty->setValue(200);
  o.setHealth(100);
  // store() must run before the maximum changes and updateHealth() after it. The ratio of 100 to
  // 200 is then applied to the new 300, which gives 150.
  o.maxHealthProperty->store();
  o.maxHealthProperty->addModifier(std::make_shared<Scale>(1.5));
  o.maxHealthProperty->updateHealth();
  EXPECT_EQ(o.maxHealth(), 300);
  EXPECT_EQ(o.health(), 150);
}

TEST_F(GameObjectTest, ChildrenPaintJustAboveTheObjectInTheirOrder) {
  Thing o;
  o._mc->setPosition(10, 20);
  o._middle = 5;
  o.m_baseDepth = 7;
  auto a = picture(4, 4, 1, 2);
  auto b = picture(4, 4);
  auto c = picture(4, 4);
  o.addChild(a);
  o.addChild(b);
  o.addChild(c);
  ASSERT_EQ(o.numChildren(), 3);
  EXPECT_EQ(o.m_children[0].m_rasterData->depth(), RasterData::kUnplacedDepth) << "on top until updated";
  // Raster positions add the clip's place, the child's own place and the map offset of 1997, 997,
  // here 2008 and 1019.
  EXPECT_EQ(*o.m_children[0].m_rasterPt, (Point{10 + 1 + 1997, 20 + 2 + 997}));

  o.setChildIndex(c, 5);
  o.setChildIndex(picture(1, 1), 9);  // not attached: ignored
  o.updateRasterData();
  // Depth grows by 1000 for each pixel down and by 1 for each pixel across, with _middle added to
  // y and m_baseDepth to the sum. Here it is 7 + 1022 * 1000 + 2007 = 1024014, and the children
  // follow at +1, +2 and, for the explicit index, +5.
  const double key = 7 + (20 + 997 + 5) * 1000.0 + (10 + 1997);
  EXPECT_EQ(o.m_children[0].m_rasterData->depth(), key + 1);
  EXPECT_EQ(o.m_children[1].m_rasterData->depth(), key + 2);
  EXPECT_EQ(o.m_children[2].m_rasterData->depth(), key + 5) << "explicit depth, whatever its place";

  o._mc->setPosition(30, 40);
  o._mc->setAlpha(0.5);
  o.updateRasterData();
  EXPECT_EQ(*o.m_children[0].m_rasterPt, (Point{30 + 1 + 1997, 40 + 2 + 997}));
  // The clip's alpha passes to its children: 0.5 becomes 128 in the top byte.
  EXPECT_EQ(o.m_children[0].m_rasterData->alphaWord() >> 24, 128u);
  EXPECT_EQ(o.getChildAt(1), b);
}

TEST_F(GameObjectTest, RemovingAndClearingReleaseTheItems) {
  Thing o;
  auto a = picture(4, 4);
  auto stranger = picture(4, 4);
  o.addChild(a);
  // The test holds the raster item itself, since the child's record is gone after the removal.
  RasterDataPtr item = o.m_children[0].m_rasterData;
  EXPECT_EQ(o.removeChild(stranger), stranger);
  EXPECT_EQ(o.numChildren(), 1) << "a child never added changes nothing";
  EXPECT_EQ(o.removeChild(a), a);
  EXPECT_EQ(o.numChildren(), 0);
  EXPECT_TRUE(item->cleared());

  o.addChild(picture(2, 2));
  item = o.m_children[0].m_rasterData;
  o.clear();
  EXPECT_TRUE(o.isCleared());
  EXPECT_TRUE(item->cleared());
  EXPECT_EQ(o.numChildren(), 0);
  // Clearing also drops the property objects, so code that may meet a cleared object must check
  // before using them.
  EXPECT_FALSE(o.maxHealthProperty);
  EXPECT_EQ(o.addChild(nullptr), nullptr);
}

TEST_F(GameObjectTest, SheetAnimationChildPaintsItsOwnBitmap) {
  SPRITES::Setup();
  auto anim = std::make_shared<SpriteSheetAnimation>(SPRITES::_sprites().at("heart"), 4);
  Thing o;
  o.addChild(anim);
  // get_if gives null when the raster data holds another alternative, hence the check before it is
  // dereferenced. The comparison is by pointer: the item must paint the animation's own canvas, so
  // later frames show without a new item.
  const auto* bitmap = std::get_if<BitmapDataPtr>(&o.m_children[0].m_rasterData->data());
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(*bitmap, anim->canvas());
}

TEST_F(GameObjectTest, ChildrenOutsideTheViewAreHidden) {
  MAP::Build();
  Thing o;
  o.addChild(picture(10, 10));
  o._mc->setPosition(0, 0);  // the yard's centre is on screen
  o.updateRasterData();
  EXPECT_TRUE(o.m_children[0].m_rasterData->visible());
  o._mc->setPosition(1900, 900);
  o.updateRasterData();
  EXPECT_FALSE(o.m_children[0].m_rasterData->visible());
  // Back on screen, so that the hidden clip is the one reason left for the child to be invisible.
  o._mc->setPosition(0, 0);
  o._mc->setVisible(false);
  o.updateRasterData();
  EXPECT_FALSE(o.m_children[0].m_rasterData->visible()) << "a hidden clip hides its children";
  MAP::Clear();
}

}  // namespace
}  // namespace qf
