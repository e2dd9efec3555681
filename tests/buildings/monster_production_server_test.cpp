// The locker, the academy, the lab and a hatchery against the devserver, on its developed
// yard: a hatchery's queue and the goo paid for it survive a save and a restart; their
// running work (an unlock, a training, a power-up, each ending a minute after the yard is
// made) survives a save, a restart and a load unchanged, finishes in the catch-up with its
// popups, and the save carries the results; the server prices the instant purchases itself;
// another yard's load leaves no lab behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "buildings/ACADEMY.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "buildings/HATCHERY.hpp"
#include "buildings/MONSTERLAB.hpp"
#include "hud/developed_own_yard_fixture.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "store/STORE.hpp"
#include "platform/clips/image_slot.hpp"
#include "platform/core/json.hpp"
#include "platform/display/presenters.hpp"
#include "windows/CREATURELOCKERPOPUP.hpp"
#include "windows/HATCHERYCCPOPUP.hpp"
#include "windows/HATCHERYPOPUP.hpp"
#include "support/english.hpp"
#include "support/screen_player.hpp"
#include "support/window_check.hpp"
#include "ui/POPUPS.hpp"
#include "windows/HatcheryWindowParts.hpp"

namespace qf {
namespace {

using Json = value::Json;

class MonsterProductionServerTest : public test::DevelopedOwnYardTest {
 protected:
  MonsterProductionServerTest() : DevelopedOwnYardTest(100000) {}

  void reconnect() {
    test::pointGameAtServer(server);
    net::HttpSettings hs;
    hs.allowedOrigins = {server.baseUrl()};
    GameContext::current().setHttp(std::make_unique<net::HttpClient>(hs));
  }
  static Json ofType(const Json& yard, int type) {
    for (const auto& [key, b] : yard["buildingdata"].items())
      if (b["t"] == type) return b;
    return Json();
  }
  // The three running states as the client holds them.
  static Json clientWork() {
    Json locker = Json::object();
    for (const auto& [id, entry] : CREATURELOCKER::_lockerData().items())
      if (entry["t"] == 1) locker[id] = entry;
    MONSTERLAB* lab = MONSTERLAB::lab();
    Json training = Json::object();
    for (const auto& [id, r] : GLOBAL::player()->m_upgrades)
      if (r.time) training[id] = Json{{"level", r.level}, {"time", *r.time}, {"duration", r.duration.value_or(0)}};
    return Json{{"locker", locker},
                {"academy", training},
                {"lab", lab ? Json{{"upg", lab->_upgrading}, {"upt", lab->_upgradeFinishTime}, {"upl", lab->_upgradeLevel}}
                            : Json()}};
  }
};

TEST_F(MonsterProductionServerTest, TheRunningWorkRoundTripsAndFinishesInTheCatchUp) {
  open(kNow);
  const Json work = clientWork();
  ASSERT_EQ(work["locker"].size(), 1u) << work.dump();
  const std::string unlocking = work["locker"].begin().key();
  EXPECT_EQ(work["locker"][unlocking]["e"], kNow + 60);
  ASSERT_EQ(work["academy"].size(), 1u) << work.dump();
  const std::string trainee = work["academy"].begin().key();
  EXPECT_EQ(work["academy"][trainee]["time"], kNow + 60) << "a minute after the first open";
  ASSERT_TRUE(work["lab"].is_object());
  const std::string powered = work["lab"]["upg"];
  EXPECT_EQ(work["lab"]["upt"], kNow + 60);
  EXPECT_EQ(work["lab"]["upl"], 1);
  EXPECT_EQ(CREATURELOCKER::_unlocking(), unlocking);
  saveNow();

  server.restart();
  reconnect();
  open(kNow + 30);
  EXPECT_EQ(clientWork(), work) << "save, restart and load keep all three";
  saveNow();

  open(kNow + 600);
  EXPECT_TRUE(CREATURELOCKER::isUnlocked(unlocking));
  EXPECT_EQ(GLOBAL::player()->m_upgrades[trainee].level, 2);
  EXPECT_EQ(GLOBAL::player()->m_upgrades[powered].powerup, 1);
  EXPECT_EQ(clientWork()["locker"], Json::object());
  EXPECT_EQ(clientWork()["academy"], Json::object());
  std::vector<std::string> texts;
  for (const auto& w : queued("popup_monster")) texts.push_back(w->text);
  EXPECT_EQ(texts.size(), 3u);
  saveNow();

  const Json yard = storedYard();
  EXPECT_EQ(yard["lockerdata"][unlocking], (Json{{"t", 2}}));
  EXPECT_EQ(yard["academy"][trainee], (Json{{"level", 2}}));
  EXPECT_EQ(yard["academy"][powered]["powerup"], 1);
  const Json lab = ofType(yard, 116);
  EXPECT_EQ(lab["upl"], 1);
  EXPECT_FALSE(lab.contains("upg"));
  EXPECT_FALSE(lab.contains("upt"));
  EXPECT_FALSE(ofType(yard, 26).contains("upg"));
}

TEST_F(MonsterProductionServerTest, AnotherYardsLoadLeavesNoLabBehind) {
  open(kNow);
  ASSERT_NE(MONSTERLAB::lab(), nullptr);
  const test::DevServer::Player other = server.addPlayer("Ash");
  LOGIN::token() = other.token;
  LOGIN::_playerID() = other.id;
  open(kNow + 10);
  EXPECT_EQ(MONSTERLAB::lab(), nullptr);
}

// Each instant purchase as a save carries it, naming a price of 1: the server takes its own.
TEST_F(MonsterProductionServerTest, TheServerPricesTheInstantPurchasesItself) {
  open(kNow);
  saveNow();
  ASSERT_NE(MONSTERLAB::lab(), nullptr);
  MONSTERLAB& lab = *MONSTERLAB::lab();
  // The lab's own instant power-up through the client.
  const std::string kind = lab._upgrading == "C3" ? "C4" : "C3";
  GLOBAL::player()->m_upgrades[kind].level = 3;
  CREATURELOCKER::_lockerData()[kind] = Json{{"t", 2}};
  const std::int64_t before = storedYard()["credits"].get<std::int64_t>();
  const std::int64_t price = MONSTERLAB::GetRadudCost(kind, 1);
  lab.InstantMonsterPowerup(kind, 1);
  ASSERT_TRUE(waitFor([] { return BASE::saveSettled() && !BASE::_pendingPurchase(); }));
  EXPECT_EQ(storedYard()["purchases"].back(), Json::array({"IPU", price}));
  EXPECT_EQ(storedYard()["credits"], before - price);

  const Json stored = storedYard();
  struct Case {
    const char* what;
    const char* code;
    const char* field;
    Json value;
    std::int64_t price;
  };
  Json locker = stored["lockerdata"];
  locker["C9"] = Json{{"t", 2}};
  Json academy = stored["academy"];
  academy["C2"] = Json{{"level", 2}};
  Json powered = stored["academy"];
  powered["C4"]["powerup"] = 2;
  Json jumped = stored["academy"];
  jumped["C5"]["powerup"] = 2;
  const Case cases[] = {
      // C9 unlocks for 1024000 putty in 187200 s; C2's first step is 8000 putty in 14400 s.
      {"an instant unlock", "IUN", "lockerdata", locker, STORE::GetInstantBuyCost(Json{{"r3", 1024000}, {"time", 187200}})},
      {"an instant training", "ITR", "academy", academy, STORE::GetInstantBuyCost(Json{{"r3", 8000}, {"time", 14400}})},
      {"an instant power-up", "IPU", "academy", powered, MONSTERLAB::GetRadudCost("C4", 2)},
      {"a purchase the save shows nothing for", "ITR", "academy", stored["academy"], 0},
      {"a power-up two levels up pays for both", "IPU", "academy", jumped,
       MONSTERLAB::GetRadudCost("C5", 1) + MONSTERLAB::GetRadudCost("C5", 2)},
  };
  std::int64_t saveId = BASE::_lastSaveID();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::int64_t had = storedYard()["credits"].get<std::int64_t>();
    const Json reply = post("baseid=0&basesaveid=" + std::to_string(saveId) + "&purchase=" +
                            json::encode(Json::array({c.code, 1})) + "&" + c.field + "=" + json::encode(c.value));
    saveId = reply["basesaveid"].get<std::int64_t>();
    EXPECT_EQ(storedYard()["credits"], had - c.price);
    EXPECT_EQ(reply["credits"], had - c.price);
  }
}

// A finish-now is priced by the hatching work the save no longer holds: the client's own
// finish-now is charged what it showed, and a save naming 1 Radud for emptied hatcheries is
// charged the running countdowns and queued hatch times it took away.
TEST_F(MonsterProductionServerTest, TheServerPricesAFinishNowByTheHatchingWorkItTakesAway) {
  open(kNow);
  auto* centre = dynamic_cast<BUILDING16*>(GLOBAL::_bHatcheryCC().get());
  ASSERT_NE(centre, nullptr) << "the developed yard's hatcheries take from a control centre";
  const std::string kind = centre->_monsterQueue[0][0].get<std::string>();
  centre->_monsterQueue = Json::array({Json::array({kind, 1})});
  saveNow();

  centre->Tick(0);  // prices what the hatcheries run and the one queued monster
  const std::int64_t shown = centre->_finishCost.Get();
  ASSERT_GT(shown, 0);
  const std::int64_t had = storedYard()["credits"].get<std::int64_t>();
  centre->FinishNow();
  ASSERT_TRUE(waitFor([] { return BASE::saveSettled() && !BASE::_pendingPurchase(); }));
  EXPECT_EQ(storedYard()["purchases"].back(), Json::array({"FQ", shown}));
  EXPECT_EQ(storedYard()["credits"], had - shown) << "the client's finish-now costs what it showed";

  // A forged save: every hatchery and the centre emptied for a named price of 1.
  centre->_monsterQueue = Json::array({Json::array({kind, 3})});
  saveNow();
  const Json stored = storedYard();
  Json buildings = stored["buildingdata"];
  std::int64_t work = 0;
  for (auto& [key, b] : buildings.items()) {
    if (b["t"] != 13 && b["t"] != 16) continue;
    if (b.contains("rIP")) work += b.value("rCP", Json(0)).get<std::int64_t>();
    for (const Json& stack : b.value("mq", Json::array()))
      work += HatcheryBase::figure(stack[0].get<std::string>(), "cTime") * stack[1].get<std::int64_t>();
    b.erase("rIP");
    b.erase("rCP");
    b.erase("rPS");
    b.erase("mq");
  }
  ASSERT_GT(work, 0);
  const std::int64_t price = 4 * STORE::GetTimeCost(static_cast<double>(work), false);
  const std::int64_t before = stored["credits"].get<std::int64_t>();
  const Json reply = post("baseid=0&basesaveid=" + std::to_string(BASE::_lastSaveID()) + "&purchase=" +
                          json::encode(Json::array({"FQ", 1})) + "&buildingdata=" + json::encode(buildings));
  EXPECT_EQ(reply["credits"], before - price);
  EXPECT_EQ(storedYard()["credits"], before - price);
}

// The developed yard's control centre recycled, a bare hatchery queues through its window:
// the queue, the monster in production and the goo it cost come back after a restart.
TEST_F(MonsterProductionServerTest, ABareHatcherysQueueAndTheGooItCostSurviveASaveAndRestart) {
  open(kNow);
  ASSERT_NE(GLOBAL::_bHatcheryCC(), nullptr);
  GLOBAL::_bHatcheryCC()->RecycleC();
  saveNow();
  open(kNow + 10);
  ASSERT_EQ(GLOBAL::_bHatcheryCC(), nullptr) << "the recycled centre stays gone";
  BUILDING13* hatchery = InstanceManager::getInstancesByClass<BUILDING13>().front();
  ASSERT_NE(hatchery, nullptr);
  hatchery->_monsterQueue = Json::array();
  hatchery->ResetProduction();
  hatchery->_inProduction = "";
  ASSERT_GE(BASE::_resources().get(4), 4 * HatcheryBase::figure("C1", "cResource")) << "the yard's goo pays for four";
  HATCHERY::Show(*hatchery);
  ASSERT_TRUE(HATCHERY::_mc());
  for (int i = 0; i < 4; ++i) HATCHERY::_mc()->QueueAdd(1)(nullptr);
  HATCHERY::Hide();
  ASSERT_EQ(hatchery->_inProduction, "C1");
  const Json queue = hatchery->_monsterQueue;
  ASSERT_EQ(queue, Json::array({Json::array({"C1", 3})}));
  const std::int64_t id = hatchery->_id;
  const std::int64_t goo = BASE::_resources().get(4);
  saveNow();

  server.restart();
  reconnect();
  open(kNow + 10);
  BUILDING13* again = nullptr;
  for (BUILDING13* h : InstanceManager::getInstancesByClass<BUILDING13>())
    if (h->_id == id) again = h;
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->_monsterQueue, queue);
  EXPECT_EQ(again->_inProduction, "C1");
  EXPECT_EQ(BASE::_resources().get(4), goo);
  const Json stored = storedYard();
  for (const auto& [key, b] : stored["buildingdata"].items())
    if (b["t"] == 13 && b["id"] == id) EXPECT_EQ(b["mq"], queue);
}

// The control centre and locker windows over the developed yard, with the game's texts and
// the pictures the image cache fetches from the devserver; kept in test-shots for people.
TEST_F(MonsterProductionServerTest, TheCentreAndLockerWindowsDrawnOverTheYardWithTheirPictures) {
  test::useEnglish();
  open(kNow);
  HeadlessPresenter presenter(*stage, *clock);
  std::filesystem::create_directories(QF_SHOTS_DIR);
  const auto shoot = [&](const char* name) {
    drainImages();
    advance(2000);
    presenter.present(stage->render());
    presenter.writeLastFramePng(std::string(QF_SHOTS_DIR) + "/" + name + ".png");
  };
  HATCHERYCC::Show();
  ASSERT_TRUE(HATCHERYCC::_mc());
  HATCHERYCC::_mc()->MonsterInfo("C2")(nullptr);
  shoot("hatchery-centre-window-yard");
  const auto& tiles = HATCHERYCC::_mc()->monsterSlots();
  ASSERT_FALSE(tiles.empty());
  EXPECT_TRUE(tiles[0]->path<clips::ImageSlot>("mcMonster.mcImage")->hasPicture());
  HATCHERYCC::Hide();

  CREATURELOCKER::Show();
  ASSERT_TRUE(CREATURELOCKER::_mc());
  shoot("creature-locker-window-yard");
  EXPECT_TRUE(CREATURELOCKER::_mc()->art()->child<clips::ImageSlot>("mcImage")->hasPicture());
  CREATURELOCKER::Hide();
}

// The pointer on a kind the locker has not unlocked shows its lock note over the stats: the
// note alone is read there, the stats under it not faintly through it.
TEST_F(MonsterProductionServerTest, TheCentresLockNoteOverAKindStillLockedReadsWhole) {
  test::useEnglish();
  open(kNow);
  // What the opening queued, read and closed first.
  for (int i = 0; i < 20 && (POPUPS::currentWindow() || POPUPS::QueueCount("now") > 0); ++i) POPUPS::Next();
  HATCHERYCC::Show();
  ASSERT_TRUE(HATCHERYCC::_mc());
  HATCHERYCCPOPUP& w = *HATCHERYCC::_mc();
  drainImages();
  advance(2000);
  test::ScreenPlayer player(stage);
  DisplayObjectPtr locked;
  for (const auto& tile : w.monsterSlots())
    if (!locked && !hatcherywindow::unlockedKind(tile->name()) && player.reachable(*tile->child<DisplayObject>("mcMonster")))
      locked = tile->child<DisplayObject>("mcMonster");
  ASSERT_TRUE(locked) << "no locked kind in the picker's rows in view";
  ASSERT_TRUE(player.hover(*locked));
  ASSERT_TRUE(w.art()->path<DisplayObject>("mcMonsterInfo.mcLocked")->visible());
  EXPECT_FALSE(w.art()->path<TextField>("mcMonsterInfo.mcLocked.tText")->text().empty());
  test::expectWholeReadableAndInReach(stage, w, {.box = w.art()->child<DisplayObject>("mcFrame").get()});
  HATCHERYCC::Hide();
}

}  // namespace
}  // namespace qf
