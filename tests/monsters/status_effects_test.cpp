// Status effects: periods, renewals, stacking venom, slots and the end of an effect.
#include <memory>

#include "monster_fixture.hpp"
#include "monsters/components/statusEffects/CStatusEffect.hpp"

namespace qf {
namespace {

using test::MonsterTest;

// Ticks the monster n times and gives the health lost.
double lostOver(MonsterBase& m, int ticks) {
  // The loss is positive and healing would show as a negative number. Ticking one at a time lets a
  // period fall on any tick inside the span.
  const double before = m.health();
  for (int i = 0; i < ticks; ++i) m.tick(1);
  return before - m.health();
}

TEST_F(MonsterTest, AFlameTakesItsDamageEveryFortiethTickThroughArmour) {
  auto m = monster(1000, 1000);
  m->armorProperty->setValue(0.3);
  m->addStatusEffect(std::make_shared<FlameEffect>(m.get()));
  // The first hit falls on the 40th tick, not on the tick of registration. The second comes 40
  // ticks after it, so the count starts again at each hit.
  EXPECT_EQ(lostOver(*m, 39), 0);
  EXPECT_EQ(lostOver(*m, 1), 17) << "-17.5 rounds half up to -17";
  EXPECT_EQ(lostOver(*m, 40), 17);
}

TEST_F(MonsterTest, ASecondFlameRenewsTheFirstAndItsDamageIsIgnored) {
  auto m = monster(1000, 1000);
  auto first = std::make_shared<FlameEffect>(m.get(), 10);
  // The two damages differ so that the loss tells which effect ran: 10 if the first stayed, 90 if
  // the second replaced it, 100 if both counted.
  auto second = std::make_shared<FlameEffect>(m.get(), 90);
  m->addStatusEffect(first);
  m->addStatusEffect(second);
  EXPECT_EQ(second->owner, nullptr) << "dropped without being registered";
  EXPECT_EQ(m->getComponentByType<FlameEffect>(), first.get());
  EXPECT_EQ(lostOver(*m, 40), 10);
}

TEST_F(MonsterTest, VenomHitsStackIntoOneEffect) {
  for (int hits : {1, 2, 3}) {
    auto m = monster(1000, 1000);
    for (int i = 0; i < hits; ++i) m->addStatusEffect(std::make_shared<DOTEffect>(m.get(), 10));
    EXPECT_EQ(lostOver(*m, 40), 10 * hits) << hits << " hits";
    EXPECT_EQ(m->getComponentByType<DOTEffect>()->stacks(), hits);
  }
}

TEST_F(MonsterTest, AVenomOfThreePeriodsTakesItsDamageThreeTimesThenGoes) {
  auto m = monster(1000, 1000);
  // Three periods of 40 ticks are 120 ticks, and three hits of 10 make the 30 expected below.
  m->addStatusEffect(std::make_shared<DOTEffect>(m.get(), 10, "venom", 0, 3));
  EXPECT_EQ(lostOver(*m, 120), 30);
  EXPECT_EQ(m->getComponentByType<DOTEffect>(), nullptr);
  EXPECT_EQ(m->numChildren(), 0) << "the icon left with it";
  // Two more periods pass here, so an effect that lingered would show as a loss of 20.
  EXPECT_EQ(lostOver(*m, 80), 0);
}

TEST_F(MonsterTest, AnEffectOnATargetWithoutHealthGoesBeforeItDamages) {
  auto m = monster(1000, 1000);
  auto venom = std::make_shared<DOTEffect>(m.get(), 10);
  m->addStatusEffect(venom);
  // This stops one tick short of the first hit, so the next tick is the one that finds the health
  // at zero.
  for (int i = 0; i < 39; ++i) m->tick(1);
  m->setHealth(0);
  m->tick(1);
  EXPECT_EQ(venom->owner, nullptr);
  EXPECT_EQ(m->getComponentByType<DOTEffect>(), nullptr);
}

TEST_F(MonsterTest, SlotsAreCountedOnceAtRegistrationAndTheHeartDoesNoHarm) {
  auto m = monster(1000, 1000);
  auto flame = std::make_shared<FlameEffect>(m.get());
  auto venom = std::make_shared<DOTEffect>(m.get(), 10);
  auto heart = std::make_shared<DecoyEffect>(m.get());
  m->addStatusEffect(flame);
  m->addStatusEffect(venom);
  m->addStatusEffect(heart);
  EXPECT_EQ(flame->slot(), 0);
  EXPECT_EQ(venom->slot(), 1);
  EXPECT_EQ(heart->slot(), 2);
  EXPECT_EQ(m->numChildren(), 3);
  EXPECT_TRUE(m->removeStatusEffect<FlameEffect>());
  EXPECT_FALSE(m->removeStatusEffect<FlameEffect>());
  m->tick(1);
  EXPECT_EQ(venom->slot(), 1) << "keeps the right-hand slot";
  // Slot 1 sits one step right of centre, slot 2 one step left.
  const double w = venom->icon()->width();
  // The first term centres the icon and the second moves it by one width and a gap of 5: a width
  // of 20 would give -10 + 25 = 15.
  EXPECT_EQ(venom->icon()->x(), -w / 2 + (w + 5));
  EXPECT_EQ(heart->icon()->x(), -heart->icon()->width() / 2 - (heart->icon()->width() + 5));
  // With flame and venom both gone, a loss in the next 80 ticks could only come from the heart.
  m->removeStatusEffect<DOTEffect>();
  EXPECT_EQ(lostOver(*m, 80), 0) << "the heart takes nothing";
}

}  // namespace
}  // namespace qf
