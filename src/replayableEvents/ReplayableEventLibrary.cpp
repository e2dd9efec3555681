/*
 * Builds the four events once, on first use, and finds them by name or id in a linear walk of the
 * shared list.
 */
#include "replayableEvents/ReplayableEventLibrary.hpp"

#include "replayableEvents/ReplayableEventKinds.hpp"

namespace qf {

namespace {

// The flag tells a freshly made service, whose pointers are still null, from a filled one.
struct Holder {
  bool made = false;
  ReplayableEventLibrary::State state;
};

}  // namespace

ReplayableEventLibrary::State& ReplayableEventLibrary::state() {
  Holder& h = GameContext::current().service<Holder>();
  if (!h.made) {
    // Set before the events are built, so a constructor that came back here would not start a
    // second build.
    h.made = true;
    State& s = h.state;
    s.VERUVA_VOVER = std::make_shared<Veruvavover>();
    s.MONSTER_BLITZKRIEG = std::make_shared<MonsterBlitzkrieg>();
    s.ZEVIDURU_EVENT = std::make_shared<ZeviduruWarEvent>();
    s.HELL_RAISERS = std::make_shared<RaraZadodoz>();
    s.EVENTS = {s.VERUVA_VOVER, s.MONSTER_BLITZKRIEG, s.ZEVIDURU_EVENT, s.HELL_RAISERS};
  }
  return h.state;
}

// Null for a name no event has; getEventByID does the same for ids.
ReplayableEventPtr ReplayableEventLibrary::getEventByName(const std::string& name) {
  for (const ReplayableEventPtr& e : EVENTS())
    if (e->name() == name) return e;
  return nullptr;
}

ReplayableEventPtr ReplayableEventLibrary::getEventByID(std::uint32_t id) {
  for (const ReplayableEventPtr& e : EVENTS())
    if (e->id() == id) return e;
  return nullptr;
}

}  // namespace qf
