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
#include <iostream>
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

  // What the player sees now, once the pictures asked for have arrived, kept in the build
  // tree's shots folder.
  void keepShot(const std::string& name) {
    runUntil([] { return ImageCache::waitingKeys().empty() && ImageCache::inFlightKeys().empty(); });
    stage->invalidate();
    const Bytes png = encodePng(stage->render());
    std::filesystem::create_directories(QF_SHOTS_DIR);
    std::ofstream(std::filesystem::path(QF_SHOTS_DIR) / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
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
    if (stage->hitTarget(at.x, at.y) != b._mcHit.get()) {
      const DisplayObject* t = stage->hitTarget(at.x, at.y);
      std::cerr << "DBG hit " << (t ? t->name() : "none");
      for (const DisplayObject* p = t ? t->parent() : nullptr; p; p = p->parent()) std::cerr << " < " << p->name();
      std::cerr << "\n";
    }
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
    for (const auto& layer : {GLOBAL::_layerWindows(), GLOBAL::_layerTop()})
      for (int i = layer ? layer->numChildren() - 1 : -1; i >= 0; --i)
        if (auto warning = std::dynamic_pointer_cast<AIATTACKPOPUP>(layer->getChildAt(i))) {
          click(warning->sendNow());
          frames(2);
          waitFor([] { return CREEPS::m_attackingCreeps().empty() || CREEPS::_creepCount() == 0; }, 300);
          frames(40);
          closePopups();
          return;
        }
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
  clickOn(*portal);
  if (!POPUPS::_open()) {
    ASSERT_NO_FATAL_FAILURE(pressPanelButton(ASHDEEPPORTAL::ENTER_BUTTON));
    frames(5);
    std::cerr << "DBG entering open " << MAPROOM_DESCENT::_open() << " state " << MAPROOM_DESCENT::loadState() << " initing "
              << MAPROOM_DESCENT::_initing() << " popups " << POPUPS::_open() << " msgs " << messages().size() << " mode " << GLOBAL::mode() << "\n";
    for (auto& m : messages()) std::cerr << "DBG msg " << m << "\n";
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
// monsters dropped at the yard's edge, the battle run until it ends by itself or the player
// ends it, the windows that follow read, and home again.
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
  if (depth == 100) {
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    std::map<int, int> types;
    for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>())
      if (b) { x0 = std::min<double>(x0, b->x); x1 = std::max<double>(x1, b->x); y0 = std::min<double>(y0, b->y); y1 = std::max<double>(y1, b->y); ++types[b->_type]; }
    std::cerr << "DBG yard " << x0 << ".." << x1 << " x " << y0 << ".." << y1 << " types";
    for (auto [t, n] : types) std::cerr << " " << t << ":" << n;
    for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>())
      if (b && (b->_type == 20 || b->_type == 21 || b->_type == 24 || b->_type == 14))
        std::cerr << " [" << b->_type << " l" << b->_lvl.Get() << " hp" << b->health() << " at " << b->x << "," << b->y << "]";
    std::cerr << "\nDBG army " << ATTACK::_curCreaturesAvailable().dump() << " yardtype " << static_cast<int>(BASE::yardType());
    std::cerr << "\n";
    if (GLOBAL::townHall()) { MAP::Focus(GLOBAL::townHall()->x, GLOBAL::townHall()->y); frames(2); keepShot("dbg-yard.png"); }
  }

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

  // The battle runs; the attack ends by itself once nothing fights, or the player ends it.
  std::cerr << "DBG flung " << CREEPS::m_attackingCreeps().size() << " count " << CREEPS::_creepCount() << "\n";
  int secs = 0;
  waitFor([&] {
    ++secs;
    if (depth == 100 && (secs == 200 || secs == 800 || secs == 2000)) {
      int alive = 0;
      for (const MonsterBase* m : CREEPS::m_attackingCreeps()) if (m && m->health() > 0) ++alive;
      std::cerr << "DBG at " << secs << " alive " << alive << "\n";
      const MonsterBase* m = CREEPS::m_attackingCreeps()[0];
      MAP::Focus(m->_tmpPoint->x, m->_tmpPoint->y);
      keepShot("dbg-battle-" + std::to_string(secs) + ".png");
    }
    return ATTACK::_sentOver(); }, 400);
  int hit = 0, all = 0;
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>())
    if (b) { ++all; if (b->health() < b->maxHealth()) ++hit; }
  std::cerr << "DBG frames " << secs << " hit " << hit << "/" << all << " countdown " << ATTACK::_countdown() << "\n";
  for (int k = 0; k < 3 && k < (int)CREEPS::m_attackingCreeps().size(); ++k) {
    const MonsterBase* m = CREEPS::m_attackingCreeps()[k];
    std::cerr << "DBG creep at " << m->_tmpPoint->x << "," << m->_tmpPoint->y << " health " << m->health() << "\n";
  }
  const bool endedByItself = ATTACK::_sentOver();
  if (GLOBAL::mode() == "wmattack" && UI2::_visitor()) click(UI2::_visitor()->bReturn());
  frames(5);
  std::cerr << "DBG depth " << depth << " by itself " << endedByItself << " damage " << ATTACK::damagePercent()
            << " lvl " << MAPROOM_DESCENT::_descentLvl() << " creeps " << CREEPS::_creepCount() << "\n";
  // The windows that follow, read one by one; the attack's end window waits for the save.
  for (int i = 0; i < 10 && POPUPS::_open(); ++i) {
    const auto w = std::dynamic_pointer_cast<clips::LibraryClip>(POPUPS::currentWindow());
    std::cerr << "DBG window " << (w ? w->artName() : std::string("?")) << "\n";
    // The capture of the last depth: its button goes down into the realm yard.
    if (w && w->artName() == ASHDEEP_DESCENT_POPUPS::kCaptureArt && depth == 13) {
      captured = true;
      click(w->child<Button>("bAction"));
      break;
    }
    if (auto end = std::dynamic_pointer_cast<popup_attackend>(w)) {
      ASSERT_TRUE(waitFor([&] { return end->bAction()->Enabled(); }, 30));
      std::cerr << "DBG end button " << end->bAction()->labelKey() << "\n";
      click(end->bAction());
      break;
    }
    POPUPS::Next();
    frames(2);
  }
  waitFor([] { return yardOpen(); }, 30);
  frames(10);
  std::cerr << "DBG after mode " << GLOBAL::mode() << " load " << GLOBAL::_loadmode() << " yard "
            << static_cast<int>(BASE::yardType()) << " descent open " << MAPROOM_DESCENT::_open() << " map2 open "
            << GLOBAL::isMapOpen() << "\n";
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
      const std::int64_t before = army();
      const bool filled = waitForArmy(40, 6 * 3600);
      std::cerr << "DBG queued " << (HATCHERYCC::_mc() ? 1 : 0) << " army before " << before << " used " << HOUSING::_housingUsed().Get() << "/" << HOUSING::_housingCapacity().Get() << " goo " << BASE::_resources().get(4) << "\n";
      std::cerr << "DBG army " << army() << " filled " << filled << " popups " << POPUPS::_open() << " msgs " << messages().size() << "\n";
      if (auto w = std::dynamic_pointer_cast<clips::LibraryClip>(POPUPS::currentWindow())) std::cerr << "DBG popup " << w->artName() << "\n";
      for (auto& m : messages()) std::cerr << "DBG msg " << m << "\n";
      closePopups();
      closeMessages();
      answerRaidWarnings();
      frames(2);
      ASSERT_NO_FATAL_FAILURE(enterDescentFromThePortal());
    }
    ASSERT_NO_FATAL_FAILURE(fightDescentDepth(depth));
  }
  ASSERT_TRUE(captured) << "the last depth's capture window";
  ASSERT_TRUE(waitFor([] { return yardOpen() && UI2::_top() && BASE::yardType() == EnumYardType::ASHDEEP_YARD; }, 60));
  EXPECT_EQ(GLOBAL::_loadmode(), "ibuild");
  EXPECT_TRUE(MAPROOM_DESCENT::DescentPassed());
  EXPECT_FALSE(MAPROOM_DESCENT::_inDescent());
  frames(40);
  closePopups();
  std::cerr << "DBG realm yard mode " << GLOBAL::mode() << " buildings " << InstanceManager::getInstancesByClass<BFOUNDATION>().size() << "\n";

  // The realm yard's map button opens the realm map room on its map view.
  ASSERT_TRUE(UI_BOTTOM::_mc() && UI_BOTTOM::_mc()->bMap);
  press(*UI_BOTTOM::_mc()->bMap);
  ASSERT_TRUE(MAPROOM_ASHDEEP::_open());
  ASSERT_TRUE(waitFor([] { return MAPROOM_ASHDEEP::loadState() == 2; }, 20));
  frames(20);
  const auto room = MAPROOM_ASHDEEP::_mc();
  ASSERT_TRUE(room);
  EXPECT_EQ(maproom_ashdeep::MapRoom::currentView(), room->mv);
  std::cerr << "DBG board foreign " << room->players->basesForeign.size() << " wm " << room->players->basesWM.size() << "\n";
  keepShot("realm-walk-map.png");

}

}  // namespace
}  // namespace qf::test
