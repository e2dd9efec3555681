#pragma once
// The champion selection window: one portrait for every kind the cage can raise, strongest
// table row first, and the raise that puts a fresh level-1 champion in the cage.
#include <memory>
#include <string>
#include <vector>

#include "platform/clips/library_clip.hpp"
#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"
#include "ui/Button.hpp"
#include "ui/frame.hpp"

namespace qf {

class CHAMPIONSELECTPOPUP : public clips::LibraryClip, public FramedWindow {
 public:
  static constexpr const char* kArt = "GUARDIANSELECTPOPUP_CLIP";
  static constexpr const char* kPortraitArt = "guardianselect_selectportrait_CLIP";
  static constexpr double kPortraitGap = 10;
  static constexpr int kRaiseStat = 52, kRaiseStatValue = 2;

  static std::shared_ptr<CHAMPIONSELECTPOPUP> create();

  // The portraits by kind, in the strip's order.
  const std::vector<clips::LibraryClipPtr>& portraits() const { return portraits_; }
  // The click of a portrait's raise button: the kind is the last character of its name.
  void clickedRaise(Event* e);
  void RaiseGuard(int kind);

  bool offersHide() const override { return true; }
  void Hide() override;
  void Center();
  void ScaleUp();

 private:
  void createSlots();
  void createScrollBar();
  std::vector<clips::LibraryClipPtr> portraits_;
  std::shared_ptr<Sprite> strip_;
};

}  // namespace qf
