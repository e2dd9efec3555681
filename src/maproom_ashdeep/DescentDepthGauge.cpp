/*
 * Sizes a bar from a depth and alternates two label texts. set stores the level and texts and
 * resizes the bar at once, but only flip writes the labels, so new texts appear at the next flip.
 */
#include "maproom_ashdeep/DescentDepthGauge.hpp"

#include <algorithm>
#include <utility>

#include "platform/clips/library_clip.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"

namespace qf {

DescentDepthGauge::DescentDepthGauge(int maxDepth) : maxDepth(maxDepth), timers_(GLOBAL::timers()) {}

void DescentDepthGauge::bind(const clips::LibraryClip& art) {
  tDepth = art.child<TextField>("tDepth");
  tDepth2 = art.child<TextField>("tDepth2");
  mcBar = art.path<DisplayObject>("depthBar.mcBar");
}

// With maxDepth 13, level 6 gives about 46.2 and level 0 gives 1. kFullBar is a double, which
// keeps the division from truncating.
double DescentDepthGauge::barWidth(int level) const { return std::max(1.0, kFullBar / maxDepth * level); }

void DescentDepthGauge::set(int level, std::string text, std::string text2) {
  currLvl = level;
  depthTxt = std::move(text);
  depthTxt2 = std::move(text2);
  if (mcBar) mcBar->setWidth(barWidth(level));
}

void DescentDepthGauge::flip() {
  // The turn advances even while the labels are unbound.
  depthFlip = !depthFlip;
  if (!tDepth || !tDepth2) return;
  tDepth->setHtmlText(depthTxt);
  tDepth2->setHtmlText(depthTxt2);
  const bool both = currLvl <= kAlwaysBoth;
  tDepth->setVisible(both || depthFlip);
  tDepth2->setVisible(both || !depthFlip);
}

void DescentDepthGauge::start(std::function<void()> check) {
  stop();
  _t = timers_.every(kFlipMs, std::move(check));
}

void DescentDepthGauge::stop() {
  timers_.clear();
  _t = {};
}

}  // namespace qf
