// "saveupdate" under the base root: the posted record is kept in the yard it falls due in
// (the one the caller loaded last) and handed back with that yard's later records, and again
// on the yard's next load, as the game server does.
#include <string>

#include "routes.hpp"
#include "yard_records.hpp"

namespace qf::dev {

namespace {

std::int64_t wholeOr(const std::string& text, std::int64_t fallback) {
  try {
    std::size_t used = 0;
    const std::int64_t n = std::stoll(text, &used);
    return used == text.size() ? n : fallback;
  } catch (const std::exception&) {
    return fallback;
  }
}

Reply saveUpdate(Call& c) {
  auto& store = c.ctx.store;
  const std::int64_t self = c.player ? c.player->id : 0;
  const std::int64_t base = wholeOr(c.field("baseid"), 0);
  // A main yard's id is 0 for every owner: the record belongs to the yard the caller has open.
  const YardId loaded = loadedYard(store, self).value_or(YardId{self, 0});
  const YardId yard{loaded.user, base != 0 ? base : loaded.base};

  const Json entry{{"fbid", std::to_string(self)},
                   {"name", c.player ? c.player->name : ""},
                   {"data", c.has("data") ? c.field("data") : ""}};
  addUpdate(store, yard.user, yard.base, entry);
  const Json later = updatesAfter(store, yard.user, yard.base, wholeOr(c.field("lastupdate"), 0));
  return Reply::json(Json{{"error", 0}, {"updates", later}});
}

}  // namespace

void addUpdateRoutes(Router& r) { r.root("base/saveupdate", saveUpdate); }

}  // namespace qf::dev
