#pragma once
// A small diagnostics panel: frames per second and resident memory, kept in a corner of
// the stage. Hidden until shown; while hidden it does no work.
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/core/clock.hpp"
#include "platform/display/display_object.hpp"
#include "platform/text/text_field.hpp"

namespace qf {

class StatsOverlay : public DisplayObject {
 public:
  enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };
  using MemoryProbe = std::function<std::optional<std::uint64_t>()>;

  // Make with std::make_shared. The clock must outlive the overlay. The probe defaults to
  // the process's resident memory.
  explicit StatsOverlay(const Clock& clock, MemoryProbe memory = {},
                        FontLibrary& fonts = FontLibrary::shared());

  bool shown() const { return visible(); }
  void setShown(bool on);
  void toggle() { setShown(!shown()); }
  Corner corner() const { return corner_; }
  void setCorner(Corner c);

  // Counts a frame (the overlay also counts every "enterFrame" by itself). The figures are
  // refreshed every half second.
  void frame();
  double fps() const { return fps_; }
  std::optional<std::uint64_t> memoryBytes() const { return memory_; }
  const TextField& label() const { return *label_; }

  void renderSelf(RenderContext& ctx) const override { label_->renderSelf(ctx); }
  std::uint64_t contentKey() const override { return label_->contentKey(); }
  Rect selfBounds() const override { return label_->selfBounds(); }

 private:
  void refresh();
  void place();

  const Clock& clock_;
  MemoryProbe probe_;
  TextFieldPtr label_;
  Corner corner_ = Corner::TopRight;
  std::int64_t windowStart_ = 0;
  int frames_ = 0;
  double fps_ = 0;
  std::optional<std::uint64_t> memory_;
};

using StatsOverlayPtr = std::shared_ptr<StatsOverlay>;

}  // namespace qf
