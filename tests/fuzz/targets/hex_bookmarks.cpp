// The hex map's bookmarks as the login reply hands them over ("bookmarks"), read when the map
// opens over a 12 by 12 map whose cells hold the recorded records. Every bookmark is of a cell
// on the map and shows a name; what would be saved reads back to itself.
#include <cstdlib>

#include "fuzz_game.hpp"
#include "fuzz_target.hpp"
#include "maproom3/BookmarksManager.hpp"
#include "maproom3/data/MapRoom3Data.hpp"
#include "shell/LOGIN.hpp"

QF_FUZZ_TARGET(hex_bookmarks) {
  using namespace qf;
  const std::optional<value::Json> saved = fuzz::jsonOf(data, size);
  if (!saved) return 0;
  fuzz::Game game;
  LOGIN::_playerID() = 1;  // the recorded replies' player
  auto store = std::make_shared<MapRoom3Data>(value::Json{{"width", 12}, {"height", 12}, {"data", value::Json::array()}});
  while (!store->areAllCellsCreated()) store->UpdateCellCreation();
  static const value::Json cells =
      *fuzz::jsonOf(reinterpret_cast<const std::uint8_t*>(fuzz::sourceFile("tests/fuzz/corpus/hex_cells_reply/getcells_open").data()) + 1,
                    fuzz::sourceFile("tests/fuzz/corpus/hex_cells_reply/getcells_open").size() - 1);
  store->ParseCellData(cells);

  BookmarksManager& bookmarks = BookmarksManager::instance();
  bookmarks.Setup(*saved, store);
  for (int type = BookmarksManager::TYPE_CUSTOM; type <= BookmarksManager::TYPE_PLAYER_STRONGHOLDS; ++type)
    for (const auto& b : *bookmarks.GetBookmarksOfType(type)) {
      if (!b->mapCell() || b->cellX() < 0 || b->cellX() >= 12 || b->cellY() < 0 || b->cellY() >= 12) std::abort();
      (void)b->displayName();
    }
  const value::Json written = bookmarks.SaveData();
  bookmarks.Cleanup();
  bookmarks.Setup(written, store);
  if (bookmarks.SaveData() != written) std::abort();  // the saved form does not read back as itself
  bookmarks.Cleanup();
  return 0;
}
