#pragma once
// The last step before an attack from the second-generation map: which of the player's own
// yards can fling at the target, the monsters and champions that will be available, the
// catapult bombs and the siege weapon the attack can take, and the launch that hands it all
// to the attack and loads the target yard. One per map window, filled again for each attack.
#include <memory>
#include <string>
#include <vector>

#include "maproom_advanced/CellPortrait.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/core/value.hpp"
#include "shell/GlobalMembers.hpp"
#include "shell/utils/HolderSet.hpp"
#include "ui/frame.hpp"

namespace qf {

class MapRoomCell;
class ScrollSet;

class PopupAttackA : public clips::LibraryClip, public FramedWindow {
 public:
  static constexpr const char* kArt = "PopupAttackA_CLIP";
  static std::shared_ptr<PopupAttackA> create();

  void Setup(std::shared_ptr<MapRoomCell> cell);
  // Gathers once per opening; false while a cell in range is still being processed.
  bool Update();
  void Attack();
  void DoAttack();
  void Hide() override;
  bool offersHide() const override { return true; }
  void Cleanup();

  std::shared_ptr<MapRoomCell> _cell;
  std::vector<CellData> _cellsInRange;
  bool _monstersInRange = false, _protectedInRange = false, _enabled = false;
  // r1 to r3 as gathered, and the catapult level (0 when no own flinger reaches).
  HolderSet _attackResources;
  // The bomb row as shown: the item ids, each with its enabled state (the siege weapon last).
  struct RowItem {
    std::string id;
    bool enabled = false;
  };
  std::vector<RowItem> bombRow() const { return row_; }
  // The ids listed in the monster list, in order, with their counts.
  std::vector<std::pair<std::string, std::int64_t>> listed() const { return listed_; }
  // The address the owner's portrait was asked from, "" for none.
  const std::string& portraitAddress() const { return _portrait.address(); }

 private:
  void title();
  void ownerPicture();
  void gather();
  void listMonsters();
  void buildBombRow(bool reach);
  bool reaches() const;

  std::shared_ptr<ScrollSet> _scroller;
  std::vector<RowItem> row_;
  std::vector<std::pair<std::string, std::int64_t>> listed_;
  CellPortrait _portrait;
};

}  // namespace qf
