// The alliance records: relations towards the player's alliance and their colours, the cache
// the map's area replies fill, the player's own record across load and page replies, the
// cells' alliances and the relation bar, and the page callback.
#include <gtest/gtest.h>

#include "alliances/ALLIANCES.hpp"
#include "alliances/AllyInfo.hpp"
#include "maproom_advanced/MapRoomCell.hpp"
#include "shell/LOGIN.hpp"
#include "support/alliances.hpp"
#include "yard/BaseAllianceReply.hpp"
#include "yard/yard_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Checks how alliance records take their relation from the player's own record, and how that
// relation reaches colours, map cells and bars. The player's record, the player's alliance id and
// the cache are static state in ALLIANCES, so the order of calls matters: a test joins the
// player's alliance first and builds or processes other records afterwards. The fixture gives the
// login and the base the same user id.
class AlliancesTest : public test::YardTest {
 protected:
  void SetUp() override {
    YardTest::SetUp();
    LOGIN::_playerID() = 50;
    BASE::_userID() = 50;
  }
  static Json record(int id, const Json& relationships = Json::object()) {
    Json r{{"alliance_id", id}, {"name", "A" + std::to_string(id)}, {"image", id}};
    // A null argument leaves the key out, which is not the same as an empty object: without the
    // key the relation is 0 even when the player's record names that alliance.
    if (!relationships.is_null()) r["relationships"] = relationships;
    return r;
  }
};

// The player's record decides: with {"8": -1} in it, alliance 8 gets relation -1 and the hostile
// colour. Code 4 needs no entry, as it comes from the other record having the player's own
// alliance id, 7.
TEST_F(AlliancesTest, RelationsComeFromThePlayersOwnRecordAndPickTheirColour) {
  struct Case {
    const char* name;
    Json mine;        // the player's record's relationships
    Json theirs;      // the other record's relationships (null: absent)
    int id;           // the other alliance
    int relation;
    std::uint32_t colour;
  } cases[] = {
      {"friendly leader", Json{{"8", 2}}, Json::object(), 8, 2, 0x13DD05},
      {"no code 3 but friendly", Json{{"8", 3}}, Json::object(), 8, 3, 0x13DD05},
      {"friendly", Json{{"8", 1}}, Json::object(), 8, 1, 0x13DD05},
      {"hostile leader", Json{{"8", -2}}, Json::object(), 8, -2, 0xFF4628},
      {"hostile", Json{{"8", -1}}, Json::object(), 8, -1, 0xFF4628},
      {"leader", Json{{"8", 5}}, Json::object(), 8, 5, 0xACD7F9},
      {"own alliance is member", Json::object(), Json::object(), 7, 4, 0xACD7F9},
      {"no entry", Json{{"9", -1}}, Json::object(), 8, 0, 0xFFFF00},
      {"record without relationships", Json{{"8", -1}}, Json(), 8, 0, 0xFFFF00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::joinAlliance(7, c.mine);
    AllyInfo other(record(c.id, c.theirs));
    EXPECT_EQ(other.relationship, c.relation);
    EXPECT_EQ(other.Relations(7), c.relation);
    EXPECT_EQ(AllyInfo::relationColour(other.relationship), c.colour);
  }
  // Without a record of the player's own every relation is neutral.
  ALLIANCES::Clear();
  // Only the id is set again after the clearing, so this shows that an id without a record behind
  // it yields 0.
  ALLIANCES::_allianceID() = 7;
  EXPECT_EQ(AllyInfo(record(8)).Relations(7), 0);
}

TEST_F(AlliancesTest, TheOwnRecordIsNeutralOnTheFirstLoadAndMemberFromALaterPage) {
  GLOBAL::setMode("build");
  ASSERT_TRUE(BASE::isMainYard());
  yardalliance::apply(Json{{"alliancedata", record(7)}}, false);
  ASSERT_TRUE(ALLIANCES::_myAlliance());
  EXPECT_EQ(ALLIANCES::_allianceID(), 7);
  EXPECT_EQ(ALLIANCES::_myAlliance()->relationship, 0) << "built while the player had no record yet";
  // The second argument marks a page reply rather than a load. By now the record from the first
  // reply is held, so the new one recognises alliance 7 as the player's own and gets 4.
  yardalliance::apply(Json{{"alliancedata", record(7)}}, true);
  EXPECT_EQ(ALLIANCES::_myAlliance()->relationship, 4);
  // A reply without alliance data forgets the alliance.
  yardalliance::apply(Json::object(), true);
  EXPECT_FALSE(ALLIANCES::_myAlliance());
  EXPECT_EQ(ALLIANCES::_allianceID(), 0);
}

TEST_F(AlliancesTest, ACachedRecordIsReturnedUnchangedAndTheLaterOfTwoInAnAreaReplyStays) {
  test::joinAlliance(7, Json{{"8", 1}});
  // Both entries have id 8; the second takes the place of the first, and still gets relation 1
  // from the player's record.
  ALLIANCES::ProcessAlliances(Json::array({record(8), Json{{"alliance_id", 8}, {"name", "Later"}, {"image", 3},
                                                           {"relationships", Json::object()}}}));
  const auto cached = ALLIANCES::_alliances().at(8);
  EXPECT_EQ(cached->name, "Later");
  EXPECT_EQ(cached->relationship, 1);
  const auto given = ALLIANCES::SetAlliance(Json{{"alliance_id", 8}, {"name", "Other"}, {"image", 9}});
  // Compares the handles, not the contents: the cached record itself comes back, and the name and
  // image passed in are ignored.
  EXPECT_EQ(given, cached);
  EXPECT_EQ(given->name, "Later");
  EXPECT_EQ(given->image, 3);
  // An alliance the cache lacks gets a new record, which is not cached.
  const auto fresh = ALLIANCES::SetAlliance(record(9));
  EXPECT_EQ(fresh->name, "A9");
  EXPECT_EQ(ALLIANCES::_alliances().count(9), 0u);
  ALLIANCES::Setup();
  EXPECT_TRUE(ALLIANCES::_alliances().empty());
}

TEST_F(AlliancesTest, ACellKeepsItsAllianceWhenTheCacheLacksTheIdAndItsBarFollowsTheRelation) {
  test::joinAlliance(7, Json{{"8", 1}});
  ALLIANCES::ProcessAlliances(Json::array({record(8)}));
  MapRoomCell cell;
  cell.setCellXY(4, 4);
  const Json yard{{"b", 3}, {"bid", 9}, {"n", "Rex"}, {"uid", 77}, {"i", 120}, {"aid", 8}};
  cell.Setup(yard);
  ASSERT_TRUE(cell.alliance());
  EXPECT_EQ(cell.look().barFrame, "friendly");
  // The next area reply brings a changed relation.
  test::joinAlliance(7, Json{{"8", -1}});
  // Processing the reply again builds a new record for 8 from the changed relation, and the
  // following Setup makes the cell take it up.
  ALLIANCES::ProcessAlliances(Json::array({record(8)}));
  cell.Setup(yard);
  EXPECT_EQ(cell.look().barFrame, "hostile");
  const auto kept = cell.alliance();
  ALLIANCES::Setup();
  // The cell still names alliance 8 but the cache is now empty. The lookup returns null and leaves
  // the cell's earlier record in place, whereas a cell without an "aid", as set up below, loses
  // its record.
  EXPECT_EQ(ALLIANCES::SetCellAlliance(cell, true), nullptr);
  EXPECT_EQ(cell.alliance(), kept);
  cell.Setup(Json{{"b", 3}, {"bid", 9}, {"n", "Rex"}, {"uid", 77}, {"i", 120}});
  EXPECT_EQ(ALLIANCES::SetCellAlliance(cell), nullptr);
  EXPECT_FALSE(cell.alliance()) << "an owner out of every alliance shows none";
  EXPECT_EQ(cell.look().barFrame, "none");
}

// The bar goes by exact codes and so differs from the colour: 2 and -2 give the neutral bar here,
// while relationColour paints them like 1 and -1.
TEST_F(AlliancesTest, RelationBarsNameTheRelations) {
  const std::pair<int, const char*> bars[] = {{-2, "neutral"}, {-1, "hostile"}, {0, "neutral"}, {1, "friendly"},
                                              {2, "neutral"},  {4, "ally"},     {5, "leader"}};
  for (const auto& [code, bar] : bars) EXPECT_STREQ(MapRoomCell::relationBar(code), bar) << code;
}

TEST_F(AlliancesTest, PictureSizesChooseTheirSuffixAndSwatch) {
  struct Case {
    const char* size;
    const char* suffix;  // nullptr: nothing drawn
    int swatch;
  } cases[] = {{"large", "_large", 75}, {"_medium", "_medium", 50}, {"medium", "_medium", 50},
               {"_small", "_small", 25}, {"huge", nullptr, 0}};
  // A size may be given with or without its leading underscore, as the two medium rows show; an
  // unknown size yields a null pointer, which a caller has to check.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const AllyInfo::PicProps* p = AllyInfo::picProps(c.size);
    if (!c.suffix) {
      EXPECT_EQ(p, nullptr);
      continue;
    }
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->suffix, c.suffix);
    EXPECT_EQ(p->swatch, c.swatch);
  }
  EXPECT_EQ(AllyInfo::_picPropsM.x, 2);
  // The margin counts on both sides: with x at 2 and a swatch of 50, the picture is made for 46
  // pixels.
  EXPECT_EQ(AllyInfo::_picPropsM.madeFor + 2 * AllyInfo::_picPropsM.x, AllyInfo::_picPropsM.swatch);
}

}  // namespace
}  // namespace qf
