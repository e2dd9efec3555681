// The granted rewards and buffs: what a save may keep under "rewards", the player records'
// buffs in the load reply, and the test controls that grant them.
#include <stdexcept>
#include <string>

#include "routes.hpp"
#include "yard_records.hpp"

namespace qf::dev {

namespace {

std::string playerBuffsKey(std::int64_t playerId) { return "buffs/" + std::to_string(playerId); }

Json rewardControlJson(const Call& c, const std::string& name) {
  try {
    return qf::json::decode(c.field(name));
  } catch (const qf::json::DecodeError&) {
    throw std::invalid_argument(name + " is not JSON");
  }
}

}  // namespace

Json storedBuffs(Store& store, std::int64_t playerId) {
  const Json buffs = decodedOr(store.value(playerBuffsKey(playerId)), Json());
  return buffs.is_object() ? buffs : Json();
}

void addPlayerBuffs(Store& store, Json& reply, std::int64_t owner, std::int64_t self, bool attack) {
  const auto put = [&](const char* member, std::int64_t player) {
    const Json buffs = storedBuffs(store, player);
    if (buffs.is_null()) return;
    if (!reply.contains(member) || !reply[member].is_object()) reply[member] = Json::object();
    reply[member]["buffs"] = buffs;
  };
  if (attack && owner != self) {
    put("defendingplayer", owner);
    put("attackingplayer", self);
  } else {
    put("player", owner);
  }
}

void keepOwnRewards(Json& record, const Json& before, bool ownSurfaceYard) {
  if (ownSurfaceYard) return;
  if (before.is_object() && before.contains("rewards"))
    record["rewards"] = before["rewards"];
  else
    record.erase("rewards");
}

void addRewardControl(Router& r) {
  // id (or token), records: a JSON list of update records [time, "RA"|"RR"|"RV", reward id,
  // value?] that fall due in the player's main yard, handed out with its load, save and page
  // replies.
  r.control("updates", [](Call& c) {
    const Player p = existingPlayer(c);
    const Json records = rewardControlJson(c, "records");
    if (!records.is_array()) throw std::invalid_argument("records is not a list");
    for (const Json& record : records)
      if (!record.is_array() || record.size() < 3 || !record[0].is_number() || !record[1].is_string())
        throw std::invalid_argument("a record is [time, code, id, value?]");
    // One entry carries the call's records, as the game server sends a batch.
    addUpdate(c.ctx.store, p.id, 0, Json{{"fbid", "0"}, {"name", ""}, {"data", qf::json::encode(records)}});
    return Reply::json(Json{{"error", 0}});
  });
  // id (or token), map: the buff map {"<buff id>": amount} of the player's record in the
  // load replies ({} or null takes them away).
  r.control("buffs", [](Call& c) {
    const Player p = existingPlayer(c);
    const Json map = rewardControlJson(c, "map");
    if (!map.is_object() && !map.is_null()) throw std::invalid_argument("map is not an object");
    c.ctx.store.putValue(playerBuffsKey(p.id), qf::json::encode(map.empty() ? Json() : map));
    return Reply::json(Json{{"error", 0}});
  });
  // id (or token), powerups and attpowerups: the alliance power lists [{id, endtime}] of the
  // player's main yard and of its attackers, in its load and page replies.
  r.control("powerups", [](Call& c) {
    const Player p = existingPlayer(c);
    Json record = readYard(c.ctx.store, YardRoot::Base, p.id, 0);
    for (const char* key : {"powerups", "attpowerups"}) {
      if (!c.has(key)) continue;
      const Json list = rewardControlJson(c, key);
      if (!list.is_array()) throw std::invalid_argument(std::string(key) + " is not a list");
      record[key] = list;
    }
    writeYard(c.ctx.store, YardRoot::Base, p.id, 0, record);
    return Reply::json(Json{{"error", 0}});
  });
}

}  // namespace qf::dev
