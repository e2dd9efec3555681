#include "windows/MONSTERBUNKERPOPUP.hpp"

#include "buildings/BUILDING22.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "buildings/MONSTERBUNKER.hpp"
#include "platform/clips/button_clip.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {

void MONSTERBUNKERPOPUP::Open() {
  bunker_ = GLOBAL::_selectedBuilding();
  art_ = uiLibrary().build("MONSTERBUNKERPOPUP_CLIP");
  addChild(art_);
  art_->child<TextField>("title_txt")->setHtmlText("<b>" + KEYS::Get("bunker_title") + "</b>");
  art_->child<clips::ButtonClip>("bClose")->addEventListener(events::kClick, [](Event&) { MONSTERBUNKER::Hide(); });
  Update();
}

void MONSTERBUNKERPOPUP::Update() {
  std::string lines;
  if (const auto* bunker = dynamic_cast<const BUILDING22*>(bunker_.get()))
    for (const auto& [id, held] : bunker->_monsters) {
      (void)held;
      const std::int64_t n = bunker->numMonsters(id);
      if (n <= 0) continue;
      const CreatureRow* row = CREATURELOCKER::_creatures().find(id);
      lines += GLOBAL::FormatNumber(static_cast<double>(n)) + " " + KEYS::Get(row ? row->name : id) + "<br>";
    }
  art_->child<TextField>("tCounts")->setHtmlText(lines);
}

void MONSTERBUNKERPOPUP::Center() { POPUPSETTINGS::AlignToCenter(*this); }

void MONSTERBUNKERPOPUP::ScaleUp() { POPUPSETTINGS::ScaleUp(shared_from_this()); }

}  // namespace qf
