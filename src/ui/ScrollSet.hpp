#pragma once
// Scroll bars for content seen through a mask: the content moves, the mask stays. Each bar is
// a track (mcBG) with a thumb (mcScroller) the pointer drags.
//   ScrollSet: the bar of most windows; Init binds it, Update re-measures it, ScrollTo moves
//     it; easing, snapping at both ends, a fade while the pointer is elsewhere, and a thumb
//     that is grey in the Ashdeep realm and brown elsewhere.
//   ScrollSetV: a plainer vertical scroller, re-measured on demand (checkResize).
//   ScrollSetH: its horizontal twin, measured once.
// The content follows the thumb on displayed frames only while a drag or a ScrollTo runs, so
// an idle bar costs nothing per frame.
#include <memory>
#include <optional>

#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"
#include "platform/fx/tween.hpp"

namespace qf {

// What the three bars share: the track and the thumb, drawn at a given size, and the
// release watch of a drag.
class ScrollBarBase : public Sprite {
 public:
  static constexpr double kBarWidth = 14;
  static constexpr int kBrownFrame = 1, kGreyFrame = 2;

  ~ScrollBarBase() override;
  const std::shared_ptr<Sprite>& thumb() const { return thumb_; }
  const std::shared_ptr<Sprite>& track() const { return track_; }
  double thumbLength() const { return thumbLength_; }
  double trackLength() const { return trackLength_; }
  int thumbFrame() const { return thumbFrame_; }

 protected:
  explicit ScrollBarBase(bool horizontal);
  void addParts();
  void setThumbLength(double length);
  void setTrackLength(double length);
  void setThumbFrame(int frame);
  // Watches the stage for the pointer's moves and release, and runs onFrame every displayed
  // frame, until endWatch.
  void watch(std::function<void(const Point&)> onMove, std::function<void()> onRelease,
             std::function<void()> onFrame);
  void endWatch();
  Point pointerIn(const Event& e) const;

  std::shared_ptr<Sprite> track_, thumb_;
  double thumbLength_ = 0, trackLength_ = 0;

 private:
  void draw();
  bool horizontal_;
  int thumbFrame_ = kBrownFrame;
  std::weak_ptr<DisplayObject> stageHooked_;
  ListenerId moveHook_, upHook_, frameHook_;
};

class ScrollSet : public ScrollBarBase {
 public:
  static constexpr int BROWN = 0, GREY = 1;
  static constexpr double kFadedAlpha = 0.2;
  static constexpr double kFadeSeconds = 0.3;
  static constexpr double kScrollSeconds = 0.6;

  ScrollSet();
  ~ScrollSet() override;

  // The colour argument is kept for callers; the realm decides the thumb's colour.
  void Init(DisplayObjectPtr content, DisplayObjectPtr mask, int colour = BROWN, double offsetY = 0,
            double barHeight = 128, double minThumb = 30, double bottomPadding = 0);
  // Re-measures after the owner changed the content.
  void Update();
  // Moves the thumb to a fraction of the track (0 top, 1 bottom) and the content with it.
  void ScrollTo(double fraction, bool instant = false);
  void Show();
  void Hide();

  bool AutoHideEnabled() const { return _AutoHideEnabled; }
  void AutoHideEnabled(bool on) { _AutoHideEnabled = on; }
  double BottomPadding() const { return _BottomPadding; }
  void BottomPadding(double v) { _BottomPadding = v; }
  // Overrides the content height of the scroll range until the next Update.
  double ContainerHeight() const { return _ContainerHeight; }
  void ContainerHeight(double v) { _ContainerHeight = v; }
  double ScrollerBarHeight() const { return _ScrollBarHeight; }
  void ScrollerBarHeight(double v) { _ScrollBarHeight = v; }
  double Easing() const { return _Easing; }
  void Easing(double v) { _Easing = v; }
  bool IsDragging() const { return _IsDragging; }
  bool initialized() const { return _IsInitialized; }

  // The content's travel: range below its top place (0 when it fits).
  double scrollRange() const;
  // The thumb's place as the follow reads it, snapped at the ends.
  double fraction() const;

  bool isHiddenWhileUnnecessary = false;

 private:
  double maskHeight() const;
  double contentHeight() const;
  void thumbByRealm();
  void startDrag(const Event& e);
  void follow();
  void endDrag();
  void fade(double alpha);

  std::weak_ptr<DisplayObject> content_, mask_;
  double _ContainerHeight = 0, _ScrollBarHeight = 128, _MinScrollerHeight = 30;
  double _OffsetY = 0, _BottomPadding = 0, _Easing = 1;
  double _Margin = 1, _Thresh = 0.03;
  bool _AutoHideEnabled = true, _IsDragging = false, _IsInitialized = false;
  double grab_ = 0;
  std::optional<double> borrowedEasing_;  // the owner's easing while a ScrollTo runs
  fx::TweenScope fades_, moves_;
};

// A plain scroller, vertical or horizontal: no easing, no snapping, no fades.
class ScrollSetLine : public ScrollBarBase {
 public:
  // The thumb's length as drawn, before any measuring.
  static constexpr double kDrawnThumb = 128;
  double defaultScrollLength() const { return default_; }

 protected:
  ScrollSetLine(bool horizontal) : ScrollBarBase(horizontal), horizontal_(horizontal) {}
  void construct(DisplayObjectPtr content, DisplayObjectPtr mask, bool handCursor);
  // Sizes the thumb and the track from the content and the mask; false while it fits.
  bool measure();
  double along(const DisplayObject& d) const { return horizontal_ ? d.x() : d.y(); }
  double lengthOf(const DisplayObject& d) const { return horizontal_ ? d.width() : d.height(); }
  void setAlong(DisplayObject& d, double v) const { horizontal_ ? d.setX(v) : d.setY(v); }

  std::weak_ptr<DisplayObject> content_, mask_;
  double default_ = kDrawnThumb;

 private:
  void startDrag(const Event& e);
  void follow();
  bool horizontal_;
  double grab_ = 0;
};

class ScrollSetV : public ScrollSetLine {
 public:
  static std::shared_ptr<ScrollSetV> create(DisplayObjectPtr content, DisplayObjectPtr mask, bool handCursor = false);
  ScrollSetV() : ScrollSetLine(false) {}
  ~ScrollSetV() override;
  // Re-measures; owners call it after refilling the content.
  void checkResize();

 private:
  ListenerId contentClick_;
};

class ScrollSetH : public ScrollSetLine {
 public:
  static std::shared_ptr<ScrollSetH> create(DisplayObjectPtr content, DisplayObjectPtr mask, bool handCursor = false);
  ScrollSetH() : ScrollSetLine(true) {}
};

}  // namespace qf
