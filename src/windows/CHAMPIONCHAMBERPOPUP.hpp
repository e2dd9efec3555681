#pragma once
// The champion chamber window: a slot for every champion of the yard, the one out and the
// frozen ones, each with its freeze or thaw button, and the stats of the slot last pointed at.
#include <memory>
#include <string>
#include <vector>

#include "platform/clips/library_clip.hpp"
#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"
#include "ui/frame.hpp"
#include "windows/ChampionWindowStats.hpp"

namespace qf {

class CHAMPIONCHAMBERPOPUP : public clips::LibraryClip, public FramedWindow {
 public:
  static constexpr const char* kArt = "GUARDIANCHAMBERPOPUP_CLIP";
  static constexpr const char* kSlotArt = "ChampionChamberFrozen";

  static std::shared_ptr<CHAMPIONCHAMBERPOPUP> create();

  // The slots in the strip's order: ascending kind.
  const std::vector<clips::LibraryClipPtr>& slots() const { return slots_; }
  // The stats of the kind's record; kind 1 by default.
  void SelectGuard(int kind = 1);
  int selected() const { return selected_; }
  void FreezeGuard(int kind);
  void ThawGuard(int kind);
  // The slot buttons' and the pointer's handlers: the kind is the last character of the slot's name.
  void clickedFreeze(Event* e);
  void clickedThaw(Event* e);
  void rollOverChampion(Event* e);
  double barTarget(const std::string& name) const { return bars_.target(name); }

  bool offersHide() const override { return true; }
  void Hide() override;
  void Center();
  void ScaleUp();

 private:
  void createSlots();
  void createScrollBar();
  void updateSlot(const clips::LibraryClipPtr& slot, int kind);
  int kindOf(Event* e) const;
  std::vector<clips::LibraryClipPtr> slots_;
  std::shared_ptr<Sprite> strip_;
  champion_window::BarGlides bars_;
  int selected_ = 0;
};

}  // namespace qf
