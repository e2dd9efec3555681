#pragma once
// The strip across the top while a wild-monster raid is queued and announced: its title,
// the arrival time the raid scheduler writes into eta_txt, and the send-now button.
#include <memory>

#include "platform/clips/library_clip.hpp"
#include "platform/text/text_field.hpp"

namespace qf {

class UI_WILDMONSTERBAR : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "UI_WILDMONSTERBAR_CLIP";
  static std::shared_ptr<UI_WILDMONSTERBAR> create();
  void setup() override;

  std::shared_ptr<TextField> tA() const { return child<TextField>("tA"); }
  clips::LibraryClipPtr info() const { return child<clips::LibraryClip>("info"); }
  std::shared_ptr<TextField> eta_txt() const { return child<TextField>("eta_txt"); }
  clips::LibraryClipPtr back() const { return child<clips::LibraryClip>("back"); }
};

}  // namespace qf
