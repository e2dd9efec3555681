#pragma once
// Gift and invitation news per player: received gifts ("gifts"), sent gifts a friend accepted
// ("sentgifts") and invitations a friend accepted ("sentinvites"). Each item is
// [gift id, other player's name, other player's id, portrait address]; it goes with every load
// of the player's own yard until a save acknowledges its id under the same key.
#include <cstdint>

#include "platform/core/json.hpp"

namespace qf::dev {

using Json = qf::json::Json;

class Store;
class Router;
struct Call;

inline constexpr const char* kGiftNewsKinds[] = {"gifts", "sentgifts", "sentinvites"};

// Adds an item of one kind (one of kGiftNewsKinds); an id already waiting is not added twice.
void queueGiftNews(Store& store, std::int64_t player, const char* kind, const Json& item);
// The waiting news under the three keys of a load reply.
void addGiftNews(Store& store, std::int64_t player, Json& reply);
// A save's acknowledgement lists (JSON texts of id lists) take their ids out of the news.
void acknowledgeGiftNews(const Call& c, std::int64_t player);

// /__test/giftnews (only with --test-control)
void addGiftNewsControl(Router& r);

}  // namespace qf::dev
