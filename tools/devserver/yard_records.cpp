/*
 * Builds the text keys under which yards and their side records sit in the store, and reads them
 * back as JSON, with a fallback where the stored text is missing or does not decode. Yard changes
 * go read, alter, write back whole, so the last writer of a record wins. Fields that belong to the
 * player rather than to one yard live in the record of base root, base id 0. The helpers for those
 * fields copy them out to other yards, move them back in, or merge what another yard still holds.
 * They alter the record passed in but store just the main yard, which leaves writing that record
 * to the caller.
 */
#include "yard_records.hpp"

#include <cstdlib>

#include "chat/chat_service.hpp"
#include "mushroom_radud.hpp"
#include "platform/core/value.hpp"
#include "store_items.hpp"

namespace qf::dev {

using Json = qf::json::Json;

// foldAllYardBalances takes these keys apart again by prefix and slashes, so a change of shape
// here has to be made there too. User 7, base 12 under the base root gives "yard/7/12".
std::string yardKey(YardRoot root, std::int64_t userId, std::int64_t baseId) {
  return std::string(root == YardRoot::Ashdeep ? "ashdeep/" : "yard/") + std::to_string(userId) + "/" +
         std::to_string(baseId);
}

Json readYard(Store& store, YardRoot root, std::int64_t userId, std::int64_t baseId) {
  auto text = store.value(yardKey(root, userId, baseId));
  if (text) {
    try {
      Json j = qf::json::decode(*text);
      // Stored text that decodes to something other than an object falls through, like text that
      // does not decode, to the new yard's record below. Callers can therefore index the result by
      // field name without testing it.
      if (j.is_object()) return j;
    } catch (const qf::json::DecodeError&) {
    }
  }
  return Json{{"buildingdata", Json::object()}};
}

void writeYard(Store& store, YardRoot root, std::int64_t userId, std::int64_t baseId, const Json& record) {
  store.putValue(yardKey(root, userId, baseId), qf::json::encode(record));
}

namespace {

// What a yard that was never saved answers with.
Json defaults(std::int64_t now) {
  return Json{
      {"flags", Json::object()},
      {"savetime", now},
      {"id", 0},
      {"baseseed", 0},
      {"fbid", 0},
      {"basename", ""},
      {"basevalue", 0},
      {"points", 0},
      {"credits", 0},
      {"protected", 0},
      {"resources", Json{{"r1", 0}, {"r2", 0}, {"r3", 0}, {"r4", 0}}},  // the starter yard books its own
      {"iresources", Json{{"r1", 0}, {"r2", 0}, {"r3", 0}, {"r4", 0}}},
      {"updates", Json::array()},
      {"lastupdate", 0},
      {"mushrooms", Json{{"l", Json::array()}, {"s", 0}}},
      {"buildinghealthdata", Json::object()},
      {"buildingdata", Json::object()},
      {"buildingresources", Json::object()},
      {"researchdata", Json::object()},
      {"stats", Json{{"other", Json{{"s", 1}}}}},
      {"academy", Json::object()},
      {"siege", Json::object()},
      {"effects", Json::array()},
      {"monsters", Json::object()},
      {"aiattacks", Json::object()},
      {"tutorialstage", 0},
      {"storeitems", Json::object()},
      {"storedata", Json::object()},
      {"inventory", Json::object()},
      {"lockerdata", Json::object()},
      {"quests", Json::object()},
      {"monsterbaiter", Json::object()},
      {"champion", "null"},
      {"attacks", Json::array()},
      {"name", ""},
      {"pic_square", ""},
      {"gifts", Json::array()},
      {"sentgifts", Json::array()},
      {"sentinvites", Json::array()},
      {"chatservers", Json::array()},
      {"unreadmessages", 0}};
}

}  // namespace

Json loadReply(const Json& record, std::int64_t userId, std::int64_t baseId, std::int64_t now) {
  Json reply{{"error", 0}};
  const Json fresh = defaults(now);  // items() does not keep a temporary alive
  for (auto& [k, v] : fresh.items()) reply[k] = v;
  // Both ids are set before the record is laid over the reply, so a record that stores its own
  // "baseid" or "userid" answers with that one. "currenttime" is set after the merge and wins over
  // a stored one.
  reply["baseid"] = baseId;
  reply["userid"] = userId;
  for (auto& [k, v] : record.items()) {
    if (v.is_null()) {
      reply.erase(k);
    } else {
      reply[k] = v;
    }
  }
  // Worked out again after the merge, because a stored null has just erased the key: the reply
  // carries an "error" in every case, 0 unless the record holds another value.
  reply["error"] = record.contains("error") && !record["error"].is_null() ? record["error"] : Json(0);
  reply.erase(kMushroomLedgerField);  // the server's own account
  reply["currenttime"] = now;
  // The chat service, when this server runs one, is where the yard's chat connects.
  if (ChatService* chat = ChatService::running()) {
    // Replaces whatever list the defaults or the record supplied.
    reply["chatservers"] = Json::array({"127.0.0.1:" + std::to_string(chat->port())});
    reply["chatenabled"] = true;
  }
  return reply;
}

std::string lastSaveKey(YardRoot root, std::int64_t userId, std::int64_t baseId) {
  // The extra part gives the key one slash more than a yard's own, which is how
  // foldAllYardBalances tells the two apart.
  return yardKey(root, userId, baseId) + "/lastsave";
}

namespace {
std::string updatesKey(std::int64_t userId, std::int64_t baseId) {
  return "updates/" + std::to_string(userId) + "/" + std::to_string(baseId);
}

Json storedUpdates(Store& store, std::int64_t userId, std::int64_t baseId) {
  try {
    // A yard with no list yet decodes "[]", so missing, undecodable and non-array data all come
    // out as an empty list.
    Json list = qf::json::decode(store.value(updatesKey(userId, baseId)).value_or("[]"));
    if (list.is_array()) return list;
  } catch (const qf::json::DecodeError&) {
  }
  return Json::array();
}
}  // namespace

void startNewHistory(Store& store, YardRoot root, std::int64_t userId, std::int64_t baseId) {
  store.putValue(lastSaveKey(root, userId, baseId), "null");
  // The updates key does not name the root, so an Ashdeep yard with the same ids must leave it
  // alone: clearing it would drop the base yard's records.
  if (root == YardRoot::Base) store.putValue(updatesKey(userId, baseId), "[]");
}

void addUpdate(Store& store, std::int64_t userId, std::int64_t baseId, Json entry) {
  Json list = storedUpdates(store, userId, baseId);
  // The next id comes from the list's length, which holds as long as entries are just appended or
  // the whole list is reset: with three stored, the new one gets 4. Removing single entries would
  // make ids repeat. An id the caller put in the entry is overwritten.
  entry["id"] = static_cast<std::int64_t>(list.size()) + 1;
  list.push_back(std::move(entry));
  store.putValue(updatesKey(userId, baseId), qf::json::encode(list));
}

Json updatesAfter(Store& store, std::int64_t userId, std::int64_t baseId, std::int64_t lastId) {
  Json out = Json::array();
  // With ids 1 to 4 stored and a last id of 2, entries 3 and 4 are returned, in stored order. An
  // entry without an id counts as 0.
  for (const Json& entry : storedUpdates(store, userId, baseId))
    if (entry.value("id", std::int64_t{0}) > lastId) out.push_back(entry);
  return out;
}

void rememberLoadedYard(Store& store, std::int64_t caller, YardId yard, const std::string& mode) {
  // One record per caller, replaced at each call, holds both the yard and the mode, so loadedYard
  // and loadedYardMode describe the same load.
  store.putValue("loaded/" + std::to_string(caller),
                 qf::json::encode(Json{{"user", yard.user}, {"base", yard.base}, {"mode", mode}}));
}

// An empty answer covers no load, an unreadable record and a load remembered without a mode.
std::string loadedYardMode(Store& store, std::int64_t caller) {
  auto text = store.value("loaded/" + std::to_string(caller));
  if (!text) return "";
  try {
    const Json j = qf::json::decode(*text);
    if (j.is_object() && j.contains("mode") && j["mode"].is_string()) return j["mode"].get<std::string>();
  } catch (const qf::json::DecodeError&) {
  }
  return "";
}

std::optional<YardId> loadedYard(Store& store, std::int64_t caller) {
  auto text = store.value("loaded/" + std::to_string(caller));
  if (!text) return std::nullopt;
  try {
    const Json j = qf::json::decode(*text);
    if (j.is_object() && j.contains("user") && j.contains("base") && j["user"].is_number_integer() &&
        j["base"].is_number_integer())
      return YardId{j["user"].get<std::int64_t>(), j["base"].get<std::int64_t>()};
  } catch (const qf::json::DecodeError&) {
  }
  return std::nullopt;
}

std::string mapVersionFaultKey(const std::string& form) { return "fault/mapversion/" + form; }

void setEmergenceStage(Json& record, std::int64_t level, std::int64_t lastTime) {
  // Missing or wrongly typed levels are replaced by empty objects first, so the writes below have
  // an object to land in. Other stats already there are kept.
  if (!record.contains("stats") || !record["stats"].is_object()) record["stats"] = Json::object();
  Json& stats = record["stats"];
  if (!stats.contains("other") || !stats["other"].is_object()) stats["other"] = Json::object();
  // A stat of 0 is absent, as the client keeps it.
  for (const auto& [key, v] : {std::pair<const char*, std::int64_t>{"lastLevel", level}, {"lastTime", lastTime}}) {
    // Level 3 with time 0 stores "lastLevel" 3 and removes any earlier "lastTime".
    if (v == 0)
      stats["other"].erase(key);
    else
      stats["other"][key] = v;
  }
}

namespace {
std::string frontPageKey(std::int64_t userId) { return "frontpage/" + std::to_string(userId); }
}  // namespace

qf::json::Json storedFrontPage(Store& store, std::int64_t userId) {
  try {
    return qf::json::decode(store.value(frontPageKey(userId)).value_or("null"));
  } catch (const qf::json::DecodeError&) {
    return nullptr;
  }
}

void keepFrontPage(Store& store, std::int64_t userId, const qf::json::Json& seen) {
  store.putValue(frontPageKey(userId), qf::json::encode(seen));
}

void keepPlayerStats(Store& store, std::int64_t userId, const Json& stats) {
  // Stats without an "other" object leave the main yard as it was, rather than wiping what it
  // holds.
  if (!stats.is_object() || !stats.contains("other") || !stats["other"].is_object()) return;
  Json home = readYard(store, YardRoot::Base, userId, 0);
  if (!home.contains("stats") || !home["stats"].is_object()) home["stats"] = Json::object();
  // The whole "other" object is replaced, not merged key by key; the remaining keys of the main
  // yard's "stats" stay.
  home["stats"]["other"] = stats["other"];
  writeYard(store, YardRoot::Base, userId, 0, home);
}

std::optional<Json> playerStats(Store& store, std::int64_t userId) {
  const Json home = readYard(store, YardRoot::Base, userId, 0);
  if (!home.contains("stats") || !home["stats"].is_object() || !home["stats"].contains("other") ||
      !home["stats"]["other"].is_object())
    return std::nullopt;
  return home["stats"]["other"];
}

namespace {
// withPlayerFields, keepPlayerFields and foldYardBalances all walk this list. A key added here is
// copied and moved without further work, but foldYardBalances would erase it from the yard unless
// it also gets a merge step there.
const char* const kPlayerFields[] = {"credits", "points", "basevalue", "inventory", kSpentItemsField, "protected"};

// A missing or non-numeric field counts as 0. The value passes through a double, which is exact
// for whole numbers up to 2^53.
std::int64_t heldWhole(const Json& record, const char* key) {
  if (!record.is_object() || !record.contains(key) || !record[key].is_number()) return 0;
  return qf::value::toInt64(record[key].get<double>());
}
}  // namespace

// Both parts matter: base id 0 under the Ashdeep root is not the player's main yard.
bool holdsPlayerFields(YardRoot root, std::int64_t baseId) { return root == YardRoot::Base && baseId == 0; }

void withPlayerFields(Store& store, std::int64_t userId, Json& record) {
  const Json home = readYard(store, YardRoot::Base, userId, 0);
  for (const char* key : kPlayerFields) {
    // A field the main yard lacks is removed from the record as well, so an old copy in the other
    // yard cannot show through.
    if (home.contains(key))
      record[key] = home[key];
    else
      record.erase(key);
  }
}

std::int64_t playerCredits(Store& store, std::int64_t userId) {
  return heldWhole(readYard(store, YardRoot::Base, userId, 0), "credits");
}

// Values overwrite the main yard's, unlike the adding in foldYardBalances, and a field absent from
// the record keeps its main yard value. The record must not be the main yard's own: it comes back
// stripped, and writing it there would lose the fields.
void keepPlayerFields(Store& store, std::int64_t userId, Json& record) {
  Json home = readYard(store, YardRoot::Base, userId, 0);
  for (const char* key : kPlayerFields) {
    if (!record.contains(key)) continue;
    home[key] = record[key];
    record.erase(key);
  }
  writeYard(store, YardRoot::Base, userId, 0, home);
}

bool foldYardBalances(Store& store, std::int64_t userId, Json& record) {
  bool own = false;
  // One field is enough to go on. Since the fields are erased at the end, a second call on the
  // same record stops here and adds nothing twice.
  for (const char* key : kPlayerFields) own = own || record.contains(key);
  if (!own) return false;
  Json home = readYard(store, YardRoot::Base, userId, 0);
  // Balances add up: 500 in the main yard and 120 here make 620. Zero or negative amounts are
  // ignored.
  if (const std::int64_t credits = heldWhole(record, "credits"); credits > 0)
    home["credits"] = heldWhole(home, "credits") + credits;
  if (record.contains("inventory") && record["inventory"].is_object()) {
    if (!home.contains("inventory") || !home["inventory"].is_object()) home["inventory"] = Json::object();
    // Counts are added per item code, so 2 held and 3 here become 5, and a code new to the main
    // yard starts from 0.
    for (const auto& [code, count] : record["inventory"].items())
      if (count.is_number() && count.get<double>() > 0)
        home["inventory"][code] = heldWhole(home["inventory"], code.c_str()) + qf::value::toInt64(count.get<double>());
  }
  // A protection the yard was given (an attack on it) protects the player until it ends.
  if (const std::int64_t until = heldWhole(record, "protected"); until > heldWhole(home, "protected"))
    home["protected"] = until;
  // Fields without a merge step above, such as "points" and "basevalue", are dropped here, and the
  // main yard's values stand.
  for (const char* key : kPlayerFields) record.erase(key);
  writeYard(store, YardRoot::Base, userId, 0, home);
  return true;
}

void foldAllYardBalances(Store& store) {
  for (const char* prefix : {"yard/", "ashdeep/"})
    for (const std::string& key : store.keysWithPrefix(prefix)) {
      // yard/<user>/<base>, not a yard's "last save" beside it.
      const std::string rest = key.substr(std::string(prefix).size());
      const std::size_t slash = rest.find('/');
      // "yard/7/12" leaves "7/12" and passes; "yard/7/12/lastsave" leaves a second slash and is
      // skipped.
      if (slash == std::string::npos || rest.find('/', slash + 1) != std::string::npos) continue;
      const std::int64_t user = std::atoll(rest.substr(0, slash).c_str());
      const std::int64_t base = std::atoll(rest.substr(slash + 1).c_str());
      const YardRoot root = std::string(prefix) == "yard/" ? YardRoot::Base : YardRoot::Ashdeep;
      // A user part that is not a number reads as 0 and is skipped. The main yard is skipped
      // because folding it into itself would add its credits twice and then strip its fields. A
      // user the store does not find would otherwise get a main yard written.
      if (user <= 0 || holdsPlayerFields(root, base) || !store.byId(user)) continue;
      Json record = readYard(store, root, user, base);
      if (foldYardBalances(store, user, record)) writeYard(store, root, user, base, record);
    }
}

// The flags the devserver was started with, over the yard's own: whole numbers as numbers.
void applyServerFlags(Json& reply, const std::map<std::string, std::string>& flags) {
  // Leaves before the reply is touched, since indexing "flags" below would create the field.
  if (flags.empty()) return;
  if (!reply["flags"].is_object()) reply["flags"] = Json::object();
  for (const auto& [name, text] : flags) {
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    // The number has to use up the whole text: "12" becomes 12, while "12a" stays text. The empty
    // text needs its own test, because strtol stops at its end at once and would pass it as 0.
    if (!text.empty() && *end == '\0')
      reply["flags"][name] = number;
    else
      reply["flags"][name] = text;
  }
}

}  // namespace qf::dev
