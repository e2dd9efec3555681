// The building panel in the running client against the devserver: a press and release on the
// town hall's hit shape, found by the stage's hit test, opens the panel at the click point on
// the yard's panel layer; the pointer leaving it closes it. The picture is kept in the build's
// test-shots.
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_fixture.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/BRESOURCE.hpp"
#include "platform/text/text_field.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "support/emergence_over.hpp"
#include "support/english.hpp"
#include "support/screen_player.hpp"
#include "support/text_contrast.hpp"
#include "support/whole_texts.hpp"
#include "platform/display/presenters.hpp"
#include "progression/TUTORIAL.hpp"
#include "rendering/MAP.hpp"
#include "rendering/RasterData.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI2.hpp"
#include "windows/BUILDINGINFO.hpp"
#include "windows/BUILDINGOPTIONSPOPUP.hpp"
#include "yard/BUILDINGOPTIONS.hpp"

namespace qf::test {
namespace {

class BuildingInfoYard : public GameFixture {
 protected:
  // The pointer over the middle of the building's hit shape, then a press and release there,
  // as a player clicks it; the point on the stage.
  Point clickOn(BFOUNDATION& b, bool bringIntoView = true) {
    if (bringIntoView) hoverYardPoint({b.x, b.y});
    const Rect hit = b._mcHit->getBounds(stage.get());
    EXPECT_GT(hit.width, 0);
    // The middle, else the point nearest it where nothing stands over the shape.
    Point at{std::round(hit.x + hit.width / 2), std::round(hit.y + hit.height / 2)};
    double best = -1;
    for (int i = 1; i < 10 && stage->hitTarget(at.x, at.y) != b._mcHit.get(); ++i)
      for (int j = 1; j < 10; ++j) {
        const Point p{std::round(hit.x + hit.width * i / 10), std::round(hit.y + hit.height * j / 10)};
        const double d = std::hypot(p.x - (hit.x + hit.width / 2), p.y - (hit.y + hit.height / 2));
        if (stage->hitTarget(p.x, p.y) == b._mcHit.get() && (best < 0 || d < best)) best = d, at = p;
      }
    stage->injectMouseMove(at.x, at.y);
    EXPECT_EQ(stage->hitTarget(at.x, at.y), b._mcHit.get()) << "the building's hit shape takes the press";
    stage->injectMouseDown(at.x, at.y);
    stage->injectMouseUp(at.x, at.y);
    return at;
  }
  // A developed yard of a player past the tutorial, opened in the running client with its HUD.
  void openDevelopedYard() {
    startDevelopedYard(serve());
    ASSERT_TRUE(runUntil(yardOpen, 30000));
    ASSERT_TRUE(playUntil([] { return UI2::_showBottom() || TUTORIAL::_stage() >= 200; }, 5));
  }
  // The frame as shown, kept in the build's test-shots.
  void shoot(const std::string& name) {
    HeadlessPresenter presenter(*stage, *clock);
    presenter.present(stage->render());
    std::filesystem::create_directories(QF_SHOTS_DIR);
    EXPECT_TRUE(presenter.writeLastFramePng(std::string(QF_SHOTS_DIR) + "/" + name));
  }
};

TEST_F(BuildingInfoYard, APressOnTheTownHallOpensThePanelAtTheClickPoint) {
  ASSERT_NO_FATAL_FAILURE(openDevelopedYard());
  BFOUNDATION* hall = GLOBAL::townHall();
  ASSERT_TRUE(hall && hall->_mcHit);

  const Point at = clickOn(*hall);
  ASSERT_TRUE(BUILDINGINFO::isOpen());
  EXPECT_EQ(BUILDINGINFO::_building(), hall);
  EXPECT_EQ(GLOBAL::_selectedBuilding(), hall);

  // On the yard's panel layer, its left edge 60 left of the click point and its first button
  // 15 above it.
  const auto panel = BUILDINGINFO::_mc();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->parent(), MAP::_BUILDINGINFO().get());
  const Point click = MAP::_GROUND()->globalToLocal(at);
  EXPECT_EQ(BUILDINGINFO::state()._clickPoint.x, click.x);
  EXPECT_EQ(panel->x(), std::trunc(click.x - 60));
  const auto& column = BUILDINGINFO::_buttonsMC();
  ASSERT_TRUE(column && column->numChildren() > 0);
  auto first = std::dynamic_pointer_cast<Button>(column->getChildAt(0));
  ASSERT_TRUE(first);
  EXPECT_NEAR(panel->y() + first->y() * panel->scaleY(), click.y - 15, 0.5);
  EXPECT_EQ(first->labelKey(), "btn_upgrade") << "an idle town hall's first button";

  // Drawn over the yard, once the yard's pictures have arrived.
  settle();
  for (int i = 0; i < 10; ++i) frame();
  ASSERT_TRUE(BUILDINGINFO::isOpen()) << "the pointer is still over the panel";
  shoot("building-info-townhall.png");

  // The pointer leaves the panel: it closes and the hall is no longer selected.
  stage->injectMouseMove(at.x + 400, at.y);
  frame();
  EXPECT_FALSE(BUILDINGINFO::isOpen());
  EXPECT_EQ(panel->parent(), nullptr);
  EXPECT_EQ(GLOBAL::_selectedBuilding(), nullptr);

  // A producing harvester's panel carries its status line beside the column.
  BRESOURCE* harvester = nullptr;
  for (BRESOURCE* h : InstanceManager::getInstancesByClass<BRESOURCE>())
    if (h && h->_mcHit && h->_producing && !h->isBuilding() && !h->isUpgrading() && h->health() >= h->maxHealth())
      harvester = h;
  ASSERT_TRUE(harvester);
  // The front page greets the player at home by now; the player closes it first.
  while (POPUPS::currentWindow()) POPUPS::Next();
  frame();
  clickOn(*harvester);
  ASSERT_TRUE(BUILDINGINFO::isOpen());
  EXPECT_EQ(BUILDINGINFO::_building(), harvester);
  const auto shown = BUILDINGINFO::_mc();
  const int side = shown->currentFrame();
  ASSERT_TRUE(side == 2 || side == 3);
  const auto status = shown->child<TextField>(side == 2 ? "tInfoRight" : "tInfoLeft");
  EXPECT_TRUE(status->visible());
  std::string lines = BUILDINGINFO::StatusText(*harvester);
  for (std::size_t at = lines.find("<br>"); at != std::string::npos; at = lines.find("<br>", at))
    lines.replace(at, 4, "\n");
  EXPECT_EQ(status->text(), lines);
  for (int i = 0; i < 5; ++i) frame();
  ASSERT_TRUE(BUILDINGINFO::isOpen());
  shoot("building-info-harvester.png");
}

// Where a building's top picture is drawn, in stage pixels; empty before it has arrived.
Rect drawnTop(const BFOUNDATION& b) {
  const RasterDataPtr& item = b._rasterData[BFOUNDATION::_RASTERDATA_TOP];
  if (!item || !item->visible()) return {};
  const auto* bitmap = std::get_if<BitmapDataPtr>(&item->data());
  if (!bitmap || !*bitmap) return {};
  const Point& off = b._offsets[BFOUNDATION::_RASTERDATA_TOP];
  const auto& tops = MAP::_BUILDINGTOPS();
  const Point a = tops->localToGlobal({b.x + off.x, b.y + off.y});
  const Point z = tops->localToGlobal({b.x + off.x + (*bitmap)->width(), b.y + off.y + (*bitmap)->height()});
  return {a.x, a.y, z.x - a.x, z.y - a.y};
}

// A press at the middle of a building's lower picture half reaches that building, or one drawn
// in front of it at that point: what the player sees there is what the click opens. At the
// yard's scale and zoomed out.
TEST_F(BuildingInfoYard, APressWhereABuildingIsDrawnReachesThatBuilding) {
  ASSERT_NO_FATAL_FAILURE(openDevelopedYard());
  writeShotOnceDrawn("yard_building_hits.png");
  while (POPUPS::currentWindow()) POPUPS::Next();
  frame();
  for (const bool zoomedOut : {false, true}) {
    if (zoomedOut) {
      GLOBAL::Zoom();
      frames(40);
    }
    int checked = 0;
    for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>()) {
      if (!b || !b->_mcHit || !b->_mcHit->parent() || !b->_mcHit->mouseEnabled()) continue;
      const Rect drawn = drawnTop(*b);
      if (drawn.width < 4 || drawn.height < 4) continue;
      const Point at{std::round(drawn.x + drawn.width / 2), std::round(drawn.y + drawn.height * 0.75)};
      if (at.x < 0 || at.y < 0 || at.x >= stage->stageWidth() || at.y >= stage->stageHeight()) continue;
      const DisplayObject* hit = stage->hitTarget(at.x, at.y);
      // The bars and windows stand over the yard; a point under them is not the yard's.
      bool onYard = false;
      for (const DisplayObject* o = hit; o && !onYard; o = o->parent()) onYard = o == GLOBAL::_layerMap().get();
      if (!onYard && hit != stage.get()) continue;
      BFOUNDATION* reached = nullptr;
      for (BFOUNDATION* o : InstanceManager::getInstancesByClass<BFOUNDATION>())
        if (o && o->_mcHit.get() == hit) reached = o;
      if (reached == b) {
        ++checked;
        continue;
      }
      // Another building may stand in front there; then the point is on its picture too.
      ASSERT_TRUE(reached) << "type " << b->_type << " at " << at.x << "," << at.y << (zoomedOut ? " zoomed out" : "")
                           << ": the press reaches no building";
      const Rect front = drawnTop(*reached);
      EXPECT_TRUE(at.x >= front.x && at.x < front.x + front.width && at.y >= front.y && at.y < front.y + front.height &&
                  reached->_rasterData[BFOUNDATION::_RASTERDATA_TOP]->depth() > b->_rasterData[BFOUNDATION::_RASTERDATA_TOP]->depth())
          << "type " << b->_type << " at " << at.x << "," << at.y << (zoomedOut ? " zoomed out" : "")
          << " reaches type " << reached->_type << ", which is not drawn in front there";
      ++checked;
    }
    EXPECT_GT(checked, 10) << (zoomedOut ? "zoomed out" : "at the yard's scale");
  }
}

// The first standing, idle building of the type with a hit shape, or none.
BFOUNDATION* idleOfType(int type) {
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>())
    if (b && b->_type == type && b->_mcHit && !b->isBuilding() && !b->isUpgrading() && b->health() >= b->maxHealth())
      return b;
  return nullptr;
}

// The hatchery's panel reads its buttons whole: "View hatchery" fits its 110-wide button
// instead of losing both ends ("iew hatcher"). The panel is kept in the build's test-shots.
TEST_F(BuildingInfoYard, TheHatcherysPanelShowsEveryButtonLabelWhole) {
  ASSERT_NO_FATAL_FAILURE(openDevelopedYard());
  settle();
  for (int i = 0; i < 10; ++i) frame();
  while (POPUPS::currentWindow()) POPUPS::Next();
  frame();
  GLOBAL::_bHatcheryCC() = nullptr;  // the panel offers the hatchery's own window
  BFOUNDATION* hatchery = idleOfType(13);
  ASSERT_TRUE(hatchery);
  clickOn(*hatchery);
  ASSERT_TRUE(BUILDINGINFO::isOpen());
  ScreenPlayer screen(stage, [this] { frame(); });
  const auto label = screen.findText("View hatchery");
  ASSERT_TRUE(label) << "the panel offers the hatchery's window";
  EXPECT_EQ(test::cutOf(*label), "");
  for (const std::string& cut : test::cutTexts(screen, BUILDINGINFO::_mc().get())) ADD_FAILURE() << cut;
  settle();
  for (int i = 0; i < 10; ++i) frame();
  ASSERT_TRUE(BUILDINGINFO::isOpen());
  ASSERT_FALSE(POPUPS::currentWindow());
  shoot("building-info-hatchery.png");
}

// With the control centre built, the hatchery's panel offers "Open control centre", which
// takes two lines in its 110-wide button, stretched upright: both lines are drawn on the
// button's face, clear of the face's rim (1.5 art pixels at its top, 3 at its foot) rather
// than the lower one running onto it. Read from the pixels: the rows the label changes, drawn and hidden.
TEST_F(BuildingInfoYard, TheHatcherysTwoLineLabelStandsOnTheButtonsFace) {
  ASSERT_NO_FATAL_FAILURE(openDevelopedYard());
  settle();
  for (int i = 0; i < 10; ++i) frame();
  while (POPUPS::currentWindow()) POPUPS::Next();
  frame();
  ASSERT_TRUE(GLOBAL::_bHatcheryCC()) << "the yard has its control centre";
  BFOUNDATION* hatchery = idleOfType(13);
  ASSERT_TRUE(hatchery);
  clickOn(*hatchery);
  ASSERT_TRUE(BUILDINGINFO::isOpen());
  ScreenPlayer screen(stage, [this] { frame(); });
  const auto label = screen.findText(test::english("btn_openhcc"));
  ASSERT_TRUE(label) << "the panel offers the control centre";
  ASSERT_EQ(label->numLines(), 2) << label->getLineText(0);
  EXPECT_EQ(test::cutOf(*label), "");
  EXPECT_EQ(test::cutTexts(screen, BUILDINGINFO::_mc().get()), std::vector<std::string>{});
  const auto* button = dynamic_cast<const Button*>(label->parent());
  ASSERT_TRUE(button);
  // The face as drawn on the stage (the label's box may reach below it).
  const Rect art = button->artBox();
  const Point top = button->localToGlobal({art.x, art.y}), foot = button->localToGlobal({art.x + art.width, art.y + art.height});
  const Rect face{top.x, top.y, foot.x - top.x, foot.y - top.y};
  const double rimTop = 1.5 * button->scaleY(), rimFoot = 3 * button->scaleY();
  stage->invalidate();
  const BitmapData with = stage->render();
  label->setVisible(false);
  stage->invalidate();
  const BitmapData& without = stage->render();
  int first = -1, last = -1;
  for (int y = static_cast<int>(face.y); y < static_cast<int>(face.y + face.height); ++y)
    for (int x = static_cast<int>(face.x); x < static_cast<int>(face.x + face.width); ++x)
      if (with.getPixel32(x, y) != without.getPixel32(x, y)) {
        if (first < 0) first = y;
        last = y;
        break;
      }
  label->setVisible(true);
  ASSERT_GE(first, 0) << "the label is drawn";
  EXPECT_LE(last + 1, face.y + face.height - rimFoot) << "the lower line \"" << label->getLineText(1)
                                                  << "\" runs onto the rim of a face " << face.y << "+" << face.height;
  EXPECT_GE(first, face.y + rimTop) << "the upper line runs onto the rim";
  shoot("building-info-hatchery-cc.png");
}

// A bunker whose next level asks for a level-9 town hall in a level-6 yard: the requirement
// shows red, and the window's two roads show greyed; a press on either answers with the
// refusal, and nothing is charged or started.
TEST_F(BuildingInfoYard, AnUpgradeWhoseRequirementIsUnmetOffersItsRoadsGreyed) {
  ASSERT_NO_FATAL_FAILURE(openDevelopedYard());
  while (POPUPS::currentWindow()) POPUPS::Next();
  frame();
  BFOUNDATION* bunker = idleOfType(22);
  ASSERT_TRUE(bunker);
  bunker->_lvl.Set(3);  // level 4 asks for the town hall at 9
  ASSERT_LT(GLOBAL::townHall()->_lvl.Get(), 9);
  clickOn(*bunker);
  ASSERT_TRUE(BUILDINGINFO::isOpen());
  ScreenPlayer screen(stage, [this] { frame(); });
  ASSERT_TRUE(screen.pressText("Upgrade"));
  ASSERT_TRUE(BUILDINGOPTIONS::_do());
  const auto& window = BUILDINGOPTIONS::_do();
  frames(20);
  const auto description = window->art()->child<TextField>("tDescription");
  bool red = false;
  for (int i = 0; i < description->length() && !red; ++i)
    red = description->getTextFormat(i, i + 1).color.value_or(0) == 0xCC0000;
  EXPECT_TRUE(red) << "the requirement shows red: " << description->text();
  const auto main = window->art()->path<Button>("mcResources.bAction");
  const auto radud = window->art()->path<Button>("mcInstant.bAction");
  ASSERT_TRUE(screen.draws(*main) && screen.draws(*radud));
  EXPECT_EQ(main->labelField()->text(), "Use resources");
  for (const auto& road : {main, radud}) {
    SCOPED_TRACE(road->labelField()->text());
    EXPECT_FALSE(road->Enabled());
    EXPECT_EQ(road->currentFrame(), 3) << "drawn greyed";
  }
  for (const std::string& cut : test::cutTexts(screen, window.get())) ADD_FAILURE() << cut;
  writeShot("bunker-upgrade-unmet.png");

  const std::int64_t credits = BASE::_credits().Get();
  for (const auto& road : {main, radud}) {
    SCOPED_TRACE(road->labelField()->text());
    closeMessages();
    ASSERT_TRUE(screen.press(*road));
    EXPECT_FALSE(messages().empty()) << "the press is answered";
    EXPECT_EQ(bunker->_lvl.Get(), 3);
    EXPECT_FALSE(bunker->isUpgrading());
    EXPECT_EQ(BASE::_credits().Get(), credits);
  }
}

// The yard moved so that a building's middle stands at the stage point, as the player drags
// it there; the first building the camera can bring within 25 pixels of it, or none.
BFOUNDATION* buildingBroughtTo(Point want, const std::function<void()>& frame) {
  const auto& ground = MAP::_GROUND();
  const Point centre{ground->stage()->stageWidth() / 2.0, ground->stage()->stageHeight() / 2.0};
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>()) {
    if (!b || !b->_mcHit || !b->_mcHit->mouseEnabled() || b->health() < b->maxHealth()) continue;
    const double scale = ground->scaleX();
    MAP::Focus(b->x - (want.x - centre.x) / scale, b->y - (want.y - centre.y) / scale);
    frame();
    const Point at = ground->localToGlobal({b->x, b->y});
    if (std::abs(at.x - want.x) < 25 && std::abs(at.y - want.y) < 25) return b;
  }
  return nullptr;
}

// A building clicked by the stage's edges and bars opens its panel where all of it is seen and
// pressed: its buttons and status line lie whole on the stage, nothing of the HUD covers them,
// the panel stays open under the pointer that opened it, and its buttons act. A building in
// the open keeps the panel at the click point.
TEST_F(BuildingInfoYard, ThePanelByTheStagesEdgesAndBarsIsSeenWholeAndItsButtonsAct) {
  ASSERT_NO_FATAL_FAILURE(openDevelopedYard());
  settle();
  for (int i = 0; i < 10; ++i) frame();
  while (POPUPS::currentWindow()) POPUPS::Next();
  frame();
  const double w = stage->stageWidth(), h = stage->stageHeight();
  struct Case {
    const char* where;
    Point at;
    bool moved;  // the Part's place does not fit
  };
  for (const Case c : {Case{"in the open", {w / 2, h / 2}, false}, Case{"by the bottom bar", {w / 2, h - 95}, true},
                       Case{"by the left edge", {12, h / 2}, true}, Case{"by the right edge", {w - 12, h / 2}, true},
                       Case{"under the top bar", {w - 150, 95}, true},
                       Case{"under the resource rows", {120, 150}, true}}) {
    SCOPED_TRACE(c.where);
    BFOUNDATION* b = buildingBroughtTo(c.at, [this] { frame(); });
    ASSERT_TRUE(b) << "no building comes there";
    ScreenPlayer screen(stage, [this] { frame(); });
    const Point at = clickOn(*b, false);
    ASSERT_TRUE(BUILDINGINFO::isOpen());
    ASSERT_EQ(BUILDINGINFO::_building(), b);
    const auto panel = BUILDINGINFO::_mc();
    const Point click = MAP::_GROUND()->globalToLocal(at);
    const bool atClick = panel->x() == std::trunc(click.x - 60);
    if (!c.moved) EXPECT_TRUE(atClick) << "the Part's place";
    for (int i = 0; i < 10; ++i) frame();
    ASSERT_TRUE(BUILDINGINFO::isOpen()) << "the pointer that opened it closed it";
    const auto& column = BUILDINGINFO::_buttonsMC();
    ASSERT_TRUE(column && column->numChildren() > 0);
    for (int i = 0; i < column->numChildren(); ++i) {
      const auto button = column->getChildAt(i);
      const Rect r = button->getBounds(stage.get());
      EXPECT_EQ(screen.onScreen(*button), r) << screen.describe(button.get()) << " is cut by the stage's edge";
      // Pressed at its middle, where the player aims: nothing of the HUD stands over it.
      EXPECT_TRUE(screen.reachesAt(*button, {r.x + r.width / 2, r.y + r.height / 2})) << screen.whyNotReached(*button);
    }
    for (const char* side : {"tInfoRight", "tInfoLeft"}) {
      const auto status = panel->child<TextField>(side);
      if (!status || !screen.draws(*status) || status->text().empty()) continue;
      const Rect r = status->getBounds(stage.get());
      EXPECT_EQ(screen.onScreen(*status), r) << "the status line \"" << status->text() << "\" is cut";
      EXPECT_TRUE(screen.reachesAt(*panel, {r.x + r.width / 2, r.y + r.height / 2})) << "something covers the status line";
      const auto contrast = drawnContrast(*stage, *status);
      ASSERT_TRUE(contrast) << "the status line puts no ink on the frame";
      EXPECT_GE(*contrast, 3.0) << "the status line \"" << status->text() << "\" is hard to read";
    }
    // Every text of the panel whole, and at 3:1 or more against what lies under it there.
    EXPECT_EQ(cutTexts(screen, panel.get()), std::vector<std::string>{});
    EXPECT_EQ(lowContrastTexts(*stage, screen, panel.get(), 3.0, false, false, true), std::vector<std::string>{});
    writeShot(std::string("building-info-") + (c.moved ? "moved-" : "") + std::to_string(static_cast<int>(c.at.x)) +
              "-" + std::to_string(static_cast<int>(c.at.y)) + ".png");
    // The top button acts, and the panel closes after it as after any.
    const auto first = column->getChildAt(0);
    ASSERT_TRUE(screen.press(*first));
    EXPECT_FALSE(BUILDINGINFO::isOpen());
    BUILDINGOPTIONS::Hide();
    while (POPUPS::currentWindow()) POPUPS::Next();
    BASE::BuildingDeselect();
    frames(5);
  }
}

}  // namespace
}  // namespace qf::test
