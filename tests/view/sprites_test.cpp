/*
 * Checks which sheet frame SPRITES picks for a creature code, state, angle and tick, where that
 * frame lands on the target, and how skins and sheet animations build on it. The tests swap real
 * art for sheets whose pixels encode their own column and row, so one pixel read from the target
 * names the frame drawn. The fixture resets the game context and calls SPRITES::Setup() before
 * each test, since installing a sheet needs the registered entries. A last test compares the sheet
 * list with the art-data table.
 */
#include "rendering/SPRITES.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "catalogue/art_data.hpp"
#include "rendering/CreepSkinManager.hpp"
#include "rendering/SpriteSheetAnimation.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "store/STORE.hpp"

namespace qf {
namespace {

// Opaque, with the two low bytes free for column and row. Frame (0, 0) is therefore non-zero and
// cannot be mistaken for an untouched pixel.
constexpr std::uint32_t kMark = 0xFF800000;

// A sheet whose frame (c, r) is filled with kMark | c << 8 | r.
Picture numberedSheet(int frameW, int frameH, int columns, int rows) {
  auto sheet = std::make_shared<BitmapData>(frameW * columns, frameH * rows, true, 0);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      sheet->fillRect({c * frameW, r * frameH, frameW, frameH},
                      kMark | static_cast<std::uint32_t>(c) << 8 | r);
  return sheet;
}

struct Frame {
  int column, row;
  bool operator==(const Frame&) const = default;
};

// Reverses numberedSheet: 0xFF800702 reads as column 7, row 2. A fully clear pixel means that
// nothing was drawn there.
std::optional<Frame> frameAt(const BitmapData& target, int x, int y) {
  const std::uint32_t p = target.getPixel32(x, y);
  if (p == 0) return std::nullopt;
  return Frame{static_cast<int>(p >> 8 & 0xFF), static_cast<int>(p & 0xFF)};
}

class SpritesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameContext::reset();
    // With this flag off GetSprite returns -1 and draws nothing, so it has to be on for the frame
    // checks.
    GLOBAL::_render() = true;
    SPRITES::Setup();
  }
  void TearDown() override { GameContext::reset(); }

  // Gives the code a small numbered sheet anchored at the target's corner, so the frame
  // drawn reads off pixel (0, 0).
  void install(const std::string& code, int columns = 32, int rows = 30) {
    // The anchor (26, 36) equals the canvas point that anchors are placed on, so the frame's
    // top-left lands at (0, 0). The key is taken from the registered entry, and at() throws if the
    // code has none.
    auto entry = std::make_shared<SpriteData>(SPRITES::_sprites().at(code)->key, 2, 2, 26, 36);
    entry->image = numberedSheet(2, 2, columns, rows);
    SPRITES::_sprites()[code] = entry;
  }
};

// One call and its outcome. lastFrameId is the id the caller drew last, with -1 for none; drawn is
// empty when the call leaves the target alone, which can happen while returns still gives a valid
// id.
struct Case {
  std::string code, state;
  double angle;
  int frame;
  int lastFrameId;
  std::optional<Frame> drawn;
  int returns;
  bool buildSpeed = false;
};

TEST_F(SpritesTest, FrameChoiceTable) {
  // The angle picks the column. C1 has 12 degrees to a column, so -90 counts as 270 and 270 / 12 =
  // 22.5 is cut to 22. For some codes the returned id includes the row: C9 invisible gives 2 + 30
  // = 32. C16 at tick 8 gives 4 + 32 x 8 / 3, cut to 89, and draws row 2. Skipping compares
  // lastFrameId with the value before it is cut, so 22 does not match 22.5 and C1 is drawn again.
  const std::vector<Case> cases = {
      {"C1", "walking", -90, 0, -1, Frame{22, 0}, 22},
      {"C1", "walking", -90, 0, 22, Frame{22, 0}, 22},  // V is 22.5: never equal
      {"C1", "walking", 24, 0, 2, std::nullopt, 2},     // V = 2: skipped
      {"C1", "walking", -0.4, 0, -1, Frame{0, 0}, 0},   // cut to 0, not 359.6
      {"C1", "walking", 359.9, 0, -1, Frame{29, 0}, 29},
      {"worker", "", 90, 0, -1, Frame{7, 0}, 7},
      {"worker", "", 90, 0, -1, Frame{7, 1}, 37, true},
      {"worker", "", 84, 0, 7, std::nullopt, 37, true},
      {"C9", "invisible", 24, 0, -1, Frame{2, 1}, 32},
      {"C9", "invisible", 24, 0, 32, std::nullopt, 32},
      {"C9", "invisible", 24, 0, 2, Frame{2, 1}, 32},
      {"C9", "walking", 24, 0, -1, Frame{2, 0}, 2},
      {"C14", "", 45, 4, -1, Frame{4, 1}, 46},  // 4 + 32 x 4 / 3
      {"C14", "", 45, 3, 36, std::nullopt, 36},
      {"C16", "", 45, 8, -1, Frame{4, 2}, 89},
      {"C19", "idle", 24, 0, -1, Frame{2, 1}, 2},
      {"C19", "moving", 24, 16, -1, Frame{2, 3}, 2},
      {"C19", "moving", 24, 40, -1, Frame{2, 1}, 2},
      {"C19", "attack", 24, 0, -1, std::nullopt, 2},
      {"C15", "", 90, 0, -1, Frame{8, 0}, 8},
      {"IC1", "", 90, 8, -1, Frame{8, 2}, 8},
      {"IC3", "", 24, 56, -1, Frame{2, 8}, 2},
      {"IC3", "", 24, 64, -1, Frame{2, 1}, 2},
      {"IC5", "", 24, 40, -1, Frame{2, 6}, 2},
      {"IC5", "", 24, 48, -1, Frame{2, 1}, 2},
      {"G1_2", "idle", 45, 0, 2, Frame{2, 0}, 2},  // champions have no skip value
      {"G1_2", "walking", 45, 56, -1, Frame{2, 1}, 2},
      {"G1_2", "attack", 45, 56, -1, Frame{2, 8}, 2},
      {"G1_4", "attack", 45, 56, -1, Frame{2, 15}, 2},
      {"G2_5", "attack", 45, 8, -1, Frame{2, 9}, 2},
      {"G1_1", "stomp", 45, 0, -1, std::nullopt, 2},
      {"G3_3", "idle", 45, 56, -1, Frame{2, 0}, 2},
      {"G3_1", "walking", 45, 56, -1, Frame{2, 1}, 2},
      {"G3_2", "walking", 45, 56, -1, Frame{2, 8}, 2},
      {"G3_5", "attack", 45, 56, -1, Frame{2, 2}, 2},
      {"G4_3", "attack", 45, 80, -1, Frame{2, 9}, 2},
      {"G4_3", "attack", 45, 88, -1, Frame{2, 10}, 2},
      {"G4_2", "attack", 45, 72, -1, Frame{2, 8}, 2},
      {"G4_6", "attack", 45, 72, -1, Frame{2, 19}, 2},
      {"G4_1", "walking", 45, 72, -1, Frame{2, 1}, 2},
      {"G4_3", "walking", 45, 72, -1, Frame{2, 0}, 2},
      {"G4_5", "walking", 45, 72, -1, Frame{2, 9}, 2},
      {"G4_4", "stomp", 45, 24, -1, Frame{2, 23}, 2},
      {"G4_1", "dance", 45, 0, -1, std::nullopt, 2},
      {"G5_2", "idle", 45, 88, -1, Frame{2, 1}, 2},
      {"G5_1", "attack", 45, 88, -1, Frame{2, 15}, 2},
      {"G5_3", "stomp", 45, 0, -1, std::nullopt, 2},
      {"shadow", "", 200, 0, 0, Frame{0, 0}, 0},
      {"bigshadow", "", 90, 0, -1, Frame{0, 0}, 0},
      {"C200", "", 90, 0, 7, Frame{7, 1}, 7},
      {"rocket", "", 90, 0, -1, Frame{8, 0}, 8},
      {"rocket", "", 90, 0, 8, std::nullopt, 8},
      {"spurtz_projectile", "", 90, 8, -1, Frame{8, 2}, 8},
      {"jarAnimation", "", 90, 0, -1, Frame{7, 0}, 7},
      {"C99", "", 90, 0, -1, std::nullopt, 0},
      {"G6_1", "idle", 90, 0, -1, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code + " " + c.state + " " + std::to_string(c.angle) + " frame " +
                 std::to_string(c.frame) + " last " + std::to_string(c.lastFrameId));
    // Puts back entries without pictures, so no sheet from an earlier row is left over.
    SPRITES::Setup();
    // The table also holds unknown codes such as C99, and install would throw on a missing key.
    if (SPRITES::GetSpriteDescriptor(c.code)) install(c.code);
    // Written for each row, so the store entry that sends the worker to row 1 does not leak into
    // the next one.
    STORE::_storeData() = c.buildSpeed ? value::Json{{"BST", {{"q", 1}}}} : value::Json::object();
    BitmapData target(4, 4, true, 0);
    EXPECT_EQ(SPRITES::GetSprite(&target, c.code, c.state, c.angle, c.frame, c.lastFrameId), c.returns);
    EXPECT_EQ(frameAt(target, 0, 0), c.drawn);
  }
}

TEST_F(SpritesTest, NothingIsDrawnWhileRenderingIsOffOrBeforeTheSheetArrives) {
  install("C1");
  BitmapData target(4, 4, true, 0);
  GLOBAL::_render() = false;
  EXPECT_EQ(SPRITES::GetSprite(&target, "C1", "walking", 90), -1);
  EXPECT_EQ(frameAt(target, 0, 0), std::nullopt);

  GLOBAL::_render() = true;
  SPRITES::Setup();  // fresh entries have no pictures
  // The frame id is worked out even without a picture: 90 / 12 = 7.5, cut to 7. A caller cannot
  // tell from the result that nothing was drawn.
  EXPECT_EQ(SPRITES::GetSprite(&target, "C1", "walking", 90), 7);
  EXPECT_EQ(frameAt(target, 0, 0), std::nullopt);
  SPRITES::GetFrameById(nullptr, "C1", 1);  // no target: a debug line, no crash
}

TEST_F(SpritesTest, FramesLandWithTheirAnchorOnTheCanvasPoint) {
  SpriteData& c1 = *SPRITES::GetSpriteDescriptor("C1");  // 24 x 21, anchor (8, 14)
  c1.image = numberedSheet(24, 21, 30, 1);
  BitmapData target(52, 50, true, 0);
  SPRITES::GetFrame(&target, &c1, 3);
  EXPECT_EQ(frameAt(target, 18, 22), (Frame{3, 0})) << "top-left at (26 - 8, 36 - 14)";
  EXPECT_EQ(frameAt(target, 17, 22), std::nullopt);
  // The last pixel of the 24 x 21 frame; one step further right must be clear, as column 4 of the
  // sheet would begin there.
  EXPECT_EQ(frameAt(target, 18 + 23, 22 + 20), (Frame{3, 0}));
  EXPECT_EQ(frameAt(target, 18 + 24, 22), std::nullopt);
}

TEST_F(SpritesTest, FractionalFrameWidthsTileTheSheet) {
  SpriteData& ic2 = *SPRITES::GetSpriteDescriptor("IC2");  // 64.4 wide
  auto sheet = std::make_shared<BitmapData>(644, 46, true, 0);
  // Marks the first pixel column of frame 5, at 5 x 64.4 = 322. With the width cut to 64 the frame
  // would start at 320 and the red line would land at x = 2.
  sheet->fillRect({322, 0, 1, 46}, 0xFFFF0000);
  ic2.image = sheet;
  BitmapData target(100, 100, true, 0);
  SPRITES::GetFrame(&target, &ic2, 5);
  EXPECT_DOUBLE_EQ(ic2.rect.x, 322);
  EXPECT_EQ(target.getPixel32(0, 8), 0xFFFF0000u) << "column 5 starts at pixel 322, placed at x = 26 - 26";
}

TEST_F(SpritesTest, GoldSkinDrawsFromItsOwnSheetUnlessOverridden) {
  CreepSkinManager& skins = CreepSkinManager::instance();
  skins.SetSkin("C12", "C12Gold");
  install("C12");
  install("C12Gold");
  SPRITES::GetSpriteDescriptor("C12Gold")->image = numberedSheet(2, 2, 30, 2);
  // Tell the two sheets apart by a row the plain sheet does not have.
  auto plain = std::make_shared<BitmapData>(60, 2, true, 0xFF000001);
  SPRITES::GetSpriteDescriptor("C12")->image = plain;
  BitmapData target(4, 4, true, 0);
  EXPECT_EQ(skins.GetSprite(&target, "C12", "walking", 90), 7);
  EXPECT_EQ(frameAt(target, 0, 0), (Frame{7, 0}));
  // The optional last argument names the sheet to use and wins over the skin set for the code.
  skins.GetSprite(&target, "C12", "walking", 90, 0, -1, std::string("C12"));
  EXPECT_EQ(target.getPixel32(0, 0), 0xFF000001u) << "the opposing side's C12 wear the plain sheet";
  // An empty skin removes the pair instead of storing it, which also leaves the shared manager as
  // it was for later tests.
  skins.SetSkin("C12", std::nullopt);
  EXPECT_TRUE(skins.m_CreepSkinPairs.empty());
}

// Three frames take four updates per round, because column 0 is shown both at the wrap and on the
// update after it. The first update already moves on to column 1.
TEST_F(SpritesTest, RepeatingAnimationShowsColumnZeroTwiceAtEachWrap) {
  install("heart", 3, 1);
  SpriteSheetAnimation anim(SPRITES::_sprites().at("heart"), 3);
  anim.doesRepeat = true;
  anim.play();
  std::vector<int> columns;
  for (int i = 0; i < 8; ++i) {
    anim.update();
    columns.push_back(frameAt(*anim.canvas(), 0, 0)->column);
  }
  EXPECT_EQ(columns, (std::vector<int>{1, 2, 0, 0, 1, 2, 0, 0}));

  anim.doesRepeat = false;
  // Stops at frame 0, so updates change nothing until play() is called. From there five updates
  // count to 5 although the sheet has only three frames.
  anim.gotoAndStop(0);
  for (int i = 0; i < 5; ++i) anim.update();
  EXPECT_EQ(anim.currentFrame, 0) << "stopped: no advance";
  anim.play();
  for (int i = 0; i < 5; ++i) anim.update();
  EXPECT_EQ(anim.currentFrame, 5) << "a one-shot keeps counting past its frames";
}

// The art-data table describes every sheet as the client cuts it.
TEST(SpriteArtData, EverySheetHasItsFrameSizeAndAnchor) {
  const auto& art = catalogue::ArtData::builtIn();
  for (bool ashdeep : {false, true}) {
    for (const SPRITES::Sheet& s : SPRITES::sheets(ashdeep)) {
      SCOPED_TRACE(s.key);
      const catalogue::ArtEntry* e = art.find(s.key);
      // Has to stop the test here, as the checks below dereference the entry.
      ASSERT_NE(e, nullptr);
      EXPECT_DOUBLE_EQ(e->width, s.width);
      EXPECT_DOUBLE_EQ(e->height, s.height);
      // The two tables use opposite signs: the sheet stores how far the anchor lies inside the
      // frame, the art entry where the frame's corner lies from the anchor. An anchor of (8, 14)
      // is (-8, -14) there.
      EXPECT_DOUBLE_EQ(e->anchor.x, -s.anchorX);
      EXPECT_DOUBLE_EQ(e->anchor.y, -s.anchorY);
    }
  }
  // Fixes the size of the list, so a sheet dropped from it cannot pass unnoticed by the loop
  // above.
  EXPECT_EQ(SPRITES::sheets(false).size(), 72u);
}

}  // namespace
}  // namespace qf
