/*
 * Keeps lists of bookmarked cells by type, fills them when a map opens and sends changes to the
 * server. Setup rebuilds the player's resource and stronghold lists from the store's owned cells
 * and reads the other three from saved data; adding, removing or clearing may then call
 * SaveBookmarks. That packs the three saved lists into one set, hands it to MapRoomManager and
 * posts it with at most one request under way. The lists hold raw cell pointers, so Cleanup must
 * run before the cells go.
 */
#include "maproom3/BookmarksManager.hpp"

#include "maproom3/MapRoom3.hpp"
#include "maproom3/MapRoom3Cell.hpp"
#include "maproom3/data/MapRoom3Data.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/JSON.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/URLLoaderApi.hpp"
#include "shell/enums/EnumYardType.hpp"

namespace qf {

namespace {

// The keys of the kept lists in the saved object, by type.
constexpr const char* kSavedKeys[] = {"c", "e", "f"};

// A redraw of the cell's tile once the map shows it.
void redrawTile(const MapRoom3Cell& cell) {
  if (cell.cellGraphic()) MapRoom3::RefreshWindow();
}

}  // namespace

BookmarksManager::BookmarkList* BookmarksManager::list(int type) {
  return type >= 0 && type < static_cast<int>(m_Lists.size()) ? &m_Lists[static_cast<std::size_t>(type)] : nullptr;
}

const BookmarksManager::BookmarkList* BookmarksManager::list(int type) const {
  return type >= 0 && type < static_cast<int>(m_Lists.size()) ? &m_Lists[static_cast<std::size_t>(type)] : nullptr;
}

std::size_t BookmarksManager::limitOf(int type) { return type == TYPE_CUSTOM ? MAX_CUSTOM_BOOKMARKS : MAX_AUTO_BOOKMARKS; }

void BookmarksManager::Setup(const Json& savedData, const std::shared_ptr<MapRoom3Data>& store) {
  m_Store = store;
  if (!store) return;
  for (IMapRoomCell* own : store->playerOwnedCells()) {
    auto* cell = dynamic_cast<MapRoom3Cell*>(own);
    if (!cell) continue;
    // Save is off, since filling the lists from known data is no change to send. Each add goes to
    // the front, so these lists end up in the reverse of the store's order.
    if (cell->cellType() == EnumYardType::RESOURCE) AddBookmark(cell, TYPE_PLAYER_RESOURCES, false);
    if (cell->cellType() == EnumYardType::STRONGHOLD) AddBookmark(cell, TYPE_PLAYER_STRONGHOLDS, false);
  }
  if (!savedData.is_object()) return;
  // Without the expected version value the saved lists are skipped, but the resource and
  // stronghold lists are already filled by then.
  const auto tag = savedData.find(BOOKMARKS_VERSION_SAVE_DATA_FIELD);
  if (tag == savedData.end() || !tag->is_string() || tag->get<std::string>() != BOOKMARKS_VERSION_SAVE_DATA_VALUE)
    return;
  // The type is also the index into kSavedKeys, so these three types must stay 0 to 2 in the keys'
  // order.
  for (int type = TYPE_CUSTOM; type <= TYPE_FRIENDS; ++type) {
    const auto entries = savedData.find(kSavedKeys[type]);
    if (entries != savedData.end()) readList(*entries, *list(type), *store);
  }
}

void BookmarksManager::OpenMap(const Json& savedData, const std::shared_ptr<MapRoom3Data>& store) {
  // Setup goes first, as customPositions reads the list it fills.
  Setup(savedData, store);
  if (store) store->LoadBookmarkedCells(customPositions());
}

void BookmarksManager::readList(const Json& entries, BookmarkList& into, const MapRoom3Data& store) {
  if (!entries.is_array()) return;
  for (const Json& entry : entries) {
    if (entry.is_null()) continue;
    if (!entry.is_object()) continue;
    const int x = value::toInt32(entry.contains("x") ? entry["x"] : Json());
    const int y = value::toInt32(entry.contains("y") ? entry["y"] : Json());
    if (x < 0 || x > store.mapWidth() - 1 || y < 0 || y > store.mapHeight() - 1) continue;
    MapRoom3Cell* cell = store.GetMapRoom3Cell(x, y);
    if (!cell) continue;
    // A missing name reads as none, not as a name of its own.
    const Json& n = entry.contains("n") ? entry["n"] : Json();
    // Appending keeps the saved order; AddBookmark would put each entry in front and turn A, B
    // into B, A.
    into.push_back(std::make_shared<Bookmark>(cell, n.is_null() ? std::string() : value::toText(n)));
  }
}

void BookmarksManager::Cleanup() {
  for (BookmarkList& l : m_Lists) {
    for (const auto& b : l) b->Clear();
    l.clear();
  }
  m_Store = nullptr;
}

void BookmarksManager::AddBookmark(MapRoom3Cell* cell, int type, bool save) {
  BookmarkList* l = list(type);
  if (!l || !cell) return;
  // Checked before the limit, so adding a cell again to a full list does nothing and shows no
  // message.
  if (IsBookmarked(cell, type)) return;
  const std::size_t limit = limitOf(type);
  if (l->size() >= limit) {
    GLOBAL::Message(KEYS::Get("mr3_bookmarks_full_message", Json{{"v1", limit}}));
    return;
  }
  l->insert(l->begin(), std::make_shared<Bookmark>(cell));
  if (save) SaveBookmarks();
  redrawTile(*cell);
}

void BookmarksManager::RemoveBookmark(MapRoom3Cell* cell, int type, bool save) {
  BookmarkList* l = list(type);
  if (!l || !cell) return;
  for (auto it = l->begin(); it != l->end(); ++it) {
    if ((*it)->mapCell() != cell) continue;
    // The erase invalidates the iterator, so the loop must end here.
    l->erase(it);
    if (save) SaveBookmarks();
    redrawTile(*cell);
    return;
  }
}

void BookmarksManager::ClearBookmarks(int type, bool save) {
  BookmarkList* l = list(type);
  if (!l) return;
  // A bookmark still held elsewhere is emptied too, and then reports -1 for its position.
  for (const auto& b : *l) b->Clear();
  l->clear();
  if (save) SaveBookmarks();
}

bool BookmarksManager::IsBookmarked(const MapRoom3Cell* cell, int type) const {
  const BookmarkList* l = list(type);
  if (!l || !cell) return false;
  for (const auto& b : *l)
    if (b->mapCell() == cell) return true;
  return false;
}

const BookmarksManager::BookmarkList* BookmarksManager::GetBookmarksOfType(int type) const { return list(type); }

BookmarksManager::Json BookmarksManager::SaveData() const {
  Json out = Json::object();
  out[BOOKMARKS_VERSION_SAVE_DATA_FIELD] = BOOKMARKS_VERSION_SAVE_DATA_VALUE;
  for (int type = TYPE_CUSTOM; type <= TYPE_FRIENDS; ++type) {
    Json entries = Json::array();
    for (const auto& b : *list(type))
      if (b->mapCell()) entries.push_back(Json{{"x", b->cellX()}, {"y", b->cellY()}, {"n", b->userDefinedName()}});
    out[kSavedKeys[type]] = std::move(entries);
  }
  return out;
}

std::vector<std::pair<int, int>> BookmarksManager::customPositions() const {
  std::vector<std::pair<int, int>> out;
  for (const auto& b : m_Lists[TYPE_CUSTOM])
    if (b->mapCell()) out.emplace_back(b->cellX(), b->cellY());
  return out;
}

void BookmarksManager::SaveBookmarks() {
  m_LatestSet = SaveData();
  MapRoomManager::instance().setBookmarkData(m_LatestSet);
  // While a request is under way only the flag is set: three changes in that time make one further
  // request, carrying the last set.
  if (m_SaveInFlight) {
    m_SaveWaiting = true;
    return;
  }
  send();
}

// Sends the set the map now holds; a change made meanwhile goes out after the reply.
void BookmarksManager::send() {
  m_SaveInFlight = true;
  m_SaveWaiting = false;
  const std::string body = JSON::encode(m_LatestSet);
  std::weak_ptr<bool> alive = m_Alive;
  auto settled = [this, alive] {
    // The reply may come after the manager is gone, so this token is tested before any member is
    // touched.
    if (alive.expired()) return;
    m_SaveInFlight = false;
    if (m_SaveWaiting) send();
  };
  // Both outcomes must call settled; otherwise m_SaveInFlight would stay true and no later save
  // would go out. A failed set is not sent again by itself.
  URLLoaderApi().load(
      GLOBAL::_apiURL() + "player/savebookmarks", {{"bookmarks", body}},
      [settled](const Json& reply) {
        // A reply without an error field counts as 0, which is not logged.
        const Json error = reply.is_object() && reply.contains("error") ? reply["error"] : Json(0);
        if (!value::looseEqualsZero(error))
          LOGGER::Log("err", "BookmarksManager.SaveBookmarks", value::truthy(error));
        settled();
      },
      [settled](const std::string&) {
        LOGGER::Log("err", "BookmarksManager.SaveBookmarks HTTP");
        settled();
      });
}

}  // namespace qf
