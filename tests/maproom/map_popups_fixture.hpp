#pragma once
// The map window open on the devserver's world at (50, 50), for the cell popups' tests: the
// English texts, no yard of the player's own on the field unless a test puts one there, the
// message boxes on the top layer read and closed.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "maproom/map_window_fixture.hpp"
#include "maproom_advanced/MapRoom.hpp"
#include "maproom_advanced/MapRoomCell.hpp"
#include "maproom_advanced/MapRoomPopup.hpp"
#include "shell/MESSAGE.hpp"
#include "support/english.hpp"
#include "support/message_boxes.hpp"
#include "yard/BASE.hpp"

namespace qf::test {

class MapPopupsTest : public OpenMapTest {
 protected:
  using Json = value::Json;
  void SetUp() override {
    OpenMapTest::SetUp();
    useEnglish();
    BASE::Cleanup();
    layer = std::make_shared<Sprite>();
    GLOBAL::_ROOT()->addChild(layer);
    window = std::make_shared<MapRoomPopup>();
    MapRoom::_mc() = window;
    window->Setup(Point{50, 50});
    layer->addChild(window->mc);
    window->Update(true);
    ASSERT_TRUE(settle());
    for (const auto& c : window->_cells)
      if (c->mine() != 0) c->Setup(Json{{"i", 120}});
  }
  // A cell's housing record holding the monsters given.
  static Json housing(const Json& housed) {
    return Json{{"saved", 1000}, {"housed", housed}, {"space", 100}, {"hcount", 0}, {"h", Json::array()},
                {"hstage", Json::array()}, {"hid", Json::array()}, {"hcc", Json::array()}, {"overdrivepower", 1},
                {"overdrivetime", 0}};
  }
  MapRoomCell& at(int x, int y) {
    for (const auto& c : window->_cells)
      if (c->X == x && c->Y == y) return *c;
    throw std::runtime_error("no such cell on the field");
  }
  static std::string lastMessage() {
    const auto texts = messageBoxTexts();
    return texts.empty() ? "" : texts.back();
  }
  static std::shared_ptr<MESSAGE> lastBox() {
    for (int i = GLOBAL::_layerTop()->numChildren() - 1; i >= 0; --i)
      if (auto box = std::dynamic_pointer_cast<MESSAGE>(GLOBAL::_layerTop()->getChildAt(i))) return box;
    return nullptr;
  }
  static void closeMessages() {
    std::vector<std::shared_ptr<MESSAGE>> boxes;
    for (int i = 0; i < GLOBAL::_layerTop()->numChildren(); ++i)
      if (auto box = std::dynamic_pointer_cast<MESSAGE>(GLOBAL::_layerTop()->getChildAt(i))) boxes.push_back(box);
    for (const auto& box : boxes) box->Hide();
  }

  std::shared_ptr<Sprite> layer;
  std::shared_ptr<MapRoomPopup> window;
};

}  // namespace qf::test
