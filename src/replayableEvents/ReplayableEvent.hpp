#pragma once
// The base of every replayable event: a timed goal offered to one player, announced by
// front-page messages before its start, counting a score towards thresholds (quotas) and a
// goal while it runs, and leaving the event store open for two days after its end. Each kind
// sets its fields and messages when it is made and overrides what it does differently.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "frontPage/messages/Message.hpp"
#include "platform/display/event.hpp"
#include "replayableEvents/IReplayableEventUI.hpp"
#include "replayableEvents/ReplayableEventQuota.hpp"

namespace qf {

class ReplayableEvent : public EventDispatcher, public std::enable_shared_from_this<ReplayableEvent> {
 public:
  using Json = value::Json;
  using MessagePtr = frontPage::MessagePtr;

  static constexpr std::uint32_t _DEFAULT_EVENT_DURATION = 345600;
  // Promotion 1 shows while the start is more than three days away, promotion 2 while it is
  // more than one day away, promotion 3 on the last day.
  static constexpr double k_FIRST_PROMOTION_LIMIT = 259200;
  static constexpr double k_SECOND_PROMOTION_LIMIT = 86400;
  static constexpr const char* RESET = "reset";

  ReplayableEvent(std::uint32_t id, std::string name, std::int32_t priority = 0,
                  std::uint32_t duration = _DEFAULT_EVENT_DURATION, double originalStartDate = 0);
  ~ReplayableEvent() override = default;
  ReplayableEvent(const ReplayableEvent&) = delete;
  ReplayableEvent& operator=(const ReplayableEvent&) = delete;

  // What a kind overrides.
  virtual std::string preEventHUDImageURL() const { return ""; }
  virtual std::string eventHUDImageURL() const { return ""; }
  virtual IReplayableEventUIPtr createNewUI();
  virtual bool doesQualify() { return false; }
  virtual void onEventComplete() {}
  virtual void pressedActionButton() {}
  virtual void onInitialize() {}
  virtual MessagePtr getCurrentMessage();
  virtual MessagePtr pressedHelpButton() { return getCurrentMessage(); }
  virtual void reset();
  virtual void resetCallback(const Json& reply);
  virtual Json exportData();
  virtual void importData(const Json& record);
  virtual void onImport() {}
  virtual std::string buttonCopy() const { return _buttonCopy; }
  virtual bool hasCompletedEvent() const { return _progress >= 1; }
  virtual void progress(double p);
  double progress() const { return _progress; }
  virtual void score(double v);
  double score() const { return _score; }
  virtual void setMetQuotas();
  virtual void verifyScoreFromServer(const Json& reply);
  virtual void update() {}
  virtual std::string titleImage() const { return _titleImage; }
  virtual std::string imageURL() const { return _imageURL; }

  // Puts the current message into the front page's events category, then the kind's own start.
  void initialize();
  void setStartDate(double seconds);

  std::uint32_t id() const { return _id; }
  const std::string& name() const { return _name; }
  std::int32_t priority() const { return _priority; }
  double originalStartDate() const { return _originalStartDate; }
  double startDate() const { return _dates.empty() ? 0 : _dates.front(); }
  double endDate() const { return _dates.empty() ? 0 : _dates.back(); }
  bool hasEventStarted() const;
  bool hasEventEnded() const;
  double timeUntilNextDate() const;
  const std::string& eventStoreTitleImage() const { return _eventStoreTitleImage; }
  const std::vector<ReplayableEventQuotaPtr>& rewards() const { return _quotas; }
  double maxScore() const { return _maxScore; }
  const std::vector<MessagePtr>& messages() const { return _messages; }
  const MessagePtr& rewardMessage() const { return _rewardMessage; }

 protected:
  // The kind's messages, in the order promotion 1, 2, 3, start, end.
  void setMessages(std::vector<MessagePtr> messages) { _messages = std::move(messages); }
  // One new message of each kind, in order.
  template <class... M>
  static std::vector<MessagePtr> madeMessages() {
    return {std::make_shared<M>()...};
  }
  // The completion message; it joins the front page's events category at once.
  void setRewardMessage(MessagePtr message);
  void addQuota(ReplayableEventQuotaPtr quota) { _quotas.push_back(std::move(quota)); }

  std::uint32_t _id;
  std::string _name;
  std::int32_t _priority;
  std::uint32_t _duration;
  std::vector<double> _dates;
  double _originalStartDate;
  double _score = -1;
  double _progress = -1;
  double _maxScore = std::numeric_limits<double>::max();
  std::vector<MessagePtr> _messages;
  MessagePtr _rewardMessage;
  std::vector<ReplayableEventQuotaPtr> _quotas;
  std::string _buttonCopy;
  std::string _imageURL;
  std::string _titleImage;
  std::string _eventStoreTitleImage;
  bool m_mustBeInsideBase = false;

 private:
  bool mayActNow() const;
};

using ReplayableEventPtr = std::shared_ptr<ReplayableEvent>;

}  // namespace qf
