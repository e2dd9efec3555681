/*
 * Fetches the player's event yards from the server, turns the list into score and progress, and
 * sends the player against the intact yard with the lowest id. The end of an attack does not
 * change the local list; a destroyed yard counts only once the next onInitialize() has brought a
 * fresh one.
 */
#include "replayableEvents/YardCrawl.hpp"

#include <algorithm>

#include "buildings/HOUSING.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/reader.hpp"
#include "replayableEvents/EventYards.hpp"
#include "replayableEvents/ReplayableEventHandler.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/LOGGER.hpp"
#include "shell/events/AttackEvent.hpp"
#include "yard/BASE.hpp"

namespace qf {

using eventYards::idOf;

void YardCrawl::score(double v) {
  ReplayableEvent::score(v);
  _yardsDestroyed = value::toUint32(v);
  // No yard at all is no number: never completed.
  progress(static_cast<double>(_yardsDestroyed) / static_cast<double>(_yardsToDestroy));
}

void YardCrawl::onInitialize() {
  // An attack that never reported its end (the third-generation map sends none) is over: a
  // later, unrelated attack end must not be taken for it.
  attackOver_.remove();
  attackOver_ = {};
  std::weak_ptr<ReplayableEvent> weak = weak_from_this();
  ReplayableEventHandler::callServerMethod("loadbases", {{"eventid", _id}}, [weak](const Json& reply) {
    if (auto self = std::static_pointer_cast<YardCrawl>(weak.lock())) self->loadedBaseList(reply);
  });
}

void YardCrawl::loadedBaseList(const Json& reply) {
  if (!reply.is_object()) return;
  std::vector<Json> intact;
  std::uint32_t yards = 0;
  for (const auto& [key, yard] : reply.items()) {
    // Entries of the reply that are not yards count neither towards the total nor as destroyed.
    if (!eventYards::isYard(yard)) continue;
    ++yards;
    if (!value::Reader(yard).truthy("destroyed")) intact.push_back(yard);
  }
  std::stable_sort(intact.begin(), intact.end(), [](const Json& a, const Json& b) { return idOf(a) < idOf(b); });
  // Must be set before score(), which divides by it. Ten yards of which seven are intact give a
  // score of 3 and a progress of 0.3.
  _yardsToDestroy = yards;
  _intactBaseList = std::move(intact);
  score(static_cast<double>(yards - _intactBaseList->size()));
}

ReplayableEvent::Json YardCrawl::attackStatistic() const {
  // Needs a non-empty list; both callers check that first.
  const double id = idOf(_intactBaseList->front());
  return Json{{"st1", "ERS"}, {"st2", _name}, {"st3", "Attack_Num_" + value::numberToText(id)}, {"value", id}};
}

void YardCrawl::pressedActionButton() {
  if (!_intactBaseList || _intactBaseList->empty()) return;
  if (!GLOBAL::_bMap() || !GLOBAL::_bFlinger() || !GLOBAL::_bHousing() || HOUSING::_housingUsed().Get() <= 0) {
    GLOBAL::Message(k_NEEDS_MESSAGE);
    return;
  }
  const std::string root = eventYards::attackRoot();
  LOGGER::StatB(attackStatistic(), "Attack_Start");
  // One listener is enough, however often the button is pressed before the attack ends.
  if (!attackOver_.active()) {
    std::weak_ptr<ReplayableEvent> weak = weak_from_this();
    attackOver_ = GLOBAL::eventDispatcher().listen<AttackEvent>(AttackEvent::ATTACK_OVER, [weak](const AttackEvent& e) {
      if (auto self = std::static_pointer_cast<YardCrawl>(weak.lock())) self->finishedAttack(e);
    });
  }
  BASE::LoadBase(root, 0, idOf(_intactBaseList->front()), "wmattack");
}

void YardCrawl::finishedAttack(const AttackEvent& event) {
  // The front of the list is still the yard that was attacked, as the list stays unchanged until
  // the next load.
  if (_intactBaseList && !_intactBaseList->empty())
    LOGGER::StatB(attackStatistic(), event.wasBaseDestroyed() ? "Attack_Success" : "Attack_Fail");
  // Dropped after one report, so that the end of some other attack is not logged as one of this
  // event's.
  attackOver_.remove();
  attackOver_ = {};
}

}  // namespace qf
