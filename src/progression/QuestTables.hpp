#pragma once
// The quest tables' data as compiled into the binary, and the main yard's table built from it.
#include <span>

#include "platform/core/embedded_text.hpp"
#include "progression/QuestRecord.hpp"

namespace qf {

std::span<const EmbeddedText> embeddedQuestFiles();

namespace quests {

// A data file of assets/quests/ by name; throws when it is not compiled in.
const value::Json& questData(std::string_view file);
// The main yard's table: the fixed quests, the page-only ones unless `onPortal`, the
// monster-unlock and the siege-weapon quests. Names come from the creature table and the
// siege weapons as they stand now.
QuestTable buildMainQuests(bool onPortal);
// The realm yard's table, its names resolved through the language file.
QuestTable buildAshdeepQuests();

}  // namespace quests
}  // namespace qf
