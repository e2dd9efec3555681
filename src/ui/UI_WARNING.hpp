#pragma once
// The warning banner: one line of large text at the top centre (raid warnings, countdowns).
// The HUD root slides its inner clip mc between y -100 (hidden) and y 0 (shown).
#include <memory>
#include <string>

#include "platform/clips/library_clip.hpp"
#include "platform/text/text_field.hpp"

namespace qf {

class UI_WARNING : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "UI_WARNING_CLIP";
  static constexpr double kHiddenY = -100;
  static std::shared_ptr<UI_WARNING> create();

  // Sets the banner's text (markup; callers wrap it in a font size of 26 or 28). A size
  // above 0 wraps the text in that size here.
  void Update(const std::string& text, int fontSize = 0);
  clips::LibraryClipPtr mc() const { return child<clips::LibraryClip>("mc"); }
  std::shared_ptr<TextField> tText() const { return path<TextField>("mc.tText"); }
};

}  // namespace qf
