#include "maproom3/MapRoom3.hpp"

#include "mailbox/Message.hpp"
#include "maproom3/BookmarksManager.hpp"
#include "maproom3/MapRoom3TileSetManager.hpp"
#include "maproom3/MapRoom3Window.hpp"
#include "maproom3/MapRoom3WindowHUD.hpp"
#include "maproom3/data/MapRoom3HeaderReader.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "ui/UI2.hpp"
#include "yard/BASE.hpp"
#include "yard/MapTakedown.hpp"

namespace qf {

MapRoom3::MapRoom3(std::string headerUrl) : m_HeaderUrl(std::move(headerUrl)) {
  if (m_HeaderUrl.empty()) {
    // No header to wait for: the map still works, on the default terrain.
    LOGGER::Log("err", "MapRoom3: no map header address, the default map is used");
    createStore(MapRoom3Terrain::Default());
    return;
  }
  loadHeader();
}

MapRoom3::~MapRoom3() { m_HeightMapLoader.cancel(); }

MapRoom3* MapRoom3::current() { return dynamic_cast<MapRoom3*>(MapRoomManager::instance().map.get()); }

MapRoom3Window* MapRoom3::mapRoom3Window() {
  const MapRoom3* map = current();
  return map ? map->m_MapRoom3Window.get() : nullptr;
}

MapRoom3WindowHUD* MapRoom3::mapRoom3WindowHUD() {
  const MapRoom3* map = current();
  return map ? map->m_MapRoom3WindowHUD.get() : nullptr;
}

// --- the header ---

void MapRoom3::loadHeader() {
  // A plain GET: no form and no login token. The HTTP client reaches only the configured
  // servers; any other address fails as a security error, which gives the default map.
  net::HttpCallbacks cb;
  cb.onComplete = [this](int status, const std::string& body) {
    if (status < 200 || status > 299) return headerFailed("HTTP status " + std::to_string(status));
    headerArrived(body);
  };
  cb.onIoError = [this](const std::string& why) { headerFailed(why); };
  cb.onSecurityError = [this](const std::string& why) { headerFailed(why); };
  m_HeightMapLoader = GameContext::current().http().send(net::HttpRequest::get(m_HeaderUrl), std::move(cb));
}

void MapRoom3::headerArrived(std::string_view text) {
  std::string fault;
  MapRoom3Terrain terrain = MapRoom3HeaderReader::Read(text, &fault);
  if (!fault.empty()) LOGGER::Log("err", "MapRoom3: the map header is unusable (" + fault + "), the default map is used");
  createStore(std::move(terrain));
}

void MapRoom3::headerFailed(const std::string& why) {
  LOGGER::Log("err", "MapRoom3: the map header could not be loaded (" + why + "), the default map is used");
  createStore(MapRoom3Terrain::Default());
}

void MapRoom3::createStore(MapRoom3Terrain terrain) {
  m_MapRoom3Data = std::make_shared<MapRoom3Data>(std::move(terrain));
  if (m_SetupWaitingForStore) {
    m_SetupWaitingForStore = false;
    m_MapRoom3Data->LoadInitialCellData(m_LastCenterPoint);
  }
}

void MapRoom3::setData(std::shared_ptr<MapRoom3Data> store) {
  m_HeightMapLoader.cancel();
  m_MapRoom3Data = std::move(store);
}

// --- opening and closing ---

void MapRoom3::Setup() {
  if (m_MapRoom3Data)
    m_MapRoom3Data->LoadInitialCellData(m_LastCenterPoint);
  else
    m_SetupWaitingForStore = true;
  FriendPicker::ClearContacts();
}

bool MapRoom3::ReadyToShow() {
  return m_MapRoom3Data && m_MapRoom3Data->areAllCellsCreated() && m_MapRoom3Data->isInitialCellDataLoaded() &&
         MapRoom3TileSetManager::instance().isCurrentTileSetAndBackgroundLoaded();
}

void MapRoom3::endFailedOpening() {
  if (m_Open || !GLOBAL::_showMapWaiting() || !m_MapRoom3Data || !m_MapRoom3Data->hasInitialLoadingFailed()) return;
  GLOBAL::WaitHide();
  GLOBAL::_showMapWaiting() = 0;
  LOGGER::Log("err", "MapRoom3: the map's initial cells could not be loaded, the opening ends");
  GLOBAL::Message(KEYS::Get("mr3_msg_loadfailed"));
}

void MapRoom3::ShowDelayed(bool) {
  if (GLOBAL::mode() == "build") GLOBAL::m_mapRoomFunctional() = true;
  if (m_Open) return;
  if (!m_MapRoom3Data) return;  // only reached when forced before the header arrived
  m_Open = true;
  MapRoomManager::instance().isOpen = true;
  map_takedown::takeDown();
  m_MapRoom3Data->ParseInitialCellData();
  setupBookmarks();
  openWindow();
  UI2::SetupHUD();
  // The map's lower cells, its bottom bars and the cells' cards stay in sight and in reach.
  UI2::foldLowerPanels(true);
  MapRoom3Cell* home = m_MapRoom3Data->homeCell();
  if (!GLOBAL::_currentCell() && home) GLOBAL::_currentCell() = CellRef(m_MapRoom3Data->shared(home));
  if (!m_LastCenterPoint) {
    // A player without cells (the server lost them) looks at the middle of the map.
    m_LastCenterPoint = home ? Position{home->cellX(), home->cellY()}
                             : Position{m_MapRoom3Data->mapWidth() / 2, m_MapRoom3Data->mapHeight() / 2};
  }
  initWindow();
}

void MapRoom3::Hide() {
  m_Open = false;
  MapRoomManager::instance().isOpen = false;
  keepWindowCentre();
  cleanupBookmarks();
  closeWindow();
  if (m_MapRoom3Data) m_MapRoom3Data->Clear();
}

void MapRoom3::Tick() {
  if (m_MapRoom3Data && m_MapRoom3Window) m_MapRoom3Data->UpdateCellLoading(windowLoadingCentre());
}

void MapRoom3::TickFast() {
  if (m_MapRoom3Data && !m_MapRoom3Data->areAllCellsCreated()) {
    m_MapRoom3Data->UpdateCellCreation();
    return;
  }
  // A failed initial request is sent again from the store's frame step.
  if (m_MapRoom3Data && m_MapRoom3Data->isInitialRetryWaiting()) m_MapRoom3Data->UpdateCellCreation();
  endFailedOpening();
  if (m_MapRoom3Window) tickWindow();
}

// The save hands the empty set back to the map as its bookmark data.
void MapRoom3::BookmarksClear() { BookmarksManager::instance().ClearAndSave(); }

// --- bookmarks ---

// The lists filled from the held data, then the custom bookmarks' cells asked for (the bookmark
// views show a row as loading until its cell's record is in).
void MapRoom3::setupBookmarks() { BookmarksManager::instance().OpenMap(m_CurrentBookmarkData, m_MapRoom3Data); }

void MapRoom3::cleanupBookmarks() { BookmarksManager::instance().Cleanup(); }

// --- the window ---

namespace {
MapRoom3::Position cellOf(Point p) { return {value::toInt32(p.x), value::toInt32(p.y)}; }
}  // namespace

void MapRoom3::openWindow() {
  m_MapRoom3Window = std::make_shared<MapRoom3Window>(m_MapRoom3Data);
  m_MapRoom3WindowHUD = MapRoom3WindowHUD::Create();
  if (const auto& ui = GLOBAL::_layerUI()) {
    ui->addChild(m_MapRoom3Window);
    ui->addChild(m_MapRoom3WindowHUD);
  }
}

void MapRoom3::initWindow() {
  m_MapRoom3Window->Init(Point{static_cast<double>(m_LastCenterPoint->first), static_cast<double>(m_LastCenterPoint->second)});
}

void MapRoom3::keepWindowCentre() {
  if (m_MapRoom3Window) m_LastCenterPoint = cellOf(m_MapRoom3Window->centerPoint());
}

void MapRoom3::closeWindow() {
  const auto takeDown = [](auto& shown) {
    if (!shown) return;
    shown->Clear();
    if (DisplayObjectContainer* parent = shown->parent()) parent->removeChild(shown.get());
    shown.reset();
  };
  takeDown(m_MapRoom3WindowHUD);
  takeDown(m_MapRoom3Window);
}

void MapRoom3::tickWindow() { m_MapRoom3Window->TickFast(); }

MapRoom3::Position MapRoom3::windowLoadingCentre() const {
  return cellOf(m_MapRoom3Window->centerPointForLoading());
}

void MapRoom3::ResizeHandler() {
  if (m_MapRoom3Window) m_MapRoom3Window->Resize();
  if (m_MapRoom3WindowHUD) m_MapRoom3WindowHUD->Resize();
}

void MapRoom3::RefreshWindow() {
  if (MapRoom3Window* window = mapRoom3Window()) window->Refresh();
}

// --- cells ---

double MapRoom3::CalculateCellId(int x, int y) const {
  const int width = m_MapRoom3Data ? m_MapRoom3Data->mapWidth() : MapRoom3Data::DEFAULT_WIDTH;
  return static_cast<double>(y) * width + x + 1;
}

std::vector<MapRoom3Cell*> MapRoom3::GetHexCellsInRange(int x, int y, int range) const {
  if (!m_MapRoom3Data || x < 0 || y < 0 || x >= m_MapRoom3Data->mapWidth() || y >= m_MapRoom3Data->mapHeight())
    return {};
  const MapRoom3Cell* cell = m_MapRoom3Data->GetMapRoom3Cell(x, y);
  return cell ? m_MapRoom3Data->GetHexCellsInRange(*cell, range) : std::vector<MapRoom3Cell*>{};
}

}  // namespace qf
