// The looting contest's and Duvadod Edovavu's pictures: every picture their windows, promotions,
// bar and pages ask for is drawn, each its own picture.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "art/generated_picture.hpp"
#include "kingOfTheHill/KOTHMessages.hpp"
#include "kingOfTheHill/KingOfTheHill.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "replayableEvents/duvadodEdovavu/DuvadodEdovavuPopup.hpp"
#include "shell/GameContext.hpp"

namespace qf {
namespace {

// Gathers the picture keys of the contest and its messages into one set, so a key named under both
// generations is checked once. The map room version belongs to a shared instance and was last set
// to 2 when this returns.
std::set<std::string> contestPictures() {
  std::set<std::string> keys;
  // The promotions change their form with the map's generation, not their pictures; both asked.
  for (int generation : {1, 2}) {
    MapRoomManager::instance().setMapRoomVersion(generation);
    KingOfTheHill contest;
    keys.insert(contest.titleImage());
    keys.insert(contest.imageURL());
    for (const auto& m : contest.messages()) keys.insert(m->imageURL);
  }
  // These messages are built directly, so their pictures are covered whether or not the contest
  // lists them; the set drops repeats.
  for (const frontPage::MessagePtr& m :
       std::vector<frontPage::MessagePtr>{std::make_shared<KOTHQuota1MetMessage>(), std::make_shared<KOTHQuota2MetMessage>(),
                                          std::make_shared<KOTHRewardMessage>(true), std::make_shared<VodudazWinSoonMessage>(),
                                          std::make_shared<KOTHEndMessage>(true), std::make_shared<VodudazAtRiskMessage>()})
    keys.insert(m->imageURL);
  // A message with no picture adds an empty key, which would otherwise be looked up and fail as
  // not drawn.
  keys.erase("");
  return keys;
}

TEST(ChampionEventArt, EveryPictureTheContestAndDuvadodAskForIsDrawn) {
  GameContext::reset();
  std::set<std::string> keys = contestPictures();
  EXPECT_GE(keys.size(), 8u);
  const std::string folder = "specialevent/duvadodedovavu/";
  for (const char* file : {"pop_three_puttyface.png", "pop_one_destroyedbases.png", "pop_four_epic.png",
                           "mm_infoicon_1.v3.png", "mm_infoicon_2.v4.png", "mm_infoicon_3.v3.png"})
    keys.insert(folder + file);
  keys.insert(DuvadodEdovavuPopupInfo::BANNER_IMAGE_LOCATION);
  // Keyed by whole pixel contents: if two of nine keys drew the same image, only eight looks would
  // remain and the size check below would fail.
  std::set<std::vector<std::uint32_t>> looks;
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    const BitmapDataPtr pic = test::generatedPicture(key);
    ASSERT_TRUE(pic) << "not generated";
    looks.insert(test::pixelsOf(*pic));
  }
  EXPECT_EQ(looks.size(), keys.size()) << "each its own picture";
  // The banner's key was in the loop above, whose ASSERT ends the test on a missing picture, so
  // this needs no null check.
  const BitmapDataPtr banner = test::generatedPicture(DuvadodEdovavuPopupInfo::BANNER_IMAGE_LOCATION);
  EXPECT_EQ(banner->width(), 600);
  EXPECT_EQ(banner->height(), 82);
  GameContext::reset();
}

}  // namespace
}  // namespace qf
