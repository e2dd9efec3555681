#pragma once
// The tutorial's pointing arrow: a holder turned towards the target with the pointer inside
// it, which wobbles every 80 frames. It is placed by its rule (`ResizeParams`): on a display
// object plus an offset (a building of the yard where it is drawn, followed as the yard
// moves), proportionally from its design point, or left where it is. It takes no mouse
// input: presses go through it to what lies beneath.
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/clips/library_clip.hpp"
#include "platform/display/event.hpp"
#include "platform/display/geometry.hpp"

namespace qf {

class TUTORIALARROWMC : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "TUTORIALARROWMC_CLIP";
  static constexpr int kWobbleFrames = 80;
  static constexpr double kRestY = -60, kWobbleY = -70, kWobbleSeconds = 0.6;

  // The placement rule. "percent", or no rule: proportional from the design point; "mc": on
  // the target plus the offset; any other kind (an empty list): stays put. A non-zero fixed
  // turn is honoured whatever the kind.
  struct Rule {
    enum class Kind { Empty, Percent, Target };
    Kind kind = Kind::Empty;
    std::weak_ptr<DisplayObject> target;
    std::optional<Point> offset;
    int rotation = 0;  // 0: turned by position
    // The target is a spot of the yard: measured where it is drawn, through the yard's zoom
    // and scroll (the offset in the yard's own units), and followed on every frame, as the
    // camera goes on moving after the arrow is placed.
    bool onYard = false;
  };

  static std::shared_ptr<TUTORIALARROWMC> create(double posX = 0, double posY = 0);
  void setup() override;

  void SetPos(int x, int y) { posX = x, posY = y; }
  void Rotate();
  void Resize();
  // Puts the arrow on its rule's target plus the offset; false (the arrow stays) when the rule
  // has no target that still exists.
  bool placeOnTarget();
  // Where the arrow measures a target on the stage: its position plus its ancestors' up to
  // the one that sits on the stage (scale and rotation ignored).
  static Point stagePositionOf(const DisplayObject& target);

  // The holder the code turns, and the pointer inside it.
  clips::LibraryClipPtr holder() const { return child<clips::LibraryClip>("mcArrow"); }
  clips::LibraryClipPtr pointer() const { return path<clips::LibraryClip>("mcArrow.mcArrow"); }

  double posX = 0, posY = 0;
  std::optional<Rule> ResizeParams = Rule{};
  int wobbleCountdown = 0;

 private:
  void frame();
  void follow();
  void wobble();
  // The running wobble, moved on each frame by the clock: out to the wobble height with an
  // exponential ease-in-out, then back with a bounce. Done by hand rather than by tweens, as
  // it runs for the arrow's whole life, shown or not, and a tween allocates.
  void stepWobble();
  std::weak_ptr<clips::LibraryClip> wobbling;
  std::int64_t wobbleStartMs = 0;
};

}  // namespace qf
