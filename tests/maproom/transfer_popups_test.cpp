// The monster transfer's popups on the map window: the choice's "+" and "-" (once, and held
// through the frames), the transfer of nothing, the resume with the pending counts, the
// confirmation's list, and the line items' texts.
#include <gtest/gtest.h>

#include "buildings/CREATURELOCKER.hpp"
#include "buildings/CreatureTable.hpp"
#include "maproom/map_popups_fixture.hpp"
#include "maproom_advanced/MapCellPopup.hpp"
#include "maproom_advanced/PopupInfoMine.hpp"
#include "maproom_advanced/PopupInfoMonster.hpp"
#include "maproom_advanced/PopupMonsters.hpp"
#include "platform/display/event.hpp"
#include "ui/Button.hpp"

namespace qf {
namespace {

using Json = value::Json;

class TransferPopupsTest : public test::MapPopupsTest {
 protected:
  void SetUp() override {
    MapPopupsTest::SetUp();
    CREATURELOCKER::_mainCreatures() = masterCreatureTable();
    source = &at(50, 50);
    source->Setup(Json{{"b", 3}, {"bid", 3001}, {"mine", 1}, {"i", 120},
                       {"m", Json{{"saved", 1000}, {"housed", Json{{"C1", 3}, {"C2", 1}}}, {"space", 100},
                                  {"hcount", 0}, {"h", Json::array()}, {"hstage", Json::array()},
                                  {"hid", Json::array()}, {"hcc", Json::array()}, {"overdrivepower", 1},
                                  {"overdrivetime", 0}}}});
  }
  PopupMonstersA& choice() { return *window->_popupMonsters; }
  std::pair<std::int64_t, std::int64_t> counts(const char* id) { return {choice().left(id), choice().chosen(id)}; }
  using Pair = std::pair<std::int64_t, std::int64_t>;
  MapRoomCell* source = nullptr;
};

TEST_F(TransferPopupsTest, PlusOnceAndHeldThroughTheFrames) {
  window->ShowMonstersA(source, false);
  ASSERT_EQ(choice().bars().size(), 2u);
  // A press through the row's own button, and the release over the popup.
  auto plus = choice().bars()[0]->child<Button>("bPlus");
  ASSERT_EQ(choice().bars()[0]->monsterID, "C1");
  plus->dispatchEvent(Event(events::kMouseDown));
  choice().dispatchEvent(Event(events::kMouseUp));
  EXPECT_EQ(counts("C1"), (Pair{2, 1}));
  EXPECT_FALSE(choice().repeating());

  window->ShowMonstersA(source, false);
  EXPECT_EQ(counts("C1"), (Pair{3, 0})) << "a fresh choice";
  choice().Press("C1", true);
  const Pair expected[] = {{2, 1}, {2, 1}, {2, 1}, {2, 1}, {2, 1}, {2, 1}, {2, 1}, {2, 1}, {2, 1}, {2, 1},
                           {2, 1}, {1, 2}, {0, 3}, {0, 3}, {0, 3}};
  for (std::size_t frame = 1; frame < std::size(expected); ++frame) {
    choice().dispatchEvent(Event(events::kEnterFrame));
    EXPECT_EQ(counts("C1"), expected[frame]) << "frame " << frame;
  }
  choice().Release();
  choice().dispatchEvent(Event(events::kEnterFrame));
  EXPECT_EQ(counts("C1"), (Pair{0, 3}));

  // "-" with nothing chosen does nothing.
  choice().Press("C2", false);
  EXPECT_FALSE(choice().repeating());
  EXPECT_EQ(counts("C2"), (Pair{1, 0}));
}

TEST_F(TransferPopupsTest, NothingChosenEndsTheTransferAndAResumeShowsThePendingCounts) {
  window->ShowMonstersA(source, false);
  window->_popupMonsters->Transfer();
  EXPECT_FALSE(MapRoom::_monsterTransferInProgress());
  EXPECT_EQ(window->_popupMonsters->parent(), nullptr);

  window->ShowMonstersA(source, false);
  choice().Press("C1", true);
  choice().Release();
  choice().Transfer();
  EXPECT_TRUE(MapRoom::_monsterTransferInProgress());
  EXPECT_EQ(MapRoom::_monsterTransfer().at("C1"), 1);
  // The source clicked again: the choice as it was.
  MapRoom::TransferMonstersB(source->shared_from_this());
  ASSERT_EQ(choice().parent(), window->mc.get());
  EXPECT_EQ(counts("C1"), (Pair{2, 1}));
  EXPECT_EQ(counts("C2"), (Pair{1, 0}));
  // Another own yard: the confirmation lists only what goes; its cancel keeps the transfer.
  MapRoomCell& target = at(51, 50);
  target.Setup(Json{{"b", 3}, {"bid", 3002}, {"mine", 1}, {"i", 120}});
  window->HideMonstersA();
  MapRoom::TransferMonstersB(target.shared_from_this());
  ASSERT_EQ(window->_popupMonstersB->parent(), window->mc.get());
  EXPECT_EQ(window->_popupMonstersB->listed(), (std::vector<std::pair<std::string, std::int64_t>>{{"C1", 1}}));
  window->_popupMonstersB->Hide();
  EXPECT_EQ(window->_popupMonstersB->parent(), nullptr);
  EXPECT_TRUE(MapRoom::_monsterTransferInProgress());
  // The choice's cancel reopens the source's own popup and ends the transfer.
  window->ShowMonstersA(source, true);
  choice().Hide();
  EXPECT_FALSE(MapRoom::_monsterTransferInProgress());
  EXPECT_EQ(window->_popupInfoMine->parent(), window->mc.get());
}

TEST_F(TransferPopupsTest, TheLineItemsTexts) {
  const CreatureRow* row = CREATURELOCKER::_creatures().find("C1");
  ASSERT_TRUE(row);
  const std::string name = KEYS::Get(row->name);
  EXPECT_EQ(PopupInfoMonster::text("G5_L2", 0), "<b>Vodudaz</b>");
  EXPECT_EQ(PopupInfoMonster::text("G5_L2", 4), "<b>Vodudaz</b>") << "a champion has no count";
  EXPECT_EQ(PopupInfoMonster::text("C1", 0), "<b>" + name + "</b>");
  EXPECT_EQ(PopupInfoMonster::text("C1", 1234), "<b>" + name + ": 1,234</b>");
  EXPECT_EQ(PopupInfoMonster::text("IC8", 2), "<b>" + KEYS::Get("#m_k_wormzer#") + ": 2</b>");
  // The icon is asked for once per item.
  auto item = PopupInfoMonster::create();
  item->Setup(0, 0, "C1", 1);
  EXPECT_TRUE(item->_imageRequested);
}

}  // namespace
}  // namespace qf
