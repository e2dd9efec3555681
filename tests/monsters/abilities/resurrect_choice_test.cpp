// Which corpses the Rezghul's ability chooses to fire at, and its recharge: first shot at
// once, the next after its cooldown, nothing fired and no recharge while nothing qualifies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ability_fixture.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "monsters/CREATURES.hpp"
#include "platform/core/value.hpp"
#include "monsters/components/abilities/RezghulResurrectAttack.hpp"
#include "pathing/Targeting.hpp"

namespace qf {
namespace {

// The ability with its shots recorded in place of flying (what they raise is tested apart).
class RecordingResurrect : public RezghulResurrectAttack {
 public:
  // Range 300 and landing radius 50 are fixed, while the recharge and the flags vary by test. The
  // projectile template is null because fireAt below never launches one.
  RecordingResurrect(std::int32_t recharge, std::int32_t flags)
      : RezghulResurrectAttack(300, recharge, flags, 50, nullptr, std::make_shared<Zombiefy>(0.75, 1, 1)) {}
  std::vector<ITargetable*> shots;
  using RezghulResurrectAttack::getValidTargetsInRange;

 protected:
  // Returning null does not stop the recharge from starting, as the cooldown test shows, so the
  // timing can be tested without a projectile.
  Projectilev2* fireAt(ITargetable* target) override {
    shots.push_back(target);
    return nullptr;
  }
};

class ResurrectChoiceTest : public test::AbilityTest {
 protected:
  void SetUp() override {
    AbilityTest::SetUp();
    rezghul = kind("C19");
    // The monster has to exist first, since the flags are worked out from its side.
    ability = std::make_shared<RecordingResurrect>(
        7, Targeting::getFriendlyFlag(*rezghul) | Targeting::k_TARGETS_GROUND);
    rezghul->addComponent(ability);
  }
  // A dead monster of the id; the screen point (d, d / 2) lies d flat units east of the origin.
  MonsterBase& corpse(const std::string& id, double flatDistance, bool friendly = false) {
    auto m = kind(id, 0, friendly, {flatDistance, flatDistance / 2});
    m->setHealth(0);
    m->die();
    // Kept until the test ends, because the ability goes on finding the corpse after this returns.
    // Growing the vector moves the pointers but not the monsters, so references handed out earlier
    // stay valid.
    dead.push_back(std::move(m));
    return *dead.back();
  }
  std::unique_ptr<MonsterBase> rezghul;
  std::shared_ptr<RecordingResurrect> ability;
  std::vector<std::unique_ptr<MonsterBase>> dead;
};

TEST_F(ResurrectChoiceTest, ACorpseAt280IsShotAtOnceThenAfterTheTablesCooldown) {
  CREATURELOCKER::Setup();  // the creature table the game ships
  struct Case {
    int level;
    std::uint32_t cooldown;
  };
  // The table gives 7 seconds at levels 1 and 2 and 4 at level 6. The value is checked before use,
  // so a changed table fails here and not in the timing below.
  for (const Case& c : {Case{1, 7}, Case{2, 7}, Case{6, 4}}) {
    SCOPED_TRACE(c.level);
    GLOBAL::t() = 1000;
    const double cooldown = CREATURES::GetProperty("C19", "resurrectCooldown", c.level, false);
    ASSERT_EQ(cooldown, c.cooldown);
    auto own = std::make_shared<RecordingResurrect>(value::toInt32(cooldown), ability->m_targetFlags);
    auto rezghulOfLevel = kind("C19");
    // This Rezghul is the only one ticked. The fixture's own one stands idle and lends just its
    // target flags, as both are on the same side.
    rezghulOfLevel->addComponent(own);
    MonsterBase& fang = corpse("C8", 280);
    rezghulOfLevel->tick();
    ASSERT_EQ(own->shots.size(), 1u) << "the recharge starts at 0";
    EXPECT_EQ(own->shots[0], &fang);
    EXPECT_EQ(own->m_timeRechargeIsComplete, 1000 + c.cooldown);
    // One second before the recharge ends: for a cooldown of 7 that is 1006, and no shot is due.
    // At 1007 exactly the ability fires again, so the end second counts as ready.
    GLOBAL::t() = 999 + c.cooldown;
    rezghulOfLevel->tick();
    EXPECT_EQ(own->shots.size(), 1u);
    GLOBAL::t() = 1000 + c.cooldown;
    rezghulOfLevel->tick();
    EXPECT_EQ(own->shots.size(), 2u) << "the corpse was not raised, so it is shot again";
    // Empties the index, so the next level finds its own corpse and not the one left by this
    // level.
    Targeting::init();
  }
}

TEST_F(ResurrectChoiceTest, NothingToRaiseFiresNothingAndStartsNoRecharge) {
  corpse("C16", 100);  // a Vorg
  // The Vorg is well in range but may not rise, so no shot is fired and the recharge time stays 0.
  // That is what lets the next tick fire at the new corpse with the clock unmoved.
  rezghul->tick();
  EXPECT_TRUE(ability->shots.empty());
  EXPECT_EQ(ability->m_timeRechargeIsComplete, 0u);
  MonsterBase& fang = corpse("C8", 120);
  rezghul->tick();
  ASSERT_EQ(ability->shots.size(), 1u) << "looks again on the next step";
  EXPECT_EQ(ability->shots[0], &fang);
}

TEST_F(ResurrectChoiceTest, OnlyWalkingCorpsesOfItsOwnSideThatMayRiseAreChosen) {
  struct Case {
    const char* what;
    std::string id;
    double distance;
    bool friendly;
    int defenceExtra;  // flags the monster carried when it died
    bool disposable;
    bool chosen;
  };
  // Each refused row breaks one rule and is otherwise like the walker that is chosen. The two
  // distances, 280 and 310, lie on either side of the range of 300. The last two rows show that
  // the child is refused while C17 itself may rise.
  const Case cases[] = {
      {"a walker at 280", "C1", 280, false, 0, false, true},
      {"beyond 300", "C1", 310, false, 0, false, false},
      {"of the other side", "C1", 100, true, 0, false, false},
      {"a flier", "C1", 100, false, Targeting::k_TARGETS_FLYING, false, false},
      {"died invisible", "C9", 100, false, Targeting::k_TARGETS_INVISIBLE, false, false},
      {"a raised zombie", "C1", 100, false, 0, true, false},
      {"a Vorg", "C16", 100, false, 0, false, false},
      {"a Zafreeti", "C15", 100, false, 0, false, false},
      {"a Rezghul", "C19", 100, false, 0, false, false},
      {"a Slimeattikus child", "C18", 100, false, 0, false, false},
      {"a Slimeattikus", "C17", 100, false, 0, false, true},
  };
  for (const Case& c : cases) {
    // Starts each row with an empty index, so the number found speaks for this row's monster
    // alone.
    Targeting::init();
    auto m = kind(c.id, 0, c.friendly, {c.distance, c.distance / 2});
    // A flier has its flags replaced, keeping its side but losing the ground flag. The other rows
    // add to what is there, so the invisible monster is still a ground one and is refused for
    // being invisible alone.
    if (c.defenceExtra == Targeting::k_TARGETS_FLYING)
      m->setDefenseFlags(Targeting::getFriendlyFlag(*m) | Targeting::k_TARGETS_FLYING);
    else
      m->setDefenseFlags(m->defenseFlags() | c.defenceExtra);
    // This and the flags have to be set before die(), as the search is meant to see the monster as
    // it was at its death.
    m->isDisposable = c.disposable;
    m->setHealth(0);
    m->die();
    std::vector<ITargetable*> found;
    // Asks the choice directly, so neither the recharge nor a shot has a part in the result.
    ability->getValidTargetsInRange(found, 300, {0, 0}, ability->m_targetFlags);
    EXPECT_EQ(found.size(), c.chosen ? 1u : 0u) << c.what;
    dead.push_back(std::move(m));
  }
}

TEST_F(ResurrectChoiceTest, ADefendingRezghulLooksForDefendingCorpses) {
  auto defender = kind("C19", 0, true);
  auto own = std::make_shared<RecordingResurrect>(
      7, Targeting::getFriendlyFlag(*defender) | Targeting::k_TARGETS_GROUND);
  defender->addComponent(own);
  // The enemy corpse is the nearer one, 50 against 60, so an ability that ignored sides and took
  // the closest would pick the wrong one.
  corpse("C1", 50, false);
  MonsterBase& friendlyCorpse = corpse("C1", 60, true);
  defender->tick();
  ASSERT_EQ(own->shots.size(), 1u);
  EXPECT_EQ(own->shots[0], &friendlyCorpse);
}

}  // namespace
}  // namespace qf
