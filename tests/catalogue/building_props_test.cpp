// Rules computed from one record: gating level, count limit, requirements, recycle value,
// points and the resource outpost's income.
#include <gtest/gtest.h>

#include "catalogue/fixture.hpp"
#include "catalogue/hooks.hpp"

namespace qf::catalogue {
namespace {

// r5 comes last and defaults to absent, so most cases can leave it out; absent is kept distinct
// from a stored 0.
CostLevel cost(int r1, int r2, int r3, int r4, int time, std::vector<Requirement> re = {},
               std::optional<int> r5 = std::nullopt) {
  CostLevel c;
  c.r1 = r1;
  c.r2 = r2;
  c.r3 = r3;
  c.r4 = r4;
  c.r5 = r5;
  c.time = time;
  c.re = std::move(re);
  return c;
}

// The type string matters as much as the list: a decoration takes entry 0 as its limit at any
// level, other types index the list by town-hall level.
BuildingProps withQuantity(IntList q, const char* type = "special") {
  BuildingProps r;
  r.id = 5;
  r.type = type;
  r.quantity = std::move(q);
  return r;
}

TEST(CountLimit, Cases) {
  // Index 0 is the allowance without a town hall, index 1 the one at level 1, and so on.
  const IntList flinger{0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  const IntList harvester{0, 1, 2, 4, 5, 6, 6, 6, 6, 6, 6};
  const IntList outpost{0, 4};
  const struct {
    const char* what;
    IntList q;
    const char* type;
    int level, standing;
    CountVerdict verdict;
    int limit, next, needed;
  } cases[] = {
      {"flinger without a town hall names level 1", flinger, "special", 0, 0, CountVerdict::NeedsLevel, 0, 1,
       1},
      {"flinger at level 1", flinger, "special", 1, 0, CountVerdict::Allowed, 1, 1, 0},
      {"flinger at its limit for good", flinger, "special", 5, 1, CountVerdict::AtLimit, 1, 1, 0},
      {"harvesters: more at the next level", harvester, "resource", 2, 2, CountVerdict::AtLimitMoreLater, 2,
       4, 0},
      {"last index: next is 0", harvester, "resource", 10, 6, CountVerdict::AtLimit, 6, 0, 0},
      {"beyond the end reads the last entry", harvester, "resource", 14, 5, CountVerdict::Allowed, 6, 6, 0},
      {"outpost core level 1", outpost, "resource", 1, 3, CountVerdict::Allowed, 4, 0, 0},
      {"outpost beyond the end", outpost, "resource", 3, 4, CountVerdict::AtLimit, 4, 4, 0},
      {"one entry: same limit at every level", {2}, "tower", 7, 2, CountVerdict::AtLimit, 2, 2, 0},
      {"[0] on a non-decoration: no limit", {0}, "special", 3, 50, CountVerdict::Allowed, 0, 0, 0},
      {"list of zeros: no limit", {0, 0, 0}, "mushroom", 1, 50, CountVerdict::Allowed, 0, 0, 0},
      {"decoration [0]: any number", {0}, "decoration", 5, 500, CountVerdict::Allowed, 0, 0, 0},
      {"decoration [6] allows six", {6}, "decoration", 0, 5, CountVerdict::Allowed, 6, 6, 0},
      {"decoration [6] at six", {6}, "decoration", 9, 6, CountVerdict::AtLimit, 6, 6, 0},
      {"decoration reads entry 0 only", {3, 9}, "decoration", 1, 3, CountVerdict::AtLimit, 3, 3, 0},
  };
  // The harvester rows show the reading order. At level 2 the limit is entry 2 = 2 and next is
  // entry 3 = 4, so two standing gives AtLimitMoreLater. At level 10, the last index, there is no
  // following entry and next is 0. At level 14 both limit and next come from the last entry, 6.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const BuildingProps r = withQuantity(c.q, c.type);
    const CountLimit l = r.countLimit(c.level);
    EXPECT_EQ(r.countVerdict(c.level, c.standing), c.verdict);
    // With no limit set, the verdict is the whole answer; the zeros in those rows are fillers and
    // are not compared.
    if (!l.none) {
      EXPECT_EQ(l.limit, c.limit);
      EXPECT_EQ(l.next, c.next);
      EXPECT_EQ(l.neededLevel, c.needed);
    }
  }
}

TEST(CountLimit, MissingQuantitySetsNoLimit) {
  BuildingProps r;
  r.type = "special";
  // A missing list behaves like a list of zeros, not like a limit of 0, so even 100 standing are
  // allowed.
  EXPECT_TRUE(r.countLimit(3).none);
  EXPECT_EQ(r.countVerdict(3, 100), CountVerdict::Allowed);
}

TEST(GatingLevel, CoreLevelOrAshdeepTownHall) {
  BuildingProps plain;
  plain.costs = std::vector<CostLevel>{cost(1, 1, 0, 0, 1, {{14, 1, 1}})};
  BuildingProps realm;
  realm.costs = std::vector<CostLevel>{cost(1, 1, 0, 0, 1, {{999, 1, 1}, {14, 1, 4}})};
  BuildingProps rewardedRealm = realm;
  rewardedRealm.rewarded = true;
  BuildingProps laterRealm;  // 999 not first: read at the core's level
  laterRealm.costs = std::vector<CostLevel>{cost(1, 1, 0, 0, 1, {{14, 1, 4}, {999, 1, 1}})};

  // Replaces the stat lookup while this object lives. The realm's town-hall level is 3 here,
  // different from the core level 6, so the result shows which source was read.
  ScopedStatGetHook stat([](std::string_view key) { return key == "underhalLevel" ? 3 : 0; });
  const struct {
    const BuildingProps* rec;
    std::optional<int> core;
    bool descent;
    int level;
  } cases[] = {
      {&plain, std::nullopt, true, 0}, {&plain, 6, false, 6},
      {&realm, std::nullopt, true, 0}, {&realm, 6, true, 3},
      {&realm, 6, false, 0},           {&rewardedRealm, 6, false, 9},
      {&rewardedRealm, 6, true, 3},    {&laterRealm, 6, true, 6},
  };
  // A first requirement of 999 switches the source: with core 6 the realm record gives 3 once the
  // descent is passed and 0 before it. A rewarded record gives 9 instead of 0 before the descent,
  // but 3 after it. Without a core the result is 0 even when the descent is passed. When 999 comes
  // second the core level 6 is used.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cases[i].rec->gatingLevel(cases[i].core, cases[i].descent), cases[i].level);
  }
  // A record without costs has no first requirement to inspect and must answer false.
  EXPECT_FALSE(BuildingProps().buildNeedsUnderhall());
}

TEST(Requirements, TriplesAgainstTheYard) {
  // Yard: two siege labs at level 1, one town hall at level 5.
  const RequirementContext yard{[](int type, int minLevel) {
    // Answers how many buildings stand at or above minLevel, which is the contract requirementMet
    // relies on: two labs of level 1 count 2 for level 1 and 0 for level 2.
    if (type == 134) return minLevel <= 1 ? 2 : 0;
    if (type == 14) return minLevel <= 5 ? 1 : 0;
    return 0;
  }};
  // Carries no counting function. Triples for 999 are still decided, since they read the stat, and
  // a triple of zeros is met; a real building type counts as missing.
  const RequirementContext empty{};
  ScopedStatGetHook stat([](std::string_view key) { return key == "underhalLevel" ? 2 : 0; });
  const struct {
    Requirement r;
    const RequirementContext* ctx;
    bool met;
  } cases[] = {
      {{0, 0, 0}, &empty, true},   {{134, 1, 1}, &yard, true},   {{134, 3, 1}, &yard, false},
      {{134, 1, 2}, &yard, false}, {{14, 1, 5}, &yard, true},    {{14, 1, 6}, &yard, false},
      {{999, 1, 2}, &empty, true}, {{999, 1, 3}, &empty, false},
  };
  // A triple is type, count, lowest level. {134, 3, 1} fails because two labs stand where three
  // are wanted; {999, 1, 3} fails because the stat says 2.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.r.type) + ":" + std::to_string(c.r.count) + ":" +
                 std::to_string(c.r.minLevel));
    EXPECT_EQ(requirementMet(c.r, *c.ctx), c.met);
  }
  // The siege factory's first level: the Ashdeep town hall and a siege lab, each on its own.
  const CostLevel factory = cost(1, 1, 1, 1, 1, {{999, 1, 1}, {134, 1, 1}});
  EXPECT_TRUE(hasRequirements(factory, yard));
  // The 999 part is met here too, by the stat, so the refusal comes from the siege lab alone: one
  // unmet triple is enough.
  EXPECT_FALSE(hasRequirements(factory, empty));
  // The silhouette test also wants the descent passed; the options window lets a rewarded
  // record through.
  RequirementContext silhouette = yard;
  // The flag adds a condition to the 999 triple and replaces nothing. The same yard that passed
  // above now fails until descentPassed is set as well.
  silhouette.needDescentFor999 = true;
  EXPECT_FALSE(hasRequirements(factory, silhouette));
  silhouette.descentPassed = true;
  EXPECT_TRUE(hasRequirements(factory, silhouette));
  RequirementContext options;
  options.rewardedMeets999 = true;
  // Level 5 is above the stat's 2 and this context has no counting function, so the flag alone
  // meets the triple.
  EXPECT_TRUE(requirementMet({999, 1, 5}, options));
}

TEST(Requirements, LineCases) {
  // Count and level are shown when they exceed 1, which gives the four combinations checked here.
  EXPECT_EQ(requirementLine({14, 1, 1}), RequirementLine::Name);
  EXPECT_EQ(requirementLine({14, 1, 3}), RequirementLine::NameAtLevel);
  EXPECT_EQ(requirementLine({1, 2, 1}), RequirementLine::NameTimesCount);
  EXPECT_EQ(requirementLine({1, 2, 4}), RequirementLine::CountAtLevel);
}

TEST(RecycleValue, Cases) {
  BuildingProps r;
  // The odd prices expose the order of rounding. At level 3 the first resource sums to 101 + 201 +
  // 1000 = 1302, half of which is 651; halving entry by entry would give 50 + 100 + 500 = 650. The
  // absent r5 in the later entries adds nothing, so 150 stays 75.
  r.costs = std::vector<CostLevel>{cost(101, 50, 7, 0, 10, {}, 150), cost(201, 0, 0, 3, 10),
                                   cost(1000, 1000, 0, 0, 10)};
  // Copied after the costs are set, so the empty result comes from the flag and not from missing
  // prices.
  BuildingProps rewarded = r;
  rewarded.rewarded = true;
  BuildingProps noCosts;
  const struct {
    const char* what;
    const BuildingProps* rec;
    int level;
    RecycleValue value;
  } cases[] = {
      {"level 0: entry 0 in full", &r, 0, {101, 50, 7, 0, 150}},
      {"level 1: half of entry 0, each rounded down", &r, 1, {50, 25, 3, 0, 75}},
      {"level 2: halves of the sums", &r, 2, {151, 25, 3, 1, 75}},
      {"level 3", &r, 3, {651, 525, 3, 1, 75}},
      {"beyond the last level sums what exists", &r, 9, {651, 525, 3, 1, 75}},
      {"rewarded: nothing", &rewarded, 2, {}},
      {"no costs: nothing", &noCosts, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.rec->recycleValue(c.level), c.value);
  }
}

TEST(Points, ConstructionAndSteps) {
  BuildingProps harvester;
  harvester.id = 1;
  harvester.costs = std::vector<CostLevel>{cost(0, 750, 0, 0, 15), cost(0, 1575, 0, 0, 300)};
  // 15 / 2 + 750 / 10 = 82.5
  EXPECT_EQ(harvester.constructionPoints(), 82);
  BuildingProps townHall;
  townHall.id = 14;
  townHall.costs = std::vector<CostLevel>{cost(0, 0, 0, 0, 10), cost(7000, 7000, 0, 0, 600)};
  // Time and price of the first entry give only 10 / 2 = 5, so the expected 105 pins a further 100
  // for this record. The second entry plays no part.
  EXPECT_EQ(townHall.constructionPoints(), 105);
  // (300 + 1575) / 3 = 625
  EXPECT_EQ(BuildingProps::stepPoints((*harvester.costs)[1]), 625);
  // (1 + 1) / 3 is below one and rounds down to 0, so a very cheap step earns nothing.
  EXPECT_EQ(BuildingProps::stepPoints(cost(1, 0, 0, 0, 1)), 0);
  EXPECT_EQ(BuildingProps().constructionPoints(), 0);
  // Adds up the times of the first entries, as many as the level: 15 + 300 = 315 for level 2, and
  // an empty sum for level 0.
  EXPECT_EQ(harvester.prefabBuildTime(2), 315);
  EXPECT_EQ(harvester.prefabBuildTime(0), 0);
}

TEST(ResourcesPerSecond, ByCellLevel) {
  BuildingProps outpost;
  outpost.id = 139;
  outpost.rps = IntList{1, 2, 5, 11, 23};
  const struct {
    int cellLevel;
    bool thirdGen;
    int rps;
  } cases[] = {
      {0, true, 0},  {1, true, 1},  {5, true, 1},  {19, true, 1},  {20, true, 2},
      {29, true, 2}, {30, true, 5}, {35, true, 5}, {50, true, 23}, {59, true, 23},
      {60, true, 0}, {99, true, 0}, {-5, true, 0}, {35, false, 0},
  };
  // Entries step by tens of cell level. Levels 1 to 19 share the first entry, 20 to 29 read the
  // second, and 35 reads the third, 5. Past the fifth entry, from 60 on, the income drops to 0 and
  // is not held at 23. Zero and negative levels also give 0, as does any level when thirdGen is
  // false.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cellLevel);
    EXPECT_EQ(outpost.resourcesPerSecond(c.cellLevel, c.thirdGen), c.rps);
  }
  EXPECT_EQ(BuildingProps().resourcesPerSecond(35, true), 0) << "a record without rps gives 0";
}

TEST(PerLevelLists, ReadAtLevelMinusOne) {
  BuildingProps r;
  r.hp = IntList{500, 950, 1800};
  r.costs = std::vector<CostLevel>{cost(1, 0, 0, 0, 1), cost(2, 0, 0, 0, 1)};
  // Level 0 reads the first entry as level 1 does. Past the end the answer is nullopt, unlike the
  // quantity list, which repeats its last entry.
  EXPECT_EQ(BuildingProps::atLevel(r.hp, 0), 500);
  EXPECT_EQ(BuildingProps::atLevel(r.hp, 1), 500);
  EXPECT_EQ(BuildingProps::atLevel(r.hp, 3), 1800);
  EXPECT_EQ(BuildingProps::atLevel(r.hp, 4), std::nullopt);
  EXPECT_EQ(BuildingProps::atLevel(r.capacity, 1), std::nullopt);
  EXPECT_EQ(r.levelCount(), 2);
  // costFrom takes the level being left, so 1 returns the second entry, the step to level 2. At
  // the top level, and for a missing list, the pointer is null and callers have to test it.
  EXPECT_EQ(r.costFrom(1)->r1, 2);
  EXPECT_EQ(r.costFrom(2), nullptr);
  EXPECT_EQ(r.fortifyCostFrom(0), nullptr);
}

TEST(PerLevelLists, TotemNamesAndTownHallExtraLine) {
  BuildingProps totem;
  totem.name = "bdg_wmi2totem";
  totem.names = TextList{"t1", "t2", "t3"};
  totem.description = "d";
  // Names follow the same level - 1 rule, with level 0 on the first one. Level 5 lies past the
  // three names and falls back to the record's own name.
  EXPECT_EQ(totem.nameForLevel(0), "t1");
  EXPECT_EQ(totem.nameForLevel(2), "t2");
  EXPECT_EQ(totem.nameForLevel(5), "bdg_wmi2totem");
  EXPECT_EQ(totem.descriptionForLevel(2), std::optional<std::string>("d"));

  BuildingProps th;
  // Ten empty slots with one filled: index 8 belongs to level 9, so the text for the upgrade to
  // level 10 appears while the hall is still at 9. Empty slots must come back as nullopt.
  th.additionalUpgradeInfo = std::vector<std::optional<std::string>>(10);
  (*th.additionalUpgradeInfo)[8] = "th_upgradeth10_msg";
  for (int level = 1; level <= 10; ++level) {
    SCOPED_TRACE(level);
    EXPECT_EQ(th.additionalUpgradeInfoAt(level),
              level == 9 ? std::optional<std::string>("th_upgradeth10_msg") : std::nullopt);
  }
}

TEST(TownHallUnlocks, ListsFromQuantityAndRequirements) {
  const auto cat = test::catalogueWith(R"({"main": {
    "1": {"quantity": [0, 1, 2, 4], "costs": [
      {"r1": 0, "r2": 1, "r3": 0, "r4": 0, "time": 1, "re": [[14, 1, 1]]},
      {"r1": 0, "r2": 1, "r3": 0, "r4": 0, "time": 1, "re": [[14, 1, 2]]}]},
    "5": {"quantity": [0, 0, 1]},
    "6": {"quantity": [0, 1, 1], "costs": [
      {"r1": 0, "r2": 1, "r3": 0, "r4": 0, "time": 1, "re": [[14, 1, 1]]},
      {"r1": 0, "r2": 1, "r3": 0, "r4": 0, "time": 1, "re": [[14, 1, 3]]}]},
    "18": {"quantity": [0, 0, 5]},
    "14": {"quantity": [1]}
  }})");
  // Entries 1 and 2 of each quantity are compared. Type 5 goes from 0 to 1 and unlocks, type 1
  // goes from 1 to 2 and allows more, type 6 stays at 1 and is in neither list. Upgrades come from
  // the costs: type 1 has a step that needs hall level 2.
  const TownHallUnlocks at1 = townHallUnlocks(cat->table(Table::Main), 1);
  const auto ids = [](const std::vector<const BuildingProps*>& v) {
    std::vector<int> out;
    for (const auto* r : v) out.push_back(r->id);
    return out;
  };
  EXPECT_EQ(ids(at1.willUnlock), (std::vector<int>{5})) << "18 is blocked";
  EXPECT_EQ(ids(at1.willBuildMore), (std::vector<int>{1}));
  EXPECT_EQ(ids(at1.willUpgrade), (std::vector<int>{1}));
  // Type 5 is no longer new, and its list ends at index 2, so nothing is gained at level 3. Type 1
  // grows from 2 to 4, and the step of type 6 that needs hall level 3 is now the upgrade.
  const TownHallUnlocks at2 = townHallUnlocks(cat->table(Table::Main), 2);
  EXPECT_EQ(ids(at2.willUnlock), (std::vector<int>{}));
  EXPECT_EQ(ids(at2.willBuildMore), (std::vector<int>{1}));
  EXPECT_EQ(ids(at2.willUpgrade), (std::vector<int>{6}));
}

TEST(RealmTypes, PaidInRealmResources) {
  // Runs through the whole range, so a type wrongly added to the set fails just as a missing one
  // does; 130, 131 and 135 lie between the members and must answer false.
  for (int t = 1; t <= 140; ++t) {
    const bool realm = t == 129 || t == 132 || t == 133 || t == 134 || t == 136 || t == 137;
    EXPECT_EQ(isRealmType(t), realm) << t;
  }
}

}  // namespace
}  // namespace qf::catalogue
