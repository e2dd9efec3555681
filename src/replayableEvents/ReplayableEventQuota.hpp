#pragma once
// One score threshold of an event: the reward and the front-page message it grants once, and
// the game time at which it was met (kept in the save so a reload never grants it twice).
#include <cstdint>
#include <memory>
#include <string>

#include "frontPage/messages/Message.hpp"
#include "shell/interfaces/IExportable.hpp"

namespace qf {

class ReplayableEventQuota : public IExportable {
 public:
  explicit ReplayableEventQuota(double quota, std::string imageURL = "", std::string rewardID = "",
                                frontPage::MessagePtr message = nullptr)
      : quota(quota), imageURL(std::move(imageURL)), rewardID(std::move(rewardID)), message(std::move(message)) {}

  double quota;
  std::string imageURL;  // empty: none
  std::string rewardID;  // empty: none
  frontPage::MessagePtr message;
  std::int32_t _dateAwarded = 0;

  bool hasBeenAwarded() const { return _dateAwarded > 0; }
  // Grants the reward, queues the message and stamps the award time.
  virtual void metQuota();

  // Null while not awarded, else {"dateAwarded": seconds}.
  value::Json exportData() override;
  void importData(const value::Json& data) override;
};

using ReplayableEventQuotaPtr = std::shared_ptr<ReplayableEventQuota>;

}  // namespace qf
