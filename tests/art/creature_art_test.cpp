// The monsters' own small pictures: the shadows under fliers and the health-bar sheet.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <span>
#include <vector>
#include <string>

#include "monsters/CREEPS.hpp"
#include "platform/display/image_codec.hpp"
#include "rendering/SPRITES.hpp"
#include "support/support.hpp"

namespace qf {
namespace {

namespace fs = std::filesystem;

// Decodes a picture straight from the content folder. A missing file gives null instead of an
// error, so tests can assert that a picture exists or, as the lab test does at its end, that it
// does not.
BitmapDataPtr drawn(const std::string& key) {
  const fs::path file = fs::path(QF_CONTENT_DIR) / key;
  if (!fs::is_regular_file(file)) return nullptr;
  const std::string bytes = test::readFile(file);
  // The span only views the string's bytes, so the string has to stay alive until decoding is
  // done.
  return decodeImage(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// Alpha is the top byte of the ARGB pixel; the cast to int lets it be compared with signed numbers
// without a warning.
int alphaAt(const BitmapData& b, int x, int y) { return static_cast<int>(b.getPixel32(x, y) >> 24); }

TEST(CreatureArt, TheShadowsAreDarkAndFadeToNothingAtTheirEdge) {
  for (const char* code : {"shadow", "bigshadow"}) {
    SCOPED_TRACE(code);
    // The pointer is used after the search loop, so the sheet list has to outlive that loop. It
    // stays null when no code matches, which the ASSERT catches before the first dereference.
    const SPRITES::Sheet* sheet = nullptr;
    for (const SPRITES::Sheet& s : SPRITES::sheets(false))
      if (std::string(s.code) == code) sheet = &s;
    ASSERT_NE(sheet, nullptr);
    const BitmapDataPtr pic = drawn(sheet->key);
    ASSERT_TRUE(pic) << sheet->key;
    const int w = static_cast<int>(sheet->width), h = static_cast<int>(sheet->height);
    const std::uint32_t middle = pic->getPixel32(w / 2, h / 2);
    EXPECT_GT(alphaAt(*pic, w / 2, h / 2), 80) << "dark in the middle";
    EXPECT_LT((middle >> 16) & 0xFF, 40) << "black, not a creature";
    EXPECT_EQ(alphaAt(*pic, 0, 0), 0);
    EXPECT_EQ(alphaAt(*pic, w - 1, h - 1), 0);
    EXPECT_LT(alphaAt(*pic, w / 2, 1), alphaAt(*pic, w / 2, h / 2)) << "soft toward the edge";
  }
}

TEST(CreatureArt, TheResurrectingShotIsAGreenBallOfLightNotACreature) {
  const BitmapDataPtr ball = drawn("monsters/projectiles/rezghul_projectile.png");
  ASSERT_TRUE(ball);
  ASSERT_EQ(ball->width(), 20);
  ASSERT_EQ(ball->height(), 20);
  // The core is sampled at the centre of the 20 by 20 picture and the halo six pixels straight
  // above it.
  const std::uint32_t core = ball->getPixel32(10, 10), halo = ball->getPixel32(10, 4);
  EXPECT_GT(alphaAt(*ball, 10, 10), 200) << "a bright core";
  EXPECT_GT((core >> 8) & 0xFF, 200u);
  EXPECT_GT((halo >> 8) & 0xFF, (halo >> 16) & 0xFF) << "green light around it";
  EXPECT_LT(alphaAt(*ball, 10, 4), alphaAt(*ball, 10, 10)) << "fading outward";
  EXPECT_EQ(alphaAt(*ball, 0, 0), 0);
  EXPECT_EQ(alphaAt(*ball, 19, 19), 0);
}

TEST(CreatureArt, TheHealthBarHasTwelveStripsFromFullToEmpty) {
  const BitmapDataPtr bar = drawn(CREEPS::kHealthBarKey);
  ASSERT_TRUE(bar);
  ASSERT_EQ(bar->width(), CREEPS::kHealthBarWidth);
  ASSERT_EQ(bar->height(), CREEPS::kHealthBarHeight);
  // Strip i is filled (11 - i) / 11 with green to yellow; the rest shows red.
  const auto filled = [&](int strip) {
    // Counts filled pixels along one row of the strip. Strips are five pixels tall and the row is
    // the third of them, so strip 11 reads row 57. Green and yellow both have a high green byte
    // and red does not, so that one byte tells filled from empty.
    int n = 0;
    for (int x = 1; x < 16; ++x) {
      const std::uint32_t px = bar->getPixel32(x, strip * 5 + 2);
      if (((px >> 8) & 0xFF) > 150) ++n;
    }
    return n;
  };
  EXPECT_EQ(filled(0), 15);
  EXPECT_EQ(filled(11), 0);
  // Each strip has to be strictly shorter than the one before. Eleven steps over fifteen sampled
  // pixels take away about 1.4 pixels each, so rounding still leaves at least one pixel of
  // difference per step.
  int before = filled(0);
  for (int strip = 1; strip < 12; ++strip) {
    EXPECT_LT(filled(strip), before) << strip;
    before = filled(strip);
  }
}

TEST(CreatureArt, TheMissilesRocketPointsItsRedNoseAlongEachColumnsFacing) {
  const SPRITES::Sheet* sheet = nullptr;
  for (const SPRITES::Sheet& s : SPRITES::sheets(false))
    if (std::string(s.code) == "rocket") sheet = &s;
  ASSERT_NE(sheet, nullptr);
  const BitmapDataPtr pic = drawn(sheet->key);
  ASSERT_TRUE(pic) << sheet->key;
  const int w = static_cast<int>(sheet->width), h = static_cast<int>(sheet->height);
  ASSERT_EQ(pic->width(), w * sheet->columns);
  // Column c faces 360 * c / columns degrees: right, down, left and up at the quarters.
  struct Quarter {
    int column;
    double dx, dy;
  };
  // With 32 columns, column 8 faces 360 * 8 / 32 = 90 degrees, which is down because y grows
  // downward. A sheet with another column count would need other quarter columns here.
  for (const Quarter& q : {Quarter{0, 1, 0}, Quarter{8, 0, 1}, Quarter{16, -1, 0}, Quarter{24, 0, -1}}) {
    SCOPED_TRACE(q.column);
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const std::uint32_t px = pic->getPixel32(q.column * w + x, y);
        // An opaque pixel with much red and little green belongs to the nose; the sums build the
        // average position of such pixels within the frame.
        if ((px >> 24) > 200 && ((px >> 16) & 0xFF) > 150 && ((px >> 8) & 0xFF) < 90) sx += x, sy += y, ++n;
      }
    // Also keeps the averages below from dividing by zero.
    ASSERT_GT(n, 0) << "a red nose";
    // Projects the nose's offset from the frame's centre onto the facing. In a frame 24 wide, a
    // nose averaging x = 6 in column 16 gives (6 - 12) * -1 = 6, so a positive result means it
    // leads whichever way the column faces.
    const double along = (sx / n - w / 2.0) * q.dx + (sy / n - h / 2.0) * q.dy;
    EXPECT_GT(along, 2) << "the nose leads";
  }
}

TEST(CreatureArt, EveryKindHasAPortraitCardWithEyesAndKindsLookApart) {
  std::vector<std::uint32_t> bodies;
  for (const char* id : {"C1", "C2", "C11", "C15", "IC1", "IC8"}) {
    SCOPED_TRACE(id);
    const BitmapDataPtr face = drawn(std::string("monsters/") + id + "-medium.jpg");
    ASSERT_TRUE(face);
    ASSERT_EQ(face->width(), 100);
    ASSERT_EQ(face->height(), 100);
    EXPECT_EQ(alphaAt(*face, 50, 4), 255) << "a solid card";
    EXPECT_EQ(alphaAt(*face, 0, 0), 0) << "with rounded corners";
    int white = 0;
    // Counts only pure white, with alpha masked off, along one row at eye height.
    for (int x = 20; x < 80; ++x) white += (face->getPixel32(x, 47) & 0xFFFFFF) == 0xFFFFFF;
    EXPECT_GT(white, 2) << "eyes across the face";
    // One pixel low on the card stands for the kind's body colour.
    bodies.push_back(face->getPixel32(40, 72) & 0xFFFFFF);
  }
  // std::unique only finds equal neighbours, so the colours are sorted first; it returns the end
  // when no two are alike.
  std::sort(bodies.begin(), bodies.end());
  EXPECT_EQ(std::unique(bodies.begin(), bodies.end()), bodies.end()) << "each kind its own colour";
  // The hatchery's larger portrait is the same card at 120.
  const BitmapDataPtr large = drawn("monsters/C1-portrait.jpg");
  ASSERT_TRUE(large);
  EXPECT_EQ(large->width(), 120);
  EXPECT_EQ(alphaAt(*large, 60, 4), 255);
  EXPECT_EQ(alphaAt(*large, 0, 0), 0);
}

// The unlock popup's card and the feed pictures: by the feed rule, and the ones the creature
// table names instead.
TEST(CreatureArt, TheUnlockPopupAndTheFeedShowTheKindsCard) {
  struct Case {
    const char* key;
    int size;
  } cases[] = {{"popups/C2-150.png", 150},          {"popups/IC3-150.png", 150},
               {"quests/monster2.v2.png", 90},      {"quests/monsterashdeep3.png", 90},
               {"quests/monster14.v3.png", 90},     {"quests/ashdeep_monster1.png", 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const BitmapDataPtr card = drawn(c.key);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->width(), c.size);
    EXPECT_EQ(alphaAt(*card, c.size / 2, 4), 255) << "a solid card";
    EXPECT_EQ(alphaAt(*card, 0, 0), 0) << "with rounded corners";
  }
}

}  // namespace
}  // namespace qf

namespace qf {
namespace {

TEST(CreatureArt, TheBunkerHasItsOwnCardWithADarkDoorway) {
  const BitmapDataPtr bunker = drawn("monsters/bunker-medium.jpg");
  ASSERT_TRUE(bunker);
  ASSERT_EQ(bunker->width(), 100);
  EXPECT_EQ(alphaAt(*bunker, 50, 4), 255) << "a solid card";
  const std::uint32_t door = bunker->getPixel32(50, 74);
  // All three channels have to be low, so a strongly coloured doorway fails as well as a bright
  // one.
  for (int shift : {16, 8, 0}) EXPECT_LT((door >> shift) & 0xFF, 60u) << "the doorway is dark";
  const std::uint32_t stone = bunker->getPixel32(50, 50);
  EXPECT_GT((stone >> 16) & 0xFF, 100u) << "above it the stone mound";
}

}  // namespace
}  // namespace qf

namespace qf {
namespace {

// The monster popups' picture of every kind, and the lab's three sizes of the kinds it powers
// up: the same card, the lab's in a violet rim with a violet flask in the lower right corner.
TEST(CreatureArt, ThePopupAndLabPicturesAreTheKindsCardAtTheirSizes) {
  for (const char* id : {"C1", "C15", "IC8"}) {
    const BitmapDataPtr popup = drawn(std::string("popups/") + id + "-150.png");
    ASSERT_TRUE(popup) << id;
    EXPECT_EQ(popup->width(), 150);
    EXPECT_EQ(popup->height(), 150);
  }
  // Violet means strong blue, well above green, with red above green too: (160, 90, 220) passes,
  // while the plain blue (90, 90, 220) fails on red.
  const auto violet = [](std::uint32_t px) {
    const int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
    return b > 150 && b > g + 50 && r > g;
  };
  for (const char* id : {"C3", "C4", "C5", "C7", "C8", "C9", "C11", "C12", "C13", "C14"})
    for (const auto& [suffix, size] : {std::pair{"-LAB-150.png", 150}, std::pair{"-LAB-75.jpg", 75}, std::pair{"-LAB-50.jpg", 50}}) {
      SCOPED_TRACE(std::string(id) + suffix);
      const BitmapDataPtr pic = drawn(std::string("popups/") + id + suffix);
      ASSERT_TRUE(pic);
      ASSERT_EQ(pic->width(), size);
      ASSERT_EQ(pic->height(), size);
      EXPECT_TRUE(violet(pic->getPixel32(size / 2, 3))) << "the rim";
      // The flask's box is a square 30% of the card's side, set in 5% from the right and bottom
      // edges. At size 150 it is 45 wide and starts at 97.5, so the sample falls on pixel (126,
      // 133); scaling by size lets one formula serve all three pictures.
      const double s = size * 0.3, x = size - s - size * 0.05, y = size - s - size * 0.05;
      EXPECT_TRUE(violet(pic->getPixel32(static_cast<int>(x + s * 0.65), static_cast<int>(y + s * 0.8)))) << "the flask";
    }
  // C1 is not among the ids above, so the null that a missing file gives is the expected result
  // here.
  EXPECT_FALSE(drawn("popups/C1-LAB-150.png")) << "only the lab's kinds";
}

}  // namespace
}  // namespace qf
