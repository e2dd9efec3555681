#pragma once
// King of the hill, as far as the yard save needs it so far: its saved data (null when nothing).
#include "platform/core/value.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class KOTHHandler {
 public:
  static KOTHHandler& instance() { return GameContext::current().service<KOTHHandler>(); }
  value::Json data;
  value::Json exportData() const { return data; }
};

}  // namespace qf
