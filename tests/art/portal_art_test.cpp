// The realm portal's pictures, one a stage of its rise: each stage stands taller than the one
// before, and the risen gate fills far more of its picture than the cracked pad it rose from.
#include <gtest/gtest.h>

#include <string>

#include "art/generated_picture.hpp"

namespace qf {
namespace {

struct Opaque {
  int top = -1;  // first row with a solid pixel
  int count = 0;
};

Opaque opaqueOf(const BitmapData& b) {
  Opaque o;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x)
      if ((b.getPixel32(x, y) >> 24) > 128) {
        if (o.top < 0) o.top = y;
        ++o.count;
      }
  return o;
}

TEST(PortalArt, EachStageOfTheRiseStandsTallerAndTheRisenGateIsWhole) {
  Opaque last;
  Opaque first;
  for (int stage = 1; stage <= 5; ++stage) {
    SCOPED_TRACE(stage);
    const BitmapDataPtr pic = test::generatedPicture("buildings/iportal/top." + std::to_string(stage) + ".v2.png");
    ASSERT_TRUE(pic) << "not drawn";
    const Opaque o = opaqueOf(*pic);
    ASSERT_GE(o.top, 0);
    if (stage == 1) first = o;
    if (stage > 1) EXPECT_LT(o.top, last.top) << "no taller than the stage before";
    last = o;
  }
  EXPECT_GT(last.count, first.count * 3 / 2) << "the risen gate covers little more than the pad";
}

}  // namespace
}  // namespace qf
