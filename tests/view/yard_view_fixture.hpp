#pragma once
// A fresh game context with a 760 by 670 stage and a fake clock for each yard view test.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/clock.hpp"
#include "platform/display/stage.hpp"
#include "rendering/MAP.hpp"
#include "rendering/RasterData.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "yard/BASE.hpp"

namespace qf::test {

class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameContext::reset();
    clock = std::make_shared<FakeClock>(1000);
    GLOBAL::setClock(clock);
    GLOBAL::stage() = std::make_shared<Stage>(760, 670);
    GLOBAL::_SCREEN() = Rect{0, 0, 760, 670};
    GLOBAL::_mapWidth() = 1000;
    GLOBAL::_mapHeight() = 800;
    GLOBAL::setMode("build");
  }
  void TearDown() override { GameContext::reset(); }

  // A solid bitmap picture (straight ARGB).
  static BitmapDataPtr solid(int w, int h, std::uint32_t argb) {
    return std::make_shared<BitmapData>(w, h, true, argb);
  }
  static PointPtr at(double x, double y) { return std::make_shared<Point>(Point{x, y}); }

  std::shared_ptr<FakeClock> clock;
};

// A main yard on screen: the building records, the map layer on the stage and a grass scene.
class YardSceneTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    BASE::yardType() = EnumYardType::MAIN_YARD;
    GLOBAL::SetBuildingProps();
    GLOBAL::_layerMap() = std::make_shared<Sprite>();
    GLOBAL::stage()->addChild(GLOBAL::_layerMap());
    MAP::Build("grass");
    GLOBAL::_render() = true;
  }
  void TearDown() override {
    MAP::Clear();
    ViewTest::TearDown();
  }
};

}  // namespace qf::test
