// Quests against the devserver: the fan bonus from the load reply completes "FAN", collecting
// it pays its Radud through one immediate save that the server credits once, from its own
// table; the completion map comes back with the next load.
#include <string>
#include <vector>

#include "platform/display/event.hpp"
#include "platform/net/http.hpp"
#include "progression/QUESTS.hpp"
#include "progression/TUTORIAL.hpp"
#include "yard/yard_server_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Runs quests through a real load and real saves. Each test starts with open, which prepares the
// player and the yard record on the server, loads them through the client and waits until the yard
// is at rest. Some tests then act through the client and watch the saves it posts, while others
// post hand-written saves with rawSave to see what the server accepts. In both cases a fresh load
// reply shows what the server kept.
class QuestServerTest : public test::YardServerTest {
 protected:
  // The control calls must come before the load, since the client takes the bonuses, the flag and
  // the tutorial stage from its reply. A failed ASSERT in here ends this helper, not the test that
  // called it.
  void open(int stage, std::int64_t credits = 10) {
    server.control("player", {{"id", std::to_string(owner.id)}, {"fan", "1"}, {"bookmarked", "1"}});
    server.control("yard", {{"userid", std::to_string(owner.id)},
                            {"record", Json{{"credits", credits},
                                            {"tutorialstage", stage},
                                            {"flags", Json{{"fanfriendbookmarkquests", 1}}}}
                                           .dump()}});
    loadThroughClient();
    for (int i = 0; i < 1000 && GLOBAL::_catchup(); ++i) EventDispatcher::broadcast(events::kEnterFrame);
    ASSERT_FALSE(GLOBAL::_catchup());
    ASSERT_TRUE(settle());
  }
  // Goes around the client, so a test can send a state the client itself would not produce. The
  // owner's token makes the server treat it as that player's save.
  test::RawReply rawSave(const std::vector<std::pair<std::string, std::string>>& fields) {
    return test::rawHttp(server.port(), "POST", "/base/save", net::encodeForm(fields),
                         {{"Authorization", "Bearer " + owner.token},
                          {"Content-Type", "application/x-www-form-urlencoded"}});
  }
  std::size_t saves() { return posted("/base/save").size(); }
};

TEST_F(QuestServerTest, CollectingFanPaysItsRadudOnceThroughOneSave) {
  open(205);
  ASSERT_EQ(QUESTS::counter("bonus_fan"), 1);
  ASSERT_EQ(QUESTS::counter("bonus_bookmark"), 1);
  QUESTS::Check();
  ASSERT_EQ(QUESTS::completion("FAN"), 1);
  // The load may already have caused saves, so the test counts from here.
  const std::size_t before = saves();

  EXPECT_TRUE(QUESTS::CollectB("FAN"));
  // 10 credits from the record plus the quest's 50, already on the client before the save is
  // answered.
  EXPECT_EQ(BASE::_credits().Get(), 60);
  ASSERT_TRUE(settle());
  const Json sent = posted("/base/save");
  ASSERT_EQ(sent.size(), before + 1) << "one save, sent at once";
  EXPECT_EQ(JSON::decode(sent.back()["purchase"].get<std::string>()), Json::array({"QFAN", 1}));
  EXPECT_EQ(JSON::decode(sent.back()["quests"].get<std::string>())["FAN"], 2);
  EXPECT_EQ(loadReply()["credits"], 60) << "the server granted the quest's 50 itself";
  EXPECT_EQ(BASE::_credits().Get(), 60);
  // A tick gives a delayed save the chance to go out, so the unchanged count after it means that
  // none was waiting.
  tick();
  EXPECT_EQ(saves(), before + 1) << "no second save";

  // The same purchase again, or one for a quest never collected, grants nothing.
  rawSave({{"basesaveid", std::to_string(BASE::_lastSaveID())},
           {"purchase", R"(["QFAN",1])"},
           {"quests", R"({"FAN":2})"}});
  // INVITE5 is sent as 1, completed but not collected, so its purchase earns nothing and the
  // credits stay at 60.
  rawSave({{"basesaveid", "9000"}, {"purchase", R"(["QINVITE5",1])"}, {"quests", R"({"FAN":2,"INVITE5":1})"}});
  EXPECT_EQ(loadReply()["credits"], 60);
}

TEST_F(QuestServerTest, TheServerKeepsCollectedQuestsCollected) {
  open(205);
  rawSave({{"basesaveid", "1"}, {"quests", R"({"D1":2,"U1":1})"}});
  rawSave({{"basesaveid", "2"}, {"quests", R"({"D1":1})"}});
  // The second save says D1 is 1, but the stored 2 wins. U1 was merely completed and is missing
  // from the second map, so it is gone.
  EXPECT_EQ(loadReply()["quests"], (Json{{"D1", 2}}));
}

TEST_F(QuestServerTest, ASaveMayMarkCollectedOnlyWhatTheYardShowsCompleted) {
  open(205);
  const std::string tower = R"({"b1":{"t":21,"l":1,"X":0,"Y":0,"id":1}})";
  // Type 14 at level 2, one level short of what C14 asks for.
  const std::string hall = R"({"b1":{"t":14,"l":2,"X":0,"Y":0,"id":1}})";
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> fields;
    bool accepted;
  };
  // The cases run in this order against one yard, so what an accepted save stores is there for the
  // later ones. Keep that in mind when adding or moving a case.
  const Case cases[] = {
      {"no sniper tower", {{"quests", R"({"T1":2})"}}, false},
      {"a sniper tower", {{"quests", R"({"T1":2})"}, {"buildingdata", tower}}, true},
      {"town hall below level 3", {{"quests", R"({"C14":2})"}, {"buildingdata", hall}}, false},
      {"a kind still locked", {{"quests", R"({"UC2":2})"}, {"lockerdata", R"({"C2":{"t":1}})"}}, false},
      {"a kind unlocked", {{"quests", R"({"UC2":2})"}, {"lockerdata", R"({"C2":{"t":2}})"}}, true},
      {"too few mushrooms", {{"quests", R"({"M1":2})"}, {"stats", R"({"mp":4})"}}, false},
      {"no such quest", {{"quests", R"({"ZZ9":2})"}}, false},
      {"completed, not collected", {{"quests", R"({"C14":1})"}}, true},
  };
  int id = 100;
  for (const Case& c : cases) {
    // A copy, because the case is const and each post needs its own save id, counting up from 101.
    auto fields = c.fields;
    fields.emplace_back("basesaveid", std::to_string(++id));
    const Json reply = JSON::decode(rawSave(fields).body);
    // An error of 0 means accepted. The whole reply is printed on a mismatch, so the server's
    // answer can be read.
    EXPECT_EQ(reply["error"] == 0, c.accepted) << c.what << ": " << reply.dump();
  }
}

// The sniper tower built for its quest, then recycled before the quest is collected: the
// quest was reached, so its collect is taken; a yard that never held one is still refused.
TEST_F(QuestServerTest, AQuestReachedStaysCollectableOnceItsBuildingIsGone) {
  open(205);
  const std::string hall = R"({"b1":{"t":14,"l":2,"X":0,"Y":0,"id":1}})";
  const std::string hallAndTower = R"({"b1":{"t":14,"l":2,"X":0,"Y":0,"id":1},"b2":{"t":21,"l":1,"X":40,"Y":0,"id":2}})";
  const auto error = [this](std::vector<std::pair<std::string, std::string>> fields, int saveId) {
    fields.emplace_back("basesaveid", std::to_string(saveId));
    return JSON::decode(rawSave(fields).body)["error"];
  };
  // The first save shows that the hall alone does not satisfy T1; without it the acceptance at the
  // end would prove nothing.
  ASSERT_NE(error({{"quests", R"({"T1":2})"}, {"buildingdata", hall}}, 10), 0) << "no sniper tower yet";
  // This save has the tower and marks T1 as 1, and that stored mark is what the last save relies
  // on.
  ASSERT_EQ(error({{"quests", R"({"T1":1})"}, {"buildingdata", hallAndTower}}, 11), 0);
  // The building data is the same as in the refused save, so the earlier mark makes the
  // difference.
  EXPECT_EQ(error({{"quests", R"({"T1":2})"}, {"buildingdata", hall}}, 12), 0) << "recycled since";
  EXPECT_EQ(loadReply()["quests"]["T1"], 2);
}

TEST_F(QuestServerTest, BeforeTheTutorialEndsFanNeverCompletes) {
  open(100);
  // The counter shows that the bonus did arrive, which leaves the tutorial stage of 100 as the
  // reason FAN stays at 0.
  ASSERT_EQ(QUESTS::counter("bonus_fan"), 1);
  QUESTS::Check();
  EXPECT_EQ(QUESTS::completion("FAN"), 0);
}

}  // namespace
}  // namespace qf
