/*
 * Pays out a score threshold and keeps the time it was met as its only saved state.
 */
#include "replayableEvents/ReplayableEventQuota.hpp"

#include "frontPage/FrontPageGraphic.hpp"
#include "platform/core/reader.hpp"
#include "replayableEvents/ReplayableEventHandler.hpp"
#include "rewarding/RewardHandler.hpp"
#include "rewarding/RewardLibrary.hpp"
#include "ui/POPUPS.hpp"

namespace qf {

// Does not test hasBeenAwarded() itself: a second call would grant and announce again, so callers
// must check first.
void ReplayableEventQuota::metQuota() {
  if (!rewardID.empty())
    if (std::shared_ptr<Reward> reward = RewardLibrary::getRewardByID(rewardID))
      RewardHandler::instance().addAndApplyReward(reward);
  if (message) POPUPS::Push(FrontPageGraphic::create(message));
  _dateAwarded = static_cast<std::int32_t>(ReplayableEventHandler::currentTime());
}

value::Json ReplayableEventQuota::exportData() {
  if (!hasBeenAwarded()) return nullptr;
  return value::Json{{"dateAwarded", _dateAwarded}};
}

void ReplayableEventQuota::importData(const value::Json& data) {
  // The null that exportData() writes for an unmet quota ends here and leaves the date as it is.
  if (!data.is_object()) return;
  _dateAwarded = static_cast<std::int32_t>(value::Reader(data).int32("dateAwarded"));
}

}  // namespace qf
