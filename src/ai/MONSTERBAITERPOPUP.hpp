#pragma once
// The monster baiter's window: fourteen monster rows (C1 to C14) with their step buttons, the
// sides the baiter's level offers, the musk bar and the send. MonsterBaiterItem is one row;
// holding a step button repeats it, slowly and then, past sixty, on every frame.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/clips/library_clip.hpp"
#include "platform/core/value.hpp"
#include "platform/display/event.hpp"
#include "platform/display/geometry.hpp"
#include "platform/text/text_field.hpp"
#include "ui/Button.hpp"
#include "ui/frame.hpp"

namespace qf {

struct CreatureRow;

class MonsterBaiterItem : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "MonsterBaiterItem_CLIP";
  static constexpr int kRepeatFrom = 13;  // the hold's frame of the first repeated step
  static constexpr int kFastPast = 60;    // steps moved from the press after which every frame steps
  static constexpr double kDimmed = 0.3;
  static constexpr std::uint32_t kInfoColour = 16711680;
  static std::shared_ptr<MonsterBaiterItem> create();
  ~MonsterBaiterItem() override;

  void Setup(const std::string& id, int count);
  // The count's line, then the window hears of the change.
  void Update();
  bool Enabled() const { return _enabled; }
  void Enabled(bool on);
  int Count() const { return _count; }
  // A press on a step button; false when it does nothing (disabled, or at 0).
  bool Increase();
  bool Decrease();
  // One displayed frame of a held press.
  void Repeat();
  // The hold is over (released, or the pointer left the buttons' column).
  void StopRepeat();
  bool repeating() const { return _repeat != 0; }

  std::shared_ptr<TextField> tName() const { return child<TextField>("tName"); }
  std::shared_ptr<TextField> tInfo() const { return child<TextField>("tInfo"); }
  clips::LibraryClipPtr mcIcon() const { return child<clips::LibraryClip>("mcIcon"); }
  clips::LibraryClipPtr incr_btn() const { return child<clips::LibraryClip>("incr_btn"); }
  clips::LibraryClipPtr decr_btn() const { return child<clips::LibraryClip>("decr_btn"); }

  std::string _key;
  const CreatureRow* _configObj = nullptr;
  int _count = 0;
  int _cost = 0;
  bool _enabled = false;
  int _initialCount = 0;
  int tick = 0;
  // Told after every change of the count.
  std::function<void()> onChange;
  // Told when a hold ends on a release.
  std::function<void()> onRelease;

 private:
  void Press(int direction);
  bool Step(int direction);
  void Release();
  void Moved();
  bool inButtonColumn() const;
  void DimButtons();
  int _repeat = 0;  // +1 or -1 while a press is held
  ListenerId frameId_, upId_, moveId_;
};

class MONSTERBAITERPOPUP : public clips::LibraryClip, public FramedWindow {
 public:
  static constexpr const char* kArt = "MONSTERBAITERPOPUP_CLIP";
  static constexpr int kRows = 14;
  static constexpr double kBarWidth = 535;
  // The arrows of sides 0 to 7.
  static constexpr std::array<const char*, 8> kArrowNames = {"tl_mc", "tr_mc", "br_mc", "bl_mc",
                                                             "t_mc",  "r_mc",  "b_mc",  "l_mc"};
  static std::shared_ptr<MONSTERBAITERPOPUP> create();

  void setup() override;
  void Setup(const value::Json& queue, int attackDir);
  // Cost, musk bar, rows and send button from the queue and the musk left.
  void Update();
  void Resize();
  // Side 0 to the offered count - 1.
  void ChooseSide(int index);
  void Clear();
  void Send();
  bool offersHide() const override { return true; }
  void Hide() override;

  std::shared_ptr<TextField> title_txt() const { return child<TextField>("title_txt"); }
  std::shared_ptr<TextField> tSize() const { return child<TextField>("tSize"); }
  std::shared_ptr<TextField> tUpgrade() const { return child<TextField>("tUpgrade"); }
  std::shared_ptr<Button> clearBtn() const { return child<Button>("clearBtn"); }
  std::shared_ptr<Button> sendBtn() const { return child<Button>("sendBtn"); }
  DisplayObjectPtr mcBar() const { return path<DisplayObject>("mcStorage.mcBar"); }
  DisplayObjectPtr mcBarB() const { return path<DisplayObject>("mcStorage.mcBarB"); }
  clips::LibraryClipPtr arrow(int index) const {
    return child<clips::LibraryClip>(kArrowNames[static_cast<std::size_t>(index)]);
  }

  std::vector<std::shared_ptr<MonsterBaiterItem>> items;
  std::vector<clips::LibraryClipPtr> _arrows;
  clips::LibraryClipPtr attackArrow;
  int _attackIndex = 0;
  Point _attackPt;

 private:
  // The queue from the fourteen rows.
  void RowsChanged();
};

}  // namespace qf
