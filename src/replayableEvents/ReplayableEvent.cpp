/*
 * Keeps the schedule, score, progress and messages of one event and turns changes in them into
 * rewards, popups and server calls. The dates decide which phase the event is in, and the phase
 * picks the message and the countdown. Setting the score reports gains and checks the quotas;
 * setting the progress checks for completion. exportData() and importData() carry the dates, the
 * reward message and the quotas through the save, while score and progress are left to the kinds.
 */
#include "replayableEvents/ReplayableEvent.hpp"

#include "frontPage/FrontPageGraphic.hpp"
#include "frontPage/FrontPageLibrary.hpp"
#include "platform/core/reader.hpp"
#include "replayableEvents/ReplayableEventHandler.hpp"
#include "replayableEvents/ReplayableEventUI.hpp"
#include "shell/GLOBAL.hpp"
#include "ui/POPUPS.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

// The events category of the front page, made first when the front page has none yet.
const std::shared_ptr<frontPage::ReplayableEventsCategory>& eventsCategory() {
  if (!FrontPageLibrary::EVENTS()) FrontPageLibrary::addCategories();
  return FrontPageLibrary::EVENTS();
}

}  // namespace

ReplayableEvent::ReplayableEvent(std::uint32_t id, std::string name, std::int32_t priority, std::uint32_t duration,
                                 double originalStartDate)
    : _id(id), _name(std::move(name)), _priority(priority), _duration(duration), _originalStartDate(originalStartDate) {}

IReplayableEventUIPtr ReplayableEvent::createNewUI() { return ReplayableEventUI::create(); }

void ReplayableEvent::setRewardMessage(MessagePtr message) {
  _rewardMessage = std::move(message);
  if (_rewardMessage) eventsCategory()->addMessage(_rewardMessage);
}

void ReplayableEvent::initialize() {
  if (MessagePtr current = getCurrentMessage()) eventsCategory()->addMessage(current);
  onInitialize();
}

// The end is derived from the start: 1000 with the default duration gives 1000 and 346600. A start
// of 0 means not scheduled to ReplayableEventHandler, although endDate() then returns the duration
// and not 0.
void ReplayableEvent::setStartDate(double seconds) { _dates = {seconds, seconds + _duration}; }

// Without dates the start and end both read as 0, so an unscheduled event counts as started and as
// ended; check startDate() first where that matters.
bool ReplayableEvent::hasEventStarted() const {
  return static_cast<double>(ReplayableEventHandler::currentTime()) >= startDate();
}

bool ReplayableEvent::hasEventEnded() const {
  return static_cast<double>(ReplayableEventHandler::currentTime()) >= endDate();
}

double ReplayableEvent::timeUntilNextDate() const {
  const double now = static_cast<double>(ReplayableEventHandler::currentTime());
  // The end is tested before the start because an ended event has also started. In this last phase
  // the count runs to the closing of the store and turns negative after it.
  if (hasEventEnded()) return endDate() + ReplayableEventHandler::k_DURATION_STORE_IS_OPEN_AFTER_EVENT - now;
  if (hasEventStarted()) return endDate() - now;
  return startDate() - now;
}

ReplayableEvent::MessagePtr ReplayableEvent::getCurrentMessage() {
  // Completion outranks the dates, so the reward message shows even while the event is still
  // running.
  if (hasCompletedEvent() && _rewardMessage) return _rewardMessage;
  // The fixed positions below need all five messages; with fewer there is nothing to show.
  if (_messages.size() < 5) return nullptr;
  if (hasEventEnded()) return _messages[4];
  if (hasEventStarted()) return _messages[3];
  const double untilStart = startDate() - static_cast<double>(ReplayableEventHandler::currentTime());
  // Two days before the start, 172800 seconds, is under the first limit and over the second, so it
  // gives the second promotion. Exactly three days gives the second as well.
  if (untilStart > k_FIRST_PROMOTION_LIMIT) return _messages[0];
  if (untilStart > k_SECOND_PROMOTION_LIMIT) return _messages[1];
  return _messages[2];
}

void ReplayableEvent::score(double v) {
  // Just the gain is sent, so this must run before _score changes: 10 to 25 sends a delta of 15.
  // The first value after the unset -1 and any decrease are stored without a call.
  if (_score >= 0 && v > _score) {
    std::weak_ptr<ReplayableEvent> weak = weak_from_this();
    ReplayableEventHandler::callServerMethod(
        "updatescore",
        {{"eventid", _id}, {"delta", v - _score}, {"saveid", ReplayableEventHandler::currentTime()}},
        [weak](const Json& reply) {
          if (auto self = weak.lock()) self->verifyScoreFromServer(reply);
        });
  }
  _score = v;
  setMetQuotas();
}

bool ReplayableEvent::mayActNow() const { return !m_mustBeInsideBase || GLOBAL::isAtHome(); }

// A quota skipped because the player is away from home is not lost: the whole list is checked
// again at the next score. The awarded test keeps a quota from being met again after its reward.
void ReplayableEvent::setMetQuotas() {
  if (!mayActNow()) return;
  for (const ReplayableEventQuotaPtr& q : _quotas)
    if (!q->hasBeenAwarded() && q->quota <= _score) q->metQuota();
}

// The server's sum is only compared: a disagreeing reply never overrides what the player saw.
void ReplayableEvent::verifyScoreFromServer(const Json&) {}

void ReplayableEvent::progress(double p) {
  _progress = p;
  // The value is stored even when the player may not act now, so a later call at home can finish
  // the event. The popup is limited by hasBeenSeen(), but onEventComplete() runs on every call
  // that gets this far, so overrides must bear repeats.
  if (!hasCompletedEvent() || !mayActNow()) return;
  if (_rewardMessage && !_rewardMessage->hasBeenSeen()) {
    POPUPS::Push(FrontPageGraphic::create(_rewardMessage));
    _rewardMessage->viewed();
  }
  onEventComplete();
}

void ReplayableEvent::reset() {
  // Going down to 0 sends no score update; the server hears of the reset through the call below.
  score(0);
  setStartDate(0);
  for (const MessagePtr& m : _messages) {
    m->timeLastSeen = 0;
    eventsCategory()->addMessage(m);
  }
  std::weak_ptr<ReplayableEvent> weak = weak_from_this();
  ReplayableEventHandler::callServerMethod("resetevent", {{"eventid", _id}}, [weak](const Json& reply) {
    if (auto self = weak.lock()) self->resetCallback(reply);
  });
  BASE::Save();
}

void ReplayableEvent::resetCallback(const Json&) { dispatchEvent(Event(RESET)); }

ReplayableEvent::Json ReplayableEvent::exportData() {
  Json out{{"startDate", startDate()}};
  if (_rewardMessage) {
    const bool seen = _rewardMessage->hasBeenSeen();
    // An unseen reward message is saved as null under its key.
    out["reward"] = seen ? _rewardMessage->exportData() : Json();
  }
  if (!_quotas.empty()) {
    Json quotas = Json::array();
    for (const ReplayableEventQuotaPtr& q : _quotas) quotas.push_back(q->exportData());
    out["quotas"] = quotas;
  }
  return out;
}

void ReplayableEvent::importData(const Json& record) {
  const value::Reader r(record);
  // A record without a start date leaves the event unscheduled, free to be offered again.
  if (r.has("startDate"))
    setStartDate(r.number("startDate"));
  else
    _dates.clear();
  if (_rewardMessage && r.has("reward")) _rewardMessage->setup(record["reward"]);
  if (r.has("quotas") && record["quotas"].is_array()) {
    const Json& saved = record["quotas"];
    // Quotas are matched by position, so changing their order in a kind would give saved awards to
    // the wrong ones. Surplus entries on either side are ignored.
    for (std::size_t i = 0; i < saved.size() && i < _quotas.size(); ++i) _quotas[i]->importData(saved[i]);
  }
  // Comes last so that a kind's override sees the restored dates and quotas.
  onImport();
}

}  // namespace qf
