#pragma once
// The hex map's five bookmark lists: the player's own (custom), enemies and friends (carried
// through the saved data only), and the player's resource cells and strongholds (rebuilt at
// every opening). Bookmarks added while the map is open go to the front. The three kept lists
// are saved as one JSON object {"v":"mr3","c":[..],"e":[..],"f":[..]}, entries {x, y, n}.
//
// Saves go out one at a time: a change made while one is on the wire waits and goes out as
// the latest set once the reply is in, so an older set never reaches the server last.
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "maproom3/Bookmark.hpp"
#include "platform/core/value.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class MapRoom3Cell;
class MapRoom3Data;

class BookmarksManager {
 public:
  using Json = value::Json;
  using BookmarkList = std::vector<std::shared_ptr<Bookmark>>;

  static constexpr int TYPE_CUSTOM = 0;
  static constexpr int TYPE_ENEMIES = 1;
  static constexpr int TYPE_FRIENDS = 2;
  static constexpr int TYPE_PLAYER_RESOURCES = 3;
  static constexpr int TYPE_PLAYER_STRONGHOLDS = 4;
  static constexpr std::size_t MAX_CUSTOM_BOOKMARKS = 50;
  static constexpr std::size_t MAX_AUTO_BOOKMARKS = 16000;
  static constexpr const char* BOOKMARKS_VERSION_SAVE_DATA_FIELD = "v";
  static constexpr const char* BOOKMARKS_VERSION_SAVE_DATA_VALUE = "mr3";

  static BookmarksManager& instance() { return GameContext::current().service<BookmarksManager>(); }

  // Fills the lists when the map opens: the automatic lists from the store's own cells, the
  // kept lists from the saved object when it carries the "mr3" tag.
  void Setup(const Json& savedData, const std::shared_ptr<MapRoom3Data>& store);
  // Empties all five lists without saving (the map closed).
  void Cleanup();

  void AddBookmark(MapRoom3Cell* cell, int type = TYPE_CUSTOM, bool save = true);
  void RemoveBookmark(MapRoom3Cell* cell, int type = TYPE_CUSTOM, bool save = true);
  void ClearBookmarks(int type = TYPE_CUSTOM, bool save = false);
  bool IsBookmarked(const MapRoom3Cell* cell, int type = TYPE_CUSTOM) const;
  // The live list of a type (views keep it and see later changes); none outside 0 to 4.
  const BookmarkList* GetBookmarksOfType(int type) const;
  // Sends the kept lists to the server and hands them to the map for its next opening.
  void SaveBookmarks();

  // The map controller's side: at an opening, the lists set up and the custom bookmarks'
  // cells asked for; emptied on request, the empty set saved.
  void OpenMap(const Json& savedData, const std::shared_ptr<MapRoom3Data>& store);
  void ClearAndSave() {
    Cleanup();
    SaveBookmarks();
  }

  // The object the next save sends.
  Json SaveData() const;
  // The positions of the custom bookmarks, for fetching their cells' records.
  std::vector<std::pair<int, int>> customPositions() const;
  // A save is on the wire; another waits behind it.
  bool isSaving() const { return m_SaveInFlight; }
  bool isSaveWaiting() const { return m_SaveWaiting; }

 private:
  BookmarkList* list(int type);
  const BookmarkList* list(int type) const;
  static std::size_t limitOf(int type);
  void readList(const Json& entries, BookmarkList& into, const MapRoom3Data& store);
  void send();

  std::array<BookmarkList, 5> m_Lists;
  // Keeps the cells the bookmarks point at alive while the lists hold them.
  std::shared_ptr<MapRoom3Data> m_Store;
  bool m_SaveInFlight = false, m_SaveWaiting = false;
  Json m_LatestSet;  // the set the next send carries
  // Replies that arrive after the manager went away are dropped.
  std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

}  // namespace qf
