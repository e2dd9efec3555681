// The pictures of the event store, the front page's content and Rara Zadodoz's summary: every
// picture they ask for is drawn, the prizes at their holder's size and each locked look apart
// from its prize.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "art/generated_picture.hpp"
#include "frontPage/FrontPageLibrary.hpp"
#include "frontPage/messages/FrontPageContent.hpp"
#include "replayableEvents/RaraZadodozBattleSummary.hpp"
#include "shell/GameContext.hpp"
#include "store/event_store/EventStorePrizeData.hpp"

namespace qf {
namespace {

TEST(EventStoreArt, EveryPrizeAndItsLockedLookAreDrawnApart) {
  std::set<std::vector<std::uint32_t>> looks;
  for (const EventStorePrizeRecord& r : EventStorePrizeData::AVAILABLE_ITEMS()) {
    SCOPED_TRACE(r.id);
    const BitmapDataPtr prize = test::generatedPicture(r.image), locked = test::generatedPicture(r.locked_image);
    ASSERT_TRUE(prize && locked);
    EXPECT_EQ(prize->width(), 80);
    EXPECT_EQ(prize->height(), 80);
    EXPECT_EQ(locked->width(), 80);
    looks.insert(test::pixelsOf(*prize));
    looks.insert(test::pixelsOf(*locked));
  }
  EXPECT_EQ(looks.size(), 2 * EventStorePrizeData::AVAILABLE_ITEMS().size()) << "each its own picture";
  GameContext::reset();
}

TEST(EventStoreArt, TheFrontPageContentAndTheSummaryFindTheirPictures) {
  std::set<std::string> keys{RaraZadodozBattleSummary::k_winImageURL, RaraZadodozBattleSummary::k_loseImageURL};
  FrontPageLibrary::initialize();
  for (const auto& category : FrontPageLibrary::CATEGORIES())
    for (const auto& m : category->messages()) keys.insert(m->imageURL);
  for (const std::string& file : frontPage::Maproom3OptInPopup::pictures()) keys.insert("popups/front_page/" + file);
  keys.erase("");
  for (const std::string& key : keys) EXPECT_TRUE(test::generatedPicture(key)) << key;
  GameContext::reset();
}

}  // namespace
}  // namespace qf
