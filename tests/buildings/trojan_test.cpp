// The trojan horse: its letter, its opening into a wild-monster raid, the stream of 51 monsters
// over 1110 frames, and an opened horse leaving the save.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ai/CUSTOMATTACKS.hpp"
#include "ai/WMATTACK.hpp"
#include "app/game_fixture.hpp"
#include "building_fixture.hpp"
#include "buildings/BUILDING27.hpp"
#include "maproom_ashdeep/ASHDEEP_EMERGENCE_EVENT.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/CREEPS.hpp"
#include "player/Player.hpp"
#include "platform/display/sprite.hpp"
#include "shell/JSON.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGIN.hpp"
#include "shell/SOUNDS.hpp"
#include "support/english.hpp"
#include "support/popups.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_WARNING.hpp"
#include "yard/OpenWindows.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Follows a horse from restored record to letter, raid, monster stream and save. Click queues the
// letter, either of its buttons leads to StartAttack, and that runs the first stream frame at
// once; later frames come from enter-frame events on the horse's sprite. The flags _clicked and
// _spewed guard against a second letter and a second opening. Popups, music, raid state and creeps
// are global, so tests that loop over raids call SetUp and TearDown around each case.
class TrojanTest : public test::BuildingTest {
 protected:
  void SetUp() override {
    BuildingTest::SetUp();
    CREATURELOCKER::Setup();
    if (!GLOBAL::player()) GLOBAL::player() = std::make_shared<Player>();
    GLOBAL::setAttackingPlayer(GLOBAL::player());
    // The popup queue shows its windows on the top layer; closing one takes it off again.
    GLOBAL::_layerTop() = std::make_shared<Sprite>();
    test::useEnglish();
    KEYS::_setup() = true;
    LOGIN::_playerName() = "Wren";
  }

  // Id 5 is also the key under which the save test looks for this horse's record.
  static BUILDING27& horse() {
    BFOUNDATION& b = restore({{"t", 27}, {"id", 5}, {"X", -70}, {"Y", -800}});
    auto* h = dynamic_cast<BUILDING27*>(&b);
    EXPECT_TRUE(h);
    return *h;
  }
  static std::vector<DisplayObjectPtr> queued() { return test::popupWindows(); }
  // Gives null when no window is on screen or when the current one is not a YardWindow.
  static std::shared_ptr<YardWindow> shownLetter() {
    return std::dynamic_pointer_cast<YardWindow>(POPUPS::currentWindow());
  }
  // One frame of the stage's per-frame event reaching the horse.
  static void frame(BUILDING27& h) { h._mc->dispatchEvent(Event(events::kEnterFrame)); }
  // The live monsters the horse let out, oldest first.
  static const std::vector<MonsterBase*>& spawned() { return CREEPS::m_attackingCreeps(); }
};

TEST_F(TrojanTest, ConstructionTakesItsSquareAndNeverLimitsTheCatchUp) {
  EXPECT_FALSE(BUILDING27::_exists());
  BUILDING27& h = horse();
  EXPECT_TRUE(BUILDING27::_exists());
  EXPECT_EQ(h._class, "enemy");
  ASSERT_EQ(h._footprint.size(), 1u);
  EXPECT_EQ(h._footprint[0], (Rect{0, 0, 140, 140}));
  ASSERT_EQ(h._gridCost.size(), 1u);
  EXPECT_EQ(h._gridCost[0].first, (Rect{0, 0, 140, 140}));
  EXPECT_EQ(h._gridCost[0].second, 200);
  // With no countdown of its own, the horse accepts a catch-up step of any length.
  EXPECT_EQ(h.tickLimit(), std::numeric_limits<int>::max());
  // No countdown runs and no state image is chosen, whatever the record holds.
  h._countdownBuild.Set(5);
  // Worker and resources are granted so that their absence can't be why the countdown stays at 5.
  h._hasWorker = h._hasResources = true;
  h.health = 0;
  h.Tick(10);
  EXPECT_EQ(h._countdownBuild.Get(), 5);
  // The fallback "unset" separates a horse that was never drawn from one drawn with an empty state
  // name.
  EXPECT_EQ(h._renderState.value_or("unset"), "");
}

TEST_F(TrojanTest, TheWildMonsterYardModesDoNotDrawItAtConstruction) {
  const struct {
    const char* mode;
    bool drawn;
  } cases[] = {{"build", true}, {"attack", true}, {"wmattack", false}, {"wmview", false}};
  // Whether _renderState holds a value at all is the sign of drawing; its content doesn't matter
  // here.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    GLOBAL::setMode(c.mode);
    std::unique_ptr<BFOUNDATION> made = createBuilding(27);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->_renderState.has_value(), c.drawn);
    // The yard opening's redraw leaves the mode's rule as it is.
    made->Update(true);
    EXPECT_EQ(made->_renderState.has_value(), c.drawn);
  }
}

TEST_F(TrojanTest, AHorseRestoredDuringTheCatchUpDrawsOnTheOpeningsRedraw) {
  // Set before the restore, because the horse decides during construction whether to draw; only
  // the later Update(true) makes up for it.
  GLOBAL::_catchup() = true;
  BUILDING27& h = horse();
  EXPECT_FALSE(h._renderState);
  GLOBAL::_catchup() = false;
  h.Update(true);
  EXPECT_TRUE(h._renderState);
}

TEST_F(TrojanTest, TheLetterNamesThePlayerAndComesBackAfterClosingUnanswered) {
  // Markup in a player's name must reach the letter as escaped text, while the headline's own bold
  // tags stay live.
  LOGIN::_playerName() = "<b>Wren</b>";
  BUILDING27& h = horse();
  h.Click();
  // The flag rises with the click, before the letter has been answered.
  EXPECT_TRUE(CUSTOMATTACKS::_started());
  EXPECT_TRUE(h._clicked);
  ASSERT_EQ(queued().size(), 1u);
  h.Click();  // the letter is already out
  ASSERT_EQ(queued().size(), 1u);

  POPUPS::Show();
  auto letter = shownLetter();
  ASSERT_TRUE(letter);
  EXPECT_EQ(letter->kind, "popup_horse");
  EXPECT_EQ(letter->title, "<b>" + test::english("ai_trojan_headline") + "</b>");
  EXPECT_EQ(letter->text, test::english("ai_trojan_letter", {{"v1", "&lt;b&gt;Wren&lt;/b&gt;"}}));
  ASSERT_EQ(letter->buttons.size(), 2u);
  EXPECT_EQ(letter->buttons[0].label, test::english("ai_trojan_sendback_btn"));
  EXPECT_EQ(letter->buttons[1].label, test::english("ai_trojan_accept_btn"));
  h.Click();
  // The letter on screen is still part of this count, so 1 means that the click added nothing.
  EXPECT_EQ(queued().size(), 1u) << "no second letter while one is on screen";

  POPUPS::Next();  // closed with neither button
  // Closing without an answer has to clear _clicked, or the horse could never offer its letter
  // again.
  EXPECT_FALSE(h._clicked);
  EXPECT_FALSE(h._spewed);
  h.Click();
  EXPECT_EQ(queued().size(), 1u) << "the letter again";
}

TEST_F(TrojanTest, ClicksDoNothingOutsideBuildModeOrDuringTheEmergenceAttack) {
  BUILDING27& h = horse();
  for (const char* mode : {"view", "help", "attack", "wmattack", "wmview"}) {
    GLOBAL::setMode(mode);
    h.Click();
    EXPECT_TRUE(queued().empty()) << mode;
  }
  GLOBAL::setMode("build");
  ASHDEEP_EMERGENCE_EVENT::isAttackActive() = true;
  h.Click();
  EXPECT_TRUE(queued().empty());
  // A refused click leaves no mark, so the same horse can still be clicked once the mode allows
  // it.
  EXPECT_FALSE(h._clicked);
  EXPECT_FALSE(CUSTOMATTACKS::_started());
}

TEST_F(TrojanTest, EitherAnswerOpensTheHorseAndStartsTheRaidOnce) {
  // Button 0 is labelled as sending the horse back and 1 as accepting it, yet both must lead to
  // the same raid.
  for (std::size_t button : {0u, 1u}) {
    SCOPED_TRACE(button);
    SetUp();
    UI2::_warning() = UI_WARNING::create();  // the banner of the yard's HUD
    BUILDING27& h = horse();
    // Leftovers of a scheduled AI attack, which the raid start has to replace: the queue becomes
    // null, the history loses "queued" and "nextAttack", the session count returns to 0 and
    // "lastattack" survives.
    WMATTACK::_isAI() = true;
    WMATTACK::_queued() = Json{{"wave", 3}};
    WMATTACK::_history() = Json{{"queued", 1}, {"lastattack", 10}, {"nextAttack", 5000}, {"sessionsSinceLastAttack", 4}};
    h.Click();
    // The letter must be on screen before it can be pressed; Click alone only queues it.
    POPUPS::Show();
    auto letter = shownLetter();
    ASSERT_TRUE(letter);
    letter->press(button);

    EXPECT_TRUE(h._spewed);
    EXPECT_EQ(POPUPS::currentWindow(), nullptr) << "the letter closes";
    EXPECT_TRUE(h._clicked) << "closing the answered letter does not make it clickable again";
    EXPECT_EQ(SOUNDS::_queuedMusic(), "musicpanic");
    EXPECT_TRUE(UI2::_showWarning());
    ASSERT_TRUE(UI2::_warning());
    // The raid start replaces the horse's own text.
    EXPECT_EQ(UI2::_warning()->tText()->text(), test::english("msg_dontpanic"));
    EXPECT_EQ(UI2::_warning()->tText()->getTextFormat(0, 1).size.value_or(0), 28);
    EXPECT_TRUE(CUSTOMATTACKS::_started());
    EXPECT_FALSE(WMATTACK::_isAI());
    EXPECT_TRUE(WMATTACK::_inProgress());
    EXPECT_EQ(WMATTACK::state().attackStarts, 1);
    // Saving stays blocked from the moment the raid starts.
    EXPECT_TRUE(BASE::_blockSave());
    EXPECT_TRUE(WMATTACK::_queued().is_null());
    EXPECT_EQ(WMATTACK::_history(), (Json{{"lastattack", 10}, {"sessionsSinceLastAttack", 0}}));
    EXPECT_EQ(h._spewNumber, 1) << "the first frame runs at once";
    ASSERT_EQ(spawned().size(), 1u);

    // The other button, a click and a second opening change nothing.
    letter->press(1 - button);
    // The unchanged counts below show that an opened horse ignores every further way in: its
    // letter, a click and a direct StartAttack.
    h.Click();
    h.StartAttack();
    EXPECT_EQ(h._spewNumber, 1);
    EXPECT_EQ(spawned().size(), 1u);
    EXPECT_EQ(WMATTACK::state().attackStarts, 1);
    EXPECT_TRUE(queued().empty());
    TearDown();
  }
}

TEST_F(TrojanTest, OpeningNeedsBuildModeAndPlaysTheRealmsPanicInAshdeep) {
  BUILDING27& h = horse();
  GLOBAL::setMode("view");
  h.StartAttack();
  // The refused opening must not mark the horse as spent, since the same horse is opened further
  // down.
  EXPECT_FALSE(h._spewed);
  EXPECT_FALSE(WMATTACK::_inProgress());
  EXPECT_TRUE(spawned().empty());

  GLOBAL::setMode("build");
  // The yard type changes after the horse was restored, so the music has to be chosen at the
  // opening, not at construction.
  BASE::yardType() = EnumYardType::ASHDEEP_YARD;
  h.StartAttack();
  EXPECT_TRUE(h._spewed);
  EXPECT_EQ(SOUNDS::_queuedMusic(), "musicipanic");
}

TEST_F(TrojanTest, TheStreamSpawnsFiftyOneMonstersOnItsScheduleAndThenStops) {
  struct Row {
    const char* id;
    std::vector<int> frames;
  };
  // One monster comes every 20 frames and the type changes after each hundred. Frame 1 adds an
  // extra C1, so the total is 6 + 9 * 5 = 51. A slot at 1120 would lie past the last frame, 1110.
  const Row schedule[] = {
      {"C1", {1, 20, 40, 60, 80, 100}},
      {"C2", {120, 140, 160, 180, 200}},
      {"C3", {220, 240, 260, 280, 300}},
      {"C4", {320, 340, 360, 380, 400}},
      // frames 420 to 500 would be "C5": nothing comes out
      {"C6", {520, 540, 560, 580, 600}},
      {"C7", {620, 640, 660, 680, 700}},
      {"C8", {720, 740, 760, 780, 800}},
      {"C9", {820, 840, 860, 880, 900}},
      {"C10", {920, 940, 960, 980, 1000}},
      {"C11", {1020, 1040, 1060, 1080, 1100}},
  };
  std::vector<std::pair<int, std::string>> expected;
  for (const Row& r : schedule)
    for (int f : r.frames) expected.emplace_back(f, r.id);

  BUILDING27& h = horse();
  // Moved off the origin so that the spawn point shows its offset: (300, 150) becomes (220, 258),
  // which is 80 less in x and 108 more in y.
  h.x = 300;
  h.y = 150;
  h.StartAttack();
  std::vector<std::pair<int, std::string>> seen;
  // Indexed by frame number, with room beyond 1110; -1 marks a frame that was never recorded.
  std::vector<int> cells(1300, -1);
  // Runs after each frame and pairs every newly listed monster with the current _spewNumber. It
  // relies on the spawn list keeping its order and never shrinking during the run, since
  // seen.size() doubles as the next index to read.
  auto note = [&] {
    while (seen.size() < spawned().size()) seen.emplace_back(h._spewNumber, spawned()[seen.size()]->_creatureID);
    cells[static_cast<std::size_t>(h._spewNumber)] = h._cell;
  };
  // StartAttack has already played frame 1, so it has to be noted before the loop sends the next
  // one.
  note();
  // Only 1109 more frames are needed to reach 1110; the surplus shows that the stream has really
  // stopped.
  for (int i = 0; i < 1200; ++i) {
    frame(h);
    note();
  }

  EXPECT_EQ(seen, expected);
  EXPECT_EQ(seen.size(), 51u);
  EXPECT_EQ(h._spewNumber, BUILDING27::SPEW_FRAMES) << "detached after frame 1110";
  EXPECT_EQ(CREEPS::_creepCount(), 51);
  EXPECT_EQ(CREEPS::_creeps().size(), 51u) << "every one registered and live";
  for (const MonsterBase* s : spawned()) {
    EXPECT_GT(s->health(), 0);
    EXPECT_EQ(*s->_tmpPoint, (Point{220, 258}));
    EXPECT_GE(s->m_rotation, 0);
    EXPECT_LT(s->m_rotation, 360);
  }
  // The open cell on every spawn, the closed one on the tens between; the frames where no
  // monster comes leave the picture as it was.
  EXPECT_EQ(cells[1], BUILDING27::CELL_OPEN);
  // Frame 9 shows that the open cell holds between changes; it closes only on frame 10.
  EXPECT_EQ(cells[9], BUILDING27::CELL_OPEN);
  EXPECT_EQ(cells[10], BUILDING27::CELL_CLOSED);
  EXPECT_EQ(cells[20], BUILDING27::CELL_OPEN);
  EXPECT_EQ(cells[400], BUILDING27::CELL_OPEN);
  EXPECT_EQ(cells[410], BUILDING27::CELL_CLOSED);
  // The picture closed at 410 and nothing spawns in this stretch, so it has to stay closed on what
  // would otherwise be opening frames.
  for (int f = 420; f <= 500; f += 20)
    EXPECT_EQ(cells[static_cast<std::size_t>(f)], BUILDING27::CELL_CLOSED) << f;
  EXPECT_EQ(cells[1100], BUILDING27::CELL_OPEN);
  EXPECT_EQ(cells[1110], BUILDING27::CELL_CLOSED);
}

TEST_F(TrojanTest, ThePowerFactorFollowsTheYardsWholePointsAndValue) {
  // The factor steps on the sum of points and value: up to 3,000,000 gives 0.4, up to 5,000,000
  // gives 0.6, up to 8,000,000 gives 0.8 and anything above gives 1, each bound belonging to the
  // lower step. The fractional row proves that both parts are cut before adding: 2999999.7 + 0.6
  // would pass 3,000,000, but 2999999 + 0 does not.
  const struct {
    double points, value, factor;
  } cases[] = {
      {0, 0, 0.4},           {2000000, 1000000, 0.4}, {2000000, 1000001, 0.6},
      {2999999.7, 0.6, 0.4},  // whole numbers: 2999999 + 0
      {5000000, 0, 0.6},     {5000001, 0, 0.8},       {4000000, 4000000, 0.8},
      {4000000, 4000001, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.points) + " + " + std::to_string(c.value));
    SetUp();
    BASE::_basePoints() = c.points;
    BASE::_baseValue() = c.value;
    BUILDING27& h = horse();
    // The opening frame already lets out one C1, so no further frames are needed to read its
    // strength.
    h.StartAttack();
    ASSERT_EQ(spawned().size(), 1u);
    // The factor is the monster's strength: its health is the table's times the factor.
    const double full = CREATURES::GetProperty("C1", "health", 0, false);
    // A table health of 0 would make the comparison below hold for any factor.
    ASSERT_GT(full, 0);
    EXPECT_EQ(spawned()[0]->maxHealth(), std::trunc(full * c.factor));
    TearDown();
  }
}

TEST_F(TrojanTest, AnOpenedHorseIsLeftOutOfTheSave) {
  BUILDING27& h = horse();
  // Exported while still closed, as the baseline: the only change before the second export is the
  // opening.
  std::optional<Json> record = h.Export();
  ASSERT_TRUE(record);
  EXPECT_EQ((*record)["t"], 27);
  EXPECT_TRUE(BFOUNDATION::getBuildingSaveData().records.contains("5"));

  h.StartAttack();
  EXPECT_FALSE(h.Export());
  EXPECT_FALSE(BFOUNDATION::getBuildingSaveData().records.contains("5"));
}

TEST_F(TrojanTest, AClearedHorseStopsItsStream) {
  BUILDING27& h = horse();
  h.StartAttack();
  // Taken before clear() so that the event can still be sent to the same node afterwards.
  SpritePtr node = h._mc;
  h.clear();
  node->dispatchEvent(Event(events::kEnterFrame));
  EXPECT_EQ(spawned().size(), 1u);
}

// The whole client against the devserver: a horse kept in the yard is drawn on opening and saved
// while closed; once opened it leaves the next save and a fresh client finds no horse.
class TrojanFlow : public test::GameFixture {
 protected:
  // Serves as both the record's id and its key in the building data, so one constant finds the
  // horse in the yard and in the saves.
  static constexpr std::uint32_t kHorse = 2;

  // The clock equals the yard's savetime, so the load has no elapsed time to replay.
  void seed(test::DevServer& server) {
    server.setClock(2000000);
    player = server.addPlayer("ada");
    server.seedPlayer(player.id, 1, 205);
    const Json yard{{"savetime", 2000000},
                    {"tutorialstage", 205},
                    {"buildingdata", Json{{"1", Json{{"t", 14}, {"id", 1}, {"X", 0}, {"Y", 0}, {"l", 2}}},
                                          {"2", Json{{"t", 27}, {"id", kHorse}, {"X", -70}, {"Y", -800}}}}}};
    server.seedYard(player.id, 0, yard.dump());
  }
  // Waits for three things, as loaded data alone is not enough: the catch-up must also be over and
  // the hall, id 1, must exist.
  static bool yardOpen() {
    return !BASE::loadObject().empty() && !GLOBAL::_catchup() && BASE::getBuildingByID(1);
  }
  // The building records of the last save the server received.
  static Json lastSavedRecords(test::DevServer& server) {
    // Each matching save overwrites the result, so the latest one wins. With no save it stays
    // null, in which contains finds no key.
    Json out;
    for (const Json& e : requestsTo(server, "/base/save"))
      for (const Json& f : e["form"])
        if (f["name"] == "buildingdata") out = JSON::decode(f["value"].get<std::string>());
    return out;
  }
  // Saves at once and waits for the server's reply.
  bool saveNow(test::DevServer& server) {
    // The count is taken before saving because saveSettled could still be true from an earlier
    // save; only a new request together with a settled state ends the wait.
    const std::size_t before = requestsTo(server, "/base/save").size();
    BASE::Save(0, false, true);
    return runUntil([&] { return requestsTo(server, "/base/save").size() > before && BASE::saveSettled(); });
  }

  test::DevServer::Player player;
};

TEST_F(TrojanFlow, AnOpenedHorseIsGoneAfterTheNextSaveAndReload) {
  test::DevServer& server = serve();
  seed(server);
  start(settingsFor(server, player.token));
  ASSERT_TRUE(runUntil(yardOpen, 20000));
  auto* horse = dynamic_cast<BUILDING27*>(BASE::getBuildingByID(kHorse));
  ASSERT_TRUE(horse);
  EXPECT_TRUE(horse->_renderState) << "drawn once the yard is open";

  ASSERT_TRUE(saveNow(server));
  EXPECT_TRUE(lastSavedRecords(server).contains(std::to_string(kHorse))) << "a closed horse is kept";

  horse->Click();
  ASSERT_TRUE(horse->_clicked);
  horse->StartAttack();  // the letter's answer
  // Frame 20 is the second spawn after frame 1, and the third comes only at 40, hence the two
  // monsters expected next.
  ASSERT_TRUE(runUntil([&] { return horse->_spewNumber >= 20; }));
  EXPECT_EQ(CREEPS::m_attackingCreeps().size(), 2u) << "the stream runs on the client's frames";
  EXPECT_TRUE(BASE::_blockSave()) << "no save while the raid runs";

  // The raid ends (its own part lifts the save block) and the yard is saved.
  CREEPS::Clear();
  // The raid state and the save block are lifted by hand before saveNow, which would otherwise
  // wait for a request that the block holds back.
  WMATTACK::_inProgress() = false;
  BASE::_blockSave() = false;
  ASSERT_TRUE(saveNow(server));
  const Json records = lastSavedRecords(server);
  EXPECT_TRUE(records.contains("1"));
  EXPECT_FALSE(records.contains(std::to_string(kHorse)));

  // A fresh client loads the yard the server kept.
  settle();
  stage->removeChildren();
  // Drops the first client's global state, so whatever the second one finds must come from the
  // server. Its start reuses the same player token and therefore loads the same yard.
  GameContext::reset();
  start(settingsFor(server, player.token));
  ASSERT_TRUE(runUntil(yardOpen, 20000));
  EXPECT_EQ(BASE::getBuildingByID(kHorse), nullptr);
  // Searching by class as well catches a horse that came back under another id.
  EXPECT_TRUE(InstanceManager::getInstancesByClass<BUILDING27>().empty());
}

}  // namespace
}  // namespace qf
