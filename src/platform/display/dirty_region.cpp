/*
 * Gathers changed areas into a short list of rectangles and keeps a stepwise history of them for
 * viewers. Marks collect in a pending region until version() turns them into a step from the old
 * version to a new one, and changedSince() walks those steps from the newest back. Asking for the
 * version therefore alters the log, though the method is const.
 */
#include "platform/display/dirty_region.hpp"

#include <algorithm>
#include <limits>

namespace qf {

IntRect IntRect::intersect(const IntRect& o) const {
  int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  int x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

IntRect IntRect::united(const IntRect& o) const {
  if (o.empty()) return *this;
  if (empty()) return o;
  int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
  int x1 = std::max(x + width, o.x + o.width), y1 = std::max(y + height, o.y + o.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

bool IntRect::contains(const IntRect& o) const {
  return o.empty() || (o.x >= x && o.y >= y && o.x + o.width <= x + width && o.y + o.height <= y + height);
}

namespace {
// Joining costs the pixels the union adds beyond the two; a little waste is cheaper than
// another pass over the tree.
constexpr std::int64_t kFreeWaste = 32 * 32;
// Two 10 by 10 squares at x 0 and x 100 have a 110 by 10 union: 1100 - 200 = 900 wasted pixels,
// within the 1024 allowed, so they join. Overlap can make the result negative.
std::int64_t waste(const IntRect& a, const IntRect& b) { return a.united(b).area() - a.area() - b.area(); }
}  // namespace

void DirtyRegion::add(const IntRect& in) {
  if (in.empty()) return;
  IntRect r = in;
  for (bool joined = true; joined;) {
    joined = false;
    for (std::size_t i = 0; i < count_; ++i) {
      if (rects_[i].contains(r)) return;
      if (waste(rects_[i], r) <= kFreeWaste) {
        // The grown r may now reach rectangles already passed over, so the scan starts again from
        // the first.
        r = r.united(rects_[i]);
        eraseAt(i);
        joined = true;
        break;
      }
    }
  }
  // The array has one slot more than kMaxRects, so a ninth rectangle fits here until the merge
  // below.
  rects_[count_++] = r;
  while (count_ > kMaxRects) mergeCheapestPair();
}

void DirtyRegion::add(const DirtyRegion& o) {
  for (const IntRect& r : o.rects()) add(r);
}

void DirtyRegion::eraseAt(std::size_t i) {
  std::copy(rects_.begin() + static_cast<std::ptrdiff_t>(i + 1),
            rects_.begin() + static_cast<std::ptrdiff_t>(count_), rects_.begin() + static_cast<std::ptrdiff_t>(i));
  --count_;
}

void DirtyRegion::mergeCheapestPair() {
  std::size_t bi = 0, bj = 1;
  std::int64_t best = std::numeric_limits<std::int64_t>::max();
  for (std::size_t i = 0; i < count_; ++i)
    for (std::size_t j = i + 1; j < count_; ++j)
      if (std::int64_t w = waste(rects_[i], rects_[j]); w < best) best = w, bi = i, bj = j;
  IntRect u = rects_[bi].united(rects_[bj]);
  // The higher index goes first; removing bi before it would shift bj.
  eraseAt(bj);
  eraseAt(bi);
  add(u);
}

std::int64_t DirtyRegion::area() const {
  std::int64_t a = 0;
  for (const IntRect& r : rects()) a += r.area();
  return a;
}

void ChangeLog::mark(const IntRect& r) {
  if (r.empty() || pendingAll_) return;
  pending_ = true;
  pendingArea_.add(r);
}

void ChangeLog::markAll() {
  pending_ = pendingAll_ = true;
  pendingArea_.clear();
}

std::uint64_t ChangeLog::version() const {
  if (pending_) {
    std::uint64_t next = fresh();
    // The log's room is made once: a bitmap changed every frame keeps the same steps.
    if (steps_.capacity() < kSteps) steps_.reserve(kSteps);
    if (steps_.size() >= kSteps) steps_.erase(steps_.begin());
    steps_.push_back({version_, next, pendingAll_, pendingArea_});
    version_ = next;
    pending_ = pendingAll_ = false;
    pendingArea_.clear();
  }
  return version_;
}

bool ChangeLog::changedSince(std::uint64_t since, DirtyRegion& out) const {
  // This call settles pending marks, so the walk below covers them; out is written only once the
  // step starting at since is found.
  if (since == version()) return true;
  DirtyRegion area;
  for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
    if (it->all) return false;
    area.add(it->area);
    if (it->from == since) {
      out.add(area);
      return true;
    }
  }
  return false;
}

}  // namespace qf
