#pragma once
// The realm map's table view: the surface neighbour list (sort, pages, arrows, rows) over the
// realm's board, with the realm's base actions on every row, the realm's tribe row and the
// bridge record of the map that was open when the list was set up.
#include <memory>
#include <string>

#include "maproom/MapRoomBridge.hpp"
#include "maproom/views/ListView.hpp"
#include "maproom_ashdeep/PlayerLayer.hpp"

namespace qf::maproom_ashdeep {

// The page arrows are the surface list's own.
using ListViewArrow = maproom::ListViewArrow;

// A neighbour's row, acting through the realm's base actions.
class ListViewItem : public maproom::ListViewItem {
 public:
  ListViewItem() = default;

 protected:
  std::shared_ptr<maproom::MarkerHandler> makeHandler() const override;
  bool loadPortrait() override;
  void logError(const std::string& line) const override;
};

// A wild tribe's row on the realm's own art, named through the realm's tribe texts.
class WMListViewItem : public maproom::WMListViewItem {
 public:
  static constexpr const char* kArt = "WMListViewItemAshdeep_CLIP";
  WMListViewItem();
  void Update() override;

 protected:
  std::shared_ptr<maproom::MarkerHandler> makeHandler() const override;
  bool loadPortrait() override;
  void logError(const std::string& line) const override;
};

class ListView : public maproom::ListView {
 public:
  static std::shared_ptr<ListView> create();

  // The board; set before Setup.
  std::shared_ptr<PlayerLayer> players;

  // Listens for the board's completions and takes the open map's bridge record.
  void Setup();
  // Forgets the board and drops the rows.
  void Clear();
  using maproom::ListView::scrollToPage;

  // The record chosen at Setup (none when no map was open).
  const std::shared_ptr<MapRoomBridge>& _BRIDGE() const { return bridge_; }

 protected:
  std::shared_ptr<MapRoomBridge> bridge() const override { return bridge_; }
  std::shared_ptr<maproom::ListViewItem> makeRow(const maproom::model::BaseObjectPtr& record) const override;

 private:
  std::shared_ptr<MapRoomBridge> bridge_;
};

}  // namespace qf::maproom_ashdeep
