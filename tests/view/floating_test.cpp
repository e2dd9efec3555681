// Floating numbers and loot parcels: colours and texts by kind, the limit of 20 in the air,
// the pool, the rise and the parcels' hops.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "buildings/BuildingClasses.hpp"
#include "effects/ParticleText.hpp"
#include "effects/ResourceParcels.hpp"
#include "rendering/MAP.hpp"
#include "yard/BASE.hpp"
#include "yard_view_fixture.hpp"

namespace qf {
namespace {

// Drives the clock and the tweener by hand, so flights that take hundreds of milliseconds finish
// at once and end at the same point on each run.
class FloatingTest : public test::YardSceneTest {
 protected:
  // Moves time on in 25 ms steps and updates the tweener after each, so tweens pass through their
  // middle states instead of jumping to the end. The loop rounds up: run(600) makes 24 steps,
  // while run(30) would move the clock by 50 ms.
  void run(int ms) {
    for (int t = 0; t < ms; t += 25) {
      clock->advance(25);
      GLOBAL::tweener().update();
    }
  }
};

TEST_F(FloatingTest, TextsAndColoursByKind) {
  struct Case {
    const char* mode;
    double value;
    int kind;
    const char* a;
    const char* b;
  };
  // The sign comes from the kind and the mode, not from the value. Kind 11 turns -15 into "+15",
  // and kind 4 writes 250 as "+250" in an attack but "-250" in build mode, in the same green.
  // Fractions are cut, so 12.9 shows as 12. htmlB is the same text without the font colour.
  const std::vector<Case> cases = {
      {"attack", 15, 10, "<font color=\"#FF0000\"><b>15</b></font>", "<b>15</b>"},
      {"attack", -15, 11, "<font color=\"#00ff00\"><b>+15</b></font>", "<b>+15</b>"},
      {"attack", 250, 4, "<font color=\"#00FF00\"><b>+250</b></font>", "<b>+250</b>"},
      {"build", 250, 4, "<font color=\"#00FF00\"><b>-250</b></font>", "<b>-250</b>"},
      {"wmattack", 12.9, 1, "<font color=\"#723228\"><b>+12</b></font>", "<b>+12</b>"},
      {"attack", 5, 9, "<font color=\"#FFFF00\"><b>+5</b></font>", "<b>+5</b>"},
      {"attack", 5, 0, "<font color=\"#FFFF00\"><b>+5</b></font>", "<b>+5</b>"},
      {"attack", 5, 8, "<font color=\"#D95300\"><b>+5</b></font>", "<b>+5</b>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.kind);
    GLOBAL::setMode(c.mode);
    ParticleDamageItemPtr item = ParticleText::Create({10, 20}, c.value, c.kind);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->htmlA, c.a);
    EXPECT_EQ(item->htmlB, c.b);
  }
}

// A pooled number shows what it is given next, whether the same text, another, or the same
// after an extra was added to it.
TEST_F(FloatingTest, AReusedNumberShowsItsNewTextInBothFields) {
  GLOBAL::setMode("attack");
  ParticleDamageItemPtr first = ParticleText::Create({0, 0}, 15, 10);
  ASSERT_TRUE(first);
  // The extra changes the field but not the value, so the next Create with 15 must write the text
  // again even though the number is the same.
  first->appendExtra("(-3)");
  EXPECT_EQ(first->tLootB->text(), "15(-3)");
  run(600);
  struct Step {
    double value;
    const char* shown;
  };
  // The first 15 must remove the "(-3)", the second repeats an unchanged text, and 27 replaces it.
  for (const Step& s : {Step{15, "15"}, Step{15, "15"}, Step{27, "27"}}) {
    SCOPED_TRACE(s.value);
    ParticleDamageItemPtr item = ParticleText::Create({0, 0}, s.value, 10);
    ASSERT_EQ(item, first) << "the one item of the pool";
    EXPECT_EQ(item->tLootA->text(), s.shown);
    EXPECT_EQ(item->tLootB->text(), s.shown);
    // The item has to land before the next Create, or the pool would be empty and another item
    // would be made.
    run(600);
  }
}

TEST_F(FloatingTest, AtMostTwentyInTheAirAndNoneDuringTheCatchUp) {
  std::vector<ParticleDamageItemPtr> shown;
  for (int i = 0; i < 20; ++i) shown.push_back(ParticleText::Create({0, 0}, i, 10));
  for (const auto& item : shown) EXPECT_TRUE(item);
  // The twenty-first request gets a null pointer, so callers must check the result before using
  // it.
  EXPECT_FALSE(ParticleText::Create({0, 0}, 1, 10));
  EXPECT_EQ(ParticleText::_currentCount(), 20);
  run(600);  // all have risen and gone back to the pool
  EXPECT_EQ(ParticleText::_currentCount(), 0);
  EXPECT_EQ(ParticleText::_pool().size(), 20u);
  ParticleDamageItemPtr again = ParticleText::Create({0, 0}, 1, 10);
  EXPECT_TRUE(again);
  EXPECT_EQ(ParticleText::_pool().size(), 19u);  // taken from the pool, not made

  // One number is in the air here, far below the limit of 20, so the refusal can come only from
  // the catch-up flag.
  GLOBAL::_catchup() = true;
  EXPECT_FALSE(ParticleText::Create({0, 0}, 1, 10));
}

TEST_F(FloatingTest, NumberRisesTwentyFivePixelsThenLeavesTheLayer) {
  ParticleDamageItemPtr item = ParticleText::Create({100, 200}, 7, 10);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->parent(), MAP::_PROJECTILES().get());
  // 250 ms is partway through the rise: the item has left 200 but has not yet reached 200 - 25 =
  // 175.
  run(250);
  EXPECT_GT(item->y(), 175);
  EXPECT_LT(item->y(), 200);
  run(300);
  EXPECT_EQ(item->parent(), nullptr);
  // A finished number is also parked far to the left, besides being taken off its layer.
  EXPECT_EQ(item->x(), -10000);
}

TEST_F(FloatingTest, ClearForgetsThePoolAndCountNeverGoesNegative) {
  ParticleText::Create({0, 0}, 1, 10);
  ParticleText::Clear();
  EXPECT_EQ(ParticleText::_currentCount(), 0);
  // Clear has already set the count to 0, so the late landing must not bring it to -1. The item
  // still goes into the pool, which then holds exactly one.
  run(600);  // the number in the air returns into the new pool
  EXPECT_EQ(ParticleText::_currentCount(), 0);
  EXPECT_EQ(ParticleText::_pool().size(), 1u);
}

TEST_F(FloatingTest, LootParcelHopsOutOfTheBuildingAndGoes) {
  BFOUNDATION& b = BASE::adopt(createBuilding(1));
  InstanceManager::addInstance(b);
  b.x = 40;
  b.y = 60;
  auto parcel = ParticleLoot::make(b, 100, 2);
  ASSERT_TRUE(parcel);
  ASSERT_TRUE(parcel->_resourcePackage);
  EXPECT_EQ(parcel->_resourcePackage->parent(), MAP::_RESOURCES().get());
  EXPECT_EQ(parcel->_resourcePackage->mcDot()->currentFrame(), 2);
  // The parcel lets go of its clip on landing, so the test keeps its own pointer to look at the
  // clip afterwards.
  auto clip = parcel->_resourcePackage;
  run(2100);
  EXPECT_EQ(clip->parent(), nullptr);
  EXPECT_EQ(clip->alpha(), 0);
  EXPECT_FALSE(parcel->_resourcePackage);

  GLOBAL::_catchup() = true;
  EXPECT_FALSE(ParticleLoot::make(b, 1, 1));
  EXPECT_FALSE(ParticleVacuumLoot::make(b, 1, 1));
}

// A landed parcel's clip flies again as a new one: shown, opaque, of the new kind, from the
// new building.
TEST_F(FloatingTest, ALandedParcelFliesAgainAsNew) {
  BFOUNDATION& b = BASE::adopt(createBuilding(1));
  InstanceManager::addInstance(b);
  b.x = 40;
  b.y = 60;
  auto first = ParticleLoot::make(b, 100, 2);
  ASSERT_TRUE(first);
  const auto clip = first->_resourcePackage;
  run(2100);
  ASSERT_EQ(clip->alpha(), 0);
  // The building's clip moves well away between the two flights, so a parcel that kept its old
  // start would show up in the check of y below.
  b._mc->setPosition(-200, 300);
  auto again = ParticleLoot::make(b, 100, 5);
  ASSERT_TRUE(again);
  ASSERT_EQ(again->_resourcePackage, clip) << "the landed parcel's clip is kept";
  EXPECT_EQ(clip->parent(), MAP::_RESOURCES().get());
  EXPECT_TRUE(clip->visible());
  EXPECT_EQ(clip->alpha(), 1);
  EXPECT_EQ(clip->mcDot()->currentFrame(), 5);
  EXPECT_EQ(clip->mcDot()->y(), 0) << "the hop starts from the ground";
  // The tolerance of 100 accepts 200 to 400, which leaves room for a scattered start but rules out
  // the first building's 60.
  EXPECT_NEAR(clip->y(), 300, 100) << "from the second building";
  run(2100);
  EXPECT_EQ(clip->parent(), nullptr);
  EXPECT_EQ(clip->alpha(), 0);
}

TEST_F(FloatingTest, VacuumParcelRisesFromTheSpout) {
  BFOUNDATION& hall = BASE::adopt(createBuilding(14));
  InstanceManager::addInstance(hall);
  // The cast gives null if building 14 is not an ICoreBuilding, and the town hall would then be
  // unset.
  GLOBAL::setTownHall(dynamic_cast<ICoreBuilding*>(&hall));
  hall.x = 0;
  hall.y = 0;
  auto parcel = ParticleVacuumLoot::make(hall, 10, 3);
  ASSERT_TRUE(parcel);
  EXPECT_FALSE(parcel->_resourcePackage->mcShadow()->visible());
  // The sum is -334, measured from a hall at y 0.
  EXPECT_EQ(parcel->_target.y, -67 - 67 - 200);
  auto clip = parcel->_resourcePackage;
  run(1100);
  EXPECT_EQ(clip->y(), parcel->_target.y);
  EXPECT_EQ(clip->parent(), nullptr);
}

}  // namespace
}  // namespace qf
