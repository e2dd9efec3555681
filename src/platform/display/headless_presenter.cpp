#include <fstream>

#include "platform/display/image_codec.hpp"
#include "platform/display/presenters.hpp"

namespace qf {

bool HeadlessPresenter::pumpEvents() {
  if (stage_.requestedDisplayState() != stage_.displayState()) stage_.applyDisplayState(stage_.requestedDisplayState());
  return !quit_;
}

void HeadlessPresenter::present(const BitmapData& frame) {
  last_ = frame;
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
