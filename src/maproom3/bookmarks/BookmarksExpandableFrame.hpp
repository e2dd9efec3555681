#pragma once
// A framed strip with a header that opens over its contents: collapsed, only the header and
// footer show; expanded, the background and borders reach the most expanded height and the
// footer sits below them. The contents are masked by the background. It can open upward
// (the frame moves up first). It wears the Ashdeep look in the Ashdeep realm's yards.
#include <memory>
#include <string>

#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"
#include "platform/fx/tween.hpp"

namespace qf {

namespace clips {
class LibraryClip;
}
class TextField;

class BookmarksExpandableFrame : public Sprite {
 public:
  static constexpr const char* kArt = "MapRoom3ExpandableFrame";
  static constexpr double EXPAND_TWEEN_TIME = 0.5;
  static constexpr int SURFACE_LOOK_FRAME = 1, ASHDEEP_LOOK_FRAME = 2;
  static constexpr int BUTTON_COLLAPSED_FRAME = 1, BUTTON_EXPANDED_FRAME = 2;

  // `maxExpandedHeight` -1 takes the contents' height (cut to whole pixels).
  static std::shared_ptr<BookmarksExpandableFrame> Create(DisplayObjectPtr contents, const std::string& headerText,
                                                          int maxExpandedHeight = -1, bool expandUp = false);
  ~BookmarksExpandableFrame() override;

  void Expand(bool animate = true);
  void Collapse(bool animate = true);
  // The collapse/expand button's action.
  void Toggle();
  // Detaches the button's handler and takes the contents out.
  void Clear();

  bool expanded() const { return m_Expanded; }
  int maxExpandedHeight() const { return m_MaxExpandedHeight; }
  bool expandUp() const { return m_ExpandUp; }
  const DisplayObjectPtr& contents() const { return m_Contents; }
  const std::shared_ptr<clips::LibraryClip>& art() const { return m_Art; }
  // The header part, which owners listen to for clicks.
  DisplayObjectPtr frameHeader() const;
  std::shared_ptr<clips::LibraryClip> collapseExpandButton() const;
  std::shared_ptr<TextField> headerText() const;

 private:
  BookmarksExpandableFrame() = default;
  void build(const std::string& headerText);
  // The footer's y, collapsed or expanded.
  double footerY(bool expanded) const;
  double upShift() const;
  double restingY() const;
  void tweenTo(double bodyHeight, double footerY, double frameY, bool animate);

  std::shared_ptr<clips::LibraryClip> m_Art;
  DisplayObjectPtr m_Contents;
  int m_MaxExpandedHeight = 0;
  bool m_ExpandUp = false;
  bool m_Expanded = true;  // the build collapses it at once
  ListenerId m_onButton;
  fx::TweenScope m_tweens;
  fx::TweenId m_yTween = 0;
  double m_TargetY = 0;
};

}  // namespace qf
