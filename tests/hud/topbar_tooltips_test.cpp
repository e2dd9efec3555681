// The top bar's tooltips and power-up icons on yards loaded from the devserver: the icons'
// bubble by control, the resource rows by map generation, the experience text in the level
// plate, and the power-up icons with their buff tooltip.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/popups.hpp"
#include "alliances/POWERUPS.hpp"
#include "baseBuffs/BaseBuffHandler.hpp"
#include "buildings/BuildingClasses.hpp"
#include "buildings/CoreBuildings.hpp"
#include "hud_fixture.hpp"
#include "maproom_manager/IMapRoomCell.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_TOP.hpp"
#include "ui/bubblepopup.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Tests built on this fixture follow one order: seed the yard, set the map generation and resource
// figures, build the bar, then send mouse events to its parts and read the bubble back from
// _bubbleDo. What a test sets before makeBar() is therefore in place when the bar's Setup() runs.
class TopBarTooltipsTest : public test::HudTest {
 protected:
  static constexpr std::int64_t kNow = 1'800'000'000;  // the server's clock, in game seconds

  // The clock is fixed before a test seeds its yard, so an end time such as now() + 600 lies
  // exactly 600 seconds ahead.
  void SetUp() override {
    HudTest::SetUp();
    server.setClock(kNow);
  }
  // The player's yard from the server, with the tutorial behind it and the record's extras.
  void openSeededYard(const Json& extra = Json::object()) {
    // update() overwrites whole top-level keys, so an extra that repeats a key replaces the
    // default, and nested objects such as buildingdata must be passed complete.
    Json yard{{"tutorialstage", 205}};
    yard.update(extra);
    server.seedYard(owner.id, 0, yard.dump());
    openOwnYard();
  }
  // The bar joins the HUD layer and is registered in UI2 before Setup() runs, so code that looks
  // it up there finds this one. A second call registers a new bar but does not itself take the
  // earlier one off the layer.
  UI_TOP_Ptr makeBar() {
    auto top = UI_TOP::Create();
    GLOBAL::_layerUI()->addChild(top);
    UI2::_top() = top;
    top->Setup();
    return top;
  }
  // A dotted path walks down nested children: "mcR2.mcHit" is the hit area inside the second
  // resource row.
  static DisplayObjectPtr part(const UI_TOP& top, const std::string& path) { return top.mc()->path<DisplayObject>(path); }
  // The event goes straight to the object, with no hit test and no pointer position, so a part
  // reacts even if something is drawn over it.
  static void pointer(const DisplayObjectPtr& d, const char* type) {
    MouseEvent e(type);
    d->dispatchEvent(e);
  }
  static void queueGift() { POPUPS::Push(test::drawnWindow(), {}, nullptr, "", "", false, "gifts"); }
  // An empty string means no bubble object or a bubble without text. It can also return the text
  // of a bubble already taken off the bar, so tests that care about visibility ask bubbleShows()
  // too.
  static std::string bubbleText(const UI_TOP& top) { return top._bubbleDo ? top._bubbleDo->mcText()->text() : ""; }
  // The pointer alone proves nothing, since it may still hold a bubble after the hide; being a
  // child of this bar is what counts as shown.
  static bool bubbleShows(const UI_TOP& top) { return top._bubbleDo && top._bubbleDo->parent() == &top; }
  // The buff holder hangs on the bar itself, not on its mc, so part() would not find it.
  static std::shared_ptr<DisplayObjectContainer> holder(const UI_TOP& top) {
    return top.child<DisplayObjectContainer>("mcBuffHolder");
  }
  static Json power(const std::string& name, double endTime) { return Json{{"id", name}, {"endtime", endTime}}; }
  static double now() { return static_cast<double>(kNow); }
};

TEST_F(TopBarTooltipsTest, EachIconSaysItsTextBesideItAndTheOfferButtonsSayNothing) {
  openSeededYard();
  MapRoomManager::instance().setMapRoomVersion(2);  // the outposts row shows
  struct Case {
    const char* control;
    int gifts;  // waiting in the popup group "gifts" by then
    const char* text;  // "" for no tooltip
    // Where the bubble stands relative to the control, or to the control's parent when fromRow is
    // set. The outposts entry needs the parent because its mcHit is nested in the row and has
    // coordinates of its own there.
    Point offset;
    bool fromRow;
  };
  // Order matters: the loop tops the gift queue up to the wanted count and never takes gifts out,
  // so the case with 0 gifts has to come before those with 3.
  const Case cases[] = {
      {"bGift", 0, "Send free gifts to your friends", {50, 25}, false}, {"bGift", 3, "You have 3 gifts waiting. Click to accept them!", {50, 25}, false},
      {"bInbox", 3, "Read and send messages", {50, 25}, false},      {"bAlert", 3, "Things that happened while you were away", {50, 25}, false},
      {"bInvite", 3, "Invite your friends to Quillfen", {50, 25}, false},   {"mcOutposts.mcHit", 3, "Your outposts. Click the arrow to visit the next one.", {140, 20}, true},
      {"bEarn", 3, "", {}, false},                 {"bEarn.bAction", 3, "", {}, false},
      {"bDailyDeal", 3, "", {}, false},
  };
  auto top = makeBar();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.control) + " " + std::to_string(c.gifts));
    while (POPUPS::QueueCount("gifts") < c.gifts) queueGift();
    // Dropping the last case's bubble lets the silent offer buttons be checked by a plain null
    // test.
    top->_bubbleDo = nullptr;
    const auto control = part(*top, c.control);
    pointer(control, events::kMouseOver);
    if (!*c.text) {
      EXPECT_FALSE(top->_bubbleDo);
      continue;
    }
    ASSERT_TRUE(bubbleShows(*top));
    EXPECT_EQ(bubbleText(*top), c.text);
    EXPECT_EQ(top->_bubbleDo->_fixedrowcount, 3);
    // For "mcOutposts.mcHit" this is mcOutposts, so the bubble is expected at the row's x + 140
    // and y + 20.
    const DisplayObject& place = c.fromRow ? *control->parent() : *control;
    EXPECT_EQ(Point(top->_bubbleDo->x(), top->_bubbleDo->y()), Point(place.x() + c.offset.x, place.y() + c.offset.y));
    pointer(control, events::kMouseOut);
    EXPECT_FALSE(bubbleShows(*top));
  }
}

TEST_F(TopBarTooltipsTest, ANewTooltipTurnsThreeDegreesAndSpringsBack) {
  openSeededYard();
  auto top = makeBar();
  // No row count is passed here, so the 3 checked below is the default; the later call passes 4
  // and gets 4.
  top->BubbleShow(10, 20, "Hello");
  ASSERT_TRUE(bubbleShows(*top));
  EXPECT_EQ(top->_bubbleDo->_fixedrowcount, 3);
  EXPECT_DOUBLE_EQ(top->_bubbleDo->rotation(), 3);
  // The spring is run to its end before the angle is read; the small tolerance allows for rounding
  // in the animated value.
  advance(600);
  EXPECT_NEAR(top->_bubbleDo->rotation(), 0, 1e-9);
  // Every show makes its own bubble; the hide takes the last one away.
  const auto first = top->_bubbleDo;
  top->BubbleShow(10, 20, "Again", 4);
  EXPECT_NE(top->_bubbleDo, first);
  EXPECT_EQ(top->_bubbleDo->_fixedrowcount, 4);
  top->BubbleHide();
  EXPECT_FALSE(bubbleShows(*top));
  top->BubbleHide();  // nothing shown: nothing to do
}

TEST_F(TopBarTooltipsTest, TheExperienceTextShowsPointsWhatIsStillNeededAndTheNextLevel) {
  // 3,000 earned points and a yard value of 1,000 make 4,000: level 3, which ends at 5,000.
  // A town hall keeps the starter yard (and its fresh points) away; its worth is below 1,000.
  openSeededYard(Json{{"points", 3000},
                      {"basevalue", 1000},
                      {"buildingdata", Json{{"0", Json{{"t", 14}, {"id", 0}, {"X", -70}, {"Y", 0}, {"l", 1}}}}}});
  // Confirms that the yard loaded with exactly the seeded points; a starter yard's extra points
  // would shift the sum of 4,000 that the text depends on.
  ASSERT_EQ(BASE::_basePoints(), 3000);
  auto top = makeBar();
  // The plate is both the hover target and the clip that changes frame: frame 1 at rest with the
  // text hidden, frame 2 under the pointer with the text shown.
  const auto plate = top->mc()->child<clips::LibraryClip>("mcPoints");
  const auto info = plate->child<TextField>("tInfo");
  EXPECT_FALSE(info->visible());
  pointer(plate, events::kMouseOver);
  EXPECT_EQ(plate->currentFrame(), 2);
  EXPECT_TRUE(info->visible());
  // 3,000 + 1,000 = 4,000 points, and 5,000 - 4,000 = 1,000 remain to the next level.
  EXPECT_EQ(info->text(), "4,000 points, 1,000 more to level 4");
  pointer(plate, events::kMouseOut);
  EXPECT_EQ(plate->currentFrame(), 1);
  EXPECT_FALSE(info->visible());
}

TEST_F(TopBarTooltipsTest, TheFirstGenerationsResourceTooltipHasTheBoldNameAboveCapAndRate) {
  openSeededYard();
  MapRoomManager::instance().setMapRoomVersion(1);
  // The index is the number in the row's name: resource 2 feeds mcR2.
  BASE::_resources().cap(2) = 12000;
  BASE::_resources().hourly(2) = 1500;
  auto top = makeBar();
  const auto row = part(*top, "mcR2");
  pointer(part(*top, "mcR2.mcHit"), events::kMouseOver);
  ASSERT_TRUE(bubbleShows(*top));
  const TextField& field = *top->_bubbleDo->mcText();
  EXPECT_EQ(field.text(), "Pebbles\nStorage: 12,000\nProduction: 1,500 an hour");
  // The end index is exclusive. "Pebbles" fills characters 0 to 6 and the line break is 7, so 0 to
  // 7 covers exactly the name, and 8 to 12 below reads "Stor" from the plain second line.
  const TextFormat name = field.getTextFormat(0, 7);
  EXPECT_TRUE(name.bold.value_or(false));
  EXPECT_EQ(name.size.value_or(0), 12);
  EXPECT_FALSE(field.getTextFormat(8, 12).bold.value_or(false));
  EXPECT_EQ(top->_bubbleDo->_fixedrowcount, 3);
  // The bubble stands 135 to the right of the row's origin at half its height, cut to a whole
  // pixel: a height of 25 would give 12, not 12.5.
  EXPECT_EQ(Point(top->_bubbleDo->x(), top->_bubbleDo->y()),
            Point(row->x() + 135, row->y() + std::trunc(row->height() * 0.5)));
  pointer(part(*top, "mcR2.mcHit"), events::kMouseOut);
  EXPECT_FALSE(bubbleShows(*top));
}

TEST_F(TopBarTooltipsTest, TheSecondGenerationsResourceTooltipAddsTheEmpireIncomeInFourRows) {
  openSeededYard();
  MapRoomManager::instance().setMapRoomVersion(2);
  BASE::_resources().cap(1) = 5000;
  BASE::_resources().hourly(1) = 250;
  // The expected hourly figure is 3,600, so ten a tick stands for 360 ticks an hour.
  BASE::_GIP().amount(1).Set(10);  // ten a tick across the empire
  // If this buff counted here, the income would change from the 3,600 checked below; in the
  // third-generation test a value of 3 gives 10,800.
  BaseBuffHandler::instance().importData(Json{{"2", 9}});  // the auto-bank counts on the third generation only
  auto top = makeBar();
  pointer(part(*top, "mcR1.mcHit"), events::kMouseOver);
  ASSERT_TRUE(bubbleShows(*top));
  // The text is compared with getEmpireResources() and that figure is then pinned to "3,600", so a
  // failure shows whether the tooltip or the calculation is off.
  EXPECT_EQ(bubbleText(*top), "Twigs\nStorage: 5,000\nProduction: 250 an hour\nEmpire income: " +
                                  GLOBAL::FormatNumber(BASE::getEmpireResources(1)) + " an hour");
  EXPECT_EQ(GLOBAL::FormatNumber(BASE::getEmpireResources(1)), "3,600");
  // The extra income line needs a fourth row, where the first generation's three lines use 3.
  EXPECT_EQ(top->_bubbleDo->_fixedrowcount, 4);
}

TEST_F(TopBarTooltipsTest, OnAThirdGenerationResourceOutpostTheRateIsTheCellsAndTheIncomeTheAutoBanks) {
  openSeededYard();
  MapRoomManager::instance().setMapRoomVersion(3);
  BASE::_resources().cap(3) = 800;
  BASE::_resources().hourly(3) = 40;
  BASE::_GIP().amount(3).Set(1);
  auto top = makeBar();
  const auto putty = [](const char* rate, const char* income) {
    return std::string("Putty\nStorage: 800\nProduction: ") + rate + " an hour\nEmpire income: " + income + " an hour";
  };
  // The text is read before the mouse-out hides the bubble. Going out after each reading means the
  // next hover starts anew and picks up the figures of that moment.
  const auto hover = [&] {
    pointer(part(*top, "mcR3.mcHit"), events::kMouseOver);
    const std::string shown = bubbleText(*top);
    pointer(part(*top, "mcR3.mcHit"), events::kMouseOut);
    return shown;
  };
  // Without the outpost building and the buff: the yard's own figures.
  EXPECT_EQ(hover(), putty("40", "360"));

  // The yard type alone does not switch the rate to the cell's; the outpost building and the
  // current cell are set up below before the text is expected to change.
  useYardType(EnumYardType::RESOURCE);
  EXPECT_EQ(hover(), putty("40", "360"));  // no outpost building yet
  // The building is both adopted by the yard and registered with the InstanceManager, so it can be
  // found as an instance of its type.
  BFOUNDATION& outpost = BASE::adopt(createBuilding(ResourceOutpost::k_TYPE));
  InstanceManager::addInstance(outpost);
  PlainMapRoomCell cell;
  cell._isMapRoom3Cell = true;
  cell._baseLevel = 20;  // two a second
  GLOBAL::_currentCell() = &cell;
  // Two a second over 3,600 seconds make 7,200, in place of the yard's 40. The income is still 1 a
  // tick x 360.
  EXPECT_EQ(hover(), putty("7,200", "360"));
  // With the buff at 3 the income becomes 3 x 3,600 = 10,800, which takes the place of the 360 and
  // is not added to it.
  BaseBuffHandler::instance().importData(Json{{"2", 3}});
  EXPECT_EQ(hover(), putty("7,200", "10,800"));
  // The cell is a local object, so the global pointer must be cleared before the test returns.
  GLOBAL::_currentCell() = nullptr;
}

// --- power-ups ---

class TopBarBuffsTest : public TopBarTooltipsTest {
 protected:
  // The yard's power list as its record holds it, the bar built on it.
  UI_TOP_Ptr openWithPowers(const Json& powers) {
    // The powers travel in the yard record, so they pass through the normal load before the bar is
    // built.
    openSeededYard(Json{{"powerups", powers}});
    auto top = makeBar();
    top->Update();
    return top;
  }
  // Names come in child order, which the tests expect to match the order of the power list.
  static std::vector<std::string> iconNames(const UI_TOP& top) {
    std::vector<std::string> out;
    for (const auto& c : holder(top)->children()) out.push_back(c->name());
    return out;
  }
  // Yields null if the child is not a LibraryClip. The index is that of the power in the list.
  static std::shared_ptr<clips::LibraryClip> icon(const UI_TOP& top, int i) {
    return std::dynamic_pointer_cast<clips::LibraryClip>(holder(top)->getChildAt(i));
  }
  static void describe(const std::string& name) {
    // The power's buff, its bubble text off the second-generation map.
    const std::uint32_t id = name == "ap_armament" ? 8 : name == "ap_conquest" ? 9 : 11;
    BaseBuffHandler::instance().initialize();
    // A failed ASSERT in a helper leaves the helper and not the test; the calling test runs on and
    // fails at its tooltip checks.
    ASSERT_TRUE(BaseBuffHandler::instance().addBuffByID(id));
  }
};

TEST_F(TopBarBuffsTest, FourPowerUpsFillARowOfThreeLeftwardsAndTheFourthStartsTheNext) {
  // Far beyond kNow, so none of the four powers has ended.
  const double end = 4'000'000'000;
  auto top = openWithPowers(Json::array({power("ap_armament", end), power("ap_conquest", end),
                                         power("ap_declarewar", end), power("ap_newpower", end)}));
  ASSERT_EQ(iconNames(*top), (std::vector<std::string>{"ap_armament", "ap_conquest", "ap_declarewar", "ap_newpower"}));
  // Steps of 36: the icon at index i stands at x = -36 * (i % 3) and y = 36 * (i / 3), so index 2
  // is at -72, 0 and index 3 at 0, 36.
  const Point places[] = {{0, 0}, {-36, 0}, {-72, 0}, {0, 36}};
  const char* frames[] = {"ap_armament", "ap_conquest", "ap_declarewar", "unknown"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Point(icon(*top, i)->x(), icon(*top, i)->y()), places[i]);
    EXPECT_EQ(icon(*top, i)->currentLabel(), frames[i]);  // a power without art of its own: the plain badge
  }
  // The pictures are our own drawings, fetched once however often the icons are rebuilt.
  drainImages();
  // The second rebuild comes after the first pictures have arrived; the request counts below must
  // still be 1 apiece.
  top->Update();
  drainImages();
  EXPECT_EQ(holder(*top)->numChildren(), 4);  // rebuilt, not piled up
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(icon(*top, i)->child<clips::ImageSlot>("mcIcon")->hasPicture()) << i;
  std::map<std::string, int> asked;
  for (const auto& e : server.log()) {
    const std::string path = e["path"];
    // rfind with position 0 matches at the start of the path only, so requests for other files are
    // skipped.
    if (path.rfind("/assets/ui/buffs/", 0) != 0) continue;
    ++asked[path];
    EXPECT_FALSE(e.value("placeholder", false)) << path;
    EXPECT_EQ(e["status"], 200) << path;
  }
  // Comparing the whole map also catches a path that should not be asked for, such as a picture
  // named after ap_newpower.
  EXPECT_EQ(asked, (std::map<std::string, int>{{"/assets/ui/buffs/ap_armament.png", 1},
                                               {"/assets/ui/buffs/ap_conquest.png", 1},
                                               {"/assets/ui/buffs/ap_declarewar.png", 1},
                                               {"/assets/ui/buffs/unknown.png", 1}}));
}

TEST_F(TopBarBuffsTest, TheTooltipShowsTheBuffsTextAndTimeLeftUnderTheIconsCentre) {
  auto top = openWithPowers(
      Json::array({power("ap_armament", now() + 3 * 3600 + 125), power("ap_conquest", now() + 600)}));
  // Icons come from the power list and tooltip texts from the active buffs, so both sides have to
  // be set up. The second describe() must leave the first buff active, since both texts are
  // checked.
  describe("ap_armament");
  describe("ap_conquest");
  // The second icon is used because it is shifted from the holder's origin, so the place check
  // also proves that the icon's own offset is counted.
  const auto second = icon(*top, 1);
  pointer(second, events::kMouseOver);
  const auto tip = top->_popupBuff;
  ASSERT_TRUE(tip);
  EXPECT_EQ(tip->parent(), top->parent()) << "on the HUD layer, over the worker icons";
  EXPECT_EQ(tip->mcText()->text(), test::english("nwm_ap_conquest_desc"));
  EXPECT_EQ(tip->mcTextDuration()->text(), "Time left: " + GLOBAL::ToTime(600, true));
  EXPECT_TRUE(tip->mcTextDuration()->getTextFormat(0, 5).bold.value_or(false));
  const auto box = holder(*top);
  // The tooltip lies on the bar's parent, so the offsets of bar, holder and icon are added up; the
  // last terms put it at the icon's middle, 4 below its lower edge.
  EXPECT_EQ(Point(tip->x(), tip->y()), Point(top->x() + box->x() + second->x() + second->width() / 2,
                                             top->y() + box->y() + second->y() + second->height() + 4));

  // While it shows, another icon only re-texts it.
  pointer(icon(*top, 0), events::kMouseOver);
  // No mouse-out was sent between the two icons, so the same object must still be in use.
  EXPECT_EQ(top->_popupBuff, tip);
  EXPECT_EQ(tip->mcText()->text(), test::english("nwm_ap_armament_desc"));
  EXPECT_EQ(tip->mcTextDuration()->text(), "Time left: " + GLOBAL::ToTime(3 * 3600 + 125, true));
  // Leaving the first icon closes the tooltip that the second one opened: there is one tooltip for
  // the whole row.
  pointer(icon(*top, 0), events::kMouseOut);
  EXPECT_FALSE(top->_popupBuff);
  EXPECT_EQ(tip->parent(), nullptr);
}

TEST_F(TopBarBuffsTest, AnInactiveBuffShowsItsIconButNoTooltipAndAnEndedOneNoTime) {
  // One power has a minute left and the other ended five seconds ago, yet both are in the list and
  // so both get an icon.
  auto top = openWithPowers(Json::array({power("ap_armament", now() + 60), power("ap_declarewar", now() - 5)}));
  ASSERT_EQ(holder(*top)->numChildren(), 2);
  pointer(icon(*top, 0), events::kMouseOver);  // no buff of that name is active
  EXPECT_FALSE(top->_popupBuff);
  describe("ap_declarewar");
  pointer(icon(*top, 1), events::kMouseOver);
  ASSERT_TRUE(top->_popupBuff);
  EXPECT_EQ(top->_popupBuff->mcText()->text(), test::english("nwm_ap_declarewar_desc"));
  // The ended power's tooltip keeps its description; just the time line is empty, with no negative
  // or zero time.
  EXPECT_EQ(top->_popupBuff->mcTextDuration()->text(), "");
}

TEST_F(TopBarBuffsTest, WithoutPowerUpsTheHolderEmptiesAndTheTooltipGoes) {
  auto top = openWithPowers(Json::array());
  EXPECT_EQ(POWERUPS::CheckPowers("", "NORMAL"), 0);
  EXPECT_EQ(holder(*top)->numChildren(), 0);

  // Powers that come and then end in play take their icons and tooltip with them.
  const Json held = Json::array({power("ap_conquest", now() + 60)});
  // Setup takes the address of the list, hence the named local, which lives to the end of the
  // test.
  POWERUPS::Setup(&held);
  describe("ap_conquest");
  top->Update();
  ASSERT_EQ(holder(*top)->numChildren(), 1);
  pointer(icon(*top, 0), events::kMouseOver);
  ASSERT_TRUE(top->_popupBuff);
  // The bar drops its own pointer when the tooltip goes, so this copy is what allows its parent to
  // be checked afterwards.
  const auto tip = top->_popupBuff;
  POWERUPS::Clear();
  top->Update();
  EXPECT_EQ(holder(*top)->numChildren(), 0);
  EXPECT_FALSE(top->_popupBuff);
  EXPECT_EQ(tip->parent(), nullptr);
}

TEST_F(TopBarBuffsTest, AnAshdeepYardBuildsNoIconsAndLeavesTheHolderAsItIs) {
  auto top = openWithPowers(Json::array({power("ap_armament", now() + 60)}));
  describe("ap_armament");
  const auto shown = icon(*top, 0);
  pointer(shown, events::kMouseOver);
  ASSERT_TRUE(top->_popupBuff);
  useYardType(EnumYardType::ASHDEEP_YARD);
  // Called directly so that just the icon step runs on the changed yard type. It closes the
  // tooltip but keeps the icon built before, the very same object.
  top->DisplayBuffs();
  ASSERT_EQ(holder(*top)->numChildren(), 1);
  EXPECT_EQ(holder(*top)->getChildAt(0), shown);
  EXPECT_FALSE(top->_popupBuff);

  // A bar built on the realm's yard starts with an empty holder.
  GLOBAL::_loadmode() = "ibuild";
  // The first bar is still on the layer with its icon, which is why the check below reads the
  // holder of the new one.
  auto below = makeBar();
  below->Update();
  EXPECT_EQ(holder(*below)->numChildren(), 0);
}

}  // namespace
}  // namespace qf
