#pragma once
// The housing window of the first- and second-generation maps: every kind the yard can
// house, three to a line, with how many live in housing and the room they take; with a
// juicer in the yard the player picks monsters here and sends them to be juiced. Once the
// descent is passed the main yard's window also offers the ascension of realm monsters.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/clips/library_clip.hpp"
#include "platform/display/event.hpp"
#include "platform/text/text_field.hpp"
#include "ui/Button.hpp"
#include "ui/ScrollSet.hpp"
#include "ui/frame.hpp"

namespace qf {

struct CreatureRow;
class BFOUNDATION;

// What housing asks of either of its windows.
class HousingWindow {
 public:
  virtual ~HousingWindow() = default;
  // The once-a-second refresh, and the one after every change.
  virtual void Update() = 0;
};

// Shared by both housing windows.
namespace housing_window {
// The goo one monster of the kind is worth at the juicer: ceil(cResource x the juicer's
// share), the share of the yard's juicer level (0.6 without one).
double juiceValue(const std::string& id);
// The juicer's refusal key ("" when it takes monsters): upgrading, then at half health or below.
std::string juicerRefusal();
// "used / capacity (p%)" in bold, and the bar's fill; a capacity of 0 shows 0%.
std::string storageLine(double used, double capacity);
double storageShare(double used, double capacity);
// A kind's picture into a row's icon, smoothed, once it arrives (a row gone by then is left).
void loadIcon(const std::shared_ptr<clips::LibraryClip>& row, const std::string& picture);
// Room one monster of the kind takes at the player's academy level.
double roomOf(const std::string& id);
// Housed monsters of the kind in the current realm's roster; bunkered ones are not housed.
int housedOf(const std::string& id);
}  // namespace housing_window

class HousingPopupMonster : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "HousingPopupMonster_CLIP";
  std::shared_ptr<TextField> tName() const { return child<TextField>("tName"); }
  std::shared_ptr<TextField> tInfo() const { return child<TextField>("tInfo"); }
  clips::LibraryClipPtr mcIcon() const { return child<clips::LibraryClip>("mcIcon"); }
};

class HOUSINGPOPUP : public clips::LibraryClip, public FramedWindow, public HousingWindow {
 public:
  static constexpr const char* kArt = "HOUSINGPOPUP_CLIP";
  static constexpr int kPlainFrame = 1, kJuicerFrame = 2;
  static constexpr int kRowsPerLine = 3;
  static constexpr double kRowWidth = 200, kRowHeight = 76;
  static constexpr double kDimmed = 0.5;
  static constexpr std::uint32_t kSelectedColour = 0xFF0000;
  // Builds the window and runs Update.
  static std::shared_ptr<HOUSINGPOPUP> create();

  void Update() override;
  // The kinds listed, main-yard kinds first (off realm yards) and the realm's once the
  // descent is passed, each part by index; also rebuilds _creatureData.
  std::vector<CreatureRow*> GetHousableCreatures();
  // The click on a kind's row.
  void JuicerAdd(const std::string& id);
  void Juice(Event* event = nullptr);
  void SelectAll(Event* event = nullptr);
  void SelectNone(Event* event = nullptr);
  void Ascend(Event* event = nullptr);
  bool offersHide() const override { return true; }
  void Hide() override;
  void Center();
  void ScaleUp();

  std::shared_ptr<TextField> title_txt() const { return child<TextField>("title_txt"); }
  std::shared_ptr<TextField> capacity_desc_txt() const { return child<TextField>("capacity_desc_txt"); }
  std::shared_ptr<TextField> tStorage() const { return child<TextField>("tStorage"); }
  std::shared_ptr<TextField> ascend_desc_txt() const { return child<TextField>("ascend_desc_txt"); }
  DisplayObjectPtr mcBar() const { return path<DisplayObject>("mcStorage.mcBar"); }
  std::shared_ptr<Button> bAscend() const { return child<Button>("bAscend"); }
  // The juicer frame's parts; none on the plain frame.
  std::shared_ptr<Button> bJuice() const { return findChild<Button>("bJuice"); }
  std::shared_ptr<Button> bAll() const { return findChild<Button>("bAll"); }
  std::shared_ptr<Button> bCancel() const { return findChild<Button>("bCancel"); }
  clips::LibraryClipPtr monsterContainer() const { return child<clips::LibraryClip>("monsterContainer"); }

  std::map<std::string, int> _juiceList;
  std::map<std::string, std::shared_ptr<HousingPopupMonster>> _creatureList;  // "m" + kind id
  std::map<std::string, CreatureRow*> _creatureData;
  std::shared_ptr<ScrollSet> _scroller;
  // What the shown used space is: used less the selected monsters' room.
  double shownUsed() const { return shownUsed_; }
  std::int64_t juiceCount() const { return juiceCount_; }
  double gooTotal() const { return gooTotal_; }

 private:
  void Build();
  std::shared_ptr<HousingPopupMonster> rowOf(const std::string& id) const;
  double shownUsed_ = 0, gooTotal_ = 0;
  std::int64_t juiceCount_ = 0;
};

// The third-generation map's window, in HousingPersistentPopup.hpp.
class HousingPersistentPopup;

}  // namespace qf
