// The replayable events' pictures: every picture an event, its bar or its messages ask for is
// drawn, the bar art at the size its holder gives it, each its own picture.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "art/generated_picture.hpp"
#include "replayableEvents/ReplayableEventLibrary.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"

namespace qf {
namespace {

// The pictures the four events name before and after the war's fixed start.
std::set<std::string> picturesTheEventsAskFor() {
  std::set<std::string> keys;
  for (const std::int64_t clock : {std::int64_t{1342724400 - 1}, std::int64_t{1342724400}}) {
    GLOBAL::t() = clock;
    for (const ReplayableEventPtr& e : ReplayableEventLibrary::EVENTS()) {
      for (const std::string& k : {e->imageURL(), e->titleImage(), e->preEventHUDImageURL(), e->eventHUDImageURL(),
                                   e->eventStoreTitleImage()})
        keys.insert(k);
      for (const auto& m : e->messages()) keys.insert(m->imageURL);
      if (e->rewardMessage()) keys.insert(e->rewardMessage()->imageURL);
    }
  }
  keys.erase("");
  return keys;
}

TEST(EventArt, EveryPictureTheEventsAskForIsDrawn) {
  GameContext::reset();
  ReplayableEventLibrary::ZEVIDURU_EVENT()->setStartDate(1342724400);
  const std::set<std::string> keys = picturesTheEventsAskFor();
  EXPECT_GE(keys.size(), 20u);
  std::set<std::vector<std::uint32_t>> looks;
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    const BitmapDataPtr pic = test::generatedPicture(key);
    ASSERT_TRUE(pic) << "not generated";
    looks.insert(test::pixelsOf(*pic));
  }
  EXPECT_EQ(looks.size(), keys.size()) << "each its own picture";
  GameContext::reset();
}

TEST(EventArt, TheBarArtFitsItsHolders) {
  struct Case {
    const char* key;
    int width, height;
  };
  for (const Case& c : {Case{"events/monblitz/monblitz_logo.v3.png", 200, 24}, Case{"events/monblitz/monblitz_event.png", 52, 52},
                        Case{"events/rarazadodoz/eventHud.png", 56, 48}, Case{"events/zeviduruWar/zeviduru_reward_2.png", 40, 40}}) {
    SCOPED_TRACE(c.key);
    const BitmapDataPtr pic = test::generatedPicture(c.key);
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->width(), c.width);
    EXPECT_EQ(pic->height(), c.height);
  }
}

}  // namespace
}  // namespace qf
