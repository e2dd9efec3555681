/*
 * Holds what siege weapons have in common: texts, picture paths and per-level tables, looked up by
 * weapon id when the weapon is constructed. Later questions about range, duration and costs go
 * through the property map at the current level. Prices are worked out either for a full cost set
 * or only for the resources the yard lacks. Buying the lacking resources funds them, starts the
 * work at the building and then records the purchase.
 */
#include "siege/SiegeWeapon.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "buildings/SiegeBuilding.hpp"
#include "platform/core/json.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "siege/SiegeTables.hpp"
#include "store/STORE.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

using Json = value::Json;

SiegeCostSet costSetOf(const Json& row) {
  SiegeCostSet c;
  // A row is the amounts of r1 to r4 followed by the time, so it needs at least five values.
  for (std::size_t i = 0; i < 4; ++i) c.r[i] = value::toNumber(row.at(i));
  c.time = value::toNumber(row.at(4));
  return c;
}

std::vector<SiegeCostSet> costRows(const Json& rows) {
  std::vector<SiegeCostSet> out;
  for (const Json& row : rows) out.push_back(costSetOf(row));
  return out;
}

}  // namespace

const value::Json& siegeTables() {
  // Parsed on the first call and kept. If that throws, the static stays unset and the next call
  // tries again.
  static const Json tables = [] {
    auto files = embeddedSiegeFiles();
    if (files.empty()) throw std::logic_error("the siege weapon tables are not compiled in");
    return json::decode(std::string(files.front().text));
  }();
  return tables;
}

SiegeWeapon::SiegeWeapon(std::string id, int drop) : weaponID(std::move(id)), dropTarget(drop) {
  const std::string& i = weaponID;
  name = KEYS::Get("#w_" + i + "#");
  icon = "popups/siege_icon_" + i + ".png";
  image = "siegebuttons/" + i + ".png";
  video = "assets/videos/" + i + "400x175.flv";
  videopreview = "videos/" + i + "_preview.png";
  description = KEYS::Get("w_" + i + "desc");
  tooltip = KEYS::Get("w_" + i + "_tooltip");
  warnPopupImage = "siegebuild_" + i + ".png";
  rewardImage = "siegebuttons/" + i + "_tiny.png";

  // An id without a table makes the constructor throw, so a new weapon needs its entry in the
  // tables first.
  const Json& table = siegeTables().at(i);
  for (const auto& [key, p] : table.at("properties").items()) {
    std::vector<double> values;
    for (const Json& v : p.at("values")) values.push_back(value::toNumber(v));
    addProperty(key, SiegeWeaponProperty(std::move(values), value::toInt32(p.at("order"))));
  }
  // Added after the table's own properties, so the cost rows win if a property there has the same
  // key.
  addProperty(UPGRADE_COSTS, SiegeWeaponProperty(costRows(table.at("upgradeCosts"))));
  addProperty(BUILD_COSTS, SiegeWeaponProperty(costRows(table.at("buildCosts"))));
}

bool SiegeWeapon::canFire() const { return GLOBAL::isInAttackMode(); }

std::string SiegeWeapon::logMessage() const {
  return KEYS::Get("attack_log_siege", Json{{"v1", level()}, {"v2", name}});
}

// With these empty bodies, activate changes nothing and still returns true.
void SiegeWeapon::onActivation(double, double) {}
void SiegeWeapon::onDeactivation() {}

bool SiegeWeapon::activate(double x, double y) {
  onActivation(x, y);
  return true;
}

void SiegeWeapon::deactivate() { onDeactivation(); }

// The cap is applied before narrowing to int, so a large stored value can't overflow. There is no
// lower bound.
int SiegeWeapon::level() const { return static_cast<int>(std::min<std::int64_t>(MAX_LEVEL, level_.Get())); }

void SiegeWeapon::setLevel(double value) { level_.Set(std::min<double>(MAX_LEVEL, value)); }

void SiegeWeapon::importVariables(const value::Json& record) {
  // A record without a level or quantity counts as 0 for it.
  setLevel(value::toNumber(record.value("level", Json(0))));
  setQuantity(value::toNumber(record.value("quantity", Json(0))));
}

value::Json SiegeWeapon::exportVariables() const { return Json{{"level", level()}, {"quantity", quantity()}}; }

void SiegeWeapon::addProperty(const std::string& key, SiegeWeaponProperty property) {
  // Order 0 marks a property that isn't shown: it gets no label here and getProperties leaves it
  // out. For a weapon id of abc, order 2 gives the description key abc_stat2 and the label text
  // key label_abc_stat2.
  if (property.order() != 0) {
    property.descriptionKey = weaponID + "_stat" + std::to_string(property.order());
    property.label = KEYS::Get("label_" + property.descriptionKey);
  }
  properties_.insert_or_assign(key, std::move(property));
}

const SiegeWeaponProperty* SiegeWeapon::getProperty(const std::string& key) const {
  auto it = properties_.find(key);
  // Points at the weapon's own entry, so the pointer must not outlive the weapon.
  return it == properties_.end() ? nullptr : &it->second;
}

std::vector<const SiegeWeaponProperty*> SiegeWeapon::getProperties() const {
  std::vector<const SiegeWeaponProperty*> out;
  for (const auto& [key, p] : properties_)
    if (p.order() != 0) out.push_back(&p);
  // Stable, so properties of equal order stay in the map's order.
  std::stable_sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->order() < b->order(); });
  return out;
}

double SiegeWeapon::valueOf(const std::string& key) const {
  const SiegeWeaponProperty* p = getProperty(key);
  // A weapon without the property reads 0, which is how range() and duration() answer when the
  // table lacks them.
  return p ? p->numberForLevel(level()) : 0;
}

int SiegeWeapon::range() const { return value::toInt32(valueOf(RANGE)); }
int SiegeWeapon::duration() const { return value::toInt32(valueOf(DURATION)); }

SiegeCostSet SiegeWeapon::buildCosts() const {
  const SiegeWeaponProperty* p = getProperty(BUILD_COSTS);
  return p ? p->getCostForLevel(level()).value_or(SiegeCostSet{}) : SiegeCostSet{};
}

SiegeCostSet SiegeWeapon::upgradeCosts() const {
  const SiegeWeaponProperty* p = getProperty(UPGRADE_COSTS);
  // The cost of an upgrade stands in the row of the level it leads to: at level 2 the row for
  // level 3 is read. Where there is no cost for that level, a default cost set is returned,
  // whereas buildCosts reads the current level's row.
  return p ? p->getCostForLevel(level() + 1).value_or(SiegeCostSet{}) : SiegeCostSet{};
}

std::int64_t SiegeWeapon::instantBuyCost(const SiegeCostSet& costs) {
  Json set{{"r1", costs.r[0]}, {"r2", costs.r[1]}, {"r3", costs.r[2]}, {"r4", costs.r[3]}};
  // Time is priced only when the set carries it; shortfall sets turn it off, so they price
  // resources alone.
  if (costs.hasTime) set["time"] = costs.time;
  return STORE::GetInstantBuyCost(set);
}

std::int64_t SiegeWeapon::instantUpgradeCost() const { return instantBuyCost(upgradeCosts()); }
std::int64_t SiegeWeapon::instantBuildCost() const { return instantBuyCost(buildCosts()); }

bool SiegeWeapon::hasCapacityFor(const SiegeCostSet& costs) {
  // Compares with the storage caps, not with what is held. Written as a negated comparison so that
  // a NaN also counts as no room.
  for (int n = 1; n <= 4; ++n)
    if (!(BASE::_iresources().cap(n) >= costs.amount(n))) return false;
  return true;
}

SiegeCostSet SiegeWeapon::shortfall(const SiegeCostSet& costs) {
  SiegeCostSet out;
  out.hasTime = false;
  // A cost of 1000 with 400 held lacks 600; with 1500 held it lacks 0, so a surplus of one
  // resource never offsets another.
  for (int n = 1; n <= 4; ++n)
    out.r[static_cast<std::size_t>(n - 1)] =
        std::max(costs.amount(n) - static_cast<double>(BASE::_iresources().get(n)), 0.0);
  return out;
}

std::int64_t SiegeWeapon::resourcesNeeded(const SiegeCostSet& costs) {
  const SiegeCostSet lack = shortfall(costs);
  std::int64_t sum = 0;
  // Added as doubles and brought back to a whole number after each resource.
  for (double v : lack.r) sum = value::toInt64(static_cast<double>(sum) + v);
  return sum;
}

std::int64_t SiegeWeapon::instantUpgradeResourceCost() const { return instantBuyCost(shortfall(upgradeCosts())); }
std::int64_t SiegeWeapon::instantBuildResourceCost() const { return instantBuyCost(shortfall(buildCosts())); }

void SiegeWeapon::buyShortfallAndStart(const SiegeCostSet& costs, SiegeBuilding* building, const std::string& itemCode) {
  // The window offers this only with the building there; without it nothing is bought.
  if (!building) return;
  // Price and shortfall are both taken before Fund is called, because shortfall reads the current
  // holdings and would answer differently once they change.
  const std::int64_t price = instantBuyCost(shortfall(costs));
  const SiegeCostSet lack = shortfall(costs);
  for (int n = 1; n <= 4; ++n) BASE::Fund(n, lack.amount(n), false, nullptr, true);
  building->StartUpgradingWeapon(weaponID);
  BASE::Purchase(itemCode, price, "building");
}

// Upgrading and building share one path and differ in the cost row, the building that does the
// work and the item code of the purchase.
void SiegeWeapon::buyResourcesAndUpgrade() { buyShortfallAndStart(upgradeCosts(), SiegeBuilding::lab(), "BRAU"); }
void SiegeWeapon::buyResourcesAndBuild() { buyShortfallAndStart(buildCosts(), SiegeBuilding::factory(), "BRAB"); }

}  // namespace qf
