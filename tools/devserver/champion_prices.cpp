#include "champion_prices.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/value.hpp"
#include "siege_prices.hpp"

namespace qf::dev {

namespace {

using Json = qf::json::Json;

constexpr int kTopLevel = 6, kTopBonus = 3;
constexpr int kSpecialType = 5;
// A level-6 feed costs twice before hunger. Around the moment of hunger the client's clock
// and this one may disagree, so there either price is taken; and so it is once hungry.
constexpr std::int64_t kHungerSlack = 120;

Json championTable(const std::string& assetsDir) {
  std::ifstream in(std::filesystem::path(assetsDir) / "champions" / "champions.json", std::ios::binary);
  if (!in) return Json::object();
  try {
    return qf::json::decode(std::string(std::istreambuf_iterator<char>(in), {}));
  } catch (const qf::json::DecodeError&) {
    return Json::object();
  }
}

// Element index - 1 of a champion's stat array, the last past its end; 0 when missing.
std::int64_t statOf(const Json& table, int type, const char* key, int index) {
  const std::string id = "G" + std::to_string(type);
  if (!table.contains(id) || !table[id].contains("props") || !table[id]["props"].contains(key)) return 0;
  const Json& list = table[id]["props"][key];
  if (!list.is_array() || list.empty() || index < 1) return 0;
  const std::size_t i = std::min(static_cast<std::size_t>(index - 1), list.size() - 1);
  return qf::value::toInt64(qf::value::toNumber(list[i]));
}

std::int64_t wholeOf(const Json& record, const char* key) {
  return record.contains(key) ? qf::value::toInt64(qf::value::toNumber(record[key])) : 0;
}

// The stored basic champion out of the chamber: the first normal record of a basic type.
std::optional<Json> basicChampion(const Json& stored) {
  for (const Json& g : storedChampions(stored.value("champion", Json()))) {
    if (!g.is_object()) continue;
    const std::int64_t type = wholeOf(g, "t");
    if (type < 1 || type >= kSpecialType || wholeOf(g, "status") != 0) continue;
    return g;
  }
  return std::nullopt;
}

std::vector<std::int64_t> feedPrices(const Json& table, const Json& g, std::int64_t now) {
  const int type = static_cast<int>(wholeOf(g, "t"));
  const int level = static_cast<int>(std::clamp<std::int64_t>(wholeOf(g, "l"), 1, kTopLevel));
  if (level < kTopLevel) return {statOf(table, type, "feedRadud", level)};
  const int step = static_cast<int>(std::clamp<std::int64_t>(wholeOf(g, "fb") + 1, 1, kTopBonus));
  const std::int64_t price = statOf(table, type, "bonusFeedRadud", step);
  // Hungry by the stored record, the client may have seen it starve since (which starts a new
  // feed period without a save): then either price.
  if (wholeOf(g, "ft") - now > kHungerSlack) return {2 * price};
  return {price, 2 * price};
}

std::vector<std::int64_t> evolvePrices(const Json& table, const Json& g) {
  const int type = static_cast<int>(wholeOf(g, "t"));
  const int level = static_cast<int>(wholeOf(g, "l"));
  if (level < 1 || level >= kTopLevel) return {};
  const std::int64_t count = statOf(table, type, "feedCount", level);
  const std::int64_t stored = std::clamp<std::int64_t>(wholeOf(g, "fd"), 0, count);
  // Starving takes feeds away without a save, so the client may count fewer than the store:
  // any count from none up to the stored one.
  std::vector<std::int64_t> prices;
  for (std::int64_t feeds = stored; feeds >= 0; --feeds)
    if (count - feeds > 0) prices.push_back(2 * statOf(table, type, "feedRadud", level) * (count - feeds));
  return prices;
}

// The stored champions out of the chamber that the heal may be for: the basic one and
// Vodudaz.
std::vector<Json> healable(const Json& stored) {
  std::vector<Json> out;
  if (std::optional<Json> basic = basicChampion(stored)) out.push_back(*basic);
  for (const Json& g : storedChampions(stored.value("champion", Json())))
    if (g.is_object() && wholeOf(g, "t") == kSpecialType && wholeOf(g, "status") == 0) out.push_back(g);
  return out;
}

// "IHE" heals the champion's missing share of its health at the price of that share of its
// heal time. Since the save the pen has healed it by up to a portion a second (the catch-up's
// pace, the faster one), so the least it can cost is the price at that health; it may have
// been hurt since without a save, so the most is a whole heal.
void addHealPrices(const Json& table, const Json& g, const Json& stored, std::int64_t now,
                   std::vector<std::int64_t>& prices) {
  const int type = static_cast<int>(wholeOf(g, "t"));
  const int level = static_cast<int>(std::clamp<std::int64_t>(wholeOf(g, "l"), 1, kTopLevel));
  const int bonus = static_cast<int>(std::clamp<std::int64_t>(wholeOf(g, "fb"), 0, kTopBonus));
  const double most = static_cast<double>(statOf(table, type, "health", level) +
                                          (bonus > 0 ? statOf(table, type, "bonusHealth", bonus) : 0));
  const double healTime = static_cast<double>(statOf(table, type, "healtime", level));
  if (most <= 0 || healTime <= 0) return;
  const std::int64_t savedAt = stored.contains("savetime") ? wholeOf(stored, "savetime") : now;
  const double portion = std::trunc(most * 5 / healTime);
  const double since = static_cast<double>(std::max<std::int64_t>(0, now - savedAt) + 5);
  const double healthy = std::clamp(static_cast<double>(wholeOf(g, "hp")) + portion * since, 0.0, most);
  const auto priceAt = [&](double health) {
    return timePrice(std::trunc((most - health) / most * healTime), false);
  };
  for (std::int64_t price = std::max<std::int64_t>(1, priceAt(healthy)); price <= priceAt(0); ++price)
    prices.push_back(price);
}

}  // namespace

std::optional<std::vector<std::int64_t>> championPurchasePrices(const std::string& assetsDir,
                                                                const std::string& itemCode, const Json& stored,
                                                                std::int64_t now) {
  if (itemCode == "IHE") {
    const Json table = championTable(assetsDir);
    std::vector<std::int64_t> prices;
    for (const Json& g : healable(stored)) addHealPrices(table, g, stored, now, prices);
    return prices;
  }
  if (itemCode != "IFD" && itemCode != "IEV") return std::nullopt;
  const std::optional<Json> g = basicChampion(stored);
  if (!g) return std::vector<std::int64_t>{};
  const Json table = championTable(assetsDir);
  return itemCode == "IFD" ? feedPrices(table, *g, now) : evolvePrices(table, *g);
}

std::int64_t championStat(const std::string& assetsDir, int type, const char* key, int index) {
  return statOf(championTable(assetsDir), type, key, index);
}

Json storedChampions(const Json& field) {
  Json list = field;
  try {
    for (int i = 0; i < 2 && list.is_string(); ++i) list = qf::json::decode(list.get<std::string>());
  } catch (const qf::json::DecodeError&) {
    return Json::array();
  }
  if (list.is_object()) list = Json::array({list});
  return list.is_array() ? list : Json::array();
}

}  // namespace qf::dev
