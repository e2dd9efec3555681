/*
 * Keeps the notification settings as one JSON object in the context's State and sends that whole
 * object on each save. A save stores the new entry first and carries the previous one into the
 * reply callbacks, which put it back on failure. Show() and Hide() create and drop the window,
 * adding and removing the blocker in step. The microblog calls go out to the hosting page, and its
 * account replies arrive in MicroblogCallback().
 */
#include "radio/RADIO.hpp"

#include "platform/core/reader.hpp"
#include "platform/core/settings.hpp"
#include "platform/display/stage.hpp"
#include "platform/text/html_text.hpp"
#include "radio/RADIOSETTINGSPOPUP.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/JSON.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/LOGIN.hpp"
#include "shell/URLLoaderApi.hpp"
#include "shell/debug/CallTrace.hpp"
#include "ui/WindowShown.hpp"

namespace qf {

namespace {

using Json = value::Json;

// Replaces anything that is not an object with an empty one, so callers can index the result by
// key.
Json& settingsObject() {
  Json& settings = RADIO::_settings();
  if (!settings.is_object()) settings = Json::object();
  return settings;
}

// Puts the entry back as it was before a save the server did not take, so what the client
// holds (and the window shows when opened again) is what the server holds.
void restore(const std::string& key, const Json& previous) {
  Json& settings = settingsObject();
  // getProp() answers null for a missing key, so null here means the entry did not exist and is
  // erased instead of being stored as null.
  if (previous.is_null())
    settings.erase(key);
  else
    settings[key] = previous;
}

void buttonBack() {
  // The window may have been closed while the request was running.
  if (const auto& w = RADIO::window()) w->bSaveToggle();
}

void logFailedReply(const Json& reply) {
  LOGGER::Log("err", "|RADIO| - handleSettingsSaveSucc - Fail" + JSON::encode(reply));
}

// Sends the whole settings object; the key's entry was stored before.
void sendSettings(const std::string& key, const Json& previous, bool fromWindow) {
  RADIO::_isSaving() = true;
  URLLoaderApi().load(
      GLOBAL::_apiURL() + "player/updateemail", {{"settings", JSON::encode(RADIO::_settings())}},
      [key, previous, fromWindow](const Json& reply) {
        // The flag must drop before buttonBack(), because the button reads it to choose its label
        // and whether it is enabled.
        RADIO::_isSaving() = false;
        buttonBack();
        if (value::replySucceeded(reply)) {
          GLOBAL::Message(KEYS::Get(fromWindow ? "radio_saveSucc" : "radio_recycleConfirm"));
          // Closes directly, without the window's own questions, and does nothing when no window
          // is open, as can happen after recycling.
          RADIO::Hide();
          return;
        }
        logFailedReply(reply);
        restore(key, previous);
        GLOBAL::Message(KEYS::Get("radio_saveFail"));
      },
      [key, previous](const std::string&) {
        RADIO::_isSaving() = false;
        buttonBack();
        restore(key, previous);
        GLOBAL::Message(KEYS::Get("radio_saveFail"));
      });
}

}  // namespace

void RADIO::Setup() {
  CallTrace::note("RADIO.Setup");
  if (state().fromLogin) return;
  const Json& login = LOGIN::_settings();
  state().settings = login.is_object() ? login : Json::object();
}

Json RADIO::getProp(const std::string& key) {
  const Json& settings = state().settings;
  if (!settings.is_object() || !settings.contains(key)) return nullptr;
  return settings[key];
}

void RADIO::setProp(const std::string& key, const Json& value) {
  // Must be read before the next line overwrites the entry, or a failed save would have nothing to
  // go back to.
  const Json previous = getProp(key);
  settingsObject()[key] = value;
  // Set ahead of buttonBack() so the button shows the running save at once; sendSettings() sets it
  // again for callers that come without this step.
  state().isSaving = true;
  buttonBack();
  sendSettings(key, previous, true);
}

void RADIO::Show() {
  State& s = state();
  if (stillOpen(s.open, {s.window.get()})) return;
  if (GLOBAL::isFullScreen()) {
    GLOBAL::goFullScreen();  // the toggle: back to the normal display
    MAP::Focus(0, 0);
  }
  GLOBAL::BlockerAdd();
  s.window = RADIOSETTINGSPOPUP::Create();
  s.open = true;
  s.window->Center();
  s.window->ScaleUp();
  if (const auto& layer = GLOBAL::_layerWindows()) layer->addChild(s.window);
}

void RADIO::Hide() {
  State& s = state();
  // The blocker is removed only for a window that was open, so a late save reply cannot take away
  // one that belongs to something else.
  if (!s.open) return;
  s.open = false;
  GLOBAL::BlockerRemove();
  // The local pointer keeps the window alive until it has left its parent.
  if (auto w = std::move(s.window)) w->removeFromParent();
  s.window = nullptr;
}

void RADIO::RemoveName() {
  const Json previous = getProp(kRecordKey);
  settingsObject()[kRecordKey] = Json{{ATTACK_KEY, 0}, {NEWS_KEY, 0}, {ADDRESS_KEY, LOGIN::_email()}};
  // Passing false selects the recycling message on success; a failure restores the old record as
  // for the window's save.
  sendSettings(kRecordKey, previous, false);
}

void RADIO::MicroblogRemoveName() {
  GLOBAL::CallJS("microblogInterface.deleteName", Json::array({"microblogaccount"}));
}

void RADIO::MicroblogSetName(const std::string& name) {
  GLOBAL::CallJS("microblogInterface.setName", Json::array({name, "microblogaccount"}));
  state().microblogAccount = name;
}

void RADIO::MicroblogCallback(const std::string& text) {
  Json reply;
  try {
    // Text that does not parse is logged and dropped, so the exception does not reach the page's
    // call.
    reply = JSON::decode(text);
  } catch (const std::exception&) {
    LOGGER::Log("err", "radio: the page's account reply is not JSON");
    return;
  }
  if (!reply.is_object()) return;
  // An "error" that is present but null counts as none, and the name is still read.
  if (reply.contains("error") && !reply["error"].is_null()) {
    const std::string error = value::toText(reply["error"]);
    // This answer is passed over silently and leaves the stored account as it was.
    if (error == "noname") return;
    LOGGER::Log("err", "radio: " + error);
    // The page's text goes into markup escaped.
    GLOBAL::Message(KEYS::Get("msg_err_radio") + escapeHtml(error) + "<br><br>" + KEYS::Get("msg_tryagain"));
    return;
  }
  if (reply.contains("name")) {
    const std::string name = value::toText(reply["name"]);
    if (!name.empty()) state().microblogAccount = name;
  }
}

void RADIO::MicroblogFollow() {
  const Json& extra = GameContext::current().settings().extra;
  // The key is tested before it is indexed because a const object cannot add a missing one.
  if (!extra.is_object() || !extra.contains("microblogPageUrl") || !extra["microblogPageUrl"].is_string()) return;
  const std::string url = extra["microblogPageUrl"].get<std::string>();
  if (url.empty()) return;
  GLOBAL::CallJS("openUrl", Json::array({url}));
}

void RADIO::MicroblogBrag() {
  GLOBAL::CallJS("sendFeed", Json::array({"build-radio", KEYS::Get("radiobuilt_streamtitle"),
                                          KEYS::Get("radiobuilt_streambody"), "build-radio.v2.png"}));
}

}  // namespace qf
