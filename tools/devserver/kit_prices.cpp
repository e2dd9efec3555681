/*
 * Accepts a kit purchase only when the buildings being saved are one of the numbered kits and the
 * asked amount is one of that kit's two prices. Each layout is read from the assets folder during
 * the call and compared with the save by building id and type. The first kit that fits both ways
 * settles the answer.
 */
#include "kit_prices.hpp"

#include <array>
#include <fstream>
#include <iterator>
#include <map>

#include "kits/KitPrices.hpp"
#include "platform/core/value.hpp"

namespace qf::dev {

namespace {

using Json = qf::json::Json;

// Null when the file does not open, which holdsKit then treats as no match.
Json kitLayout(const std::string& assetsDir, int kit) {
  std::ifstream in(assetsDir + "/kits/kit" + std::to_string(kit) + ".json", std::ios::binary);
  if (!in) return Json();
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return qf::json::decode(text);
}

std::int64_t kitWhole(const Json& record, const char* key) {
  return record.is_object() && record.contains(key) && record[key].is_number() ? qf::value::toInt64(record[key])
                                                                              : 0;
}

// The buildings by id, each with its type.
std::map<std::int64_t, std::int64_t> kitTypesById(const Json& buildings) {
  std::map<std::int64_t, std::int64_t> out;
  if (!buildings.is_object()) return out;
  // Records sharing an id collapse into one, the last read winning, so holdsKit compares counts of
  // distinct ids.
  for (const auto& [name, record] : buildings.items()) out[kitWhole(record, "id")] = kitWhole(record, "t");
  return out;
}

// The saved yard is the kit: the same ids, each of the kit's type (the core keeps its own).
bool holdsKit(const Json& kitLayout, const std::map<std::int64_t, std::int64_t>& saved) {
  const auto wanted = kitTypesById(kitLayout);
  // Without the empty test, a kit whose layout cannot be opened would match a save with no
  // buildings. Equal sizes plus every wanted id being found mean the save has no extra ids.
  if (wanted.empty() || wanted.size() != saved.size()) return false;
  for (const auto& [id, type] : wanted) {
    const auto it = saved.find(id);
    if (it == saved.end() || (id != 0 && it->second != type)) return false;
  }
  return true;
}

}  // namespace

std::optional<std::int64_t> kitPurchasePrice(const std::string& assetsDir, std::int64_t asked, const Json& stored,
                                             const Json& sentBuildings) {
  const auto saved = kitTypesById(sentBuildings);
  const Json resources = stored.is_object() ? stored.value("resources", Json::object()) : Json::object();
  // Only r1 to r3 count towards the shortfall; a missing amount counts as 0.
  const std::array<double, 3> held = {static_cast<double>(kitWhole(resources, "r1")),
                                      static_cast<double>(kitWhole(resources, "r2")),
                                      static_cast<double>(kitWhole(resources, "r3"))};
  for (int kit = 1; kit <= qf::kits::kKitCount; ++kit) {
    if (!holdsKit(kitLayout(assetsDir, kit), saved)) continue;
    const double lacking = qf::kits::shortfall(kit, held);
    const std::int64_t outright = qf::kits::priceOf(kit).radud;
    const std::int64_t topUp = lacking > 0 ? qf::kits::topUpPrice(lacking) : -1;
    if (asked == outright || asked == topUp) return asked;
  }
  return std::nullopt;
}

}  // namespace qf::dev
