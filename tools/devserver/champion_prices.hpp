#pragma once
// The Radud prices of the champion purchases, worked out from the champion records of the yard
// as stored before the save and the champion table, never from the client's number: "IFD" one
// feed of the basic champion, "IEV" its evolution at once, "IHE" the heal of the basic
// champion or Vodudaz (from the stored health and what the pen can have healed since).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/json.hpp"

namespace qf::dev {

// The prices a champion purchase may carry, or none for any other code. Empty when the stored
// yard has no champion that could be fed or evolved so. `stored` is the load reply of the yard
// as stored before the save; `now` the server's clock.
std::optional<std::vector<std::int64_t>> championPurchasePrices(const std::string& assetsDir,
                                                                const std::string& itemCode,
                                                                const qf::json::Json& stored, std::int64_t now);

// A whole number of the champion table: element index - 1 of the type's stat array (the last
// past its end), 0 when the table lacks it.
std::int64_t championStat(const std::string& assetsDir, int type, const char* key, int index);

// The stored champion records of a yard's "champion" field (a JSON text, sometimes encoded
// twice, or the list itself); an empty list for what reads as none.
qf::json::Json storedChampions(const qf::json::Json& field);

}  // namespace qf::dev
