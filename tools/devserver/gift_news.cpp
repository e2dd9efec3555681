/*
 * Keeps a player's waiting gift news as one JSON object in the store, under a key built from the
 * player's id. Queueing and acknowledging each read that object, change its lists and write it
 * back whole, while filling a load reply only reads it. The test control feeds the same queue and
 * answers with the lists as they then stand.
 */
#include "gift_news.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "routes.hpp"
#include "store.hpp"

namespace qf::dev {

namespace {

std::string newsKey(std::int64_t player) { return "giftnews/" + std::to_string(player); }

// Brings whatever is stored into one shape, an object with an array under every kind; the callers
// index the kinds without checking and rely on this.
Json storedNews(Store& store, std::int64_t player) {
  Json news = decodedOr(store.value(newsKey(player)), Json::object());
  if (!news.is_object()) news = Json::object();
  for (const char* kind : kGiftNewsKinds)
    if (!news.contains(kind) || !news[kind].is_array()) news[kind] = Json::array();
  return news;
}

void put(Store& store, std::int64_t player, const Json& news) {
  store.putValue(newsKey(player), qf::json::encode(news));
}

// Ids are compared as the client sends them back: as text.
std::string idText(const Json& id) { return id.is_string() ? id.get<std::string>() : id.dump(); }

bool knownKind(const std::string& kind) {
  return std::any_of(std::begin(kGiftNewsKinds), std::end(kGiftNewsKinds),
                     [&](const char* k) { return kind == k; });
}

}  // namespace

void queueGiftNews(Store& store, std::int64_t player, const char* kind, const Json& item) {
  Json news = storedNews(store, player);
  Json& list = news[kind];
  const std::string id = idText(item[0]);
  // Ids are matched within one kind only and as text, so 7 and "7" are the same id. The item
  // already waiting stays as it was and nothing is written.
  if (std::any_of(list.begin(), list.end(), [&](const Json& e) { return idText(e[0]) == id; })) return;
  list.push_back(item);
  put(store, player, news);
}

void addGiftNews(Store& store, std::int64_t player, Json& reply) {
  const Json news = storedNews(store, player);
  for (const char* kind : kGiftNewsKinds) reply[kind] = news[kind];
}

void acknowledgeGiftNews(const Call& c, std::int64_t player) {
  Json news = storedNews(c.ctx.store, player);
  bool changed = false;
  for (const char* kind : kGiftNewsKinds) {
    // A kind the save does not mention keeps all its news.
    if (!c.has(kind)) continue;
    const Json ids = decodedOr(c.field(kind), Json::array());
    if (!ids.is_array()) continue;
    Json kept = Json::array();
    for (const Json& item : news[kind]) {
      const std::string id = idText(item[0]);
      // With 5 and 8 waiting and ["8", 9] sent, 8 is dropped, 5 is kept and 9 has no effect.
      const bool acknowledged =
          std::any_of(ids.begin(), ids.end(), [&](const Json& sent) { return idText(sent) == id; });
      if (acknowledged)
        changed = true;
      else
        kept.push_back(item);
    }
    news[kind] = std::move(kept);
  }
  // A save that took nothing out costs no store write.
  if (changed) put(c.ctx.store, player, news);
}

void addGiftNewsControl(Router& r) {
  // giftnews (id or token, kind: gifts | sentgifts | sentinvites, giftid, name, from, pic):
  // one item of news for the player's next loads.
  r.control("giftnews", [](Call& c) {
    const Player p = existingPlayer(c);
    const std::string kind = c.field("kind");
    // An unknown kind would match nothing in the loop below and be dropped silently, so it is
    // refused here.
    if (!knownKind(kind)) throw std::invalid_argument("kind is none of gifts, sentgifts, sentinvites");
    if (c.field("giftid").empty()) throw std::invalid_argument("giftid missing");
    const Json item = Json::array({c.field("giftid"), c.field("name"), c.field("from"), c.field("pic")});
    for (const char* k : kGiftNewsKinds)
      if (kind == k) queueGiftNews(c.ctx.store, p.id, k, item);
    return Reply::json(Json{{"error", 0}, {"news", [&] {
                               Json out = Json::object();
                               addGiftNews(c.ctx.store, p.id, out);
                               return out;
                             }()}});
  });
}

}  // namespace qf::dev
