/*
 * Turns the creature JSON files into a checked table and answers lookups in it. Loading goes from
 * file to row to field, and each step passes down a Where that knows its place in the data, so a
 * fault is reported where it lies. References between rows are checked after all files are read.
 * The built-in table goes through the same loader on first use and is then shared as const.
 */
#include "buildings/CreatureTable.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "platform/core/json.hpp"

namespace qf {

using value::Json;

// The pointer leads into this row's own map, so it lasts only as long as the row and its entry do.
const std::vector<double>* CreatureRow::statList(std::string_view stat) const {
  auto it = props.find(stat);
  return it == props.end() ? nullptr : &it->second;
}

double CreatureRow::stat(std::string_view name, int level) const {
  const std::vector<double>* list = statList(name);
  // An empty list must stop here: last would be -1 and std::clamp needs its lower bound not to
  // exceed the upper. With three values, level 5 is clamped to index 2 and level 0 to index 0.
  if (!list || list->empty()) return 0;
  const auto last = static_cast<int>(list->size()) - 1;
  return (*list)[static_cast<std::size_t>(std::clamp(level - 1, 0, last))];
}

const CreatureRow* CreatureTable::find(std::string_view id) const {
  // A linear scan that compares ids exactly. The returned pointer leads into the vector, so a
  // later put that adds a row can make it invalid.
  for (const Entry& e : rows_)
    if (e.first == id) return &e.second;
  return nullptr;
}

CreatureRow* CreatureTable::find(std::string_view id) {
  // std::as_const picks the const overload; without it this method would call itself forever.
  // Casting const away is allowed because the table itself is not const here.
  return const_cast<CreatureRow*>(std::as_const(*this).find(id));
}

void CreatureTable::put(const std::string& id, CreatureRow row) {
  if (CreatureRow* found = find(id)) {
    *found = std::move(row);
    // A replaced row keeps its place, so the table order does not change.
    return;
  }
  rows_.emplace_back(id, std::move(row));
}

namespace {

using catalogue::data::Where;
using catalogue::data::arrayOf;
using catalogue::data::objectOf;
using catalogue::data::parseFlag;
using catalogue::data::parseInt;
using catalogue::data::parseNumber;
using catalogue::data::parseText;

std::string oneOf(const Json& v, const Where& w, std::initializer_list<std::string_view> allowed) {
  std::string t = parseText(v, w);
  if (std::find(allowed.begin(), allowed.end(), t) == allowed.end()) w.fail("\"" + t + "\" is not allowed here");
  return t;
}

// "C1" to "C200", "IC1" to "IC8": one or two letters, then a number without a leading zero.
bool creatureId(std::string_view id) {
  // The prefix is cut off and the rest must be digits. "C07" fails on its leading zero and a bare
  // "C" on the empty rest, which has to be tested first because id[0] needs a character and all_of
  // accepts an empty range.
  if (id.rfind("IC", 0) == 0)
    id.remove_prefix(2);
  else if (id.rfind("C", 0) == 0)
    id.remove_prefix(1);
  else
    return false;
  return !id.empty() && id[0] != '0' && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

struct StatKind {
  std::string_view name;
  bool whole;     // only whole numbers
  bool required;  // every row must give it
};

// This list decides which stat names are known, how their values are read and which ones a row
// must give. A stat that is not entered here makes the load fail.
constexpr StatKind kStats[] = {
    {"speed", false, true},
    {"health", true, true},
    {"damage", true, true},
    {"cTime", true, true},
    {"cResource", true, true},
    {"cStorage", true, true},
    {"bucket", true, true},
    {"targetGroup", true, true},
    {"hTime", true, false},
    {"hResource", true, false},
    {"range", true, false},
    {"attackDelay", true, false},
    {"altitude", true, false},
    {"explode", true, false},
    {"splits", true, false},
    {"zombieSpeedMultiplier", false, false},
    {"zombieHealthMultiplier", false, false},
    {"zombieDamageMultiplier", false, false},
    {"resurrectCooldown", false, false},
};

const StatKind* statKind(std::string_view name) {
  for (const StatKind& k : kStats)
    if (k.name == name) return &k;
  return nullptr;
}

// A list may be shorter than the highest level, since CreatureRow::stat repeats the last entry,
// but not longer. Two training steps make the highest level 3, so one to three values pass and
// four fail.
std::vector<double> statValues(const Json& v, const Where& w, const StatKind& kind, int highestLevel) {
  const Json& a = arrayOf(v, w);
  if (a.empty()) w.fail("expected at least one value");
  if (static_cast<int>(a.size()) > highestLevel)
    w.fail("holds " + std::to_string(a.size()) + " values, more than the highest level " +
           std::to_string(highestLevel));
  std::vector<double> out;
  out.reserve(a.size());
  for (std::size_t i = 0; i < a.size(); ++i)
    out.push_back(kind.whole ? parseInt(a[i], w.item(i)) : parseNumber(a[i], w.item(i)));
  return out;
}

CreatureProps parseProps(const Json& v, const Where& w, int highestLevel) {
  CreatureProps props;
  for (const auto& [stat, values] : objectOf(v, w).items()) {
    const Where sw = w.at(stat);
    const StatKind* kind = statKind(stat);
    // The load relies on fail not returning, as kind is dereferenced on the next line.
    if (!kind) sw.fail("unknown stat");
    props.emplace(stat, statValues(values, sw, *kind, highestLevel));
  }
  // A second pass is needed because the loop above sees only the stats that are present. The
  // optional ones may be missing and then read as 0.
  for (const StatKind& k : kStats)
    if (k.required && !props.count(k.name)) w.at(k.name).fail("missing; every row gives it");
  return props;
}

// The number of steps sets the row's highest level, so an empty list is valid and means level 1
// only. Zero prices and durations pass.
std::vector<TrainingStep> parseTraining(const Json& v, const Where& w) {
  std::vector<TrainingStep> steps;
  const Json& a = arrayOf(v, w);
  for (std::size_t i = 0; i < a.size(); ++i) {
    const Where iw = w.item(i);
    const Json& pair = arrayOf(a[i], iw);
    if (pair.size() != 2) iw.fail("expected [price, seconds]");
    steps.push_back({parseInt(pair[0], iw.item(0)), parseInt(pair[1], iw.item(1))});
    if (steps.back().price < 0 || steps.back().seconds < 0) iw.fail("expected no negative values");
  }
  return steps;
}

CreatureRow parseRow(const Json& v, const Where& w) {
  CreatureRow row;
  // Only remembered during the loop, because the length check needs the training steps. If props
  // stood first and were parsed at once, highestLevel would still be 1 and any longer list would
  // be refused. The pointer stays valid because v is not changed.
  const Json* props = nullptr;
  for (const auto& [field, value] : objectOf(v, w).items()) {
    const Where fw = w.at(field);
    // Apart from props each field may be left out and keeps its default. An unknown name ends the
    // load, so a misspelt field cannot pass as a missing one.
    if (field == "index") row.index = parseInt(value, fw);
    else if (field == "page") row.page = parseInt(value, fw);
    else if (field == "order") row.order = parseInt(value, fw);
    else if (field == "resource") row.resource = parseInt(value, fw);
    else if (field == "time") row.time = parseInt(value, fw);
    else if (field == "level") row.level = parseInt(value, fw);
    else if (field == "name") row.name = parseText(value, fw);
    else if (field == "shortName") row.shortName = parseText(value, fw);
    else if (field == "description") row.description = parseText(value, fw);
    else if (field == "stream") {
      const Json& a = arrayOf(value, fw);
      // The count must match exactly, because the loop below fills a fixed array of three.
      if (a.size() != 3) fw.fail("expected three texts");
      for (std::size_t i = 0; i < 3; ++i) row.stream[i] = parseText(a[i], fw.item(i));
    } else if (field == "unlock") {
      const Json& a = arrayOf(value, fw);
      for (std::size_t i = 0; i < a.size(); ++i) row.unlock.push_back(parseText(a[i], fw.item(i)));
    } else if (field == "trainingCosts") row.trainingCosts = parseTraining(value, fw);
    else if (field == "classType") row.classType = parseText(value, fw);
    else if (field == "movement") row.movement = oneOf(value, fw, {"fly", "burrow", "jump"});
    else if (field == "pathing") row.pathing = oneOf(value, fw, {"direct"});
    else if (field == "antiHeal") row.antiHeal = parseFlag(value, fw);
    else if (field == "blocked") row.blocked = parseFlag(value, fw);
    else if (field == "fake") row.fake = parseFlag(value, fw);
    else if (field == "dependent") row.dependent = parseText(value, fw);
    else if (field == "props") props = &value;
    else fw.fail("unknown field");
  }
  // The list lengths are checked against the training steps, wherever they stand in the row.
  if (!props) w.at("props").fail("missing; every row gives it");
  row.props = parseProps(*props, w.at("props"), row.highestLevel());
  return row;
}

}  // namespace

CreatureTable loadCreatureTable(std::span<const EmbeddedText> files) {
  CreatureTable table;
  for (const EmbeddedText& file : files) {
    const Where fw{std::string(file.name)};
    Json doc;
    try {
      doc = json::decode(file.text);
    } catch (const json::DecodeError& e) {
      // Broken JSON is reported through fail like the other faults, so callers have one error type
      // to handle.
      fw.fail(e.what());
    }
    for (const auto& [id, row] : objectOf(doc, fw).items()) {
      const Where rw = fw.at(id);
      if (!creatureId(id)) rw.fail("not a creature id");
      // The table spans all files, so an id used in two of them is caught as well. Without this
      // test put would silently replace the earlier row.
      if (table.find(id)) rw.fail("row given twice");
      table.put(id, parseRow(row, rw));
    }
  }
  // This waits for the last file because a row may depend on one that comes later or in another
  // file.
  for (const auto& [id, row] : table.rows())
    if (!row.dependent.empty() && !table.find(row.dependent))
      throw CreatureDataError(id + " dependent: no row \"" + row.dependent + "\"");
  return table;
}

const CreatureTable& masterCreatureTable() {
  // A local static is built on the first call, even with several threads calling. If loading
  // throws, it counts as not built and the next call tries again.
  static const CreatureTable master = loadCreatureTable(embeddedCreatureFiles());
  return master;
}

}  // namespace qf
