// The test-control surface: tests set the scene and read what arrived. Enabled only by
// --test-control; answers loopback peers only.
#include <algorithm>
#include <stdexcept>

#include "achievements.hpp"
#include "attacks.hpp"
#include "developed_yard.hpp"
#include "quest_rewards.hpp"
#include "routes.hpp"
#include "siege_prices.hpp"
#include "store_items.hpp"
#include "yard_records.hpp"

namespace qf::dev {

namespace {

std::int64_t wholeNumber(const Call& c, const std::string& name) {
  std::string v = c.field(name);
  std::size_t used = 0;
  std::int64_t n = std::stoll(v, &used);
  if (used != v.size()) throw std::invalid_argument(name + " is not a whole number");
  return n;
}

}  // namespace

Player existingPlayer(Call& c, const std::string& idField) {
  auto p = c.has("token") ? c.ctx.store.byToken(c.field("token")) : c.ctx.store.byId(wholeNumber(c, idField));
  if (!p) throw std::invalid_argument("no such player");
  return *p;
}

namespace {

struct NamedYard {
  YardRoot root;
  std::int64_t user, base;
};
// The yard a call names: userid (or token), baseid (default 0), root=ashdeep for the realm's.
// Any user id may hold a yard (neighbours without an account among them).
NamedYard namedYard(Call& c) {
  return {c.field("root") == "ashdeep" ? YardRoot::Ashdeep : YardRoot::Base,
          c.has("token") ? existingPlayer(c).id : wholeNumber(c, "userid"),
          c.has("baseid") ? wholeNumber(c, "baseid") : 0};
}

bool flag(const Call& c, const std::string& name) {
  std::string v = c.field(name);
  return v == "1" || v == "true";
}

// A stored yard record's building list, made when it has none.
Json& buildingsOf(Json& record) {
  if (!record.contains("buildingdata") || !record["buildingdata"].is_object()) record["buildingdata"] = Json::object();
  return record["buildingdata"];
}

// The highest building id in a building list (0 for none); a new building takes the next.
std::int64_t highestBuildingId(const Json& buildings) {
  std::int64_t id = 0;
  for (const auto& [key, b] : buildings.items())
    if (b.is_object() && b.contains("id") && b["id"].is_number()) id = std::max(id, b["id"].get<std::int64_t>());
  return id;
}

// The id of the yard's first building of a type, or 0.
std::int64_t buildingIdOfType(const Json& buildings, int type) {
  for (const auto& [key, b] : buildings.items())
    if (b.is_object() && b.value("t", Json(0)) == Json(type) && b.contains("id") && b["id"].is_number())
      return b["id"].get<std::int64_t>();
  return 0;
}

}  // namespace

void addTestControl(Router& r) {
  // time=<seconds since the epoch> fixes the clock the replies report; time=real frees it.
  // offset=<seconds> moves the real clock on by that much (0 takes it back), and stays so
  // over restarts of the server on the same data folder.
  r.control("clock", [](Call& c) {
    if (c.has("offset")) {
      c.ctx.setClockOffset(wholeNumber(c, "offset"));
    } else if (c.field("time") == "real") {
      c.ctx.setClock(std::nullopt);
    } else {
      c.ctx.setClock(wholeNumber(c, "time"));
    }
    return Reply::json(Json{{"error", 0}, {"time", c.ctx.now()}});
  });
  // name, and optionally email and password.
  r.control("newplayer", [](Call& c) {
    if (c.field("name").empty()) throw std::invalid_argument("name missing");
    auto p = createPlayer(c.ctx, c.field("name"), c.field("email"), c.field("password"));
    if (!p) throw std::invalid_argument("email taken");
    return Reply::json(Json{{"error", 0}, {"id", p->player.id}, {"token", p->token}});
  });
  // userid: a further login token of that player (the neighbours have no other).
  r.control("token", [](Call& c) {
    const Player p = existingPlayer(c, "userid");
    return Reply::json(Json{{"error", 0}, {"token", c.ctx.store.issueToken(p.id)}});
  });
  // id (or token), and any of friendcount, tutorialstage, last_name, pic (the portrait's
  // address), protectedfor (seconds), fan,
  // bookmarked, giftsentcount, installsgenerated.
  r.control("player", [](Call& c) {
    Player p = existingPlayer(c);
    if (c.has("friendcount")) c.ctx.store.setFriendCount(p.id, wholeNumber(c, "friendcount"));
    if (c.has("tutorialstage")) c.ctx.store.setTutorialStage(p.id, wholeNumber(c, "tutorialstage"));
    if (c.has("last_name")) c.ctx.store.setLastName(p.id, c.field("last_name"));
    if (c.has("pic")) c.ctx.store.setPic(p.id, c.field("pic"));
    // What the yard replies report of the player's fan page, bookmark, gifts and invitations.
    for (const char* name : {"fan", "bookmarked", "giftsentcount", "installsgenerated"})
      if (c.has(name)) setSocialCount(c.ctx, p.id, name, wholeNumber(c, name));
    // Damage protection of the main yard for that many seconds from now.
    if (c.has("protectedfor")) {
      Json record = readYard(c.ctx.store, YardRoot::Base, p.id, 0);
      record["protected"] = c.ctx.now() + wholeNumber(c, "protectedfor");
      writeYard(c.ctx.store, YardRoot::Base, p.id, 0, record);
    }
    return Reply::json(Json{{"error", 0}});
  });
  // userid (or token): the achievements credited to the player, and with stat=<name> that
  // stat as the stored yards show it.
  r.control("achievements", [](Call& c) {
    const Player p = existingPlayer(c, "userid");
    Json reply{{"error", 0}, {"achievements", c.ctx.store.achievements(p.id)}};
    if (c.has("stat")) reply["stat"] = storedAchievementStat(c.ctx, p.id, c.field("stat"));
    return Reply::json(reply);
  });
  // userid (or token), baseid (default 0), record: the yard record's JSON, kept as given;
  // root=ashdeep stores the player's Ashdeep yard instead. The yard starts a new save and
  // update history.
  // developed=1 with seed and townhall (1 to 10), and generation=3 for the third map
  // generation's roster, stores the devserver's developed yard instead of a record
  // (credits sets its Radud; underhall, the realm's town hall level, adds the realm's towers).
  r.control("yard", [](Call& c) {
    const auto [root, user, base] = namedYard(c);
    if (flag(c, "developed")) {
      DevelopedYard spec{static_cast<std::uint64_t>(wholeNumber(c, "seed")),
                         static_cast<int>(wholeNumber(c, "townhall")),
                         c.has("generation") && wholeNumber(c, "generation") == 3};
      // underhall: the realm's town hall level, letting the realm's towers stand.
      if (c.has("underhall")) spec.underhall = static_cast<int>(std::clamp<std::int64_t>(wholeNumber(c, "underhall"), 0, 10));
      // maproom: a map room stands in the yard, as in a player's moved to the world map.
      spec.mapRoom = flag(c, "maproom");
      spec.store = true;  // the player's own yard, as scripts/play makes it
      // tutorialstage below a lesson leaves out the buildings that lesson teaches.
      if (c.has("tutorialstage")) spec.tutorialStage = static_cast<int>(wholeNumber(c, "tutorialstage"));
      Json developed = developedYard(c.ctx.options.assetsDir, spec, c.ctx.now());
      // credits: the yard's Radud balance (none by default).
      if (c.has("credits")) developed["credits"] = wholeNumber(c, "credits");
      // tutorialstage: the stage the yard's loads report (the tutorial finished by default).
      if (c.has("tutorialstage")) developed["tutorialstage"] = wholeNumber(c, "tutorialstage");
      writeYard(c.ctx.store, root, user, base, developed);
    } else {
      qf::json::decode(c.field("record"));  // refuse what is not JSON
      c.ctx.store.putValue(yardKey(root, user, base), c.field("record"));
    }
    startNewHistory(c.ctx.store, root, user, base);
    return Reply::json(Json{{"error", 0}});
  });
  // userid (or token), baseid (default 0), root=ashdeep, champion: the champion records of the
  // stored yard (or of a new one) as the text the load hands out, kept as given: malformed text
  // too, as a yard stored by an older client may hold it. The rest of the yard stays.
  r.control("champions", [](Call& c) {
    const auto [root, user, base] = namedYard(c);
    if (!c.has("champion")) throw std::invalid_argument("champion missing");
    Json record = readYard(c.ctx.store, root, user, base);
    record["champion"] = c.field("champion");
    writeYard(c.ctx.store, root, user, base, record);
    return Reply::json(Json{{"error", 0}});
  });
  // userid (or token: the player's login token), X, Y: places a trojan horse, the wild
  // monsters' gift (building type 27), in the player's stored main yard at that yard point,
  // as the raid planner does in the live game; answers the horse's building id.
  r.control("horse", [](Call& c) {
    const Player p = existingPlayer(c, "userid");
    const std::int64_t x = wholeNumber(c, "X"), y = wholeNumber(c, "Y");
    Json record = readYard(c.ctx.store, YardRoot::Base, p.id, 0);
    Json& buildings = buildingsOf(record);
    std::int64_t id = highestBuildingId(buildings);
    ++id;
    buildings[std::to_string(id)] = Json{{"id", id}, {"t", 27}, {"X", x}, {"Y", y}};
    writeYard(c.ctx.store, YardRoot::Base, p.id, 0, record);
    return Reply::json(Json{{"error", 0}, {"id", id}});
  });
  // userid (or token), level (0 to 5), optionally lasttime (whole seconds since 1970; default
  // the server's now): the stage of the portal's emergence in the player's stored main yard,
  // its stats "lastLevel" and "lastTime", as the emergence stores them after a rise. The client
  // creates the portal at that stage at every load. townhall (1 to 10) raises the yard's town
  // hall to at least that level. upgradeshown 1 marks the town-hall upgrade announcement as
  // already seen (stat "ashdeepUpgradeShown").
  r.control("portal", [](Call& c) {
    const Player p = existingPlayer(c, "userid");
    const std::int64_t level = wholeNumber(c, "level");
    if (level < 0 || level > 5) throw std::invalid_argument("level is 0 to 5");
    const std::int64_t lastTime = c.has("lasttime") ? wholeNumber(c, "lasttime") : c.ctx.now();
    Json record = readYard(c.ctx.store, YardRoot::Base, p.id, 0);
    setEmergenceStage(record, level, lastTime);
    if (c.has("townhall")) {
      const std::int64_t hall = wholeNumber(c, "townhall");
      if (hall < 1 || hall > 10) throw std::invalid_argument("townhall is 1 to 10");
      bool found = false;
      for (auto& [key, b] : buildingsOf(record).items()) {
        if (!b.is_object() || b.value("t", Json(0)) != Json(14)) continue;
        found = true;
        if (!b.contains("l") || !b["l"].is_number_integer() || b["l"].get<std::int64_t>() < hall) b["l"] = hall;
      }
      if (!found) throw std::invalid_argument("the yard has no town hall");
    }
    if (c.has("upgradeshown") && wholeNumber(c, "upgradeshown") != 0) record["stats"]["other"]["ashdeepUpgradeShown"] = 1;
    writeYard(c.ctx.store, YardRoot::Base, p.id, 0, record);
    return Reply::json(Json{{"error", 0}});
  });
  // userid (or token), optionally lablevel (default 1): adds a built siege lab (type 134)
  // and siege factory (type 133) with no jobs, where it has none, to the player's stored main yard, as the
  // Ashdeep descent gives them in the live game; answers their building ids. With weapon
  // (a siege weapon id) the factory has finished one of it at level 1: the yard's "siege"
  // stock holds it ready for an attack.
  r.control("siegeyard", [](Call& c) {
    const Player p = existingPlayer(c, "userid");
    const std::int64_t labLevel = c.has("lablevel") ? wholeNumber(c, "lablevel") : 1;
    if (labLevel < 1 || labLevel > 10) throw std::invalid_argument("lablevel is 1 to 10");
    const std::string weapon = c.has("weapon") ? c.field("weapon") : std::string();
    if (!weapon.empty() && !siegeWeaponTables(c.ctx.options.assetsDir).contains(weapon))
      throw std::invalid_argument("weapon names no siege weapon");
    Json record = readYard(c.ctx.store, YardRoot::Base, p.id, 0);
    Json& buildings = buildingsOf(record);
    // A yard that has them already keeps its own (the local play scene asks again on every run).
    std::int64_t lab = buildingIdOfType(buildings, 134), factory = buildingIdOfType(buildings, 133);
    if (lab == 0) {
      lab = highestBuildingId(buildings) + 1;
      buildings[std::to_string(lab)] =
          Json{{"id", lab}, {"t", 134}, {"X", 300}, {"Y", 300}, {"l", labLevel}, {"unlockingWeapons2", Json::object()}};
    }
    if (factory == 0) {
      factory = highestBuildingId(buildings) + 1;
      buildings[std::to_string(factory)] =
          Json{{"id", factory}, {"t", 133}, {"X", 450}, {"Y", 300}, {"unlockingWeapons2", Json::object()}};
    }
    if (!weapon.empty()) {
      if (!record.contains("siege") || !record["siege"].is_object()) record["siege"] = Json::object();
      record["siege"][weapon] = Json{{"level", 1}, {"quantity", 1}};
    }
    writeYard(c.ctx.store, YardRoot::Base, p.id, 0, record);
    return Reply::json(Json{{"error", 0}, {"lab", lab}, {"factory", factory}});
  });
  // userid (or token), baseid (above 0), core=stronghold|outpost, optionally level (default
  // 1) and relationship (the visitor's, default 1, enemy): stores a third-generation map cell's
  // yard around its core building, the stronghold's guard tower (type 138) or the defended
  // outpost's defender (type 140), with a ring of towers; answers the core's building id.
  r.control("thirdgencore", [](Call& c) {
    const Player p = existingPlayer(c, "userid");
    const std::int64_t base = wholeNumber(c, "baseid");
    if (base <= 0) throw std::invalid_argument("baseid names a cell yard, above 0");
    const std::string core = c.field("core");
    if (core != "stronghold" && core != "outpost") throw std::invalid_argument("core is stronghold or outpost");
    const int most = core == "stronghold" ? 3 : 5;
    const std::int64_t level = c.has("level") ? wholeNumber(c, "level") : 1;
    if (level < 1 || level > most) throw std::invalid_argument("level is 1 to " + std::to_string(most));
    const std::int64_t relationship = c.has("relationship") ? wholeNumber(c, "relationship") : 1;
    // The core is not record "0": the client reads that one as an outpost's own core (112).
    Json buildings = Json::object();
    buildings["1"] = Json{{"id", 1}, {"t", core == "stronghold" ? 138 : 140}, {"X", -65}, {"Y", -65}, {"l", level}};
    // Its defences: a cannon and a sniper on each side.
    const int ring[][2] = {{-250, -35}, {180, -35}, {-35, -250}, {-35, 180}};
    std::int64_t id = 2;
    for (const auto& at : ring)
      for (int type : {20, 21}) {
        buildings[std::to_string(id)] = Json{{"id", id}, {"t", type}, {"X", at[0] + (type == 21 ? 80 : 0)}, {"Y", at[1]}};
        ++id;
      }
    Json record{{"buildingdata", buildings}, {"relationship", relationship}, {"basename", core}};
    writeYard(c.ctx.store, YardRoot::Base, p.id, base, record);
    startNewHistory(c.ctx.store, YardRoot::Base, p.id, base);
    return Reply::json(Json{{"error", 0}, {"id", 1}});
  });
  // userid (or token), townhall (1 to 10), seed: three neighbours with developed yards, their
  // town halls one below, at and one above; answers their ids.
  r.control("neighbours", [](Call& c) {
    const Player p = existingPlayer(c, "userid");
    const std::int64_t townHall = wholeNumber(c, "townhall");
    if (townHall < 1 || townHall > 10) throw std::invalid_argument("townhall is 1 to 10");
    Json ids = Json::array();
    for (std::int64_t id : makeNeighbours(c.ctx, p.id, static_cast<int>(townHall),
                                          static_cast<std::uint64_t>(wholeNumber(c, "seed"))))
      ids.push_back(id);
    return Reply::json(Json{{"error", 0}, {"ids", ids}});
  });
  // form=plain|api (the base root's two forms), on=1|0: "load" there answers
  // "Incorrect map version".
  r.control("mapversion", [](Call& c) {
    const std::string form = c.field("form");
    if (form != "plain" && form != "api") throw std::invalid_argument("form is plain or api");
    c.ctx.store.putValue(mapVersionFaultKey(form), flag(c, "on") ? "1" : "0");
    return Reply::json(Json{{"error", 0}});
  });
  // path (a route key such as "player/getinfo", or "*" for every route without one of its
  // own), then any of status, latency (ms), garbage=1, drop=1, count (how many requests;
  // default all), location (with a 3xx status: where the reply redirects), body (a JSON
  // reply given instead of the route's), throttle (bytes of the body sent at a time) with
  // interval (ms between them).
  r.control("inject", [](Call& c) {
    if (c.field("path").empty()) throw std::invalid_argument("path missing");
    Injection i;
    if (c.has("status")) i.status = static_cast<int>(wholeNumber(c, "status"));
    if (c.has("latency")) i.latencyMs = static_cast<int>(wholeNumber(c, "latency"));
    if (c.has("count")) i.remaining = static_cast<int>(wholeNumber(c, "count"));
    if (c.has("throttle")) i.throttleBytes = static_cast<int>(wholeNumber(c, "throttle"));
    if (c.has("interval")) i.throttleMs = static_cast<int>(wholeNumber(c, "interval"));
    if (i.throttleBytes < 0 || i.throttleMs < 0) throw std::invalid_argument("throttle and interval are not negative");
    i.garbage = flag(c, "garbage");
    i.drop = flag(c, "drop");
    i.location = c.field("location");
    i.body = c.field("body");
    if (!i.body.empty()) qf::json::decode(i.body);  // refuse what is not JSON
    std::string key = c.field("path");
    if (!key.empty() && key[0] == '/') key = key.substr(1);
    c.ctx.injections.set(key, i);
    return Reply::json(Json{{"error", 0}});
  });
  // The store: credit (id or token, amount) adds Radud to the main yard's balance;
  // storeitem (code, record) sets one item of the table (record null takes it back);
  // owned (id or token, code, record, root, baseid) sets the yard's owned record of a code,
  // and held=<count> its inventory count instead.
  r.control("credit", [](Call& c) {
    const Player p = existingPlayer(c);
    Json record = readYard(c.ctx.store, YardRoot::Base, p.id, 0);
    const std::int64_t credits = record.contains("credits") && record["credits"].is_number()
                                     ? qf::value::toInt64(record["credits"].get<double>())
                                     : 0;
    record["credits"] = credits + wholeNumber(c, "amount");
    writeYard(c.ctx.store, YardRoot::Base, p.id, 0, record);
    return Reply::json(Json{{"error", 0}, {"credits", record["credits"]}});
  });
  // The store's fault hook: the request that runs the n-th write from now dies there.
  r.control("storefault", [](Call& c) {
    c.ctx.store.failAtWrite(static_cast<int>(std::clamp<std::int64_t>(wholeNumber(c, "writes"), 0, 1000000)));
    return Reply::json(Json{{"error", 0}});
  });
  r.control("storeitem", [](Call& c) {
    if (c.field("code").empty()) throw std::invalid_argument("code missing");
    setStoreItem(c.ctx.store, c.field("code"), qf::json::decode(c.field("record")));
    return Reply::json(Json{{"error", 0}});
  });
  r.control("owned", [](Call& c) {
    const Player p = existingPlayer(c);
    const YardRoot root = c.field("root") == "ashdeep" ? YardRoot::Ashdeep : YardRoot::Base;
    const std::int64_t base = c.has("baseid") ? wholeNumber(c, "baseid") : 0;
    const std::string code = c.field("code");
    if (code.empty()) throw std::invalid_argument("code missing");
    Json record = readYard(c.ctx.store, root, p.id, base);
    const char* table = c.has("held") ? "inventory" : "storedata";
    if (!record.contains(table) || !record[table].is_object()) record[table] = Json::object();
    if (c.has("held")) {
      record[table][code] = wholeNumber(c, "held");
    } else {
      const Json owned = qf::json::decode(c.field("record"));
      if (owned.is_null()) {
        record[table].erase(code);
      } else {
        record[table][code] = owned;
      }
    }
    writeYard(c.ctx.store, root, p.id, base, record);
    return Reply::json(Json{{"error", 0}});
  });
  r.control("reset", [](Call& c) {
    c.ctx.injections.clear();
    return Reply::json(Json{{"error", 0}});
  });
  r.control("log", [](Call& c) {
    const std::string from = c.field("from");
    return Reply::json(c.ctx.log.entries(from.empty() ? 0 : std::stoull(from)));
  });
}

}  // namespace qf::dev
