#include "mailbox/SIGNS.hpp"

#include <memory>

#include "buildings/BFOUNDATION.hpp"
#include "catalogue/building_props.hpp"
#include "mailbox/MAILBOX.hpp"
#include "mailbox/SIGNPOPUP.hpp"
#include "platform/clips/clip_library.hpp"
#include "platform/core/plain_path.hpp"
#include "platform/display/event.hpp"
#include "platform/text/html_text.hpp"
#include "platform/text/text_field.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/LOGIN.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/frame.hpp"
#include "yard/BASE.hpp"
#include "yard/UPDATES.hpp"

namespace qf {

namespace {

// A key stays below the image root: no parent steps, no other scheme or host, no query.
bool plainKey(const std::string& key) {
  return key.find_first_of("?#%") == std::string::npos && isPlainRelativePath(key);
}

void loadSenderPicture(const clips::LibraryClipPtr& view, const std::string& address) {
  const std::optional<std::string> key = SIGNS::contentPictureKey(address);
  if (!key) return;
  std::weak_ptr<clips::LibraryClip> shown = view;
  ImageCache::GetImageWithCallBack(
      *key, ImageCache::Plain([shown](const std::string&, const Picture& picture) {
        // A failed load, or a view closed meanwhile, shows nothing.
        const clips::LibraryClipPtr target = shown.lock();
        if (!target || target != SIGNS::state().view || !picture) return;
        target->child<clips::ImageSlot>("placeholder")->setPicture(picture, true);
      }));
}

}  // namespace

std::shared_ptr<SIGNPOPUP> SIGNS::_mc() {
  State& s = state();
  if (s.mc && !s.mc->parent()) s.mc.reset();
  return s.mc;
}

void SIGNS::openWindow(BFOUNDATION& sign, const std::string& mode) {
  std::shared_ptr<SIGNPOPUP> w = SIGNPOPUP::Create();
  w->_sign = &sign;
  w->_senderid = LOGIN::_playerID();
  w->_senderName = LOGIN::_playerName();
  w->_senderPic = LOGIN::_playerPic();
  w->_mode = mode;
  if (mode == "edit") w->_subject = sign._subject;
  GLOBAL::BlockerAdd();
  if (const DisplayObjectContainerPtr& layer = GLOBAL::_layerWindows()) layer->addChild(w);
  state().mc = w;
  w->Setup();
}

void SIGNS::CreateForBuilding(BFOUNDATION& sign) {
  if (!_mc()) {
    SOUNDS::Play("click1");
    openWindow(sign, "create");
  }
  if (GLOBAL::mode() == "build") return;
  catalogue::CostLevel cost;
  if (sign._buildingProps && sign._buildingProps->costs && !sign._buildingProps->costs->empty())
    cost = sign._buildingProps->costs->front();
  // Charged where the visitor lives, not in the yard on display.
  value::Json record = value::Json::array(
      {"BE", BASE::_loadedBaseID(), cost.r1, cost.r2, cost.r3, cost.r4, cost.r5.value_or(0)});
  UPDATES::CreateB(record, 0, -1);
}

void SIGNS::EditForBuilding(BFOUNDATION& sign) {
  if (!_mc()) openWindow(sign, "edit");
}

void SIGNS::ShowMessage(BFOUNDATION& sign) {
  SOUNDS::Play("click1");
  if (GLOBAL::mode() == "build") {
    MAILBOX::ShowWithThreadId(sign._threadid);
    return;
  }
  ViewForBuilding(sign);
}

void SIGNS::ViewForBuilding(BFOUNDATION& sign) {
  State& s = state();
  if (s.view) return;
  clips::LibraryClipPtr view = uiLibrary().build(kViewArt);
  // Both texts come from another player: shown as they are, never read as markup.
  view->child<TextField>("subject_txt")->setHtmlText(escapeHtml(sign._subject));
  view->child<TextField>("name_txt")->setHtmlText(escapeHtml(sign._senderName));
  const Point centre = GLOBAL::_SCREENCENTER();
  view->setPosition(centre.x, centre.y);
  // The view closes with its own button, not the frame's.
  view->child<frame>("mcFrame")->Setup(false);
  view->child<clips::ButtonClip>("closeBtn")->addEventListener(events::kMouseDown, [](Event& e) {
    Hide(&e);
  });
  if (const DisplayObjectContainerPtr& layer = GLOBAL::_layerWindows()) layer->addChild(view);
  s.view = view;
  loadSenderPicture(view, sign._senderPic);
}

void SIGNS::Hide(Event*) {
  State& s = state();
  if (const std::shared_ptr<SIGNPOPUP> w = _mc()) {
    SOUNDS::Play("close");
    s.mc.reset();
    w->removeFromParent();
  }
  if (s.view) {
    SOUNDS::Play("close");
    s.view->removeFromParent();
    s.view = nullptr;
  }
}

std::optional<std::string> SIGNS::contentPictureKey(const std::string& address) {
  const std::string& root = ImageCache::prependImagePath();
  // The root names a scheme, a host and a folder ("http://host/assets/"), so a match is on
  // the content server and inside the image folder.
  if (root.empty() || root.back() != '/' || root.find("://") == std::string::npos) return std::nullopt;
  if (address.size() <= root.size() || address.compare(0, root.size(), root) != 0) return std::nullopt;
  std::string key = address.substr(root.size());
  if (!plainKey(key)) return std::nullopt;
  return key;
}

}  // namespace qf
