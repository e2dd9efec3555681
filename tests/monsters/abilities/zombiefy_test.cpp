// The zombie ability: its four modifiers on and off again, full health kept through the
// new maximum, the grey fade of the picture, the disposable mark and its copies.
#include <gtest/gtest.h>

#include <variant>

#include "ability_fixture.hpp"
#include "monsters/components/abilities/PoisonOnAttack.hpp"
#include "monsters/components/abilities/Zombiefy.hpp"
#include "monsters/components/statusEffects/CStatusEffect.hpp"
#include "platform/core/random.hpp"
#include "platform/fx/display_filters.hpp"

namespace qf {
namespace {

// Each test starts from a fresh C8 monster of power-up level 2 with round stats: attack delay 60,
// speed 2, damage 100 and an unwounded health of 300. The expected values below are worked from
// these numbers.
class ZombiefyTest : public test::AbilityTest {
 protected:
  void SetUp() override {
    AbilityTest::SetUp();
    fang = kind("C8", 2);
    fang->attackDelayProperty->setValue(60);
    fang->moveSpeedProperty->setValue(2);
    fang->damageProperty->setValue(100);
  }
  bool drawnGrey() const {
    for (const fx::BitmapFilter& f : fx::filtersOf(*fang->_graphicMC))
      if (std::holds_alternative<fx::ColorMatrixFilter>(f)) return true;
    return false;
  }
  std::unique_ptr<MonsterBase> fang;
};

TEST_F(ZombiefyTest, TheModifiersComeAndGoWithTheAbility) {
  // The first argument scales speed and divides the attack delay, the second scales maximum
  // health, the third damage. So 2 * 0.75 = 1.5, 60 / 0.75 = 80, 300 * 1.5 = 450 and 100 * 1.2 =
  // 120.
  auto zombie = std::make_shared<Zombiefy>(0.75, 1.5, 1.2);
  fang->addComponent(zombie);
  EXPECT_DOUBLE_EQ(fang->attackDelay(), 80) << "a third longer";
  EXPECT_DOUBLE_EQ(fang->moveSpeed(), 1.5);
  EXPECT_DOUBLE_EQ(fang->maxHealth(), 450);
  EXPECT_DOUBLE_EQ(fang->health(), 450) << "a raised monster rises at full health";
  EXPECT_DOUBLE_EQ(fang->damage(), 120);
  fang->removeComponent(zombie.get());
  EXPECT_DOUBLE_EQ(fang->attackDelay(), 60);
  EXPECT_DOUBLE_EQ(fang->moveSpeed(), 2);
  EXPECT_DOUBLE_EQ(fang->maxHealth(), 300);
  EXPECT_DOUBLE_EQ(fang->damage(), 100);
}

TEST_F(ZombiefyTest, AWoundedMonsterKeepsItsShareOfHealth) {
  fang->setHealth(150);
  fang->addComponent(std::make_shared<Zombiefy>(0.75, 1.2, 1));
  // Health keeps its fraction of the maximum: 150 of 300 is half, and half of 300 * 1.2 = 360 is
  // 180.
  EXPECT_DOUBLE_EQ(fang->health(), 180);
}

TEST_F(ZombiefyTest, AZombieIsDisposableAndReadsPowerLevelZero) {
  ASSERT_EQ(fang->powerUpLevel(), 2);
  fang->addComponent(std::make_shared<Zombiefy>(0.75, 1, 1));
  EXPECT_TRUE(fang->isDisposable);
  EXPECT_EQ(fang->powerUpLevel(), 0) << "so a raised Fang poisons for 0";
}

TEST_F(ZombiefyTest, ARaisedFangPoisonsForNothing) {
  struct Case {
    bool raised;
    double venomPerPeriod;
  };
  for (const Case& c : {Case{false, 20}, Case{true, 0}}) {
    SCOPED_TRACE(c.raised ? "raised" : "as flung");
    auto biter = kind("C8", 2);
    biter->damageProperty->setValue(100);
    auto poison = std::make_shared<PoisonOnAttack>();
    biter->addComponent(poison);
    // The zombie comes after the poison, so the poison has to read the power level when it
    // strikes, not when it is added.
    if (c.raised) biter->addComponent(std::make_shared<Zombiefy>(0.75, 1, 1));
    auto victim = kind("C1", 0, true, {20, 0});
    poison->onAttack(victim.get(), -100);
    auto* venom = victim->getComponentByType<DOTEffect>();
    ASSERT_NE(venom, nullptr);
    EXPECT_DOUBLE_EQ(venom->dps(), c.venomPerPeriod);
  }
}

TEST_F(ZombiefyTest, ThePictureFadesToGreyOverASecondAndBackWhenTheAbilityGoes) {
  auto zombie = std::make_shared<Zombiefy>(0.75, 1, 1);
  fang->addComponent(zombie);
  // The fade takes 80 steps, so 40 steps reach the middle. The tolerance of 0.02 allows about one
  // step of 1/80 either way.
  steps(40);
  EXPECT_NEAR(zombie->saturation(), 0.5, 0.02);
  EXPECT_TRUE(drawnGrey());
  steps(41);
  EXPECT_DOUBLE_EQ(zombie->saturation(), 0);
  fang->removeComponent(zombie.get());
  // The fade back runs on after the component has left the monster. The test's own shared pointer
  // keeps the ability alive to be asked.
  steps(81);
  EXPECT_DOUBLE_EQ(zombie->saturation(), 1);
  EXPECT_FALSE(drawnGrey()) << "full colour draws plainly";
}

TEST_F(ZombiefyTest, ACloneIsANewAbilityWithTheSameMultipliers) {
  Zombiefy original(0.75, 1.3, 1.4);
  auto copy = std::dynamic_pointer_cast<Zombiefy>(original.clone());
  ASSERT_TRUE(copy);
  EXPECT_NE(copy->m_damageModifier, original.m_damageModifier) << "modifiers are the copy's own";
  EXPECT_DOUBLE_EQ(copy->m_moveSpeedModifier->multiple, 0.75);
  EXPECT_DOUBLE_EQ(copy->m_attackDelayModifier->divisor, 0.75);
  EXPECT_DOUBLE_EQ(copy->m_maxHealthModifier->multiple, 1.3);
  EXPECT_DOUBLE_EQ(copy->m_damageModifier->multiple, 1.4);
}

TEST_F(ZombiefyTest, SparksDrawFromTheCosmeticStreamOnly) {
  fang->addComponent(std::make_shared<Zombiefy>(0.75, 1, 1));
  // This is a copy of the generator, so it stays put while the ticks run. One draw from the
  // simulation stream in those 200 ticks would make the next numbers differ.
  Random before = simulationRandom();
  for (int i = 0; i < 200; ++i) {
    StepClock::step();
    fang->tick();
  }
  EXPECT_EQ(before.nextUint64(), simulationRandom().nextUint64());
}

}  // namespace
}  // namespace qf
