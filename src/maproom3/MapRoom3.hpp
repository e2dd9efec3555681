#pragma once
// The third-generation hex map behind the map-generation switch. It fetches the map's header
// (terrain) once, as soon as it is made at login, and builds the cell store from it; the
// header's completion outlives yard loads, or the map would never become ready. It decides
// when the map may be shown, and while the map is open it owns the map window and its HUD,
// which it publishes through two statics for the cells, bookmarks, tutorial and chat.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "maproom3/data/MapRoom3Data.hpp"
#include "maproom_manager/IMapRoom.hpp"
#include "platform/net/http.hpp"

namespace qf {

class MapRoom3Window;
class MapRoom3WindowHUD;

class MapRoom3 : public IMapRoom {
 public:
  using Json = value::Json;
  using Position = MapRoom3Data::Position;

  // Starts fetching the header at once; without an address the default map is used at once.
  explicit MapRoom3(std::string headerUrl = "");
  ~MapRoom3() override;
  MapRoom3(const MapRoom3&) = delete;
  MapRoom3& operator=(const MapRoom3&) = delete;

  // The switch's current map when it is a hex map, else none.
  static MapRoom3* current();
  // The open map window and its HUD; none while the map is closed.
  static MapRoom3Window* mapRoom3Window();
  static MapRoom3WindowHUD* mapRoom3WindowHUD();
  // Redraws the open map window; nothing while no window is open.
  static void RefreshWindow();

  const std::string& headerUrl() const { return m_HeaderUrl; }
  const std::shared_ptr<MapRoom3Data>& data() const { return m_MapRoom3Data; }
  // Puts a ready-made cell store in place of the header's (the header load, if still running,
  // is dropped).
  void setData(std::shared_ptr<MapRoom3Data> store);
  // The header is being fetched.
  bool isHeaderLoading() const { return m_HeightMapLoader.active(); }
  // Where the next opening centres; none until the map first closed.
  const std::optional<Position>& lastCenterPoint() const { return m_LastCenterPoint; }

  void bookmarkData(const Json& data) override { m_CurrentBookmarkData = data; }
  const Json& currentBookmarkData() const { return m_CurrentBookmarkData; }
  void mapWidth(int) override {}
  void mapHeight(int) override {}
  int worldID() const override { return m_WorldID; }
  void worldID(int id) override { m_WorldID = id; }
  bool isOpen() const override { return m_Open; }
  bool flingerInRange() const override { return true; }
  bool viewOnly() const override { return false; }
  const std::vector<IMapRoomCell*>* playerOwnedCells() const override {
    return m_MapRoom3Data ? &m_MapRoom3Data->playerOwnedCells() : nullptr;
  }
  const AllianceTable* allianceDataById() const override {
    return m_MapRoom3Data ? &m_MapRoom3Data->allianceDataById() : nullptr;
  }
  // Starts the opening's cell loading around the last centre (the home cell at first); before
  // the store exists it starts once the store does.
  void Setup() override;
  // The store is complete, both initial replies are in and the tile set and background are
  // loaded.
  bool ReadyToShow() override;
  void ShowDelayed(bool force = false) override;
  void Hide() override;
  // Once a game second while open: the missing and stale cells around the view.
  void Tick() override;
  // Every frame: a cell creation slice while cells are missing and nothing else, otherwise the
  // open window.
  void TickFast() override;
  void BookmarksClear() override;
  void ResizeHandler() override;
  IMapRoomCell* FindCell(int x, int y) override { return GetMapRoom3Cell(x, y); }
  void LoadCell(int, int, bool = false) override {}
  double CalculateCellId(int x, int y) const override;

  // The cell at a position (the border cell outside the map); none without a store.
  MapRoom3Cell* GetMapRoom3Cell(int x, int y) const {
    return m_MapRoom3Data ? m_MapRoom3Data->GetMapRoom3Cell(x, y) : nullptr;
  }
  std::vector<MapRoom3Cell*> GetHexCellsInRange(int x, int y, int range) const;

 private:
  void loadHeader();
  void headerArrived(std::string_view text);
  void headerFailed(const std::string& why);
  void createStore(MapRoom3Terrain terrain);
  // An opening whose initial cells could not be loaded stops waiting, with a message.
  void endFailedOpening();

  // The bookmark lists' side of opening and closing.
  void setupBookmarks();
  void cleanupBookmarks();

  // Everything the controller asks of the window, in one place.
  void openWindow();  // the window and its HUD made and put on the UI layer
  void initWindow();  // centred on the last centre
  void keepWindowCentre();  // where the next opening centres
  void closeWindow();       // the HUD and then the window torn down
  void tickWindow();
  Position windowLoadingCentre() const;

  std::string m_HeaderUrl;
  net::TransferHandle m_HeightMapLoader;
  std::string m_HeaderText;
  std::shared_ptr<MapRoom3Data> m_MapRoom3Data;
  std::shared_ptr<MapRoom3Window> m_MapRoom3Window;
  std::shared_ptr<MapRoom3WindowHUD> m_MapRoom3WindowHUD;
  std::optional<Position> m_LastCenterPoint;
  int m_WorldID = 0;
  bool m_Open = false;
  bool m_SetupWaitingForStore = false;
  Json m_CurrentBookmarkData = Json::object();
};

}  // namespace qf
