// The siege weapons' generated pictures: every one a weapon names is drawn at its size, the
// list icons carry the weapon's own colour.
#include <gtest/gtest.h>

#include "art/generated_picture.hpp"
#include "shell/GameContext.hpp"
#include "siege/SiegeWeapons.hpp"

namespace qf {
namespace {

// After shareOf, r, g and b are still plain sums over the counted pixels, while opaque has turned
// from a count into a fraction of the whole picture.
struct Share {
  double r = 0, g = 0, b = 0, opaque = 0;
};
Share shareOf(const BitmapData& pic) {
  Share s;
  for (int y = 0; y < pic.height(); ++y)
    for (int x = 0; x < pic.width(); ++x) {
      const std::uint32_t px = pic.getPixel32(x, y);
      // Pixels less than half opaque count for neither colour nor coverage, so a soft edge or a
      // clear corner can't tint the sums.
      if ((px >> 24) < 128) continue;
      s.r += (px >> 16) & 0xFF, s.g += (px >> 8) & 0xFF, s.b += px & 0xFF;
      ++s.opaque;
    }
  // The count is a double, so this isn't an integer division: 1000 counted pixels of a 50 by 50
  // icon give 0.4, which the test's bound, being strict, still refuses.
  s.opaque /= pic.width() * pic.height();
  return s;
}

TEST(SiegeArt, EveryPictureOfTheWeaponsIsDrawnAtItsSizeInTheWeaponsColour) {
  GameContext::reset();
  struct Case {
    const char* id;
    char dominant;
  };
  for (const Case& c : {Case{"decoy", 'r'}, Case{"jars", 'b'}, Case{"vacuum", 'g'}}) {
    SCOPED_TRACE(c.id);
    const SiegeWeapon& w = *SiegeWeapons::getWeapon(c.id);
    struct Sized {
      std::string key;
      int width, height;
    };
    for (const Sized& s : {Sized{w.icon, 50, 50}, Sized{w.videopreview, 400, 175}, Sized{w.image, 80, 80},
                           Sized{w.rewardImage, 30, 30}, Sized{"popups/" + w.warnPopupImage, 130, 130}}) {
      SCOPED_TRACE(s.key);
      const BitmapDataPtr pic = test::generatedPicture(s.key);
      ASSERT_TRUE(pic) << "not generated";
      EXPECT_EQ(pic->width(), s.width);
      EXPECT_EQ(pic->height(), s.height);
      const Share share = shareOf(*pic);
      EXPECT_GT(share.opaque, 0.4);
    }
    const Share icon = shareOf(*test::generatedPicture(w.icon));
    // The raw sums can be compared without averaging, because all three channels were added up
    // over the same pixels.
    const double mine = c.dominant == 'r' ? icon.r : c.dominant == 'g' ? icon.g : icon.b;
    for (double other : {icon.r, icon.g, icon.b})
      if (other != mine) EXPECT_GT(mine, other);
  }
  GameContext::reset();
}

}  // namespace
}  // namespace qf
