#include "quest_rewards.hpp"

#include <fstream>
#include <sstream>

#include "platform/core/json.hpp"

namespace qf::dev {

namespace {

// The Radud of the main table's quest, 0 when it pays none or is not in the table.
std::int64_t radudOf(const std::string& assetsDir, const std::string& questID) {
  std::ifstream in(assetsDir + "/quests/main_quests.json");
  std::stringstream text;
  text << in.rdbuf();
  const Json table = qf::json::decode(text.str());
  for (const char* part : {"quests", "pageQuests"})
    for (const Json& q : table.at(part))
      if (q.at("id") == questID) return qf::value::toInt64(qf::value::toNumber(q.at("reward").at(4)));
  return 0;
}

std::string paidKey(std::int64_t player) { return "questradud:" + std::to_string(player); }
std::string socialKey(std::int64_t player) { return "social:" + std::to_string(player); }

Json storedJson(Context& ctx, const std::string& key, Json fallback) {
  const std::optional<std::string> text = ctx.store.value(key);
  if (!text) return fallback;
  try {
    return qf::json::decode(*text);
  } catch (const qf::json::DecodeError&) {
    return fallback;
  }
}

int mark(const Json& map, const std::string& id) {
  if (!map.is_object() || !map.contains(id)) return 0;
  return qf::value::toInt32(qf::value::toNumber(map[id]));
}

}  // namespace

Json mergedQuests(const Json& stored, const Json& sent) {
  Json out = sent.is_object() ? sent : Json::object();
  if (stored.is_object())
    for (const auto& [id, v] : stored.items())
      if (qf::value::toNumber(v) == 2) out[id] = 2;
  return out;
}

std::optional<std::int64_t> questCredit(Context& ctx, std::int64_t player, const std::string& item,
                                        const Json& savedQuests) {
  if (item.size() < 2 || item[0] != 'Q') return std::nullopt;
  const std::string id = item.substr(1);
  const std::int64_t radud = radudOf(ctx.options.assetsDir, id);
  if (radud <= 0) return std::nullopt;
  if (mark(savedQuests, id) != 2) return 0;
  Json paid = storedJson(ctx, paidKey(player), Json::array());
  for (const Json& p : paid)
    if (p == id) return 0;
  paid.push_back(id);
  ctx.store.putValue(paidKey(player), qf::json::encode(paid));
  return radud;
}

Json socialCounts(Context& ctx, std::int64_t player) {
  Json counts{{"fan", 0}, {"bookmarked", 0}, {"giftsentcount", 0}, {"installsgenerated", 0}};
  const Json stored = storedJson(ctx, socialKey(player), Json::object());
  for (const auto& [k, v] : stored.items()) counts[k] = v;
  return counts;
}

void setSocialCount(Context& ctx, std::int64_t player, const std::string& name, std::int64_t value) {
  Json stored = storedJson(ctx, socialKey(player), Json::object());
  stored[name] = value;
  ctx.store.putValue(socialKey(player), qf::json::encode(stored));
}

void addSocialCounts(Context& ctx, std::int64_t player, Json& reply) {
  for (const auto& [k, v] : socialCounts(ctx, player).items()) reply[k] = v;
}

}  // namespace qf::dev
