#pragma once
// What the hosting page settles with the server: the payments it took (a page-paid store
// item, the town hall's one-step upgrade "NCP"), the login's offer fields, the flags and the
// promotions a test sets for the player's yard loads.
#include <cstdint>
#include <string>

#include "platform/core/json.hpp"

namespace qf::dev {

using Json = qf::json::Json;

class Store;

inline constexpr const char* kNcpCode = "NCP";

// A store item the page sells for its own currency (its "fbc_cost" set).
bool pagePaidItem(const Json& table, const std::string& code);
// A payment the page took for the player's code.
void recordPagePayment(Store& store, std::int64_t player, const std::string& code);
// Takes one recorded payment of the code; false when none waits.
bool takePagePayment(Store& store, std::int64_t player, const std::string& code);

// The login's "ncpCandidate" and "sessioncount" a test set, over the reply's.
void setLoginExtras(Store& store, std::int64_t player, const Json& extras);
void applyLoginExtras(Store& store, std::int64_t player, Json& reply);

// Server flags a test set (a null value takes one back), over every yard load's.
void setPageFlag(Store& store, const std::string& name, const Json& value);
void applyPageFlags(Store& store, Json& reply);

// The promotion members of the player's own load: "promotiontimer", "purchasereceive"
// (handed over once) and "fbpromos" (until a save names its ids).
void setPromotion(Store& store, std::int64_t player, const Json& promotion);
void addPromotions(Store& store, std::int64_t player, Json& reply);
// Store items a promotion gave the player, added to an inventory, or held in its main yard's.
void addHeldItems(Json& inventory, const Json& items);
void holdItems(Store& store, std::int64_t player, const Json& items);
// A save's "fbpromos": the ids the yard took. When they name the promotion's, the items it
// gives (an empty list for none); null otherwise. `endPromos` then marks it done.
Json acknowledgedPromoItems(Store& store, std::int64_t player, const Json& ids);
void endPromos(Store& store, std::int64_t player);

}  // namespace qf::dev
