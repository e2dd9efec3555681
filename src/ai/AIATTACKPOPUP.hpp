#pragma once
// The window announcing a planned wild-monster raid on the own yard: the tribe's picture and
// name, up to three monster kinds with their counts and descriptions, and two choices, fight
// now or prepare (the wild-monster bar then counts down). The scheduler adds it to the window
// layer itself, not through the popup queue, and fills it once it is on the stage.
#include <array>
#include <memory>
#include <string>

#include "platform/clips/image_slot.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/display/bitmap_data.hpp"
#include "platform/fx/tween.hpp"
#include "platform/text/text_field.hpp"
#include "ui/Button.hpp"
#include "ui/bubblepopup.hpp"

namespace qf {

class AIATTACKPOPUP : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "AIATTACKPOPUP_CLIP";
  static constexpr int kSlots = 3;
  static std::shared_ptr<AIATTACKPOPUP> create(int type);

  void setup() override;
  // Centres the window; the tribe's picture sits in it, so it follows.
  void Resize();
  // A monster picture from the image cache, smoothed into the holder's picture slot.
  static void IconLoaded(const std::string& key, const std::shared_ptr<const BitmapData>& picture,
                         clips::LibraryClip& holder);

  int _type = 3;  // the raid kind the window was made for
  std::array<std::shared_ptr<bubblepopup3>, kSlots> _bubbles;

  std::shared_ptr<TextField> title_txt() const { return child<TextField>("title_txt"); }
  std::shared_ptr<TextField> name_txt() const { return child<TextField>("name_txt"); }
  clips::ImageSlotPtr mcImage() const { return child<clips::ImageSlot>("mcImage"); }
  std::shared_ptr<Button> sendNow() const { return child<Button>("sendNow"); }
  std::shared_ptr<Button> waitBtn() const { return child<Button>("waitBtn"); }
  // Slot 1 to 3, or none once the raid's kinds left it out.
  clips::LibraryClipPtr slot(int n) const { return findChild<clips::LibraryClip>("c" + std::to_string(n)); }

 private:
  // Fills the slots and the tribe line from the queued raid; runs when the window is shown.
  void Show();
  void FightNow();
  void Prepare();
  bool filled_ = false;
  bool answered_ = false;
};

}  // namespace qf
