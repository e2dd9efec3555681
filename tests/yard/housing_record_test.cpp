// The housing record laid over the hatcheries' and the control centre's building records at
// load: the listed entry wins, and the stored counts come in as whole numbers of at least 0,
// a stack past the bound logged and left out.
#include <gtest/gtest.h>

#include "shell/GameContext.hpp"
#include "shell/LOGGER.hpp"
#include "yard/HousingRecord.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Feeds hand-written JSON to overlayHousingRecord and boundedQueue and compares what comes back.
// The fixture resets the game context around a test and diverts the logger's file sink into a
// list, so complaints can be counted as well as results. One test covers which building records
// get overwritten, the other how a stored queue is cleaned up.
class HousingRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameContext::reset();
    LOGGER::localSinks().file = [this](const std::string& line) { logged.push_back(line); };
  }
  void TearDown() override {
    // The sink's lambda captures this fixture, so it has to be dropped before the fixture is
    // destroyed.
    LOGGER::localSinks() = {};
    GameContext::reset();
  }
  std::vector<std::string> logged;
};

TEST_F(HousingRecordTest, TheListedEntryWinsOverTheHatcherysRecord) {
  // The lists run in parallel: id 9 is second in hid, so it takes h[1] and hstage[1], while id 4
  // takes the empty h[0], which clears its production.
  const Json monsters = Json::parse(R"({"hid": [4, 9], "h": [[], ["C5", 120, [["C1", 3]]]],
                                        "hstage": [0, 1], "saved": 5000})");
  struct Case {
    const char* what;
    Json record;
    Json expected;
  };
  const Case cases[] = {
      {"busy", Json{{"id", 9}, {"t", 13}, {"rIP", "C2"}, {"rCP", 7}, {"mq", Json::array({Json::array({"C2", 9})})}},
       Json{{"id", 9}, {"t", 13}, {"rIP", "C5"}, {"rCP", 120}, {"rPS", 1},
            {"mq", Json::array({Json::array({"C1", 3})})}, {"saved", 5000}}},
      {"empty entry", Json{{"id", 4}, {"t", 13}, {"rIP", "C2"}},
       Json{{"id", 4}, {"t", 13}, {"rIP", ""}, {"rCP", 0}, {"rPS", 0}, {"mq", Json::array()}, {"saved", 5000}}},
      {"not listed", Json{{"id", 5}, {"t", 13}, {"rIP", "C2"}}, Json{{"id", 5}, {"t", 13}, {"rIP", "C2"}}},
      {"not a hatchery", Json{{"id", 9}, {"t", 15}}, Json{{"id", 9}, {"t", 15}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Json record = c.record;
    overlayHousingRecord(record, record["t"].get<int>(), monsters);
    // Equal sizes rule out extra keys; a missing key reads as null below and fails there.
    EXPECT_EQ(record.size(), c.expected.size()) << record.dump();
    for (const auto& [key, v] : c.expected.items()) EXPECT_EQ(record.value(key, Json()), v) << key;
  }
}

TEST_F(HousingRecordTest, StoredCountsAreWholeAndBoundedStackByStack) {
  // Malformed entries such as C5 and C6 vanish without a log line; 2.7 is cut to 2 and the text
  // "4" becomes a number.
  const Json queue = Json::parse(R"([["C1", 3], ["C2", -2], ["C3", 2.7], ["C4", 20000], "C5", ["C6"],
                                     ["C7", "4"], ["C8", 1e300]])");
  const Json kept = Json::parse(R"([["C1", 3], ["C2", 0], ["C3", 2], ["C7", 4]])");
  EXPECT_EQ(boundedQueue(queue), kept);
  EXPECT_EQ(logged.size(), 2u);  // C4 and C8, each named
  for (const std::string& line : logged) EXPECT_NE(line.find("hatchery queue"), std::string::npos) << line;

  // The centre's queue comes from hcc, a hatchery's from the third element of its h entry.
  Json centre{{"id", 2}, {"t", 16}};
  overlayHousingRecord(centre, 16, Json{{"hcc", queue}});
  EXPECT_EQ(centre["mq"], kept);
  Json hatchery{{"id", 1}, {"t", 13}};
  overlayHousingRecord(hatchery, 13, Json{{"hid", {1}}, {"h", Json::array({Json::array({"C1", 5, queue})})}});
  EXPECT_EQ(hatchery["mq"], kept);
}

}  // namespace
}  // namespace qf
