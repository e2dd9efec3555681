#pragma once
// The player's notification settings: which e-mail notices the server sends and where, saved
// with "player/updateemail"; the settings window; and the link to the player's account on the
// microblog network, relayed through the hosting page.
#include <memory>
#include <string>

#include "platform/core/value.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class RADIOSETTINGSPOPUP;

class RADIO {
 public:
  RADIO() = delete;
  using Json = value::Json;
  static constexpr const char* ATTACK_KEY = "att";
  static constexpr const char* NEWS_KEY = "news";
  static constexpr const char* ADDRESS_KEY = "address";
  // The notification record's key in the settings object.
  static constexpr const char* kRecordKey = "o1";
  struct State {
    Json settings = Json::object();
    bool fromLogin = false;   // the settings object came with the login reply
    bool isSaving = false;    // a settings request is outstanding
    std::string microblogAccount;
    bool open = false;
    std::shared_ptr<RADIOSETTINGSPOPUP> window;
  };
  static State& state() { return GameContext::current().service<State>(); }
  // Keeps the login reply's settings (an empty object for none).
  static void Setup(const Json& settings) {
    state().settings = settings.is_object() ? settings : Json::object();
    state().fromLogin = true;
  }
  // At a yard build: the object of the login, which already holds every change since; without
  // one, the login's settings or an empty object.
  static void Setup();
  static Json& _settings() { return state().settings; }
  static bool& _isSaving() { return state().isSaving; }
  static bool _open() { return state().open; }
  static const std::string& _microblogAccount() { return state().microblogAccount; }
  static const std::shared_ptr<RADIOSETTINGSPOPUP>& window() { return state().window; }
  static const Json& Export() { return state().settings; }

  // The entry under the key, or null.
  static Json getProp(const std::string& key);
  // Stores the entry and sends the whole settings object (the window's save).
  static void setProp(const std::string& key, const Json& value);
  // Opens the settings window (once).
  static void Show();
  static void Hide();
  // Turns both notices off, keeping the login address, and sends the settings (the radio
  // building's recycling).
  static void RemoveName();

  // The page's side of the microblog account.
  static void MicroblogRemoveName();
  static void MicroblogSetName(const std::string& name);
  // Page callback "microblogaccount", with a JSON text.
  static void MicroblogCallback(const std::string& text);
  // Opens the game's own microblog page: the config-file setting "microblogPageUrl"; nothing
  // while it is unset.
  static void MicroblogFollow();
  static void MicroblogBrag();
};

}  // namespace qf
