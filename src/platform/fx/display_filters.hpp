#pragma once
// Filters and bitmap caching on display objects. Both are a render hook on the object: its
// content (own drawing and children) is drawn into an offscreen bitmap in target pixels,
// the filters run there (so a glow is as wide on screen whatever the object's scale), and
// the result is composited with the object's alpha, colour transform and blend mode.
#include <memory>
#include <vector>

#include "platform/display/display_object.hpp"
#include "platform/fx/filters.hpp"

namespace qf::fx {

// What moves of a cached picture keep it: whole-pixel moves only (exact), or any move, the
// picture then drawn at the whole pixel below (off by less than a pixel; for soft pictures
// such as glows, which a sub-pixel scroll would otherwise redraw every frame). Such a cache
// keeps a picture only once the content has held still for a frame: content changing every
// frame is drawn as without a cache, over the view only.
enum class CacheMoves { WholePixels, AnyOffset };

class DisplayEffects : public RenderHook {
 public:
  const std::vector<BitmapFilter>& filters() const { return filters_; }
  void setFilters(std::vector<BitmapFilter> f);
  // The list as this one filter, in the list's room (a picture redrawn every frame).
  void setFilter(const BitmapFilter& f);
  bool cacheAsBitmap() const { return cache_; }
  void setCacheAsBitmap(bool on, CacheMoves moves = CacheMoves::WholePixels);
  // Forces the cached picture to be redrawn on the next frame (once a hold ends, if held).
  void invalidate() {
    dropPicture();
    ++changes_;
  }
  // For a transform animated over many frames (a zoom): while held, the kept picture is not
  // redrawn but drawn through the change of the object's transform since it was made (scaled
  // and moved, smoothed), and changes of the content or the filters wait for the release. The
  // first frame held without a kept picture makes one of the whole content (when it is not
  // too large to keep; else every frame is drawn as without a hold). Releasing redraws the
  // picture on the next frame and keeps it at once, as the motion is over. Only with a cache.
  void holdPicture(bool on);
  bool pictureHeld() const { return held_; }
  bool hasCachedPicture() const { return cached_ != nullptr; }
  // Times the content was drawn offscreen (a cache hit draws nothing).
  int contentRenders() const { return renders_; }
  // The target area the content was last drawn into offscreen.
  const IntRect& lastContentArea() const { return lastArea_; }
  // A hook the object had before these effects; it still draws the content.
  const std::shared_ptr<RenderHook>& innerHook() const { return inner_; }

  void render(const DisplayObject& obj, RenderContext& ctx,
              const std::function<void(RenderContext&)>& drawContent) override;
  Rect expandBounds(const Rect& contentBounds) const override;
  std::uint64_t contentKey() const override { return changes_; }

 private:
  friend DisplayEffects& effectsOf(DisplayObject& obj);
  void drawInner(const DisplayObject& obj, RenderContext& ctx,
                 const std::function<void(RenderContext&)>& draw) const;
  std::size_t signature(const DisplayObject& obj, const Matrix& m) const;
  void dropPicture();

  std::vector<BitmapFilter> filters_;
  bool cache_ = false;
  bool anyOffset_ = false;
  std::shared_ptr<RenderHook> inner_;
  // The cached, filtered picture, where it sits relative to the target's pixel grid, and
  // what it was drawn from.
  std::unique_ptr<BitmapData> cached_;
  IntPoint cachedAt_;
  double cachedTx_ = 0, cachedTy_ = 0;
  std::size_t cachedSig_ = 0;
  bool cachedKept_ = false;
  Matrix cachedMatrix_;  // the object's transform to the target the picture was drawn through
  bool held_ = false;
  bool keepNext_ = false;
  std::size_t lastSig_ = 0;  // the content drawn last, kept or not
  int renders_ = 0;
  IntRect lastArea_;
  std::uint64_t changes_ = 0;  // settings changes, for the stage's redraw
};

// The object's effects hook, installed on first use (wrapping any hook it already has).
DisplayEffects& effectsOf(DisplayObject& obj);
// The runtime's `filters` property: replaces the list (an empty list draws plainly).
void setFilters(DisplayObject& obj, std::vector<BitmapFilter> filters);
std::vector<BitmapFilter> filtersOf(const DisplayObject& obj);
// The runtime's `cacheAsBitmap`: the subtree is drawn once into a bitmap and reused while
// only its position moves by whole pixels. It is redrawn when the transform's scale or
// rotation, the structure of the subtree, a child's transform, alpha, visibility, bitmap,
// vector drawing or text changes, or after invalidate.
void setCacheAsBitmap(DisplayObject& obj, bool on, CacheMoves moves = CacheMoves::WholePixels);
void invalidateCache(DisplayObject& obj);

}  // namespace qf::fx
