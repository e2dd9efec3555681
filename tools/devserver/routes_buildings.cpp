// Requests that the buildings send: the notification settings of "player/updateemail",
// kept per player ("settings/<userid>") as the JSON text of the whole settings object; test
// control reads them back.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "routes.hpp"

namespace qf::dev {

namespace {

std::string settingsKey(std::int64_t id) { return "settings/" + std::to_string(id); }

Reply updateEmail(Call& c) {
  if (!c.player) return Reply::error("Not logged in.");
  Json settings;
  try {
    settings = qf::json::decode(c.field("settings"));
  } catch (const qf::json::DecodeError&) {
    return Reply::error("Invalid settings.");
  }
  if (!settings.is_object()) return Reply::error("Invalid settings.");
  if (settings.contains("o1") && !settings["o1"].is_object()) return Reply::error("Invalid settings.");
  c.ctx.store.putValue(settingsKey(c.player->id), qf::json::encode(settings));
  return Reply::json(Json{{"error", 0}});
}

}  // namespace

Json storedSettings(Store& store, std::int64_t playerId) {
  const auto stored = store.value(settingsKey(playerId));
  if (!stored) return nullptr;
  try {
    return qf::json::decode(*stored);
  } catch (const qf::json::DecodeError&) {
    return nullptr;
  }
}

void addBuildingRoutes(Router& r) { r.api("player/updateemail", updateEmail); }

void addBuildingControl(Router& r) {
  // id: the settings object last stored for the player, or null.
  r.control("settings", [](Call& c) {
    const std::string id = c.field("id");
    std::size_t used = 0;
    const std::int64_t player = std::stoll(id, &used);
    if (used != id.size()) throw std::invalid_argument("id is not a whole number");
    return Reply::json(Json{{"error", 0}, {"settings", storedSettings(c.ctx.store, player)}});
  });
}

}  // namespace qf::dev
