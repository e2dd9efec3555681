#pragma once
// The Radud a golden mushroom's pick pays: "MUSHROOM1" 3 and "MUSHROOM2" 8. The client grows
// the mushrooms and saves them, so the server keeps its own account of the main yard's
// mushrooms (`kMushroomLedgerField` of the yard record): which spots it has seen grow, taken
// only as fast as mushrooms grow (a first crop of 20, then one per 17,280 seconds up to 10
// standing), and the picks claimed and not yet paid. A claim is paid once, when a golden
// mushroom of that account is gone from the yard, in the same save or a later one (the pick's
// purchase travels before the save that drops the mushroom). A spot put back pays again only
// once it could have grown again.
#include <cstdint>
#include <string>

#include "platform/core/json.hpp"

namespace qf::dev {

inline constexpr const char* kMushroomLedgerField = "mushroomsgrown";
inline constexpr std::int64_t kMushroomPeriod = 17280;

bool isMushroomCode(const std::string& code);

struct MushroomSettlement {
  qf::json::Json ledger;   // the account after the save
  std::int64_t radud = 0;  // what the save's picks are paid
};
// The save's mushrooms against the account: `ledger` the stored account (null when none was
// kept yet), `stored` and `sent` the stored and sent "mushrooms" records ({"l": [[frame, X, Y],
// ...], "s": ...}), `code` the save's purchase when it is a mushroom's ("" otherwise).
MushroomSettlement settleMushrooms(const qf::json::Json& ledger, const qf::json::Json& stored,
                                   const qf::json::Json& sent, const std::string& code, std::int64_t now);

}  // namespace qf::dev
