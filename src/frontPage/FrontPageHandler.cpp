/*
 * Decides when the front page may appear, which category and message it shows, and what is
 * recorded afterwards. showPopup() makes the window and listens to it; its events lead to step()
 * or changeCategory(), which refresh the qualified list and go through activeCategory() to
 * activeMessage(). Each message shown is collected in _messagesSeen, and closed() marks those as
 * viewed and saves once the window leaves the stage. initialize() and exportData() carry the
 * categories' records in from and out to the save.
 */
#include "frontPage/FrontPageHandler.hpp"

#include <algorithm>

#include "frontPage/FrontPageGraphic.hpp"
#include "frontPage/messages/FrontPageEvent.hpp"
#include "maproom_ashdeep/ASHDEEP_EMERGENCE_EVENT.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/LOGGER.hpp"
#include "ui/POPUPS.hpp"
#include "yard/BASE.hpp"
#include "yard/BUILDINGOPTIONS.hpp"
#include "yard/BUILDINGS.hpp"

namespace qf {

using frontPage::FrontPageEvent;
using frontPage::Message;

void FrontPageHandler::initialize(const Json& saved) {
  // The library comes first, because setup() finds the categories in it by name.
  FrontPageLibrary::initialize();
  if (!saved.is_null()) setup(saved);
}

// The session flag is set even when the saved value is not an object. Keys that match no category
// are skipped.
void FrontPageHandler::setup(const Json& saved) {
  state()._hasBeenSetupThisSession = true;
  if (!saved.is_object()) return;
  for (const auto& [key, record] : saved.items())
    if (CategoryPtr c = FrontPageLibrary::getCategoryByName(key)) c->setup(record);
}

FrontPageHandler::Json FrontPageHandler::exportData() {
  Json out = Json::object();
  // Categories with nothing to save are left out, and if none has a record the result is null
  // rather than an empty object.
  for (const CategoryPtr& c : FrontPageLibrary::CATEGORIES())
    if (Json record = c->exportData(); !record.is_null()) out[c->name] = std::move(record);
  return out.empty() ? Json() : out;
}

// An empty result is returned as nullopt, so a list that is present has at least one entry. The
// calls to front() and the modulo in step() rely on this.
std::optional<FrontPageHandler::Categories> FrontPageHandler::qualifiedCategories() {
  Categories list;
  // A copy: the library may be rebuilt while requirement tests run.
  const Categories all = FrontPageLibrary::CATEGORIES();
  for (const CategoryPtr& c : all)
    if (c->getNextQualifiedMessage()) list.push_back(c);
  if (list.empty()) return std::nullopt;
  return list;
}

bool FrontPageHandler::showPopup() {
  State& s = state();
  if (GLOBAL::mode() != "build" || BASE::isOutpost() || !TUTORIAL::hasFinished() || s._hasBeenSeenThisSession ||
      !BASE::isMainYard() || ASHDEEP_EMERGENCE_EVENT::isGoingToAttack())
    return false;
  if (isVisible()) return false;
  s._qualifiedCategories = qualifiedCategories();
  if (!s._qualifiedCategories) return false;

  s._graphic = FrontPageGraphic::create();
  const auto& g = s._graphic;
  // The ids are kept so that stopListening() can take the listeners off again.
  s.listeners.push_back(g->addEventListener(FrontPageEvent::NEXT, [](Event&) { step(true); }));
  s.listeners.push_back(g->addEventListener(FrontPageEvent::PREVIOUS, [](Event&) { step(false); }));
  s.listeners.push_back(g->addEventListener(FrontPageEvent::CHANGE_CATEGORY, [](Event& e) {
    if (auto* request = e.as<FrontPageEvent>()) changeCategory(request->category);
  }));
  s.listeners.push_back(g->addEventListener(events::kRemovedFromStage, [](Event& e) {
    if (e.target() == state()._graphic.get()) closed();
  }));
  // Must be cleared before activeCategory(), which already adds the first message to the list.
  s._messagesSeen.clear();
  s._timeSpentViewing = GLOBAL::Timestamp();
  activeCategory(s._qualifiedCategories->front());

  POPUPS::Push(s._graphic, {}, nullptr, "", "", false, "wait");
  // Set only once the window is queued, so a call turned down above can be tried again later in
  // the session.
  s._hasBeenSeenThisSession = true;
  return true;
}

void FrontPageHandler::activeCategory(const CategoryPtr& category) {
  State& s = state();
  s._activeCategory = category;
  if (s._graphic) {
    const Categories none;
    s._graphic->updateCategories(category, s._qualifiedCategories ? *s._qualifiedCategories : none);
    s._graphic->newsBadge()->setAlpha(category && category == FrontPageLibrary::NEWS() ? 1 : 0);
    // Never hidden again while this window lives.
    if (s._qualifiedCategories && s._qualifiedCategories->size() > 1) s._graphic->showNavigation();
  }
  // The category is asked again for its message here; a null category, or one with no message
  // left, leaves the pane as it was.
  activeMessage(category ? category->getNextQualifiedMessage() : nullptr);
}

void FrontPageHandler::activeMessage(const MessagePtr& message) {
  State& s = state();
  s._activeMessage = message;
  if (!s._graphic || !message) return;
  s._graphic->showMessage(message);
  // Only messages really handed to a window are noted. One shown again is listed again, and
  // closed() handles each entry.
  s._messagesSeen.push_back(message);
}

void FrontPageHandler::changeCategory(const CategoryPtr& category) {
  State& s = state();
  // A click on the tab already active changes nothing, so the message isn't shown and counted
  // anew.
  if (category == s._activeCategory) return;
  s._qualifiedCategories = qualifiedCategories();
  if (!s._qualifiedCategories) return;
  activeCategory(category);
}

// Moves to the neighbouring category and wraps at both ends. The list is worked out afresh, so the
// active category may have dropped out of it; then forward starts at the first and back at the
// last.
void FrontPageHandler::step(bool forward) {
  State& s = state();
  s._qualifiedCategories = qualifiedCategories();
  if (!s._qualifiedCategories) return;
  const Categories& list = *s._qualifiedCategories;
  const auto it = std::find(list.begin(), list.end(), s._activeCategory);
  std::size_t at;
  if (it == list.end()) {
    at = forward ? 0 : list.size() - 1;
  } else {
    const std::size_t i = static_cast<std::size_t>(it - list.begin());
    // Adding the size before subtracting keeps the unsigned index from going below zero: from 0 in
    // a list of 3, back gives (0 + 3 - 1) % 3 = 2.
    at = forward ? (i + 1) % list.size() : (i + list.size() - 1) % list.size();
  }
  // The argument refers into the state's own list, so activeCategory() must not replace that list
  // while it runs.
  activeCategory(list[at]);
}

void FrontPageHandler::refresh() {
  State& s = state();
  s._qualifiedCategories = qualifiedCategories();
  // When nothing qualifies any more, the window keeps showing what it has.
  if (s._qualifiedCategories) activeCategory(s._qualifiedCategories->front());
}

void FrontPageHandler::closeAll() {
  if (POPUPS::_open()) POPUPS::Next();
  if (BUILDINGS::_open()) BUILDINGS::Hide();
  if (BUILDINGOPTIONS::_open()) BUILDINGOPTIONS::Hide();
}

void FrontPageHandler::stopListening() {
  State& s = state();
  if (s._graphic)
    for (ListenerId id : s.listeners) s._graphic->removeEventListener(id);
  s.listeners.clear();
  s._graphic = nullptr;
}

void FrontPageHandler::interupt() {
  if (!isVisible()) return;
  // The listeners go first, so the window's removal no longer reaches closed(): an interrupted
  // window marks no message as viewed and saves nothing.
  stopListening();
  POPUPS::Next();
}

void FrontPageHandler::closed() {
  State& s = state();
  // Keeps the window alive to the end of its own removal.
  std::shared_ptr<FrontPageGraphic> window = s._graphic;
  stopListening();
  LOGGER::StatB(Message::statistic("time", GLOBAL::Timestamp() - s._timeSpentViewing), "time_seen");
  // Taken out of the state before viewed() runs, so the loop walks a list of its own whatever
  // those calls change.
  const std::vector<MessagePtr> seen = std::move(s._messagesSeen);
  s._messagesSeen.clear();
  for (const MessagePtr& m : seen) {
    m->viewed();
    // The list is in viewing order, so the last message seen in a category is the one that stays.
    if (auto c = m->category.lock()) c->lastMessageSeen = m;
    LOGGER::StatB(Message::statistic("View"), m->name);
  }
  // Saved after the loop so that the new viewing records are in place.
  BASE::Save();
}

}  // namespace qf
