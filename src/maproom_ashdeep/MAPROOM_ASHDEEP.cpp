#include "maproom_ashdeep/MAPROOM_ASHDEEP.hpp"

#include <exception>
#include <utility>

#include "maproom/MAPROOM.hpp"
#include "maproom_ashdeep/MapRoom.hpp"
#include "platform/core/value.hpp"
#include "shell/BaseModes.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/SOUNDS.hpp"

namespace qf {

namespace {

using value::Json;

constexpr MAPROOM::TruceShare kRejectedShare{"popup_truce_sent",         "popup_desc_trucesent",
                                        "map_trucerejected_streamtitle", "map_trucerejected_streambody",
                                        1,                          "taunt"};

bool storedStat(const std::string& key) {
  const Json& stats = GLOBAL::_otherStats();
  return stats.is_object() && stats.contains(key);
}

void copyStoredRealmStat(const char* key, int& field) {
  if (storedStat(key)) field = static_cast<int>(GLOBAL::StatGet(key));
}

bool realmMapEnabled() {
  const Json& flags = GLOBAL::_flags();
  return flags.is_object() && flags.contains("maproom") && value::toNumber(flags["maproom"]) == 1;
}

}  // namespace

std::shared_ptr<MapRoomBridge> MAPROOM_ASHDEEP::makeBridge() {
  auto b = std::make_shared<MapRoomBridge>();
  MAPROOM::fillGameServices(*b);
  b->readyFunction = [] { onReady(); };
  fillFrontCallbacks<MAPROOM_ASHDEEP>(*b, "MAPROOM_ASHDEEP");
  b->MAPROOM._mc = []() -> std::shared_ptr<MapWindow> { return _mc(); };
  b->_lastView = _lastView();
  b->_lastSort = _lastSort();
  b->_lastSortReversed = _lastSortReversed();
  return b;
}

void MAPROOM_ASHDEEP::Setup() {
  MAPROOM_ASHDEEP::State& s = state();
  // A window still up from an earlier opening goes down with its blocker, so that a second
  // opening leaves neither behind.
  if (s.open || s.mc) Hide();
  s.mc.reset();
  s.loadState = 0;
  s.open = false;
  if (!inBuildMode()) return;
  s.visitingFriend = false;
  s.bridge = makeBridge();
}

void MAPROOM_ASHDEEP::Show(Event*) {
  MAPROOM_ASHDEEP::State& s = state();
  // Outside build mode no record is ever made: there is nothing to open.
  if (!s.bridge) return;
  copyStoredRealmStat(MAPROOM::kLastSortReversedStat, s.lastSortReversed);
  copyStoredRealmStat(MAPROOM::kLastSortStat, s.lastSort);
  copyStoredRealmStat(MAPROOM::kLastViewStat, s.lastView);
  s.bridge->_lastView = s.lastView;
  s.bridge->_lastSort = s.lastSort;
  s.bridge->_lastSortReversed = s.lastSortReversed;
  s.andShow = true;
  if (!realmMapEnabled()) {
    GLOBAL::Message(KEYS::Get("map_msg_disabled"));
    return;
  }
  if (s.open) return;  // already open: one window, one blocker
  GLOBAL::BlockerAdd(GLOBAL::_layerWindows());
  s.blocked = true;
  SOUNDS::Play("click1");
  s.open = true;
  if (s.loadState == 0) {
    s.mc = maproom_ashdeep::MapRoom::create();
    // On the top layer before the board is asked: a board that answers at once moves it on.
    if (const auto& top = GLOBAL::_layerTop()) top->addChild(s.mc);
    s.mc->init(s.bridge);
  } else if (s.loadState == 2) {
    placeWindow();
  }
}

void MAPROOM_ASHDEEP::onReady() {
  MAPROOM_ASHDEEP::State& s = state();
  s.loadState = 2;
  if (s.andShow) placeWindow();
}

void MAPROOM_ASHDEEP::placeWindow() {
  MAPROOM_ASHDEEP::State& s = state();
  s.andShow = false;
  if (s.mc)
    if (const auto& windows = GLOBAL::_layerWindows()) windows->addChild(s.mc);
  GLOBAL::WaitHide();
}

void MAPROOM_ASHDEEP::Hide(Event*) {
  MAPROOM_ASHDEEP::State& s = state();
  // The window's own Hide calls back here through the record; by then this side is done.
  if (!s.open && !s.mc) return;
  try {
    if (s.blocked) {
      GLOBAL::BlockerRemove();
      s.blocked = false;
    }
    SOUNDS::Play("close");
    std::shared_ptr<maproom_ashdeep::MapRoom> window = std::move(s.mc);
    s.mc.reset();
    if (window) window->removeFromParent();
    s.open = false;
    s.loadState = 0;
    if (window) window->Hide();
  } catch (const std::exception&) {
    // Closing never fails outward; the next Setup starts afresh.
    s.open = false;
    s.mc.reset();
    s.loadState = 0;
  }
}

void MAPROOM_ASHDEEP::Tick() {
  const std::shared_ptr<maproom_ashdeep::MapRoom>& window = state().mc;
  if (window && window->parent()) window->Tick();
}

// --- truces ---

void MAPROOM_ASHDEEP::RequestTruce(const std::string& name, std::int64_t baseid) {
  MAPROOM::RequestTruce(name, baseid, [] {
    if (const auto& window = _mc()) window->Get();
  });
}

void MAPROOM_ASHDEEP::TruceSent(const std::string& name, const std::string& message) {
  MAPROOM::TruceSent(name, message);
}

void MAPROOM_ASHDEEP::TruceAccepted(const std::string& name, const std::string& message) {
  MAPROOM::TruceAccepted(name, message);
}

void MAPROOM_ASHDEEP::TruceRejected(const std::string& name, const std::string&) {
  MAPROOM::ShareTruce(kRejectedShare, name);
}

// --- the remembered view and sort ---

void MAPROOM_ASHDEEP::setLastView(int view) {
  _lastView() = view;
  GLOBAL::StatSet(MAPROOM::kLastViewStat, view);
}

void MAPROOM_ASHDEEP::setLastSort(int column) {
  _lastSort() = column;
  GLOBAL::StatSet(MAPROOM::kLastSortStat, column);
}

void MAPROOM_ASHDEEP::setLastSortReversed(int flag) {
  _lastSortReversed() = flag;
  GLOBAL::StatSet(MAPROOM::kLastSortReversedStat, flag);
}

}  // namespace qf
