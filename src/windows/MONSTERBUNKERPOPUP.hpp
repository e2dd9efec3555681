#pragma once
// The monster bunker's window off the third-generation map: for now the stored count of
// each type, and the close button.
#include <string>

#include "buildings/BuildingHandle.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/display/sprite.hpp"

namespace qf {

class MONSTERBUNKERPOPUP : public Sprite {
 public:
  // Builds the window for the selected building.
  void Open();
  void Update();
  void Center();
  void ScaleUp();
  // The text of the stored counts, one line per type ("" when the bunker holds none).
  const clips::LibraryClipPtr& art() const { return art_; }

 private:
  BuildingHandle bunker_;
  clips::LibraryClipPtr art_;
};

}  // namespace qf
