/*
 * Runs the one active event of the player: restores or schedules it at load, shows its bar, and
 * retires it when its store closes. initialize() imports the save, picks and dates a new event if
 * none is active, and then adds the bar. From there the bar's enter-frame event drives update(),
 * which refreshes the bar and the event and checks for the end. The active event, the bar and its
 * listener ids live in the shared state, so addUI() and removeUI() must stay paired.
 */
#include "replayableEvents/ReplayableEventHandler.hpp"

#include <algorithm>

#include "frontPage/FrontPageGraphic.hpp"
#include "frontPage/messages/DebugMessage.hpp"
#include "platform/core/calendar.hpp"
#include "platform/core/reader.hpp"
#include "progression/TUTORIAL.hpp"
#include "replayableEvents/ReplayableEvent.hpp"
#include "replayableEvents/ReplayableEventLibrary.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/LOGGER.hpp"
#include "shell/URLLoaderApi.hpp"
#include "shell/utils/ABTest.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI_BOTTOM.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

using Json = value::Json;

void reportStat(const char* what, const ReplayableEvent& event) {
  LOGGER::StatB(Json{{"st1", "ERS"}, {"st2", event.name()}}, what);
}

constexpr int kThursday = 4;

}  // namespace

std::int64_t ReplayableEventHandler::currentTime() { return GLOBAL::Timestamp(); }

void ReplayableEventHandler::initialize(const Json& events) {
  state().loadHadEvents = !events.is_null();
  if (GLOBAL::isAtHome() && TUTORIAL::hasFinished()) {
    // The import has to come first, since it may set the active event that the next test looks
    // for.
    if (!events.is_null()) importData(events);
    if (const ReplayableEventPtr active = activeEvent()) {
      active->initialize();
      checkIfActiveEventIsFinished();
    } else if (canScheduleNewEvent()) {
      if (const ReplayableEventPtr event = getQualifiedEvent()) {
        // A start of 0 means no suitable date was found, and nothing is scheduled on this load.
        if (const double start = getPotentialStartDateForEvent(*event); start != 0) {
          scheduleNewEvent(event, start);
          activeEvent()->initialize();
        }
      }
    }
  }
  addUI();
}

void ReplayableEventHandler::callServerMethod(const std::string& method, const Pairs& pairs, ReplyHandler onReply) {
  URLLoaderApi().load(GLOBAL::_apiURL() + "qf/event/" + method, pairs, std::move(onReply));
}

// The flag switches off all scheduling. A live event about to start is offered to everyone past
// that point; otherwise the player needs a break since the last event and a place in the test
// group.
bool ReplayableEventHandler::canScheduleNewEvent() {
  if (!GLOBAL::flagTruthy(k_FLAG)) return false;
  if (getQualifiedLiveEvent()) return true;
  return !hasRecentlyParticipatedInAnEvent() && ABTest::isInTestGroup(k_FLAG, k_TEST_GROUP_THRESHOLD);
}

ReplayableEventPtr ReplayableEventHandler::getQualifiedLiveEvent() {
  const double now = static_cast<double>(currentTime());
  for (const ReplayableEventPtr& e : ReplayableEventLibrary::EVENTS()) {
    const double start = e->originalStartDate();
    // The start must still lie ahead, and by no more than the allowed lead time.
    if (start != 0 && start > now && start - now <= DURATION_UNTIL_EVENT_STARTS) return e;
  }
  return nullptr;
}

bool ReplayableEventHandler::hasRecentlyParticipatedInAnEvent() {
  const double now = static_cast<double>(currentTime());
  for (const ReplayableEventPtr& e : ReplayableEventLibrary::EVENTS())
    if (e->endDate() != 0 && now - e->endDate() <= _DURATION_BETWEEN_EVENTS) return true;
  return false;
}

bool ReplayableEventHandler::hasQualifiedLiveEventSoonAfter(double t) {
  for (const ReplayableEventPtr& e : ReplayableEventLibrary::EVENTS()) {
    const double start = e->originalStartDate();
    if (start != 0 && start >= t && start - t <= _DURATION_BETWEEN_EVENTS) return true;
  }
  return false;
}

// Takes the highest priority among events that qualify and have no start date. The comparison is
// strict, so on a tie the one listed first wins.
ReplayableEventPtr ReplayableEventHandler::getQualifiedEvent() {
  ReplayableEventPtr best;
  for (const ReplayableEventPtr& e : ReplayableEventLibrary::EVENTS())
    if (e->doesQualify() && e->startDate() == 0 && (!best || e->priority() > best->priority())) best = e;
  return best;
}

double ReplayableEventHandler::getPotentialStartDateForEvent(const ReplayableEvent& event) {
  const double now = static_cast<double>(currentTime());
  if (event.originalStartDate() != 0 && event.originalStartDate() - now <= DURATION_UNTIL_EVENT_STARTS)
    return event.originalStartDate();
  // The one Thursday among the next seven days, at noon local time.
  const TimeZone& zone = GLOBAL::clock().timeZone();
  double t = now;
  for (int day = 0; day < 7; ++day) {
    // The step comes before the test, so today is never chosen: on a Thursday the loop reaches the
    // next one at its seventh step. From Wednesday 15:00 the first step lands on Thursday 15:00,
    // which is set back to noon, 21 hours or 75600 seconds ahead in a week without a clock change.
    t += 86400;
    LocalDateTime local = calendar::toLocal(zone, t);
    if (local.weekday != kThursday) continue;
    local.hour = 12;
    local.minute = 0;
    local.second = 0;
    t = calendar::fromLocal(zone, local);
    const double ahead = t - now;
    // The date is dropped if a live event follows too closely, or if it is too near or too far
    // away. The loop then ends without trying another day, and the caller gets 0.
    if (!hasQualifiedLiveEventSoonAfter(t) && ahead > DURATION_REQUIRED_TO_CONFIRM_EVENT &&
        ahead < DURATION_UNTIL_EVENT_STARTS)
      return t;
    break;
  }
  return 0;
}

void ReplayableEventHandler::scheduleNewEvent(const ReplayableEventPtr& event, double startDate) {
  // The reset must come before the new date is set, because it puts the start back to 0. It also
  // makes the resetevent request go out ahead of startevent.
  if (event->startDate() != 0) event->reset();
  event->setStartDate(startDate);
  callServerMethod("startevent",
                   {{"eventid", event->id()}, {"starttime", event->startDate()}, {"endtime", event->endDate()}});
  reportStat(k_STAT_START, *event);
  activeEvent() = event;
}

void ReplayableEventHandler::checkIfActiveEventIsFinished() {
  const ReplayableEventPtr event = activeEvent();
  if (!event || !(event->hasEventEnded() || event->hasCompletedEvent())) return;
  // The bar checks every frame: the end goes to the statistics once per event end.
  if (state().endsReported.insert({event->id(), event->endDate()}).second) reportStat(k_STAT_END, *event);
  const frontPage::MessagePtr message = event->getCurrentMessage();
  // viewed() follows the push so that the next frame's check does not open the same popup again.
  if (message && !message->hasBeenSeen() && !std::dynamic_pointer_cast<frontPage::DebugMessage>(message)) {
    POPUPS::Push(FrontPageGraphic::create(message));
    message->viewed();
  }
  // An event completed early stays active until its end date plus the store period, since the
  // difference is negative before the end.
  if (static_cast<double>(currentTime()) - event->endDate() >= k_DURATION_STORE_IS_OPEN_AFTER_EVENT) {
    removeUI();
    activeEvent() = nullptr;
  }
}

ReplayableEventHandler::Json ReplayableEventHandler::exportData() {
  // Returns null outside build mode and in the yards named here, so no event record is produced
  // there.
  if (GLOBAL::mode() != GLOBAL::e_BASE_MODE().BUILD || BASE::isAshdeepMainYardOrOutpost()) return nullptr;
  Json record = Json::object();
  for (const ReplayableEventPtr& e : ReplayableEventLibrary::EVENTS())
    if (Json data = e->exportData(); !data.is_null()) record[e->name()] = std::move(data);
  if (activeEvent()) record["activeEvent"] = activeEvent()->id();
  if (record.empty()) return nullptr;
  return record;
}

void ReplayableEventHandler::importData(const Json& record) {
  // Anything but an object is ignored. Entries are found by event name, and names the library does
  // not know are skipped.
  if (!record.is_object()) return;
  for (const auto& [name, data] : record.items())
    if (const ReplayableEventPtr e = ReplayableEventLibrary::getEventByName(name)) e->importData(data);
  const value::Reader r(record);
  // A missing id or an id of 0 leaves the active event as it was.
  if (const double id = r.number("activeEvent"); r.has("activeEvent") && id != 0)
    activeEvent() = ReplayableEventLibrary::getEventByID(value::toUint32(id));
}

bool ReplayableEventHandler::optInForEventEmails() {
  const ReplayableEventPtr event = activeEvent();
  if (!event) return false;
  callServerMethod("emailoptin", {{"eventid", event->id()}});
  return true;
}

void ReplayableEventHandler::addUI() {
  // The last load's bar went with its HUD layer.
  removeUI();
  const ReplayableEventPtr event = activeEvent();
  // The bar needs an active event for which the player still qualifies; losing that hides the bar
  // but does not end the event.
  if (!event || !event->doesQualify()) return;
  State& s = state();
  s._graphic = event->createNewUI();
  s._graphic->setup(event);
  const DisplayObjectPtr ui = s._graphic->eventUI();
  // The ids are kept because removeUI() needs them to unhook the bar. The enter-frame listener is
  // what keeps update() running, so without a bar the event gets no updates from here.
  s.graphicListeners = {ui->addEventListener(events::kEnterFrame, [](Event&) { update(); }),
                        ui->addEventListener(IReplayableEventUI::CLICKED_ACTION, [](Event&) { pressedActionButton(); }),
                        ui->addEventListener(IReplayableEventUI::CLICKED_INFO, [](Event&) { pressedInfoButton(); })};
  UI_BOTTOM::addChild(ui);
}

void ReplayableEventHandler::removeUI() {
  State& s = state();
  // The state is emptied first and the local pointer keeps the bar alive until its listeners are
  // off and it has left the HUD. A second call finds nothing and returns.
  const IReplayableEventUIPtr graphic = std::move(s._graphic);
  s._graphic = nullptr;
  if (!graphic) return;
  const DisplayObjectPtr ui = graphic->eventUI();
  for (ListenerId id : s.graphicListeners) ui->removeEventListener(id);
  s.graphicListeners.clear();
  UI_BOTTOM::removeChild(ui);
}

void ReplayableEventHandler::update() {
  // The local copy holds the bar through this call, as the check at the end may remove it. The
  // event is updated before that check, so an event finished in this frame is handled in the same
  // frame.
  const IReplayableEventUIPtr graphic = state()._graphic;
  if (graphic) graphic->update();
  if (const ReplayableEventPtr event = activeEvent()) event->update();
  checkIfActiveEventIsFinished();
}

void ReplayableEventHandler::pressedActionButton() {
  if (const ReplayableEventPtr event = activeEvent()) event->pressedActionButton();
}

void ReplayableEventHandler::pressedInfoButton() {
  const ReplayableEventPtr event = activeEvent();
  if (!event) return;
  // An event may have no message to show, for instance when it has fewer than five; the button
  // then does nothing.
  if (const frontPage::MessagePtr message = event->pressedHelpButton()) {
    message->refresh();
    POPUPS::Push(FrontPageGraphic::create(message));
  }
}

}  // namespace qf
