// The neighbour board's markers: pin colours, the name box, the three states with their hit
// areas and the leave poll on the fake clock, portraits asked for once, the tribe's two
// buttons, and the layer closing a neighbour's panel at once but a tribe's only by its poll.
#include "maproom/views/BaseMarkers.hpp"

#include <gtest/gtest.h>

#include "ai/TRIBES.hpp"
#include "ai/WMBASE.hpp"

#include <memory>
#include <string>
#include <vector>

#include "map_front_fixture.hpp"
#include "maproom/MapRoomBridge.hpp"
#include "maproom/PushPin.hpp"
#include "maproom/views/MapBasePopup.hpp"
#include "maproom/views/Ring.hpp"
#include "rendering/ImageCache.hpp"
#include "support/image_drain.hpp"

namespace qf::maproom {
namespace {

using Json = value::Json;

// Drives the board's markers with injected mouse events and a fake clock, then reads back their
// state, geometry and pictures. A test makes a marker with neighbour() or tribe(), which also put
// it on the map layer, or lets the layer build its own from a reply. moveTo() and pressAt() send
// stage points, and no timer fires until frames() or a wait helper moves time on, so what happens
// at a press can be told from what the poll does later. Portraits arrive by a request to the test
// server or through ImageCache, which has to be put on the fake timers before it is drained.
class NeighbourMarkersTest : public maptest::MapFrontTest {
 protected:
  void SetUp() override {
    MapFrontTest::SetUp();
    bridge = std::make_shared<MapRoomBridge>();
    // The callback holds the fixture by raw pointer, so the bridge must leave the static slot
    // before the fixture dies; TearDown does that first.
    bridge->Log = [this](const std::string& type, const std::string& message) { logged.push_back(type + " " + message); };
    MapRoom::BRIDGE() = bridge;
    // Relative picture names resolve against this root: "monsters/a.jpg" is fetched as
    // /assets/monsters/a.jpg, the form in which requestsFor() is given its paths.
    ImageCache::prependImagePath() = server.baseUrl() + "assets/";
  }
  void TearDown() override {
    MapRoom::BRIDGE().reset();
    MapFrontTest::TearDown();
  }
  // A player's yard with harmless defaults. Keys in `more` overwrite them or are added, so passing
  // {"level", 30} replaces the 12 and leaves the name alone.
  static Json entry(Json more = Json::object()) {
    Json e{{"baseid", 41}, {"basename", "Ivo's Yard"}, {"userid", 41}, {"level", 12}, {"saved", 0},
           {"attackpermitted", 1}, {"friend", 0}, {"trucestate", ""}, {"pic", ""}};
    for (const auto& [k, v] : more.items()) e[k] = v;
    return e;
  }
  // A neighbour's marker on the map layer at (200, 150).
  std::shared_ptr<ForeignBase> neighbour(Json more = Json::object(), double x = 200, double y = 150) {
    auto m = ForeignBase::create();
    m->Setup(std::make_shared<model::BaseObject>(entry(std::move(more))));
    m->setPosition(x, y);
    GLOBAL::_layerMap()->addChild(m);
    return m;
  }
  // The "wm" of 1 is what makes the record a tribe's; without it the same entry would be read as a
  // player's yard.
  std::shared_ptr<WildMonsterBase> tribe(const std::string& name, double x, double y) {
    auto m = WildMonsterBase::create();
    m->Setup(std::make_shared<model::BaseObject>(
        Json{{"baseid", 9}, {"basename", name}, {"level", 8}, {"wm", 1}, {"friend", 0}, {"pic", ""}}));
    m->setPosition(x, y);
    GLOBAL::_layerMap()->addChild(m);
    return m;
  }
  // Time passes on the fake clock: timers fire and the tweens run, frame by frame.
  void frames(int ms) {
    // Steps of one millisecond let a timer fire at its exact due time, so frames(399) stops just
    // short of a 400 ms poll. Tweens update on steps 25, 50, 75 and so on, counted afresh in each
    // call: frames(499) updates them 19 times, frames(1) not at all.
    for (int i = 0; i < ms; ++i) {
      clock->advance(1);
      GLOBAL::timers().poll();
      if (i % 25 == 24) GLOBAL::tweener().update();
    }
  }
  // A stage point at the marker's own coordinates.
  static Point at(const DisplayObject& m, double x, double y) { return {m.x() + x, m.y() + y}; }
  void moveTo(Point p) { stage->injectMouseMove(p.x, p.y); }
  // No time passes between down and up. The press also leaves the pointer at that point, which is
  // where a later poll looks for the mouse.
  void pressAt(Point p) {
    stage->injectMouseDown(p.x, p.y);
    stage->injectMouseUp(p.x, p.y);
  }
  // The path must match exactly. Let outstanding loads finish before counting, or a second request
  // still on its way would be missed.
  int requestsFor(const std::string& path) {
    int n = 0;
    for (const Json& e : server.log()) n += e.value("path", "") == path;
    return n;
  }

  std::shared_ptr<MapRoomBridge> bridge;
  // Each entry is the type, a space and the message; an empty list shows that a refused portrait
  // was passed over without a log line.
  std::vector<std::string> logged;
};

TEST_F(NeighbourMarkersTest, ThePinIsChosenByTheFirstRuleThatHolds) {
  struct Case {
    int isFriend, to, from, pin;
  } cases[] = {
      {0, 2, 2, PushPin::GREEN}, {0, 3, 2, PushPin::ORANGE}, {0, 2, 3, PushPin::RED},
      {0, 0, 0, PushPin::YELLOW}, {1, 0, 0, PushPin::GREEN},  {1, 1, 4, PushPin::GREEN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.isFriend << " " << c.to << "/" << c.from);
    // The order of the rules shows in the table: a friend with 1 attack to and 4 from stays green,
    // though those counts alone would give red. Equal counts give green at 2/2 but yellow at 0/0,
    // so equality counts only once there have been attacks.
    const auto m = neighbour({{"friend", c.isFriend}, {"attacksto", c.to}, {"attacksfrom", c.from}});
    EXPECT_EQ(m->colorCode, c.pin);
  }
}

TEST_F(NeighbourMarkersTest, TheNameIsShownAsWrittenInCapitalsInABoxTextWidthPlus14AtLeast51) {
  const auto shortName = neighbour({{"basename", "Al's Yard"}});
  // The record cuts the name at its first "'s" and the marker then puts it in capitals: "Al's
  // Yard" becomes "Al", then "AL".
  EXPECT_EQ(shortName->look.nameText->text(), "AL");
  EXPECT_DOUBLE_EQ(shortName->look.nameBox->artWidth(), 51);

  // Tags and entities must come through as plain characters. Had the field parsed them,
  // "<b>x</b>&amp;" would shrink to "x&" and the box would be measured on the wrong text.
  const auto markup = neighbour({{"basename", "<b>x</b>&amp; and a long tail's Yard"}});
  const TextField& name = *markup->look.nameText;
  EXPECT_EQ(name.text(), "<B>X</B>&AMP; AND A LONG TAIL") << "markup is text here";
  // Makes sure the next check tests the text-plus-14 rule and not the minimum of 51.
  EXPECT_GT(name.textWidth(), 51);
  EXPECT_DOUBLE_EQ(markup->look.nameBox->artWidth(), name.textWidth() + 14);
  EXPECT_NEAR(name.x() + name.width() / 2, 0, 0.5) << "centred over the marker's origin";
  EXPECT_EQ(markup->levelBadge->child<TextField>("lv_txt")->text(), "12");

  const auto mine = PlayerBase::create(77, 1234, "");
  EXPECT_EQ(mine->look.nameText->text(), test::english("map_mybase")) << "the own yard's name keeps its case";
  // The translated name may be short or long, so the expected width applies the same rule, minimum
  // included, instead of a fixed number.
  EXPECT_DOUBLE_EQ(mine->look.nameBox->artWidth(), std::max(51.0, mine->look.nameText->textWidth() + 14));
  EXPECT_FALSE(mine->mouseChildren());
}

TEST_F(NeighbourMarkersTest, OverAndDownEachCloseOnlyWhenThePollFindsTheMouseOutsideTheirHitArea) {
  const auto m = neighbour();
  std::vector<std::string> events;
  for (const char* s : {BoardMarker::kOff, BoardMarker::kOver, BoardMarker::kDown})
    m->addEventListener(s, [&](Event& e) { events.push_back(e.type()); });
  // Both areas are kept as copies, because hitArea() changes with the state and is compared with
  // them further down.
  const Rect small = m->smallHit(), large = m->largeHit();
  ASSERT_FALSE(small.empty());
  ASSERT_GT(large.width * large.height, small.width * small.height);
  EXPECT_FALSE(m->findChild<DisplayObject>("smallhit")) << "the hit areas leave the screen";

  moveTo(at(*m, 0, 30));
  EXPECT_EQ(m->state(), BoardMarker::kOver);
  // The poll runs every 400 ms, so 800 ms gives it two chances to close the marker by mistake.
  frames(800);
  EXPECT_EQ(m->state(), BoardMarker::kOver) << "inside the small area";
  pressAt(at(*m, 0, 30));
  EXPECT_EQ(m->state(), BoardMarker::kDown);
  // The panel is held here so that its parent can still be checked after the marker has closed and
  // taken it off.
  const auto panel = m->options();
  EXPECT_EQ(panel->parent(), m.get());
  EXPECT_EQ(m->hitArea(), large);
  pressAt(at(*m, 0, 30));
  EXPECT_EQ(events, (std::vector<std::string>{"over", "down"})) << "a press while down changes nothing";

  // Inside the large area, then on its far corner: an edge is inside.
  moveTo(at(*m, large.right() - 5, large.bottom() - 5));
  frames(800);
  moveTo(at(*m, large.right(), large.bottom()));
  frames(800);
  EXPECT_EQ(m->state(), BoardMarker::kDown);
  // One pixel past the right edge, with the bottom still on the edge, so x alone decides that the
  // mouse is outside.
  moveTo(at(*m, large.right() + 1, large.bottom()));
  frames(400);
  EXPECT_EQ(m->state(), BoardMarker::kOff);
  EXPECT_FALSE(panel->parent());
  EXPECT_EQ(m->hitArea(), small);

  // Over closes once the mouse leaves the small area, even inside the large one.
  moveTo(at(*m, 0, 30));
  ASSERT_EQ(m->state(), BoardMarker::kOver);
  // The point lies outside the small area but inside the large one. Closing here shows that the
  // over state is judged by the small area, while the down state above was judged by the large
  // one.
  moveTo(at(*m, small.right() + 1, small.y + 1));
  frames(399);
  EXPECT_EQ(m->state(), BoardMarker::kOver) << "not before the poll";
  frames(1);
  EXPECT_EQ(m->state(), BoardMarker::kOff);
}

TEST_F(NeighbourMarkersTest, APortraitIsAskedForOnceAndShows44By44UnderTheOverlay) {
  const std::string key = "monsters/tribe_zoda_50.v2.jpg";
  const auto m = neighbour({{"pic", server.baseUrl() + "assets/" + key}});
  EXPECT_EQ(m->portrait(), ServedMarker::Portrait::Loading);
  // Each return to off is a chance to start the load again; while the first request is under way
  // these must add none.
  for (int i = 0; i < 3; ++i) {
    m->setState(BoardMarker::kOver);
    m->setState(BoardMarker::kOff);
  }
  ASSERT_TRUE(waitFor([&] { return m->portrait() == ServedMarker::Portrait::Loaded; }));
  // The same chance once the picture is there: a loaded portrait must not be fetched again either.
  m->setState(BoardMarker::kOff);
  ASSERT_TRUE(settle());
  EXPECT_EQ(requestsFor("/assets/" + key), 1);
  const auto& picture = m->look.picture;
  ASSERT_TRUE(picture);
  EXPECT_DOUBLE_EQ(picture->width(), 44);
  EXPECT_DOUBLE_EQ(picture->height(), 44);
  EXPECT_DOUBLE_EQ(picture->x(), m->look.placeholder->x());
  // The picture sits directly below the frame in the child order, so the frame is drawn over its
  // edges.
  EXPECT_EQ(m->look.image->getChildIndex(picture.get()) + 1, m->look.image->getChildIndex(m->look.frame.get()));

  // Five characters or fewer is no picture, and neither is one outside the image root.
  const auto none = neighbour({{"pic", "a.png"}});
  none->setState(BoardMarker::kOff);
  EXPECT_EQ(none->portrait(), ServedMarker::Portrait::NotStarted);
  const auto elsewhere = neighbour({{"pic", "http://pictures.elsewhere.example/p.png"}});
  EXPECT_EQ(elsewhere->portrait(), ServedMarker::Portrait::NotStarted);
  EXPECT_TRUE(logged.empty());
  // "x.jpg" also has just five characters, so the own yard's marker gets no picture under the same
  // limit. Settling first gives a wrongly started load time to show up.
  const auto mine = PlayerBase::create(77, 1234, "x.jpg");
  ASSERT_TRUE(settle());
  EXPECT_FALSE(mine->look.picture);
}

TEST_F(NeighbourMarkersTest, ATribeKeepsTwoButtonsAndItsPortraitComesThroughTheImageCache) {
  ImageCache::useTimers(GLOBAL::timers());
  const auto t = tribe("Kozu", 200, 150);
  t->data->pic = "";  // set below, before the first "off" that may load it
  const auto panel = t->options();
  EXPECT_EQ(panel->attackBtn->labelKey(), "map_attack_btn");
  EXPECT_EQ(panel->helpBtn->labelKey(), "map_view_btn");
  EXPECT_EQ(panel->attackBtn->labelField()->text(), test::english("map_attack_btn"));
  EXPECT_EQ(panel->helpBtn->labelField()->text(), test::english("map_view_btn"));
  // The panel still owns these two buttons, but for a tribe they are out of the display list, and
  // the marker's own truceBtn is null.
  EXPECT_FALSE(panel->truceBtn->parent());
  EXPECT_FALSE(panel->msgBtn->parent());
  EXPECT_FALSE(t->truceBtn);
  EXPECT_TRUE(t->attackBtn->Enabled());

  t->data->pic = "monsters/tribe_zoda_50.v2.jpg";
  // The first off starts the load and the second comes before the cache has been drained, so one
  // logged request shows that the marker does not ask twice.
  t->setState(BoardMarker::kOff);
  t->setState(BoardMarker::kOff);
  test::drainImageCache(*clock, GLOBAL::timers());
  EXPECT_EQ(t->portrait(), ServedMarker::Portrait::Loaded);
  ASSERT_TRUE(t->look.picture);
  EXPECT_DOUBLE_EQ(t->look.picture->width(), 44);
  EXPECT_EQ(requestsFor("/assets/monsters/tribe_zoda_50.v2.jpg"), 1);
}

TEST_F(NeighbourMarkersTest, PinsComeFromTheSheetByColourRowOverTheirShadow) {
  ImageCache::useTimers(GLOBAL::timers());
  // This pin is asked for before the drain and the other after it. Both go through the same
  // checks, so a pin made early must be filled in later without being made anew.
  const auto early = PushPin::getRandomPinWithColor(PushPin::RED);
  test::drainImageCache(*clock, GLOBAL::timers());
  ASSERT_TRUE(PushPin::ready());
  const auto late = PushPin::getRandomPinWithColor(PushPin::RED);
  for (const auto& pin : {early, late}) {
    ASSERT_EQ(pin->numChildren(), 2);
    EXPECT_DOUBLE_EQ(pin->x(), -8);
    // Child 0 is drawn first, which puts the shadow beneath the head.
    auto shadow = std::dynamic_pointer_cast<Bitmap>(pin->getChildAt(0));
    auto head = std::dynamic_pointer_cast<Bitmap>(pin->getChildAt(1));
    ASSERT_TRUE(shadow && head);
    ASSERT_TRUE(shadow->bitmapData() && head->bitmapData()) << "filled once the pictures came";
    EXPECT_EQ(head->bitmapData()->width(), PushPin::columnWidth);
    EXPECT_EQ(head->bitmapData()->height(), PushPin::columnHeight);
    EXPECT_GE(shadow->x(), 3);
    EXPECT_LE(shadow->y(), 6);
    // Red is in bits 16 to 23 and green in bits 8 to 15. A pixel of 0xFFC82010 has red 200 and
    // green 32 and passes, as 200 is more than 132; a grey or yellow one would fail.
    const std::uint32_t knob = head->bitmapData()->getPixel32(13, 15);
    EXPECT_GT((knob >> 16) & 0xFF, ((knob >> 8) & 0xFF) + 100) << "a red pin";
  }
}

TEST_F(NeighbourMarkersTest, APressClosesAnOpenNeighbourAtOnceButAnOpenTribeOnlyByItsPoll) {
  auto layer = std::make_shared<PlayerLayer>(14, 14, "");
  layer->init();
  GLOBAL::_layerMap()->addChild(layer);
  layer->setPosition(-400, -400);  // the three markers on the stage
  layer->Create(Json{{"error", 0},
                     {"bases", Json::array({entry({{"baseid", 5}, {"baseseed", 7}}), entry({{"baseid", 6}, {"baseseed", 9}})})},
                     {"wmbases", Json::array({Json{{"baseid", 1}, {"basename", "Kozu"}, {"level", 3}, {"wm", 1}}})}});
  ASSERT_EQ(layer->basesForeign.size(), 2u);
  ASSERT_EQ(layer->basesWM.size(), 1u);
  auto a = std::static_pointer_cast<ServedMarker>(layer->basesForeign[0]);
  auto b = std::static_pointer_cast<ServedMarker>(layer->basesForeign[1]);
  auto t = std::static_pointer_cast<ServedMarker>(layer->basesWM[0]);
  // The layer is shifted by -400, so at(), which adds just the marker's own position, would miss;
  // localToGlobal takes the parents into account.
  const auto stageOf = [](const BoardMarker& m) { return m.localToGlobal({0, 30}); };

  pressAt(stageOf(*a));
  ASSERT_EQ(a->state(), BoardMarker::kDown);
  // No frames have run since the first press, so the poll cannot have closed the first neighbour;
  // the layer must have done it.
  pressAt(stageOf(*b));
  EXPECT_EQ(b->state(), BoardMarker::kDown);
  EXPECT_EQ(a->state(), BoardMarker::kOff) << "closed by the layer, at once";

  // A press on a tribe still closes the neighbour the layer remembers; what the layer does not do
  // is remember the tribe in its place.
  pressAt(stageOf(*t));
  EXPECT_EQ(t->state(), BoardMarker::kDown);
  EXPECT_EQ(b->state(), BoardMarker::kOff);
  pressAt(stageOf(*a));
  EXPECT_EQ(t->state(), BoardMarker::kDown) << "a tribe is not remembered by the layer";
  frames(400);
  EXPECT_EQ(t->state(), BoardMarker::kOff) << "its poll finds the mouse outside its large area";
  layer->Clear();
}

TEST_F(NeighbourMarkersTest, ARingBurstMakesCountRingsOneAnIntervalApartEachGrowingAndFading) {
  auto holder = std::make_shared<Sprite>();
  GLOBAL::_layerMap()->addChild(holder);
  // Three rings over 1.5 s gives one every 500 ms, and each then lives for 1 s.
  const auto burst = Ring::MakeRings(3, 1.5, holder, 10, 20, 40, 1, 3, 0xFF9900);
  ASSERT_EQ(burst->parent(), holder.get());
  EXPECT_EQ(burst->x(), 10);
  EXPECT_EQ(burst->y(), 20);
  EXPECT_EQ(burst->numChildren(), 1) << "the first ring at once";
  const auto first = burst->getChildAt(0);
  EXPECT_DOUBLE_EQ(first->width(), 0);
  // Rings start at 0, 500 and 1000 ms and each lasts 1 s: 2 at 750, 2 at 1250, 1 at 1750.
  frames(499);
  EXPECT_EQ(burst->numChildren(), 1);
  // At 750 ms the first ring is three quarters through its life, so it must be past half of its
  // full width of 40 and more than half faded.
  frames(251);
  EXPECT_EQ(burst->numChildren(), 2);
  EXPECT_GT(first->width(), 20);
  EXPECT_LT(first->alpha(), 0.5);
  // The count is 2 again at 1250 ms, but of other rings: the second and third. That is why the
  // first ring's parent is checked as well.
  frames(500);
  EXPECT_EQ(burst->numChildren(), 2);
  EXPECT_FALSE(first->parent()) << "the first is gone after its second";
  frames(500);
  EXPECT_EQ(burst->numChildren(), 1) << "no fourth ring";
  // This reaches 2050 ms, just past the last ring's end at 2000.
  frames(300);
  EXPECT_EQ(burst->numChildren(), 0);
  EXPECT_FALSE(burst->parent()) << "the burst leaves with its last ring";

  const auto single = Ring::MakeRings(1, 1, holder, 0, 0);
  EXPECT_EQ(single->numChildren(), 1);
  frames(2000);
  EXPECT_FALSE(single->parent());
}


// The board with its markers against the devserver's neighbours: pins, portraits, names, and
// one neighbour's options open.
TEST_F(NeighbourMarkersTest, ShotOfTheBoardsMarkers) {
  MapRoom::BRIDGE().reset();
  ImageCache::useTimers(GLOBAL::timers());
  TRIBES::Setup();
  const auto tribes = TRIBES::_tribes();
  // Two tribes are taken by index below, so the list must be known to be long enough first.
  ASSERT_GE(tribes.size(), 4u);
  WMBASE::_bases() = {{101, &tribes[0], 18, 0}, {102, &tribes[1], 19, 0}};
  BASE::_baseLevel() = 16;
  mapRoom(true);
  MAPROOM::initMaproomSetup() = true;
  const test::DevServer::Player ivo = server.addPlayer("Ivo");
  server.addPlayer("Zo");
  // A picture of the image root as Ivo's portrait.
  server.control("neighbourfields",
                 {{"userid", std::to_string(me.id)},
                  {"baseid", std::to_string(ivo.id)},
                  {"fields", Json{{"pic", server.baseUrl() + "assets/monsters/C5-portrait.jpg"}}.dump()}});
  // Some neighbours with attacks both ways and a friend: every pin colour shows.
  const Json pinned[] = {Json{{"attacksto", 3}, {"attacksfrom", 2}}, Json{{"attacksto", 2}, {"attacksfrom", 3}},
                         Json{{"friend", 1}}};
  // The remainder goes round the three entries, four players for each: 3 to and 2 from is orange,
  // 2 to and 3 from is red, and the friend is green. They are all added before the map opens, so
  // its load already includes them.
  for (int n = 0; n < 12; ++n)
    server.control("neighbourfields", {{"userid", std::to_string(me.id)},
                                       {"baseid", std::to_string(server.addPlayer("Pin " + std::to_string(n)).id)},
                                       {"fields", pinned[n % 3].dump()}});
  GLOBAL::ShowMap();
  ASSERT_TRUE(waitFor([] { return MAPROOM::loadState() == 2; }));
  test::drainImageCache(*clock, GLOBAL::timers());
  const auto shell = MAPROOM::_mc();
  ASSERT_TRUE(shell);
  const PlayerLayer& layer = *shell->players;
  ASSERT_FALSE(layer.basesForeign.empty());
  EXPECT_EQ(layer.basesWM.size(), 2u);
  // Ivo in the middle of the view, his options open.
  auto opened = std::static_pointer_cast<ServedMarker>(layer.markerFor(ivo.id));
  ASSERT_TRUE(opened);
  finishAnimations();
  // The scroll has to finish before the options open, so that the picture is taken with the marker
  // at rest in view.
  MapView::existing()->scrollToBase(opened);
  finishAnimations();
  opened->setState(BoardMarker::kDown);
  ASSERT_TRUE(settle());
  finishAnimations();
  keepShot("mk87_markers");
  EXPECT_TRUE(PushPin::ready());
  EXPECT_TRUE(opened->look.picture) << "Ivo's portrait";
  // The tribe in its slot, with its picture, and the yards around it.
  opened->setState(BoardMarker::kOff);
  ASSERT_FALSE(layer.basesWM.empty());
  MapView::existing()->scrollToBase(layer.basesWM.front());
  finishAnimations();
  keepShot("mk87_markers_tribe");
  EXPECT_TRUE(layer.basesWM.front()->look.picture) << "the tribe's portrait";
  // The entries point into the local `tribes`, so they are emptied while that list is still alive.
  WMBASE::_bases().clear();
  MAPROOM::Hide();
}

}  // namespace
}  // namespace qf::maproom
