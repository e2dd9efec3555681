// The own cell card as a player opens it on the map: a press on the cell's tile, then the
// monsters housed there read whole inside the card's frame, none of them running out over
// the map beside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildings/CREATURELOCKER.hpp"
#include "maproom/map_popups_fixture.hpp"
#include "maproom_advanced/PopupInfoMine.hpp"
#include "maproom_advanced/PopupInfoMonster.hpp"
#include "support/screen_player.hpp"
#include "support/whole_texts.hpp"

namespace qf {
namespace {

using Json = value::Json;

class OwnCellCardScreenTest : public test::MapPopupsTest {};

TEST_F(OwnCellCardScreenTest, TheHousedMonstersShowWholeInsideTheCard) {
  // Six kinds, two columns of three lines: the right column holds the longer names.
  const Json housed = {{"C2", 120}, {"C10", 45}, {"C7", 6}, {"C11", 12}, {"C15", 3}, {"C14", 30}};
  CREATURELOCKER::Setup();  // the names, as a yard load gives them
  MapRoomCell& home = at(50, 50);
  home.Setup(Json{{"b", 2}, {"bid", 4200}, {"mine", 1}, {"n", "Mara"}, {"i", 120},
                  {"m", Json{{"saved", 1000}, {"housed", housed}, {"space", 100}, {"hcount", 0}, {"h", Json::array()},
                             {"hstage", Json::array()}, {"hid", Json::array()}, {"hcc", Json::array()},
                             {"overdrivepower", 1}, {"overdrivetime", 0}}}});
  test::ScreenPlayer screen(stage);
  ASSERT_TRUE(screen.press(*home.art()->path<DisplayObject>("mc.mcHit")));
  const auto card = window->_popupInfoMine;
  ASSERT_TRUE(card && screen.draws(*card)) << "the press on the own cell opens its card";

  const Rect frame = screen.onScreen(*card->child<DisplayObject>("mcFrame"));
  const Rect shown = screen.onScreen(*card->child<DisplayObject>("mMonstersMask"));
  // The frame's wooden border is drawn inside its box; the text stays off it.
  constexpr double kBorder = 24;
  const auto rows = card->monsterRows();
  ASSERT_EQ(rows->numChildren(), 6);
  for (int i = 0; i < rows->numChildren(); ++i) {
    const auto row = std::dynamic_pointer_cast<PopupInfoMonster>(rows->getChildAt(i));
    ASSERT_TRUE(row);
    const auto line = row->child<TextField>("tText");
    SCOPED_TRACE(line->text());
    EXPECT_EQ(test::cutOf(*line), "");
    const Rect box = screen.onScreen(*line);
    ASSERT_FALSE(box.empty());
    const double left = box.x, right = box.x + line->textWidth();
    EXPECT_GE(left, frame.x + kBorder);
    EXPECT_LE(right, frame.x + frame.width - kBorder) << "runs out over the card's right border";
    EXPECT_LE(right, shown.x + shown.width) << "the list's mask cuts it";
    EXPECT_GE(box.y, shown.y);
    EXPECT_LE(box.y + line->textHeight(), shown.y + shown.height);
  }
  // The card's own lines beside the list stay clear of it, and nothing of the card is cut.
  for (const char* name : {"tName", "tLocation", "tHeight", "tBonus"}) {
    const auto t = card->child<TextField>(name);
    SCOPED_TRACE(name);
    EXPECT_LE(screen.onScreen(*t).x + t->textWidth(), shown.x);
  }
  EXPECT_EQ(test::cutTexts(screen, card.get()), std::vector<std::string>{});
}

}  // namespace
}  // namespace qf
