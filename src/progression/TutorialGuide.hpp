#pragma once
// The tutorial's guide on screen: the bubble that says what to do next (with its Next button
// when the lesson waits for the player to read) and the arrow that points at the control or
// cell meant. The tutorial makes, places and takes them away; neither knows any lesson.
#include <functional>
#include <memory>
#include <string>

#include "platform/clips/library_clip.hpp"
#include "platform/text/text_field.hpp"

namespace qf {

class Button;

class TutorialBubble : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "TUTORIALBUBBLE_CLIP";
  static constexpr double kPadding = 12;
  static std::shared_ptr<TutorialBubble> create();

  // The text (the lesson's language text, with its markup) and the Next button's press, or
  // none for a bubble without the button; the background grows with the text.
  void Setup(const std::string& text, std::function<void()> onNext);

  std::shared_ptr<TextField> tText() const { return child<TextField>("tText"); }
  std::shared_ptr<Button> bNext() const;
  clips::LibraryClipPtr mcBG() const { return child<clips::LibraryClip>("mcBG"); }
  bool hasNext() const;
};

class TutorialArrow : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "TUTORIALARROW_CLIP";
  static std::shared_ptr<TutorialArrow> create();
};

}  // namespace qf
