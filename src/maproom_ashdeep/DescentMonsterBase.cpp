/*
 * Shows one descent yard and moves it between resting, hovered and pressed. setup prepares the
 * popup and measures the hit areas, and must run before Setup, which attaches the record, the look
 * and the mouse listeners. Mouse events pass through the hover_ and clicks_ flags into setState,
 * which decides the hit area, the stacking and whether the popup shows. The board later calls
 * InitTargetListener to let the next yard take clicks.
 */
#include "maproom_ashdeep/DescentMonsterBase.hpp"

#include "maproom_ashdeep/DescentBasePopup.hpp"
#include "maproom_ashdeep/DescentMapRoom.hpp"
#include "maproom_ashdeep/PlayerHandler.hpp"
#include "platform/clips/image_slot.hpp"
#include "platform/text/text_field.hpp"
#include "shell/KEYS.hpp"
#include "ui/Button.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/hud_pictures.hpp"

namespace qf {

namespace {

// The art of each level's yard, from the smallest camp at the top to the deepest hold.
constexpr std::array<int, 14> kArtOfLevel = {1, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7};

// The art must contain the named child. Its bounds are read in the marker's coordinates while it
// is still attached, then it is taken out so that only the rectangle remains.
Rect takeArea(clips::LibraryClip& marker, const char* name) {
  auto area = marker.child<DisplayObject>(name);
  const Rect r = area->getBounds(&marker);
  area->removeFromParent();
  return r;
}

int descentLevel() {
  const auto& record = DescentMapRoom::BRIDGE();
  // With no record or no level function the descent level counts as 0, which draws all yards from
  // level 1 down dark.
  return record && record->MAPROOM.DescentLevel ? record->MAPROOM.DescentLevel() : 0;
}

}  // namespace

std::shared_ptr<DescentMonsterBase> DescentMonsterBase::create() { return createBoundClip<DescentMonsterBase>(kArt); }

DescentMonsterBase::~DescentMonsterBase() {
  poll_.stop();
  // The popup is a separate shared object, so it is hidden here in case something else still holds
  // it.
  if (popUp) popUp->Hide();
}

void DescentMonsterBase::setup() {
  popUp = DescentBasePopup::create();
  popUp->gauge.tDepth->setHtmlText("<b>" + KEYS::Get("descent_depthBar") + "</b>");
  popUp->setPosition(kPopupAt.x, kPopupAt.y);
  mcBase = child<clips::LibraryClip>("mcBase");
  small_ = takeArea(*this, "smallhit");
  large_ = takeArea(*this, "largehit");
  medium_ = takeArea(*this, "mediumhit");
}

int DescentMonsterBase::level() const { return data ? static_cast<int>(data->level.Get()) : 0; }

std::string DescentMonsterBase::artLabel(int level, int descentLevel, bool destroyed) {
  // Level 5 at descent level 3 uses art 3 and becomes "base3_dark", or "base3_dark_destroyed" once
  // destroyed. A level outside 1 to 13 falls back to art 1.
  const int art = level >= 1 && level <= kLevels ? kArtOfLevel[static_cast<std::size_t>(level)] : 1;
  std::string label = "base" + std::to_string(art);
  if (level > descentLevel) label += "_dark";
  if (destroyed) label += "_destroyed";
  return label;
}

bool DescentMonsterBase::destroyed() const {
  // data is held as the general record type; a missing record or one of another kind counts as
  // standing.
  const auto record = std::dynamic_pointer_cast<maproom_ashdeep::BaseObject>(data);
  return record && record->destroyed != 0;
}

void DescentMonsterBase::Setup(const maproom_ashdeep::BaseObjectPtr& record, int boardTargetLvl) {
  data = record;
  popUp->removeFromParent();
  attackBtn = popUp->attackBtn;
  helpBtn = popUp->helpBtn;
  for (auto* extra : {&popUp->truceBtn, &popUp->msgBtn})
    if (*extra) (*extra)->removeFromParent();

  offState = std::make_shared<Sprite>();
  offState->setName("offState");
  // The picture moves into its own sprite, so the look can be hidden or restacked apart from the
  // popup.
  offState->addChild(mcBase);
  offState->setMouseChildren(false);
  addChildAt(offState, 0);
  attackBtn->SetupKey("map_attack_btn");
  helpBtn->SetupKey("map_view_btn");

  setState(kOff);
  listen();
  hover_ = true;
  // The board passes the destroyed count so far, so the next yard, one level deeper, starts
  // without clicks and gets them from InitTargetListener.
  clicks_ = level() == boardTargetLvl;

  const auto self = std::static_pointer_cast<DescentMonsterBase>(shared_from_this());
  poll_.startFor(self, kOff);
  handler = maproom_ashdeep::PlayerHandler::create();
  handler->configure(self);

  SetLevelArt();
  // Comes last because it overrides the hover and click flags set above.
  if (destroyed()) {
    offState->setVisible(false);
    hover_ = clicks_ = false;
    setMouseEnabled(false);
  }
}

void DescentMonsterBase::listen() {
  // Both Setup and InitTargetListener call this, and a second registration would run each handler
  // twice. The handlers read the flags when the event arrives, so later changes to them take
  // effect.
  if (listening_) return;
  listening_ = true;
  std::weak_ptr<DescentMonsterBase> weak = std::static_pointer_cast<DescentMonsterBase>(shared_from_this());
  addEventListener(events::kMouseOver, [weak](Event&) {
    auto self = weak.lock();
    // Hover counts only from the resting state, so passing over an open marker does not close its
    // popup.
    if (self && self->hover_ && self->state() == kOff) self->setState(kOver);
  });
  addEventListener(events::kMouseDown, [weak](Event&) {
    if (auto self = weak.lock(); self && self->clicks_) self->pressed();
  });
}

void DescentMonsterBase::InitTargetListener(int boardTargetLvl) {
  listen();
  hover_ = true;
  if (level() == boardTargetLvl + 1) clicks_ = true;
}

void DescentMonsterBase::pressed() {
  if (state_ == kOff || state_ == kOver) setState(kDown);
}

void DescentMonsterBase::SetLevelArt() {
  const std::string label = artLabel(level(), descentLevel(), destroyed());
  mcBase->gotoAndStop(label);
  // The slot is looked up after the frame change, since its frame decides which children exist; a
  // look without the slot is left as it is.
  if (auto art = mcBase->findChild<clips::ImageSlot>("mcArt")) hud::fillSlot(art, pictureOf(label));
}

// Hovering leaves hit_ as it was, so the small area still applies after resting. Pressing switches
// to the large one, and going back to rest restores the small one.
void DescentMonsterBase::setState(const std::string& state) {
  if (state == kOff) {
    if (offState) setChildIndex(offState.get(), 0);
    hit_ = &small_;
    if (popUp) {
      popUp->Hide();
      popUp->removeFromParent();
    }
  } else if (state == kOver) {
    if (offState) addChild(offState);
  } else if (state == kDown) {
    hit_ = &large_;
    addChild(popUp);
    // Added after the popup, so the yard's picture stays on top of it.
    if (offState) addChild(offState);
    const int lv = level();
    if (lv >= 1 && lv <= kLevels) {
      // The table starts at level 1, so level 3 reads entry 2, which is 15, -225. Other levels
      // open the popup without a place of their own.
      const Point at = popupCoordMap[static_cast<std::size_t>(lv - 1)];
      popUp->Show(lv, at.x, at.y);
    } else {
      popUp->Show(lv);
    }
  }
  BoardMarker::setState(state);
}

}  // namespace qf
