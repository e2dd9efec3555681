#pragma once
// What a window owes the player on the 760 by 670 stage: all of it on the stage, every text of
// it drawn whole and at 3:1 or more against what lies under it (measured on the rendered
// frame), and every button it shows reached by the pointer through the stage's hit test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/clips/button_clip.hpp"
#include "platform/display/stage.hpp"
#include "support/screen_player.hpp"
#include "support/text_contrast.hpp"
#include "support/whole_texts.hpp"
#include "ui/frame.hpp"

namespace qf::test {

struct WindowCheck {
  // The part that must lie on the stage, when not the whole window (a window whose blocker
  // covers more than the stage on purpose).
  const DisplayObject* box = nullptr;
  // A halting window may offer nothing to press: the run ends with the page's reload.
  bool needsControl = true;
};

inline bool insideOf(const DisplayObject* target, const DisplayObject& root) {
  for (const DisplayObject* o = target; o; o = o->parent())
    if (o == &root) return true;
  return false;
}

// The window's frame, shown or not (the nearest to the window first).
inline std::shared_ptr<frame> frameOf(const DisplayObject& w) {
  const auto* holder = dynamic_cast<const DisplayObjectContainer*>(&w);
  if (!holder) return nullptr;
  for (int i = 0; i < holder->numChildren(); ++i)
    if (auto f = std::dynamic_pointer_cast<frame>(holder->getChildAt(i))) return f;
  for (int i = 0; i < holder->numChildren(); ++i)
    if (auto f = frameOf(*holder->getChildAt(i))) return f;
  return nullptr;
}

inline void expectWholeReadableAndInReach(const StagePtr& stage, const DisplayObject& w, WindowCheck how = {}) {
  const Rect box = (how.box ? *how.box : w).getBounds(stage.get());
  EXPECT_TRUE(box.x >= 0 && box.y >= 0 && box.x + box.width <= stage->stageWidth() &&
              box.y + box.height <= stage->stageHeight())
      << "off the stage: " << box.x << "," << box.y << " " << box.width << "x" << box.height;
  ScreenPlayer screen(stage);
  EXPECT_EQ(cutTexts(screen, &w), std::vector<std::string>{});
  EXPECT_EQ(lowContrastTexts(*stage, screen, &w, 3.0, false, false, true), std::vector<std::string>{});
  int buttons = 0;
  screen.visitShown([&](const DisplayObjectPtr& o) {
    if (!std::dynamic_pointer_cast<clips::ButtonClip>(o) || !insideOf(o.get(), w)) return;
    ++buttons;
    EXPECT_TRUE(screen.reachable(*o)) << screen.whyNotReached(*o);
  });
  // The frame's close box: the frame itself stays hidden once it has laid its art out.
  const std::shared_ptr<frame> f = frameOf(w);
  const auto close = f ? f->closeHolder() : nullptr;
  const bool closes = close && ScreenPlayer::shown(*close);
  if (closes) EXPECT_TRUE(screen.reachable(*close)) << screen.whyNotReached(*close);
  if (how.needsControl) EXPECT_TRUE(buttons > 0 || closes) << "nothing to press";
}

}  // namespace qf::test
