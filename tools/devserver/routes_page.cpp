// The test controls of what the hosting page settles with the server (only with
// --test-control): payments, the login's offer fields, server flags and promotions.
#include <stdexcept>

#include "page_payments.hpp"
#include "routes.hpp"
#include "store.hpp"
#include "store_items.hpp"
#include "yard_records.hpp"

namespace qf::dev {

namespace {

Json jsonField(const Call& c, const std::string& name) {
  return c.has(name) ? qf::json::decode(c.field(name)) : Json();
}

// pagepay (id or token, code): the page took the player's payment. A page-paid store item is
// owned from then on, no Radud taken; "NCP" waits for the save that upgrades the town hall.
Reply pagePay(Call& c) {
  const Player p = existingPlayer(c);
  const std::string code = c.field("code");
  if (code == kNcpCode) {
    recordPagePayment(c.ctx.store, p.id, code);
    return Reply::json(Json{{"error", 0}});
  }
  const Json table = storeItemTable(c.ctx.store);
  if (!pagePaidItem(table, code)) throw std::invalid_argument("the page sells no " + code);
  Json record = readYard(c.ctx.store, YardRoot::Base, p.id, 0);
  Json owned = record.contains("storedata") && record["storedata"].is_object() ? record["storedata"] : Json::object();
  recordStorePurchase(table, owned, code, c.ctx.now());
  record["storedata"] = owned;
  writeYard(c.ctx.store, YardRoot::Base, p.id, 0, record);
  return Reply::json(Json{{"error", 0}, {"storedata", owned}});
}

}  // namespace

void addPageControl(Router& r) {
  r.control("pagepay", pagePay);
  // pagedeliver (id or token, items: [[code, count], ...]): the page sold the player a
  // promotion; its store items are held from then on.
  r.control("pagedeliver", [](Call& c) {
    const Player p = existingPlayer(c);
    holdItems(c.ctx.store, p.id, jsonField(c, "items"));
    return Reply::json(Json{{"error", 0}});
  });
  // login (id or token, ncpCandidate, sessioncount, proxy_email): what the player's logins
  // answer.
  r.control("login", [](Call& c) {
    const Player p = existingPlayer(c);
    Json extras = Json::object();
    for (const char* key : {"ncpCandidate", "sessioncount", "proxy_email"})
      if (c.has(key)) extras[key] = jsonField(c, key);
    setLoginExtras(c.ctx.store, p.id, extras);
    return Reply::json(Json{{"error", 0}});
  });
  // flag (name, value as JSON; none takes it back): a server flag of every yard load.
  r.control("flag", [](Call& c) {
    if (c.field("name").empty()) throw std::invalid_argument("name missing");
    setPageFlag(c.ctx.store, c.field("name"), jsonField(c, "value"));
    return Reply::json(Json{{"error", 0}});
  });
  // promotion (id or token, promotiontimer, purchasereceive, fbpromos, each JSON): what the
  // player's own yard load hands over.
  r.control("promotion", [](Call& c) {
    const Player p = existingPlayer(c);
    Json promo = Json::object();
    for (const char* key : {"promotiontimer", "purchasereceive", "fbpromos"})
      if (c.has(key)) promo[key] = jsonField(c, key);
    setPromotion(c.ctx.store, p.id, promo);
    return Reply::json(Json{{"error", 0}});
  });
}

}  // namespace qf::dev
