// The yard planner's template slots under the API root's "qf/yardplanner/": each player's
// slots are one record ("yardplanner/<userid>", an object keyed by slot index, each entry
// {slotid, name, data}). A player has 2 slots, or 10 while its main yard holds the
// extra-slots reward; a save names a slot below that count and sends a bounded name and a
// template object of whole-number nodes, else the reply is an error text.
#include <cstdint>
#include <string>

#include "routes.hpp"
#include "yard_records.hpp"

namespace qf::dev {

namespace {

constexpr std::int64_t kDefaultSlots = 2;
constexpr std::int64_t kExtraSlots = 10;
constexpr std::size_t kLongestName = 100;
constexpr std::size_t kLargestData = 256 * 1024;
constexpr const char* kExtraSlotsReward = "yardPlannerExtraSlots";

std::string slotsKey(std::int64_t id) { return "yardplanner/" + std::to_string(id); }

Json storedSlots(Store& store, std::int64_t player) {
  Json slots = decodedOr(store.value(slotsKey(player)), Json::object());
  return slots.is_object() ? slots : Json::object();
}

// Whether the rewards of the player's main yard hold the extra-slots reward (by its id, as a
// member name or as a record's "id").
bool holdsExtraSlots(const Json& rewards) {
  if (rewards.is_object() && rewards.contains(kExtraSlotsReward)) return true;
  if (!rewards.is_object() && !rewards.is_array()) return false;
  for (const Json& r : rewards)
    if (r.is_object() && r.value("id", std::string()) == kExtraSlotsReward) return true;
  return false;
}

std::int64_t slotCount(Store& store, std::int64_t player) {
  const Json yard = readYard(store, YardRoot::Base, player, 0);
  return yard.contains("rewards") && holdsExtraSlots(yard["rewards"]) ? kExtraSlots : kDefaultSlots;
}

// A slot index sent as decimal text below the player's count, or none.
std::optional<std::int64_t> slotOf(const Call& c) {
  const std::string text = c.field("slotid");
  if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const std::int64_t slot = std::stoll(text);
  if (slot >= slotCount(c.ctx.store, c.player->id)) return std::nullopt;
  return slot;
}

bool wholeNumber(const Json& v) { return v.is_number_integer() || (v.is_number_float() && v.get<double>() == static_cast<double>(static_cast<std::int64_t>(v.get<double>()))); }

// A template: an object whose members are nodes {x, y, id, type} of whole numbers.
bool wellFormedTemplate(const Json& t) {
  if (!t.is_object()) return false;
  for (const auto& [name, node] : t.items()) {
    if (!node.is_object() || node.size() != 4) return false;
    for (const char* key : {"x", "y", "id", "type"})
      if (!node.contains(key) || !wholeNumber(node[key])) return false;
    if (node["id"].get<double>() < 0 || node["type"].get<double>() <= 0) return false;
  }
  return true;
}

// The player's slot records, with error 0.
Json slotsReply(Store& store, std::int64_t player) {
  Json reply{{"error", 0}};
  const std::int64_t count = slotCount(store, player);
  const Json slots = storedSlots(store, player);
  for (const auto& [slot, record] : slots.items())
    if (std::stoll(slot) < count) reply[slot] = record;
  return reply;
}

Reply getTemplates(Call& c) {
  if (!c.player) return Reply::error("Not logged in.");
  return Reply::json(slotsReply(c.ctx.store, c.player->id));
}

Reply saveTemplate(Call& c) {
  if (!c.player) return Reply::error("Not logged in.");
  const std::optional<std::int64_t> slot = slotOf(c);
  if (!slot) return Reply::error("No such template slot.");
  const std::string name = c.field("name"), data = c.field("data");
  if (name.size() > kLongestName) return Reply::error("The template name is too long.");
  if (data.size() > kLargestData) return Reply::error("The template is too large.");
  if (!wellFormedTemplate(decodedOr(data, Json()))) return Reply::error("Invalid template.");
  Json slots = storedSlots(c.ctx.store, c.player->id);
  // Kept as the server's own text of the template, so replies carry no sender's formatting.
  slots[std::to_string(*slot)] = Json{{"slotid", std::to_string(*slot)}, {"name", name}, {"data", qf::json::encode(qf::json::decode(data))}};
  c.ctx.store.putValue(slotsKey(c.player->id), qf::json::encode(slots));
  return Reply::json(slotsReply(c.ctx.store, c.player->id));
}

Reply deleteTemplate(Call& c) {
  if (!c.player) return Reply::error("Not logged in.");
  const std::optional<std::int64_t> slot = slotOf(c);
  if (!slot) return Reply::error("No such template slot.");
  Json slots = storedSlots(c.ctx.store, c.player->id);
  slots.erase(std::to_string(*slot));
  c.ctx.store.putValue(slotsKey(c.player->id), qf::json::encode(slots));
  return Reply::json(Json{{"error", 0}});
}

}  // namespace

void addYardPlannerRoutes(Router& r) {
  r.api("qf/yardplanner/gettemplates", getTemplates);
  r.api("qf/yardplanner/savetemplate", saveTemplate);
  r.api("qf/yardplanner/deletetemplate", deleteTemplate);
}

void addYardPlannerControl(Router& r) {
  // id: grants the player's main yard the extra-slots reward (its rewards record holds it).
  r.control("yardplannerslots", [](Call& c) {
    const std::int64_t id = std::stoll(c.field("id"));
    Json yard = readYard(c.ctx.store, YardRoot::Base, id, 0);
    if (!yard.contains("rewards") || !yard["rewards"].is_object()) yard["rewards"] = Json::object();
    yard["rewards"][kExtraSlotsReward] = Json{{"id", kExtraSlotsReward}};
    writeYard(c.ctx.store, YardRoot::Base, id, 0, yard);
    return Reply::json(Json{{"error", 0}});
  });
}

}  // namespace qf::dev
