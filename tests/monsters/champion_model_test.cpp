// The champion monster: construction from its arguments, the stats of level and food
// bonus, the pictures, level changes, the catch-up step bound, the drop into a yard and
// giving up the basic place.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "buildings/GuardianTable.hpp"
#include "monster_fixture.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/CREEPS.hpp"
#include "monsters/champions/ChampionBase.hpp"
#include "monsters/champions/GuardianRecord.hpp"
#include "platform/core/page_bridge.hpp"
#include "platform/core/random.hpp"
#include "player/Player.hpp"
#include "progression/QUESTS.hpp"
#include "rendering/MAP.hpp"
#include "rendering/SPRITES.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/LOGGER.hpp"
#include "shell/StepClock.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Builds single champions in a yard whose game time stands at 1000, and records what they send to
// the page and write to the log. The page and log records gather from the start of a test, so a
// test that counts calls clears them just before the step it looks at.
class ChampionModelTest : public test::MonsterTest {
 protected:
  void SetUp() override {
    MonsterTest::SetUp();
    QUESTS::Setup();
    auto bridge = std::make_shared<RecordingPageBridge>();
    // The raw pointer stays valid because GLOBAL shares ownership of the bridge; the fixture only
    // reads through it.
    page = bridge.get();
    GLOBAL::setPageBridge(bridge);
    GLOBAL::_flags() = Json{{"gamestatsb", 1}};
    LOGGER::localSinks().file = [this](const std::string& line) { logLines.push_back(line); };
    GLOBAL::t() = 1000;
  }
  static std::unique_ptr<ChampionBase> champion(ChampionArgs args) { return std::make_unique<ChampionBase>(args); }
  // The defaults give a friendly champion in its pen. Health, feed time, feeds and bonus stay at
  // the values of ChampionArgs unless a test sets them.
  static ChampionArgs args(int type, int level, const char* behaviour = "pen") {
    ChampionArgs a;
    a.behaviour = behaviour;
    a.position = {250, 180};
    a.type = type;
    a.level = level;
    a.friendly = true;
    return a;
  }
  // The champion statistics sent to the page, as [st1, st2, st3, value].
  std::vector<Json> championStats() const {
    std::vector<Json> out;
    for (const Json& call : page->callsTo("callFunc")) {
      if (call.size() < 2 || call[0] != "kq.recordEvent") continue;
      // A call holds the function name first and its argument list second; the event is the second
      // of those arguments.
      const Json& event = call[1][1];
      if (event.value("st1", "") == "champion")
        out.push_back(Json::array({event["st1"], event["st2"], event["st3"], event.value("value", Json())}));
    }
    return out;
  }
  // The diagnostic lines of type "fed" that carry the text.
  int fedLines(const std::string& text) const {
    int n = 0;
    for (const std::string& line : logLines)
      if (line.rfind("fed ", 0) == 0 && line.find(text) != std::string::npos) ++n;
    return n;
  }
  RecordingPageBridge* page = nullptr;
  std::vector<std::string> logLines;
};

// One row of constructor input and the state the champion must end up with.
struct ConstructionCase {
  int level;
  std::int32_t health;
  double feedTime;
  int wantLevel;
  double wantHealth;
  double wantFeedTime;  // the game time is 1000
};

TEST_F(ChampionModelTest, ConstructionMendsTheLevelTheHealthAndAMissingFeedTime) {
  // A level or health below 1 becomes 1, and a feed time of 0 or -1 becomes the game time plus
  // 82800, here 83800. A feed time of 1 is already past but still counts as given, so it is kept.
  const std::vector<ConstructionCase> cases = {
      {0, 0, 0, 1, 1, 1000 + 82800},
      {-3, -50, -1, 1, 1, 1000 + 82800},
      {3, 100000, 5000, 3, 100000, 5000},
      {3, 120000, 0, 3, 120000, 83800},  // exactly the maximum
      {2, 999999, 1, 2, 80000, 1},       // above the maximum: the maximum
      {9, 5, 0, 9, 5, 83800},            // past the table's levels: its last values
  };
  for (const ConstructionCase& c : cases) {
    ChampionArgs a = args(1, c.level);
    a.health = c.health;
    a.feedTime = c.feedTime;
    auto g = champion(a);
    const std::string where = "level " + std::to_string(c.level) + " hp " + std::to_string(c.health);
    EXPECT_EQ(g->_level.Get(), c.wantLevel) << where;
    EXPECT_EQ(g->health(), c.wantHealth) << where;
    EXPECT_EQ(g->_feedTime.Get(), c.wantFeedTime) << where;
    // The level itself is not cut to the table: level 9 stays 9 and gives 45 here, though its
    // stats are read from the last column.
    EXPECT_EQ(g->_middle, 5 * c.wantLevel) << where;
  }
}

TEST_F(ChampionModelTest, StatsComeFromTheTableWithTheFoodBonusAdded) {
  ChampionArgs a = args(1, 6);
  a.foodBonus = 3;
  // More than the maximum with the bonus: level 6 gives 200000 and the third bonus step 50000, so
  // the health is cut to 250000.
  a.health = 260000;
  auto vedar = champion(a);
  EXPECT_EQ(vedar->maxHealth(), 250000);
  EXPECT_EQ(vedar->health(), 250000);
  EXPECT_EQ(vedar->damage(), 3600);
  // Speed is half of the table's value plus the bonus: (2 + 0.4) / 2 = 1.2.
  EXPECT_DOUBLE_EQ(vedar->moveSpeed(), 1.2);
  EXPECT_EQ(vedar->range(), 70);
  EXPECT_EQ(vedar->_regen, 115200);
  EXPECT_EQ(vedar->_buff, 0);
  EXPECT_EQ(vedar->_buffRadius, 0);
  EXPECT_EQ(vedar->attackDelay(), 56);
  EXPECT_DOUBLE_EQ(vedar->lootingMultiplier(), 2);
  EXPECT_EQ(vedar->_targetGroup, 3);
  // The position 250, 180 comes out with each coordinate cut down to a whole hundred.
  EXPECT_EQ(vedar->_spawnPoint, (Point{200, 100}));

  ChampionArgs d = args(3, 3);
  d.foodBonus = 1;
  auto dudad = champion(d);
  EXPECT_EQ(dudad->range(), 183);
  EXPECT_EQ(dudad->damage(), 93);
  EXPECT_DOUBLE_EQ(dudad->_buff, 0.33);
  EXPECT_DOUBLE_EQ(dudad->moveSpeed(), 1.05);

  auto vodudaz = champion(args(5, 6));  // Vodudaz's level 6 reads its fifth values
  EXPECT_EQ(vodudaz->maxHealth(), 62000);
  EXPECT_EQ(vodudaz->_buffRadius, 350);
  EXPECT_DOUBLE_EQ(vodudaz->_buff, 0.3);
  // The picture's level is capped together with the stats, so level 6 shows the sheet of level 5.
  EXPECT_EQ(vodudaz->_spriteID, "G5_5");
}

TEST_F(ChampionModelTest, DamageIsTheWholePartOfTheLevelsValuePlusTheWholePartOfTheBonus) {
  // The small table has to be in place before the first champion is built, since the stats are
  // read during construction. Its fractions are chosen so that the two ways of rounding disagree.
  GameContext::current().service<GuardianTable>([] {
    return std::make_unique<GuardianTable>(GuardianTable::parse(R"({"G1": {"classType": 1, "props": {
        "health": [1000], "speed": [1], "feedTime": [100], "damage": [10.7], "bonusDamage": [0.6]}}})"));
  });
  ChampionArgs a = args(1, 1);
  EXPECT_EQ(champion(a)->damage(), 10);
  a.foodBonus = 1;
  // Each part is cut before the sum: 10.7 gives 10 and 0.6 gives 0. Adding first would give 11.
  EXPECT_EQ(champion(a)->damage(), 10) << "not the whole part of 11.3";
}

TEST_F(ChampionModelTest, MovementFixesAltitudeShadowAndTargetingFlagsAtCreation) {
  auto walker = champion(args(1, 2));
  EXPECT_EQ(walker->_movement, Movement::Walk);
  EXPECT_EQ(walker->_altitude, 0);
  EXPECT_EQ(walker->_shadow, nullptr);
  EXPECT_EQ(walker->attackFlags(), Targeting::k_TARGETS_ATTACKERS | Targeting::k_TARGETS_GROUND);
  EXPECT_EQ(walker->defenseFlags(), Targeting::k_TARGETS_DEFENDERS | Targeting::k_TARGETS_GROUND);

  ChampionArgs f = args(3, 3);
  // An enemy champion swaps the two sides in its flags: it attacks defenders and is itself hit as
  // an attacker. The flying bit appears only in its defence flags, since it still aims at the
  // ground.
  f.friendly = false;
  auto flier = champion(f);
  EXPECT_EQ(flier->_movement, Movement::Fly);
  EXPECT_EQ(flier->_altitude, ChampionBase::kFlyingAltitude);
  EXPECT_EQ(flier->attackFlags(), Targeting::k_TARGETS_DEFENDERS | Targeting::k_TARGETS_GROUND);
  EXPECT_EQ(flier->defenseFlags(), Targeting::k_TARGETS_ATTACKERS | Targeting::k_TARGETS_FLYING);
  ASSERT_NE(flier->_shadow, nullptr);
  EXPECT_EQ(flier->_shadow->width(), 52);
  EXPECT_EQ(flier->_shadow->height(), 50);
  EXPECT_EQ(flier->_shadowMC->x(), -21);
  EXPECT_EQ(flier->_shadowMC->y(), -26);
  ASSERT_NE(flier->_shadowData, nullptr);
  EXPECT_EQ(flier->_shadowData->depth(), MAP::DEPTH_SHADOW);

  // A Dudad that rises to a flying level keeps what it was made with until it is made again.
  auto rising = champion(args(3, 2));
  rising->levelSet(3);
  // The movement is read again from the table for the new level, while altitude, shadow and flags
  // were settled in the constructor. Code that needs to know whether the champion is really in the
  // air cannot go by the movement alone.
  EXPECT_EQ(rising->_movement, Movement::Fly);
  EXPECT_EQ(rising->_altitude, 0);
  EXPECT_EQ(rising->_shadow, nullptr);
  EXPECT_EQ(rising->defenseFlags(), Targeting::k_TARGETS_DEFENDERS | Targeting::k_TARGETS_GROUND);
}

TEST_F(ChampionModelTest, ThePictureIsTheSheetsFrameAtTheLevelsOffsetAndALevelChangeReplacesIt) {
  auto g = champion(args(1, 3));
  EXPECT_EQ(g->_spriteID, "G1_3");
  ASSERT_NE(g->_graphic, nullptr);
  EXPECT_EQ(g->_graphic->width(), 103);
  EXPECT_EQ(g->_graphic->height(), 88);
  EXPECT_EQ(g->_graphicMC->x(), -42);
  EXPECT_EQ(g->_graphicMC->y(), -52);
  // Holding the old pointer lets the test ask the picture about itself after the champion has
  // dropped it.
  const RasterDataPtr before = g->_rasterData;
  ASSERT_NE(before, nullptr);
  EXPECT_FALSE(before->cleared());

  g->levelSet(4);
  EXPECT_EQ(g->_spriteID, "G1_4");
  EXPECT_EQ(g->_graphic->width(), 148);
  EXPECT_EQ(g->_graphic->height(), 127);
  EXPECT_EQ(g->_graphicMC->x(), -52);
  EXPECT_EQ(g->_graphicMC->y(), -82);
  EXPECT_TRUE(before->cleared()) << "the old picture leaves the renderer";
  ASSERT_NE(g->_rasterData, nullptr);
  EXPECT_FALSE(g->_rasterData->cleared());
  // The new raster must show the very bitmap the champion draws into, or later frames would never
  // reach the screen.
  EXPECT_EQ(g->_rasterData->data(), RasterData::Picture(g->_graphic));
}

std::uint32_t frameColour(int row, int column) {
  // The row goes into the green byte and the column into the blue one, under full alpha: row 3,
  // column 0 is 0xFF000300. Rows and columns must stay below 256 to remain distinct.
  return 0xFF000000u | static_cast<std::uint32_t>(row) << 8 | static_cast<std::uint32_t>(column);
}
// A sheet whose every frame is filled with a colour naming its row and column.
void paintSheet(const std::string& code, int columns, int rows) {
  SpriteData* entry = SPRITES::GetSpriteDescriptor(code);
  // A failed ASSERT leaves only this helper, not the test that called it, and it needs a function
  // that returns void.
  ASSERT_NE(entry, nullptr) << code;
  const int w = static_cast<int>(entry->width()), h = static_cast<int>(entry->height());
  auto sheet = std::make_shared<BitmapData>(w * columns, h * rows, true, 0);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) sheet->fillRect(IntRect{c * w, r * h, w, h}, frameColour(r, c));
  entry->image = sheet;
}

TEST_F(ChampionModelTest, TheFrameFollowsPenAttackOrWalkAtTheFacingLessFortyFiveDegrees) {
  SPRITES::Setup();
  paintSheet("G1_1", 16, 15);
  GLOBAL::_render() = true;
  auto g = champion(args(1, 1));
  // Every frame is one flat colour, so a single pixel inside it tells which frame was copied.
  const auto drawn = [&] { return g->_graphic->getPixel32(20, 20); };
  g->_frameNumber = 0;
  // Sixteen columns cover the circle at 22.5 degrees each. 90 less 45 is 45, and 45 / 22.5 = 2,
  // counted from 0.
  g->m_rotation = 90;  // 45 degrees: the third column of sixteen
  g->getNextSprite();
  EXPECT_EQ(drawn(), frameColour(0, 2)) << "idle in the pen";
  g->_hasPath = true;
  g->m_rotation = 45;
  g->getNextSprite();
  EXPECT_EQ(drawn(), frameColour(1, 0)) << "walking in the pen along a path";
  g->_behaviour = Behaviour::Attack;
  g->_attacking = true;
  // Two animation steps on from frame 0, which is why walking moves from row 1 above to row 3
  // below.
  g->_frameNumber = 16;  // the third animation step
  g->getNextSprite();
  EXPECT_EQ(drawn(), frameColour(10, 0)) << "attacking";
  // The path and the frame number stay as they were, so the change of row comes from this flag
  // alone: attacking wins over walking.
  g->_attacking = false;
  g->getNextSprite();
  EXPECT_EQ(drawn(), frameColour(3, 0)) << "walking";

  paintSheet("bigshadow", 1, 1);
  auto flier = champion(args(3, 3));
  flier->getNextSprite();
  EXPECT_EQ(flier->_shadow->getPixel32(10, 30), frameColour(0, 0)) << "a flier draws its shadow";
}

TEST_F(ChampionModelTest, ALevelChangeResetsFeedingLogsReportsSavesAndLeavesTheBonusToTheNextUpdate) {
  GLOBAL::setMode("build");  // at home, where quest counters move
  ChampionArgs a = args(1, 3);
  a.feeds = 7;
  a.feedTime = 4000;
  a.foodBonus = 2;
  a.health = 500;
  auto g = champion(a);
  // Read after construction, so that only the saves asked for by the level change are counted.
  const int saves = BASE::_saveCounterA();
  // Moving the clock tells a new feed time of 84800 from the old 4000 and from one reckoned at
  // construction.
  GLOBAL::t() = 2000;
  page->clearCalls();

  // The second argument travels to the page as the value of the "evolve" event.
  g->levelSet(4, 111);
  EXPECT_EQ(g->_level.Get(), 4);
  EXPECT_EQ(g->_feeds.Get(), 0);
  EXPECT_EQ(g->_feedTime.Get(), 2000 + 82800);
  EXPECT_EQ(fedLines("level 4"), 1);
  EXPECT_EQ(championStats(), (std::vector<Json>{Json::array({"champion", "evolve", "vedar", 111})}));
  EXPECT_EQ(BASE::_saveCounterA(), saves + 1);
  EXPECT_EQ(QUESTS::counter("upgrade_champ1"), 0) << "only from level 6";
  // The level's own values, health full; the bonus waits for updateBuffs.
  EXPECT_EQ(g->maxHealth(), 140000);
  // The wounded champion came in with 500, so a level change heals it completely.
  EXPECT_EQ(g->health(), 140000);
  EXPECT_EQ(g->damage(), 2000);
  EXPECT_DOUBLE_EQ(g->moveSpeed(), 0.8);
  // The time to heal belongs to the level as well: 28800 at level 4 against 115200 at level 6.
  EXPECT_EQ(g->_regen, 28800);
  g->updateBuffs();
  EXPECT_EQ(g->maxHealth(), 140000 + 27500);
  // Raising the maximum does not heal: the champion now stands 27500 below its new maximum of
  // 167500.
  EXPECT_EQ(g->health(), 140000);
  EXPECT_EQ(g->damage(), 2000 + 330);
  EXPECT_DOUBLE_EQ(g->moveSpeed(), (1.6 + 0.2) / 2);

  g->levelSet(6);
  EXPECT_EQ(QUESTS::counter("upgrade_champ1"), 1);
  EXPECT_EQ(fedLines("level 6"), 1);
}

TEST_F(ChampionModelTest, ALevelChangeToTheSameLevelChangesNothing) {
  ChampionArgs a = args(2, 4);
  a.feeds = 5;
  a.feedTime = 9000;
  // Feeds, feed time and health all differ from what a real level change would leave, so any part
  // of it that still ran would show.
  a.health = 300;
  auto g = champion(a);
  const int saves = BASE::_saveCounterA();
  const RasterDataPtr picture = g->_rasterData;
  page->clearCalls();
  g->levelSet(4, 50);
  EXPECT_EQ(g->_feeds.Get(), 5);
  EXPECT_EQ(g->_feedTime.Get(), 9000);
  EXPECT_EQ(g->health(), 300);
  EXPECT_EQ(g->_rasterData, picture);
  EXPECT_EQ(BASE::_saveCounterA(), saves);
  EXPECT_TRUE(championStats().empty());
  EXPECT_TRUE(logLines.empty());
}

// A record comes back as a champion and goes out again with what the champion made of it.
TEST_F(ChampionModelTest, ItsRecordsCarryTheStateItWasBuiltAndLevelledTo) {
  GLOBAL::setMode("build");
  // Both lists start empty, so the sizes checked below count only what this champion exports.
  BASE::_guardianData().clear();
  GLOBAL::_playerGuardianData().clear();
  ChampionArgs a = args(2, 0);  // a beaten champion without a level or a feed time
  a.health = -40;
  a.feeds = 4;
  a.foodBonus = 2;
  a.powerLevel = 1;
  auto g = champion(a);
  g->_name = "Grub";
  // The list holds plain pointers and does not own the champion. It is emptied at the end of the
  // test, before the champion is destroyed.
  CREATURES::_guardianList() = {g.get()};

  g->exportRecord();
  ASSERT_EQ(BASE::_guardianData().size(), 1u);
  ASSERT_EQ(GLOBAL::_playerGuardianData().size(), 1u);
  // The same state goes to the yard's list and to the player's list. The records hold the mended
  // values, level 1 and health 1, not the 0 and -40 passed in.
  for (const GuardianRecordPtr& r : {BASE::_guardianData()[0], GLOBAL::_playerGuardianData()[0]}) {
    EXPECT_EQ(r->t, 2);
    EXPECT_EQ(r->l.Get(), 1);
    EXPECT_EQ(r->hp.Get(), 1);
    EXPECT_EQ(r->fd, 4);
    EXPECT_EQ(r->ft, 1000 + 82800);
    EXPECT_EQ(r->fb.Get(), 2);
    EXPECT_EQ(r->pl.Get(), 1);
    EXPECT_EQ(r->nm, "Grub");
    EXPECT_EQ(r->logText(), "0");
  }

  GLOBAL::t() = 3000;
  g->levelSet(3);
  g->exportRecord();
  // Entry 0 shows the new level, so a second export brings the champion's existing entry up to
  // date instead of leaving a stale one in front.
  const GuardianRecord& r = *BASE::_guardianData()[0];
  EXPECT_EQ(r.l.Get(), 3);
  EXPECT_EQ(r.hp.Get(), 36000) << "full health of the level, before the bonus returns";
  EXPECT_EQ(r.fd, 0);
  EXPECT_EQ(r.ft, 3000 + 82800);
  CREATURES::_guardianList().clear();
}

TEST_F(ChampionModelTest, UpdateBuffsCutsSpeedAndHealthToANewMaximum) {
  ChampionArgs a = args(1, 6);
  a.foodBonus = 3;
  a.health = 250000;
  auto g = champion(a);
  // A pace well above the maximum, to show that the current speed is cut along with the health
  // once the bonus is gone: 250000 falls to 200000 and 5 falls to 1.
  g->_speed = 5;
  g->_foodBonus.Set(0);
  g->updateBuffs();
  EXPECT_EQ(g->maxHealth(), 200000);
  EXPECT_EQ(g->health(), 200000);
  EXPECT_DOUBLE_EQ(g->_speed, 1);
  EXPECT_DOUBLE_EQ(g->moveSpeed(), 1);
  g->_speed = 0.5;
  g->updateBuffs();
  EXPECT_DOUBLE_EQ(g->_speed, 0.5) << "a slower pace stays";
}

TEST_F(ChampionModelTest, OnlyAChampionOutOfItsCageBoundsTheCatchUpStep) {
  // INT_MAX means that the champion sets no bound of its own. In the other behaviours it has to be
  // ticked one step at a time, even while the yard catches up.
  const std::vector<std::pair<const char*, int>> cases = {
      {"cage", INT_MAX}, {"pen", INT_MAX},   {"juice", INT_MAX}, {"freeze", INT_MAX}, {"attack", 1},
      {"defend", 1},     {"retreat", 1},     {"bounce", 1},      {"heal", 1},
  };
  auto g = champion(args(1, 1));
  for (const auto& [behaviour, limit] : cases) {
    g->_behaviour = behaviour;
    EXPECT_EQ(g->tickLimit(), limit) << behaviour;
  }
}

TEST_F(ChampionModelTest, NoPowerUpOfTheLabAppliesToAChampion) {
  GLOBAL::player() = std::make_shared<Player>();
  // A power-up is recorded under the champion's own id, so the answer below cannot come from a
  // missing entry.
  GLOBAL::player()->m_upgrades["G1"].powerup = 2;
  auto g = champion(args(1, 1));
  EXPECT_FALSE(g->poweredUp());
}

TEST_F(ChampionModelTest, ClearingGivesUpTheBasicPlaceOfItsList) {
  auto defender = champion(args(1, 2));
  auto special = champion(args(5, 1));
  // Setting the basic place also enters the champion in the list, which is why a single
  // addGuardian call brings the size to 2.
  CREATURES::_guardian() = defender.get();
  CREATURES::addGuardian(special.get());
  ASSERT_EQ(CREATURES::_guardianList().size(), 2u);
  defender->clear();
  EXPECT_EQ(CREATURES::_guardian().get(), nullptr);
  EXPECT_EQ(CREATURES::_guardianList(), (std::vector<ChampionBase*>{special.get()}));
  EXPECT_EQ(defender->health(), 0);
  const int saves = BASE::_saveCounterA();
  // Clearing leaves the object alive with health 0. Calls that arrive later must not change its
  // level or ask for a save.
  defender->levelSet(4);
  EXPECT_EQ(defender->_level.Get(), 2) << "a cleared champion takes no level";
  EXPECT_EQ(BASE::_saveCounterA(), saves);
  special->clear();
  EXPECT_EQ(CREATURES::_guardianList().size(), 1u) << "Vodudaz holds no basic place";

  ChampionArgs a = args(2, 2, "attack");
  // An enemy champion holds its place in CREEPS instead of CREATURES, and clearing must give up
  // that one.
  a.friendly = false;
  auto attacker = champion(a);
  CREEPS::_guardian() = attacker.get();
  attacker->clear();
  EXPECT_EQ(CREEPS::_guardian().get(), nullptr);
}

// --- the drop into a yard ---

// A champion that notes when it turns to attack, built as the kinds are so that its own
// changeModeAttack is the one the drop calls.
class DroppedChampion : public ChampionBase {
 public:
  // While the base constructor runs, a virtual call cannot reach this class's override. The base
  // is therefore told to put off the sprite work, and finishConstruction runs from here, where
  // changeModeAttack is already the counting one.
  explicit DroppedChampion(const ChampionArgs& a) : ChampionBase(a, DeferSprite{}) { finishConstruction(); }
  void changeModeAttack() override { ++attacks; }
  // The initialiser runs before the constructor's body, so an attack started by finishConstruction
  // is counted and not reset.
  int attacks = 0;
};

TEST_F(ChampionModelTest, ADroppedWalkerFallsForFortyEightStepsThenAttacks) {
  GLOBAL::_render() = true;  // the yard is on show
  // The yard is on show when the step begins, and the flag is then lowered inside the step. The
  // drop has to go by the yard being on show, not by whether this one step draws.
  StepClock::setInStep(true);
  GLOBAL::_render() = false;  // an odd step of the frame: not the one that draws
  DroppedChampion g(args(1, 1, "bounce"));
  StepClock::setInStep(false);
  GLOBAL::_render() = true;
  const double rest = -38;  // the level's offset
  // Smaller y is higher up, so the fall begins 90 pixels above the resting place.
  EXPECT_EQ(g._graphicMC->y(), rest - 90);
  // This loop makes 47 steps, one short of the landing.
  for (int step = 1; step < 48; ++step) StepClock::step();
  EXPECT_EQ(g.attacks, 0);
  // The picture may not sink a whole pixel below its resting place during the fall.
  EXPECT_LT(g._graphicMC->y(), rest + 1);
  StepClock::step();
  EXPECT_EQ(g.attacks, 1);
  EXPECT_EQ(g._graphicMC->y(), rest);
  // Running well past the landing shows that the attack is not started a second time.
  for (int step = 0; step < 80; ++step) StepClock::step();
  EXPECT_EQ(g.attacks, 1);
}

TEST_F(ChampionModelTest, ADropNotOnShowOrOfAFlierAttacksAtOnce) {
  GLOBAL::_render() = true;
  GLOBAL::_catchup() = true;
  DroppedChampion caughtUp(args(1, 1, "bounce"));
  EXPECT_EQ(caughtUp.attacks, 1);
  EXPECT_EQ(caughtUp._graphicMC->y(), -38);
  // Put back so that the next champion is kept from falling by the undrawn yard alone.
  GLOBAL::_catchup() = false;

  GLOBAL::_render() = false;  // between frames with the yard not drawn
  DroppedChampion unseen(args(2, 1, "bounce"));
  EXPECT_EQ(unseen.attacks, 1);

  GLOBAL::_render() = true;
  DroppedChampion flier(args(3, 4, "bounce"));
  EXPECT_EQ(flier.attacks, 1);
  EXPECT_EQ(flier._graphicMC->y(), -52 - ChampionBase::kFlyingAltitude) << "lifted by its altitude";

  DroppedChampion penned(args(1, 1, "pen"));
  EXPECT_EQ(penned.attacks, 0);
  EXPECT_EQ(penned._behaviour, Behaviour::Pen);
  // 60 steps are more than the 48 of a fall, so a landing still pending would have raised the sum
  // above 1 + 1 + 1 + 0.
  for (int step = 0; step < 60; ++step) StepClock::step();
  EXPECT_EQ(caughtUp.attacks + unseen.attacks + flier.attacks + penned.attacks, 3) << "no landing left running";
}

TEST_F(ChampionModelTest, StartFramesComeFromTheSimulationStreamWhetherOrNotTheYardIsDrawn) {
  for (const bool drawn : {false, true}) {
    GLOBAL::_render() = drawn;
    resetRandomStreams(77);
    // A copy of the stream, which foretells the draws without using them up. It must be taken
    // after the reset and before the first champion is built.
    Random simulation = simulationRandom();
    const Random cosmetic = cosmeticRandom();
    auto walker = champion(args(1, 2));
    EXPECT_EQ(walker->_frameNumber, simulation.range(0, 7)) << drawn;
    auto flier = champion(args(3, 5));
    // A flier also makes the walker's draw first and then replaces it with one from the wider
    // range. Skipping this number keeps the copy in line with the real stream.
    simulation.range(0, 7);
    EXPECT_EQ(flier->_frameNumber, simulation.range(0, 1000)) << drawn;
    // Drawing from copies leaves the real cosmetic stream where it was. The saved one is const and
    // has to be copied before it can be drawn from.
    Random cosmeticNow = cosmeticRandom();
    Random cosmeticThen = cosmetic;
    EXPECT_EQ(cosmeticNow.nextUint64(), cosmeticThen.nextUint64()) << "no cosmetic draw";
  }
}

}  // namespace
}  // namespace qf
