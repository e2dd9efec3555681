// Dialog front doors, the hosting page, the idle check and the per-player stats.
#include <cmath>

#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/value.hpp"
#include "platform/net/http.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/HubText.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/debug/Console.hpp"
#include "ui/POPUPS.hpp"
#include "yard/BASE.hpp"

namespace qf {

using value::Json;

// The returned callable does nothing, but it is never empty, so a caller may invoke it without
// testing it first.
std::function<void()> GLOBAL::ErrorMessage(const std::string& text, int kind) {
  Console::print("GLOBAL.ErrorMessage " + text, true);
  ERRORMESSAGE::create()->Show(text, kind);
  return [] {};
}

std::shared_ptr<MESSAGE> GLOBAL::Message(const std::string& text, const std::string& label1,
                                         MessageAction action1, Json args1, const std::string& label2,
                                         MessageAction action2, Json args2, int unused, bool closable) {
  return MESSAGE::create()->Show(text, label1, std::move(action1), std::move(args1), label2,
                                 std::move(action2), std::move(args2), unused, closable);
}

void GLOBAL::Confirm(const std::string& text, const std::string& label, MessageAction action, Json args,
                     int unused) {
  Message(text, label, std::move(action), std::move(args), "", {}, nullptr, unused);
}

// --- the hosting page ---

namespace {
// The bridge when a page can be reached; none in local mode.
PageBridge* reachablePage() {
  // Callers treat null as "drop the call": local mode, no bridge and a bridge that is not
  // available all end the same way.
  if (GLOBAL::_local()) return nullptr;
  PageBridge* bridge = GLOBAL::pageBridge();
  return bridge && bridge->available() ? bridge : nullptr;
}
}  // namespace

namespace {
void echoCall(const std::string& name, const Json& args, bool exitFullScreen) {
  if (GLOBAL::debugLogJSCalls())
    Console::print("CallJS> func: " + name + " args: " + args.dump() +
                   " exitFullScreen: " + (exitFullScreen ? "true" : "false"));
}
}  // namespace

// The echo comes before the reachability test, so the debug log shows a call even when no page
// receives it. Null args are left out altogether: the page gets [name], not [name, null].
void GLOBAL::CallJS(const std::string& name, Json args, bool exitFullScreen) {
  echoCall(name, args, exitFullScreen);
  PageBridge* page = reachablePage();
  if (!page) return;
  Json call = Json::array({name});
  if (!args.is_null()) call.push_back(std::move(args));
  page->call("callFunc", call);
}

void GLOBAL::CallJSWithClient(const std::string& name, const std::string& callbackName, Json args,
                              bool exitFullScreen) {
  echoCall(name, args, exitFullScreen);
  PageBridge* page = reachablePage();
  if (!page) return;
  Json call = Json::array({name, callbackName});
  if (!args.is_null()) call.push_back(std::move(args));
  page->call("clientCallWithCallback", call);
}

void GLOBAL::Brag(const std::string& feedId, const std::string& titleKey, const std::string& bodyKey,
                  const std::string& image) {
  CallJS("sendFeed", Json::array({feedId, hub::text(titleKey), hub::text(bodyKey), image}));
}

// Opening the address and logging the stat are independent: an empty url opens nothing, yet a
// non-null stat is still logged.
void GLOBAL::gotoURL(const std::string& url, const std::vector<std::pair<std::string, std::string>>& vars,
                     bool newWindow, Json stat) {
  if (!url.empty()) {
    std::string address = url;
    if (!vars.empty()) {
      net::Pairs pairs(vars.begin(), vars.end());
      // An address that already has a query is extended with "&": "page?a=1" with b=2 becomes
      // "page?a=1&b=2", while plain "page" gets "?b=2".
      address += (address.find('?') == std::string::npos ? "?" : "&") + net::encodeForm(pairs);
    }
    if (urlOpener()) urlOpener()(address, newWindow ? "_blank" : "_parent");
  }
  if (!stat.is_null()) LOGGER::Stat(stat);
}

// --- game time and the idle check ---

int GLOBAL::GetGameHeight() { return StageHeight(); }

void GLOBAL::AFK() {
  // While catching up nothing is measured, so neither the pointer nor the timer is touched.
  if (_catchup()) return;
  Point pointer;
  if (const StagePtr& s = stage()) pointer = {s->stageMouseX(), s->stageMouseY()};
  // Only horizontal movement counts as a sign of the player.
  if (std::fabs(pointer.x - _oldMousePoint().x) > 50 || _afktimer().Get() == 0) {
    // The reference point moves only when a movement counts, so slow drift adds up: from x 100,
    // stops at 130 and 150 change nothing, and 151 restarts the count. A timer of 0 means no start
    // time yet; without that test idle would be the whole Timestamp().
    _oldMousePoint() = pointer;
    UpdateAFKTimer();
  }
  const std::int64_t idle = Timestamp() - _afktimer().Get();
  const MapRoomManager& maps = MapRoomManager::instance();
  const bool bigMapOpen = maps.isOpen && maps.isInMapRoom2or3();
  // The prompt is raised only by a call made at exactly 360, whereas each call from 601 on asks
  // for the timeout. An open big map holds back the prompt but not the timeout.
  if (idle == 360 && !bigMapOpen) {
    POPUPS::AFK();
  } else if (idle > 600) {
    POPUPS::Timeout();
  }
}

// --- per-player stats ---

namespace {
// For writers: anything that is not an object is replaced by an empty one, so indexing by key
// works. storedStat reads without making that change.
Json& stats() {
  Json& s = GLOBAL::_otherStats();
  if (!s.is_object()) s = Json::object();
  return s;
}

// The pointer leads into the stored table itself, so it must not be used after its key is erased.
const Json* storedStat(const std::string& key) {
  const Json& s = GLOBAL::_otherStats();
  if (!s.is_object()) return nullptr;
  auto it = s.find(key);
  return it == s.end() ? nullptr : &*it;
}

// Below 2^53 a double holds each whole number exactly, so 3.0 is stored as the integer 3. 2.5,
// larger values and non-finite ones stay doubles.
Json wholeValue(double v) {
  if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 9007199254740992.0)
    return static_cast<std::int64_t>(v);
  return v;
}

// The stat rule shared by numbers and texts: `none` (0 or "") deletes a set key, an unset
// key takes any value, a set key takes a different one; each change asks for a save.
void setStat(const std::string& key, Json value, bool none, bool save) {
  // stats() runs first so that the table is an object before the lookup and the writes below.
  Json& s = stats();
  const Json* held = storedStat(key);
  const bool heldSet = held && value::truthy(*held);
  bool changed = false;
  if (none && heldSet) {
    s.erase(key);
    changed = true;
  } else if (!heldSet) {
    s[key] = std::move(value);
    changed = true;
  } else if (*held != value) {
    s[key] = std::move(value);
    changed = true;
  }
  if (changed && save) BASE::Save();
}
}  // namespace

std::int64_t GLOBAL::StatGet(const std::string& key) {
  const Json* held = storedStat(key);
  if (!held || held->is_null()) return 0;
  return value::toInt32(value::toNumber(*held));
}

void GLOBAL::StatSet(const std::string& key, double v, bool save) {
  // In map room 3 the "mrl" stat accepts only 3; another value is dropped before anything is
  // stored or saved.
  if (MapRoomManager::instance().isInMapRoom3() && key == "mrl" && v != 3) return;
  const Json* held = storedStat(key);
  // A stored text holding the same number is the same value.
  if (held && value::truthy(*held) && v != 0 && value::toNumber(*held) == v) return;
  // The test above spares a write and a save when "5" is held and 5 arrives, since setStat would
  // see a text and a number as different. Zero is kept out of that test because it has to get here
  // to delete the key.
  setStat(key, wholeValue(v), v == 0, save);
}

// A falsy stored value, such as 0, reads as the empty text and not as "0".
std::string GLOBAL::StatGetStr(const std::string& key) {
  const Json* held = storedStat(key);
  if (!held || !value::truthy(*held)) return "";
  return value::toText(*held);
}

void GLOBAL::StatSetStr(const std::string& key, const std::string& v, bool save) {
  setStat(key, v, v.empty(), save);
}

namespace hub {
// No placeholders are passed, so markers in the text stay as they are, and a key the table lacks
// comes back as itself.
std::string text(const std::string& key) { return KEYS::Get(key); }
}  // namespace hub

}  // namespace qf
