#include "yard/UPDATES.hpp"

#include <chrono>

#include "platform/core/settings.hpp"
#include "platform/net/http.hpp"
#include "shell/GameContext.hpp"
#include "support/devserver_process.hpp"
#include "yard_fixture.hpp"

namespace qf {
namespace {

class UpdatesTest : public test::YardTest {
 protected:
  void SetUp() override {
    YardTest::SetUp();
    UPDATES::Setup();
  }
  static json::Json entry(int id, const std::string& data) {
    return json::Json{{"id", id}, {"fbid", "77"}, {"name", "Ann"}, {"data", data}};
  }
};

TEST_F(UpdatesTest, HelpRecordAppliedAtItsTimestampNotBefore) {
  UPDATES::Process(json::Json::array({entry(5, R"([[1002,"BH",3,"77"],[1000,"DBU"]])")}));
  EXPECT_EQ(UPDATES::_lastUpdateID(), 5);
  UPDATES::Check();
  ASSERT_EQ(UPDATES::_applied().size(), 1u);
  EXPECT_EQ(UPDATES::_applied()[0][1], "DBU");
  GLOBAL::t() = 1001;
  UPDATES::Check();
  EXPECT_EQ(UPDATES::_applied().size(), 1u);
  GLOBAL::t() = 1002;
  UPDATES::Check();
  ASSERT_EQ(UPDATES::_applied().size(), 2u);
  EXPECT_EQ(UPDATES::_applied()[1][1], "BH");
  EXPECT_TRUE(UPDATES::_updates().empty());
}

TEST_F(UpdatesTest, EntryReturnedTwiceIsAppliedOnce) {
  auto list = json::Json::array({entry(9, R"([[900,"BH",3,"77"]])")});
  UPDATES::Process(list);
  UPDATES::Process(list);
  UPDATES::Check();
  EXPECT_EQ(UPDATES::_applied().size(), 1u);
}

TEST_F(UpdatesTest, EmptyDataDoesNotRaiseLastId) {
  UPDATES::Process(json::Json::array({entry(12, "")}));
  EXPECT_EQ(UPDATES::_lastUpdateID(), 0);
}

TEST_F(UpdatesTest, NothingAppliedInAshdeepYards) {
  BASE::yardType() = EnumYardType::ASHDEEP_YARD;
  UPDATES::Process(json::Json::array({entry(3, R"([[900,"BH",3,"77"]])")}));
  UPDATES::Check();
  EXPECT_TRUE(UPDATES::_applied().empty());
  EXPECT_EQ(UPDATES::_updates().size(), 1u);
}

class UpdatesServerTest : public UpdatesTest {
 protected:
  void SetUp() override {
    UpdatesTest::SetUp();
    Settings s;
    s.serverUrl = server.baseUrl();
    s.contentUrl = server.baseUrl();
    GameContext::current().setSettings(s);
    GLOBAL::serverUrl() = server.baseUrl();
    GLOBAL::_baseURL() = server.baseUrl() + "base/";
    GLOBAL::_friendCount() = 1;
  }
  json::Json posts() {
    json::Json out = json::Json::array();
    for (const auto& e : server.log()) {
      if (e["path"] != "/base/saveupdate") continue;
      json::Json form = json::Json::object();
      for (const auto& f : e["form"]) form[f["name"].get<std::string>()] = f["value"];
      out.push_back(form);
    }
    return out;
  }
  test::DevServer server;
};

TEST_F(UpdatesServerTest, CreatePostsTheRecordAndQueuesTheReply) {
  json::Json record = json::Json::array({"BH", 4, "55"});
  UPDATES::CreateB(record, 0, -1);
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(4);
  while (UPDATES::_updates().empty() && std::chrono::steady_clock::now() < until)
    GameContext::current().http().poll(std::chrono::milliseconds(5));
  auto forms = posts();
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(forms[0]["baseid"], "0");
  EXPECT_EQ(forms[0]["data"], R"([[1000,"BH",4,"55"]])");
  EXPECT_EQ(forms[0]["lastupdate"], "-1");
  EXPECT_EQ(forms[0]["help"], "false");
  ASSERT_EQ(UPDATES::_updates().size(), 1u);
  EXPECT_EQ(UPDATES::_updates()[0].data[1], "BH");
}

TEST_F(UpdatesServerTest, NothingSentWithoutFriendsInBuildMode) {
  GLOBAL::_friendCount() = 0;
  json::Json record = json::Json::array({"BH", 4, "55"});
  UPDATES::CreateB(record, 0, 0);
  EXPECT_EQ(record.size(), 3u);
  EXPECT_TRUE(posts().empty());
}

}  // namespace
}  // namespace qf
