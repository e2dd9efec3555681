#pragma once
// Finds where a display tree's picture may differ from the one drawn before: each pass
// records every drawn item (an object's own content, or a whole group that draws through a
// layer, mask or hook) with its screen box and a key of its state, and compares them with
// the last pass. Changed, added and removed items, and items whose drawing order changed,
// give the areas to redraw; a bitmap whose pixels changed in place gives just that part.
#include <cstdint>
#include <vector>

#include "platform/display/dirty_region.hpp"
#include "platform/display/geometry.hpp"

namespace qf {

class BitmapData;
class DisplayObject;

// A key of everything that decides how obj's subtree draws in obj's own space: the content,
// children's transforms, colours, blends, masks and hooks. Equal keys mean equal pixels.
std::uint64_t subtreeKey(const DisplayObject& obj);

// Where a tracker recorded a drawn thing on its last pass; the thing keeps it.
struct DrawnSlot {
  const void* tracker = nullptr;
  std::uint64_t pass = 0;
  std::uint32_t index = 0;
};

// The items one pass drew, in drawing order, compared with those of the pass before.
class DrawnItems {
 public:
  // Starts a pass; what was added so far becomes the last pass.
  void begin();
  // box: the pixels the item may touch; key: its whole state, apart from the pixels of
  // `bitmap`, a picture drawn through m that may change in place.
  void add(DrawnSlot& slot, const IntRect& box, std::uint64_t key, const BitmapData* bitmap = nullptr,
           const Matrix& m = {});
  // Adds to out (cut to bounds) where this pass's picture may differ from the last one's.
  void diff(const IntRect& bounds, DirtyRegion& out) const;

 private:
  struct Item {
    IntRect box;
    std::uint64_t key;
    const BitmapData* bitmap;
    std::uint64_t bitmapVersion;
    Matrix matrix;
    int prev;  // the same thing's index in the last pass, or -1
  };
  std::vector<Item> items_, last_;
  std::uint64_t pass_ = 0;
};

// Pixels a drawing with these bounds may touch: rounded out and a little wider for
// smoothing, strokes and text snapped to whole pixels.
IntRect touchedBy(const Rect& bounds);

class DamageTracker {
 public:
  // The areas of `bounds` (the root's pixels) to redraw so that they show the tree as it is
  // now. The first pass, and the one after forget(), gives all of bounds.
  DirtyRegion collect(const DisplayObject& root, const IntRect& bounds);
  void forget() { full_ = true; }

 private:
  void visit(const DisplayObject& obj, const Matrix& parent, const ColorTransform& parentColor);

  DrawnItems items_;
  IntRect bounds_;
  bool full_ = true;
};

}  // namespace qf
