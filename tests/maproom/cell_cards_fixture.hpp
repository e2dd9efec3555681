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
    Json texts = KEYS::languageFileJson();
    for (const char* key :
         {"popup_label_name", "popup_label_thisyardhas", "popup_label_locationheight", "popup_label_monstershoused",
          "popup_label_namelocheight", "newmap_attacked", "newmap_bm_done", "newmap_inf_open", "newmap_inf_tr",
          "newmap_bookmark", "newmap_relocate_exp", "newmap_invite_exp", "newmap_revokepending", "btn_invitetomove",
          "btn_revokeinvitation", "invite_subject", "invite_body", "invite_revoke", "msg_revoke_success",
          "mailbox_invitepending", "newmap_inf_destroyed", "map_relocate_notenoughresources", "map_relocate",
          "msg_movetooutpost_warn", "wait_relocating", "wait_packingyard", "btn_useresources"})
      texts[key] = std::string("[") + key + "]";
    for (const char* key : {"map_outpostowner", "map_yardowner", "ai_tribe", "newmap_h1", "newmap_h2", "newmap_view",
                            "btn_useradud"})
      texts[key] = std::string("[") + key + " #v1#]";
    texts["msg_err_revoke"] = "[msg_err_revoke] ";
    texts["msg_err_relocate"] = "[msg_err_relocate] ";
    KEYS::languageFileJson() = texts;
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
