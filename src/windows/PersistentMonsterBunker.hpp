#pragma once
// The third-generation map's bunker window: the owner's housing and the bunker side by side,
// moving healthy monsters between them one at a time (a roster record becomes the bunker's,
// or goes back to housing). On a bunker keeping counts (an outpost's) it shows the counts
// and moves nothing.
#include <cstdint>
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

class PersistentMonsterBunker : public Sprite {
 public:
  static constexpr double kBarWidth = 535;
  static const std::set<std::string>& BUNKERABLE_MONSTERS();

  // Builds the window for the selected building.
  void Open();
  // Rebuilds both lists, the bunker's text and bar, and writes the bunker's used space.
  void Update();
  // Closes the bunker window and marks a save, so the moved records travel with it.
  void Hide();
  // Steps through the three guide pages and back to the transfer page.
  void Help();
  void Center();
  void ScaleUp();
  // The row buttons' actions.
  void Add(const std::string& id);
  void Return(const std::string& id);

  // A row's monster picture has arrived: smoothed into its icon, the spinner hidden.
  static void IconLoaded(clips::LibraryClip& row, const std::string& key, const std::shared_ptr<const BitmapData>& picture);

  BUILDING22* m_bunker() const;
  std::shared_ptr<ScrollSet> _scrollerA, _scrollerB;
  std::int64_t _capacity = 0;
  int _guidePage = 0;
  const clips::LibraryClipPtr& art() const { return art_; }
  // The rows now listed, housing side and bunker side.
  const std::vector<clips::LibraryClipPtr>& housingRows() const { return rowsA_; }
  const std::vector<clips::LibraryClipPtr>& bunkerRows() const { return rowsB_; }

 private:
  std::int64_t storedSpace() const;
  clips::LibraryClipPtr makeRow(const std::string& art, const std::string& id, std::int64_t count, const char* countKey);
  BuildingHandle bunker_;
  clips::LibraryClipPtr art_;
  std::vector<clips::LibraryClipPtr> rowsA_, rowsB_;
};

}  // namespace qf
