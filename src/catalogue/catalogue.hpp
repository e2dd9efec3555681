#pragma once
// The three building property tables, built once from data and shared by every yard of a run,
// and the choice of the live table on a yard load.
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/building_props.hpp"
#include "catalogue/data_reader.hpp"
#include "catalogue/embedded_data.hpp"
#include "platform/core/value.hpp"

namespace qf::catalogue {

enum class Table { Main, Ashdeep, Outpost };
inline constexpr Table kAllTables[] = {Table::Main, Table::Ashdeep, Table::Outpost};
// Holder names of the tables: YARD_PROPS, ASHDEEPYARDPROPS, OUTPOST_YARD_PROPS.
std::string_view tableHolderName(Table t);
// Section names in the data files: "main", "ashdeep", "outpost".
std::string_view tableKey(Table t);

// Yard types that choose a table (the values of EnumYardType).
inline constexpr int kYardMain = 0;
inline constexpr int kYardOutpost = 1;
inline constexpr int kYardAshdeep = 2;
inline constexpr int kYardAshdeepOutpost = 3;

// The table a yard type reads: Ashdeep for the Ashdeep yard, outpost for second-generation
// outposts, main for every other type (Ashdeep outposts and third-generation cells included).
Table selectTableForYard(int yardType);

// A list of records indexed by type - 1. Records never move once the catalogue is built.
using PropsTable = std::vector<BuildingProps>;
// The record of a type in a table (row type - 1); null without a table, outside it, or for a
// row that holds another type.
const BuildingProps* recordForType(const PropsTable* table, int type);

// Replacement fields that the hub writes over one main record (outside the third-generation
// map). Only the fields present are written.
struct SecondSet {
  int type = 0;
  std::optional<std::vector<CostLevel>> costs;
  std::optional<IntList> quantity, capacity, hp, repairTime;
};

// Lists of the town hall's upgrade text at level L.
struct TownHallUnlocks {
  std::vector<const BuildingProps*> willUnlock;     // "th_willunlockthe"
  std::vector<const BuildingProps*> willBuildMore;  // "th_willbuildmore"
  std::vector<const BuildingProps*> willUpgrade;    // "th_willupgrade"
};

class Catalogue {
 public:
  // Builds the tables from the type list ("types.json") and every other file (family files).
  // Throws LoadError naming the file, table, type and field of the first fault.
  explicit Catalogue(std::span<const qf::EmbeddedText> files);
  // The catalogue of the data compiled into the program.
  static std::unique_ptr<Catalogue> builtIn();

  // A copy has its own tables, with the same one live (reading the data again costs).
  Catalogue(const Catalogue& other);
  Catalogue& operator=(const Catalogue&) = delete;

  PropsTable& table(Table t) { return tables_[index(t)]; }
  const PropsTable& table(Table t) const { return tables_[index(t)]; }
  // Record of a type in a table; null outside the table.
  BuildingProps* record(Table t, int type);
  const BuildingProps* record(Table t, int type) const;

  // The live table (_buildingProps of the hub): null until the first SetBuildingProps.
  PropsTable* live() { return live_; }
  std::optional<Table> liveTable() const { return liveTable_; }
  // Record of a type in the live table; null without a live table or record.
  BuildingProps* liveRecord(int type);

  // Makes the table of the yard type live. For the main table outside the third-generation
  // map it writes the second set; then, when the server flag appportal or gameportal is set,
  // blocks the radio (113) in the main and outpost tables. Returns the live table.
  PropsTable& SetBuildingProps(int yardType, bool isInMapRoom3, const qf::value::Json& flags);
  // Writes the second set over the main table's records (changeNotMaproom3SpecificBuildings).
  void changeNotMaproom3SpecificBuildings();
  const std::vector<SecondSet>& secondSets() const { return secondSets_; }

  // The type list marks the record's quantity as all zeros ("0" flag).
  bool listedWithZeroQuantity(Table t, int type) const;

 private:
  static std::size_t index(Table t) { return static_cast<std::size_t>(t); }
  void loadTypeList(const qf::EmbeddedText& file);
  void loadFamilyFile(const qf::EmbeddedText& file);
  void checkComplete();

  PropsTable tables_[3];
  std::vector<bool> zeroQuantity_[3];
  std::vector<std::vector<std::string>> givenFields_[3];  // family-given field names per record
  std::vector<SecondSet> secondSets_;
  PropsTable* live_ = nullptr;
  std::optional<Table> liveTable_;
};

// Lists of the town hall's upgrade text for a town hall at `level` below its last level,
// over every other non-blocked record of `table`.
TownHallUnlocks townHallUnlocks(const PropsTable& table, int level);

}  // namespace qf::catalogue
