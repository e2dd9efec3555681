/*
 * Keeps the tree of display objects: their transforms, bounds, hit tests, event dispatch and the
 * linking of children to parents. Containers own their children through shared pointers while a
 * child refers back weakly, so questions about the root, the stage or global positions are
 * answered by walking up the parents. Adding and removing send events in the middle of the work,
 * and listeners may change the tree, so the code holds objects alive and checks positions again
 * afterwards. A container must already be owned by a shared_ptr before it takes children.
 */
#include "platform/display/display_object.hpp"

#include <numbers>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <typeinfo>
#include <vector>

#include "platform/core/scratch.hpp"
#include "platform/display/render.hpp"
#include "platform/display/stage.hpp"

namespace qf {

namespace {

// Brings an angle into -180..180, both ends included: 270 becomes -90 and 540 becomes 180.
// Infinite and NaN angles become 0, so they never reach the matrix.
double normaliseDegrees(double d) {
  if (!std::isfinite(d)) return 0;
  d = std::fmod(d, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// Ancestors from the root down to obj's parent, held alive for a dispatch.
void pathTo(DisplayObject& obj, std::vector<std::shared_ptr<DisplayObject>>& path) {
  for (auto p = obj.parentPtr(); p; p = p->parentPtr()) path.push_back(p);
  std::reverse(path.begin(), path.end());
}

void dispatchOnTree(DisplayObject& obj, const std::string& type) {
  Event e(type);
  obj.dispatchEvent(e);
  if (auto* c = obj.asContainer()) {
    Scratch<std::shared_ptr<DisplayObject>> kids;  // a snapshot: listeners may change the tree
    kids->assign(c->children().begin(), c->children().end());
    for (auto& k : *kids) dispatchOnTree(*k, type);
  }
}

bool treeListensFor(const DisplayObject& obj, const std::string& type) {
  if (obj.hasEventListener(type)) return true;
  if (const auto* c = obj.asContainer())
    for (const auto& k : c->children())
      if (treeListensFor(*k, type)) return true;
  return false;
}

const std::string& stageEventType(bool added) {
  static const std::string addedType(events::kAddedToStage), removedType(events::kRemovedFromStage);
  return added ? addedType : removedType;
}

// The stage events of a subtree joining or leaving the stage. When no object on the way
// (the subtree, or an ancestor that could capture) listens for them, none could act, so the
// events (and the texts of their names) are not made at all.
void tellTreeOfStage(DisplayObject& obj, bool added) {
  const std::string& type = stageEventType(added);
  bool heard = treeListensFor(obj, type);
  for (const DisplayObject* p = obj.parent(); p && !heard; p = p->parent()) heard = p->hasEventListener(type);
  if (heard) dispatchOnTree(obj, type);
}
// Whether a bubbling event of the type sent to obj reaches a listener: on obj or an ancestor
// (capture or bubble). When none listens the event need not be made at all.
bool heardOnPath(const DisplayObject& obj, const std::string& type) {
  for (const DisplayObject* p = &obj; p; p = p->parent())
    if (p->hasEventListener(type)) return true;
  return false;
}
}  // namespace

DisplayObject::DisplayObject() = default;

// maskUsers_ counts the objects that use this one as their mask, so a dying user must give its
// count back.
DisplayObject::~DisplayObject() {
  if (mask_) --mask_->maskUsers_;
}

void DisplayObject::setRotation(double degrees) { rotation_ = normaliseDegrees(degrees); }

// Scales first, then rotates, then moves. With scaleX 2, scaleY 1 and a rotation of 90 degrees, a
// and d come out about 0, b is 2 and c is -1.
Matrix DisplayObject::matrix() const {
  double r = rotation_ * std::numbers::pi / 180.0;
  double cs = std::cos(r), sn = std::sin(r);
  if (rotation_ == 0) cs = 1, sn = 0;
  return {cs * scaleX_, sn * scaleX_, -sn * scaleY_, cs * scaleY_, x_, y_};
}

// Splits the matrix into position, scales and one rotation, so any skew is lost. A mirror is
// stored in scaleY: a = -1, d = 1 becomes scaleX 1, scaleY -1 and rotation 180, which matrix()
// turns back into the same picture.
void DisplayObject::setMatrix(const Matrix& m) {
  x_ = m.tx;
  y_ = m.ty;
  scaleX_ = std::sqrt(m.a * m.a + m.b * m.b);
  scaleY_ = std::sqrt(m.c * m.c + m.d * m.d);
  if (m.determinant() < 0) scaleY_ = -scaleY_;
  rotation_ = (m.a == 0 && m.b == 0) ? 0 : normaliseDegrees(std::atan2(m.b, m.a) * 180.0 / std::numbers::pi);
}

Matrix DisplayObject::concatenatedMatrix() const {
  Matrix m = matrix();
  for (auto* p = parent(); p; p = p->parent()) m.concat(p->matrix());
  return m;
}

double DisplayObject::width() const { return boundsUnder(matrix()).width; }
double DisplayObject::height() const { return boundsUnder(matrix()).height; }

// Measures the content with its rotation but no scale, so the result replaces the old scale
// instead of multiplying it. Unrotated content 50 wide set to 100 gets scaleX 2; content with no
// width keeps its scale.
void DisplayObject::setWidth(double w) {
  double base = boundsUnder(Matrix::rotation(rotation_ * std::numbers::pi / 180.0)).width;
  if (base > 0) scaleX_ = w / base;
}

void DisplayObject::setHeight(double h) {
  double base = boundsUnder(Matrix::rotation(rotation_ * std::numbers::pi / 180.0)).height;
  if (base > 0) scaleY_ = h / base;
}

// The old mask's count drops before the new one's rises, so setting the same mask again leaves it
// unchanged. Null clears the mask, and an object cannot mask itself.
void DisplayObject::setMask(DisplayObjectPtr m) {
  if (m.get() == this) return;
  if (mask_) --mask_->maskUsers_;
  mask_ = std::move(m);
  if (mask_) ++mask_->maskUsers_;
}

std::string DisplayObject::cursorHint() const { return {}; }

DisplayObjectContainer* DisplayObject::parent() const { return parent_.lock().get(); }
std::shared_ptr<DisplayObjectContainer> DisplayObject::parentPtr() const { return parent_.lock(); }

Stage* DisplayObject::stage() const {
  const DisplayObject* r = root();
  // Most roots asked about are trees being built off the stage, and a failing cast walks the
  // class's bases by name: whether a class is a stage is kept per class, so only stages cast.
  struct Kind {
    const std::type_info* type;
    bool stage;
  };
  // One list per thread needs no lock. Type information lives until the program ends, so the
  // stored pointers stay valid.
  thread_local std::vector<Kind> kinds;
  const std::type_info& type = typeid(*r);
  for (const Kind& k : kinds)
    if (k.type == &type) return k.stage ? const_cast<Stage*>(dynamic_cast<const Stage*>(r)) : nullptr;
  const Stage* found = dynamic_cast<const Stage*>(r);
  kinds.push_back({&type, found != nullptr});
  return const_cast<Stage*>(found);
}

const DisplayObject* DisplayObject::root() const {
  const DisplayObject* o = this;
  while (auto* p = o->parent()) o = p;
  return o;
}

void DisplayObject::removeFromParent() {
  // The shared pointer keeps the parent alive while removal listeners run.
  if (auto p = parentPtr()) p->removeChild(this);
}

// Each child's box is carried through the full matrix by itself, which fits a rotated subtree more
// closely than turning one joint box. Hidden children and masks count too, and a hook widens only
// the object's own content.
Rect DisplayObject::boundsUnder(const Matrix& m) const {
  Rect self = selfBounds();
  if (hook_) self = hook_->expandBounds(self);
  Rect r = m.transformRect(self);
  if (auto* c = asContainer()) {
    for (auto& k : c->children()) {
      Matrix km = k->matrix();
      km.concat(m);
      r = r.united(k->boundsUnder(km));
    }
  }
  return r;
}

Rect DisplayObject::getBounds(const DisplayObject* targetSpace) const {
  Matrix m = concatenatedMatrix();
  // Goes up to root space and back down into the target's. A null target leaves the bounds in root
  // space, with the root's own matrix applied.
  if (targetSpace && targetSpace != this) m.concat(targetSpace->concatenatedMatrix().inverted());
  if (targetSpace == this) m = Matrix{};
  Rect r = boundsUnder(m);
  // Empty content still has a place: the result is a zero-sized rectangle at the object's origin.
  if (r.empty()) {
    Point p = m.transformPoint({0, 0});
    return {p.x, p.y, 0, 0};
  }
  return r;
}

Point DisplayObject::localToGlobal(Point p) const { return concatenatedMatrix().transformPoint(p); }
Point DisplayObject::globalToLocal(Point p) const { return concatenatedMatrix().inverted().transformPoint(p); }

namespace {
// Shape test of obj's subtree at a point given in obj's parent space.
bool hitsShape(const DisplayObject& obj, Point parentPt, bool ignoreVisibility) {
  if (!ignoreVisibility && !obj.visible()) return false;
  Matrix inv = obj.matrix();
  // A matrix without an inverse, such as one with a zero scale, flattens the object, so no point
  // can hit it.
  if (!inv.invert()) return false;
  Point lp = inv.transformPoint(parentPt);
  if (obj.mask()) {
    const auto& mk = *obj.mask();
    // The mask lives in its own place in the tree; test it in stage space.
    Point g = obj.localToGlobal(lp);
    // hitsShape takes its point in the parent's space, so the stage point is converted for the
    // mask's parent, not for the mask itself.
    Point mp = mk.parent() ? mk.parent()->globalToLocal(g) : g;
    if (!hitsShape(mk, mp, true)) return false;
  }
  if (obj.hitTestSelf(lp.x, lp.y)) return true;
  if (auto* c = obj.asContainer()) {
    for (auto& k : c->children())
      if (!k->isMask() && hitsShape(*k, lp, false)) return true;
  }
  return false;
}
}  // namespace

bool DisplayObject::hitTestPoint(double sx, double sy, bool shapeFlag) const {
  if (!shapeFlag) {
    Rect b = getBounds(nullptr);
    // getBounds(nullptr) is in root space, which is the stage for on-stage objects.
    return sx >= b.x && sy >= b.y && sx <= b.right() && sy <= b.bottom();
  }
  // The shape test ignores this object's own visibility, but hidden descendants are still skipped.
  Point p{sx, sy};
  if (auto* par = parent()) p = par->globalToLocal(p);
  return hitsShape(*this, p, true);
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const {
  return !getBounds(nullptr).intersected(other.getBounds(nullptr)).empty();
}

double DisplayObject::mouseX() const {
  auto* s = stage();
  // Both coordinates go through the conversion, because under rotation the local x depends on the
  // stage's y as well. Off the stage the answer is 0.
  return s ? globalToLocal({s->stageMouseX(), s->stageMouseY()}).x : 0;
}
double DisplayObject::mouseY() const {
  auto* s = stage();
  return s ? globalToLocal({s->stageMouseX(), s->stageMouseY()}).y : 0;
}

void DisplayObject::renderSelf(RenderContext&) const {}
bool DisplayObject::hitTestSelf(double, double) const { return false; }

std::shared_ptr<void> DisplayObject::keepAlive() { return weak_from_this().lock(); }

bool DisplayObject::dispatchEvent(Event& e) {
  // Held until the end, since a listener may drop the last other reference to this object.
  auto self = weak_from_this().lock();
  Scratch<std::shared_ptr<DisplayObject>> ancestors;
  // The path is fixed before the first listener runs, so moving the object during dispatch does
  // not change which ancestors are visited.
  pathTo(*this, *ancestors);
  auto& path = *ancestors;
  setTarget(e, this);
  // Capture: root down to the parent.
  for (auto& p : path) {
    if (e.propagationStopped()) break;
    p->invokeListeners(e, EventPhase::Capturing);
  }
  if (!e.propagationStopped()) invokeListeners(e, EventPhase::AtTarget);
  if (e.bubbles()) {
    for (auto it = path.rbegin(); it != path.rend() && !e.propagationStopped(); ++it)
      (*it)->invokeListeners(e, EventPhase::Bubbling);
  }
  setPhase(e, EventPhase::None);
  setCurrentTarget(e, nullptr);
  return !e.isDefaultPrevented();
}

// --- containers -------------------------------------------------------------------------

DisplayObjectContainer::~DisplayObjectContainer() {
  for (auto& k : children_) k->parent_.reset();
}

DisplayObjectPtr DisplayObjectContainer::addChild(DisplayObjectPtr child) {
  int idx = numChildren();
  // A child already here leaves its old place first, so the last index is one lower: with three
  // children it is 2.
  if (child && child->parent() == this) --idx;
  return addChildAt(std::move(child), idx);
}

DisplayObjectPtr DisplayObjectContainer::addChildAt(DisplayObjectPtr child, int index) {
  if (!child) throw std::invalid_argument("addChild: null child");
  // contains() also answers true for the container itself. A cycle would make every walk up the
  // parents endless.
  if (auto* c = child->asContainer(); c && c->contains(this))
    throw std::invalid_argument("addChild: a container cannot hold itself or an ancestor");
  auto self = std::static_pointer_cast<DisplayObjectContainer>(weak_from_this().lock());
  if (!self) throw std::logic_error("addChild: containers must be owned by a shared_ptr");
  // A move within the same parent only reorders and sends no added or removed events.
  if (child->parent() == this) {
    setChildIndex(child.get(), index);
    return child;
  }
  child->removeFromParent();
  // Clamped only after the child has left its old parent, whose listeners may have changed the
  // number of children here.
  index = std::clamp(index, 0, numChildren());
  children_.insert(children_.begin() + index, child);
  child->parent_ = self;
  static const std::string addedType(events::kAdded);
  if (heardOnPath(*child, addedType)) child->dispatchEvent(Event(events::kAdded, true));
  // A listener for the added event may have moved the child away, so its parent is checked again
  // before the stage events.
  if (child->parent() == this && onStage()) tellTreeOfStage(*child, true);
  return child;
}

DisplayObjectPtr DisplayObjectContainer::removeChild(const DisplayObject* child) {
  int i = getChildIndex(child);
  if (i < 0) return nullptr;
  return removeChildAt(i);
}

// Events go out while the child is still linked, so ancestors can hear them and stage() still
// works for the listeners. The child is returned even when a listener has already taken it out.
DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index) {
  if (index < 0 || index >= numChildren()) return nullptr;
  DisplayObjectPtr child = children_[index];
  static const std::string removedType(events::kRemoved);
  if (heardOnPath(*child, removedType)) child->dispatchEvent(Event(events::kRemoved, true));
  if (onStage()) tellTreeOfStage(*child, false);
  // Listeners may have moved it already.
  int now = index < numChildren() && children_[index] == child ? index : getChildIndex(child.get());
  if (now >= 0) {
    Stage* s = stage();
    DisplayObject* f = s ? s->focus() : nullptr;
    // Focus on the child or anything inside it is cleared, or the stage would keep its focus on an
    // object no longer there.
    bool focusInside = f && (f == child.get() || (child->asContainer() && child->asContainer()->contains(f)));
    children_.erase(children_.begin() + now);
    child->parent_.reset();
    if (focusInside) s->setFocus(nullptr);
  }
  return child;
}

void DisplayObjectContainer::removeChildren(int beginIndex, int endIndex) {
  endIndex = std::min(endIndex, numChildren() - 1);
  // Both ends are included, and going from the back keeps the lower indexes valid as children
  // leave.
  for (int i = endIndex; i >= beginIndex && i < numChildren(); --i) removeChildAt(i);
}

DisplayObjectPtr DisplayObjectContainer::getChildAt(int index) const {
  if (index < 0 || index >= numChildren()) return nullptr;
  return children_[index];
}

DisplayObjectPtr DisplayObjectContainer::getChildByName(std::string_view name) const {
  for (auto& k : children_)
    if (k->name() == name) return k;
  return nullptr;
}

// Follows names split by dots: "a.b" finds a here, then b inside a. A missing name, or a step into
// something that is not a container, gives null.
DisplayObjectPtr DisplayObjectContainer::getChildByPath(std::string_view path) const {
  const DisplayObjectContainer* c = this;
  DisplayObjectPtr found;
  while (true) {
    auto dot = path.find('.');
    found = c->getChildByName(path.substr(0, dot));
    if (!found || dot == std::string_view::npos) return found;
    c = found->asContainer();
    if (!c) return nullptr;
    path.remove_prefix(dot + 1);
  }
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
  for (int i = 0; i < numChildren(); ++i)
    if (children_[i].get() == child) return i;
  return -1;
}

void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
  int i = getChildIndex(child);
  if (i < 0) return;
  // The index is the place after the move: in A, B, C, moving A to 2 gives B, C, A.
  index = std::clamp(index, 0, numChildren() - 1);
  auto keep = children_[i];
  children_.erase(children_.begin() + i);
  children_.insert(children_.begin() + index, keep);
}

void DisplayObjectContainer::swapChildren(const DisplayObject* a, const DisplayObject* b) {
  int i = getChildIndex(a), j = getChildIndex(b);
  if (i >= 0 && j >= 0) std::swap(children_[i], children_[j]);
}

// Walks up from obj, so the cost is its depth, not the size of this subtree. An object contains
// itself; null gives false.
bool DisplayObjectContainer::contains(const DisplayObject* obj) const {
  for (const DisplayObject* o = obj; o; o = o->parent())
    if (o == this) return true;
  return false;
}

}  // namespace qf
