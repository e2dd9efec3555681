/*
 * Runs the root of the display tree: it repaints the damaged parts of a kept frame, finds the
 * object under a point and turns injected input into events. Moves, presses and releases record
 * the pointer, find the target, update the hover and then dispatch, in that order. Keys and text
 * go to the focused object, or to the stage without one. Hover, press and focus are remembered
 * through weak pointers, so they do not keep a removed object alive and must be locked before use.
 */
#include "platform/display/stage.hpp"

#include "platform/display/render.hpp"
#include "platform/display/sprite.hpp"

namespace qf {

namespace {
// A hit with a null target means that something solid was struck which cannot take the event
// itself; a container further up, or finally the stage, takes it.
struct Hit {
  bool hit = false;
  DisplayObject* target = nullptr;
};

bool eligible(const DisplayObject& o) { return o.interactive() && o.mouseEnabled(); }

// The mask may sit elsewhere in the tree, so the point is carried to global space to be tested
// against it.
bool maskAllows(const DisplayObject& obj, Point local) {
  if (!obj.mask()) return true;
  Point g = obj.localToGlobal(local);
  return obj.mask()->hitTestPoint(g.x, g.y, true);
}

// The topmost hit in obj's subtree; pt is in obj's parent space.
Hit findTarget(DisplayObject& obj, Point pt) {
  if (!obj.visible() || obj.isMask()) return {};
  Matrix inv = obj.matrix();
  // A matrix that cannot be inverted, such as one with zero scale, has no local point to test.
  if (!inv.invert()) return {};
  Point lp = inv.transformPoint(pt);
  if (!maskAllows(obj, lp)) return {};
  DisplayObject* self = eligible(obj) ? &obj : nullptr;
  // An interactive object that takes no pointer events is transparent: what lies below gets
  // the press (a monster's picture over a building's hit shape). Plain shapes and bitmaps
  // still report the container they belong to.
  const Hit own = self || !obj.interactive() ? Hit{true, self} : Hit{};
  // A hit area decides alone: a miss there is a miss for the sprite, even where its graphics or
  // children lie under the point.
  if (auto* sp = dynamic_cast<Sprite*>(&obj); sp && sp->hitArea()) {
    Point g = obj.localToGlobal(lp);
    return sp->hitArea()->hitTestPoint(g.x, g.y, true) ? own : Hit{};
  }
  if (auto* c = obj.asContainer()) {
    const auto& kids = c->children();
    // Later children lie on top, so the search runs backwards and the first usable hit wins.
    for (int i = static_cast<int>(kids.size()) - 1; i >= 0; --i) {
      Hit h = findTarget(*kids[i], lp);
      if (!h.hit) continue;
      // Children of a container with mouseChildren off report the container.
      if (h.target && c->mouseChildren()) return h;
      // The child was struck but cannot be the target, so this container answers for it: a Shape
      // inside a Sprite reports the Sprite. If the container is interactive but takes no mouse
      // events, own is empty and the search goes on to lower siblings.
      if (own.hit) return own;
    }
  }
  if (obj.hitTestSelf(lp.x, lp.y)) return own;
  return {};
}

bool isAncestorOrSelf(const DisplayObject* anc, const DisplayObject* o) {
  for (; o; o = o->parent())
    if (o == anc) return true;
  return false;
}
}  // namespace

Stage::Stage(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) {}

void Stage::resize(int width, int height) {
  // Sizes are clamped before comparing, so a repeated 0 counts as 1 and sends no second resize
  // event.
  width = std::max(1, width), height = std::max(1, height);
  if (width == width_ && height == height_) return;
  width_ = width, height_ = height;
  dispatchEvent(Event(events::kResize));
}

void Stage::applyDisplayState(DisplayState s) {
  // Stored even when the state is unchanged, which settles an outstanding request.
  requestedState_ = s;
  if (s == displayState_) return;
  displayState_ = s;
  dispatchEvent(Event(events::kFullScreen));
}

// An object that has been destroyed or has left this stage does not count as focused, although
// focus_ is not cleared here.
DisplayObject* Stage::focus() const {
  auto f = focus_.lock();
  return f && f->stage() == this ? f.get() : nullptr;
}

void Stage::setFocus(const DisplayObjectPtr& obj) {
  auto old = focus_.lock();
  if (old == obj) return;
  // Set before the events go out, so a focusOut handler already finds the new object in place.
  focus_ = obj;
  if (old && old->onStage()) {
    FocusEvent e(events::kFocusOut);
    e.relatedObject = obj;
    old->dispatchEvent(e);
  }
  if (obj && obj->onStage()) {
    FocusEvent e(events::kFocusIn);
    e.relatedObject = old;
    obj->dispatchEvent(e);
  }
}

void Stage::enterFrame() { EventDispatcher::broadcast(events::kEnterFrame); }

const BitmapData& Stage::render() {
  // A new frame: what this render reads counts as on screen now.
  BitmapData::advanceUseClock();
  if (invalidated_) {
    // Cleared before the broadcast, so a handler that sets it again gets another render event next
    // frame.
    invalidated_ = false;
    EventDispatcher::broadcast(events::kRender);
  }
  if (frame_.width() != width_ || frame_.height() != height_) {
    frame_ = BitmapData(width_, height_, false);
    // The new frame has nothing drawn in it, so what damage_ remembers no longer applies.
    damage_.forget();
  }
  // The background is painted by drawArea and belongs to no child object, so a colour change has
  // to discard the remembered state explicitly.
  if (color_ != drawnColor_) damage_.forget();
  drawnColor_ = color_;
  changed_ = damage_.collect(*this, frame_.rect());
  for (const IntRect& r : changed_.rects()) drawArea(frame_, r);
  ++renders_;
  return frame_;
}

// Repaints one area from the background up. The fill forces full alpha, turning 0x336699 into
// 0xFF336699, and the clip holds the content to the area just filled.
void Stage::drawArea(BitmapData& target, const IntRect& area) {
  target.fillRect(area, 0xFF000000u | color_);
  RenderContext ctx;
  ctx.target = &target;
  ctx.clip = area;
  renderContent(*this, ctx);
}

// Draws everything into the caller's bitmap and leaves the kept frame, the damage state and the
// render count alone.
void Stage::renderAll(BitmapData& out) {
  if (out.width() != width_ || out.height() != height_) out = BitmapData(width_, height_, false);
  drawArea(out, out.rect());
}

const BitmapData& renderStage(Stage& stage) { return stage.render(); }

// Falls back to the stage when nothing can take the event. Callers use the result without a null
// check, so the stage itself must be owned by a shared_ptr.
std::shared_ptr<DisplayObject> Stage::targetAt(double x, double y) {
  Hit h;
  const auto& kids = children();
  for (int i = static_cast<int>(kids.size()) - 1; i >= 0 && !h.hit; --i) h = findTarget(*kids[i], {x, y});
  DisplayObject* t = h.target ? h.target : this;
  return t->weak_from_this().lock();
}

// The temporary shared_ptr ends here, so the raw pointer is good only while something else owns
// the object.
DisplayObject* Stage::hitTarget(double x, double y) { return targetAt(x, y).get(); }

void Stage::fillMouse(MouseEvent& e, double x, double y, KeyMods mods) const {
  e.stageX = x, e.stageY = y;
  e.ctrlKey = mods.ctrl, e.shiftKey = mods.shift, e.altKey = mods.alt;
  e.buttonDown = buttonDown_;
}

namespace {
void dispatchMouse(DisplayObject& target, MouseEvent& e) {
  Point l = target.globalToLocal({e.stageX, e.stageY});
  e.localX = l.x, e.localY = l.y;
  target.dispatchEvent(e);
}
}  // namespace

// Sends out to the old target, rollOut from it outwards, over to the new target, then rollOver
// from the outside in. Ancestors common to both get no roll events: moving from B to C, both
// children of A, rolls out of B and over C but leaves A alone.
void Stage::updateHover(const std::shared_ptr<DisplayObject>& target, KeyMods mods) {
  auto old = hover_.lock();
  if (old == target) return;
  hover_ = target;
  if (old && old->onStage()) {
    MouseEvent out(events::kMouseOut);
    fillMouse(out, mouseX_, mouseY_, mods);
    out.relatedObject = target;
    dispatchMouse(*old, out);
    // rollOut on each old ancestor that does not hold the new target.
    std::vector<std::shared_ptr<DisplayObject>> chain;
    // The chain is gathered before dispatching and holds shared pointers, so a handler that
    // rearranges the tree changes neither who is told nor their lifetime.
    for (auto o = old; o; o = o->parentPtr()) {
      if (target && isAncestorOrSelf(o.get(), target.get())) break;
      chain.push_back(o);
    }
    for (auto& o : chain) {
      MouseEvent r(events::kRollOut, false);
      fillMouse(r, mouseX_, mouseY_, mods);
      r.relatedObject = target;
      dispatchMouse(*o, r);
    }
  }
  if (target) {
    MouseEvent over(events::kMouseOver);
    fillMouse(over, mouseX_, mouseY_, mods);
    over.relatedObject = old;
    dispatchMouse(*target, over);
    std::vector<std::shared_ptr<DisplayObject>> chain;
    for (auto o = target; o; o = o->parentPtr()) {
      // An old target that has left the stage shares nothing, so rollOver then reaches up to the
      // root.
      if (old && old->onStage() && isAncestorOrSelf(o.get(), old.get())) break;
      chain.push_back(o);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      MouseEvent r(events::kRollOver, false);
      fillMouse(r, mouseX_, mouseY_, mods);
      r.relatedObject = old;
      dispatchMouse(**it, r);
    }
  }
}

void Stage::injectMouseMove(double x, double y, KeyMods mods) {
  mouseX_ = x, mouseY_ = y;
  auto t = targetAt(x, y);
  updateHover(t, mods);
  MouseEvent e(events::kMouseMove);
  fillMouse(e, x, y, mods);
  dispatchMouse(*t, e);
}

void Stage::injectMouseDown(double x, double y, KeyMods mods) {
  mouseX_ = x, mouseY_ = y;
  auto t = targetAt(x, y);
  updateHover(t, mods);
  // Set after the hover update, so hover events caused by this press still carry the earlier
  // button state.
  buttonDown_ = true;
  downTarget_ = t;
  // A focusable target takes the focus. Any other press clears it, unless it landed on the focused
  // object or inside it.
  if (t->focusable())
    setFocus(t);
  else if (focus() && !isAncestorOrSelf(focus(), t.get()))
    setFocus(nullptr);
  MouseEvent e(events::kMouseDown);
  fillMouse(e, x, y, mods);
  dispatchMouse(*t, e);
}

void Stage::injectMouseUp(double x, double y, KeyMods mods) {
  mouseX_ = x, mouseY_ = y;
  auto t = targetAt(x, y);
  updateHover(t, mods);
  buttonDown_ = false;
  MouseEvent e(events::kMouseUp);
  fillMouse(e, x, y, mods);
  dispatchMouse(*t, e);
  auto down = downTarget_.lock();
  downTarget_.reset();
  // A click needs press and release on the same object. The stage check is repeated because the
  // mouse-up handler may have removed it.
  if (down && down == t && t->onStage()) {
    MouseEvent c(events::kClick);
    fillMouse(c, x, y, mods);
    dispatchMouse(*t, c);
  }
}

void Stage::injectMouse(const std::string& type, double x, double y, KeyMods mods) {
  if (type == events::kMouseDown)
    injectMouseDown(x, y, mods);
  else if (type == events::kMouseUp)
    injectMouseUp(x, y, mods);
  else if (type == events::kMouseMove)
    injectMouseMove(x, y, mods);
  else if (type == events::kClick)
    injectClick(x, y, mods);
}

void Stage::injectClick(double x, double y, KeyMods mods) {
  injectMouseDown(x, y, mods);
  injectMouseUp(x, y, mods);
}

void Stage::injectWheel(double x, double y, int delta, KeyMods mods) {
  mouseX_ = x, mouseY_ = y;
  auto t = targetAt(x, y);
  MouseEvent e(events::kMouseWheel);
  fillMouse(e, x, y, mods);
  e.delta = delta;
  dispatchMouse(*t, e);
}

void Stage::injectMouseLeave() {
  // With no new target, the old one and all its ancestors get rollOut, and the cursor returns to
  // the arrow.
  updateHover(nullptr, {});
  dispatchEvent(Event(events::kMouseLeave));
}

void Stage::injectKey(const std::string& type, int keyCode, std::uint32_t charCode, KeyMods mods) {
  KeyboardEvent e(type);
  e.keyCode = keyCode;
  e.charCode = charCode;
  e.ctrlKey = mods.ctrl, e.shiftKey = mods.shift, e.altKey = mods.alt;
  DisplayObject* f = focus();
  // The shared pointer keeps the receiver alive should a handler remove it during dispatch.
  auto t = f ? f->weak_from_this().lock() : weak_from_this().lock();
  t->dispatchEvent(e);
}

void Stage::injectText(const std::string& utf8) {
  if (utf8.empty()) return;
  TextEvent e(events::kTextInput, utf8);
  DisplayObject* f = focus();
  auto t = f ? f->weak_from_this().lock() : weak_from_this().lock();
  t->dispatchEvent(e);
}

void Stage::injectZoomGesture(double scaleChange, double x, double y) {
  auto t = targetAt(x, y);
  GestureEvent e(events::kGestureZoom);
  e.scaleX = e.scaleY = scaleChange;
  e.stageX = x, e.stageY = y;
  t->dispatchEvent(e);
}

// The hovered object's own hint wins; otherwise it or an ancestor in button mode with the hand
// cursor enabled gives "hand".
std::string Stage::currentCursor() const {
  auto h = hover_.lock();
  if (h && h->onStage()) {
    std::string hint = h->cursorHint();
    if (!hint.empty()) return hint;
    for (DisplayObject* o = h.get(); o; o = o->parent())
      if (o->buttonMode() && o->useHandCursor()) return "hand";
  }
  return "arrow";
}

}  // namespace qf
