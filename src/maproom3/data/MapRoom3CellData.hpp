#pragma once
// What the map server said about the yard on one hex cell: five plain fields and eleven
// small numbers and flags packed in two words, so that every cell looked at can keep its
// record without weighing much.
#include <cstdint>
#include <string>

#include "maproom3/data/BitField.hpp"
#include "platform/core/value.hpp"

namespace qf {

class MapRoom3CellData {
 public:
  using Json = value::Json;

  // Word 1.
  static constexpr BitField BASE_LEVEL{8, 0};
  static constexpr BitField PLAYER_LEVEL = BASE_LEVEL.next(8);
  static constexpr BitField ATTACK_RANGE = PLAYER_LEVEL.next(8);
  static constexpr BitField DAMAGE = ATTACK_RANGE.next(8);
  // Word 2; bits 12 to 31 stay 0.
  static constexpr BitField WILD_MONSTER_TRIBE{3, 0};
  static constexpr BitField RELATIONSHIP = WILD_MONSTER_TRIBE.next(3);
  static constexpr BitField LOCKED_OR_INVISIBLE = RELATIONSHIP.next(2);
  static constexpr BitField SOCIAL_FRIEND = LOCKED_OR_INVISIBLE.next(1);
  static constexpr BitField DAMAGE_PROTECTION = SOCIAL_FRIEND.next(1);
  static constexpr BitField DESTROYED = DAMAGE_PROTECTION.next(1);
  static constexpr BitField TRUCE = DESTROYED.next(1);

  static constexpr std::uint32_t LOCKED = 1;
  static constexpr std::uint32_t INVISIBLE = 2;

  explicit MapRoom3CellData(const Json& cellData) { Map(cellData); }
  // Reads every field again; what the record lacks takes its default, so nothing of an
  // earlier record survives.
  void Map(const Json& cellData);

  const std::string& name() const { return m_Name; }
  const std::string& socialID() const { return m_SocialId; }
  std::int32_t allianceID() const { return m_AllianceId; }
  double baseID() const { return m_BaseId; }
  std::int32_t userID() const { return m_UserId; }

  std::uint32_t baseLevel() const { return BASE_LEVEL.read(m_CellDataBitField1); }
  std::uint32_t playerLevel() const { return PLAYER_LEVEL.read(m_CellDataBitField1); }
  std::uint32_t attackRange() const { return ATTACK_RANGE.read(m_CellDataBitField1); }
  std::uint32_t damage() const { return DAMAGE.read(m_CellDataBitField1); }

  std::uint32_t wildMonsterTribeId() const { return WILD_MONSTER_TRIBE.read(m_CellDataBitField2); }
  std::uint32_t relationship() const { return RELATIONSHIP.read(m_CellDataBitField2); }
  bool isLocked() const { return LOCKED_OR_INVISIBLE.read(m_CellDataBitField2) == LOCKED; }
  bool isInvisible() const { return LOCKED_OR_INVISIBLE.read(m_CellDataBitField2) == INVISIBLE; }
  bool isSocialFriend() const { return SOCIAL_FRIEND.read(m_CellDataBitField2) == 1; }
  bool hasDamageProtection() const { return DAMAGE_PROTECTION.read(m_CellDataBitField2) == 1; }
  bool isDestroyed() const { return DESTROYED.read(m_CellDataBitField2) == 1; }
  bool hasTruce() const { return TRUCE.read(m_CellDataBitField2) == 1; }

  std::uint32_t bitField1() const { return m_CellDataBitField1; }
  std::uint32_t bitField2() const { return m_CellDataBitField2; }

 private:
  std::string m_Name;
  std::string m_SocialId;
  std::int32_t m_AllianceId = 0;
  double m_BaseId = 0;
  std::int32_t m_UserId = 0;
  std::uint32_t m_CellDataBitField1 = 0;
  std::uint32_t m_CellDataBitField2 = 0;
};

// One alliance's name and emblem, for the cells that show alliance membership.
class MapRoom3AllianceData {
 public:
  using Json = value::Json;
  explicit MapRoom3AllianceData(const Json& record) { Map(record); }
  void Map(const Json& record);
  const std::string& name() const { return m_Name; }
  std::int32_t allianceId() const { return m_AllianceId; }
  std::int32_t imageId() const { return m_ImageId; }

 private:
  std::string m_Name;
  std::int32_t m_AllianceId = -1;
  std::int32_t m_ImageId = 1;
};

}  // namespace qf
