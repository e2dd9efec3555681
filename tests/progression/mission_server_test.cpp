// The mission list against the devserver: a completed quest collected from its detail window
// reaches the save as collected with its resources, and the list drops it.
#include <string>

#include "missions/MISSIONS_INFO.hpp"
#include "missions/MISSIONS_ITEM.hpp"
#include "missions/UI_MISSIONMENU.hpp"
#include "platform/display/event.hpp"
#include "progression/QUESTS.hpp"
#include "support/popups.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "yard/yard_server_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Drives one quest from a yard record on the server to a paid reward. The record already holds the
// building that T1 asks for, so loading it and running the quest check completes the quest. The
// test then clicks the quest's row, presses the collect button in the window that opens, and
// follows the result through the posted save, the next load reply and the client's own balance.
class MissionServerTest : public test::YardServerTest {};

TEST_F(MissionServerTest, CollectingFromTheDetailSavesTheQuestCollectedAndTheListDropsIt) {
  server.control("yard",
                 {{"userid", std::to_string(owner.id)},
                  {"record", Json{{"tutorialstage", 205},
                                  {"buildingdata", Json{{"b1", Json{{"t", 21}, {"l", 1}, {"X", 0}, {"Y", 0}, {"id", 1}}}}}}
                                 .dump()}});
  loadThroughClient();
  // Frames are pumped until the catch-up ends; the cap of 1000 keeps a stuck catch-up from hanging
  // the test.
  for (int i = 0; i < 1000 && GLOBAL::_catchup(); ++i) EventDispatcher::broadcast(events::kEnterFrame);
  ASSERT_TRUE(settle());
  QUESTS::Check();
  ASSERT_EQ(QUESTS::completion("T1"), 1) << "the sniper tower completes its quest";
  POPUPS::Setup();

  auto panel = UI_MISSIONMENU::create();
  std::shared_ptr<MISSIONS_ITEM> row;
  for (const auto& r : panel->_ActiveMissions)
    if (r->_missionKey == "T1") row = r;
  ASSERT_TRUE(row);
  MouseEvent click(events::kClick);
  row->dispatchEvent(click);
  auto info = std::dynamic_pointer_cast<MISSIONS_INFO>(POPUPS::currentWindow());
  ASSERT_TRUE(info);
  // Both baselines are read before the press, so the wait loop and the checks below measure what
  // came after it.
  const std::size_t saves = posted("/base/save").size();
  const std::int64_t twigs = BASE::_resources().get(1);

  MouseEvent press(events::kClick);
  info->child<Button>("bCollect")->dispatchEvent(press);
  EXPECT_EQ(test::popupsOfArt(MISSIONS_INFO::kArt), 0);
  // The save goes out a few game seconds after the request.
  for (int i = 0; i < 5 && posted("/base/save").size() == saves; ++i) tick();
  const Json sent = posted("/base/save");
  ASSERT_GT(sent.size(), saves);
  // Quests and resources travel as JSON text inside the save, so each is decoded before a key is
  // read.
  EXPECT_EQ(JSON::decode(sent.back()["quests"].get<std::string>())["T1"], 2);
  EXPECT_EQ(JSON::decode(sent.back()["resources"].get<std::string>())["r1"], 2000);
  EXPECT_EQ(JSON::decode(loadReply()["quests"].dump())["T1"], 2) << "the server kept it";
  EXPECT_EQ(BASE::_resources().get(1), twigs + 2000);

  // The panel was created before the collect, so it has to be updated before its rows are checked.
  panel->Update();
  for (const auto& r : panel->_ActiveMissions) EXPECT_NE(r->_missionKey, "T1");
}

}  // namespace
}  // namespace qf
