#pragma once
// The HUD's mission list at the bottom right: completed quests first (by order), one pinned
// priority quest in the footer, then up to ten open quests; it folds to its header strip and
// remembers that in the stat "missionmin". Rows open the mission detail (MISSIONS_INFO).
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/clips/library_clip.hpp"
#include "shell/interfaces/IResizable.hpp"
#include "platform/fx/tween.hpp"

namespace qf {

class Event;
class MISSIONS_ITEM;
class ScrollSet;
class Shape;

class UI_MISSIONMENU : public clips::LibraryClip, public IResizable {
 public:
  static constexpr const char* kArt = "UI_MISSIONMENU_CLIP";
  static constexpr int _numDisplayItems = 10;
  static constexpr int _numDisplaySlots = 4;
  static constexpr int _numPinnedItems = 1;
  static constexpr double _ItemPaddingY = 2;
  static constexpr double kRowHeight = 32;
  static constexpr double kRowStep = kRowHeight + _ItemPaddingY;
  static constexpr double _Width = 380;
  static constexpr bool _seperatePriorities = true;
  static constexpr double kSlideSeconds = 0.5;
  static constexpr double kPinnedWidth = 348, kPinnedHeight = 32;
  static constexpr double kPinnedOffsetX = 16, kPinnedOffsetY = 5;
  static constexpr double kScrollX = _Width - 16 - 16, kScrollTop = 30;

  // One of the two sizes.
  struct Props {
    double y, screenHeight, maskHeight, scrollerY, footerY;
    bool shown;
  };
  static constexpr Props _openProps{-178, 240, 136, -148, -12, true};
  static constexpr Props _closeProps{0, 114, 105, 30, 27, false};

  // The panel in its saved size.
  static std::shared_ptr<UI_MISSIONMENU> create();
  ~UI_MISSIONMENU() override;

  void Update();
  void Resize() override;
  void Skin();
  void CheckMissionsStatus();
  void RebuildContainer();
  void Clear();
  int AddItem(const std::string& missionID, bool pinned = false);
  void RefreshMissions(bool disabled = false);
  // The toggle's mouse-down.
  void Toggle(Event* event = nullptr);
  // A view whose lower ground the player must reach minimises the list; unfolding gives back
  // the player's own choice, which the fold never stores. The toggle opens it again.
  void foldForView(bool folded);
  bool foldedForView() const { return viewFolded_; }

  // The sliding frame; its y plus the panel's is the panel's top edge (none before the art).
  std::shared_ptr<Sprite> frame;
  std::shared_ptr<clips::LibraryClip> footer, mcToggle;
  int _counter = 0, _prioritycounter = 0;
  std::set<std::string> _CompletedMissions, _CollectedMissions;
  std::vector<std::shared_ptr<MISSIONS_ITEM>> _ActiveMissions;
  std::shared_ptr<Sprite> _Container, _Missions, _PriorityContainer, _Priority;
  std::shared_ptr<Shape> _PriorityMask;
  std::shared_ptr<ScrollSet> _ScrollBar;
  bool _open = true, _enabled = false, _animating = false, _disableMissions = false;
  int _skinTag = 1;

  // The open and completed quests as the list orders them (table positions).
  struct Sets {
    std::vector<std::size_t> completed, open, priority;
  };
  static Sets sortedSets();

 private:
  void construct();
  void slide(bool toOpen);
  void playSlideSound(bool fromOpen);
  void slideEnded();
  static void listMoved();
  void showToggle();
  void placePinned();
  double maskHeightAfterRebuild(bool hasPriority) const;
  bool built() const { return frameArt_ != nullptr; }
  std::shared_ptr<clips::LibraryClip> frameArt_;
  bool bannerUp_ = false;  // a raid's banner stood at the last check
  const void* rowsTable_ = nullptr;  // the quest table the rows were made from
  bool viewFolded_ = false;
  fx::TweenScope tweens_;
};

}  // namespace qf
