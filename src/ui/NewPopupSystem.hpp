#pragma once
// The once-per-player dialogs, as far as the yard save and the popup queue
// need them so far.
#include "platform/core/value.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class NewPopupSystem {
 public:
  static NewPopupSystem& instance() { return GameContext::current().service<NewPopupSystem>(); }
  value::Json popupStates = value::Json::object();
  value::Json lastDialog = 0;
  bool dialogShowing = false;  // a rule dialog is on screen: the popup queue holds back
  value::Json Export() const { return value::Json{{"popupStates", popupStates}, {"lastDialog", lastDialog}}; }
};

}  // namespace qf
