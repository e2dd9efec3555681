// The server's champion refund as a timed update record: which champion leaves, which is
// frozen or thawed, and the refunded one made again at the refunded values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cage_fixture.hpp"
#include "shell/JSON.hpp"
#include "yard/UPDATES.hpp"

namespace qf {
namespace {

using test::CageTest;

class ChampionRefundTest : public CageTest {
 protected:
  // UPDATES::Setup comes after the cage fixture's SetUp, so it works on the fresh state; the table
  // test calls this again for every row.
  void SetUp() override {
    CageTest::SetUp();
    UPDATES::Setup();
  }
  // Sends one CMR record the way the server does: the values are appended flat behind the type
  // name, the record is encoded as text in the data field, then Process takes it in and Check
  // carries it out.
  static void refund(const Json& args) {
    Json record = Json::array({900, "CMR"});
    for (const Json& a : args) record.push_back(a);
    UPDATES::Process(Json::array({Json{{"id", ++nextId}, {"fbid", "1"}, {"name", "server"},
                                       {"data", JSON::encode(Json::array({record}))}}}));
    UPDATES::Check();
  }
  // Shared by the whole class and raised on each call, so no two records sent carry the same id.
  static inline int nextId = 0;
};

// A refund takes out the champion that is there, then makes the refunded one at limited values:
// level 9 with -4 feeds becomes level 6 with 0 feeds, and level 0 makes none.
TEST_F(ChampionRefundTest, TheRefundedChampionComesBackAtItsValues) {
  struct Case {
    const char* what;
    bool withChamber, vedarFrozen, ruridOut, cageGone;
    Json args;  // type, level, feeds, power level
    int outType;  // 0: none out afterwards
    int outLevel, outFeeds;
    bool ruridFrozen;
  };
  const Case cases[] = {
      {"the type is out", false, false, false, false, Json::array({1, 5, 3, 1}), 1, 5, 3, false},
      {"another is out, with a chamber", true, false, true, false, Json::array({1, 4, 0, 1}), 1, 4, 0, true},
      {"the type is frozen", true, true, false, false, Json::array({1, 2, 1, 1}), 1, 2, 1, false},
      {"no cage", false, false, false, true, Json::array({1, 5, 3, 1}), 0, 0, 0, false},
      {"level 0 only takes it out", false, false, false, false, Json::array({1, 0, 0, 0}), 0, 0, 0, false},
      {"level 9 is the top level", false, false, false, false, Json::array({1, 9, -4, 7}), 1, 6, 0, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The fixture is torn down and built again by hand, so no champion, chamber or record passes
    // from one row to the next.
    TearDown();
    SetUp();
    CHAMPIONCAGE& c = cage();
    CHAMPIONCHAMBER* ch = k.withChamber ? &chamber() : nullptr;
    if (k.vedarFrozen) {
      GuardianRecordPtr vedar = record(1, 3, GuardianRecord::k_CHAMPION_STATUS_FROZEN);
      BASE::_guardianData() = {vedar};
      // The same record object goes into the guardian data and the chamber. A row with vedarFrozen
      // must also set withChamber, as ch is null otherwise.
      ch->_frozen = {vedar};
    } else if (k.ruridOut) {
      c.SpawnGuardian(2, 1, kNow + 700, 2);
    } else {
      c.SpawnGuardian(3, 2, kNow + 700, 1);
    }
    // The cage is removed only after it has let the champion out, so the refund finds a champion
    // but no cage to make a new one.
    if (k.cageGone) GLOBAL::_bCage() = nullptr;

    refund(k.args);

    ChampionBase* out = CREATURES::_guardian();
    if (k.outType == 0) {
      EXPECT_EQ(out, nullptr);
      continue;
    }
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->_type, k.outType);
    EXPECT_EQ(out->_level.Get(), k.outLevel);
    EXPECT_EQ(out->_feeds.Get(), k.outFeeds);
    EXPECT_EQ(out->_feedTime.Get(), kNow) << "hungry from now";
    EXPECT_EQ(out->health(), fullHealth(k.outType, k.outLevel));
    EXPECT_EQ(out->_name.value_or(""), "Vedar");
    EXPECT_EQ(out->_behaviour, Behaviour::Pen);
    EXPECT_EQ(CREATURES::_guardianList().size(), 1u) << "the one before it is gone";
    // The saved record must be back to normal too, also in the row where it began as frozen.
    EXPECT_TRUE(guardians::find(BASE::_guardianData(), 1)->normal());
    if (ch) {
      EXPECT_FALSE(CHAMPIONCHAMBER::HasFrozen(1));
      EXPECT_EQ(CHAMPIONCHAMBER::HasFrozen(2), k.ruridFrozen);
    }
    // It was spawned with the feed time kNow + 700; the frozen record keeps the remaining 700, not
    // the point in time.
    if (k.ruridFrozen) EXPECT_EQ(guardians::find(ch->_frozen, 2)->ft, 700) << "frozen with its time left";
  }
}

// Type 9 is refused before anything is taken out, so the level 3 champion stays and one line is
// logged.
TEST_F(ChampionRefundTest, AnUnknownTypeIsSkipped) {
  CHAMPIONCAGE& c = cage();
  c.SpawnGuardian(3, 2, kNow + 700, 1);
  refund(Json::array({9, 3, 0, 0}));
  ASSERT_NE(CREATURES::_guardian().get(), nullptr);
  EXPECT_EQ(CREATURES::_guardian()->_level.Get(), 3);
  EXPECT_EQ(linesWith("UPDATES.CMR unknown champion: 9"), 1);
}

}  // namespace
}  // namespace qf
