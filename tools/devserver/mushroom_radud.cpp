#include "mushroom_radud.hpp"

#include <utility>
#include <vector>

#include "buildings/MushroomSpots.hpp"

namespace qf::dev {

using Json = qf::json::Json;

namespace {

std::vector<std::pair<double, double>> places(const Json& record) {
  std::vector<std::pair<double, double>> out;
  if (!record.is_object() || !record.contains("l") || !record["l"].is_array()) return out;
  for (const Json& m : record["l"])
    if (m.is_array() && m.size() >= 3 && m[1].is_number() && m[2].is_number())
      out.emplace_back(m[1].get<double>(), m[2].get<double>());
  return out;
}

}  // namespace

bool isMushroomCode(const std::string& code) { return code == "MUSHROOM1" || code == "MUSHROOM2"; }

std::optional<std::int64_t> mushroomPayout(const std::string& code, const Json& stored, const Json& sent) {
  if (!isMushroomCode(code)) return std::nullopt;
  const auto left = places(sent);
  for (const auto& [x, y] : places(stored)) {
    if (!mushrooms::isRadudYardPoint(x, y)) continue;
    bool kept = false;
    for (const auto& [lx, ly] : left) kept = kept || (lx == x && ly == y);
    if (!kept) return code == "MUSHROOM1" ? 3 : 8;
  }
  return std::nullopt;
}

}  // namespace qf::dev
