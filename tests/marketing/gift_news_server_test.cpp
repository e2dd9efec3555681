// Gift news against the devserver: what test control queues goes with the player's own yard
// loads, is queued in the group "gifts", and leaves later loads once a save acknowledges it.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "marketing/GIFTS.hpp"
#include "platform/core/page_bridge.hpp"
#include "shell/JSON.hpp"
#include "ui/POPUPS.hpp"
#include "yard/yard_server_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;

class GiftNewsServerTest : public test::YardServerTest {
 protected:
  void SetUp() override {
    YardServerTest::SetUp();
    server.control("yard", {{"userid", std::to_string(owner.id)}, {"developed", "1"}, {"seed", "5"}, {"townhall", "4"}});
  }
  void news(const char* kind, const char* id, const char* name) {
    server.control("giftnews",
                   {{"id", std::to_string(owner.id)}, {"kind", kind}, {"giftid", id}, {"name", name}, {"from", "2001"}, {"pic", ""}});
  }
  void saveNow() {
    BASE::Save(0, false, true);
    ASSERT_TRUE(settle());
  }
  // The acknowledgement list of the last save under the key, or null.
  Json lastSaved(const char* key) {
    const Json forms = posted("/base/save");
    if (forms.empty() || !forms.back().contains(key)) return nullptr;
    return JSON::decode(forms.back()[key].get<std::string>());
  }
  static std::vector<std::string> ids(const Json& list) {
    std::vector<std::string> out;
    for (const Json& e : list) out.push_back(e[0]);
    return out;
  }
};

TEST_F(GiftNewsServerTest, AcknowledgedNewsLeavesLaterLoadsAndEverySaveRepeatsIt) {
  news("gifts", "g1", "Moss");
  news("sentgifts", "9", "Fern");
  news("sentinvites", "9", "Fern");
  news("gifts", "g1", "Moss");  // the same id is news once
  const Json first = loadReply();
  EXPECT_EQ(ids(first["gifts"]), std::vector<std::string>{"g1"});
  EXPECT_EQ(first["gifts"][0], Json::array({"g1", "Moss", "2001", ""}));
  EXPECT_EQ(ids(first["sentgifts"]), std::vector<std::string>{"9"});

  loadThroughClient();
  finishCatchUp();
  EXPECT_EQ(POPUPS::QueueCount(GIFTS::kGroup), 3) << "counted on the top bar, never shown by itself";
  const std::int64_t before = BASE::_resources().get(1) + BASE::_resources().get(2) + BASE::_resources().get(3) +
                              BASE::_resources().get(4);

  // The received gift is granted when the queue shows it.
  POPUPS::Show(GIFTS::kGroup);
  ASSERT_TRUE(settle());
  EXPECT_GT(BASE::_resources().get(1) + BASE::_resources().get(2) + BASE::_resources().get(3) +
                BASE::_resources().get(4),
            before);
  saveNow();
  EXPECT_EQ(lastSaved("gifts"), Json::array({"g1"}));
  EXPECT_TRUE(lastSaved("sentgifts").is_null());
  const Json second = loadReply();
  EXPECT_TRUE(second["gifts"].empty());
  EXPECT_EQ(ids(second["sentgifts"]), std::vector<std::string>{"9"}) << "not acknowledged yet";

  // The accepted gift and invitation of one id, each under its own key.
  POPUPS::Next();
  if (POPUPS::QueueCount(GIFTS::kGroup) == 2) POPUPS::Show(GIFTS::kGroup);
  POPUPS::Next();
  if (POPUPS::QueueCount(GIFTS::kGroup) == 1) POPUPS::Show(GIFTS::kGroup);
  ASSERT_EQ(POPUPS::QueueCount(GIFTS::kGroup), 0);
  saveNow();
  EXPECT_EQ(lastSaved("gifts"), Json::array({"g1"})) << "every later save repeats it";
  EXPECT_EQ(lastSaved("sentgifts"), Json::array({"9"}));
  EXPECT_EQ(lastSaved("sentinvites"), Json::array({"9"}));
  const Json third = loadReply();
  for (const char* key : {"gifts", "sentgifts", "sentinvites"}) EXPECT_TRUE(third[key].empty()) << key;
}

TEST_F(GiftNewsServerTest, TestControlRefusesUnknownKinds) {
  EXPECT_THROW(server.control("giftnews", {{"id", std::to_string(owner.id)}, {"kind", "gift"}, {"giftid", "1"}}),
               std::runtime_error);
}

}  // namespace
}  // namespace qf
