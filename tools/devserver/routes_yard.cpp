// Yard requests under the base root: "save" is recorded per player and yard and answered
// with a new save id (storing whole yards comes with the load).
#include <string>

#include "routes.hpp"

namespace qf::dev {

namespace {

Reply save(Call& c) {
  auto& store = c.ctx.store;
  const std::string who = c.player ? std::to_string(c.player->id) : "0";
  const std::string base = c.has("baseid") ? c.field("baseid") : "0";
  const std::string prefix = "save/" + who + "/" + base;

  Json fields = Json::object();
  for (const auto& [name, value] : c.form) fields[name] = value;
  const std::string counterKey = prefix + "/count";
  const std::int64_t count = std::stoll(store.value(counterKey).value_or("0")) + 1;
  store.putValue(counterKey, std::to_string(count));
  store.putValue(prefix + "/last", fields.dump());

  return Reply::json(Json{{"error", 0},
                          {"basesaveid", count},
                          {"credits", 0},
                          {"protected", 0},
                          {"fan", 0},
                          {"bookmarked", 0},
                          {"installsgenerated", 0},
                          {"updates", Json::array()}});
}

}  // namespace

void addYardRoutes(Router& r) { r.root("base/save", save); }

}  // namespace qf::dev
