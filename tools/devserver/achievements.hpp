#pragma once
// Achievements a save reports: each is credited to the player once, and only when the
// devserver's own view of the player's yards meets its rule.
#include <cstdint>
#include <string>
#include <vector>

#include "context.hpp"
#include "platform/core/json.hpp"
#include "platform/core/value.hpp"

namespace qf::dev {

// Credits the reported ids that are new and whose rule holds; answers the ids credited now.
std::vector<std::int64_t> creditAchievements(Context& ctx, std::int64_t playerId,
                                             const qf::json::Json& reported, std::int64_t now);

// The value of one achievement stat as the stored yards show it.
double storedAchievementStat(Context& ctx, std::int64_t playerId, const std::string& stat);

}  // namespace qf::dev
