/*
 * Turns the server's loose JSON records into the compact fields of a cell and of an alliance. The
 * helpers treat a missing key, a null and a record that is no object alike, so both Map methods
 * fall back to defaults instead of failing.
 */
#include "maproom3/data/MapRoom3CellData.hpp"

#include <cmath>

#include "shell/enums/EnumBaseRelationship.hpp"

namespace qf {

namespace {

using Json = value::Json;

// The result points into the record and is good only as long as the record lives.
const Json* recordField(const Json& record, const char* key) {
  if (!record.is_object()) return nullptr;
  auto it = record.find(key);
  return it == record.end() || it->is_null() ? nullptr : &*it;
}

std::uint32_t recordBits(const Json& record, const char* key, std::int32_t fallback = 0) {
  const Json* v = recordField(record, key);
  return v ? BitField::bitsOf(*v) : BitField::bitsOf(fallback);
}

std::string recordText(const Json& record, const char* key) {
  const Json* v = recordField(record, key);
  return v ? value::toText(*v) : std::string();
}

std::int32_t recordWhole(const Json& record, const char* key, std::int32_t fallback) {
  const Json* v = recordField(record, key);
  return v ? value::toInt32(*v) : fallback;
}

}  // namespace

void MapRoom3CellData::Map(const Json& cellData) {
  m_Name = recordText(cellData, "n");
  m_SocialId = recordText(cellData, "fbid");
  m_AllianceId = recordWhole(cellData, "aid", 0);
  const Json* base = recordField(cellData, "bid");
  const double id = base ? value::toNumber(*base) : 0;
  // An id that reads as NaN or infinity becomes 0, the same as no id.
  m_BaseId = std::isfinite(id) ? id : 0;
  m_UserId = recordWhole(cellData, "uid", 0);

  // Levels 5 and 7, range 3 and damage 40 pack to 0x28030705. A level of 300 keeps its low 8 bits
  // and reads back as 44.
  m_CellDataBitField1 = BASE_LEVEL.packed(recordBits(cellData, "l")) | PLAYER_LEVEL.packed(recordBits(cellData, "pl")) |
                        ATTACK_RANGE.packed(recordBits(cellData, "r")) | DAMAGE.packed(recordBits(cellData, "dm"));
  // A missing relationship takes its own named default; the other fields take 0.
  m_CellDataBitField2 =
      WILD_MONSTER_TRIBE.packed(recordBits(cellData, "tid")) |
      RELATIONSHIP.packed(recordBits(cellData, "rel", EnumBaseRelationship::k_RELATIONSHIP_NONE)) |
      LOCKED_OR_INVISIBLE.packed(recordBits(cellData, "lo")) | SOCIAL_FRIEND.packed(recordBits(cellData, "fr")) |
      DAMAGE_PROTECTION.packed(recordBits(cellData, "p")) | DESTROYED.packed(recordBits(cellData, "d")) |
      TRUCE.packed(recordBits(cellData, "t"));
}

void MapRoom3AllianceData::Map(const Json& record) {
  m_Name = recordText(record, "name");
  m_AllianceId = recordWhole(record, "alliance_id", -1);
  m_ImageId = recordWhole(record, "image", 1);
}

}  // namespace qf
