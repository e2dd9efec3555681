// The catalogue as a whole: loading, the type list, the choice of the live table and the
// writes that must outlast a yard load.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <sstream>

#include "catalogue/fixture.hpp"

namespace qf::catalogue {
namespace {

using qf::value::Json;

// Every building type with its record name per table ("same": as the main record; "-": no
// record); B marks a blocked record, 0 one whose quantity holds only zeros.
constexpr const char* kTypeTable = R"rows(
| 1 | "#b_twigsnapper#" | "#bi_boneharvester#" | same |
| 2 | "#b_pebbleshiner#" | "#bi_coalharvester#" | same |
| 3 | "#b_puttysquisher#" | "#bi_sulfurharvester#" | same |
| 4 | "#b_goofactory#" | "#bi_magmaharverster#" | same |
| 5 | "#b_flinger#" | same B | same |
| 6 | "#b_storagesilo#" | "#bi_storagesilo#" | same B,0 |
| 7 | "#b_mushroom#" 0 | same B,0 | same 0 |
| 8 | "#b_monsterlocker#" | "#bi_monsterlocker#" | same B,0 |
| 9 | "#b_monsterjuicer#" | same | same |
| 10 | "#b_yardplanner#" | same B | same |
| 11 | "#b_maproom#" | same B | same B,0 |
| 12 | "#b_generalstore#" | same B | same B,0 |
| 13 | "#b_hatchery#" | "#bi_hatchery#" | same |
| 14 | "#b_townhall#" B | "#bi_townhall#" B | same B |
| 15 | "#b_housing#" | "#bi_housing#" B,0 | same |
| 16 | "#b_hcc#" | same B,0 | same |
| 17 | "#b_woodenblock#" | same | same |
| 18 | "#b_stoneblock#" B | same B | same B,0 |
| 19 | "#b_wildmonsterbaiter#" | same B,0 | same B,0 |
| 20 | "#b_cannontower#" | "#bi_cannontower#" B,0 | same |
| 21 | "#b_snipertower#" | "#bi_snipertower#" | same |
| 22 | "#b_monsterbunker#" | same B,0 | same |
| 23 | "#b_lasertower#" | same B,0 | same |
| 24 | "#b_boobytrap#" | same | same |
| 25 | "#b_teslatower#" | same B,0 | same |
| 26 | "#b_monsteracademy#" | "#bi_academy#" | same B |
| 27 | "#b_trojanhorse#" | same B | same |
| 28 | "#b_americanflag#" 0 | same B,0 | same B,0 |
| 29 | "#b_britishflag#" 0 | same B,0 | same B,0 |
| 30 | "#b_australianflag#" 0 | same B,0 | same B,0 |
| 31 | "#b_brazilianflag#" 0 | same B,0 | same B,0 |
| 32 | "#b_europeanflag#" 0 | same B,0 | same B,0 |
| 33 | "#b_frenchflag#" 0 | same B,0 | same B,0 |
| 34 | "#b_indonesianflag#" 0 | same B,0 | same B,0 |
| 35 | "#b_italianflag#" 0 | same B,0 | same B,0 |
| 36 | "#b_malaysianflag#" 0 | same B,0 | same B,0 |
| 37 | "#b_dutchflag#" 0 | same B,0 | same B,0 |
| 38 | "#b_newzealandflag#" 0 | same B,0 | same B,0 |
| 39 | "#b_norwegianflag#" 0 | same B,0 | same B,0 |
| 40 | "#b_polishflag#" 0 | same B,0 | same B,0 |
| 41 | "#b_swedishflag#" 0 | same B,0 | same B,0 |
| 42 | "#b_turkishflag#" 0 | same B,0 | same B,0 |
| 43 | "#b_canadianflag#" 0 | same B,0 | same B,0 |
| 44 | "#b_danishflag#" 0 | same B,0 | same B,0 |
| 45 | "#b_germanflag#" 0 | same B,0 | same B,0 |
| 46 | "#b_filipinoflag#" 0 | same B,0 | same B,0 |
| 47 | "#b_singaporeanflag#" 0 | same B,0 | same B,0 |
| 48 | "#b_austrianflag#" 0 | same B,0 | same B,0 |
| 49 | "#b_pirateflag#" 0 | same B,0 | same B,0 |
| 50 | "#b_peaceflag#" 0 | same B,0 | same B,0 |
| 51 | "#b_catapult#" | same B,0 | same B |
| 52 | "Simple Sign" B,0 | same B,0 | same B,0 |
| 53 | "hwn_pumpkin" B,0 | same B,0 | same B,0 |
| 54 | "hwn_massivepumpkin" B,0 | same B,0 | same B,0 |
| 55 | "bdg_acorn" 0 | same B,0 | same B,0 |
| 56 | "bdg_beehive" 0 | same B,0 | same B,0 |
| 57 | "bdg_birdhous" 0 | same B,0 | same B,0 |
| 58 | "bdg_tent" B,0 | same B,0 | same B,0 |
| 59 | "bdg_jax" B,0 | same B,0 | same B,0 |
| 60 | "bdg_redgnome" 0 | same B,0 | same B,0 |
| 61 | "bdg_bluegnome" 0 | same B,0 | same B,0 |
| 62 | "bdg_greengnome" 0 | same B,0 | same B,0 |
| 63 | "bdg_hammock" 0 | same B,0 | same B,0 |
| 64 | "bdg_lawnchair" 0 | same B,0 | same B,0 |
| 65 | "bdg_outhouse" 0 | same B,0 | same B,0 |
| 66 | "bdg_pinecone" 0 | same B,0 | same B,0 |
| 67 | "bdg_rock" B,0 | same B,0 | same B,0 |
| 68 | "bdg_slotcar" 0 | same B,0 | same B,0 |
| 69 | "bdg_scarecrow" B,0 | same B,0 | same B,0 |
| 70 | "bdg_sundial" B,0 | same B,0 | same B,0 |
| 71 | "bdg_tikitorch" 0 | same B,0 | same B,0 |
| 72 | "bdg_walnut" 0 | same B,0 | same B,0 |
| 73 | "bdg_tombstone" 0 | same B,0 | same B,0 |
| 74 | "bdg_pokeyhead" 0 | same B,0 | same B,0 |
| 75 | "bdg_octohead" 0 | same B,0 | same B,0 |
| 76 | "bdg_bolthead" 0 | same B,0 | same B,0 |
| 77 | "bdg_banditohead" 0 | same B,0 | same B,0 |
| 78 | "bdg_brainhead" 0 | same B,0 | same B,0 |
| 79 | "bdg_crabhead" 0 | same B,0 | same B,0 |
| 80 | "bdg_divehead" 0 | same B,0 | same B,0 |
| 81 | "bdg_eyerahead" 0 | same B,0 | same B,0 |
| 82 | "bdg_fanghead" 0 | same B,0 | same B,0 |
| 83 | "bdg_finkhead" 0 | same B,0 | same B,0 |
| 84 | "bdg_ichihead" 0 | same B,0 | same B,0 |
| 85 | "bdg_projectxhead" 0 | same B,0 | same B,0 |
| 86 | "bdg_blackberrybush" 0 | same B,0 | same B,0 |
| 87 | "bdg_bonsaitree" 0 | same B,0 | same B,0 |
| 88 | "bdg_cactus" 0 | same B,0 | same B,0 |
| 89 | "bdg_flytrap" 0 | same B,0 | same B,0 |
| 90 | "bdg_thorns" 0 | same B,0 | same B,0 |
| 91 | "bdg_pinkflowers" 0 | same B,0 | same B,0 |
| 92 | "bdg_purpleflowers" 0 | same B,0 | same B,0 |
| 93 | "bdg_redflowers" 0 | same B,0 | same B,0 |
| 94 | "bdg_whiteflowers" 0 | same B,0 | same B,0 |
| 95 | "bdg_yellowflowers" 0 | same B,0 | same B,0 |
| 96 | "bdg_baseballstatue" 0 | same B,0 | same B,0 |
| 97 | "bdg_footballstatue" 0 | same B,0 | same B,0 |
| 98 | "bdg_soccerstatue" 0 | same B,0 | same B,0 |
| 99 | "bdg_libertystatue" 0 | same B,0 | same B,0 |
| 100 | "bdg_eiffelstatue" 0 | same B,0 | same B,0 |
| 101 | "bdg_bigben" 0 | same B,0 | same B,0 |
| 102 | "bdg_pool" 0 | same B,0 | same B,0 |
| 103 | "bdg_pond" 0 | same B,0 | same B,0 |
| 104 | "bdg_zengarden" 0 | same B,0 | same B,0 |
| 105 | "bdg_fountain" 0 | same B,0 | same B,0 |
| 106 | "bdg_teagarden" 0 | same B,0 | same B,0 |
| 107 | "bdg_monsterskull" 0 | same B,0 | same B,0 |
| 108 | "bdg_puzzlecubeunsolved" 0 | same B,0 | same B,0 |
| 109 | "bdg_puzzlecubesolved" 0 | same B,0 | same B,0 |
| 110 | "bdg_halloween" B,0 | same B,0 | same B,0 |
| 111 | "bdg_halloween_small" B | same B | same B |
| 112 | "#b_outpost#" B,0 | same B,0 | "b_outpost" B |
| 113 | "#b_radio#" | same B | same B,0 |
| 114 | "#b_monstercage#" | same B,0 | same B,0 |
| 115 | "#b_flaktower#" | same B,0 | same |
| 116 | "#b_monsterlab#" | same B,0 | same B,0 |
| 117 | "#b_heavytrap#" | same B,0 | same |
| 118 | "#b_railguntower#" | same B,0 | same |
| 119 | "#b_championchamber#" | same B,0 | same B,0 |
| 120 | "bdg_bigcup" B,0 | "#b_championchamber#" B,0 | same B,0 |
| 121 | "bdg_wmitotem1" B,0 | same B,0 | same B,0 |
| 122 | "bdg_wmitotem2" B,0 | same B,0 | same B,0 |
| 123 | "bdg_wmitotem3" B,0 | same B,0 | same B,0 |
| 124 | "bdg_wmitotem4" B,0 | same B,0 | same B,0 |
| 125 | "bdg_wmitotem5" B,0 | same B,0 | same B,0 |
| 126 | "bdg_wmitotem6" B,0 | same B,0 | same B,0 |
| 127 | "#b_ashdeepentrance#" | same | "#b_trojanhorse#" |
| 128 | "#b_housingbunker#" B,0 | "#bi_housing#" | same B,0 |
| 129 | "#bi_quaketower#" B | same | "#b_quaketower#" B,0 |
| 130 | "#b_icannontower#" B,0 | "#bi_cannontower#" | same B,0 |
| 131 | "bdg_wmi2totem" B,0 | same B,0 | same B,0 |
| 132 | "#bi_magmatower#" B | same | same B |
| 133 | "#b_siegefactory#" B | same B | same B |
| 134 | "#b_siegeworks#" B | same B | same B |
| 135 | "bdg_dive_trophy" B,0 | same B,0 | same B,0 |
| 136 | "#bi_spurtzcannon#" B | - | - |
| 137 | "#bi_blackspurtzcannon#" B | - | - |
| 138 | "#b_stronghold#" B | - | - |
| 139 | "#b_resourceop#" B | - | - |
| 140 | "#b_opdefender#" B | - | - |
)rows";

// One cell of kTypeTable. The defaults describe a "-" cell, so the parser can leave such an entry
// untouched.
struct Expected {
  bool present = false;
  std::string name;
  bool blocked = false;
  bool zeros = false;
};

// Turns kTypeTable into one row per type, with three columns in the order of the table enum. The
// type number in a row is not read: the row's position gives the type, so rows must stay in
// ascending order without gaps.
std::vector<std::array<Expected, 3>> parseTypeTable() {
  std::vector<std::array<Expected, 3>> out;
  std::istringstream in(kTypeTable);
  std::string line;
  while (std::getline(in, line)) {
    // The raw string starts with a line break, so the first line read is empty and must not become
    // a row.
    if (line.empty()) continue;
    std::vector<std::string> cells;
    // Dropping the leading bar makes cells[0] the type number and cells[1] to cells[3] the three
    // tables. Without this an empty cell would come first and shift every column by one.
    std::stringstream ss(line.substr(1));
    std::string c;
    while (std::getline(ss, c, '|')) cells.push_back(c);
    EXPECT_GE(cells.size(), 4u) << line;
    std::array<Expected, 3> row;
    // Column 0 must be parsed first, since "same" in the later columns copies the name stored in
    // row[0].
    for (int t = 0; t < 3; ++t) {
      // A cell is "name", same or -, then the marks.
      std::string text = cells[static_cast<std::size_t>(t + 1)];
      text = text.substr(text.find_first_not_of(' '));
      // Searching backwards from position 0 can match only at the start, so this asks whether the
      // cell begins with a dash. The entry then keeps present = false.
      if (text.rfind('-', 0) == 0) continue;
      std::string marks;
      row[t].present = true;
      if (text.rfind("same", 0) == 0) {
        row[t].name = row[0].name;
        // The 4 is the length of "same": a cell "same B,0" leaves " B,0" as its marks.
        marks = text.substr(4);
      } else {
        EXPECT_EQ(text.front(), '"') << text;
        // The search starts at 1 to pass the opening quote. For "#b_mushroom#" 0 the name is the
        // text between the quotes and the marks are " 0", so characters inside a name are not
        // taken for marks.
        const auto close = text.find('"', 1);
        row[t].name = text.substr(1, close - 1);
        marks = text.substr(close + 1);
      }
      // Anything but B, 0, comma and blank is a typing slip in the table and fails here; otherwise
      // it would be read as an absent mark.
      EXPECT_EQ(marks.find_first_not_of(" B0,"), std::string::npos) << text;
      row[t].blocked = marks.find('B') != std::string::npos;
      row[t].zeros = marks.find('0') != std::string::npos;
    }
    out.push_back(row);
  }
  return out;
}

TEST(CatalogueData, BuiltInLoads) {
  std::unique_ptr<Catalogue> cat;
  // The exception is caught so that the loader's own message appears in the test report. FAIL also
  // returns from the test, so the checks below do not run on a null catalogue.
  try {
    cat = Catalogue::builtIn();
  } catch (const LoadError& e) {
    FAIL() << e.what();
  }
  EXPECT_EQ(cat->table(Table::Main).size(), 140u);
  // The main table has five more records because types 136 to 140 carry a dash in the other two
  // columns of kTypeTable.
  EXPECT_EQ(cat->table(Table::Ashdeep).size(), 135u);
  EXPECT_EQ(cat->table(Table::Outpost).size(), 135u);
  EXPECT_EQ(cat->live(), nullptr) << "no live table before the first yard load";
}

TEST(CatalogueData, TypeListGolden) {
  const auto cat = Catalogue::builtIn();
  const auto expected = parseTypeTable();
  // A lost or doubled row would shift the types of the rows after it, so the count is settled
  // before the comparison starts.
  ASSERT_EQ(expected.size(), 140u);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const int type = static_cast<int>(i) + 1;
    for (Table t : kAllTables) {
      // The enum value is used as the column index, so the order of the Table values must match
      // the order of the columns in kTypeTable.
      const Expected& e = expected[i][static_cast<std::size_t>(t)];
      SCOPED_TRACE(std::string(tableHolderName(t)) + " type " + std::to_string(type));
      const BuildingProps* rec = cat->record(t, type);
      // Presence is asserted in both directions. After it, a null record is known to be expected,
      // and the next line can skip it without hiding an error.
      ASSERT_EQ(rec != nullptr, e.present);
      if (!rec) continue;
      EXPECT_EQ(rec->id, type);
      EXPECT_EQ(rec->name, e.name);
      EXPECT_EQ(rec->isBlocked(), e.blocked);
      // The zero mark is asked of the catalogue for every record, also for one whose quantity has
      // not been filled in. Where a quantity exists, it must agree with the mark as well.
      EXPECT_EQ(cat->listedWithZeroQuantity(t, type), e.zeros);
      if (rec->quantity) {
        // An empty list also counts as all zeros, because all_of is true for an empty range.
        const bool zeros =
            std::all_of(rec->quantity->begin(), rec->quantity->end(), [](int q) { return q == 0; });
        EXPECT_EQ(zeros, e.zeros);
      }
    }
  }
}

// Records that a family file has filled carry every field the record always holds.
TEST(CatalogueData, FilledRecordsCarryTheAlwaysPresentFields) {
  const auto cat = Catalogue::builtIn();
  for (Table t : kAllTables) {
    for (const BuildingProps& r : cat->table(t)) {
      // Any one of these fields shows that a family file has supplied data. Records known only
      // from the type list have none of them and are skipped, since the full set of fields cannot
      // be asked of them.
      const bool filled = r.type || r.group || r.quantity || r.costs || r.description;
      if (!filled) continue;
      SCOPED_TRACE(std::string(tableHolderName(t)) + " type " + std::to_string(r.id));
      EXPECT_TRUE(r.group && r.order && r.buildStatus && r.type && r.description && r.tutstage && r.sale &&
                  r.quantity);
      // The fallback of 0 avoids reading an absent optional; a missing buildStatus has already
      // failed the check above.
      EXPECT_EQ(r.buildStatus.value_or(0), 0);
    }
  }
}

// Only yard types 1 and 2 have tables of their own; the others tried here, from 3 up to 127, fall
// back to the main table.
TEST(SelectTable, ByYardType) {
  const struct {
    int yardType;
    Table table;
  } cases[] = {
      {0, Table::Main},   {1, Table::Outpost}, {2, Table::Ashdeep}, {3, Table::Main},   {100, Table::Main},
      {101, Table::Main}, {102, Table::Main},  {103, Table::Main},  {104, Table::Main}, {127, Table::Main},
  };
  // An empty family text still leaves the records of the type list, which is all this test needs.
  // One catalogue serves all cases, so each call must also replace the live table chosen by the
  // call before.
  const auto cat = test::catalogueWith("{}");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.yardType);
    EXPECT_EQ(selectTableForYard(c.yardType), c.table);
    // The second argument is the flag for the third-generation map; here it is set for yard types
    // from 100 upwards.
    PropsTable& live = cat->SetBuildingProps(c.yardType, c.yardType >= 100, Json::object());
    EXPECT_EQ(&live, &cat->table(c.table)) << "the live table is the shared table, not a copy";
    EXPECT_EQ(cat->live(), &cat->table(c.table));
    // Type 5 has a record in all three tables, so this compares real addresses and not two null
    // pointers.
    EXPECT_EQ(cat->liveRecord(5), cat->record(c.table, 5));
  }
}

// Stored values of housing (two levels here) and the second set (three levels).
constexpr const char* kSecondSetFixture = R"({
  "main": {
    "15": {"costs": [{"r1": 1, "r2": 1, "r3": 0, "r4": 0, "time": 10, "re": []},
                     {"r1": 2, "r2": 2, "r3": 0, "r4": 0, "time": 20, "re": []}],
           "capacity": [100, 200], "hp": [10, 20], "repairTime": [1, 2]},
    "22": {"capacity": [1, 2, 3]}
  },
  "outpost": {"15": {"capacity": [100, 200]}},
  "secondSet": {
    "15": {"costs": [{"r1": 5, "r2": 5, "r3": 0, "r4": 0, "time": 30, "re": [[14, 1, 1]]},
                     {"r1": 6, "r2": 6, "r3": 0, "r4": 0, "time": 40, "re": []},
                     {"r1": 7, "r2": 7, "r3": 0, "r4": 0, "time": 50, "re": []}],
           "capacity": [200, 260, 320]},
    "22": {"capacity": [380, 450]}
  }
})";

// The steps build on each other and their order matters: first a load that must not apply the set,
// then one that does, then loads that must not undo it.
TEST(SecondSet, AppliedOutsideTheThirdGenerationMapAndKeptForTheRun) {
  const auto cat = test::catalogueWith(kSecondSetFixture);
  // The pointer is taken before any load and used throughout, so the later checks also prove that
  // the values change inside the same record.
  BuildingProps* housing = cat->record(Table::Main, 15);
  const BuildingProps* before = housing;

  // Third-generation map: the stored values stay.
  cat->SetBuildingProps(102, true, Json::object());
  // Yard type 102 also uses the main table, so it is the flag and not the choice of table that
  // holds the second set back. The level count still follows the two stored cost entries.
  EXPECT_EQ(housing->levelCount(), 2);
  EXPECT_EQ(*housing->capacity, (IntList{100, 200}));

  // Main yard on the second-generation map: replaced in place; fields not in the set stay.
  cat->SetBuildingProps(0, false, Json::object());
  EXPECT_EQ(housing->levelCount(), 3);
  EXPECT_EQ(*housing->capacity, (IntList{200, 260, 320}));
  // The set for type 15 has no hp, so the stored two entries stay although the costs now have
  // three levels.
  EXPECT_EQ(*housing->hp, (IntList{10, 20}));
  // A list is replaced whole, not merged entry by entry: [1, 2, 3] becomes [380, 450] and the
  // third value is gone.
  EXPECT_EQ(*cat->record(Table::Main, 22)->capacity, (IntList{380, 450}));

  // An outpost visit and a third-generation load later, the main table keeps the second set.
  cat->SetBuildingProps(1, false, Json::object());
  // The second set reaches only the main table. The outpost's housing keeps its own capacities,
  // even after loads without the third-generation flag.
  EXPECT_EQ(*cat->record(Table::Outpost, 15)->capacity, (IntList{100, 200}));
  cat->SetBuildingProps(101, true, Json::object());
  // The flag only prevents applying the set; it does not bring the stored values back. Three
  // levels therefore remain, where the first load with the flag saw two.
  EXPECT_EQ(cat->liveRecord(15)->levelCount(), 3);
  EXPECT_EQ(cat->record(Table::Main, 15), before) << "records keep their address";
}

TEST(CatalogueCopy, KeepsItsOwnLiveTableAndWrites) {
  const auto original = test::catalogueWith("{}");
  // A live table other than main is chosen before copying, so a copy that merely fell back to the
  // main table would be noticed.
  original->SetBuildingProps(1, false, Json::object());
  Catalogue copy(*original);
  ASSERT_EQ(copy.liveTable(), std::optional<Table>(Table::Outpost));
  // A live pointer copied as it stands would still aim into the original's tables, and the write
  // below would then change the original.
  EXPECT_EQ(copy.live(), &copy.table(Table::Outpost)) << "the copy's live table is its own";
  copy.liveRecord(12)->order = 7;
  EXPECT_EQ(copy.record(Table::Outpost, 12)->order, std::optional<int>(7));
  EXPECT_NE(original->liveRecord(12)->order, std::optional<int>(7)) << "the original is untouched";
  EXPECT_EQ(copy.table(Table::Main).size(), original->table(Table::Main).size());
}

// Loads a yard, writes to two live records, visits another table and returns. A load that rebuilt
// its table from the family data would lose both writes.
TEST(SecondSet, RunTimeWritesLastAcrossLoads) {
  const auto cat = test::catalogueWith("{}");
  cat->SetBuildingProps(0, false, Json::object());
  cat->liveRecord(135)->locked = false;
  cat->liveRecord(12)->order = 2;
  // Yard type 2 makes the Ashdeep table live, so the next call has to switch back to the main
  // table and not just keep it.
  cat->SetBuildingProps(2, false, Json::object());
  cat->SetBuildingProps(0, false, Json::object());
  EXPECT_EQ(cat->liveRecord(135)->locked, std::optional<bool>(false));
  EXPECT_EQ(cat->liveRecord(12)->order, std::optional<int>(2));
}

// A flag of 0 leaves the radio free, while the number 1 and the text "1" both block it. Either of
// the two flags is enough.
TEST(PortalFlags, BlockTheRadioInMainAndOutpostTables) {
  const struct {
    const char* flags;
    bool blocked;
  } cases[] = {
      {R"({})", false},
      {R"({"appportal": 0, "gameportal": ""})", false},
      {R"({"appportal": 1})", true},
      {R"({"gameportal": "1"})", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    // The main table's record must follow the flags whichever table the yard makes live, so all
    // three choices are tried.
    for (int yard : {0, 1, 2}) {
      // Each combination needs a fresh catalogue: writes to records last across loads, so a block
      // set by one case would carry over into the next.
      const auto cat = test::catalogueWith("{}");
      // The radio record is not blocked in the main table's type list.
      ASSERT_FALSE(cat->record(Table::Main, 113)->isBlocked());
      cat->SetBuildingProps(yard, false, Json::parse(c.flags));
      EXPECT_EQ(cat->record(Table::Main, 113)->isBlocked(), c.blocked);
      EXPECT_TRUE(cat->record(Table::Outpost, 113)->isBlocked());  // blocked in its own list
      // The Ashdeep record is blocked by its mark in the type list, so the result is the same with
      // and without flags.
      EXPECT_TRUE(cat->record(Table::Ashdeep, 113)->isBlocked());
    }
  }
}

TEST(CatalogueLoad, RejectsFaultyData) {
  // Each text holds one fault. A family file may repeat name, id or block, but they must agree
  // with the type list. Likewise main type 7 bears the zero mark, so [0, 1] contradicts it, and
  // type 1 does not, so [0, 0] does.
  const struct {
    const char* family;
    // Only a part of the message, searched for anywhere in the error text, so the wording around
    // it may change. For the cut-off JSON the part is the file name, which the error has to
    // report.
    const char* message;
  } cases[] = {
      {R"({"main": {"1": {"grop": 1}}})", "main 1 grop: unknown field"},
      {R"({"main": {"141": {"group": 1}}})", "no such record"},
      {R"({"ashdeep": {"136": {"group": 1}}})", "no such record"},
      {R"({"main": {"1": {"name": "#b_other#"}}})", "name differs"},
      {R"({"main": {"1": {"id": 2}}})", "id differs"},
      {R"({"main": {"1": {"block": true}}})", "block differs"},
      {R"({"main": {"14": {"block": false}}})", "block differs"},
      {R"({"main": {"7": {"quantity": [0, 1]}}})", "zero mark"},
      {R"({"main": {"1": {"quantity": [0, 0]}}})", "zero mark"},
      {R"({"main": {"1": {"size": 1.5}}})", "whole number"},
      {R"({"main": {"1": {"costs": [{"r1": 1, "r2": 0, "r3": 0, "time": 1, "re": []}]}}})", "lacks r4"},
      {R"({"main": {"1": {"costs": [{"r1": 1, "r2": 0, "r3": 0, "r4": 0, "time": 1, "re": [[14, 1]]}]}}})",
       "requirement"},
      {R"({"main": {"1": {"imageData": {"1": {"top": "t.png"}}}}})", "without baseurl"},
      {R"({"main": {"1": {"imageData": {"baseurl": "b/", "01": {}}}}})", "not a positive decimal"},
      {R"({"main": {"1": {"imageData": {"baseurl": "b/", "1": {"top": {"point": [1, 2]}}}}}})",
       "without a file"},
      {R"({"secondSet": {"5": {"size": 3}}})", "not a field of a second set"},
      {R"({"everything": {}})", "unknown section"},
      {R"({"main": )", "fixture.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.family);
    try {
      test::catalogueWith(c.family);
      // Reached only if the faulty data loaded. ADD_FAILURE records this and goes on, so the
      // remaining cases are still tried; FAIL would end the test here.
      ADD_FAILURE() << "loaded";
    } catch (const LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// Both files give the same value, 100, so even a duplicate that agrees is refused. The clash is
// judged by field and not by record, which lets several files fill one record.
TEST(CatalogueLoad, SameFieldFromTwoFilesIsAnError) {
  EXPECT_THROW(test::catalogueWith({{"a.json", R"({"main": {"1": {"size": 100}}})"},
                                    {"b.json", R"({"main": {"1": {"size": 100}}})"}}),
               LoadError);
  // Different fields of one record from two files merge.
  const auto cat = test::catalogueWith(
      {{"a.json", R"({"main": {"1": {"size": 100}}})"}, {"b.json", R"({"main": {"1": {"group": 1}}})"}});
  EXPECT_EQ(cat->record(Table::Main, 1)->size, std::optional<int>(100));
  EXPECT_EQ(cat->record(Table::Main, 1)->group, std::optional<int>(1));
}

// A reader of a record must be able to tell a stored 0, false or null from a field that was not
// given, so each is checked beside an absent one.
TEST(CatalogueLoad, AbsentAndZeroStayDistinct) {
  const auto cat = test::catalogueWith(
      R"({"main": {"1": {"size": 0, "block": false, "additionalUpgradeInfo": [null, "k"]}}})");
  const BuildingProps& r = *cat->record(Table::Main, 1);
  EXPECT_EQ(r.size, std::optional<int>(0));
  EXPECT_FALSE(r.subgroup.has_value());
  // Type 1 has no block mark, so an explicit false agrees with the list and loads. It is kept as
  // false, while type 2, where nothing was given, has no value at all.
  EXPECT_EQ(r.block, std::optional<bool>(false));
  EXPECT_FALSE(cat->record(Table::Main, 2)->block.has_value());
  // The argument counts from 1: entry 1 is the stored null and comes back as no value, entry 2 is
  // "k". Counting from 0 would return "k" here.
  EXPECT_EQ(r.additionalUpgradeInfoAt(1), std::nullopt);
  EXPECT_EQ(r.additionalUpgradeInfoAt(2), std::optional<std::string>("k"));
}

}  // namespace
}  // namespace qf::catalogue
