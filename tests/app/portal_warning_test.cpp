// The portal's first raid on a fresh player's yard on the second-generation map, played
// through the screen: the realm's announcement and the leader's dialogue answered, the
// earthquake, then the raid's warning. A window the game queues while the warning stands
// waits for it, so no dim background of another window covers the warning: "Fight now"
// answers, the raid runs, the queued window comes up after it, and when the raid is over the
// top and bottom bars come back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/portal_raid_fixture.hpp"
#include "maproom_ashdeep/ASHDEEP_EMERGENCE_EVENT.hpp"
#include "maproom_ashdeep/ASHDEEP_EMERGENCE_POPUPS.hpp"
#include "shell/ERRORMESSAGE.hpp"
#include "shell/debug/CallTrace.hpp"
#include "support/popups.hpp"
#include "support/screen_player.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI_TOP.hpp"

namespace qf::test {
namespace {

struct PortalWarning : PortalRaidFixture {
  static bool dimmed() { return POPUPS::background() && POPUPS::background()->stage(); }
  static bool barShown(const DisplayObjectPtr& bar) { return bar && bar->stage() && ScreenPlayer::shown(*bar); }
};

TEST_F(PortalWarning, AWindowQueuedWhileTheWarningStandsWaitsAndTheRaidGivesTheBarsBack) {
  ASSERT_NO_FATAL_FAILURE(openFreshPlayer({"--yard", "developed", "--second-map"}));
  ScreenPlayer player(stage, [this] { frame(); });
  // The opening's windows and the leader's dialogue answered until the warning comes up.
  for (int s = 0; s < 40 && !warning(); ++s) {
    answerQueuedWindow(player);
    second();
  }
  ASSERT_TRUE(warning()) << "the raid's warning came up";
  // The game queues a window while the warning waits for its answer.
  bool answered = false;
  POPUPS::DisplayGeneric("A parcel", "Somebody left you a box of twigs.", "Thanks", "", [&answered] {
    answered = true;
    POPUPS::Next();
  });
  frames(10);
  EXPECT_FALSE(dimmed()) << "no dim background over the warning";
  EXPECT_FALSE(player.seesText("Thanks")) << "the queued window waits for the warning";
  const auto fight = std::dynamic_pointer_cast<DisplayObjectContainer>(warning())->getChildByName("bAction");
  ASSERT_TRUE(fight);
  ASSERT_TRUE(player.reachable(*fight)) << player.whyNotReached(*fight);
  ASSERT_TRUE(player.press(*fight));
  EXPECT_FALSE(warning()) << "Fight now closes the warning";

  // The queued window comes up once the warning has gone, and answers.
  for (int s = 0; s < 5 && !player.seesText("Thanks"); ++s) second();
  ASSERT_TRUE(player.seesText("Thanks"));
  ASSERT_TRUE(player.pressText("Thanks"));
  EXPECT_TRUE(answered);

  // The raid runs to its end; its windows are answered; the bars come back.
  for (int s = 0; s < 120 && (ASHDEEP_EMERGENCE_EVENT::isAttackActive() || POPUPS::currentWindow()); ++s) {
    answerQueuedWindow(player);
    second();
  }
  EXPECT_FALSE(ASHDEEP_EMERGENCE_EVENT::isAttackActive()) << "the raid ended";
  frames(40);
  EXPECT_FALSE(dimmed());
  EXPECT_TRUE(barShown(UI2::_top())) << "the top bar is back";
  EXPECT_TRUE(barShown(UI_BOTTOM::_mc())) << "the bottom bar is back";
}

}  // namespace
}  // namespace qf::test
