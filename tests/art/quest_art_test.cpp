// The quests' pictures in the collected window: one for every quest of both tables, at the
// window's size, a medallion in the colour of the quest's group.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <set>
#include <string>

#include "art/generated_picture.hpp"
#include "progression/ASHDEEP_QUESTS.hpp"
#include "progression/QuestTables.hpp"
#include "shell/GameContext.hpp"

namespace qf {
namespace {

int opaqueCount(const BitmapData& pic) {
  int n = 0;
  for (int y = 0; y < pic.height(); ++y)
    for (int x = 0; x < pic.width(); ++x) n += (pic.getPixel32(x, y) >> 24) > 200;
  return n;
}

TEST(QuestArt, EveryQuestOfBothTablesHasItsPictureAtTheWindowsSize) {
  GameContext::reset();
  std::set<std::string> keys;
  for (const QuestRecord& q : quests::buildMainQuests(false)) keys.insert("popups/" + q.questimage);
  for (const QuestRecord& q : ASHDEEP_QUESTS::_ashdeepQuests()) keys.insert("popups/" + q.questimage);
  EXPECT_GT(keys.size(), 80u);
  int own = 0;
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    const BitmapDataPtr pic = test::generatedPicture(key);
    ASSERT_TRUE(pic) << "not generated";
    // Within the window's room for it; the champions' and tribes' own pictures keep their size.
    EXPECT_LE(pic->height(), 190);
    EXPECT_GT(opaqueCount(*pic), pic->width() * pic->height() / 4);
    own += pic->width() == 170 && pic->height() == 170;
  }
  EXPECT_GT(own, 60) << "most are the quests' own medallions";
  GameContext::reset();
}

TEST(QuestArt, EveryListedQuestHasItsMissionIconAtTheRowsSize) {
  GameContext::reset();
  std::set<std::string> keys;
  for (const QuestRecord& q : quests::buildMainQuests(false))
    if (!q.questicon.empty()) keys.insert("missionicon/" + q.questicon);
  for (const QuestRecord& q : ASHDEEP_QUESTS::_ashdeepQuests())
    if (!q.questicon.empty()) keys.insert("missionicon/" + q.questicon);
  EXPECT_GT(keys.size(), 60u);
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    const BitmapDataPtr pic = test::generatedPicture(key);
    ASSERT_TRUE(pic) << "not generated";
    EXPECT_EQ(pic->width(), 28);
    EXPECT_EQ(pic->height(), 28);
    EXPECT_GT(opaqueCount(*pic), 28 * 28 / 4);
  }
  GameContext::reset();
}

TEST(QuestArt, GroupsAndMarksLookApart) {
  // A construction quest, a good one and an evil one; a harvester's and a silo's.
  const char* keys[] = {"popups/nextlevel.v2.png", "popups/mushroomsoup.png", "popups/monsterjuice.v2.png",
                        "popups/building-twig-L3.png", "popups/building-storage.v2.png"};
  for (std::size_t a = 0; a < std::size(keys); ++a)
    for (std::size_t b = a + 1; b < std::size(keys); ++b) {
      const BitmapDataPtr pa = test::generatedPicture(keys[a]), pb = test::generatedPicture(keys[b]);
      ASSERT_TRUE(pa && pb) << keys[a] << " " << keys[b];
      int differing = 0;
      for (int y = 0; y < pa->height(); ++y)
        for (int x = 0; x < pa->width(); ++x) differing += pa->getPixel32(x, y) != pb->getPixel32(x, y);
      EXPECT_GT(differing, 170 * 170 / 20) << keys[a] << " and " << keys[b];
    }
}

}  // namespace
}  // namespace qf
