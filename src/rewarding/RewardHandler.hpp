#pragma once
// The player handler "rewards": holds the granted rewards, applies them to the loaded yard,
// carries them in the yard save and takes the server's reward update records. It loads and
// saves only in build mode on the player's own surface yards.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/value.hpp"
#include "rewarding/Reward.hpp"
#include "shell/GameContext.hpp"
#include "shell/interfaces/IHandler.hpp"

namespace qf {

class RewardHandler : public IHandler {
 public:
  static constexpr const char* k_UPDATE_ADD = "RA";
  static constexpr const char* k_UPDATE_REMOVE = "RR";
  static constexpr const char* k_UPDATE_VALUE = "RV";

  static RewardHandler& instance() { return GameContext::current().service<RewardHandler>(); }
  std::string name() const override { return "rewards"; }

  // Appends the reward unless one of its id is held; does not apply it.
  bool addReward(const std::shared_ptr<Reward>& reward);
  // Adds the reward and applies it when it was added or when forced.
  void addAndApplyReward(const std::shared_ptr<Reward>& reward, bool force = false);
  // Applies the reward; a refusal passes silently.
  void applyReward(Reward& reward);
  Reward* getRewardByID(const std::string& id) const;
  void removeRewardByID(const std::string& id);
  // Undoes the reward's effect and drops it, when it is held.
  void removeReward(const std::shared_ptr<Reward>& reward);
  // The yard clean-up: every held reward's reset, in list order, then the list emptied.
  void clear();
  // The held reward of the id, or a new one added; a non-zero value goes through the kind's
  // rules. Not applied. Null for an id with no kind.
  Reward* updateExistingOrAddNewReward(const std::string& id, std::optional<double> value = std::nullopt);

  void initialize(const value::Json& data = nullptr) override;
  // Null off the player's own surface yards in build mode; else one member per held reward.
  value::Json exportData() override;
  void importData(const value::Json& data) override;
  // "RA", "RR" and "RV" records: [time stamp, code, reward id, value?]. Always true.
  bool processUpdate(const value::Json& update);

  const std::vector<std::shared_ptr<Reward>>& rewards() const { return m_rewards; }

 private:
  std::vector<std::shared_ptr<Reward>> m_rewards;
};

}  // namespace qf
