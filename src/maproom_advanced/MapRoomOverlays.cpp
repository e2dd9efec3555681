/*
 * Builds the select-target bubble and the lost-yard popup from library art and wires their
 * buttons. The bubble only passes a cancel on to the map room. The popup words its text by the
 * number of outposts and, on yes, asks the server for a random new place; a good reply then resets
 * the outposts, cells, home and bookmarks before the map is shown again.
 */
#include "maproom_advanced/MapRoomOverlays.hpp"

#include "maproom_advanced/MapRoom.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/display/event.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/MapHome.hpp"
#include "shell/URLLoaderApi.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/markup.hpp"

namespace qf {

using Json = value::Json;

namespace {

template <class T>
std::shared_ptr<T> make() {
  // The class is tied to its art name on first use, before create builds the clip as a T; later
  // calls skip the binding.
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(T::kArt)) lib.bind<T>(T::kArt);
  return lib.create<T>(T::kArt);
}

// A click on the control runs the action on the object while it lives.
template <class T>
void onClick(const std::shared_ptr<T>& self, const DisplayObjectPtr& control, void (T::*action)()) {
  // Held weakly because the control is a child of the object: a strong pointer in its listener
  // would form a cycle and keep both alive.
  std::weak_ptr<DisplayObject> weak = self;
  control->addEventListener(events::kClick, [weak, action](Event&) {
    if (auto live = std::dynamic_pointer_cast<T>(weak.lock())) ((*live).*action)();
  });
}

void setBold(const clips::LibraryClip& clip, const char* name, const std::string& text) {
  clip.child<TextField>(name)->setHtmlText(boldMarkup(text));
}

}  // namespace

// --- the select-target bubble ---

std::shared_ptr<BubbleSelectTarget> BubbleSelectTarget::Create() {
  auto bubble = make<BubbleSelectTarget>();
  bubble->bCancel()->addEventListener(events::kClick, [](Event&) { MapRoom::TransferCancel(); });
  return bubble;
}

std::shared_ptr<Button> BubbleSelectTarget::bCancel() const { return child<Button>("bCancel"); }

void BubbleSelectTarget::setup() {
  setBold(*this, "tDesc", KEYS::Get("bubble_selecttarget_desc"));
  bCancel()->SetupKey("btn_cancel");
}

// --- the lost main yard ---

std::shared_ptr<PopupLostMainBase> PopupLostMainBase::Create() {
  auto popup = make<PopupLostMainBase>();
  popup->Setup();
  onClick<PopupLostMainBase>(popup, popup->bYes(), &PopupLostMainBase::Relocate);
  onClick<PopupLostMainBase>(popup, popup->bNo(), &PopupLostMainBase::Hide);
  return popup;
}

void PopupLostMainBase::Queue() { POPUPS::Push(Create(), {}, nullptr, "", "base-destroyed.png"); }

std::shared_ptr<Button> PopupLostMainBase::bYes() const { return child<Button>("bYes"); }
std::shared_ptr<Button> PopupLostMainBase::bNo() const { return child<Button>("bNo"); }

void PopupLostMainBase::Setup() {
  setBold(*this, "tTitle", KEYS::Get("empiredestroyed_title"));
  bYes()->SetupKey("empiredestroyed_btnflee");
  bNo()->SetupKey("empiredestroyed_btnstay");
  const std::size_t outposts = GLOBAL::_mapOutpost().size();
  auto warning = child<TextField>("tWarning");
  // The digit in the key is not the count: 0 outposts gives empiredestroyed1, 1 gives
  // empiredestroyed2, and 3 gives empiredestroyed3 with v1 = 3.
  if (outposts > 1) {
    setBold(*this, "tDesc", KEYS::Get("empiredestroyed3", Json{{"v1", outposts}}));
  } else if (outposts == 1) {
    setBold(*this, "tDesc", KEYS::Get("empiredestroyed2"));
  } else {
    setBold(*this, "tDesc", KEYS::Get("empiredestroyed1"));
  }
  warning->setVisible(outposts > 0);
  if (outposts > 0) setBold(*this, "tWarning", KEYS::Get("msg_moveyard_warn2"));
}

void PopupLostMainBase::Hide() { POPUPS::Next(); }

void PopupLostMainBase::Relocate() {
  POPUPS::Next();
  GLOBAL::WaitShow(KEYS::Get("wait_relocating"));
  // Neither callback captures the popup, which was closed above and may be gone when the answer
  // comes. Both take the wait display down first, so that no early return leaves it up.
  URLLoaderApi().load(
      GLOBAL::_baseURL() + "migrate", {{"type", "random"}, {"baseid", 0}, {"radud", 0}},
      [](const Json& reply) {
        GLOBAL::WaitHide();
        // A reply without an error field counts as a failure, as does one that is not an object.
        const bool ok = reply.is_object() && reply.contains("error") && value::looseEqualsZero(reply["error"]);
        if (!ok) {
          const Json e = reply.is_object() ? reply.value("error", Json()) : Json();
          GLOBAL::ErrorMessage("PopupLostMainBase.Relocate 1");
          LOGGER::Log("err", "PopupLostMainBase.Relocate non-zero error " +
                                 (e.is_string() ? e.get<std::string>() : value::toText(e)));
          return;
        }
        // A zero error can still carry a refusal. It is tested before anything is cleared, so a
        // refused move leaves the outposts, cells and home as they were.
        if (reply.contains("cantMoveTill")) {
          MapRoom::warnCantMove(reply, false);
          return;
        }
        GLOBAL::_mapOutpost().clear();
        GLOBAL::_mapOutpostIDs().clear();
        MapRoom::ClearCells();
        const auto home = MapRoom::coordsOf(reply);
        if (!home) return;
        GLOBAL::_mapHome() = *home;
        MapHome::_known() = true;
        MapRoomManager::instance().BookmarksClear();
        MapRoom::_Setup(*home);
        MapRoom::empireDestroyed() = true;
        MapRoomManager::instance().ShowDelayed(true);
      },
      [](const std::string&) {
        GLOBAL::WaitHide();
        // The 2 marks a failed request, the 1 above a refused reply; no map data changes here.
        GLOBAL::ErrorMessage("PopupLostMainBase.Relocate 2");
        LOGGER::Log("err", "PopupLostMainBase.Relocate HTTP");
      });
}

}  // namespace qf
