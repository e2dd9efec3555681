#pragma once
// The offer to move the main yard, for resources or for Radud. In mode "outpost" it moves
// the main yard onto one of the player's outposts and sends the move itself ("migrate"); in
// mode "invite" it shows the price of a friend's invitation and hands the choice to the map.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/clips/library_clip.hpp"
#include "platform/core/value.hpp"
#include "shell/utils/SecNum.hpp"

namespace qf {

class Button;
class MapRoomCell;

class PopupRelocateMe : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "PopupRelocateMe_CLIP";
  static std::shared_ptr<PopupRelocateMe> Create();

  // Fills the popup for the cell and mode; the buttons act for this setup only.
  void Setup(const std::shared_ptr<MapRoomCell>& cell, const std::string& mode = "outpost");
  // Outpost mode: sends the move for Radud or for resources.
  void RelocateConfirm(bool useRadud);
  // Takes the blocker it was shown with away (once) and leaves the screen.
  void Hide();
  void Cleanup();

  // Whether the blocker it was shown with is still up.
  bool blocked = false;
  std::string _mode = "outpost";
  std::shared_ptr<MapRoomCell> _cell, _oldCell;
  SecNum RESOURCECOST, RADUDCOST;
  std::shared_ptr<Button> bRadud() const;
  std::shared_ptr<Button> bResources() const;

  // The per-frame wait for the two cells a finished move changed; true while it runs.
  static bool completionCheckRunning();

 private:
  void wire(const std::shared_ptr<Button>& button, bool useRadud);
  void moveAccepted(const value::Json& reply, bool useRadud);
};

}  // namespace qf
