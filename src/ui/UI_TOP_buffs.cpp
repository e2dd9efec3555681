// The top bar's power-up icons, rows of three leftwards from the holder, and their tooltip.
#include <string>

#include "alliances/POWERUPS.hpp"
#include "baseBuffs/BaseBuffHandler.hpp"
#include "platform/clips/clip_library.hpp"
#include "platform/display/stage.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "ui/UI_TOP.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/bubblepopup.hpp"
#include "ui/hud_pictures.hpp"
#include "ui/markup.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

constexpr int kIconsPerRow = 3;
constexpr double kTipGap = 4;   // between the icon's lower edge and the tooltip's arrow
constexpr double kTipEdge = 4;  // the least room between the tooltip and the stage's edge

}  // namespace

void UI_TOP::DisplayBuffs() {
  // The realm below has no alliance powers; its holder keeps what it holds.
  if (BASE::isAshdeepMainYardOrOutpost()) {
    BuffHide();
    return;
  }
  const auto holder = child<DisplayObjectContainer>("mcBuffHolder");
  release(buffHooks_);
  holder->removeChildren();
  if (POWERUPS::CheckPowers("", "NORMAL") <= 0) {
    BuffHide();
    return;
  }
  clips::ClipLibrary& library = uiLibrary();
  int placed = 0;
  for (const POWERUPS::Power& power : POWERUPS::GetPowerups()) {
    auto icon = library.create<clips::LibraryClip>(kBuffIconArt);
    // The names come from the server: one without a frame of its own shows the plain badge.
    icon->gotoAndStop(icon->frameOfLabel(power.name) != 0 ? power.name : std::string(kBuffIconOther));
    icon->setName(power.name);
    icon->setPosition(-kBuffIconStep * (placed % kIconsPerRow), kBuffIconStep * (placed / kIconsPerRow));
    ++placed;
    listenEvent(icon, events::kMouseOver, [this](Event& e) { BuffShow(e); }, buffHooks_);
    listenEvent(icon, events::kMouseOut, [this](Event& e) { BuffHide(e); }, buffHooks_);
    holder->addChild(icon);
    hud::fillSlots(*icon);
  }
}

void UI_TOP::BuffShow(Event& event) {
  const auto* icon = dynamic_cast<DisplayObject*>(event.currentTarget());
  if (!icon) return;
  const BaseBuff* buff = BaseBuffHandler::instance().getBuffByName(icon->name());
  if (!buff) return;
  const double left = POWERUPS::Timeleft(icon->name());
  const std::string duration =
      left > 0 ? boldMarkup(KEYS::Get("buff_duration")) + " " + GLOBAL::ToTime(left, true) : std::string();
  if (_popupBuff) {
    _popupBuff->Update(buff->description(), duration);
    return;
  }
  auto tip = bubblepopupBuff::create();
  tip->Setup(0, 0, buff->description(), duration);
  const auto holder = child<DisplayObject>("mcBuffHolder");
  const Point under{holder->x() + icon->x() + icon->width() / 2, holder->y() + icon->y() + icon->height() + kTipGap};
  // On the HUD layer above the bar's neighbours (the worker icons stand beside the buffs), and
  // moved in from the stage's edges so all of it is seen.
  DisplayObjectContainer* layer = parent();
  if (layer) {
    tip->setPosition(x() + under.x, y() + under.y);
    layer->addChild(tip);
  } else {
    tip->setPosition(under.x, under.y);
    addChild(tip);
  }
  if (const StagePtr& stage = GLOBAL::stage()) {
    const Rect box = tip->getBounds(stage.get());
    const double room = static_cast<double>(stage->stageWidth()) - kTipEdge;
    if (box.x + box.width > room) tip->setX(tip->x() - (box.x + box.width - room));
    else if (box.x < kTipEdge) tip->setX(tip->x() + (kTipEdge - box.x));
  }
  _popupBuff = tip;
}

void UI_TOP::BuffHide(Event&) { BuffHide(); }

void UI_TOP::BuffHide() {
  if (!_popupBuff) return;
  _popupBuff->Cleanup();
  _popupBuff->removeFromParent();
  _popupBuff = nullptr;
}

}  // namespace qf
