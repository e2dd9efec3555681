// Properties and their modifier chains, the four modifiers and the owner's component lists.
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "monster_fixture.hpp"
#include "monsters/components/CModifiableProperty.hpp"
#include "monsters/components/MaxHealthProperty.hpp"
#include "monsters/components/modifiers/PropertyModifiers.hpp"
#include "shell/debug/Console.hpp"

namespace qf {
namespace {

using test::MonsterTest;
// The largest double is what a property built without arguments reads, and minus infinity is the
// minimum when only a maximum is given, so the tests below use these two for "no limit".
constexpr double kLargest = std::numeric_limits<double>::max();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(CProperty, TheDefaultStartsAtTheMaximumAndWritesAreClampedWithoutTouchingThePreviousValue) {
  // The maximum comes before the minimum. The previous value is NaN until a write really changes
  // the value, so the clamped write of 150 leaves it NaN, while -5 clamps to 0 and records 100.
  CProperty p(100, 0);
  EXPECT_EQ(p.value(), 100);
  EXPECT_TRUE(std::isnan(p.previousValue()));
  p.setValue(150);  // clamped to 100: no change at all
  EXPECT_EQ(p.value(), 100);
  EXPECT_TRUE(std::isnan(p.previousValue()));
  p.setValue(-5);
  EXPECT_EQ(p.value(), 0);
  EXPECT_EQ(p.previousValue(), 100);
  // modify() adds to the current value and returns the result: 0 + 30 = 30, which is 30/100 = 0.3
  // of the maximum.
  EXPECT_EQ(p.modify(30), 30);
  EXPECT_EQ(p.previousValue(), 0);
  EXPECT_DOUBLE_EQ(p.getValuePercentage(), 0.3);
  p.setValuePercentage(0.5);
  EXPECT_EQ(p.value(), 50);
  EXPECT_EQ(p.maximize(), 100);
  EXPECT_EQ(p.minimize(), 0);
}

// The third constructor argument is stored as given, even outside the limits; clamping belongs to
// setValue(). Left out, the value starts at the maximum, and -1 stands for "left out", so it can't
// be given as a real starting value.
TEST(CProperty, AnInitialValueOtherThanMinusOneIsKeptUnclamped) {
  CProperty above(100, 0, 250);
  EXPECT_EQ(above.value(), 250);
  CProperty below(100, 10, -7);
  EXPECT_EQ(below.value(), -7);
  CModifiableProperty onlyMaximum(40);
  EXPECT_EQ(onlyMaximum.value(), 40);
  EXPECT_EQ(onlyMaximum.minimum(), -kInf);
  onlyMaximum.setValue(-1e300);
  EXPECT_EQ(onlyMaximum.value(), -1e300);
  EXPECT_EQ(CModifiableProperty().value(), kLargest);
}

TEST(CProperty, EventsGoInOrderOnlyWhenTurnedOnAndNotForAnUnchangedValue) {
  CProperty p(100, 0, 50);
  std::vector<std::string> seen;
  for (const char* type : {CProperty::MODIFIED, CProperty::INCREASED, CProperty::DECREASED, CProperty::MAXIMIZED,
                           CProperty::MINIMIZED})
    p.eventDispatcher().addEventListener(type, [&seen](Event& e) { seen.push_back(e.type()); });
  p.setValue(60);
  EXPECT_TRUE(seen.empty());
  p.doesDispatchEvents = true;
  // Each change sends modified, then the direction, then the limit if one was reached. The second
  // write of 100 changes nothing and sends nothing, which leaves six events for three writes.
  p.setValue(100);
  p.setValue(100);
  p.setValue(0);
  EXPECT_EQ(seen, (std::vector<std::string>{"valueModified", "valueIncreased", "valueMaximized", "valueModified",
                                            "valueDecreased", "valueMinimized"}));
}

TEST(CModifiableProperty, TheChainRunsFirstAddedFirstUnclampedAndRemovesOneOccurrence) {
  CModifiableProperty damage(kLargest, -kInf, 100);
  auto quarterMore = std::make_shared<MultiplicationPropertyModifier>(1.25);
  auto half = std::make_shared<MultiplicationPropertyModifier>(0.5);
  auto plus = std::make_shared<AdditionPropertyModifier>(10);
  damage.addModifier(quarterMore);
  damage.addModifier(half, 99);  // the priority orders nothing
  // 100 * 1.25 * 0.5 = 62.5. The addition joins at the end, so its 10 is not halved: 72.5.
  EXPECT_EQ(damage.value(), 62.5);
  damage.addModifier(plus);
  EXPECT_EQ(damage.value(), 72.5);
  plus->value = 20;  // a field changed in the chain counts at the next read
  EXPECT_EQ(damage.value(), 82.5);
  // Removal goes by identity: this modifier has the same class and value as the one in the chain,
  // yet the chain keeps all three.
  damage.removeModifier(std::make_shared<AdditionPropertyModifier>(20));  // not in the chain
  EXPECT_EQ(damage.modifiers().size(), 3u);
  damage.addModifier(half);  // twice in the chain
  // The second half comes after the addition and halves everything before it: (62.5 + 20) * 0.5 =
  // 41.25.
  EXPECT_EQ(damage.value(), 41.25);
  damage.removeModifier(half);
  // The earlier occurrence is the one removed. Had the later one gone, the result would be 62.5 +
  // 20 = 82.5 instead of 72.5.
  EXPECT_EQ(damage.value(), (100 * 1.25 + 20) * 0.5);
  EXPECT_EQ(damage.getModifier(half), half.get());
  // A search by type returns the first match in chain order, so quarterMore is found ahead of
  // half.
  EXPECT_EQ(damage.getModifierByType<MultiplicationPropertyModifier>(), quarterMore.get());
  EXPECT_EQ(damage.getModifierByType<ArmorPropertyModifier>(), nullptr);

  CModifiableProperty clamped(100, 0, 80);
  clamped.addModifier(std::make_shared<MultiplicationPropertyModifier>(2));
  EXPECT_EQ(clamped.value(), 160) << "the chain's result is not clamped";
  CModifiableProperty delay(kLargest, 0, 60);
  delay.addModifier(std::make_shared<DivisionModifier>(1.5));
  EXPECT_EQ(delay.value(), 40);
}

// The multiple handed to the modifier, the armour before the chain runs, and the armour read
// through it.
struct ArmorCase {
  double built, raw, reads;
};

TEST(ArmorPropertyModifier, GivesItsMultipleOnZeroAndMultipliesOtherArmour) {
  // On zero armour the multiple itself is the result, since a product would stay 0; otherwise the
  // two are multiplied, as in 0.3 * 0.5 = 0.15. Multiples of 1.5, 0 and -2 are replaced by 1, so
  // 1.5 on 0.5 reads 0.5 and -2 on 0 reads 1.
  const ArmorCase cases[] = {{0.3, 0, 0.3}, {0.3, 0.5, 0.15}, {1.5, 0.5, 0.5}, {0, 0.5, 0.5}, {-2, 0, 1}, {1, 0.4, 0.4}};
  for (const ArmorCase& c : cases) {
    CModifiableProperty armour(1, 0, c.raw);
    armour.addModifier(std::make_shared<ArmorPropertyModifier>(c.built));
    EXPECT_DOUBLE_EQ(armour.value(), c.reads) << "built with " << c.built << " on " << c.raw;
  }
}

TEST_F(MonsterTest, AnInvalidArmourMultiplierWarnsOnTheConsole) {
  GLOBAL::_aiDesignMode() = true;
  ArmorPropertyModifier m(1.5);
  EXPECT_EQ(m.multiple, 1);
  ASSERT_FALSE(Console::lines().empty());
  EXPECT_EQ(Console::lines().back().text, "you are trying to add an armor multiplier of an invalid value (1.5)");
}

// The least a MaxHealthProperty needs from its owner. Its max stays 0 in the test, so the
// rescaling can only come from the property's own values.
struct Holder : IHealthOwner {
  double hp = 0, max = 0;
  double health() const override { return hp; }
  double maxHealth() const override { return max; }
  void setHealth(double v) override { hp = v; }
};

TEST(MaxHealthProperty, RescalesHealthOnlyFromAStoredNonZeroMaximum) {
  Holder h;
  h.hp = 300;
  MaxHealthProperty max(h, kLargest, 0);
  EXPECT_EQ(max.value(), 0);
  max.setValue(400);
  auto twice = std::make_shared<MultiplicationPropertyModifier>(2);

  max.addModifier(twice);
  max.updateHealth();
  EXPECT_EQ(h.hp, 300) << "never stored: unchanged";
  max.removeModifier(twice);

  // store() records 400 as the base for the ratio. With the doubling in the chain the maximum
  // reads 800, so health becomes 300 * 800 / 400 = 600.
  max.store();
  max.addModifier(twice);
  max.updateHealth();
  EXPECT_EQ(max.value(), 800);
  EXPECT_EQ(h.hp, 600);
  EXPECT_EQ(max.lastKnownValue(), 400) << "the last maximum stays as stored";

  Holder empty;
  MaxHealthProperty zero(empty, kLargest, 0);
  // With 0 as the stored maximum there is no ratio to scale by, so health must stay at 10 although
  // the maximum has risen to 50.
  zero.store();  // a stored 0 never rescales
  zero.setValue(50);
  empty.hp = 10;
  zero.updateHealth();
  EXPECT_EQ(empty.hp, 10);
}

// A component of each list, and one that halves damage.
struct Plain : Component {
  int registered = 0, unregistered = 0;
  void onRegister() override { ++registered; }
  void onUnregister() override { ++unregistered; }
};
// Being an IAttackingComponent is what sends it to _attackComponents instead of _components. It
// gives the damage back unchanged.
struct Striker : Component, IAttackingComponent {
  double onAttack(IAttackable*, double damage, ITargetable*) override { return damage; }
};

TEST_F(MonsterTest, ComponentsGoToTheirListByClassAndAreFoundInListOrder) {
  auto m = monster();
  // A monster already carries components when built, so the sizes are compared with this count
  // rather than with zero.
  const std::size_t built = m->_components.size();
  auto first = std::make_shared<Plain>();
  auto second = std::make_shared<Plain>();
  auto striker = std::make_shared<Striker>();
  m->addComponent(striker, "strike");
  m->addComponent(first);
  m->addComponent(second, "second");
  EXPECT_EQ(m->_components.size(), built + 2);
  ASSERT_EQ(m->_attackComponents.size(), 1u);
  EXPECT_EQ(first->owner, m.get());
  EXPECT_EQ(first->registered, 1);
  EXPECT_FALSE(first->name.empty());
  EXPECT_EQ(m->getComponentByName(first->name), first.get()) << "filed under its default text";
  EXPECT_EQ(m->getComponentByName(""), nullptr);
  EXPECT_EQ(m->getComponentByType<Plain>(), first.get());
  // Every component matches this type, so the result shows the search order: the striker was added
  // before the two plain ones, but its list comes later.
  EXPECT_EQ(m->getComponentByType<Component>(), m->_components.front().get()) << "_components first";
  EXPECT_EQ(m->getComponentByType<Striker>(), striker.get());
  EXPECT_EQ(m->getComponent(second.get()), second.get());

  Plain stranger;
  m->removeComponent(&stranger);
  EXPECT_EQ(m->_components.size(), built + 2);
  // Removal clears the owner and the name and calls onUnregister() once. The test's own shared
  // pointer keeps the component alive for the checks that follow.
  m->removeComponent(first.get());
  EXPECT_EQ(first->owner, nullptr);
  EXPECT_TRUE(first->name.empty());
  EXPECT_EQ(first->unregistered, 1);
  EXPECT_EQ(m->getComponent(first.get()), nullptr);
  first->unregister();  // without an owner: nothing
  EXPECT_EQ(first->unregistered, 1);
  EXPECT_EQ(m->getComponentByName("second"), second.get());
}

TEST_F(MonsterTest, TheMonsterCarriesItsThreeNamedPropertiesFromConstruction) {
  auto m = monster();
  // The cast gives null both for a missing component and for one of another class, so the
  // assertion below covers the two cases.
  auto* loot = dynamic_cast<CModifiableProperty*>(m->getComponentByName(MonsterBase::k_LOOT_PROPERTY));
  ASSERT_NE(loot, nullptr);
  EXPECT_EQ(loot->value(), 0.5);
  EXPECT_EQ(m->lootingMultiplier(), 0.5);
  EXPECT_EQ(m->getComponentByName(MonsterBase::k_DAMAGE_PROPERTY), m->damageProperty.get());
  EXPECT_EQ(m->getComponentByName(MonsterBase::k_ATTACK_DELAY_PROPERTY), m->attackDelayProperty.get());
  EXPECT_EQ(m->damage(), kLargest);
  EXPECT_EQ(m->attackDelay(), kLargest);
  EXPECT_EQ(m->moveSpeed(), 1);
  EXPECT_EQ(m->armor(), 0);
}

}  // namespace
}  // namespace qf
