// The juicer: the payout by level and health, Ashdeep kinds to their purse, the quest
// counters of a monster turned towards it, the blend animation's runs and gore, a champion's
// blend, and what a load leaves it at.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "buildings/BUILDING9.hpp"
#include "effects/GIBLETS.hpp"
#include "hatchery_fixture.hpp"
#include "progression/QUESTS.hpp"
#include "shell/SOUNDS.hpp"
#include "yard/BASE.hpp"

namespace qf::test {
namespace {

using Json = value::Json;

class JuicerTest : public HatcheryTest {
 protected:
  void SetUp() override {
    HatcheryTest::SetUp();
    // The animation runs only while the yard is drawn, not while catching up.
    GLOBAL::_catchup() = false;
    for (ResourceSet* purse : {&BASE::_resources(), &BASE::_iresources()}) {
      purse->amount(4).Set(0);
      purse->cap(4) = 1e9;
    }
  }
  BUILDING9& juicer(int level = 1) {
    BUILDING9& j = dynamic_cast<BUILDING9&>(restore(Json{{"t", 9}, {"id", ++nextId}, {"X", 0}, {"Y", 0}, {"l", level}}));
    j._animLoaded = true;
    return j;
  }
  // Display frames until the animation is at rest; how many runs started and gore throws.
  struct Runs {
    int sounds = 0, gore = 0, frames = 0;
  };
  static Runs runUntilRest(BUILDING9& j, const std::function<void(int)>& atFrame = {}) {
    Runs r;
    for (int f = 0; f < 1000; ++f) {
      const int before = j.animTick();
      const std::int64_t blend = j._blend;
      if (atFrame) atFrame(f);
      j.TickFast();
      if (j.animTick() != before && j.animTick() == 1) ++r.sounds;
      if (blend > 0 && j._blend == 0) ++r.gore;
      r.frames = f + 1;
      if (j._blend == 0 && j.animTick() == 0) break;
    }
    return r;
  }
};

TEST_F(JuicerTest, ABlendPaysTheMonstersPriceAtTheLevelsShareTimesItsHealth) {
  struct Case {
    int level;
    double health;
    std::int64_t goo;
  };
  // A C1 of academy level 1 costs 250.
  for (const Case& c : {Case{1, 1, 150}, Case{2, 1, 200}, Case{3, 1, 250}, Case{1, 0.5, 75}}) {
    SCOPED_TRACE(std::to_string(c.level) + " at " + std::to_string(c.health));
    BASE::_resources().amount(4).Set(0);
    BUILDING9& j = juicer(c.level);
    j.Blend(1, "C1", c.health);
    EXPECT_EQ(BASE::_resources().get(4), c.goo);
    EXPECT_EQ(j._lastType, 4);
  }
}

TEST_F(JuicerTest, AnAshdeepMonsterPaysIntoTheAshdeepPurseOffAnAshdeepYard) {
  BUILDING9& j = juicer(1);
  j.Blend(1, "IC1", 1);  // 290 x 0.6
  EXPECT_EQ(BASE::_iresources().get(4), 174);
  EXPECT_EQ(BASE::_resources().get(4), 0);
  EXPECT_EQ(j._lastType, 8);
  BASE::yardType() = EnumYardType::ASHDEEP_YARD;
  j.Blend(1, "IC1", 1);
  EXPECT_EQ(BASE::_resources().get(4), 174) << "on an Ashdeep yard into its own purse";
}

TEST_F(JuicerTest, PrepCountsTheMonsterAndSevenTenthsOfItsPriceWhateverTheLevel) {
  for (int level : {1, 3}) {
    SCOPED_TRACE(level);
    QUESTS::_global() = Json::object();
    BUILDING9& j = juicer(level);
    j.Prep("C1");
    j.Prep("C1");
    EXPECT_EQ(QUESTS::counter("monstersblended"), 2);
    EXPECT_EQ(QUESTS::counter("monstersblendedgoo"), 350);
  }
}

TEST_F(JuicerTest, TwoArrivalsBeforeTheGoreFrameMakeOneRunAndALaterOneASecond) {
  struct Case {
    const char* name;
    int secondAtFrame;  // display frame of the second arrival
    int runs;
  };
  for (const Case& c : {Case{"joins the run", 20, 1}, Case{"after the gore frame", 40, 2}}) {
    SCOPED_TRACE(c.name);
    BUILDING9& j = juicer(1);
    j.animTick() = 0;
    j.Blend(3, "C1", 1);
    std::int64_t largest = 0;
    const Runs r = runUntilRest(j, [&](int frame) {
      if (frame == c.secondAtFrame) j.Blend(2, "C1", 1);
      largest = std::max(largest, j._blend);
    });
    EXPECT_EQ(r.sounds, c.runs);
    EXPECT_EQ(r.gore, c.runs);
    EXPECT_EQ(largest, c.runs == 1 ? 5 : 3);
    EXPECT_EQ(r.frames, c.runs * 104 - 1) << "one frame every second display frame";
  }
}

TEST_F(JuicerTest, AChampionsBlendPaysNothingAndSendsNoParcel) {
  BUILDING9& j = juicer(2);
  j.animTick() = 0;
  j.BlendGuardian(80);
  EXPECT_EQ(j._guardian, 1);
  const Runs r = runUntilRest(j);
  EXPECT_EQ(r.gore, 1);
  EXPECT_EQ(BASE::_resources().get(4), 0);
  EXPECT_EQ(BASE::_iresources().get(4), 0);
}

TEST_F(JuicerTest, ALoadLeavesTheAnimationAtFrameTwoAndReadsTheOldCounters) {
  BUILDING9& j = dynamic_cast<BUILDING9&>(
      restore(Json{{"t", 9}, {"id", 7}, {"X", 0}, {"Y", 0}, {"tjc", 12}, {"tjg", 3400}}));
  EXPECT_EQ(j.animTick(), 2);
  EXPECT_EQ(QUESTS::counter("monstersblended"), 12);
  EXPECT_EQ(QUESTS::counter("monstersblendedgoo"), 3400);
  EXPECT_EQ(GLOBAL::_bJuicer().get(), &j);
  // Resting at frame 2, the first blend after the load plays no sound.
  j._animLoaded = true;
  for (int f = 0; f < 10; ++f) j.TickFast();
  EXPECT_EQ(j.animTick(), 2);
  j.Blend(1, "C1", 1);
  const Runs r = runUntilRest(j);
  EXPECT_EQ(r.sounds, 0);
  EXPECT_EQ(r.gore, 1);
  j.RecycleC();
  EXPECT_EQ(GLOBAL::_bJuicer().get(), nullptr);
}

}  // namespace
}  // namespace qf::test
