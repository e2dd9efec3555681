#include "radio/RADIO.hpp"

#include "platform/core/reader.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/JSON.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/LOGIN.hpp"
#include "shell/URLLoaderApi.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf {

using Json = value::Json;

void RADIO::Setup() {
  CallTrace::note("RADIO.Setup");
  if (state().fromLogin) return;
  const Json& login = LOGIN::_settings();
  state().settings = login.is_object() ? login : Json::object();
}

void RADIO::MicroblogRemoveName() {
  GLOBAL::CallJS("microblogInterface.deleteName", Json::array({"microblogaccount"}));
}

void RADIO::RemoveName() {
  Json& settings = _settings();
  if (!settings.is_object()) settings = Json::object();
  settings["o1"] = Json{{ATTACK_KEY, 0}, {NEWS_KEY, 0}, {ADDRESS_KEY, LOGIN::_email()}};
  state().isSaving = true;
  URLLoaderApi().load(
      GLOBAL::_apiURL() + "player/updateemail", {{"settings", JSON::encode(settings)}},
      [](const Json& reply) {
        _isSaving() = false;
        if (!value::replySucceeded(reply)) LOGGER::Log("err", "|RADIO| - handleSettingsSaveSucc - Fail" + JSON::encode(reply));
        GLOBAL::Message(KEYS::Get("radio_recycleConfirm"));
      },
      [](const std::string&) {
        _isSaving() = false;
        GLOBAL::Message(KEYS::Get("radio_saveFail"));
      });
}

}  // namespace qf
