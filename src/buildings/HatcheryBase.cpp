// What the hatchery and the control centre share: the queue as stored and read, the
// finish-now price of queued stacks and their delivery, the refund of a destroyed queue.
#include <algorithm>
#include <cmath>
#include <string>

#include "buildings/HATCHERY.hpp"
#include "buildings/HOUSING.hpp"
#include "effects/ResourceParcels.hpp"
#include "monsters/CREATURES.hpp"
#include "platform/core/random.hpp"
#include "platform/core/reader.hpp"
#include "player/Player.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "store/STORE.hpp"
#include "ui/POPUPS.hpp"
#include "yard/BASE.hpp"

namespace qf {

using Json = value::Json;

namespace {

constexpr int kQueueResource = 4;
constexpr int kSurfaceParcel = 4, kAshdeepParcel = 8;

// Queues may hold C100, which is hatched as C12; Tick makes the same change for the monster in
// production.
std::string canonicalId(std::string id) { return id == "C100" ? "C12" : id; }

// A stack as stored: [id, count]; the count as a whole number.
const Json* stackId(const Json& stack) {
  // The pointer leads into the given stack and is valid only as long as that stack is. Null stands
  // for a wrong shape or an empty id.
  if (!stack.is_array() || stack.empty() || !stack[0].is_string()) return nullptr;
  const Json& id = stack[0];
  return id.get_ref<const std::string&>().empty() ? nullptr : &id;
}
// A stack without a count holds none.
std::int64_t stackCount(const Json& stack) { return stack.size() > 1 ? value::toInt64(stack[1]) : 0; }

// Parcels a destroyed queue sends: 12 above 20000 down to 1 above 0, none for nothing.
int lostParcels(std::int64_t amount) {
  // The surface kind is used for the number of parcels even when the sum is Ashdeep's; refundLost
  // picks the kind that is sent.
  return amount > 0 ? ResourcePackages::parcelCount(kSurfaceParcel, static_cast<double>(amount), false) : 0;
}

}  // namespace

// Stacks of one kind are merged, in order of first appearance: 2 and later 3 of a kind make one
// entry of 5.
void FinishQueue::add(const std::string& id, std::int64_t count) {
  for (auto& [kind, n] : entries_)
    if (kind == id) {
      n += count;
      return;
    }
  entries_.emplace_back(id, count);
}

std::int64_t FinishQueue::count(const std::string& id) const {
  for (const auto& [kind, n] : entries_)
    if (kind == id) return n;
  return 0;
}

HatcheryBase::HatcheryBase() {
  _footprint = {Rect{0, 0, 100, 100}};
  _gridCost = {{Rect{0, 0, 100, 100}, 10}, {Rect{10, 10, 80, 80}, 200}};
}

std::int64_t HatcheryBase::figure(const std::string& id, const char* stat) {
  return value::toInt64(CREATURES::GetProperty(id, stat, 0, true));
}

// Turns stored data into clean [id, count] pairs with a text id and a count from 1 up to the
// bound. The other queue methods rely on this when they read a stack's id without checking it.
Json HatcheryBase::readQueue(const Json& stored, const char* who) {
  Json queue = Json::array();
  if (!stored.is_array()) return queue;
  // A stack without an id ends the queue there.
  std::size_t end = stored.size();
  // Walking backwards leaves the lowest bad position in end: with stacks 1 and 3 of four bad, end
  // is 1 and only stack 0 is read.
  for (std::size_t i = stored.size(); i-- > 0;)
    if (!stackId(stored[i])) end = i;
  for (std::size_t i = 0; i < end; ++i) {
    const Json& stack = stored[i];
    const std::optional<std::int64_t> count =
        value::boundedCount(stack.size() > 1 ? stack[1] : Json(0), Player::k_MAX_CREEPS_PER_TYPE);
    const std::string id = canonicalId(stack[0].get<std::string>());
    // A count above the bound loses only its own stack, and the ones after it are still read.
    if (!count) {
      LOGGER::Log("err", std::string(who) + ".Setup: stack " + id + " of " + stack[1].dump() +
                             " monsters is above the bound, skipped");
      continue;
    }
    if (*count < 1) continue;
    queue.push_back(Json::array({id, *count}));
  }
  return queue;
}

// Takes one monster off the first stack, so 3 becomes 2, and removes the stack with its last one.
// The id is copied first because the erase would invalidate a reference into the stack. An empty
// queue gives an empty id.
std::string HatcheryBase::takeFromQueue() {
  if (queueEmpty()) return "";
  Json& first = _monsterQueue[0];
  const std::string id = canonicalId(first[0].get<std::string>());
  const std::int64_t left = stackCount(first) - 1;
  if (left <= 0)
    _monsterQueue.erase(_monsterQueue.begin());
  else
    first[1] = left;
  return id;
}

// Adds to the time and lowers the free room the caller passes in, so the monster already in
// production can be counted beforehand.
void HatcheryBase::priceStacks(std::int64_t& free, std::int64_t& time) {
  if (!_monsterQueue.is_array()) return;
  for (const Json& stack : _monsterQueue) {
    const std::string id = stack[0].get<std::string>();
    const std::int64_t count = stackCount(stack), size = figure(id, "cStorage"), hatch = figure(id, "cTime");
    if (free >= size * count) {
      time += hatch * count;
      free -= size * count;
      _finishQueue.add(id, count);
      continue;
    }
    // With 100 free, a size of 30 and 5 queued, 150 is too much and 3 fit. The test for a positive
    // size keeps the division from failing on 0.
    const std::int64_t fit = size > 0 ? free / size : 0;
    if (fit > 0) {
      time += hatch * fit;
      _finishQueue.add(id, fit);
    }
    // The queue is delivered in order, so pricing stops at the first stack that doesn't fit whole,
    // even if a later, smaller kind would.
    _finishAll = false;
    return;
  }
}

// Follows the order and room arithmetic of priceStacks, so the monsters paid for are the ones
// delivered. The place is asked for anew for each monster, which spreads them out.
void HatcheryBase::deliverStacks(std::int64_t& free, const std::function<Point()>& where) {
  while (!queueEmpty() && free > 0) {
    Json& first = _monsterQueue[0];
    const std::string id = first[0].get<std::string>();
    const std::int64_t size = figure(id, "cStorage");
    std::int64_t count = stackCount(first);
    while (count > 0 && free >= size) {
      HOUSING::HousingStore(id, where());
      --count;
      free -= size;
    }
    if (count > 0) {
      // The stack keeps the monsters that did not fit: of 5 with room for 3, 2 stay queued.
      first[1] = count;
      return;
    }
    _monsterQueue.erase(_monsterQueue.begin());
  }
}

std::int64_t HatcheryBase::priceOf(std::int64_t seconds) {
  return 4 * STORE::GetTimeCost(static_cast<double>(seconds), false);
}

// Tells the player why it refuses, checking the building before the credits. Credits equal to the
// cost are enough.
bool HatcheryBase::mayFinishNow() const {
  if (!_canFunction) {
    GLOBAL::Message(KEYS::Get("building_hcc_cantfunction"));
    return false;
  }
  if (BASE::_credits().Get() < _finishCost.Get()) {
    POPUPS::DisplayGetRadud();
    return false;
  }
  return true;
}

Point HatcheryBase::nearBuilding(const BFOUNDATION& b) {
  // Where a hatched monster appears is the housing's life, no part of a battle.
  Random& random = cosmeticRandom();
  const double dx = random.rangeReal(-10, 10), dy = random.rangeReal(-10, 10);
  return Point{b.x() + dx, b.y() + dy};
}

// Adds to the sums without resetting them, so Destroyed can put the monster in production in
// first. Three monsters at 200 add 600 to the sum of their side.
void HatcheryBase::addQueueCost(std::int64_t& surface, std::int64_t& ashdeep) const {
  if (!_monsterQueue.is_array()) return;
  for (const Json& stack : _monsterQueue) {
    const std::string id = stack[0].get<std::string>();
    (BASE::isAshdeepCreep(id) ? ashdeep : surface) += figure(id, "cResource") * stackCount(stack);
  }
}

void HatcheryBase::refundLost(std::int64_t surface, std::int64_t ashdeep) {
  const bool ashdeepYard = BASE::isAshdeepMainYardOrOutpost();
  for (const bool ashdeepSum : {false, true}) {
    const std::int64_t sum = ashdeepSum ? ashdeep : surface;
    // Three quarters come back, rounded up: 1001 gives 750.75 and so 751. Surface and Ashdeep sums
    // are rounded and paid separately.
    BASE::Fund(kQueueResource, std::ceil(static_cast<double>(sum) * 0.75), false, nullptr, ashdeepSum);
    // In an Ashdeep yard both sums travel as Ashdeep parcels; elsewhere only the Ashdeep sum does.
    const int kind = ashdeepYard || ashdeepSum ? kAshdeepParcel : kSurfaceParcel;
    BFOUNDATION* hall = GLOBAL::townHall();
    for (int i = 0, n = lostParcels(sum); i < n; ++i) ResourcePackages::Spawn(this, hall, kind, i);
  }
}

void HatcheryBase::exportQueue(Json& record) const {
  // An empty queue writes no entry, and readQueue turns anything that is not an array back into an
  // empty queue.
  if (!queueEmpty()) record["mq"] = _monsterQueue;
}

std::optional<Json> HatcheryBase::Export() {
  std::optional<Json> record = BFOUNDATION::Export();
  // When the base gives no record, none is made up for the queue.
  if (record) exportQueue(*record);
  return record;
}

}  // namespace qf
