// Building pictures against the devserver's placeholder art: the set of a level and state,
// the layers it becomes, their points, depths and visibility, animation strips, the
// fortification overlays, the transition sounds and smoke, late and out-of-order arrivals,
// and a screenshot of a whole yard through the scene's renderer.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "building_fixture.hpp"
#include "buildings/BuildingOverlay.hpp"
#include "catalogue/art_data.hpp"
#include "effects/Smoke.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/json.hpp"
#include "platform/core/timers.hpp"
#include "platform/display/image_codec.hpp"
#include "platform/display/stage.hpp"
#include "platform/net/http.hpp"
#include "rendering/ImageCache.hpp"
#include "rendering/MAP.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/debug/Console.hpp"
#include "support/devserver_process.hpp"
#include "support/support.hpp"
#include "view/image_server_fixture.hpp"
#include "yard/QUEUE.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Reaches the protected transition step without a subclass instance.
struct TransitionAccess : BFOUNDATION {
  static constexpr auto effects = &TransitionAccess::transitionEffects;
};

class ImagesTest : public test::BuildingTest, public test::ImageServer {
 protected:
  void SetUp() override {
    BuildingTest::SetUp();
    attach();
    GLOBAL::_render() = true;
    GLOBAL::_catchup() = false;
  }
  void TearDown() override {
    if (MAP::inited()) MAP::Clear();
    BuildingTest::TearDown();
  }

  static BFOUNDATION& at(int type, int id, double X, double Y, Json extra = Json::object()) {
    Json r = {{"X", X}, {"Y", Y}, {"id", id}, {"t", type}};
    r.update(extra);
    // Placing draws at once while rendering; the tests ask for their pictures themselves.
    const bool rendering = GLOBAL::_render();
    GLOBAL::_render() = false;
    BFOUNDATION& b = restore(r);
    GLOBAL::_render() = rendering;
    return b;
  }
  static const catalogue::ArtEntry& art(const std::string& key) {
    const catalogue::ArtEntry* a = catalogue::ArtData::builtIn().find(key);
    EXPECT_TRUE(a) << key;
    static const catalogue::ArtEntry none;
    return a ? *a : none;
  }
  static Point canvasPoint(const BFOUNDATION& b, const Point& offset) {
    return {b.x + offset.x - MAP::kOffsetX, b.y + offset.y - MAP::kOffsetY};
  }
  static double depthKey(const BFOUNDATION& b) {
    return (b.y - MAP::kOffsetY + b._middle) * 1000 + (b.x - MAP::kOffsetX);
  }
  static const BitmapData* picture(const RasterDataPtr& item) {
    if (!item) return nullptr;
    const auto* bmd = std::get_if<BitmapDataPtr>(&item->data());
    return bmd ? bmd->get() : nullptr;
  }
};

TEST_F(ImagesTest, EveryTypeOfTheTableIsMadeWithAFootprintAndWithoutHalting) {
  const auto& table = *GLOBAL::_buildingProps();
  for (std::size_t i = 0; i < table.size(); ++i) {
    const int type = static_cast<int>(i) + 1;
    std::unique_ptr<BFOUNDATION> b = createBuilding(type);
    if (!b) continue;  // a row without a class
    EXPECT_FALSE(b->_footprint.empty()) << type;
    EXPECT_EQ(b->_buildingProps, &table[i]) << type;
    ASSERT_FALSE(GLOBAL::_halt()) << type;
  }
}

TEST_F(ImagesTest, TheLevelPicksTheListedSetAtOrBelowIt) {
  // The twig harvester lists sets 1, 3, 6 and 10.
  struct Case {
    Json extra;
    int set;
  } cases[] = {
      {{{"l", 0}, {"cB", 30}}, 1}, {{{"l", 2}}, 1}, {{{"l", 5}}, 3}, {{{"l", 6}}, 6}, {{{"l", 10}}, 10}};
  workers(5);
  int id = 0;
  for (const Case& c : cases) {
    BFOUNDATION& b = at(1, ++id, 0, 0, c.extra);
    b.Render();
    ASSERT_FALSE(b._imageCallbackHelpers.empty()) << c.extra;
    EXPECT_EQ(b._imageCallbackHelpers.back().level, c.set) << c.extra;
    EXPECT_EQ(b._renderLevel, b._lvl.Get());
  }
  // The same state and level asks for nothing more.
  BFOUNDATION& again = at(1, ++id, 0, 0);
  again.Render();
  again.Render();
  EXPECT_EQ(again._imageCallbackHelpers.size(), 1u);
}

TEST_F(ImagesTest, ATownHallGetsItsShadowAndTopWithTheirOffsetsAndDepths) {
  BFOUNDATION& hall = at(14, 1, 100, 60);
  hall.Render();
  ASSERT_TRUE(drain());
  ASSERT_TRUE(hall._lastLoadedState);
  EXPECT_EQ(*hall._lastLoadedState, "");
  EXPECT_TRUE(hall._imageCallbackHelpers.empty());

  const catalogue::ArtEntry& top = art("buildings/townhall/top.1.png");
  const catalogue::ArtEntry& shadow = art("buildings/townhall/shadow.1.jpg");
  const RasterDataPtr& topItem = hall._rasterData[BFOUNDATION::_RASTERDATA_TOP];
  const RasterDataPtr& shadowItem = hall._rasterData[BFOUNDATION::_RASTERDATA_SHADOW];
  ASSERT_TRUE(topItem && shadowItem);
  ASSERT_TRUE(picture(topItem));
  EXPECT_EQ(picture(topItem)->width(), top.width);
  EXPECT_EQ(hall._offsets[BFOUNDATION::_RASTERDATA_TOP], (Point{top.anchor.x, top.anchor.y}));
  EXPECT_EQ(*topItem->pt(), canvasPoint(hall, {top.anchor.x, top.anchor.y}));
  EXPECT_DOUBLE_EQ(topItem->depth(), depthKey(hall) + 1);
  EXPECT_TRUE(shadowItem->unsorted());
  EXPECT_EQ(shadowItem->depth(), MAP::DEPTH_SHADOW);
  EXPECT_EQ(*shadowItem->pt(), canvasPoint(hall, {shadow.anchor.x, shadow.anchor.y}));
  EXPECT_FALSE(hall._rasterData[BFOUNDATION::_RASTERDATA_ANIM]);

  // Moving the building moves the layers; a hidden holder switches its layer off.
  hall.x = hall.x + 40;
  hall.topContainer->setVisible(false);
  hall.updateRasterData();
  EXPECT_EQ(*topItem->pt(), canvasPoint(hall, {top.anchor.x, top.anchor.y}));
  EXPECT_DOUBLE_EQ(topItem->depth(), depthKey(hall) + 1);
  EXPECT_FALSE(topItem->visible());
  hall.topContainer->setVisible(true);
  hall._mc->setAlpha(0.5);
  hall.updateRasterData();
  EXPECT_TRUE(topItem->visible());
  EXPECT_EQ(topItem->alphaWord(), 0x80000000u);
}

TEST_F(ImagesTest, LayersOutsideTheViewAreCulledUntilTheCameraBringsThemIn) {
  GLOBAL::stage() = std::make_shared<Stage>(760, 670);
  GLOBAL::_SCREEN() = Rect{0, 0, 760, 670};
  MAP::Build("grass");
  BFOUNDATION& near = at(14, 1, 0, 0);
  BFOUNDATION& far = at(14, 2, 750, -750);  // 1500 pixels to the right
  near.Render();
  far.Render();
  ASSERT_TRUE(drain());
  const RasterDataPtr& nearTop = near._rasterData[BFOUNDATION::_RASTERDATA_TOP];
  const RasterDataPtr& farTop = far._rasterData[BFOUNDATION::_RASTERDATA_TOP];
  ASSERT_TRUE(nearTop && farTop);
  EXPECT_TRUE(nearTop->visible());
  EXPECT_FALSE(farTop->visible());
  EXPECT_FALSE(far._rasterData[BFOUNDATION::_RASTERDATA_SHADOW]->visible());
  MAP::Focus(1500, 0);
  ASSERT_TRUE(MAP::hooks().updateAllRasterData);  // what the scene runs after the camera moves
  MAP::hooks().updateAllRasterData();
  EXPECT_FALSE(nearTop->visible());
  EXPECT_TRUE(farTop->visible());
  EXPECT_TRUE(far._rasterData[BFOUNDATION::_RASTERDATA_SHADOW]->visible());
}

TEST_F(ImagesTest, FortificationOverlaysSitInFrontAndBehindAndLevelFiveIsRefused) {
  BFOUNDATION& hall = at(14, 1, 0, 0, {{"fort", 2}});
  hall.Render();
  ASSERT_TRUE(drain());
  EXPECT_EQ(hall._renderFortLevel, 2);
  const RasterDataPtr& front = hall._rasterData[BFOUNDATION::_RASTERDATA_FORTFRONT];
  const RasterDataPtr& back = hall._rasterData[BFOUNDATION::_RASTERDATA_FORTBACK];
  ASSERT_TRUE(picture(front) && picture(back));
  const catalogue::ArtEntry& f2 = art("buildings/fortifications/fort130_F2.png");
  EXPECT_EQ(picture(front)->width(), f2.width);
  EXPECT_EQ(hall._offsets[BFOUNDATION::_RASTERDATA_FORTFRONT], (Point{f2.anchor.x, f2.anchor.y}));
  const double key = depthKey(hall);
  EXPECT_DOUBLE_EQ(front->depth(), key + 5);
  EXPECT_DOUBLE_EQ(back->depth(), key - 1);
  EXPECT_DOUBLE_EQ(hall._rasterData[BFOUNDATION::_RASTERDATA_TOP]->depth(), key + 1);

  const BitmapData* before = picture(front);
  GLOBAL::_aiDesignMode() = true;  // the console keeps the log lines
  hall._fortification.Set(5);
  hall.Render();
  EXPECT_EQ(hall._renderFortLevel, 2);
  EXPECT_TRUE(ImageCache::waitingKeys().empty());
  EXPECT_EQ(picture(front), before);
  bool logged = false;
  for (const Console::Line& line : Console::lines())
    logged = logged || line.text.find("Illegal fortification level 5") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(ImagesTest, AWornSetDropsTheStripsItLacksButKeepsTheThird) {
  // The monster lab draws three strips by default and none in its damaged set.
  BFOUNDATION& lab = at(116, 1, 0, 0);
  lab.Render();
  ASSERT_TRUE(drain());
  for (std::uint32_t slot : {3u, 4u, 5u}) EXPECT_TRUE(lab._rasterData[slot]) << slot;
  EXPECT_LT(lab._anims[0].tick, 32);
  lab.Render(BFOUNDATION::k_STATE_DAMAGED);
  ASSERT_TRUE(drain());
  EXPECT_EQ(*lab._lastLoadedState, "damaged");
  EXPECT_FALSE(lab._rasterData[BFOUNDATION::_RASTERDATA_ANIM]);
  EXPECT_FALSE(lab._rasterData[BFOUNDATION::_RASTERDATA_ANIM2]);
  EXPECT_TRUE(lab._rasterData[BFOUNDATION::_RASTERDATA_ANIM3]);

  // A decoration without damaged pictures asks for (and shows) its default set.
  BFOUNDATION& deco = at(55, 2, 0, 0);
  deco.Render(BFOUNDATION::k_STATE_DAMAGED);
  ASSERT_EQ(deco._imageCallbackHelpers.size(), 1u);
  EXPECT_EQ(deco._imageCallbackHelpers[0].state, "");
  EXPECT_EQ(*deco._renderState, "damaged");
  ASSERT_TRUE(drain());
  EXPECT_EQ(*deco._lastLoadedState, "");
}

TEST_F(ImagesTest, StripsStartAtRandomBelowTheLastTwoFramesAndOverdriveWrapsToZero) {
  for (int id = 1; id <= 12; ++id) at(1, id, 0, 0).Render();
  BFOUNDATION& juicer = at(19, 13, 0, 0);  // starts at frame 0 always
  juicer.Render();
  ASSERT_TRUE(drain());
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>()) {
    if (b->_type != 1) continue;
    EXPECT_EQ(b->_anims[0].frames, 34);
    // The arrival draws the start frame and steps once.
    EXPECT_GE(b->_anims[0].tick, 1);
    EXPECT_LE(b->_anims[0].tick, 32);
  }
  EXPECT_EQ(juicer._anims[0].tick, 1);

  BFOUNDATION& h = *InstanceManager::getInstancesByClass<BFOUNDATION>().front();
  GLOBAL::_harvesterOverdrive() = GLOBAL::Timestamp() + 60;
  GLOBAL::_harvesterOverdrivePower().Set(3);
  struct Case {
    int from, to;
  } cases[] = {{30, 33}, {33, 0}, {31, 0}};
  for (const Case& c : cases) {
    h._anims[0].tick = c.from;
    h.AnimFrame();
    EXPECT_EQ(h._anims[0].tick, c.to) << c.from;
  }
  GLOBAL::_harvesterOverdrive() = GLOBAL::Timestamp() - 1;  // over: steps of one again
  h._anims[0].tick = 31;
  h.AnimFrame();
  EXPECT_EQ(h._anims[0].tick, 32);
  h.AnimFrame(false);
  EXPECT_EQ(h._anims[0].tick, 32);
}

TEST_F(ImagesTest, TransitionsPlayTheirSoundAndSmokeByKind) {
  Smoke::_enabled() = true;
  Smoke::Setup();
  GLOBAL::_fps() = 40;
  struct Case {
    int type;
    const char *from, *to, *sound;
    int smoke;  // poofs and streams started
  } cases[] = {
      {14, "damaged", "destroyed", "destroytownhall", 2},
      {20, "damaged", "destroyed", "destroy1", 2},
      {17, "damaged", "destroyed", "destroy1", 0},  // walls: neither poof nor stream
      {24, "damaged", "destroyed", "destroy1", 1},  // traps: a poof only
      {15, "damaged", "destroyed", "destroy1", 1},  // housing: a poof only
      {20, "", "damaged", "damage1", 1},
      {18, "", "damaged", "damage1", 0},
      {20, "", "destroyed", nullptr, 0},  // straight from the default state: silent
      {20, "destroyed", "", nullptr, 0},
  };
  int id = 0;
  for (const Case& c : cases) {
    BFOUNDATION& b = at(c.type, ++id, 0, 0);
    SOUNDS::state().concurrent.clear();
    const int sources = Smoke::state().sourceID;
    (b.*TransitionAccess::effects)(c.from, c.to);
    const std::string label = std::to_string(c.type) + " " + c.from + ">" + c.to;
    if (c.sound)
      EXPECT_EQ(SOUNDS::state().concurrent[c.sound], 1) << label;
    else
      EXPECT_TRUE(SOUNDS::state().concurrent.empty()) << label;
    EXPECT_EQ(Smoke::state().sourceID - sources, c.smoke) << label;
  }

  // Through the real arrivals: a town hall drawn whole, then below half its health.
  BFOUNDATION& hall = at(14, ++id, 0, 0);
  hall.Update(true);
  ASSERT_TRUE(drain());
  SOUNDS::state().concurrent.clear();
  hall.health = hall.maxHealth() * 0.4;
  hall.Update(true);
  ASSERT_TRUE(drain());
  EXPECT_EQ(*hall._lastLoadedState, "damaged");
  EXPECT_EQ(SOUNDS::state().concurrent["damage1"], 1);
}

TEST_F(ImagesTest, TheLatestRequestWinsWhateverOrderTheGroupsArriveIn) {
  // A first hall loads the destroyed set, so the second hall's destroyed set is there at once.
  BFOUNDATION& first = at(14, 1, 0, 0);
  first.Render(BFOUNDATION::k_STATE_DESTROYED);
  ASSERT_TRUE(drain());
  BFOUNDATION& hall = at(14, 2, 200, 0);
  hall.Render();                                // default set: still to load
  hall.Render(BFOUNDATION::k_STATE_DESTROYED);  // complete: drawn inside the call
  EXPECT_EQ(*hall._lastLoadedState, "destroyed");
  EXPECT_EQ(hall._imageCallbackHelpers.size(), 1u);
  ASSERT_TRUE(drain());
  EXPECT_EQ(*hall._lastLoadedState, "destroyed");
  EXPECT_TRUE(hall._imageCallbackHelpers.empty());
  EXPECT_EQ(picture(hall._rasterData[BFOUNDATION::_RASTERDATA_TOP]),
            picture(first._rasterData[BFOUNDATION::_RASTERDATA_TOP]));
}

TEST_F(ImagesTest, NothingIsAskedWhileCatchingUpAndAClearedBuildingIgnoresArrivals) {
  BFOUNDATION& b = at(6, 1, 0, 0);
  GLOBAL::_catchup() = true;
  b.Render();
  b.AnimFrame();
  EXPECT_FALSE(b._renderState);
  EXPECT_TRUE(ImageCache::waitingKeys().empty());
  GLOBAL::_catchup() = false;

  const std::size_t items = RasterData::rasterData().size();
  b.Render();
  b.clear();
  ASSERT_TRUE(drain());
  EXPECT_EQ(RasterData::rasterData().size(), items);
  for (const RasterDataPtr& item : b._rasterData) EXPECT_FALSE(item);
  EXPECT_EQ(BuildingOverlay::record(b._id), nullptr);
}

// A yard with a town hall, storages, harvesters, walls and towers, drawn by the scene's
// renderer: every building's picture where it stands, and the hall's in the middle of the
// frame. The picture goes to the test's temporary folder and, when QF_YARD_SHOT names a
// file, there too.
// A damaged bunker as drawn: its health bar stands over the bunker's own pad, so the rows
// just under the bar change when the pad's picture is taken away.
TEST_F(ImagesTest, ABunkersHealthBarStandsOverItsDrawnPad) {
  GLOBAL::stage() = std::make_shared<Stage>(760, 670);
  GLOBAL::_SCREEN() = Rect{0, 0, 760, 670};
  GLOBAL::_layerMap() = std::make_shared<Sprite>();
  GLOBAL::stage()->addChild(GLOBAL::_layerMap());
  MAP::Build("grass");
  // Hit, but not yet damaged enough to change its look.
  BFOUNDATION& bunker = restore({{"X", 0}, {"Y", 0}, {"id", 1}, {"t", 22}, {"hp", 9000}});
  bunker.Update(true);
  ASSERT_TRUE(drain());
  const RasterDataPtr& body = bunker._rasterData[BFOUNDATION::_RASTERDATA_ANIM];
  ASSERT_TRUE(body && picture(body));
  const BuildingOverlay::Record* overlay = BuildingOverlay::record(bunker._id);
  ASSERT_TRUE(overlay);
  const Point bar = overlay->container->localToGlobal({-26, -14});
  GLOBAL::stage()->enterFrame();
  GLOBAL::stage()->invalidate();
  std::vector<std::uint32_t> drawn;
  const auto band = [&](const BitmapData& frame, auto&& each) {
    for (int y = static_cast<int>(bar.y) + BuildingOverlay::kStripHeight + 1; y < static_cast<int>(bar.y) + 18; ++y)
      for (int x = static_cast<int>(bar.x); x < static_cast<int>(bar.x) + BuildingOverlay::kBarWidth; ++x)
        each(frame.getPixel32(x, y));
  };
  band(GLOBAL::stage()->render(), [&](std::uint32_t p) { drawn.push_back(p); });
  ASSERT_FALSE(drawn.empty());
  bunker.animContainer->setVisible(false);
  bunker.updateRasterData();
  ASSERT_FALSE(body->visible());
  GLOBAL::stage()->enterFrame();
  GLOBAL::stage()->invalidate();
  std::size_t i = 0, differing = 0;
  band(GLOBAL::stage()->render(), [&](std::uint32_t p) { differing += p != drawn[i++]; });
  EXPECT_GT(differing, drawn.size() * 3 / 4) << "under the bar lies only ground and shadow";
}

// The buildings whose strip is their whole look (no still top): as drawn, the strip covers the
// building's own point, where its footprint lies, and does not float above it.
TEST_F(ImagesTest, AStripThatIsTheWholeBuildingStandsOnItsFootprint) {
  GLOBAL::stage() = std::make_shared<Stage>(760, 670);
  GLOBAL::_SCREEN() = Rect{0, 0, 760, 670};
  GLOBAL::_layerMap() = std::make_shared<Sprite>();
  GLOBAL::stage()->addChild(GLOBAL::_layerMap());
  MAP::Build("grass");
  struct Case {
    const char* name;
    int type;
  };
  const Case cases[] = {{"bunker", 22}, {"quake tower", 129}, {"fountain", 105}};
  int id = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Side by side in the camera's view, each clear of the others' points.
    BFOUNDATION& b = restore({{"X", -330 + 130 * id}, {"Y", 0}, {"id", id}, {"t", c.type}});
    ++id;
    b.Update(true);
    ASSERT_TRUE(drain());
    const RasterDataPtr& strip = b._rasterData[BFOUNDATION::_RASTERDATA_ANIM];
    ASSERT_TRUE(strip && picture(strip));
    ASSERT_FALSE(b._rasterData[BFOUNDATION::_RASTERDATA_TOP] && b._rasterData[BFOUNDATION::_RASTERDATA_TOP]->visible())
        << "the strip is the whole look";
    const Point base = MAP::instance()->canvasContainer()->localToGlobal(canvasPoint(b, {0, 0}));
    std::vector<std::uint32_t> drawn;
    const auto around = [&](const BitmapData& frame, auto&& each) {
      for (int y = static_cast<int>(base.y) - 3; y <= static_cast<int>(base.y) + 3; ++y)
        for (int x = static_cast<int>(base.x) - 5; x <= static_cast<int>(base.x) + 5; ++x) each(frame.getPixel32(x, y));
    };
    GLOBAL::stage()->enterFrame();
    GLOBAL::stage()->invalidate();
    around(GLOBAL::stage()->render(), [&](std::uint32_t p) { drawn.push_back(p); });
    b.animContainer->setVisible(false);
    b.updateRasterData();
    ASSERT_FALSE(strip->visible());
    GLOBAL::stage()->enterFrame();
    GLOBAL::stage()->invalidate();
    std::size_t i = 0, differing = 0;
    around(GLOBAL::stage()->render(), [&](std::uint32_t p) { differing += p != drawn[i++]; });
    EXPECT_GT(differing, drawn.size() * 3 / 4) << "at the building's point lies only ground and shadow";
  }
}

TEST_F(ImagesTest, ScreenshotOfAYard) {
  GLOBAL::_aiDesignMode() = true;  // the console keeps the log lines
  GLOBAL::stage() = std::make_shared<Stage>(760, 670);
  GLOBAL::_SCREEN() = Rect{0, 0, 760, 670};
  GLOBAL::_layerMap() = std::make_shared<Sprite>();
  GLOBAL::stage()->addChild(GLOBAL::_layerMap());
  MAP::Build("grass");
  workers(5);
  const Json yard = json::decode(R"([
    {"X": 0, "Y": 0, "id": 1, "t": 14, "l": 3, "fort": 1},
    {"X": -230, "Y": 10, "id": 2, "t": 6, "l": 2},
    {"X": 10, "Y": -230, "id": 3, "t": 6, "hp": 100},
    {"X": 230, "Y": -10, "id": 4, "t": 1, "l": 6},
    {"X": 250, "Y": 150, "id": 5, "t": 2, "l": 3},
    {"X": 150, "Y": 250, "id": 6, "t": 3, "cU": 600, "hp": 0},
    {"X": -10, "Y": 230, "id": 7, "t": 4},
    {"X": -230, "Y": -230, "id": 8, "t": 20, "fort": 2},
    {"X": 220, "Y": -220, "id": 9, "t": 21},
    {"X": -220, "Y": 220, "id": 10, "t": 23, "cB": 120, "l": 0},
    {"X": 260, "Y": 330, "id": 11, "t": 25}
  ])");
  int id = 20;
  for (const Json& r : yard) restore(r);
  for (int i = 0; i < 30; ++i) {
    restore({{"X", -340 + 20 * i}, {"Y", -360}, {"id", ++id}, {"t", 17}, {"l", 1 + i % 3}});
    restore({{"X", -360}, {"Y", -340 + 20 * i}, {"id", ++id}, {"t", 18}});
  }
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>()) b->Update(true);
  ASSERT_TRUE(drain());
  EXPECT_FALSE(GLOBAL::_halt());
  for (const Console::Line& line : Console::lines())
    if (line.text.find("\"key\":\"err\"") != std::string::npos) ADD_FAILURE() << line.text;
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>()) {
    EXPECT_TRUE(b->_lastLoadedState) << b->_type;
    EXPECT_TRUE(b->_rasterData[BFOUNDATION::_RASTERDATA_TOP]) << b->_type;
  }
  // Where each picture is, from the display tree: every building's top picture sits at its
  // building's point on the canvas and is shown exactly when it is in the camera's view, and
  // the hall's covers the middle of the stage.
  MAP& map = *MAP::instance();
  const Point middle{380, 335};
  const Rect view = map.viewRect();
  BFOUNDATION* hall = nullptr;
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>()) {
    SCOPED_TRACE(b->_id);
    const RasterDataPtr& top = b->_rasterData[BFOUNDATION::_RASTERDATA_TOP];
    ASSERT_TRUE(top && picture(top));
    const Point& pt = *top->pt();
    const Point at = canvasPoint(*b, {0, 0});
    EXPECT_LT(std::abs(pt.x - at.x), b->_size + 100) << "the picture sits at its building";
    EXPECT_LT(std::abs(pt.y - at.y), b->_size + 100);
    const Rect size = RasterData::measure(top->data());
    const bool inView = pt.x < view.right() && pt.x + size.width > view.x && pt.y < view.bottom() &&
                        pt.y + size.height > view.y;
    EXPECT_EQ(top->visible(), inView);
    if (b->_type == 14) hall = b;
  }
  ASSERT_TRUE(hall);
  const RasterDataPtr& hallTop = hall->_rasterData[BFOUNDATION::_RASTERDATA_TOP];
  const Point corner = map.canvasContainer()->localToGlobal(*hallTop->pt());
  const Rect hallOnStage{corner.x, corner.y, static_cast<double>(picture(hallTop)->width()),
                         static_cast<double>(picture(hallTop)->height())};
  EXPECT_TRUE(hallOnStage.contains(middle.x, middle.y)) << hallOnStage.x << "," << hallOnStage.y;

  // What only the pixels show: the middle of the frame is the hall's picture, drawn there
  // at its own size (the art is opaque at that point).
  GLOBAL::stage()->enterFrame();
  GLOBAL::stage()->invalidate();
  const BitmapData& frame = GLOBAL::stage()->render();
  ASSERT_EQ(frame.width(), 760);
  const std::uint32_t art = picture(hallTop)->getPixel32(static_cast<int>(middle.x - corner.x),
                                                         static_cast<int>(middle.y - corner.y));
  ASSERT_EQ(art >> 24, 0xFFu) << std::hex << art;
  EXPECT_EQ(frame.getPixel32(static_cast<int>(middle.x), static_cast<int>(middle.y)), art) << std::hex << art;

  const Bytes png = encodePng(frame);
  test::TempDir dir;
  const std::filesystem::path out = dir.path() / "yard-shot.png";
  std::ofstream(out, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
  EXPECT_GT(std::filesystem::file_size(out), 1000u);
  if (const char* path = std::getenv("QF_YARD_SHOT"))
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
}

}  // namespace
}  // namespace qf
