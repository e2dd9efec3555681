#include "yard/UPDATES.hpp"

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

}  // namespace
}  // namespace qf
