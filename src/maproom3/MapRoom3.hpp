#pragma once
// The third-generation hex map behind the map-generation switch. For now it keeps its header
// address and, once given one, its cell store; header loading, the window and the HUD come
// with the map window.
#include <memory>
#include <string>
#include <vector>

#include "maproom3/data/MapRoom3Data.hpp"
#include "maproom_manager/IMapRoom.hpp"

namespace qf {

class MapRoom3 : public IMapRoom {
 public:
  using Json = value::Json;
  explicit MapRoom3(std::string headerUrl = "") : m_HeaderUrl(std::move(headerUrl)) {}

  // The switch's current map when it is a hex map, else none.
  static MapRoom3* current();
  // Redraws the open map window; nothing while no window is open.
  static void RefreshWindow() {}

  const std::string& headerUrl() const { return m_HeaderUrl; }
  const std::shared_ptr<MapRoom3Data>& data() const { return m_MapRoom3Data; }
  // The cell store made from the header.
  void setData(std::shared_ptr<MapRoom3Data> store) { m_MapRoom3Data = std::move(store); }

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
  void Setup() override {}
  bool ReadyToShow() override { return m_MapRoom3Data != nullptr; }
  void ShowDelayed(bool force = false) override;
  void Hide() override;
  void Tick() override {}
  void TickFast() override {}
  // Empties the bookmark lists and saves the empty set.
  void BookmarksClear() override;
  void ResizeHandler() override {}
  void FindCell(int, int) override {}
  void LoadCell(int, int, bool = false) override {}
  double CalculateCellId(int x, int y) const override;

  // The cell at a position (the border cell outside the map); none without a store.
  MapRoom3Cell* GetMapRoom3Cell(int x, int y) const {
    return m_MapRoom3Data ? m_MapRoom3Data->GetMapRoom3Cell(x, y) : nullptr;
  }
  std::vector<MapRoom3Cell*> GetHexCellsInRange(int x, int y, int range) const;

 private:
  std::string m_HeaderUrl;
  std::shared_ptr<MapRoom3Data> m_MapRoom3Data;
  int m_WorldID = 0;
  bool m_Open = false;
  Json m_CurrentBookmarkData = Json::object();
};

}  // namespace qf
