// The tutorial walked as a new user walks it, the whole client against the devserver on the
// fake clock: one driver presses what the arrow points at (or does what the bubble asks)
// stage by stage, from the welcome through the sniper tower, the raid, housing, the flinger,
// the map room, the hatchery and the goo factory to the end. The same walk runs with the
// client on its own (its own login) and hosted in a page (the page logs the player in and
// the client goes on with the page's session).
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/BRESOURCE.hpp"
#include "catalogue/building_props.hpp"
#include "game_fixture.hpp"
#include "support/scripted_page.hpp"
#include "support/screen_player.hpp"
#include "platform/display/image_codec.hpp"
#include "progression/QUESTS.hpp"
#include "rendering/ImageCache.hpp"
#include "progression/TUTORIAL.hpp"
#include "progression/TUTORIALARROWMC.hpp"
#include "progression/TUTORIALPOPUPMC.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "store/STORE.hpp"
#include "buildings/HATCHERY.hpp"
#include "missions/MISSIONS_INFO.hpp"
#include "missions/UI_MISSIONMENU.hpp"
#include "missions/MISSIONS_ITEM.hpp"
#include "windows/HATCHERYPOPUP.hpp"
#include "ui/UI_WORKERS.hpp"
#include "store/STOREPOPUP.hpp"
#include "platform/text/text_field.hpp"
#include "ui/Button.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_BOTTOM.hpp"
#include "windows/BUILDINGINFO.hpp"
#include "windows/BUILDINGOPTIONSPOPUP.hpp"
#include "windows/BUILDINGSPOPUP.hpp"
#include "yard/BUILDINGS.hpp"

namespace qf::test {
namespace {

enum class Mode { Local, Page };

struct TutorialWalk : GameFixture, ::testing::WithParamInterface<Mode> {
  static constexpr std::int64_t kServerTime = 1'700'000'000;
  std::optional<DevServer::Player> walker;
  std::shared_ptr<ScriptedPage> page;  // the hosting page, in page mode

  void TearDown() override {
    beside = nullptr;
    GameFixture::TearDown();
    page.reset();
  }
  bool inPage() const { return GetParam() == Mode::Page; }
  // The client as each mode starts it with the loader's token: on its own, or inside a page
  // that logs the player in and signs what it hands back.
  void startClient(DevServer& server, const DevServer::Player& player) {
    Settings settings = settingsFor(server, player.token);
    if (!inPage()) return start(std::move(settings));
    ScriptedPage::sign(settings);
    page = std::make_shared<ScriptedPage>(*clock, server, player.id);
    page->logsIn(player.token);
    beside = [this] { page->frame(); };
    start(std::move(settings), page);
  }

  bool shots = false;  // the walk keeps pictures of the welcome and of the defensive tab's arrow

  void walk();
  void keepShot(const std::string& name) { writeShotOnceDrawn(name); }
  static std::string formValue(const Json& entry, const std::string& name) {
    for (const auto& field : entry["form"])
      if (field["name"] == name) return field["value"];
    return "";
  }
  // What the walk's last save told the server: the stage, the quests, the monsters and where
  // each building stands. How many saves go out, and so the resource changes and countdowns
  // each one carries, depends on when the replies arrive, not on the seed.
  Json lastSave(DevServer& server) {
    const Json save = requestsTo(server, "/base/save").back();
    Json out = Json::object();
    for (const char* name : {"tutorialstage", "quests", "monsters"}) out[name] = formValue(save, name);
    Json layout = Json::object();
    const Json buildings = qf::json::decode(formValue(save, "buildingdata"));
    for (const auto& [key, b] : buildings.items())
      layout[key] = Json{{"t", b["t"]}, {"X", b["X"]}, {"Y", b["Y"]}, {"l", b.value("l", Json(1))}};
    out["buildings"] = layout;
    return out;
  }
  // The first building of a type that stands in the yard (placed).
  static BFOUNDATION* standing(int type) {
    for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>())
      if (b && b->_type == type && !b->_placing) return b;
    return nullptr;
  }
  // A press at the arrow's tip, which must reach what the stage wants pressed: the arrow
  // shows the player where to press (its pointer stops short of the tip, and in page mode it
  // takes no mouse at all).
  void pressWhereTheArrowPoints(const DisplayObject& target) {
    const auto arrow = TUTORIAL::_mcArrow();
    ASSERT_TRUE(arrow && arrow->parent()) << "no arrow shown at " << TUTORIAL::_stage();
    const Point tip = arrow->localToGlobal({0, 0});
    DisplayObject* hit = stage->hitTarget(tip.x, tip.y);
    bool onTarget = false;
    for (const DisplayObject* o = hit; o && !onTarget; o = o->parent()) onTarget = o == &target;
    ASSERT_TRUE(onTarget) << "the arrow's tip at (" << tip.x << ", " << tip.y << ") misses its target at stage "
                          << TUTORIAL::_stage() << "; it reaches " << (hit ? hit->name() : "nothing");
    stage->injectMouseMove(tip.x, tip.y);
    stage->injectClick(tip.x, tip.y);
    frame();
  }
  // The first object of a class on the stage, if one shows.
  template <class T>
  static std::shared_ptr<T> shownIn(const DisplayObjectPtr& o) {
    if (auto hit = std::dynamic_pointer_cast<T>(o)) return hit;
    if (auto* c = o ? o->asContainer() : nullptr)
      for (int i = 0; i < c->numChildren(); ++i)
        if (auto hit = shownIn<T>(c->getChildAt(i))) return hit;
    return nullptr;
  }
  template <class T>
  static std::vector<std::shared_ptr<T>> shownAll(const DisplayObjectPtr& o) {
    std::vector<std::shared_ptr<T>> out;
    if (auto hit = std::dynamic_pointer_cast<T>(o)) out.push_back(hit);
    if (auto* c = o ? o->asContainer() : nullptr)
      for (int i = 0; i < c->numChildren(); ++i)
        for (auto& inner : shownAll<T>(c->getChildAt(i))) out.push_back(inner);
    return out;
  }
  // The mission row the arrow points down at, pressed. The arrow's tip rests on the panel's
  // frame a hair above the first row (the pointer's drawn point stops short of it), so the
  // row is the one starting just below the tip.
  void pressTheMissionRowUnderTheArrow(const std::string& quest) {
    const auto arrow = TUTORIAL::_mcArrow();
    ASSERT_TRUE(arrow && arrow->parent()) << "no arrow shown at " << TUTORIAL::_stage();
    const Point tip = arrow->localToGlobal({0, 0});
    std::shared_ptr<MISSIONS_ITEM> row;
    for (const auto& r : shownAll<MISSIONS_ITEM>(UI_BOTTOM::_missions())) {
      const Rect b = r->getBounds(stage.get());
      if (tip.x >= b.x && tip.x < b.x + b.width && tip.y < b.y + b.height && tip.y >= b.y - kRowSlack) row = r;
    }
    ASSERT_TRUE(row) << "no mission row at the arrow's tip (" << tip.x << ", " << tip.y << ")";
    ASSERT_EQ(row->_missionKey, quest);
    press(*row);
  }
  static constexpr double kRowSlack = 4;
  template <class T>
  std::shared_ptr<T> shown() const {
    return shownIn<T>(stage);
  }
  // The build menu's tile of a type, pressed.
  void pressTile(int type) {
    const auto menu = BUILDINGS::_mc();
    ASSERT_TRUE(menu);
    for (const auto& tile : menu->tiles())
      if (tile->_id == type) return pressWhereTheArrowPoints(*tile);
    FAIL() << "no tile of type " << type;
  }
  // The building being placed put down on the first free ground.
  void placeNewBuilding() {
    BFOUNDATION* placing = GLOBAL::_newBuilding();
    ASSERT_TRUE(placing);
    std::optional<Point> free;
    for (double x = -400; x <= 400 && !free; x += 80)
      for (double y = -400; y <= 400 && !free; y += 80) {
        hoverYardPoint({x, y});
        if (BASE::BuildBlockers(*placing).empty()) free = Point{x, y};
      }
    ASSERT_TRUE(free) << "no free ground in the yard";
    stage->injectMouseUp(stage->stageMouseX(), stage->stageMouseY());
    frame();
  }
  // A building group from the build button: its tab, its tile, the details' build button,
  // placed; the stage the tutorial then rests on.
  void buildFromMenu(int tab, int type, int restsOn) {
    const int first = TUTORIAL::_stage();
    ASSERT_NO_FATAL_FAILURE(pressWhereTheArrowPoints(*UI_BOTTOM::_mc()->bBuild));
    frames(40);  // the menu scales in
    // The menu opens on the tab it last showed: the tab's stage then passes on by itself.
    if (BUILDINGS::_menuA() != tab) {
      ASSERT_EQ(TUTORIAL::_stage(), first + 1);
      if (shots && first + 1 == 32) keepShot("tutorial-32-defensive-tab.png");
      ASSERT_NO_FATAL_FAILURE(pressWhereTheArrowPoints(*BUILDINGS::_mc()->tabButton(tab)));
      frames(2);
    }
    ASSERT_EQ(TUTORIAL::_stage(), first + 2);
    ASSERT_NO_FATAL_FAILURE(pressTile(type));
    frames(2);
    ASSERT_EQ(TUTORIAL::_stage(), first + 3);
    ASSERT_TRUE(BUILDINGS::_mc()->info());
    // The player holds the price now (the lesson tops it up where it must), so no price on
    // the page shows red.
    for (int n = 1; n <= 4; ++n) {
      const auto value = BUILDINGS::_mc()->info()->art()->path<TextField>("mcResources.mcR" + std::to_string(n) + ".tValue");
      EXPECT_NE(value->getTextFormat(0, 1).color.value_or(0), 0xFF0000u)
          << "type " << type << " resource " << n << ": " << value->text() << " of "
          << BASE::_resources().get(n) << " shows red";
    }
    BUILDINGS::_mc()->info()->BuildB();
    frames(2);
    ASSERT_EQ(TUTORIAL::_stage(), first + 4);
    placeNewBuilding();
    frames(2);
    ASSERT_EQ(TUTORIAL::_stage(), restsOn);
    ASSERT_TRUE(standing(type));
  }
  // In the store, the drawn bubble asks for what moves its stage on: a speed-up (closing the
  // store steps back, or the lesson holds it open), never to close the store or to wait a
  // moment for a build of many minutes; and the arrow points at that speed-up's Buy button.
  void expectTheStoreLeadsToASpeedUp(const std::string& offer) {
    const auto bubble = TUTORIAL::shownBubble();
    ASSERT_TRUE(bubble) << "no bubble at " << TUTORIAL::_stage();
    const ScreenPlayer screen(stage);
    ASSERT_TRUE(screen.draws(*bubble->mcText()));
    std::string said = bubble->mcText()->text();
    for (char& c : said) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(said.find("speed-up"), std::string::npos) << TUTORIAL::_stage() << ": " << said;
    EXPECT_EQ(said.find("close the store"), std::string::npos) << TUTORIAL::_stage() << ": " << said;
    EXPECT_EQ(said.find("in a moment"), std::string::npos) << TUTORIAL::_stage() << ": " << said;
    const auto card = std::dynamic_pointer_cast<STOREITEM>(STORE::_items()->getChildByName(offer));
    ASSERT_TRUE(card) << offer << " is not on offer";
    const auto arrow = TUTORIAL::_mcArrow();
    ASSERT_TRUE(arrow && arrow->parent()) << "no arrow at " << TUTORIAL::_stage();
    const Point tip = arrow->localToGlobal({0, 0});
    EXPECT_TRUE(screen.reachesAt(*card->bBuy(), tip))
        << "the arrow at " << TUTORIAL::_stage() << " points at " << ScreenPlayer::describe(screen.topAt(tip));
  }
  // The building the arrow points at, pressed at the tip (which selects it and opens its
  // panel), then the panel's button of that label.
  void pressOnTheBuildingAndItsButton(BFOUNDATION& building, const std::string& label) {
    // The player presses the building once it is drawn: a building just placed is pressed
    // where its own pictures show it, not where the ghost's shape stood.
    ASSERT_TRUE(runUntil([] { return ImageCache::waitingKeys().empty() && ImageCache::inFlightKeys().empty(); }));
    frames(2);
    ASSERT_NO_FATAL_FAILURE(pressWhereTheArrowPoints(*building._mcHit));
    ASSERT_EQ(GLOBAL::_selectedBuilding(), &building) << "at " << TUTORIAL::_stage();
    ASSERT_TRUE(BUILDINGINFO::isOpen() && BUILDINGINFO::_building() == &building);
    std::shared_ptr<Button> button;
    for (const auto& b : shownAll<Button>(BUILDINGINFO::_buttonsMC()))
      if (b->labelKey() == label) button = b;
    ASSERT_TRUE(button) << "no " << label << " on the panel at " << TUTORIAL::_stage();
    press(*button);
  }
  // The building's speed-up opens the store (the stage moves to `inStore`); the building
  // finishes on the game clock and the tutorial rests on `after` once the store is closed.
  void speedUpUntilBuilt(int type, int inStore, int after, const std::string& offer = "SP4") {
    ASSERT_NO_FATAL_FAILURE(pressOnTheBuildingAndItsButton(*standing(type), "btn_speedup"));
    frames(2);
    ASSERT_EQ(TUTORIAL::_stage(), inStore);
    ASSERT_NO_FATAL_FAILURE(expectTheStoreLeadsToASpeedUp(offer));
    ASSERT_TRUE(waitFor([type] { return QUESTS::counter("b" + std::to_string(type) + "lvl") > 0; }, 1800));
    if (STORE::_open()) STORE::Hide();
    frames(3);
    ASSERT_EQ(TUTORIAL::_stage(), after);
  }
  // Game time passing a whole second a frame (the pointer stirring as a present player's
  // does), the harvesters banked as they fill, until the player holds the price of a type's
  // first level in twigs and pebbles. Off the hex map nothing tops the hatchery up: a new
  // player harvests for it.
  bool harvestFor(int type, int seconds) {
    const catalogue::CostLevel& price = GLOBAL::buildingRecord(type)->costs->front();
    auto enough = [&] { return BASE::_resources().get(1) >= price.r1 && BASE::_resources().get(2) >= price.r2; };
    for (int s = 0; s < seconds && !enough(); ++s) {
      clock->advance(975);
      frames(1);
      stage->injectMouseMove(s % 2 ? 300 : 400, 300);
      if (s % 60 == 0)
        for (BRESOURCE* h : InstanceManager::getInstancesByClass<BRESOURCE>())
          if (h && !h->_placing) h->Bank();
    }
    return enough();
  }
  // The stages the saves carried, in order.
  Json savedStages(DevServer& server) {
    Json out = Json::array();
    for (const auto& e : requestsTo(server, "/base/save"))
      for (const auto& field : e["form"])
        if (field["name"] == "tutorialstage") out.push_back(std::stoi(field["value"].get<std::string>()));
    return out;
  }
  // Frames of game time (the one-second clock runs on the fake clock, parcels fly), the
  // pointer stirring each second as a present player's does, until done.
  bool waitFor(const std::function<bool()>& done, int seconds) {
    for (int s = 0; s < seconds; ++s) {
      for (int f = 0; f < 40; ++f) {
        if (done()) return true;
        frames(1);
      }
      const double x = s % 2 ? 300 : 400;
      stage->injectMouseMove(x, 300);
    }
    return done();
  }
};

// The whole tutorial as a new player walks it, on a server whose clock stands still; the saves the walk sent, once they have settled.
void TutorialWalk::walk() {
  DevServer& server = serve();
  server.setClock(kServerTime);
  const DevServer::Player player = server.addPlayer("walker");
  walker = player;
  server.seedPlayer(player.id, 0, 0);
  // Radud for the sniper tower's speed-up: the lesson holds the store until one is bought.
  server.control("credit", {{"id", std::to_string(player.id)}, {"amount", "25"}});
  runTimers();
  startClient(server, player);
  ASSERT_TRUE(runUntil(hudOpen, 20000));
  ASSERT_EQ(GLOBAL::_local(), !inPage());
  ASSERT_TRUE(settle());
  frames(40);

  // 1: the welcome; "no thanks" goes on to the build button.
  ASSERT_EQ(TUTORIAL::_stage(), 1);
  ASSERT_TRUE(TUTORIAL::shownBubble());
  if (shots) keepShot("tutorial-1-welcome.png");
  press(*TUTORIAL::shownBubble()->mcButton());
  ASSERT_EQ(TUTORIAL::_stage(), 31);

  // 31 to 35: the build menu, its defensive tab, the sniper tower, its build button, placed.
  ASSERT_NO_FATAL_FAILURE(buildFromMenu(3, 21, 36));
  BFOUNDATION* tower = standing(21);

  // 36, 37: the speed-up opens the store on its speed-up tab; closing it goes on.
  ASSERT_NO_FATAL_FAILURE(pressOnTheBuildingAndItsButton(*tower, "btn_speedup"));
  frames(2);
  ASSERT_EQ(TUTORIAL::_stage(), 37);
  ASSERT_TRUE(STORE::_mc());
  ASSERT_NO_FATAL_FAILURE(expectTheStoreLeadsToASpeedUp("SP1"));
  EXPECT_EQ(TUTORIAL::_mcArrow()->parent(), GLOBAL::_layerMessages().get());
  press(*STORE::_mc()->bClose());
  frames(2);
  ASSERT_TRUE(STORE::_open()) << "the lesson holds the store until a speed-up is bought";
  // A speed-up bought closes the store: the first row whose button answers.
  std::shared_ptr<STOREITEM> buyable;
  for (const DisplayObjectPtr& c : STORE::_items()->children())
    if (auto row = std::dynamic_pointer_cast<STOREITEM>(c); row && row->bBuy()->Enabled() && !buyable) buyable = row;
  ASSERT_TRUE(buyable);
  buyable->bBuy()->dispatchEvent(MouseEvent(events::kMouseDown));
  frames(2);
  ASSERT_FALSE(STORE::_open()) << buyable->name() << " credits " << BASE::_credits().Get() << " a "
                               << STORE::_storeItems()[buyable->name()].dump();
  ASSERT_EQ(TUTORIAL::_stage(), 38);

  // 38: the tower finishes on the game clock, which completes T1.
  ASSERT_TRUE(waitFor([] { return QUESTS::counter("b21lvl") > 0; }, 120)) << tower->_countdownBuild.Get() << " worker " << tower->_hasWorker << " paid " << tower->_hasResources;
  EXPECT_EQ(QUESTS::completion("T1"), 1);
  ASSERT_EQ(TUTORIAL::_stage(), 38);

  // 38, 39: the quest window, T1 collected; 40: the lesson's raid, survived; 41 repairs and
  // passes on; 42, 43: D1 collected; 44: its next button.
  // T1 from the mission list the arrow points at: its row opens the quest's detail, whose
  // collect button collects it and closes the detail.
  ASSERT_NO_FATAL_FAILURE(pressTheMissionRowUnderTheArrow("T1"));
  ASSERT_TRUE(waitFor([this] { return shown<MISSIONS_INFO>() != nullptr; }, 5));
  ASSERT_EQ(TUTORIAL::_stage(), 39);
  press(*shown<MISSIONS_INFO>()->child<Button>("bCollect"));
  frames(2);
  EXPECT_EQ(QUESTS::completion("T1"), 2);
  ASSERT_EQ(TUTORIAL::_stage(), TUTORIAL::k_STAGE_DEFENCE_RAID);
  ASSERT_TRUE(waitFor([] { return TUTORIAL::_stage() != TUTORIAL::k_STAGE_DEFENCE_RAID; }, 600));
  ASSERT_EQ(TUTORIAL::_stage(), 42);
  EXPECT_EQ(QUESTS::completion("D1"), 1);
  QUESTS::Show();
  frames(2);
  ASSERT_EQ(TUTORIAL::_stage(), 43);
  ASSERT_TRUE(QUESTS::CollectB("D1"));
  QUESTS::Hide();
  frames(2);
  ASSERT_EQ(TUTORIAL::_stage(), 44);
  ASSERT_TRUE(TUTORIAL::shownBubble());
  press(*TUTORIAL::shownBubble()->mcButton());
  frames(2);
  ASSERT_EQ(TUTORIAL::_stage(), 50);

  // 50 to 56: housing from the buildings tab, placed, its speed-up opening the store with
  // the housing selected; it finishes on the clock.
  ASSERT_NO_FATAL_FAILURE(buildFromMenu(2, 15, 55));
  ASSERT_NO_FATAL_FAILURE(speedUpUntilBuilt(15, 56, 57, "SP1"));

  // 57, 58: the monsters' gift, CR3 collected; 60 to 64 pass on to the flinger at 65.
  ASSERT_EQ(TUTORIAL::_stage(), 57);
  QUESTS::Show();
  frames(2);
  ASSERT_EQ(TUTORIAL::_stage(), 58);
  ASSERT_TRUE(QUESTS::CollectB("CR3"));
  QUESTS::Hide();
  frames(2);
  ASSERT_EQ(TUTORIAL::_stage(), 65);

  // 65 to 81: the flinger; 90 to 98: the map room, each sped up through the store.
  ASSERT_NO_FATAL_FAILURE(buildFromMenu(2, 5, 80));
  ASSERT_NO_FATAL_FAILURE(speedUpUntilBuilt(5, 81, 90));
  ASSERT_NO_FATAL_FAILURE(buildFromMenu(2, 11, 97));
  ASSERT_NO_FATAL_FAILURE(speedUpUntilBuilt(11, 98, 99));

  // 99, 100: C17 and C18 collected; 101 off the hex map goes on to the hatchery at 140.
  QUESTS::Show();
  frames(2);
  ASSERT_EQ(TUTORIAL::_stage(), 100);
  ASSERT_TRUE(QUESTS::CollectB("C17"));
  ASSERT_TRUE(QUESTS::CollectB("C18"));
  QUESTS::Hide();
  frames(3);
  ASSERT_EQ(TUTORIAL::_stage(), 140);

  // 140 to 146: the hatchery, harvested for and sped up through the store.
  ASSERT_TRUE(harvestFor(13, 6 * 3600));
  ASSERT_NO_FATAL_FAILURE(buildFromMenu(2, 13, 145));
  ASSERT_NO_FATAL_FAILURE(speedUpUntilBuilt(13, 146, 150));

  // 150 to 152: the hatchery's window opened, a monster started in its first slot, closed.
  ASSERT_NO_FATAL_FAILURE(pressOnTheBuildingAndItsButton(*standing(13), "btn_viewhatchery"));
  frames(40);  // the window scales in
  ASSERT_EQ(TUTORIAL::_stage(), 151);
  ASSERT_TRUE(HATCHERY::_mc() && !HATCHERY::_mc()->monsterSlots().empty());
  press(*HATCHERY::_mc()->monsterSlots().front());
  ASSERT_TRUE(waitFor([] { return TUTORIAL::_stage() == 152; }, 10));
  HATCHERY::Hide();
  frames(2);
  ASSERT_EQ(TUTORIAL::_stage(), 170);

  // 170 to 174: a goo factory from the resources tab, placed; on to the closing messages.
  ASSERT_TRUE(harvestFor(4, 6 * 3600));
  ASSERT_NO_FATAL_FAILURE(buildFromMenu(1, 4, 180));

  // 180, 181, 190 and 192: their buttons; 190 protects the yard; 193 saves and ends at 205.
  for (int at : {180, 181, 190, 192}) {
    ASSERT_EQ(TUTORIAL::_stage(), at);
    ASSERT_TRUE(TUTORIAL::shownBubble());
    press(*TUTORIAL::shownBubble()->mcButton());
    frames(2);
  }
  ASSERT_EQ(TUTORIAL::_stage(), TUTORIAL::_endstage);
  EXPECT_TRUE(TUTORIAL::hasFinished());
  EXPECT_TRUE(UI_WORKERS::_mc() && UI_WORKERS::_mc()->visible());
  ASSERT_TRUE(waitFor([] { return BASE::saveSettled(); }, 60));
}

TEST_P(TutorialWalk, ANewPlayerIsLedFromTheWelcomeToTheEnd) {
  shots = !inPage();  // one set of pictures
  ASSERT_NO_FATAL_FAILURE(walk());
  DevServer& server = *server_;
  const Json saved = savedStages(server);
  ASSERT_FALSE(saved.empty());
  // Saved stages only rise (the walk takes none of the step-backs).
  for (std::size_t i = 1; i < saved.size(); ++i) EXPECT_GE(saved[i], saved[i - 1]) << saved.dump();
  // The last save carries the end and the tutorial's quests collected.
  const Json last = requestsTo(server, "/base/save").back();
  EXPECT_EQ(formValue(last, "tutorialstage"), "205");
  const Json quests = qf::json::decode(formValue(last, "quests"));
  for (const char* id : {"T1", "D1", "CR3", "C17", "C18"}) EXPECT_EQ(quests.value(id, Json(0)), 2) << id << quests.dump();
  // The server protected the yard for seven days from its own time.
  const Json yard = ownYardReply(server, *walker);
  EXPECT_EQ(yard["protected"], kServerTime + TUTORIAL::kProtectionSeconds);
  EXPECT_EQ(yard["tutorialstage"], 205);
  // Every save went out as the player: the client's own login's token, or the page's session.
  for (const Json& save : requestsTo(server, "/base/save")) EXPECT_EQ(save["bearerMatched"], true);
  if (inPage()) {
    EXPECT_TRUE(requestsTo(server, "player/getinfo").empty());
    EXPECT_EQ(requestsTo(server, "player/pagelogin").size(), 1u);
  }
}

TEST_P(TutorialWalk, OneSeedGivesTheSameSaves) {
  ASSERT_NO_FATAL_FAILURE(walk());
  const Json first = lastSave(*server_);
  TearDown();
  SetUp();
  clock = std::make_shared<FakeClock>(1'700'000'000'000);
  ASSERT_NO_FATAL_FAILURE(walk());
  const Json second = lastSave(*server_);
  for (const auto& [name, said] : first.items()) EXPECT_EQ(said, second[name]) << name;
}

INSTANTIATE_TEST_SUITE_P(Modes, TutorialWalk, ::testing::Values(Mode::Local, Mode::Page),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                           return info.param == Mode::Local ? "Local" : "Page";
                         });

}  // namespace
}  // namespace qf::test
