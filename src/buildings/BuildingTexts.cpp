// The upgrade and recycle texts of the building options window and the repair estimate.
#include <algorithm>
#include <cmath>

#include "buildings/BFOUNDATION.hpp"
#include "catalogue/building_props.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "yard/BASE.hpp"

namespace qf {

void BFOUNDATION::Description() {
  _recycleDescription = "";
  const int level = static_cast<int>(_lvl.Get());
  const catalogue::CostLevel* next = _buildingProps ? _buildingProps->costFrom(level) : nullptr;
  if (!_buildingProps || level >= _buildingProps->levelCount() || !next) {
    _upgradeDescription = KEYS::Get("bdg_fullyupgraded");
    _upgradeCosts = "";
    return;
  }
  _upgradeDescription = "";
  std::string line;
  const int amounts[4] = {next->r1, next->r2, next->r3, next->r4};
  const auto& names = GLOBAL::_resourceNames();
  for (int r = 1; r <= 4; ++r) {
    const int amount = amounts[r - 1];
    if (amount <= 0) continue;
    const std::size_t i = static_cast<std::size_t>(r - 1);
    std::string part = GLOBAL::FormatNumber(amount) + " " + (i < names.size() ? KEYS::Get(names[i]) : "");
    // Red where the yard cannot pay this part yet.
    if (amount > BASE::_resources().get(r)) part = "<font color=\"#FF0000\">" + part + "</font>";
    line += part + " - ";
  }
  _upgradeCosts = line + GLOBAL::ToTime(next->time);
}

double BFOUNDATION::getEstimatedRepairTimeRemaining() const {
  const int seconds = std::min(3600, recordRepairTime(_lvl.Get()));
  const double maximum = maxHealth();
  // No repair time (or no health to give back): nothing to estimate, never a division by 0.
  if (seconds <= 0 || !(maximum > 0)) return 0;
  const double rate = std::ceil(maximum / seconds);
  return std::max(0.0, std::trunc((maximum - health()) / rate));
}

}  // namespace qf
