/*
 * Decides which reminder dialog may appear and remembers how the player answered. Setup reads the
 * saved counts and times, then turns each requirement set of a not yet confirmed dialog into one
 * chained test. CheckAll tries the chains in table order, records the showing and opens the first
 * that passes. The window reports back through ConfirmDialog or IgnoreDialog, which clear the
 * showing flag and move the popup queue on, and Export writes the state to save. The chains read
 * this object's state live, so Setup must run before CheckAll can show anything.
 */
#include "ui/NewPopupSystem.hpp"

#include <algorithm>
#include <stdexcept>

#include "buildings/BFOUNDATION.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/reader.hpp"
#include "shell/GLOBAL.hpp"
#include "ui/POPUPS.hpp"
#include "ui/PopupMigrate.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

using Json = value::Json;

// In seconds: 5 * 24 * 3600.
constexpr std::int64_t kFiveDays = 432000;

std::int64_t now() { return GLOBAL::Timestamp(); }

std::int64_t secondsSince(std::int64_t then) { return now() - then; }

// The minimum comes first, the elapsed time second, and the bound is inclusive: for kFiveDays,
// 432000 seconds pass and 431999 do not.
bool atLeast(double value, std::int64_t seconds) { return value <= static_cast<double>(seconds); }

NewPopupSystem::PopupState stateFrom(const Json& saved) {
  NewPopupSystem::PopupState s;
  const value::Reader r(saved);
  s.count = r.whole("count");
  // Left empty when absent, so that minTimeBetweenDisplays can tell a dialog never shown from one
  // shown at time 0.
  if (r.has("shown")) s.shown = r.whole("shown");
  return s;
}

}  // namespace

std::vector<NewPopupSystem::DialogDefinition> NewPopupSystem::createPopupData() {
  // The upgrade offer that leads to the second world map; whichever way its window ends,
  // the player has seen the offer.
  DialogDefinition migrate;
  migrate.id = "mr2_reminder2";
  migrate.displayFn = [](const std::string& id) {
    PopupMigrate::Show([id] { NewPopupSystem::instance().ConfirmDialog(id); });
  };
  migrate.requirements = {
      {{"yardType", static_cast<double>(EnumYardType::MAIN_YARD), {}},
       {"minTownHallLevel", 6, {}},
       {"maxMapRoomLevel", 1, {}},
       {"minTimeBetweenDisplays", static_cast<double>(kFiveDays), {}},
       {"requirementsFn", 0, [](const std::string&) { return GLOBAL::_bMap().get() != nullptr; }}}};
  return {migrate};
}

// Null when the id has no record. The pointer leads into _popupStates, so it must not be kept
// across Setup, which clears the map.
const NewPopupSystem::PopupState* NewPopupSystem::state(const std::string& id) const {
  auto it = _popupStates.find(id);
  return it == _popupStates.end() ? nullptr : &it->second;
}

bool NewPopupSystem::confirmed(const std::string& id) const {
  const PopupState* s = state(id);
  return s && s->count > 0;
}

void NewPopupSystem::Setup(const Json& saved) { Setup(saved, createPopupData()); }

void NewPopupSystem::Setup(const Json& saved, const std::vector<DialogDefinition>& table) {
  const value::Reader r(saved);
  _popupStates.clear();
  const Json& states = r.at("popupStates");
  if (states.is_object())
    for (const auto& [id, s] : states.items()) _popupStates[id] = stateFrom(s);
  _timeOfLastDialog = r.whole("lastDialog");

  _requirements.clear();
  // _dialogShownInSession is deliberately not reset here, unlike the showing flag, which would
  // otherwise keep holding back popup pushes after a yard load.
  _dialogShowing = false;
  _actualIds.clear();
  for (const DialogDefinition& d : table) {
    // Added before the confirmed ones are skipped: Export saves only these ids, and a confirmed
    // dialog missing from the save would lose its count and could show again.
    _actualIds.insert(d.id);
    if (confirmed(d.id)) continue;
    bool first = true;
    for (const RequirementSet& set : d.requirements) {
      // The chain grows outwards from the core test: for a set {A, B} a check runs B, then A, then
      // the core test, stopping at the first failure.
      RequireFn chain = coreRequirements();
      for (const Requirement& req : set) chain = getRequirementsFn(req.kind, req, std::move(chain));
      _requirements.push_back({d.id, d.displayFn, std::move(chain), first && d.startupOnly});
      first = false;
    }
  }
  _requirements.shrink_to_fit();
}

NewPopupSystem::RequireFn NewPopupSystem::coreRequirements() const {
  return [this](const std::string& id) {
    // Confirmation is tested again here because a dialog confirmed after Setup keeps its entry in
    // _requirements until the next Setup.
    return !POPUPS::_open() && GLOBAL::mode() == "build" && !confirmed(id);
  };
}

namespace {

// The test of each requirement kind, made from its parameter.
using KindTest = NewPopupSystem::RequireFn (*)(const NewPopupSystem&, const NewPopupSystem::Requirement&);
// The tests copy the requirement's value or function, since the table from createPopupData is gone
// once Setup returns, but refer to the system itself to see its current times.
const std::vector<std::pair<std::string, KindTest>>& kindTests() {
  using Self = NewPopupSystem;
  using Fn = Self::RequireFn;
  using Req = Self::Requirement;
  static const std::vector<std::pair<std::string, KindTest>> tests = {
      {"minTimeBetweenDialogs",
       [](const Self& self, const Req& r) -> Fn {
         return [&self, v = r.value](const std::string&) {
           return atLeast(v, secondsSince(self._timeOfLastDialog));
         };
       }},
      {"minSessionTimeBetweenDialogs",
       [](const Self& self, const Req& r) -> Fn {
         return [&self, v = r.value](const std::string&) {
           // However old the saved lastDialog is, this fails until a dialog has been shown in the
           // session.
           return atLeast(v, secondsSince(self._timeOfLastDialog)) && self._dialogShownInSession;
         };
       }},
      {"yardType",
       [](const Self&, const Req& r) -> Fn {
         return [v = r.value](const std::string&) { return static_cast<double>(BASE::yardType()) == v; };
       }},
      // Below 2: not on the second world map (the first and third pass).
      {"maxMapRoomLevel",
       [](const Self&, const Req& r) -> Fn {
         return [v = r.value](const std::string&) {
           return v >= 2 || !MapRoomManager::instance().isInMapRoom2();
         };
       }},
      {"minTownHallLevel",
       [](const Self&, const Req& r) -> Fn {
         return [v = r.value](const std::string&) {
           const BFOUNDATION* hall = GLOBAL::townHall();
           return hall && static_cast<double>(hall->_lvl.Get()) >= v;
         };
       }},
      // A dialog never shown passes; a shown one once the value has passed since.
      {"minTimeBetweenDisplays",
       [](const Self& self, const Req& r) -> Fn {
         return [&self, v = r.value](const std::string& id) {
           const Self::PopupState* s = self.state(id);
           return !s || !s->shown || atLeast(v, secondsSince(*s->shown));
         };
       }},
      {"never", [](const Self&, const Req&) -> Fn { return [](const std::string&) { return false; }; }},
      {"requirementsFn",
       [](const Self&, const Req& r) -> Fn {
         // A missing function counts as a failed test; calling an empty std::function would throw.
         return [fn = r.fn](const std::string& id) { return fn && fn(id); };
       }},
  };
  return tests;
}

}  // namespace

const std::vector<std::string>& NewPopupSystem::kinds() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& [kind, test] : kindTests()) out.push_back(kind);
    return out;
  }();
  return names;
}

// Looks the kind up at once, so an unknown one throws while Setup builds the chains and not during
// a later check.
NewPopupSystem::RequireFn NewPopupSystem::getRequirementsFn(const std::string& kind,
                                                            const Requirement& requirement,
                                                            RequireFn next) const {
  const auto& tests = kindTests();
  auto it = std::find_if(tests.begin(), tests.end(), [&kind](const auto& t) { return t.first == kind; });
  if (it == tests.end()) throw std::runtime_error("Requirement id \"" + kind + "\" not found");
  RequireFn test = it->second(*this, requirement);
  return [test = std::move(test), next = std::move(next)](const std::string& id) {
    return test(id) && next(id);
  };
}

bool NewPopupSystem::CheckAll(bool startup) {
  auto passing = std::find_if(_requirements.begin(), _requirements.end(), [startup](const RequireData& r) {
    return (startup || !r.startupOnly) && r.requireFn(r.id);
  });
  if (passing == _requirements.end()) return false;
  // Recorded before displayFn runs: a window that ends at once clears _dialogShowing through
  // ConfirmDialog, and setting it afterwards would leave it stuck on.
  _dialogShownInSession = true;
  _dialogShowing = true;
  _timeOfLastDialog = now();
  _popupStates[passing->id].shown = now();
  // The window may end at once and rebuild nothing, but keep the set alive while it runs.
  const RequireData shown = *passing;
  if (shown.displayFn) shown.displayFn(shown.id);
  return true;
}

void NewPopupSystem::ConfirmDialog(const std::string& id) {
  ++_popupStates[id].count;
  _dialogShowing = false;
  // While the flag was set, a Push that was not immediate only queued its window, so the queue has
  // to be set going again here.
  POPUPS::Next();
}

// The count stays as it was, so the dialog may return, though the time stored by CheckAll still
// makes minTimeBetweenDisplays wait.
void NewPopupSystem::IgnoreDialog(const std::string&) {
  _dialogShowing = false;
  POPUPS::Next();
}

value::Json NewPopupSystem::Export() const {
  Json states = Json::object();
  // Saved records of dialogs no longer in the table are dropped here.
  for (const std::string& id : _actualIds) {
    const PopupState* s = state(id);
    if (!s) continue;
    states[id] = Json{{"count", s->count}, {"shown", s->shown ? Json(*s->shown) : Json(nullptr)}};
  }
  return Json{{"popupStates", states}, {"lastDialog", _timeOfLastDialog}};
}

}  // namespace qf
