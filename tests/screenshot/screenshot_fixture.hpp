#pragma once
// The client on a devserver yard with its art arrived, the screenshot tool opened over it the
// way a player opens it, and the pixel helpers its tests read pictures with.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <memory>
#include <vector>

#include "app/game_fixture.hpp"
#include "platform/display/bitmap_data.hpp"
#include "platform/display/image_codec.hpp"
#include "platform/display/keycodes.hpp"
#include "progression/TUTORIAL.hpp"
#include "rendering/ImageCache.hpp"
#include "screenshot/screenshot.hpp"
#include "screenshot/screenshot_save.hpp"
#include "screenshot/screenshot_ui.hpp"
#include "shell/MESSAGE.hpp"
#include "ui/POPUPS.hpp"

namespace qf::test {

struct ScreenshotTest : GameFixture {
  // A frame the way the executable draws it: the frame event, then the stage with the yard.
  void drawnFrame() {
    frame();
    GLOBAL::tweener().update();
    stage->render();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) drawnFrame();
  }

  // A player past the tutorial, the yard open and its pictures in.
  void openYard() {
    DevServer& server = serve();
    const DevServer::Player player = server.addPlayer("shot");
    server.seedPlayer(player.id, std::nullopt, TUTORIAL::_endstage);
    runTimers();
    start(settingsFor(server, player.token));
    ASSERT_TRUE(runUntil(yardOpen, 20000));
    frames(80);
    ASSERT_TRUE(settle());
    frames(4);
    while (POPUPS::currentWindow()) POPUPS::Next();  // whatever the yard's opening queued
  }

  // The hidden sequence, shift held: the tool's window comes up through the queue.
  std::shared_ptr<screenshot_ui> pressSequence() {
    KeyMods shift;
    shift.shift = true;
    for (int key : {keys::kUp, keys::kDown, keys::kLeft, keys::kRight}) {
      stage->injectKey(events::kKeyDown, key, 0, shift);
      stage->injectKey(events::kKeyUp, key, 0, shift);
    }
    // The queue may be between two windows: the tool shows once it moves on.
    runUntil([] { return std::dynamic_pointer_cast<screenshot_ui>(POPUPS::currentWindow()) != nullptr; }, 3000);
    return std::dynamic_pointer_cast<screenshot_ui>(POPUPS::currentWindow());
  }

  // The tool open, its opening scale over and the borders arrived.
  std::shared_ptr<screenshot_ui> openTool() {
    auto tool = pressSequence();
    if (!tool) return nullptr;
    runUntil([] {
      for (const std::string& key : screenshot::borderKeys())
        if (!ImageCache::cached(key)) return false;
      return true;
    });
    clock->advance(1000);
    frames(2);
    return tool;
  }

  void clickButton(const std::shared_ptr<screenshot_ui>& tool, const std::string& name, int times = 1) {
    for (int i = 0; i < times; ++i) click(tool->button(name));
  }

  static std::vector<std::uint32_t> pixels(const BitmapData& b) { return {b.data(), b.data() + b.width() * b.height()}; }
  static std::vector<std::uint32_t> row(const BitmapData& b, int y) { return {b.row(y), b.row(y) + b.width()}; }
  // Pixels far from black: the yard shows, not an empty capture.
  static double shownShare(const BitmapData& b) {
    int n = 0;
    for (std::uint32_t p : pixels(b)) n += ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) > 60;
    return double(n) / (b.width() * b.height());
  }
  // The stage as drawn now, kept in the build tree for people to look at.
  void keepShot(const std::string& name) { writeShot(name); }
  // The message boxes on the top layer, newest last.
  static std::vector<std::shared_ptr<MESSAGE>> boxes() {
    std::vector<std::shared_ptr<MESSAGE>> out;
    const auto& top = GLOBAL::_layerTop();
    for (int i = 0; top && i < top->numChildren(); ++i)
      if (auto box = std::dynamic_pointer_cast<MESSAGE>(top->getChildAt(i)); box && box->shown()) out.push_back(box);
    return out;
  }
};

}  // namespace qf::test
