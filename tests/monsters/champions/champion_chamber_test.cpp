// The champion chamber in a yard with a cage: freezing the basic champion and its refusals,
// thawing with the hunger clock carried over, the chamber's "fz" record written and read back
// beside the yard's champion records, the cage's look-ups into the frozen list, and the
// refused recycle.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cage_fixture.hpp"
#include "shell/JSON.hpp"
#include "support/english.hpp"
#include "support/popups.hpp"
#include "support/top_layer_screen.hpp"
#include "yard/OpenWindows.hpp"

namespace qf {
namespace {

using test::CageTest;

// Champions go into the chamber with FreezeGuardian and come back with ThawGuardian, and the same
// record object is shared by the yard's list and the chamber's _frozen list. The meaning of its ft
// changes on the way: a game time while the champion is out, the seconds left to hunger while it
// is frozen. The chamber also saves its list as JSON text under "fz" and merges it with the yard's
// records at load. Most tests start from vedarOut and then freeze; the others fill both lists by
// hand after the chamber is restored, so that the load does not change them.
constexpr std::int64_t kTwoDays = 2 * 86400;

// The two pointers do not own their buildings. A test that rebuilds the yard has to set them
// again, which vedarOut does, because they still point at the buildings of the yard before.
class ChampionChamberTest : public CageTest {
 protected:
  // A yard with a cage and a chamber, and Vedar out at level 3 with `left` seconds to hunger.
  ChampionBase& vedarOut(std::int64_t left = 5000) {
    yardCage = &cage();
    yardChamber = &chamber();
    yardCage->SpawnGuardian(3, 2, kNow + left, 1);
    return *CREATURES::_guardian();
  }
  // Returns the queued popups that are yard windows, in queue order; the cast gives null for other
  // kinds of popup and those are left out.
  static std::vector<std::shared_ptr<YardWindow>> queued() {
    std::vector<std::shared_ptr<YardWindow>> out;
    for (const auto& d : test::popupWindows())
      if (auto w = std::dynamic_pointer_cast<YardWindow>(d)) out.push_back(w);
    return out;
  }
  // Dereferences the result of the search, so the yard must hold a record of this type.
  static GuardianRecord& yardRecord(int type) { return *guardians::find(BASE::_guardianData(), type); }
  // The export holds "fz" as a string of JSON inside the record, so it takes a decoding of its own
  // before its entries can be read.
  static Json storedFrozen(CHAMPIONCHAMBER& ch) { return JSON::decode(ch.Export()->at("fz").get<std::string>()); }

  CHAMPIONCAGE* yardCage = nullptr;
  CHAMPIONCHAMBER* yardChamber = nullptr;
};

// Vedar is due at 1000 + 5000 = 6000. Freezing at 1000 stores the difference, 5000, so the time
// spent in the chamber does not bring hunger closer.
TEST_F(ChampionChamberTest, FreezingTakesTheChampionOutWithItsTimeLeft) {
  ChampionBase& g = vedarOut();
  const int saves = BASE::_saveCounterA();
  yardChamber->FreezeGuardian();
  ASSERT_EQ(yardChamber->_frozen.size(), 1u);
  const GuardianRecord& r = *yardChamber->_frozen[0];
  // Compares addresses: chamber and yard share one record, so a change made through either list
  // shows in both.
  EXPECT_EQ(&r, &yardRecord(1)) << "the yard's own record goes in";
  EXPECT_EQ(r.status, GuardianRecord::k_CHAMPION_STATUS_FROZEN);
  EXPECT_EQ(r.ft, 5000) << "seconds left, not a game time";
  EXPECT_EQ(r.l.Get(), 3);
  // Each change of status is added to the log after a comma, and the frozen status is written as
  // 1.
  EXPECT_EQ(r.log.substr(r.log.size() - 2), ",1");
  EXPECT_EQ(CREATURES::_guardian().get(), nullptr);
  // The reference is still good here although _guardian() is already empty: the champion has left
  // its slot but is still walking.
  EXPECT_EQ(g._behaviour, Behaviour::Freeze) << "it walks into the chamber";
  EXPECT_TRUE(CHAMPIONCHAMBER::HasFrozen(1));
  const GuardianRecord* mine = guardians::find(GLOBAL::_playerGuardianData(), 1);
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->status, GuardianRecord::k_CHAMPION_STATUS_FROZEN) << "build mode: the player's record too";
  EXPECT_EQ(mine->ft, 5000);
  EXPECT_EQ(championStats().back(), Json::array({"freeze", 1}));
  EXPECT_GT(BASE::_saveCounterA(), saves) << "a save is asked for";
}

// Each case breaks one condition only. The injured champion has 5000 seconds left, and the hungry
// one has full health but was due at 999, one second before now.
TEST_F(ChampionChamberTest, RefusedFreezesChangeNothing) {
  struct Case {
    const char* what;
    double healthShare;
    std::int64_t left;
    const char* message;
  };
  const Case cases[] = {
      {"injured", 0.5, 5000, "Heal your champion before freezing it."},
      {"hungry", 1, -1, "Feed your champion before freezing it."},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TearDown();
    SetUp();
    ChampionBase& g = vedarOut(k.left);
    g.setHealth(g.maxHealth() * k.healthShare);
    yardChamber->FreezeGuardian();
    EXPECT_EQ(messages(), std::vector<std::string>{k.message});
    EXPECT_TRUE(yardChamber->_frozen.empty());
    EXPECT_EQ(CREATURES::_guardian().get(), &g);
    EXPECT_TRUE(yardRecord(1).normal());
  }
}

// Frozen at 1000 with 5000 seconds left and thawed at 1000 + 172800 = 173800, the champion is next
// due at 178800. Had the record kept the game time 6000, it would come out long overdue.
TEST_F(ChampionChamberTest, ThawedTwoDaysLaterItIsHungryAsLateAsBefore) {
  vedarOut(5000);
  yardChamber->FreezeGuardian();
  // The clock moves between the two calls, so the feed time must be worked out from the time of
  // the thaw.
  GLOBAL::t() = kNow + kTwoDays;
  yardChamber->ThawGuardian(1);
  ChampionBase* g = CREATURES::_guardian();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->_feedTime.Get(), kNow + kTwoDays + 5000);
  EXPECT_EQ(g->_level.Get(), 3);
  EXPECT_EQ(g->_feeds.Get(), 2);
  EXPECT_EQ(g->_behaviour, Behaviour::Cage) << "it walks from the chamber into the cage";
  EXPECT_EQ(g->_house, yardCage) << "and lives there";
  EXPECT_TRUE(yardChamber->_frozen.empty());
  EXPECT_FALSE(CHAMPIONCHAMBER::HasFrozen(1));
  EXPECT_TRUE(yardRecord(1).normal());
  EXPECT_EQ(yardRecord(1).ft, kNow + kTwoDays + 5000) << "the record holds a game time again";
  // The frozen 1 is followed by a 0 for normal, so the log keeps the whole way through the
  // chamber.
  EXPECT_EQ(yardRecord(1).log.substr(yardRecord(1).log.size() - 4), ",1,0");
  EXPECT_TRUE(guardians::find(GLOBAL::_playerGuardianData(), 1)->normal());
  EXPECT_EQ(championStats().back(), Json::array({"thaw", 1}));
}

// A frozen record may hold a game time where the seconds left belong. Adding it to the clock would
// give 1700000000 + 1700000100 = 3400000100, past the 32-bit limit of 2147483647. The thaw starts
// a full period instead, so the champion is due at 1700082800.
TEST_F(ChampionChamberTest, AFrozenGameTimeStartsAFreshPeriod) {
  // Two game times of this era overflow 32 bits when added.
  constexpr std::int64_t kEra = 1700000000;
  GLOBAL::t() = kEra;
  yardCage = &cage();
  yardChamber = &chamber();
  GuardianRecordPtr stale = record(2, 4, GuardianRecord::k_CHAMPION_STATUS_FROZEN);
  stale->ft = kEra + 100;
  BASE::_guardianData() = {stale};
  // The chamber was restored while the yard had no records, so the record is put into both lists
  // by hand, shared as a freeze leaves it.
  yardChamber->_frozen = {stale};
  yardChamber->ThawGuardian(2);
  ASSERT_NE(CREATURES::_guardian().get(), nullptr);
  EXPECT_EQ(CREATURES::_guardian()->_feedTime.Get(), kEra + kFeedPeriod);
}

// The thaw queues one window, and its button posts the story to the page. The window shows the
// picture of the champion's own level, L3, while the post carries the L6 picture.
TEST_F(ChampionChamberTest, TheThawBragPostsTheChampionsStory) {
  vedarOut();
  yardChamber->FreezeGuardian();
  yardChamber->ThawGuardian(1);
  const auto windows = queued();
  ASSERT_EQ(windows.size(), 1u);
  YardWindow& w = *windows[0];
  EXPECT_EQ(w.kind, "popup_monster");
  EXPECT_EQ(w.image, "G1_L3-150.png");
  EXPECT_EQ(w.text, "Vedar is back from the ice and ready to fight.");
  ASSERT_EQ(w.buttons.size(), 1u) << "the action button is hidden";
  EXPECT_EQ(w.buttons[0].label, test::english("btn_warnyourfriends"));
  EXPECT_TRUE(w.buttons[0].highlighted);
  // Drops the page calls made so far, so that the one call counted below comes from pressing the
  // button.
  page->clearCalls();
  test::ScreenPlayer screen = test::topLayerScreen();
  POPUPS::Show();
  ASSERT_TRUE(screen.draws(w)) << "the thaw brag is drawn";
  ASSERT_TRUE(screen.pressText(w.buttons[0].label));
  const std::vector<Json> calls = page->callsTo("callFunc");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], Json::array({"sendFeed", Json::array({"unlock-end", "I thawed Vedar!", "Vedar is back from the ice and ready to fight.",
                                                            "G1_L6-90.png", 0})}));

  // Outside build mode nothing is queued.
  TearDown();
  SetUp();
  vedarOut();
  yardChamber->FreezeGuardian();
  // Switched after the freeze, so only the thaw runs outside build mode. The champion still comes
  // out; just the window is left out.
  GLOBAL::setMode("view");
  yardChamber->ThawGuardian(1);
  EXPECT_NE(CREATURES::_guardian().get(), nullptr);
  EXPECT_TRUE(queued().empty());
}

// Damage to the chamber, another basic champion in the yard and a missing cage each stop the thaw
// with their own message, and the champion stays frozen.
TEST_F(ChampionChamberTest, RefusedThawsChangeNothing) {
  struct Case {
    const char* what;
    bool damaged, otherOut, noCage;
    const char* message;
  };
  const Case cases[] = {
      {"the chamber is damaged", true, false, false, "Repair the chamber before thawing a champion."},
      {"a basic champion is out", false, true, false, "Freeze the champion that is out before thawing another."},
      {"the cage was recycled", false, false, true, "You need a champion cage first."},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TearDown();
    SetUp();
    vedarOut();
    yardChamber->FreezeGuardian();
    // One point below full already counts as damaged.
    if (k.damaged) yardChamber->health = yardChamber->maxHealth() - 1;
    if (k.otherOut) yardCage->SpawnGuardian(1, 0, 0, 2);
    if (k.noCage) GLOBAL::_bCage() = nullptr;
    // Null in two of the cases and the type 2 champion in the other, so the comparison after the
    // call covers both an empty slot and one that must keep its champion.
    ChampionBase* before = CREATURES::_guardian();
    yardChamber->ThawGuardian(1);
    EXPECT_EQ(messages(), std::vector<std::string>{k.message});
    EXPECT_EQ(CREATURES::_guardian().get(), before);
    EXPECT_TRUE(CHAMPIONCHAMBER::HasFrozen(1));
    EXPECT_EQ(yardRecord(1).status, GuardianRecord::k_CHAMPION_STATUS_FROZEN);
  }
}

// An entry whose type the yard's records also hold is stored as migrated with its log unchanged.
// One that only the chamber knows is stored as frozen, and its log "0,1,0,1" is cut down to "1".
TEST_F(ChampionChamberTest, TheStoredListMarksChampionsTheYardRecordsHold) {
  yardCage = &cage();
  yardChamber = &chamber();
  GuardianRecordPtr inYard = record(1, 3, GuardianRecord::k_CHAMPION_STATUS_FROZEN, "0,1");
  GuardianRecordPtr onlyHere = record(2, 5, GuardianRecord::k_CHAMPION_STATUS_FROZEN, "0,1,0,1");
  onlyHere->nm = "Rex";
  // Only type 1 goes into the yard's list; type 2 is left to the chamber alone, which makes the
  // two entries differ when they are stored.
  BASE::_guardianData() = {inYard};
  yardChamber->_frozen = {inYard, onlyHere};
  const Json fz = storedFrozen(*yardChamber);
  ASSERT_EQ(fz.size(), 2u);
  EXPECT_EQ(fz[0]["t"], 1);
  EXPECT_EQ(fz[0]["status"], GuardianRecord::k_CHAMPION_STATUS_MIGRATED);
  EXPECT_EQ(fz[0]["log"], "0,1");
  EXPECT_EQ(fz[0]["ft"], 9000);
  EXPECT_EQ(fz[1]["t"], 2);
  EXPECT_EQ(fz[1]["status"], GuardianRecord::k_CHAMPION_STATUS_FROZEN);
  EXPECT_EQ(fz[1]["log"], "1");
  EXPECT_EQ(fz[1]["nm"], "Rex");
  EXPECT_EQ(fz[1]["l"], 5);
}

// With a readable "fz" the frozen list follows its order, and the yard's frozen records it does
// not name come after. In the second case type 1 is frozen in both, 3 is only in "fz" and joins
// the yard, 4 is normal in the yard and is skipped, and 2 is added last, giving 1, 3, 2. Without a
// readable "fz" the yard's frozen records alone make the list; normal and juiced ones stay out.
TEST_F(ChampionChamberTest, TheLoadRebuildsTheFrozenList) {
  const Json twoFrozen = JSON::encode(Json::array({
      Json{{"t", 1}, {"l", 3}, {"hp", 900}, {"ft", 4000}, {"status", 5}, {"log", "0,1"}},
      Json{{"t", 3}, {"l", 2}, {"hp", 800}, {"ft", 3000}, {"fd", 4}, {"nm", "Dot"}, {"status", 1}, {"log", "1"}},
      Json{{"t", 4}, {"l", 1}, {"status", 1}},
  }));
  struct Case {
    const char* what;
    Json extra;           // the chamber record's own keys
    GuardianRecords yard;  // the yard's records before the chamber is set up
    std::vector<int> frozenTypes;
    std::vector<int> yardTypes;  // after it
    int errLines;
    int unknownLines = 0;
  };
  const Case cases[] = {
      {"no fz: the yard's frozen records",
       Json::object(),
       {record(1, 3, GuardianRecord::k_CHAMPION_STATUS_FROZEN), record(2, 1),
        record(3, 2, GuardianRecord::k_CHAMPION_STATUS_JUICED)},
       {1},
       {1, 2, 3},
       0},
      {"fz: types only in it are added; a thawed yard record is left out; unseen frozen follow",
       Json{{"fz", twoFrozen}},
       {record(1, 3, GuardianRecord::k_CHAMPION_STATUS_FROZEN), record(4, 1),
        record(2, 2, GuardianRecord::k_CHAMPION_STATUS_FROZEN)},
       {1, 3, 2},
       {1, 4, 2, 3},
       0},
      {"fz that does not decode: as if absent",
       Json{{"fz", "[{\"t\":1"}},
       {record(2, 2, GuardianRecord::k_CHAMPION_STATUS_FROZEN)},
       {2},
       {2},
       1},
      {"fz of a type the champion table lacks: dropped with an err line, and not saved again",
       Json{{"fz", JSON::encode(
                       Json::array({Json{{"t", 99}, {"l", 2}, {"status", 1}}, Json{{"t", 3}, {"l", 2}}}))}},
       {},
       {3},
       {3},
       0,
       1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TearDown();
    SetUp();
    // Log lines outlive a pass, so they are cleared for the counts below to belong to this case
    // alone.
    logLines.clear();
    // Both lists must be filled before chamber() runs, because the merge happens while the
    // building is set up from its record.
    BASE::_guardianData() = k.yard;
    GLOBAL::_playerGuardianData() = {record(3, 6)};
    CHAMPIONCHAMBER& ch = chamber({300, 0}, k.extra);
    EXPECT_EQ(GLOBAL::_bChamber(), &ch);
    std::vector<int> frozen, yard;
    for (const GuardianRecordPtr& g : ch._frozen) frozen.push_back(g->t);
    for (const GuardianRecordPtr& g : BASE::_guardianData()) yard.push_back(g->t);
    EXPECT_EQ(frozen, k.frozenTypes);
    EXPECT_EQ(yard, k.yardTypes);
    EXPECT_EQ(linesWith("unreadable frozen champions"), k.errLines);
    EXPECT_EQ(linesWith("champion record of unknown type 99 dropped"), k.unknownLines);
    // Saves the list again and reads the types back: the order survives, and the dropped type 99
    // does not return.
    std::vector<int> stored;
    for (const Json& e : storedFrozen(ch)) stored.push_back(value::toInt32(e["t"]));
    EXPECT_EQ(stored, k.frozenTypes);
  }
  // The type only in "fz" came in as a frozen record with the entry's values; the player had
  // a record of it, so the player's list is left as it was.
  TearDown();
  SetUp();
  // With no yard records, all three entries of "fz" exist only there, so each is added to the
  // yard.
  BASE::_guardianData() = {};
  GLOBAL::_playerGuardianData() = {record(3, 6)};
  chamber({300, 0}, Json{{"fz", twoFrozen}});
  const GuardianRecord* added = guardians::find(BASE::_guardianData(), 3);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->status, GuardianRecord::k_CHAMPION_STATUS_FROZEN);
  EXPECT_EQ(added->log, "1");
  EXPECT_EQ(added->nm, "Dot");
  EXPECT_EQ(added->ft, 3000);
  EXPECT_EQ(added->fd, 4);
  EXPECT_EQ(added->hp.Get(), 800);
  // The one record the player had, plus types 1 and 4, makes three.
  EXPECT_EQ(GLOBAL::_playerGuardianData().size(), 3u) << "types 1 and 4 were the player's to gain, 3 was not";
  // The entry in "fz" has level 2; the player's own record keeps its level 6.
  EXPECT_EQ(guardians::find(GLOBAL::_playerGuardianData(), 3)->l.Get(), 6);
  EXPECT_EQ(guardians::find(GLOBAL::_playerGuardianData(), 1), guardians::find(BASE::_guardianData(), 1))
      << "one record in both lists";
}

// The two look-ups prefer different lists. GetGuardianData takes the yard's record first and turns
// to the chamber only when the yard has none, while GetAllGuardianData lets the frozen record win.
// Type 3 is in both lists to show the difference.
TEST_F(ChampionChamberTest, TheCageFindsFrozenRecords) {
  EXPECT_FALSE(CHAMPIONCHAMBER::HasFrozen(2)) << "no chamber";
  yardCage = &cage();
  yardChamber = &chamber();
  GuardianRecordPtr rurid = record(2, 4, GuardianRecord::k_CHAMPION_STATUS_FROZEN);
  GuardianRecordPtr frozenDudad = record(3, 2, GuardianRecord::k_CHAMPION_STATUS_FROZEN);
  GuardianRecordPtr dudadInYard = record(3, 5);
  BASE::_guardianData() = {record(1, 3), dudadInYard, record(5, 2), record(4, 1, GuardianRecord::k_CHAMPION_STATUS_JUICED)};
  yardChamber->_frozen = {rurid, frozenDudad};
  EXPECT_EQ(CHAMPIONCAGE::GetGuardianData(2), rurid.get()) << "only in the chamber";
  EXPECT_EQ(CHAMPIONCAGE::GetGuardianData(3), dudadInYard.get()) << "the yard's record first";
  EXPECT_EQ(CHAMPIONCAGE::GetGuardianData(4)->status, GuardianRecord::k_CHAMPION_STATUS_JUICED);
  // The map is sorted by type, so the order 1, 2, 3 does not depend on the order in either list.
  const std::map<int, GuardianRecord*> all = CHAMPIONCAGE::GetAllGuardianData();
  std::vector<int> types;
  for (const auto& [t, g] : all) types.push_back(t);
  EXPECT_EQ(types, (std::vector<int>{1, 2, 3})) << "no special champion, no juiced one";
  EXPECT_EQ(all.at(3), frozenDudad.get()) << "the frozen record replaces the yard's";

  // Without the chamber pointer the frozen list is out of reach, so type 2, which only the chamber
  // holds, is no longer found.
  GLOBAL::_bChamber() = nullptr;
  EXPECT_EQ(CHAMPIONCAGE::GetGuardianData(2), nullptr);
  EXPECT_FALSE(CHAMPIONCHAMBER::HasFrozen(2));
}

TEST_F(ChampionChamberTest, RecyclingWithFrozenChampionsIsRefused) {
  vedarOut();
  yardChamber->FreezeGuardian();
  yardChamber->Recycle();
  EXPECT_EQ(messages(), std::vector<std::string>{"Thaw your frozen champions before recycling the chamber."});
  EXPECT_EQ(GLOBAL::_bChamber(), yardChamber);
  // Emptied directly instead of thawing. RecycleC is the step that really recycles, and it clears
  // the chamber pointer.
  yardChamber->_frozen.clear();
  yardChamber->RecycleC();
  EXPECT_EQ(GLOBAL::_bChamber().get(), nullptr);
}

}  // namespace
}  // namespace qf
