/*
 * Builds diagnostic lines and statistic events and passes them to the local sinks, the game server
 * or the hosting page. Log files a line locally first, then applies the server flags and the
 * once-per-run filter before posting it. Stat finds its code in a table of small functions, runs
 * them on the data array to fill an event and gives it to StatB, which calls the page; a failed
 * name lookup ends as a Log line instead. The filter sets, name lookups and sinks share one
 * service of the current GameContext.
 */
#include "shell/LOGGER.hpp"

#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "buildings/BuildingClasses.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "catalogue/catalogue.hpp"
#include "platform/core/settings.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGIN.hpp"
#include "shell/URLLoaderApi.hpp"
#include "shell/debug/Console.hpp"
#include "yard/BASE.hpp"

namespace qf {

using Json = value::Json;

namespace {

// A building type's name key from the loaded yard's table (entry type - 1).
std::optional<std::string> catalogueBuildingNameKey(int type) {
  const catalogue::PropsTable* table = GLOBAL::_buildingProps();
  // Type 1 is entry 0, so with a table of 4 entries the types 1 to 4 are valid and 5 gives none.
  // An empty name also counts as none, which makes Stat log the event instead of sending it.
  if (!table || type < 1 || static_cast<std::size_t>(type) > table->size()) return std::nullopt;
  const std::string& key = (*table)[static_cast<std::size_t>(type - 1)].name;
  if (key.empty()) return std::nullopt;
  return key;
}

// A creature's name key from the loaded yard's creature table.
std::optional<std::string> creatureTableNameKey(const std::string& id) {
  const CreatureRow* row = CREATURELOCKER::_creatures().find(id);
  if (!row || row->name.empty()) return std::nullopt;
  return row->name;
}

// A champion's name from the champion table.
std::optional<std::string> championTableName(const std::string& id) {
  std::string name = CHAMPIONCAGE::guardianName(id);
  if (name.empty()) return std::nullopt;
  return name;
}

struct LoggerState {
  std::set<std::string> logged;  // type + '\0' + raw message
  // Kept apart from `logged` because a line can be filed while the server flags hold it back from
  // sending; with one shared set it could then not be sent later in the run.
  std::set<std::string> filed;   // the same, for the local log file
  LOGGER::StatNames names{.buildingNameKey = catalogueBuildingNameKey,
                          .creatureNameKey = creatureTableNameKey,
                          .guardianName = championTableName};
  LOGGER::LocalSinks sinks;
};

LoggerState& loggerState() { return GameContext::current().service<LoggerState>(); }

// Types whose repeats are dropped. Other types, such as "info", never enter the sets and so pass
// each time.
bool oncePerRun(const std::string& type) { return type == "hak" || type == "err" || type == "log"; }

// The local file keeps every line, sent or not, by the same once-per-run rule.
void fileLine(const std::string& type, const std::string& key, const std::string& message) {
  LoggerState& s = loggerState();
  // Without a sink nothing is marked as filed, so the same line can still be filed once a sink has
  // been installed. The key holds the raw message; only the written text is redacted.
  if (!s.sinks.file || s.filed.count(key)) return;
  if (oncePerRun(type)) s.filed.insert(key);
  s.sinks.file(type + " " + LOGGER::formatLine(LOGGER::redact(message)));
}

// The flags are null until the server has sent them. Log takes that as leave to send, while the
// statistics take it as a refusal.
bool flagsArrived() { return !GLOBAL::_flags().is_null(); }

// A static null stands in for a missing flag, so the returned reference stays valid and callers
// need no check of their own.
const Json& flag(const std::string& key) {
  static const Json none;
  const Json& flags = GLOBAL::_flags();
  if (!flags.is_object() || !flags.contains(key)) return none;
  return flags[key];
}

bool statsOn() { return flagsArrived() && value::truthy(flag("gamestatsb")); }

// Strings go in without quotes, so ["a","b"] becomes a,b. Data that is not an array is turned into
// text as a whole.
std::string joined(const Json& data) {
  std::string out;
  if (!data.is_array()) return value::toText(data);
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (i) out += ",";
    out += data[i].is_string() ? data[i].get<std::string>() : value::toText(data[i]);
  }
  return out;
}

// --- the statistic code table -----------------------------------------------------------

// A lookup of the table found nothing: the event is not sent.
struct StatMiss {};

using Text = std::function<std::string(const Json& data)>;
using Number = std::function<double(const Json& data)>;

// The recipe for one statistic, run on the data array when the event is built. An empty function
// leaves its field out of the event. Every row must set st1 and name: Stat calls name without a
// test and reads st1 as a string when it adds a yard prefix.
struct Row {
  Text st1, st2, st3, name;
  Number value, n2;
};

// Element 0 is the statistic code, so the arguments start at 1. An array that is too short gives
// null rather than an error, which lets callers leave out trailing arguments.
const Json& element(const Json& data, std::size_t i) {
  static const Json none;
  return data.is_array() && i < data.size() ? data[i] : none;
}

// Numbers are cut to whole numbers; texts stay as they are; an absent element is "".
std::string elementText(const Json& v) {
  if (v.is_null()) return "";
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number()) return value::numberToText(std::trunc(v.get<double>()));
  return value::toText(v);
}

// Cuts toward zero, so -2.7 gives -2. NaN and the infinities become 0, and Stat leaves a field of
// 0 out of the event.
double elementNumber(const Json& v) {
  double n = std::trunc(value::toNumber(v));
  return std::isfinite(n) ? n : 0;
}

// This and the builders after it return functions, not values. The table is built once, but the
// functions run anew for each event, on that event's data and on the yard and lookups of that
// moment.
Text lit(std::string s) {
  return [s = std::move(s)](const Json&) { return s; };
}
Text arg(std::size_t i) {
  return [i](const Json& d) { return elementText(element(d, i)); };
}
Text cat(Text a, Text b) {
  return [a = std::move(a), b = std::move(b)](const Json& d) { return a(d) + b(d); };
}
// Chooses a text by the number in element i, or `otherwise` when the number has no entry. In row
// 37 a 1 gives "wildmonster" and a 2 gives "player".
Text pick(std::size_t i, std::map<int, std::string> names, std::string otherwise = "") {
  return [i, names = std::move(names), otherwise = std::move(otherwise)](const Json& d) {
    auto it = names.find(value::toInt32(value::toNumber(element(d, i))));
    return it == names.end() ? otherwise : it->second;
  };
}

std::string found(const std::optional<std::string>& s) {
  // The exception leaves any nesting of cat and lookups at once and is caught in Stat.
  if (!s) throw StatMiss{};
  return *s;
}

// B(x): the language text of a building type's name.
Text building(std::size_t i) {
  return [i](const Json& d) {
    // Read at each call, so a lookup replaced through statNames takes effect although the table is
    // already built.
    const auto& lookup = loggerState().names.buildingNameKey;
    if (!lookup) throw StatMiss{};
    return KEYS::Get(found(lookup(value::toInt32(value::toNumber(element(d, i))))));
  };
}
// M(x) and M*(x): the language text of a monster's name, by number or by whole id.
Text creatureById(Text id) {
  return [id = std::move(id)](const Json& d) {
    const auto& lookup = loggerState().names.creatureNameKey;
    if (!lookup) throw StatMiss{};
    return KEYS::Get(found(lookup(id(d))));
  };
}
Text monster(std::size_t i) {
  return creatureById([i](const Json& d) {
    // The yard decides the prefix: element 12 becomes "IC12" in an ashdeep main yard or outpost
    // and "C12" elsewhere.
    return std::string(BASE::isAshdeepMainYardOrOutpost() ? "IC" : "C") + elementText(element(d, i));
  });
}
Text monsterId(std::size_t i) { return creatureById(arg(i)); }
// G(x): a champion's name as it stands.
Text guardian(Text id) {
  return [id = std::move(id)](const Json& d) {
    const auto& lookup = loggerState().names.guardianName;
    if (!lookup) throw StatMiss{};
    return found(lookup(id(d)));
  };
}
// R(x): the language text of resource x (1 to 4 and on).
Text resource(std::size_t i) {
  return [i](const Json& d) {
    int n = value::toInt32(value::toNumber(element(d, i)));
    const auto& names = GLOBAL::_resourceNames();
    // Resource 1 is entry 0 of the names; 0, a negative number or one past the end is a miss, so
    // the event is logged instead of sent.
    if (n < 1 || static_cast<std::size_t>(n) > names.size()) throw StatMiss{};
    return KEYS::Get(names[static_cast<std::size_t>(n - 1)]);
  };
}

Number num(std::size_t i) {
  return [i](const Json& d) { return elementNumber(element(d, i)); };
}
Number one() {
  return [](const Json&) { return 1.0; };
}

// Built at the first call and kept for the whole run, so a row must not hold anything taken from
// one event or yard. The columns are st1, st2, st3, name, value and n2. Stat ignores a code
// without a row, such as 73.
const std::map<int, Row>& statTable() {
  static const std::map<int, Row> table = [] {
    std::map<int, Row> t;
    // The speedup rows differ in group, action and subject only; each takes its value from element
    // 4.
    auto speedup = [&](int code, const char* st1, const char* st2, Text st3) {
      t[code] = {lit(st1), lit(st2), std::move(st3), lit("speedup"), num(4), {}};
    };
    speedup(1, "buildings", "build", building(1));
    speedup(2, "buildings", "upgrade", building(1));
    speedup(26, "buildings", "repairing", building(1));
    speedup(67, "buildings", "fortifying", building(1));
    speedup(3, "monsters", "unlocking", monster(1));
    speedup(4, "monsters", "training", monster(1));
    speedup(51, "monsters", "powerup", monster(1));
    t[5] = {lit("buildings"), lit("build"), building(1), lit("build_start"), {}, {}};
    t[6] = {lit("buildings"), lit("build"), building(1), lit("build_finish"), {}, {}};
    t[7] = {lit("buildings"), lit("upgrade"), building(1), lit("upgrade_start"), num(2), {}};
    t[8] = {lit("buildings"), lit("upgrade"), building(1), lit("upgrade_finish"), num(2), {}};
    t[9] = {lit("monsters"), lit("unlock"), monster(1), lit("start"), {}, {}};
    t[10] = {lit("monsters"), lit("unlock"), monster(1), lit("finish"), {}, {}};
    t[11] = {lit("monsters"), lit("train"), monster(1), lit("start"), num(2), {}};
    t[12] = {lit("monsters"), lit("train"), monster(1), lit("finish"), num(2), {}};
    t[13] = {lit("store"), arg(1), {}, lit("cost"), num(2), {}};
    for (int code : {14, 15, 66}) t[code] = {lit("helping"), lit("buildings"), {}, arg(1), num(4), {}};
    t[17] = {lit("looting"), resource(1), {}, lit("quantity"), num(2), {}};
    t[18] = {lit("looting"), resource(1), {}, lit("percent"), num(2), {}};
    // A granted gift: the resource, its amount and the share of the capacity it filled.
    t[19] = {lit("gift"), resource(1), {}, lit("received"), num(2), num(3)};
    t[27] = {lit("catapult"),
             pick(1, {{1, "twig"}, {2, "pebble"}, {3, "putty"}}),
             {},
             pick(2, {{0, "small"}, {1, "medium"}, {2, "large"}, {3, "huge"}}),
             num(3),
             num(4)};
    t[28] = {lit("flinger"), {}, {}, arg(1), num(2), num(3)};
    t[29] = {lit("load"), {}, {}, arg(1), {}, {}};
    t[30] = {lit("tutorial"), {}, {}, lit("start"), {}, {}};
    t[31] = {lit("tutorial"), {}, {}, lit("finish"), {}, {}};
    t[32] = {lit("banking"), {}, {}, resource(1), num(2), {}};
    t[33] = {lit("levelup"), {}, {}, cat(lit("level"), arg(1)), {}, {}};
    t[34] = {lit("mushrooms"), {}, {}, lit("pick"), num(1), {}};
    t[35] = {lit("mushrooms"), {}, {}, lit("spawn"), num(1), {}};
    t[36] = {lit("marketing"), {}, {}, arg(1), one(), {}};
    t[37] = {lit("takeover"), {}, {}, pick(1, {{1, "wildmonster"}}, "player"), one(), {}};
    t[38] = {lit("starterkit"), {}, {}, arg(1), num(2), {}};
    t[39] = {lit("mushrooms"), {}, {}, lit("prompt"), {}, {}};
    t[40] = {lit("buildings"), lit("recycle"), building(1), lit("level"), num(2), {}};
    t[41] = {lit("starterkit"), {}, {}, arg(1), num(2), {}};
    t[42] = {lit("dailybonus"), {}, {}, lit("drop"), {}, {}};
    t[43] = {lit("dailybonus"), {}, {}, lit("win"), num(1), {}};
    t[44] = {lit("dailybonus"), {}, {}, lit("buy"), num(1), {}};
    t[45] = {lit("mapv2relocate"), {}, {}, lit("mine"), num(1), {}};
    t[46] = {lit("monsters"), lit("unlock"), monster(1), lit("instant"), {}, {}};
    t[47] = {lit("monsters"), lit("train"), monsterId(1), lit("instant"), num(2), {}};
    t[48] = {lit("monsters"), lit("powerup"), monster(1), lit("radud"), num(2), {}};
    t[49] = {lit("monsters"), lit("powerup"), monster(1), lit("start"), num(2), {}};
    t[50] = {lit("monsters"), lit("powerup"), monster(1), lit("finish"), num(2), {}};
    t[52] = {lit("champion"), lit("select"), guardian(arg(1)), lit("level1"), num(2), {}};
    const std::pair<int, const char*> champion[] = {
        {53, "attack_win"}, {54, "attack_lose"}, {55, "defense_win"}, {56, "defense_lose"},
        {57, "evolve"},     {58, "feed"},        {59, "heal"}};
    for (const auto& [code, what] : champion) {
      t[code] = {lit("champion"), lit(what), guardian(arg(1)), cat(lit("level"), arg(3)), num(2), {}};
    }
    t[60] = {lit("champion"), lit("feed"), guardian(arg(1)), cat(lit("buff"), arg(3)), num(2), {}};
    // A function instead of lit, because the yard can change after the table is built; lit would
    // keep the answer of the first call for the rest of the run.
    t[61] = {
        [](const Json&) { return std::string(BASE::isAshdeepMainYardOrOutpost() ? "storeash" : "store"); },
        arg(1),
        {},
        lit("cost-var"),
        num(2),
        {}};
    t[62] = {lit("merch"), {}, {}, lit("view"), num(1), {}};
    t[63] = {lit("merch"), {}, {}, lit("click"), num(1), {}};
    t[64] = {lit("buildings"), cat(lit("fortify"), arg(2)), building(1), lit("fortify_start"), one(), {}};
    t[65] = {lit("buildings"), cat(lit("fortify"), arg(2)), building(1), lit("fortify_finish"), one(), {}};
    t[68] = {lit("chat"), {}, {}, arg(1), one(), {}};
    // Codes 69 and 70 get the bare champion number and build the id here, 1 becoming "G1". The
    // champion rows above pass element 1 on as the whole id.
    t[69] = {lit("champion"),           lit("freeze"), guardian(cat(lit("G"), arg(1))),
             cat(lit("Level"), arg(2)), one(),         {}};
    t[70] = {lit("champion"),           lit("thaw"), guardian(cat(lit("G"), arg(1))),
             cat(lit("Level"), arg(2)), one(),       {}};
    t[71] = {lit("buildings"), lit("build"), building(2), lit("build_instant"), num(1), {}};
    // The parts are joined before statText sees them: a name text "Big Tower" with level 5 gives
    // "Big Tower_level5", which is sent as "big_tower_level5".
    t[72] = {lit("buildings"),       lit("upgrade"), cat(cat(building(2), lit("_level")), arg(3)),
             lit("upgrade_instant"), num(1),         {}};
    const std::pair<int, const char*> promo[] = {
        {74, "popup"}, {75, "goldenbigcup"}, {76, "overdriveused"}, {77, "tutorial"}, {78, "redemption"}};
    for (const auto& [code, what] : promo) t[code] = {lit("shoppromo"), {}, {}, lit(what), num(1), {}};
    const std::pair<int, const char*> wmi[] = {
        {79, "attempted"}, {80, "success"}, {81, "failed"}, {82, "totem_placed"}};
    // Each entry fills two codes, four apart: "attempted" is 79 in the first form and 83 in the
    // second, where it moves to st2 and element 1 gives the name. The pairs fill 79 to 86, so a
    // fifth entry would run into 83, which is already in use.
    for (const auto& [code, what] : wmi) {
      t[code] = {lit("WMI"), {}, {}, lit(what), num(1), {}};
      t[code + 4] = {lit("WMI2"), lit(what), {}, arg(1), {}, {}};
    }
    t[87] = {lit("Ashdeep"), lit("Descent"), arg(1), arg(2), {}, {}};
    // Yard kinds 1 and 3 are both counted as "outpost"; a number outside 0 to 3 gives "none".
    t[88] = {lit("loadmode"),
             pick(2, {{0, "main_yard"}, {1, "outpost"}, {2, "ashdeep_yard"}, {3, "outpost"}}, "none"),
             {},
             arg(1),
             {},
             {}};
    t[89] = {lit("attackpref"), lit("ashdeep"), {}, arg(1), {}, {}};
    const std::pair<int, const char*> siege[] = {{90, "unlock"}, {91, "upgrade"}, {92, "build"}};
    for (const auto& [code, what] : siege) {
      t[code] = {lit("siege-weapon"), lit(what), cat(arg(1), arg(2)), arg(3), num(4), {}};
    }
    t[93] = {lit("siege-weapon"), lit("used_in_battle"), {}, cat(arg(1), arg(2)), {}, {}};
    t[94] = {lit("siege-weapon"), lit("vacuumloot"), lit("defender"), cat(arg(1), arg(2)), {}, {}};
    t[95] = {lit("video"), {}, {}, lit("showed"), one(), {}};
    t[96] = {lit("banking"),
             lit("autobank"),
             {},
             pick(1, {{1, "Twigs"}, {2, "Pebbles"}, {3, "Putty"}, {4, "Goo"}}),
             num(2),
             {}};
    t[97] = {lit("Monster_Madness"), {}, {}, lit("EV_current"), num(1), {}};
    t[98] = {lit("video"), {}, {}, lit("EV_taken"), num(1), {}};
    t[99] = {lit("performance"), lit("mem"), {}, arg(1), num(2), num(3)};
    return t;
  }();
  return table;
}

// Lower case, then the first blank (only the first) becomes "_".
std::string statText(std::string s) {
  // Only the ASCII capitals change, so the bytes of other UTF-8 letters stay intact. "Big Stone
  // Wall" becomes "big_stone wall".
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  auto blank = s.find(' ');
  if (blank != std::string::npos) s[blank] = '_';
  return s;
}

const char* const kPortalNames[] = {"pokey",    "octo",    "bolt",    "fink",     "eyera",
                                    "ichi",     "bandito", "fang",    "brain",    "crabatron",
                                    "projectx", "dive",    "wormzer", "teratorn", "zafreeti"};

std::optional<std::string> portalName(const Json& v) {
  double n = value::toNumber(v);
  // Written as a negated range so that NaN is refused too. The number must be whole, as 2.5 gives
  // none, and 3 gives "bolt". The upper limit has to match the length of kPortalNames.
  if (!(n >= 1 && n <= 15) || n != std::trunc(n)) return std::nullopt;
  return std::string(kPortalNames[static_cast<int>(n) - 1]);
}

}  // namespace

LOGGER::StatNames& LOGGER::statNames() { return loggerState().names; }
LOGGER::LocalSinks& LOGGER::localSinks() { return loggerState().sinks; }

// Goes straight to the sinks, without server flags or the once-per-run filter, so a repeated error
// is written again. The "! " sets these lines apart from the typed lines of Log.
void LOGGER::Report(const std::string& text) {
  const LocalSinks& sinks = loggerState().sinks;
  const std::string line = redact(text);
  if (sinks.console) sinks.console(line);
  if (sinks.file) sinks.file("! " + line);
}

std::string LOGGER::redact(const std::string& text) {
  std::string out = text;
  for (const std::string* secret : {&LOGIN::token(), &GameContext::current().settings().token}) {
    // An empty text is found at every position, so without this test an unset token would fill the
    // line with "[token]".
    if (secret->empty()) continue;
    // The search goes on 7 characters further, just behind the inserted "[token]". Starting again
    // at the same place would never end if the secret were itself a part of that word.
    for (auto at = out.find(*secret); at != std::string::npos; at = out.find(*secret, at + 7)) {
      out.replace(at, secret->size(), "[token]");
    }
  }
  return out;
}

std::string LOGGER::formatLine(const std::string& message) {
  const std::string& mode = GLOBAL::_loadmode();
  return "[v" + std::to_string(GLOBAL::_version().Get()) + "r" + std::to_string(GLOBAL::_softversion()) +
         "] " + message + " [mode: " + (mode.empty() ? "null" : mode) +
         " baseid:" + std::to_string(BASE::_baseID()) + "]";
}

void LOGGER::Log(const std::string& type, const std::string& message, bool force) {
  // A message that names the report request is dropped, even from the local file. A logged failure
  // of that request can thus not cause another one.
  if (message.find("recorddebugdata") != std::string::npos) return;
  // The zero byte keeps type and message apart: "a" with "bc" and "ab" with "c" get different
  // keys. The raw message is used because formatLine adds the mode and base id, which would make
  // the same error count as new in another yard.
  std::string key = type + '\0' + message;
  fileLine(type, key, message);
  // Stands before the insert below, so a line held back now is not marked as logged and can still
  // go out if gamedebug becomes 1 later.
  if (!force && flagsArrived() && value::toNumber(flag("gamedebug")) != 1) return;
  auto& logged = loggerState().logged;
  if (logged.count(key)) return;
  // Marked before the post, so a failed post is not repeated for these types.
  if (oncePerRun(type)) logged.insert(key);

  URLLoaderApi::Pairs fields = {
      {"key", type}, {"value", formatLine(redact(message))}, {"saveid", BASE::_lastSaveID()}};
  Json shown = Json::object();
  for (const auto& [name, v] : fields) shown[name] = v;
  // The console shows the same fields as the post, already redacted, and gets them even when there
  // is no server root.
  Console::print(shown);
  // Without a server root there is nowhere to send it (before the start-up, in tools).
  const std::string& api = GLOBAL::_apiURL();
  if (api.empty()) return;
  URLLoaderApi().load(
      api + "player/recorddebugdata", fields, [](const Json&) {}, [](const std::string&) {});
}

void LOGGER::Stat(const Json& data) {
  if (!statsOn()) return;
  int code = value::toInt32(value::toNumber(element(data, 0)));
  auto it = statTable().find(code);
  if (it == statTable().end()) return;
  // These three codes also leave a forced diagnostic line, whatever gamedebug says. Its type is
  // "log", so the same text is posted at most once per run.
  if (code == 42) Log("log", "db:drop", true);
  if (code == 43) Log("log", "db:win " + elementText(element(data, 1)), true);
  if (code == 44) Log("log", "db:buy " + elementText(element(data, 1)), true);

  const Row& row = it->second;
  Json event = Json::object();
  std::string name;
  // One miss gives up the whole event, so no half-filled event reaches the page. The raw data is
  // logged in its place: code 5 with an unknown building 999 gives "LOGGER.Stat 5,999".
  try {
    const std::pair<const char*, const Text*> texts[] = {
        {"st1", &row.st1}, {"st2", &row.st2}, {"st3", &row.st3}};
    for (const auto& [field, text] : texts) {
      if (*text) event[field] = statText((*text)(data));
    }
    // The name does not go through statText, so its capitals and blanks stay as the row gives
    // them.
    name = row.name(data);
  } catch (const StatMiss&) {
    Log("log", "LOGGER.Stat " + joined(data));
    return;
  }
  // Added after statText, so the hyphen and the prefix stand as written here: "buildings" becomes
  // "outpost-buildings". The outpost is tested first and at most one prefix is added.
  if (BASE::isOutpost()) {
    event["st1"] = "outpost-" + event["st1"].get<std::string>();
  } else if (BASE::isMainYardAshdeepOnly()) {
    event["st1"] = "ashdeep-" + event["st1"].get<std::string>();
  }
  const std::pair<const char*, const Number*> numbers[] = {{"value", &row.value}, {"n2", &row.n2}};
  for (const auto& [field, number] : numbers) {
    if (!*number) continue;
    double n = (*number)(data);
    // Zero is left out, so on the page a zero and a missing argument look the same: [7, 1, 0]
    // sends no value.
    if (n != 0) event[field] = value::toInt64(n);
  }
  StatB(event, name);
}

void LOGGER::StatB(Json& event, const std::string& name) {
  // Tested again although Stat has done so, because StatB is public and can be called directly.
  if (!statsOn()) return;
  // Anything but an object is replaced in the caller's own variable, as the level below needs an
  // object to be stored in.
  if (!event.is_object()) event = Json::object();
  event["level"] = BASE::BaseLevel().level;
  GLOBAL::CallJS("kq.recordEvent", Json::array({name, event}));
}

void LOGGER::PortalStat(const Json& data) {
  if (!flagsArrived() || !value::truthy(flag("gameportal"))) return;
  const Json& v = element(data, 1);
  Json object;  // null for a kind with no object
  switch (value::toInt32(value::toNumber(element(data, 0)))) {
    // Kinds 1 and 5 differ only in the prefix: [1, 3] gives {"unlock_bolt": 1} and [5, 3] gives
    // {"train_bolt": 1}. A number without a name is logged and nothing goes to the page.
    case 1:
    case 5: {
      auto monster = portalName(v);
      if (!monster) {
        Log("err", "LOGGER.PortalStat " + joined(data));
        return;
      }
      bool unlock = value::toNumber(element(data, 0)) == 1;
      object = Json{{(unlock ? "unlock_" : "train_") + *monster, 1}};
      break;
    }
    // Kinds 2 to 4 pass the value on as it came, with no conversion or range check.
    case 2:
      object = Json{{"Townhall", v}};
      break;
    case 3:
      object = Json{{"looted", v}};
      break;
    case 4:
      object = Json{{"defense", v}};
      break;
    default:
      break;
  }
  // An unlisted kind still reaches the page, with null as the only argument.
  GLOBAL::CallJS("kq.gp_statsUpdate", Json::array({object}));
}

}  // namespace qf
