/*
 * Opens, shows and closes the neighbour map window and runs the truce popups. Setup resets the
 * state and, in build mode, makes the bridge through which the window reaches the game; Show then
 * creates the window and passes it that bridge. When the window reports ready through the bridge,
 * ShowB puts it on the window layer. Hide undoes the opening, and the next Show starts with a new
 * window. The functions share one state, whose open and blocked flags keep the window and the
 * screen blocker single.
 */
#include "maproom/MAPROOM.hpp"

#include <array>
#include <cmath>
#include <utility>

#include "buildings/BFOUNDATION.hpp"
#include "mailbox/Message.hpp"
#include "maproom/MapRoom.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/display/event.hpp"
#include "platform/text/html_text.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/LOGIN.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/URLLoaderApi.hpp"
#include "shell/debug/CallTrace.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UiLibrary.hpp"
#include "yard/BASE.hpp"

namespace qf {

using value::Json;
using clips::LibraryClip;

namespace {

constexpr int kSharePictures = 3;

constexpr const char* kLastViewStat = MAPROOM::kLastViewStat;
constexpr const char* kLastSortStat = MAPROOM::kLastSortStat;
constexpr const char* kLastSortReversedStat = MAPROOM::kLastSortReversedStat;

bool statExists(const std::string& key) {
  const Json& stats = GLOBAL::_otherStats();
  return stats.is_object() && stats.contains(key);
}

void copyRememberedInto(MapRoomBridge& bridge) {
  bridge._lastView = MAPROOM::_lastView();
  bridge._lastSort = MAPROOM::_lastSort();
  bridge._lastSortReversed = MAPROOM::_lastSortReversed();
}

// Maps are off unless the flag is present and converts to 1, so a missing flag counts as off.
bool mapsEnabled() {
  const Json& flags = GLOBAL::_flags();
  return flags.is_object() && flags.contains("maproom") && value::toNumber(flags["maproom"]) == 1;
}

void onClick(const std::shared_ptr<DisplayObject>& target, std::function<void()> action) {
  target->addEventListener(events::kClick, [action = std::move(action)](Event&) { action(); });
}

// The window stands in the middle of the screen with its whole frame, border and close box
// inside it.
void centreOnScreen(maproom::MapRoom& window) {
  const Rect& screen = GLOBAL::_SCREEN();
  // Without a frame child, the bounds of the whole window are used.
  const auto border = window.child<DisplayObject>("mcFrame");
  const Rect drawn = border ? border->getBounds(&window) : window.getBounds(&window);
  // Subtracting drawn.x allows for art that does not start at the window's origin. On a screen
  // from 0 to 760, art 700 wide starting at -20 puts the window at 50, so the art runs from 30 to
  // 730 with equal margins. Rounding keeps the window on whole pixels.
  window.setPosition(std::round(screen.x + (screen.width - drawn.width) / 2 - drawn.x),
                     std::round(screen.y + (screen.height - drawn.height) / 2 - drawn.y));
}

using ShareWindow = MAPROOM::TruceShare;
constexpr ShareWindow kAccepted{"popup_truce_accept", "popup_desc_truceaccept", "map_truceaccept_streamtitle",
                                "map_truceaccept_streambody"};
constexpr ShareWindow kSent{"popup_truce_sent", "popup_desc_trucesent", "map_truceproposed_streamtitle",
                            "map_truceproposed_streambody"};

}  // namespace

void MAPROOM::ShareTruce(const ShareWindow& kind, const std::string& name) {
  std::shared_ptr<LibraryClip> w = uiLibrary().build(kind.art);
  w->child<TextField>("tTitle")->setHtmlText(KEYS::Get(kind.titleKey));
  // Shared by the icon handlers, which write the choice, and the share button, which reads it when
  // clicked. It starts at 1 to match the choose(1) below.
  auto chosen = std::make_shared<int>(1);
  // The icons belong to the window and their handlers hold `choose`. A strong pointer in it would
  // make a cycle that keeps the window alive for good.
  std::weak_ptr<LibraryClip> weak = w;
  auto choose = [weak, chosen](int n) {
    auto window = weak.lock();
    if (!window) return;
    *chosen = n;
    for (int i = 1; i <= kSharePictures; ++i)
      window->child<Clip>("mcIcon" + std::to_string(i))->setAlpha(i == n ? 1.0 : MAPROOM::kUnchosenPictureAlpha);
  };
  for (int i = 1; i <= kSharePictures; ++i) {
    auto icon = w->child<Clip>("mcIcon" + std::to_string(i));
    // The pictures of a kind lie in consecutive frames: with firstFrame 4, icons 1 to 3 stop at
    // frames 4, 5 and 6.
    icon->gotoAndStop(kind.firstFrame + i - 1);
    icon->setButtonMode(true);
    onClick(icon, [choose, i] { choose(i); });
  }
  choose(1);
  auto share = w->child<Button>("bShare");
  share->SetupKey("btn_share");
  share->Highlight(true);
  onClick(share, [kind, name, chosen] {
    // The picture number is read at the click, so choice 2 sends the kind's picture prefix
    // followed by "2.png".
    GLOBAL::CallJS("sendFeed", Json::array({"Truce", KEYS::Get(kind.feedTitleKey, Json{{"v1", name}}),
                                            KEYS::Get(kind.feedBodyKey),
                                            kind.picture + std::to_string(*chosen) + ".png", 0}));
    POPUPS::Next();
  });
  POPUPS::Push(w);
}

void MAPROOM::refused(const std::string& key) { GLOBAL::Message(KEYS::Get(key)); }

std::shared_ptr<MapRoomBridge> MAPROOM::makeBridge() {
  auto b = std::make_shared<MapRoomBridge>();
  fillGameServices(*b);
  b->readyFunction = [] { onMapRoomReady(); };
  fillFrontCallbacks<MAPROOM>(*b, "MAPROOM");
  // A function rather than a stored pointer, so the bridge gets the view that is current at each
  // call, after a reopening too.
  b->MAPROOM._mc = [] { return _mc(); };
  return b;
}

// Fills the part of the bridge that does not depend on the map front. None of the callbacks set
// here captures the bridge, so they add no ownership cycle and do not rely on its address.
void MAPROOM::fillGameServices(MapRoomBridge& bridge) {
  MapRoomBridge* b = &bridge;
  b->Timestamp = [] { return GLOBAL::Timestamp(); };
  b->GLOBAL.name = "GLOBAL";
  b->GLOBAL._apiURL = [] { return GLOBAL::_apiURL(); };
  b->BASE.name = "BASE";
  b->HOUSING.name = "HOUSING";
  b->SOUNDS.name = "SOUNDS";
  b->TUTORIAL.name = "TUTORIAL";
  b->WMBASE.name = "WMBASE";
  b->TRIBES.name = "TRIBES";
  b->KEYS.name = "KEYS";
  b->ErrorMessage = [](const std::string& text) { GLOBAL::ErrorMessage(text); };
  b->Log = [](const std::string& type, const std::string& message) { LOGGER::Log(type, message); };
  b->URLLoaderApi = [] { return std::make_shared<URLLoaderApi>(); };
  // These four values are copied once, while the callbacks around them ask the game at each call.
  // After a change of base the bridge must be made again, as Setup does in build mode.
  b->playerBaseID = BASE::_loadedBaseID();
  b->playerBaseSeed = BASE::_baseSeed();
  b->_playerName = LOGIN::_playerName();
  b->_playerPic = LOGIN::_playerPic();
  b->LoadBase = [](const std::string& url, double userid, double baseid, const std::string& mode, int type) {
    return BASE::LoadBase(url, userid, baseid, mode, false, type);
  };
  b->BaseLevel = [] { return BASE::BaseLevel(); };
  b->MessageUI = [](const MailDraft& draft) -> DisplayObjectPtr {
    // Building this contact also adds it to the listed contacts unless its id is already listed,
    // so opening a draft can lengthen that registry.
    auto contact = std::make_shared<Contact>(
        draft.userid, Json{{"first_name", draft.firstName}, {"last_name", draft.lastName}, {"pic_square", draft.pic}});
    std::shared_ptr<Message> w = Message::Create();
    w->picker.preloadSelection(contact);
    w->requestType = draft.requestType;
    w->subject_txt->setHtmlText(draft.subject);
    w->body_txt->setText(draft.body);
    // The handler is copied out of the draft, which is only a reference and may be gone when the
    // message is sent. It gets an empty second argument.
    if (auto share = draft.truceShareHandler)
      w->truceShareHandler = [share](const std::string& firstName) { share(firstName, ""); };
    // Comes after the recipient, subject and body are filled in, so it sees the finished draft.
    w->refreshSendButton();
    w->setPosition(GLOBAL::StageX() + (GLOBAL::StageWidth() - w->width()) / 2, GLOBAL::StageY() + 120);
    return w;
  };
  b->scrollToBaseID = 0;
}

// Brings the state back to closed, whatever stage the opening had reached. It must run in build
// mode before Show, which hands s.bridge to the new window.
void MAPROOM::Setup() {
  State& s = state();
  if (s.mc) {
    s.mc->removeFromParent();
    s.mc.reset();  // a dropped view's fetch never reports back
  }
  // The flag pairs each BlockerAdd with one BlockerRemove, so a blocker is taken away only if this
  // code put it up.
  if (s.blocked) {
    GLOBAL::BlockerRemove();
    s.blocked = false;
  }
  s.loadState = 0;
  s.open = false;
  // initMaproomSetup stays as the map room's tick set it: clearing it here would make the map
  // button, which runs Setup and Show back to back, refuse every opening.
  if (GLOBAL::mode() == GLOBAL::e_BASE_MODE().BUILD) {
    s.visitingFriend = false;
    s.bridge = makeBridge();
  }
}

// The remembered view and sorting are read before the checks, so they reach the state and the
// bridge even when the opening is then refused.
void MAPROOM::Show(Event*) {
  State& s = state();
  // A stat that was never saved leaves the value in the state as it is.
  if (statExists(kLastSortReversedStat)) s.lastSortReversed = static_cast<int>(GLOBAL::StatGet(kLastSortReversedStat));
  if (statExists(kLastSortStat)) s.lastSort = static_cast<int>(GLOBAL::StatGet(kLastSortStat));
  if (statExists(kLastViewStat)) s.lastView = static_cast<int>(GLOBAL::StatGet(kLastViewStat));
  if (s.bridge) copyRememberedInto(*s.bridge);
  // Tells onMapRoomReady to show the window when its loading ends; ShowB clears it.
  s.andShow = true;
  // Outside build mode the call ends here without a message.
  if (GLOBAL::mode() != GLOBAL::e_BASE_MODE().BUILD) return;
  if (!mapsEnabled()) return refused("map_msg_disabled");
  // A building still being placed is cancelled before the map room is looked up, so this happens
  // even if the opening then fails with "map_msg_notbuilt".
  if (BFOUNDATION* placing = GLOBAL::_newBuilding()) {
    placing->Cancel();
    GLOBAL::_newBuilding() = nullptr;
  }
  const BFOUNDATION* room = GLOBAL::_bMap().get();
  if (!room) return refused("map_msg_notbuilt");
  // An unfinished setup is reported ahead of damage: if both tests fail, the player sees
  // "newmap_init_setup".
  if (room->_canFunction && s.initMaproomSetup) {
    if (s.open) return;  // already open: one view, one blocker
    GLOBAL::BlockerAdd(GLOBAL::_layerWindows());
    s.blocked = true;
    SOUNDS::Play("click1");
    s.open = true;
    if (s.loadState != 2) {
      // The view is stored, centred and on the top layer before init gets the bridge. A ready call
      // made during init therefore already finds it in the state, and ShowB can move it.
      s.mc = maproom::MapRoom::create();
      centreOnScreen(*s.mc);
      if (const auto& top = GLOBAL::_layerTop()) top->addChild(s.mc);
      s.mc->init(s.bridge);
    } else {
      ShowB();
    }
  } else if (!s.initMaproomSetup) {
    refused("newmap_init_setup");
  } else {
    refused("map_msg_damaged");
  }
}

void MAPROOM::ShowB() {
  State& s = state();
  s.andShow = false;
  if (!s.mc) return;
  if (const auto& windows = GLOBAL::_layerWindows()) windows->addChild(s.mc);
  GLOBAL::WaitHide();
}

// Called through the bridge's readyFunction. As ShowB clears andShow, a repeated ready call does
// not show the window again.
void MAPROOM::onMapRoomReady() {
  State& s = state();
  s.loadState = 2;
  if (s.andShow) ShowB();
}

void MAPROOM::Hide(Event*) {
  State& s = state();
  // Also ends the nested call that view->Hide() makes through the bridge further down.
  if (!s.open) return;
  if (s.blocked) {
    GLOBAL::BlockerRemove();
    s.blocked = false;
  }
  SOUNDS::Play("close");
  // The local pointer keeps the view alive until its own Hide has run, although the state has
  // already let go of it.
  std::shared_ptr<maproom::MapRoom> view = std::move(s.mc);
  s.mc.reset();
  if (view) view->removeFromParent();
  // Must be cleared before view->Hide(), or the nested call would pass the check at the top and
  // run the closing steps twice.
  s.open = false;
  if (view) view->Hide();  // its call of the bridge's Hide finds the map closed
  // Makes the next Show build a new window, since this one has been given up.
  s.loadState = 0;
}

void MAPROOM::Tick() {
  CallTrace::note("MAPROOM.Tick");
  const std::shared_ptr<maproom::MapRoom>& view = state().mc;
  // A view that has not been put on a layer, or has been taken off, gets no ticks.
  if (view && view->parent()) view->Tick();
}

// Changes the remembered value and saves it as a stat, which Show reads back. The bridge's own
// copy is not touched here; Show refreshes it.
void MAPROOM::setLastView(int n) {
  _lastView() = n;
  GLOBAL::StatSet(kLastViewStat, n);
}

void MAPROOM::setLastSort(int n) {
  _lastSort() = n;
  GLOBAL::StatSet(kLastSortStat, n);
}

void MAPROOM::setLastSortReversed(int n) {
  _lastSortReversed() = n;
  GLOBAL::StatSet(kLastSortReversedStat, n);
}

// --- truces ---

void MAPROOM::RequestTruce(const std::string& name, std::int64_t baseid) {
  // The view is looked up when the reply arrives, so a map closed in the meantime is skipped and a
  // reopened one is refreshed.
  RequestTruce(name, baseid, [] {
    if (const auto& view = _mc()) view->Get();
  });
}

// Asks for an optional message, sends the request, and on success runs rebuildBoard before opening
// the share popup. The callbacks hold the name and typed text by value, because the popup is
// dismissed without waiting for the reply.
void MAPROOM::RequestTruce(const std::string& name, std::int64_t baseid, std::function<void()> rebuildBoard) {
  std::shared_ptr<LibraryClip> w = uiLibrary().build("popup_truce");
  w->child<TextField>("tA")->setHtmlText("<b>" + KEYS::Get("map_trucerequest") + " " + escapeHtml(name) + ".</b>");
  w->child<TextField>("tB")->setHtmlText(KEYS::Get("map_trucerequest_desc"));
  auto message = w->child<TextField>("bMessage");
  message->setText("");
  auto send = w->child<Button>("bSend");
  send->SetupKey("map_trucereq_btn");
  std::weak_ptr<TextField> weakMessage = message;
  // The flag lives on the heap because the click handler is a const lambda that could not change a
  // plain captured bool. It is not reset on a failure, so another try needs a new window.
  auto sent = std::make_shared<bool>(false);
  onClick(send, [name, baseid, weakMessage, sent, rebuildBoard = std::move(rebuildBoard)] {
    if (*sent) return;  // one request per window
    *sent = true;
    auto field = weakMessage.lock();
    // If the field is already gone, the request goes out with an empty message.
    const std::string typed = field ? field->text() : "";
    URLLoaderApi().load(GLOBAL::_apiURL() + "player/requesttruce",
                        {{"baseid", baseid}, {"duration", kTruceSeconds}, {"message", typed}},
                        [name, typed, rebuildBoard](const Json& reply) {
                          // A reply without `error` counts as a refusal, as does one that is no
                          // object.
                          const bool accepted =
                              reply.is_object() && reply.contains("error") && value::looseEqualsZero(reply["error"]);
                          if (!accepted) {
                            LOGGER::Log("err", "MAPROOM.RequestTruce: " + reply.dump());
                            // The server's own reason is shown if it is text; a number or a
                            // missing reason gives the general failure line.
                            const std::string why = reply.is_object() && reply.contains("error") &&
                                                            reply["error"].is_string()
                                                        ? reply["error"].get<std::string>()
                                                        : KEYS::Get("map_truce_failed");
                            GLOBAL::Message(escapeHtml(why));
                            return;
                          }
                          // An empty std::function would throw when called, so callers may pass
                          // none.
                          if (rebuildBoard) rebuildBoard();
                          TruceSent(name, typed);
                        },
                        [](const std::string&) { GLOBAL::Message(KEYS::Get("map_truce_failed")); });
    POPUPS::Next();
  });
  POPUPS::Push(w);
}

void MAPROOM::TruceAccepted(const std::string& name, const std::string&) { ShareTruce(kAccepted, name); }

void MAPROOM::TruceSent(const std::string& name, const std::string&) { ShareTruce(kSent, name); }

}  // namespace qf
