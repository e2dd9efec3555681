/*
 * Holds the cells of one hex map and keeps their server records fresh. The constructor takes the
 * terrain and makes cells in time slices, which later calls of UpdateCellCreation continue.
 * LoadInitialCellData sends two requests in turn and keeps the replies until ParseInitialCellData
 * applies them, while LoadBookmarkedCells and UpdateCellLoading share a single request slot.
 * ParseCellData turns replies into cell data and sets when a cell may be asked for again. A
 * counter raised at each opening and clearing makes late replies drop out.
 */
#include "maproom3/data/MapRoom3Data.hpp"

#include <algorithm>
#include <cmath>

#include "maproom3/MapRoom3.hpp"
#include "maproom3/data/MapRoom3HeaderReader.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/LOGGER.hpp"
#include "shell/LOGIN.hpp"
#include "shell/URLLoaderApi.hpp"
#include "shell/enums/EnumYardType.hpp"

namespace qf {

namespace {

using Json = value::Json;

std::int64_t now() { return GLOBAL::clock().nowMs(); }

// A whole number that fits a column or row; anything else is not a position.
bool wholePosition(const Json& record, const char* key, int& out) {
  auto it = record.find(key);
  if (it == record.end() || !it->is_number()) return false;
  const double d = it->get<double>();
  // NaN fails the first test, as it differs from itself, and the bounds keep the cast to int
  // defined. They are not the map's own bounds.
  if (d != std::trunc(d) || d < -1e6 || d > 1e6) return false;
  out = static_cast<int>(d);
  return true;
}

// A reply the store can apply: no error and a list of records.
bool usableCellReply(const Json& reply) {
  if (!reply.is_object()) return false;
  auto error = reply.find("error");
  // An error field passes only as the number 0; a null or the text "0" makes the reply unusable.
  if (error != reply.end() && !(error->is_number() && error->get<double>() == 0)) return false;
  auto records = reply.find("celldata");
  return records != reply.end() && records->is_array();
}

}  // namespace

MapRoom3Terrain MapRoom3Terrain::Default() {
  MapRoom3Terrain t;
  t.width = MapRoom3Data::DEFAULT_WIDTH;
  t.height = MapRoom3Data::DEFAULT_HEIGHT;
  const std::size_t n = static_cast<std::size_t>(t.width) * t.height;
  t.heights.assign(n, 0);
  t.types.assign(n, static_cast<std::int16_t>(EnumYardType::EMPTY));
  return t;
}

MapRoom3Terrain MapRoom3Terrain::FromHeader(const Json& header) {
  MapRoom3TerrainBuilder builder;
  const auto number = [](const Json& v, double& out) {
    if (v.is_null()) return false;
    out = value::toNumber(v);
    return true;
  };
  if (header.is_object()) {
    const auto side = [&header](const char* key) {
      auto it = header.find(key);
      // A side that is missing or not a number is passed on as 0.
      return it != header.end() && it->is_number() ? it->get<double>() : 0.0;
    };
    builder.width(side("width"));
    builder.height(side("height"));
    auto data = header.find("data");
    if (data != header.end() && data->is_array()) {
      builder.dataIsList();
      for (const Json& record : *data) {
        double h = 0, t = 0;
        const bool object = record.is_object();
        const bool hasH = object && record.contains("h") && number(record["h"], h);
        const bool hasT = object && record.contains("t") && number(record["t"], t);
        // A null pointer tells the builder that the value is absent, which a plain 0 could not.
        builder.record(hasH ? &h : nullptr, hasT ? &t : nullptr);
      }
    }
  }
  return builder.finish(nullptr);
}

MapRoom3Data::MapRoom3Data(const Json& serverData) : MapRoom3Data(MapRoom3Terrain::FromHeader(serverData)) {}

MapRoom3Data::MapRoom3Data(MapRoom3Terrain terrain) {
  const std::size_t n = static_cast<std::size_t>(terrain.width) * static_cast<std::size_t>(terrain.height);
  const bool usable = terrain.width >= 1 && terrain.height >= 1 && terrain.width <= MAX_SIDE &&
                      terrain.height <= MAX_SIDE && terrain.heights.size() == n && terrain.types.size() == n;
  // The whole terrain is replaced, not only the bad part, so the sides and both lists agree in
  // size and createCell can index them without a test.
  if (!usable) terrain = MapRoom3Terrain::Default();
  m_Width = terrain.width;
  m_Height = terrain.height;
  m_BorderCell = std::make_unique<MapRoom3Cell>(0, 0, 100, static_cast<int>(EnumYardType::BORDER));
  // Cell ids are slot + 1 and start at 1, so the table has one entry more than the map has cells
  // and entry 0 is not used.
  m_ExpiryTimeByCellId.assign(static_cast<std::size_t>(m_Width) * m_Height + 1, NO_EXPIRY);
  m_CreatingMapData = std::make_unique<MapRoom3Terrain>(std::move(terrain));
  // The first slice is made here, so a small map may be complete when the constructor returns.
  UpdateCellCreation();
}

// The body runs before the members are destroyed, so the cells still exist while their relations
// are cleared.
MapRoom3Data::~MapRoom3Data() { MapRoom3Cell::ClearAllRelations(); }

std::string MapRoom3Data::GetCellsRequestURL() { return MapRoomManager::instance().mapRoom3URL + "getcells"; }
std::string MapRoom3Data::InitWorldMapRequestURL() { return MapRoomManager::instance().mapRoom3URL + "initworldmap"; }

// The owned cells stay in the order in which replies named them, so this is the earliest one still
// held; null if there is none.
MapRoom3Cell* MapRoom3Data::homeCell() const {
  return m_PlayerOwnedCells.empty() ? nullptr : static_cast<MapRoom3Cell*>(m_PlayerOwnedCells.front());
}

void MapRoom3Data::createCell(int x, int y) {
  const std::size_t i = slot(x, y);
  m_MapRoom3Cells.emplace_back(x, y, m_CreatingMapData->heights[i], m_CreatingMapData->types[i]);
}

void MapRoom3Data::UpdateCellCreation() {
  if (m_InitialRetry && now() >= m_InitialRetryAt) {
    // The member is emptied before the call, so that a failure reported during the call can set a
    // new retry without losing it.
    auto resend = m_InitialRetry;
    m_InitialRetry = nullptr;
    (this->*resend)();
  }
  // The terrain doubles as the sign that cells are still to be made; it is dropped after the last
  // one.
  if (!m_CreatingMapData) return;
  const std::int64_t started = now();
  // Columns outer, rows inner; the next slice resumes after the cell made last.
  while (m_CellCreationIndexX < m_Width) {
    createCell(m_CellCreationIndexX, m_CellCreationIndexY);
    if (++m_CellCreationIndexY == m_Height) {
      m_CellCreationIndexY = 0;
      ++m_CellCreationIndexX;
    }
    // Tested after a cell is made, so each slice makes at least one and the work always moves on.
    if (now() - started > CELL_CREATION_LOOP_TIMEOUT) break;
  }
  if (m_CellCreationIndexX >= m_Width) m_CreatingMapData.reset();
}

// Three results: the shared border cell off the map, null for a place whose cell is not made yet,
// or the cell. Cells are found by the order they were made in: with a height of 10, cell (2,3) is
// number 23, counted from 0.
MapRoom3Cell* MapRoom3Data::GetMapRoom3Cell(int x, int y) const {
  if (!onMap(x, y)) return m_BorderCell.get();
  const std::size_t at = madeAt(x, y);
  return at < m_MapRoom3Cells.size() ? const_cast<MapRoom3Cell*>(&m_MapRoom3Cells[at]) : nullptr;
}

std::optional<std::int64_t> MapRoom3Data::expiryOf(int x, int y) const {
  if (!onMap(x, y)) return std::nullopt;
  const std::int64_t e = m_ExpiryTimeByCellId[slot(x, y) + 1];
  return e == NO_EXPIRY ? std::nullopt : std::optional<std::int64_t>(e);
}

// The handle points at the cell but shares ownership of the whole map data, so the cell cannot go
// away under its holder. The lookup must give back the same address, which turns away the border
// cell and cells of another map.
std::shared_ptr<IMapRoomCell> MapRoom3Data::shared(MapRoom3Cell* cell) {
  if (!cell || cell == m_BorderCell.get() || GetMapRoom3Cell(cell->cellX(), cell->cellY()) != cell) return nullptr;
  return std::shared_ptr<IMapRoomCell>(shared_from_this(), cell);
}

// A request sent at count 4 is ignored once a new opening has made it 5. The weak pointer covers
// the map data being gone: the guard then gives false, and the callbacks return before they touch
// a member.
std::function<bool()> MapRoom3Data::openingGuard() const {
  const std::weak_ptr<std::uint64_t> opening = m_Opening;
  const std::uint64_t asked = *m_Opening;
  return [opening, asked] {
    const auto o = opening.lock();
    return o && *o == asked;
  };
}

void MapRoom3Data::LoadInitialCellData(std::optional<Position> centre) {
  if (areAllCellsCreated()) {
    for (auto& cell : m_MapRoom3Cells) cell.ClearData();
    m_PlayerOwnedCells.clear();
  }
  // Raised before the new request is posted, so the replies of the earlier opening are stale and
  // the new one's guard takes the new count.
  ++*m_Opening;
  m_PendingCellDataRequest = nullptr;
  m_InitialPlayerCellData = m_InitialCellData = nullptr;
  m_InitialCentrePoint = centre;
  m_InitialFailures = 0;
  m_InitialLoadingFailed = false;
  m_InitialRetry = nullptr;
  postInitWorldMap();
}

// Both initial requests share this count, which goes back to 0 only with a new opening. The retry
// has no timer of its own: UpdateCellCreation sends it once its time has come.
void MapRoom3Data::initialRequestFailed(void (MapRoom3Data::*resend)()) {
  if (++m_InitialFailures >= INITIAL_TRIES) {
    LOGGER::Log("err", "MapRoom3Data: the map's initial cells could not be loaded");
    m_InitialLoadingFailed = true;
    return;
  }
  m_InitialRetry = resend;
  m_InitialRetryAt = now() + INITIAL_RETRY_MS;
}

void MapRoom3Data::postInitWorldMap() {
  auto current = openingGuard();
  URLLoaderApi().load(
      InitWorldMapRequestURL(), {},
      [this, current](const Json& reply) {
        if (!current()) return;
        if (!usableCellReply(reply)) return initialRequestFailed(&MapRoom3Data::postInitWorldMap);
        m_InitialPlayerCellData = reply;
        // A centre given by the caller is kept; otherwise the first record of the player's cells
        // sets it.
        if (!m_InitialCentrePoint) {
          const Json& records = reply["celldata"];
          Position home{m_Width / 2, m_Height / 2};  // a player without cells looks at the middle
          if (!records.empty() && records[0].is_object()) {
            int x = 0, y = 0;
            if (wholePosition(records[0], "x", x) && wholePosition(records[0], "y", y)) home = {x, y};
          }
          m_InitialCentrePoint = home;
        }
        postInitialCells();
      },
      [this, current](const std::string& failure) {
        if (!current()) return;
        LOGGER::Log("err", "MapRoom3Data initworldmap failed: " + failure);
        initialRequestFailed(&MapRoom3Data::postInitWorldMap);
      });
}

void MapRoom3Data::postInitialCells() {
  const auto [cx, cy] = *m_InitialCentrePoint;
  Json ids = Json::array();
  // The window is cut at the map's edges. With a buffer of 5 and a centre column of 2, the columns
  // run from 0 to 7.
  for (int x = std::max(0, cx - CELL_LOAD_BUFFER_X); x < std::min(m_Width, cx + CELL_LOAD_BUFFER_X + 1); ++x)
    for (int y = std::max(0, cy - CELL_LOAD_BUFFER_Y); y < std::min(m_Height, cy + CELL_LOAD_BUFFER_Y + 1); ++y)
      ids.push_back(static_cast<std::int64_t>(slot(x, y)) + 1);
  auto current = openingGuard();
  URLLoaderApi().load(
      GetCellsRequestURL(), {{"cellids", ids.dump()}},
      [this, current](const Json& reply) {
        if (!current()) return;
        if (!usableCellReply(reply)) return initialRequestFailed(&MapRoom3Data::postInitialCells);
        // Kept, not applied: ParseCellData passes over cells that are not made yet, so applying
        // the reply too early would lose records.
        m_InitialCellData = reply;
      },
      [this, current](const std::string& failure) {
        if (!current()) return;
        LOGGER::Log("err", "MapRoom3Data initial getcells failed: " + failure);
        initialRequestFailed(&MapRoom3Data::postInitialCells);
      });
}

// The player's own cells go first, so that they lead the owned list that homeCell reads.
void MapRoom3Data::ParseInitialCellData() {
  if (!m_InitialPlayerCellData.is_null()) ParseCellData(m_InitialPlayerCellData);
  if (!m_InitialCellData.is_null()) ParseCellData(m_InitialCellData);
}

// Forgets requests, expiry times and alliances, but leaves the cells and the list of owned cells.
// With the times gone, each cell counts as never asked for.
void MapRoom3Data::Clear() {
  ++*m_Opening;
  m_PendingCellDataRequest = nullptr;
  m_InitialPlayerCellData = m_InitialCellData = nullptr;
  m_InitialCentrePoint.reset();
  m_InitialRetry = nullptr;
  m_ExpiryTimeByCellId.assign(static_cast<std::size_t>(m_Width) * m_Height + 1, NO_EXPIRY);
  m_AllianceDataById = AllianceTable();
}

// Adds the cell's id if it was never asked for or its time is up, and marks it as requested. With
// an expiry of 5000 it says no at 4999 and yes at 5000. The mark also keeps an id from entering
// one list twice.
bool MapRoom3Data::want(int x, int y, std::int64_t at, Json& ids) {
  const std::size_t id = slot(x, y) + 1;
  std::int64_t& expiry = m_ExpiryTimeByCellId[id];
  if (expiry != NO_EXPIRY && (expiry == REQUESTED || at < expiry)) return false;
  expiry = REQUESTED;
  ids.push_back(static_cast<std::int64_t>(id));
  return true;
}

void MapRoom3Data::forgetRequested(const Json& ids) {
  for (const Json& id : ids) {
    const auto i = id.get<std::size_t>();
    // Only cells still marked as requested are given back; one that got an expiry time from
    // another reply in the meantime keeps it.
    if (i < m_ExpiryTimeByCellId.size() && m_ExpiryTimeByCellId[i] == REQUESTED) m_ExpiryTimeByCellId[i] = NO_EXPIRY;
  }
}

void MapRoom3Data::postCellRequest(Json ids) {
  // A value here means that a request is out, and both loading methods return early on it.
  m_PendingCellDataRequest = std::move(ids);
  auto current = openingGuard();
  // A failed request gives its cells back, so the next step asks for them again.
  URLLoaderApi().load(
      GetCellsRequestURL(), {{"cellids", m_PendingCellDataRequest.dump()}},
      [this, current](const Json& reply) {
        if (!current() || m_PendingCellDataRequest.is_null()) return;
        // The slot is freed before the reply is used, so the next request may go out whatever the
        // reply holds.
        const Json asked = std::exchange(m_PendingCellDataRequest, nullptr);
        if (!usableCellReply(reply)) {
          LOGGER::Log("err", "MapRoom3Data getcells refused");
          return forgetRequested(asked);
        }
        ParseCellData(reply);
      },
      [this, current](const std::string& failure) {
        if (!current() || m_PendingCellDataRequest.is_null()) return;
        LOGGER::Log("err", "MapRoom3Data getcells failed: " + failure);
        forgetRequested(std::exchange(m_PendingCellDataRequest, nullptr));
      });
}

void MapRoom3Data::LoadBookmarkedCells(const std::vector<Position>& bookmarks) {
  if (!m_PendingCellDataRequest.is_null()) return;
  const std::int64_t at = now();
  Json ids = Json::array();
  for (const auto& [x, y] : bookmarks) {
    if (!onMap(x, y)) continue;
    // The result is not needed, since the limit is tested on the list itself.
    want(x, y, at, ids);
    if (ids.size() >= MAX_CELLS_TO_REQUEST) break;
  }
  if (!ids.empty()) postCellRequest(std::move(ids));
}

void MapRoom3Data::UpdateCellLoading(Position centre) {
  if (!m_PendingCellDataRequest.is_null()) return;
  const std::int64_t at = now();
  Json ids = Json::array();
  // A square spiral outwards from the centre: right, down, left, up, each side one longer.
  int dx = 0, dy = 0, sx = 0, sy = -1;
  for (int i = 0; i < SPIRAL_POSITIONS; ++i) {
    const int x = centre.first + dx, y = centre.second + dy;
    // The order matters: want adds the id, and only then is the limit tested. Places off the map
    // add nothing but still use up a step of the spiral.
    if (onMap(x, y) && want(x, y, at, ids) && ids.size() >= MAX_CELLS_TO_REQUEST) break;
    // Turns at the corners by swapping the step's parts and changing a sign. From (0,0) the path
    // goes (1,0), (1,1), (0,1), (-1,1), (-1,0), (-1,-1), (0,-1), (1,-1), (2,-1) and then down
    // again. Cells near the centre are thus asked for first when the limit cuts the list.
    if (dx == dy || (dx < 0 && dx == -dy) || (dx > 0 && dx == 1 - dy)) sx = -std::exchange(sy, sx);
    dx += sx;
    dy += sy;
  }
  if (!ids.empty()) postCellRequest(std::move(ids));
}

// Applies one reply, records first and then alliances. A bad record is passed over without
// stopping the rest.
void MapRoom3Data::ParseCellData(const Json& reply) {
  if (!reply.is_object()) return;
  const bool open = MapRoomManager::instance().isOpen;
  const std::int64_t at = now();
  const Json& records = reply.value("celldata", Json::array());
  if (records.is_array()) {
    for (const Json& record : records) {
      int x = 0, y = 0;
      if (!record.is_object() || !wholePosition(record, "x", x) || !wholePosition(record, "y", y) || !onMap(x, y)) {
        LOGGER::Log("err", "MapRoom3Data: a cell record without a position on the map was skipped");
        continue;
      }
      MapRoom3Cell* cell = GetMapRoom3Cell(x, y);
      if (!cell) continue;  // not made yet; asked for again once it is
      // Must come first: the owner, the cell type and the attack range used below are read from
      // the cell, not from the record.
      cell->Setup(record);
      std::int64_t& expiry = m_ExpiryTimeByCellId[slot(x, y) + 1];
      expiry = at + DEFAULT_EXPIRY_MS;
      const auto owned = std::find(m_PlayerOwnedCells.begin(), m_PlayerOwnedCells.end(), cell);
      // A user id of 0 means no owner, so it does not match even if the player's id is 0 too.
      if (cell->userID() != 0 && cell->userID() == LOGIN::_playerID()) {
        expiry = at + OWN_CELL_EXPIRY_MS;
        if (open) addAttackRelations(cell);
        if (owned == m_PlayerOwnedCells.end()) m_PlayerOwnedCells.push_back(cell);
      } else if (owned != m_PlayerOwnedCells.end()) {
        // A cell the player held that the server now gives someone else (taken over).
        m_PlayerOwnedCells.erase(owned);
      }
      if (open && cell->cellType() == EnumYardType::STRONGHOLD) addStrongholdRelations(cell);
    }
  }
  const Json& alliances = reply.value("alliancedata", Json::array());
  if (alliances.is_array())
    for (const Json& record : alliances) {
      if (!record.is_object()) continue;
      const std::int32_t id = value::toInt32(record.value("alliance_id", Json(-1)));
      auto it = m_AllianceDataById.find(id);
      // A known alliance is changed in place, so whoever shares the object sees the new name and
      // emblem.
      if (it != m_AllianceDataById.end())
        it->second->Map(record);
      else
        m_AllianceDataById.emplace(id, std::make_shared<MapRoom3AllianceData>(record));
    }
  // One refresh after all records, so the window is not redrawn for each cell.
  if (open) MapRoom3::RefreshWindow();
}

// Links both ways: the own cell gets the cells it can reach, and each of those gets the own cell.
// GetHexCellsInRange includes the own cell itself.
void MapRoom3Data::addAttackRelations(MapRoom3Cell* own) {
  const std::vector<MapRoom3Cell*> cells = GetHexCellsInRange(*own, static_cast<int>(own->attackRange()));
  own->AddCellsInAttackRange(cells);
  for (MapRoom3Cell* cell : cells) cell->AddInAttackRangeOf(own);
}

// One way only: the cells in range learn of the stronghold, which gets no list of them.
void MapRoom3Data::addStrongholdRelations(MapRoom3Cell* stronghold) {
  for (MapRoom3Cell* cell : GetHexCellsInRange(*stronghold, static_cast<int>(stronghold->attackRange())))
    cell->AddInRangeOfStronghold(stronghold);
}

// Gives the cells row by row, the centre included, so a range of 0 gives the cell alone. A
// negative range or the border cell gives nothing, and cells not made yet are left out.
std::vector<MapRoom3Cell*> MapRoom3Data::GetHexCellsInRange(const MapRoom3Cell& cell, int range) const {
  std::vector<MapRoom3Cell*> out;
  if (range < 0 || cell.isBorder()) return out;
  const int cx = cell.cellX(), cy = cell.cellY();
  // Compared with 0 and not 1, because -1 % 2 is -1 and rows above the map are walked too.
  auto odd = [](int row) { return row % 2 != 0; };
  // The top row's span; it widens by one each row down to the centre row, then narrows, on
  // the side the rows' half-cell offset calls for.
  int x0 = odd(cy) ? cx - range / 2 : cx - (range + 1) / 2;
  int x1 = x0 + range;
  for (int y = cy - range; y <= cy + range; ++y) {
    // Rows off the map add no cells, but the loop still walks them so that the span is right at
    // the first row on the map.
    if (y >= 0 && y < m_Height)
      for (int x = std::max(0, x0); x <= std::min(m_Width - 1, x1); ++x)
        if (MapRoom3Cell* c = GetMapRoom3Cell(x, y)) out.push_back(c);
    // For cell (5,4) and range 1 the span is 4 to 5 in row 3, 4 to 6 in row 4 and 4 to 5 in row 5:
    // seven cells. Odd rows lie half a cell to the right, hence the side that moves depends on the
    // row being left.
    if (y < cy)
      odd(y) ? ++x1 : --x0;
    else
      odd(y) ? ++x0 : --x1;
  }
  return out;
}

}  // namespace qf
