#pragma once
// The once-per-player reminder dialogs: each shows when one of its requirement sets holds
// for the player's yard, at most one per check, and the yard's save remembers which the
// player has confirmed (never again) and when each was last shown. While one is on screen
// the popup queue holds its pushes back.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/value.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class NewPopupSystem {
 public:
  using Json = value::Json;
  // A test of one dialog, given the dialog's id.
  using RequireFn = std::function<bool(const std::string& id)>;
  using DisplayFn = std::function<void(const std::string& id)>;

  // One requirement of a set: its kind and its parameter (a number, or the function of
  // "requirementsFn").
  struct Requirement {
    std::string kind;
    double value = 0;
    RequireFn fn;
  };
  using RequirementSet = std::vector<Requirement>;

  struct DialogDefinition {
    std::string id;
    DisplayFn displayFn;  // opens the window, which ends with ConfirmDialog or IgnoreDialog
    std::vector<RequirementSet> requirements;  // any one set holding is enough
    bool startupOnly = false;
  };

  struct RequireData {
    std::string id;
    DisplayFn displayFn;
    RequireFn requireFn;
    bool startupOnly = false;
  };

  struct PopupState {
    std::int64_t count = 0;             // times confirmed; above 0 it never shows again
    std::optional<std::int64_t> shown;  // game time of its last showing
  };

  static NewPopupSystem& instance() { return GameContext::current().service<NewPopupSystem>(); }
  // A rule dialog is on screen.
  static bool dialogShowing() { return instance()._dialogShowing; }

  // The state from a saved "popupdata" value (null when none), the chains from the table.
  // Throws on a requirement kind it does not know.
  void Setup(const Json& saved);
  void Setup(const Json& saved, const std::vector<DialogDefinition>& table);
  // The "popupdata" value to save.
  Json Export() const;
  // Shows the first dialog whose requirement set holds; true when one was shown.
  bool CheckAll(bool startup = false);
  void ConfirmDialog(const std::string& id);
  void IgnoreDialog(const std::string& id);

  RequireFn getRequirementsFn(const std::string& kind, const Requirement& requirement, RequireFn next) const;
  RequireFn coreRequirements() const;
  static std::vector<DialogDefinition> createPopupData();

  // The requirement kinds a set may use.
  static const std::vector<std::string>& kinds();

  const std::vector<RequireData>& requirements() const { return _requirements; }
  const PopupState* state(const std::string& id) const;

  std::map<std::string, PopupState> _popupStates;
  std::set<std::string> _actualIds;
  std::int64_t _timeOfLastDialog = 0;
  bool _dialogShownInSession = false;  // survives yard loads
  bool _dialogShowing = false;

 private:
  bool confirmed(const std::string& id) const;
  std::vector<RequireData> _requirements;
};

}  // namespace qf
