#include "ui/topbarButtons.hpp"
#include "ui/markup.hpp"

#include <algorithm>

#include "platform/clips/clip_library.hpp"
#include "platform/clips/image_slot.hpp"
#include "platform/display/event.hpp"
#include "platform/display/stage.hpp"
#include "platform/text/text_field.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UiLibrary.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

constexpr double kHintX = 12, kHintY = 20;
constexpr double kTextRight = 10, kBackgroundPad = 5;
// In the attack layout's block of two columns another toggle stands under each of the upper
// ones: the hint goes left of the block, level with its icon, a few pixels clear of it.
constexpr double kBesideGap = 3, kBesideY = -2;


bool attackLayout() {
  const std::string& m = GLOBAL::mode();
  return m == "attack" || m == "wmattack";
}

// The display state last asked for: the window applies a change between frames, and the hint
// rebuilt right after the click names the state it goes to.
bool fullScreenAsked() {
  const StagePtr& stage = GLOBAL::stage();
  return stage && stage->requestedDisplayState() != DisplayState::Normal;
}

// The frame of an on/off toggle for a mute state in the current layout.
int muteFrame(bool muted) { return (muted ? 2 : 1) + (attackLayout() ? 2 : 0); }

}  // namespace

// --- shared ---

void TopBarToggle::setup() {
  setButtonMode(true);
  setUseHandCursor(true);
  addEventListener(events::kMouseOver, [this](Event&) { showHint(); });
  addEventListener(events::kMouseOut, [this](Event&) { hideHint(); });
  if (clickable()) {
    addEventListener(events::kClick, [this](Event&) {
      act();
      showHint();  // names the new state at once
    });
  }
  std::weak_ptr<DisplayObject> weak = weak_from_this();
  ImageCache::GetImageWithCallBack(kSheet, ImageCache::Plain([weak](const std::string&, const Picture& sheet) {
                                     auto self = std::static_pointer_cast<TopBarToggle>(weak.lock());
                                     if (self && sheet) self->sheetArrived(sheet);
                                   }));
}

void TopBarToggle::showHint() {
  hideHint();
  hint_ = uiLibrary().build("bubblepopup5");
  if (attackLayout()) {
    double blockLeft = x();
    if (const DisplayObjectContainer* bar = parent())
      for (const auto& sibling : bar->children())
        if (sibling->visible() && dynamic_cast<const TopBarToggle*>(sibling.get()))
          blockLeft = std::min(blockLeft, sibling->x());
    hint_->setPosition(blockLeft - x() - kBesideGap - kBackgroundPad - kTextRight, kBesideY);
  } else {
    hint_->setPosition(kHintX, kHintY);
  }
  hint_->setMouseEnabled(false);
  hint_->setMouseChildren(false);
  setHintText();
  addChild(hint_);
}

void TopBarToggle::hideHint() {
  if (!hint_) return;
  hint_->removeFromParent();
  hint_ = nullptr;
}

void TopBarToggle::setHintText() {
  if (hint_) fitHintBubble(*hint_, hintKey());
}

void fitHintBubble(clips::LibraryClip& hint, const std::string& key) {
  const auto text = hint.child<TextField>("mcText");
  text->setHtmlText(boldMarkup(KEYS::Get(key)));
  const double width = text->width();
  text->setX(kTextRight - width);
  const auto background = hint.child<clips::LibraryClip>("mcBG");
  background->setX(text->x() - kBackgroundPad);
  background->resizeArt(width + 2 * kBackgroundPad, background->artHeight());
}

void TopBarToggle::frameChanged() {
  LibraryClip::frameChanged();
  showLook();
}

void TopBarToggle::sheetArrived(const std::shared_ptr<const BitmapData>& sheet) {
  looks_.clear();
  for (int i = 0; i < looks(); ++i) {
    auto look = std::make_shared<BitmapData>(kCell, kCell);
    look->copyPixels(*sheet, {i * kCell, sheetRow() * kCell, kCell, kCell}, {0, 0});
    looks_.push_back(std::move(look));
  }
  showLook();
}

void TopBarToggle::showLook() {
  if (looks_.empty()) return;
  const auto slot = findChild<clips::ImageSlot>("mcIcon");
  if (slot) slot->setPicture(looks_[static_cast<std::size_t>((currentFrame() - 1) % looks())]);
}

// --- the five toggles ---

std::string buttonFullscreen::hintKey() const {
  return fullScreenAsked() ? "settings_fullscreenexit" : "settings_fullscreenenter";
}
void buttonFullscreen::act() { GLOBAL::goFullScreen(); }

std::string buttonZoom::hintKey() const { return GLOBAL::_zoomed() ? "settings_zoomin" : "settings_zoomout"; }
void buttonZoom::act() { GLOBAL::Zoom(); }

void MuteToggle::setup() {
  TopBarToggle::setup();
  gotoAndStop(muteFrame(muted()));
}
std::string MuteToggle::hintKey() const { return muted() ? offKey() : onKey(); }

bool buttonSound::muted() const { return SOUNDS::_muted() != 0; }
void buttonSound::act() { SOUNDS::Toggle(); }

bool buttonMusic::muted() const { return SOUNDS::_mutedMusic() != 0; }
void buttonMusic::act() { SOUNDS::ToggleMusic(); }

void buttonSaving::setup() {
  TopBarToggle::setup();
  addEventListener(events::kEnterFrame, [this](Event&) { setHintText(); });
}
// Frame 4 is the attack layout's "saving" and says so too.
std::string buttonSaving::hintKey() const {
  const int f = currentFrame();
  return f == 2 || f == 4 ? "settings_saving" : "settings_saved";
}

// --- the protection plate ---

void buttonProtection::setup() {
  setButtonMode(true);
  setUseHandCursor(true);
  setMouseChildren(false);
  addEventListener(events::kClick, [](Event&) { Show(); });
}

void buttonProtection::Show() {
  const clips::LibraryClipPtr w = uiLibrary().build(kWindow);
  w->child<TextField>("tA")->setHtmlText(boldMarkup(KEYS::Get("pop_protection_title")));
  const double left = static_cast<double>(BASE::_isProtected() - GLOBAL::Timestamp());
  // Days, hours and minutes in words; seconds only in the last minute.
  const std::string time = GLOBAL::ToTime(left, false, false);
  const char* body = BASE::_isSanctuary() != 0 ? "pop_protection_body" : "pop_starterprotection_body";
  w->child<TextField>("tB")->setHtmlText(KEYS::Get(body, value::Json{{"v1", time}}));
  // The queue dims the screen under it: without its close box the player could not go on.
  w->child<DisplayObject>("bClose")->addEventListener(events::kClick, [](Event& e) { POPUPS::Next(&e); });
  POPUPS::Push(w, {}, nullptr, "", kPicture);
}

void bindTopBarButtons(clips::ClipLibrary& lib) {
  lib.bind<buttonSaving>("buttonSaving");
  lib.bind<buttonZoom>("buttonZoom");
  lib.bind<buttonFullscreen>("buttonFullscreen");
  lib.bind<buttonSound>("buttonSound");
  lib.bind<buttonMusic>("buttonMusic");
  lib.bind<buttonProtection>("buttonProtection");
}

}  // namespace qf
