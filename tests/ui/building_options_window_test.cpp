// The building options window over a home yard: its prices, texts, cells, height and the Radud
// roads while a purchase waits for its save.
#include <algorithm>
#include <filesystem>
#include <regex>

#include "building_options_fixture.hpp"
#include "buildings/building_fixture.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "store/STORE.hpp"
#include "support/text_contrast.hpp"
#include "ui/markup.hpp"
#include "ui/POPUPS.hpp"
#include "yard/inventory/InventoryManager.hpp"

namespace qf {
namespace {

using catalogue::CostLevel;

// Checks the options window in process, with the yard's state set by hand, reading back its
// labels, cells, sizes and the state it leaves behind. The price tests call the pricing functions
// alone and need no yard. The window tests load buildings from records, then get a window through
// open, which replaces the one BUILDINGOPTIONS holds, or through forType, which adds a further one
// to the window layer. They call the window's build, upgrade, fortify and recycle methods directly
// instead of pressing its buttons. Stock, credits, tutorial stage, waiting purchase and the
// building being placed are global, so the order in which a test sets them matters.
class BuildingOptionsWindow : public test::BuildingOptionsTest {};

constexpr int kTwigHarvester = 1;  // level 1: 750 pebbles, 15 seconds
constexpr int kPebbleHarvester = 2;
constexpr int kCannon = 20;        // fortifiable
constexpr int kRealmTower = 129;   // bought with the realm's resources in a surface yard
constexpr int kOutpostDefence = 138;  // level 1: 5 of each, 1 second

// Fills only the four amounts and the time; the other fields of the row, such as its building
// requirements, keep their defaults.
CostLevel cost(int r1, int r2, int r3, int r4, int time) {
  CostLevel c;
  c.r1 = r1;
  c.r2 = r2;
  c.r3 = r3;
  c.r4 = r4;
  c.time = time;
  return c;
}

// Prices do not grow in step with what they pay for: 1,000 resources cost 11 and ten times as many
// cost 25. Splitting an amount before pricing it therefore gives another total than pricing it
// whole.
TEST(BuildingOptionsPrices, TopOffTimeAndInstantPricesOfTheWorkedExamples) {
  struct Shortfall {
    double amount;
    std::int64_t radud;
  };
  for (const auto& [amount, radud] : {Shortfall{10'000, 25}, {1'000, 11}, {100, 5}, {0, 0}}) {
    // Only the sum is filled in, not the amounts per resource, so these rows pin the price to the
    // sum alone.
    buildingoptions::Shortfall s;
    s.amount = amount;
    EXPECT_EQ(buildingoptions::topoffPrice(s), radud) << amount;
  }
  struct Wait {
    double seconds;
    std::int64_t radud;
  };
  // A wait of up to 300 seconds is free, and one second more already costs 2.
  for (const auto& [seconds, radud] : {Wait{300, 0}, {301, 2}, {3600, 20}, {86400, 262}})
    EXPECT_EQ(STORE::GetTimeCost(seconds), radud) << seconds;
  struct Step {
    CostLevel cost;
    int radud;
  };
  // A whole step is not the plain sum of the prices above: 100 twigs are 5 as a top-off but 4
  // here, and an hour is 20 alone but 19 here. Goo adds nothing to a step's price, so 10,000 of it
  // comes to 0, while the top-off does count it.
  for (const auto& [c, radud] : {Step{cost(0, 750, 0, 0, 15), 9}, {cost(100, 0, 0, 0, 15), 4},
                                 {cost(0, 0, 0, 10'000, 15), 0}, {cost(0, 0, 0, 0, 3600), 19}})
    EXPECT_EQ(BFOUNDATION::rowPrice(c), radud) << c.r1 << "/" << c.r2 << "/" << c.r4 << " in " << c.time << " s";
}

TEST(BuildingOptionsPrices, GooCountsInATopOffAndCapsStopTheBuildSum) {
  ResourceSet held;
  for (int n = 1; n <= 4; ++n) held.cap(n) = 20'000;
  held.amount(1).Set(400);
  // Twigs lack 1,000 - 400 = 600 and goo lacks all 9,400, together 10,000, which is the 25 of the
  // first table. The array counts from zero, so each[0] is r1 and each[3] is r4.
  const buildingoptions::Shortfall goo = buildingoptions::shortfallOf(cost(1'000, 0, 0, 9'400, 0), held);
  EXPECT_EQ(goo.amount, 600 + 9'400);
  EXPECT_EQ(goo.each[0], 600);
  EXPECT_EQ(goo.each[3], 9'400);
  EXPECT_EQ(buildingoptions::topoffPrice(goo), 25);
  EXPECT_FALSE(goo.overCapacity);

  // Above the cap: marked, left out of the sum; the build road stops at that resource.
  const CostLevel over = cost(1'000, 30'000, 500, 0, 0);
  // The 30,000 pebbles exceed the cap of 20,000 and drop out, but the walk goes on to r3: 600 +
  // 500 = 1,100.
  const buildingoptions::Shortfall upgrade = buildingoptions::shortfallOf(over, held);
  EXPECT_TRUE(upgrade.overCapacity);
  EXPECT_EQ(upgrade.amount, 600 + 500);
  // With the last argument true the walk ends at the pebbles, so the 500 of r3 behind them are not
  // counted and 600 remains.
  const buildingoptions::Shortfall build = buildingoptions::shortfallOf(over, held, true);
  EXPECT_TRUE(build.overCapacity);
  EXPECT_EQ(build.amount, 600);
}

TEST_F(BuildingOptionsWindow, FortifyTextGivesTheProtectionBeforeAndAfter) {
  struct Row {
    int fortification;
    const char* protection;
  };
  // The first fortification gives 20% and each later one 10 more, so level 3 stands at 40% and
  // level 4 at 50%.
  for (const auto& [f, protection] : {Row{0, "from 0% to 20%"}, {1, "from 20% to 30%"}, {3, "from 40% to 50%"}}) {
    BFOUNDATION& cannon = building(kCannon, Json{{"l", 5}, {"fort", f}});
    auto w = open(cannon, "fortify");
    const std::string text = textOf(*w, "tDescription");
    EXPECT_NE(text.find("to level " + std::to_string(f + 1) + "!"), std::string::npos) << text;
    EXPECT_NE(text.find(protection), std::string::npos) << text;
    // The picture is that of the level to be reached, not the present one: a cannon without
    // fortification shows fort1, one at level 3 shows fort4.
    EXPECT_EQ(w->pictureKey(), "fortifybuttons/fort" + std::to_string(std::min(f + 1, 4)) + ".png");
  }
}

TEST_F(BuildingOptionsWindow, InstantBuildShowsAndChargesThePriceWithItsFloor) {
  test::showYardScene();
  struct Row {
    int type;
    std::int64_t price;
  };
  // 750 pebbles in 15 s: 9; five of each in a second prices at 2 and is raised to 5.
  for (const auto& [type, price] : {Row{kTwigHarvester, 9}, {kOutpostDefence, 5}}) {
    auto w = forType(type);
    EXPECT_EQ(labelOf(*w, "mcInstant.bAction"), key("buildoptions_radud", v1(price))) << type;
    EXPECT_EQ(buildingoptions::instantBuildPrice(type), price);
  }
  auto w = forType(kTwigHarvester);
  w->InstantBuild();
  BFOUNDATION* placing = GLOBAL::_newBuilding().get();
  ASSERT_TRUE(placing) << (messageBoxes().empty() ? "" : messageBoxes().back()->child<TextField>("tMessage")->text());
  // The instant flag and its price travel on the building being placed, so the 9 on the button
  // must be the 9 found here.
  EXPECT_TRUE(placing->_buildInstant);
  EXPECT_EQ(placing->_buildInstantCost.Get(), 9);
  // The building being placed is global; cancelling ends the placement before the map is cleared.
  placing->Cancel();
  MAP::Clear();
}

TEST_F(BuildingOptionsWindow, AStoreSoldTypeOffersNoInstantBoxAndPlacesFromStorageWithoutAPriceTest) {
  test::showYardScene();
  constexpr int kAcorn = 55;  // a decoration, here sold in the store for 50 Radud
  STORE::_storeItems()["BUILDING55"] = Json{{"c", Json::array({50})}};
  // 10 Radud is less than the price of 50, so a price test on the way to placement would fail.
  // That is what lets the second row show that a stored building skips it.
  BASE::_credits().Set(10);
  struct Row {
    int stored;
    const char* label;
    bool places;  // else the not-enough-Radud popup
  };
  // The row without storage has to come first, because what the second row adds to the inventory
  // is global.
  for (const auto& [stored, label, places] : {Row{0, "btn_build", false}, Row{1, "btn_place", true}}) {
    SCOPED_TRACE(label);
    for (int i = 0; i < stored; ++i) InventoryManager::buildingStorageAdd(kAcorn);
    auto w = forType(kAcorn);
    EXPECT_EQ(labelOf(*w, "mcResources.bAction"), key(label));
    EXPECT_FALSE(w->instantShown());
    // The popup is compared with whatever was current before, so the check also holds when a
    // window is already up.
    const DisplayObjectPtr before = POPUPS::currentWindow();
    w->BuildB();
    EXPECT_EQ(GLOBAL::_newBuilding() != nullptr, places);
    EXPECT_EQ(POPUPS::currentWindow() != before, !places);
    if (BFOUNDATION* placing = GLOBAL::_newBuilding().get()) placing->Cancel();
    // Cleared by hand so that the next row's check for a new building cannot see this row's.
    GLOBAL::_newBuilding() = nullptr;
  }
  EXPECT_EQ(BASE::_credits().Get(), 10) << "nothing charged before the placement";
  MAP::Clear();
}

TEST_F(BuildingOptionsWindow, PricesAreRedOnlyWhereThePlayerPaysAndEmptyCellsFade) {
  BFOUNDATION& harvester = building(kPebbleHarvester, Json{{"l", 3}});
  // With nothing in stock every resource the upgrade costs is short and must turn red. The
  // \"more\" window shows amounts for recycling, which the player does not pay, so the same empty
  // stock must leave them plain.
  stock(0, 10'000'000);
  for (const char* mode : {"upgrade", "more"}) {
    auto w = open(harvester, mode);
    bool red = false;
    for (int n = 1; n <= 4; ++n) {
      const std::string path = "mcResources.mcR" + std::to_string(n);
      // The colour exists only in the markup, so the red test reads the HTML text while the zero
      // test reads the plain text.
      const std::string value = htmlOf(*w, path + ".tValue");
      const bool priced = textOf(*w, path + ".tValue") != "0";
      red = red || value.find(kShortOfColour) != std::string::npos;
      EXPECT_EQ(w->art()->path<DisplayObject>(path)->alpha(), priced ? 1.0 : 0.25) << mode << " " << n;
      EXPECT_EQ(w->art()->path<clips::LibraryClip>(path)->currentFrame(), n);
    }
    // The flag gathers all four cells: an upgrade needs at least one red price, \"more\" must have
    // none.
    EXPECT_EQ(red, std::string(mode) == "upgrade") << mode;
  }
}

TEST_F(BuildingOptionsWindow, RealmBuildingInTheSurfaceYardShowsTheRealmFramesAndStock) {
  // The fixture's yard is a main yard, so the frames below follow from the building's type and not
  // from the yard. Its resources use frames 7 to 10 where a surface building uses 1 to 4.
  ASSERT_TRUE(BASE::isAshdeepBuilding(kRealmTower));
  BASE::_iresources().amount(1).Set(0);
  auto w = forType(kRealmTower);
  for (int n = 1; n <= 4; ++n)
    EXPECT_EQ(w->art()->path<clips::LibraryClip>("mcResources.mcR" + std::to_string(n))->currentFrame(), n + 6);
  EXPECT_EQ(w->art()->path<clips::LibraryClip>("mcResources.mcTime")->currentFrame(), 12);
  EXPECT_EQ(textOf(*w, "mcResources.mcR1.tTitle"), key("#r_bone#"));
}

// On the realm's dark skin a building's requirement lines, met and unmet, stand out from what
// lies under the description as its other texts do.
TEST_F(BuildingOptionsWindow, RequirementLinesReadOnTheRealmsDarkSkin) {
  BASE::yardType() = EnumYardType::ASHDEEP_YARD;
  // SetUp loaded the building records for the main yard; they are loaded again now that the yard
  // type has changed.
  GLOBAL::SetBuildingProps();
  // The harvester asks for the realm's hall (met here); the first type that asks for another
  // building, which the yard lacks, shows an unmet line.
  int unmet = 0;
  // Stops at the first match. Types without a record or without a first cost row are passed over.
  for (int type = 1; type < 200 && !unmet; ++type) {
    const catalogue::BuildingProps* rec = GLOBAL::buildingRecord(type);
    const catalogue::CostLevel* first = rec ? rec->costFrom(0) : nullptr;
    if (first && std::any_of(first->re.begin(), first->re.end(), [](const auto& r) { return r.type != kTwigHarvester && r.type < 100; }))
      unmet = type;
  }
  ASSERT_NE(unmet, 0);
  GLOBAL::StatSet("underhalLevel", 10, false);
  // Matches a colour only where the coloured text starts with a bullet, so other coloured words in
  // the description are not measured. The first group is the six hex digits.
  const std::regex line(R"re(COLOR="#([0-9A-F]{6})"[^>]*>• )re", std::regex::icase);
  for (const int type : {kTwigHarvester, unmet}) {
    auto w = forType(type);
    finishAnimations();
    const auto description = w->art()->child<TextField>("tDescription");
    // What lies under the description: its box drawn without it, the middle pixel by brightness.
    description->setVisible(false);
    // The pixels are copied out before the description is shown again, with the alpha byte masked
    // off so that only the colour is compared.
    const BitmapData& frame = shoot("realm-requirements");
    const Rect box = onStage(*description);
    std::vector<std::uint32_t> ground;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y)
      for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x)
        ground.push_back(frame.getPixel32(x, y) & 0xFFFFFF);
    description->setVisible(true);
    ASSERT_FALSE(ground.empty());
    // A full sort is not needed: this puts just the middle element by brightness in place. The
    // median keeps a few stray light or dark pixels from deciding the background colour.
    std::nth_element(ground.begin(), ground.begin() + static_cast<std::ptrdiff_t>(ground.size() / 2), ground.end(),
                     [](std::uint32_t a, std::uint32_t b) { return test::relativeLuminance(a) < test::relativeLuminance(b); });
    const std::uint32_t under = ground[ground.size() / 2];
    const std::string html = description->htmlText();
    int lines = 0;
    for (auto m = std::sregex_iterator(html.begin(), html.end(), line); m != std::sregex_iterator(); ++m, ++lines) {
      const auto colour = static_cast<std::uint32_t>(std::stoul((*m)[1].str(), nullptr, 16));
      EXPECT_GE(test::contrastRatio(colour, under), 3.0) << "type " << type << ": #" << (*m)[1].str();
    }
    // Without this a pattern that matched nothing would let the contrast loop pass unrun.
    EXPECT_GT(lines, 0) << html;
    // Windows from forType stay on the layer until removed, and this one would otherwise be in the
    // next type's picture.
    GLOBAL::_layerWindows()->removeChild(w);
  }
}

TEST_F(BuildingOptionsWindow, HeightFollowsTheDescriptionAndTheInstantBox) {
  BFOUNDATION& harvester = building(kPebbleHarvester, Json{{"l", 3}});
  struct Row {
    int stage;
    bool instant;
  };
  // At stage 205 the instant box is offered, at 150 it is not, which takes 40 off the height
  // needed below the description.
  for (const auto& [stage, instant] : {Row{205, true}, {150, false}}) {
    TUTORIAL::_stage() = stage;
    auto w = open(harvester, "upgrade");
    const double description = w->art()->child<TextField>("tDescription")->height();
    // 200 is the least height. With the instant box the window grows once the description is
    // taller than 200 - 93 - 30 = 77, without it once it is taller than 117.
    EXPECT_EQ(w->windowHeight(), std::max(200.0, description + (instant ? 93 : 53) + 30)) << stage;
    EXPECT_EQ(w->instantShown(), instant);
    EXPECT_EQ(shown(*w, "mcResources.mcTime"), instant) << "the time cell shows from stage 200";
    const Rect box = w->art()->child<frame>("mcBG")->layoutRect();
    EXPECT_EQ(box.height, w->windowHeight());
    // The resource row hangs from the bottom edge of the background, 63 above it, so it has to
    // move whenever the height changes.
    EXPECT_EQ(w->art()->child<DisplayObject>("mcResources")->y(), box.y + box.height - 63);
  }
  // A long description grows the window past its least height.
  TUTORIAL::_stage() = 205;
  BFOUNDATION& cannon = building(kCannon, Json{{"l", 5}});
  auto w = open(cannon, "fortify");
  EXPECT_GT(w->windowHeight(), 200);
}

TEST_F(BuildingOptionsWindow, LastLevelShowsFullyUpgradedWithoutCostsAtTheLeastHeight) {
  const int last = GLOBAL::buildingRecord(kPebbleHarvester)->levelCount();
  BFOUNDATION& harvester = building(kPebbleHarvester, Json{{"l", last}});
  auto w = open(harvester, "upgrade");
  EXPECT_EQ(textOf(*w, "tDescription"), key("bdg_fullyupgraded"));
  EXPECT_FALSE(shown(*w, "mcResources"));
  EXPECT_FALSE(w->instantShown());
  EXPECT_EQ(w->windowHeight(), 200);
}

TEST_F(BuildingOptionsWindow, RecyclingBeforeTheTutorialEndsLooksDisabledAndSaysWhy) {
  TUTORIAL::_stage() = 150;
  BFOUNDATION& harvester = building(kPebbleHarvester, Json{{"l", 3}});
  auto w = open(harvester, "more");
  auto recycle = w->art()->path<Button>("mcResources.bAction");
  EXPECT_EQ(recycle->labelField()->text(), key("btn_recycle"));
  EXPECT_FALSE(recycle->Enabled());
  EXPECT_FALSE(w->instantShown());
  // Called directly although the button is disabled: the method itself must refuse and explain.
  w->RecycleB();
  ASSERT_EQ(messageBoxes().size(), 1u);
  EXPECT_EQ(messageBoxes().back()->child<TextField>("tMessage")->text(), key("tut_recycle_locked"));
  EXPECT_TRUE(InstanceManager::getInstancesByClass<BFOUNDATION>().size() > 0);
}

TEST_F(BuildingOptionsWindow, UpgradeAndFortifyTopOffsFundEachShortfallExactlyAndRecordOnePurchase) {
  struct Row {
    const char* mode;
    int type;
    int level;
  };
  for (const auto& [mode, type, level] : {Row{"upgrade", kPebbleHarvester, 3}, Row{"fortify", kCannon, 5}}) {
    SCOPED_TRACE(mode);
    // Each row starts from a yard set up afresh. A purchase still waiting from the upgrade row
    // would keep the fortify row's top-off from doing anything.
    SetUp();
    const bool upgrade = std::string(mode) == "upgrade";
    BFOUNDATION& b = building(type, Json{{"l", level}});
    const Json step = upgrade ? b.UpgradeCost() : b.FortifyCost();
    stock(0, 10'000'000);
    // Half the twigs and none of the rest are held, so the shortfall mixes a partly covered
    // resource with wholly missing ones.
    BASE::_resources().amount(1).Set(value::toNumber(step["r1"]) / 2);
    auto w = open(b, mode);
    upgrade ? w->UpgradeB() : w->FortifyB();
    ASSERT_EQ(messageBoxes().size(), 1u) << "a short resource offers the top-off";
    // The plain subtraction is right only because no resource is held beyond its cost here; a
    // surplus of one would wrongly offset the lack of another.
    double lack = 0;
    for (int n = 1; n <= 4; ++n)
      lack += value::toNumber(step["r" + std::to_string(n)]) - static_cast<double>(BASE::_resources().get(n));
    // The summed shortfall is priced once. Pricing each resource apart would give more: 500 costs
    // 8, so two such lacks would be 16, while 1,000 together costs 11.
    const std::int64_t price = GLOBAL::getRadudCostFromResourceAmt(lack);
    EXPECT_NE(messageBoxes().back()->child<TextField>("tMessage")->text().find(GLOBAL::FormatNumber(price)),
              std::string::npos);
    messageBoxes().back()->Action();
    EXPECT_GT(upgrade ? b._countdownUpgrade.Get() : b._countdownFortify.Get(), 0) << "the step started";
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(BASE::_resources().get(n), 0) << "funded exactly, then charged: " << n;
    EXPECT_FALSE(BUILDINGOPTIONS::_open());
    // The purchase may still be waiting or may already have left with a save, so both places are
    // looked at.
    ASSERT_TRUE(BASE::_pendingPurchase() || BASE::state().saveInFlight.purchase);
    const PendingPurchase bought =
        BASE::_pendingPurchase() ? *BASE::_pendingPurchase() : *BASE::state().saveInFlight.purchase;
    EXPECT_EQ(bought.itemCode, "BRTOPUP");
    EXPECT_EQ(bought.quantity, price);
    EXPECT_EQ(bought.source, upgrade ? "BUILDINGOPTIONS.TopoffUpgrade" : "BUILDINGOPTIONS.TopoffFortify");
    TearDown();
  }
}

TEST_F(BuildingOptionsWindow, WhileAPurchaseWaitsNoRadudRoadDoesAnythingNorShowsABox) {
  test::showYardScene();
  stock(0, 10'000'000);
  // Puts a waiting purchase in place by hand. Its item code differs from that of a top-off, so one
  // that overwrote it would show in the last check.
  BASE::_pendingPurchase() = PendingPurchase{"IU", 3, 1, "upgrade", false};
  const std::int64_t credits = BASE::_credits().Get();

  auto build = forType(kTwigHarvester);
  build->TopoffBuild();
  build->InstantBuild();
  EXPECT_FALSE(GLOBAL::_newBuilding());
  EXPECT_EQ(BASE::_resources().get(2), 0) << "nothing funded";

  // Made after the stock was emptied, so the upgrade and fortify top-offs too would have a
  // shortfall to fund if they ran.
  BFOUNDATION& harvester = building(kPebbleHarvester, Json{{"l", 3}});
  auto upgrade = open(harvester, "upgrade");
  upgrade->TopoffUpgrade();
  upgrade->InstantUpgrade();
  EXPECT_EQ(harvester._lvl.Get(), 3);
  EXPECT_EQ(harvester._countdownUpgrade.Get(), 0);
  BFOUNDATION& cannon = building(kCannon, Json{{"l", 5}});
  auto fortify = open(cannon, "fortify");
  fortify->TopoffFortify();
  fortify->InstantFortify();
  EXPECT_EQ(cannon._fortification.Get(), 0);

  // The refusal has to be silent: neither a message box nor an error may appear.
  EXPECT_TRUE(messageBoxes().empty());
  EXPECT_EQ(errorsShown(), 0u);
  EXPECT_EQ(BASE::_credits().Get(), credits);
  EXPECT_EQ(BASE::_pendingPurchase()->itemCode, "IU") << "the waiting purchase is left as it was";
  MAP::Clear();
}

TEST_F(BuildingOptionsWindow, HeadlessShotOfTheUpgradeWindow) {
  BFOUNDATION& cannon = building(kCannon, Json{{"l", 4}});
  // Only the twigs are made short; the other resources keep the fixture's million, so the red
  // looked for below is in the twig cell.
  BASE::_resources().amount(1).Set(10);
  auto w = open(cannon, "upgrade");
  // Both the picture and the rectangles measured from it need the window at its final scale.
  finishAnimations();
  const BitmapData& shot = shoot("building_options");
  std::filesystem::create_directories(QF_SHOTS_DIR);
  presenter->writeLastFramePng(std::string(QF_SHOTS_DIR) + "/building-options-upgrade.png");
  // Ink in the description and in the red twig price; the frame's parchment is light.
  const Rect description = onStage(*w->art()->child<TextField>("tDescription"));
  EXPECT_GT(ink(shot, description, 110), 40);
  const Rect price = onStage(*w->art()->path<TextField>("mcResources.mcR1.tValue"));
  int red = 0;
  for (int y = static_cast<int>(price.y); y < static_cast<int>(price.y + price.height); ++y)
    for (int x = static_cast<int>(price.x); x < static_cast<int>(price.x + price.width); ++x) {
      const std::uint32_t p = shot.getPixel32(x, y);
      // Counts a pixel as red when its red part is above 180 and green and blue are both below 90.
      // Pure red counts, while light parchment fails on its high green.
      red += ((p >> 16) & 0xFF) > 180 && ((p >> 8) & 0xFF) < 90 && (p & 0xFF) < 90;
    }
  EXPECT_GT(red, 5);
}

}  // namespace
}  // namespace qf
