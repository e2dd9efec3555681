// The card of another player's or a tribe's cell on the map window: the attack button as the
// cell and the flingers around it make it, the attack click's tests in their order, the
// height-bonus lines, the tribe's disabled buttons and their texts, the view click's yard and
// mode, and another player's name from the devserver shown as typed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "support/alliances.hpp"
#include "alliances/ALLIANCES.hpp"
#include "alliances/AllyInfo.hpp"
#include "mailbox/Message.hpp"
#include "maproom_advanced/MapRoom.hpp"
#include "maproom_advanced/MapRoomCell.hpp"
#include "maproom_advanced/MapRoomPopup.hpp"
#include "maproom_advanced/PopupInfoEnemy.hpp"
#include "maproom_advanced/PopupTakeover.hpp"
#include "platform/core/settings.hpp"
#include "platform/display/event.hpp"
#include "rendering/ImageCache.hpp"
#include "platform/text/text_field.hpp"
#include "shell/MESSAGE.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "support/loads_asked.hpp"
#include "support/message_boxes.hpp"
#include "support/picture_service.hpp"
#include "ui/Button.hpp"
#include "ui/bubblepopup.hpp"
#include "support/english.hpp"
#include "yard/BASE.hpp"
#include "maproom/map_popups_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;
using test::english;

// Drives the enemy card through the window made by the base fixture: a test writes a record into a
// cell with Setup, opens the card with ShowInfoEnemy, then reads or clicks its buttons by name.
// The card belongs to the window and is used again for each cell, so state left on its buttons can
// pass from one cell to the next.
class ForeignCellPopupTest : public test::MapPopupsTest {
 protected:
  std::shared_ptr<MapRoomCell> cellAt(int x, int y) { return at(x, y).shared_from_this(); }
  // Follows the window's pointer at each call, so it works only while the window lives. The view
  // test, whose first click closes the window, holds its own shared pointer to the card instead.
  PopupInfoEnemy& popup() { return *window->_popupInfoEnemy; }
  std::shared_ptr<Button> button(const char* name) { return popup().child<Button>(name); }
  // The takeover popup is found by its type among the children of the top layer, since the window
  // keeps no list of them as it does for attack popups. Null means none is open, which the message
  // cases rely on.
  static std::shared_ptr<PopupTakeover> takeoverShown() {
    for (int i = 0; i < GLOBAL::_layerTop()->numChildren(); ++i)
      if (auto p = std::dynamic_pointer_cast<PopupTakeover>(GLOBAL::_layerTop()->getChildAt(i))) return p;
    return nullptr;
  }
};

// One table covers the button's look and its click. The cases run on one window and one target
// cell, so each must undo what it opened, and their order matters for the enabled state.
TEST_F(ForeignCellPopupTest, TheAttackButtonAndWhatItsClickDoes) {
  // The base record of the tribe cases: b 1 marks a tribe and d 1 a destroyed one, which is what
  // makes the takeover label possible. The yard below has b 2, an owner's uid and no d, so its
  // label stays the plain attack one.
  const Json tribe{{"b", 1}, {"bid", 2001}, {"i", 130}, {"n", "Zoda"}, {"l", 12}, {"d", 1}};
  const Json yard{{"b", 2}, {"bid", 2002}, {"uid", 9}, {"i", 130}, {"n", "Ann"}, {"l", 12}};
  // Takes the record by value, so a case's extra keys go into a copy and the shared tribe and yard
  // records stay as they are. A key already there is overwritten, as n is in the markup case.
  auto with = [](Json r, const Json& more) {
    for (const auto& [k, v] : more.items()) r[k] = v;
    return r;
  };
  // Read once while the table is built. A truce case stores now + 99 as its t, which leaves the
  // truce's end ahead of the clock while the earlier cases run.
  const std::int64_t now = GLOBAL::Timestamp();
  const struct {
    const char* name;
    Json target;
    bool ownFlingerBeside;  // an outpost of the player's own two rings away, flinger range 3
    bool flag;              // opened at the end of an attack
    std::function<void()> before;
    std::string label;
    bool enabled, highlighted;
    std::string click;  // the message shown, "takeover" or "attack" for the popup that opens
    bool confirms = false;  // the message asks, and its button goes on to the attack
  } cases[] = {
      {"a destroyed free tribe in reach", tribe, true, false, {}, "btn_takeover", true, true, "takeover"},
      {"at the outpost cap", tribe, true, false,
       [] { GLOBAL::_mapOutpost().assign(PopupInfoEnemy::k_MAX_NUMBER_OF_OUTPOSTS, Point{}); }, "btn_takeover", false,
       false, english("mr2_opcap")},
      {"attacks switched off", tribe, true, false, [] { GLOBAL::_flags() = Json{{"attacking", 0}}; }, "btn_takeover",
       true, true, english("map_msg_attackingdisabled")},
      {"destroyed and out of reach", tribe, false, false, {}, "map_attack_btn", true, false, "attack"},
      {"after the end of an attack nothing nearby is needed", tribe, false, true, {}, "btn_takeover", true, true,
       "takeover"},
      {"a tribe held by another player, protected and in truce", with(tribe, {{"lo", 77}, {"p", 1}, {"t", now + 99}}),
       true, false, {}, "map_attack_btn", true, false, english("newmap_take2")},
      {"a yard held by another player", with(yard, {{"lo", 77}, {"p", 1}}), true, false, {}, "map_attack_btn", true,
       false, english("newmap_take3")},
      {"a protected yard", with(yard, {{"p", 1}}), true, false, {}, "map_attack_btn", true, false,
       english("newmap_dp")},
      {"a yard in truce", with(yard, {{"t", now + 99}}), true, false, {}, "map_attack_btn", true, true,
       english("newmap_truce")},
      {"a yard of the player's alliance", with(yard, {{"aid", 31}}), true, false,
       [] {
         // The player joins alliance 31 and the record carries aid 31, so the two match.
         // ProcessAlliances then supplies that alliance's data before the card is opened.
         test::joinAlliance(31);
         ALLIANCES::ProcessAlliances(
             Json::array({Json{{"alliance_id", 31}, {"name", "Ours"}, {"image", 2}, {"relationships", Json::object()}}}));
       },
       "map_attack_btn", true, true, english("map_attack_ally", {{"v1", "Ann"}}), true},
      {"a friendly alliance", with(yard, {{"aid", 32}}), true, false,
       [] {
         // Here the player is in 31 and the record in 32; the relationship entry "32": 1 is what
         // makes the other alliance friendly and picks the allyfriend text.
         test::joinAlliance(31, Json{{"32", 1}});
         ALLIANCES::ProcessAlliances(
             Json::array({Json{{"alliance_id", 32}, {"name", "Pals"}, {"image", 2}, {"relationships", Json::object()}}}));
       },
       "map_attack_btn", true, true, english("map_attack_allyfriend", {{"v1", "Ann"}}), true},
      {"an ally whose name reads as markup: shown as typed",
       with(yard, {{"aid", 31}, {"n", "<i>Ann</i> & Co"}}), true, false,
       [] {
         test::joinAlliance(31);
         ALLIANCES::ProcessAlliances(Json::array(
             {Json{{"alliance_id", 31}, {"name", "Ours"}, {"image", 2}, {"relationships", Json::object()}}}));
       },
       "map_attack_btn", true, true, english("map_attack_ally", {{"v1", "<i>Ann</i> & Co"}}), true},
      {"a friend's yard", with(yard, {{"fr", 1}}), true, false, {}, "map_attack_btn", true, true,
       english("map_msg_attackfriend", {{"v1", "Ann"}}), true},
      {"a stranger's yard in reach", yard, true, false, {}, "map_attack_btn", true, true, "attack"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Outposts, flags and alliances are global and outlive a case. Without these resets the filled
    // outpost list of the cap case, or the attacking flag set to 0, would decide the cases after
    // it.
    GLOBAL::_mapOutpost().clear();
    GLOBAL::_flags() = Json::object();
    ALLIANCES::Clear();
    // Has to run after the resets, which would wipe its changes, and before the card opens.
    if (c.before) c.before();
    // Column 52 is two hex steps from column 50 in the same row, inside the outpost's range of 3.
    // A case without the outpost writes plain land here, which also removes the one left by the
    // case before.
    at(52, 50).Setup(c.ownFlingerBeside ? Json{{"b", 3}, {"bid", 3001}, {"mine", 1}, {"f", 3}, {"i", 120}}
                                        : Json{{"i", 120}});
    at(50, 50).Setup(c.target);
    window->ShowInfoEnemy(&at(50, 50), c.flag);
    EXPECT_EQ(button("bAttack")->labelKey(), c.label);
    EXPECT_EQ(button("bAttack")->labelField()->text(), english(c.label));
    // A plain attack label leaves the enabled state alone, so those cases see what the last
    // takeover label set. The cap case disables the button and the next case, again a takeover,
    // enables it; a plain attack case put between them would find it disabled.
    EXPECT_EQ(button("bAttack")->enabled(), c.enabled);
    EXPECT_EQ(button("bAttack")->Highlight(), c.highlighted);
    // Counted before the click, so that exactly one more popup can be put down to this case
    // whatever the list held already.
    const std::size_t attacks = window->attackPopups.size();
    // The event goes straight to the button and its listener runs even when the button is
    // disabled: at the outpost cap the click still has to show the mr2_opcap message.
    button("bAttack")->dispatchEvent(Event(events::kClick));
    if (c.click == "takeover") {
      const auto shown = takeoverShown();
      ASSERT_TRUE(shown);
      // Compares addresses: the popup must hold the field's own cell, not a copy with the same
      // record.
      EXPECT_EQ(shown->cell().get(), &at(50, 50));
      shown->Hide();
    } else if (c.click == "attack") {
      EXPECT_EQ(window->attackPopups.size(), attacks + 1);
      window->HideAttack();
    } else {
      EXPECT_EQ(lastMessage(), c.click);
      // A refusal or a question must not open the takeover popup as well. This also depends on the
      // takeover cases having hidden theirs.
      EXPECT_FALSE(takeoverShown());
      // A confirmation's button goes on to the attack.
      if (c.confirms) {
        auto box = lastBox();
        ASSERT_TRUE(box);
        // Presses the box's button as the player would. Only the cases that set confirms get here;
        // the other messages end the click.
        box->Action();
        EXPECT_EQ(window->attackPopups.size(), attacks + 1);
        window->HideAttack();
      }
      closeMessages();
    }
    window->HideInfoEnemy();
  }
}

// The enabled state is written with the takeover label only, while the highlight is worked out for
// each cell. Two cells shown one after the other on the same card bring out the difference.
TEST_F(ForeignCellPopupTest, APlainAttackLabelKeepsTheButtonsEnabledState) {
  at(52, 50).Setup(Json{{"b", 3}, {"bid", 3001}, {"mine", 1}, {"f", 3}, {"i", 120}});
  // Fills the list with exactly the maximum number of outposts; only its length matters here, so
  // the points are left at their defaults.
  GLOBAL::_mapOutpost().assign(PopupInfoEnemy::k_MAX_NUMBER_OF_OUTPOSTS, Point{});
  at(50, 50).Setup(Json{{"b", 1}, {"bid", 2001}, {"i", 130}, {"n", "Zoda"}, {"d", 1}});
  window->ShowInfoEnemy(&at(50, 50), false);
  EXPECT_FALSE(button("bAttack")->enabled());
  window->HideInfoEnemy();
  // Cell (50, 51) is also two steps from the outpost, so it is in reach, and it is the protection
  // p 1 that takes the highlight away.
  at(50, 51).Setup(Json{{"b", 2}, {"bid", 2002}, {"uid", 9}, {"i", 130}, {"n", "Ann"}, {"p", 1}});
  window->ShowInfoEnemy(&at(50, 51), false);
  EXPECT_EQ(button("bAttack")->labelKey(), "map_attack_btn");
  EXPECT_FALSE(button("bAttack")->enabled()) << "kept from the cell before";
  EXPECT_FALSE(button("bAttack")->Highlight());
}

// A line with a loss has "- " and the colour #330000, one with a gain or with zero has "+" and
// #003300. At height 150 an outpost gets 20 and 16, while a main yard gets zeros, so the kind of
// cell counts as well as its height.
TEST_F(ForeignCellPopupTest, TheHeightBonusLines) {
  const struct {
    int base, height;
    std::string lines;
  } cases[] = {
      {3, 150, "<font color=\"#003300\">+newmap_h1</font><br><font color=\"#330000\">- newmap_h2</font>"},
      {3, 126, "<font color=\"#003300\">+newmap_h1</font><br><font color=\"#003300\">+newmap_h2</font>"},
      {3, 0, "<font color=\"#330000\">- newmap_h1</font><br><font color=\"#003300\">+newmap_h2</font>"},
      {2, 150, "<font color=\"#003300\">+newmap_h1</font><br><font color=\"#003300\">+newmap_h2</font>"},
  };
  // Runs parallel to the cases by index, so a new case needs its entry here too. The number before
  // the bar goes into the first line and the one after it into the second: "20|16" gives 20 to
  // newmap_h1 and 16 to newmap_h2.
  const std::string values[] = {"20|16", "0|0", "100|0", "0|0"};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(std::to_string(c.base) + " at " + std::to_string(c.height));
    MapRoomCell cell;
    cell.Setup(Json{{"b", c.base}, {"bid", 7}, {"i", c.height}});
    std::string expected = c.lines;
    const std::string v = values[i];
    const std::string first = test::english("newmap_h1", {{"v1", v.substr(0, v.find('|'))}}),
                      second = test::english("newmap_h2", {{"v1", v.substr(v.find('|') + 1)}});
    // The 9 is the length of the key being replaced, the same for both keys. Only the key gives
    // way to its text; the sign and the font tags around it stay.
    expected.replace(expected.find("newmap_h1"), 9, first);
    expected.replace(expected.find("newmap_h2"), 9, second);
    EXPECT_EQ(PopupInfoEnemy::bonusLines(cell), expected);
  }
}

TEST_F(ForeignCellPopupTest, ATribesButtonsAreDisabledAndSaySoWhenClicked) {
  at(50, 50).Setup(Json{{"b", 1}, {"bid", 2001}, {"i", 130}, {"n", "Zoda"}, {"l", 4}});
  window->ShowInfoEnemy(&at(50, 50), false);
  EXPECT_FALSE(button("bSendMessage")->enabled());
  EXPECT_FALSE(button("bTruce")->enabled());
  EXPECT_FALSE(button("bAlliance")->enabled());
  EXPECT_FALSE(button("bAlliance")->visible());
  EXPECT_FALSE(popup().child<DisplayObject>("mcAlliancePic")->visible());
  // Both buttons are disabled, yet each click must explain why. The truce text also takes the
  // tribe's name as v1.
  const std::pair<const char*, std::string> clicks[] = {{"bSendMessage", english("newmap_wmmsg")},
                                                        {"bTruce", english("newmap_wmtruce", {{"v1", "Zoda"}})}};
  for (const auto& [name, shown] : clicks) {
    button(name)->dispatchEvent(Event(events::kClick));
    EXPECT_EQ(lastMessage(), shown) << name;
    closeMessages();
  }
  // A player's yard without an alliance of the player's own: the disabled invite says so.
  window->HideInfoEnemy();
  // The invite differs from the tribe's: it is disabled but stays visible, so the player can click
  // it and read the reason.
  at(50, 51).Setup(Json{{"b", 3}, {"bid", 2002}, {"uid", 9}, {"i", 130}, {"n", "Ann"}});
  window->ShowInfoEnemy(&at(50, 51), false);
  EXPECT_TRUE(button("bSendMessage")->enabled());
  EXPECT_FALSE(button("bAlliance")->enabled());
  EXPECT_TRUE(button("bAlliance")->visible());
  button("bAlliance")->dispatchEvent(Event(events::kClick));
  EXPECT_EQ(lastMessage(), english("msg_notinalliance"));
  closeMessages();
  // The truce button writes to the owner: a mail of type "trucerequest" with its subject.
  button("bTruce")->dispatchEvent(Event(events::kClick));
  ASSERT_TRUE(popup().message());
  EXPECT_EQ(popup().message()->parent(), window->mc.get());
  EXPECT_EQ(popup().message()->requestType, "trucerequest");
  EXPECT_EQ(popup().message()->subject_txt->text(), english("map_trucerequest") + " Ann");
  // The recipient is chosen already: the picker's user is the record's uid, 9.
  EXPECT_EQ(popup().message()->picker.selected()->userid, 9);
  popup().message()->Close();
  // A bookmarked cell: the disabled bookmark button says it is done.
  MapRoom::_currentPosition() = Point{50, 51};
  MapRoom::AddBookmark("Ann", false);
  // The card is closed and shown again so that it takes up the bookmark just added for this
  // position.
  window->HideInfoEnemy();
  window->ShowInfoEnemy(&at(50, 51), false);
  EXPECT_FALSE(button("bBookmark")->enabled());
  button("bBookmark")->dispatchEvent(Event(events::kClick));
  EXPECT_EQ(lastMessage(), english("newmap_bm_done"));
  // The tips: one bubble at a time.
  button("bAttack")->dispatchEvent(Event(events::kMouseOver));
  // The pointer enters the second button with no mouse-out from the first, so the first bubble has
  // to be removed by the new one. Counting the window's children catches a bubble left behind,
  // which tip() alone would not show.
  button("bView")->dispatchEvent(Event(events::kMouseOver));
  ASSERT_TRUE(popup().tip());
  EXPECT_EQ(popup().tip()->parent(), window->mc.get());
  int bubbles = 0;
  for (int i = 0; i < window->mc->numChildren(); ++i)
    if (std::dynamic_pointer_cast<bubblepopupRight>(window->mc->getChildAt(i))) ++bubbles;
  EXPECT_EQ(bubbles, 1);
  button("bView")->dispatchEvent(Event(events::kMouseOut));
  EXPECT_FALSE(popup().tip());
}

TEST_F(ForeignCellPopupTest, APlayersPortraitComesOnlyFromTheImageRootOrThePictureService) {
  // The returned root is the prefix of the pictures the first case accepts. With the appportal
  // flag on, the address is built from fbid alone: a pic_square under the root is passed over, and
  // without an fbid the address is empty.
  const std::string root = test::usePictureService(server);
  const struct {
    const char* name;
    Json flags, record;
    std::string address;
  } cases[] = {
      {"its picture of the image root", Json::object(), Json{{"pic_square", root + "portraits/ann.png"}},
       root + "portraits/ann.png"},
      {"a picture elsewhere", Json::object(), Json{{"pic_square", "http://elsewhere.example/ann.png"}}, ""},
      {"the portal's picture by id", Json{{"appportal", 1}}, Json{{"fbid", 1234}, {"pic_square", root + "a.png"}},
       "https://pictures.example/1234/picture"},
      {"the portal without an id", Json{{"appportal", 1}}, Json{{"pic_square", root + "a.png"}}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GLOBAL::_flags() = c.flags;
    Json record{{"b", 3}, {"bid", 2002}, {"uid", 9}, {"i", 130}, {"n", "Ann"}};
    for (const auto& [k, v] : c.record.items()) record[k] = v;
    at(50, 50).Setup(record);
    window->ShowInfoEnemy(&at(50, 50), false);
    EXPECT_EQ(popup().portraitAddress(), c.address);
    window->HideInfoEnemy();
  }
}

// The mode follows the owner: wmview for a tribe, help for a friend, view for anyone else. The
// yard type follows b alone: 3 is an outpost, 1 and 2 load as a main yard.
TEST_F(ForeignCellPopupTest, TheViewClickLoadsTheYardInItsMode) {
  const struct {
    const char* name;
    Json record;
    std::string mode;
    std::uint32_t type;
  } cases[] = {
      {"a tribe", Json{{"b", 1}, {"bid", 2001}, {"n", "Zoda"}}, "wmview", EnumYardType::MAIN_YARD},
      {"a friend's outpost", Json{{"b", 3}, {"bid", 2002}, {"uid", 9}, {"fr", 1}}, "help", EnumYardType::OUTPOST},
      {"a friend's main yard", Json{{"b", 2}, {"bid", 2003}, {"uid", 9}, {"fr", 1}}, "help", EnumYardType::MAIN_YARD},
      {"another's outpost", Json{{"b", 3}, {"bid", 2004}, {"uid", 9}}, "view", EnumYardType::OUTPOST},
      {"another's main yard", Json{{"b", 2}, {"bid", 2005}, {"uid", 9}}, "view", EnumYardType::MAIN_YARD},
  };
  // The first view closes the map and its window; the popup goes on working alone.
  const std::shared_ptr<PopupInfoEnemy> card = window->_popupInfoEnemy;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A cell made off the field, since the map's own cells cannot be counted on after the first
    // view. It is held by a shared pointer because the card and then _currentCell refer to it.
    auto target = std::make_shared<MapRoomCell>();
    target->setCellXY(50, 50);
    Json record = c.record;
    record["i"] = 130;
    target->Setup(record);
    card->Setup(target, false);
    BASE::_loading() = false;  // each case asks afresh
    test::traceLoads();
    // Drops the calls of the case before, so that an empty list of loads means this View asked for
    // nothing.
    CallTrace::state().calls.clear();
    card->View();
    const auto loads = test::loadsAsked();
    ASSERT_FALSE(loads.empty());
    EXPECT_EQ(loads.back().baseid, static_cast<std::int64_t>(target->baseID()));
    EXPECT_EQ(loads.back().mode, c.mode);
    EXPECT_EQ(loads.back().yardType, c.type);
    EXPECT_EQ(GLOBAL::_currentCell().get(), target.get());
  }
}

TEST_F(ForeignCellPopupTest, AnOwnersNameFromTheServerShowsAsTyped) {
  // The name holds a tag and an entity, two things that would change if it were read as markup:
  // the tag would vanish and the entity would turn into a bare ampersand.
  const Json set = server.control("worldcell", {{"x", "51"}, {"y", "50"},
                                                {"fields", Json{{"i", 130}, {"b", 3}, {"bid", 3000999}, {"uid", 999},
                                                                {"n", "<b>x</b>&amp;"}, {"l", 3}}
                                                               .dump()}});
  ASSERT_EQ(set["error"], 0);
  // The cached records go first, then what the cells hold, and only then the update, so the record
  // read below has to come from the server. Settling waits for it to arrive.
  MapRoom::ClearCells();
  for (const auto& c : window->_cells) c->Reset();
  window->Update(true);
  ASSERT_TRUE(settle());
  MapRoomCell& cell = at(51, 50);
  // Checked before the card is opened, so a name changed on its way from the server is told apart
  // from one changed by the card.
  ASSERT_EQ(cell.name(), "<b>x</b>&amp;");
  window->ShowInfoEnemy(&cell, false);
  EXPECT_EQ(popup().child<TextField>("tName")->text(), "<b>x</b>&amp;'s " + english("b_outpost"));
  EXPECT_EQ(popup().child<TextField>("tLocation")->text(), "51x50");
  // The card shows the height less 100: i 130 reads as 30m.
  EXPECT_EQ(popup().child<TextField>("tHeight")->text(), "30m");
  EXPECT_TRUE(popup().child<DisplayObject>("mcLevel")->visible());
}

}  // namespace
}  // namespace qf
