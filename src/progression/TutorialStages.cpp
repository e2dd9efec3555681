// What each tutorial stage shows and does when it is entered: its bubble, its arrow, its two
// polled conditions by name, and its entry effects. The common shape is the table below; the
// few stages that do more (gifts, jumps, the map's own tutorial) add their effects in code. A
// stage without an entry passes straight on.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "ai/ATTACK.hpp"
#include "ai/CUSTOMATTACKS.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/HATCHERY.hpp"
#include "buildings/HOUSING.hpp"
#include "maproom3/MapRoom3Tutorial.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/random.hpp"
#include "platform/fx/tween.hpp"
#include "platform/text/html_text.hpp"
#include "progression/QUESTS.hpp"
#include "progression/TUTORIAL.hpp"
#include "progression/TUTORIALPOPUPMC.hpp"
#include "progression/UI_MISSIONMENU.hpp"
#include "rendering/GRID.hpp"
#include "rendering/ImageCache.hpp"
#include "rendering/MAP.hpp"
#include "rendering/SPRITES.hpp"
#include "shell/GAME.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGIN.hpp"
#include "store/STORE.hpp"
#include "store/STOREPOPUP.hpp"
#include "ui/Button.hpp"
#include "ui/CREATUREBUTTON.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_BOTTOM.hpp"
#include "ui/UI_TOP.hpp"
#include "ui/UI_WORKERS.hpp"
#include "windows/BUILDINGSPOPUP.hpp"
#include "windows/HATCHERYPOPUP.hpp"
#include "yard/BASE.hpp"
#include "yard/BUILDINGOPTIONS.hpp"
#include "yard/BUILDINGS.hpp"
#include "yard/QUEUE.hpp"

namespace qf {

namespace {

using ArrowList = TUTORIAL::ArrowList;
using Kind = ArrowList::Kind;

// Where a stage's arrow points.
enum class At {
  // aimOf returns an empty Aim for this, so the bubble comes without an arrow.
  None,
  BuildButton,    // the bottom menu's build button
  Quests,         // the quest button, or the mission list
  Tab,            // a build menu tab (`tab`)
  Menu,           // the build menu window
  Store,          // the store window
  StoreOffer,     // the Buy button of the store's offer `offer`, else the store window
  Details,        // the build menu's details build button
  HitArea,        // the first building of `type` in the yard, which the map centres on
  BubbleButton,   // the bubble's own main button
  FreePoint,      // `point`, turned by its position
  Hatchery,       // the hatchery window
  ProtectTimer,   // the top bar's protection timer
};

// A description only: aimOf looks up the real control when the stage is entered, because windows
// and buildings come and go while the table stays. Which of the fields count depends on `at`.
struct ArrowRule {
  At at = At::None;
  // Measured from the target. aimOf uses its own offsets for the build button, the quests, the
  // details button, the bubble's button and an offer whose Buy button was found, and ignores this
  // one there.
  Point offset{};
  // Stage 92, for example, aims at (480, 330) in the menu, but at (480, 340) on the small layout.
  std::optional<Point> smallOffset;  // the small layout's offset where it differs
  int rotation = 0;
  // If it is left out, onTarget takes the target's present position on the stage instead.
  std::optional<Point> point;  // where the arrow stands when its target is missing
  // Also decides a special case in aimOf: tab 3 gets a plain screen position while the menu is
  // closed.
  int tab = 0;
  // Read for HitArea only; several buildings of the type are settled by firstOfType.
  int type = 0;
  // The name under which the offer's card is found among the store's items, such as "SP1".
  const char* offer = nullptr;
};

// Keep leaves the camera as an earlier stage set it, so a lock holds until a later stage turns
// scrolling on again.
enum class Scroll { Keep, On, Off };

// One row of the stage table. The rows use designated initialisers, which must follow the order of
// the members here, so moving a member means reordering the rows that name it.
struct Entry {
  int stage;
  const char* bubble = nullptr;  // language key; none: no bubble
  // `high` chooses the upper of the two bubble positions; the other two go to Add as they are.
  bool high = false, button = false, blocker = false;
  ArrowRule arrow{};
  // The advancing rule. A stage with a button and no rule here waits for the click.
  const char* first = nullptr;
  // Handed over in the rewind position, but it may also name an advancing rule: stage 36 goes on
  // either when the store opens or when the tower is finished.
  const char* second = nullptr;
  const char* passesWhen = nullptr;  // a quest counter: the stage passes while it is above 0
  Scroll scroll = Scroll::Keep;
  // For stages that follow a locked one. Stage 97 turns scrolling off; if stage 98 then passes at
  // once because the map room is built, scrolling still comes back on.
  bool scrollFirst = false;  // the scroll is set before the pass test
  // Each clears a shared value that a polled rule reads, so that what an earlier lesson left there
  // cannot satisfy this one.
  bool resetPlaced = false, resetPick = false, resetTimer = false;
  // 0 means no top-up.
  int funds = 0;  // the building type whose first price the player is topped up to
};

// The fallback for tab 2, which is the one most tab stages ask for; stages on other tabs pass
// their own point.
constexpr Point kTabPoint{322, 51};
constexpr Point ARROW_STORE_BUY_1{215, 200}, ARROW_STORE_BUY_4{225, 365};
constexpr Point ARROW_BUILDINGS_HOUSING{470, 240}, ARROW_BUILDINGS_FLINGER{250, 300};
constexpr Point ARROW_BUILDINGS_MAPROOM{510, 300}, ARROW_BUILDINGS_HATCHERY{610, 240};

// Carries no offset or point, since aimOf holds fixed ones for this button.
ArrowRule buildButton() { return {.at = At::BuildButton}; }
// The target itself is chosen on entry by questTarget, because it depends on a game flag.
ArrowRule quests() { return {.at = At::Quests}; }
ArrowRule tab(int n, Point offset, int rotation, std::optional<Point> point = kTabPoint) {
  return {.at = At::Tab, .offset = offset, .rotation = rotation, .point = point, .tab = n};
}
// Without a point the arrow's place comes from the open window, so stage 33 follows the menu
// wherever it stands.
ArrowRule menu(Point offset, int rotation, std::optional<Point> point = std::nullopt,
               std::optional<Point> smallOffset = std::nullopt) {
  return {.at = At::Menu, .offset = offset, .smallOffset = smallOffset, .rotation = rotation, .point = point};
}
ArrowRule store(Point offset, int rotation, Point point) {
  return {.at = At::Store, .offset = offset, .rotation = rotation, .point = point};
}
// The speed-up the stage asks for: the arrow on its Buy button. Without that offer in the
// store, the store window plus the offset.
ArrowRule offer(const char* code, Point offset, int rotation, Point point) {
  // The offset serves only for the fallback to the store window; on a Buy button the arrow goes to
  // its middle.
  return {.at = At::StoreOffer, .offset = offset, .rotation = rotation, .point = point, .offer = code};
}
// Only the rotation varies between stages; aimOf has the point and offset for the options page.
ArrowRule details(int rotation) { return {.at = At::Details, .rotation = rotation}; }
// Has no fallback point: if the building is missing, the stage shows its bubble without an arrow.
ArrowRule hitArea(int type, Point offset, int rotation, std::optional<Point> smallOffset = std::nullopt) {
  return {.at = At::HitArea, .offset = offset, .smallOffset = smallOffset, .rotation = rotation, .type = type};
}
// With no point given, aimOf passes the zero point, not an empty one, so onTarget does not work
// out a position for it.
ArrowRule bubbleButton(std::optional<Point> point = std::nullopt) {
  return {.at = At::BubbleButton, .rotation = 150, .point = point};
}
// The arrow's tip on the bubble's button, this far in from its lower right corner: the arrow
// then comes up at it from below the bubble.
constexpr Point kBubbleButtonInset{8, 6};
// Gives no target, so nothing moves the arrow after it is placed.
ArrowRule freePoint(Point p) { return {.at = At::FreePoint, .point = p}; }

// The "select the building" stages' tip, from the building's anchor (its footprint's back
// corner, which the building's body covers), in the yard's units. On the small screen it is
// the anchor itself: (50, 100) fell on the bare ground below the building, and the arrow's
// head stops short of the tip by a length that does not shrink with the zoom.
constexpr Point kSmallHit{0, 0}, kNormalHit{0, 30};

// The protection timer's tip: on the plate's shield, high enough that the arrow's head,
// coming up from below, lands on the plate through the drop and the wobble. (5, 20) put the
// head below the plate's corner.
constexpr Point kOnTheShield{14, 6};

// Every stage with an entry of its own, in stage order.
const std::vector<Entry>& entries() {
  // Must stay sorted by stage number, because entryOf searches it by halves; a row out of order
  // may not be found, and its stage would then be passed over. Rows with little more than a
  // number, such as 41, 60 or 193, are still needed, since showEntry does their work in code.
  static const std::vector<Entry> table = {
      // The first tower, the first quests, the first raid.
      {.stage = 1, .bubble = "tut_1b", .button = true, .blocker = true, .scroll = Scroll::Off},
      {.stage = 31, .bubble = "tut_NWM_Step2", .arrow = buildButton(), .first = "ConditionBuildingsOpen"},
      {.stage = 32,
       .bubble = "tut_NWM_Step3",
       .arrow = tab(3, {60, 2}, -160, Point{445, 52}),
       .first = "ConditionBuildingsDefense",
       .second = "ConditionRewindBuildingsClosed"},
      {.stage = 33,
       .bubble = "tut_NWM_Step4",
       .arrow = menu({160, 247}, 150),
       .first = "ConditionBuildingsSniper",
       .second = "ConditionRewindBuildingsClosed"},
      {.stage = 34,
       .bubble = "tut_NWM_Step5",
       .arrow = details(-50),
       .first = "ConditionNewBuilding",
       .second = "ConditionRewindBuildingsDeselect21",
       .funds = 21},
      {.stage = 35,
       .bubble = "tut_NWM_Step6",
       .first = "ConditionPlacedBuilding",
       .second = "ConditionRewindNoNewBuilding",
       .scroll = Scroll::On,
       .resetPlaced = true},
      {.stage = 36,
       .bubble = "tut_NWM_Step7",
       .first = "ConditionStoreOpen",
       .second = "ConditionConstructed21",
       .passesWhen = "b21lvl",
       .scroll = Scroll::Off},
      {.stage = 37,
       .bubble = "tut_NWM_Step8",
       .arrow = offer("SP1", {-160, -72}, -120, ARROW_STORE_BUY_1),
       .first = "ConditionConstructed21",
       .second = "ConditionStoreClose"},
      {.stage = 38,
       .bubble = "tut_NWM_Step9",
       .arrow = quests(),
       .first = "ConditionQuestsOpen",
       .second = "ConditionQuestCollectT1",
       .scroll = Scroll::On},
      {.stage = 39, .first = "ConditionQuestCollectT1"},
      {.stage = 40, .bubble = "tut_NWM_Step10", .first = "ConditionAttackOver"},
      {.stage = 41},
      {.stage = 42,
       .bubble = "tut_NWM_Step11",
       .arrow = quests(),
       .first = "ConditionQuestsOpen",
       .second = "ConditionQuestCollectD1",
       .resetPick = true},
      {.stage = 43, .first = "ConditionQuestCollectD1"},
      {.stage = 44, .bubble = "tut_NWM_Step12", .high = true, .button = true, .arrow = bubbleButton()},
      // Housing, monsters, the flinger and the map room.
      {.stage = 50, .bubble = "tut_NWM_Step13", .arrow = buildButton(), .first = "ConditionBuildingsOpen"},
      {.stage = 51,
       .bubble = "tut_NWM_Step14",
       .arrow = tab(2, {60, 22}, 160),
       .first = "ConditionBuildingsBuildings",
       .second = "ConditionRewindBuildingsClosedB"},
      {.stage = 52,
       .bubble = "tut_NWM_Step15",
       .arrow = menu({500, 240}, -120, ARROW_BUILDINGS_HOUSING),
       .first = "ConditionBuildingsHousing",
       .second = "ConditionRewindBuildingsClosedB",
       .funds = 15},
      {.stage = 53,
       .bubble = "tut_NWM_Step16",
       .arrow = details(-40),
       .first = "ConditionNewBuilding",
       .second = "ConditionRewindBuildingsDeselect15"},
      {.stage = 54,
       .bubble = "tut_NWM_Step17",
       .first = "ConditionPlacedBuilding",
       .second = "ConditionRewindNoNewBuildingB",
       .scroll = Scroll::On,
       .resetPlaced = true},
      {.stage = 55,
       .bubble = "tut_NWM_Step18",
       .arrow = hitArea(15, {0, 80}, -50),
       .first = "ConditionStoreOpenForHousing",
       .second = "ConditionConstructed15",
       .passesWhen = "b15lvl",
       .scroll = Scroll::Off},
      {.stage = 56,
       .bubble = "tut_NWM_Step19",
       .arrow = offer("SP1", {-160, -72}, 160, ARROW_STORE_BUY_1),
       .first = "ConditionConstructed15",
       .second = "ConditionRewindStoreClosed",
       .passesWhen = "b15lvl"},
      {.stage = 57,
       .bubble = "tut_NWM_Step20",
       .arrow = quests(),
       .first = "ConditionQuestsOpen",
       .second = "ConditionQuestCollectCR3"},
      {.stage = 58, .first = "ConditionQuestCollectCR3"},
      {.stage = 60, .scroll = Scroll::On},
      {.stage = 61},
      {.stage = 62},
      {.stage = 65,
       .bubble = "tut_NWM_Step21",
       .arrow = buildButton(),
       .first = "ConditionBuildingsOpen",
       .passesWhen = "b5lvl",
       .scroll = Scroll::On,
       .resetPick = true},
      {.stage = 66,
       .bubble = "tut_66",
       .arrow = tab(2, {60, 22}, -160),
       .first = "ConditionBuildingsBuildings",
       .second = "ConditionRewindBuildingsClosedC",
       .passesWhen = "b5lvl"},
      {.stage = 67,
       .bubble = "tut_NWM_Step22",
       .arrow = menu({225, 330}, -30, ARROW_BUILDINGS_FLINGER),
       .first = "ConditionBuildingsFlinger",
       .second = "ConditionRewindBuildingsClosedC",
       .passesWhen = "b5lvl",
       .funds = 5},
      {.stage = 68,
       .bubble = "tut_NWM_Step23",
       .arrow = details(-150),
       .first = "ConditionNewBuilding",
       .second = "ConditionRewindBuildingsDeselect5",
       .passesWhen = "b5lvl"},
      {.stage = 69,
       .bubble = "tut_NWM_Step24",
       .first = "ConditionPlacedBuilding",
       .second = "ConditionRewindNoNewBuildingC",
       .passesWhen = "b5lvl",
       .scroll = Scroll::On,
       .resetPlaced = true},
      {.stage = 80,
       .bubble = "tut_NWM_Step25",
       .arrow = hitArea(5, kNormalHit, -160, kSmallHit),
       .first = "ConditionStoreOpen",
       .second = "ConditionConstructed5",
       .scroll = Scroll::Off},
      {.stage = 81,
       .bubble = "tut_NWM_Step26",
       .arrow = offer("SP4", {-150, 100}, -30, ARROW_STORE_BUY_4),
       .first = "ConditionConstructed5"},
      {.stage = 90,
       .bubble = "tut_NWM_Step27",
       .arrow = buildButton(),
       .first = "ConditionBuildingsOpen",
       .passesWhen = "b11lvl",
       .resetPick = true},
      {.stage = 91,
       .bubble = "tut_NWM_Step27",
       .arrow = tab(2, {60, 22}, 170),
       .first = "ConditionBuildingsBuildings",
       .second = "ConditionRewindBuildingsClosedD",
       .passesWhen = "b11lvl"},
      {.stage = 92,
       .bubble = "tut_NWM_Step28",
       .arrow = menu({480, 330}, -30, ARROW_BUILDINGS_MAPROOM, Point{480, 340}),
       .first = "ConditionBuildingsMapRoom",
       .second = "ConditionRewindBuildingsDeselectBuildingsD",
       .passesWhen = "b11lvl",
       .funds = 11},
      {.stage = 93,
       .bubble = "tut_NWM_Step29",
       .arrow = details(-50),
       .first = "ConditionNewBuilding",
       .second = "ConditionRewindBuildingsDeselect11",
       .passesWhen = "b11lvl"},
      {.stage = 94,
       .bubble = "tut_NWM_Step30",
       .first = "ConditionPlacedBuilding",
       .second = "ConditionRewindNoNewBuildingD",
       .passesWhen = "b11lvl",
       .resetPlaced = true},
      // A closed store holds 96 (a step back to 95 would pass straight back) until the
      // flinger is done.
      {.stage = 96,
       .bubble = "tut_96",
       .arrow = offer("SP4", {-150, 100}, 80, ARROW_STORE_BUY_4),
       .first = "ConditionConstructed5",
       .passesWhen = "b5lvl",
       .scroll = Scroll::On,
       .scrollFirst = true},
      {.stage = 97,
       .bubble = "tut_NWM_Step31",
       .arrow = hitArea(11, kNormalHit, -160, kSmallHit),
       .first = "ConditionStoreOpen",
       .second = "ConditionConstructed11",
       .passesWhen = "b11lvl",
       .scroll = Scroll::Off},
      {.stage = 98,
       .bubble = "tut_98",
       .arrow = offer("SP4", {-150, 100}, 80, ARROW_STORE_BUY_4),
       .first = "ConditionConstructed11",
       .second = "ConditionRewindStoreClosed",
       .passesWhen = "b11lvl",
       .scroll = Scroll::On,
       .scrollFirst = true},
      {.stage = 99,
       .bubble = "tut_99",
       .arrow = quests(),
       .first = "ConditionQuestsOpen",
       .second = "ConditionQuestCollectBunch",
       .scroll = Scroll::On},
      {.stage = 100, .first = "ConditionQuestCollectBunch", .second = "ConditionRewindQuestsClose"},
      {.stage = 101},
      // The wild-monster attack, the hatchery, the goo factory and the close.
      {.stage = 110, .bubble = "tut_110", .button = true, .blocker = true, .arrow = bubbleButton()},
      {.stage = 111, .bubble = "tut_111", .first = "ConditionFlingerAdd15", .second = "ConditionFlung"},
      {.stage = 112,
       .bubble = "tut_112",
       .arrow = hitArea(14, {0, -200}, -160),
       .first = "ConditionFlung",
       .scroll = Scroll::Off},
      {.stage = 113, .scroll = Scroll::On, .resetTimer = true},
      {.stage = 114, .bubble = "tut_114", .first = "ConditionTimer5", .resetTimer = true},
      {.stage = 115, .bubble = "tut_115", .first = "ConditionTimer5", .resetTimer = true},
      {.stage = 116, .bubble = "tut_116", .first = "ConditionCrushedEnemy", .resetTimer = true},
      {.stage = 120, .bubble = "tut_120", .first = "ConditionReturnToYard"},
      {.stage = 130,
       .bubble = "tut_130",
       .arrow = freePoint({84, 60}),
       .first = "ConditionPopupClose",
       .scroll = Scroll::Off},
      {.stage = 131,
       .bubble = "tut_131",
       .arrow = quests(),
       .first = "ConditionQuestsOpen",
       .second = "ConditionQuestCollectWM1",
       .scroll = Scroll::Off},
      {.stage = 132, .first = "ConditionQuestCollectWM1", .scroll = Scroll::Off},
      {.stage = 140,
       .bubble = "tut_140",
       .arrow = buildButton(),
       .first = "ConditionBuildingsOpen",
       .passesWhen = "b13lvl",
       .scroll = Scroll::On},
      {.stage = 141,
       .bubble = "tut_141",
       .arrow = tab(2, {60, 22}, -170),
       .first = "ConditionBuildingsBuildings",
       .second = "ConditionRewindBuildingsClosedE",
       .passesWhen = "b13lvl"},
      {.stage = 142,
       .bubble = "tut_142",
       .arrow = menu({600, 230}, -160, ARROW_BUILDINGS_HATCHERY),
       .first = "ConditionBuildingsHatchery",
       .second = "ConditionRewindBuildingsClosedE",
       .passesWhen = "b13lvl"},
      {.stage = 143,
       .bubble = "tut_143",
       .arrow = details(-30),
       .first = "ConditionNewBuilding",
       .second = "ConditionRewindBuildingsDeselect13",
       .passesWhen = "b13lvl"},
      {.stage = 144,
       .bubble = "tut_144",
       .first = "ConditionPlacedBuilding",
       .second = "ConditionRewindNoNewBuildingE",
       .passesWhen = "b13lvl",
       .resetPlaced = true},
      {.stage = 145,
       .bubble = "tut_145",
       .arrow = hitArea(13, kNormalHit, -160, kSmallHit),
       .first = "ConditionStoreOpen",
       .second = "ConditionConstructed13",
       .passesWhen = "b13lvl",
       .scroll = Scroll::Off},
      {.stage = 146,
       .bubble = "tut_146",
       .arrow = offer("SP4", {-150, 100}, 160, ARROW_STORE_BUY_4),
       .first = "ConditionConstructed13",
       .second = "ConditionRewindStoreClosed",
       .passesWhen = "b13lvl",
       .scroll = Scroll::On,
       .scrollFirst = true},
      {.stage = 150,
       .bubble = "tut_150",
       .arrow = hitArea(13, kNormalHit, -160, kSmallHit),
       .first = "ConditionHatcheryOpen",
       .scroll = Scroll::Off},
      {.stage = 151,
       .bubble = "tut_151",
       .first = "ConditionHatcheryProducing",
       .second = "ConditionRewindHatcheryClose",
       .scroll = Scroll::On,
       .resetTimer = true},
      {.stage = 152,
       .bubble = "tut_152",
       .arrow = {.at = At::Hatchery, .offset = {346, -240}, .rotation = -120, .point = Point{730, 21}},
       .first = "ConditionHatcheryClose"},
      {.stage = 160},
      {.stage = 161,
       .bubble = "tut_NWM_Step52",
       .arrow = tab(1, {60, 22}, 170, Point{216, 50}),
       .first = "ConditionBuildingsResources",
       .second = "ConditionRewindBuildingsClosedF",
       .passesWhen = "b3lvl"},
      {.stage = 162,
       .bubble = "tut_NWM_Step53",
       .arrow = menu({356, 253}, -155, Point{363, 256}),
       .first = "ConditionBuildingsPutty",
       .second = "ConditionRewindBuildingsClosedF",
       .passesWhen = "b3lvl"},
      {.stage = 163,
       .bubble = "tut_NWM_Step54",
       .arrow = details(-120),
       .first = "ConditionNewBuilding",
       .second = "ConditionRewindBuildingsDeselect3",
       .passesWhen = "b3lvl"},
      {.stage = 164,
       .bubble = "tut_NWM_Step55",
       .first = "ConditionPlacedBuilding",
       .second = "ConditionRewindNoNewBuildingF",
       .passesWhen = "b3lvl",
       .resetPlaced = true},
      {.stage = 170,
       .bubble = "tut_NWM_Step56",
       .arrow = buildButton(),
       .first = "ConditionBuildingsOpen",
       .passesWhen = "b4lvl"},
      {.stage = 171,
       .bubble = "tut_171",
       .arrow = tab(1, {60, 22}, 170, Point{300, 300}),
       .first = "ConditionBuildingsResources",
       .second = "ConditionRewindBuildingsClosedG",
       .passesWhen = "b4lvl"},
      {.stage = 172,
       .bubble = "tut_NWM_Step57",
       .arrow = menu({470, 240}, -160, Point{488, 245}),
       .first = "ConditionBuildingsGoo",
       .second = "ConditionRewindBuildingsClosedG",
       .passesWhen = "b4lvl"},
      {.stage = 173,
       .bubble = "tut_NWM_Step58",
       .arrow = details(-30),
       .first = "ConditionNewBuilding",
       .second = "ConditionRewindBuildingsDeselect4",
       .passesWhen = "b4lvl"},
      {.stage = 174,
       .bubble = "tut_NWM_Step59",
       .first = "ConditionPlacedGooFactory",
       .second = "ConditionRewindNoNewBuildingG",
       .passesWhen = "b4lvl",
       .resetPlaced = true},
      {.stage = 180,
       .bubble = "tut_NWM_Step60",
       .high = true,
       .button = true,
       .blocker = true,
       .arrow = bubbleButton(Point{205, -5})},
      {.stage = 181,
       .bubble = "tut_NWM_Step61",
       .high = true,
       .button = true,
       .blocker = true,
       .arrow = bubbleButton(Point{205, -5})},
      {.stage = 190,
       .bubble = "tut_NWM_Step62",
       .high = true,
       .button = true,
       .blocker = true,
       .arrow = {.at = At::ProtectTimer, .offset = kOnTheShield, .rotation = -160, .point = Point{740, 70}}},
      {.stage = 192, .bubble = "tut_NWM_Step63", .high = true, .button = true, .blocker = true, .arrow = quests()},
      {.stage = 193},
  };
  return table;
}

// Finds the first row not below the stage and accepts it only on an exact match. Stage 45 finds
// the row for 50 and gives null; a number above 193 finds the end and gives null too. The pointer
// stays good, as the table is static and constant.
const Entry* entryOf(int stage) {
  const auto& table = entries();
  const auto it = std::lower_bound(table.begin(), table.end(), stage,
                                   [](const Entry& e, int s) { return e.stage < s; });
  return it != table.end() && it->stage == stage ? &*it : nullptr;
}

bool small() { return GAME::_isSmallSize(); }

void setScroll(Scroll scroll) {
  // On gives true and Off gives false; Keep does not touch the camera at all.
  if (scroll != Scroll::Keep) MAP::camera().canScroll = scroll == Scroll::On;
}

// The first building of the type in the yard's list, or none.
BFOUNDATION* firstOfType(int type) {
  // With several buildings of one type, the order of the yard's list decides, not age or distance.
  // The pointer is borrowed from that list.
  for (const auto& [key, b] : BASE::_buildingsAll())
    if (b && b->_type == type) return b;
  return nullptr;
}

// Centres the yard on a building the stage asks the player to select. A pan still under way
// from an earlier stage (the monsters' walk to the housing) would go on carrying the yard,
// and the building with it, away from the middle: it ends here.
void focusOn(const BFOUNDATION& b) {
  // The two tweens are ended by property name, and the flag is cleared with them so that the
  // camera no longer counts as panning. Without a pan under way this is skipped and the yard is
  // just centred.
  if (const auto& ground = MAP::_GROUND(); ground && MAP::camera().autoScroll) {
    GLOBAL::tweener().killTweensOf(ground.get(), "x");
    GLOBAL::tweener().killTweensOf(ground.get(), "y");
    MAP::camera().autoScroll = false;
  }
  // Comes after the tweens are ended, or their next step would move the yard off this spot again.
  MAP::Focus(b.x, b.y);
}

// Tops the player up to the first level's price of a type (never beyond storage).
void fundsFor(int type) {
  const catalogue::BuildingProps* props = GLOBAL::buildingRecord(type);
  // A type without a record or prices is left alone: nothing is funded and no prices are redrawn.
  if (!props || !props->costs || props->costs->empty()) return;
  const catalogue::CostLevel& price = props->costs->front();
  // The array counts from 0 and the resources from 1, hence need[r - 1] beside get(r) below.
  const int need[] = {price.r1, price.r2, price.r3, price.r4};
  for (int r = 1; r <= 4; ++r) {
    // A price of 1000 with 400 in hand gives 600. With 1500 in hand the difference is -500, which
    // is raised to 0, so a richer player loses nothing.
    const double missing = std::max<double>(need[r - 1] - static_cast<double>(BASE::_resources().get(r)), 0);
    if (missing > 0) BASE::Fund(r, missing, false, nullptr, false, false);
  }
  // The options page of the type may already be up with its prices in red.
  if (const auto& menu = BUILDINGS::_mc(); menu && menu->info()) menu->info()->RefreshCosts();
  // Checked apart from the menu, because the options page can be reached through its own pointer
  // and either may be absent.
  if (const auto& options = BUILDINGOPTIONS::_do()) options->RefreshCosts();
}

// Returns the target and writes the offset that suits it, since the button and the mission list
// need different ones. The result is null when the bottom bar is missing, and onTarget then still
// has the fixed point.
std::shared_ptr<DisplayObject> questTarget(Point& offset) {
  const value::Json& flags = GLOBAL::_flags();
  // The flag must exist and be truthy; a missing flag, or flags that are not an object, lead to
  // the mission list.
  if (flags.is_object() && flags.contains("appportal") && value::truthy(flags["appportal"])) {
    offset = {15, 15};
    const auto& bottom = UI_BOTTOM::_mc();
    return bottom ? bottom->bQuests : nullptr;
  }
  offset = {35, -150};
  return UI_BOTTOM::_missions();
}

// What Add needs for an arrow. Both parts empty means no arrow, a point alone a free-standing one,
// and a list says what to follow and how to turn.
struct Aim {
  std::optional<Point> point;
  std::optional<ArrowList> list;
};

// Joins a target to its fallback. A given point is kept even when the target exists; otherwise the
// target's position is read now, so whatever moves the target has to happen before this call. With
// neither, the point stays empty.
Aim onTarget(const std::shared_ptr<DisplayObject>& target, Point offset, int rotation, std::optional<Point> point) {
  ArrowList list{.kind = Kind::Target, .target = target, .offset = offset, .rotation = rotation};
  if (!point && target) point = TUTORIALARROWMC::stagePositionOf(*target);
  return {point, list};
}

// A building's hit shape: the arrow goes where the building is drawn and stays on it as the
// yard moves.
Aim onYard(const std::shared_ptr<DisplayObject>& hit, Point offset, int rotation) {
  // No fallback point is passed, so the position is taken from the hit shape itself.
  Aim aim = onTarget(hit, offset, rotation, std::nullopt);
  // onTarget fills the list in each case, so it can be used here without a test.
  aim.list->onYard = true;
  return aim;
}

// The arrow of an entry as Add takes it.
Aim aimOf(const ArrowRule& rule) {
  // The small layout counts only where the rule has an offset for it; other rules use the same
  // offset on both.
  const Point offset = small() && rule.smallOffset ? *rule.smallOffset : rule.offset;
  switch (rule.at) {
    case At::None:
      return {};
    case At::BuildButton: {
      const auto& bottom = UI_BOTTOM::_mc();
      // The build button's fixed point is used whether or not the bottom bar exists, so the arrow
      // has a place from the start.
      return onTarget(bottom ? bottom->bBuild : nullptr, {15, 15}, -30, TUTORIAL::POINT_BUILDINGS);
    }
    case At::Quests: {
      Point questOffset;
      const auto target = questTarget(questOffset);
      return onTarget(target, questOffset, -30, TUTORIAL::POINT_QUEST);
    }
    case At::Tab: {
      const auto& menuWindow = BUILDINGS::_mc();
      // Both tests are needed: the menu object and its shown state are separate, and the tab
      // button is used as a target only when both hold.
      if (rule.tab == 3 && !(BUILDINGS::shown() && menuWindow)) {
        // The defensive tab before the menu is open: its place on the screen.
        return {rule.point, ArrowList{.kind = Kind::Percent, .rotation = rule.rotation}};
      }
      // Reached for the other tabs even when the menu is closed; the target is then null and the
      // rule's point applies.
      return onTarget(menuWindow ? menuWindow->tabButton(rule.tab) : nullptr, offset, rule.rotation, rule.point);
    }
    case At::Menu:
      return onTarget(BUILDINGS::_mc(), offset, rule.rotation, rule.point);
    case At::Store:
      return onTarget(STORE::_mc(), offset, rule.rotation, rule.point);
    case At::StoreOffer: {
      const auto& items = STORE::_items();
      // The cast gives null both when there is no child of that name and when the child is not a
      // store card, so each case ends in the fallback below.
      const auto card = STORE::_mc() && items ? std::dynamic_pointer_cast<STOREITEM>(items->getChildByName(rule.offer)) : nullptr;
      const auto buy = card ? card->bBuy() : nullptr;
      if (!buy) return onTarget(STORE::_mc(), offset, rule.rotation, rule.point);
      // Aims at the middle of the button, whatever its size: one of 80 by 30 gives (40, 15). The
      // rule's offset belongs to the window and would miss here.
      return onTarget(buy, {buy->width() / 2, buy->height() / 2}, rule.rotation, rule.point);
    }
    case At::Details: {
      // Moves down with the small layout's offset: a value of 100 there would put the point at y
      // 500 instead of 430.
      const Point at{595, 430 + 0.7 * TUTORIAL::state().isSmallSizeOffset};
      return onTarget(BUILDINGOPTIONS::_do(), {500, 230}, rule.rotation, at);
    }
    case At::HitArea: {
      BFOUNDATION* b = firstOfType(rule.type);
      // Without the building, or before it has a hit shape, there is nothing to centre on, so the
      // stage gets no arrow.
      if (!b || !b->_mcHit) return {};
      // Has to come before onYard, which reads where the hit shape stands on the stage; the other
      // way round, the point would be from before the yard moved.
      focusOn(*b);
      return onYard(b->_mcHit, offset, rule.rotation);
    }
    case At::BubbleButton: {
      const auto& bob = TUTORIAL::_mcBob();
      const auto button = bob ? bob->mcButton() : nullptr;
      // The inset is taken off the button's size, so a button of 100 by 30 gives (92, 24), just
      // inside its lower right corner.
      const Point corner = button ? Point{button->width() - kBubbleButtonInset.x, button->height() - kBubbleButtonInset.y}
                                  : Point{};
      return onTarget(button, corner, rule.rotation, rule.point ? rule.point : Point{});
    }
    case At::FreePoint:
      // No list goes with the point, so Add gets neither a target nor a rotation.
      return {rule.point, std::nullopt};
    case At::Hatchery:
      return onTarget(HATCHERY::_mc(), offset, rule.rotation, rule.point);
    case At::ProtectTimer: {
      const auto& top = UI2::_top();
      // If the top bar or its timer is absent, the arrow stands at the rule's fixed point.
      return onTarget(top ? top->findChild<DisplayObject>("mcProtected") : nullptr, offset, rule.rotation, rule.point);
    }
  }
  return {};
}

// The fifteen monsters of the housing lesson, walking in from the yard's edge.
void monsterGift() {
  // Clears the player's selection before the camera leaves for the edge of the yard.
  BASE::BuildingDeselect();
  BFOUNDATION* housing = GLOBAL::_bHousing();
  // With no housing there is nowhere to send them, so no monsters are given; stage 57 still goes
  // on to show its bubble.
  if (!housing) return;
  // The starting point is named in grid units and converted, because the monsters and the camera
  // below work in the yard's drawn coordinates.
  const Point p = GRID::ToISO(-600, 0, 0);
  Random& sim = simulationRandom();
  for (int i = 0; i < 15; ++i) {
    // Two draws for each monster, first for x and then for y, thirty in all from the simulation's
    // generator. Changing their number or order shifts what later users of that generator draw.
    const double r = sim.nextDouble(), s = sim.nextDouble();
    // Scatters them up to 200 to either side of p and 100 above or below. With r = 0.25 and s =
    // 0.75 a monster starts at p.x - 100, p.y + 50.
    HOUSING::HousingStore("C1", {p.x - 200 + 400 * r, p.y - 100 + 200 * s});
  }
  // Puts the view at the starting point first, so that the pan below begins with the monsters and
  // follows them in.
  MAP::Focus(p.x, p.y);
  const double distance = std::hypot(housing->x - p.x, housing->y - p.y);
  // The third value grows with the way to go, in whole steps: a distance of 1250 gives 10.4, cut
  // to 10, and one under 120 gives 0.
  MAP::FocusTo(housing->x, housing->y, std::trunc(distance / 120), 0, 0, false);
}

// Stage 1: the welcome with its full-screen choice.
void welcome() {
  MAP::camera().canScroll = false;
  // Gives the welcome a building to look at; without one of type 1 the view stays where it is.
  if (BFOUNDATION* snapper = firstOfType(1)) MAP::Focus(snapper->x, snapper->y);
  const auto& top = UI2::_top();
  const auto fullscreen = top ? top->findChild<DisplayObject>("mcFullscreen") : nullptr;
  const Rect& screen = GLOBAL::_SCREEN();
  // The name is put into text that is read as HTML, so a character such as "<" in it has to be
  // escaped or it would be taken for markup.
  const std::string name = escapeHtml(LOGIN::_playerName());
  TUTORIAL::Add(1, TUTORIAL::BOBBOTTOMLEFTLOW(), KEYS::Get("tut_1b", {{"v1", name}}),
                Point{screen.right() - 100, TUTORIAL::POINT_FULLSCREEN.y},
                ArrowList{.kind = fullscreen ? Kind::Target : Kind::Empty, .target = fullscreen, .offset = Point{0, 12}},
                true, true);
  // Fetched after Add, which is what sets up the bubble that the two buttons are added to.
  const auto& bob = TUTORIAL::_mcBob();
  // Serves both the second button and the extra full-screen one, so either click has the same
  // result.
  const auto choose = [](Event& click) {
    // Looks the bubble up again at the time of the click instead of holding on to the one from
    // setup, which may be gone by then.
    if (const auto& b = TUTORIAL::_mcBob()) b->removeFullScreenButton();
    // A player who is already in full screen is not switched again, but the tutorial still
    // advances.
    if (!GLOBAL::isFullScreen()) GLOBAL::goFullScreen();
    // Passes the click on so that Advance knows it came from a button and not from a polled rule.
    TUTORIAL::Advance(&click);
  };
  bob->showTwoButtons("btn_nothanks", "btn_fullscreen", choose);
  bob->addFullScreenButton(choose);
}

// Stage 36: the map passes over each tower and trap, and the arrow points at the last one.
void towerToSpeedUp(const Entry& e) {
  MAP::camera().canScroll = false;
  BFOUNDATION* last = nullptr;
  // Each call centres the view anew, so the last tower in the list is the one left in view, and it
  // is also the one kept for the arrow.
  for (const auto& [key, b] : BASE::_buildingsTowers())
    if (b) {
      focusOn(*b);
      last = b;
    }
  Aim aim;
  // Measured after the loop, when the view has settled on that tower. With no tower, or none with
  // a hit shape, the aim stays empty and the bubble appears alone.
  if (last && last->_mcHit) aim = onYard(last->_mcHit, {30, 0}, -150);
  TUTORIAL::Add(2, TUTORIAL::BOBBOTTOMLEFTLOW(), KEYS::Get(e.bubble), aim.point, aim.list, false, false,
                TUTORIAL::condition(e.first), TUTORIAL::condition(e.second));
}

// Stage 111: in the attack, the attack bar's first monster button; elsewhere a free point.
void loadTheFlinger(const Entry& e) {
  const auto& modes = GLOBAL::e_BASE_MODE();
  Aim aim;
  // Only in these two modes is there an attack bar to point at.
  if (GLOBAL::mode() == modes.ATTACK || GLOBAL::mode() == modes.WMATTACK) {
    const auto& top = UI2::_top();
    if (!top || top->_creatureButtons.empty() || !top->_creatureButtons.front()) return;
    // No fallback point is needed, because the button was checked above and its own position is
    // used.
    aim = onTarget(top->_creatureButtons.front(), {100, 40}, 160, std::nullopt);
  } else {
    // Outside an attack the arrow gets a place on the screen and no target.
    aim = {Point{102, 152}, std::nullopt};
  }
  TUTORIAL::Add(2, TUTORIAL::BOBBOTTOMLEFTLOW(), KEYS::Get(e.bubble), aim.point, aim.list, false, false,
                TUTORIAL::condition(e.first), TUTORIAL::condition(e.second));
}

// Stage 151: the hatchery window's first monster slot.
Aim firstSlot() {
  // Tries three sources in turn: a fixed point when the window is not up, the first slot when
  // there is one, and otherwise the place where the first slot would be, worked out from the
  // canvas.
  const auto& window = HATCHERY::_mc();
  if (!window) return {Point{130, 217}, std::nullopt};
  if (!window->monsterSlots().empty())
    return onTarget(window->monsterSlots().front(), {55, 40}, 160, Point{130, 217});
  // A window at (200, 100) with its canvas at (30, 60) gives (230, 160), and adding the slot's own
  // (55, 40) gives (285, 200).
  Point at = TUTORIALARROWMC::stagePositionOf(*window);
  if (const auto canvas = window->getChild<DisplayObject>("monsterCanvas")) at = {at.x + canvas->x(), at.y + canvas->y()};
  // The list has no target and is there to carry the rotation.
  return {Point{at.x + 55, at.y + 40}, ArrowList{.kind = Kind::Empty, .rotation = 160}};
}

bool anyLeftToFling() {
  // Counts over all kinds, so a kind left at 0 does not matter while another remains. If the
  // record is not an object the sum stays 0 and the answer is no.
  std::int64_t left = 0;
  const value::Json& available = ATTACK::_curCreaturesAvailable();
  if (available.is_object())
    for (const auto& [id, count] : available.items()) left += value::toInt64(value::toNumber(count));
  return left > 0;
}

// The common last step of a stage: it hands the bubble, the arrow and both rules to Add, or sets
// just the rules when there is no bubble.
void addEntry(const Entry& e, const Aim& aim) {
  if (!e.bubble) {
    // A stage without a bubble still polls its conditions.
    TUTORIAL::state().advanceCondition = TUTORIAL::condition(e.first ? e.first : "");
    // An absent name becomes the empty string, which the lookup answers with null. The assignment
    // therefore also clears the rule of the stage before, which would otherwise go on being
    // polled.
    TUTORIAL::state().rewindCondition = TUTORIAL::condition(e.second ? e.second : "");
    return;
  }
  // Null rules are allowed: stages such as 44 or 180 have none and wait for the bubble's button.
  TUTORIAL::Add(2, e.high ? TUTORIAL::BOBBOTTOMLEFTHIGH() : TUTORIAL::BOBBOTTOMLEFTLOW(), KEYS::Get(e.bubble),
                aim.point, aim.list, e.button, e.blocker, e.first ? TUTORIAL::condition(e.first) : nullptr,
                e.second ? TUTORIAL::condition(e.second) : nullptr);
}

}  // namespace

// Decides whether the current stage is shown or passed, then prepares the values its rules will
// poll. The order matters: the pass test comes before the resets and the funds, so a stage that is
// skipped leaves the counters and the player's resources alone.
void TUTORIAL::Show() {
  if (BASE::isAshdeepMainYardOrOutpost()) return;
  // A reference, so the assignment below changes the tutorial's stage itself.
  int& stage = _stage();
  if (stage >= _endstage) {
    // Pulls a stage beyond the end back to the end, and shows nothing.
    stage = _endstage;
    return;
  }
  const Entry* e = entryOf(stage);
  // Carries the player over gaps in the numbering, such as 45 to 49 between the first raid and the
  // housing lesson.
  if (!e) return Advance();
  // Before the pass test for stages that must undo a scroll lock even when they are skipped.
  if (e->scrollFirst) setScroll(e->scroll);
  if (e->passesWhen && QUESTS::counter(e->passesWhen) > 0) return Advance();
  // Other stages touch the camera only once it is certain that they will be shown.
  if (!e->scrollFirst) setScroll(e->scroll);
  // A count left from the last building placed would meet ConditionPlacedBuilding on the first
  // poll, before the player has put the new one down.
  if (e->resetPlaced) QUEUE::_placed() = 0;
  if (e->resetPick) BUILDINGS::_buildingID() = 0;
  // The timed rules compare with an exact count, so they need to start from 0 here.
  if (e->resetTimer) _timer() = 0;
  // Before the bubble asks for the building, so that its price can be paid when the player gets to
  // it.
  if (e->funds) fundsFor(e->funds);
  showEntry();
}

// Expects a stage that has an entry, which Show has checked. In the switch, a case that breaks
// goes on to the common bubble at the end; one that returns has shown its own bubble, moved to
// another stage, or needs none.
void TUTORIAL::showEntry() {
  // Refers to the static table, so it stays usable after a case below changes the stage.
  const Entry& e = *entryOf(_stage());
  MapRoom3Tutorial& map3 = MapRoom3Tutorial::instance();
  switch (e.stage) {
    case 1:
      return welcome();
    case 31:
      SPRITES::SetupSprite("C2");
      break;
    case 36:
      return towerToSpeedUp(e);
    case 40:
      // The raid has to be started before the bubble's rule is polled, since ConditionAttackOver
      // holds whenever no attack is in progress.
      CUSTOMATTACKS::TutorialAttack();
      break;
    case 41:
      // Starts repairs on damaged buildings that are not being repaired yet, then moves straight
      // on without a bubble.
      for (const auto& [key, b] : BASE::_buildingsAll())
        if (b && b->health() < b->maxHealth() && b->_repairing == 0) b->Repair();
      return Advance();
    case 42: {
      value::Json& done = QUESTS::_completed();
      // Set only when absent: a quest already at 2 must keep that value, as this is what
      // ConditionQuestCollectD1 waits for.
      if (done.is_object() && !done.contains("D1")) done["D1"] = 1;
      break;
    }
    case 50:
      // Asks for the picture of building type 15, which the player is told to pick in the menu at
      // stage 52.
      ImageCache::GetImageWithCallBack("buildingbuttons/15.jpg");
      break;
    case 54:
      // C1 is the monster that monsterGift sends in at stage 57, so its sprite is requested three
      // stages ahead.
      SPRITES::SetupSprite("C1");
      break;
    case 55:
      if (BFOUNDATION* housing = firstOfType(15)) MAP::Focus(housing->x, housing->y + 100);
      break;
    case 56: {
      BFOUNDATION* selected = GLOBAL::_selectedBuilding();
      // The speed-up is meant for the housing, so without it selected the player goes back to
      // select it. Returning here keeps this stage's bubble from being added after the step back.
      if (!selected || !HOUSING::isHousingBuilding(selected->_type)) return stepBack();
      break;
    }
    case 57:
      monsterGift();
      break;
    case 60:
    case 61:
    case 62:
    case 160:
      // 60 to 62 continue at 65, the flinger, and 160 continues at 170, the goo factory, so stages
      // 161 to 164 are passed over on this path.
      _stage() = e.stage == 160 ? 169 : 64;
      return Advance();
    case 101:
      // Either way the stage returns without a bubble. On the third map its own tutorial takes
      // over; elsewhere the stage is set past that part directly, without Advance.
      if (MapRoomManager::instance().isInMapRoom3()) {
        map3.start();
      } else {
        BASE::BuildingDeselect();
        _stage() = k_STAGE_MAP3_SKIPPED;
      }
      return;
    case 110:
      map3.advance();
      // Sets the view at -200 before the pan to 200, so that the sweep crosses the same stretch
      // wherever the player was looking.
      MAP::Focus(-200, 0);
      MAP::FocusTo(200, 0, 5, 0, 0, false);
      break;
    case 111:
      return loadTheFlinger(e);
    case 113: {
      map3.clear();
      // Chooses both the text and the wait: monsters still in hand give the longer message 280
      // polls, none left gives the short one 120. Show has just reset the timer these rules count
      // in.
      const bool more = anyLeftToFling();
      Add(2, BOBBOTTOMLEFTLOW(), KEYS::Get(more ? "tut_113_more" : "tut_113"), std::nullopt, std::nullopt, false,
          false, condition(more ? "ConditionTimer10" : "ConditionTimer5"));
      return;
    }
    case 130:
      map3.finish();
      QUESTS::Check("destroy_tribe1", 1);
      break;
    case 131:
    case 132:
      // Made again here, as at stage 130, before the rules that wait for the WM1 quest to be
      // collected.
      QUESTS::Check("destroy_tribe1", 1);
      break;
    case 151:
      // The row has no arrow of its own, because the slot can be found only through the open
      // window.
      return addEntry(e, firstSlot());
    case 190:
      BASE::_isProtected() = GLOBAL::Timestamp() + kProtectionSeconds;
      // Brings the top bar up to date with the new protection time before aimOf below looks for
      // its timer.
      UI2::Update();
      break;
    case 193:
      UI_WORKERS::Show();
      // Saved while the stage is still 193; the advance comes after it.
      BASE::Save();
      return Advance();
    default:
      break;
  }
  // The arrow is worked out last, when the effects above have moved the view and updated the
  // controls it may point at.
  addEntry(e, aimOf(e.arrow));
}

}  // namespace qf
