// A descent attack against the devserver: the descent opened from the main yard loads its
// rows and loot, the next descent yard loads for attack at the realm's root and its leader
// taunts; the attack's end shows the descent's windows with the server's loot so far, and
// after the last depth the capture's button loads the realm yard out of the descent.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/ATTACK.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "developed_yard_fixture.hpp"
#include "maproom/PopupAttackEnd.hpp"
#include "maproom_ashdeep/ASHDEEP_DESCENT_POPUPS.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "platform/core/json.hpp"
#include "platform/text/text_field.hpp"
#include "player/Player.hpp"
#include "support/game_roots.hpp"
#include "shell/KEYS.hpp"
#include "support/popups.hpp"
#include "support/support.hpp"
#include "ui/Button.hpp"
#include "support/english.hpp"

namespace qf {
namespace {

using Json = value::Json;
using clips::LibraryClip;

class DescentAttackServerTest : public test::DevelopedYardTest {
 protected:
  void SetUp() override {
    DevelopedYardTest::SetUp();
    showLayers();
    test::useEnglish();
    KEYS::_setup() = true;
    develop(8);
  }
  void TearDown() override {
    MAPROOM_DESCENT::Hide();
    DevelopedYardTest::TearDown();
  }
  // The player's descent with the first depths fallen and its loot so far; the main yard
  // opened and the descent entered from it, as the portal does.
  void enterDescent(int fallen, const Json& loot) {
    server.control("descent",
                   {{"id", std::to_string(owner.id)}, {"destroyed", std::to_string(fallen)}, {"loot", loot.dump()}});
    open();
    MAPROOM_DESCENT::Setup(true);
    ASSERT_TRUE(waitFor([] { return MAPROOM_DESCENT::_open(); }));
    ASSERT_EQ(MAPROOM_DESCENT::_descentLvl(), fallen + 1);
  }
  // The target's yard loaded for attack at the realm's root, as the window's attack button
  // does, the window closed.
  void attackTarget(int depth) {
    BASE::loadObject() = Json::object();
    // An attack load saves the main yard first, then loads.
    ASSERT_TRUE(BASE::LoadBase(GLOBAL::_ashBaseURL(), 0, 200 + depth, "iwmattack", false,
                               static_cast<int>(EnumYardType::ASHDEEP_YARD)));
    MAPROOM_DESCENT::Hide();
    ASSERT_TRUE(waitFor([] { return !BASE::loadObject().empty(); }));
    finishCatchUp();
    ASSERT_EQ(GLOBAL::mode(), "wmattack");
    ASSERT_TRUE(ASHDEEP_DESCENT_POPUPS::isInDescent());
  }
  // Every building of the attacked yard wrecked and this loot carried off, then the attack ends:
  // its last save goes out and the windows follow.
  static void winWith(const HolderSet& loot) {
    for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>())
      if (b) b->health = 0;
    ATTACK::_loot() = loot;
    ATTACK::End();
  }
  // The attack's last save on the realm's root, the one that ends it ("over" 1).
  Json endSave() {
    Json last;
    for (const Json& form : test::postedForms(server, "/api/v1.0.7-beta/qf/base/save"))
      if (form.value("over", Json()) == Json("1") || form.value("over", Json()) == Json(1)) last = form;
    return last;
  }
  static std::shared_ptr<Player> attacker() {
    return GLOBAL::attackingPlayer() ? GLOBAL::attackingPlayer() : GLOBAL::player();
  }
  static std::shared_ptr<LibraryClip> shown() { return std::dynamic_pointer_cast<LibraryClip>(POPUPS::currentWindow()); }
  static void click(const std::shared_ptr<Button>& b) {
    Event e(events::kClick);
    b->dispatchEvent(e);
  }
};

TEST_F(DescentAttackServerTest, TheFourthDepthTauntsOnLoadingAndItsWinReportsTheServersLootSoFar) {
  enterDescent(3, Json{{"r1", 1000}, {"r2", 200}, {"r3", 0}, {"r4", 30}});
  attackTarget(4);
  ASSERT_TRUE(shown());
  EXPECT_EQ(shown()->artName(), "popup_dialogue");
  EXPECT_EQ(shown()->child<TextField>("tBody")->text(), test::shownText(KEYS::Get("descent_zoviza_taunt4")))
      << "the leader taunts once the yard has loaded";
  POPUPS::Next();
  // The descent is fought with the surface roster, not the realm's.
  const std::shared_ptr<Player> p = attacker();
  ASSERT_FALSE(p->m_monsterList.empty()) << "the developed yard houses a surface roster";
  EXPECT_EQ(&p->monsterList(), &p->m_monsterList);
  Json surface = Json::object();
  for (const MonsterData& kind : p->m_monsterList) surface[kind.m_creatureID] = kind.numHealthyHousedCreeps();
  EXPECT_EQ(ATTACK::_curCreaturesAvailable(), surface) << "what can be flung";

  winWith(HolderSet{{"r1", 100}, {"r2", 0}, {"r3", 50}, {"r4", 0}});
  ASSERT_TRUE(waitFor([&] { return !endSave().is_null(); }));
  Json sent = json::decode(endSave().value("attackcreatures", std::string("{}")));
  for (auto it = surface.begin(); it != surface.end(); ++it)
    EXPECT_TRUE(sent.contains(it.key())) << "the end save carries the surface roster: " << sent.dump();
  EXPECT_EQ(test::queuedArts(), (std::vector<std::string>{"popup_dialogue", AshdeepBattleReportPopup::kArt,
                                                    popup_attackend::kArt}));
  POPUPS::Next();
  ASSERT_EQ(shown()->artName(), AshdeepBattleReportPopup::kArt);
  std::vector<std::string> rows;
  for (int i = 1; i <= 4; ++i) rows.push_back(shown()->path<TextField>("mcResource" + std::to_string(i) + ".tValue")->text());
  EXPECT_EQ(rows, (std::vector<std::string>{"1100", "200", "50", "30"}));
}

TEST_F(DescentAttackServerTest, TheCaptureOfTheLastDepthLoadsTheRealmYardOutOfTheDescent) {
  enterDescent(12, Json::object());
  attackTarget(13);
  POPUPS::Next();  // the taunt
  winWith(HolderSet{});
  EXPECT_EQ(test::queuedArts(), (std::vector<std::string>{"popup_dialogue", AshdeepBattleReportPopup::kArt,
                                                    ASHDEEP_DESCENT_POPUPS::kCaptureArt, popup_attackend::kArt}));
  EXPECT_EQ(GLOBAL::StatGet("descentLvl"), 14);
  EXPECT_TRUE(MAPROOM_DESCENT::_inDescent()) << "the attack's yard is still the descent's";
  POPUPS::Next();
  POPUPS::Next();
  ASSERT_EQ(shown()->artName(), ASHDEEP_DESCENT_POPUPS::kCaptureArt);
  BASE::loadObject() = Json::object();
  click(shown()->child<Button>("bAction"));
  ASSERT_TRUE(waitFor([] { return !BASE::loadObject().empty(); }));
  finishCatchUp();
  EXPECT_EQ(BASE::yardType(), static_cast<std::uint32_t>(EnumYardType::ASHDEEP_YARD));
  EXPECT_EQ(GLOBAL::_loadmode(), "ibuild");
  EXPECT_FALSE(MAPROOM_DESCENT::_inDescent());
  EXPECT_EQ(&GLOBAL::player()->monsterList(), &GLOBAL::player()->m_iMonsterList) << "the realm yard takes the realm's roster";
  EXPECT_FALSE(ASHDEEP_DESCENT_POPUPS::isInDescent());
}

}  // namespace
}  // namespace qf
