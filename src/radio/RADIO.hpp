#pragma once
// The player's notification settings and social account, as far as the login and the radio
// building need them so far: the settings object, the microblog callback and the withdrawal
// of both notices when the radio goes.
#include <string>
#include <vector>

#include "platform/core/value.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class RADIO {
 public:
  RADIO() = delete;
  static constexpr const char* ATTACK_KEY = "att";
  static constexpr const char* NEWS_KEY = "news";
  static constexpr const char* ADDRESS_KEY = "address";
  struct State {
    value::Json settings = value::Json::object();
    bool fromLogin = false;                   // the settings object came with the login reply
    bool isSaving = false;                    // a settings request is outstanding
    std::vector<std::string> microblogCalls;  // page texts handed over
    int shown = 0;                            // settings windows asked for
  };
  static State& state() { return GameContext::current().service<State>(); }
  // Keeps the login reply's settings (an empty object for none).
  static void Setup(const value::Json& settings) {
    state().settings = settings.is_object() ? settings : value::Json::object();
    state().fromLogin = true;
  }
  // At a yard build: the object of the login, which already holds every change since; without
  // one, the login's settings or an empty object.
  static void Setup();
  static value::Json& _settings() { return state().settings; }
  static bool& _isSaving() { return state().isSaving; }
  static const value::Json& Export() { return state().settings; }
  // Opens the radio settings window. Stand-in: counted until that window is built.
  static void Show() { ++state().shown; }
  // Page callback "microblogaccount".
  static void MicroblogCallback(const std::string& text) { state().microblogCalls.push_back(text); }
  // Asks the page to unlink the player's social-network account.
  static void MicroblogRemoveName();
  // Turns both notices off, keeping the login address, and sends the settings; the player
  // sees "radio_recycleConfirm" on any reply and "radio_saveFail" when the request fails.
  static void RemoveName();
};

}  // namespace qf
