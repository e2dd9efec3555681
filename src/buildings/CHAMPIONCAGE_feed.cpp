// Feeding the basic champion: Radud or housed monsters buy a feed; below the top level the
// feeds raise the level, at the top level they raise the food bonus.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "buildings/BUILDING15.hpp"
#include "buildings/CHAMPIONCAGE.hpp"
#include "buildings/HOUSING.hpp"
#include "buildings/HOUSINGBUNKER.hpp"
#include "monsters/CREATURES.hpp"
#include "platform/core/random.hpp"
#include "platform/core/value.hpp"
#include "player/MonsterData.hpp"
#include "player/Player.hpp"
#include "progression/ACHIEVEMENTS.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "ui/POPUPS.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

using Json = value::Json;

// Below this level a feed counts towards the next level; from it on, a feed raises the food bonus,
// which stops at kFeedTopBonus.
constexpr int kFeedTopLevel = 6;
constexpr int kFeedTopBonus = 3;
constexpr int kStatFedBelowTop = 58, kStatFedAtTop = 60;
const std::string kFeedPurchaseCode = "IFD";
const std::string kEvolvePurchaseCode = "IEV";
const std::string kFeedPurchaseSource = "cage";

std::int64_t feedTableWhole(const std::string& id, int level, const char* key) {
  // The cast cuts off any fraction the table holds.
  return static_cast<std::int64_t>(CHAMPIONCAGE::GetGuardianProperty(id, level, key).number());
}

void feedMessage(const std::string& key, Json args = Json::object()) { GLOBAL::Message(KEYS::Get(key, args)); }

// Every monster of the list is there, healthy and housed, in the listed number.
bool rosterHolds(const Json& feedList) {
  // A list that isn't an object asks for no monsters, so it counts as held; takeMonsters likewise
  // returns early on it.
  if (!feedList.is_object()) return true;
  const std::shared_ptr<Player>& player = GLOBAL::player();
  for (const auto& [id, count] : feedList.items()) {
    // Without a player no listed monster counts as owned, so any entry fails here. takeMonsters
    // relies on this check having passed, because it uses the player without a test.
    MonsterData* owned = player ? player->monsterListByID(id) : nullptr;
    if (!owned || owned->numHealthyHousedCreeps() < value::toInt32(value::toNumber(count))) return false;
  }
  return true;
}

std::vector<BFOUNDATION*> housingBuildings() {
  std::vector<BFOUNDATION*> out;
  // A generic lambda, because the two searches return lists of different building types; only one
  // of them runs, depending on the yard.
  const auto collect = [&](auto live) {
    for (auto* b : live) out.push_back(b);
  };
  if (BASE::isAshdeepMainYardOrOutpost())
    collect(InstanceManager::getInstancesByClass<HOUSINGBUNKER>());
  else
    collect(InstanceManager::getInstancesByClass<BUILDING15>());
  return out;
}

// The eaten leave the roster at once; those walking in the yard go to the champion first,
// the rest come out of a housing building (the cage when the yard has none of the kind).
void takeMonsters(const Json& feedList, const BFOUNDATION& cage) {
  if (!feedList.is_object()) return;
  const std::vector<BFOUNDATION*> housing = housingBuildings();
  Random& random = simulationRandom();
  for (const auto& [id, count] : feedList.items()) {
    // c counts the monsters still to be sent. With 5 listed and 3 free in the yard, the roster
    // drops by 5, the 3 walk to the champion and the second loop spawns the other 2.
    int c = value::toInt32(value::toNumber(count));
    if (MonsterData* owned = GLOBAL::player()->monsterListByID(id)) owned->add(-c);
    for (const auto& [registryID, monster] : CREATURES::_creatures()) {
      if (c <= 0) break;
      if (!monster || monster->_creatureID != id) continue;
      // Monsters already on their way to be eaten or juiced were spoken for earlier, so counting
      // them again would send too few.
      if (monster->_behaviour == Behaviour::Feed || monster->_behaviour == Behaviour::Juice) continue;
      monster->changeModeFeed();
      --c;
    }
    for (; c > 0; --c) {
      const BFOUNDATION* from = &cage;
      if (!housing.empty()) {
        const auto pick = static_cast<std::size_t>(std::floor(random.nextDouble() * static_cast<double>(housing.size())));
        // The min keeps the index inside the list should the product ever reach its size. With 3
        // buildings a draw of 0.7 gives 2.1, so index 2.
        from = housing[std::min(pick, housing.size() - 1)];
      }
      // Drawn one by one to fix their order. The monster appears from 60 left to 75 right of the
      // building's x and 65 to 115 below its y, facing any direction.
      const double r1 = random.nextDouble();
      const double r2 = random.nextDouble();
      const double r3 = random.nextDouble();
      CREATURES::Spawn(id, MAP::_BUILDINGTOPS(), "feed", {from->x - 60 + 135 * r1, from->y + 65 + 50 * r2}, 360 * r3);
    }
  }
  HOUSING::HousingSpace();
}

// The feed's payment: the Radud price, or the listed monsters sent from housing. False (with
// its window or message) when the player can't pay.
bool payForFeed(bool withRadud, std::int64_t price, const Json& feedList, const BFOUNDATION& cage) {
  if (withRadud) {
    if (BASE::_credits().Get() < price) {
      POPUPS::DisplayGetRadud();
      return false;
    }
    BASE::Purchase(kFeedPurchaseCode, price, kFeedPurchaseSource);
    return true;
  }
  // The whole list is checked before anything is taken, so a shortage in its last entry doesn't
  // cost the player the monsters of the earlier ones.
  if (!rosterHolds(feedList)) {
    feedMessage("msg_champion_morecreatures");
    return false;
  }
  takeMonsters(feedList, cage);
  return true;
}

}  // namespace

void CHAMPIONCAGE::FeedGuardian(const std::string& id, int level, bool withRadud, bool twice) {
  if (!_guardians().find(id)) return;
  ChampionBase* g = CREATURES::_guardian();
  if (!g) return;
  if (withRadud && BASE::purchasePending()) return;  // Purchase would refuse a second one
  const std::int64_t now = GLOBAL::Timestamp();
  const int bonus = static_cast<int>(g->_foodBonus.Get());
  // The bonus step this feed buys: 0 leads to 1, 2 to 3, and 3 stays 3. At the cap a feed still
  // costs step 3's price and renews the feed time.
  const int bonusStep = std::min(bonus + 1, kFeedTopBonus);
  const Json feedList = level < kFeedTopLevel ? GetGuardianProperty(id, level, "feeds").json()
                                          : GetGuardianProperty(id, bonusStep, "bonusFeeds").json();
  // Read before any evolution, so the messages below quote the period of the level the champion
  // had when it was fed.
  const std::int64_t feedTime = feedTableWhole(id, static_cast<int>(g->_level.Get()), "feedTime");
  const Json period{{"v1", GLOBAL::ToTime(static_cast<double>(feedTime))}};

  if (level >= kFeedTopLevel) {
    const std::int64_t price =
        withRadud ? feedTableWhole(id, bonusStep, "bonusFeedRadud") * (twice ? 2 : 1) : 0;
    // Nothing on the champion has changed up to here, so a feed that can't be paid for leaves it
    // as it was.
    if (!payForFeed(withRadud, price, feedList, *this)) return;
    const int newBonus = bonusStep;
    g->_foodBonus.Set(newBonus);
    const double bonusHealth = GetGuardianProperty(id, newBonus, "bonusHealth").number();
    const double most = GetGuardianProperty(id, level, "health").number() + bonusHealth;
    // Each feed here also heals by the bonus health, up to the level's health plus that bonus.
    // With 1000 and 200, a champion at 900 goes to 1100, while one at 1150 stops at 1200.
    g->setHealth(std::min(g->health() + bonusHealth, most));
    feedMessage(withRadud ? "msg_champion_fed" : "msg_champion_feeding", period);
    g->_feedTime.Set(static_cast<double>(now + feedTime));
    g->exportRecord();
    LOGGER::Log("fed", std::string(withRadud ? "Buff Fed radud " : "Buff Fed creeps ") + std::to_string(newBonus));
    const std::int64_t statPrice = withRadud ? feedTableWhole(id, newBonus, "bonusFeedRadud") : 0;
    LOGGER::Stat(Json::array({kStatFedAtTop, id, statPrice, newBonus}));
    BASE::Save();
    return;
  }

  const std::int64_t price = feedTableWhole(id, level, "feedRadud");
  if (!payForFeed(withRadud, price, feedList, *this)) return;
  g->_feeds.Set(static_cast<double>(g->_feeds.Get() + 1));
  // The feed just added counts: with a feedCount of 3, a champion that had 2 feeds evolves now.
  const bool evolves = g->_feeds.Get() >= feedTableWhole(id, level, "feedCount");
  const auto evolvedMessage = [&] {
    // The level is the one before evolving, so level + 1 names the new one. Levels up to 4 get the
    // ordinary message, and level 5, which reaches the top, the other.
    if (level < kFeedTopLevel - 1)
      feedMessage("msg_champion_evolved", Json{{"v1", level + 1}, {"v2", period["v1"]}});
    else
      feedMessage("msg_champion_fullyevolved", Json{{"v1", kFeedTopLevel}});
  };
  const auto evolve = [&] {
    g->levelSet(level + 1);
    if (g->_level.Get() == kFeedTopLevel) ACHIEVEMENTS::Check("upgrade_champ" + std::to_string(g->_type), 1);
  };
  // The two payments differ only in whether the message or the level change comes first. The text
  // is the same either way, because evolve changes neither level nor period.
  if (evolves && withRadud) {
    evolvedMessage();
    evolve();
  } else if (evolves) {
    evolve();
    evolvedMessage();
  } else {
    feedMessage(withRadud ? "msg_champion_fed" : "msg_champion_feeding", period);
  }
  // Looked up again instead of reusing feedTime, because after an evolution the new level's period
  // applies.
  g->_feedTime.Set(static_cast<double>(now + feedTableWhole(id, static_cast<int>(g->_level.Get()), "feedTime")));
  // The record is written once feeds, level and feed time are all set, and before the save that
  // carries it.
  g->exportRecord();
  LOGGER::Log("fed", std::string(withRadud ? "Fed radud " : "Fed creeps ") + std::to_string(g->_feeds.Get()));
  LOGGER::Stat(Json::array({kStatFedBelowTop, id, withRadud ? price : 0, g->_level.Get()}));
  BASE::Save();
}

std::int64_t CHAMPIONCAGE::EvolvePrice() {
  const ChampionBase* g = CREATURES::_guardian();
  if (!g) return 0;
  const int level = static_cast<int>(g->_level.Get());
  // Only levels 1 to 5 have a price; at the top level there is nothing left to evolve to.
  if (level < 1 || level >= kFeedTopLevel) return 0;
  const std::string& id = g->_creatureID;
  // Held at 0 so that surplus feeds can't make the price negative. With a feedCount of 5, 2 feeds
  // given and a feed price of 10, 3 are missing and the result is 2 * 10 * 3 = 60.
  const std::int64_t missing = std::max<std::int64_t>(0, feedTableWhole(id, level, "feedCount") - g->_feeds.Get());
  return 2 * feedTableWhole(id, level, "feedRadud") * missing;
}

bool CHAMPIONCAGE::EvolveGuardian() {
  ChampionBase* g = CREATURES::_guardian();
  const std::int64_t price = EvolvePrice();
  // A price of 0 covers a missing champion, the top level and a full feed count. A feed time
  // before now means hungry; one equal to now still passes.
  if (!g || price <= 0 || g->_feedTime.Get() < GLOBAL::Timestamp()) return false;
  if (BASE::purchasePending()) return false;  // Purchase would refuse a second one
  if (BASE::_credits().Get() < price) {
    POPUPS::DisplayGetRadud();
    return false;
  }
  BASE::Purchase(kEvolvePurchaseCode, price, kFeedPurchaseSource);
  g->levelSet(static_cast<int>(g->_level.Get()) + 1, static_cast<int>(price));
  // The save below carries the new level.
  g->exportRecord();
  BASE::Save(0, false, true);
  return true;
}

}  // namespace qf
