#include "maproom_ashdeep/DescentDebuffPopup.hpp"

#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_TOP.hpp"

namespace qf {

std::shared_ptr<DescentDebuffPopup> DescentDebuffPopup::create() {
  auto popup = std::make_shared<DescentDebuffPopup>();
  Graphics& g = popup->graphics();
  g.beginFill(0x2A1420, 0.9);
  g.lineStyle(1, 0xD83A2A);
  g.drawRoundRect(0, 0, kBarWidth + 16, 44, 8);
  g.endFill();
  popup->depth_ = std::make_shared<TextField>();
  popup->depth_->setPosition(8, 4);
  popup->depth_->setWidth(kBarWidth);
  popup->depth_->setMouseEnabled(false);
  popup->addChild(popup->depth_);
  popup->bar_ = std::make_shared<Shape>();
  popup->bar_->setPosition(8, 28);
  popup->addChild(popup->bar_);
  return popup;
}

DescentDebuffPopup::DescentDebuffPopup() : timers_(GLOBAL::timers()) { setMouseEnabled(false); }

void DescentDebuffPopup::Show(int level) {
  level_ = level;
  refresh();
  timer_ = timers_.create(1000, 0, [this] { refresh(); });
  timer_.start();
  const auto& top = UI2::_top();
  if (!top) return;
  top->addChild(shared_from_this());
  const auto sound = top->findChild<DisplayObject>("mcSound");
  setPosition(GLOBAL::_SCREEN().width - kFromRight, sound ? sound->y() + sound->height() + kBelowSound : kBelowSound);
}

void DescentDebuffPopup::refresh() {
  depth_->setHtmlText("<font color=\"#FFFFFF\"><b>" +
                      KEYS::Get("descent_depth", value::Json{{"v1", level_}, {"v2", MAPROOM_DESCENT::_descentLvlMax}}) +
                      "</b></font>");
  Graphics& g = bar_->graphics();
  g.clear();
  g.beginFill(0x1B140C);
  g.drawRect(0, 0, kBarWidth, 8);
  g.endFill();
  g.beginFill(0xD83A2A);
  g.drawRect(0, 0, kBarWidth * level_ / MAPROOM_DESCENT::_descentLvlMax, 8);
  g.endFill();
}

void DescentDebuffPopup::Hide() {
  timers_.clear();
  removeFromParent();
  if (const auto& top = UI2::_top(); top && top->_descentDebuff.get() == this) top->_descentDebuff = nullptr;
}

}  // namespace qf
