#pragma once
// The player's notification settings and social account, as far as the login needs them
// so far.
#include <string>
#include <vector>

#include "platform/core/value.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class RADIO {
 public:
  RADIO() = delete;
  struct State {
    value::Json settings = value::Json::object();
    std::vector<std::string> microblogCalls;  // page texts handed over
  };
  static State& state() { return GameContext::current().service<State>(); }
  // Keeps the settings (an empty object for none).
  static void Setup(const value::Json& settings) {
    state().settings = settings.is_object() ? settings : value::Json::object();
  }
  // Page callback "microblogaccount".
  static void MicroblogCallback(const std::string& text) { state().microblogCalls.push_back(text); }
};

}  // namespace qf
