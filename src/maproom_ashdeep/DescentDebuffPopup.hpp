#pragma once
// The top bar's warning during an attack on a deep descent yard: the depth gauge on a scale of
// 7, the toxicity texts at level 7 and a help tip while the mouse is over it.
#include <memory>
#include <string>

#include "maproom_ashdeep/DescentDepthGauge.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/display/event.hpp"
#include "shell/interfaces/IResizable.hpp"

namespace qf {

class TextField;

class DescentDebuffPopup : public clips::LibraryClip, public IResizable {
 public:
  static constexpr const char* kArt = "descentDebuff_info_CLIP";
  static constexpr const char* kTipArt = "bubblepopupUpBuff_CLIP";
  static constexpr int kMaxDepth = 7;
  static constexpr double kFromRight = 160, kBelowSound = 20;
  static constexpr double kTipX = -10, kTipBelow = 5, kArrowFromMiddle = 20;

  static std::shared_ptr<DescentDebuffPopup> create();
  DescentDebuffPopup();

  void setup() override;
  // Shows the level in the top bar and restarts the turn of its texts.
  void Show(int level = 0);
  // Takes the widget and its tip away and clears the top bar's hold on it.
  void Hide();
  void setDepth(int level);
  void DepthCheck();
  void Resize() override;
  void DescentDebuffInfoShow();
  void DescentDebuffInfoHide();
  void initWithTitleAndButtons(const std::string&, const std::string&, int) {}
  void setHeightForButtons(int) {}

  int level() const { return gauge.currLvl; }
  const std::shared_ptr<TextField>& depthText() const { return gauge.tDepth; }

  DescentDepthGauge gauge{kMaxDepth};
  std::string depthDesc, depthDesc2;
  std::shared_ptr<TextField> tDesc;
  std::shared_ptr<clips::LibraryClip> debuffTip;

 private:
  void unhook();
  ListenerId over_, out_;
};

}  // namespace qf
