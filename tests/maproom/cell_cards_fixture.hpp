#pragma once
// The map window open on the devserver's world for the cell cards' tests: every text the
// cards show names its key, so a test reads which one was shown and with what.
#include <memory>
#include <string>

#include "maproom_advanced/HousingRecord.hpp"
#include "maproom_advanced/MapRoomCell.hpp"
#include "world_moves_fixture.hpp"

namespace qf::test {

class CellCardsTest : public WorldMovesTest {
 protected:
  void SetUp() override {
    WorldMovesTest::SetUp();
    openMap();
    ASSERT_TRUE(qf::MapRoom::_mc());
  }
  // A cell off the field with the record at (x, y), as the window's cells take theirs.
  static std::shared_ptr<MapRoomCell> cellAt(int x, int y, Json record) {
    auto c = std::make_shared<MapRoomCell>();
    c->setCellXY(x, y);
    if (record.contains("housed")) {
      Json m = HousingRecord::empty(GLOBAL::Timestamp());
      m["housed"] = record["housed"];
      record.erase("housed");
      record["m"] = m;
    }
    c->Setup(record);
    return c;
  }
  // The field's own cell at (x, y) once its record has come (the map opened around home).
  static std::shared_ptr<MapRoomCell> fieldCell(int x, int y) {
    for (const auto& c : qf::MapRoom::_mc()->_cells)
      if (c->X == x && c->Y == y) return c;
    return nullptr;
  }
  static std::string text(const clips::LibraryClip& clip, const char* name) {
    return clip.path<TextField>(name)->text();
  }
  static std::string html(const clips::LibraryClip& clip, const char* name) {
    return clip.path<TextField>(name)->htmlText();
  }
};

}  // namespace qf::test
