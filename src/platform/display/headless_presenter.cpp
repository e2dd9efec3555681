/*
 * Shows frames without a window by keeping a copy of the last one, which can be written out as a
 * PNG.
 */
#include <cstring>
#include <fstream>

#include "platform/display/image_codec.hpp"
#include "platform/display/presenters.hpp"

namespace qf {

bool HeadlessPresenter::pumpEvents() {
  if (stage_.requestedDisplayState() != stage_.displayState()) stage_.applyDisplayState(stage_.requestedDisplayState());
  return !quit_;
}

// The stage's changed areas are used only when exactly one render happened since the last one
// shown, such as shown = 7 and a count of 8. Otherwise, or for a frame other than the stage's own,
// the whole frame is returned.
std::vector<IntRect> areasToShow(const Stage& stage, const BitmapData& frame, std::uint64_t shown) {
  if (&frame == &stage.frame() && stage.renderCount() == shown + 1) {
    const std::span<const IntRect> changed = stage.changedRects();
    return {changed.begin(), changed.end()};
  }
  return {frame.rect()};
}

void HeadlessPresenter::present(const BitmapData& frame) {
  // A new size needs a full copy, since the row copies below rely on equal dimensions.
  if (last_.width() != frame.width() || last_.height() != frame.height()) {
    last_ = frame;
  } else {
    for (const IntRect& r : areasToShow(stage_, frame, shownRender_)) {
      for (int y = r.y; y < r.y + r.height; ++y)
        std::memcpy(last_.row(y) + r.x, frame.row(y) + r.x, sizeof(std::uint32_t) * r.width);
      last_.markChanged(r);
    }
  }
  shownRender_ = stage_.renderCount();
  ++frames_;
}

void HeadlessPresenter::waitNextFrame(std::int64_t frameStartMs, std::int64_t frameMs) {
  clock_.waitUntil(frameStartMs + frameMs);
}

Clock& headlessClock(std::uint64_t frameLimit, FakeClock& fast, Clock& real) {
  if (frameLimit > 0) return fast;
  return real;
}

bool HeadlessPresenter::writeLastFramePng(const std::string& path) const {
  Bytes png = encodePng(last_);
  if (png.empty()) return false;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(out);
}

}  // namespace qf
