// Decorations: the sub-tabs they fall under, the realm and outpost copies with their listed
// differences, the second-series totem's levels and the level the invasion earns it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

#include "catalogue/family_checks.hpp"
#include "catalogue/record_fields.hpp"
#include "catalogue/totem_level.hpp"

namespace qf::catalogue {
namespace {

using test::recordOf;

// Checks the decoration records in every table by walking a fixed list of type numbers. The main
// record is the reference: each copy is compared with it through expectSameBut, with a set of
// excepted fields that grows by type, and the excepted fields get checks of their own where their
// values are fixed. Copies that are mere placeholders go through expectIdentityOnly as well. The
// remaining tests cover sub-tabs, count limits and the levels of the totem, type 131.
std::vector<int> decorationTypes() {
  std::vector<int> types;
  for (int t = 55; t <= 111; ++t) types.push_back(t);
  for (int t = 120; t <= 126; ++t) types.push_back(t);
  types.push_back(131);
  types.push_back(135);
  return types;
}

// Both ends are included and the extra ids are merged in, so range(73, 85, {107}) holds 14 ids. An
// id given twice counts once.
std::set<int> range(int from, int to, std::initializer_list<int> more = {}) {
  std::set<int> s(more);
  for (int t = from; t <= to; ++t) s.insert(t);
  return s;
}

TEST(Decorations, SubTabMembership) {
  const auto cat = test::freshBuiltIn();
  // Keyed by subgroup. Entry 3 covers types 28 to 50, which decorationTypes does not list, so this
  // test is the one here that sees them.
  std::map<int, std::set<int>> want{
      {0, range(73, 85, {107})},
      {1, range(86, 95, {55, 56, 59, 66, 67, 69, 72})},
      {2, range(60, 65, {57, 58, 68, 70, 71, 102, 103, 104, 105, 106, 108, 109})},
      {3, range(28, 50)},
      {4, range(120, 126, {96, 97, 98, 99, 100, 101, 110, 111, 131, 135})},
  };
  for (Table t : kAllTables) {
    SCOPED_TRACE(test::tableName(t));
    std::map<int, std::set<int>> got;
    for (const BuildingProps& r : cat->table(t))
      if (r.group == 4) {
        // The check comes before the dereference below, since a record of group 4 without a
        // subgroup would have no sub-tab to be filed under.
        ASSERT_TRUE(r.subgroup) << r.id;
        got[*r.subgroup].insert(r.id);
      }
    // Works on a copy, so removing 120 for one table leaves the expectation whole for the others.
    auto expected = want;
    if (t == Table::Ashdeep) expected[4].erase(120);  // the realm's 120 is a champion chamber
    EXPECT_EQ(got, expected);
  }
}

TEST(Decorations, CommonFieldsOfTheMainRows) {
  const auto cat = test::freshBuiltIn();
  for (int type : decorationTypes()) {
    SCOPED_TRACE(type);
    const BuildingProps& r = recordOf(*cat, Table::Main, type);
    EXPECT_TRUE(r.isDecoration());
    EXPECT_EQ(r.attackgroup, 999);
    EXPECT_EQ(r.tutstage, 200);
    EXPECT_EQ(r.sale, 0);
    const std::size_t levels = type == 131 ? 6 : 1;
    const auto& costs = QF_FIELD(r, costs);
    ASSERT_EQ(costs.size(), levels);
    for (const CostLevel& c : costs) {
      EXPECT_EQ(c.r1 + c.r2 + c.r3 + c.r4 + c.time, 0);
      EXPECT_TRUE(c.re.empty());
      ASSERT_TRUE(c.r5);
      // The r5 price is one of three fixed amounts, and the ASSERT above makes sure that there is
      // a value to read.
      EXPECT_TRUE(*c.r5 == 0 || *c.r5 == 150 || *c.r5 == 1000) << *c.r5;
    }
    EXPECT_EQ(r.hp, IntList(levels, 100));
    EXPECT_EQ(r.repairTime, IntList(type == 131 ? 7 : 1, 1));
    EXPECT_EQ(r.name.find('#'), std::string::npos);
    // Searching backwards from position 0 can match just at the start, so this is a prefix test.
    EXPECT_EQ(QF_FIELD(r, imageData).baseurl.rfind("buildings/decorations/", 0), 0u);
    const std::optional<std::string> cls =
        type == 131 ? std::optional<std::string>("BTOTEM")
                    : (type == 111 || type == 135 ? std::nullopt : std::optional<std::string>("BDECORATION"));
    EXPECT_EQ(r.cls, cls);
  }
}

TEST(Decorations, OnlyTheSmallPumpkinHasACountLimit) {
  const auto cat = test::freshBuiltIn();
  for (int type : decorationTypes()) {
    const CountLimit limit = recordOf(*cat, Table::Main, type).countLimit(7);
    if (type == 111) {
      EXPECT_FALSE(limit.none);
      EXPECT_EQ(limit.limit, 6);
      // With a limit of 6, a count of 6 is refused and 5 still leaves room for one more.
      EXPECT_EQ(recordOf(*cat, Table::Main, type).countVerdict(0, 6), CountVerdict::AtLimit);
      EXPECT_EQ(recordOf(*cat, Table::Main, type).countVerdict(0, 5), CountVerdict::Allowed);
    } else {
      EXPECT_TRUE(limit.none) << type;
    }
  }
}

// Every field of `got` equals `want`'s except the listed ones.
void expectSameBut(const BuildingProps& got, const BuildingProps& want,
                   const std::set<std::string_view>& except) {
  // The name is compared outside the field walk and cannot be excepted. The lambda is generic
  // because the fields have different types, and a failure reports the field's name rather than
  // its values.
  EXPECT_EQ(got.name, want.name);
  forEachField(got, want, [&](const char* field, const auto& a, const auto& b) {
    if (!except.count(field)) {
      EXPECT_TRUE(a == b) << "field " << field;
    }
  });
}

// Fields that a placeholder record may still carry. A new record field that placeholders should
// have must be added here, or expectIdentityOnly will reject it.
const std::set<std::string_view> kIdentity{"group", "subgroup",    "order",       "buildStatus",
                                           "type",  "size",        "attackgroup", "tutstage",
                                           "sale",  "description", "block",       "quantity"};

// Every field of `r` outside the identity fields is absent.
void expectIdentityOnly(const BuildingProps& r) {
  forEachField(r, [&](const char* field, const auto& value) {
    if (!kIdentity.count(field)) {
      EXPECT_FALSE(value.has_value()) << "field " << field;
    }
  });
}

TEST(Decorations, RealmCopiesDifferOnlyWhereListed) {
  const auto cat = test::freshBuiltIn();
  for (int type : decorationTypes()) {
    if (type == 120) continue;
    SCOPED_TRACE(type);
    const BuildingProps& r = recordOf(*cat, Table::Ashdeep, type);
    const BuildingProps& main = recordOf(*cat, Table::Main, type);
    EXPECT_EQ(r.block, std::optional<bool>(true));
    EXPECT_FALSE(r.cls);
    // Starts from the differences that every realm copy has, and the branches below add those of
    // particular types. Anything not listed must equal the main record.
    std::set<std::string_view> except{"cls", "block"};
    if ((type >= 96 && type <= 101) || type == 135) {
      except.insert("upgradeImgData");
      EXPECT_FALSE(r.upgradeImgData);
      EXPECT_EQ(r.buildingbuttons, main.buildingbuttons);
    }
    if (type == 100) {
      except.insert("imageData");
      const PictureSet& set = QF_FIELD(r, imageData).sets.at(1);
      EXPECT_EQ(set.find("top")->file, "top.png");
      EXPECT_EQ(set.find("shadow")->file, "shadow.jpg");
    }
    if (type == 106) {
      except.insert("description");
      EXPECT_EQ(r.description, "bdg_teargarden_desc");
    }
    if (type >= 121 && type <= 126) {
      // Identity-only copies lack whole groups of fields, so the set is replaced instead of
      // extended. None of the earlier branches applies to types 121 to 126, so no exception is
      // lost.
      expectIdentityOnly(r);
      except = {"cls", "block", "costs", "imageData", "hp", "repairTime", "buildingbuttons"};
    }
    expectSameBut(r, main, except);
  }
}

TEST(Decorations, OutpostCopiesDifferOnlyWhereListed) {
  const auto cat = test::freshBuiltIn();
  for (int type : decorationTypes()) {
    SCOPED_TRACE(type);
    const BuildingProps& r = recordOf(*cat, Table::Outpost, type);
    const BuildingProps& main = recordOf(*cat, Table::Main, type);
    EXPECT_EQ(r.block, std::optional<bool>(true));
    EXPECT_FALSE(r.cls);
    std::set<std::string_view> except{"cls", "block"};
    // Captures by reference, so it adds to the same set that the final comparison reads. The
    // ASSERT inside leaves just the lambda, not the test.
    const auto plainPictures = [&] {
      except.insert("imageData");
      const PictureSet& set = QF_FIELD(r, imageData).sets.at(1);
      ASSERT_EQ(set.layers.size(), 2u);
      EXPECT_EQ(set.find("top")->file, "top.png");
      EXPECT_EQ(set.find("shadow")->file, "shadow.jpg");
    };
    if (type >= 96 && type <= 101) {
      except.insert({"buildingbuttons", "upgradeImgData"});
      EXPECT_FALSE(r.buildingbuttons || r.upgradeImgData);
      plainPictures();
    }
    if (type == 135) {
      except.insert("upgradeImgData");
      EXPECT_FALSE(r.upgradeImgData);
    }
    if (type == 106) {
      except.insert("description");
      EXPECT_EQ(r.description, "bdg_teargarden_desc");
    }
    if (type == 120 || type == 131) {
      expectIdentityOnly(r);
      // Replacing the set is harmless here, since types 120 and 131 match none of the branches
      // above. Type 131 then also excepts order, which has its own value in this table.
      except = {"cls",        "block",           "costs",          "imageData", "hp",
                "repairTime", "buildingbuttons", "upgradeImgData", "names",     "descriptions"};
      if (type == 131) {
        except.insert("order");
        EXPECT_EQ(r.order, 19);
      }
    }
    if (type >= 121 && type <= 126) {
      except.insert({"order", "costs"});
      // Orders run on from 13: type 121 gets 13 and type 126 gets 18, and the totem follows with
      // 19.
      EXPECT_EQ(r.order, 13 + (type - 121));
      ASSERT_EQ(QF_FIELD(r, costs).size(), 1u);
      // The entries are r1 to r4, time and r5, so the whole price is 150 of r5.
      EXPECT_EQ(test::priceOf(r.costs->at(0)), (std::vector<int>{0, 0, 0, 0, 0, 150}));
      plainPictures();
      EXPECT_EQ(r.imageData->baseurl, "buildings/decorations/statue-soccer/");
      if (type == 125) {
        except.insert("buildingbuttons");
        EXPECT_FALSE(r.buildingbuttons);
      }
    }
    expectSameBut(r, main, except);
  }
}

TEST(Decorations, TotemTitleAndPicturesFollowItsLevel) {
  const auto cat = test::freshBuiltIn();
  // The outpost is left out because its totem is an identity-only record, without level names or
  // pictures.
  for (Table t : {Table::Main, Table::Ashdeep}) {
    SCOPED_TRACE(test::tableName(t));
    const BuildingProps& totem = recordOf(*cat, t, 131);
    EXPECT_EQ(totem.name, "bdg_wmi2totem");
    EXPECT_EQ(totem.description, "bdg_wmi2totem_desc");
    for (int level = 1; level <= 6; ++level) {
      // The level is appended before the suffix, so level 3 reads bdg_wmi2totem3 and
      // bdg_wmi2totem3_desc, while the plain name and description carry no number.
      const std::string n = "bdg_wmi2totem" + std::to_string(level);
      EXPECT_EQ(totem.nameForLevel(level), n);
      EXPECT_EQ(totem.descriptionForLevel(level), n + "_desc");
      EXPECT_TRUE(QF_FIELD(totem, imageData).sets.count(level)) << level;
    }
    EXPECT_EQ(QF_FIELD(totem, buildingbuttons).size(), 6u);
    EXPECT_EQ(totem.levelCount(), 6);
  }
}

TEST(Decorations, TotemLevelByInvasionWave) {
  // Both ends of a band belong to it, and the bands leave no gap from wave 0 to 60. Wave 10 still
  // gives level 1 and wave 11 gives level 2, while waves 31 and 32 each have a level to
  // themselves.
  const struct {
    int fromWave, toWave, level;
  } bands[] = {{0, 1, 0}, {2, 10, 1}, {11, 20, 2}, {21, 30, 3}, {31, 31, 4}, {32, 32, 5}, {33, 60, 6}};
  for (const auto& b : bands)
    for (int wave = b.fromWave; wave <= b.toWave; ++wave) EXPECT_EQ(earnedTotemLevel(wave), b.level) << wave;
}

TEST(Decorations, TrophyIsLockedBehindItsOverlayInEveryTable) {
  const auto cat = test::freshBuiltIn();
  for (Table t : kAllTables) {
    const BuildingProps& trophy = recordOf(*cat, t, 135);
    EXPECT_TRUE(trophy.isLocked());
    EXPECT_TRUE(trophy.isBlocked());
    EXPECT_EQ(trophy.lockedButtonOverlay, "buildingbuttons/135locked.png");
    // The lock and its overlay are the same everywhere, but the upgrade pictures must be present
    // in the main table and absent from the others.
    EXPECT_EQ(trophy.upgradeImgData.has_value(), t == Table::Main);
  }
}

}  // namespace
}  // namespace qf::catalogue
