// "saveupdate" under the base root: the posted record is kept as a numbered entry of the
// yard and handed back in "updates", as the game server does.
#include <string>

#include "routes.hpp"

namespace qf::dev {

namespace {

Reply saveUpdate(Call& c) {
  auto& store = c.ctx.store;
  const std::string base = c.has("baseid") ? c.field("baseid") : "0";
  const std::string prefix = "updates/" + base;
  const std::int64_t id = std::stoll(store.value(prefix + "/count").value_or("0")) + 1;
  store.putValue(prefix + "/count", std::to_string(id));
  Json fields = Json::object();
  for (const auto& [name, value] : c.form) fields[name] = value;
  store.putValue(prefix + "/last", fields.dump());

  const std::string who = c.player ? std::to_string(c.player->id) : "0";
  const Json entry{{"id", id}, {"fbid", who}, {"name", ""}, {"data", c.has("data") ? c.field("data") : ""}};
  return Reply::json(Json{{"error", 0}, {"updates", Json::array({entry})}});
}

}  // namespace

void addUpdateRoutes(Router& r) { r.root("base/saveupdate", saveUpdate); }

}  // namespace qf::dev
