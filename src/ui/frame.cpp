/*
 * Builds a window's border from separate images around a placeholder rectangle. Setup clears the
 * old art, makes the named elements for the skin, wraps the button images in clickable holders,
 * lays everything out from the rectangle and puts the art into the parent window, hiding the
 * rectangle. The rectangle stays the source of position and size, so a later resize only runs the
 * layout again. Clicks go back to the frame through a weak pointer and are passed on to what the
 * window offers. The map window's frame has its own Setup1 with fixed offsets but shares the
 * elements, holders and click handlers.
 */
#include "ui/frame.hpp"

#include <cmath>

#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"
#include "ui/Button.hpp"
#include "shell/GLOBAL.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UiLibrary.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {
// Stretches shared by both skins.
constexpr double kBackgroundInset = 10, kTopFillerX = 56, kTopFillerY = -7, kTopFillerShort = 105;
constexpr double kSideFillerY = 50, kLeftFillerX = -8, kRightFillerX = 16, kRightFillerShort = 95;
constexpr double kBottomFillerX = 40, kBottomFillerY = 11, kBottomFillerShort = 90;
// Heights at or below these leave a side filler out.
constexpr double kLeftFillerFrom = 100, kRightFillerFrom = 95;

// Offsets are added to the chosen edge, so outward is negative at the left and top. A close button
// at {-48, -11, true} on a rectangle at x 100 and 400 wide lands at x 452, 11 above the top.
Point at(const FrameSkin::At& a, const Rect& r) {
  return {(a.fromRight ? r.x + r.width : r.x) + a.dx, (a.fromBottom ? r.y + r.height : r.y) + a.dy};
}

void place(const clips::LibraryClipPtr& e, Point p) {
  if (e) e->setPosition(p.x, p.y);
}
void stretch(const clips::LibraryClipPtr& e, Point p, double w, double h) {
  if (!e) return;
  e->setPosition(p.x, p.y);
  // A window smaller than its corners would give a negative length: width 80 less 105 for the top
  // filler is -25, which becomes 0.
  e->resizeArt(std::max(0.0, w), std::max(0.0, h));
}
// The texts of a window drawn for the light skin keep a dark colour; on the realm's dark skin
// they would not read. Dark texts of the window (buttons keep their own faces) turn light.
constexpr std::uint32_t kTextOnDarkSkin = 0xF2E6D0;
bool darkColour(std::uint32_t rgb) {
  // Weighs the channels by how bright they look, on a scale of 0 to 255. 0x333333 gives 51 and
  // counts as dark; the light replacement colour gives about 231, so a second pass leaves changed
  // texts alone.
  const double luma = 0.299 * ((rgb >> 16) & 0xFF) + 0.587 * ((rgb >> 8) & 0xFF) + 0.114 * (rgb & 0xFF);
  return luma < 110;
}
// A part drawn as a light, opaque panel: what it paints last is its body.
bool lightPanel(const DisplayObject& o) {
  const Graphics* g = nullptr;
  if (const auto* shape = dynamic_cast<const Shape*>(&o)) g = &shape->graphics();
  else if (const auto* sprite = dynamic_cast<const Sprite*>(&o)) g = &sprite->graphics();
  if (!g) return false;
  const auto& items = g->items();
  // Read from the end because later fills cover earlier ones; the first fill met decides. A
  // gradient is judged by its last colour, and other kinds of fill give alpha 0, which is no
  // panel.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!it->isFill) continue;
    const std::uint32_t argb = it->fill.kind == FillStyle::Kind::Solid ? it->fill.color
                               : it->fill.kind == FillStyle::Kind::Gradient && !it->fill.colors.empty()
                                   ? it->fill.colors.back()
                                   : 0;
    return (argb >> 24) == 0xFF && !darkColour(argb & 0xFFFFFF);
  }
  return false;
}
// A text standing on a light panel of its own (a cost cell's) keeps its dark colour: it is
// read against that panel, not against the skin.
bool onLightPanel(const DisplayObjectContainer& holder, int index, const TextField& text) {
  const Rect box = text.getBounds(&holder);
  const Point middle{box.x + box.width / 2, box.y + box.height / 2};
  // Only siblings below the text's index count, since those above are drawn over it. Both bounds
  // are taken in the holder's coordinates, and the middle of the text decides.
  for (int i = 0; i < index; ++i) {
    const DisplayObjectPtr below = holder.getChildAt(i);
    if (below->visible() && lightPanel(*below) && below->getBounds(&holder).contains(middle.x, middle.y)) return true;
  }
  return false;
}
void lightenDarkTexts(DisplayObjectContainer& holder) {
  for (int i = 0; i < holder.numChildren(); ++i) {
    const DisplayObjectPtr child = holder.getChildAt(i);
    if (auto text = std::dynamic_pointer_cast<TextField>(child)) {
      // A text field that paints its own background is read against that, so its colour stays too.
      if (!text->background() && darkColour(text->textColor()) && !onLightPanel(holder, i, *text))
        text->setTextColor(kTextOnDarkSkin);
    } else if (auto inner = std::dynamic_pointer_cast<DisplayObjectContainer>(child);
               inner && !std::dynamic_pointer_cast<Button>(child)) {
      lightenDarkTexts(*inner);
    }
  }
}
}  // namespace

const FrameSkin& frame::normalSkin() {
  // Values follow the field order of FrameSkin, with the flags as from right, then from bottom:
  // {-12, -54, false, true} sets the bottom left corner 12 left of the left edge and 54 above the
  // lower one.
  static const FrameSkin s{"frame2",           {-11, -10},         {-55, -9, true},  {-12, -54, false, true},
                           {-57, -50, true, true}, {-20, -10, true}, {-48, -11, true}, 100};
  return s;
}

const FrameSkin& frame::ashdeepSkin() {
  static const FrameSkin s{"frame3",           {-31, -18},         {-80, -18, true}, {-31, -49, false, true},
                           {-80, -49, true, true}, {-32, -5, true},  {-55, -5, true},  80};
  return s;
}

frame::frame(bool setUpNow) {
  // Named with its class because a constructor cannot reach an override in a derived class.
  if (setUpNow) frame::Setup();
}

void frame::setup() { Setup(); }

const FrameSkin& frame::skin() const {
  return BASE::isAshdeepMainYardOrOutpost() ? ashdeepSkin() : normalSkin();
}

bool frame::wantsHelpButton(bool) const { return false; }

bool frame2::wantsHelpButton(bool closeButton) const {
  FramedWindow* w = window();
  // The help button comes only together with a close button, and only if the direct parent offers
  // help.
  return closeButton && w && w->offersHelp();
}

// Looks at the direct parent only; enclosingWindow searches further up. A frame without a parent
// gives null.
FramedWindow* frame::window() const { return dynamic_cast<FramedWindow*>(parent()); }

FramedWindow* frame::enclosingWindow() const {
  for (DisplayObjectContainer* p = parent(); p; p = p->parent())
    if (auto* w = dynamic_cast<FramedWindow*>(p)) return w;
  return nullptr;
}

// The drawn size times the scale: art 200 wide at scale 1.5 gives a layout 300 wide.
Rect frame::layoutRect() const { return {x(), y(), artWidth() * scaleX(), artHeight() * scaleY()}; }

clips::LibraryClipPtr frame::element(const std::string& name) const {
  for (const auto& [n, e] : elements_)
    if (n == name) return e;
  return nullptr;
}

clips::LibraryClipPtr frame::makeElement(const std::string& imageName, const std::string& name) {
  clips::LibraryClipPtr e = uiLibrary().build(imageName);
  e->setName(name);
  // The list only records the element for lookup by name; the caller still has to add it to a
  // container.
  elements_.emplace_back(name, e);
  return e;
}

std::shared_ptr<Sprite> frame::holderFor(const clips::LibraryClipPtr& image, const std::string& name,
                                         void (frame::*click)()) {
  auto holder = std::make_shared<Sprite>();
  holder->setName(name);
  holder->setButtonMode(true);
  holder->setUseHandCursor(true);
  // The image inside takes no pointer events, so the holder itself is the target of the click.
  holder->setMouseChildren(false);
  holder->addChild(image);
  image->setPosition(0, 0);
  // Empty while the constructor sets the frame up: that art is never shown.
  std::weak_ptr<DisplayObject> weak = weak_from_this();
  holder->addEventListener(events::kClick, [weak, click](Event&) {
    // The locked pointer also keeps the frame alive while the handler runs.
    if (auto self = std::dynamic_pointer_cast<frame>(weak.lock())) ((*self).*click)();
  });
  _frameMC->addChild(holder);
  return holder;
}

void frame::Setup(bool closeButton, CloseFunction closeFunction) {
  // Without this a second Setup would leave the old art in the window and record each element name
  // twice.
  Clear();
  _customCloseFunction = takesCloseFunction() ? std::move(closeFunction) : CloseFunction{};
  const FrameSkin& s = skin();
  skinPrefix_ = s.prefix;
  _frameMC = std::make_shared<Sprite>();
  _frameMC->setName("frameArt");
  _frameMC->setMouseEnabled(false);
  const double h = layoutRect().height;
  const std::string& p = s.prefix;
  makeElement(p + "_background", "background");
  makeElement(p + "_filler_top", "filler_top");
  // The two limits differ, so a frame 98 high gets a right filler but no left one.
  if (h > kLeftFillerFrom) makeElement(p + "_filler_left", "filler_left");
  if (h > kRightFillerFrom) makeElement(p + "_filler_right", "filler_right");
  makeElement(p + "_filler_bottom", "filler_bottom");
  for (const char* corner : kCorners) makeElement(p + "_" + corner, corner);
  // Adding in list order puts the background lowest, then the fillers, then the corners over the
  // filler ends. The button images are made after this loop because they belong in their holders.
  for (const auto& [name, e] : elements_) _frameMC->addChild(e);
  if (closeButton) {
    auto image = makeElement("frame_button_close", "button_close");
    closeHolder_ = holderFor(image, "bClose", &frame::BtnClose);
  }
  if (wantsHelpButton(closeButton)) {
    auto image = makeElement("frame_button_help", "button_help");
    helpHolder_ = holderFor(image, "bHelp", &frame::BtnHelp);
  }
  layOut(s);
  placeArt();
  // Comparing addresses works because each skin is a single static object returned by reference.
  // The recolouring covers the whole parent window, not just the frame.
  if (&s == &ashdeepSkin())
    if (DisplayObjectContainer* window = parent()) lightenDarkTexts(*window);
}

void frame::placeArt() {
  if (DisplayObjectContainer* window = parent()) {
    // Taking the rectangle's own index puts the art directly below it, so whatever the window
    // draws above the frame stays above. Without a parent the art is built but not shown.
    window->addChildAt(_frameMC, window->getChildIndex(this));
  }
  setVisible(false);
}

void frame::layOut(const FrameSkin& s) {
  const Rect r = layoutRect();
  // For a rectangle of 400 by 300 at the origin the background is 380 by 280 at 10, 10. The top
  // filler runs from 56 to 351 and so reaches under the normal skin's right corner, which begins
  // at 345.
  stretch(element("background"), {r.x + kBackgroundInset, r.y + kBackgroundInset}, r.width - 2 * kBackgroundInset,
          r.height - 2 * kBackgroundInset);
  if (auto e = element("filler_top"))
    stretch(e, {r.x + kTopFillerX, r.y + kTopFillerY}, r.width - kTopFillerShort, e->artHeight());
  if (auto e = element("filler_left"))
    stretch(e, {r.x + kLeftFillerX, r.y + kSideFillerY}, e->artWidth(), r.height - s.leftFillerShort);
  if (auto e = element("filler_right"))
    stretch(e, {r.x + r.width - kRightFillerX, r.y + kSideFillerY}, e->artWidth(), r.height - kRightFillerShort);
  if (auto e = element("filler_bottom"))
    stretch(e, {r.x + kBottomFillerX, r.y + r.height - kBottomFillerY}, r.width - kBottomFillerShort,
            e->artHeight());
  place(element("top_left"), at(s.topLeft, r));
  place(element("top_right"), at(s.topRight, r));
  place(element("bottom_left"), at(s.bottomLeft, r));
  place(element("bottom_right"), at(s.bottomRight, r));
  // The holder is moved and not its image, which stays at 0, 0 inside it.
  if (closeHolder_) {
    Point p = at(s.closeButton, r);
    closeHolder_->setPosition(p.x, p.y);
  }
  if (helpHolder_) {
    Point p = at(s.helpButton, r);
    helpHolder_->setPosition(p.x, p.y);
  }
}

void frame::resize() {
  if (!_frameMC) return;
  layOut(skin());
}

void frame::Clear() {
  if (_frameMC) _frameMC->removeFromParent();
  _frameMC = nullptr;
  // The names go with the art, so element returns null until the next Setup.
  elements_.clear();
  closeHolder_ = helpHolder_ = nullptr;
}

void frame::BtnClose() {
  // Hiding the window may drop the last other reference to this frame, which is still needed
  // below.
  auto keep = shared_from_this();
  DisplayObjectContainer* parentNow = parent();
  // The close may tear down the window the frame sits in; its close event still goes out.
  const std::shared_ptr<DisplayObject> keepParent = parentNow ? parentNow->weak_from_this().lock() : nullptr;
  FramedWindow* w = window();
  // The order is the rule: the parent's Hide comes before a close function, that before an outer
  // window, and the popup queue is the last resort.
  if (w && w->offersHide()) {
    w->Hide();
  } else if (_customCloseFunction) {
    // A copy is called because the function may set the frame up again and so replace the stored
    // one while it runs.
    CloseFunction fn = _customCloseFunction;
    fn();
  } else if (FramedWindow* outer = enclosingWindow(); outer && outer->offersHide()) {
    // A frame drawn inside the window's art clip closes the window that art belongs to.
    outer->Hide();
  } else {
    POPUPS::Next();
  }
  // Uses the parent noted before the close, since the frame may have been taken out of it by now.
  if (notifiesClose() && parentNow) {
    Event close(kFrameClose);
    parentNow->dispatchEvent(close);
  }
}

void frame::BtnHelp() {
  if (FramedWindow* w = window(); w && w->offersHelp()) w->Help();
}

void frame::BtnFullScreen() {
  GLOBAL::goFullScreen();
  if (FramedWindow* w = window(); w && w->offersFullScreen()) w->FullScreen();
}

ScalableFrame::ScalableFrame() : frame(false) {
  // The call is virtual, so a derived frame's own resize would run. Before the window has set the
  // frame up, resize returns at once.
  addEventListener(events::kResize, [this](Event&) { resize(); });
}

void ScalableFrame::setup() {}

// ---- frame1 ----

void frame1::Setup1(bool closeButton, bool helpButton, bool fullScreenButton, int top, int bottom,
                    int backgroundIndex) {
  // The virtual call reaches frame1's Clear, so the background layer and the full-screen holder of
  // an earlier setup go as well.
  Clear();
  _frameMC = std::make_shared<Sprite>();
  _frameMC->setName("frameArt");
  _frameMC->setMouseEnabled(false);
  const Rect r = layoutRect();
  const double X = r.x, Y = r.y, W = r.width, H = r.height;
  auto put = [this](const std::string& image, const std::string& name, Point p) {
    auto e = makeElement(image, name);
    e->setPosition(p.x, p.y);
    _frameMC->addChild(e);
    return e;
  };
  auto fill = [&put](const std::string& image, const std::string& name, Point p, double w, double h) {
    auto e = put(image, name, p);
    // A negative length means the drawn size is kept; the calls below pass -1 for the side that
    // must not stretch.
    e->resizeArt(w < 0 ? e->artWidth() : w, h < 0 ? e->artHeight() : h);
  };
  fill("frame1_filler_top", "filler_top", {X + 42, Y - 5}, W - 153, -1);
  // Left out when nothing is left between the corners. At 300 high it is 81 high and runs from 172
  // to 253, just under the bottom left corner that begins at 251.
  if (H - 219 > 0) fill("frame1_filler_left", "filler_left", {X - 4, Y + 172}, -1, H - 219);
  if (H - 216 > 0) fill("frame1_filler_right", "filler_right", {X + W - 14, Y + 39}, -1, H - 158);
  fill("frame1_filler_bottom", "filler_bottom", {X + 50, Y + H - 10}, W - 100, -1);
  put("frame1_bottom_left", "bottom_left", {X - 8, Y + H - 49});
  put("frame1_bottom_right", "bottom_right", {X + W - 100, Y + H - 146});
  put("frame1_top_left", "top_left", {X - 12, Y - 10});
  put("frame1_top_right", "top_right", {X + W - 113, Y - 8});
  const double middle = X + std::trunc(W * 0.5);
  if (top > 0)
    put(top == 2 ? "frame1_top_middle_2" : "frame1_top_middle", "top_middle", {middle - 140, Y - (top == 2 ? 15 : 11)});
  if (bottom > 0) put("frame1_bottom_middle", "bottom_middle", {middle - 195, Y + H - 14});
  if (closeButton) {
    closeHolder_ = holderFor(makeElement("frame1_button_close", "button_close"), "bClose", &frame::BtnClose);
    closeHolder_->setPosition(X + W - 20, Y - 7);
  }
  if (helpButton) {
    helpHolder_ = holderFor(makeElement("frame1_button_help", "button_help"), "bHelp", &frame::BtnHelp);
    helpHolder_->setPosition(X + W - 50, Y - 7);
  }
  if (fullScreenButton) {
    fullScreenHolder_ =
        holderFor(makeElement("frame1_button_fullscreen", "button_fullscreen"), "bFullScreen", &frame::BtnFullScreen);
    // Help takes the place 50 from the right edge, so with it the full-screen button moves on to
    // 80.
    fullScreenHolder_->setPosition(X + W - (helpButton ? 80 : 50), Y - 7);
  }
  if (DisplayObjectContainer* window = parent()) {
    window->addChildAt(_frameMC, window->getChildIndex(this));
    background_ = std::make_shared<Sprite>();
    background_->setName("frameBackground");
    // Inserted after the art, so the child count already includes it. The clamp turns an index
    // past the end into the topmost place and a negative one into the lowest.
    window->addChildAt(background_, std::clamp(backgroundIndex, 0, window->numChildren()));
  }
  setVisible(false);
}

void frame1::Clear() {
  frame::Clear();
  // This layer is a child of the window and not of the art container, so the base Clear does not
  // remove it.
  if (background_) background_->removeFromParent();
  background_ = fullScreenHolder_ = nullptr;
}

// ---- buttonClose ----

buttonClose::buttonClose() {
  setButtonMode(true);
  setUseHandCursor(true);
  // With the inner parts taking no pointer events, the roll events concern the button as a whole.
  setMouseChildren(false);
  addEventListener(events::kRollOver, [this](Event&) { gotoAndStop(2); });
  addEventListener(events::kRollOut, [this](Event&) { gotoAndStop(1); });
}

}  // namespace qf
