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

constexpr std::int64_t kFiveDays = 432000;

std::int64_t now() { return GLOBAL::Timestamp(); }

std::int64_t secondsSince(std::int64_t then) { return now() - then; }

bool atLeast(double value, std::int64_t seconds) { return value <= static_cast<double>(seconds); }

NewPopupSystem::PopupState stateFrom(const Json& saved) {
  NewPopupSystem::PopupState s;
  const value::Reader r(saved);
  s.count = r.whole("count");
  if (r.has("shown")) s.shown = r.whole("shown");
  return s;
}

}  // namespace

const std::vector<std::string>& NewPopupSystem::kinds() {
  static const std::vector<std::string> k{"minTimeBetweenDialogs", "minSessionTimeBetweenDialogs",
                                          "yardType",              "maxMapRoomLevel",
                                          "minTownHallLevel",      "minTimeBetweenDisplays",
                                          "never",                 "requirementsFn"};
  return k;
}

std::vector<NewPopupSystem::DialogDefinition> NewPopupSystem::createPopupData() {
  // The upgrade offer that leads to the second world map; whichever way its window ends,
  // the player has seen the offer.
  DialogDefinition migrate;
  migrate.id = "mr2_reminder2";
  migrate.displayFn = [](const std::string& id) {
    PopupMigrate::Show([id] { NewPopupSystem::instance().ConfirmDialog(id); });
  };
  migrate.requirements = {{{"yardType", static_cast<double>(EnumYardType::MAIN_YARD), {}},
                           {"minTownHallLevel", 6, {}},
                           {"maxMapRoomLevel", 1, {}},
                           {"minTimeBetweenDisplays", static_cast<double>(kFiveDays), {}},
                           {"requirementsFn", 0, [](const std::string&) { return GLOBAL::_bMap().get() != nullptr; }}}};
  return {migrate};
}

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
  _dialogShowing = false;
  _actualIds.clear();
  for (const DialogDefinition& d : table) {
    _actualIds.insert(d.id);
    if (confirmed(d.id)) continue;
    bool first = true;
    for (const RequirementSet& set : d.requirements) {
      RequireFn chain = coreRequirements();
      for (const Requirement& req : set) chain = getRequirementsFn(req.kind, req, std::move(chain));
      _requirements.push_back({d.id, d.displayFn, std::move(chain), first && d.startupOnly});
      first = false;
    }
  }
  _requirements.shrink_to_fit();
}

NewPopupSystem::RequireFn NewPopupSystem::coreRequirements() const {
  return [this](const std::string& id) { return !POPUPS::_open() && GLOBAL::mode() == "build" && !confirmed(id); };
}

NewPopupSystem::RequireFn NewPopupSystem::getRequirementsFn(const std::string& kind, const Requirement& requirement,
                                                            RequireFn next) const {
  const double value = requirement.value;
  RequireFn test;
  if (kind == "minTimeBetweenDialogs") {
    test = [this, value](const std::string&) { return atLeast(value, secondsSince(_timeOfLastDialog)); };
  } else if (kind == "minSessionTimeBetweenDialogs") {
    test = [this, value](const std::string&) {
      return atLeast(value, secondsSince(_timeOfLastDialog)) && _dialogShownInSession;
    };
  } else if (kind == "yardType") {
    test = [value](const std::string&) { return static_cast<double>(BASE::yardType()) == value; };
  } else if (kind == "maxMapRoomLevel") {
    test = [value](const std::string&) { return value >= 2 || !MapRoomManager::instance().isInMapRoom2(); };
  } else if (kind == "minTownHallLevel") {
    test = [value](const std::string&) {
      const BFOUNDATION* hall = GLOBAL::townHall();
      return hall && static_cast<double>(hall->_lvl.Get()) >= value;
    };
  } else if (kind == "minTimeBetweenDisplays") {
    // A dialog never shown passes; a shown one once the value has passed since.
    test = [this, value](const std::string& id) {
      const PopupState* s = state(id);
      return !s || !s->shown || atLeast(value, secondsSince(*s->shown));
    };
  } else if (kind == "never") {
    test = [](const std::string&) { return false; };
  } else if (kind == "requirementsFn") {
    RequireFn fn = requirement.fn;
    test = [fn](const std::string& id) { return fn && fn(id); };
  } else {
    throw std::runtime_error("Requirement id \"" + kind + "\" not found");
  }
  return [test = std::move(test), next = std::move(next)](const std::string& id) { return test(id) && next(id); };
}

bool NewPopupSystem::CheckAll(bool startup) {
  auto passing = std::find_if(_requirements.begin(), _requirements.end(), [startup](const RequireData& r) {
    return (startup || !r.startupOnly) && r.requireFn(r.id);
  });
  if (passing == _requirements.end()) return false;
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
  POPUPS::Next();
}

void NewPopupSystem::IgnoreDialog(const std::string&) {
  _dialogShowing = false;
  POPUPS::Next();
}

value::Json NewPopupSystem::Export() const {
  Json states = Json::object();
  for (const std::string& id : _actualIds) {
    const PopupState* s = state(id);
    if (!s) continue;
    states[id] = Json{{"count", s->count}, {"shown", s->shown ? Json(*s->shown) : Json(nullptr)}};
  }
  return Json{{"popupStates", states}, {"lastDialog", _timeOfLastDialog}};
}

}  // namespace qf
