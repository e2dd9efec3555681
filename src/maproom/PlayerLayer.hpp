#pragma once
// The model and marker layer of the neighbour map: fetches the neighbour list, adds the loaded
// yard's tribes, makes a record for every neighbour and tribe and a marker for every one that
// finds a place on the board's grid, refetches every 16 to 20 seconds and says when a reply
// has been merged.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "maproom/BoardCells.hpp"
#include "maproom/model/BaseObject.hpp"
#include "platform/core/value.hpp"
#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"

namespace qf {
class URLLoaderApi;
struct MapRoomBridge;
}

namespace qf::maproom {

class BoardMarker;
class PlayerBase;
class ServedMarker;
class MiniMap;

class PlayerLayer : public Sprite {
 public:
  using Json = value::Json;
  using MarkerPtr = std::shared_ptr<BoardMarker>;
  static constexpr const char* kComplete = "complete";
  static constexpr int kPlayersLimit = 180;
  static constexpr int kTribesToDisplay = 3;
  static constexpr double kGridStep = 85;
  static constexpr double kMargin = 130;
  static constexpr int kRings = 10;
  static constexpr int kBoxLow = 3, kBoxHigh = 14;  // a moved marker stays within these cells
  static constexpr std::int64_t kRefetchAfter = 15;
  static constexpr int kMergeJitter = 5;             // 0 to 4 extra seconds

  // The random extra wait after a merge; a test seam.
  static std::function<int()>& jitterSource();

  PlayerLayer(std::int64_t playerBaseID, std::int64_t playerBaseSeed, const std::string& playerPic);
  ~PlayerLayer() override;
  // Places the player's own marker; run once the layer is held by a shared pointer.
  void init();

  void Get();
  void Create(const Json& reply);
  void Tick();
  void Clear();
  virtual bool setMapCoords(const MarkerPtr& marker, bool tribe = false);
  bool baseExistsAt(int x, int y) const { return cells_.occupied(x, y); }
  // The record of a base id, or none.
  model::BaseObjectPtr recordFor(std::int64_t baseid) const;
  // The marker of a base id on the board, or none.
  MarkerPtr markerFor(std::int64_t baseid) const;
  // Where a marker sits on the board, in pixels.
  static Point boardPlace(const BoardMarker& marker);

  std::vector<MarkerPtr> basesForeign, basesWM, basesAll;
  std::vector<model::BaseObjectPtr> baseData;
  std::shared_ptr<PlayerBase> player;
  std::weak_ptr<BoardMarker> lastOpened;
  int _playersLimit = kPlayersLimit;
  int _wmbToDisplay = kTribesToDisplay;
  double mapWidth = 1500;
  double mapHeight = 1500;  // the grid's height, for boards that are not square
  // Tribe markers placed so far; once placed they count for the life of the board.
  int wmBasesUsed = 0;
  // The mini map whose dots follow each reply; set by the map view.
  std::weak_ptr<MiniMap> miniMap;

  std::int64_t lastMerge() const { return lastMerge_; }
  bool fetching() const { return fetching_; }

 protected:
  // A board whose own marker is made by the caller (another map's board).
  explicit PlayerLayer(std::shared_ptr<PlayerBase> own);
  // The record of the open map the board serves.
  virtual std::shared_ptr<MapRoomBridge> bridge() const;
  // The fields of the neighbour list request, in the order they are sent.
  using Form = std::vector<std::pair<std::string, Json>>;
  virtual Form requestForm() const { return {{"baseid", 0}}; }
  // The yard's tribes as list entries, in the order they are placed.
  virtual Json tribeEntries() const;
  virtual model::BaseObjectPtr makeRecord(const Json& entry) const;
  virtual std::shared_ptr<ServedMarker> makeTribeMarker() const;
  virtual std::shared_ptr<ServedMarker> makeNeighbourMarker() const;
  // Merges a reply's players; false when the build ends before the own marker is raised.
  virtual bool mergeNeighbours(const Json& bases);
  // Makes a new neighbour's record and marker, and puts the marker on the board when it finds
  // a place.
  void addNeighbour(std::int64_t id, const Json& entry);
  void listen(const MarkerPtr& marker);
  void addToBoard(const MarkerPtr& marker);
  // The marker of a record once setMapCoords has found it a place; nullptr when there is none.
  MarkerPtr placedMarker(const model::BaseObjectPtr& record, bool tribe);
  void log(const std::string& message) const;

  BoardCells cells_;
  std::unordered_map<std::int64_t, model::BaseObjectPtr> records_;

 private:
  void Fetched(const Json& reply);
  void Failed(const std::string& why);
  void mergeTribes(const Json& entries);
  void stateChanged(const MarkerPtr& marker, Event& e);
  void updateMiniMap();
  int gridSide() const;
  bool findFreeCell(int startX, int startY, int& outX, int& outY);

  std::shared_ptr<qf::URLLoaderApi> loader_;
  bool fetching_ = false;
  std::int64_t lastMerge_ = 0;
  std::unordered_map<std::int64_t, MarkerPtr> markers_;
  struct StateListeners {
    std::weak_ptr<BoardMarker> marker;
    ListenerId over, off, down;
  };
  std::vector<StateListeners> listeners_;
};

}  // namespace qf::maproom
