#pragma once
// The tutorial's speech bubble: the guide's text, grown upward from its bottom-left origin,
// with the next (or finish) button that advances the tutorial, a blocker over the screen for
// the stages that want nothing else clicked, and the first stage's two-button form with the
// extra full-screen button. It holds no tutorial logic; the tutorial fills and places it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/clips/library_clip.hpp"
#include "platform/text/text_field.hpp"

namespace qf {

class Button;
class Event;

class TUTORIALPOPUPMC : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "TUTORIALPOPUPMC_CLIP";
  // The bubble's height over the text's: with the button below it, and without.
  static constexpr double kButtonRoom = 55, kPlainRoom = 15;
  static constexpr double kTextTop = 10;
  // The small pointer beside the button shows on the first stages only.
  static constexpr int kPointerLastStage = 5;
  static constexpr double kTwoButtonShrink = 2.4, kTwoButtonGap = 30;
  static std::shared_ptr<TUTORIALPOPUPMC> create(int posX = 0, int posY = 0);

  void setup() override;
  void Say(const std::string& html, bool block, bool button);
  void showTwoButtons(const std::string& firstKey, const std::string& secondKey, std::function<void(Event&)> second);
  void addFullScreenButton(std::function<void(Event&)> onClick);
  void removeFullScreenButton();
  void SetPos(int x, int y) { posX = x, posY = y; }
  void Resize();

  std::shared_ptr<TextField> mcText() const { return child<TextField>("mcText"); }
  std::shared_ptr<Button> mcButton() const;
  clips::LibraryClipPtr mcBubble() const { return child<clips::LibraryClip>("mcBubble"); }
  DisplayObjectPtr mcBlocker() const { return child<DisplayObject>("mcBlocker"); }
  DisplayObjectPtr mcArrow() const { return child<DisplayObject>("mcArrow"); }
  const std::shared_ptr<Button>& mcButton2() const { return m_button2; }
  const DisplayObjectPtr& fullScreenButton() const { return m_fullScreenButton; }
  // The bubble's own height, as its background was last sized.
  double bubbleHeight() const;

  int posX = 0, posY = 0;
  double m_origButtonWidth = 0;
  double m_origButtonX = 0;

 private:
  void placeFullScreenButton();
  std::shared_ptr<Button> m_button2;
  std::vector<std::shared_ptr<Button>> m_oldButtons;  // earlier second buttons, kept hidden
  DisplayObjectPtr m_fullScreenButton;
};

}  // namespace qf
