#pragma once
// The monster bunker's window off the third-generation map. Two tabs fill the bunker: the
// housing tab moves the player's own monsters in for half their hatching cost in putty, the
// store tab buys monsters straight in for Radud. The right list shows what the bunker holds,
// each kind with a button that sends one to the juicer (or, without one, discards it). The
// frame's help button steps through a three-page guide.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "buildings/BuildingHandle.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/display/sprite.hpp"
#include "ui/ScrollSet.hpp"

namespace qf {

class BUILDING22;
struct CreatureRow;

class MONSTERBUNKERPOPUP : public Sprite {
 public:
  static constexpr double kRowHeight = 64;
  static constexpr int kGuidePages = 3;

  // Kind -> Radud price of one monster on the store tab.
  static const std::map<std::string, std::int64_t>& BUYABLE_MONSTERS();
  // The kinds the housing tab may move into a bunker.
  static const std::set<std::string>& BUNKERABLE_MONSTERS();

  // Builds the window for the selected building, on the housing tab.
  void Open();
  // Rebuilds both lists and every total; writes the bunker's used space.
  void Update();
  // A tab button's click: both lists back to their top, then the tab (re)chosen.
  void Switch(const std::string& mode);
  // Chooses the tab ("housing" or "special") with an empty selection.
  void SwitchB(const std::string& mode);
  // Whole-number cost of n monsters of a kind on the current tab (putty or Radud).
  std::int64_t GetCost(const std::string& kind, std::int64_t n) const;
  void SelectAdd(const std::string& kind);
  void SelectRemove(const std::string& kind);
  // Whether one more monster of the kind may be selected on the current tab.
  bool CheckID(const std::string& kind);
  // The ">>" button.
  void Transfer();
  // Moves one monster of the kind from housing into the bunker; true when one moved.
  bool BunkerStore(const std::string& kind);
  // A right-list row's button: one monster of the kind to the juicer, or discarded.
  void BunkerJuiceById(const std::string& kind);
  // The store tab's candidate kinds: not blocked, surface kinds off Ashdeep yards, then
  // realm kinds once the descent is passed, each group by index.
  static std::vector<CreatureRow*> GetBunkerCreatures();
  static bool CanBunkerFromHousing(const std::string& kind);
  static bool CanBunkerFromStoreNormal(const std::string& kind);
  // Brings both scroll bars up to date; scrolls both lists to their top when asked.
  void UpdateScrollers(bool toTop = false);
  // A row's monster picture has arrived: smoothed into its icon, the spinner hidden.
  static void IconLoaded(clips::LibraryClip& row, const std::string& key, const std::shared_ptr<const BitmapData>& picture);
  // The guide: each call shows the next page; after the last the filling page returns.
  void Help();
  void Hide();
  void Center();
  void ScaleUp();

  BUILDING22* _bunker() const;
  std::int64_t _capacity = 0;
  std::string _mode = "housing";
  std::map<std::string, std::int64_t> _selected;
  std::shared_ptr<ScrollSet> _scrollerA, _scrollerB;
  int _guidePage = 0;

  const clips::LibraryClipPtr& art() const { return art_; }
  const std::vector<clips::LibraryClipPtr>& leftRows() const { return rowsA_; }
  const std::vector<clips::LibraryClipPtr>& rightRows() const { return rowsB_; }

 private:
  // Space of the bunker's content, and of the current selection.
  std::int64_t contentSpace() const;
  std::int64_t selectionSpace() const;
  std::int64_t selectionCost() const;
  clips::LibraryClipPtr makeRow(const char* art, const std::string& kind, const std::string& nameKey);
  void fillLeftList();
  void fillRightList();
  void showTotals();
  void transferFromHousing();
  void transferFromStore();
  bool juicerTakes(const std::string& kind) const;

  BuildingHandle bunker_;
  clips::LibraryClipPtr art_;
  std::vector<clips::LibraryClipPtr> rowsA_, rowsB_;
};

}  // namespace qf
