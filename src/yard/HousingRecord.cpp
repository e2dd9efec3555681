/*
 * Lays the yard's stored monster record over a building's own record, in place. Type 16 takes its
 * queue from hcc; type 13 is looked up by id in hid, and the entry of h at the same index supplies
 * what is in production and what waits behind it. Both paths send their stacks through
 * boundedQueue, which drops malformed or oversized ones.
 */
#include "yard/HousingRecord.hpp"

#include <algorithm>

#include "platform/core/reader.hpp"
#include "player/Player.hpp"
#include "shell/LOGGER.hpp"

namespace qf {

namespace {

using Json = value::Json;

bool housingHas(const Json& object, const char* key) {
  return object.is_object() && object.contains(key) && !object[key].is_null();
}

// Hatchery production from the monsters record (hid, h, hstage, saved).
void fillHatchery(Json& record, const Json& monsters) {
  if (!housingHas(monsters, "hid") || !housingHas(monsters, "h")) return;
  const Json& hid = monsters["hid"];
  const Json& h = monsters["h"];
  if (!hid.is_array() || !h.is_array()) return;
  const double id = value::toNumber(record.value("id", Json(0)));
  // The two lists run in parallel, so the shorter one bounds the walk; a building whose id is not
  // found keeps its record as it was.
  const std::size_t n = std::min(hid.size(), h.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (value::toNumber(hid[i]) != id) continue;
    const Json& slot = h[i];
    const bool busy = slot.is_array() && !slot.empty();
    // For a slot [A, 40, [[B, 5]]] the record gets rIP A, rCP 40 and mq [[B, 5]]; an empty slot
    // gives "", 0 and an empty queue.
    record["rIP"] = busy ? slot[0] : Json("");
    record["rCP"] = busy && slot.size() > 1 ? slot[1] : Json(0);
    if (housingHas(monsters, "hstage") && monsters["hstage"].is_array() && monsters["hstage"].size() > i)
      record["rPS"] = monsters["hstage"][i];
    record["mq"] = slot.is_array() && slot.size() > 2 ? boundedQueue(slot[2]) : Json::array();
    record["saved"] = monsters.value("saved", Json(0));
    return;
  }
}

}  // namespace

Json boundedQueue(const Json& queue) {
  Json out = Json::array();
  if (!queue.is_array()) return out;
  for (const Json& stack : queue) {
    if (!stack.is_array() || stack.size() < 2) continue;
    const std::optional<std::int64_t> n = value::boundedCount(stack[1], Player::k_MAX_CREEPS_PER_TYPE);
    if (!n) {
      LOGGER::Log("err", "BASE.Build: a hatchery queue stack above " + std::to_string(Player::k_MAX_CREEPS_PER_TYPE) +
                             " skipped: " + value::toText(stack).substr(0, 40));
      continue;
    }
    out.push_back(Json::array({stack[0], *n}));
  }
  return out;
}

void overlayHousingRecord(Json& record, int type, const Json& monsters) {
  if (type == 16 && housingHas(monsters, "hcc")) record["mq"] = boundedQueue(monsters["hcc"]);
  if (type == 13) fillHatchery(record, monsters);
}

}  // namespace qf
