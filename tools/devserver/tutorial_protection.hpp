#pragma once
// The damage protection a new player earns at the end of the tutorial.
#include "platform/core/json.hpp"

namespace qf::dev {

// The tutorial stage that grants the protection, and how long it lasts.
inline constexpr std::int64_t kTutorialProtectStage = 190, kTutorialProtectSeconds = 604800;

// A save whose tutorial stage first reaches the protection stage protects the yard from the
// save's time on, once per yard: a later save, or a stage sent lower and raised again, adds
// nothing. `stored` is the yard as stored before the save, `record` the one it makes.
void grantTutorialProtection(const qf::json::Json& stored, qf::json::Json& record, std::int64_t now);

}  // namespace qf::dev
