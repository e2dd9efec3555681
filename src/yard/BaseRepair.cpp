// Repair and heal helpers.
#include "yard/BASE.hpp"

namespace qf {

void BASE::repairAllBuildingsToMinimumPercentage(double) {}
void BASE::startHealAllHelper() {}
void BASE::startHealWithRadud(std::int64_t, double, double, const std::vector<std::string>&) {}
void BASE::healRadudNowHelper() {}

}  // namespace qf
