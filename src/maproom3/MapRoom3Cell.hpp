#pragma once
// One position of the hex map. Every position has one, so the object stays small: column,
// row, altitude and type sit packed in one word, the server's record is attached only once
// it has been fetched, and range relations to other cells live in shared tables by cell id.
// It is the visited yard's cell in `_currentCell` of the hub.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "maproom3/data/BitField.hpp"
#include "maproom3/data/MapRoom3CellData.hpp"
#include "maproom_manager/IMapRoomCell.hpp"
#include "platform/core/value.hpp"

namespace qf {

class MapRoom3CellGraphic;

class MapRoom3Cell : public IMapRoomCell {
 public:
  using Json = value::Json;

  static constexpr BitField CELL_X{9, 0};
  static constexpr BitField CELL_Y = CELL_X.next(9);
  static constexpr BitField CELL_HEIGHT = CELL_Y.next(7);
  static constexpr BitField CELL_TYPE = CELL_HEIGHT.next(7);

  // Resources per hex beyond reach, by town-hall level 0 to 10.
  static constexpr std::array<int, 11> ATTACK_COST_MULTIPLIERS_BY_TOWN_HALL_LEVEL = {
      0, 100, 200, 400, 800, 1600, 4000, 10000, 25000, 75000, 225000};
  static constexpr int BUFF_EFFECT_FRAMES = 40;

  // A type of -1 stands for an empty cell.
  MapRoom3Cell(int x, int y, int height, int type);
  ~MapRoom3Cell() override;
  MapRoom3Cell(const MapRoom3Cell&) = delete;
  MapRoom3Cell& operator=(const MapRoom3Cell&) = delete;

  static int GetHexDistanceBetween(const IMapRoomCell& a, const IMapRoomCell& b);
  static int GetHexDistance(int ax, int ay, int bx, int by);

  // From the header word.
  int cellX() const override { return static_cast<int>(CELL_X.read(m_CellHeaderBitField)); }
  int cellY() const override { return static_cast<int>(CELL_Y.read(m_CellHeaderBitField)); }
  int cellHeightBits() const { return static_cast<int>(CELL_HEIGHT.read(m_CellHeaderBitField)); }
  std::uint32_t cellType() const { return CELL_TYPE.read(m_CellHeaderBitField); }
  std::uint32_t headerBits() const { return m_CellHeaderBitField; }
  MapRoom3CellGraphic* cellGraphic() const { return m_CellGraphic; }
  void cellGraphic(MapRoom3CellGraphic* graphic) { m_CellGraphic = graphic; }

  // What the hub reads: the type and altitude from the header word, the yard id and level
  // from the record.
  double baseID() const override;
  int baseType() const override { return static_cast<int>(cellType()); }
  double cellHeight() const override { return cellHeightBits(); }
  double baseLevel() const override;
  bool isMapRoom3Cell() const override { return true; }

  // From the server's record; defaults while it has none.
  const MapRoom3CellData* cellData() const { return m_CellData.get(); }
  std::string name() const;
  std::string socialID() const;
  std::int32_t userID() const;
  std::int32_t allianceID() const;
  std::uint32_t wildMonsterTribeId() const;
  std::uint32_t relationship() const;
  std::uint32_t playerLevel() const;
  std::uint32_t damage() const;
  std::uint32_t attackRange() const;
  bool hasDamageProtection() const;
  bool hasTruce() const;
  bool isDestroyed() const override;
  bool isLocked() const override;
  bool isOwnedBySocialFriend() const;

  double damagePercentage() const { return damage() / 100.0; }
  bool containsValidBase() const { return baseID() != 0; }
  bool isBorder() const { return cellType() == EnumBorder; }
  bool isBlocked() const;
  bool isDataLoaded() const { return m_CellData != nullptr; }
  bool isInvisible() const;
  bool isOwnedByPlayer() const;
  bool isOwnedByWildMonster() const { return userID() == 0 && baseID() != 0; }

  // Four amounts (r1 to r4) to attack this cell from beyond every own cell's reach.
  std::array<std::int64_t, 4> attackCost() const;
  // The player's cost group: 1.5, 0.5 or 1 by the last byte of a digest of the player id.
  static double attackCostGroupFactor(std::int64_t playerId);

  bool hasCellsInAttackRange() const;
  bool isInAttackRange() const;
  bool isInRangeOfStronghold() const;
  const std::vector<MapRoom3Cell*>* cellsInAttackRange() const;
  const std::vector<MapRoom3Cell*>* inAttackRangeOfCells() const;
  const std::vector<MapRoom3Cell*>* inRangeOfStrongholds() const;
  int currentBuffEffectFrame();
  void currentBuffEffectFrame(int frame);

  // Applies one reply record: terrain keys, then the data record.
  void Setup(const Json& cellData);
  // Forgets the data, the relation lists and the buff frame.
  void ClearData();
  void AddCellInAttackRange(MapRoom3Cell* cell);
  void AddCellsInAttackRange(const std::vector<MapRoom3Cell*>& cells);
  void AddInAttackRangeOf(MapRoom3Cell* cell);
  void AddInRangeOfStronghold(MapRoom3Cell* cell);
  bool DoesContainDisplayableBase() const;
  bool DoesFortify(const MapRoom3Cell* cell) const;
  std::string GetLocalisedCellTypeName() const;
  const MapRoom3AllianceData* GetAllianceData() const;
  // Fetches the latest record, then opens the yard for scouting or for building.
  void LoadForAttack();
  void LoadForBuild();

  // This cell's id on the current map.
  double cellId() const;
  // Every relation table emptied (the store that owned the cells went away).
  static void ClearAllRelations();

 private:
  static constexpr std::uint32_t EnumBorder = 127;
  void setHeader(BitField field, std::int32_t v);
  void loadThen(bool forBuild);

  std::uint32_t m_CellHeaderBitField = 0;
  std::unique_ptr<MapRoom3CellData> m_CellData;
  MapRoom3CellGraphic* m_CellGraphic = nullptr;
};

}  // namespace qf
