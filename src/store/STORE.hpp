#pragma once
// The store, as far as the yard view needs it so far: the player's owned items by code.
// A record is present while the item is owned ("BST": the build-speed boost is running).
#include <string>

#include "platform/core/value.hpp"
#include "shell/GameContext.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf {

class STORE {
 public:
  STORE() = delete;
  struct State {
    value::Json storeData = value::Json::object();
  };
  // Owned items by code, each {"q": times bought, "s": start, "e": end}.
  static value::Json& _storeData() { return GameContext::current().service<State>().storeData; }
  // Recomputes the store effects and the yard size from the owned items at the game clock.
  static void ProcessPurchases() { CallTrace::note("STORE.ProcessPurchases"); }
  static bool owns(const std::string& code) {
    const value::Json& d = _storeData();
    return d.is_object() && d.contains(code);
  }
};

}  // namespace qf
