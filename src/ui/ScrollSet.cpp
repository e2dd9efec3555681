#include "ui/ScrollSet.hpp"

#include <algorithm>

#include "platform/display/stage.hpp"
#include "platform/fx/ease.hpp"
#include "shell/GLOBAL.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

constexpr double kFadeSeconds = 0.3;

struct ScrollLook {
  std::uint32_t track, thumb, rim;
};
constexpr ScrollLook kBrownLook{0xD9C29A, 0x8B5A2B, 0x5C3A1A};
constexpr ScrollLook kGreyLook{0x5A5A5A, 0xA0A0A0, 0x3A3A3A};

}  // namespace

ScrollSet::ScrollSet() {
  track_ = std::make_shared<Sprite>();
  track_->setName("track");
  thumb_ = std::make_shared<Sprite>();
  thumb_->setName("thumb");
  thumb_->setButtonMode(true);
  thumb_->addEventListener(events::kMouseDown, [this](Event& e) { startDrag(e); });
  addEventListener(events::kMouseWheel, [this](Event& e) { wheel(e); });
  addEventListener(events::kRollOver, [this](Event&) {
    over_ = true;
    if (autoHide_) fade(1);
  });
  addEventListener(events::kRollOut, [this](Event&) {
    over_ = false;
    if (autoHide_ && !dragging_) fade(kFadedAlpha);
  });
}

ScrollSet::~ScrollSet() {
  unhookStage();
  if (auto c = content_.lock()) c->removeEventListener(contentWheel_);
}

// The parts join once the bar is owned (a container takes children only then).
void ScrollSet::addParts() {
  if (track_->parent()) return;
  addChild(track_);
  addChild(thumb_);
}

void ScrollSet::Init(DisplayObjectPtr content, DisplayObjectPtr mask, int /*style*/, double topOffset,
                     double barHeight) {
  addParts();
  if (auto old = content_.lock()) old->removeEventListener(contentWheel_);
  content_ = content;
  mask_ = mask;
  topOffset_ = topOffset;
  barHeightAsked_ = barHeight;
  position_ = 0;
  if (content) contentWheel_ = content->addEventListener(events::kMouseWheel, [this](Event& e) { wheel(e); });
  Update();
}

double ScrollSet::contentHeight() const {
  if (containerHeight_ > 0) return containerHeight_;
  auto c = content_.lock();
  return c ? c->height() : 0;
}

double ScrollSet::maskHeight() const {
  auto m = mask_.lock();
  return m ? m->height() : 0;
}

double ScrollSet::scrollRange() const { return std::max(0.0, contentHeight() - maskHeight()); }

double ScrollSet::thumbHeight() const {
  const double content = contentHeight();
  if (content <= 0) return barHeight_;
  return std::clamp(barHeight_ * maskHeight() / content, std::min(kMinThumb, barHeight_), barHeight_);
}

void ScrollSet::Update() {
  barHeight_ = barHeightAsked_ > 0 ? barHeightAsked_ : maskHeight();
  ashdeepLook_ = BASE::isAshdeepMainYardOrOutpost();
  draw();
  place();
  if (hiddenWhileUnnecessary_) setVisible(scrollRange() > 0);
}

void ScrollSet::draw() {
  const ScrollLook& look = ashdeepLook_ ? kGreyLook : kBrownLook;
  Graphics& t = track_->graphics();
  t.clear();
  t.beginFill(look.track);
  t.drawRoundRect(0, 0, kBarWidth, barHeight_, kBarWidth);
  t.endFill();
  Graphics& g = thumb_->graphics();
  g.clear();
  g.lineStyle(1, look.rim);
  g.beginFill(look.thumb);
  g.drawRoundRect(1, 0, kBarWidth - 2, thumbHeight(), kBarWidth - 2);
  g.endFill();
}

void ScrollSet::scrollTo(double position) {
  position_ = std::clamp(position, 0.0, 1.0);
  place();
}

void ScrollSet::place() {
  if (scrollRange() <= 0) position_ = 0;
  thumb_->setY(position_ * (barHeight_ - thumbHeight()));
  auto c = content_.lock();
  auto m = mask_.lock();
  if (c && m) c->setY(m->y() + topOffset_ - position_ * scrollRange());
}

void ScrollSet::startDrag(Event& e) {
  auto* me = e.as<MouseEvent>();
  if (!me || !stage() || scrollRange() <= 0) return;
  dragging_ = true;
  grabOffset_ = globalToLocal({me->stageX, me->stageY}).y - thumb_->y();
  unhookStage();
  Stage* s = stage();
  stageHooked_ = s->shared_from_this();
  moveHook_ = s->addEventListener(events::kMouseMove, [this](Event& ev) { drag(ev); });
  upHook_ = s->addEventListener(events::kMouseUp, [this](Event&) { endDrag(); });
}

void ScrollSet::drag(Event& e) {
  auto* me = e.as<MouseEvent>();
  if (!me || !dragging_) return;
  const double travel = barHeight_ - thumbHeight();
  if (travel <= 0) return;
  scrollTo((globalToLocal({me->stageX, me->stageY}).y - grabOffset_) / travel);
}

void ScrollSet::endDrag() {
  dragging_ = false;
  unhookStage();
  if (autoHide_ && !over_) fade(kFadedAlpha);
}

void ScrollSet::wheel(Event& e) {
  auto* me = e.as<MouseEvent>();
  const double range = scrollRange();
  if (!me || range <= 0 || me->delta == 0) return;
  scrollTo(position_ - me->delta * kWheelStep / range);
  e.stopPropagation();
}

void ScrollSet::AutoHideEnabled(bool on) {
  autoHide_ = on;
  if (!on) fade(1);
}

void ScrollSet::fade(double to) {
  tweens_.clear();
  fx::TweenOptions options;
  options.ease = fx::ease::sineOut;
  options.scope = &tweens_;
  auto self = std::static_pointer_cast<DisplayObject>(shared_from_this());
  GLOBAL::tweener().to(self, kFadeSeconds,
                       {fx::prop(self, "alpha", &DisplayObject::alpha, &DisplayObject::setAlpha, to)}, options);
}

void ScrollSet::unhookStage() {
  if (auto s = stageHooked_.lock()) {
    s->removeEventListener(moveHook_);
    s->removeEventListener(upHook_);
  }
  stageHooked_.reset();
}

}  // namespace qf
