/*
 * Fills, places and animates the small text bubbles. Setup turns the pointer off and hands the
 * text to Update; in the plain, right-pointing and row-count bubbles Update sets the text, widens
 * the field where a line limit applies, and then sizes the background from the measured text, so
 * each step depends on the one before. The spring animations run in a tween scope the bubble owns.
 * The storage-full warning is a chain instead: Wobble slides it in, and the end of each tween
 * starts Delay and then Remove.
 */
#include "ui/bubblepopup.hpp"

#include <cmath>

#include "platform/clips/clip_library.hpp"
#include "platform/core/utf8_read.hpp"
#include "platform/fx/display_filters.hpp"
#include "platform/fx/ease.hpp"
#include "shell/GLOBAL.hpp"
#include "ui/UI2.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

constexpr double kSmallWidth = 760;
// The jump serves as degrees in Wobble and as pixels in Nudge.
constexpr double kJump = 3, kSpringSeconds = 0.6;

template <class T>
std::shared_ptr<T> createBound(const char* art) {
  clips::ClipLibrary& lib = clips::ClipLibrary::shared();
  if (!lib.bound(art)) lib.bind<T>(art);
  return lib.create<T>(art);
}

fx::TweenOptions springBack(fx::TweenScope& scope) {
  fx::TweenOptions o;
  o.ease = fx::ease::elasticOut();
  o.scope = &scope;
  return o;
}

// Cuts towards zero, so -12.5 becomes -12 and not -13; negative offsets move towards the anchor.
double whole(double v) { return std::trunc(v); }

// Characters, not bytes: a hint in another language is as long as it reads.
std::size_t characters(const std::string& text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size();) {
    (void)readUtf8(text, i);  // moves on also past a malformed form
    ++n;
  }
  return n;
}

}  // namespace

const fx::DropShadowFilter BubbleBase::_dropShadow = [] {
  fx::DropShadowFilter f;
  f.distance = 1;
  f.angle = 45;
  f.color = 0x000000;
  f.alpha = 1;
  f.blurX = f.blurY = 3;
  f.strength = 1;
  f.quality = 2;
  return f;
}();

// --- shared ---

void BubbleBase::setup() { fx::setFilters(*this, {_dropShadow}); }

void BubbleBase::pointerOff() {
  setMouseEnabled(false);
  setMouseChildren(false);
}

void BubbleBase::setBackgroundSize(double width, double height) { mcBG()->resizeArt(width, height); }

double BubbleBase::visibleWidth() { return GLOBAL::StageWidth(); }
// The parent's origin belongs to a 760 wide layout centred on the stage, so extra width is split
// between both sides: a stage 1000 wide starts at -(1000 - 760) / 2 = -120.
double BubbleBase::visibleLeft() { return -(visibleWidth() - kSmallWidth) / 2; }

void BubbleBase::fitWidth(double start, double limit) {
  auto text = mcText();
  text->setWidth(start);
  // A start wider than the visible area is kept as it is, since the loop then has no room to
  // widen.
  const double widest = std::max(start, visibleWidth());
  while (text->boxHeight() > limit && text->boxWidth() < widest) text->setWidth(text->boxWidth() + 2);
}

void BubbleBase::Wobble() {
  auto self = std::static_pointer_cast<BubbleBase>(shared_from_this());
  // Read before the jump, because the tween's target is the angle the bubble stood at.
  const double angle = rotation();
  setRotation(angle + kJump);
  GLOBAL::tweener().to(self, kSpringSeconds,
                       {fx::prop(self, "rotation", &DisplayObject::rotation, &DisplayObject::setRotation, angle)},
                       springBack(tweens_));
}

void BubbleBase::Nudge(const std::string& direction) {
  auto self = std::static_pointer_cast<BubbleBase>(shared_from_this());
  if (direction == "up") {
    const double stood = y();
    setY(stood - kJump);
    GLOBAL::tweener().to(self, kSpringSeconds, {fx::prop(self, "y", &DisplayObject::y, &DisplayObject::setY, stood)},
                         springBack(tweens_));
    return;
  }
  const double stood = x();
  // From x 100, "left" starts a right-pointing bubble at 103 and a plain one at 97; both spring
  // back to 100.
  setX(stood + (direction == "left" && nudgesLeft() ? kJump : -kJump));
  GLOBAL::tweener().to(self, kSpringSeconds, {fx::prop(self, "x", &DisplayObject::x, &DisplayObject::setX, stood)},
                       springBack(tweens_));
}

// --- bubblepopup ---

std::shared_ptr<bubblepopup> bubblepopup::create() { return createBound<bubblepopup>(kArt); }

void bubblepopup::Setup(double px, double py, const std::string& text) {
  pointerOff();
  setPosition(px, py);
  auto bg = mcBG();
  const double width = bg->artWidth();
  // Past 450 the background hangs mostly to the left, with 25 pixels right of the anchor;
  // otherwise it is centred. This lasts only for an empty text, as Update places background and
  // field again.
  bg->setX(px > 450 ? whole(-(width - 25)) : whole(-(width / 2)));
  mcText()->setX(whole(bg->x() + 10));
  if (!text.empty()) Update(text);
}

void bubblepopup::Update(const std::string& text, int lines) {
  auto field = mcText();
  field->setHtmlText(text);
  // Allows 20 pixels of height for each line and starts narrow, so the field ends about as wide as
  // the text needs.
  fitWidth(20, 20.0 * lines);
  setBackgroundSize(field->boxWidth() + 16, mcBG()->artHeight());
  // The width must be set by now, because the layout centres on it. Clamping then moves the
  // background, and the field is aligned last so that it follows.
  layoutBackground(field->boxHeight());
  clampToVisibleArea();
  field->setX(whole(mcBG()->x() + 8));
}

void bubblepopup::layoutBackground(double textHeight) {
  auto bg = mcBG();
  auto field = mcText();
  // Everything hangs from the text height. With 18 the field stands at -32 and the background is
  // 28 high from -36, so its lower edge is 8 above the anchor.
  field->setY(whole(-14 - textHeight));
  setBackgroundSize(bg->artWidth(), whole(textHeight + 10));
  bg->setY(whole(field->y() - 4));
  bg->setX(-whole(bg->artWidth() * 0.5));
}

void bubblepopup::clampToVisibleArea() {
  auto bg = mcBG();
  const double left = visibleLeft(), width = visibleWidth(), w = bg->artWidth();
  // Only the background moves, the anchor stays. With the area starting at -120, a bubble at x
  // -100 and its background at -50 would begin at -150; the background goes to -10 and begins at
  // -110, 10 inside the edge.
  if (x() + bg->x() < left + 10) bg->setX(whole(left - x() + 10));
  // The right edge last: a bubble wider than the area keeps its right side in view.
  if (x() + bg->x() + w > left + width - 10) bg->setX(whole(left + width - x() - 10 - w));
}

// --- bubblepopupRight ---

std::shared_ptr<bubblepopupRight> bubblepopupRight::create() { return createBound<bubblepopupRight>(kArt); }

void bubblepopupRight::Setup(double px, double py, const std::string& text, int) {
  SizeFor(text);
  // The base Setup reaches this class's layoutBackground through the virtual call in Update.
  bubblepopup::Setup(px, py, text);
}

void bubblepopupRight::SizeFor(const std::string& text) {
  const std::size_t n = characters(text);
  if (n < 20) {
    setBackgroundSize(80, mcBG()->artHeight());
    mcText()->setWidth(60);
  } else if (n < 80) {
    setBackgroundSize(150, mcBG()->artHeight());
    mcText()->setWidth(130);
  }
}

void bubblepopupRight::layoutBackground(double textHeight) {
  auto bg = mcBG();
  auto field = mcText();
  // Centres on the anchor's height: a text 18 high gives a field at -9 and a background 24 high
  // from -12. The right edge ends 8 left of the anchor, whatever the width.
  field->setY(whole(-textHeight / 2));
  setBackgroundSize(bg->artWidth(), whole(textHeight + 6));
  bg->setY(whole(field->y() - 3));
  bg->setX(-whole(bg->artWidth() + 8));
}

// --- bubblepopup3 ---

std::shared_ptr<bubblepopup3> bubblepopup3::create() { return createBound<bubblepopup3>(kArt); }

void bubblepopup3::Setup(double px, double py, const std::string& text, int rows) {
  // Stored before Update, which reads it to decide whether the width is fitted.
  _fixedrowcount = rows;
  pointerOff();
  setPosition(px, py);
  Update(text);
}

void bubblepopup3::Update(const std::string& text) {
  auto field = mcText();
  field->setAutoSize(TextFieldAutoSize::Left);
  field->setHtmlText(text);
  auto bg = mcBG();
  double bgWidth = bg->artWidth();
  // Without a row count the field and the background keep their present widths and only the height
  // follows the text.
  if (_fixedrowcount > 0) {
    fitWidth(80, 18.0 * _fixedrowcount);
    bgWidth = field->boxWidth() + 12;
  }
  const double bgHeight = field->boxHeight() + 10;
  setBackgroundSize(bgWidth, bgHeight);
  bg->setY(-whole(bgHeight * 0.5));
  field->setY(bg->y() + 5);
}

// --- bubblepopup4 ---

std::shared_ptr<bubblepopup4> bubblepopup4::create() { return createBound<bubblepopup4>(kArt); }

void bubblepopup4::setup() {
  setMouseEnabled(false);
  setMouseChildren(false);
}

void bubblepopup4::Wobble() {
  tweens_.clear();
  epoch_ = BASE::state().yardEpoch;
  auto self = std::static_pointer_cast<bubblepopup4>(shared_from_this());
  std::weak_ptr<bubblepopup4> weak = self;
  // An earlier run may have been cut off in its fade, so full opacity is restored before the
  // slide.
  setAlpha(1);
  fx::TweenOptions o;
  o.ease = fx::ease::elasticOut();
  o.scope = &tweens_;
  // The weak pointer lets the callback do nothing once the bubble is gone.
  o.onComplete = [weak] {
    if (auto b = weak.lock()) b->Delay();
  };
  GLOBAL::tweener().to(self, kSlideSeconds, {fx::prop(self, "x", &DisplayObject::x, &DisplayObject::setX, kSlideTo)},
                       o);
}

void bubblepopup4::Delay() {
  auto self = std::static_pointer_cast<bubblepopup4>(shared_from_this());
  std::weak_ptr<bubblepopup4> weak = self;
  fx::TweenOptions o;
  // The wait begins when the slide has ended, so Remove comes about 0.6 + 4 + 0.5 = 5.1 seconds
  // after Wobble.
  o.delay = kStaySeconds;
  o.ease = fx::ease::quadOut;
  o.scope = &tweens_;
  o.onComplete = [weak] {
    if (auto b = weak.lock()) b->Remove();
  };
  GLOBAL::tweener().to(self, kFadeSeconds,
                       {fx::prop(self, "alpha", &DisplayObject::alpha, &DisplayObject::setAlpha, 0.0)}, o);
}

void bubblepopup4::Remove() {
  // A warning that outlived its yard belongs to a top bar that is gone; the new bar's own
  // warning is not this one's to take away.
  if (epoch_ != BASE::state().yardEpoch) return;
  try {
    // An exception from the top bar ends here and does not pass into the tween that called.
    UI2::OverchargeHide();
  } catch (...) {
  }
}

// --- buff bubbles ---

std::shared_ptr<bubblepopupBuff> bubblepopupBuff::create() { return createBound<bubblepopupBuff>(kArt); }

void bubblepopupBuff::Setup(double, double, const std::string& text, const std::string& duration, int) {
  pointerOff();
  if (!text.empty()) Update(text, duration);
}

void bubblepopupBuff::Update(const std::string& text, const std::string& duration, int) {
  mcText()->setHtmlText(text);
  mcTextDuration()->setHtmlText(duration);
}

// An empty filter list takes off the drop shadow that setup put on.
void bubblepopupBuff::Cleanup() { fx::setFilters(*this, {}); }

std::shared_ptr<bubblepopupDownBuff> bubblepopupDownBuff::create() {
  return createBound<bubblepopupDownBuff>(kArt);
}

void bubblepopupDownBuff::Resize(double n) {
  auto bg = mcBG();
  setBackgroundSize(bg->artWidth(), bg->artHeight() - n);
  // Moving down by what the height lost keeps the lower edge in place: 100 high at -110 with n 60
  // becomes 40 high at -50, both ending at -10. The texts move 55. Each call works from the
  // current sizes, so repeated calls add up.
  bg->setY(bg->y() + n);
  const double move = n > 50 ? n - 5 : n;
  for (const auto& field : {mcText(), mcTextDuration()}) field->setY(field->y() + move);
}

}  // namespace qf
