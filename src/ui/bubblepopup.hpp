#pragma once
// The info bubbles: small text bubbles beside what the pointer rests on. A bubble never takes
// the pointer; its owner adds it to its own clip, fills it through Setup and Update and takes
// it away again. Each is placed against an anchor at its own origin.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/clips/library_clip.hpp"
#include "platform/fx/filters.hpp"
#include "platform/fx/tween.hpp"
#include "platform/text/text_field.hpp"

namespace qf {

// What every bubble but the storage-full warning shares: background, text, the drop shadow
// and the two small animations.
class BubbleBase : public clips::LibraryClip {
 public:
  static const fx::DropShadowFilter _dropShadow;

  void setup() override;
  // Turns 3 degrees clockwise and springs back.
  void Wobble();
  // Jumps 3 pixels and springs back: "up" upwards, "left" (where the bubble allows it)
  // to the right, anything else to the left.
  void Nudge(const std::string& direction);
  // Owners may call it before dropping a bubble; there is nothing to free.
  void Clear() {}

  std::shared_ptr<clips::LibraryClip> mcBG() const { return child<clips::LibraryClip>("mcBG"); }
  std::shared_ptr<TextField> mcText() const { return child<TextField>("mcText"); }

 protected:
  // Whether "left" jumps right (the bubbles that point right or carry buff times).
  virtual bool nudgesLeft() const { return false; }
  void pointerOff();
  // The background's size, redrawn rather than stretched so its rim keeps its look.
  void setBackgroundSize(double width, double height);
  // The left edge of the visible area in the parent's coordinates, and its width.
  static double visibleLeft();
  static double visibleWidth();
  // Widens the text field from `start` in steps of 2 until its height is at most `limit`,
  // or until it is as wide as the visible area (forced breaks may never fit).
  void fitWidth(double start, double limit);

  fx::TweenScope tweens_;
};

// Centred above its anchor; the plain form of bubblepopupRight.
class bubblepopup : public BubbleBase {
 public:
  static constexpr const char* kArt = "bubblepopup_CLIP";
  static std::shared_ptr<bubblepopup> create();

  void Setup(double x, double y, const std::string& text = "");
  void Update(const std::string& text, int lines = 1);

 protected:
  // Vertical and horizontal layout of the background once the text is sized.
  virtual void layoutBackground(double textHeight);
  void clampToVisibleArea();
};

// Left of its anchor, its arrow pointing right at it.
class bubblepopupRight : public bubblepopup {
 public:
  static constexpr const char* kArt = "bubblepopupRight_CLIP";
  static std::shared_ptr<bubblepopupRight> create();

  // The fourth argument is accepted for the callers that pass one; it changes nothing.
  void Setup(double x, double y, const std::string& text = "", int unused = 0);
  // Setup's first step: short texts get the small shape (80 by 60 for the text), middling
  // ones the wider one (150 by 130); long ones keep the drawn size.
  void SizeFor(const std::string& text);

 protected:
  bool nudgesLeft() const override { return true; }
  void layoutBackground(double textHeight) override;
};

// Vertically centred on its anchor; a row count fixes its shape.
class bubblepopup3 : public BubbleBase {
 public:
  static constexpr const char* kArt = "bubblepopup3_CLIP";
  static std::shared_ptr<bubblepopup3> create();

  void Setup(double x, double y, const std::string& text, int rows = 0);
  void Update(const std::string& text);
  int _fixedrowcount = 0;
};

// The top bar's storage-full warning: slides in, stays four seconds, fades and asks the top
// bar to take it away.
class bubblepopup4 : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "bubblepopup4_CLIP";
  static std::shared_ptr<bubblepopup4> create();
  static constexpr double kSlideTo = 125, kSlideSeconds = 0.6, kStaySeconds = 4, kFadeSeconds = 0.5;

  void setup() override;
  std::shared_ptr<TextField> tA() const { return child<TextField>("tA"); }
  // Starts the sequence again from the slide; a start while it shows drops the earlier
  // wait and fade, so only the last warning ends it.
  void Wobble();
  void Delay();
  void Remove();

 private:
  fx::TweenScope tweens_;
  std::uint64_t epoch_ = 0;  // the yard the sequence was started in
};

// Description and time left; the owner places it below its icon.
class bubblepopupBuff : public BubbleBase {
 public:
  static constexpr const char* kArt = "bubblepopupUpBuff_CLIP";
  static std::shared_ptr<bubblepopupBuff> create();

  void Setup(double x, double y, const std::string& text = "", const std::string& duration = "", int unused = 0);
  void Update(const std::string& text, const std::string& duration, int unused = 0);
  void Cleanup();
  std::shared_ptr<TextField> mcTextDuration() const { return child<TextField>("mcTextDuration"); }

 protected:
  bool nudgesLeft() const override { return true; }
};

// The same two texts with the arrow pointing down, set above the icon.
class bubblepopupDownBuff : public bubblepopupBuff {
 public:
  static constexpr const char* kArt = "bubblepopupDownBuff_CLIP";
  static std::shared_ptr<bubblepopupDownBuff> create();
  // Shortens the background by n at its top; the texts follow by n, or by n - 5 above 50.
  void Resize(double n = 0);
};

}  // namespace qf
