// Picture choice of a building type: yard set and state, layer order and overlays, tile and
// window pictures, and the art data behind the geometry.
#include "catalogue/images.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "catalogue/fixture.hpp"

namespace qf::catalogue {
namespace {

// A harvester with sets 1, 3, 6, 10 (damaged body, no damaged strip), a sniper tower with one
// set and fortification overlays, a bunker without top, a trap without damaged pictures,
// a lab with three strips, a totem with buttons, a record with buttons and no upgrade pictures.
constexpr const char* kFixture = R"({"main": {
  "1": {"type": "resource", "imageData": {"baseurl": "buildings/twigsnapper.v2/",
    "1": {"anim": {"file": "anim.1.png", "frames": 34}, "top": "top.1.png", "shadow": "shadow.1.jpg",
          "topdamaged": "top.1.damaged.png", "shadowdamaged": "shadow.1.damaged.jpg",
          "topdestroyed": "top.destroyed.png", "shadowdestroyed": "shadow.destroyed.jpg"},
    "3": {"anim": "anim.3.png", "top": "top.3.png", "shadow": "shadow.3.jpg"},
    "6": {"anim": "anim.6.png", "top": "top.6.png", "shadow": "shadow.6.jpg"},
    "10": {"anim": "anim.10.png", "top": "top.10.png", "shadow": "shadow.10.jpg"}},
    "upgradeImgData": {"baseurl": "buildingbuttons/", "1": {"img": "1.1.jpg", "silhouette_img": "1.3.silhouette.jpg"},
      "3": {"img": "1.3.jpg"}, "6": {"img": "1.6.jpg"}, "10": {"img": "1.10.jpg"}}},
  "21": {"type": "tower", "imageData": {"baseurl": "buildings/snipertower/",
    "1": {"anim": {"file": "anim.3.png", "rect": [-27, -50, 55, 47], "frames": 30},
          "top": {"file": "top.3.png", "point": [-40, -30]},
          "shadow": {"file": "shadow.3.jpg", "point": [-43, 12]},
          "animdamaged": {"file": "anim.3.damaged.png", "rect": [-28, -49, 55, 46], "frames": 30},
          "topdamaged": {"file": "top.3.damaged.png", "point": [-39, -25]},
          "shadowdamaged": {"file": "shadow.3.jpg", "point": [-39, 15]},
          "topdestroyed": {"file": "top.3.destroyed.png", "point": [-45, -13]},
          "shadowdestroyed": {"file": "shadow.3.jpg", "point": [-45, -4]},
          "topdestroyedfire": {"file": "top.3.destroyed.fire.png", "point": [-45, -13]}}},
    "fortImgData": {"baseurl": "buildings/fortifications/",
      "1": {"front": {"file": "fort70_F1.png", "point": [-73, 21]}, "back": {"file": "fort70_B1.png", "point": [-70, -10]}},
      "4": {"front": {"file": "fort70_F4.png", "point": [-70, -11]}, "back": {"file": "fort70_B4.png", "point": [-61, -36]}}},
    "upgradeImgData": {"baseurl": "buildingbuttons/", "1": {"img": "21.jpg", "silhouette_img": "21.silhouette.jpg"}}},
  "22": {"type": "tower", "imageData": {"baseurl": "buildings/monsterbunker/",
    "1": {"anim": {"file": "anim.png", "rect": [-50, -60, 100, 80], "frames": 10}, "shadow": "shadow.jpg",
          "topdestroyed": "top.destroyed.png"}}},
  "24": {"type": "trap", "imageData": {"baseurl": "buildings/boobytrap/", "1": {"top": "top.png", "shadow": "shadow.jpg"}}},
  "116": {"type": "special", "imageData": {"baseurl": "buildings/monsterlab/",
    "1": {"top": "top.png", "shadow": "shadow.jpg", "anim": "anim.png", "anim2": "anim2.png", "anim3": "anim3.png",
          "topdamaged": "top.damaged.png", "shadowdamaged": "shadow.damaged.jpg"}}},
  "125": {"type": "decoration", "buildingbuttons": ["125.bb"]},
  "131": {"type": "decoration", "rewarded": false,
          "buildingbuttons": ["131.bb1", "131.bb2", "131.bb3", "131.bb4", "131.bb5", "131.bb6"]},
  "132": {"type": "tower", "rewarded": true, "upgradeImgData": {"baseurl": "buildingbuttons/",
          "1": {"img": "132.jpg", "silhouette_img": "132.silhouette.jpg"}}}
}})";

// Gives each test a new catalogue made from kFixture and the helpers to query it. Expected keys
// and coordinates in the tests below are worked out from that JSON, so a change there must be
// carried through to the case tables.
class Images : public ::testing::Test {
 protected:
  // The test framework runs this before each TEST_F body, so cat_ is set by the time rec() or
  // picture() reads it.
  void SetUp() override { cat_ = test::catalogueWith(kFixture); }
  // Dereferences the lookup directly, so the type must be one of the ids in kFixture. The
  // reference points into cat_ and lives no longer than the test.
  const BuildingProps& rec(int type) { return *cat_->record(Table::Main, type); }
  // Passes the member art_, which holds no entries from kFixture; boxes therefore come from the
  // records. The result is empty for a record without imageData, so callers test it before use.
  std::optional<YardPicture> picture(int type, int level, PictureState s, int fort = 0) {
    return yardPicture(rec(type), level, s, fort, art_);
  }
  // Keeps the order of the layers, which is the drawing order from back to front, so comparing the
  // names also checks the stacking.
  static std::vector<std::string> names(const YardPicture& p) {
    std::vector<std::string> out;
    for (const auto& l : p.layers) out.push_back(l.layerName);
    return out;
  }
  std::unique_ptr<Catalogue> cat_;
  // Left default-constructed. The geometry test that needs art entries builds a table of its own.
  ArtData art_;
};

TEST_F(Images, SetKeyByLevel) {
  // The rule is the highest set key at or below the level. Type 1 has keys 1, 3, 6 and 10, so
  // level 9 gives 6 and level 12 gives 10. Level 0 lies below the lowest key and still takes set
  // 1.
  const struct {
    int type, level, set;
  } cases[] = {
      {21, 0, 1}, {21, 7, 1}, {1, 0, 1}, {1, 1, 1},   {1, 2, 1},   {1, 3, 3},
      {1, 5, 3},  {1, 6, 6},  {1, 9, 6}, {1, 10, 10}, {1, 12, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " level " + std::to_string(c.level));
    const auto p = picture(c.type, c.level, PictureState::Normal);
    // Ends the test on an empty result, which the next line would otherwise dereference.
    ASSERT_TRUE(p);
    EXPECT_EQ(p->setLevel, c.set);
  }
  // The shadow is drawn first, so it is the front element. Its key is the record's baseurl
  // followed by the file name of set 3, the set chosen for level 5.
  EXPECT_EQ(picture(1, 5, PictureState::Normal)->layers.front().key, "buildings/twigsnapper.v2/shadow.3.jpg");
  EXPECT_FALSE(picture(125, 1, PictureState::Normal)) << "no imageData: never drawn";
}

TEST_F(Images, StateByHealth) {
  EXPECT_EQ(stateForHealth(0, 100), PictureState::Destroyed);
  // Health below zero counts as destroyed, the same as exactly zero.
  EXPECT_EQ(stateForHealth(-3, 100), PictureState::Destroyed);
  // The pair 49 and 50 pins the boundary: below half is damaged, exactly half is still normal.
  EXPECT_EQ(stateForHealth(49, 100), PictureState::Damaged);
  EXPECT_EQ(stateForHealth(50, 100), PictureState::Normal);
}

TEST_F(Images, StateFallbackAndLayersPerState) {
  // Each case gives the state asked for and the state drawn. When a set lacks the body picture for
  // the asked state, the whole picture goes back to normal. When the body exists but another layer
  // has no picture for that state, that layer is dropped rather than borrowed from the normal set.
  // Harvester set 1 shows the second rule: it has topdamaged but no animdamaged, so its strip
  // disappears.
  const struct {
    const char* what;
    int type, level;
    PictureState asked, drawn;
    std::vector<std::string> layers;
  } cases[] = {
      {"harvester damaged: strip removed",
       1,
       1,
       PictureState::Damaged,
       PictureState::Damaged,
       {"shadowdamaged", "topdamaged"}},
      {"harvester set 3 has no damaged top: normal pictures",
       1,
       3,
       PictureState::Damaged,
       PictureState::Normal,
       {"shadow", "top", "anim"}},
      {"trap loaded damaged draws normal",
       24,
       1,
       PictureState::Damaged,
       PictureState::Normal,
       {"shadow", "top"}},
      {"destroyed bunker: body alone",
       22,
       1,
       PictureState::Destroyed,
       PictureState::Destroyed,
       {"topdestroyed"}},
      {"damaged lab loses its strips",
       116,
       1,
       PictureState::Damaged,
       PictureState::Damaged,
       {"shadowdamaged", "topdamaged"}},
      {"lab normal: three strips in order",
       116,
       1,
       PictureState::Normal,
       PictureState::Normal,
       {"shadow", "top", "anim", "anim2", "anim3"}},
      {"destroyed sniper: no flames, no strip",
       21,
       4,
       PictureState::Destroyed,
       PictureState::Destroyed,
       {"shadowdestroyed", "topdestroyed"}},
      {"open asked without open pictures",
       21,
       1,
       PictureState::Open,
       PictureState::Normal,
       {"shadow", "top", "anim"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto p = picture(c.type, c.level, c.asked);
    ASSERT_TRUE(p);
    // The reported state must be the one drawn, not the one asked for, so a fallback shows up as
    // Normal here even before the layer names are compared.
    EXPECT_EQ(p->state, c.drawn);
    EXPECT_EQ(names(*p), c.layers);
  }
}

TEST_F(Images, GeometryFromDataThenArtTable) {
  const auto p = picture(21, 1, PictureState::Damaged);
  ASSERT_TRUE(p);
  // With a shadow, a top and one strip, the strip is drawn last and sits at the back of the list.
  const YardLayer& strip = p->layers.back();
  EXPECT_TRUE(strip.strip);
  // This is the animdamaged rectangle, one pixel off the normal one in x, y and height, so a
  // mix-up of the two states would be caught.
  EXPECT_EQ(strip.box, (Rect{-28, -49, 55, 46}));
  EXPECT_EQ(strip.frames, 30);
  EXPECT_TRUE(p->layers.front().multiply);
  // The sniper tower uses shadow.3.jpg in three states with x at -43, -39 and -45. Position
  // therefore belongs to the layer entry and cannot be looked up by file name alone.
  EXPECT_EQ(p->layers.front().box.x, -39) << "the same file placed per layer";
  EXPECT_EQ(p->hitAreaAt, (Point{-39, -25})) << "the hit area sits at the top's point";
  // Frames lie side by side in the strip, so frame 2 starts at 2 x 55 = 110.
  EXPECT_EQ(stripFrame(strip, 2), (Rect{110, 0, 55, 46}));
  // Frame 31 of 30 wraps to frame 1, which starts at x = 55.
  EXPECT_EQ(stripFrame(strip, 31), (Rect{55, 0, 55, 46})) << "wraps at its own frame count";

  // Type 1 gives no rectangles or points, so its boxes have to come from this table. The 99 frames
  // deliberately disagree with the record's 34 to show which source wins, and the shadow is left
  // out to cover the case without an entry.
  const ArtData art(R"({"pictures": {"buildings/twigsnapper.v2/anim.1.png":
      {"size": [60, 40], "anchor": [-30, -45], "frames": 99},
      "buildings/twigsnapper.v2/top.1.png": {"size": [120, 100], "anchor": [-60, -70]}}})");
  const auto h = yardPicture(rec(1), 1, PictureState::Normal, 0, art);
  ASSERT_TRUE(h);
  // Layers are shadow, top, anim, so index 1 is the top and index 2 the strip. A box is built as
  // the anchor followed by the size.
  EXPECT_EQ(h->layers[1].box, (Rect{-60, -70, 120, 100}));
  EXPECT_EQ(h->layers[2].box, (Rect{-30, -45, 60, 40}));
  EXPECT_EQ(h->layers[2].frames, 34) << "a frame count in the record wins";
  EXPECT_EQ(h->layers[0].box, (Rect{})) << "no art entry: origin, no size";

  const auto bunker = picture(22, 1, PictureState::Normal);
  // The bunker has no top to supply a point, so the corner of its strip rectangle, -50 and -60, is
  // used instead.
  EXPECT_EQ(bunker->hitAreaAt, (Point{-50, -60})) << "without top: the strip's corner";
}

TEST_F(Images, FortificationOverlaysStackAroundTheBuilding) {
  const auto p = picture(21, 3, PictureState::Normal, 1);
  ASSERT_TRUE(p);
  // The back wall goes right after the shadow and the front wall after everything else, so the
  // building stands between the two.
  EXPECT_EQ(names(*p), (std::vector<std::string>{"shadow", "back", "top", "anim", "front"}));
  EXPECT_EQ(p->layers[1].key, "buildings/fortifications/fort70_B1.png");
  EXPECT_EQ(p->layers[4].box.x, -73);
  EXPECT_EQ(picture(21, 3, PictureState::Normal, 4)->layers[4].key, "buildings/fortifications/fort70_F4.png");
  // The overlays exist for levels 1 and 4. Other levels leave the three plain layers; level 5 does
  // not fall back to the overlay of level 4, unlike the picture sets, which take the highest key
  // at or below the level.
  for (int f : {0, 2, 5}) {
    SCOPED_TRACE(f);
    EXPECT_EQ(picture(21, 3, PictureState::Normal, f)->layers.size(), 3u);
  }
}

TEST_F(Images, TilePictures) {
  // The context values are, in order: one already stands, the requirements are met, and the level
  // of a stored building if there is one. The silhouette appears when the first two are both
  // false, unless the record is marked as rewarded. For a stored totem, level 4 picks the fourth
  // button, while level 0 and level 7 of a six-button list both take the first one, not the
  // nearest.
  const struct {
    const char* what;
    int type;
    TileContext ctx;
    const char* key;
  } cases[] = {
      {"unmet, none standing: silhouette", 21, {false, false, {}}, "buildingbuttons/21.silhouette.jpg"},
      {"unmet but one standing", 21, {true, false, {}}, "buildingbuttons/21.jpg"},
      {"met", 21, {false, true, {}}, "buildingbuttons/21.jpg"},
      {"lowest set's silhouette", 1, {false, false, {}}, "buildingbuttons/1.3.silhouette.jpg"},
      {"rewarded never shows a silhouette", 132, {false, false, {}}, "buildingbuttons/132.jpg"},
      {"stored totem at level 4", 131, {false, true, 4}, "buildingbuttons/131.bb4.jpg"},
      {"stored totem at level 0", 131, {false, true, 0}, "buildingbuttons/131.bb1.jpg"},
      {"stored level beyond the list", 131, {false, true, 7}, "buildingbuttons/131.bb1.jpg"},
      {"no buttons: type picture", 24, {false, true, {}}, "buildingbuttons/24.jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(tilePictureKey(rec(c.type), c.ctx), c.key);
  }
  // Sorting follows the same test as the silhouette: requirements unmet and none standing. One
  // standing building is enough to move the tile out of that group.
  EXPECT_TRUE(tileSortsAsNotYetPossible(rec(21), {false, false, {}}));
  EXPECT_FALSE(tileSortsAsNotYetPossible(rec(21), {true, false, {}}));
}

TEST_F(Images, WindowPictures) {
  // The context values are, in order: the building's level, its fortification level, whether the
  // requirements are met, and a stored level if there is one. Upgrade looks one level ahead: from
  // level 2 it finds set 3, but from level 4 there is no set 5 and the highest set at or below
  // gives 3. Fortify also shows the next level, so 0 gives fort1, and stops at 4. Build takes set
  // 1 even when the level passed is 4.
  const struct {
    const char* what;
    int type;
    WindowMode mode;
    WindowContext ctx;
    const char* key;
  } cases[] = {
      {"build mode: set 1", 1, WindowMode::Build, {4, 0, true, {}}, "buildingbuttons/1.1.jpg"},
      {"upgrade shows the next level's set",
       1,
       WindowMode::Upgrade,
       {2, 0, true, {}},
       "buildingbuttons/1.3.jpg"},
      {"upgrade without a next set: highest at or below",
       1,
       WindowMode::Upgrade,
       {4, 0, true, {}},
       "buildingbuttons/1.3.jpg"},
      {"info: highest at or below", 1, WindowMode::Info, {2, 0, true, {}}, "buildingbuttons/1.1.jpg"},
      {"info at 10", 1, WindowMode::Info, {10, 0, true, {}}, "buildingbuttons/1.10.jpg"},
      {"silhouette even with one standing",
       21,
       WindowMode::Upgrade,
       {3, 0, false, {}},
       "buildingbuttons/21.silhouette.jpg"},
      {"fortify at 0 shows level 1", 21, WindowMode::Fortify, {3, 0, true, {}}, "fortifybuttons/fort1.png"},
      {"fortify at 4 stays at 4", 21, WindowMode::Fortify, {3, 4, true, {}}, "fortifybuttons/fort4.png"},
      {"buttons, no upgrade pictures, build mode",
       125,
       WindowMode::Build,
       {0, 0, true, {}},
       "buildingbuttons/125.bb.jpg"},
      {"totem: the level's button", 131, WindowMode::Info, {3, 0, true, {}}, "buildingbuttons/131.bb3.jpg"},
      {"totem: stored level first", 131, WindowMode::More, {3, 0, true, 5}, "buildingbuttons/131.bb5.jpg"},
      {"nothing: type picture", 24, WindowMode::Info, {1, 0, true, {}}, "buildingbuttons/24.jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A window differs from a tile in that unmet requirements give the silhouette even for a
    // building of level 3 that already stands. With buttons, a stored level wins over the current
    // one: stored 5 beats level 3.
    EXPECT_EQ(windowPictureKey(rec(c.type), c.mode, c.ctx), c.key);
  }
}

TEST(ArtDataTable, RejectsMalformedEntries) {
  // A size needs two numbers, a frame count of 0 is refused, and the top level must be an object.
  // Each of these fails while the table is being built, before a lookup could return a broken
  // entry.
  EXPECT_THROW(ArtData(R"({"pictures": {"a.png": {"size": [1], "anchor": [0, 0]}}})"), LoadError);
  EXPECT_THROW(ArtData(R"({"pictures": {"a.png": {"size": [1, 1], "anchor": [0, 0], "frames": 0}}})"),
               LoadError);
  EXPECT_THROW(ArtData(R"([])"), LoadError);
  // A missing frame count means a still picture, stored as 1. The comparison with the records
  // further down relies on the same default.
  EXPECT_EQ(ArtData(R"({"pictures": {"a.png": {"size": [2, 3], "anchor": [-1, -2]}}})").find("a.png")->frames,
            1);
}

// Every picture the built-in catalogue names has art data (run tools/catalogue/gen_art_data.py
// after adding image data).
TEST(ArtDataTable, CoversEveryBuiltInPicture) {
  // Uses the built-in catalogue and art table instead of the fixture, so a data change alone can
  // make this test fail.
  const auto cat = Catalogue::builtIn();
  const ArtData& art = ArtData::builtIn();
  for (Table t : kAllTables)
    for (const BuildingProps& r : cat->table(t))
      for (const std::string& key : pictureKeysOf(r))
        EXPECT_NE(art.find(key), nullptr)
            << tableHolderName(t) << " " << r.id << ": " << key << " (run tools/catalogue/gen_art_data.py)";
}

// A layer whose record gives its own rectangle is drawn there, so the art table (and with it
// the devserver's pictures) has the same frame size, corner and frame count.
TEST(ArtDataTable, AgreesWithEveryRecordThatGivesItsOwnRectangle) {
  const auto cat = Catalogue::builtIn();
  const ArtData& art = ArtData::builtIn();
  // Counts the rectangles compared. The loops skip whatever has no rectangle, so without this
  // count a catalogue with none would pass unnoticed.
  int checked = 0;
  for (Table t : kAllTables)
    for (const BuildingProps& r : cat->table(t))
      for (const auto* data : {&r.imageData, &r.fortImgData}) {
        // Both picture fields are optional, and a record may lack either one.
        if (!*data) continue;
        for (const auto& [level, set] : (*data)->sets)
          for (const auto& [layer, e] : set.layers) {
            // Entries with just a file name or a point give no frame size to compare.
            if (!e.rect) continue;
            // Builds the key from baseurl and file in the same way as the drawing code's keys,
            // since the art table is looked up by the full path.
            const std::string key = pictureKey((*data)->baseurl, e.file);
            SCOPED_TRACE(std::string(tableHolderName(t)) + " " + std::to_string(r.id) + " " + layer + ": " + key);
            const ArtEntry* a = art.find(key);
            // The entry is dereferenced below, so a missing one ends the whole test; the trace
            // names the table, type, layer and key.
            ASSERT_NE(a, nullptr);
            // Record values are rounded to whole numbers before the comparison, with halves going
            // away from zero: a corner at -27.5 would have to be stored as -28.
            EXPECT_EQ(a->width, std::round(e.rect->width));
            EXPECT_EQ(a->height, std::round(e.rect->height));
            EXPECT_EQ(a->anchor.x, std::round(e.rect->x));
            EXPECT_EQ(a->anchor.y, std::round(e.rect->y));
            // A record without a frame count is treated as a single frame, matching the default of
            // the art table.
            EXPECT_EQ(a->frames, e.frames.value_or(1));
            ++checked;
          }
      }
  EXPECT_GT(checked, 0) << "no record gives its own rectangle: the check reads nothing";
}

}  // namespace
}  // namespace qf::catalogue
