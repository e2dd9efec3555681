// Champion records: what a load reply's "champion" reads as, the stored forms the saves send,
// and which lists share a record object until a champion writes it.
#include <string>
#include <vector>

#include "monsters/CREATURES.hpp"
#include "monsters/champions/ChampionBase.hpp"
#include "monsters/champions/GuardianRecord.hpp"
#include "platform/display/event.hpp"
#include "shell/LOGGER.hpp"
#include "yard_server_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;
using guardians::ChampionState;

// A log of `n` characters: "0,1,0,1,...".
std::string longLog(std::size_t n) {
  // The length is 1, 3, 5 and so on, and its remainder by 4 alternates between 1 and 3, which
  // picks ",1" and ",0" in turn.
  std::string log = "0";
  while (log.size() < n) log += log.size() % 4 == 1 ? ",1" : ",0";
  // The text grows two characters at a time and may pass an even `n` by one: for 300 it reaches
  // 301 and is cut back, ending in a comma.
  return log.substr(0, n);
}

// The log starts as the bare status, "0" for a normal record, so later entries in it show exactly
// the changes a test made.
GuardianRecordPtr record(int type, int status = GuardianRecord::k_CHAMPION_STATUS_NORMAL) {
  auto g = std::make_shared<GuardianRecord>(type, status);
  g->log = std::to_string(status);
  return g;
}

// Returns the first entry of that name, or nullptr. The pointer leads into `r`, so a record built
// as a temporary has to be read within the same expression.
const BASE::SaveRecord::value_type* field(const BASE::SaveRecord& r, const std::string& name) {
  for (const auto& entry : r)
    if (entry.first == name) return &entry;
  return nullptr;
}
// The save carries champion lists as JSON text inside a field, hence the second decoding. A
// missing field is reported as a failure and gives null, so the test goes on instead of reading
// through a null pointer.
Json decodedField(const BASE::SaveRecord& r, const std::string& name) {
  const auto* f = field(r, name);
  if (!f) {
    ADD_FAILURE() << name << " is missing";
    return Json();
  }
  return JSON::decode(f->second.get<std::string>());
}

class ChampionRecordServerTest : public test::YardServerTest {
 protected:
  // Loads through the client and runs frames until the catch-up ends and the yard opens.
  void open() {
    loadThroughClient();
    // The limit of 1000 frames turns a catch-up that never ends into a failed check below instead
    // of a hang.
    for (int i = 0; i < 1000 && GLOBAL::_catchup(); ++i) EventDispatcher::broadcast(events::kEnterFrame);
    // A failed ASSERT leaves only this helper; the calling test runs on after open().
    ASSERT_FALSE(GLOBAL::_catchup());
    ASSERT_TRUE(settle());
  }
  // The text goes to the server as it stands, so a test can store broken JSON too. User 0 stands
  // for the fixture's own player.
  void seedChampions(const std::string& text, std::int64_t user = 0) {
    server.control("champions", {{"userid", std::to_string(user ? user : owner.id)}, {"champion", text}});
  }
  // The yard list's types, statuses and logs.
  static std::vector<std::string> summary() {
    std::vector<std::string> out;
    // Each record becomes "type:status:log", and a null entry "hole", so one comparison covers
    // order, count and content.
    for (const GuardianRecordPtr& g : BASE::_guardianData())
      out.push_back(g ? std::to_string(g->t) + ":" + std::to_string(g->status) + ":" + g->log : "hole");
    return out;
  }
};

TEST_F(ChampionRecordServerTest, ChampionTextsLoadAsOneRecordPerTypeWithOneBasicChampionOut) {
  // Reading goes before the rule of one basic champion out. The status "1" given as a string reads
  // as 0 with log "0"; then, as the second normal basic champion, type 2 is frozen, which gives
  // "2:1:0,1". Type 5 does not count as basic and stays normal beside type 1. Of repeated types
  // one record remains, and entries without a usable type are dropped.
  const struct {
    const char* name;
    const char* text;  // nullptr: the yard has no "champion" set
    std::vector<std::string> expected;
  } cases[] = {
      {"two normal basic champions", R"([{"t":1,"status":0,"log":"0"},{"t":2,"status":0,"log":"0"}])",
       {"1:0:0", "2:1:0,1"}},
      {"a normal Vodudaz beside one", R"([{"t":1,"status":0},{"t":5,"status":0}])", {"1:0:0", "5:0:0"}},
      {"a single object", R"({"t":4,"l":3})", {"4:0:0"}},
      {"no log: its status", R"([{"t":3,"status":1}])", {"3:1:1"}},
      {"statuses that are no whole number", R"([{"t":1,"status":1.5},{"t":2,"status":"1"}])",
       {"1:0:0", "2:1:0,1"}},
      {"repeats and entries without a type", R"([{"t":2},{"t":2,"l":4},{"t":0},"x",{"l":2}])", {"2:0:0"}},
      {"null", "null", {}},
      {"the string null", "\"null\"", {}},
      {"none stored", nullptr, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with a new context and a new setup, so neither the stored champions nor the
    // loaded list of the case before remain.
    GameContext::reset();
    SetUp();
    if (c.text) seedChampions(c.text);
    open();
    EXPECT_EQ(summary(), c.expected);
  }
}

TEST_F(ChampionRecordServerTest, UnreadableChampionTextOpensTheYardWithoutChampionsAndLogsIt) {
  std::vector<std::string> lines;
  // The sink holds a reference to the local `lines`, so it has to be removed before the test
  // returns.
  LOGGER::localSinks().file = [&lines](const std::string& line) { lines.push_back(line); };
  // The object and the array are never closed, so the text cannot be parsed.
  seedChampions(R"([{"t":1,"status":0)");
  open();
  EXPECT_TRUE(BASE::_guardianData().empty());
  EXPECT_FALSE(GLOBAL::_halt());
  EXPECT_FALSE(BASE::_loading());
  bool logged = false, failed = false;
  for (const std::string& line : lines) {
    // rfind with position 0 tests for a prefix: the line must be an error line and also name the
    // champion field.
    logged |= line.rfind("err ", 0) == 0 && line.find("champion") != std::string::npos;
    failed |= line.find("Failed to load user base") != std::string::npos;
  }
  EXPECT_TRUE(logged);
  EXPECT_FALSE(failed) << "the load went on";
  LOGGER::localSinks().file = nullptr;
}

TEST_F(ChampionRecordServerTest, TheYardListIsEmptiedBeforeALoadWhoseReplyNeverComes) {
  BASE::_guardianData() = {record(1)};
  // The load will be answered with status 500, so no champion list ever arrives to replace the old
  // one.
  server.control("inject", {{"path", "base/load"}, {"status", "500"}});
  ASSERT_TRUE(BASE::LoadBase());
  // Checked before waiting for the reply: LoadBase itself empties the list, not the handler of the
  // answer.
  EXPECT_TRUE(BASE::_guardianData().empty());
  waitFor([] { return GameContext::current().http().pending() == 0; });
  EXPECT_TRUE(BASE::_guardianData().empty());
}

TEST_F(ChampionRecordServerTest, TheNextSaveSendsEveryKeyWithItsDefaultAndCutsTheLog) {
  const std::string log = longLog(300);
  // The first record is full, the second has only a type and level, the third only a type, so the
  // reply shows each default in turn.
  seedChampions(Json::array({Json{{"t", 1}, {"nm", "Grub"}, {"l", 3}, {"hp", 900.4}, {"ft", 5000}, {"fd", 2},
                                  {"fb", 1}, {"pl", 2}, {"status", 0}, {"log", log}},
                             Json{{"t", 2}, {"l", 2}},
                             Json{{"t", 5}}})
                    .dump());
  open();
  BASE::Save(0, false, true);
  ASSERT_TRUE(settle());
  const Json saves = posted("/base/save");
  ASSERT_FALSE(saves.empty());
  const Json list = JSON::decode(saves.back()["champion"].get<std::string>());
  ASSERT_EQ(list.size(), 3u);
  // The health 900.4 goes out as the whole number 900, and the 300 characters of log as the first
  // 255.
  EXPECT_EQ(list[0], Json({{"nm", "Grub"}, {"t", 1}, {"hp", 900}, {"l", 3}, {"ft", 5000}, {"fd", 2}, {"fb", 1},
                           {"pl", 2}, {"status", 0}, {"log", log.substr(0, 255)}}));
  // The second basic champion was frozen by the load; no name, no feed time, defaults of 0.
  EXPECT_EQ(list[1], Json({{"t", 2}, {"hp", 0}, {"l", 2}, {"fd", 0}, {"fb", 0}, {"pl", 0}, {"status", 1},
                           {"log", "0,1"}}));
  EXPECT_EQ(list[2], Json({{"t", 5}, {"hp", 0}, {"l", 0}, {"fd", 0}, {"fb", 0}, {"pl", 0}, {"status", 0},
                           {"log", "0"}}));
  // The cut is made on the way out; the record in memory keeps all 300 characters.
  EXPECT_EQ(BASE::_guardianData()[0]->log.size(), 300u) << "only the stored copy is cut";
}

TEST_F(ChampionRecordServerTest, InViewTheOwnChampionsGoWholeAtTheirPlacesAndTheViewedYardsCut) {
  const std::string log = longLog(300);
  seedChampions(Json::array({Json{{"t", 1}, {"l", 4}, {"hp", 800}, {"log", log}}}).dump());
  open();
  // The home load also filled the player's own list, which the later visit to the neighbour must
  // leave alone.
  ASSERT_EQ(GLOBAL::_playerGuardianData().size(), 1u);

  const auto neighbour = server.addPlayer("Moss");
  seedChampions(Json::array({Json{{"t", 3}, {"l", 2}, {"log", log}}}).dump(), neighbour.id);
  // Emptied so that the wait below ends with the neighbour's reply and not at once with the object
  // of the home load.
  BASE::loadObject() = Json::object();
  ASSERT_TRUE(BASE::LoadBase("", static_cast<double>(neighbour.id), 0, "view"));
  ASSERT_TRUE(waitFor([] { return !BASE::loadObject().empty(); }));
  ASSERT_EQ(GLOBAL::mode(), "view");
  ASSERT_EQ(summary(), std::vector<std::string>{"3:0:" + log});
  // A hole and a record without a type keep their places as null.
  GLOBAL::_playerGuardianData().insert(GLOBAL::_playerGuardianData().begin(), nullptr);
  GLOBAL::_playerGuardianData().push_back(record(0));

  const BASE::SaveRecord r = BASE::BuildSaveRecord();
  // Unlike the yard's "champion" field, this one keeps positions and sends the log uncut, all 300
  // characters of it.
  EXPECT_EQ(decodedField(r, "attackerchampion"),
            Json::array({nullptr,
                         Json{{"t", 1}, {"hp", 800}, {"l", 4}, {"fd", 0}, {"fb", 0}, {"pl", 0}, {"status", 0},
                              {"log", log}},
                         nullptr}));
  // The viewed yard's champion goes through the stored form, so the same 300-character log is cut
  // to 255 here.
  EXPECT_EQ(decodedField(r, "champion")[0]["log"], log.substr(0, 255));
}

TEST_F(ChampionRecordServerTest, AHomeLoadSharesTheRecordsUntilAChampionWritesItsOwn) {
  seedChampions(R"([{"t":1,"l":2,"hp":300,"status":0,"log":"0,1,0"},{"t":5,"l":1}])");
  open();
  // References to the live lists, not copies, so the writes below show through them.
  auto& yard = BASE::_guardianData();
  auto& mine = GLOBAL::_playerGuardianData();
  ASSERT_EQ(yard.size(), 2u);
  ASSERT_EQ(mine.size(), 2u);
  // Both lists hold the same object after the load; equal values in two objects would not pass.
  EXPECT_EQ(yard[0].get(), mine[0].get());
  EXPECT_EQ(yard[1].get(), mine[1].get());

  const GuardianRecord* loaded = yard[0].get();
  // The state names type 1 only. A record that is still shared is copied before it is written, so
  // each list ends up with its own object carrying the new health and name.
  guardians::exportRecords(ChampionState{.type = 1, .level = 2, .health = 450, .name = "Grub"}, true, true);
  ASSERT_NE(yard[0].get(), mine[0].get()) << "the first write separates the lists";
  for (const GuardianRecord* g : {yard[0].get(), mine[0].get()}) {
    EXPECT_EQ(g->hp.Get(), 450);
    EXPECT_EQ(g->nm, "Grub");
    EXPECT_EQ(g->log, "0,1,0");  // status and log carry over
  }
  EXPECT_EQ(yard[1].get(), mine[1].get()) << "the Vodudaz was not written";

  // Once each list holds its own, a write changes the records where they are.
  const GuardianRecord* own = yard[0].get();
  guardians::exportRecords(ChampionState{.type = 1, .level = 3, .health = 460}, true, true);
  EXPECT_EQ(yard[0].get(), own);
  EXPECT_EQ(yard[0]->l.Get(), 3);
  EXPECT_EQ(mine[0]->l.Get(), 3);
  EXPECT_NE(own, loaded);

  // The records are separate by now, so the change must not reach the player's list; were they
  // still one object, it would.
  yard[0]->setStatus(GuardianRecord::k_CHAMPION_STATUS_JUICED);
  EXPECT_EQ(mine[0]->status, GuardianRecord::k_CHAMPION_STATUS_NORMAL) << "a change on one list stays there";
}

// Needs no server: the records are made by hand and the functions that write them are called
// directly.
class ChampionRecordTest : public test::YardTest {};

// Who writes where: the yard flag is the champion's friendliness.
TEST_F(ChampionRecordTest, AChampionWritesTheListsItsModeAndSideGiveIt) {
  // The yard's list is written when the yard flag and inYard are both set, in whatever mode. The
  // player's list is written for an own champion in the yard in build mode, or for a champion
  // without the yard flag in an attack. A wild champion in build mode therefore writes neither.
  const struct {
    const char* name;
    const char* mode;
    bool yardFlag, inYard;
    bool yardWritten, playerWritten;
  } cases[] = {
      {"own champion at home", "build", true, true, true, true},
      {"a viewed yard's champion", "view", true, true, true, false},
      {"an attacked yard's defender", "attack", true, true, true, false},
      {"a champion flung into an attack", "attack", false, false, false, true},
      {"a wild champion of a raid", "build", false, false, false, false},
      {"a champion no longer in the yard", "build", true, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GLOBAL::setMode(c.mode);
    // Two separate records, so a write to one list cannot show in the other.
    BASE::_guardianData() = {record(2)};
    GLOBAL::_playerGuardianData() = {record(2)};
    guardians::exportRecords(ChampionState{.type = 2, .health = 700}, c.yardFlag, c.inYard);
    // The health 700 serves as the mark of a write; the comparison yields a bool that is matched
    // with the expected one.
    EXPECT_EQ(BASE::_guardianData()[0]->hp.Get() == 700, c.yardWritten);
    EXPECT_EQ(GLOBAL::_playerGuardianData()[0]->hp.Get() == 700, c.playerWritten);
  }
}

// A champion walking to the juicer or the chamber keeps the status its walk began with.
TEST_F(ChampionRecordTest, AChampionInTheYardWritesItsStateUnlessItIsOnItsLastWalk) {
  const struct {
    const char* name;
    Behaviour behaviour;
    bool written;
  } cases[] = {
      {"in its pen", Behaviour::Pen, true},
      {"walking to the juicer", Behaviour::Juice, false},
      {"walking to the chamber", Behaviour::Freeze, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The log begins as "0" and the change to juiced appends 2, giving the "0,2" checked below.
    GuardianRecordPtr juiced = record(2);
    juiced->setStatus(GuardianRecord::k_CHAMPION_STATUS_JUICED);
    // Both lists share one record, as after a home load. When the champion in its pen writes, they
    // may part, so both entries are checked afterwards.
    BASE::_guardianData() = {juiced};
    GLOBAL::_playerGuardianData() = {juiced};
    ChampionBase champion;
    champion._type = 2;
    champion._level.Set(5);
    champion.setHealth(1234);
    champion._name = "Grub";
    champion._behaviour = c.behaviour;
    // The list stands for being in the yard: without the entry the export would count the champion
    // as gone and write nothing, even from the pen.
    CREATURES::_guardianList() = {&champion};
    champion.exportRecord();
    for (const GuardianRecordPtr& g : {BASE::_guardianData()[0], GLOBAL::_playerGuardianData()[0]}) {
      EXPECT_EQ(g->hp.Get() == 1234 && g->l.Get() == 5 && g->nm == "Grub", c.written);
      // The status and log stay as they were in all three cases, since exporting a champion's
      // state never touches them.
      EXPECT_EQ(g->status, GuardianRecord::k_CHAMPION_STATUS_JUICED);
      EXPECT_EQ(g->log, "0,2");
    }
    // The list holds a plain pointer to a champion that ends with this pass, so it is emptied
    // before the object goes.
    CREATURES::_guardianList().clear();
  }
}

TEST_F(ChampionRecordTest, AChampionWithoutARecordGetsANewNormalOneAtTheEnd) {
  GLOBAL::setMode("attack");
  // Neither the record of another type nor the hole fits type 3. The hole is not filled; the new
  // record goes behind it at index 2.
  GLOBAL::_playerGuardianData() = {record(1), nullptr};
  guardians::exportRecords(ChampionState{.type = 3, .level = 2, .health = 50}, false, false);
  ASSERT_EQ(GLOBAL::_playerGuardianData().size(), 3u);
  const GuardianRecord& g = *GLOBAL::_playerGuardianData()[2];
  EXPECT_EQ(g.t, 3);
  EXPECT_EQ(g.status, GuardianRecord::k_CHAMPION_STATUS_NORMAL);
  EXPECT_EQ(g.log, "0");
  EXPECT_TRUE(g.nm.empty()) << "a flung champion has no name";
}

// The chamber's list may hold the yard list's record; the yard's write leaves the chamber's.
TEST_F(ChampionRecordTest, TheChambersSharedRecordKeepsItsValuesWhenTheYardsIsWritten) {
  GuardianRecordPtr frozen = record(2, GuardianRecord::k_CHAMPION_STATUS_FROZEN);
  // In the chamber `ft` holds the seconds left, while the yard's write below stores a feed time of
  // 99999. In a shared record the remaining time would be lost.
  frozen->ft = 3600;  // seconds left
  BASE::_guardianData() = {frozen};
  GuardianRecords chamber = {frozen};
  guardians::exportRecords(ChampionState{.type = 2, .level = 4, .feedTime = 99999}, true, true);
  EXPECT_NE(BASE::_guardianData()[0], chamber[0]);
  EXPECT_EQ(chamber[0]->ft, 3600);
  EXPECT_EQ(BASE::_guardianData()[0]->ft, 99999);
  // The copy takes over the frozen status, as the exported state brings none of its own.
  EXPECT_EQ(BASE::_guardianData()[0]->status, GuardianRecord::k_CHAMPION_STATUS_FROZEN);
}

TEST_F(ChampionRecordTest, EveryStatusChangeGoesToTheLog) {
  // With an empty log the first change writes the old status before the new one, 0 and then 1. The
  // next two changes append 0 and 2, which gives "0,1,0,2".
  GuardianRecord g(1, GuardianRecord::k_CHAMPION_STATUS_NORMAL);  // no log yet
  g.setStatus(GuardianRecord::k_CHAMPION_STATUS_FROZEN);
  g.setStatus(GuardianRecord::k_CHAMPION_STATUS_NORMAL);
  g.setStatus(GuardianRecord::k_CHAMPION_STATUS_JUICED);
  EXPECT_EQ(g.log, "0,1,0,2");
  EXPECT_EQ(g.status, GuardianRecord::k_CHAMPION_STATUS_JUICED);
}

TEST_F(ChampionRecordTest, AStatusChangeReachesEachRecordOnce) {
  GuardianRecordPtr shared = record(1), ownYard = record(2), ownPlayer = record(2);
  BASE::_guardianData() = {shared, ownYard};
  GLOBAL::_playerGuardianData() = {shared, ownPlayer};
  // The last argument asks for the player's list as well. Type 1 is one object in both lists and
  // must be changed once; going through each list blindly would leave "0,2,2".
  guardians::changeStatus(1, GuardianRecord::k_CHAMPION_STATUS_JUICED, true);
  EXPECT_EQ(shared->log, "0,2") << "the record both lists hold";
  // Type 2 has a separate record in each list, so without the flag only the yard's changes.
  guardians::changeStatus(2, GuardianRecord::k_CHAMPION_STATUS_FROZEN, false);
  EXPECT_EQ(ownYard->log, "0,1");
  EXPECT_EQ(ownPlayer->log, "0") << "the player's record was not asked for";
  guardians::changeStatus(4, GuardianRecord::k_CHAMPION_STATUS_FROZEN, true);  // no record: nothing
  EXPECT_EQ(BASE::_guardianData().size(), 2u);
  EXPECT_EQ(GLOBAL::_playerGuardianData().size(), 2u);
}

TEST_F(ChampionRecordTest, TheYardsListKeepsWhatItSavesOncePerTypeWithOneBasicOut) {
  GuardianRecordPtr first = record(2), duplicate = record(2), basic = record(3), special = record(5);
  basic->log.clear();  // missing: written as its status
  // Five entries shrink to three: the second record of type 2 and the hole go. Type 2 comes first
  // and stays out, so type 3 is frozen as the second basic champion; its empty log becomes "0" and
  // then "0,1".
  BASE::_guardianData() = {first, duplicate, basic, nullptr, special};
  const Json list = decodedField(BASE::BuildSaveRecord(), "champion");
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1]["status"], GuardianRecord::k_CHAMPION_STATUS_FROZEN);
  EXPECT_EQ(list[1]["log"], "0,1");
  EXPECT_EQ(list[2]["status"], GuardianRecord::k_CHAMPION_STATUS_NORMAL) << "the Vodudaz may stay out";
  // Building the save also tidies the list in memory. The same record objects remain in their
  // order, so pointers to them stay good.
  EXPECT_EQ(BASE::_guardianData(), (GuardianRecords{first, basic, special}));
  EXPECT_EQ(basic->status, GuardianRecord::k_CHAMPION_STATUS_FROZEN) << "frozen in memory too";
  // Type 2 and type 5 are the two still normal.
  EXPECT_EQ(BASE::_guardianDataNumNormal(), 2);

  BASE::_guardianData().clear();
  // An empty list is sent as the text "null", so the field is present even without champions.
  EXPECT_EQ(field(BASE::BuildSaveRecord(), "champion")->second, "null");
  GLOBAL::setMode("attack");
  GLOBAL::_loadmode() = "attack";
  EXPECT_EQ(field(BASE::BuildSaveRecord(), "attackerchampion"), nullptr) << "sent only with own champions";
}

TEST_F(ChampionRecordTest, TheChambersFormTellsMigratedFromFrozen) {
  // The first record stands in the yard's list as well as the chamber's, the second in the
  // chamber's alone; that difference decides their saved status.
  GuardianRecordPtr inYard = record(1, GuardianRecord::k_CHAMPION_STATUS_FROZEN);
  inYard->log = "0,1";
  inYard->ft = 1200;
  GuardianRecordPtr onlyHere = record(3, GuardianRecord::k_CHAMPION_STATUS_FROZEN);
  onlyHere->log = "0,1,0,1";
  const GuardianRecords yard = {record(2), inYard};
  const Json fz = guardians::chamberSaveData({inYard, onlyHere, nullptr}, yard);
  // The null entry is left out instead of being sent as a hole.
  ASSERT_EQ(fz.size(), 2u);
  EXPECT_EQ(fz[0]["status"], GuardianRecord::k_CHAMPION_STATUS_MIGRATED);
  EXPECT_EQ(fz[0]["log"], "0,1");
  EXPECT_EQ(fz[0]["ft"], 1200);
  EXPECT_EQ(fz[1]["status"], GuardianRecord::k_CHAMPION_STATUS_FROZEN);
  // A champion held only by the chamber is saved with its log cut down to its status: "0,1,0,1"
  // becomes "1". The migrated one above keeps its whole log and its remaining time.
  EXPECT_EQ(fz[1]["log"], "1");
}

}  // namespace
}  // namespace qf
