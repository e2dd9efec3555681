#pragma once
// A screen the player cannot play on: something over the yard and its map catches the pointer
// over (nearly) the whole stage, and no window drawn above it has a control the pointer reaches.
// The catcher is the popup queue's dim background, a blocker a window put up, or any other shape
// as large on the window layers; a dimmer faded out to nothing still catches every press.
#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/clips/button_clip.hpp"
#include "shell/GLOBAL.hpp"
#include "support/screen_player.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"

namespace qf::test {

namespace dead_screen_detail {

inline bool onWindowLayers(const DisplayObject& o) {
  for (const DisplayObject* p = o.parent(); p; p = p->parent())
    if (p == GLOBAL::_layerWindows().get() || p == GLOBAL::_layerMessages().get() || p == GLOBAL::_layerTop().get())
      return true;
  return false;
}

inline bool isDimmer(const DisplayObjectPtr& o) {
  if (o->name() == "popup_bg" || o->name() == "popup_bg2" || o == POPUPS::background()) return true;
  const auto& blockers = GLOBAL::_blockerList();
  return std::find(blockers.begin(), blockers.end(), o) != blockers.end();
}

inline bool switchedOff(const DisplayObject& o) {
  if (auto b = dynamic_cast<const Button*>(&o)) return !b->Enabled();
  if (auto b = dynamic_cast<const Checkbox*>(&o)) return !b->Enabled();
  return false;
}

}  // namespace dead_screen_detail

// The catcher and why the screen is dead, or none when it can be played.
inline std::optional<std::string> deadScreen(const ScreenPlayer& player) {
  namespace d = dead_screen_detail;
  // Every shown object in the order it is painted: parents before children, bottom first, so
  // whatever comes after an object lies inside it or above it.
  std::vector<DisplayObjectPtr> painted;
  player.visitShown([&](const DisplayObjectPtr& o) { painted.push_back(o); });
  const Stage& stage = player.stage();
  const double stageArea = static_cast<double>(stage.stageWidth()) * stage.stageHeight();
  std::unordered_map<const DisplayObject*, std::size_t> order;
  for (std::size_t i = 0; i < painted.size(); ++i) order.emplace(painted[i].get(), i);
  // Whether the pointer meets the shape, or what is painted inside or above it, over nearly
  // every point of the stage: a shape whose bounds span the stage only through a hidden part
  // (a bubble's blocker put away) leaves what lies under it to the pointer.
  const auto catchesEverywhere = [&](std::size_t i) {
    constexpr int kSteps = 10;
    int caught = 0;
    for (int gy = 0; gy < kSteps; ++gy)
      for (int gx = 0; gx < kSteps; ++gx) {
        const Point p{(gx + 0.5) * stage.stageWidth() / kSteps, (gy + 0.5) * stage.stageHeight() / kSteps};
        const auto it = order.find(player.topAt(p));
        if (it != order.end() && it->second >= i) ++caught;
      }
    return caught >= 0.9 * kSteps * kSteps;
  };
  std::size_t catcher = painted.size();
  for (std::size_t i = painted.size(); i-- > 0;) {
    const DisplayObject& o = *painted[i];
    if (!d::onWindowLayers(o)) continue;
    const Rect r = player.onScreen(o);
    const bool dimmer = d::isDimmer(painted[i]);
    if (!dimmer && r.width * r.height < 0.9 * stageArea) continue;
    if (!player.reachable(o)) continue;  // it takes no press anywhere
    if (!dimmer && !catchesEverywhere(i)) continue;
    catcher = i;
    break;
  }
  if (catcher == painted.size()) return std::nullopt;
  // A window drawn above it (or inside it, for a window with a dark surround of its own) with a
  // control that is visible, not faded out, on the screen and reached by the pointer.
  for (std::size_t i = catcher + 1; i < painted.size(); ++i) {
    const DisplayObject& c = *painted[i];
    if (!c.interactive() || !c.mouseEnabled() || !ScreenPlayer::takesPresses(c) || d::switchedOff(c)) continue;
    if (player.draws(c) && player.reachable(c)) return std::nullopt;
  }
  return "the screen is dimmed by " + ScreenPlayer::describe(painted[catcher].get()) +
         " with no drawn window above it that has a button the pointer reaches";
}

}  // namespace qf::test
