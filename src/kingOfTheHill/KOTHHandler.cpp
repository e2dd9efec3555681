/*
 * Takes the server's record of the contest and turns it into messages, rewards and the top bar's
 * icon. The record and the server flags fill the fields first, since every later step reads them.
 * Two saved stats, the loot and tier last exported, are compared with the new values to tell a
 * fresh period or a newly reached tier from what the player has already seen. Rewards follow from
 * the tier and the number of wins.
 */
#include "kingOfTheHill/KOTHHandler.hpp"

#include <cmath>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/CHAMPIONCAGE.hpp"
#include "frontPage/FrontPageGraphic.hpp"
#include "kingOfTheHill/KOTHHUDGraphic.hpp"
#include "kingOfTheHill/KOTHMessages.hpp"
#include "kingOfTheHill/KingOfTheHill.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/champions/ChampionBase.hpp"
#include "progression/TUTORIAL.hpp"
#include "replayableEvents/ReplayableEventHandler.hpp"
#include "rewarding/RewardHandler.hpp"
#include "rewarding/RewardLibrary.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/LOGGER.hpp"
#include "shell/events/AttackEvent.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_TOP.hpp"
#include "windows/CHAMPIONCAGEPOPUP.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

using Json = value::Json;

constexpr int kQualifyingTownHall = 6;
constexpr double kWinSoonShare = 0.9;

// A server flag as a number; absent flags read 0.
double flagNumber(const char* name) {
  const Json& flags = GLOBAL::_flags();
  if (!flags.is_object() || !flags.contains(name)) return 0;
  return value::toNumber(flags[name]);
}

bool atHomeBuilding() { return GLOBAL::mode() == "build" && BASE::isMainYard(); }

void showWindow(const frontPage::MessagePtr& message) { POPUPS::Push(FrontPageGraphic::create(message)); }

void reportChampion(const std::string& name, const char* what) {
  LOGGER::StatB(Json{{"st1", "KOTH"}, {"st2", "Champion"}, {"st3", what}}, name);
}

}  // namespace

// The listener holds a bare pointer to this handler, so it must be gone before the handler is.
KOTHHandler::~KOTHHandler() { attackOver_.remove(); }

void KOTHHandler::initialize(const Json& record) {
  if (!GLOBAL::flagTruthy(kFlag) || !atHomeBuilding()) return;
  // A null record leaves the fields as they were, and the steps below still run on them.
  if (!record.is_null()) importData(record);
  if (doesQualify()) CHAMPIONCAGEPOPUP::_kothEnabled() = true;
  // Initializing again must not add a second listener, or each attack would be reported twice.
  if (!attackOver_.active())
    attackOver_ = GLOBAL::eventDispatcher().listen<AttackEvent>(AttackEvent::ATTACK_OVER,
                                                                [this](const AttackEvent& e) { endedAttack(e); });
  if (auto contest = std::dynamic_pointer_cast<KingOfTheHill>(ReplayableEventHandler::activeEvent()))
    contest->score(totalLoot);
  checkWarnings();
  checkEventReset();
  checkQuotaPopups();
  updateRewards();
  addHUDGraphic();
}

void KOTHHandler::importData(const Json& record) {
  const auto member = [&](const char* name) { return record.is_object() && record.contains(name) ? record[name] : Json(); };
  tier = value::toUint32(value::toNumber(member("tier")));
  wins = value::toUint32(value::toNumber(member("wins")));
  const Json loot = member("loot");
  // Missing loot becomes NaN, not 0. Comparisons with NaN are false, so no message about the loot
  // is shown, getTier gives 0 and exportData stores 0.
  totalLoot = loot.is_null() ? std::numeric_limits<double>::quiet_NaN() : value::toNumber(loot);
  timeToReset = value::toUint32(value::toNumber(member("countdown")));
  const double tier1 = flagNumber(kTier1Flag), tier2 = flagNumber(kTier2Flag);
  // Once the Vodudaz is won for good the top tier asks only for the loot above tier 1.
  lootThresholds = {static_cast<double>(value::toUint32(hasWonPermanantly() ? tier2 - tier1 : tier2)),
                    static_cast<double>(value::toUint32(tier1)), 0};
  // Turns days into seconds: a flag of 0.5 gives 43200.
  timePerRound = value::toUint32(flagNumber(kDurationFlag) * 86400);
}

// Progress is kept in the two stats, which the next initialize compares against; the returned
// record itself is null.
Json KOTHHandler::exportData() {
  GLOBAL::StatSet(_LAST_LOOT_SCORE_LABEL, std::isnan(totalLoot) ? 0 : std::round(totalLoot), false);
  GLOBAL::StatSet(_LAST_TIER_LABEL, tier, false);
  return nullptr;
}

// Counts the tier from the end of the list. With thresholds 300, 100, 0 a loot of 150 first
// matches index 1, so the tier is 3 - 1 - 1 = 1; exactly 300 gives 2.
std::uint32_t KOTHHandler::getTier(double loot) const {
  if (std::isnan(loot)) return 0;
  const std::size_t n = lootThresholds.size();
  for (std::size_t i = 0; i < n; ++i)
    if (loot >= lootThresholds[i]) return static_cast<std::uint32_t>(n - 1 - i);
  return 0;
}

// The second entry from the end is the tier 1 loot. With fewer than two thresholds the largest
// 32-bit value stands for out of reach.
std::uint32_t KOTHHandler::minimumLootRequiredToUnlockVodudaz() const {
  if (lootThresholds.size() < 2) return 4294967295u;
  return value::toUint32(lootThresholds[lootThresholds.size() - 2]);
}

bool KOTHHandler::doesQualify() {
  const BFOUNDATION* hall = GLOBAL::townHall();
  return TUTORIAL::hasFinished() && hall && hall->_lvl.Get() >= kQualifyingTownHall;
}

// Sums the four resources, passing over absent ones, and only logs the sum; totalLoot is not
// changed here.
void KOTHHandler::endedAttack(const AttackEvent& event) {
  double sum = 0;
  for (const char* r : {"r1", "r2", "r3", "r4"})
    if (auto it = event.loot().find(r); it != event.loot().end()) sum += it->second.Get();
  LOGGER::StatB(Json{{"st1", "KOTH"}, {"value", value::numberToText(sum)}}, "Loot");
}

// Speaks up only near the end of a period. A holder below the tier 1 loot is warned, and a player
// of tier 0 is encouraged from 90 percent of it: 900 when 1000 is needed.
void KOTHHandler::checkWarnings() {
  if (timeToReset > _WARNING_DURATION) return;
  const double least = minimumLootRequiredToUnlockVodudaz();
  if (tier > 0 && totalLoot < least && !hasWonPermanantly())
    showWindow(std::make_shared<VodudazAtRiskMessage>());
  else if (tier == 0 && totalLoot >= kWinSoonShare * least)
    showWindow(std::make_shared<VodudazWinSoonMessage>());
}

void KOTHHandler::checkEventReset() {
  // A loot below the one last saved: a new period began since.
  if (!(totalLoot < static_cast<double>(GLOBAL::StatGet(_LAST_LOOT_SCORE_LABEL)))) return;
  if (wins > 0 && !hasWonPermanantly())
    showWindow(std::make_shared<KOTHRewardMessage>(wins > 1));
  else if (wins == 0)
    showWindow(std::make_shared<KOTHEndMessage>(GLOBAL::StatGet(_LAST_TIER_LABEL) >= 1));
}

void KOTHHandler::checkQuotaPopups() {
  // The saved loot is measured against today's thresholds, so both tiers use one scale. A jump
  // from tier 0 straight to 2 shows only the second message.
  const std::uint32_t last = getTier(static_cast<double>(GLOBAL::StatGet(_LAST_LOOT_SCORE_LABEL)));
  const std::uint32_t now = getTier(totalLoot);
  if (now <= last || now > 2) return;
  if (now == 1)
    showWindow(std::make_shared<KOTHQuota1MetMessage>());
  else
    showWindow(std::make_shared<KOTHQuota2MetMessage>());
}

void KOTHHandler::updateRewards() {
  updateReward(kVodudazRewardId, tier);
  updateReward(kBuffRewardId, wins);
}

// Brings one reward in line with its value: a held reward at 0 is removed, a missing one above 0
// is fetched from the library, and one that stays gets the new value and is applied again.
void KOTHHandler::updateReward(const std::string& id, std::uint32_t value) {
  RewardHandler& rewards = RewardHandler::instance();
  const bool champion = id == kVodudazRewardId;
  // The cast to a signed type lets zero wins read as -1 instead of wrapping round: tier 2 with 3
  // wins gives "2_2", tier 1 with none "1_-1".
  const std::string statName = std::to_string(tier) + "_" + std::to_string(static_cast<std::int64_t>(wins) - 1);
  std::shared_ptr<Reward> reward;
  if (Reward* held = rewards.getRewardByID(id)) {
    // The lookup gives a bare pointer, while removing and adding work on the shared one, so the
    // owner is searched for in the list.
    for (const auto& r : rewards.rewards())
      if (r.get() == held) reward = r;
    if (value == 0) {
      rewards.removeReward(reward);
      if (champion) reportChampion(statName, "Removed");
      // Taken away: not added back with nothing to give.
      return;
    }
  } else if (value != 0) {
    if (!RewardLibrary::isInitialized()) RewardLibrary::initialize();
    reward = RewardLibrary::getRewardByID(id);
    if (reward && champion) reportChampion(statName, "Awarded");
  }
  // Empty when nothing is held and nothing is due, or when the library has no reward for the id.
  if (!reward) return;
  rewards.addReward(reward);
  // The value must be set before the reward is applied.
  reward->value(value);
  rewards.applyReward(*reward);
}

void KOTHHandler::addHUDGraphic() {
  if (!doesQualify() || !atHomeBuilding()) return;
  const ChampionBase* vodudaz = CREATURES::_vodudaz();
  // Level 0 stands for no Vodudaz and hides the icon's level plate.
  const int level = vodudaz ? static_cast<int>(vodudaz->_level.Get()) : 0;
  // The icon and its click listener are made once; later calls only refresh the frame and level.
  if (!_hudGraphic) {
    _hudGraphic = KOTHHUDGraphic::Create(tier > 0, level);
    // The icon is the handler's own and goes with it.
    _hudGraphic->addEventListener(events::kClick, [this](Event&) { clickedHUDGraphic(); });
  } else {
    _hudGraphic->update(tier > 0, level);
  }
  if (const auto& top = UI2::_top()) top->addIcon(_hudGraphic);
}

void KOTHHandler::clickedHUDGraphic() { CHAMPIONCAGE::ShowVodudazTab(); }

}  // namespace qf
