/*
 * Turns champion records into save data and back, and copies a live champion's state into the
 * yard's and the player's lists. Loading goes through read for the yard and chamberRecord for
 * single chamber entries; saving goes through the three SaveData functions. Yard and chamber data
 * keep one record per type, the first found, and OneOut settles in list order which basic champion
 * stays out. Records are shared pointers, so one record may sit in several lists, and the writers
 * take care not to change or log it twice by accident.
 */
#include "monsters/champions/GuardianRecord.hpp"

#include <cmath>
#include <set>
#include <stdexcept>

#include "buildings/CHAMPIONCAGE.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/JSON.hpp"
#include "shell/LOGGER.hpp"
#include "yard/BASE.hpp"

namespace qf {

using Json = value::Json;

std::string GuardianRecord::logText() const { return log.empty() ? std::to_string(status) : log; }

void GuardianRecord::setStatus(int newStatus) {
  // The log is built before the status is replaced, because an empty log is read as the old
  // status. From status 0 with no log, setting 1 gives "0,1", and then setting 2 gives "0,1,2".
  log = logText() + "," + std::to_string(newStatus);
  status = newStatus;
}

namespace guardians {

namespace {

constexpr std::size_t kYardLogLimit = 255;

// Zero, empty text and null count as absent here, just like a missing key.
bool present(const Json& o, const char* k) { return o.is_object() && o.contains(k) && value::truthy(o[k]); }

// A type the champion table lacks has no stats to make a champion from: its record is dropped,
// with an err line naming the reader.
bool knownType(std::int32_t type, const char* reader) {
  if (CHAMPIONCAGE::_guardians().find("G" + std::to_string(type))) return true;
  LOGGER::Log("err",
              std::string(reader) + ": champion record of unknown type " + std::to_string(type) + " dropped");
  return false;
}

// Only a whole number is a status; anything else reads as normal.
int statusOf(const Json& e) {
  if (!e.is_object() || !e.contains("status")) return GuardianRecord::k_CHAMPION_STATUS_NORMAL;
  const Json& s = e["status"];
  if (s.is_number_integer()) return value::toInt32(s);
  // A status of 2.0 reads as 2, while 2.5 or the text "2" reads as normal.
  if (s.is_number_float() && std::isfinite(s.get<double>()) && std::floor(s.get<double>()) == s.get<double>())
    return value::toInt32(s);
  return GuardianRecord::k_CHAMPION_STATUS_NORMAL;
}

// The caller must have checked that "t" is present. Other missing numbers become 0, and a missing
// log starts from the status, which is therefore read first.
GuardianRecordPtr recordOf(const Json& e) {
  auto g = std::make_shared<GuardianRecord>();
  if (present(e, "nm")) g->nm = value::toText(e["nm"]);
  g->t = value::toInt32(e["t"]);
  auto number = [&e](const char* k) { return present(e, k) ? value::toNumber(e[k]) : 0.0; };
  g->ft = value::toInt64(number("ft"));
  g->fd = value::toInt64(number("fd"));
  g->l.Set(number("l"));
  g->hp.Set(number("hp"));
  g->fb.Set(number("fb"));
  g->pl.Set(number("pl"));
  g->status = statusOf(e);
  g->log = present(e, "log") ? value::toText(e["log"]) : std::to_string(g->status);
  return g;
}

// At most one basic champion is out of the chamber: every later normal basic one is frozen.
class OneOut {
 public:
  void apply(GuardianRecord& g) {
    // Champions that are not basic, or not in normal status, neither take the one place nor get
    // frozen. The freeze goes through setStatus, so it also shows in the log.
    if (!g.normal() || !g.basic()) return;
    if (seen_) g.setStatus(GuardianRecord::k_CHAMPION_STATUS_FROZEN);
    seen_ = true;
  }

 private:
  bool seen_ = false;
};

Json stored(const GuardianRecord& g, std::size_t logLimit) {
  Json e = Json::object();
  if (!g.nm.empty()) e["nm"] = g.nm;
  if (g.t != 0) e["t"] = g.t;
  e["hp"] = g.hp.Get();
  e["l"] = g.l.Get();
  if (g.ft != 0) e["ft"] = g.ft;
  e["fd"] = g.fd;
  e["fb"] = g.fb.Get();
  e["pl"] = g.pl.Get();
  e["status"] = g.status;
  // The cut keeps the beginning of the log, so it is the latest entries that are lost beyond the
  // limit.
  e["log"] = g.logText().substr(0, logLimit);
  return e;
}

// Exceptions from decoding pass through to read, which answers with an empty list.
Json decodedField(const Json& field) {
  if (!field.is_string()) return field;
  Json decoded = JSON::decode(field.get<std::string>());
  // Some stored yards hold the list encoded twice.
  if (decoded.is_string()) decoded = JSON::decode(decoded.get<std::string>());
  return decoded;
}

// Status and log are left alone because the live state carries neither; writeInto preserves them.
void fill(GuardianRecord& g, const ChampionState& s) {
  g.hp.Set(static_cast<double>(s.health));
  g.l.Set(static_cast<double>(s.level));
  g.fd = s.feeds;
  g.ft = s.feedTime;
  g.nm.assign(s.name);
  g.t = s.type;
  g.fb.Set(static_cast<double>(s.foodBonus));
  g.pl.Set(static_cast<double>(s.powerLevel));
}

// A negative index means the type has no record yet, and a new slot is appended for it.
void writeInto(GuardianRecords& list, int index, const ChampionState& s) {
  if (index < 0) {
    list.emplace_back();
    index = static_cast<int>(list.size()) - 1;
  }
  GuardianRecordPtr& slot = list[static_cast<std::size_t>(index)];
  if (slot && slot.use_count() == 1) {  // no other holder sees it: the same outcome, no allocation
    if (slot->log.empty()) slot->log = std::to_string(slot->status);
    fill(*slot, s);
    return;
  }
  // A record with other holders is replaced, not overwritten, so they keep the values they had.
  // Status and log move over to the new one.
  auto fresh = std::make_shared<GuardianRecord>();
  if (slot) {
    fresh->status = slot->status;
    fresh->log = slot->logText();
  } else {
    fresh->log = std::to_string(fresh->status);
  }
  fill(*fresh, s);
  slot = std::move(fresh);
}

}  // namespace

int indexOf(const GuardianRecords& list, int type) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] && list[i]->t == type) return static_cast<int>(i);
  return -1;
}

// The pointer is borrowed: it stays good only while the record itself is still held.
GuardianRecord* find(const GuardianRecords& list, int type) {
  const int i = indexOf(list, type);
  return i < 0 ? nullptr : list[static_cast<std::size_t>(i)].get();
}

int countNormal(const GuardianRecords& list) {
  int n = 0;
  for (const GuardianRecordPtr& g : list)
    if (g && g->normal()) ++n;
  return n;
}

GuardianRecords read(const Json& field) {
  GuardianRecords out;
  // Empty fields and the text null, with or without its own quotes, mean no champions and are not
  // logged as errors.
  if (!value::truthy(field) || field == "null" || field == "\"null\"") return out;
  Json decoded;
  try {
    decoded = decodedField(field);
  } catch (const std::exception&) {
    // A yard whose champion text cannot be read still opens, without champions.
    LOGGER::Log("err", "BASE.Load: unreadable champion data");
    return out;
  }
  // A lone record stored without a list is treated as a list of one.
  if (decoded.is_object() && present(decoded, "t")) decoded = Json::array({decoded});
  if (!decoded.is_array()) return out;
  std::set<std::int32_t> types;
  for (const Json& e : decoded) {
    if (!present(e, "t")) continue;
    const std::int32_t type = value::toInt32(e["t"]);
    if (!knownType(type, "BASE.Load")) continue;
    if (!types.insert(type).second) continue;
    out.push_back(recordOf(e));
  }
  // This runs after duplicates and unknown types are gone, so a dropped record cannot take the one
  // place and freeze a kept one.
  OneOut oneOut;
  for (const GuardianRecordPtr& g : out) oneOut.apply(*g);
  return out;
}

// Saving also tidies the live list: null slots and repeated types are removed from it, and extra
// basic champions are frozen in it. An empty result is stored as null, not as an empty array.
Json yardSaveData(GuardianRecords& yard) {
  GuardianRecords kept;
  kept.reserve(yard.size());
  std::set<int> types;
  OneOut oneOut;
  Json list = Json::array();
  for (GuardianRecordPtr& g : yard) {
    if (!g || !types.insert(g->t).second) continue;
    oneOut.apply(*g);
    list.push_back(stored(*g, kYardLogLimit));
    // The record is moved out last, since the line before still reads it.
    kept.push_back(std::move(g));
  }
  yard = std::move(kept);
  return list.empty() ? Json() : list;
}

Json playerSaveData(GuardianRecords& player) {
  if (player.empty()) return Json();
  OneOut oneOut;
  Json list = Json::array();
  for (const GuardianRecordPtr& g : player) {
    // Empty slots are written as null so that the other records keep their positions. Repeated
    // types stay, and logs are stored uncut.
    if (!g || g->t == 0) {
      list.push_back(Json());
      continue;
    }
    oneOut.apply(*g);
    list.push_back(stored(*g, std::string::npos));
  }
  return list;
}

Json chamberSaveData(const GuardianRecords& frozen, const GuardianRecords& yard) {
  std::set<int> types;
  Json list = Json::array();
  for (const GuardianRecordPtr& g : frozen) {
    if (!g || !types.insert(g->t).second) continue;
    // The status is changed on a copy, so the chamber's own record is untouched. A type that also
    // has a yard record is saved as migrated with the yard's log, any other as frozen.
    GuardianRecord entry = *g;
    if (const GuardianRecord* inYard = find(yard, g->t)) {
      entry.status = GuardianRecord::k_CHAMPION_STATUS_MIGRATED;
      entry.log = inYard->logText();
    } else {
      entry.status = GuardianRecord::k_CHAMPION_STATUS_FROZEN;
      entry.log = "1";
    }
    list.push_back(stored(entry, kYardLogLimit));
  }
  return list;
}

GuardianRecordPtr chamberRecord(const Json& entry) {
  if (!present(entry, "t")) return nullptr;
  // Else a frozen slot no champion can thaw into, that blocks recycling and is saved again.
  GuardianRecordPtr g = recordOf(entry);
  if (!knownType(g->t, "CHAMPIONCHAMBER.Setup")) return nullptr;
  // Whatever status and log were stored, an entry in the chamber comes back as frozen.
  g->status = GuardianRecord::k_CHAMPION_STATUS_FROZEN;
  g->log = "1";
  return g;
}

void changeStatus(int type, int status, bool playerRecordToo) {
  GuardianRecord* yard = find(BASE::_guardianData(), type);
  GuardianRecord* mine = playerRecordToo ? find(GLOBAL::_playerGuardianData(), type) : nullptr;
  if (yard) yard->setStatus(status);
  // When both lists hold the same record it is changed once; a second call would log the status
  // twice, as in "0,1,1".
  if (mine && mine != yard) mine->setStatus(status);
}

// With yardFlag set, a champion in the yard is written to the yard list, and in build mode to the
// player's list too; one not in the yard is not written. Without the flag, the player's list is
// written outside build mode, and nothing within it.
void exportRecords(const ChampionState& state, bool yardFlag, bool inYard) {
  const bool build = GLOBAL::mode() == GLOBAL::e_BASE_MODE().BUILD;
  if (yardFlag && inYard) writeInto(BASE::_guardianData(), indexOf(BASE::_guardianData(), state.type), state);
  if ((!yardFlag && !build) || (yardFlag && inYard && build))
    writeInto(GLOBAL::_playerGuardianData(), indexOf(GLOBAL::_playerGuardianData(), state.type), state);
}

}  // namespace guardians

}  // namespace qf
