// The portal's raid on the own yard: the wave rows by portal and yard level, the unplanned
// raid they start, the warning window's cards and its engage, and the raid's end with the
// emergence's stage window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/ASHDEEP_EMERGENCE_ATTACKPOPUP.hpp"
#include "ai/ASHDEEP_PORTAL_ATTACK.hpp"
#include "ai/WMATTACK.hpp"
#include "h57_fixture.hpp"
#include "maproom_ashdeep/ASHDEEP_EMERGENCE_EVENT.hpp"
#include "maproom_ashdeep/ASHDEEP_EMERGENCE_POPUPS.hpp"
#include "monsters/CREEPS.hpp"
#include "platform/core/json.hpp"
#include "platform/display/event.hpp"
#include "portal_fixture.hpp"
#include "rendering/MAP.hpp"
#include "shell/SOUNDS.hpp"
#include "support/popups.hpp"
#include "support/support.hpp"
#include "support/english.hpp"

namespace qf {
namespace {

using Json = value::Json;

// One wave row as a case expects it. Direction and behaviour are left out because they are the
// same for each row here, so the test checks them as the constants 186 and "bounce".
struct Expected {
  std::string kind;
  int count;
  double distance;
  int focus;
};

class PortalRaidTest : public test::RaidYardTest {
 protected:
  void SetUp() override {
    RaidYardTest::SetUp();
    test::useEnglish();
    buildYard();
    // Both camera hooks feed the same counter, so a test sees how many jumps a raid asks for,
    // whichever of the two it goes through.
    MAP::state().focus = [this](double, double) { ++cameraMoves; };
    MAP::state().focusTo = [this](double, double, double, double, double, bool, std::function<void()>) {
      ++cameraMoves;
    };
  }
  void TearDown() override {
    // A test stopped halfway by a failed ASSERT can leave its warning open, so the window is
    // closed here before the base fixture takes the yard down.
    ASHDEEP_EMERGENCE_POPUPS::HideWarning();
    RaidYardTest::TearDown();
  }

  // The ASSERT inside the shared helper leaves only the helper: if the level does not land, the
  // failure is recorded but the calling test runs on.
  static void useYardLevel(int level) { test::useYardLevel(level); }
  static BFOUNDATION& portal(int level) {
    return place(Json{{"id", 50}, {"t", 127}, {"X", -600}, {"Y", -600}, {"l", level}});
  }
  // A fresh yard of ten buildings and the portal, at the yard level.
  void yardWith(int portalLevel, int yardLevel) {
    // Order matters. The old instances go first, so buildings and portals of earlier cases don't
    // add up, and the level comes last, because useYardLevel subtracts the worth of the buildings
    // standing at that moment. A building placed after it would shift the yard's points.
    InstanceManager::removeAll();
    buildYard();
    portal(portalLevel);
    useYardLevel(yardLevel);
  }
  // Null when no warning is open. The returned pointer shares ownership, so a test that holds it
  // can still use the window after it has been hidden.
  static std::shared_ptr<ASHDEEP_EMERGENCE_ATTACKPOPUP> warning() {
    return std::dynamic_pointer_cast<ASHDEEP_EMERGENCE_ATTACKPOPUP>(ASHDEEP_EMERGENCE_POPUPS::state().warning);
  }
  static void send(const DisplayObjectPtr& d, const char* type) {
    MouseEvent e(type);
    d->dispatchEvent(e);
  }

  int cameraMoves = 0;
};

TEST_F(PortalRaidTest, TheRowsFollowThePortalsLevelAndTheYardsLevel) {
  const std::vector<Expected> levelOneAtThirty = {
      {"IC1", 7, 400, 0}, {"IC1", 7, 400, 0}, {"IC2", 12, 500, 1}, {"IC3", 3, 300, 0}};
  // Shared by three cases: yard level 42, level 60 and a portal at level 6. The counts add up to
  // 175, and the two rows with focus 1, IC2 and IC7, are the two camera jumps expected of the same
  // raid in the spawning test.
  const std::vector<Expected> levelFiveInFull = {
      {"IC2", 70, 600, 1}, {"IC7", 30, 300, 1}, {"IC5", 20, 500, 0}, {"IC6", 30, 300, 0}, {"IC8", 25, 700, 0}};
  const struct {
    const char* what;
    int yardLevel, portalLevel;
    std::vector<Expected> rows;
  } cases[] = {
      {"level 10, portal 1: the small rows round to nothing", 10, 1, {{"IC1", 1, 400, 0}, {"IC1", 1, 400, 0}}},
      {"level 10, portal 5", 10, 5, {{"IC2", 1, 600, 1}, {"IC5", 1, 500, 0}, {"IC6", 1, 300, 0}}},
      {"level 30, portal 1", 30, 1, levelOneAtThirty},
      {"level 36, portal 3", 36, 3,
       {{"IC1", 41, 400, 0}, {"IC2", 38, 500, 1}, {"IC7", 9, 300, 0}, {"IC5", 9, 400, 0}, {"IC4", 7, 600, 0}}},
      {"level 42, portal 5", 42, 5, levelFiveInFull},
      {"level 60 counts as 42", 60, 5, levelFiveInFull},
      // 24 / 60 - 0.25 lies a hair above 0.15 in doubles: 40 of it rounds up to 7.
      {"level 24 in double precision", 24, 4,
       {{"IC2", 10, 500, 1}, {"IC6", 4, 300, 0}, {"IC3", 7, 500, 0}, {"IC5", 3, 500, 0}, {"IC7", 3, 350, 0}}},
      {"a portal at level 0 sends level 1's rows", 30, 0, levelOneAtThirty},
      {"a portal above level 5 sends level 5's rows", 42, 6, levelFiveInFull},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    yardWith(c.portalLevel, c.yardLevel);
    // The call takes no arguments and finds both levels in the yard itself, which is why each case
    // builds a yard with its portal first.
    const std::vector<RaidSpawnRow> rows = ASHDEEP_PORTAL_ATTACK::GetVariableCreeps();
    // The sizes must match before the loop indexes both lists. A mismatch ends the whole test, so
    // the cases after it are not run.
    ASSERT_EQ(rows.size(), c.rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].id, c.rows[i].kind) << i;
      EXPECT_EQ(rows[i].count, c.rows[i].count) << i;
      EXPECT_EQ(rows[i].distance, c.rows[i].distance) << i;
      EXPECT_EQ(rows[i].focus, c.rows[i].focus) << i;
      EXPECT_EQ(rows[i].direction, 186) << i;
      EXPECT_EQ(rows[i].behaviour, "bounce") << i;
    }
  }
}

TEST_F(PortalRaidTest, TheRaidStartsUnplannedAndSpawnsItsRowsWithTheirCameraJumps) {
  const struct {
    const char* what;
    int yardLevel, portalLevel;
    std::vector<std::size_t> groups;
    int cameraMoves;
  } cases[] = {
      {"two single IC1, the focus row dropped", 10, 1, {1, 1}, 0},
      {"the full level-5 raid, two focus rows", 42, 5, {70, 30, 20, 30, 25}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CREEPS::Clear();
    yardWith(c.portalLevel, c.yardLevel);
    // The three flags start at the opposite of what is expected afterwards, so the checks below
    // pass only if SpawnAttack sets each of them itself.
    WMATTACK::_isAI() = true;
    WMATTACK::_inProgress() = false;
    BASE::_blockSave() = false;
    cameraMoves = 0;
    // The number of starts keeps running across cases, so it is compared with its value from just
    // before the call.
    const int starts = WMATTACK::state().attackStarts;
    const std::vector<SpawnGroup> groups = ASHDEEP_PORTAL_ATTACK::SpawnAttack();
    std::vector<std::size_t> sizes;
    // One group per row, in row order, each as large as the row's count: the 70 IC2 come first and
    // the 25 IC8 last.
    for (const SpawnGroup& g : groups) sizes.push_back(g.size());
    EXPECT_EQ(sizes, c.groups);
    EXPECT_EQ(cameraMoves, c.cameraMoves);
    EXPECT_FALSE(WMATTACK::_isAI());
    EXPECT_TRUE(WMATTACK::_inProgress());
    EXPECT_TRUE(BASE::_blockSave());
    EXPECT_EQ(WMATTACK::state().attackStarts, starts + 1);
  }
}

TEST_F(PortalRaidTest, TheWarningShowsACardPerRowWithItsBubbleOnPointing) {
  const struct {
    const char* what;
    int yardLevel, portalLevel;
    std::vector<std::pair<std::string, std::string>> cards;  // kind, count text
  } cases[] = {
      {"two rows of one kind make one card with their sum", 10, 1, {{"IC1", "x2"}}},
      {"five rows fill every card", 36, 3, {{"IC1", "x41"}, {"IC2", "x38"}, {"IC7", "x9"}, {"IC5", "x9"}, {"IC4", "x7"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    yardWith(c.portalLevel, c.yardLevel);
    ASHDEEP_EMERGENCE_POPUPS::ShowWarning(c.portalLevel);
    const auto window = warning();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->parent(), GLOBAL::_layerWindows().get());
    EXPECT_EQ(window->tTitle()->text(), KEYS::Get("ai_ashdeep_popupwarning_title"));
    EXPECT_EQ(window->tName()->text(), "");
    EXPECT_EQ(window->bAction()->labelField()->text(), KEYS::Get("ai_engage_btn"));
    // A second warning while one is open is not made.
    ASHDEEP_EMERGENCE_POPUPS::ShowWarning(c.portalLevel);
    // The second call must leave the same window object in place, not an equal new one, and the
    // layer must still hold a single child.
    EXPECT_EQ(warning(), window);
    EXPECT_EQ(GLOBAL::_layerWindows()->numChildren(), 1);

    for (int n = 1; n <= ASHDEEP_EMERGENCE_ATTACKPOPUP::kCards; ++n) {
      const auto card = window->card(n);
      const std::size_t i = static_cast<std::size_t>(n - 1);
      // Cards are numbered from 1, the expected list and the bubbles from 0. With one expected
      // card, cards 2 and up must be null, and the continue keeps the checks below from reading
      // past the list.
      if (i >= c.cards.size()) {
        EXPECT_FALSE(card) << "card " << n << " is left out";
        continue;
      }
      ASSERT_TRUE(card) << n;
      const CreatureRow* kind = CREATURELOCKER::_creatures().find(c.cards[i].first);
      ASSERT_TRUE(kind);
      EXPECT_EQ(card->child<TextField>("tInfo")->text(), c.cards[i].second);
      EXPECT_EQ(card->child<TextField>("tName")->text(), KEYS::Get(kind->name));
      // With its children closed to the mouse, the card itself is the target of pointing, not the
      // text fields or the icon inside it.
      EXPECT_FALSE(card->mouseChildren());
      const auto& bubble = window->_descriptions[i];
      const std::string description = KEYS::Get("emerge_mondesc_" + kind->description);
      // A description equal to its own key would mean that no text was found for it.
      EXPECT_NE(description, "emerge_mondesc_" + kind->description) << "the language file has the text";
      EXPECT_EQ(bubble->_fixedrowcount, 3);
      EXPECT_FALSE(bubble->visible());
      send(card, events::kMouseOver);
      EXPECT_TRUE(bubble->visible());
      // The last child is drawn over the others, so neighbouring cards cannot cover the one
      // pointed at.
      EXPECT_EQ(window->getChildIndex(card.get()), window->numChildren() - 1) << "the pointed card lies on top";
      send(card, events::kMouseOut);
      EXPECT_FALSE(bubble->visible());
    }
    // The window has to go before the next case, since ShowWarning makes no new one while another
    // is open and the old cards would be checked again.
    ASHDEEP_EMERGENCE_POPUPS::HideWarning();
    EXPECT_FALSE(warning());
    EXPECT_EQ(GLOBAL::_layerWindows()->numChildren(), 0);
  }
}

TEST_F(PortalRaidTest, ALoadedIconGoesSmoothedIntoTheCardHolderItWasAskedFor) {
  portal(3);
  useYardLevel(36);
  ASHDEEP_EMERGENCE_POPUPS::ShowWarning(3);
  const auto window = warning();
  ASSERT_TRUE(window);
  const auto slotOf = [&](int n) {
    return window->card(n)->child<clips::LibraryClip>("mcIcon")->child<clips::ImageSlot>("mcImage");
  };
  const auto picture = std::make_shared<BitmapData>(40, 40, true, 0xFF336699u);
  // The holder travels with the request as a weak pointer, so a waiting icon does not keep a
  // closed window's card alive.
  ASHDEEP_EMERGENCE_ATTACKPOPUP::IconLoaded(
      "monsters/IC2-medium.jpg", picture,
      ImageCache::Extra{std::weak_ptr<clips::LibraryClip>(window->card(2)->child<clips::LibraryClip>("mcIcon"))});
  ASSERT_TRUE(slotOf(2)->hasPicture());
  EXPECT_TRUE(slotOf(2)->picture()->smoothing());
  EXPECT_FALSE(slotOf(1)->hasPicture());
  // A card gone by the time its icon comes takes nothing.
  ASHDEEP_EMERGENCE_ATTACKPOPUP::IconLoaded("monsters/IC1-medium.jpg", picture,
                                            ImageCache::Extra{std::weak_ptr<clips::LibraryClip>()});
  EXPECT_FALSE(slotOf(1)->hasPicture());
}

TEST_F(PortalRaidTest, EngageStartsThePortalsRaidWhoseEndShowsTheStageWindow) {
  portal(3);
  useYardLevel(30);
  ASHDEEP_EMERGENCE_EVENT::state().lastLevel = 3;
  ASHDEEP_EMERGENCE_POPUPS::ShowWarning(3);
  // This pointer keeps the window alive after engage has closed it, which makes the second press
  // further down possible.
  const auto window = warning();
  ASSERT_TRUE(window);
  send(window->bAction(), events::kClick);
  EXPECT_FALSE(warning());
  EXPECT_EQ(GLOBAL::_layerWindows()->numChildren(), 0);
  EXPECT_EQ(SOUNDS::state().queuedMusic, "musicpanic");
  EXPECT_TRUE(ASHDEEP_EMERGENCE_EVENT::isAttackActive());
  EXPECT_TRUE(WMATTACK::_inProgress());
  EXPECT_FALSE(WMATTACK::_isAI());
  int rows = 0;
  // RowsFor gets the portal and yard level directly, so the expected total does not depend on the
  // yard's state after the raid has started.
  for (const RaidSpawnRow& r : ASHDEEP_PORTAL_ATTACK::RowsFor(3, 30)) rows += r.count;
  EXPECT_EQ(CREEPS::_creepCount(), rows);
  // A second press on the gone window starts nothing more.
  const int starts = WMATTACK::state().attackStarts;
  send(window->bAction(), events::kClick);
  EXPECT_EQ(WMATTACK::state().attackStarts, starts);

  // With no creeps left, the raid is not ended by Clear itself in this test's steps: one frame is
  // run before its end is checked.
  CREEPS::Clear();
  frames(1);
  EXPECT_FALSE(WMATTACK::_inProgress());
  EXPECT_FALSE(ASHDEEP_EMERGENCE_EVENT::isAttackActive());
  const auto shown = std::dynamic_pointer_cast<clips::LibraryClip>(POPUPS::currentWindow());
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->artName(), ASHDEEP_EMERGENCE_POPUPS::kRoundOverArt) << "no rating and no attack settings";
  EXPECT_EQ(test::popupWindows().size(), 2u) << "the stage window and the stage's dialogue";
  // The next raid on the yard ends the usual way.
  EXPECT_FALSE(WMATTACK::state().cleanUpFunc);
}

TEST_F(PortalRaidTest, TheEmergenceLevelIsTheLastLevelStatAsTheLoadReadItHeldToZeroToFive) {
  for (const auto& [stat, level] : std::vector<std::pair<int, int>>{{0, 0}, {3, 3}, {5, 5}, {9, 5}, {-2, 0}}) {
    GLOBAL::StatSet("lastLevel", stat, false);
    ASHDEEP_EMERGENCE_EVENT::Initialize();
    // The stat is changed after Initialize to 4, a level no row expects, so a level read from the
    // stat at the time of the call would fail each row.
    GLOBAL::StatSet("lastLevel", 4, false);
    EXPECT_EQ(ASHDEEP_EMERGENCE_EVENT::Lvl(), level) << stat;
  }
}

}  // namespace
}  // namespace qf
