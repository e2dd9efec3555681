#pragma once
// A stage with the root and the five screen layers for the error, message and wait boxes,
// the hub's animations on a fake clock, and pixel helpers for their pictures.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "hub_fixture.hpp"
#include "platform/core/clock.hpp"
#include "platform/display/presenters.hpp"
#include "platform/display/sprite.hpp"
#include "platform/display/stage.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "support/english.hpp"

namespace qf::test {

class BoxesTest : public HubTest {
 protected:
  void SetUp() override {
    HubTest::SetUp();
    clock = std::make_shared<FakeClock>(1000);
    GLOBAL::setClock(clock);
    stage = std::make_shared<Stage>();
    stage->setColor(kBackground);
    GLOBAL::stage() = stage;
    auto root = std::make_shared<Sprite>();
    stage->addChild(root);
    GLOBAL::_ROOT() = root;
    for (auto* layer : {&GLOBAL::_layerMap(), &GLOBAL::_layerUI(), &GLOBAL::_layerWindows(),
                        &GLOBAL::_layerMessages(), &GLOBAL::_layerTop()}) {
      *layer = std::make_shared<Sprite>();
      root->addChild(*layer);
    }
    GLOBAL::RefreshScreen();
    presenter = std::make_unique<HeadlessPresenter>(*stage, *clock);
  }

  // Runs the hub's animations (slides, opening scales) to their end.
  void finishAnimations() {
    clock->advance(1000);
    GLOBAL::tweener().update();
  }

  // The real English file, as if it had arrived: the boxes read the language only then.
  static void useEnglish() {
    test::useEnglish();
    KEYS::_setup() = true;
  }

  // Draws the stage through the headless presenter; QF_BOXES_PNG_DIR keeps the picture.
  const BitmapData& shoot(const std::string& name) {
    presenter->present(stage->render());
    if (const char* dir = std::getenv("QF_BOXES_PNG_DIR"))
      presenter->writeLastFramePng((std::filesystem::path(dir) / (name + ".png")).string());
    return presenter->lastFrame();
  }

  static int luminance(std::uint32_t argb) {
    return (((argb >> 16) & 0xFF) * 3 + ((argb >> 8) & 0xFF) * 6 + (argb & 0xFF)) / 10;
  }
  // Pixels darker than `below` inside a stage rectangle.
  static int ink(const BitmapData& frame, const Rect& r, int below = 110) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
        if (x >= 0 && y >= 0 && x < frame.width() && y < frame.height())
          n += luminance(frame.getPixel32(x, y)) < below;
    return n;
  }
  Rect onStage(const DisplayObject& obj) const { return obj.getBounds(stage.get()); }
  void click(const DisplayObject& obj) {
    Rect b = onStage(obj);
    stage->injectClick(b.x + b.width / 2, b.y + b.height / 2);
  }

  static constexpr std::uint32_t kBackground = 0x2B3A4A;
  std::shared_ptr<FakeClock> clock;
  StagePtr stage;
  std::unique_ptr<HeadlessPresenter> presenter;
};

}  // namespace qf::test
