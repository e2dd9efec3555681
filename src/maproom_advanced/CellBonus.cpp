/*
 * Turns a cell's height into two opposite percentages, tower range rising with height and
 * production falling, and formats them with the cell's place and height as text.
 */
#include "maproom_advanced/CellBonus.hpp"

#include <cmath>

#include "shell/KEYS.hpp"

namespace qf {

using Json = value::Json;

CellBonus CellBonus::of(int baseType, double h, double a) {
  if (baseType == 2) return {};
  // With the average at 125, a height of 100 gives 100 * 100 / 125 - 100 = -20 for range and 100 *
  // 125 / 100 - 100 = 25 for production.
  return {value::toInt32(h * 100 / a - 100), value::toInt32(100 * a / h - 100)};
}

namespace {

std::string bonusLine(int v, const char* key) {
  if (v >= 0) return "<font color=\"#003300\">+" + KEYS::Get(key, Json{{"v1", v}}) + "</font>";
  // The minus sign is written by hand, so the value is negated; widening first keeps the lowest
  // int from overflowing.
  return "<font color=\"#330000\">- " + KEYS::Get(key, Json{{"v1", -static_cast<long long>(v)}}) + "</font>";
}

}  // namespace

std::string CellBonus::lines() const { return bonusLine(towerRange, "newmap_h1") + "<br>" + bonusLine(production, "newmap_h2"); }

std::string cellLocation(int x, int y) { return std::to_string(x) + "x" + std::to_string(y); }

std::string cellHeightText(double height) { return value::toText(height - 100) + "m"; }

}  // namespace qf
