// The realm played through as a new user plays it, the whole client against the devserver on
// the fake clock, seeded as the local play script seeds a player whose portal has fully risen:
// the portal's panel enters the descent, each of its thirteen yards is attacked (monsters
// dropped from the attack bar, the battle run, the attack ended), the last one captured; the
// realm yard's map button opens the realm's map room, whose neighbours and tribes are viewed,
// written to and attacked from the map and from the list; the portal leads back up, and the
// housing window's ascension brings realm monsters up into the surface housing.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ai/AIATTACKPOPUP.hpp"
#include "ai/ATTACK.hpp"
#include "ai/DROPZONE.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/BRESOURCE.hpp"
#include "buildings/BuildingClasses.hpp"
#include "buildings/HOUSING.hpp"
#include "game_fixture.hpp"
#include "maproom/PopupAttackEnd.hpp"
#include "maproom_ashdeep/ASHDEEP_ASCENSION_POPUP.hpp"
#include "maproom_ashdeep/ASHDEEP_DESCENT_POPUPS.hpp"
#include "maproom_ashdeep/BaseMarkers.hpp"
#include "maproom/views/MapBasePopup.hpp"
#include "maproom_ashdeep/DescentBasePopup.hpp"
#include "maproom_ashdeep/DescentLayer.hpp"
#include "maproom_ashdeep/DescentMapRoom.hpp"
#include "maproom_ashdeep/DescentMonsterBase.hpp"
#include "maproom_ashdeep/ListView.hpp"
#include "maproom_ashdeep/MAPROOM_ASHDEEP.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "maproom_ashdeep/MapRoom.hpp"
#include "maproom_ashdeep/MapView.hpp"
#include "maproom_ashdeep/PlayerLayer.hpp"
#include "monsters/CREEPS.hpp"
#include "platform/display/image_codec.hpp"
#include "platform/text/text_field.hpp"
#include "player/Player.hpp"
#include "rendering/ImageCache.hpp"
#include "rendering/MAP.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "shell/KEYS.hpp"
#include "ui/Button.hpp"
#include "ui/CREATUREBUTTON.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_BOTTOM.hpp"
#include "ui/UI_TOP.hpp"
#include "ui/UI_VISITOR.hpp"
#include "windows/BUILDINGINFO.hpp"
#include "windows/HOUSINGPOPUP.hpp"
#include "windows/HATCHERYPOPUP.hpp"
#include "windows/HATCHERYCCPOPUP.hpp"
#include "buildings/HATCHERY.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/ERRORMESSAGE.hpp"
#include <map>

namespace qf::test {
namespace {

struct RealmWalk : GameFixture {
  DevServer::Player local;
  static constexpr std::int64_t kPerDrop = 2;  // monsters flung beside a building at a time
  bool captured = false;

  // As the play script makes its local player (a developed yard on the second-generation map,
  // Radud and two held items, a neighbour in a hostile alliance, an empty outpost, a friend who
  // has written) and seeds the portal at its last stage, with the server flags it plays with.
  void seedAsPlay(int portalStage) {
    DevServer& server = serve({.extraArgs = {"--flag", "mushrooms=1", "--flag", "maproom=1", "--flag",
                                             "nwm_relocate=1", "--flag", "ashdeep=1", "--flag", "ers=1", "--flag",
                                             "yp_version=2"}});
    const CommandResult made =
        runDevServerCommand({"--data", server.dataDir().string(), "--new-player", "local", "--yard", "developed",
                             "--second-map", "--credits", "500", "--held", "SP2=2", "--held", "FIX=1"});
    ASSERT_EQ(made.exitCode, 0) << made.out;
    local.token = made.out.substr(0, made.out.find('\n'));
    ASSERT_EQ(runDevServerCommand({"--data", server.dataDir().string(), "--new-player", "local-neighbour", "--yard",
                                   "developed", "--second-map"})
                  .exitCode,
              0);
    // Players who have passed the descent too, developed as the local player is: the realm's
    // board lists real players with a realm yard, at their own levels.
    for (const char* name : {"Bryn", "Cato", "Dara", "Esk", "Fenn", "Gale", "Holt", "Ivo"}) {
      const CommandResult below = runDevServerCommand(
          {"--data", server.dataDir().string(), "--new-player", name, "--yard", "developed", "--second-map"});
      ASSERT_EQ(below.exitCode, 0) << below.out;
      server.control("yard", {{"token", below.out.substr(0, below.out.find('\n'))},
                              {"root", "ashdeep"},
                              {"record", Json{{"savetime", 1}}.dump()}});
    }
    const FormPairs me{{"token", local.token}};
    const auto as = [&](FormPairs fields) {
      fields.insert(fields.begin(), me.begin(), me.end());
      return fields;
    };
    server.control("player", as({{"tutorialstage", "205"}}));
    const auto lastRise = static_cast<std::int64_t>(clock->deviceSeconds()) - 43200;
    server.control("portal", as({{"level", std::to_string(portalStage)},
                                 {"lasttime", std::to_string(lastRise)},
                                 {"townhall", "5"}}));
    server.control("alliance", as({{"alliance_id", "2"},
                                   {"name", "Ashclaws"},
                                   {"image", "5"},
                                   {"relationships", R"({"1":-1})"},
                                   {"neighbour_alliance", "2"}}));
    server.control("alliance", as({{"alliance_id", "1"},
                                   {"name", "Fenwardens"},
                                   {"image", "2"},
                                   {"relationships", R"({"2":-1})"},
                                   {"powers", R"([{"id":"ap_declarewar","seconds":604800}])"}}));
    server.control("emptyoutpost",
                   as({{"credits", "1600"}, {"resources", R"({"r1":12000000,"r2":12000000,"r3":6000000,"r4":0})"}}));
    server.control("mailfriend", as({{"name", "Wren"},
                                     {"last_name", "Fairweather"},
                                     {"subject", "Twigs for trade"},
                                     {"message", "My stores are full of twigs. Could you spare some pebbles?"}}));
    server.control("login", as({{"sessioncount", "11"}}));
    server.setClock(serverNow);
    server.control("giftnews", as({{"kind", "gifts"}, {"giftid", "1"}, {"name", "Wren"}, {"from", "Wren"}, {"pic", ""}}));
  }

  void keepShot(const std::string& name) { writeShotOnceDrawn(name); }
  // Frames with the tweens moved and a game second between every 40 of them, until done.
  bool waitFor(const std::function<bool()>& done, int seconds) {
    for (int s = 0; s < seconds; ++s) {
      for (int f = 0; f < 40; ++f) {
        if (done()) return true;
        frames(1);
      }
      stage->injectMouseMove(s % 2 ? 300 : 400, 300);
    }
    return done();
  }
  // The windows of the popup queue closed one by one, as the player reads and closes them.
  void closePopups() {
    for (int i = 0; i < 40 && POPUPS::_open(); ++i) {
      POPUPS::Next();
      frames(2);
    }
  }
  // A yard open in its mode, its catch-up over, the HUD up.
  bool yardIn(const std::string& mode) {
    return waitFor([&] { return yardOpen() && GLOBAL::mode() == mode && UI2::_top(); }, 60);
  }
  // The pointer over the building's hit shape, then a press and release there.
  Point clickOn(BFOUNDATION& b) {
    hoverYardPoint({b.x, b.y});
    const Rect hit = b._mcHit->getBounds(stage.get());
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
    frame();
    return at;
  }
  // The button of the building panel with this label, pressed.
  void pressPanelButton(const std::string& key) {
    ASSERT_TRUE(BUILDINGINFO::isOpen());
    const auto& column = BUILDINGINFO::_buttonsMC();
    ASSERT_TRUE(column);
    std::vector<std::string> seen;
    for (int i = 0; i < column->numChildren(); ++i)
      if (auto b = std::dynamic_pointer_cast<Button>(column->getChildAt(i))) {
        seen.push_back(b->labelKey());
        if (b->labelKey() != key) continue;
        b->dispatchEvent(MouseEvent(events::kMouseDown));
        b->dispatchEvent(MouseEvent(events::kMouseUp));
        b->dispatchEvent(MouseEvent(events::kClick));
        frame();
        return;
      }
    std::string all;
    for (const auto& s : seen) all += s + " ";
    FAIL() << "no " << key << " on the panel: " << all;
  }
  // The first of a list that is of the kind asked for, or none.
  template <typename Kind, typename List>
  static std::shared_ptr<Kind> firstOfKind(const List& list) {
    for (const auto& m : list)
      if (auto k = std::dynamic_pointer_cast<Kind>(m)) return k;
    return nullptr;
  }
  // A map marker pressed with the pointer over it, as a player presses it: its leave poll
  // closes the options of one the pointer is not over.
  void pressMarker(const std::shared_ptr<maproom::ServedMarker>& m) {
    const Rect& r = m->smallHit();
    const Point at = m->localToGlobal({r.x + r.width / 2, r.y + r.height / 2});
    stage->injectMouseMove(at.x, at.y);
    m->dispatchEvent(MouseEvent(events::kMouseDown));
  }
  static void click(const std::shared_ptr<Button>& b) {
    ASSERT_TRUE(b);
    b->dispatchEvent(MouseEvent(events::kMouseDown));
    b->dispatchEvent(MouseEvent(events::kMouseUp));
    b->dispatchEvent(MouseEvent(events::kClick));
  }

  // The armed ring moved out from the building until the ground lets it drop, and dropped
  // there: each round a little further round the hall.
  bool dropBeside(const BFOUNDATION& building, int round) {
    const BFOUNDATION* hall = &building;
    const auto& ring = ATTACK::_dropZone();
    if (!hall || !ring) return false;
    for (double r = 60; r < 1500; r += 20)
      for (int k = 0; k < 24; ++k) {
        const double a = (k + round * 7) * 3.14159265 / 12;
        const Point at{std::round(hall->x + r * std::cos(a)), std::round(hall->y + r * std::sin(a))};
        if (!ring->allowsDropAt(at)) continue;
        const Point pointer = hoverYardPoint(at);
        if (!ring->allowsDropAt({ring->x(), ring->y()})) continue;
        stage->injectMouseDown(pointer.x, pointer.y);
        stage->injectMouseUp(pointer.x, pointer.y);
        return true;
      }
    return false;
  }
  // A wild monsters' raid warning answered: the player fights it now, and the raid plays out.
  void answerRaidWarnings() {
    const auto warning = raidWarning();
    if (!warning) return;
    click(warning->sendNow());
    frames(2);
    waitFor([] { return CREEPS::m_attackingCreeps().empty() || CREEPS::_creepCount() == 0; }, 300);
    frames(40);
    closePopups();
  }
  static std::shared_ptr<AIATTACKPOPUP> raidWarning() {
    for (const auto& layer : {GLOBAL::_layerWindows(), GLOBAL::_layerTop()})
      for (int i = layer ? layer->numChildren() - 1 : -1; i >= 0; --i)
        if (auto warning = std::dynamic_pointer_cast<AIATTACKPOPUP>(layer->getChildAt(i))) return warning;
    return nullptr;
  }
  // The surface monsters housed and healthy.
  static std::int64_t army() {
    std::int64_t n = 0;
    if (GLOBAL::player())
      for (const MonsterData& kind : GLOBAL::player()->m_monsterList) n += kind.numHealthyHousedCreeps();
    return n;
  }
  // The player waits at home, the game open, while the hatcheries fill the housing: a game
  // second a frame (the server's clock moving with it), the pointer stirring, until the
  // housing holds `wanted` monsters or the time runs out.
  bool waitForArmy(std::int64_t wanted, int seconds) {
    const auto full = [] { return HOUSING::_housingUsed().Get() + 10 >= HOUSING::_housingCapacity().Get(); };
    for (int s = 0; s < seconds && army() < wanted && !full(); ++s) {
      clock->advance(975);
      frames(1);
      if (s % 60 == 0) {
        answerRaidWarnings();
        serverNow += 60;
        server_->setClock(serverNow);
        stage->injectMouseMove(s % 120 ? 300 : 400, 300);
      }
      // Now and then the harvesters banked and more monsters queued with what they brought.
      if (s % 900 == 0) {
        for (BRESOURCE* h : InstanceManager::getInstancesByClass<BRESOURCE>())
          if (h && !h->_placing) h->Bank();
        closePopups();
        queueInHatcheries(4);
      }
    }
    return army() >= wanted || full();
  }
  // Every hatchery's window opened from its menu button and its first kinds queued, as far as
  // the goo goes, then closed.
  void queueInHatcheries(int perKind) {
    for (BFOUNDATION* h : InstanceManager::getInstancesByClass<BFOUNDATION>()) {
      if (!h || h->_type != 13 || h->_placing || h->isBuilding()) continue;
      pressHatcheryMenuButton(*h);
      frames(40);
      // With a control centre the hatcheries' button opens its window, which queues for all.
      if (const auto centre = HATCHERYCC::_mc()) {
        const auto slots = centre->monsterSlots();
        // A kind's picture held down queues one after another until let go.
        for (std::size_t k = 0; k < slots.size() && k < 3; ++k) {
          const auto held = slots[k]->child<DisplayObject>("mcMonster");
          const double goo = BASE::_resources().get(4);
          held->dispatchEvent(MouseEvent(events::kMouseDown));
          for (int f = 0; f < 400 && BASE::_resources().get(4) > goo - perKind * 10.0 * 0 - 1e18 && f < perKind * 12; ++f) frame();
          stage->injectMouseUp(0, 0);
          frames(2);
        }
        HATCHERYCC::Hide();
        frames(10);
        closeMessages();
        return;
      }
      if (!HATCHERY::_mc()) continue;
      const auto slots = HATCHERY::_mc()->monsterSlots();
      for (std::size_t k = 0; k < slots.size() && k < 3; ++k)
        for (int n = 0; n < perKind; ++n) {
          slots[k]->dispatchEvent(MouseEvent(events::kMouseDown));
          frame();
        }
      HATCHERY::Hide();
      frames(10);
      closeMessages();
    }
  }
  std::int64_t serverNow = static_cast<std::int64_t>(std::time(nullptr));  // the player is made on the real clock
  void enterDescentFromThePortal();
  void fightDescentDepth(int depth);
};

// The risen portal clicked: the first time it entices, and its window's button enters the
// descent, whose window opens on its target.
void RealmWalk::enterDescentFromThePortal() {
  BFOUNDATION* portal = ASHDEEPPORTAL::building();
  ASSERT_TRUE(portal) << "no portal in the yard";
  ASSERT_TRUE(ASHDEEPPORTAL::isAboveMaxLevel());
  // A raid can come on the way to the portal (a slow machine spends more game time on the
  // loads before it): its warning hides the bars, and the yard selects nothing until the
  // player has answered it.
  for (int tries = 0; tries < 3; ++tries) {
    answerRaidWarnings();
    clickOn(*portal);
    if (POPUPS::_open() || BUILDINGINFO::isOpen() || !raidWarning()) break;
  }
  if (!POPUPS::_open()) {
    ASSERT_NO_FATAL_FAILURE(pressPanelButton(ASHDEEPPORTAL::ENTER_BUTTON));
    ASSERT_TRUE(waitFor([] { return MAPROOM_DESCENT::_open() && MAPROOM_DESCENT::loadState() == 2; }, 20));
    frames(20);
    return;
  }
  const auto entice = std::dynamic_pointer_cast<clips::LibraryClip>(POPUPS::currentWindow());
  ASSERT_TRUE(entice);
  ASSERT_EQ(entice->artName(), ASHDEEP_DESCENT_POPUPS::kEnticeArt);
  click(entice->child<Button>("bEnter"));
  ASSERT_TRUE(waitFor([] { return MAPROOM_DESCENT::_open() && MAPROOM_DESCENT::loadState() == 2; }, 20));
  frames(20);
}

// One descent yard: its target marker pressed, the attack button, the taunt read, the bar's
// monsters dropped a few at a time beside the camp's buildings, the battle run until it ends
// by itself or the player ends it, the windows that follow read, and home again (or, after
// the last depth, the capture's button down into the realm yard).
void RealmWalk::fightDescentDepth(int depth) {
  SCOPED_TRACE(depth);
  ASSERT_TRUE(MAPROOM_DESCENT::_mc());
  const auto& board = MAPROOM_DESCENT::_mc()->players;
  ASSERT_TRUE(board);
  ASSERT_EQ(board->targetLvl, depth - 1) << "the descent's next depth";
  const auto target = std::dynamic_pointer_cast<DescentMonsterBase>(board->targetBase);
  ASSERT_TRUE(target);
  target->dispatchEvent(MouseEvent(events::kMouseDown));
  frames(20);
  ASSERT_TRUE(target->popUp && target->attackBtn);
  click(target->attackBtn);
  ASSERT_TRUE(yardIn("wmattack")) << GLOBAL::mode();
  EXPECT_EQ(GLOBAL::_loadmode(), "iwmattack");
  EXPECT_TRUE(ASHDEEP_DESCENT_POPUPS::isInDescent());
  closePopups();  // the leader's taunt

  // A few of the bar's monsters beside each building still standing; when they have fallen
  // and buildings still stand, a few more, as long as the bar has any.
  const auto standingNow = [] {
    std::vector<BFOUNDATION*> out;
    for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>())
      if (b && b->health() > 0 && b->_class != "wall" && b->_class != "trap" && b->_class != "decoration") out.push_back(b);
    return out;
  };
  const auto alive = [] {
    int n = 0;
    for (const MonsterBase* m : CREEPS::m_attackingCreeps())
      if (m && m->health() > 0) ++n;
    return n;
  };
  for (int wave = 0; wave < 12 && ATTACK::leftToFling() > 0 && !ATTACK::_sentOver(); ++wave) {
    const std::vector<BFOUNDATION*> standing = standingNow();
    if (standing.empty()) break;
    for (std::size_t i = 0; i < standing.size() && ATTACK::leftToFling() > 0; ++i) {
      std::int64_t loaded = 0;
      for (const auto& row : UI2::_top()->_creatureButtons) {
        auto button = std::dynamic_pointer_cast<CREATUREBUTTON>(row);
        if (!button) continue;
        while (loaded < kPerDrop) {
          const std::int64_t before = ATTACK::_flingerBucket().get(button->creatureID());
          button->plus()->dispatchEvent(MouseEvent(events::kMouseDown));
          button->plus()->dispatchEvent(MouseEvent(events::kMouseUp));
          if (ATTACK::_flingerBucket().get(button->creatureID()) == before) break;
          ++loaded;
        }
      }
      if (loaded == 0 || !ATTACK::_dropZone()) break;
      ASSERT_TRUE(dropBeside(*standing[i], wave));
      frames(2);
    }
    waitFor([&] { return alive() == 0 || standingNow().empty() || ATTACK::_sentOver(); }, 40);
  }
  ASSERT_GT(CREEPS::m_attackingCreeps().size(), 0u) << "nothing was flung";
  // The battle runs on until the attack ends by itself, or the player ends it.
  waitFor([] { return ATTACK::_sentOver(); }, 300);

  // The battle runs; the attack ends by itself once nothing fights, or the player ends it.
  if (GLOBAL::mode() == "wmattack" && UI2::_visitor()) click(UI2::_visitor()->bReturn());
  frames(5);
  std::string errors;
  for (const auto& e : ERRORMESSAGE::state().shown) errors += " [" + e.message + "]";
  EXPECT_GE(ATTACK::damagePercent(), 90) << "the depth's camp taken" << errors;
  // The next opening's target shows the depth fallen; the last one's capture passes the descent.
  if (depth == 13) {
    EXPECT_EQ(MAPROOM_DESCENT::_descentLvl(), MAPROOM_DESCENT::_descentLvlMax);
  }
  // The windows that follow, read one by one; the attack's end window waits for the save.
  for (int i = 0; i < 10 && POPUPS::_open(); ++i) {
    const auto w = std::dynamic_pointer_cast<clips::LibraryClip>(POPUPS::currentWindow());
    // The capture of the last depth: its button goes down into the realm yard.
    if (w && w->artName() == ASHDEEP_DESCENT_POPUPS::kCaptureArt && depth == 13) {
      captured = true;
      click(w->child<Button>("bAction"));
      break;
    }
    if (auto end = std::dynamic_pointer_cast<popup_attackend>(w)) {
      ASSERT_TRUE(waitFor([&] { return end->bAction()->Enabled(); }, 30));
      EXPECT_EQ(end->bAction()->labelKey(), "btn_returnhome");
      click(end->bAction());
      break;
    }
    POPUPS::Next();
    frames(2);
  }
  ASSERT_TRUE(waitFor([] { return yardOpen() && UI2::_top(); }, 30));
  frames(10);
  if (!captured) {
    EXPECT_TRUE(BASE::isMainYard()) << "home again after the depth";
    EXPECT_FALSE(MAPROOM_DESCENT::_open());
  }
}

TEST_F(RealmWalk, TheDescentTheRealmMapTheWayBackAndTheAscension) {
  ASSERT_NO_FATAL_FAILURE(seedAsPlay(5));
  runTimers();
  start(settingsFor(*server_, local.token));
  ASSERT_TRUE(runUntil(hudOpen, 30000));
  ASSERT_TRUE(settle());
  frames(40);
  closePopups();
  ASSERT_EQ(GLOBAL::mode(), "build");

  ASSERT_NO_FATAL_FAILURE(enterDescentFromThePortal());
  ASSERT_EQ(MAPROOM_DESCENT::_descentLvl(), 1);
  for (int depth = 1; depth <= 13; ++depth) {
    if (depth > 1) {
      closePopups();
      answerRaidWarnings();
      waitForArmy(40, 6 * 3600);
      ASSERT_GT(army(), 10) << "the hatcheries refill the housing";
      closePopups();
      closeMessages();
      answerRaidWarnings();
      frames(2);
      ASSERT_NO_FATAL_FAILURE(enterDescentFromThePortal());
    }
    ASSERT_NO_FATAL_FAILURE(fightDescentDepth(depth));
  }
  ASSERT_TRUE(captured) << "the last depth's capture window";
  // The descent's yards are the realm's too: the realm yard is the one open in its own build mode.
  ASSERT_TRUE(waitFor([] {
    return yardOpen() && UI2::_top() && BASE::yardType() == EnumYardType::ASHDEEP_YARD && GLOBAL::_loadmode() == "ibuild";
  }, 60));
  EXPECT_EQ(GLOBAL::_loadmode(), "ibuild");
  EXPECT_TRUE(MAPROOM_DESCENT::DescentPassed());
  EXPECT_FALSE(MAPROOM_DESCENT::_inDescent());
  frames(40);
  closePopups();

  // The realm yard's map button opens the realm map room on its map view.
  ASSERT_TRUE(UI_BOTTOM::_mc() && UI_BOTTOM::_mc()->bMap);
  press(*UI_BOTTOM::_mc()->bMap);
  ASSERT_TRUE(MAPROOM_ASHDEEP::_open());
  ASSERT_TRUE(waitFor([] { return MAPROOM_ASHDEEP::loadState() == 2; }, 20));
  frames(20);
  const auto room = MAPROOM_ASHDEEP::_mc();
  ASSERT_TRUE(room);
  EXPECT_EQ(maproom_ashdeep::MapRoom::currentView(), room->mv);
  EXPECT_GT(room->players->basesForeign.size(), 7u) << "realm neighbours";
  EXPECT_EQ(room->players->basesWM.size(), 7u) << "the realm's tribes";
  keepShot("realm-walk-map.png");

  // A neighbour on the map pressed: its options panel; its message button opens a letter to
  // it, which the player closes again.
  const auto neighbour = firstOfKind<maproom_ashdeep::ForeignBase>(room->players->basesForeign);
  ASSERT_TRUE(neighbour);
  pressMarker(neighbour);
  frames(40);
  ASSERT_TRUE(neighbour->options() && neighbour->options()->parent()) << "the neighbour's options";
  ASSERT_TRUE(neighbour->msgBtn && neighbour->msgBtn->parent());
  const int windowsBefore = GLOBAL::_layerWindows()->numChildren();
  click(neighbour->msgBtn);
  frames(10);
  ASSERT_EQ(GLOBAL::_layerWindows()->numChildren(), windowsBefore + 2) << "a letter to the neighbour over its blocker";
  const DisplayObjectPtr letter = GLOBAL::_layerWindows()->getChildAt(GLOBAL::_layerWindows()->numChildren() - 1);
  keepShot("realm-walk-letter.png");
  letter->removeFromParent();
  frames(10);
  // Its attack: a player without realm monsters is told to raise some first.
  closeMessages();
  click(neighbour->attackBtn);
  frames(2);
  const std::vector<std::string> toldNeighbour = messages();
  closeMessages();
  neighbour->setState(maproom::BoardMarker::kOff);

  // A tribe pressed: view and attack only.
  const auto tribe = firstOfKind<maproom_ashdeep::WildMonsterBase>(room->players->basesWM);
  ASSERT_TRUE(tribe);
  pressMarker(tribe);
  frames(10);
  ASSERT_TRUE(tribe->options() && tribe->options()->parent());
  EXPECT_FALSE(tribe->msgBtn && tribe->msgBtn->parent()) << "no letters to a tribe";
  click(tribe->attackBtn);
  frames(2);
  const std::vector<std::string> toldTribe = messages();
  closeMessages();
  tribe->setState(maproom::BoardMarker::kOff);

  // The list: sorted by battles at first; the name header twice, then the level header.
  click(room->lvBtn());
  frames(20);
  const auto list = std::dynamic_pointer_cast<maproom_ashdeep::ListView>(room->lv);
  ASSERT_TRUE(list);
  EXPECT_EQ(maproom_ashdeep::MapRoom::currentView(), room->lv);
  EXPECT_EQ(list->currentColumn(), maproom::ListView::kBattles);
  ASSERT_FALSE(list->rows().empty());
  keepShot("realm-walk-list.png");
  const auto pressHeader = [&](int column) {
    list->header(column)->dispatchEvent(MouseEvent(events::kMouseDown));
    frames(20);
  };
  pressHeader(maproom::ListView::kName);
  const auto names = [&] {
    std::vector<std::string> out;
    for (const auto& r : list->rows()) out.push_back(r->ownerName);
    return out;
  };
  const auto lower = [](std::string t) {
    for (char& ch : t) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return t;
  };
  std::vector<std::string> az = names();
  for (std::size_t i = 1; i < az.size(); ++i) EXPECT_LE(lower(az[i - 1]), lower(az[i])) << "A to Z";
  pressHeader(maproom::ListView::kName);
  EXPECT_TRUE(list->reversed());
  EXPECT_GE(lower(names().front()), lower(names().back())) << "Z to A";
  pressHeader(maproom::ListView::kLevel);
  EXPECT_FALSE(list->reversed());
  EXPECT_EQ(GLOBAL::StatGet("mrls"), maproom::ListView::kLevel);
  EXPECT_EQ(GLOBAL::StatGet("mrlv"), 1);
  keepShot("realm-walk-list-by-level.png");
  // A player's row's attack.
  const std::shared_ptr<maproom::ListViewItem> row = firstOfKind<maproom_ashdeep::ListViewItem>(list->rows());
  ASSERT_TRUE(row);
  click(row->attackBtn);
  frames(2);
  const std::vector<std::string> toldRow = messages();
  closeMessages();
  frames(2);
  // The map closed again.
  MAPROOM_ASHDEEP::Hide();
  frames(10);
  EXPECT_FALSE(MAPROOM_ASHDEEP::_open());

  // The portal back up: in the realm its panel offers the way out alone.
  BFOUNDATION* below = ASHDEEPPORTAL::building();
  ASSERT_TRUE(below && ASHDEEPPORTAL::isAboveMaxLevel()) << "the realm yard's portal";
  clickOn(*below);
  ASSERT_NO_FATAL_FAILURE(pressPanelButton(ASHDEEPPORTAL::EXIT_BUTTON));
  ASSERT_TRUE(waitFor([] { return yardOpen() && UI2::_top() && BASE::isMainYard(); }, 60));
  EXPECT_EQ(GLOBAL::_loadmode(), "build");
  frames(40);
  closePopups();
  answerRaidWarnings();

  // The realm's roster, as the play script seeds it for a player whose descent is passed: a
  // new player's realm has raised none yet.
  server_->control("ashdeepmonsters", {{"token", local.token}, {"imonsters", R"({"IC3":4,"IC5":[{"health":100000},{"health":100000},{"health":1}]})"}});
  // The housing's window, from a housing's panel, offers the ascension.
  BFOUNDATION* house = nullptr;
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>())
    if (b && b->_type == 15 && !b->_placing && !house) house = b;
  ASSERT_TRUE(house);
  clickOn(*house);
  ASSERT_NO_FATAL_FAILURE(pressPanelButton("btn_viewhousing"));
  frames(40);
  ASSERT_TRUE(HOUSING::_open());
  const auto housing = std::dynamic_pointer_cast<HOUSINGPOPUP>(HOUSING::_housingPopup());
  ASSERT_TRUE(housing);
  ASSERT_TRUE(housing->bAscend()->visible());
  click(housing->bAscend());
  ASSERT_TRUE(waitFor([] { return ASHDEEPPORTAL::_ascensionMc() != nullptr; }, 20));
  frames(20);
  ASHDEEP_ASCENSION_POPUP& ascension = *ASHDEEPPORTAL::_ascensionMc();
  keepShot("realm-walk-ascension.png");
  const std::int64_t surfaceBefore = army();
  int queued = 0;
  for (int i = 0; i < ASHDEEP_ASCENSION_POPUP::NUM_MONSTER_ENTRIES; ++i) {
    if (!ascension._monsterUi[static_cast<std::size_t>(i)]->visible()) continue;
    for (int n = 0; n < 5 && ascension.addButton(i)->Enabled(); ++n) {
      click(ascension.addButton(i));
      ++queued;
    }
  }
  EXPECT_GT(queued, 0);
  click(ascension.child<Button>("bTransfer"));
  ASSERT_TRUE(waitFor([] { return !ASHDEEPPORTAL::_ascensionMc() && BASE::saveSettled(); }, 30));
  frames(40);
  EXPECT_GT(army(), surfaceBefore) << "realm monsters came up into the housing";
  // The realm keeps what did not climb: the injured one, with its health.
  EXPECT_EQ(server_->control("ashdeepmonsters", {{"token", local.token}})["imonsters"],
            (Json{{"IC5", Json::array({Json{{"health", 1}}})}}));
  // From the realm, a new player without realm monsters is told to raise some before attacking
  // a neighbour or a tribe, from the map or from the list.
  const std::vector<std::string> noMonsters{KEYS::Get("ashmap_msg_nomonsters")};
  EXPECT_EQ(toldNeighbour, noMonsters);
  EXPECT_EQ(toldTribe, noMonsters);
  EXPECT_EQ(toldRow, noMonsters);

}

}  // namespace
}  // namespace qf::test
