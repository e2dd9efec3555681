#pragma once
// The popup queue's windows played through the screen in tests that build no whole HUD: the
// game's top layer on the stage, where the queue shows its windows, and a player at it.
#include <memory>

#include "platform/display/sprite.hpp"
#include "platform/display/stage.hpp"
#include "shell/GLOBAL.hpp"
#include "support/screen_player.hpp"

namespace qf::test {

inline ScreenPlayer topLayerScreen() {
  if (!GLOBAL::stage()) GLOBAL::stage() = std::make_shared<Stage>(760, 670);
  if (GLOBAL::_SCREEN().width <= 0) GLOBAL::_SCREEN() = Rect{0, 0, 760, 670};
  if (!GLOBAL::_layerTop()) GLOBAL::_layerTop() = std::make_shared<Sprite>();
  if (!GLOBAL::_layerTop()->onStage()) GLOBAL::stage()->addChild(GLOBAL::_layerTop());
  return ScreenPlayer(GLOBAL::stage());
}

}  // namespace qf::test
