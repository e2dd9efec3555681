#pragma once
// The world-map generation switch: the player's map generation, and the current map, to
// which it hands every map call. The second-generation map is made at login; until a map
// is made, the calls only note themselves (the third generation comes later).
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "maproom_manager/IMapRoom.hpp"
#include "monsters/components/CModifiableProperty.hpp"

#include "platform/core/value.hpp"
#include "shell/GameContext.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf {

class MapRoom3Cell;

class MapRoomManager {
 public:
  static MapRoomManager& instance() { return GameContext::current().service<MapRoomManager>(); }

  // The player's world-map generation: 1, 2 or 3; other values are ignored.
  int mapRoomVersion() const { return version_; }
  // 1 becomes 3 while the current map is of the third generation.
  void setMapRoomVersion(int v) {
    if (v == 1 && (currentIsMapRoom3 || isHexMapCurrent())) v = 3;
    if (v >= 1 && v <= 3) version_ = v;
  }
  bool isHexMapCurrent() const;
  bool currentIsMapRoom3 = false;
  bool isInMapRoom2() const { return version_ == 2; }
  bool isInMapRoom3() const { return version_ == 3; }
  bool isInMapRoom2or3() const { return version_ == 2 || version_ == 3; }

  // Chooses the player's world map at login: the third generation (with the address of its
  // header file), else the second. Must run before bookmarkData is set.
  void init(bool onMapRoom3, const std::string& mapRoom3HeaderURL);
  // The current map, or none before init.
  std::shared_ptr<IMapRoom> map;
  IMapRoom* currentMapRoom() const { return map.get(); }
  // Multiplies the price of attacking beyond reach on the hex map; the alliance conquest
  // buff adds a modifier while it lasts.
  CModifiableProperty& attackCostMultiplier() { return m_AttackCostMultiplier; }
  const std::vector<IMapRoomCell*>* playerOwnedCells() const { return map ? map->playerOwnedCells() : nullptr; }
  const IMapRoom::AllianceTable* allianceDataById() const { return map ? map->allianceDataById() : nullptr; }
  // The hex map's cells within a hex distance of a position; empty on any other map.
  std::vector<MapRoom3Cell*> GetHexCellsInRange(int x, int y, int range) const;
  int currentMapGeneration = 0;  // 0 until init chose the current map
  std::string headerURL;
  // The player's bookmarks, handed on to the current map.
  value::Json bookmarkData = value::Json::object();
  void setBookmarkData(const value::Json& data) {
    bookmarkData = data;
    if (map) map->bookmarkData(data);
  }
  // The root of the third-generation map requests.
  std::string mapRoom3URL;
  void BookmarksClear() {
    bookmarkData = value::Json::object();
    if (map) map->BookmarksClear();
  }
  // The current world map's size in cells and its world id.
  int mapWidth = 0, mapHeight = 0;
  // A world size from the server: two positive whole numbers, the width even (odd columns
  // sit half a cell lower, so the wrap needs an even count); anything else is refused with
  // a log line and the size stays.
  bool setWorldSize(double width, double height);
  int worldID = 0;

  // Asks the current map for a cell's data (the next outpost's yard waits for it).
  struct CellRequest {
    int x = 0, y = 0;
    bool flag = false;
  };
  std::vector<CellRequest> cellRequests;
  void LoadCell(int x, int y, bool flag) {
    if (map) return map->LoadCell(x, y, flag);
    cellRequests.push_back({x, y, flag});
  }
  IMapRoomCell* FindCell(int x, int y) {
    return map ? map->FindCell(x, y) : nullptr;
  }

  // The second- or third-generation map is open.
  bool isOpen = false;
  int resizeCalls = 0;
  void ResizeHandler() {
    ++resizeCalls;
    if (map) map->ResizeHandler();
  }

  // One second and one frame of the current map.
  void Tick() {
    CallTrace::note("MapRoomManager.Tick");
    if (map) map->Tick();
  }
  void TickFast() {
    CallTrace::note("MapRoomManager.TickFast");
    if (map) map->TickFast();
  }
  // Once a game second while no map is open: a player still on the first map is moved on.
  void CheckForAndForceUpgradeFromMapRoom1();
  // Moves the player's account to the hex map; saving stops until the game starts again.
  void UpgradeToMapRoom3();
  // The home yard moved on the hex map: a new hex map from the new header.
  void OnMapRoom3RelocationSuccessful(const std::string& mapRoom3HeaderURL);
  // The current map has what it needs to be shown.
  bool readyToShow = true;
  bool ReadyToShow() const { return map ? map->ReadyToShow() : readyToShow; }
  void Setup() {
    if (map) map->Setup();
  }
  void ShowDelayed(bool force = false) {
    CallTrace::note("MapRoomManager.ShowDelayed");
    if (map) return map->ShowDelayed(force);
    isOpen = true;
  }
  // Prepares the current map and opens it.
  void SetupAndShow();
  // Closes the current map.
  void Hide() {
    if (map) return map->Hide();
    isOpen = false;
  }
  // Asks for the map to open: refused while a raid runs, with the maps off, or from a main
  // yard whose map room is missing or cannot work; otherwise it opens once no save or load
  // is under way and the map is ready (the one-second clock calls ShowDelayed).
  int showCalls = 0;
  void Show();
  // The visited cell: the map is only looked at, and whether the flinger reaches the cell.
  // A third-generation map is never view-only and always in range.
  bool mapViewOnly = false, mapFlingerInRange = true;
  bool viewOnly() const { return !isInMapRoom3() && (map ? map->viewOnly() : mapViewOnly); }
  bool flingerInRange() const { return isInMapRoom3() || (map ? map->flingerInRange() : mapFlingerInRange); }
  // The 1-based row-major id of a cell position.
  double CalculateCellId(int x, int y) const {
    return map ? map->CalculateCellId(x, y) : static_cast<double>(y) * mapWidth + x + 1;
  }

 private:
  int version_ = 1;
  CModifiableProperty m_AttackCostMultiplier{std::numeric_limits<double>::max(),
                                             std::numeric_limits<double>::denorm_min(), 1};
};

}  // namespace qf
