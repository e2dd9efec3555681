/*
 * Counts frames from enterFrame events and, once a measuring window of at least 500 ms has passed,
 * turns the count into a rate, samples the memory probe and rewrites the label. Each rewrite ends
 * by placing the panel again, because new text can change the label's size. On the frames between,
 * only the placing is done, which keeps the panel in its corner when the stage is resized.
 */
#include "platform/text/stats_overlay.hpp"

#include <cstdio>

#include "platform/display/stage.hpp"
#include "platform/text/process_stats.hpp"

namespace qf {

namespace {
constexpr std::int64_t kRefreshMs = 500;
constexpr double kMargin = 4;
}  // namespace

StatsOverlay::StatsOverlay(const Clock& clock, MemoryProbe memory, FontLibrary& fonts)
    : clock_(clock),
      probe_(memory ? std::move(memory) : MemoryProbe(residentMemoryBytes)),
      label_(std::make_shared<TextField>(fonts)) {
  TextFormat f("DejaVu Sans Mono", 11, 0x00FF00);
  label_->setDefaultTextFormat(f);
  label_->setAutoSize(TextFieldAutoSize::Left);
  label_->setBackground(true);
  label_->setBackgroundColor(0x000000);
  label_->setSelectable(false);
  label_->setMouseEnabled(false);
  setMouseEnabled(false);
  setVisible(false);
  addEventListener(events::kEnterFrame, [this](Event&) { frame(); });
  refresh();
}

void StatsOverlay::setShown(bool on) {
  // Showing an overlay that is already shown must not restart its measuring window.
  if (on == shown()) return;
  setVisible(on);
  if (on) {
    // Start a fresh measuring window so time spent hidden does not count.
    windowStart_ = clock_.nowMs();
    frames_ = 0;
    memory_ = probe_();
    refresh();
  }
}

void StatsOverlay::setCorner(Corner c) {
  corner_ = c;
  place();
}

void StatsOverlay::frame() {
  if (!shown()) return;
  ++frames_;
  const std::int64_t now = clock_.nowMs();
  const std::int64_t elapsed = now - windowStart_;
  if (elapsed < kRefreshMs) {
    place();
    return;
  }
  // elapsed is at least kRefreshMs here, so the division is never by zero. 30 frames in 512 ms
  // give 58.6.
  fps_ = frames_ * 1000.0 / static_cast<double>(elapsed);
  frames_ = 0;
  windowStart_ = now;
  memory_ = probe_();
  refresh();
}

void StatsOverlay::refresh() {
  char mem[32] = "n/a";
  if (memory_) std::snprintf(mem, sizeof mem, "%.1f MB", static_cast<double>(*memory_) / (1024.0 * 1024.0));
  char buf[96];
  std::snprintf(buf, sizeof buf, "FPS %5.1f\nMEM %s", fps_, mem);
  label_->setText(buf);
  place();
}

void StatsOverlay::place() {
  const Stage* s = stage();
  // Off the stage there is no size to align to; a later frame places the panel.
  if (!s) return;
  const double w = label_->boxWidth(), h = label_->boxHeight();
  const bool right = corner_ == Corner::TopRight || corner_ == Corner::BottomRight;
  const bool bottom = corner_ == Corner::BottomLeft || corner_ == Corner::BottomRight;
  // The overlay sits directly on the stage (its own position is the corner).
  setPosition(right ? s->stageWidth() - w - kMargin : kMargin,
              bottom ? s->stageHeight() - h - kMargin : kMargin);
}

}  // namespace qf
