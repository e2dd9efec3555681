// The worker icons over a yard the devserver loaded: icons by yard and mode, their frames,
// badge and hire label from the worker queue, the bubble, the clicks, the column's place and
// when it shows; and their pictures drawn by our art rules.
#include "ui/UI_WORKERS.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildings/BFOUNDATION.hpp"
#include "hud_fixture.hpp"
#include "platform/clips/image_slot.hpp"
#include "platform/display/event.hpp"
#include "progression/TUTORIAL.hpp"
#include "rendering/MAP.hpp"
#include "store/STORE.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_WILDMONSTERBAR.hpp"
#include "ui/bubblepopup.hpp"
#include "yard/QUEUE.hpp"

namespace qf {
namespace {

using Json = value::Json;

class WorkerIconsTest : public test::HudTest {
 protected:
  // The player's yard with a store, one extra worker bought and two upgrades under way,
  // loaded from the server and opened.
  void openYardWithTwoBusyWorkers(const Json& extraStore = Json::object()) {
    Json store{{"BEW", {{"q", 1}}}};
    store.update(extraStore);
    const Json yard{{"tutorialstage", 205},
                    {"storedata", store},
                    {"buildingdata", Json{{"1", Json{{"t", 14}, {"id", 1}, {"X", 0}, {"Y", 0}, {"l", 3}}},
                                          {"2", Json{{"t", 12}, {"id", 2}, {"X", 200}, {"Y", 0}, {"l", 1}}},
                                          {"3", Json{{"t", 1}, {"id", 3}, {"X", -200}, {"Y", 0}, {"l", 1}, {"cU", 7200}}},
                                          {"4", Json{{"t", 1}, {"id", 4}, {"X", 0}, {"Y", 200}, {"l", 1}, {"cU", 7200}}}}}};
    server.seedYard(owner.id, 0, yard.dump());
    openOwnYard();
  }
  static const UI_WORKERS::Worker& icon(std::size_t i) { return UI_WORKERS::_workers().at(i); }
  static void send(const DisplayObjectPtr& d, const char* type) {
    MouseEvent e(type);
    d->dispatchEvent(e);
  }
};

TEST_F(WorkerIconsTest, TwoWorkersShowBusyFirstAndTheOtherIconsOfferToHireOne) {
  openYardWithTwoBusyWorkers();
  UI_WORKERS::Setup();
  ASSERT_EQ(QUEUE::_stack().size(), 2u);
  ASSERT_EQ(UI_WORKERS::_workers().size(), 5u);
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(icon(i).purchased);
    EXPECT_TRUE(icon(i).active);
    EXPECT_EQ(icon(i).mc->currentFrame(), UI_WORKERS::kFrameBusy);
    EXPECT_EQ(icon(i).mc->child<clips::LibraryClip>("mcIcon")->currentFrame(), UI_WORKERS::kBadgePlain);
    EXPECT_EQ(icon(i).message, "<b>" + QUEUE::_stack()[i].title + "</b> " + QUEUE::_stack()[i].message);
    EXPECT_EQ(icon(i).id, QUEUE::_stack()[i].id.value_or(""));
  }
  for (std::size_t i = 2; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(icon(i).purchased);
    EXPECT_EQ(icon(i).mc->currentFrame(), UI_WORKERS::kFrameHire);
    const auto label = icon(i).mc->child<TextField>("label_txt");
    EXPECT_EQ(label->text(), "Hire");
    EXPECT_TRUE(label->visible());
    EXPECT_EQ(label->numLines(), 1);
    EXPECT_LE(label->textWidth(), label->width()) << "the label is cut";
    EXPECT_EQ(icon(i).mc->y(), 20 + 45 * static_cast<double>(i));
    EXPECT_TRUE(icon(i).mc->useHandCursor());
  }

  // A hire icon opens the store on a page with only the extra worker.
  ASSERT_TRUE(GLOBAL::_bStore());
  GLOBAL::_bStore()->Tick(1);  // a second on, the whole store works
  send(icon(3).mc, events::kClick);
  ASSERT_EQ(STORE::state().opened.size(), 1u);
  EXPECT_EQ(STORE::state().opened[0].tab, 1);
  EXPECT_EQ(STORE::state().opened[0].page, 0);
  EXPECT_EQ(STORE::state().opened[0].codes, (std::vector<std::string>{"BEW"}));

  // A hired one moves the camera to its worker.
  int glides = 0;
  MAP::state().focusTo = [&](double, double, double, double, double, bool, std::function<void()>) { ++glides; };
  send(icon(1).mc, events::kClick);
  EXPECT_EQ(glides, 1);
  EXPECT_EQ(STORE::state().opened.size(), 1u);

  // Once idle the worker shows frame 1; a hired icon never returns to the hire frame.
  QUEUE::_stack()[1].active = false;
  UI_WORKERS::Update();
  EXPECT_EQ(icon(1).mc->currentFrame(), UI_WORKERS::kFrameIdle);
  QUEUE::_stack().pop_back();
  UI_WORKERS::Update();
  EXPECT_TRUE(icon(1).purchased);
  EXPECT_EQ(icon(1).mc->currentFrame(), UI_WORKERS::kFrameIdle);
}

TEST_F(WorkerIconsTest, BetterToolsShowOnTheBadge) {
  openYardWithTwoBusyWorkers(Json{{"BST", {{"q", 1}}}});
  UI_WORKERS::Setup();
  EXPECT_EQ(icon(0).mc->child<clips::LibraryClip>("mcIcon")->currentFrame(), UI_WORKERS::kBadgeBetter);
}

TEST_F(WorkerIconsTest, TheBubbleSaysWhatTheSlotDoesAndFollowsTheBusyWorkersMessage) {
  openYardWithTwoBusyWorkers();
  GLOBAL::_SCREEN() = Rect{-20, -10, 800, 700};
  UI_WORKERS::Setup();
  const auto& column = UI_WORKERS::_mc();
  QUEUE::_stack()[1].active = false;
  UI_WORKERS::Update();

  const struct {
    std::size_t icon;
    std::string text;
  } cases[] = {{0, QUEUE::_stack()[0].title + " " + QUEUE::_stack()[0].message}, {1, "This worker is waiting for a job."}, {4, "Hire another worker to build more at once."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.icon);
    send(icon(c.icon).mc, events::kMouseOver);
    const auto bubble = UI_WORKERS::state().popup;
    ASSERT_TRUE(bubble);
    EXPECT_EQ(bubble->parent(), GLOBAL::_layerUI().get());
    EXPECT_EQ(bubble->mcText()->text(), c.text);
    EXPECT_EQ(UI_WORKERS::_popupID(), static_cast<int>(c.icon));
    advance(1000);  // the nudge springs back
    // Anchored left of the column, one pitch below the icon's top, in whole pixels.
    EXPECT_EQ(bubble->x(), std::trunc(column->x() - 5));
    EXPECT_EQ(bubble->y(), std::trunc(column->y() + 45 + 45 * static_cast<double>(c.icon)));
    send(icon(c.icon).mc, events::kMouseOut);
    EXPECT_EQ(bubble->parent(), nullptr);
    EXPECT_EQ(UI_WORKERS::state().popup, nullptr);
  }

  // While the busy worker's bubble is open it takes each new message.
  send(icon(0).mc, events::kMouseOver);
  QUEUE::_stack()[0].message = "1 minute left";
  UI_WORKERS::Update();
  EXPECT_NE(UI_WORKERS::state().popup->mcText()->text().find("1 minute left"), std::string::npos);
}

TEST_F(WorkerIconsTest, IconsByYardAndModeAndTheColumnShowsFromStage192) {
  openEmptyYard();
  QUEUE::Setup();
  const struct {
    const char* name;
    const char* loadmode;
    std::uint32_t yard;
    std::size_t icons;
    const char* art;
  } cases[] = {
      {"main yard", "build", EnumYardType::MAIN_YARD, 5, "icon_worker"},
      {"third-generation home", "build", EnumYardType::PLAYER, 5, "icon_worker"},
      {"Ashdeep main yard", "ibuild", EnumYardType::ASHDEEP_YARD, 1, "icon_worker_ashdeep"},
      {"visiting", "view", EnumYardType::MAIN_YARD, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GLOBAL::_loadmode() = c.loadmode;
    GLOBAL::setMode(std::string(c.loadmode) == "ibuild" ? "build" : c.loadmode);
    useYardType(c.yard);
    UI2::_showBottom() = true;
    UI_WORKERS::Setup();
    ASSERT_EQ(UI_WORKERS::_workers().size(), c.icons);
    EXPECT_EQ(UI_WORKERS::_maxWorkers(), static_cast<int>(c.icons));
    EXPECT_EQ(UI_WORKERS::_mc()->parent() != nullptr, c.icons > 0);
    for (const auto& w : UI_WORKERS::_workers()) {
      EXPECT_EQ(w.mc->artName(), c.art);
      EXPECT_EQ(w.mc->currentFrame(), UI_WORKERS::kFrameHire);  // no slots in this queue
    }
  }

  GLOBAL::_loadmode() = "build";
  GLOBAL::setMode("build");
  useYardType(EnumYardType::MAIN_YARD);
  UI2::_showBottom() = false;
  UI_WORKERS::Setup();
  const auto& column = UI_WORKERS::_mc();
  EXPECT_FALSE(column->visible());  // set up while the bottom part is hidden
  for (const auto& [stage, shown] : {std::pair{191, false}, std::pair{192, true}}) {
    TUTORIAL::_stage() = stage;
    UI_WORKERS::Show();
    EXPECT_EQ(column->visible(), shown) << stage;
  }
  UI_WORKERS::Hide();
  EXPECT_FALSE(column->visible());

  // Without a column both do nothing.
  UI_WORKERS::_mc() = nullptr;
  UI_WORKERS::Show();
  UI_WORKERS::Hide();
}

TEST_F(WorkerIconsTest, TheColumnHangsFromTheRightEdgeBelowTheBarAndThePlates) {
  openEmptyYard();
  QUEUE::Setup();
  GLOBAL::setMode("build");
  UI_WORKERS::Setup();
  GLOBAL::_SCREEN() = Rect{-120, -40, 1000, 750};
  UI_WORKERS::Resize();
  const auto& column = UI_WORKERS::_mc();
  EXPECT_EQ(column->x(), -120 + 1000 - 45);
  EXPECT_EQ(column->y(), -40 + 50);
  UI2::state()._wildMonsterBar = UI_WILDMONSTERBAR::create();
  UI_WORKERS::Resize();
  EXPECT_EQ(column->y(), -40 + 50 + 20);
  // 30 lower for each visible countdown plate.
  const auto shown = std::make_shared<Sprite>(), hidden = std::make_shared<Sprite>(), also = std::make_shared<Sprite>();
  hidden->setVisible(false);
  UI2::_timers() = {shown, hidden, also};
  UI_WORKERS::Resize();
  EXPECT_EQ(column->y(), -40 + 50 + 20 + 2 * 30);
  UI2::state()._wildMonsterBar = nullptr;
  UI2::_timers().clear();
}

TEST_F(WorkerIconsTest, TheIconPicturesAreOurOwnDrawings) {
  openYardWithTwoBusyWorkers();
  GLOBAL::_loadmode() = "build";
  UI_WORKERS::Setup();
  GLOBAL::_loadmode() = "ibuild";
  useYardType(EnumYardType::ASHDEEP_YARD);
  UI_WORKERS::Setup();
  drainImages();
  const auto slot = icon(0).mc->child<clips::ImageSlot>("mcBusy");
  EXPECT_TRUE(slot->hasPicture());
  int asked = 0;
  for (const auto& e : server.log()) {
    const std::string path = e["path"];
    if (path.rfind("/assets/ui/worker_", 0) != 0) continue;
    ++asked;
    EXPECT_FALSE(e.value("placeholder", false)) << path;
    EXPECT_EQ(e["status"], 200) << path;
  }
  EXPECT_EQ(asked, 8);  // three faces in each realm and the two badges
}

}  // namespace
}  // namespace qf
