#pragma once
// The champion windows over a home yard in build mode: the yard's cage restored from its
// building record, champions made from their save records the way the yard load makes them,
// a windows layer, and the real champion table.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "buildings/CHAMPIONCAGE.hpp"
#include "hatchery_fixture.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/champions/ChampionBase.hpp"
#include "monsters/champions/GuardianRecord.hpp"
#include "shell/KEYS.hpp"
#include "windows/CHAMPIONCAGEPOPUP.hpp"
#include "windows/CHAMPIONSELECTPOPUP.hpp"

namespace qf::test {

class ChampionWindowTest : public HatcheryTest {
 protected:
  static constexpr std::int64_t kFeedPeriod = 82800;

  void SetUp() override {
    HatcheryTest::SetUp();
    showYard();
    GLOBAL::_layerWindows() = std::make_shared<Sprite>();
    GLOBAL::stage()->addChild(GLOBAL::_layerWindows());
  }
  void TearDown() override {
    CHAMPIONCAGE::Hide();
    CREATURES::removeAllGuardians();
    HatcheryTest::TearDown();
  }

  // The yard's cage, restored as the yard load does: its normal records become champions.
  CHAMPIONCAGE& cage() {
    if (auto* c = dynamic_cast<CHAMPIONCAGE*>(GLOBAL::_bCage().get())) return *c;
    return dynamic_cast<CHAMPIONCAGE&>(restore({{"t", CHAMPIONCAGE::TYPE}, {"id", ++nextId}, {"X", 0}, {"Y", 0}}));
  }
  // A champion record in the yard's and the player's lists; feed time 0 is a fresh period.
  static GuardianRecordPtr record(int type, int level, int feeds = 0, std::int64_t feedTime = 0, int foodBonus = 0,
                                  double health = CHAMPIONCAGE::kFullHealth,
                                  int status = GuardianRecord::k_CHAMPION_STATUS_NORMAL) {
    auto g = std::make_shared<GuardianRecord>(type, status);
    g->l.Set(level);
    g->fd = feeds;
    g->ft = feedTime;
    g->fb.Set(foodBonus);
    g->hp.Set(health);
    BASE::_guardianData().push_back(g);
    GLOBAL::_playerGuardianData().push_back(g);
    return g;
  }
  // The champion of a record, out in the cage.
  ChampionBase& champion(int type, int level, int feeds = 0, std::int64_t feedTime = 0, int foodBonus = 0,
                         double health = CHAMPIONCAGE::kFullHealth) {
    const GuardianRecordPtr g = record(type, level, feeds, feedTime, foodBonus, health);
    cage().SpawnGuardian(level, feeds, feedTime, type, static_cast<std::int32_t>(health), "", foodBonus, 0);
    ChampionBase* made = CREATURES::getGuardian(type);
    EXPECT_NE(made, nullptr);
    return *made;
  }
  // The cage window, opened as the info panel's button does.
  static CHAMPIONCAGEPOPUP& cageWindow(int tab = CHAMPIONCAGEPOPUP::kChampionTab) {
    if (!CHAMPIONCAGE::_open()) CHAMPIONCAGE::Show();
    EXPECT_NE(CHAMPIONCAGE::_popup(), nullptr);
    CHAMPIONCAGEPOPUP& w = *CHAMPIONCAGE::_popup();
    if (tab != CHAMPIONCAGEPOPUP::_page()) w.Switch(tab);
    return w;
  }
  static std::string label(const std::shared_ptr<Button>& b) { return b->labelField()->text(); }
  static std::string plain(const std::string& key, value::Json args = value::Json::object()) {
    auto field = std::make_shared<TextField>();
    field->setHtmlText(KEYS::Get(key, args));
    return field->text();
  }
  static void click(const std::shared_ptr<Button>& b) {
    Event e(events::kClick);
    b->dispatchEvent(e);
  }
  // Game seconds passing with the cage ticking once a second.
  void seconds(int n) {
    for (int i = 0; i < n; ++i) second(cage());
  }
};

}  // namespace qf::test
