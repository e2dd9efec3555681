// The warning banner, the wild-monster bar and the scare-away panel, and what their buttons
// reach: the raid sent at once, the baiter attack ended, the invasion wave given up; and the
// attack's test for anything to attack with.
#include <gtest/gtest.h>

#include <string>

#include "ai/ATTACK.hpp"
#include "ai/MONSTERBAITER.hpp"
#include "ai/WMATTACK.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "hud_fixture.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "platform/display/event.hpp"
#include "replayableEvents/MonsterInvasion.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/Button.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_BAITERSCAREAWAY.hpp"
#include "ui/UI_WARNING.hpp"
#include "ui/UI_WILDMONSTERBAR.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Builds the HUD's warning and raid pieces in an empty yard, sends mouse events straight to their
// buttons, and reads the outcome from the game's static state. The scare-away panel only reports
// an event, so the tests attach the listeners that end the attack or the wave, while the raid bar
// changes the queued raid itself. That state is shared by the whole program, so the tests set the
// values that decide a result just before the click or call. The last test has no widget: it runs
// a table of champions and monsters through one yes-or-no question.
class BannersTest : public test::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    openEmptyYard();
  }
  // Listeners run inside the dispatch, so the checks can read a click's effects on the next line
  // without advancing the clock.
  static void send(const DisplayObjectPtr& d, const char* type) {
    MouseEvent e(type);
    d->dispatchEvent(e);
  }
};

TEST_F(BannersTest, TheWarningBannerShowsItsMarkupAndRestsHidden) {
  const auto banner = UI_WARNING::create();
  EXPECT_EQ(banner->mc()->y(), UI_WARNING::kHiddenY);
  banner->Update("<font size=\"26\">Raid in 3</font>");
  EXPECT_EQ(banner->tText()->text(), "Raid in 3");
  // text() gives the words with the markup stripped, so the font size can only be looked for in
  // htmlText().
  EXPECT_NE(banner->tText()->htmlText().find("26"), std::string::npos);
  banner->Update("Don't panic", 28);
  EXPECT_EQ(banner->tText()->text(), "Don't panic");
  EXPECT_NE(banner->tText()->htmlText().find("28"), std::string::npos);
}

// The raid's banner at its size, as the raid shows it: whole words, every line inside the
// panel, and the panel inside the small stage.
TEST_F(BannersTest, TheRaidsBannerShowsItsWholeTextInsideThePanelAndTheStage) {
  UI2::Setup();
  ASSERT_TRUE(UI2::_warning());
  UI2::ResizeHandler();
  UI2::Show("warning");
  advance(1500);
  const auto banner = UI2::_warning();
  banner->Update(KEYS::Get("msg_dontpanic"), 28);
  const auto field = banner->tText();
  EXPECT_EQ(field->text(), KEYS::Get("msg_dontpanic"));
  EXPECT_LE(field->textWidth(), field->width()) << "no line runs past the field";
  EXPECT_LE(field->textHeight(), field->height()) << "every line is inside the field";
  // Both rectangles are measured in the stage's coordinates, which lets the panel be compared with
  // the stage's width and the text with the panel, whatever their parents. The text is allowed
  // half a pixel over the panel's edge.
  const Rect panel = banner->mc()->getBounds(stage.get());
  EXPECT_GE(panel.x, 0);
  EXPECT_LE(panel.x + panel.width, stage->stageWidth()) << "the panel is inside the stage";
  const Rect text = field->getBounds(stage.get());
  EXPECT_LE(text.x + text.width, panel.x + panel.width + 0.5);
}

TEST_F(BannersTest, TheWildMonsterBarsButtonLightsUnderThePointerAndSendsTheRaidNow) {
  const auto bar = UI_WILDMONSTERBAR::create();
  EXPECT_EQ(bar->tA()->text(), "Wild monsters are coming");
  const auto info = bar->info();
  EXPECT_EQ(info->child<TextField>("tA")->text(), "Send now");
  EXPECT_TRUE(info->useHandCursor());
  EXPECT_EQ(info->currentFrame(), 1);
  send(info, events::kMouseOver);
  EXPECT_EQ(info->currentFrame(), 2);
  send(info, events::kMouseOut);
  EXPECT_EQ(info->currentFrame(), 1);

  // The raid is due at 9000 and the clock stands at 5000, so a click has to pull attackTime back
  // to 5000.
  GLOBAL::t() = 5000;
  // A raid without a kind is fought as a loot raid.
  const struct {
    Json queued;
    int type;
  } cases[] = {{Json{{"type", 3}, {"attackTime", 9000}}, 3}, {Json{{"attackTime", 9000}}, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // The click rewrites the queued record, so each case puts in a fresh one, due at 9000 again.
    // The history is emptied too, so the "queued" entry found afterwards can only come from this
    // click.
    WMATTACK::_queued() = c.queued;
    WMATTACK::_history() = Json::object();
    WMATTACK::state().queuedInHistory = true;
    // Read just before the click because the counter keeps its value between cases; only the step
    // of one is checked.
    const int saves = BASE::_saveCounterA();
    send(info, events::kClick);
    EXPECT_EQ(WMATTACK::_queued()["attackTime"], 5000);
    EXPECT_EQ(WMATTACK::_type(), c.type);
    EXPECT_EQ(WMATTACK::_history()["queued"], WMATTACK::_queued());  // travels with the save
    EXPECT_EQ(BASE::_saveCounterA(), saves + 1);
  }
  // Dropped while the bar stayed: sending it does nothing.
  WMATTACK::_queued() = nullptr;
  const int saves = BASE::_saveCounterA();
  send(info, events::kClick);
  EXPECT_TRUE(WMATTACK::_queued().is_null());
  EXPECT_EQ(BASE::_saveCounterA(), saves);
}

TEST_F(BannersTest, TheScareAwayPanelSaysScareAwayOrSurrenderAndBothReportScareAway) {
  const struct {
    bool scare;
    const char* key;
  } cases[] = {{true, "bait_scareaway"}, {false, "wmi_surrenderbtn"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const auto panel = UI_BAITERSCAREAWAY::create(c.scare);
    EXPECT_EQ(panel->bReturn()->labelKey(), c.key);
    int heard = 0;
    panel->addEventListener(UI_BAITERSCAREAWAY::k_SCARE_AWAY, [&](Event&) { ++heard; });
    send(panel->bReturn(), events::kClick);
    EXPECT_EQ(heard, 1);
  }
  // Without an argument the panel is the scare-away one, the same as passing true.
  EXPECT_EQ(UI_BAITERSCAREAWAY::create()->bReturn()->labelKey(), "bait_scareaway");
}

TEST_F(BannersTest, TheScareAwayPanelSitsAtTheBottomRightAboveTheHudLine) {
  stage->resize(900, 700);
  const auto panel = UI_BAITERSCAREAWAY::create();
  panel->Resize();
  const Rect& screen = GLOBAL::_SCREEN();
  EXPECT_EQ(screen.width, 900);  // the screen is refreshed first
  // The right edge ends 10 px inside the screen: a background 200 px wide would put x at 690 from
  // the screen's left.
  EXPECT_EQ(panel->x(), screen.x + 900 - panel->mcBG()->width() - 10);
  // The bottom edge ends 10 px above the top of the HUD's rectangle, not above the screen's
  // bottom.
  EXPECT_EQ(panel->y(), GLOBAL::_SCREENHUD().y - (panel->mcBG()->height() + 10));
}

TEST_F(BannersTest, ScaringAwayEndsTheBaiterAttackAndSurrenderEndsTheWave) {
  const auto baiter = UI_BAITERSCAREAWAY::create(true);
  baiter->addEventListener(UI_BAITERSCAREAWAY::k_SCARE_AWAY, [](Event&) { MONSTERBAITER::End(); });
  // Each value starts as the opposite of what is expected after the click, so state left by an
  // earlier test cannot make the checks pass.
  MONSTERBAITER::_attacking() = 1;
  MONSTERBAITER::_scaredAway() = false;
  UI2::_showWarning() = true;
  SOUNDS::state().queuedMusic = "musicpanic";
  send(baiter->bReturn(), events::kClick);
  EXPECT_EQ(MONSTERBAITER::_attacking(), 0);
  EXPECT_TRUE(MONSTERBAITER::_scaredAway());
  EXPECT_FALSE(UI2::_showWarning());
  EXPECT_EQ(SOUNDS::state().queuedMusic, "musicbuild");

  const auto wave = UI_BAITERSCAREAWAY::create(false);
  // The panel sends the same event in both modes; what it ends depends on the listener its owner
  // attached.
  wave->addEventListener(UI_BAITERSCAREAWAY::k_SCARE_AWAY, [](Event&) { MonsterInvasion::Surrender(); });
  WMATTACK::_inProgress() = true;
  send(wave->bReturn(), events::kClick);
  EXPECT_FALSE(WMATTACK::_inProgress());
}

TEST_F(BannersTest, AnythingToAttackWithIsAUsableChampionOrAKnownMonsterLeft) {
  CREATURELOCKER::Setup();
  auto healthy = std::make_shared<GuardianRecord>(1, GuardianRecord::k_CHAMPION_STATUS_NORMAL);
  healthy->hp.Set(100);
  // Copied after the hit points are set, so each copy differs from the healthy champion in one
  // thing: the frozen one still has 100, and the dead one still has normal status.
  auto frozen = std::make_shared<GuardianRecord>(*healthy);
  frozen->status = GuardianRecord::k_CHAMPION_STATUS_FROZEN;
  auto dead = std::make_shared<GuardianRecord>(*healthy);
  dead->hp.Set(0);
  // A monster counts only with a known id and a number above zero, so four of C999 are worth
  // nothing. A healthy champion counts in "view" even past the descent, but in "iview" only until
  // the descent is passed.
  const struct {
    const char* name;
    GuardianRecords champions;
    Json available;
    const char* loadmode;
    bool descentPassed;
    bool expected;
  } cases[] = {
      {"nothing", {}, Json::object(), "view", false, false},
      {"a monster left", {}, Json{{"C1", 1}}, "view", false, true},
      {"all flung", {}, Json{{"C1", 0}}, "view", false, false},
      {"unknown kind", {}, Json{{"C999", 4}}, "view", false, false},
      {"healthy champion", {healthy}, Json::object(), "view", true, true},
      {"frozen or dead champions", {frozen, dead}, Json::object(), "view", false, false},
      {"champion in Ashdeep during the descent", {healthy}, Json::object(), "iview", false, true},
      {"champion in Ashdeep past the descent", {healthy}, Json::object(), "iview", true, false},
  };
  GLOBAL::setMode("view");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every row sets all four inputs, so no row depends on the one before it.
    GLOBAL::_playerGuardianData() = c.champions;
    ATTACK::_curCreaturesAvailable() = c.available;
    GLOBAL::_loadmode() = c.loadmode;
    // Level 14 stands for a descent already passed and level 1 for one still under way.
    MAPROOM_DESCENT::SetDescentLevel(c.descentPassed ? 14 : 1, false);
    EXPECT_EQ(ATTACK::hasCreaturesToAttackWith(), c.expected);
  }
}

}  // namespace
}  // namespace qf
