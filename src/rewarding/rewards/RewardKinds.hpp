#pragma once
// The reward kinds' registrations, in the order the registry makes them.
#include <string>
#include <utility>
#include <vector>

#include "rewarding/RewardLibrary.hpp"

namespace qf {

const std::vector<std::pair<std::string, RewardLibrary::Kind>>& rewardRegistrations();

}  // namespace qf
