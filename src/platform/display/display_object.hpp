#pragma once
// The display tree: objects with a transform, alpha, colour transform, blend mode and
// mask, and containers that own their children.
//
// Every display object lives in a shared_ptr (make them with std::make_shared); a parent
// holds its children strongly and a child refers to its parent weakly. Dispatching an
// event keeps the target and its ancestors alive, so a listener may remove any of them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/damage.hpp"
#include "platform/display/event.hpp"
#include "platform/display/geometry.hpp"

namespace qf {

class DisplayObjectContainer;
class Stage;
struct RenderContext;

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

// Replaces how an object's content is drawn (filters, cached bitmaps). `drawContent`
// renders the object's own content and children into any context.
class RenderHook {
 public:
  virtual ~RenderHook() = default;
  virtual void render(const DisplayObject& obj, RenderContext& ctx,
                      const std::function<void(RenderContext&)>& drawContent) = 0;
  // Local bounds grown by what the hook paints outside the content (e.g. a glow).
  virtual Rect expandBounds(const Rect& contentBounds) const { return contentBounds; }
  // Changes whenever the hook's own settings change how it draws (the stage redraws then).
  virtual std::uint64_t contentKey() const { return 0; }
};

class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
 public:
  DisplayObject();
  ~DisplayObject() override;

  // Transform. Rotation is in degrees, normalised to -180..180.
  double x() const { return x_; }
  double y() const { return y_; }
  void setX(double v) { x_ = v; }
  void setY(double v) { y_ = v; }
  void setPosition(double px, double py) { x_ = px, y_ = py; }
  double scaleX() const { return scaleX_; }
  double scaleY() const { return scaleY_; }
  void setScaleX(double v) { scaleX_ = v; }
  void setScaleY(double v) { scaleY_ = v; }
  void setScale(double v) { scaleX_ = scaleY_ = v; }
  double rotation() const { return rotation_; }
  void setRotation(double degrees);
  // Size of the bounds in the parent's space; setting one scales to reach it.
  double width() const;
  double height() const;
  void setWidth(double w);
  void setHeight(double h);
  Matrix matrix() const;        // local -> parent
  void setMatrix(const Matrix& m);  // decomposed into x, y, scale and rotation
  // Local -> stage (or the root of a tree that is not on the stage).
  Matrix concatenatedMatrix() const;

  double alpha() const { return color_.alphaMultiplier; }
  void setAlpha(double a) { color_.alphaMultiplier = std::clamp(a, 0.0, 1.0); }
  bool visible() const { return visible_; }
  void setVisible(bool v) { visible_ = v; }
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  BlendMode blendMode() const { return blend_; }
  void setBlendMode(BlendMode m) { blend_ = m; }
  const ColorTransform& colorTransform() const { return color_; }
  void setColorTransform(const ColorTransform& ct) { color_ = ct; }

  // The mask clips drawing and hit testing to its filled area. An object used as a mask
  // is not drawn itself. Pass nullptr to clear.
  const DisplayObjectPtr& mask() const { return mask_; }
  void setMask(DisplayObjectPtr m);
  bool isMask() const { return maskUsers_ > 0; }

  // Pointer input (meaningful on interactive objects: sprites, clips, stage, text fields).
  bool mouseEnabled() const { return mouseEnabled_; }
  void setMouseEnabled(bool v) { mouseEnabled_ = v; }
  bool buttonMode() const { return buttonMode_; }
  void setButtonMode(bool v) { buttonMode_ = v; }
  bool useHandCursor() const { return useHandCursor_; }
  void setUseHandCursor(bool v) { useHandCursor_ = v; }
  // Interactive objects can be event targets; shapes and bitmaps pass hits to their parent.
  virtual bool interactive() const { return false; }
  // Objects that take keyboard focus when clicked (input text fields).
  virtual bool focusable() const { return false; }
  // Cursor this object asks for when the pointer is over it ("" = no preference).
  virtual std::string cursorHint() const;

  // Tree links.
  DisplayObjectContainer* parent() const;
  std::shared_ptr<DisplayObjectContainer> parentPtr() const;
  Stage* stage() const;  // nullptr when not on the stage
  bool onStage() const { return stage() != nullptr; }
  const DisplayObject* root() const;
  // Removes this object from its parent, if any.
  void removeFromParent();

  // Geometry.
  Rect getBounds(const DisplayObject* targetSpace) const;
  Rect getRect(const DisplayObject* targetSpace) const { return getBounds(targetSpace); }
  Point localToGlobal(Point p) const;
  Point globalToLocal(Point p) const;
  // Stage coordinates. shapeFlag false: against the bounds; true: against the drawn shape.
  bool hitTestPoint(double stageX, double stageY, bool shapeFlag = false) const;
  bool hitTestObject(const DisplayObject& other) const;
  double mouseX() const;
  double mouseY() const;

  // Drawing hooks for subclasses.
  // Draws this object's own content (not its children) with ctx's transform.
  virtual void renderSelf(RenderContext& ctx) const;
  // Bounds of the own content in local coordinates (empty when there is none).
  virtual Rect selfBounds() const { return {}; }
  // What renderSelf draws, apart from the transform, colour and blend: equal keys mean equal
  // pixels. Every class that draws its own content returns a key that changes with it, so
  // the stage redraws just the objects that changed.
  virtual std::uint64_t contentKey() const { return 0; }
  // Whether a local point hits the own content (shape test).
  virtual bool hitTestSelf(double localX, double localY) const;
  void setRenderHook(std::shared_ptr<RenderHook> hook) { hook_ = std::move(hook); }
  const std::shared_ptr<RenderHook>& renderHook() const { return hook_; }

  // Capture/target/bubble dispatch through the ancestors.
  bool dispatchEvent(Event& e) override;
  using EventDispatcher::dispatchEvent;

  // Bounds of content and children under m (local -> some space).
  Rect boundsUnder(const Matrix& m) const;

  virtual DisplayObjectContainer* asContainer() { return nullptr; }
  virtual const DisplayObjectContainer* asContainer() const { return nullptr; }

  // Where the stage's damage tracker recorded this object on its last pass.
  DrawnSlot& drawnSlot() const { return drawn_; }

 protected:
  std::shared_ptr<void> keepAlive() override;

 private:
  friend class DisplayObjectContainer;
  friend class Stage;
  double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
  bool visible_ = true;
  std::string name_;
  BlendMode blend_ = BlendMode::Normal;
  ColorTransform color_;
  DisplayObjectPtr mask_;
  int maskUsers_ = 0;
  bool mouseEnabled_ = true, buttonMode_ = false, useHandCursor_ = true;
  std::weak_ptr<DisplayObjectContainer> parent_;
  std::shared_ptr<RenderHook> hook_;
  mutable DrawnSlot drawn_;
};

class DisplayObjectContainer : public DisplayObject {
 public:
  ~DisplayObjectContainer() override;
  bool interactive() const override { return true; }

  // Adding a child that has another parent moves it. Adding an ancestor of this
  // container (or itself) throws std::invalid_argument.
  DisplayObjectPtr addChild(DisplayObjectPtr child);
  DisplayObjectPtr addChildAt(DisplayObjectPtr child, int index);
  // Removing an object that is not a child returns nullptr.
  DisplayObjectPtr removeChild(const DisplayObject* child);
  DisplayObjectPtr removeChild(const DisplayObjectPtr& child) { return removeChild(child.get()); }
  DisplayObjectPtr removeChildAt(int index);
  void removeChildren(int beginIndex = 0, int endIndex = 0x7fffffff);
  int numChildren() const { return static_cast<int>(children_.size()); }
  DisplayObjectPtr getChildAt(int index) const;
  DisplayObjectPtr getChildByName(std::string_view name) const;
  // Dotted path of child names, "a.b.c".
  DisplayObjectPtr getChildByPath(std::string_view path) const;
  template <class T>
  std::shared_ptr<T> getChild(std::string_view path) const {
    return std::dynamic_pointer_cast<T>(getChildByPath(path));
  }
  int getChildIndex(const DisplayObject* child) const;  // -1 when not a child
  void setChildIndex(const DisplayObject* child, int index);
  void swapChildren(const DisplayObject* a, const DisplayObject* b);
  // True for this container itself and every descendant.
  bool contains(const DisplayObject* obj) const;
  const std::vector<DisplayObjectPtr>& children() const { return children_; }
  // Room for `n` children made ahead (a layer that many things join at busy moments).
  void reserveChildren(std::size_t n) { children_.reserve(n); }

  bool mouseChildren() const { return mouseChildren_; }
  void setMouseChildren(bool v) { mouseChildren_ = v; }

  DisplayObjectContainer* asContainer() override { return this; }
  const DisplayObjectContainer* asContainer() const override { return this; }

 private:
  bool mouseChildren_ = true;
  std::vector<DisplayObjectPtr> children_;
};

using DisplayObjectContainerPtr = std::shared_ptr<DisplayObjectContainer>;

}  // namespace qf
