#pragma once
// The store window as far as the speed-up lessons reach it: opened on its speed-up tab by a
// building's speed-up, closed by its close control. It offers nothing to buy yet.
#include <memory>

#include "platform/clips/library_clip.hpp"
#include "platform/text/text_field.hpp"

namespace qf {

class STOREPOPUP : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "STOREPOPUP_CLIP";
  static constexpr int kSpeedUpTab = 3;
  static std::shared_ptr<STOREPOPUP> create(int tab);

  void setup() override;
  void Resize();
  int tab() const { return tab_; }
  DisplayObjectPtr bClose() const { return child<DisplayObject>("bClose"); }

 private:
  int tab_ = kSpeedUpTab;
};

}  // namespace qf
