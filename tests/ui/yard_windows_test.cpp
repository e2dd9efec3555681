// The windows the yard queues as buildings finish, monsters complete and the yard opens, over a
// yard the devserver loaded, with the real language file: each is drawn above the dim layer,
// the pointer reaches its button through the stage's hit test, and the press does the button's
// work and closes the window. A window that draws nothing is refused and logged, and the queue
// goes on to the next. A screenshot of each window is kept in the build tree.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "buildings/ACADEMY.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/BUILDING11.hpp"
#include "buildings/BUILDING27.hpp"
#include "buildings/BuildingBrag.hpp"
#include "buildings/MonsterProduction.hpp"
#include "buildings/SiegeBuilding.hpp"
#include "platform/core/json.hpp"
#include "platform/core/page_bridge.hpp"
#include "platform/core/timers.hpp"
#include "platform/display/image_codec.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"
#include "progression/TUTORIAL.hpp"
#include "yard/LevelPoints.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/ERRORMESSAGE.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/LOGIN.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "store/STORE.hpp"
#include "support/devserver_process.hpp"
#include "support/drawn_colour.hpp"
#include "support/game_roots.hpp"
#include "support/screen_player.hpp"
#include "support/wait_limit.hpp"
#include "support/window_check.hpp"
#include "ui/Button.hpp"
#include "siege/SiegeWeapons.hpp"
#include "ui/POPUPS.hpp"
#include "ui/PopupMigrate.hpp"
#include "ui/frame.hpp"
#include "yard/OpenWindows.hpp"
#include "yard/QUEUE.hpp"
#include "yard/yard_fixture.hpp"

namespace qf {
namespace {

namespace fs = std::filesystem;
using value::Json;

class YardWindows : public test::YardTest {
 public:
  void SetUp() override {
    YardTest::SetUp();
    test::pointGameAtServer(server);
    stage = test::stageWithRoot();
    for (auto* layer : {&GLOBAL::_layerMap(), &GLOBAL::_layerUI(), &GLOBAL::_layerWindows(),
                        &GLOBAL::_layerMessages(), &GLOBAL::_layerTop()}) {
      *layer = std::make_shared<Sprite>();
      GLOBAL::_ROOT()->addChild(*layer);
    }
    page = std::make_shared<RecordingPageBridge>();
    page->setAvailable(true);
    GLOBAL::setPageBridge(page);
    LOGGER::localSinks().file = [this](const std::string& line) { logged.push_back(line); };
    auto p = server.addPlayer("Ann");
    LOGIN::token() = p.token;
    LOGIN::_playerID() = p.id;
    LOGIN::_playerName() = "Ann";
    const std::int64_t now = 5000000;
    server.setClock(now);
    // A town hall, a damaged snapper, a map room, a store and a trojan horse outside.
    const Json buildings = {{"0", {{"id", 0}, {"t", 14}, {"X", -70}, {"Y", 0}, {"l", 1}}},
                            {"1", {{"id", 1}, {"t", 1}, {"X", 60}, {"Y", 0}, {"l", 1}, {"hp", 10}}},
                            {"2", {{"id", 2}, {"t", 11}, {"X", -70}, {"Y", 140}, {"l", 1}}},
                            {"3", {{"id", 3}, {"t", 27}, {"X", 300}, {"Y", 300}}},
                            {"4", {{"id", 4}, {"t", 12}, {"X", 160}, {"Y", 140}, {"l", 1}}},
                            {"5", {{"id", 5}, {"t", SiegeFactory::ID}, {"X", -300}, {"Y", 300}, {"l", 1}}}};
    server.control("yard", {{"userid", std::to_string(p.id)},
                            {"record", Json{{"savetime", now}, {"buildingdata", buildings}}.dump()},
                            {"root", "base"}});
    ImageCache::prependImagePath() = server.baseUrl() + "assets/";
    timers = std::make_unique<Timers>(*clock);
    ImageCache::useTimers(*timers);
  }
  void TearDown() override {
    LOGGER::localSinks().file = nullptr;
    YardTest::TearDown();
  }

  // The yard loaded and opened, with the real language file (the stage brought it).
  void openYard() {
    clock->setAutoAdvance(1);
    ASSERT_TRUE(BASE::LoadBase());
    ASSERT_TRUE(waitFor([] { return !BASE::loadObject().empty() || GLOBAL::_halt(); }));
    for (int i = 0; i < 1000 && GLOBAL::_catchup(); ++i) EventDispatcher::broadcast(events::kEnterFrame);
    ASSERT_FALSE(GLOBAL::_catchup());
    clock->setAutoAdvance(0);
    ASSERT_FALSE(GLOBAL::_halt());
  }
  // Whatever is queued, closed through the queue.
  static void closeAll() {
    for (int i = 0; i < 20 && (POPUPS::currentWindow() || POPUPS::QueueCount("now") > 0); ++i) POPUPS::Next();
  }

  static bool waitFor(const std::function<bool()>& done) {
    const auto until = qf::test::waitLimit(std::chrono::seconds(10));
    while (!done() && std::chrono::steady_clock::now() < until)
      GameContext::current().http().poll(std::chrono::milliseconds(5));
    return done();
  }
  bool drainPictures() {
    return waitFor([&] {
      clock->advance(ImageCache::loadTickMs);
      timers->poll();
      return ImageCache::waitingKeys().empty() && ImageCache::inFlightKeys().empty();
    });
  }
  // The opening scale done, the pictures in, the frame drawn and kept.
  void settleAndShoot(const std::string& name) {
    clock->advance(1000);
    GLOBAL::tweener().update();
    EXPECT_TRUE(drainPictures());
    stage->invalidate();
    const Bytes png = encodePng(stage->render());
    fs::create_directories(QF_SHOTS_DIR);
    std::ofstream(fs::path(QF_SHOTS_DIR) / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }

  static std::shared_ptr<YardWindow> shown() { return std::dynamic_pointer_cast<YardWindow>(POPUPS::currentWindow()); }
  void expectWholeReadableAndInReach(const DisplayObject& w, test::WindowCheck how = {}) {
    test::expectWholeReadableAndInReach(stage, w, how);
  }
  static Point middle(const DisplayObject& o) {
    const Rect r = o.getBounds(nullptr);
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  static bool within(const DisplayObject* target, const DisplayObject& root) { return test::insideOf(target, root); }
  // A press and release where the player sees the part.
  void pressAt(const DisplayObject& part) {
    const Point at = middle(part);
    stage->injectMouseMove(at.x, at.y);
    stage->injectClick(at.x, at.y);
  }
  bool sentFeed() const {
    for (const Json& call : page->callsTo("callFunc"))
      if (call.dump().find("sendFeed") != std::string::npos) return true;
    return false;
  }
  template <class T>
  static T* first() {
    for (T* b : InstanceManager::getInstancesByClass<T>())
      if (b) return b;
    return nullptr;
  }

  test::DevServer server;
  StagePtr stage;
  std::unique_ptr<Timers> timers;
  std::shared_ptr<RecordingPageBridge> page;
  std::vector<std::string> logged;
};

struct Case {
  const char* name;  // also the screenshot's name
  const char* art;
  std::function<void()> queue;
  const char* pressed;  // the part the player presses
  const char* titlePart;
  std::string title;  // what it shows, the real language file's text
  std::function<bool(YardWindows&)> acted;
};

// The yard's own windows: from the code that queues them, each with the button the player
// presses and what that press does besides closing the window.
std::vector<Case> cases(YardWindows& t) {
  auto feed = [](YardWindows& f) { return f.sentFeed(); };
  return {
      {"window-damaged.png", "popup_damaged", [] {
         // The opening queued it; whatever came before it is closed.
         for (int i = 0; i < 10 && YardWindows::shown() && YardWindows::shown()->kind != "damaged"; ++i) POPUPS::Next();
       }, "bA", "tA", "Your yard took a beating!",
       [](YardWindows&) {
         BFOUNDATION* snapper = BASE::getBuildingByID(1);
         return snapper && snapper->_repairing != 0;
       }},
      {"window-building-brag.png", "popup_building",
       [] {
         showBuildingBrag(KEYS::Get("pop_acadbuilt_title"), KEYS::Get("pop_acadbuilt_body"),
                          Json::array({"academy-construct", "t", "b", "build-academy.png"}));
       },
       "bPost", "tA", "Monster Academy built!", feed},
      {"window-academy-complete.png", "popup_monster", [] { ACADEMY::PushCompletePopup("C1"); }, "bAction", "tText",
       "", feed},
      {"window-unlock-started.png", "popup_monster",
       [] {
         production::pushMonsterPopup(
             KEYS::Get("pop_unlock_start", Json{{"v1", "Bolt"}, {"v2", "2 hours"}}), "C2-150.png",
             {production::feedButton(Json::array({"unlock-start", "t", "b", "", 0})),
              {KEYS::Get("btn_speedup"), true, [] { POPUPS::Next(); }}});
       },
       "bSpeedup", "tText", "Unlocking Bolt. It will be ready in 2 hours",
       [](YardWindows& f) { return !f.sentFeed(); }},
      {"window-horse-letter.png", "popup_horse", [&t] { t.first<BUILDING27>()->Click(); }, "bB", "tA",
       "A gift at your gate!", [](YardWindows& f) { return f.first<BUILDING27>()->_spewed; }},
      {"window-maproom-upgrade.png", "popup_generic", [&t] { t.first<BUILDING11>()->PopupUpgrade(1); }, "bAction",
       "tA", "Upgrading the Map Room",
       [](YardWindows&) {
         // The store was asked for the speed-ups, with the map room selected.
         const auto& asked = STORE::state().speedUps;
         return !asked.empty() && asked.back() == "SP4" && GLOBAL::_selectedBuilding() == YardWindows::first<BUILDING11>();
       }},
      {"window-close-box.png", "popup_building",
       [] { showBuildingBrag(KEYS::Get("pop_laserbuilt_title"), KEYS::Get("pop_laserbuilt_body"), Json::array()); },
       "bClose", "tA", "Laser Tower built!", [](YardWindows& f) { return !f.sentFeed(); }},
  };
}

TEST_F(YardWindows, EachIsDrawnAboveTheDimmerAndItsButtonDoesItsWorkAndClosesIt) {
  openYard();
  // The opening queued the damaged snapper's window: the first case is on screen already.
  ASSERT_TRUE(POPUPS::currentWindow()) << "the damaged building queued no window";
  for (const Case& c : cases(*this)) {
    SCOPED_TRACE(c.name);
    if (std::string(c.art) != "popup_damaged") {
      closeAll();
      ASSERT_FALSE(POPUPS::currentWindow());
    }
    c.queue();
    page->clearCalls();
    std::shared_ptr<YardWindow> w = shown();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->artName(), c.art);
    settleAndShoot(c.name);

    // Above the dim layer, all of it on the stage, the title read as the language file has it.
    const DisplayObjectPtr& bg = POPUPS::background();
    ASSERT_TRUE(bg && bg->parent() == w->parent());
    EXPECT_GT(w->parent()->getChildIndex(w.get()), w->parent()->getChildIndex(bg.get()));
    expectWholeReadableAndInReach(*w);
    auto title = w->child<TextField>(c.titlePart);
    if (!c.title.empty()) EXPECT_EQ(title->text(), c.title);
    EXPECT_FALSE(title->text().empty());
    EXPECT_TRUE(within(stage->hitTarget(middle(*title).x, middle(*title).y), *w)) << "the dimmer covers the text";
    // No text runs past its field or the frame.
    std::shared_ptr<frame> f;
    for (int i = 0; i < w->numChildren() && !f; ++i) f = std::dynamic_pointer_cast<frame>(w->getChildAt(i));
    ASSERT_TRUE(f);
    const Rect inside = f->layoutRect();
    for (int i = 0; i < w->numChildren(); ++i) {
      auto part = w->getChildAt(i);
      if (!part->visible() || part->name() == "frameArt" || std::dynamic_pointer_cast<frame>(part)) continue;
      const Rect r = part->getBounds(w.get());
      EXPECT_LE(r.y + r.height, inside.y + inside.height + 1) << part->name() << " runs past the frame's foot";
      if (auto text = std::dynamic_pointer_cast<TextField>(part))
        EXPECT_LE(text->textHeight(), text->height() + 1) << part->name() << " is cut off";
    }

    // The button, where the player sees it, is what the pointer reaches.
    DisplayObjectPtr button = w->getChildByName(c.pressed);
    if (!button) button = f->closeHolder();
    ASSERT_TRUE(button && button->visible()) << c.pressed;
    const Point at = middle(*button);
    ASSERT_TRUE(within(stage->hitTarget(at.x, at.y), *button)) << "the pointer does not reach " << c.pressed;
    pressAt(*button);
    EXPECT_NE(POPUPS::currentWindow(), w) << "the press left the window up";
    EXPECT_FALSE(w->parent());
    EXPECT_TRUE(c.acted(*this)) << "the press did not do its work";
    if (!POPUPS::currentWindow()) EXPECT_FALSE(POPUPS::background()) << "the dimmer stayed up";
  }
}

// The kinds whose callers run deep inside the yard's load (the raid's loot, hurt monsters, a
// friend's damaged yard, a totem placed from storage, the promotion): filled as those callers
// fill them, each drawn with its buttons in reach, its first button closing it.
TEST_F(YardWindows, TheOpeningsOtherWindowsDrawWithTheirButtonsInReach) {
  openYard();
  struct Kind {
    const char* kind;
    const char* art;
    const char* title;
    std::string text;
    std::vector<const char*> buttons;
    const char* image;
  };
  const std::vector<Kind> kinds = {
      {"loot", "popup_loot", "pop_youlooted_title",
       KEYS::Get("pop_youlooted", Json{{"v1", "Bram"}, {"v2", "1,200 Twigs and 800 Pebbles"}}), {"btn_brag"},
       "loot.png"},
      {"injured", "popup_damaged", "pop_injured_title", KEYS::Get("pop_injured", Json{{"1", 4}}),
       {"btn_startheal", "btn_healnow"}, "duct-tape.png"},
      {"damagedvisit", "popup_damagedvisit", "base_damaged_title",
       KEYS::Get("base_damaged_body", Json{{"v1", "Bram"}}), {"base_damaged_alert_btn"}, ""},
      {"totembrag", "popup_bigcup", "wmi_totemwon", "", {"btn_brag"}, "building-wmitotem3.png"},
      {"promo", "popup_promo", "", "", {"btn_goldenbigcup", "btn_hatcheryoverdrives"}, ""},
      // As the friends' helps fill it: a long name, three buildings and the time saved.
      {"helped", "popup_helped", "pop_helped_title",
       "Bartholomew-Fitzgerald" + KEYS::Get("pop_helped_1a") +
           KEYS::Get("pop_helped_2a", Json{{"v1", "Twig Snapper, Pebble Shiner and Monster Academy"}}) + ", " +
           KEYS::Get("pop_helped_3a", Json{{"v1", "1 hr 6 mins"}}),
       {"pop_helped_saythanks_btn"}, "quests/build.v2.png"},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.kind);
    closeAll();
    int pressed = 0;
    auto w = std::make_shared<YardWindow>();
    w->kind = k.kind;
    const Json name{{"v1", "Bartholomew-Fitzgerald"}};
    w->title = k.title[0] ? KEYS::Get(k.title, name) : "";
    w->text = k.text;
    for (const char* label : k.buttons)
      w->buttons.push_back({KEYS::Get(label, name), false, [&pressed] {
                              ++pressed;
                              POPUPS::Next();
                            }});
    POPUPS::Push(w, {}, nullptr, "", k.image);
    ASSERT_EQ(POPUPS::currentWindow(), w);
    EXPECT_EQ(w->artName(), k.art);
    settleAndShoot(std::string("window-") + k.kind + ".png");
    expectWholeReadableAndInReach(*w);
    std::vector<DisplayObjectPtr> row;
    for (int i = 0; i < w->numChildren(); ++i)
      if (auto b = std::dynamic_pointer_cast<Button>(w->getChildAt(i)); b && b->visible()) row.push_back(b);
    ASSERT_EQ(row.size(), k.buttons.size());
    for (const DisplayObjectPtr& b : row) {
      const Point at = middle(*b);
      EXPECT_TRUE(within(stage->hitTarget(at.x, at.y), *b)) << b->name();
    }
    pressAt(*row.front());
    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(w->parent());
  }
}

// The ready-made windows of the queue, each queued by the game's own caller (the long texts
// where the caller takes them): on the stage, read whole and clear, every button in reach, and
// the first one closing it.
TEST_F(YardWindows, EachReadyMadeWindowLiesOnTheStageReadsWholeAndClearWithItsButtonsInReach) {
  openYard();
  GLOBAL::_flags()["fanfriendbookmarkquests"] = 1;
  GLOBAL::_canGift() = true;
  std::string longBody;
  for (int i = 0; i < 6; ++i) longBody += KEYS::Get("pop_invitefriends_body") + " ";
  struct Kind {
    const char* art;
    std::function<void()> queue;
    // Where it shows, when not as the queue's window.
    std::function<DisplayObjectPtr()> shows = [] { return POPUPS::currentWindow(); };
    // A halting window: on the top layer, over the dark background, maybe with nothing to
    // press; the game is let go again after it.
    bool halts = false;
    // What it must read besides.
    std::function<void(const clips::LibraryClip&)> reads = {};
  };
  // The halting windows, as the game shows them: the last on the top layer, or the error box's.
  const auto onTop = [] { return GLOBAL::_layerTop()->getChildAt(GLOBAL::_layerTop()->numChildren() - 1); };
  const auto errorBox = [] { return ERRORMESSAGE::state().shown.back().box->_mc(); };
  const std::vector<Kind> kinds = {
      {"popup_noradud", [] { POPUPS::DisplayGetRadud(); }},
      {"popup_noworker", [] { POPUPS::DisplayWorker(1, 0); }},
      {"popup_pleasebuy", [] { POPUPS::DisplayPleaseBuy(""); }},
      {"popup_generic",
       [&] {
         POPUPS::DisplayGeneric(KEYS::Get("pop_invitefriends_title"), longBody, KEYS::Get("btn_invitefriends"),
                                "building-outpost.png", [] { POPUPS::Next(); });
       }},
      {"popup_dialogue",
       [&] {
         POPUPS::DisplayDialogue(KEYS::Get("pop_invitefriends_title"), KEYS::Get("pop_invitefriends_body"),
                                 KEYS::Get("btn_invitefriends"), "", {0, 0}, [] { POPUPS::Next(); });
       }},
      {"popup_pleaserate", [] { POPUPS::DisplayRate(); }},
      {"popup_afk_gift", [] { POPUPS::Gift(true); }},
      {"popup_invite_friends", [] { POPUPS::Invite(true); }},
      {"popup_welcome", [] { POPUPS::DisplayWelcome(); }},
      {"popup_levelup",
       [] {
         // Points enough for level 40 past the tutorial, as a building's completion adds them.
         TUTORIAL::_stage() = TUTORIAL::_endstage;
         GLOBAL::_render() = true;
         BASE::_baseLevel() = 1;
         BASE::_basePoints() = 0;
         BASE::PointsAdd(static_cast<double>(levels::kLevels[39]));
         BASE::BaseLevel();
       }},
      // The factory's build done: the longest weapon name at its top level.
      {"popup_siegebrag",
       [&] {
         SiegeWeapons::getWeapon("vacuum")->setLevel(10);
         first<SiegeFactory>()->CompleteUpgradingWeapon("vacuum", true);
       }},
      // The offer at the yard's opening, over the map room the yard has.
      // The second level's costs: a million twigs and pebbles, no putty or goo, four days.
      {"MapRoomPopup_Migrate_CLIP", [] { PopupMigrate::Show(); },
       [] { return std::static_pointer_cast<DisplayObject>(PopupMigrate::current()); }, false,
       [](const clips::LibraryClip& w) {
         const auto value = [&w](const char* cell) { return w.path<TextField>(std::string("mcResources.") + cell + ".tValue")->text(); };
         EXPECT_EQ(value("mcR1"), "1,000,000");
         EXPECT_EQ(value("mcR2"), "1,000,000");
         EXPECT_EQ(value("mcR3"), "0");
         EXPECT_EQ(value("mcTime"), GLOBAL::ToTime(345600, true));
       }},
      {"popup_timeout",
       [] {
         GLOBAL::_flags()["gameportal"] = 0;
         POPUPS::Timeout();
       },
       onTop, true},
      {"popup_timeout", [] { POPUPS::NoConnection(); }, onTop, true},
      // A second purchase while one is pending: the orange box alone.
      {"ERRORMESSAGE_CLIP",
       [] {
         BASE::_pendingPurchase() = PendingPurchase{"IU", 3, 1, "upgrade", false};
         BASE::Purchase("IB", 1, "building");
         BASE::_pendingPurchase() = std::nullopt;
       },
       errorBox, true},
      {"popup_error", [] { GLOBAL::ErrorMessage("BASE.Save HTTP"); }, errorBox, true},
      {"popup_error", [] { GLOBAL::ErrorMessage("BASE.LoadBase impossible fling", GLOBAL::ERROR_OOPS_AND_ORANGE_BOX); },
       errorBox, true},
  };
  // On the surface's light skin and the realm's dark one.
  for (const std::uint32_t yard : {EnumYardType::MAIN_YARD, EnumYardType::ASHDEEP_YARD}) {
    BASE::yardType() = yard;
    for (const Kind& k : kinds) {
      SCOPED_TRACE(std::string(k.art) + (yard == EnumYardType::MAIN_YARD ? "" : " on the realm's skin"));
      closeAll();
      k.queue();
      auto w = std::dynamic_pointer_cast<clips::LibraryClip>(k.shows());
      ASSERT_TRUE(w) << "nothing shown";
      EXPECT_EQ(w->artName(), k.art);
      if (yard == EnumYardType::MAIN_YARD) settleAndShoot(std::string("window-") + k.art + ".png");
      else settleAndShoot(std::string("window-") + k.art + "-realm.png");
      // The oops window's blocker covers more than the stage on purpose: its frame must not.
      const auto oopsFrame = w->artName() == ERRORMESSAGE::kOopsArt ? w->child<DisplayObject>("mcFrame") : nullptr;
      expectWholeReadableAndInReach(*w, {oopsFrame.get(), !k.halts});
      if (k.reads) k.reads(*w);
      if (k.halts) {
        for (const auto& layer : {GLOBAL::_layerTop(), GLOBAL::_ROOT()})
          for (int i = layer->numChildren() - 1; i >= 0; --i)
            if (auto c = std::dynamic_pointer_cast<clips::LibraryClip>(layer->getChildAt(i));
                c && (c->artName() == "popup_timeout" || c->artName() == ERRORMESSAGE::kOopsArt ||
                      c->artName() == ERRORMESSAGE::kArt))
              c->removeFromParent();
        POPUPS::RemoveBG();
        GLOBAL::_halt() = false;
      }
      PopupMigrate::HideCurrent();
    }
  }
  BASE::yardType() = EnumYardType::MAIN_YARD;
  closeAll();
}

// The window of who attacked the yard while its owner was away, from the devserver's load reply
// after the named friend attacked twice as the attacker's client attacks: the attack load, then
// its save. The devserver's players have no picture.
std::shared_ptr<clips::LibraryClip> attackedTwiceWindow(YardWindows& t, const std::string& attackerName) {
  const std::int64_t now = 5000000;
  const std::string owner = std::to_string(LOGIN::_playerID());
  const auto attacker = t.server.addPlayer(attackerName);
  t.server.seedPlayer(attacker.id, 2, TUTORIAL::_endstage);
  t.server.seedYard(attacker.id, 0, R"({"tutorialstage":205,"buildingdata":{"0":{"id":0,"t":14,"X":0,"Y":0,"l":2}}})");
  EXPECT_EQ(t.server.control("hexworld", {{"friends", owner + "," + std::to_string(attacker.id)}})["error"], 0);
  auto post = [&](const std::string& path, const std::string& body) {
    const test::RawReply r = test::rawHttp(t.server.port(), "POST", path, body,
                                           {{"Authorization", "Bearer " + attacker.token},
                                            {"Content-Type", "application/x-www-form-urlencoded"}});
    EXPECT_EQ(r.status, 200) << r.body;
    return json::decode(r.body);
  };
  for (const std::int64_t at : {now + 3600, now + 5400}) {
    t.server.setClock(at);
    const Json load = post("/base/load", "userid=" + owner + "&baseid=0&type=attack");
    if (load.value("attackid", std::int64_t{0}) <= 0) {
      ADD_FAILURE() << load.dump();
      return nullptr;
    }
    const Json saved = post("/base/save", "baseid=0&basesaveid=0&over=1&attackid=" +
                                              std::to_string(load["attackid"].get<std::int64_t>()));
    EXPECT_EQ(saved["error"], 0) << saved.dump();
  }
  t.server.setClock(now + 9000);
  t.openYard();
  for (int i = 0; i < 20; ++i) {
    YardWindows::closeAll();
    POPUPS::Show("alerts");
    auto open = std::dynamic_pointer_cast<clips::LibraryClip>(POPUPS::currentWindow());
    if (open && open->artName() == "popup_attackedme") return open;
  }
  return nullptr;
}

// The window after a friend with a long name attacked twice: on both of its faces (the news
// with the button to answer, then the three taunts), on the stage, read whole and clear, every
// button in reach.
TEST_F(YardWindows, TheAttackedWindowFromTheServersReplyLiesOnTheStageReadsWholeAndClear) {
  const std::shared_ptr<clips::LibraryClip> w = attackedTwiceWindow(*this, "Bartholomew-Fitzgerald");
  ASSERT_TRUE(w) << "the reply's attacks queued no window";
  test::ScreenPlayer screen(stage);
  const auto shown = screen.findTextContaining("Bartholomew-Fitzgerald");
  ASSERT_TRUE(shown) << "the attacker is not named";
  EXPECT_EQ(shown->text(), KEYS::Get("pop_attackedyouxtimes", Json{{"v1", "Bartholomew-Fitzgerald"}, {"v2", 2},
                                                                  {"v3", GLOBAL::ToTime(3600, true)}}));
  settleAndShoot("window-popup_attackedme.png");
  expectWholeReadableAndInReach(*w);
  const auto share = w->child<Button>("bShare");
  ASSERT_TRUE(screen.press(*share)) << screen.whyNotReached(*share);
  settleAndShoot("window-popup_attackedme-taunts.png");
  expectWholeReadableAndInReach(*w);
  for (int n = 1; n <= 3; ++n) {
    const auto taunt = w->child<DisplayObject>("b" + std::to_string(n));
    EXPECT_TRUE(screen.draws(*taunt) && screen.reachable(*taunt)) << screen.whyNotReached(*taunt);
  }
}

// An attacker without a picture: the portrait box shows the portrait a player without one has
// in the mail and the neighbour list, not the box's bare fill.
TEST_F(YardWindows, TheAttackedWindowShowsThePlaceholderPortraitForAnAttackerWithoutAPicture) {
  const std::shared_ptr<clips::LibraryClip> w = attackedTwiceWindow(*this, "Ivo");
  ASSERT_TRUE(w) << "the reply's attacks queued no window";
  settleAndShoot("window-popup_attackedme-without-a-picture.png");
  test::ScreenPlayer screen(stage);
  const auto border = w->path<DisplayObject>("mcPic.mcBorder");
  ASSERT_TRUE(screen.draws(*border)) << "no portrait box drawn";
  const Rect frameBox = screen.onScreen(*border);
  const Rect box{frameBox.x + 3, frameBox.y + 3, frameBox.width - 6, frameBox.height - 6};  // inside its line
  stage->invalidate();
  const BitmapData& drawn = stage->render();
  constexpr std::uint32_t kBareFill = 0xE8DCC0;
  int bare = 0, all = 0;
  std::set<std::uint32_t> colours;
  for (int y = static_cast<int>(box.y); y < static_cast<int>(box.bottom()); ++y)
    for (int x = static_cast<int>(box.x); x < static_cast<int>(box.right()); ++x) {
      const std::uint32_t c = drawn.getPixel32(x, y) & 0xFFFFFF;
      colours.insert(c);
      ++all;
      if (test::nearColour(c, kBareFill, 4)) ++bare;
    }
  ASSERT_GT(all, 0);
  EXPECT_LT(bare, all / 10) << "the portrait box is drawn empty";
  EXPECT_GE(colours.size(), 2u) << "a flat fill, no portrait";
}

// An upgrade asked for while the one worker is busy, in an outpost and in the realm's yard: the
// window on the stage says the yard has one worker and offers its speed-up; the realm's yard
// is no outpost, so nothing drawn says it is one.
TEST_F(YardWindows, TheWorkerWindowOfAOneWorkerYardSaysSoOnTheStage) {
  openYard();
  ASSERT_TRUE(drainPictures());  // the main yard's menus laid out before the yard's kind changes
  for (const std::uint32_t yard : {EnumYardType::OUTPOST, EnumYardType::ASHDEEP_YARD}) {
    SCOPED_TRACE(yard == EnumYardType::OUTPOST ? "outpost" : "realm yard");
    closeAll();
    BASE::yardType() = yard;
    BFOUNDATION* snapper = BASE::getBuildingByID(1);
    ASSERT_TRUE(snapper);
    snapper->_countdownUpgrade.Set(3600);
    ASSERT_TRUE(QUEUE::Add("building1", snapper));
    BFOUNDATION* store = BASE::getBuildingByID(4);
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->Upgrade());
    auto w = std::dynamic_pointer_cast<clips::LibraryClip>(POPUPS::currentWindow());
    ASSERT_TRUE(w);
    ASSERT_EQ(w->artName(), "popup_noworker");
    settleAndShoot(yard == EnumYardType::OUTPOST ? "window-noworker-outpost.png" : "window-noworker-realm-yard.png");
    test::ScreenPlayer screen(stage);
    const std::string cost = std::to_string(QUEUE::GetFinishCost());
    EXPECT_TRUE(screen.findText("This yard has one worker. Finish its current job now for " + cost + " Radud?"));
    EXPECT_FALSE(screen.findTextContaining("outpost"));
    EXPECT_TRUE(screen.findText("Speed up"));
    expectWholeReadableAndInReach(*w);
    QUEUE::Remove("building1", false, snapper);
    snapper->_countdownUpgrade.Set(0);
  }
  BASE::yardType() = EnumYardType::MAIN_YARD;
  closeAll();
}

// The promotion of 2011, as the yard's opening queues it: each of its three buttons, pressed
// through the screen, opens the promotion's page (a setting) and closes the window.
TEST_F(YardWindows, EachOfThePromotionsButtonsOpensItsPageAndClosesIt) {
  const std::int64_t in2011 = 1300000000;
  const std::string page = "https://promo.quillfen.test/2011";
  GameContext::current().settings().extra["promotionPage"] = page;
  std::vector<std::string> opened;
  GLOBAL::urlOpener() = [&opened](const std::string& url, const std::string&) { opened.push_back(url); };
  for (const char* label : {"btn_goldenbigcup", "btn_hatcheryoverdrives", "btn_info"}) {
    SCOPED_TRACE(label);
    if (std::string(label) != "btn_goldenbigcup") {  // each button on a new session's first opening
      TearDown();
      SetUp();
      GameContext::current().settings().extra["promotionPage"] = page;
      GLOBAL::urlOpener() = [&opened](const std::string& url, const std::string&) { opened.push_back(url); };
    }
    server.setClock(in2011);
    server.control("yard", {{"userid", std::to_string(LOGIN::_playerID())},
                            {"record", Json{{"savetime", in2011}, {"tutorialstage", 205}, {"buildingdata", Json::object()}}.dump()},
                            {"root", "base"}});
    GLOBAL::_sessionCount() = 5;
    GLOBAL::_displayedPromoNew() = false;
    GLOBAL::StatSet("fbpromotimer", 0, false);
    openYard();
    for (int i = 0; i < 20 && POPUPS::currentWindow() &&
                    std::static_pointer_cast<clips::LibraryClip>(POPUPS::currentWindow())->artName() != "popup_promo";
         ++i)
      POPUPS::Next();
    const DisplayObjectPtr w = POPUPS::currentWindow();
    ASSERT_TRUE(w) << "the promotion is queued";
    opened.clear();
    test::ScreenPlayer screen(stage);
    ASSERT_TRUE(screen.pressText(KEYS::Get(label)));
    EXPECT_EQ(opened, std::vector<std::string>{page});
    EXPECT_FALSE(w->parent()) << "the window closed";
  }
  GLOBAL::urlOpener() = nullptr;
}

TEST_F(YardWindows, TheQueueRefusesAWindowThatDrawsNothingAndShowsTheNext) {
  openYard();
  closeAll();
  ASSERT_FALSE(POPUPS::currentWindow());
  logged.clear();

  // A bare picture holder, a window of a kind without art, and a window whose only button lies
  // under another window's part: none can be closed by the player.
  auto bare = std::make_shared<Sprite>();
  bare->setName("bareHolder");
  auto unknown = std::make_shared<YardWindow>();
  unknown->kind = "nosuchwindow";
  unknown->buttons.push_back({"OK", true, [] { POPUPS::Next(); }});
  auto covered = std::make_shared<Sprite>();
  covered->setName("coveredButton");
  covered->graphics().beginFill(0xCCAA77);
  covered->graphics().drawRect(-100, -50, 200, 100);
  covered->graphics().endFill();
  auto hidden = Button::create();
  hidden->Setup("Hidden");
  hidden->addEventListener(events::kClick, [](Event&) { POPUPS::Next(); });
  covered->addChild(hidden);
  auto lid = std::make_shared<Sprite>();
  lid->graphics().beginFill(0x000000);
  lid->graphics().drawRect(-100, -50, 200, 100);
  lid->graphics().endFill();
  covered->addChild(lid);
  POPUPS::Push(bare);
  POPUPS::Push(unknown);
  POPUPS::Push(covered);
  showBuildingBrag(KEYS::Get("pop_hatbuilt_title"), KEYS::Get("pop_hatbuilt_body"), Json::array());

  std::shared_ptr<YardWindow> w = shown();
  ASSERT_TRUE(w) << "the queue stopped at a window that draws nothing";
  EXPECT_EQ(w->artName(), "popup_building");
  for (const DisplayObjectPtr& refused : std::vector<DisplayObjectPtr>{bare, unknown, covered})
    EXPECT_FALSE(refused->parent()) << refused->name();
  // One dimmer, under the brag.
  int dimmers = 0;
  for (int i = 0; i < GLOBAL::_layerTop()->numChildren(); ++i)
    dimmers += GLOBAL::_layerTop()->getChildAt(i)->name() == "popup_bg";
  EXPECT_EQ(dimmers, 1);
  auto refusedLine = [&](const std::string& kind) {
    for (const std::string& line : logged)
      if (line.find("refused") != std::string::npos && line.find(kind) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(refusedLine("bareHolder"));
  EXPECT_TRUE(refusedLine("nosuchwindow"));
  EXPECT_TRUE(refusedLine("coveredButton"));

  // The last refused window with nothing behind it leaves no dimmer.
  closeAll();
  POPUPS::Push(std::make_shared<Sprite>());
  EXPECT_FALSE(POPUPS::currentWindow());
  EXPECT_FALSE(POPUPS::background());
  EXPECT_FALSE(POPUPS::_open());
}

}  // namespace
}  // namespace qf
