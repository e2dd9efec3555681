// The siege window, headless: the notices, the list and its rows, the stat cases, both action
// areas, the cost panel, the instant button, the cancel question, the map button, the tabs
// and the one-second redraw, read back from the real window over real buildings.
#include <gtest/gtest.h>

#include "shell/GLOBAL.hpp"
#include "siege_window_fixture.hpp"
#include "store/STORE.hpp"
#include "ui/frame.hpp"

namespace qf {
namespace {

using Json = value::Json;

class SiegeWindow : public test::SiegeWindowTest {};

TEST_F(SiegeWindow, TheNoticesTakeThePlaceOfAllContentInTheirOrder) {
  struct Case {
    const char* what;
    const char* tab;
    std::function<void()> arrange;
    std::string notice;
  };
  const std::string labName = "Siege Works";
  const Case cases[] = {
      {"no lab", "lab", [] {}, key("msg_siegeworks_notbuilt")},
      {"no factory", "factory", [] { lab(); }, key("msg_siegefactory_notbuilt")},
      {"the lab under construction", "lab", [] { building(SiegeLab::ID, Json{{"cB", 500}}); },
       key("msg_siegeworks_notbuilt")},
      {"the lab upgrading", "lab", [] { building(SiegeLab::ID, Json{{"cU", 500}}); }, key("msg_sworks_upgrading")},
      {"the factory upgrading", "factory", [] { building(SiegeFactory::ID, Json{{"cU", 500}}); },
       key("msg_sfactory_upgrading")},
      {"the lab below half health", "lab",
       [] {
         SiegeBuilding& b = lab();
         b.health = b.maxHealth() * 0.49;
       },
       ""},
      {"the factory with no unlocked weapon", "factory", [] { factory(); }, key("msg_siegefactory_noweapon")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    c.arrange();
    auto w = open(c.tab);
    ASSERT_TRUE(w);
    std::string expected = c.notice;
    if (expected.empty()) expected = key("msg_sworks_damaged", v1(GLOBAL::_bSiegeLab()->name()));
    EXPECT_TRUE(shown(*w, "tNotice"));
    EXPECT_EQ(textOf(*w, "tNotice"), expected);
    for (const char* part : {"weaponContainer_mc", "tTitle", "videoCanvas_mc", "mcInstant", "mcResources", "tWarning",
                             "stat1_label", "bMap"})
      EXPECT_FALSE(shown(*w, part)) << part;
    EXPECT_FALSE(w->scroll()->visible());
    // The tabs stay usable.
    EXPECT_TRUE(shown(*w, "tab_siegelab"));
    EXPECT_TRUE(shown(*w, "tab_siegefactory"));
    SiegeBuilding::Hide();
    TearDown();
  }
}

TEST_F(SiegeWindow, TheLabListsAllThreeWeaponsByIdAndTheFactoryOnlyTheUnlockedOnes) {
  lab();
  factory();
  stock({{"vacuum", 2, 0}, {"jars", 1, 0}});
  auto w = open("lab");
  ASSERT_EQ(w->rows().size(), 3u);
  const char* order[] = {"decoy", "jars", "vacuum"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(w->rows()[i]->siegeWeapon->weaponID, order[i]);
    EXPECT_EQ(w->rows()[i]->y(), w->rows()[0]->height() * static_cast<double>(i)) << "rows stack by the first's height";
  }
  EXPECT_EQ(w->currentWeapon()->weaponID, "decoy") << "nothing preselected: the first";
  EXPECT_EQ(w->rows()[0]->currentFrame(), 2);
  EXPECT_EQ(w->rows()[1]->currentFrame(), 1);
  auto kept = w->rows()[0];
  w->SwitchToFactory();
  ASSERT_EQ(w->rows().size(), 2u) << "the surplus row is removed";
  EXPECT_EQ(w->rows()[0], kept) << "rows are reused";
  EXPECT_EQ(w->rows()[0]->siegeWeapon->weaponID, "jars");
  EXPECT_EQ(w->rows()[1]->siegeWeapon->weaponID, "vacuum");
  EXPECT_EQ(w->rows()[1]->parent(), w->path<DisplayObjectContainer>("weaponContainer_mc").get());
  EXPECT_EQ(w->currentWeapon()->weaponID, "jars") << "the decoy is not in the factory's list";
  // The list fits its mask: no scroll bar.
  EXPECT_FALSE(w->scroll()->visible());
  EXPECT_EQ(w->scroll()->ContainerHeight(), w->rows()[0]->height() * 2);
  // Back to the lab: the selection stays when it is in the list.
  w->SwitchToLab();
  EXPECT_EQ(w->currentWeapon()->weaponID, "jars");
  EXPECT_EQ(w->rows().size(), 3u);
  // The tabs' looks and the backdrop follow the tab.
  EXPECT_EQ(w->child<clips::LibraryClip>("tab_siegelab")->currentFrameLabel(), "on");
  EXPECT_EQ(w->child<clips::LibraryClip>("tab_siegefactory")->currentFrameLabel(), "off");
  EXPECT_EQ(w->child<clips::LibraryClip>("window")->currentFrameLabel(), "lab");
}

TEST_F(SiegeWindow, APreselectedWeaponNotInTheListGivesWayToTheFirst) {
  lab();
  factory();
  stock({{"vacuum", 3, 0}});
  auto w = open("factory", "decoy");
  EXPECT_EQ(w->currentWeapon()->weaponID, "vacuum");
  SiegeBuilding::Hide();
  auto onLab = open("lab", "vacuum");
  EXPECT_EQ(onLab->currentWeapon()->weaponID, "vacuum") << "a listed preselection stays";
}

TEST_F(SiegeWindow, ALockedWeaponOnTheLabTab) {
  lab(1);
  auto w = open("lab", "jars");
  const auto& row = *w->rows()[1];
  ASSERT_EQ(row.siegeWeapon->weaponID, "jars");
  EXPECT_EQ(textOf(row, "tDescription"), key("msg_locked"));
  for (int k = 1; k <= 10; ++k) EXPECT_FALSE(shown(row, "star" + std::to_string(k))) << k;
  EXPECT_FALSE(shown(row, "mcTime"));
  // Stats: level 1's values, on the preview layer only.
  const SiegeWeapon& jars = weapon("jars");
  const auto stats = jars.getProperties();
  ASSERT_EQ(stats.size(), 2u) << "the jars show two stats";
  for (int i = 0; i < 2; ++i) {
    const std::string slot = "stat" + std::to_string(i + 1);
    EXPECT_EQ(textOf(*w, slot + "_bartxt"), GLOBAL::FormatNumber(*stats[i]->getValueForLevel(1)));
    EXPECT_EQ(barShare(*w, slot + "_bar", "mcBar"), 0);
    EXPECT_DOUBLE_EQ(barShare(*w, slot + "_bar", "mcBar2"), stats[i]->getProgressForLevel(1));
  }
  EXPECT_FALSE(shown(*w, "stat3_label")) << "no third stat";
  // A free lab of level 1 offers the unlock.
  EXPECT_EQ(labelOf(*w, "mcResources.bAction"), key("btn_startunlocking"));
  EXPECT_EQ(textOf(*w, "mcInstant.tDescription"), key("msg_unlockinstant"));
  EXPECT_EQ(labelOf(*w, "mcInstant.bAction"), key("btn_useradud", v1(std::to_string(jars.instantUpgradeCost()))));
  EXPECT_TRUE(shown(*w, "mcResources"));
  EXPECT_TRUE(shown(*w, "mcInstant"));
  EXPECT_FALSE(shown(*w, "tWarning"));
}

TEST_F(SiegeWindow, AFullyUpgradedWeaponHasNoPreviewAndNoAction) {
  lab(10);
  stock({{"decoy", 10, 0}});
  auto w = open("lab");
  const auto& row = *w->rows()[0];
  EXPECT_EQ(textOf(row, "tReady"), key("msg_fullyupgraded"));
  EXPECT_EQ(textOf(row, "tDescription"), "");
  for (int k = 1; k <= 10; ++k) {
    EXPECT_TRUE(shown(row, "star" + std::to_string(k)));
    EXPECT_EQ(row.child<clips::LibraryClip>("star" + std::to_string(k))->currentFrameLabel(), "on");
  }
  const auto stats = weapon("decoy").getProperties();
  for (int i = 0; i < 3; ++i) {
    const std::string slot = "stat" + std::to_string(i + 1);
    EXPECT_EQ(textOf(*w, slot + "_bartxt"), GLOBAL::FormatNumber(*stats[i]->getValueForLevel(10)));
    EXPECT_DOUBLE_EQ(barShare(*w, slot + "_bar", "mcBar"), 1);
    EXPECT_EQ(barShare(*w, slot + "_bar", "mcBar2"), 0);
  }
  for (const char* part : {"mcInstant", "mcResources", "tWarning", "mcTime", "mcTimeTxt", "bCancel", "bMap"})
    EXPECT_FALSE(shown(*w, part)) << part;
}

TEST_F(SiegeWindow, AnUpgradeShowsTheNextLevelsDifferenceAndTheStarsOfTheLevel) {
  lab(5);
  stock({{"decoy", 3, 0}});
  auto w = open("lab");
  const auto& row = *w->rows()[0];
  for (int k = 1; k <= 10; ++k)
    EXPECT_EQ(row.child<clips::LibraryClip>("star" + std::to_string(k))->currentFrameLabel(), k <= 3 ? "on" : "off");
  const SiegeWeaponProperty& damage = *weapon("decoy").getProperties()[0];
  EXPECT_EQ(textOf(*w, "stat1_bartxt"),
            SiegeBuildingPopup::statDifferenceText(*damage.getValueForLevel(3), *damage.getValueForLevel(4)));
  EXPECT_DOUBLE_EQ(barShare(*w, "stat1_bar", "mcBar"), damage.getProgressForLevel(3));
  EXPECT_DOUBLE_EQ(barShare(*w, "stat1_bar", "mcBar2"), damage.getProgressForLevel(4));
  EXPECT_EQ(labelOf(*w, "mcResources.bAction"), key("btn_startupgrade"));
  EXPECT_EQ(textOf(*w, "mcInstant.tDescription"), key("msg_upgradeinstant"));
}

TEST_F(SiegeWindow, TheStatTextShowsTheWholeDifferenceWithItsSign) {
  struct Case {
    double value, next;
    const char* text;
  };
  for (const Case& c : {Case{1000, 1500, "1,000 (+500)"}, Case{250, 270.9, "250 (+20)"}, Case{30, 25, "30 (-5)"},
                        Case{12.7, 12.2, "12"}, Case{4000, 4000, "4,000"}, Case{7.9, 2, "7 (-5)"}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SiegeBuildingPopup::statDifferenceText(c.value, c.next), c.text);
  }
}

TEST_F(SiegeWindow, TheFactoryShowsLevelValuesWithoutPreview) {
  lab();
  factory();
  stock({{"vacuum", 4, 0}});
  auto w = open("factory");
  const auto stats = weapon("vacuum").getProperties();
  ASSERT_EQ(stats.size(), 3u);
  EXPECT_EQ(textOf(*w, "stat1_bartxt"), GLOBAL::FormatNumber(*stats[0]->getValueForLevel(4)));
  EXPECT_DOUBLE_EQ(barShare(*w, "stat1_bar", "mcBar"), stats[0]->getProgressForLevel(4));
  EXPECT_EQ(barShare(*w, "stat1_bar", "mcBar2"), 0);
  EXPECT_EQ(labelOf(*w, "mcResources.bAction"), key("btn_startbuilding"));
  EXPECT_EQ(textOf(*w, "mcInstant.tDescription"), key("msg_buildinstant"));
  EXPECT_EQ(labelOf(*w, "mcInstant.bAction"),
            key("btn_useradud", v1(std::to_string(weapon("vacuum").instantBuildCost()))));
}

TEST_F(SiegeWindow, ALabTooLowForTheNextLevelSaysWhichLevelItNeeds) {
  SiegeBuilding& b = lab(3);
  stock({{"jars", 3, 0}});
  auto w = open("lab", "jars");
  EXPECT_TRUE(shown(*w, "tWarning"));
  EXPECT_EQ(textOf(*w, "tWarning"), key("msg_upgraderequiredlevel", Json{{"v1", b.name()}, {"v2", 4}}));
  EXPECT_FALSE(shown(*w, "mcResources"));
  // A weapon below the lab's level is offered.
  w->selectWeapon(&weapon("decoy"));
  EXPECT_FALSE(shown(*w, "tWarning"));
  EXPECT_TRUE(shown(*w, "mcResources"));
}

TEST_F(SiegeWindow, WhileTheLabWorksOnOneWeaponTheOthersNameIt) {
  lab(2, Json{{"decoy", 1800}});
  auto w = open("lab");
  // The running job: its row's bar and time, the finishing view.
  const auto& row = *w->rows()[0];
  const double total = SiegeBuilding::lab()->UpgradeTimeTotal("decoy");
  ASSERT_GT(total, 1800);
  EXPECT_EQ(textOf(row, "tDescription"), key("msg_unlocking"));
  EXPECT_TRUE(shown(row, "mcTime"));
  EXPECT_DOUBLE_EQ(barShare(row, "mcTime", "mcBar"), 1 - 1800 / total);
  EXPECT_EQ(textOf(row, "tTime"), GLOBAL::ToTime(1800));
  EXPECT_EQ(labelOf(*w, "mcInstant.bAction"), key("btn_finishnow"));
  EXPECT_EQ(textOf(*w, "mcInstant.tDescription"), key("siege_radud", v1(STORE::GetTimeCost(1800))));
  EXPECT_EQ(textOf(*w, "mcTimeTxt"), GLOBAL::ToTime(1800, true));
  EXPECT_DOUBLE_EQ(barShare(*w, "mcTime", "mcBar"), 1 - 1800 / total);
  for (const char* part : {"mcTime", "mcTimeTxt", "bCancel", "mcInstant"}) EXPECT_TRUE(shown(*w, part)) << part;
  EXPECT_FALSE(shown(*w, "mcResources"));
  EXPECT_FALSE(shown(*w, "mcTime.mcBar2"));
  // The other weapons.
  for (const char* other : {"jars", "vacuum"}) {
    w->selectWeapon(&weapon(other));
    EXPECT_EQ(textOf(*w, "tWarning"), key("msg_oneweaponupgrade", v1(weapon("decoy").name))) << other;
    EXPECT_FALSE(shown(*w, "mcInstant")) << other;
  }
}

TEST_F(SiegeWindow, AJobNearItsEndFinishesForNothing) {
  lab(2, Json{{"decoy", 300}});
  auto w = open("lab");
  EXPECT_EQ(textOf(*w, "mcInstant.tDescription"), key("siege_radud", v1(0)));
  EXPECT_EQ(SiegeBuilding::lab()->getInstantUpgradeCost("decoy"), 0);
}

TEST_F(SiegeWindow, TheFactoryBuildsOrHoldsOneWeaponAtATime) {
  lab();
  struct Case {
    const char* what;
    Json jobs;
    int vacuumQuantity;
    const char* busy;  // the weapon the others name
  };
  for (const Case& c : {Case{"building the jars", Json{{"jars", 600}}, 0, "jars"},
                        Case{"holding a vacuum", Json::object(), 1, "vacuum"}}) {
    SCOPED_TRACE(c.what);
    SiegeBuilding::Hide();
    stock({{"decoy", 2, 0}, {"jars", 2, 0}, {"vacuum", 2, c.vacuumQuantity}});
    factory(c.jobs);
    auto w = open("factory");
    for (const char* id : {"decoy", "jars", "vacuum"}) {
      w->selectWeapon(&weapon(id));
      if (std::string(id) == c.busy) {
        EXPECT_FALSE(shown(*w, "tWarning")) << id;
        continue;
      }
      EXPECT_EQ(textOf(*w, "tWarning"), key("msg_oneweapon", v1(weapon(c.busy).name))) << id;
      EXPECT_FALSE(shown(*w, "bMap")) << id;
      EXPECT_FALSE(shown(*w, "mcResources")) << id;
    }
    if (c.vacuumQuantity) {
      // The held weapon: its map button, its "ready" tags.
      w->selectWeapon(&weapon("vacuum"));
      EXPECT_TRUE(shown(*w, "bMap"));
      EXPECT_EQ(labelOf(*w, "bMap"), key("btn_openmap"));
      EXPECT_TRUE(shown(*w, "tTitleReady"));
      EXPECT_EQ(textOf(*w, "tTitleReady"), key("msg_ready"));
      EXPECT_EQ(textOf(*w->rows()[2], "tReady"), key("msg_ready"));
      EXPECT_FALSE(shown(*w, "mcInstant"));
    } else {
      w->selectWeapon(&weapon("jars"));
      EXPECT_TRUE(shown(*w, "bCancel"));
      EXPECT_EQ(textOf(*w->rows()[1], "tDescription"), "") << "a factory job has no status text";
      EXPECT_TRUE(shown(*w->rows()[1], "mcTime"));
    }
  }
}

TEST_F(SiegeWindow, TheMapButtonOpensTheMapAndClosesTheWindow) {
  lab();
  factory();
  stock({{"jars", 2, 1}});
  auto w = open("factory");
  ASSERT_TRUE(shown(*w, "bMap"));
  w->OpenMap();
  EXPECT_FALSE(SiegeBuilding::isOpen());
  EXPECT_EQ(w->parent(), nullptr);
}

TEST_F(SiegeWindow, CostEntriesSkipZerosPutTimeLastAndFillAtMostFourSlots) {
  auto set = [](double r1, double r2, double r3, double r4, double time) {
    SiegeCostSet c;
    c.r = {r1, r2, r3, r4};
    c.time = time;
    return c;
  };
  using Entries = std::vector<std::pair<std::string, double>>;
  struct Case {
    const char* what;
    SiegeCostSet costs;
    Entries entries;
  };
  const Case cases[] = {
      {"three resources and time", set(10, 20, 30, 0, 60), {{"r1", 10}, {"r2", 20}, {"r3", 30}, {"time", 60}}},
      {"four resources leave no slot for time", set(1, 2, 3, 4, 60), {{"r1", 1}, {"r2", 2}, {"r3", 3}, {"r4", 4}}},
      {"zeros take no slot", set(0, 5, 0, 0, 0), {{"r2", 5}}},
      {"nothing", set(0, 0, 0, 0, 0), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SiegeBuildingPopup::costEntries(c.costs), c.entries);
  }
}

TEST_F(SiegeWindow, TheCostPanelShowsTheAshdeepCostsAndMarksWhatIsShort) {
  lab(1);
  const SiegeCostSet costs = weapon("decoy").upgradeCosts();
  ASSERT_EQ(costs.amount(4), 0) << "the fixture expects three resources and the time";
  for (int n = 1; n <= 4; ++n) {
    BASE::_iresources().cap(n) = 1e9;
    BASE::_iresources().r[static_cast<std::size_t>(n - 1)].Set(1e8);
  }
  BASE::_iresources().r[1].Set(costs.amount(2) - 1);  // one short of the second resource
  auto w = open("lab");
  const auto panel = w->child<clips::LibraryClip>("mcResources");
  const char* keys[] = {"r1", "r2", "r3", "time"};
  for (int slot = 1; slot <= 4; ++slot) {
    const std::string at = "mcCost" + std::to_string(slot);
    const std::string k = keys[slot - 1];
    SCOPED_TRACE(k);
    ASSERT_TRUE(shown(*panel, at));
    EXPECT_EQ(textOf(*panel, at + ".tTitle"), GLOBAL::getResourceName(k, true));
    EXPECT_EQ(panel->path<clips::LibraryClip>(at + ".mcImage")->currentFrameLabel(), GLOBAL::getResourceFrame(k, true));
    const bool isTime = k == "time";
    const double amount = isTime ? costs.time : costs.amount(slot);
    EXPECT_EQ(textOf(*panel, at + ".tValue"), isTime ? GLOBAL::ToTime(amount, true) : GLOBAL::FormatNumber(amount));
    const std::string html = panel->path<TextField>(at + ".tValue")->htmlText();
    EXPECT_EQ(html.find("FF0000") != std::string::npos, k == "r2") << html;
  }
}

TEST_F(SiegeWindow, TheInstantButtonWaitsForTheSaveAfterAPurchase) {
  lab(2, Json{{"decoy", 200}});
  auto w = open("lab");
  auto button = w->path<Button>("mcInstant.bAction");
  ASSERT_TRUE(shown(*w, "mcInstant"));
  BASE::_saving() = true;
  w->DoInstant();
  EXPECT_EQ(weapon("decoy").level(), 1) << "the job of 200 s finishes for nothing";
  EXPECT_FALSE(w->instantClickable());
  EXPECT_FALSE(button->Enabled());
  EXPECT_FALSE(button->mouseEnabled());
  pass(1000);  // a redraw while the save is in flight
  EXPECT_FALSE(button->Enabled());
  BASE::_saving() = false;
  pass(1000);
  EXPECT_TRUE(button->Enabled());
  EXPECT_TRUE(button->mouseEnabled());
}

TEST_F(SiegeWindow, NotEnoughRadudShowsThePopupAndChangesNothing) {
  lab(2, Json{{"decoy", 5000}});
  BASE::_credits().Set(0);
  auto w = open("lab");
  ASSERT_GT(SiegeBuilding::lab()->getInstantUpgradeCost("decoy"), 0);
  w->DoInstant();
  EXPECT_EQ(weapon("decoy").level(), 0);
  EXPECT_EQ(SiegeBuilding::lab()->UpgradeTimeLeft("decoy"), 5000);
  EXPECT_TRUE(w->instantClickable());
  EXPECT_TRUE(POPUPS::currentWindow() != nullptr) << "the not-enough-Radud popup";
}

TEST_F(SiegeWindow, TheCancelQuestionIsAnsweredForTheTabAndWeaponShownThen) {
  lab(2, Json{{"decoy", 900}});
  stock({{"decoy", 1, 0}, {"jars", 1, 0}});
  factory(Json{{"jars", 600}});
  auto w = open("lab");
  w->CancelAction();
  auto question = lastMessage();
  ASSERT_TRUE(question);
  EXPECT_EQ(question->child<TextField>("tMessage")->text(), key("msg_upgrade_confirmcancel", v1(weapon("decoy").name)));
  // Closing cancels nothing.
  question->Hide();
  EXPECT_TRUE(SiegeBuilding::lab()->IsUpgrading("decoy"));
  w->CancelAction();
  question = lastMessage();
  // Meanwhile the factory tab with the jars is shown: the answer cancels that job.
  w->SwitchToFactory();
  w->selectWeapon(&weapon("jars"));
  question->Action();
  EXPECT_FALSE(SiegeBuilding::factory()->IsUpgrading("jars"));
  EXPECT_TRUE(SiegeBuilding::lab()->IsUpgrading("decoy"));
  EXPECT_FALSE(shown(*w, "bCancel")) << "redrawn after the answer";
}

TEST_F(SiegeWindow, TheStartButtonStartsAJobOrSaysWhatIsMissing) {
  lab(2);
  for (int n = 1; n <= 4; ++n) BASE::_iresources().cap(n) = 10;  // too small for any cost
  auto w = open("lab");
  w->DoResources();
  auto told = lastMessage();
  ASSERT_TRUE(told);
  EXPECT_EQ(told->child<TextField>("tMessage")->text(), key("msg_morepodsunlock"));
  EXPECT_FALSE(SiegeBuilding::lab()->IsUpgrading("decoy"));
  told->Hide();
  // Room but no stock: the offer to buy the shortfall.
  for (int n = 1; n <= 4; ++n) BASE::_iresources().cap(n) = 1e9;
  w->DoResources();
  told = lastMessage();
  const SiegeWeapon& decoy = weapon("decoy");
  EXPECT_EQ(told->child<TextField>("tMessage")->text(),
            key("buildoptions_err_moreresources",
                Json{{"v1", GLOBAL::FormatNumber(static_cast<double>(decoy.numResourcesToUpgradeNeeded()))},
                     {"v2", GLOBAL::FormatNumber(static_cast<double>(decoy.instantUpgradeResourceCost()))}}));
  EXPECT_EQ(told->bAction()->child<TextField>("tLabel")->text(), key("btn_getresources"));
  EXPECT_FALSE(SiegeBuilding::lab()->IsUpgrading("decoy"));
  told->Hide();
  // Enough of everything: the job starts and the window shows it.
  for (int n = 1; n <= 4; ++n) BASE::_iresources().r[static_cast<std::size_t>(n - 1)].Set(1e8);
  w->DoResources();
  EXPECT_TRUE(SiegeBuilding::lab()->IsUpgrading("decoy"));
  EXPECT_TRUE(shown(*w, "bCancel"));
}

TEST_F(SiegeWindow, TheWindowRedrawsItselfEverySecondUntilItCloses) {
  SiegeBuilding& b = lab(2, Json{{"jars", 3600}});
  auto w = open("lab", "jars");
  const std::string before = textOf(*w, "mcTimeTxt");
  b.Tick(60);
  EXPECT_EQ(textOf(*w, "mcTimeTxt"), before) << "not before the timer";
  pass(1000);
  EXPECT_EQ(textOf(*w, "mcTimeTxt"), GLOBAL::ToTime(3540, true));
  // Closed through the frame's close: the blocker goes, the timer stops.
  const int blockers = static_cast<int>(GLOBAL::_blockerList().size());
  w->child<frame>("mcFrame")->BtnClose();
  EXPECT_FALSE(SiegeBuilding::isOpen());
  EXPECT_EQ(static_cast<int>(GLOBAL::_blockerList().size()), blockers - 1);
  b.Tick(60);
  pass(1000);
  EXPECT_EQ(textOf(*w, "mcTimeTxt"), GLOBAL::ToTime(3540, true));
}

TEST_F(SiegeWindow, ARowClickSelectsItsWeapon) {
  lab(2);
  auto w = open("lab");
  finishAnimations();
  presenter->present(stage->render());
  click(*w->rows()[2]);
  EXPECT_EQ(w->currentWeapon()->weaponID, "vacuum");
  EXPECT_EQ(w->rows()[2]->currentFrame(), 2);
  click(*w->child<DisplayObject>("tab_siegefactory"));
  EXPECT_EQ(w->tab(), "factory");
}

}  // namespace
}  // namespace qf
