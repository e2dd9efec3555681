// The window that ends an attack launched from the first- or second-generation map or in the
// realm: its texts and button where the attack stood, the wait for the final save, and the
// road its button takes back.
#include <gtest/gtest.h>

#include "maproom/PopupAttackEnd.hpp"
#include "maproom_advanced/MapRoomCell.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "platform/text/text_field.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "support/english.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "world_moves_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;

// The facts that decide the popup's texts and its button. They live in separate globals, and a
// case has to name them all, or it would inherit one from the case before.
struct Where {
  int map;  // the world-map generation
  const char* mode;
  const char* loadmode;
  std::uint32_t yard;
  bool descentPassed;
};

class AttackEndPopupTest : public test::WorldMovesTest {
 protected:
  void SetUp() override {
    WorldMovesTest::SetUp();
  }
  // Writes a Where into the globals. It has to run before the popup is created, since the texts
  // are read straight after Create without a frame between.
  static void standAt(const Where& w) {
    MapRoomManager::instance().setMapRoomVersion(w.map);
    GLOBAL::setMode(w.mode);
    GLOBAL::_loadmode() = w.loadmode;
    BASE::yardType() = w.yard;
    // The level is 14 for a descent already passed and 1 otherwise. The descent flag then goes on
    // for an ASHDEEP_YARD with the descent not passed; in the other combinations it is cleared, so
    // it does not leak between cases.
    MAPROOM_DESCENT::SetDescentLevel(w.descentPassed ? 14 : 1, false);
    // A realm yard attacked before the descent is passed is one of the descent's, entered from it.
    MAPROOM_DESCENT::_inDescent() = w.yard == static_cast<std::uint32_t>(EnumYardType::ASHDEEP_YARD) && !w.descentPassed;
  }
  static std::string text(const popup_attackend& p, const char* name) { return p.child<TextField>(name)->text(); }
  // The popup looks at the save counters as frames pass, so a test has to run a frame before it
  // can expect a change in readiness.
  void frame() { stage->enterFrame(); }
  void road(const Where& where, const std::string& loadmode, const std::string& root);
};

// Neighbouring rows differ in few facts, so that each choice shows. A realm yard on map 2 has the
// plain win text but the return-home button, while on map 1 the realm has a text of its own, and
// the descent another.
TEST_F(AttackEndPopupTest, TheTextsAndTheButtonByWhereTheAttackStood) {
  const struct {
    const char* name;
    Where where;
    bool success;
    std::string title, message, button;
  } cases[] = {
      {"lost second-generation main yard", {2, "attack", "attack", EnumYardType::MAIN_YARD, true}, false,
       test::english("popup_attackended_title"), "", "btn_openmap"},
      {"won second-generation main yard", {2, "attack", "attack", EnumYardType::MAIN_YARD, true}, true,
       test::english("newmap_destroyed"), test::english("newmap_des_pl1"), "btn_openmap"},
      {"lost second-generation outpost", {2, "attack", "attack", EnumYardType::OUTPOST, true}, false,
       test::english("popup_attackended_title"), test::english("popup_attackended_failedOutpost"), "btn_openmap"},
      {"lost second-generation tribe", {2, "wmattack", "wmattack", EnumYardType::MAIN_YARD, true}, false,
       test::english("popup_attackended_title"), test::english("popup_attackended_failedWMYard"), "btn_openmap"},
      {"second generation in the realm", {2, "wmattack", "iwmattack", EnumYardType::ASHDEEP_YARD, true}, true,
       test::english("newmap_destroyed"), test::english("newmap_des_wm2"), "btn_returnhome"},
      {"realm win outside the descent", {1, "wmattack", "iwmattack", EnumYardType::ASHDEEP_YARD, true}, true,
       test::english("newmap_destroyed"), test::english("ash_newmap_des_wm2"), "btn_returnhome"},
      {"realm loss outside the descent", {1, "wmattack", "iwmattack", EnumYardType::ASHDEEP_OUTPOST, true}, false,
       test::english("popup_attackended_title"), test::english("ash_popup_attackended_failedWMTH"), "btn_returnhome"},
      {"in the descent", {1, "wmattack", "iwmattack", EnumYardType::ASHDEEP_YARD, false}, true, test::english("newmap_destroyed"),
       test::english("descent_newmap_des_wm2"), "btn_returnhome"},
      {"surface tribe lost", {1, "wmattack", "wmattack", EnumYardType::MAIN_YARD, true}, false,
       test::english("popup_attackended_title"), test::english("popup_attackended_failedWMTH"), "btn_returnhome"},
      {"another mode", {1, "attack", "attack", EnumYardType::MAIN_YARD, true}, true, test::english("newmap_destroyed"),
       test::english("newmap_des_pl2"), "btn_returnhome"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    standAt(c.where);
    const auto p = popup_attackend::Create(c.success);
    EXPECT_EQ(text(*p, "tTitle"), c.title);
    EXPECT_EQ(text(*p, "tMessage"), c.message);
    EXPECT_EQ(p->bAction()->labelKey(), c.button);
    EXPECT_EQ(text(*p, "tProcessing"), test::english("please_wait"));
    // Won or lost, the button starts disabled with the waiting text beside it, even though no save
    // has been made outstanding: readiness comes with a frame, not with creation.
    EXPECT_FALSE(p->bAction()->Enabled());
  }
}

TEST_F(AttackEndPopupTest, TheButtonWaitsForTheFinalSaveAndIsReadyOnTheFirstFrameWithoutOne) {
  standAt({1, "attack", "attack", EnumYardType::MAIN_YARD, true});
  // Counter A one ahead of counter B stands for a save sent and not yet answered. The popup is
  // ready once the two are equal.
  BASE::_saveCounterA() = BASE::_saveCounterB() + 1;
  const auto waiting = popup_attackend::Create(false);
  frame();
  frame();
  EXPECT_FALSE(waiting->ready());
  // The click is dispatched straight to the button rather than through the pointer, so hit testing
  // cannot be what stops it. That no load form arrives shows the press itself is refused.
  waiting->bAction()->dispatchEvent(Event(events::kClick));
  EXPECT_TRUE(forms("/base/load").empty()) << "a press while waiting does nothing";
  // Bringing the counters level is not enough by itself; the next frame notices it, enables the
  // button and clears the waiting text.
  BASE::_saveCounterB() = BASE::_saveCounterA();
  frame();
  EXPECT_TRUE(waiting->ready());
  EXPECT_TRUE(waiting->bAction()->Enabled());
  EXPECT_EQ(text(*waiting, "tProcessing"), "");
  // No save outstanding: ready on the first frame.
  const auto at_once = popup_attackend::Create(true);
  // Still not ready although nothing is outstanding, because no frame has passed since this popup
  // was made.
  EXPECT_FALSE(at_once->ready());
  frame();
  EXPECT_TRUE(at_once->ready());
}

// The button once the save is in: the load it starts and the address it posts to.
void AttackEndPopupTest::road(const Where& where, const std::string& loadmode, const std::string& root) {
  // Show puts the popup through the window queue, unlike Create in the tests above, so it is
  // fetched back as the current window. The return type is void because ASSERT macros return from
  // the function they stand in.
  standAt(where);
  PopupAttackEnd::Show(true);
  const auto p = std::dynamic_pointer_cast<popup_attackend>(POPUPS::currentWindow());
  ASSERT_TRUE(p);
  // One frame makes the button ready; without it the press below would do nothing.
  frame();
  p->bAction()->dispatchEvent(Event(events::kClick));
  // The load mode changes during the click itself, so it is checked at once. The form travels over
  // HTTP and is counted after settle, where exactly one must have arrived.
  EXPECT_EQ(GLOBAL::_loadmode(), loadmode);
  EXPECT_EQ(POPUPS::currentWindow(), nullptr) << "the queue moved on";
  ASSERT_TRUE(settle());
  EXPECT_EQ(forms(root).size(), 1u);
}

TEST_F(AttackEndPopupTest, ASurfaceAttackGoesHome) {
  road({1, "attack", "attack", EnumYardType::MAIN_YARD, true}, "build", "/base/load");
}

// This call and the next differ in descentPassed alone. Before the descent is passed the button
// loads the home yard with "build"; afterwards it loads the realm's yard with "ibuild" from
// another address.
TEST_F(AttackEndPopupTest, TheDescentIsLeftForHome) {
  road({1, "wmattack", "iwmattack", EnumYardType::ASHDEEP_YARD, false}, "build", "/base/load");
}

TEST_F(AttackEndPopupTest, ARealmAttackGoesBackToTheRealmsYard) {
  road({1, "wmattack", "iwmattack", EnumYardType::ASHDEEP_YARD, true}, "ibuild", "/api/v1.0.7-beta/qf/base/load");
}

// The press does not open the map directly. It marks the attacked cell, notes that its card is
// wanted and asks for the map; the opening comes later and uses up the note.
TEST_F(AttackEndPopupTest, ASecondGenerationWinMarksTheCellDestroyedAndReopensOnItsForeignCard) {
  standAt({2, "attack", "attack", EnumYardType::OUTPOST, true});
  GLOBAL::_flags() = Json{{"maproom2", 1}};
  auto cell = std::make_shared<MapRoomCell>();
  // The cell is placed one step from home, which is why the card is expected to report it in range
  // at the end.
  cell->setCellXY(static_cast<int>(GLOBAL::_mapHome().x) + 1, static_cast<int>(GLOBAL::_mapHome().y));
  cell->Setup(Json{{"b", 3}, {"bid", 3000099}, {"i", 120}, {"uid", 77}, {"n", "Foe"}});
  // The popup learns which cell was attacked through this global, so it is set before Show.
  GLOBAL::_currentCell() = CellRef(std::static_pointer_cast<IMapRoomCell>(cell));
  PopupAttackEnd::Show(true);
  const auto p = std::dynamic_pointer_cast<popup_attackend>(POPUPS::currentWindow());
  ASSERT_TRUE(p);
  frame();
  p->bAction()->dispatchEvent(Event(events::kClick));
  EXPECT_TRUE(cell->isDestroyed());
  EXPECT_TRUE(qf::MapRoom::showEnemyWait());
  // The request is pending at this point. The test then makes the delayed opening itself instead
  // of waiting for the clock.
  EXPECT_EQ(GLOBAL::_showMapWaiting(), 1) << "the map opens once the yard allows";
  // The opening the clock makes.
  MapRoomManager::instance().ShowDelayed();
  ASSERT_TRUE(qf::MapRoom::_mc());
  ASSERT_FALSE(qf::MapRoom::_mc()->enemyPopups.empty());
  // The list is known not to be empty here, which back() needs. The card asked for last must be
  // that of the very cell attacked, compared by address.
  EXPECT_EQ(qf::MapRoom::_mc()->enemyPopups.back(), cell.get());
  EXPECT_TRUE(qf::MapRoom::_mc()->enemyInRange);
  EXPECT_FALSE(qf::MapRoom::showEnemyWait());
}

}  // namespace
}  // namespace qf
