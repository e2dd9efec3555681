#pragma once
// The world-map generation switch: the player's map generation, and the current map, to
// which it hands every map call. The second-generation map is made at login; until a map
// is made, the calls only note themselves (the third generation comes later).
#include <memory>
#include <string>
#include <vector>

#include "maproom_manager/IMapRoom.hpp"

#include "platform/core/value.hpp"
#include "shell/GameContext.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf {

class MapRoomManager {
 public:
  static MapRoomManager& instance() { return GameContext::current().service<MapRoomManager>(); }

  // The player's world-map generation: 1, 2 or 3; other values are ignored.
  int mapRoomVersion() const { return version_; }
  // 1 becomes 3 while the current map is of the third generation.
  void setMapRoomVersion(int v) {
    if (v == 1 && currentIsMapRoom3) v = 3;
    if (v >= 1 && v <= 3) version_ = v;
  }
  bool currentIsMapRoom3 = false;
  bool isInMapRoom2() const { return version_ == 2; }
  bool isInMapRoom3() const { return version_ == 3; }
  bool isInMapRoom2or3() const { return version_ == 2 || version_ == 3; }

  // Chooses the player's world map at login: the third generation (with the address of its
  // header file), else the second. Must run before bookmarkData is set.
  void init(bool onMapRoom3, const std::string& mapRoom3HeaderURL);
  // The current map, or none before init.
  std::shared_ptr<IMapRoom> map;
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
  void FindCell(int x, int y) {
    if (map) map->FindCell(x, y);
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
  void CheckForAndForceUpgradeFromMapRoom1() {
    CallTrace::note("MapRoomManager.CheckForAndForceUpgradeFromMapRoom1");
  }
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
  void SetupAndShow() {
    CallTrace::note("MapRoomManager.SetupAndShow");
    if (map) {
      map->Setup();
      return map->ShowDelayed();
    }
    isOpen = true;
  }
  // Closes the current map.
  void Hide() {
    if (map) return map->Hide();
    isOpen = false;
  }
  // Asks the current map to open (the map's own rules come with it).
  int showCalls = 0;
  void Show() {
    CallTrace::note("MapRoomManager.Show");
    ++showCalls;
  }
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
};

}  // namespace qf
