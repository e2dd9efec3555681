#pragma once
// Window frames, as far as the shell's boxes need them: the frame's art comes from its
// layout; Setup adds or takes away the close button at its top-right corner.
#include <functional>
#include <memory>

#include "platform/clips/library_clip.hpp"
#include "platform/display/sprite.hpp"

namespace qf {

class frame {
 public:
  frame() = delete;
  static constexpr const char* kCloseButton = "bClose";

  // With a close button, a click on it calls onClose.
  static void Setup(clips::LibraryClip& mc, bool closeButton = true, std::function<void()> onClose = {}) {
    if (auto old = mc.findChild<DisplayObject>(kCloseButton)) old->removeFromParent();
    if (!closeButton) return;
    auto button = std::make_shared<Sprite>();
    button->setName(kCloseButton);
    button->setButtonMode(true);
    drawCross(button->graphics());
    const Rect box = mc.artBox();
    // The art may have been resized by scaling; keep the button at its natural size.
    const double sx = mc.scaleX() == 0 ? 1 : mc.scaleX(), sy = mc.scaleY() == 0 ? 1 : mc.scaleY();
    button->setScaleX(1 / sx);
    button->setScaleY(1 / sy);
    button->setPosition(box.x + box.width - 18 / sx, box.y + 18 / sy);
    button->addEventListener(events::kClick, [onClose = std::move(onClose)](Event&) {
      if (onClose) onClose();
    });
    mc.addChild(button);
  }

 private:
  static void drawCross(Graphics& g) {
    g.beginFill(0x7A2E1E);
    g.lineStyle(2, 0xF3E2C0);
    g.drawCircle(0, 0, 11);
    g.endFill();
    g.lineStyle(3, 0xF3E2C0);
    g.moveTo(-4.5, -4.5);
    g.lineTo(4.5, 4.5);
    g.moveTo(4.5, -4.5);
    g.lineTo(-4.5, 4.5);
  }
};

}  // namespace qf
