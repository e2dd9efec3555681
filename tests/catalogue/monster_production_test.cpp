// Monster locker, juicer, hatchery, housing, control centre, academy, lab and the housing-bunker
// placeholders: the second sets written on a yard load, the copies in the Ashdeep and outpost
// tables, and the requirements and limits the records set.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "catalogue/images.hpp"
#include "catalogue/same_record.hpp"

namespace qf::catalogue {
namespace {

using qf::value::Json;
using test::expectSameExcept;
using test::recordIn;

// These are the type numbers used as keys in the tables. The same numbers appear bare in
// requirements such as {15, 1, 1}, so a change here does not reach those.
constexpr int kLocker = 8, kJuicer = 9, kHatchery = 13, kHousing = 15, kControlCentre = 16;
constexpr int kAcademy = 26, kLab = 116, kHousingBunker = 128;

// Resources and time of each step, without requirements.
std::vector<std::vector<int>> prices(const std::vector<CostLevel>& steps) {
  std::vector<std::vector<int>> out;
  // An absent r5 becomes -1, which keeps it distinct from a stored 0. Leaving out the requirements
  // lets two tables be compared on price even where their conditions differ.
  for (const CostLevel& c : steps) out.push_back({c.r1, c.r2, c.r3, c.r4, c.time, c.r5.value_or(-1)});
  return out;
}

void expectEveryStepRequires(const std::vector<CostLevel>& steps, const std::vector<Requirement>& re) {
  // The order of the requirements counts as well as their content. An empty step list passes
  // unchecked, so the length has to be tested elsewhere.
  for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i].re, re) << "step " << i;
}

// The first set of the type wins. A missing one throws, which fails the test at once instead of
// handing back an unrelated set.
const SecondSet& secondSetOf(const Catalogue& cat, int type) {
  for (const SecondSet& s : cat.secondSets())
    if (s.type == type) return s;
  throw std::runtime_error("no second set for " + std::to_string(type));
}

// A yard given as (type, level) pairs.
RequirementContext yardOf(std::vector<std::pair<int, int>> buildings) {
  RequirementContext ctx;
  // The lambda owns the moved list, so the context stays usable after this function returns;
  // capturing by reference would leave it dangling.
  ctx.countStanding = [buildings = std::move(buildings)](int type, int minLevel) {
    int n = 0;
    // Level 0 is a building still under construction and never counts, even for a minLevel of 0.
    // With hatcheries at 2, 2 and 1, asking for level 2 counts two.
    for (const auto& [t, level] : buildings) n += (t == type && level >= minLevel && level > 0) ? 1 : 0;
    return n;
  };
  return ctx;
}

TEST(Housing, SixLevelsOutsideTheThirdGenerationMapAndTenOnIt) {
  const auto outside = Catalogue::builtIn();
  // The second argument says whether the yard is on the third-generation map. The call changes the
  // live records, so they are read only afterwards, and each case starts from its own catalogue.
  outside->SetBuildingProps(kYardMain, false, Json::object());
  const BuildingProps& six = *outside->liveRecord(kHousing);
  EXPECT_EQ(six.levelCount(), 6);
  EXPECT_EQ(six.capacity, (IntList{200, 260, 320, 380, 450, 540}));
  EXPECT_EQ(six.hp->size(), 6u);
  EXPECT_EQ(six.repairTime->size(), 6u);
  // costFrom takes the level already reached, so 6 asks for the step to level 7; null means there
  // is none.
  EXPECT_EQ(six.costFrom(6), nullptr) << "no upgrade beyond level 6";

  const auto onMap3 = Catalogue::builtIn();
  onMap3->SetBuildingProps(kYardMain, true, Json::object());
  const BuildingProps& ten = *onMap3->liveRecord(kHousing);
  EXPECT_EQ(ten.levelCount(), 10);
  EXPECT_EQ(ten.capacity->front(), 250);
  EXPECT_EQ(ten.capacity->back(), 1680);
  EXPECT_EQ(ten.hp->back(), 190000);
}

TEST(Housing, OutpostRecordIsTheSecondSetWithTheOutpostCoreAsOnlyRequirement) {
  const auto cat = Catalogue::builtIn();
  const SecondSet& set = secondSetOf(*cat, kHousing);
  const BuildingProps& outpost = recordIn(*cat, Table::Outpost, kHousing);
  EXPECT_EQ(prices(*outpost.costs), prices(*set.costs));
  EXPECT_EQ(outpost.capacity, set.capacity);
  EXPECT_EQ(outpost.hp, set.hp);
  EXPECT_EQ(outpost.repairTime, set.repairTime);
  // The price comparison above ignores requirements, so they are checked here: each step needs one
  // building of type 112 at level 1.
  expectEveryStepRequires(*outpost.costs, {{112, 1, 1}});
  EXPECT_FALSE(set.quantity) << "the housing's second set keeps the main quantity";
}

TEST(Juicer, AllowedFromTownHallThreeOutsideTheThirdGenerationMap) {
  const auto outside = Catalogue::builtIn();
  outside->SetBuildingProps(kYardMain, false, Json::object());
  const BuildingProps& juicer = *outside->liveRecord(kJuicer);
  // A refused count also reports the level that would allow it, so town halls 1 and 2 both answer
  // 3.
  for (int th : {1, 2}) {
    const CountLimit c = juicer.countLimit(th);
    EXPECT_EQ(c.limit, 0) << th;
    EXPECT_EQ(c.neededLevel, 3) << th;
  }
  EXPECT_EQ(juicer.countLimit(3).limit, 1);
  // The second set replaces costs and quantity only.
  EXPECT_EQ(juicer.hp, (IntList{16000, 32000, 64000}));
  EXPECT_EQ(juicer.repairTime, (IntList{480, 1920, 7680}));
  EXPECT_EQ(juicer.costs->front().r1, 1000000);

  const auto onMap3 = Catalogue::builtIn();
  onMap3->SetBuildingProps(kYardMain, true, Json::object());
  // On the map the main record's own values stand: one juicer from town hall 1, at a first price
  // of 1000 instead of 1000000.
  EXPECT_EQ(onMap3->liveRecord(kJuicer)->countLimit(1).limit, 1);
  EXPECT_EQ(onMap3->liveRecord(kJuicer)->costs->front().r1, 1000);
}

TEST(Juicer, AshdeepAndOutpostCostsAreTheSecondSetWithTheirOwnRequirements) {
  const auto cat = Catalogue::builtIn();
  const BuildingProps& main = recordIn(*cat, Table::Main, kJuicer);
  const SecondSet& set = secondSetOf(*cat, kJuicer);
  // Pinning the set's own requirements first shows that the tables below differ from it in
  // conditions only: Ashdeep lowers type 14 to level 1 and asks for type 128 instead of 15, while
  // the outpost swaps type 14 for 112.
  expectEveryStepRequires(*set.costs, {{14, 1, 3}, {15, 1, 1}});
  const struct {
    Table table;
    std::vector<Requirement> re;
  } cases[] = {
      {Table::Ashdeep, {{14, 1, 1}, {128, 1, 1}}},
      {Table::Outpost, {{112, 1, 1}, {15, 1, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(tableHolderName(c.table));
    const BuildingProps& r = recordIn(*cat, c.table, kJuicer);
    EXPECT_EQ(prices(*r.costs), prices(*set.costs));
    expectEveryStepRequires(*r.costs, c.re);
    EXPECT_EQ(r.hp, main.hp);
    EXPECT_EQ(r.repairTime, main.repairTime);
    EXPECT_EQ(r.imageData, main.imageData);
  }
}

TEST(Juicer, FirstLevelOfTheSecondPriceListCostsMostAndAloneChargesPutty) {
  const auto cat = Catalogue::builtIn();
  // The pointers reach into the catalogue's own lists, so cat must stay alive for the whole loop.
  const std::vector<CostLevel>* lists[] = {&*secondSetOf(*cat, kJuicer).costs,
                                           &*recordIn(*cat, Table::Ashdeep, kJuicer).costs,
                                           &*recordIn(*cat, Table::Outpost, kJuicer).costs};
  for (const auto* steps : lists) {
    ASSERT_EQ(steps->size(), 3u);
    // The total adds r1 to r4 only; r5 and the time play no part in which step costs most.
    const auto total = [](const CostLevel& c) { return c.r1 + c.r2 + c.r3 + c.r4; };
    EXPECT_GT((*steps)[0].r3, 0);
    for (std::size_t i = 1; i < 3; ++i) {
      EXPECT_EQ((*steps)[i].r3, 0) << i;
      EXPECT_GT(total((*steps)[0]), total((*steps)[i])) << i;
    }
  }
}

TEST(Hatchery, OutpostCopiesTheMainPricesAndAllowsTwoFromCoreLevelOne) {
  const auto cat = Catalogue::builtIn();
  const BuildingProps& main = recordIn(*cat, Table::Main, kHatchery);
  const BuildingProps& outpost = recordIn(*cat, Table::Outpost, kHatchery);
  EXPECT_EQ(prices(*outpost.costs), prices(*main.costs));
  EXPECT_EQ(outpost.hp, main.hp);
  EXPECT_EQ(outpost.repairTime, main.repairTime);
  EXPECT_EQ(outpost.imageData, main.imageData);
  // Housing is required for the first build alone; the later steps ask only for the outpost core.
  EXPECT_EQ((*outpost.costs)[0].re, (std::vector<Requirement>{{112, 1, 1}, {15, 1, 1}}));
  for (std::size_t i = 1; i < outpost.costs->size(); ++i)
    EXPECT_EQ((*outpost.costs)[i].re, (std::vector<Requirement>{{112, 1, 1}}));
  EXPECT_EQ(outpost.countLimit(0).limit, 0);
  // Going up to 10 shows that the count stays at two however high the core level is.
  for (int core = 1; core <= 10; ++core) EXPECT_EQ(outpost.countLimit(core).limit, 2) << core;
}

TEST(ControlCentre, NeedsEnoughHatcheriesOfTheLevelAskedAndTheCore) {
  const auto cat = Catalogue::builtIn();
  // costFrom(0) is the step that builds level 1, the one whose requirements decide whether the
  // centre can be placed.
  const CostLevel& main = *recordIn(*cat, Table::Main, kControlCentre).costFrom(0);
  const CostLevel& outpost = *recordIn(*cat, Table::Outpost, kControlCentre).costFrom(0);
  // The main step needs a town hall of level 3 and three hatcheries of level 2; the outpost step
  // needs the core and two hatcheries of level 1. In the second case only two of the three
  // hatcheries reach level 2, so it is refused although three stand.
  const struct {
    const CostLevel* step;
    std::vector<std::pair<int, int>> yard;
    bool met;
  } cases[] = {
      {&main, {{14, 3}, {13, 2}, {13, 2}, {13, 3}}, true},
      {&main, {{14, 3}, {13, 2}, {13, 2}, {13, 1}}, false},  // one hatchery below level 2
      {&main, {{14, 2}, {13, 2}, {13, 2}, {13, 2}}, false},  // town hall too low
      {&main, {{14, 5}, {13, 3}, {13, 3}}, false},           // only two hatcheries
      {&outpost, {{112, 1}, {13, 1}, {13, 1}}, true},
      {&outpost, {{112, 1}, {13, 1}, {13, 0}}, false},  // one still under construction
      {&outpost, {{14, 5}, {13, 1}, {13, 1}}, false},   // a town hall is no outpost core
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(hasRequirements(*cases[i].step, yardOf(cases[i].yard)), cases[i].met) << "case " << i;
}

TEST(ControlCentre, AshdeepCopyIsTheMainRecordBlockedWithoutItsRecycleText) {
  const auto cat = Catalogue::builtIn();
  const BuildingProps& main = recordIn(*cat, Table::Main, kControlCentre);
  const BuildingProps& ashdeep = recordIn(*cat, Table::Ashdeep, kControlCentre);
  // The named fields are skipped by the comparison, so a difference in any of them goes unnoticed
  // unless it is checked separately below.
  expectSameExcept(ashdeep, main,
                   {"block", "cls", "quantity", "recycleconfirmationoverride", "upgradeImgData"});
  EXPECT_TRUE(ashdeep.isBlocked());
  EXPECT_TRUE(ashdeep.countLimit(10).none) << "never allowed";
  // The main record brings its own question; a record without an override falls back to the
  // general key.
  EXPECT_EQ(main.recycleQuestionKey(), "hcc_msg_recycle");
  EXPECT_EQ(ashdeep.recycleQuestionKey(), "msg_recycleconfirm");
  EXPECT_EQ(recordIn(*cat, Table::Outpost, kControlCentre).recycleQuestionKey(), "msg_recycleconfirm");
}

TEST(Lab, AshdeepCopyIsTheMainRecordBlockedAndWithoutSilhouette) {
  const auto cat = Catalogue::builtIn();
  const BuildingProps& main = recordIn(*cat, Table::Main, kLab);
  const BuildingProps& ashdeep = recordIn(*cat, Table::Ashdeep, kLab);
  expectSameExcept(ashdeep, main, {"block", "cls", "quantity", "upgradeImgData"});
  EXPECT_TRUE(ashdeep.isBlocked());
  EXPECT_FALSE(ashdeep.cls);
  const ButtonSet& first = ashdeep.upgradeImgData->sets.at(1);
  EXPECT_EQ(first.img, main.upgradeImgData->sets.at(1).img);
  EXPECT_FALSE(first.silhouette_img);
  // Four hit-point entries for three levels: the fourth is never reached.
  EXPECT_EQ(main.levelCount(), 3);
  EXPECT_EQ(main.hp->size(), 4u);
  // The lookup goes by level and not by the end of the list: level 3 reads the third of the four
  // entries.
  EXPECT_EQ(BuildingProps::atLevel(main.hp, main.levelCount()), 24000);
}

TEST(Academy, FifthLevelDrawsWithTheFourthSet) {
  const auto cat = Catalogue::builtIn();
  const BuildingProps& academy = recordIn(*cat, Table::Main, kAcademy);
  ASSERT_EQ(academy.levelCount(), 5);
  // No set belongs to level 5 itself, so the choice falls back to set 4 and the building keeps its
  // look after the last upgrade.
  EXPECT_EQ(chooseSet(*academy.imageData, 5)->level, 4);
  // The number in the file name does not follow the set's level: set 4 uses anim.3.png.
  EXPECT_EQ(chooseSet(*academy.imageData, 4)->set->find("anim")->file, "anim.3.png");
}

TEST(MonsterProductionPlaceholders, BlockedWithoutLevelsOrPictures) {
  const auto cat = Catalogue::builtIn();
  const struct {
    Table table;
    int type;
  } cases[] = {
      {Table::Main, kHousingBunker}, {Table::Outpost, kHousingBunker}, {Table::Outpost, kLocker},
      {Table::Outpost, kAcademy},    {Table::Outpost, kLab},
  };
  for (const auto& c : cases) {
    const BuildingProps& r = recordIn(*cat, c.table, c.type);
    SCOPED_TRACE(std::string(tableHolderName(c.table)) + " " + std::to_string(c.type));
    EXPECT_TRUE(r.isBlocked());
    // These fields are absent, not empty lists, so code that walks a whole table must test them
    // before dereferencing. levelCount() copes with the absence and answers 0.
    EXPECT_FALSE(r.costs);
    EXPECT_FALSE(r.hp);
    EXPECT_FALSE(r.repairTime);
    EXPECT_FALSE(r.imageData);
    EXPECT_FALSE(r.capacity);
    EXPECT_EQ(r.levelCount(), 0);
  }
}

}  // namespace
}  // namespace qf::catalogue
