#pragma once
// The root of the display tree: size, frame rate, focus, full-screen state, the frame it
// renders into, and the input entry points the presenters (and tests) feed.
#include <cstdint>
#include <string>

#include "platform/display/bitmap_data.hpp"
#include "platform/display/damage.hpp"
#include "platform/display/display_object.hpp"

namespace qf {

enum class DisplayState { Normal, FullScreen, FullScreenInteractive };

struct KeyMods {
  bool ctrl = false, shift = false, alt = false;
};

class Stage : public DisplayObjectContainer {
 public:
  static constexpr int kDefaultWidth = 760, kDefaultHeight = 670, kLargeHeight = 750;
  // Make with std::make_shared<Stage>(...).
  explicit Stage(int width = kDefaultWidth, int height = kDefaultHeight);

  int stageWidth() const { return width_; }
  int stageHeight() const { return height_; }
  // Changes the size and dispatches "resize" when it differs.
  void resize(int width, int height);
  std::uint32_t color() const { return color_; }
  void setColor(std::uint32_t rgb) { color_ = rgb & 0xFFFFFF; }
  double frameRate() const { return frameRate_; }
  void setFrameRate(double fps) { frameRate_ = std::clamp(fps, 0.01, 1000.0); }
  // Asks the presenter to change the display state; the presenter calls
  // applyDisplayState once it has (the headless presenter applies it at once).
  DisplayState displayState() const { return displayState_; }
  DisplayState requestedDisplayState() const { return requestedState_; }
  void setDisplayState(DisplayState s) { requestedState_ = s; }
  void applyDisplayState(DisplayState s);  // dispatches "fullScreen" on change

  // Keyboard focus; nullptr means the stage itself. Dispatches focusOut/focusIn.
  DisplayObject* focus() const;
  void setFocus(const DisplayObjectPtr& obj);

  // Asks for a "render" event before the next frame is drawn.
  void invalidate() { invalidated_ = true; }

  // Frame steps. enterFrame broadcasts "enterFrame"; render dispatches "render" when
  // invalidated and draws into the frame what changed since the last render (all of it
  // after repaintAll, a resize or a new colour).
  void enterFrame();
  const BitmapData& render();
  const BitmapData& frame() const { return frame_; }
  // Where the last render drew, and how many renders ran (a presenter that missed one
  // shows the whole frame).
  std::span<const IntRect> changedRects() const { return changed_.rects(); }
  std::uint64_t renderCount() const { return renders_; }
  // The next render draws the whole frame (the window was exposed or resized).
  void repaintAll() { damage_.forget(); }
  // Draws the whole tree into out, as a full repaint would, leaving the frame alone.
  void renderAll(BitmapData& out);

  // Input, in stage pixels.
  void injectMouseMove(double x, double y, KeyMods mods = {});
  void injectMouseDown(double x, double y, KeyMods mods = {});
  void injectMouseUp(double x, double y, KeyMods mods = {});
  // type is "mouseDown", "mouseUp" or "mouseMove"; a click is a down then an up.
  void injectMouse(const std::string& type, double x, double y, KeyMods mods = {});
  void injectClick(double x, double y, KeyMods mods = {});
  void injectWheel(double x, double y, int delta, KeyMods mods = {});
  // The pointer left the window: "mouseLeave" on the stage, out/roll-out on the hovered.
  void injectMouseLeave();
  void injectKey(const std::string& type, int keyCode, std::uint32_t charCode = 0, KeyMods mods = {});
  void injectText(const std::string& utf8);
  // The zoom gesture (scale change since the last gesture event), dispatched at the
  // object under the pointer and bubbling to the stage.
  void injectZoomGesture(double scaleChange, double x, double y);

  double stageMouseX() const { return mouseX_; }
  double stageMouseY() const { return mouseY_; }
  bool mouseButtonDown() const { return buttonDown_; }
  // The interactive object a click at this point reaches (the stage when none).
  DisplayObject* hitTarget(double x, double y);
  // "hand", "ibeam" or "arrow" for the object under the pointer.
  std::string currentCursor() const;

  bool interactive() const override { return true; }

 private:
  std::shared_ptr<DisplayObject> targetAt(double x, double y);
  void updateHover(const std::shared_ptr<DisplayObject>& target, KeyMods mods);
  void fillMouse(MouseEvent& e, double x, double y, KeyMods mods) const;

  int width_, height_;
  std::uint32_t color_ = 0xFFFFFF;
  double frameRate_ = 40;
  DisplayState displayState_ = DisplayState::Normal, requestedState_ = DisplayState::Normal;
  std::weak_ptr<DisplayObject> focus_;
  std::weak_ptr<DisplayObject> hover_;
  std::weak_ptr<DisplayObject> downTarget_;
  bool invalidated_ = false;
  double mouseX_ = 0, mouseY_ = 0;
  bool buttonDown_ = false;
  BitmapData frame_;
  DamageTracker damage_;
  DirtyRegion changed_;
  std::uint32_t drawnColor_ = 0;
  std::uint64_t renders_ = 0;
  void drawArea(BitmapData& target, const IntRect& area);
};

using StagePtr = std::shared_ptr<Stage>;

// Draws the stage's tree into its frame and returns it.
const BitmapData& renderStage(Stage& stage);

}  // namespace qf
