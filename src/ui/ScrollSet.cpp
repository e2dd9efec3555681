/*
 * Draws scroll bars as plain rectangles and turns the place of a bar's thumb into the place of its
 * masked content. The base class owns the two sprites and the hooks of a drag: watch installs a
 * move, a release and a frame listener, and endWatch takes them off. During a drag the move
 * listener places the thumb, and the frame listener calls follow, which reads the thumb and sets
 * the content. ScrollSet adds easing, fades and scripted moves, and needs Init before ScrollTo
 * does anything. Content and mask are held weakly, so either may vanish before the bar.
 */
#include "ui/ScrollSet.hpp"

#include <algorithm>
#include <cmath>

#include "platform/display/stage.hpp"
#include "platform/fx/ease.hpp"
#include "shell/GLOBAL.hpp"

namespace qf {

namespace {

struct ScrollLook {
  std::uint32_t track, thumb;
};
constexpr ScrollLook kBrownLook{0xD9C29A, 0x8B5A2B};
constexpr ScrollLook kGreyLook{0x5A5A5A, 0xA0A0A0};

}  // namespace

// --- the parts every bar has ---

ScrollBarBase::ScrollBarBase(bool horizontal) : horizontal_(horizontal) {
  track_ = std::make_shared<Sprite>();
  track_->setName("mcBG");
  thumb_ = std::make_shared<Sprite>();
  thumb_->setName("mcScroller");
}

// The stage listeners capture this, so a bar destroyed in mid-drag must take them off or they
// would call into a dead object.
ScrollBarBase::~ScrollBarBase() { endWatch(); }

// The parts join once the bar is owned (a container takes children only then).
void ScrollBarBase::addParts() {
  // Init can run again on the same bar; a track that already has a parent means both parts are in
  // place.
  if (track_->parent()) return;
  addChild(track_);
  addChild(thumb_);
}

void ScrollBarBase::setThumbLength(double length) {
  thumbLength_ = length;
  draw();
}

void ScrollBarBase::setTrackLength(double length) {
  trackLength_ = length;
  draw();
}

void ScrollBarBase::setThumbFrame(int frame) {
  thumbFrame_ = frame;
  draw();
}

// Plain rectangles, so the bar's bounds are exactly its track and thumb.
void ScrollBarBase::draw() {
  const ScrollLook& look = thumbFrame_ == kGreyFrame ? kGreyLook : kBrownLook;
  const auto rect = [this](Graphics& g, std::uint32_t fill, double length) {
    // Clearing comes before the length test, so a length of zero or less wipes the old rectangle
    // instead of leaving it on screen.
    g.clear();
    if (length <= 0) return;
    g.beginFill(fill);
    if (horizontal_)
      g.drawRect(0, 0, length, kBarWidth);
    else
      g.drawRect(0, 0, kBarWidth, length);
    g.endFill();
  };
  rect(track_->graphics(), look.track, trackLength_);
  rect(thumb_->graphics(), look.thumb, thumbLength_);
}

Point ScrollBarBase::pointerIn(const Event& e) const {
  const auto* me = e.as<MouseEvent>();
  return me ? globalToLocal({me->stageX, me->stageY}) : Point{};
}

void ScrollBarBase::watch(std::function<void(const Point&)> onMove, std::function<void()> onRelease,
                          std::function<void()> onFrame) {
  // Hooks of an earlier watch go first: their ids are overwritten below, and after that nothing
  // could remove them.
  endWatch();
  Stage* s = stage();
  if (!s) return;
  stageHooked_ = s->shared_from_this();
  moveHook_ = s->addEventListener(events::kMouseMove,
                                  [this, onMove = std::move(onMove)](Event& e) { onMove(pointerIn(e)); });
  upHook_ = s->addEventListener(events::kMouseUp, [onRelease = std::move(onRelease)](Event&) { onRelease(); });
  frameHook_ = addEventListener(events::kEnterFrame, [onFrame = std::move(onFrame)](Event&) { onFrame(); });
}

// Harmless with no watch running: the weak stage pointer locks to null and the empty frame id is
// skipped. The hooked stage is remembered because the bar may have left it by the time of the
// release.
void ScrollBarBase::endWatch() {
  if (auto s = stageHooked_.lock()) {
    s->removeEventListener(moveHook_);
    s->removeEventListener(upHook_);
  }
  if (frameHook_) removeEventListener(frameHook_);
  frameHook_ = {};
  stageHooked_.reset();
}

// --- ScrollSet ---

ScrollSet::ScrollSet() : ScrollBarBase(false) {
  addEventListener(events::kRollOver, [this](Event&) { Show(); });
  addEventListener(events::kRollOut, [this](Event&) { Hide(); });
  thumb_->addEventListener(events::kMouseDown, [this](Event& e) { startDrag(e); });
}

ScrollSet::~ScrollSet() {
  // The callbacks of a running ScrollTo capture this, so the tween scopes are emptied while the
  // members they touch still exist.
  fades_.clear();
  moves_.clear();
}

double ScrollSet::maskHeight() const {
  auto m = mask_.lock();
  return m ? m->height() : 0;
}

double ScrollSet::contentHeight() const {
  auto c = content_.lock();
  return c ? c->height() : 0;
}

void ScrollSet::thumbByRealm() { setThumbFrame(GLOBAL::AshdeepMode() ? kGreyFrame : kBrownFrame); }

void ScrollSet::Init(DisplayObjectPtr content, DisplayObjectPtr mask, int /*colour*/, double offsetY,
                     double barHeight, double minThumb, double bottomPadding) {
  addParts();
  content_ = content;
  mask_ = mask;
  _ContainerHeight = contentHeight();
  _ScrollBarHeight = barHeight;
  _MinScrollerHeight = minThumb;
  _OffsetY = offsetY;
  _BottomPadding = bottomPadding;
  thumbByRealm();
  thumb_->setY(_Margin);
  setTrackLength(barHeight);
  if (parent() && _ContainerHeight < maskHeight()) {
    // Owners add the bar again once the content outgrows the mask.
    removeFromParent();
  } else {
    // Empty content counts as 1 to keep the division valid. With a bar of 128 and a mask of 200,
    // content of 800 gives a thumb of 32; content of 1000 gives 25.6, which the default minimum
    // raises to 30.
    const double content = _ContainerHeight == 0 ? 1 : _ContainerHeight;
    setThumbLength(std::max(_MinScrollerHeight, barHeight * maskHeight() / content));
    Show();
  }
  _IsInitialized = true;
}

void ScrollSet::Update() {
  const double mask = maskHeight(), content = contentHeight();
  const double share = content > 0 ? std::min(1.0, mask / content) : 1.0;
  // The bar height is applied last, so it wins over the minimum on a short bar. A track and mask
  // of 200 with content of 800 give a share of 0.25 and a thumb of 50.
  setThumbLength(std::min(std::max(trackLength_ * share, _MinScrollerHeight), _ScrollBarHeight));
  // The thumb above was sized from the previous track.
  if (mask != _ScrollBarHeight) {
    _ScrollBarHeight = mask;
    setTrackLength(mask);
  }
  _ContainerHeight = content;
  if (thumb_->y() + thumbLength_ > mask) thumb_->setY(mask - thumbLength_);
  if (isHiddenWhileUnnecessary) setVisible(content > mask);
  thumbByRealm();
}

double ScrollSet::scrollRange() const { return std::max(0.0, _ContainerHeight - maskHeight() + _BottomPadding); }

// The thumb's free run less the margins maps onto 0..1, so the top margin reads 0 and the
// bottom 1 on any track; a run of 2 or less has no room to map.
double ScrollSet::fraction() const {
  const double run = trackLength_ - thumbLength_;
  // With a track of 200 and a thumb of 50 the run is 150, so a thumb at 75 reads 74 / 148 = 0.5.
  // At 4 it reads about 0.02, which is under _Thresh and snaps to 0.
  double f = run <= 2 * _Margin ? 0 : (thumb_->y() - _Margin) / (run - 2 * _Margin);
  if (f < _Thresh) f = 0;
  if (f > 1 - _Thresh) f = 1;
  return f;
}

void ScrollSet::follow() {
  auto c = content_.lock();
  if (!c) return;
  // Half way down, content of 800 behind a mask of 200 with no offset or padding aims at -300. An
  // easing of 4 covers a quarter of the remaining distance per call, so from 0 the first step
  // reaches -75; an easing of 0 skips the division and jumps.
  const double target = _OffsetY - fraction() * (_ContainerHeight - maskHeight() + _BottomPadding);
  if (_Easing != 0)
    c->setY(std::trunc(c->y() - (c->y() - target) / _Easing));
  else
    c->setY(std::trunc(target));
}

void ScrollSet::startDrag(const Event& e) {
  // Remembers where on the thumb the pointer took hold, so the first move does not make the thumb
  // jump to the pointer.
  grab_ = pointerIn(e).y - thumb_->y();
  _IsDragging = true;
  watch(
      [this](const Point& p) {
        const double top = track_->y() + _Margin;
        // For a track of 200 and a thumb of 50 the thumb may travel from 1 to 149, the places that
        // fraction reads as 0 and 1. If the thumb fills the track, bottom falls above top and the
        // outer max keeps the thumb at top.
        const double bottom = top + (trackLength_ - thumbLength_ - 2 * _Margin);
        thumb_->setY(std::max(top, std::min(bottom, p.y - grab_)));
      },
      [this] { endDrag(); }, [this] { follow(); });
}

void ScrollSet::endDrag() {
  endWatch();
  // Hide does nothing while this flag is set, so it has to fall here for a later roll-out to dim
  // the bar.
  _IsDragging = false;
}

void ScrollSet::ScrollTo(double fraction, bool instant) {
  if (!_IsInitialized) return;
  // A move still running gives its easing back before this one borrows it.
  moves_.clear();
  if (borrowedEasing_) _Easing = *borrowedEasing_;
  borrowedEasing_.reset();
  const double easing = _Easing;
  // With an easing of 1, follow reaches its target in one step, which keeps the content level with
  // the moving thumb.
  _Easing = 1;
  // A fraction of 1 on a track of 200 with a thumb of 50 gives 150, one past the end of a drag;
  // fraction() snaps that to 1.
  const double target = fraction * (trackLength_ - thumbLength_ - _Margin) + _Margin;
  if (instant) {
    thumb_->setY(target);
    follow();
    _Easing = easing;
    return;
  }
  fx::TweenOptions options;
  options.ease = fx::ease::quadOut;
  options.scope = &moves_;
  options.onUpdate = [this] { follow(); };
  options.onComplete = [this, easing] {
    _Easing = easing;
    borrowedEasing_.reset();
  };
  // The completion callback restores the easing after a full run; this copy lets the next ScrollTo
  // restore it when the run is cut short.
  borrowedEasing_ = easing;
  GLOBAL::tweener().to(thumb_, kScrollSeconds,
                       {fx::prop(thumb_, "y", &DisplayObject::y, &DisplayObject::setY, target)}, options);
}

void ScrollSet::Show() { fade(1); }

void ScrollSet::Hide() {
  if (_IsDragging || !_AutoHideEnabled) return;
  fade(kFadedAlpha);
}

void ScrollSet::fade(double to) {
  // Dropping the running fade first keeps a Show and a Hide from pulling at the same alpha.
  fades_.clear();
  fx::TweenOptions options;
  options.ease = fx::ease::quadOut;
  options.scope = &fades_;
  auto self = std::static_pointer_cast<DisplayObject>(shared_from_this());
  GLOBAL::tweener().to(self, kFadeSeconds,
                       {fx::prop(self, "alpha", &DisplayObject::alpha, &DisplayObject::setAlpha, to)}, options);
}

// --- the plain scrollers ---

void ScrollSetLine::construct(DisplayObjectPtr content, DisplayObjectPtr mask, bool handCursor) {
  addParts();
  content_ = content;
  mask_ = mask;
  default_ = kDrawnThumb;
  setThumbLength(default_);
  setTrackLength(mask ? lengthOf(*mask) : 0);
  thumb_->setButtonMode(handCursor);
  thumb_->setUseHandCursor(handCursor);
  // The whole bar listens, not just the thumb, so a press on the track starts a drag as well.
  addEventListener(events::kMouseDown, [this](Event& e) { startDrag(e); });
}

bool ScrollSetLine::measure() {
  auto c = content_.lock();
  auto m = mask_.lock();
  const double content = c ? lengthOf(*c) : 0, mask = m ? lengthOf(*m) : 0;
  const bool scrolls = content > mask;
  setVisible(scrolls);
  // Empty content fits: no share to take.
  setThumbLength(content > 0 ? default_ * mask / content : default_);
  setTrackLength(mask);
  return scrolls;
}

void ScrollSetLine::startDrag(const Event& e) {
  const Point p = pointerIn(e);
  grab_ = (horizontal_ ? p.x : p.y) - along(*thumb_);
  watch(
      [this](const Point& p) {
        // Taking the longer of the two keeps the run from going negative; a thumb longer than its
        // track is pinned at 0.
        const double run = std::max(trackLength_, thumbLength_) - thumbLength_;
        setAlong(*thumb_, std::max(0.0, std::min(run, (horizontal_ ? p.x : p.y) - grab_)));
      },
      [this] { endWatch(); }, [this] { follow(); });
}

void ScrollSetLine::follow() {
  auto c = content_.lock();
  auto m = mask_.lock();
  if (!c || !m) return;
  const double run = std::max(trackLength_, thumbLength_) - thumbLength_;
  if (run <= 0) return;  // no free run: the content stays
  const double f = along(*thumb_) / run;
  // With a track of 200 and a thumb of 32 the run is 168, so a thumb at 84 gives 0.5 and moves
  // content of 800 to 300 before the start of a 200 mask.
  setAlong(*c, along(*m) - f * (lengthOf(*c) - lengthOf(*m)));
}

std::shared_ptr<ScrollSetV> ScrollSetV::create(DisplayObjectPtr content, DisplayObjectPtr mask, bool handCursor) {
  auto bar = std::make_shared<ScrollSetV>();
  bar->construct(content, mask, handCursor);
  bar->thumb_->setY(0);
  // The listener lives on the content, so it holds the bar weakly and does not keep it alive.
  std::weak_ptr<ScrollSetV> weak = bar;
  if (content)
    bar->contentClick_ = content->addEventListener(events::kClick, [weak](Event&) {
      if (auto self = weak.lock()) self->checkResize();
    });
  bar->checkResize();
  bar->setThumbFrame(kBrownFrame);
  return bar;
}

ScrollSetV::~ScrollSetV() {
  // The content may outlive the bar and would otherwise keep a dead listener.
  if (auto c = content_.lock()) c->removeEventListener(contentClick_);
}

void ScrollSetV::checkResize() {
  const bool scrolls = measure();
  auto c = content_.lock();
  if (!c) return;
  // Content that shrank may now lie wholly above 0: at -400 with a new height of 300 nothing of it
  // would show, so content and thumb both return to the start.
  if (c->y() < -c->height() || !scrolls) {
    c->setY(0);
    thumb_->setY(0);
  }
}

std::shared_ptr<ScrollSetH> ScrollSetH::create(DisplayObjectPtr content, DisplayObjectPtr mask, bool handCursor) {
  auto bar = std::make_shared<ScrollSetH>();
  bar->construct(content, mask, handCursor);
  bar->measure();
  return bar;
}

}  // namespace qf
