#pragma once
// The hatchery window: a grid of the realm's kinds, the production slot and the stack slots,
// the info panel of the kind under the pointer, finish-now and overdrive.
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "buildings/BuildingHandle.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/display/sprite.hpp"
#include "platform/fx/tween.hpp"
#include "platform/text/text_field.hpp"
#include "ui/frame.hpp"

namespace qf {

class BUILDING13;
class Event;
class ScrollSet;

class HATCHERYPOPUP : public Sprite, public FramedWindow {
 public:
  static constexpr const char* kArt = "HATCHERYPOPUP_CLIP";
  static constexpr const char* kTileArt = "HatcheryMonsterIcon_CLIP";
  static constexpr double kTileWidth = 65, kTileHeight = 50;  // MONSTERSLOTSIZE
  static constexpr int kSlots = 5;
  static constexpr std::int64_t kStackLimit = 20;
  using MouseHandler = std::function<void(Event*)>;

  // Builds what does not depend on the hatchery: the title, buttons, grid and info labels.
  static std::shared_ptr<HATCHERYPOPUP> create();
  HATCHERYPOPUP();
  ~HATCHERYPOPUP() override;

  // Binds the window to a hatchery and wires its usable slots.
  void Setup(BFOUNDATION& hatchery);
  // The queue, the status line and the overdrive notice.
  void Update();
  void RenderQueue();
  // Mouse handlers bound to a kind number or a slot.
  MouseHandler QueueAdd(int number);
  MouseHandler QueueRemove(int slot);
  MouseHandler MonsterInfo(int number);
  void MonsterInfoB(int number);
  void MonsterInfoShow();
  void MonsterInfoHide();
  void FinishNow();
  void DoFinish();
  void Speedup();
  void Hide() override;
  bool offersHide() const override { return true; }
  void Center();
  void ScaleUp();

  BUILDING13* hatchery() const;
  const clips::LibraryClipPtr& art() const { return art_; }
  // The grid tiles in grid order, each named by its kind code.
  const std::vector<clips::LibraryClipPtr>& monsterSlots() const { return _monsterSlots; }
  // The frames the two buttons show (1 or 2).
  int finishFrame() const { return finishFrame_; }
  int speedupFrame() const { return speedupFrame_; }
  // The bar widths the info panel eases to: speed, health, damage, time, cost, housing.
  const std::array<double, 6>& barTargets() const { return barTargets_; }

 private:
  void build();
  void buildGrid();
  std::string kindCode(int number) const;
  std::shared_ptr<HATCHERYPOPUP> self();
  void add(int number);
  void remove(int slot);
  void pay(const std::string& id);
  std::string statusLine(bool& warning) const;

  clips::LibraryClipPtr art_;
  BuildingHandle _hatchery;
  std::vector<clips::LibraryClipPtr> _monsterSlots;
  std::shared_ptr<ScrollSet> scroll_;
  int finishFrame_ = 1, speedupFrame_ = 1;
  bool infoShown_ = false;
  std::array<double, 6> barTargets_{};
  fx::TweenScope tweens_;
};

// The building menu's button of a hatchery or the control centre: "btn_openhcc" while a
// control centre stands (or on the centre itself), else "btn_viewhatchery" ("btn_viewincubator"
// on Ashdeep yards); its press opens that window.
std::string hatcheryMenuButton(const BFOUNDATION& building);
void pressHatcheryMenuButton(BFOUNDATION& building);

}  // namespace qf
