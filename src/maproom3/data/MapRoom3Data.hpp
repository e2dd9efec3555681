#pragma once
// The hex map's cells: one per position, made from the map's terrain in short slices, the
// border cell for every position outside the map, the player's own cells (home cell first),
// the alliance records and the range relations that cell replies bring. It also keeps the
// cells around the view supplied: the two requests of an opening, then once a second the
// never-fetched or stale cells near the view, one request at a time. Cells live as long as the
// store; a cell handed out as the visited cell shares the store's ownership, so it never dangles.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "maproom3/MapRoom3Cell.hpp"
#include "maproom3/data/MapRoom3CellData.hpp"
#include "platform/core/value.hpp"

namespace qf {

// The terrain of the map, already read from its header: altitude and type per position, at
// index y * width + x.
struct MapRoom3Terrain {
  int width = 0, height = 0;
  std::vector<std::int16_t> heights, types;

  // From a decoded header {width, height, data: [{h, t}]}; anything unusable gives the
  // default map (every record altitude 0 and type empty).
  static MapRoom3Terrain FromHeader(const value::Json& header);
  static MapRoom3Terrain Default();
};

class MapRoom3Data : public std::enable_shared_from_this<MapRoom3Data> {
 public:
  using Json = value::Json;
  using AllianceTable = std::map<std::int32_t, std::shared_ptr<MapRoom3AllianceData>>;
  using Position = std::pair<int, int>;

  static constexpr int DEFAULT_WIDTH = 500, DEFAULT_HEIGHT = 500;
  static constexpr int MAX_SIDE = 512;  // columns and rows are held in 9 bits
  static constexpr int CELL_LOAD_BUFFER_X = 30, CELL_LOAD_BUFFER_Y = 30;
  static constexpr std::size_t MAX_CELLS_TO_REQUEST = 500;
  static constexpr std::int64_t DEFAULT_EXPIRY_MS = 120000, OWN_CELL_EXPIRY_MS = 30000;
  static constexpr std::int64_t CELL_CREATION_LOOP_TIMEOUT = 25;
  static constexpr int SPIRAL_POSITIONS = 3600;
  // A failed initial request is sent again after this long, up to this many tries in all.
  static constexpr std::int64_t INITIAL_RETRY_MS = 1000;
  static constexpr int INITIAL_TRIES = 3;

  explicit MapRoom3Data(const Json& serverData = nullptr);
  explicit MapRoom3Data(MapRoom3Terrain terrain);
  ~MapRoom3Data();
  MapRoom3Data(const MapRoom3Data&) = delete;
  MapRoom3Data& operator=(const MapRoom3Data&) = delete;

  static std::string GetCellsRequestURL();
  static std::string InitWorldMapRequestURL();

  int mapWidth() const { return m_Width; }
  int mapHeight() const { return m_Height; }
  const std::vector<IMapRoomCell*>& playerOwnedCells() const { return m_PlayerOwnedCells; }
  MapRoom3Cell* homeCell() const;
  const AllianceTable& allianceDataById() const { return m_AllianceDataById; }

  bool areAllCellsCreated() const { return !m_CreatingMapData; }
  bool isInitialCellDataLoaded() const { return !m_InitialPlayerCellData.is_null() && !m_InitialCellData.is_null(); }
  // The opening's initial requests failed for good; the map stops waiting on them.
  bool hasInitialLoadingFailed() const { return m_InitialLoadingFailed; }
  // A failed initial request waits to be sent again.
  bool isInitialRetryWaiting() const { return m_InitialRetry != nullptr; }
  // The loading request now outstanding (its cell ids), or none.
  const Json& pendingCellDataRequest() const { return m_PendingCellDataRequest; }

  // One frame's work: a creation slice while cells are missing, and a failed initial request
  // sent again once it is due.
  void UpdateCellCreation();
  // Starts an opening: the player's cells, then the square around the centre (none: the home).
  void LoadInitialCellData(std::optional<Position> centre = std::nullopt);
  // Applies the opening's replies, the player's cells first so the home cell leads the list.
  void ParseInitialCellData();
  // Forgets the opening: requests, replies, expiry and alliances. Cells keep their data.
  void Clear();
  // Asks for the cells of bookmarked positions that are missing or stale.
  void LoadBookmarkedCells(const std::vector<Position>& bookmarks);
  // One loading step around a centre: the missing or stale cells by a spiral, 500 at most.
  void UpdateCellLoading(Position centre);

  // The cell at a position; the border cell outside the map; none while it is not made yet.
  MapRoom3Cell* GetMapRoom3Cell(int x, int y) const;
  // Applies a cell reply ({celldata, alliancedata}).
  void ParseCellData(const Json& reply);
  // Every cell within a hex distance, row by row and left to right; never the border cell.
  std::vector<MapRoom3Cell*> GetHexCellsInRange(const MapRoom3Cell& cell, int range) const;
  // The cell shared with the store's ownership; none when the cell is not this store's.
  std::shared_ptr<IMapRoomCell> shared(MapRoom3Cell* cell);

  // When a cell's data grows old (program clock, ms): -1 while asked for, none if never fetched.
  std::optional<std::int64_t> expiryOf(int x, int y) const;

 private:
  static constexpr std::int64_t NO_EXPIRY = INT64_MIN, REQUESTED = -1;

  void createCell(int x, int y);
  void addAttackRelations(MapRoom3Cell* own);
  void addStrongholdRelations(MapRoom3Cell* stronghold);
  std::size_t slot(int x, int y) const { return static_cast<std::size_t>(y) * m_Width + x; }
  std::size_t madeAt(int x, int y) const { return static_cast<std::size_t>(x) * m_Height + y; }
  bool onMap(int x, int y) const { return x >= 0 && y >= 0 && x < m_Width && y < m_Height; }
  // Marks a position asked for when it is missing or stale; false when not wanted.
  bool want(int x, int y, std::int64_t now, Json& ids);
  // True while the opening now under way is the one a request was sent in (and the store lives).
  std::function<bool()> openingGuard() const;
  void postCellRequest(Json ids);
  void forgetRequested(const Json& ids);
  // The two initial requests; each is tried again a second after a failure.
  void postInitWorldMap();
  void postInitialCells();
  void initialRequestFailed(void (MapRoom3Data::*resend)());

  int m_Width = DEFAULT_WIDTH, m_Height = DEFAULT_HEIGHT;
  std::unique_ptr<MapRoom3Cell> m_BorderCell;
  // The cells by value in the order they are made (columns outer), so one costs only its own
  // bytes; a deque never moves what it holds, so pointers to cells stay good.
  std::deque<MapRoom3Cell> m_MapRoom3Cells;
  std::vector<IMapRoomCell*> m_PlayerOwnedCells;
  Json m_PendingCellDataRequest = nullptr;
  std::unique_ptr<MapRoom3Terrain> m_CreatingMapData;
  int m_CellCreationIndexX = 0, m_CellCreationIndexY = 0;
  Json m_InitialPlayerCellData = nullptr, m_InitialCellData = nullptr;
  std::optional<Position> m_InitialCentrePoint;
  AllianceTable m_AllianceDataById;
  // By cell id (index 0 unused).
  std::vector<std::int64_t> m_ExpiryTimeByCellId;

  // Replies carry the opening they were asked in; a reply of an earlier one is dropped.
  std::shared_ptr<std::uint64_t> m_Opening = std::make_shared<std::uint64_t>(0);
  int m_InitialFailures = 0;
  bool m_InitialLoadingFailed = false;
  std::int64_t m_InitialRetryAt = 0;
  void (MapRoom3Data::*m_InitialRetry)() = nullptr;
};

}  // namespace qf
