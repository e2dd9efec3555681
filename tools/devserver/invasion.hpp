#pragma once
// The invasion event's stats as the server keeps them. The event runs for a week from a start
// the server knows (0, unset, in this game: the event is dormant, so no wave can be won); a
// save may raise "wmi_wave" by one won wave at a time and only in that week, and the other two
// stats only to what the client's windows store. Anything else a save sends for them is
// refused and the stored value kept.
#include <cstdint>

#include "platform/core/json.hpp"
#include "store.hpp"

namespace qf::dev {

// The start of the event's week in game seconds; 0 while unset.
std::int64_t invasionStart(Store& store);
void setInvasionStart(Store& store, std::int64_t start);

// The stats a save sends (`sent`, the "stats" record) checked against the stored ones;
// `sent` keeps only what the rules allow. Gives the number of values put back.
int keepInvasionStats(Store& store, qf::json::Json& sent, const qf::json::Json& stored, std::int64_t now);

}  // namespace qf::dev
