// "saveupdate" under the base root: the posted record is kept in the yard it falls due in
// (the one the caller loaded last) and handed back with that yard's later records, and again
// on the yard's next load, as the game server does. A sign's two records are a visitor's
// only: its text ("BT") goes to the visited yard for a thread the visitor started with the
// owner, and its price ("BE", sent with base id 0) to the visitor's own main yard, at the
// catalogue's price and not at the one the record names. A visitor places nothing but signs,
// and a sign placed ("BP") joins the visited yard's stored buildings at once, since the
// owner's own yard takes no placement record. Every post needs a login token; a player writes
// its own yards, and another's only with help and signs, during a visit (a "view" or "help"
// load) the server opened for it.
#include <cmath>
#include <stdexcept>
#include <string>

#include "developed_yard.hpp"
#include "mail_threads.hpp"
#include "platform/core/value.hpp"
#include "routes.hpp"
#include "yard_records.hpp"

namespace qf::dev {

namespace {

constexpr int kSign = 52;

std::int64_t wholeOr(const std::string& text, std::int64_t fallback) {
  try {
    std::size_t used = 0;
    const std::int64_t n = std::stoll(text, &used);
    return used == text.size() ? n : fallback;
  } catch (const std::exception&) {
    return fallback;
  }
}

std::string codeOf(const Json& record) {
  return record.is_array() && record.size() > 1 && record[1].is_string() ? record[1].get<std::string>() : "";
}

bool sameNumber(const Json& v, double expected) {
  return v.is_number() && v.get<double>() == expected;
}

// Positions 3 to 7 of "BE" as the sign's first cost row has them (r5 0 when the row has none).
bool atCataloguePrice(const std::string& assetsDir, const Json& record) {
  const auto records = mainRecords(assetsDir);
  const auto it = records.find(kSign);
  if (it == records.end() || !it->second.contains("costs") || !it->second["costs"].is_array() ||
      it->second["costs"].empty() || record.size() != 8)
    return false;
  const Json& row = it->second["costs"][0];
  const char* keys[] = {"r1", "r2", "r3", "r4", "r5"};
  for (std::size_t n = 0; n < 5; ++n) {
    const double price = row.contains(keys[n]) ? qf::value::toNumber(row[keys[n]]) : 0;
    if (std::isnan(price) || !sameNumber(record[3 + n], price)) return false;
  }
  return true;
}

bool isSignType(const std::string& assetsDir, const Json& type) {
  if (!type.is_number_integer()) return false;
  const auto records = mainRecords(assetsDir);
  const auto it = records.find(type.get<int>());
  return it != records.end() && it->second.value("type", "") == "taunt";
}

// Who put up each sign a visitor placed: only its placer may write its text.
std::string placerKey(const YardId& yard, std::int64_t buildingId) {
  return "signplacer:" + std::to_string(yard.user) + ":" + std::to_string(yard.base) + ":" + std::to_string(buildingId);
}

// The building a "BT" names must be a sign of the visited yard that the caller put up (as this
// server saw it placed, or as the owner's save keeps its sender); else any visitor could
// rewrite another's sign.
bool ownSign(Call& c, const YardId& yard, const Json& id, std::int64_t self) {
  if (!id.is_number_integer()) return false;
  if (c.ctx.store.value(placerKey(yard, id.get<std::int64_t>())) == std::to_string(self)) return true;
  const Json stored = readYard(c.ctx.store, YardRoot::Base, yard.user, yard.base);
  if (!stored.contains("buildingdata") || !stored["buildingdata"].is_object()) return false;
  for (const auto& [key, b] : stored["buildingdata"].items())
    if (b.is_object() && b.value("id", Json(0)) == id)
      return isSignType(c.ctx.options.assetsDir, b.value("t", Json(0))) && b.value("sid", Json(0)) == Json(self);
  return false;
}

// "BT" names the sign's building, its thread (0 for a sign sent without one), its text and
// its sender, who must be the caller; a thread must be one the caller started with the owner.
bool signTextAllowed(Store& store, const Json& record, std::int64_t self, std::int64_t owner) {
  if (record.size() != 8 || !record[3].is_number_integer() || !record[5].is_number_integer()) return false;
  if (record[5].get<std::int64_t>() != self) return false;
  const std::int64_t thread = record[3].get<std::int64_t>();
  if (thread == 0) return true;
  const Json t = mailThread(store, thread);
  return t.is_object() && t.value("userid", Json(0)) == Json(self) && t.value("targetid", Json(0)) == Json(owner);
}


// "BP" of a visitor: a sign with an id the visited yard does not use yet.
bool foldSignPlacement(Call& c, const YardId& yard, const Json& record) {
  if (record.size() != 4 || !isSignType(c.ctx.options.assetsDir, record[2]) || !record[3].is_object()) return false;
  const Json& fields = record[3];
  if (!fields.contains("id") || !fields["id"].is_number_integer() || fields["id"].get<std::int64_t>() <= 0) return false;
  Json stored = readYard(c.ctx.store, YardRoot::Base, yard.user, yard.base);
  Json& buildings = stored["buildingdata"];
  if (!buildings.is_object()) buildings = Json::object();
  const std::string id = std::to_string(fields["id"].get<std::int64_t>());
  if (buildings.contains(id)) return false;
  for (const auto& [key, b] : buildings.items())
    if (b.is_object() && b.value("id", Json(0)) == fields["id"]) return false;
  Json kept = fields;
  kept["t"] = record[2];
  buildings[id] = kept;
  writeYard(c.ctx.store, YardRoot::Base, yard.user, yard.base, stored);
  c.ctx.store.putValue(placerKey(yard, fields["id"].get<std::int64_t>()), std::to_string(c.player->id));
  return true;
}

// The records only the server writes (rewards, roster and champion changes, storage): no
// client sends them, into any yard.
bool serverOnlyCode(const std::string& code) {
  return code == "BS" || code == "BMU" || code == "CMR" || code == "RA" || code == "RR" || code == "RV";
}

// What a visitor may leave in the yard it visits: help ("BH" in its own name, "DBU") during a
// help visit, and signs ("BP" of a sign, its text "BT", its price "BE") during any visit.
bool visitorMayLeave(const std::string& code, const Json& record, const std::string& mode, std::int64_t self) {
  const bool help = mode == "help";
  // The helper's id is the caller's own, as a number or as its digits.
  if (code == "BH")
    return help && record.size() == 4 &&
           (record[3].is_number_integer() ? record[3].get<std::int64_t>() == self
                                          : record[3].is_string() && record[3].get<std::string>() == std::to_string(self));
  if (code == "DBU") return help;
  return (help || mode == "view") && (code == "BP" || code == "BT" || code == "BE");
}

Reply saveUpdate(Call& c) {
  auto& store = c.ctx.store;
  if (!c.player) return Reply::error("Not logged in.");
  const std::int64_t self = c.player->id;
  const std::int64_t base = wholeOr(c.field("baseid"), 0);
  // A main yard's id is 0 for every owner: the record belongs to the yard the caller has open.
  const YardId loaded = loadedYard(store, self).value_or(YardId{self, 0});
  const bool visiting = loaded.user != self;
  // A visitor writes only into the yard it visits, never into another of that owner's.
  const YardId yard{loaded.user, visiting || base == 0 ? loaded.base : base};
  const std::string data = c.has("data") ? c.field("data") : "";

  Json records;
  try {
    records = qf::json::decode(data);
  } catch (const qf::json::DecodeError&) {
  }
  bool spend = false, signText = false, placed = false;
  const std::string mode = visiting ? loadedYardMode(store, self) : "";
  if (records.is_array())
    for (const Json& r : records) {
      const std::string code = codeOf(r);
      if (serverOnlyCode(code)) return Reply::error("Invalid update");
      if (visiting && !visitorMayLeave(code, r, mode, self))
        return Reply::error("Visitors leave only help and signs");
      spend = spend || code == "BE";
      signText = signText || code == "BT";
      placed = placed || code == "BP";
    }
  if (placed && visiting) {
    if (records.size() != 1 || !foldSignPlacement(c, yard, records[0])) return Reply::error("Invalid placement");
    const Json later = updatesAfter(store, yard.user, yard.base, wholeOr(c.field("lastupdate"), 0));
    return Reply::json(Json{{"error", 0}, {"updates", later}});
  }
  if (spend || signText) {
    if (!visiting) return Reply::error("Signs are left in other players' yards");
    // One post, one yard: a price is never sent along with records for the visited yard.
    if (spend && (base != 0 || signText || records.size() != 1 || !atCataloguePrice(c.ctx.options.assetsDir, records[0])))
      return Reply::error("Invalid sign price");
    if (signText)
      for (const Json& r : records)
        if (codeOf(r) == "BT" && (!signTextAllowed(store, r, self, loaded.user) || !ownSign(c, yard, r[2], self)))
          return Reply::error("Invalid sign");
  }

  const Json entry{{"fbid", std::to_string(self)}, {"name", c.player->name}, {"data", data}};
  if (spend) {
    // Due in the visitor's home; the visited yard's own records are not this reply's.
    addUpdate(store, self, 0, entry);
    return Reply::json(Json{{"error", 0}, {"updates", Json::array()}});
  }
  addUpdate(store, yard.user, yard.base, entry);
  const Json later = updatesAfter(store, yard.user, yard.base, wholeOr(c.field("lastupdate"), 0));
  return Reply::json(Json{{"error", 0}, {"updates", later}});
}

}  // namespace

void addUpdateRoutes(Router& r) { r.root("base/saveupdate", saveUpdate); }

void addUpdateControl(Router& r) {
  // id (or token): the owner; helper: the friend's player id; building: the building's id in
  // the owner's main yard; time (default now). Stores the friend's help as the friend's own
  // "saveupdate" from a visit would: one entry with the friend's id and name, due at the time.
  r.control("help", [](Call& c) {
    const Player owner = existingPlayer(c);
    const Player helper = existingPlayer(c, "helper");
    const std::int64_t building = wholeOr(c.field("building"), -1);
    if (building < 0) throw std::invalid_argument("building is not a building id");
    const std::int64_t time = c.has("time") ? wholeOr(c.field("time"), -1) : c.ctx.now();
    if (time < 0) throw std::invalid_argument("time is not a whole number");
    const Json records = Json::array({Json::array({time, "BH", building, helper.id})});
    addUpdate(c.ctx.store, owner.id, 0,
              Json{{"fbid", std::to_string(helper.id)}, {"name", helper.name}, {"data", qf::json::encode(records)}});
    return Reply::json(Json{{"error", 0}});
  });
}

}  // namespace qf::dev
