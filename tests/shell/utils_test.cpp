#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "shell/GameContext.hpp"
#include "shell/utils/ClipUtils.hpp"
#include "shell/utils/ImageCallbackHelper.hpp"
#include "shell/utils/MathUtils.hpp"

namespace qf {
namespace {

class UtilsTest : public ::testing::Test {
 protected:
  void SetUp() override { GameContext::reset(); }
  void TearDown() override { GameContext::reset(); }
};

TEST_F(UtilsTest, AnglesAndDistance) {
  struct P {
    double x, y;
  };
  EXPECT_DOUBLE_EQ(MathUtils::getAngleBetweenTwoPointsInDegrees(P{0, 0}, P{0, 1}), 90);
  EXPECT_DOUBLE_EQ(MathUtils::getAngleBetweenTwoPointsInDegrees(P{0, 0}, P{-1, 0}), 180);
  EXPECT_DOUBLE_EQ(MathUtils::getAngleBetweenTwoPointsInDegrees(P{1, 1}, P{1, 0}), -90);
  EXPECT_DOUBLE_EQ(MathUtils::getAngleBetweenTwoPointsInRadians(P{2, 2}, P{3, 3}), M_PI / 4);
  EXPECT_DOUBLE_EQ(MathUtils::getDistanceBetweenTwoPoints(P{1, 2}, P{4, 6}), 5);
  EXPECT_DOUBLE_EQ(MathUtils::DEGREES_TO_RADIANS * MathUtils::RADIANS_TO_DEGREES, 1);

  struct Q {  // points read through accessors
    double x() const { return px; }
    double y() const { return py; }
    double px, py;
  };
  EXPECT_DOUBLE_EQ(MathUtils::getDistanceBetweenTwoPoints(Q{0, 0}, Q{3, 4}), 5);
}

TEST_F(UtilsTest, ValidateFrameLabelNeedsTheWholeLabelInItsCase) {
  struct FakeClip {
    std::map<int, std::string> labels_{{1, "idle"}, {5, "Attack_1"}};
    const std::map<int, std::string>& labels() const { return labels_; }
  } clip;
  EXPECT_TRUE(ClipUtils::validateFrameLabel(clip, "idle"));
  EXPECT_TRUE(ClipUtils::validateFrameLabel(clip, "Attack_1"));
  EXPECT_FALSE(ClipUtils::validateFrameLabel(clip, "attack_1"));
  EXPECT_FALSE(ClipUtils::validateFrameLabel(clip, "Attack"));
  EXPECT_FALSE(ClipUtils::validateFrameLabel(clip, "idle "));
  EXPECT_FALSE(ClipUtils::validateFrameLabel(clip, ""));
}

TEST_F(UtilsTest, ImageCallbackHelperKeepsItsFieldsAndClearKeepsOnlyTheLevel) {
  int called = 0;
  ImageCallbackHelper h([&](const ImageCallbackHelper::Pictures&, const std::string&) { ++called; },
                        "damaged", 3, value::Json::parse(R"({"baseurl":"buildings/hall/"})"),
                        value::Json::parse(R"({"top":"top.3.png"})"));
  EXPECT_EQ(h.state(), "damaged");
  EXPECT_EQ(h.level(), 3);
  EXPECT_EQ(h.imageDataA()["baseurl"], "buildings/hall/");
  EXPECT_EQ(h.imageDataB()["top"], "top.3.png");
  ASSERT_TRUE(h.ref());
  h.ref()({}, h.state());
  EXPECT_EQ(called, 1);

  h.clear();
  EXPECT_FALSE(h.ref());
  EXPECT_EQ(h.state(), "");
  EXPECT_TRUE(h.imageDataA().is_null());
  EXPECT_TRUE(h.imageDataB().is_null());
  EXPECT_EQ(h.level(), 3);
}

}  // namespace
}  // namespace qf
