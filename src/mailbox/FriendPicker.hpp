#pragma once
// The mail compose window's recipient chooser. For now only what the maps ask of it: dropping
// the cached contacts, so the next compose window loads them again (it keeps none yet).
#include "shell/debug/CallTrace.hpp"

namespace qf {

class FriendPicker {
 public:
  static void ClearContacts() { CallTrace::note("FriendPicker.ClearContacts"); }
};

}  // namespace qf
