// The devserver's Duvadod Edovavu score: kept per player, handed out with each of the
// player's loads as "event_score", taken back without a value, and refused when not a count.
#include <gtest/gtest.h>

#include "replayableEvents/event_fixture.hpp"
#include "shell/JSON.hpp"

namespace qf {
namespace {

using Json = value::Json;

class DuvadodServerTest : public test::EventTest {
 protected:
  Json load(const std::string& body) {
    return JSON::decode(test::rawHttp(server.port(), "POST", "/base/load", body,
                                      {{"Authorization", "Bearer " + owner.token},
                                       {"Content-Type", "application/x-www-form-urlencoded"}})
                            .body);
  }
  void setScore(const std::string& value) {
    server.control("duvadodscore", {{"id", std::to_string(owner.id)}, {"value", value}});
  }
};

TEST_F(DuvadodServerTest, ThePlayersLoadsCarryTheScoreUntilItIsTakenBack) {
  EXPECT_FALSE(load("baseid=0&type=build").contains("event_score"));
  setScore("94500000");
  EXPECT_EQ(load("baseid=0&type=build")["event_score"], 94500000);
  const auto other = server.addPlayer("Host");
  EXPECT_EQ(load("baseid=0&type=view&userid=" + std::to_string(other.id))["event_score"], 94500000)
      << "the score is the visitor's own";
  setScore("");
  EXPECT_FALSE(load("baseid=0&type=build").contains("event_score"));
  for (const char* bad : {"-5", "1.5", "many"})
    EXPECT_THROW(setScore(bad), std::runtime_error) << bad;
}

}  // namespace
}  // namespace qf
