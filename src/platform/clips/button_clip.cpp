/*
 * Turns pointer events and the enabled flag into one of the button's looks and shows it by moving
 * the clip to a frame. The listeners and setEnabled() change flags and then call updateLook(),
 * which asks state() for the look and frameFor() for its frame. setup() places the label and shows
 * the first look once the child parts exist.
 */
#include "platform/clips/button_clip.hpp"

#include <cmath>

#include "platform/display/stage.hpp"

namespace qf::clips {

namespace {
constexpr const char* kLabelChild = "tLabel";
const char* labelOf(ButtonState s) {
  switch (s) {
    case ButtonState::Up:
      return "up";
    case ButtonState::Over:
      return "over";
    case ButtonState::Down:
      return "down";
    case ButtonState::Disabled:
      return "disabled";
  }
  return "up";
}
}  // namespace

ButtonClip::ButtonClip() {
  setButtonMode(true);
  setMouseChildren(false);
  // Roll events reach only this button, not its ancestors' handlers of nested buttons.
  addEventListener(events::kRollOver, [this](Event&) {
    over_ = true;
    // A press that ended outside the button is over.
    if (pressed_ && !(stage() && stage()->mouseButtonDown())) pressed_ = false;
    updateLook();
  });
  // pressed_ survives leaving the button, so dragging back with the pointer still held shows the
  // down look again.
  addEventListener(events::kRollOut, [this](Event&) {
    over_ = false;
    updateLook();
  });
  addEventListener(events::kMouseDown, [this](Event&) {
    pressed_ = true;
    updateLook();
  });
  addEventListener(events::kMouseUp, [this](Event&) {
    pressed_ = false;
    updateLook();
  });
}

void ButtonClip::setup() {
  centreLabel();
  updateLook();
}

void ButtonClip::setLabel(std::string text) {
  label_ = std::move(text);
  if (auto tf = findChild<TextField>(kLabelChild)) {
    tf->setText(label_);
    centreLabel();
  }
}

void ButtonClip::setLabelKey(std::string key, std::string text) {
  labelKey_ = std::move(key);
  setLabel(std::move(text));
}

void ButtonClip::relabel(const std::function<std::string(const std::string&)>& lookup) {
  if (!labelKey_.empty() && lookup) setLabel(lookup(labelKey_));
}

void ButtonClip::setEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  setUseHandCursor(on);
  updateLook();
}

// Disabled wins over the pointer flags, and a press counts only while the pointer is over the
// button.
ButtonState ButtonClip::state() const {
  if (!enabled_) return ButtonState::Disabled;
  if (over_ && pressed_) return ButtonState::Down;
  if (over_) return ButtonState::Over;
  return ButtonState::Up;
}

int ButtonClip::frameFor(ButtonState s) const {
  // Without labels the enum order gives the frame: Down is 2, so frame 3, or frame 2 in a clip of
  // two frames.
  if (labels().empty()) return std::min(static_cast<int>(s) + 1, totalFrames());
  // Art without a pressed look shows the pointer-over look while pressed.
  for (ButtonState try_ : {s, s == ButtonState::Down ? ButtonState::Over : s, ButtonState::Up})
    if (int f = frameOfLabel(labelOf(try_))) return f;
  return 1;
}

void ButtonClip::updateLook() { gotoAndStop(frameFor(state())); }

void ButtonClip::resizeArt(double width, double height) {
  LibraryClip::resizeArt(width, height);
  centreLabel();
}

void ButtonClip::centreLabel() {
  auto tf = findChild<TextField>(kLabelChild);
  Rect face = artBox();
  if (!tf || face.empty()) return;
  // Leaves 4 pixels on each side. A 30 high face at y -15 with a 17 high label gives floor(-8.5),
  // so y is -9.
  tf->setWidth(std::max(1.0, face.width - 8));
  tf->setX(face.x + 4);
  tf->setY(std::floor(face.y + (face.height - tf->boxHeight()) / 2));
}

}  // namespace qf::clips
