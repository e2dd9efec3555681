/*
 * Builds three tables of building records from embedded JSON and picks the one in force for a
 * yard. Loading runs in a fixed order: the type list creates the records, the family files fill
 * their fields, and a last check compares sizes and quantities. Records stand at type - 1 in their
 * table, so a lookup is an index and not a search. There is no live table until SetBuildingProps
 * is called; that call also changes records in place, partly from the second sets kept since
 * loading. townHallUnlocks works on a finished table and only reads it.
 */
#include "catalogue/catalogue.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "catalogue/data_reader.hpp"
#include "catalogue/record_fields.hpp"
#include "platform/core/json.hpp"

namespace qf::catalogue {

using qf::value::Json;

std::string_view tableHolderName(Table t) {
  switch (t) {
    case Table::Main:
      return "YARD_PROPS";
    case Table::Ashdeep:
      return "ASHDEEPYARDPROPS";
    case Table::Outpost:
      return "OUTPOST_YARD_PROPS";
  }
  return "";
}

std::string_view tableKey(Table t) {
  switch (t) {
    case Table::Main:
      return "main";
    case Table::Ashdeep:
      return "ashdeep";
    case Table::Outpost:
      return "outpost";
  }
  return "";
}

Table selectTableForYard(int yardType) {
  if (yardType == kYardAshdeep) return Table::Ashdeep;
  if (yardType == kYardOutpost) return Table::Outpost;
  return Table::Main;
}

namespace {

constexpr std::string_view kTypeListFile = "types.json";

using data::arrayOf;
using data::objectOf;
using data::parseInt;
using data::parseNumber;
using data::parseText;
using data::Where;

// A decimal key ("1", "140"); no sign, no leading zero.
int parseKey(std::string_view key, const Where& w) {
  int n = 0;
  const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), n);
  // from_chars stops at the first foreign character without an error, so the end is compared as
  // well: "12a" fails there. Refusing a leading zero keeps "7" and "07" from naming the same
  // record.
  if (ec != std::errc() || end != key.data() + key.size() || key.empty() || n < 1 ||
      (key.size() > 1 && key[0] == '0'))
    w.fail("key \"" + std::string(key) + "\" is not a positive decimal number");
  return n;
}

template <class T, class Fn>
std::vector<T> parseList(const Json& v, const Where& w, Fn each) {
  std::vector<T> out;
  const Json& a = arrayOf(v, w);
  out.reserve(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) out.push_back(each(a[i], w.item(i)));
  return out;
}

void parse(const Json& v, const Where& w, int& out) { out = parseInt(v, w); }
void parse(const Json& v, const Where& w, bool& out) { out = data::parseFlag(v, w); }
void parse(const Json& v, const Where& w, std::string& out) { out = parseText(v, w); }
void parse(const Json& v, const Where& w, IntList& out) { out = parseList<int>(v, w, parseInt); }
void parse(const Json& v, const Where& w, TextList& out) { out = parseList<std::string>(v, w, parseText); }
void parse(const Json& v, const Where& w, std::vector<std::optional<std::string>>& out) {
  out = parseList<std::optional<std::string>>(
      v, w, [](const Json& e, const Where& ew) -> std::optional<std::string> {
        // A null stays in the list as an empty entry, so the entries after it keep their level.
        if (e.is_null()) return std::nullopt;
        return parseText(e, ew);
      });
}

Requirement parseRequirement(const Json& v, const Where& w) {
  const Json& a = arrayOf(v, w);
  if (a.size() != 3) w.fail("a requirement is [type, count, minimum level]");
  return {parseInt(a[0], w.item(0)), parseInt(a[1], w.item(1)), parseInt(a[2], w.item(2))};
}

CostLevel parseCostLevel(const Json& v, const Where& w) {
  const Json& o = objectOf(v, w);
  CostLevel c;
  // Marks the required fields met, in the order shared by kKeys and kNames; a new required field
  // goes into both lists, the array size and the loop bound. r5 is in neither, so a step without
  // it loads and keeps r5 empty.
  bool seen[6] = {};
  for (const auto& [key, value] : o.items()) {
    const Where kw = w.at(key);
    static constexpr std::string_view kKeys[] = {"r1", "r2", "r3", "r4", "time", "re"};
    const auto it = std::find(std::begin(kKeys), std::end(kKeys), key);
    if (it != std::end(kKeys)) seen[it - std::begin(kKeys)] = true;
    if (key == "r1")
      c.r1 = parseInt(value, kw);
    else if (key == "r2")
      c.r2 = parseInt(value, kw);
    else if (key == "r3")
      c.r3 = parseInt(value, kw);
    else if (key == "r4")
      c.r4 = parseInt(value, kw);
    else if (key == "r5")
      c.r5 = parseInt(value, kw);
    else if (key == "time")
      c.time = parseInt(value, kw);
    else if (key == "re")
      c.re = parseList<Requirement>(value, kw, parseRequirement);
    else
      kw.fail("unknown cost field");
  }
  for (std::size_t i = 0; i < 6; ++i) {
    static constexpr const char* kNames[] = {"r1", "r2", "r3", "r4", "time", "re"};
    if (!seen[i]) w.fail(std::string("cost level lacks ") + kNames[i]);
  }
  return c;
}

void parse(const Json& v, const Where& w, std::vector<CostLevel>& out) {
  out = parseList<CostLevel>(v, w, parseCostLevel);
}

void parse(const Json& v, const Where& w, std::vector<StatLevel>& out) {
  out = parseList<StatLevel>(v, w, [](const Json& e, const Where& ew) {
    StatLevel s;
    for (const auto& [key, value] : objectOf(e, ew).items()) {
      const Where kw = ew.at(key);
      // Picks the member to fill by key, so the number is parsed in one place. The null for an
      // unknown key must be caught before the write through slot, which relies on fail not
      // returning.
      std::optional<double>* slot = key == "range"      ? &s.range
                                    : key == "damage"   ? &s.damage
                                    : key == "rate"     ? &s.rate
                                    : key == "speed"    ? &s.speed
                                    : key == "splash"   ? &s.splash
                                    : key == "shots"    ? &s.shots
                                    : key == "duration" ? &s.duration
                                    : key == "radius"   ? &s.radius
                                                        : nullptr;
      if (!slot) kw.fail("unknown stat");
      *slot = parseNumber(value, kw);
    }
    return s;
  });
}

LayerEntry parseLayer(const Json& v, const Where& w) {
  LayerEntry e;
  // Short form: a bare string is the file alone, and point, rect and frames stay empty.
  if (v.is_string()) {
    e.file = v.get<std::string>();
    return e;
  }
  bool hasFile = false;
  for (const auto& [key, value] : objectOf(v, w).items()) {
    const Where kw = w.at(key);
    if (key == "file") {
      e.file = parseText(value, kw);
      hasFile = true;
    } else if (key == "point") {
      const Json& a = arrayOf(value, kw);
      if (a.size() != 2) kw.fail("a point is [x, y]");
      e.point = Point{parseNumber(a[0], kw), parseNumber(a[1], kw)};
    } else if (key == "rect") {
      const Json& a = arrayOf(value, kw);
      if (a.size() != 4) kw.fail("a rectangle is [x, y, width, height]");
      e.rect =
          Rect{parseNumber(a[0], kw), parseNumber(a[1], kw), parseNumber(a[2], kw), parseNumber(a[3], kw)};
    } else if (key == "frames") {
      e.frames = parseInt(value, kw);
      if (*e.frames < 1) kw.fail("a strip has at least one frame");
    } else {
      kw.fail("unknown layer field");
    }
  }
  if (!hasFile || e.file.empty()) w.fail("layer without a file");
  return e;
}

// baseurl and the level keys share one object, so a key other than baseurl has to be a positive
// number with a picture set as its value. Layers go into a vector, which keeps the order they are
// read in.
void parse(const Json& v, const Where& w, ImageData& out) {
  bool hasBase = false;
  for (const auto& [key, value] : objectOf(v, w).items()) {
    const Where kw = w.at(key);
    if (key == "baseurl") {
      out.baseurl = parseText(value, kw);
      hasBase = true;
      continue;
    }
    PictureSet set;
    for (const auto& [layer, entry] : objectOf(value, kw).items())
      set.layers.emplace_back(layer, parseLayer(entry, kw.at(layer)));
    out.sets.emplace(parseKey(key, kw), std::move(set));
  }
  if (!hasBase) w.fail("image data without baseurl");
}

void parse(const Json& v, const Where& w, ButtonImageData& out) {
  bool hasBase = false;
  for (const auto& [key, value] : objectOf(v, w).items()) {
    const Where kw = w.at(key);
    if (key == "baseurl") {
      out.baseurl = parseText(value, kw);
      hasBase = true;
      continue;
    }
    ButtonSet set;
    // img is required and silhouette_img may be absent; other keys are refused, so a misspelt one
    // does not vanish unnoticed.
    bool hasImg = false;
    for (const auto& [k, e] : objectOf(value, kw).items()) {
      if (k == "img") {
        set.img = parseText(e, kw.at(k));
        hasImg = true;
      } else if (k == "silhouette_img") {
        set.silhouette_img = parseText(e, kw.at(k));
      } else {
        kw.at(k).fail("unknown picture field");
      }
    }
    if (!hasImg) kw.fail("picture set without img");
    out.sets.emplace(parseKey(key, kw), std::move(set));
  }
  if (!hasBase) w.fail("image data without baseurl");
}

// Gives an optional field its value once the whole of it has parsed. The overloads it uses must be
// declared above this template: its inner call would not find one added below it in this unnamed
// namespace.
template <class T>
void parse(const Json& v, const Where& w, std::optional<T>& out) {
  T value{};
  parse(v, w, value);
  out = std::move(value);
}

bool allZero(const IntList& q) {
  return std::all_of(q.begin(), q.end(), [](int v) { return v == 0; });
}

std::optional<Table> tableFromKey(std::string_view key) {
  for (Table t : kAllTables)
    if (tableKey(t) == key) return t;
  return std::nullopt;
}

}  // namespace

Catalogue::Catalogue(std::span<const qf::EmbeddedText> files) {
  // The type list is loaded first wherever it stands in files, because the family files can only
  // fill records that exist. No field may be given twice, so the order of the family files does
  // not change the loaded values.
  const auto typeList = std::find_if(files.begin(), files.end(),
                                     [](const qf::EmbeddedText& f) { return f.name == kTypeListFile; });
  if (typeList == files.end()) throw LoadError("catalogue data lacks types.json");
  loadTypeList(*typeList);
  for (const qf::EmbeddedText& f : files) {
    if (f.name != kTypeListFile) loadFamilyFile(f);
  }
  checkComplete();
}

Catalogue::Catalogue(const Catalogue& other) : secondSets_(other.secondSets_), liveTable_(other.liveTable_) {
  for (std::size_t i = 0; i < std::size(tables_); ++i) {
    tables_[i] = other.tables_[i];
    zeroQuantity_[i] = other.zeroQuantity_[i];
    givenFields_[i] = other.givenFields_[i];
  }
  // live_ points into the tables of its own object, so it is worked out anew here; a copied
  // pointer would follow the other catalogue's tables and dangle once that is gone.
  live_ = liveTable_ ? &tables_[index(*liveTable_)] : nullptr;
}

// Each call parses the embedded files again and hands over a separate catalogue, so what
// SetBuildingProps changes in one does not show in another.
std::unique_ptr<Catalogue> Catalogue::builtIn() {
  return std::make_unique<Catalogue>(embeddedCatalogueFiles());
}

void Catalogue::loadTypeList(const qf::EmbeddedText& file) {
  const Where w{std::string(file.name)};
  Json doc;
  try {
    doc = qf::json::decode(file.text);
  } catch (const qf::json::DecodeError& e) {
    w.fail(e.what());
  }
  if (!objectOf(doc, w).contains("types")) w.fail("no types list");
  const Json& rows = arrayOf(doc["types"], w.at("types"));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Where rw = w.at("types").item(i);
    const Json& row = objectOf(rows[i], rw);
    if (!row.contains("type")) rw.fail("row without type");
    const int type = parseInt(row["type"], rw.at("type"));
    // One row can hold records of the same type for several tables. A table may stop early but not
    // skip a type and go on: after type 3, its next record has to be type 4.
    for (const auto& [key, value] : row.items()) {
      if (key == "type") continue;
      const auto t = tableFromKey(key);
      if (!t) rw.at(key).fail("unknown table");
      const Where tw = rw.at(key);
      PropsTable& table = tables_[index(*t)];
      // Records stand at type - 1: the rows of a table run 1, 2, 3, ... without gaps.
      if (static_cast<int>(table.size()) != type - 1)
        tw.fail("type " + std::to_string(type) + " out of sequence in this table");
      BuildingProps rec;
      rec.id = type;
      bool zero = false;
      for (const auto& [k, e] : objectOf(value, tw).items()) {
        if (k == "name") {
          rec.name = parseText(e, tw.at(k));
        } else if (k == "block") {
          bool b = false;
          parse(e, tw.at(k), b);
          if (!b) tw.at(k).fail("the type list marks blocked records only");
          rec.block = true;
        } else if (k == "quantityZeros") {
          parse(e, tw.at(k), zero);
        } else {
          tw.at(k).fail("unknown type-list field");
        }
      }
      if (rec.name.empty()) tw.fail("record without name");
      // The three lists grow together, so type - 1 indexes all of them; leaving one out would pair
      // records with the wrong marks.
      table.push_back(std::move(rec));
      zeroQuantity_[index(*t)].push_back(zero);
      givenFields_[index(*t)].emplace_back();
    }
  }
}

// Fills existing records from one file whose sections are table keys or secondSet. A record may be
// spread over several files, as givenFields_ remembers its fields across calls.
void Catalogue::loadFamilyFile(const qf::EmbeddedText& file) {
  const Where w{std::string(file.name)};
  Json doc;
  try {
    doc = qf::json::decode(file.text);
  } catch (const qf::json::DecodeError& e) {
    w.fail(e.what());
  }
  for (const auto& [section, records] : objectOf(doc, w).items()) {
    const Where sw = w.at(section);
    if (section == "secondSet") {
      for (const auto& [key, value] : objectOf(records, sw).items()) {
        const Where kw = sw.at(key);
        SecondSet set;
        set.type = parseKey(key, kw);
        // The set is only kept aside here and changes no record yet; the main record must exist so
        // that the set has somewhere to go later. The search below also catches a repeat from an
        // earlier file.
        if (!record(Table::Main, set.type)) kw.fail("no such main record");
        for (const auto& other : secondSets_)
          if (other.type == set.type) kw.fail("second set given twice");
        for (const auto& [field, v] : objectOf(value, kw).items()) {
          const Where fw = kw.at(field);
          if (field == "costs")
            parse(v, fw, set.costs);
          else if (field == "quantity")
            parse(v, fw, set.quantity);
          else if (field == "capacity")
            parse(v, fw, set.capacity);
          else if (field == "hp")
            parse(v, fw, set.hp);
          else if (field == "repairTime")
            parse(v, fw, set.repairTime);
          else
            fw.fail("not a field of a second set");
        }
        secondSets_.push_back(std::move(set));
      }
      continue;
    }
    const auto t = tableFromKey(section);
    if (!t) sw.fail("unknown section");
    for (const auto& [key, value] : objectOf(records, sw).items()) {
      const Where kw = sw.at(key);
      const int type = parseKey(key, kw);
      BuildingProps* rec = record(*t, type);
      if (!rec) kw.fail("the type list has no such record");
      auto& given = givenFields_[index(*t)][static_cast<std::size_t>(type - 1)];
      for (const auto& [field, v] : objectOf(value, kw).items()) {
        const Where fw = kw.at(field);
        // Catches a field repeated in another file, which would otherwise quietly replace the
        // first value. id and name pass through here as well, though below they are only compared.
        if (std::find(given.begin(), given.end(), field) != given.end()) fw.fail("field given twice");
        given.push_back(field);
        if (field == "id") {
          if (parseInt(v, fw) != type) fw.fail("id differs from the key");
          continue;
        }
        if (field == "name") {
          if (parseText(v, fw) != rec->name) fw.fail("name differs from types.json");
          continue;
        }
        if (field == "block") {
          bool b = false;
          parse(v, fw, b);
          if (b != rec->isBlocked()) fw.fail("block differs from types.json");
          // The type list's missing block counts as false in the comparison; writing the value
          // back turns it into an explicit false.
          rec->block = b;
          continue;
        }
        bool known = false;
        // forEachField offers the members with their names; the match parses into its slot, and
        // known makes the remaining calls return at once. The lambda is generic because slots
        // differ in type, and that type selects the parse overload.
        forEachField(*rec, [&](const char* name, auto& slot) {
          if (known || field != name) return;
          known = true;
          parse(v, fw, slot);
        });
        if (!known) fw.fail("unknown field");
      }
    }
  }
}

void Catalogue::checkComplete() {
  // The expected sizes stand in the order of index(t). A type added to or taken from a table needs
  // its number changed here, or the catalogue does not load.
  static constexpr std::size_t kSizes[] = {140, 135, 135};
  for (Table t : kAllTables) {
    const PropsTable& tab = tables_[index(t)];
    const Where w{std::string(tableHolderName(t))};
    if (tab.size() != kSizes[index(t)])
      w.fail("holds " + std::to_string(tab.size()) + " records, expected " +
             std::to_string(kSizes[index(t)]));
    for (const BuildingProps& rec : tab) {
      // The list has to agree with its mark: [0, 0, 0] needs the mark set, [0, 1] needs it unset,
      // and an empty list counts as all zero. A record without quantity has nothing to compare and
      // is passed over.
      if (rec.quantity && allZero(*rec.quantity) != zeroQuantity_[index(t)][rec.id - 1])
        w.at(std::to_string(rec.id)).fail("quantity disagrees with the zero mark of types.json");
    }
  }
}

// Accepts a table from outside the catalogue, so besides the range it checks that the row at type
// - 1 really carries that id. Null covers a missing table, a type out of range and a mismatch.
const BuildingProps* recordForType(const PropsTable* table, int type) {
  if (!table || type < 1 || static_cast<std::size_t>(type) > table->size()) return nullptr;
  const BuildingProps& row = (*table)[static_cast<std::size_t>(type - 1)];
  return row.id == type ? &row : nullptr;
}

BuildingProps* Catalogue::record(Table t, int type) {
  PropsTable& tab = table(t);
  if (type < 1 || static_cast<std::size_t>(type) > tab.size()) return nullptr;
  return &tab[static_cast<std::size_t>(type - 1)];
}

const BuildingProps* Catalogue::record(Table t, int type) const {
  return const_cast<Catalogue*>(this)->record(t, type);
}

BuildingProps* Catalogue::liveRecord(int type) {
  if (!liveTable_) return nullptr;
  return record(*liveTable_, type);
}

bool Catalogue::listedWithZeroQuantity(Table t, int type) const {
  // Reads the type list's mark and not the record's quantity, which a second set may have replaced
  // since.
  const auto& marks = zeroQuantity_[index(t)];
  if (type < 1 || static_cast<std::size_t>(type) > marks.size()) return false;
  return marks[static_cast<std::size_t>(type - 1)];
}

PropsTable& Catalogue::SetBuildingProps(int yardType, bool isInMapRoom3, const Json& flags) {
  const Table t = selectTableForYard(yardType);
  liveTable_ = t;
  live_ = &table(t);
  // Outside map room 3 the second sets overwrite values in the main table, and this function does
  // not put the earlier ones back. Repeating the call writes the same values again.
  if (t == Table::Main && !isInMapRoom3) changeNotMaproom3SpecificBuildings();
  const auto flagSet = [&](const char* name) {
    return flags.is_object() && flags.contains(name) && qf::value::truthy(flags[name]);
  };
  if (flagSet("appportal") || flagSet("gameportal")) {
    constexpr int kRadio = 113;
    // The block goes on the main and outpost records whichever table is live, so it already holds
    // when the yard changes later.
    for (Table blocked : {Table::Main, Table::Outpost}) {
      if (BuildingProps* radio = record(blocked, kRadio)) radio->block = true;
    }
  }
  return *live_;
}

void Catalogue::changeNotMaproom3SpecificBuildings() {
  for (const SecondSet& set : secondSets_) {
    BuildingProps* rec = record(Table::Main, set.type);
    if (!rec) continue;
    // A field the set lacks keeps its main value. Lists are replaced whole, so a shorter costs
    // list also lowers levelCount.
    if (set.costs) rec->costs = set.costs;
    if (set.quantity) rec->quantity = set.quantity;
    if (set.capacity) rec->capacity = set.capacity;
    if (set.hp) rec->hp = set.hp;
    if (set.repairTime) rec->repairTime = set.repairTime;
  }
}

// The results point into table, which has to outlive them and must not be resized meanwhile.
TownHallUnlocks townHallUnlocks(const PropsTable& table, int level) {
  constexpr int kTownHall = 14;
  TownHallUnlocks out;
  // Levels past the end read the last entry, so next equals now there and no gain is reported. q
  // must not be empty, nor n negative.
  const auto entry = [](const IntList& q, int n) {
    return q[static_cast<std::size_t>(std::min(n, static_cast<int>(q.size()) - 1))];
  };
  const auto hasTownHallReq = [](const BuildingProps& r, auto pred) {
    if (!r.costs) return false;
    for (const CostLevel& c : *r.costs)
      for (const Requirement& q : c.re)
        if (q.type == kTownHall && pred(q.minLevel)) return true;
    return false;
  };
  for (const BuildingProps& r : table) {
    if (r.id == kTownHall || r.isBlocked()) continue;
    if (r.quantity && !r.quantity->empty()) {
      const int now = entry(*r.quantity, level);
      const int next = entry(*r.quantity, level + 1);
      // With [0, 0, 1, 3], level 1 has 0 now and 1 next, an unlock; level 2 goes from 1 to 3, so
      // more can be built; level 3 reads 3 twice and lands in neither list.
      if (now == 0 && next > 0)
        out.willUnlock.push_back(&r);
      else if (next > now)
        out.willBuildMore.push_back(&r);
    }
    // Needs one step already open and another opening exactly at the next level. Steps asking for
    // 1, 2 and 4 are listed at level 3, through the 4; a building whose lowest demand is 4 is not.
    if (hasTownHallReq(r, [&](int m) { return m <= level; }) &&
        hasTownHallReq(r, [&](int m) { return m == level + 1; }))
      out.willUpgrade.push_back(&r);
  }
  return out;
}

}  // namespace qf::catalogue
