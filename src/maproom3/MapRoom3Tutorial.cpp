/*
 * A step number drives the lesson: update() turns tutorialStep into one show method, which hands
 * TUTORIAL::Add a bubble, a spot to point at and, where the step waits for the player, a condition
 * to poll. A met condition calls advance(), a closed map or panel leads to rewind(), and both
 * clear the stage and run update() again. Steps that point at a cell draw inside the window's
 * scrolling canvas, the others on the messages layer, so the container must be right before Add
 * runs. finish() ends the run and hands control back to the game tutorial.
 */
#include "maproom3/MapRoom3Tutorial.hpp"

#include "maproom3/MapRoom3.hpp"
#include "maproom3/MapRoom3Cell.hpp"
#include "maproom3/MapRoom3CellGraphic.hpp"
#include "maproom3/MapRoom3CellMouseover.hpp"
#include "maproom3/MapRoom3Window.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/fx/tween.hpp"
#include "progression/TUTORIALARROWMC.hpp"
#include "progression/TUTORIALPOPUPMC.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "ui/Button.hpp"
#include "ui/UI_BOTTOM.hpp"
#include "ui/UI_VISITOR.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

constexpr int kArrowAngleMap = -30, kArrowAngleScout = 100;
constexpr Point kScoutBubble{100, 160};
constexpr double kStepTwoBubbleLeft = 160;  // the bubble's left of the screen's middle
constexpr double kBubbleMargin = 10;  // between a bubble on the map and the screen's right edge
constexpr Point kTakenBubbleOffset{-100, 200};
// The yard camera's sweep over the scouted yard.
constexpr double kSweepFrom = -200, kSweepTo = 200, kSweepSeconds = 5;

MapRoomManager& maps() { return MapRoomManager::instance(); }
bool mapOpen() { return maps().isOpen; }

// Null while the map is closed, so callers test one pointer for both "map open" and "window
// there".
MapRoom3Window* openWindow() { return mapOpen() ? MapRoom3::mapRoom3Window() : nullptr; }

// Where the window puts a cell's graphic on the scrolling canvas: columns 104 apart, odd rows
// half a cell to the right, rows 50 apart.
Point graphicCorner(const MapRoom3Cell& cell) {
  const int column = cell.cellX(), row = cell.cellY();
  // Cell (3, 5) lands at x = 3 * 104 + 52 = 364 and y = 5 * 50 = 250. This must agree with
  // cornerOf() in the window's code, or bubbles drift off their cells.
  return {static_cast<double>(column * MapRoom3CellGraphic::HEX_WIDTH +
                              (row % 2 != 0 ? MapRoom3CellGraphic::HEX_WIDTH / 2 : 0)),
          static_cast<double>(row * MapRoom3CellGraphic::HEX_HEIGHT_OVERLAP)};
}

std::vector<MapRoom3Cell*> cellsBesideHome() {
  const Point home = GLOBAL::_mapHome();
  return maps().GetHexCellsInRange(static_cast<int>(home.x), static_cast<int>(home.y), 1);
}

bool isFortification(const MapRoom3Cell& cell) { return cell.cellType() == EnumYardType::FORTIFICATION; }

TUTORIAL::ArrowList on(const std::shared_ptr<DisplayObject>& mc, int angle) {
  return {.kind = TUTORIAL::ArrowList::Kind::Target, .target = mc, .offset = Point{15, 15}, .rotation = angle};
}

// Null while the bottom bar does not exist.
std::shared_ptr<DisplayObject> mapButton() {
  const auto& bottom = UI_BOTTOM::_mc();
  return bottom ? bottom->bMap : nullptr;
}

std::shared_ptr<DisplayObject> visitorAttackButton() {
  const auto& panel = UI_VISITOR::mc();
  return panel ? panel->child<DisplayObject>("bAttack") : nullptr;
}

// The map's card is up with its scout button in its row.
bool panelShown(const MapRoom3Window* window) {
  const auto* panel = window ? window->mouseoverInfo().get() : nullptr;
  return panel && panel->visible();
}

// A hover brings up the same panel without its buttons, so a visible panel is not enough: the
// button must also be visible and sit in the panel's button row.
bool scoutButtonOffered(const MapRoom3Window* window) {
  if (!panelShown(window)) return false;
  const auto& panel = window->mouseoverInfo();
  const auto& button = panel->scoutAttackButton();
  return button && panel->buttonsShown() && button->visible() && button->parent() == panel->buttonDisplay().get();
}

}  // namespace

void MapRoom3Tutorial::start() {
  if (!maps().isInMapRoom3() || tutorialStep >= k_STEP_FINISHED) return;
  isStarted = true;
  update();
}

void MapRoom3Tutorial::update() {
  switch (tutorialStep) {
    case k_STEP_OPENMAP:
      return showOpenMap();
    case k_STEP_CLICKWM:
      return showClickFortification();
    case k_STEP_SCOUTWM:
      return showScout();
    case k_STEP_ATTACKWM:
      return showAttack();
    case k_STEP_HOLD:
      // Without a target isClickableCell() accepts every cell. No condition is polled here, so the
      // step lasts until something calls advance().
      target = nullptr;
      return;
    case k_STEP_COUNQURED:
      return showTaken(true);
    case k_STEP_FORTIFICATION_ARM:
      return showTaken(false);
    default:
      return;
  }
}

void MapRoom3Tutorial::advance() {
  ++tutorialStep;
  TUTORIAL::clearStage();
  update();
}

// Step 0 stays at 0. From the scout step (2) this returns to picking the fortification (1), from
// the first taken step (5) to the hold (4).
void MapRoom3Tutorial::rewind() {
  if (tutorialStep > 0) --tutorialStep;
  TUTORIAL::clearStage();
  update();
}

void MapRoom3Tutorial::finish() {
  // The game tutorial's finishing stage finishes this tutorial again; one pass is enough.
  if (m_finishing) return;
  // Set before Advance(), because that call comes back into finish() while it is still running.
  m_finishing = true;
  clear();
  TUTORIAL::_stage() = TUTORIAL::k_STAGE_MAP3_FINISHING;
  TUTORIAL::Advance();
  m_finishing = false;
}

void MapRoom3Tutorial::clear() {
  isStarted = false;
  tutorialStep = k_STEP_FINISHED;
  tutorialId = k_ID_FINISHED;
  target = nullptr;
  // A step may have left the container on the map's canvas; later bubbles of the game tutorial
  // belong on the messages layer.
  TUTORIAL::_container(GLOBAL::_layerMessages());
}

MapRoom3Cell* MapRoom3Tutorial::fortificationPick() {
  MapRoom3Cell* pick = nullptr;
  // The owner is not looked at, since after the attack the fortification may belong to the player.
  for (MapRoom3Cell* cell : cellsBesideHome())
    if (cell && isFortification(*cell) && (!pick || cell->baseLevel() < pick->baseLevel())) pick = cell;
  return pick;
}

void MapRoom3Tutorial::fadeInArrow(double delay) {
  const auto& arrow = TUTORIAL::_mcArrow();
  if (!arrow) return;
  // Made invisible at once, as the tween starts only after the delay and the arrow would show at
  // full strength until then.
  arrow->setAlpha(0);
  fx::TweenOptions options;
  options.delay = delay;
  GLOBAL::tweener().to(arrow, ARROW_FADE_SECONDS,
                       {fx::prop(arrow, "alpha", &DisplayObject::alpha, &DisplayObject::setAlpha, 1.0)}, options);
}

void MapRoom3Tutorial::showOpenMap() {
  BASE::BuildingDeselect();
  TUTORIAL::Add(0, TUTORIAL::BOBBOTTOMLEFTLOW(), KEYS::Get("tut_NWM_Step33"), TUTORIAL::POINT_MAP,
                on(mapButton(), kArrowAngleMap), false, false, [this] {
                  // The order of the tests matters: isMapRoom3Cell() has to hold before the cast,
                  // and the step waits until the cell's data is loaded, not just until the map
                  // opens.
                  IMapRoomCell* cell = GLOBAL::_currentCell();
                  if (mapOpen() && cell && cell->isMapRoom3Cell() && static_cast<MapRoom3Cell*>(cell)->isDataLoaded())
                    advance();
                });
}

void MapRoom3Tutorial::showClickFortification() {
  MapRoom3Window* window = openWindow();
  // Nothing is shown and the step stays as it is; a later update() tries again.
  if (!window || !maps().isInMapRoom3()) return;
  // Inside the canvas the bubble and arrow take canvas coordinates and scroll along with the cell.
  TUTORIAL::_container(window->scrollingCanvas());
  target = nullptr;
  MapRoom3Cell* pick = nullptr;
  for (MapRoom3Cell* cell : cellsBesideHome()) {
    if (!cell || !isFortification(*cell) || (pick && cell->baseLevel() >= pick->baseLevel())) continue;
    if (cell->isOwnedByPlayer()) {
      // The fortification is already taken: only the way home is left.
      TUTORIAL::_container(GLOBAL::_layerMessages());
      // The map button stands on the screen, not on the map, so this bubble goes back to the
      // messages layer. The target is still null here, which leaves the cells free to click.
      TUTORIAL::Add(0, TUTORIAL::BOBBOTTOMLEFTLOW(), KEYS::Get("btn_returnhome"), TUTORIAL::POINT_MAP,
                    on(mapButton(), kArrowAngleMap), false, false, [this] {
                      if (!mapOpen() && GLOBAL::mode() == GLOBAL::e_BASE_MODE().BUILD) finish();
                    });
      return;
    }
    pick = cell;
  }
  target = pick;
  if (!target) return;
  const Point corner = graphicCorner(*target);
  TUTORIAL::Add(0, {corner.x + GLOBAL::StageWidth() / 2 - kStepTwoBubbleLeft, corner.y}, KEYS::Get("tut_NWM_Step_2"),
                Point{corner.x + MapRoom3CellGraphic::HEX_WIDTH / 2.0, corner.y + MapRoom3CellGraphic::HEX_HEIGHT / 2.0},
                std::nullopt, false, false, [this] {
                  // The window is asked for anew at each poll, because the map can be closed while
                  // the condition waits. Selecting another cell does not count.
                  MapRoom3Window* open = openWindow();
                  if (scoutButtonOffered(open) && open->mouseoverInfo()->selectedCell() == target) advance();
                });
  // The map glides the fortification to the screen's middle: the bubble right of it keeps its
  // right edge on the screen then, however wide its text has made it.
  if (const auto bubble = TUTORIAL::shownBubble()) {
    // With a stage 760 wide and a corner at 364, the limit is 364 + 52 + 380 - 10 = 786. A bubble
    // at 584 that is 250 wide ends at 834, so it moves to 786 - 250 = 536.
    const double right = corner.x + MapRoom3CellGraphic::HEX_WIDTH / 2.0 + GLOBAL::StageWidth() / 2.0 - kBubbleMargin;
    const double width = bubble->mcBubble()->artWidth();
    if (bubble->posX + width > right) {
      bubble->SetPos(static_cast<int>(right - width), bubble->posY);
      bubble->Resize();
    }
  }
  fadeInArrow(ARROW_FADE_DELAY);
  // The glide also drops the window's hover and selection, so the player has to click the
  // fortification even if it was selected before.
  window->NavigateToCell(target);
}

void MapRoom3Tutorial::showScout() {
  MapRoom3Window* window = openWindow();
  if (!window) return;
  // Without the panel there is no scout button to point at, so the tutorial goes back to picking
  // the cell.
  if (!panelShown(window)) return rewind();
  const auto& panel = window->mouseoverInfo();
  // The panel is a child of the window and not of the canvas, so the bubble must leave the canvas
  // too.
  TUTORIAL::_container(GLOBAL::_layerMessages());
  TUTORIAL::Add(0, kScoutBubble, KEYS::Get("tut_NWM_Step_3"), Point{panel->x(), panel->y() + 100},
                on(panel->scoutAttackButton(), kArrowAngleScout), false, false,
                [this] {
                  if (GLOBAL::mode() != GLOBAL::e_BASE_MODE().WMVIEW) return;
                  // showAttack() picks no container itself and draws in the one left here.
                  TUTORIAL::_container(GLOBAL::_layerMessages());
                  advance();
                },
                [this] {
                  // Rolling onto another cell or scrolling with the arrow keys closes the panel,
                  // and the pick has to be made again.
                  if (!panelShown(MapRoom3::mapRoom3Window())) rewind();
                });
  fadeInArrow(ARROW_FADE_DELAY);
}

void MapRoom3Tutorial::showAttack() {
  MAP::Focus(kSweepFrom, 0);
  MAP::FocusTo(kSweepTo, 0, kSweepSeconds, 0, 0, false);
  TUTORIAL::Add(0, TUTORIAL::BOBBOTTOMLEFTLOW(), KEYS::Get("tut_NWM_Step_4"), TUTORIAL::POINT_MAP,
                on(visitorAttackButton(), kArrowAngleMap), false, false, [this] {
                  if (GLOBAL::mode() != GLOBAL::e_BASE_MODE().WMATTACK) return;
                  // advance() comes first because it clears the stage; after Advance() it would
                  // wipe what the game tutorial has just begun. It leaves this tutorial in the
                  // hold step.
                  advance();
                  TUTORIAL::_stage() = TUTORIAL::k_STAGE_MAP3_ATTACK_BEGUN;
                  TUTORIAL::Advance();
                });
}

void MapRoom3Tutorial::showTaken(bool closedMapRewinds) {
  MapRoom3Window* window = openWindow();
  // Tested before the window, since a closed map gives no window either and would end in the plain
  // return below. In the last step the closed map just shows nothing.
  if (closedMapRewinds && !mapOpen()) return rewind();
  if (!window) return;
  TUTORIAL::_container(window->scrollingCanvas());
  target = fortificationPick();
  if (!target) return;
  const Point corner = graphicCorner(*target);
  // No condition is passed, so polling does not move this step on.
  TUTORIAL::Add(0, {corner.x + kTakenBubbleOffset.x, corner.y + kTakenBubbleOffset.y}, KEYS::Get("tut_NWM_Step_8"),
                Point{corner.x + MapRoom3CellGraphic::HEX_WIDTH / 2.0, corner.y}, std::nullopt, true);
  fadeInArrow(ARROW_FADE_DELAY_TAKEN);
  window->NavigateToCell(target);
}

}  // namespace qf
