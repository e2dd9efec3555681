// The flinger panel's rows: counts and backgrounds, "+" and "-" held to repeat on displayed
// frames, the champion's send, hold and retreat, which champions are offered, the name's size
// and the scouting form without buttons.
#include <cstdint>
#include <string>
#include <vector>

#include "ai/DROPZONE.hpp"
#include "attack_fixture.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/display/event.hpp"
#include "shell/LOGGER.hpp"
#include "support/english.hpp"
#include "support/screen_player.hpp"
#include "support/whole_texts.hpp"
#include "ui/Button.hpp"
#include "ui/CREATUREBUTTON.hpp"
#include "ui/UI2.hpp"
#include "ui/ScrollSet.hpp"
#include "ui/UI_TOP.hpp"
#include "ui/bubblepopup.hpp"

namespace qf::test {
namespace {

class CreatureButtons : public AttackTest {
 protected:
  void SetUp() override {
    AttackTest::SetUp();
    showYard();
    GLOBAL::_attackersFlinger() = 2;
  }
  // The player at the game's screen.
  ScreenPlayer& screen() {
    if (!screen_) screen_ = std::make_unique<ScreenPlayer>(GLOBAL::stage());
    return *screen_;
  }
  void press(const DisplayObjectPtr& d) { EXPECT_TRUE(screen().press(d)); }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) GLOBAL::stage()->enterFrame();
  }
  std::shared_ptr<UI_TOP> bar() {
    auto b = UI2::_top() = UI_TOP::Create();
    GLOBAL::stage()->addChild(b);
    return b;
  }
  template <class T = CREATUREBUTTON>
  static std::shared_ptr<T> button(const UI_TOP& bar, const std::string& id) {
    for (const auto& b : bar._creatureButtons)
      if (b->creatureID() == id) return std::dynamic_pointer_cast<T>(b);
    return nullptr;
  }
  static std::vector<std::string> ids(const UI_TOP& bar) {
    std::vector<std::string> out;
    for (const auto& b : bar._creatureButtons) out.push_back(b->creatureID());
    return out;
  }
  // The stage's pointer far off every button.
  void pointerOff() { screen().hoverAt({1, 1}); }
  static std::int64_t loaded(const std::string& id) { return ATTACK::_flingerBucket().get(id); }
  std::unique_ptr<ScreenPlayer> screen_;
};

TEST_F(CreatureButtons, TheCountShowsTheLoadedInRedAndTheLastLoadedFillsTheRow) {
  creatures("C1", 3);
  auto b = bar();
  const auto pokey = button(*b, "C1");
  ASSERT_TRUE(pokey);
  EXPECT_EQ(pokey->countText()->text(), "3");
  EXPECT_EQ(pokey->bgFrame(), "bg1");
  load("C1", 2);
  pokey->Update();
  EXPECT_EQ(pokey->countText()->text(), "2 / 1");
  const std::string html = pokey->countText()->htmlText();
  const auto red = html.find("COLOR=\"#FF0000\"");
  ASSERT_NE(red, std::string::npos) << html;
  EXPECT_LT(red, html.find(">2<")) << "the loaded count in red: " << html;
  EXPECT_GT(html.find(" / 1"), html.find(">2<"));
  EXPECT_TRUE(pokey->plus()->Enabled());
  load("C1", 1);
  pokey->Update();
  EXPECT_EQ(pokey->bgFrame(), "full1");
  EXPECT_FALSE(pokey->plus()->Enabled());
  press(pokey->plus());
  EXPECT_EQ(loaded("C1"), 3) << "nothing left to add";
  // Emptied back to 0, the entry still shows.
  ATTACK::_flingerBucket()["C1"].Set(0);
  ATTACK::_curCreaturesAvailable()["C1"] = 3;
  pokey->Update();
  EXPECT_EQ(pokey->countText()->text(), "0 / 3");
}

TEST_F(CreatureButtons, APressLoadsOneAndAHoldRepeatsFromTheTwelfthTickEverySecondFrame) {
  creatures("C1", 30);
  auto b = bar();
  const auto pokey = button(*b, "C1");
  ASSERT_TRUE(pokey);
  struct Case {
    int heldFrames, loaded;
  };
  // The press loads one; ticks 12, 14, ... add one each: 21 frames reach tick 20.
  for (const Case& c : {Case{11, 1}, Case{12, 1}, Case{13, 2}, Case{21, 6}}) {
    SCOPED_TRACE(c.heldFrames);
    for (int i = 0; i < 30; ++i) ATTACK::BucketRemove("C1");
    ASSERT_TRUE(screen().hold(*pokey->plus()));
    frames(c.heldFrames);
    screen().release();
    frames(10);
    EXPECT_EQ(loaded("C1"), c.loaded);
  }
  // Leaving the button stops the hold even without a release over it; "-" works alike.
  ASSERT_TRUE(screen().hold(*pokey->minus()));
  EXPECT_EQ(loaded("C1"), 5);
  frames(13);
  EXPECT_EQ(loaded("C1"), 4);
  pointerOff();
  frames(10);
  EXPECT_EQ(loaded("C1"), 4);
  ASSERT_TRUE(ATTACK::_dropZone()) << "each step went through the bucket's update";
}

TEST_F(CreatureButtons, AChampionIsSentAndHeldBackAndItsSendGoesOffOnceFlung) {
  champion(2, 1);
  auto b = bar();
  const auto rurid = button<CHAMPIONBUTTON>(*b, "G2");
  ASSERT_TRUE(rurid);
  EXPECT_EQ(rurid->send()->labelField()->text(), english("btn_send"));
  press(rurid->retreat());  // before the drop: nothing
  press(rurid->send());
  EXPECT_TRUE(rurid->_sent);
  EXPECT_EQ(loaded("G2"), 1);
  EXPECT_EQ(rurid->send()->labelField()->text(), english("btn_hold"));
  press(rurid->send());
  EXPECT_FALSE(ATTACK::_flingerBucket().has("G2"));
  EXPECT_EQ(rurid->send()->labelField()->text(), english("btn_send"));

  press(rurid->send());
  ATTACK::Spawn(Point{-500, 250}, 100);
  b->Update();
  EXPECT_FALSE(rurid->send()->Enabled()) << "a champion is flung once an attack";
  EXPECT_EQ(rurid->send()->labelField()->text(), english("btn_hold"));
  // It takes the pointer no more: a press where it is reaches the row behind it.
  EXPECT_FALSE(screen().reachable(*rurid->send()));
  const Rect at = screen().onScreen(*rurid->send());
  screen().pressAt({at.x + at.width / 2, at.y + at.height / 2});
  EXPECT_FALSE(ATTACK::_flingerBucket().has("G2"));
}

TEST_F(CreatureButtons, OnlyHealthyChampionsInNormalStatusAreOfferedOneOrdinaryAndAVodudaz) {
  GLOBAL::_playerGuardianData().push_back(nullptr);
  champion(1, 2);
  GLOBAL::_playerGuardianData().back()->status = 2;  // frozen
  champion(3, 2);
  GLOBAL::_playerGuardianData().back()->hp.Set(0);
  champion(2, 3);
  champion(4, 1);  // a second ordinary one: passed over
  champion(5, 8);
  creatures("C1", 2);
  int logged = 0;
  LOGGER::localSinks().file = [&logged](const std::string& line) {
    logged += line.find("User is initializing combat with more than one normal champ.") != std::string::npos;
  };
  auto b = bar();
  LOGGER::localSinks() = {};
  EXPECT_EQ(ids(*b), (std::vector<std::string>{"G2", "G5", "C1"}));
  EXPECT_EQ(logged, 1);
  const auto vodudaz = button<CHAMPIONBUTTON>(*b, "G5");
  EXPECT_EQ(vodudaz->_level, CHAMPIONBUTTON::MAX_ICON_LEVEL);
  EXPECT_NE(vodudaz->txtName()->text().find("Level 8"), std::string::npos);
  EXPECT_EQ(vodudaz->_index, 5);
  EXPECT_EQ(vodudaz->bgFrame(), "bg2");
  // Rows stand in one column, 53 apart.
  EXPECT_DOUBLE_EQ(b->_creatureButtons[2]->y(), UI_TOP::kRowY + 2 * UI_TOP::kRowStep);
}

TEST_F(CreatureButtons, LongNamesGetASmallerFontAndTheAcademyLevelShows) {
  struct Case {
    std::size_t length;
    int size;
  };
  for (const Case& c : {Case{4, 12}, Case{10, 12}, Case{11, 10}, Case{12, 10}, Case{13, 9}, Case{30, 9}})
    EXPECT_EQ(CREATUREBUTTON::nameSize(std::string(c.length, 'a')), c.size) << c.length;
  GLOBAL::attackingPlayer()->m_upgrades["C1"].level = 3;
  creatures("C1", 1);
  creatures("C2", 1);
  auto b = bar();
  EXPECT_EQ(button(*b, "C1")->txtName()->text(), "Pokey Level 3");
  EXPECT_NE(button(*b, "C2")->txtName()->text().find(" Level 1"), std::string::npos);
}

TEST_F(CreatureButtons, WhenScoutingTheRowsShowWithoutButtons) {
  MapRoomManager::instance().setMapRoomVersion(3);  // scouting shows the flinger panel there
  GLOBAL::setMode("view");
  GLOBAL::_loadmode() = "view";
  creatures("C1", 2);
  champion(2, 1);
  auto b = bar();
  ASSERT_TRUE(button(*b, "C1"));
  ASSERT_TRUE(button<CHAMPIONBUTTON>(*b, "G2"));
  EXPECT_FALSE(button(*b, "C1")->plus()->visible());
  EXPECT_FALSE(button(*b, "C1")->minus()->visible());
  EXPECT_FALSE(button<CHAMPIONBUTTON>(*b, "G2")->send()->visible());
  EXPECT_FALSE(button<CHAMPIONBUTTON>(*b, "G2")->retreat()->visible());
  EXPECT_EQ(button(*b, "C1")->countText()->text(), "2");
  MapRoomManager::instance().setMapRoomVersion(1);
}

// The rows are the attacker's monsters: the bubble over a row describes what it does to the
// yard under attack, never speaking to its defender.
TEST_F(CreatureButtons, TheBubbleOverARowSpeaksToTheAttacker) {
  useEnglish();
  for (int n = 1; n <= 19; ++n) {
    const std::string id = "C" + std::to_string(n);
    SCOPED_TRACE(id);
    ATTACK::_curCreaturesAvailable() = Json::object();
    creatures(id, 1);
    auto b = bar();
    const auto row = button(*b, id);
    ASSERT_TRUE(row);
    const std::string description = english(CREATURELOCKER::_creatures().find(id)->description);
    ASSERT_FALSE(description.empty());
    ASSERT_TRUE(screen().hover(*row));
    const auto shown = screen().findText(description);
    ASSERT_TRUE(shown) << "the bubble shows the kind's description over its row";
    EXPECT_EQ(shown->text().find("your"), std::string::npos) << shown->text();
    pointerOff();
    GLOBAL::stage()->removeChild(b);
  }
}

// With more kinds than the panel's window holds, its scroll bar shows beside the rows: the
// bubble over a row is drawn over the bar, so no word of it is lost under the bar ("oot" for
// "loot"). Read from the pixels: the words' area the same with the bar drawn and hidden.
TEST_F(CreatureButtons, TheBubbleOverARowIsDrawnOverTheScrollBar) {
  useEnglish();
  for (const char* id : {"C1", "C2", "C3", "C4", "C5"}) creatures(id, 2);
  auto b = bar();
  ASSERT_TRUE(b->m_scrollBar && b->m_scrollBar->visible()) << "five rows outgrow the window";
  for (const char* id : {"C1", "C3"}) {
    SCOPED_TRACE(id);
    const auto row = button(*b, id);
    ASSERT_TRUE(row);
    ASSERT_TRUE(screen().hover(*row));
    const auto shown = screen().findText(english(CREATURELOCKER::_creatures().find(id)->description));
    ASSERT_TRUE(shown) << "the bubble shows over its row";
    EXPECT_EQ(test::cutOf(*shown), "");
    const Rect area = row->_description->mcText()->getBounds(GLOBAL::stage().get());
    ASSERT_FALSE(area.intersected(b->m_scrollBar->getBounds(GLOBAL::stage().get())).empty()) << "the words reach the bar";
    auto pixels = [&] {
      std::vector<std::uint32_t> out;
      GLOBAL::stage()->invalidate();
      const BitmapData& drawn = GLOBAL::stage()->render();
      for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); ++y)
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x)
          out.push_back(drawn.getPixel32(x, y));
      return out;
    };
    const std::vector<std::uint32_t> withBar = pixels();
    b->m_scrollBar->setVisible(false);
    const std::vector<std::uint32_t> withoutBar = pixels();
    b->m_scrollBar->setVisible(true);
    EXPECT_TRUE(withBar == withoutBar) << "the scroll bar is drawn over the bubble";
    pointerOff();
  }
}

}  // namespace
}  // namespace qf::test
