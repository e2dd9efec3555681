// What the HUD of an opened yard draws, its bubbles and hints included, is text, never a
// language key.
#include <gtest/gtest.h>

#include "hud_fixture.hpp"
#include "platform/display/event.hpp"
#include "support/drawn_keys.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_TOP.hpp"
#include "ui/UI_WORKERS.hpp"
#include "ui/topbarButtons.hpp"

namespace qf {
namespace {

class HudDrawnTextsTest : public test::HudTest {
 protected:
  static void send(const DisplayObjectPtr& d, const char* type) {
    MouseEvent e(type);
    d->dispatchEvent(e);
  }
  void expectNoKeysDrawn() {
    for (const test::DrawnKey& k : test::drawnKeys(*stage))
      ADD_FAILURE() << k.path << " draws the key \"" << k.key << "\" (" << k.text << ")";
  }
};

TEST_F(HudDrawnTextsTest, TheOwnYardsBarsColumnAndHintsDrawNoKey) {
  server.seedYard(owner.id, 0,
                  R"({"tutorialstage":205,"buildingdata":{"0":{"id":0,"t":14,"X":-70,"Y":0},)"
                  R"("1":{"id":1,"t":12,"X":60,"Y":0,"l":1}}})");
  openOwnYard();
  ASSERT_TRUE(UI2::_top());
  ASSERT_TRUE(UI_WORKERS::_mc());
  expectNoKeysDrawn();
  // The bubbles of the worker column and the hints of the bar's toggles.
  for (std::size_t i : {std::size_t{0}, std::size_t{4}}) {
    SCOPED_TRACE(i);
    send(UI_WORKERS::_workers().at(i).mc, events::kMouseOver);
    expectNoKeysDrawn();
    send(UI_WORKERS::_workers().at(i).mc, events::kMouseOut);
  }
  for (const char* name : {"mcSound", "mcMusic", "mcSave", "mcZoom", "mcFullscreen"}) {
    SCOPED_TRACE(name);
    const auto toggle = UI2::_top()->child<TopBarToggle>(name);
    send(toggle, events::kMouseOver);
    expectNoKeysDrawn();
    send(toggle, events::kMouseOut);
  }
}

}  // namespace
}  // namespace qf
