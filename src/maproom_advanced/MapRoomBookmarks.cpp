// The map room's bookmarks: a flat record kept on the game server ("mbms" the count, "mbm" i
// the cell packed as x * 10000 + y, "mbmn" i the name) and the list the window's menu shows.
// A key holding 0 or the empty text counts as absent, so it is removed rather than stored.
#include <algorithm>

#include "maproom_advanced/MapRoom.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/text/html_text.hpp"
#include "platform/text/utf8.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/URLLoaderApi.hpp"

namespace qf {

using Json = value::Json;

namespace {

constexpr std::size_t kMostBookmarks = 8;
constexpr std::size_t kLongestName = 20;

Json& data() { return MapRoom::state().bookmarks; }

// Stricter than the check for zones: a reply without `error` counts as failed.
bool replyFailed(const Json& reply) {
  return !reply.is_object() || !reply.contains("error") || !value::looseEqualsZero(reply["error"]);
}

std::string index(const char* key, std::size_t i) { return key + std::to_string(i); }

}  // namespace

std::int64_t MapRoom::BookmarkDataGet(const std::string& key) {
  const Json& d = data();
  if (!d.is_object() || !d.contains(key)) return 0;
  const double v = value::toNumber(d[key]);
  // Converting NaN or an infinite number to an integer is undefined, so such values read as 0,
  // which means absent.
  return std::isfinite(v) ? static_cast<std::int64_t>(v) : 0;
}

std::string MapRoom::BookmarkDataGetStr(const std::string& key) {
  const Json& d = data();
  if (!d.is_object() || !d.contains(key) || d[key].is_null()) return "";
  return d[key].is_string() ? d[key].get<std::string>() : value::toText(d[key]);
}

void MapRoom::BookmarkDataSet(const std::string& key, std::int64_t v, bool save) {
  Json& d = data();
  // `held` means a value other than 0. Setting 0 on a key that stores 0 still erases the key, but
  // nothing is saved, because the bookmark reads the same before and after.
  const bool held = d.contains(key) && BookmarkDataGet(key) != 0;
  bool changed = false;
  if (v == 0) {
    changed = d.erase(key) > 0 && held;
  } else if (!held || BookmarkDataGet(key) != v) {
    d[key] = v;
    changed = true;
  }
  if (changed && save) BookmarksSave();
}

void MapRoom::BookmarkDataSetStr(const std::string& key, const std::string& v, bool save) {
  Json& d = data();
  const std::string held = BookmarkDataGetStr(key);
  bool changed = false;
  if (v.empty()) {
    changed = d.erase(key) > 0 && !held.empty();
  } else if (held != v) {
    d[key] = v;
    changed = true;
  }
  if (changed && save) BookmarksSave();
}

void MapRoom::BookmarksSave() {
  URLLoaderApi().load(
      GLOBAL::_apiURL() + "player/savebookmarks", {{"bookmarks", data().dump()}},
      [](const Json& reply) {
        if (replyFailed(reply)) LOGGER::Log("err", "MapRoom.BookmarksSave", true);
      },
      [](const std::string&) { LOGGER::Log("err", "MapRoom.BookmarksSave HTTP"); });
}

void MapRoom::BookmarksClear() { ClearBookmarks(); }

void MapRoom::ClearBookmarks() {
  State& s = state();
  s.bookmarks = Json::object();
  s.bookmarkList.clear();
  BookmarksSave();
}

std::string MapRoom::cleanBookmarkName(const std::string& typed) {
  std::string bare;
  for (std::size_t i = 0; i < typed.size();) {
    // Tags are cut before entities are decoded, so an encoded "&lt;" is not taken for the start of
    // a tag here. "a<b>c" becomes "ac", while a '<' with no '>' after it is kept by this loop.
    if (typed[i] == '<') {
      const std::size_t close = typed.find('>', i);
      if (close != std::string::npos) {
        i = close + 1;
        continue;
      }
    }
    bare += typed[i++];
  }
  const std::string name = text::encodeUtf8(parseHtml(bare, CharStyle{}).chars());
  return name.empty() ? KEYS::Get("str_blank") : name;
}

// A bad name leaves the popup open for another try, while the other refusals close it. The
// position comes from `_currentPosition`, so the caller must set that first.
MapRoom::AddResult MapRoom::AddBookmark(const std::string& typed, bool save) {
  State& s = state();
  const std::string name = cleanBookmarkName(typed);
  if (name.empty()) return {false, KEYS::Get("newmap_bm_name")};
  // Length is measured on the decoded text, so a letter that takes two bytes in UTF-8 counts once.
  if (text::decodeUtf8(name).size() > kLongestName) return {false, KEYS::Get("newmap_bm_long")};
  const Point at = s.currentPosition;
  if (at.x < 0 || at.x >= s.mapWidth || at.y < 0 || at.y >= s.mapHeight)
    return {true, "ERROR: Bookmark point is not on the map."};
  if (s.bookmarkList.size() >= kMostBookmarks) return {true, KEYS::Get("newmap_bm_full")};
  if (std::any_of(s.bookmarkList.begin(), s.bookmarkList.end(),
                  [&](const Bookmark& b) { return b.location.x == at.x && b.location.y == at.y; }))
    return {true, KEYS::Get("newmap_bm_done")};
  if (save) {
    const std::size_t n = s.bookmarkList.size();
    // The first two writes do not save, so that one request, sent with the count, carries all
    // three. A third bookmark at (12, 34) stores 120034 in "mbm2", its name in "mbmn2" and 3 in
    // "mbms". The cell (0, 0) packs to 0 and is left out of the data, but an absent key reads as 0
    // and gives the same cell back.
    BookmarkDataSet(index("mbm", n), packLocation(at), false);
    BookmarkDataSetStr(index("mbmn", n), name, false);
    BookmarkDataSet("mbms", static_cast<std::int64_t>(n + 1), true);
  }
  s.bookmarkList.push_back({name, at});
  return {true, "SUCCESS"};
}

// Each entry goes through AddBookmark with its checks but without saving, so `_currentPosition` is
// left at the last one read. The list is not emptied first; positions already in it are refused as
// duplicates.
void MapRoom::LoadBookmarks() {
  const std::int64_t count = BookmarkDataGet("mbms");
  if (count <= 0) {
    MapRoomManager::instance().BookmarksClear();
    return;
  }
  const std::int64_t most = std::min<std::int64_t>(count, static_cast<std::int64_t>(kMostBookmarks));
  for (std::int64_t i = 0; i < most; ++i) {
    const auto n = static_cast<std::size_t>(i);
    _currentPosition() = unpackLocation(BookmarkDataGet(index("mbm", n)));
    AddBookmark(BookmarkDataGetStr(index("mbmn", n)), false);
  }
}

void MapRoom::RemoveBookmark(std::size_t at) {
  std::vector<Bookmark>& list = state().bookmarkList;
  if (at >= list.size()) return;
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
  if (list.empty()) {
    MapRoomManager::instance().BookmarksClear();
    return;
  }
  // Entries before `at` keep their keys. Removing the first of three moves the others to places 0
  // and 1 and sets "mbms" to 2. The old keys of place 2 stay in the data, where the count hides
  // them until the next bookmark overwrites them.
  for (std::size_t i = at; i < list.size(); ++i) {
    BookmarkDataSet(index("mbm", i), packLocation(list[i].location), false);
    BookmarkDataSetStr(index("mbmn", i), list[i].name, false);
  }
  BookmarkDataSet("mbms", static_cast<std::int64_t>(list.size()), true);
}

}  // namespace qf
