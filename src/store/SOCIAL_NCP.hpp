#pragma once
// The town-hall offer window (art SOCIAL_NCP_CLIP): a drawn picture with the town hall's
// picture in `imageHolder`, and `bYes` and `bNo`, invisible hit areas over the picture's two
// buttons.
#include <memory>

#include "platform/clips/library_clip.hpp"
#include "platform/display/sprite.hpp"

namespace qf {

class SOCIAL_NCP : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "SOCIAL_NCP_CLIP";
  static std::shared_ptr<SOCIAL_NCP> create();

  void setup() override;
  std::shared_ptr<Sprite> bYes() const { return child<Sprite>("bYes"); }
  std::shared_ptr<Sprite> bNo() const { return child<Sprite>("bNo"); }
  std::shared_ptr<Sprite> imageHolder() const { return child<Sprite>("imageHolder"); }
  const std::string& picture() const { return picture_; }

 private:
  friend class BUY;
  std::string picture_;  // the town hall's picture asked for
};

}  // namespace qf
