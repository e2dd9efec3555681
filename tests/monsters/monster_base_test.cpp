// The monster's health change, the store overdrives, power-ups and death.
#include <memory>
#include <string>
#include <vector>

#include "ai/ATTACK.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "monster_fixture.hpp"
#include "monsters/components/modifiers/MonsterOverdrives.hpp"
#include "monsters/components/modifiers/PropertyModifiers.hpp"
#include "player/Player.hpp"
#include "progression/QUESTS.hpp"
#include "shell/debug/Console.hpp"

namespace qf {
namespace {

using test::MonsterTest;

// Turns the change it is given into another.
struct Shield : Component, IDefendingComponent {
  // Takes a plain function pointer, so a lambda passed here cannot capture anything.
  explicit Shield(double (*f)(double)) : change(f) {}
  double (*change)(double);
  // The amounts as they arrive, which shows what an earlier component has already done to them.
  std::vector<double> seen;
  // The returned value replaces the amount for whatever comes next, so returning 0 absorbs the
  // hit.
  double onDefend(IAttackable*, double amount, ITargetable*) override {
    seen.push_back(amount);
    return change(amount);
  }
};

// A negative amount is damage and a positive one a heal. The number shown has the opposite sign:
// damage of 70 shows 70, a heal of 20 shows -20.
struct HealthCase {
  const char* name;
  double health, maximum, armour, amount;
  double answer;    // the change made
  double shown;     // what the floating number shows (0: nothing)
  double taken;     // what armour and components took away, shown in brackets
  double healthAfter;
};

// Armour 0.3 turns -25 into -17.5, and rounding halves up gives -17, so health falls from 100 to
// 83 and 8 counts as taken away. A heal of 50 at 980 of 1000 is cut to 20, and that cut does not
// count as taken away.
TEST_F(MonsterTest, TheHealthChangeGoesThroughArmourAndTheCapAndRoundsHalvesUp) {
  const HealthCase cases[] = {
      {"armour takes 30 of 100", 100, 100, 0.3, -100, -70, 70, 30, 30},
      {"a heal past the maximum stops at it", 980, 1000, 0, 50, 20, -20, 0, 1000},
      {"a heal of nothing", 500, 1000, 0, 0, 0, 0, 0, 500},
      {"under a half rounds to nothing", 50, 100, 0, -0.4, 0, 0, 0, 50},
      {"a flame against armour 0.3", 100, 100, 0.3, -25, -17, 17, 8, 83},
      {"a heal of a full monster", 100, 100, 0, 10, 0, 0, 0, 100},
  };
  for (const HealthCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The reports are shared by all monsters, so they are emptied to make the first entry belong
    // to this case.
    ATTACK::reports().numbers.clear();
    auto m = monster(c.health, c.maximum);
    m->armorProperty->setValue(c.armour);
    EXPECT_EQ(m->modifyHealth(c.amount), c.answer);
    EXPECT_EQ(m->health(), c.healthAfter);
    const auto& shown = ATTACK::reports().numbers;
    // A request of exactly zero files no number. A change that rounds to zero, or a heal of a full
    // monster, still files one with the amount 0.
    if (c.amount == 0) {
      EXPECT_TRUE(shown.empty());
      continue;
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].amount, c.shown);
    EXPECT_EQ(shown[0].difference, c.taken);
    EXPECT_EQ(shown[0].target, m.get());
  }
}

TEST_F(MonsterTest, AHealToTheMaximumWipesThePicture) {
  auto m = monster(980, 1000);
  // Opaque green, so a wiped pixel, which reads 0, cannot be mistaken for an untouched one.
  m->_graphic = std::make_shared<BitmapData>(4, 4, true, 0xFF00FF00);
  EXPECT_EQ(m->modifyHealth(50), 20);
  EXPECT_EQ(m->_graphic->getPixel32(2, 2), 0u);
  // Healed to 550 of 1000, short of the maximum, so the picture has to stay.
  auto partly = monster(500, 1000);
  partly->_graphic = std::make_shared<BitmapData>(4, 4, true, 0xFF00FF00);
  partly->modifyHealth(50);
  EXPECT_EQ(partly->_graphic->getPixel32(2, 2), 0xFF00FF00u);
}

TEST_F(MonsterTest, DefendingComponentsRunInOrderAndAZeroAnswerShowsNothing) {
  auto m = monster(100, 100);
  auto halve = std::make_shared<Shield>([](double a) { return a / 2; });
  auto absorb = std::make_shared<Shield>([](double) { return 0.0; });
  m->addComponent(halve);
  m->addComponent(absorb);
  // Components run in the order they were added, each on the answer of the one before: -40 is
  // halved to -20, and then absorbed to 0. The other order would have shown absorb the full -40.
  EXPECT_EQ(m->modifyHealth(-40), 0);
  EXPECT_EQ(halve->seen, (std::vector<double>{-40}));
  EXPECT_EQ(absorb->seen, (std::vector<double>{-20}));
  EXPECT_TRUE(ATTACK::reports().numbers.empty());
  EXPECT_EQ(m->health(), 100);

  // Without the absorber the halved -20 gets through, and the other 20 of the 40 asked for is
  // reported as taken away.
  m->removeComponent(absorb.get());
  EXPECT_EQ(m->modifyHealth(-40), -20);
  ASSERT_EQ(ATTACK::reports().numbers.size(), 1u);
  EXPECT_EQ(ATTACK::reports().numbers[0].difference, 20);
  auto none = monster(0, 100);
  EXPECT_EQ(none->modifyHealth(-10), 0) << "no health: nothing happens";
}

TEST_F(MonsterTest, TheDiagnosticLineNamesTheRequestAndWhatWasTakenAway) {
  // The line is written to the console in this mode, so it has to be on before the health changes.
  GLOBAL::_aiDesignMode() = true;
  auto m = monster(100, 100);
  m->armorProperty->setValue(0.3);
  // Armour 0.3 keeps 30 of the 100. The text gives the change made, -70, then in brackets the
  // amount asked for and the part taken away, both with their signs.
  m->modifyHealth(-100);
  ASSERT_FALSE(Console::lines().empty());
  EXPECT_EQ(Console::lines().back().text,
            "[object MonsterBase] was modified for -70(-100 - -30) health points, left with 30 out of 100hp");
}

TEST_F(MonsterTest, TheSpeedOverdriveStaysOnTheMonsterAfterItEndsButTheGlowGoes) {
  GLOBAL::t() = 5000;
  // The overdrive is set by the second at which it ends, here 1000 seconds after the current one.
  GLOBAL::_monsterSpeedOverdrive().Set(6000);
  auto friendly = monster(100, 100, true);
  friendly->attackDelayProperty->setValue(60);
  friendly->moveSpeedProperty->setValue(2);
  auto attacker = monster(100, 100, false);
  attacker->attackDelayProperty->setValue(60);

  friendly->updateBuffs();
  // A second update must leave the attack delay at 40 and the speed at 3; modifiers added twice
  // would push both further from their base values of 60 and 2.
  friendly->updateBuffs();  // the shared modifiers are added once
  attacker->updateBuffs();
  EXPECT_EQ(friendly->attackDelay(), 40);
  EXPECT_EQ(friendly->moveSpeed(), 3);
  ASSERT_TRUE(friendly->_glow);
  EXPECT_EQ(friendly->_glow->color, 0xFF0000u);
  EXPECT_EQ(friendly->m_filters.size(), 1u);
  EXPECT_EQ(attacker->attackDelay(), 60) << "the attacker reads the attacking player's overdrives";
  EXPECT_FALSE(attacker->_glow);

  // One second past the end. The glow and its filter go at the next update, not by themselves.
  GLOBAL::t() = 6001;
  friendly->updateBuffs();
  EXPECT_FALSE(friendly->_glow);
  EXPECT_TRUE(friendly->m_filters.empty());
  EXPECT_EQ(friendly->attackDelay(), 40) << "the modifiers stay for the monster's life";
  EXPECT_EQ(friendly->attackDelayProperty->modifiers().size(), 1u);
}

TEST_F(MonsterTest, OverdriveGlowColoursCombine) {
  GLOBAL::t() = 100;
  auto m = monster(100, 100, false);
  m->damageProperty->setValue(100);
  // Ends at the current second, 100, and still counts as running. Attackers have overdrives of
  // their own, apart from those of the yard's monsters.
  GLOBAL::_attackerMonsterOverdrive().Set(100);
  GLOBAL::_attackerMonsterDefenseOverdrive().Set(200);
  m->updateBuffs();
  EXPECT_EQ(m->_glow->color, 0xCCCCFFu);
  EXPECT_EQ(m->damage(), 125);
  EXPECT_DOUBLE_EQ(m->armor(), 0.3);
  // Speed joins damage and defence: the red part of the colour rises from CC to FF, while green
  // and blue stay as they were.
  GLOBAL::_attackerMonsterSpeedOverdrive().Set(100);
  m->updateBuffs();
  EXPECT_EQ(m->_glow->color, 0xFFCCFFu);
  EXPECT_EQ(m->m_filters.size(), 1u) << "the one glow takes the new colour";
}

TEST_F(MonsterTest, PowerUpsComeFromTheWildTableOrTheAcademyOfTheMonstersSide) {
  GLOBAL::player() = std::make_shared<Player>();
  // The two academies hold different power-ups for the same id, 2 for the owner and 1 for the
  // attacker, so the answer shows which was read.
  GLOBAL::player()->importAcademyData(value::Json{{"C5", {{"level", 2}, {"powerup", 2}}}});
  auto attackers = std::make_shared<Player>();
  attackers->importAcademyData(value::Json{{"C5", {{"level", 1}, {"powerup", 1}}}});
  GLOBAL::setAttackingPlayer(attackers);
  // The attacking academy counts because the mode is not build, so this has to be set before the
  // attacker is asked.
  GLOBAL::setMode("attack");

  auto friendly = monster(100, 100, true);
  friendly->_creatureID = "C5";
  EXPECT_EQ(friendly->powerUpLevel(), 2);
  auto attacker = monster();
  attacker->_creatureID = "C5";
  EXPECT_EQ(attacker->powerUpLevel(), 1);
  // An entry in the wild table goes before the academy: 3 instead of the attacking player's 1.
  GLOBAL::_wmCreaturePowerups() = value::Json{{"C5", 3}};
  EXPECT_EQ(attacker->powerUpLevel(), 3);
  EXPECT_TRUE(attacker->poweredUp());
  // The table is emptied first, since its entry would otherwise hide the effect of the mode.
  GLOBAL::_wmCreaturePowerups() = value::Json::object();
  GLOBAL::setMode("build");
  EXPECT_FALSE(attacker->poweredUp()) << "the attacking academy counts only outside build mode";
  // A disposable monster has no power-up, even though its academy record still says 2.
  friendly->isDisposable = true;
  EXPECT_FALSE(friendly->poweredUp());
}

TEST_F(MonsterTest, AClearedMonsterReadsNothingForItsGoneProperties) {
  auto m = monster(80, 100);
  m->armorProperty->setValue(0.5);
  // After this the property objects are gone, so the getters have to cope with null and answer 0.
  m->clear();
  EXPECT_EQ(m->health(), 0);
  EXPECT_EQ(m->maxHealth(), 0);
  EXPECT_EQ(m->armor(), 0);
  EXPECT_EQ(m->moveSpeed(), 0);
  EXPECT_FALSE(m->maxHealthProperty);
}

// Writes its label down when it is taken off a monster. It does not own the list, which has to
// live until the component has been unregistered.
struct Recorder : Component {
  std::vector<std::string>* order;
  std::string label;
  Recorder(std::vector<std::string>* o, std::string l) : order(o), label(std::move(l)) {}
  void onUnregister() override { order->push_back(label); }
};
// The same recorder, but also an attacking component, so the monster files it in its separate
// attack list. It passes the damage on unchanged.
struct RecordingStriker : Recorder, IAttackingComponent {
  using Recorder::Recorder;
  double onAttack(IAttackable*, double d, ITargetable*) override { return d; }
};

TEST_F(MonsterTest, AKillSendsTheEventCountsAndRemovesComponentsLastFirstThenLeavesACorpse) {
  auto m = monster(10, 100, false, {300, 100});
  m->_creatureID = "C1";
  std::vector<std::string> order;
  m->addComponent(std::make_shared<Recorder>(&order, "a"));
  m->addComponent(std::make_shared<RecordingStriker>(&order, "strike"));
  m->addComponent(std::make_shared<Recorder>(&order, "b"));
  int deaths = 0;
  m->addEventListener(MonsterBase::k_DEATH_EVENT, [&](Event&) { ++deaths; });
  // Kept by value, because dying changes the node of the monster and the old cell has to be
  // checked afterwards.
  const std::string cell = m->node;
  ASSERT_EQ(Targeting::cellAt(cell)->size(), 1u);

  // Losing all health does not finish the monster by itself; die does the counting and the
  // cleaning up. It counts as a kill because no health is left.
  m->modifyHealth(-50);
  m->die();
  EXPECT_TRUE(m->dead());
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(QUESTS::counter("kills"), 1);
  // Ordinary components go first, last added first, and the attacking one follows. That is why
  // strike comes at the end although it was added between a and b.
  EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "strike"}));
  EXPECT_TRUE(m->_components.empty());
  EXPECT_TRUE(m->_attackComponents.empty());
  EXPECT_TRUE(Targeting::cellAt(cell)->empty());
  // The node now names the cell in the corpse grid, which the second argument selects.
  ASSERT_NE(Targeting::cellAt(m->node, true), nullptr);
  EXPECT_EQ(Targeting::cellAt(m->node, true)->size(), 1u) << "filed as a corpse";
  // A second call must neither send the event again nor count another kill.
  m->die();
  EXPECT_EQ(deaths, 1);
  m->corpseDeath();
  EXPECT_TRUE(Targeting::cellAt(m->node, true)->empty());
}

TEST_F(MonsterTest, ADeathWithHealthLeftIsNoKillAndChampionsAndDisposablesLeaveNoCorpse) {
  struct Case {
    const char* id;
    bool disposable;
    bool corpse;
  };
  // An ordinary monster, a champion and a disposable one. All three die at health 40, so none
  // sends the death event or counts as a kill, and the first alone leaves a corpse.
  for (const Case& c : {Case{"C3", false, true}, Case{"G2", false, false}, Case{"C3", true, false}}) {
    auto m = monster(40, 100);
    m->_creatureID = c.id;
    m->isDisposable = c.disposable;
    int deaths = 0;
    m->addEventListener(MonsterBase::k_DEATH_EVENT, [&](Event&) { ++deaths; });
    m->die();
    EXPECT_TRUE(m->dead());
    EXPECT_EQ(deaths, 0);
    // The cell can be null when no corpse was ever filed there, so both null and empty count as no
    // corpse.
    const Targeting::Cell* corpses = Targeting::cellAt(m->node, true);
    EXPECT_EQ(corpses && !corpses->empty(), c.corpse) << c.id << (c.disposable ? " disposable" : "");
  }
  EXPECT_EQ(QUESTS::counter("kills"), 0);
}

TEST_F(MonsterTest, DyingTakesTheMonsterOutOfItsHouse) {
  BFOUNDATION house;
  auto m = monster();
  auto other = monster();
  // The house holds plain pointers, so a monster that did not take itself out on dying would leave
  // one behind to a destroyed object.
  house._creatures = {other.get(), m.get()};
  m->_house = &house;
  m->modifyHealth(-100);
  m->die();
  EXPECT_EQ(house._creatures, (std::vector<MonsterBase*>{other.get()}));
}

TEST(Behaviour, TheTextsMapToTheSetAndOtherNamesAreKept) {
  EXPECT_EQ(BehaviourName("juice"), MonsterBase::k_sBHVR_JUICE);
  EXPECT_TRUE(BehaviourName("attack").inBattleState());
  EXPECT_TRUE(BehaviourName("bunker").inBattleState());
  EXPECT_FALSE(BehaviourName("retreat").inBattleState());
  // An unknown behaviour becomes Other but keeps its own text, whereas an unknown movement falls
  // back to walking and its text is lost.
  const BehaviourName odd("dance");
  EXPECT_EQ(odd.kind(), Behaviour::Other);
  EXPECT_EQ(odd.text(), "dance");
  EXPECT_FALSE(odd.inBattleState());
  EXPECT_EQ(BehaviourName(Behaviour::Hunt).text(), "hunt");
  EXPECT_EQ(movementFromText("fly_low"), Movement::FlyLow);
  EXPECT_EQ(movementFromText("flying"), Movement::Walk) << "no monster moves as \"flying\"";
  EXPECT_TRUE(isFlier(Movement::Fly));
  EXPECT_FALSE(isFlier(Movement::Burrow));
}

TEST_F(MonsterTest, InvisibilitySetsTheDefenceBitAndTheStatsTextHasEightLines) {
  auto m = monster();
  m->setInvisible(true);
  // The attackers bit comes from the monster's side and the ground bit from the fixture. Turning
  // invisibility off must clear its own bit and leave those two.
  EXPECT_EQ(m->defenseFlags(), Targeting::k_TARGETS_ATTACKERS | Targeting::k_TARGETS_GROUND | Targeting::k_TARGETS_INVISIBLE);
  m->setInvisible(false);
  EXPECT_EQ(m->defenseFlags(), Targeting::k_TARGETS_ATTACKERS | Targeting::k_TARGETS_GROUND);
  m->_creatureID = "C2";
  const std::string stats = m->getStatsString();
  EXPECT_EQ(std::count(stats.begin(), stats.end(), '\n'), 8);
  // Searching backwards from position 0 can match only at the start, so this checks the first line
  // of the text.
  EXPECT_EQ(stats.rfind("C2([object MonsterBase])\n", 0), 0u);
}

}  // namespace
}  // namespace qf
