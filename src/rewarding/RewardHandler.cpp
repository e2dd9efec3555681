/*
 * Keeps the list of granted rewards, at most one per id on adding, and moves it between the save,
 * the server's update records and the yard. Loading runs in a fixed order: the reward kinds are
 * registered, the saved records become rewards, then each is applied. Adding and applying are
 * separate steps, so a reward can be held without having taken effect. Kinds may run their own
 * code when applied, reset or removed, so the loops that call them work on copies.
 */
#include "rewarding/RewardHandler.hpp"

#include <algorithm>

#include "rewarding/RewardLibrary.hpp"
#include "shell/GLOBAL.hpp"
#include "yard/BASE.hpp"
#include "yard/UPDATES.hpp"

namespace qf {

namespace {

using Json = value::Json;

// Rewards load, apply and save only while the player builds in one of their surface yards.
bool ownSurfaceYard() { return GLOBAL::mode() == "build" && !BASE::isAshdeepMainYardOrOutpost(); }

// null, false, 0 and empty values carry no reward.
bool carriesNoReward(const Json& v) {
  // A saved member of 0, false, "" or {} is skipped on load, while true or the text "0" counts as
  // a reward.
  if (v.is_null()) return true;
  if (v.is_boolean()) return !v.get<bool>();
  if (v.is_number()) return v.get<double>() == 0;
  if (v.is_string() || v.is_object() || v.is_array()) return v.empty();
  return false;
}

}  // namespace

bool RewardHandler::addReward(const std::shared_ptr<Reward>& reward) {
  if (!reward || getRewardByID(reward->id)) return false;
  m_rewards.push_back(reward);
  return true;
}

void RewardHandler::addAndApplyReward(const std::shared_ptr<Reward>& reward, bool force) {
  if (!reward) return;
  // With force the object passed in is applied even if another of its id is held, so a forced call
  // should pass the held one.
  if (addReward(reward) || force) applyReward(*reward);
}

void RewardHandler::applyReward(Reward& reward) { reward.applyReward(); }

Reward* RewardHandler::getRewardByID(const std::string& id) const {
  auto it = std::find_if(m_rewards.begin(), m_rewards.end(), [&](const auto& r) { return r->id == id; });
  return it == m_rewards.end() ? nullptr : it->get();
}

void RewardHandler::removeRewardByID(const std::string& id) {
  auto it = std::find_if(m_rewards.begin(), m_rewards.end(), [&](const auto& r) { return r->id == id; });
  if (it != m_rewards.end()) removeReward(*it);
}

void RewardHandler::removeReward(const std::shared_ptr<Reward>& reward) {
  auto it = std::find(m_rewards.begin(), m_rewards.end(), reward);
  if (it == m_rewards.end()) return;
  const std::shared_ptr<Reward> held = *it;  // the caller's pointer may be the list's own
  held->removed();
  // Searched again because removed() may have changed the list and made the first iterator
  // invalid.
  m_rewards.erase(std::find(m_rewards.begin(), m_rewards.end(), held));
}

void RewardHandler::clear() {
  // A reset may not add or drop rewards, but walk a copy so one that does cannot derail it.
  const std::vector<std::shared_ptr<Reward>> held = m_rewards;
  for (const auto& r : held) r->reset();
  m_rewards.clear();
}

Reward* RewardHandler::updateExistingOrAddNewReward(const std::string& id, std::optional<double> value) {
  std::shared_ptr<Reward> reward;
  for (const auto& r : m_rewards)
    if (r->id == id) reward = r;
  if (!reward) reward = RewardLibrary::getRewardByID(id);
  if (!reward) return nullptr;
  addReward(reward);
  // No value, or 0, leaves the reward's number as it was.
  if (value && *value != 0) reward->value(*value);
  return reward.get();
}

void RewardHandler::initialize(const Json& data) {
  if (!ownSurfaceYard()) return;
  UPDATES::addAction([this](const Json& update) { processUpdate(update); }, name());
  // Must come before the import: without registered kinds the library returns null for each id and
  // the saved rewards would be dropped.
  if (!RewardLibrary::isInitialized()) RewardLibrary::initialize();
  if (!data.is_null()) importData(data);
  const std::vector<std::shared_ptr<Reward>> held = m_rewards;
  for (const auto& r : held) applyReward(*r);
}

Json RewardHandler::exportData() {
  if (!ownSurfaceYard()) return nullptr;
  Json out = Json::object();
  for (const auto& r : m_rewards) out[r->id] = r->exportData();
  return out;
}

void RewardHandler::importData(const Json& data) {
  if (!data.is_object()) return;
  for (const auto& [key, member] : data.items()) {
    std::shared_ptr<Reward> reward = RewardLibrary::getRewardByID(key);
    if (!reward || carriesNoReward(member)) continue;
    // Imported before adding because the record's own "id" may replace the key, and the duplicate
    // check must see the final id. Of two records with one id the first stays.
    reward->importData(member);
    addReward(reward);
  }
}

bool RewardHandler::processUpdate(const Json& update) {
  if (!update.is_array() || update.size() < 3) return true;
  const std::string code = value::toText(update[1]);
  const std::string id = value::toText(update[2]);
  if (code == k_UPDATE_ADD) {
    // For an id already held, the new object is refused and nothing is applied again.
    if (std::shared_ptr<Reward> reward = RewardLibrary::getRewardByID(id)) addAndApplyReward(reward);
  } else if (code == k_UPDATE_REMOVE) {
    removeRewardByID(id);
  } else if (code == k_UPDATE_VALUE) {
    for (const auto& r : m_rewards) {
      if (r->id != id) continue;
      const std::shared_ptr<Reward> held = r;
      // [time, "RV", id, 5] passes 5 through the kind's rules; a record without the fourth entry
      // passes 0. The reward is then forced, since it is already held and would otherwise not be
      // applied again.
      held->value(update.size() > 3 ? value::toNumber(update[3]) : 0);
      addAndApplyReward(held, true);
      break;
    }
    // Saves even when no held reward has the id.
    BASE::Save(0, false, true);
  }
  return true;
}

}  // namespace qf
