// The realm map's markers on their own art: the name in capitals in its box, the level, the nail
// on top, the options panel sized by its table, the realm's actions behind the buttons, the
// re-configure on a record's change, and portraits asked for only from our own hosts.
#include "maproom_ashdeep/BaseMarkers.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "map_front_fixture.hpp"
#include "maproom_ashdeep/MAPROOM_ASHDEEP.hpp"
#include "maproom_ashdeep/MapBasePopup.hpp"
#include "maproom_ashdeep/MapRoom.hpp"
#include "maproom_ashdeep/PlayerHandler.hpp"
#include "platform/text/utf8.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GameContext.hpp"
#include "maproom/views/BaseMarkers.hpp"
#include "support/image_drain.hpp"
#include "support/screen_player.hpp"
#include "support/whole_texts.hpp"

namespace qf::maproom_ashdeep {
namespace {

using Json = value::Json;
using test::english;

// Each test builds its markers through neighbour or tribe below, which hand back a marker that is
// already set up and on the map layer. The bridge, the open flag and the image root are globals,
// so SetUp puts them in place before a marker exists.
class AshdeepBaseMarkersTest : public maptest::MapFrontTest {
 protected:
  // The base fixture comes up before the realm's state is set, and TearDown goes the other way
  // round: the bridge and the open flag are withdrawn first. The image root ends in a slash
  // because picture keys are joined straight onto it.
  void SetUp() override {
    MapFrontTest::SetUp();
    bridge = std::make_shared<MapRoomBridge>();
    MapRoom::BRIDGE() = bridge;
    MAPROOM_ASHDEEP::_open() = true;
    ImageCache::prependImagePath() = server.baseUrl() + "assets/";
  }
  void TearDown() override {
    MapRoom::BRIDGE().reset();
    MAPROOM_ASHDEEP::_open() = false;
    MapFrontTest::TearDown();
  }
  // A full server item with defaults that leave the base attackable. Keys in `more` replace a
  // default or are added, so item({{"level", 40}}) is still base 41 of the same owner, now at
  // level 40. The fixed id lets a test pass a second item to Update as a newer record of the same
  // base.
  static Json item(Json more = Json::object()) {
    Json e{{"baseid", 41}, {"basename", "Ivo's Pit"}, {"userid", 41}, {"level", 12}, {"saved", 0},
           {"attackpermitted", 1}, {"friend", 0}, {"trucestate", ""}, {"pic", ""}};
    for (const auto& [k, v] : more.items()) e[k] = v;
    return e;
  }
  // Setup runs before the marker joins the map layer, so the record's name, level and picture are
  // already applied when it becomes part of the display tree.
  std::shared_ptr<ForeignBase> neighbour(Json more = Json::object()) {
    auto m = ForeignBase::create();
    m->Setup(BaseObject::create(item(std::move(more))));
    GLOBAL::_layerMap()->addChild(m);
    return m;
  }
  std::shared_ptr<WildMonsterBase> tribe(Json more = Json::object()) {
    Json t{{"baseid", 123}, {"wm", 1}, {"basename", "Zoviza"}, {"level", 8}, {"pic", ""}};
    for (const auto& [k, v] : more.items()) t[k] = v;
    auto m = WildMonsterBase::create();
    m->Setup(BaseObject::create(t));
    GLOBAL::_layerMap()->addChild(m);
    return m;
  }
  // The last child in the list is drawn over its siblings, so the topmost child is the one at
  // numChildren() - 1. The marker must have at least one child, or the index would be -1.
  static bool onTop(const clips::LibraryClip& m, const char* name) {
    return m.getChildAt(m.numChildren() - 1)->name() == name;
  }

  // The fixture keeps its own reference, so resetting the global one in TearDown does not by
  // itself destroy the bridge.
  std::shared_ptr<MapRoomBridge> bridge;
};

// The name passes through two steps: the record cuts "<b>Al</b>'s Pit" before its "'s", and the
// marker puts the rest in capitals for display. The model keeps the owner's own case, as the last
// check of this group shows.
TEST_F(AshdeepBaseMarkersTest, ANeighbourShowsItsOwnerInCapitalsItsLevelAndANailOnTop) {
  const auto m = neighbour({{"basename", "<b>Al</b>'s Pit"}});
  EXPECT_EQ(m->look.nameText->text(), "<B>AL</B>") << "a plain text field: markup stays text";
  // The box follows the text with 14 to spare but does not shrink below 51. A text 30 wide gives
  // max(51, 44) = 51, one 60 wide gives 74; the two meet at a text width of 37.
  EXPECT_DOUBLE_EQ(m->look.nameBox->artWidth(), std::max(51.0, m->look.nameText->textWidth() + 14));
  EXPECT_EQ(m->levelBadge->child<TextField>("lv_txt")->text(), "12");
  EXPECT_TRUE(onTop(*m, "nail"));
  EXPECT_EQ(m->model()->ownerName, "<b>Al</b>");

  const auto panel = m->options();
  EXPECT_EQ(panel->title->text(), english("map_options"));
  EXPECT_EQ(m->helpBtn->labelKey(), "map_view_btn") << "configure relabels the second button";
  EXPECT_EQ(m->attackBtn->labelKey(), "map_attack_btn");
  EXPECT_EQ(m->helpBtn->labelField()->text(), english("map_view_btn"));
  EXPECT_EQ(m->attackBtn->labelField()->text(), english("map_attack_btn"));
  EXPECT_EQ(m->truceBtn->labelField()->text(), english("map_truce_btn"));
  EXPECT_EQ(m->msgBtn->labelField()->text(), english("map_message_btn"));
  // Having a parent means the button is still in the panel. A tribe's panel has the same two
  // buttons detached, which is the difference between the two kinds of marker.
  EXPECT_TRUE(m->truceBtn->parent() && m->msgBtn->parent());
  EXPECT_TRUE(std::dynamic_pointer_cast<PlayerHandler>(m->handler())) << "the realm's actions";

  // Pressing the marker adds the panel as its child and kOff takes it out again. That changes the
  // child list, so the nail's place on top is checked once more after the round trip.
  m->setState(BoardMarker::kDown);
  EXPECT_EQ(panel->parent(), m.get());
  m->setState(BoardMarker::kOff);
  EXPECT_FALSE(panel->parent());
  EXPECT_TRUE(onTop(*m, "nail"));
}

// The marker itself is not called between the updates: it has to follow the change its model
// announces. The three updates block the attack by permission, then by a fresh save, then lift
// both.
TEST_F(AshdeepBaseMarkersTest, ANewerRecordOfTheSameBaseReconfiguresItsButtons) {
  const auto m = neighbour();
  // The returned panel is dropped; the call is made for its effect, before the marker's buttons
  // are read.
  m->options();
  ASSERT_TRUE(m->attackBtn->Enabled());
  m->model()->Update(item({{"attackpermitted", 3}, {"level", 40}}));
  EXPECT_FALSE(m->attackBtn->Enabled());
  EXPECT_EQ(m->levelBadge->child<TextField>("lv_txt")->text(), "12") << "the level keeps its first value";
  // Permission is back to 1 here, so the save time alone must keep the button disabled: saved
  // equals the current time, which puts the owner's last save zero seconds ago.
  m->model()->Update(item({{"saved", GLOBAL::Timestamp()}, {"attackpermitted", 1}}));
  EXPECT_FALSE(m->attackBtn->Enabled()) << "the owner is home";
  // The default item has saved 0 and permission 1. The button must come back, so a disabled state
  // may not stick from an earlier record.
  m->model()->Update(item());
  EXPECT_TRUE(m->attackBtn->Enabled());
}

// A tribe's name is set into a localized sentence as v1 and the whole sentence is then put in
// capitals, so the expected text is built in that same order.
TEST_F(AshdeepBaseMarkersTest, ATribeNamesItselfThroughTheRealmsKeyAndKeepsTwoButtons) {
  const auto t = tribe();
  EXPECT_EQ(t->look.nameText->text(), text::upperCase(english("ash_ai_tribe_mapview", {{"v1", "Zoviza"}})));
  EXPECT_EQ(t->child<TextField>("level_txt")->text(), "8");
  EXPECT_FALSE(t->findChild<DisplayObject>("nail"));
  const auto panel = t->options();
  // The panel still owns both button objects, merely detached, while the tribe's own truceBtn
  // stays null. Code shared with neighbours has to test that pointer before using it.
  EXPECT_FALSE(panel->truceBtn->parent());
  EXPECT_FALSE(panel->msgBtn->parent());
  EXPECT_FALSE(t->truceBtn);
  EXPECT_EQ(t->attackBtn->labelKey(), "map_attack_btn");
  EXPECT_EQ(t->helpBtn->labelKey(), "map_view_btn");
  EXPECT_EQ(t->attackBtn->labelField()->text(), english("map_attack_btn"));
  EXPECT_EQ(t->helpBtn->labelField()->text(), english("map_view_btn"));
  EXPECT_TRUE(t->attackBtn->Enabled());
  EXPECT_TRUE(t->helpBtn->Enabled());
  const auto bg = panel->child<DisplayObject>("bg_mc");
  // The panel is sized for the two buttons kept: 98 and 19 are the two-button row of the table in
  // the next test.
  EXPECT_DOUBLE_EQ(bg->height(), 98);
  EXPECT_DOUBLE_EQ(bg->y(), 19);
}

// Two, three and four buttons have sizes of their own; 1 and 0 take the four-button size. The same
// panel goes through the cases, so each call must set absolute values rather than adjust those
// left by the call before.
TEST_F(AshdeepBaseMarkersTest, TheOptionsPanelSizesItsBackgroundByTheButtonsKept) {
  struct Case {
    int count;
    double height, y;
  } cases[] = {{2, 98, 19}, {3, 131, 35}, {4, 163, 51}, {1, 163, 51}, {0, 163, 51}};
  const auto panel = MapBasePopup::create();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    panel->setHeightForButtons(c.count);
    const auto bg = panel->child<DisplayObject>("bg_mc");
    EXPECT_DOUBLE_EQ(bg->height(), c.height);
    EXPECT_DOUBLE_EQ(bg->y(), c.y);
    // The background lies about its own middle, so height and y must change together: 19 - 98/2 =
    // -30, while 35 - 131/2 and 51 - 163/2 both give -30.5. The tolerance of 0.6 takes in that
    // half pixel.
    EXPECT_NEAR(bg->getBounds(panel.get()).y, -30, 0.6) << "its top stays";
  }
}

// The three addresses end in three different states: one too short is not started, one of another
// host stays at Loading without a picture, and one under the image root arrives.
TEST_F(AshdeepBaseMarkersTest, PortraitsComeOnlyFromTheImageRootOrTheConfiguredPictureService) {
  const std::string key = "monsters/tribe_zoviza_50.jpg";
  const std::string root = server.baseUrl() + "assets/";
  struct Case {
    const char* name;
    std::string pic;
    maproom::ServedMarker::Portrait after;
  } cases[] = {
      {"five characters", "a.png", maproom::ServedMarker::Portrait::NotStarted},
      {"another host", "http://pictures.elsewhere.example/p.png", maproom::ServedMarker::Portrait::Loading},
      {"the image root", root + key, maproom::ServedMarker::Portrait::Loaded},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto m = neighbour({{"pic", c.pic}});
    m->setState(BoardMarker::kOff);
    // The load that should finish is waited for, since it takes a round trip to the test server.
    // The other two are judged after settle, and both must still be without a picture.
    if (c.after == maproom::ServedMarker::Portrait::Loaded)
      ASSERT_TRUE(waitFor([&] { return m->portrait() == c.after; }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(m->portrait(), c.after);
    EXPECT_EQ(static_cast<bool>(m->look.picture), c.after == maproom::ServedMarker::Portrait::Loaded);
  }
  // A foreign address joined onto the image root would reach this server with "elsewhere" in its
  // path, so each logged path is searched for it.
  for (const Json& e : server.log()) EXPECT_EQ(e.value("path", "").find("elsewhere"), std::string::npos);

  // This must come before the setting is written below: the same address is refused without a
  // configured service and accepted with one.
  EXPECT_FALSE(portraitAllowed("http://pictures.example/42/picture")) << "no service configured";
  GameContext::current().settings().extra["profilePictureUrl"] = "http://pictures.example";
  EXPECT_TRUE(portraitAllowed("http://pictures.example/42/picture"));
  // The configured address has no closing slash, so a bare prefix comparison would let this host
  // through. The match has to end at a boundary after the host name.
  EXPECT_FALSE(portraitAllowed("http://pictures.example.evil/42/picture"));
  EXPECT_TRUE(portraitAllowed(root + key));
  EXPECT_FALSE(portraitAllowed(server.baseUrl() + "other/" + key)) << "the content server, outside its image folder";
}

TEST_F(AshdeepBaseMarkersTest, ATribesPortraitComesThroughTheImageCacheAndTheOwnYardKeepsItsNamesCase) {
  // The cache is put on the game's timers before the tribe exists, because setting the tribe up
  // already starts its load, as loadingImage shows. The drain then moves the clock along until the
  // picture is in.
  ImageCache::useTimers(GLOBAL::timers());
  const auto t = tribe({{"pic", "monsters/tribe_zoviza_50.jpg"}});
  EXPECT_TRUE(t->loadingImage);
  test::drainImageCache(*clock, GLOBAL::timers());
  EXPECT_EQ(t->portrait(), maproom::ServedMarker::Portrait::Loaded);
  ASSERT_TRUE(t->look.picture);
  EXPECT_DOUBLE_EQ(t->look.picture->width(), 44);

  LOGIN::_playerPic() = "http://pictures.elsewhere.example/me.png";
  // The arguments are the yard's id and then its seed, as the two accessors below confirm. The own
  // yard's name keeps its case, unlike a neighbour's.
  const auto mine = PlayerBase::create(77, 1234);
  EXPECT_EQ(mine->look.nameText->text(), english("map_mybase"));
  EXPECT_TRUE(onTop(*mine, "nail"));
  EXPECT_EQ(mine->yardId(), 77);
  EXPECT_EQ(mine->yardSeed(), 1234);
  EXPECT_EQ(mine->pic, "") << "an address of another host is not fetched";
  EXPECT_FALSE(mine->mouseChildren());
  // A new marker is made once the address lies under the image root; this time pic takes it
  // unchanged instead of being left empty.
  LOGIN::_playerPic() = server.baseUrl() + "assets/monsters/tribe_zoda_50.v2.jpg";
  EXPECT_EQ(PlayerBase::create(77, 1234)->pic, LOGIN::_playerPic());
}

// The three markers on a dark board: the own yard, a tribe, and a neighbour with its options
// open.
TEST_F(AshdeepBaseMarkersTest, ShotOfTheRealmMarkers) {
  // The ground is added before the markers, so it lies beneath them.
  ImageCache::useTimers(GLOBAL::timers());
  auto ground = std::make_shared<Shape>();
  ground->graphics().beginFill(0x2A1612);
  ground->graphics().drawRect(0, 0, 760, 670);
  ground->graphics().endFill();
  GLOBAL::_layerMap()->addChild(ground);
  auto mine = PlayerBase::create(77, 1234);
  mine->setPosition(120, 160);
  GLOBAL::_layerMap()->addChild(mine);
  auto t = tribe({{"pic", "monsters/tribe_zoviza_50.jpg"}});
  t->setPosition(120, 360);
  auto m = neighbour({{"pic", server.baseUrl() + "assets/ashdeep/neighbour_portrait2.png"}, {"level", 31}});
  m->setPosition(360, 220);
  // The two portraits arrive by different roads: the neighbour's full address is waited for, the
  // tribe's key is drained from the cache. Both must be in before the shot is taken.
  ASSERT_TRUE(waitFor([&] { return m->portrait() == maproom::ServedMarker::Portrait::Loaded; }));
  test::drainImageCache(*clock, GLOBAL::timers());
  m->setState(BoardMarker::kDown);
  // Opening the options may still be in motion, so the animations are run to their end and the
  // picture shows the panel at rest.
  finishAnimations();
  keepShot("bm91_realm_markers");
  EXPECT_EQ(t->portrait(), maproom::ServedMarker::Portrait::Loaded);
}

// A level of up to three digits is drawn whole inside its badge on either board: the figures
// stay inside the field and inside the badge's drawing (the realm's tribe has its field alone).
TEST_F(AshdeepBaseMarkersTest, ALevelOfUpToThreeDigitsIsDrawnWholeInsideItsBadge) {
  test::ScreenPlayer screen(stage);
  // One, two and three digits. The same item feeds all three markers, though the surface neighbour
  // has a marker class and a record type of its own, apart from the realm's.
  for (const int level : {7, 34, 100, 347, 999}) {
    SCOPED_TRACE(level);
    const Json record = item({{"level", level}});
    auto surface = maproom::ForeignBase::create();
    surface->Setup(std::make_shared<maproom::model::BaseObject>(record));
    surface->setPosition(150, 200);
    GLOBAL::_layerMap()->addChild(surface);
    auto realm = neighbour({{"level", level}});
    realm->setPosition(350, 200);
    auto wild = tribe({{"level", level}});
    wild->setPosition(550, 200);
    struct Shown {
      const char* name;
      std::shared_ptr<TextField> text;
      std::shared_ptr<clips::LibraryClip> badge;
    } shown[] = {{"surface neighbour", surface->levelBadge->child<TextField>("lv_txt"), surface->levelBadge},
                 {"realm neighbour", realm->levelBadge->child<TextField>("lv_txt"), realm->levelBadge},
                 {"realm tribe", wild->child<TextField>("level_txt"), nullptr}};
    // The string being right does not prove that it is drawn whole, so each field is also tested
    // for being drawn and for text cut off. The tribe has no badge and stops before the geometry.
    for (const Shown& s : shown) {
      SCOPED_TRACE(s.name);
      ASSERT_TRUE(screen.draws(*s.text));
      EXPECT_EQ(s.text->text(), std::to_string(level));
      EXPECT_EQ(test::cutOf(*s.text), "");
      if (!s.badge) continue;
      // The figures centred in the field, and the badge drawn about its own origin.
      const double middle = s.text->x() + s.text->boxWidth() / 2;
      // The field's position is relative to the badge, whose origin is its centre, so a field 40
      // wide has to stand at x = -20 to give a middle of 0.
      EXPECT_NEAR(middle, 0, 0.5);
      EXPECT_LE(s.text->textWidth() + 2, s.badge->artWidth()) << "the figures run past the badge's drawing";
    }
    // The next level's markers take the same three positions, so these are removed first and do
    // not cover them.
    for (const DisplayObjectPtr m : {DisplayObjectPtr(surface), DisplayObjectPtr(realm), DisplayObjectPtr(wild)})
      m->removeFromParent();
  }
}

}  // namespace
}  // namespace qf::maproom_ashdeep
