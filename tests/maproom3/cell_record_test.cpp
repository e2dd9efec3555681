// The hex map's cell record: reply record to packed words to getters, the defaults of absent
// keys, masking of values too wide for their fields, and the alliance record.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "maproom3/data/MapRoom3CellData.hpp"
#include "platform/core/json.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Holds one reply record as JSON text beside what it must turn into: the two packed words and the
// value each getter reads back. In the first word l, pl, r and dm take eight bits each from the
// bottom up. In the second, tid takes bits 0 to 2, rel 3 to 5, lo 6 and 7, then fr, p, d and t one
// bit each, up to bit 11.
struct RecordCase {
  const char* name;
  const char* record;
  std::uint32_t word1, word2;
  std::uint32_t baseLevel, playerLevel, range, damage, tribe, relationship;
  // locked and invisible both come from the two-bit lo: 1 reads as locked, 2 as invisible, and 0
  // or 3 as neither.
  bool locked, invisible, friendFlag, protection, destroyed, truce;
};

TEST(CellRecordTest, ARecordPacksIntoTwoWordsThatTheGettersReadBack) {
  // Worked through for the second row: 300 is 0x12C and keeps 0x2C, which is 44; -1 keeps 0xFF;
  // tid 9 keeps 1. With no rel the relationship is 7, so the second word is 1 + 0x38 + 0xC0 +
  // 0x100 + 0x400 + 0x800 = 0xDF9.
  const RecordCase cases[] = {
      {"empty record", "{}", 0, 0x38, 0, 0, 0, 0, 0, 7, false, false, false, false, false, false},
      {"wide values keep their low bits",
       R"({"l":300,"pl":12,"r":2,"dm":-1,"tid":9,"lo":3,"fr":1,"d":1,"t":1})",
       0xFF020C2C, 0xDF9, 44, 12, 2, 255, 1, 7, false, false, true, false, true, true},
      {"level 256 wraps to 0, self relationship", R"({"l":256,"rel":0})", 0, 0, 0, 0, 0, 0, 0, 0, false, false, false,
       false, false, false},
      {"locked", R"({"lo":1,"rel":1,"p":1})", 0, 0x248, 0, 0, 0, 0, 0, 1, true, false, false, true, false, false},
      {"invisible", R"({"lo":2,"rel":3})", 0, 0x98, 0, 0, 0, 0, 0, 3, false, true, false, false, false, false},
      {"fractions cut, texts read as numbers", R"({"l":"7","pl":3.9,"r":-0.5,"dm":100,"tid":"x"})", 0x64000307, 0x38, 7,
       3, 0, 100, 0, 7, false, false, false, false, false, false},
      {"every field at its top", R"({"l":255,"pl":255,"r":255,"dm":255,"tid":7,"rel":7,"lo":3,"fr":1,"p":1,"d":1,"t":1})",
       0xFFFFFFFF, 0xFFF, 255, 255, 255, 255, 7, 7, false, false, true, true, true, true},
      {"flags take only their low bit", R"({"fr":2,"p":3,"d":4096,"t":-1})", 0, 0xA38, 0, 0, 0, 0, 0, 7, false, false,
       false, true, false, true},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.name);
    const MapRoom3CellData d(json::decode(c.record));
    EXPECT_EQ(d.bitField1(), c.word1);
    EXPECT_EQ(d.bitField2(), c.word2);
    // The fields end at bit 11, so even a flag given as -1 must not spill into the bits above.
    EXPECT_EQ(d.bitField2() >> 12, 0u);
    EXPECT_EQ(d.baseLevel(), c.baseLevel);
    EXPECT_EQ(d.playerLevel(), c.playerLevel);
    EXPECT_EQ(d.attackRange(), c.range);
    EXPECT_EQ(d.damage(), c.damage);
    EXPECT_EQ(d.wildMonsterTribeId(), c.tribe);
    EXPECT_EQ(d.relationship(), c.relationship);
    EXPECT_EQ(d.isLocked(), c.locked);
    EXPECT_EQ(d.isInvisible(), c.invisible);
    EXPECT_EQ(d.isSocialFriend(), c.friendFlag);
    EXPECT_EQ(d.hasDamageProtection(), c.protection);
    EXPECT_EQ(d.isDestroyed(), c.destroyed);
    EXPECT_EQ(d.hasTruce(), c.truce);
  }
}

TEST(CellRecordTest, EveryFieldValueRoundTripsThroughItsWordAndTouchesNoOtherField) {
  using D = MapRoom3CellData;
  // An absent rel packs as 7, so the second word holds 0x38 even when the key under test belongs
  // to the first.
  const std::uint32_t noRelationship = D::RELATIONSHIP.packed(7);
  struct Field {
    const char* key;
    BitField field;
    int word;
    std::uint32_t (D::*read)() const;
  };
  const Field fields[] = {
      {"l", D::BASE_LEVEL, 1, &D::baseLevel},
      {"pl", D::PLAYER_LEVEL, 1, &D::playerLevel},
      {"r", D::ATTACK_RANGE, 1, &D::attackRange},
      {"dm", D::DAMAGE, 1, &D::damage},
      {"tid", D::WILD_MONSTER_TRIBE, 2, &D::wildMonsterTribeId},
      {"rel", D::RELATIONSHIP, 2, &D::relationship},
  };
  for (const Field& f : fields) {
    SCOPED_TRACE(f.key);
    // mask() is the field's top value before shifting, so this runs over 256 values for an
    // eight-bit field and 8 for a three-bit one.
    for (std::uint32_t v = 0; v <= f.field.mask(); ++v) {
      const D d(Json{{f.key, v}});
      ASSERT_EQ((d.*f.read)(), v);
      const std::uint32_t word1 = f.word == 1 ? f.field.packed(v) : 0;
      // When rel itself is under test, its value replaces the default instead of joining it: rel 2
      // gives 0x10, while tid 5 gives 5 | 0x38 = 0x3D.
      const std::uint32_t rest2 = std::string(f.key) == "rel" ? 0 : noRelationship;
      const std::uint32_t word2 = f.word == 2 ? f.field.packed(v) | rest2 : noRelationship;
      ASSERT_EQ(d.bitField1(), word1);
      ASSERT_EQ(d.bitField2(), word2);
    }
    const D over(Json{{f.key, f.field.mask() + 1}});
    EXPECT_EQ((over.*f.read)(), 0u) << "one past the top wraps to 0";
    const D negative(Json{{f.key, -1}});
    EXPECT_EQ((negative.*f.read)(), f.field.mask()) << "-1 is all ones";
  }
}

TEST(CellRecordTest, TheTextAndIdFieldsTakeTheirDefaultsWhenAbsent) {
  // The bid is 2^53 + 1, the first whole number a double can't hold, so reading it back one lower
  // shows that the id passes through a double.
  MapRoom3CellData d(json::decode(R"({"n":"Oren","fbid":"123","aid":4,"bid":9007199254740993,"uid":77})"));
  EXPECT_EQ(d.name(), "Oren");
  EXPECT_EQ(d.socialID(), "123");
  EXPECT_EQ(d.allianceID(), 4);
  EXPECT_EQ(d.baseID(), 9007199254740992.0);  // a real: the nearest double
  EXPECT_EQ(d.userID(), 77);

  // A second record replaces everything, the absent keys by their defaults.
  d.Map(json::decode(R"({"l":3,"lo":1})"));
  EXPECT_EQ(d.name(), "");
  EXPECT_EQ(d.socialID(), "");
  EXPECT_EQ(d.allianceID(), 0);
  EXPECT_EQ(d.baseID(), 0);
  EXPECT_EQ(d.userID(), 0);
  EXPECT_EQ(d.bitField1(), 3u);
  EXPECT_EQ(d.relationship(), 7u);
  EXPECT_TRUE(d.isLocked());

  // Nulls count as absent; a record that is no object is an empty one.
  d.Map(json::decode(R"({"n":null,"rel":null,"l":null})"));
  EXPECT_EQ(d.name(), "");
  EXPECT_EQ(d.relationship(), 7u);
  d.Map(Json::array({1, 2}));
  EXPECT_EQ(d.bitField1(), 0u);
  EXPECT_EQ(d.bitField2(), 0x38u);
}

TEST(CellRecordTest, AnAllianceRecordDefaultsToNoIdAndTheFirstEmblem) {
  const struct {
    const char* record;
    const char* name;
    int id, image;
  } cases[] = {
      {R"({"alliance_id":12,"name":"Fen","image":5})", "Fen", 12, 5},
      {R"({"name":"Fen"})", "Fen", -1, 1},
      {"{}", "", -1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    MapRoom3AllianceData a(json::decode(c.record));
    EXPECT_EQ(a.name(), c.name);
    EXPECT_EQ(a.allianceId(), c.id);
    EXPECT_EQ(a.imageId(), c.image);
  }
  MapRoom3AllianceData a(json::decode(R"({"alliance_id":12,"name":"Fen","image":5})"));
  // Mapping again starts from the defaults, so the name and image of the first record must not
  // linger when the second leaves them out.
  a.Map(json::decode(R"({"alliance_id":12})"));
  EXPECT_EQ(a.name(), "");
  EXPECT_EQ(a.imageId(), 1);
}

}  // namespace
}  // namespace qf
