/*
 * Loads the realm's data, or a descent's, and hands it to the rest of the game. A load stores its
 * type in shared state, and the reply is sorted by that stored type: a descent fills the base list
 * and the loot and announces itself by event, while other data is kept only for a realm yard. The
 * usual base list is set aside during a descent until it is reverted.
 */
#include "maproom_ashdeep/ASHDEEPAPI.hpp"

#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/PLEASEWAIT.hpp"
#include "shell/URLLoaderApi.hpp"
#include "yard/BASE.hpp"

namespace qf {

using value::Json;

namespace {

// Stricter than a test for an error value: a reply that is no object, or has no error field at
// all, counts as failed.
bool succeeded(const Json& reply) {
  return reply.is_object() && reply.contains("error") && value::looseEqualsZero(reply["error"]);
}

// A given root wins over the yard's own address. "load" is appended directly, so the root must
// bring its trailing slash.
std::string loadAddress(const std::string& root) {
  if (!root.empty()) return root + "load";
  return (BASE::isAshdeepMainYardOrOutpost() ? GLOBAL::_ashBaseURL() : GLOBAL::_baseURL()) + "load";
}

// The page learns once per run that the realm's first data arrived, straight on its interface.
void recordBaseEnd() {
  ASHDEEPAPI::State& s = ASHDEEPAPI::state();
  if (s.baseEndSent) return;
  PageBridge* page = GLOBAL::pageBridge();
  // Without a usable page the flag stays false, so the next reply tries again.
  if (!page || !page->available()) return;
  s.baseEndSent = true;
  page->call("kq.recordStats", Json::array({"baseend"}));
}

// The descent's loot so far: whole numbers, anything missing or unreadable is 0.
void takeLoot(const Json& resources) {
  // The four amounts are overwritten even when the reply has no resources, so loot from an earlier
  // descent cannot linger.
  HolderSet& loot = MAPROOM_DESCENT::_loot();
  for (const char* key : {"r1", "r2", "r3", "r4"}) {
    const bool given = resources.is_object() && resources.contains(key);
    loot[key].Set(given ? static_cast<double>(value::toInt64(resources[key])) : 0.0);
  }
}

void processReply(const Json& reply) {
  ASHDEEPAPI::State& s = ASHDEEPAPI::state();
  recordBaseEnd();
  if (s.loadType == ASHDEEPAPI::kDescentType) {
    s.descentData = reply;
    if (reply.contains("wmstatus")) {
      s.wmBasesDescent = reply["wmstatus"];
      // The base list is switched before the event goes out, so listeners find the descent's bases
      // in place.
      ASHDEEPAPI::ProcessWmBases(s.wmBasesDescent);
      ASHDEEPAPI::DescentDataReady();
    }
    s.descentLootData = reply.contains("resources") ? reply["resources"] : Json();
    takeLoot(s.descentLootData);
  } else if (BASE::isAshdeepMainYardOrOutpost()) {
    s.ashdeepData = reply;
  }
  PLEASEWAIT::Hide();
}

// A failed request and a refused one end alike: no wait box is left up without an answer.
void loadFailed(const std::string& diagnostic) {
  ASHDEEPAPI::_loading() = false;
  // When a reload is wanted, the page is reloaded instead of logging and showing the error.
  if (GLOBAL::_reloadonerror()) {
    GLOBAL::CallJS("reloadPage");
    return;
  }
  LOGGER::Log("err", diagnostic);
  PLEASEWAIT::Hide();
  GLOBAL::ErrorMessage("ASHDEEP.Load HTTP");
}

}  // namespace

void ASHDEEPAPI::LoadAshdeepData(const std::string& url, std::int64_t userid, std::int64_t baseid,
                                 const std::string& mode, bool) {
  State& s = state();
  s.loading = true;
  s.baseID = baseid;
  PLEASEWAIT::Hide();
  // Earlier data is dropped before the request, so a failed load leaves nothing stale behind.
  Cleanup();
  PLEASEWAIT::Show(KEYS::Get("msg_loading"));
  s.loadType = mode;
  const URLLoaderApi::Pairs fields{
      {"userid", userid > 0 ? Json(userid) : Json("")}, {"baseid", baseid}, {"type", mode}};
  URLLoaderApi().load(
      loadAddress(url), fields,
      [](const Json& reply) {
        if (!succeeded(reply)) return loadFailed("ASHDEEPAPI.Load HTTP " + reply.dump());
        processReply(reply);
        // Cleared after the reply is processed, so listeners called during processing still see a
        // load in progress.
        _loading() = false;
      },
      [](const std::string&) { loadFailed("ASHDEEPAPI.Load HTTP"); });
}

void ASHDEEPAPI::ProcessWmBases(const Json& rows) {
  // The current list is saved first because DescentData() works on the shared one; RevertWmBases()
  // puts it back.
  state().wmBases = WMBASE::_bases();
  WMBASE::DescentData(rows);
}

// The saved list is moved back and then forgotten, so a second call returns false and changes
// nothing.
bool ASHDEEPAPI::RevertWmBases() {
  State& s = state();
  if (!s.wmBases) return false;
  WMBASE::_bases() = std::move(*s.wmBases);
  WMBASE::_descentMode() = false;
  s.wmBases.reset();
  return true;
}

void ASHDEEPAPI::DescentDataReady() {
  Event e(EVENT_DESCENTLOADED);
  dispatchEvent(e);
}

void ASHDEEPAPI::Cleanup() {
  State& s = state();
  s.descentData = nullptr;
  s.ashdeepData = nullptr;
}

ASHDEEPAPI& ASHDEEPAPI::getInstance() {
  std::shared_ptr<ASHDEEPAPI>& one = state().instance;
  if (!one) one = std::make_shared<ASHDEEPAPI>(Lock{});
  return *one;
}

// A weak hold has no meaning for listeners that are plain functions; the flag is accepted.
ListenerId ASHDEEPAPI::addEventListener(const std::string& type, Listener listener, bool useCapture, int priority,
                                        bool) {
  return getInstance().events_.addEventListener(type, std::move(listener), useCapture, priority);
}

// The id alone identifies the listener; the type and the capture flag are ignored.
bool ASHDEEPAPI::removeEventListener(const std::string&, ListenerId id, bool) {
  return getInstance().events_.removeEventListener(id);
}

bool ASHDEEPAPI::dispatchEvent(Event& event) { return getInstance().events_.dispatchEvent(event); }

bool ASHDEEPAPI::hasEventListener(const std::string& type) { return getInstance().events_.hasEventListener(type); }

}  // namespace qf
