#pragma once
// The realm map's board: fetches the realm's neighbour list, adds the wild tribes the realm
// yard knows, and places one marker per base on the realm's grid (cells of 90 pixels from 30)
// around the player's own yard. The fetch, the merge, the markers' states and the refetch are
// the surface board's; the realm keeps its own grid, limits, tribe slots and request.
#include <cstdint>
#include <memory>

#include "maproom/PlayerLayer.hpp"
#include "platform/display/geometry.hpp"

namespace qf::maproom_ashdeep {

class PlayerLayer : public maproom::PlayerLayer {
 public:
  static constexpr double divisor = 90;   // side of a grid cell
  static constexpr double kOffset = 30;   // of the grid from the board's corner
  static constexpr double kTribeRowsFrom = 130;
  static constexpr int kRadius = 6;
  static constexpr int kJitter = 45;
  static constexpr int kPlayersLimit = 180;
  static constexpr int kTribesToDisplay = 7;
  static constexpr std::int64_t kTribeLevelsBelow = 10;
  static constexpr Point kOwnBaseAt{740, 200};

  // Takes the open map's record; the own marker is made from its yard id and seed.
  static std::shared_ptr<PlayerLayer> create();
  PlayerLayer();

  bool setMapCoords(const MarkerPtr& marker, bool tribe = false) override;

  struct Cell {
    int x = 0, y = 0;
    bool operator==(const Cell&) const = default;
  };
  // The cell of a tribe's slot (base id mod 10).
  static Cell tribeCell(std::int64_t baseid);
  // The pixel of a cell, with the marker's jitter.
  static Point cellPixel(int x, int y, int jitter);
  // Builds the trees of the markers that can draw within the area (board coordinates). The
  // board's markers are made without them, and drawing the board builds what it draws over.
  void buildWithin(const Rect& area);

 protected:
  std::shared_ptr<MapRoomBridge> bridge() const override;
  Form requestForm() const override { return {{"baseid", 0}, {"type", "ashdeep"}}; }
  Json tribeEntries() const override;
  maproom::model::BaseObjectPtr makeRecord(const Json& entry) const override;
  std::shared_ptr<maproom::ServedMarker> makeTribeMarker() const override;
  std::shared_ptr<maproom::ServedMarker> makeNeighbourMarker() const override;
  bool mergeNeighbours(const Json& bases) override;

 private:
  std::shared_ptr<MapRoomBridge> bridge_;
};

}  // namespace qf::maproom_ashdeep
