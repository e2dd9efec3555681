#pragma once
// Areas of a picture that changed: a few rectangles to redraw, and a bitmap's record of
// where its pixels changed between versions.
#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

namespace qf {

// Folds v into a content key (see DisplayObject::contentKey).
constexpr std::uint64_t mixKey(std::uint64_t h, std::uint64_t v) {
  return (h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2))) * 0xff51afd7ed558ccdull;
}

struct IntRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  IntRect intersect(const IntRect& o) const;
  // The smallest rectangle holding both (an empty one adds nothing).
  IntRect united(const IntRect& o) const;
  bool contains(const IntRect& o) const;
  std::int64_t area() const { return empty() ? 0 : std::int64_t(width) * height; }
  bool operator==(const IntRect&) const = default;
};

// Rectangles merged as they come in: two are joined when their union wastes little, and
// the list never grows past kMaxRects, so drawing them costs about what changed.
class DirtyRegion {
 public:
  static constexpr int kMaxRects = 8;
  void add(const IntRect& r);
  void add(const DirtyRegion& o);
  std::span<const IntRect> rects() const { return {rects_.data(), count_}; }
  bool empty() const { return count_ == 0; }
  void clear() { count_ = 0; }
  std::int64_t area() const;

 private:
  void mergeCheapestPair();
  void eraseAt(std::size_t i);
  // In place: a bitmap marked every frame never reaches the heap for its list.
  std::array<IntRect, kMaxRects + 1> rects_{};
  std::size_t count_ = 0;
};

// A version that moves on every change of some pixels, and the areas changed over the last
// few versions, so whoever shows them can redraw only those. Versions are unique across all
// logs: equal versions mean equal content.
class ChangeLog {
 public:
  ChangeLog() = default;
  // A copy holds other pixels as far as viewers know.
  ChangeLog(const ChangeLog&) {}
  ChangeLog& operator=(const ChangeLog&) {
    markAll();
    return *this;
  }

  void mark(const IntRect& r);
  void markAll();
  // Settles the marks made since the last call into a new version.
  std::uint64_t version() const;
  // Adds what changed after `since` to out; false when that is no longer known (or the
  // whole picture changed).
  bool changedSince(std::uint64_t since, DirtyRegion& out) const;

 private:
  struct Step {
    std::uint64_t from, to;
    bool all;
    DirtyRegion area;
  };
  static constexpr std::size_t kSteps = 8;
  mutable std::uint64_t version_ = fresh();
  mutable bool pending_ = false, pendingAll_ = false;
  mutable DirtyRegion pendingArea_;
  mutable std::vector<Step> steps_;
  static std::uint64_t fresh() {
    static std::atomic<std::uint64_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
  }
};

}  // namespace qf
