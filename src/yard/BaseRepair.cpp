// Repair and heal helpers behind the windows of the yard opening: every building to a share of
// its health, and healing the player's injured monsters with goo (magma in Ashdeep), with Radud
// for a shortfall, or from the store.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "store/STORE.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/Bunker.hpp"
#include "player/Player.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/MESSAGE.hpp"
#include "ui/POPUPS.hpp"
#include "yard/BASE.hpp"
#include "yard/OpenNeighbours.hpp"

namespace qf {

namespace {

using Json = value::Json;

constexpr int kGoo = 4;

// Goo (resource 4) of the Ashdeep set as a surface yard sees it; in the realm its own set.
double ashdeepGoo() {
  return static_cast<double>(
      (BASE::isAshdeepMainYardOrOutpost() ? BASE::_resources() : BASE::_iresources()).get(kGoo));
}
double yardGoo() { return static_cast<double>(BASE::_resources().get(kGoo)); }

bool affordable(double cost, bool ashdeep) {
  return cost == 0 || BASE::Charge(kGoo, cost, true, ashdeep) > 0;
}

// What is still to pay for a heal group: its cost less the part already queued.
double owed(Player& player, const std::string& id) {
  return player.getResourceCostByID(id, false) - player.getResourceCostByID(id, true);
}

void queueAll(const std::vector<std::string>& groups, bool requeue) {
  if (const std::shared_ptr<Player>& player = GLOBAL::player())
    for (const std::string& id : groups) player->queueHeal(id, requeue);
}

}  // namespace

void BASE::repairAllBuildingsToMinimumPercentage(double fraction) {
  fraction = std::clamp(fraction, 0.0, 1.0);
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>()) {
    if (!b) continue;
    const double floor = b->maxHealth() * fraction;
    if (b->health() < floor) b->setHealth(floor);
  }
}

void BASE::startHealAllHelper() {
  const std::shared_ptr<Player> player = GLOBAL::player();
  if (!player) return;
  const bool realm = isAshdeepMainYardOrOutpost();
  std::vector<std::string> groups;
  double yardCost = 0, ashdeepCost = 0;
  std::vector<std::string> kinds;
  for (const MonsterData& entry : player->monsterList()) kinds.push_back(entry.m_creatureID);
  for (const std::string& id : kinds) {
    const double cost = owed(*player, id);
    if (cost == 0) continue;
    groups.push_back(id);
    (!realm && isAshdeepCreep(id) ? ashdeepCost : yardCost) += cost;
  }
  if (!realm) {
    for (Bunker* bunker : InstanceManager::getInstancesByClass<Bunker>()) {
      if (!bunker) continue;
      const std::string id = "B" + std::to_string(bunker->_id);
      const double cost = owed(*player, id);
      if (cost == 0) continue;
      groups.push_back(id);
      yardCost += cost;
    }
  }

  if (affordable(yardCost, false) && affordable(ashdeepCost, true)) {
    if (yardCost > 0) Charge(kGoo, yardCost, false, false);
    if (ashdeepCost > 0) Charge(kGoo, ashdeepCost, false, true);
    queueAll(groups, true);
    Save();
  } else {
    const double shortfall = std::max(0.0, yardCost - yardGoo()) + std::max(0.0, ashdeepCost - ashdeepGoo());
    yardCost = std::min(yardCost, yardGoo());
    ashdeepCost = std::min(ashdeepCost, ashdeepGoo());
    const auto price = static_cast<std::int64_t>(std::ceil(std::pow(std::sqrt(shortfall / 2), 0.75)));
    const Json texts{{"v1", GLOBAL::FormatNumber(shortfall)},
                     {"v2", GLOBAL::FormatNumber(static_cast<double>(price))}};
    GLOBAL::Message(KEYS::Get(realm ? "msg_moremagmaheal" : "msg_moreresourcesheal", texts),
                    KEYS::Get("buildoptions_radud", Json{{"v1", price}}),
                    [price, yardCost, ashdeepCost, groups](const Json&) {
                      startHealWithRadud(price, yardCost, ashdeepCost, groups);
                    });
  }
  POPUPS::Next();
}

void BASE::startHealWithRadud(std::int64_t price, double yardCost, double ashdeepCost,
                              const std::vector<std::string>& groups) {
  if (_pendingPurchase()) return;
  if (price > _credits().Get()) {
    POPUPS::DisplayGetRadud();
    return;
  }
  // The goo may have been spent since the message was shown: heal only what is really paid.
  if (!affordable(yardCost, false) || !affordable(ashdeepCost, true)) {
    LOGGER::Log("log", "BASE.startHealWithRadud: the goo for the heal is no longer there");
    return;
  }
  if (yardCost > 0) Charge(kGoo, yardCost, false, false);
  if (ashdeepCost > 0) Charge(kGoo, ashdeepCost, false, true);
  queueAll(groups, false);
  if (price > 0) Purchase("MHTOPUP", price, "BASE.startHealWithRadud");
}

void BASE::healRadudNowHelper() {
  STORE::ShowB(3, 1, {"HAMS"}, true);
  POPUPS::Next();
}

}  // namespace qf
