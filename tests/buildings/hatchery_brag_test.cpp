// The built and upgraded windows of the hatchery, the control centre and the juicer: which
// events show one, and the feed story each brag button posts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "brag_fixture.hpp"
#include "buildings/BUILDING9.hpp"
#include "hatchery_fixture.hpp"
#include "platform/core/page_bridge.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/KEYS.hpp"
#include "support/english.hpp"
#include "support/popups.hpp"

namespace qf::test {
namespace {

using Json = value::Json;

// A hatchery yard set up so that brag windows can appear and be read: the page bridge is one that
// records its calls, the texts are English, and the tutorial stands at stage 205, where a built
// window shows; at 200 the same hatchery shows none.
class ProductionBragTest : public HatcheryTest {
 protected:
  void SetUp() override {
    HatcheryTest::SetUp();
    page = std::make_shared<RecordingPageBridge>();
    GLOBAL::setPageBridge(page);
    useEnglish();
    KEYS::_setup() = true;
    TUTORIAL::_stage() = 205;
  }
  // Keeps only the popups that are yard windows, in popup order, so that a popup of another kind
  // does not upset the counts below.
  static std::vector<std::shared_ptr<YardWindow>> windows() {
    std::vector<std::shared_ptr<YardWindow>> out;
    for (const auto& d : popupWindows())
      if (auto w = std::dynamic_pointer_cast<YardWindow>(d)) out.push_back(w);
    return out;
  }
  std::shared_ptr<RecordingPageBridge> page;
};

TEST_F(ProductionBragTest, BuiltAndUpgradedWindowsPostTheirStories) {
  struct Case {
    int type;
    bool upgrade;
    Json story;
  };
  const std::vector<Case> cases = {
      {13, false, Json::array({"build-ha", "I built a Hatchery!",
                              "Your hatchery is ready. Fill it with putty and hatch monsters for your army.", "build-hatchery.png"})},
      {13, true, Json::array({"upgrade-ha-2", "My Hatchery reached level 2!", "Your hatchery is now level 2 and hatches monsters faster.",
                              "upgrade-hatchery.png"})},
      {16, false, Json::array({"build-hcc", "I built a Hatchery Control Centre!", "My hatcheries now work as one.",
                               "build-hatcherycontrolcenter.png"})},
      {9, false, Json::array({"build-mjl", "I built a Monster Juicer!", "Nothing goes to waste in my yard.",
                              "build-monsterjuiceloosener.png"})},
      {9, true, Json::array({"upgrade-fl-2", "My Monster Juicer reached level 2!",
                             "More goo from every monster I juice.",
                             "upgrade-monsterjuiceloosener.png"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + (c.upgrade ? " upgraded" : " built"));
    // Each case sets the popups up anew, since the check below expects exactly one yard window,
    // the one this building raised.
    POPUPS::Setup();
    BFOUNDATION& b = restore({{"t", c.type}, {"id", ++nextId}, {"X", 0}, {"Y", 0}});
    if (c.upgrade) {
      b.Upgraded();  // from level 1 to 2
    } else {
      b.Constructed();
    }
    const auto shown = windows();
    // An ASSERT, since the next line reads shown[0], which an empty list does not have.
    ASSERT_EQ(shown.size(), 1u);
    pressBrag(*shown[0], *page, KEYS::Get("btn_brag"), Json::array({"sendFeed", c.story}));
  }
}

TEST_F(ProductionBragTest, NoBuiltWindowDuringTheTutorialOrOffTheBuildMode) {
  struct Case {
    int type;
    int tutorialStage;
    const char* mode;
  };
  // Each row breaks one condition only: the first has the build mode but tutorial stage 200, the
  // other three have stage 205 but the view mode.
  for (const Case& c : {Case{13, 200, "build"}, Case{13, 205, "view"}, Case{16, 205, "view"}, Case{9, 205, "view"}}) {
    SCOPED_TRACE(std::to_string(c.type) + " " + c.mode);
    POPUPS::Setup();
    // Replaces the 205 from SetUp, and like the mode it must be in place before Constructed(), the
    // call that would raise the window.
    TUTORIAL::_stage() = c.tutorialStage;
    GLOBAL::setMode(c.mode);
    restore({{"t", c.type}, {"id", ++nextId}, {"X", 0}, {"Y", 0}}).Constructed();
    EXPECT_TRUE(windows().empty());
  }
}

}  // namespace
}  // namespace qf::test
