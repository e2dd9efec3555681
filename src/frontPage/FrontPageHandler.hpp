#pragma once
// The front page, as far as the yard save needs it so far: its saved data (null when nothing).
#include "platform/core/value.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class FrontPageHandler {
 public:
  static FrontPageHandler& instance() { return GameContext::current().service<FrontPageHandler>(); }
  value::Json data;
  value::Json exportData() const { return data; }
};

}  // namespace qf
