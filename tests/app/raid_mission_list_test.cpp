// The mission list while the portal's raid runs on a developed yard, played through the screen:
// the bars hide and the list stays, its rows shown disabled, and a press on one opens no window
// over the raid's banner; after the raid a row opens its detail again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/portal_raid_fixture.hpp"
#include "maproom_ashdeep/ASHDEEP_EMERGENCE_EVENT.hpp"
#include "maproom_ashdeep/ASHDEEP_EMERGENCE_POPUPS.hpp"
#include "missions/MISSIONS_INFO.hpp"
#include "missions/MISSIONS_ITEM.hpp"
#include "missions/UI_MISSIONMENU.hpp"
#include "shell/ERRORMESSAGE.hpp"
#include "shell/debug/CallTrace.hpp"
#include "support/english.hpp"
#include "support/popups.hpp"
#include "support/screen_player.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_BOTTOM.hpp"
#include "ui/UI_WARNING.hpp"

namespace qf::test {
namespace {

struct RaidMissionList : PortalRaidFixture {};

// A row the hit test reaches, or none.
std::shared_ptr<MISSIONS_ITEM> rowInReach(const ScreenPlayer& player) {
  for (const auto& row : UI_BOTTOM::_missions()->_ActiveMissions)
    if (player.reachable(*row)) return row;
  return nullptr;
}

bool shownDisabled(const MISSIONS_ITEM& row) {
  return row.currentFrame() == MISSIONS_ITEM::kCompletedDisabled || row.currentFrame() == MISSIONS_ITEM::kOpenDisabled;
}

TEST_F(RaidMissionList, TheListStaysThroughTheRaidAndOpensNoWindowUnderItsBanner) {
  ASSERT_NO_FATAL_FAILURE(openFreshPlayer({"--yard", "developed", "--second-map"}));
  ScreenPlayer player(stage, [this] { frame(); });
  for (int s = 0; s < 40 && !warning(); ++s) {
    answerQueuedWindow(player);
    second();
  }
  ASSERT_TRUE(warning()) << "the raid's warning came up";
  const auto fight = std::dynamic_pointer_cast<DisplayObjectContainer>(warning())->getChildByName("bAction");
  ASSERT_TRUE(fight);
  ASSERT_TRUE(player.press(*fight));
  ASSERT_TRUE(ASHDEEP_EMERGENCE_EVENT::isAttackActive());
  second();
  second();

  // The bars hide for the raid; the list stays, its rows shown disabled.
  const auto& list = UI_BOTTOM::_missions();
  ASSERT_TRUE(list);
  const auto& banner = UI2::_warning();
  ASSERT_TRUE(banner && player.draws(*banner->mc())) << "the raid's banner is up";
  EXPECT_FALSE(ScreenPlayer::shown(*UI_BOTTOM::_mc())) << "the bottom bar hides for the raid";
  ASSERT_TRUE(player.draws(*list)) << "the mission list stays";
  auto row = rowInReach(player);
  ASSERT_TRUE(row) << "a row of the list is in reach";
  EXPECT_TRUE(shownDisabled(*row)) << "frame " << row->currentFrame();
  EXPECT_FALSE(row->useHandCursor());
  ASSERT_TRUE(player.press(*row));
  frames(20);
  if (POPUPS::currentWindow()) writeShot("raid-mission-detail.png");
  EXPECT_FALSE(POPUPS::currentWindow()) << "a window opened under the raid's banner";
  EXPECT_FALSE(player.seesText(english("btn_collect")));

  // Once the raid is over and its windows answered, a row opens its detail again.
  for (int s = 0; s < 120 && (ASHDEEP_EMERGENCE_EVENT::isAttackActive() || POPUPS::currentWindow()); ++s) {
    answerQueuedWindow(player);
    second();
  }
  ASSERT_FALSE(ASHDEEP_EMERGENCE_EVENT::isAttackActive()) << "the raid ended";
  second();
  ASSERT_FALSE(POPUPS::currentWindow());
  row = rowInReach(player);
  ASSERT_TRUE(row);
  EXPECT_FALSE(shownDisabled(*row)) << "frame " << row->currentFrame();
  ASSERT_TRUE(player.press(*row));
  frames(20);
  const auto detail = std::dynamic_pointer_cast<MISSIONS_INFO>(POPUPS::currentWindow());
  ASSERT_TRUE(detail) << "the row opens its detail";
  EXPECT_TRUE(player.draws(*detail->child<DisplayObject>("bCollect")));
}

}  // namespace
}  // namespace qf::test
