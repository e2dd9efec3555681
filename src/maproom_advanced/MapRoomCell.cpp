/*
 * Turns one zone record into a map cell's fields and into `look_`, the choices its drawing is made
 * from. Setup reads the record, links the housed monsters, calls Update to work out terrain, owner
 * and marks, and then brings the player's own yard up to the present. Later Tick ages the data and
 * steps that housing, while Over, Out and Click handle the pointer and reach the window through
 * MapRoom. Housing found in the record is shared with it rather than copied, so changes to it show
 * in the record too. The cell also tells MapRoom when it starts or stops being the home cell.
 */
#include "maproom_advanced/MapRoomCell.hpp"

#include <algorithm>
#include <cmath>

#include "alliances/ALLIANCES.hpp"
#include "alliances/AllyInfo.hpp"
#include "buildings/BUILDING5.hpp"
#include "maproom_advanced/MapRoom.hpp"
#include "shell/GLOBAL.hpp"
#include "platform/display/event.hpp"
#include "platform/text/html_text.hpp"
#include "shell/LOGIN.hpp"

namespace qf {

using Json = value::Json;

namespace {

// A missing key, or a value that is not an object, reads as one shared null, so lookups can be
// chained without a test at each step.
const Json& at(const Json& r, const char* key) {
  static const Json none;
  return r.is_object() && r.contains(key) ? r[key] : none;
}
std::int64_t whole(const Json& r, const char* key) { return value::toInt64(at(r, key)); }
std::string textAt(const Json& r, const char* key) {
  const Json& v = at(r, key);
  if (v.is_null()) return "";
  return v.is_string() ? v.get<std::string>() : value::toText(v);
}

// `below` is an exclusive upper height and the first match wins, so the rows must stay in rising
// order. An empty `ground` leaves the terrain name alone.
struct TerrainBand {
  int below;
  const char* frame;
  const char* ground;
};
constexpr TerrainBand kBands[] = {{80, "water1", ""},  {90, "water2", ""},  {100, "water3", ""},
                                  {105, "sand1", "sand"}, {110, "sand2", "sand"}, {120, "land1", "grass"},
                                  {140, "land2", "grass"}, {160, "land3", "grass"}, {170, "land4", "grass"},
                                  {175, "land5", "rock"}};

}  // namespace

void MapRoomCell::Setup(Record record) {
  // A null or malformed record becomes an empty object, so the code below can rely on having one
  // and the cell shows no yard.
  if (!record || !record->is_object()) record = std::make_shared<Json>(Json::object());
  record_ = std::move(record);
  const Json& r = *record_;
  const std::int64_t now = GLOBAL::Timestamp();

  _dataAge = 10;
  _updated = true;
  _processed = false;
  _baseType = static_cast<int>(whole(r, "b"));

  // A cell stands for the home yard only while it shows the home yard's record.
  const double bid = value::toNumber(at(r, "bid"));
  // Only a number other than 0 counts as an id; an id sent as text is treated as none.
  const bool hasID = at(r, "bid").is_number() && bid != 0;
  const Point home = GLOBAL::_mapHome();
  // Either the id or the position is enough to make this the home yard. A cell that was home and
  // now gets another record must give the role up, or MapRoom would go on pointing at the wrong
  // tile.
  const bool isHome = hasID && (bid == GLOBAL::_homeBaseID() || (X == home.x && Y == home.y));
  if (isHome) {
    MapRoom::setHomeCell(this);
  } else if (MapRoom::homeCell() == this) {
    MapRoom::setHomeCell(nullptr);
  }
  _baseID = hasID ? bid : 0;

  // NaN keeps a missing value apart from a real 0.
  _value = at(r, "v").is_number() ? at(r, "v").get<double>() : std::nan("");
  _allianceID = static_cast<int>(whole(r, "aid"));
  // An owner who left the alliance shows none; an id the cache lacks keeps what the cell had.
  if (_allianceID == 0) _alliance = nullptr;
  else ALLIANCES::SetCellAlliance(*this, true);
  look_.level = false;
  // No map gives a height near this bound; past it the drawing's whole-number sums would
  // overflow.
  constexpr std::int64_t kHeightBound = 1'000'000;
  _cellHeight = static_cast<double>(std::clamp<std::int64_t>(whole(r, "i"), -kHeightBound, kHeightBound));
  _water = _cellHeight < 100;
  _mine = static_cast<int>(whole(r, "mine"));
  const std::int64_t f = whole(r, "f");
  _flingerLevel.Set(static_cast<double>(f));
  _flingerRange.Set(f != 0 ? BUILDING5::getFlingerRange(static_cast<int>(f), _baseType == 2) : 0);
  _catapult.Set(static_cast<double>(whole(r, "c")));
  _userID = whole(r, "uid");
  _socialID = value::toNumber(at(r, "fbid"));
  truce = whole(r, "t");
  _name = textAt(r, "n");
  _friend = static_cast<int>(whole(r, "fr"));
  online = whole(r, "on") != 0;
  isProtected = whole(r, "p") != 0;
  _invitePendingID = whole(r, "pi");

  // The resources in both forms: cut to whole numbers, caps 500000 when missing.
  _resources = HolderSet{};
  _hpResources = Json::object();
  const Json& res = at(r, "r");
  for (const char* k : {"r1", "r2", "r3", "r4"}) {
    const std::int64_t v = whole(res, k);
    _resources[k].Set(static_cast<double>(v));
    _hpResources[k] = v;
  }
  for (const char* k : {"r1max", "r2max", "r3max", "r4max"}) {
    // The default applies only to a missing key; a cap sent as 0 stays 0.
    const std::int64_t v = res.is_object() && res.contains(k) ? whole(res, k) : 500000;
    _resources[k].Set(static_cast<double>(v));
    _hpResources[k] = v;
  }
  isDirty = false;
  setupHousing(now);

  _level = static_cast<int>(whole(r, "l"));
  _isDestroyed = whole(r, "d") != 0;
  _locked = whole(r, "lo");
  // A lock held by the player's own id does not count as locked.
  _isLocked = _locked != 0 && _locked != LOGIN::_playerID();
  _damage = static_cast<int>(whole(r, "dm"));
  _pic_square = textAt(r, "pic_square");
  // When present, `im` replaces `pic_square`, even if it is null and so gives an empty text.
  if (r.contains("im")) _pic_square = textAt(r, "im");

  Update();

  // The replay: in view-only mode cells neither age nor produce; other players' cells
  // take one tick that does nothing.
  if (_monsterData.saved < now && !MapRoom::_viewOnly()) {
    if (_mine != 0) {
      // The own yard's housing is caught up from the time it was saved until now, and the result
      // is taken off the data's age: a result of 600 turns 10 into -590. The limit of 1 << 30
      // keeps the subtraction within an int. Update then runs again, since the finish time it
      // draws from may have changed.
      CreatureStatCache stats;
      _dataAge -= static_cast<int>(std::min<std::int64_t>(
          _monsterData.catchUp(*_hpMonsterData, _monsterData.saved, now, stats), 1 << 30));
      Update();
    } else {
      Tick(_monsterData.saved);
    }
  }
  _processed = true;
}

void MapRoomCell::setupHousing(std::int64_t now) {
  Json& r = *record_;
  // The pointer into the record shares ownership of the whole record, so `m` stays alive as long
  // as the cell holds it, but the entry must not be erased from the record meanwhile. Missing or
  // invalid housing gets an empty object that belongs to the cell and is not written into the
  // record.
  if (r.contains("m") && HousingRecord::valid(r["m"])) {
    // The zone cache's own object, shared with the record.
    _hpMonsterData = std::shared_ptr<Json>(record_, &r["m"]);
  } else {
    _hpMonsterData = std::make_shared<Json>(HousingRecord::empty(now));
  }
  _monsterData = HousingRecord::apply(*_hpMonsterData);
}

void MapRoomCell::Update() {
  drawTerrain();
  drawOwner();
  drawArt();
}

void MapRoomCell::drawTerrain() {
  const int h = static_cast<int>(_cellHeight);
  // The defaults stand for heights of 175 and more, which match no band. A height of 121 passes
  // the bands up to 120 and stops at 140, giving "land2" on grass.
  look_.tile = "land6";
  _terrain = "rock";
  for (const TerrainBand& b : kBands)
    if (h < b.below) {
      look_.tile = b.frame;
      if (*b.ground) _terrain = b.ground;
      break;
    }
  // The water bands name no ground, so without this line the default "rock" would remain.
  if (_water) _terrain.clear();
  // Water sinks by its full depth below 100 and land rises by 0.6 of its height above it, cut to a
  // whole number: 95 gives -5, 121 gives 12.
  look_.tileOffset = _water ? -(100 - h) : static_cast<int>((h - 100) * 0.6);
}

void MapRoomCell::drawOwner() {
  const std::int64_t now = GLOBAL::Timestamp();
  look_.marker = _baseType != 0;
  look_.truceMark = false;
  if (_baseType != 0) {
    look_.level = false;
    // Must run before the damage part below, which overrides the bar frame for a damaged tribe.
    setupAlliance();
    if (_baseType == 1) {
      look_.markerFrame = "tribe-" + _name;
      look_.levelFrame = 1;
      look_.flagText = escapeHtml(_name);
    } else {
      look_.levelFrame = 2;
      const std::string kind = _baseType == 2 ? "main" : "outpost";
      // The first state that holds decides the frame: a protected yard shows as protected even
      // when it is also damaged or destroyed.
      look_.markerFrame = isProtected ? kind + "-protected"
                          : _isDestroyed ? kind + "-destroyed"
                          : _damage != 0 ? kind + "-damaged"
                                         : kind;
      look_.flagText = "<b>" + escapeHtml(_name) + "</b> ";
      look_.truceMark = truce > now;
    }
    look_.level = _level > 0;
    look_.barWidth = 100;
    if (_damage != 0) {
      // The bar shows what is left: damage 30 gives 70, and damage above 100 stays at 0.
      look_.barWidth = std::max(0, 100 - _damage);
      if (_baseType == 1) {
        look_.flagText = escapeHtml(_name);
        look_.barFrame = _isDestroyed ? "destroyed" : "wmyard";
      }
    }
  }
  look_.glow = glowFrame();
  _workerBusy = _monsterData.finishtime && *_monsterData.finishtime > static_cast<double>(now);
  look_.workerMark = _baseType == 3 && _mine != 0 && !_workerBusy;
  look_.inviteMark = _baseType == 3 && _mine != 0 && _invitePendingID != 0;
  look_.prompt = MapRoom::_viewOnly() && invitingYard();
}

// The name bar: tribes, the player's own yards and other players' (alliance relations
// come with the alliance cache).
void MapRoomCell::setupAlliance() {
  // The relation is worked out against the player's present alliance before the next line reads
  // it. A tribe's bar comes first, then the player's own, and only then the alliance's.
  if (_alliance) _alliance->Relations(ALLIANCES::_allianceID());
  look_.barFrame = _baseType == 1 ? "wmyard" : _mine != 0 ? "player" : _alliance ? relationBar(_alliance->relationship) : "none";
}

const char* MapRoomCell::relationBar(int relationship) {
  switch (relationship) {
    case AllyInfo::RelationProps::hostile: return "hostile";
    case AllyInfo::RelationProps::friendly: return "friendly";
    case AllyInfo::RelationProps::member: return "ally";
    case AllyInfo::RelationProps::leader: return "leader";
    default: return "neutral";
  }
}

// The test for 0 matters because `inviteBaseID` is 0 when there is no invitation; without it every
// cell without a yard would match.
bool MapRoomCell::invitingYard() const { return _baseID != 0 && _baseID == static_cast<double>(MapRoom::_inviteBaseID()); }

// The inviting yard is tested before the range, so it keeps its own pair of frames during a visit.
int MapRoomCell::glowFrame() const {
  if (MapRoom::_viewOnly() && invitingYard()) return _over ? 5 : 6;
  if (_inRange) return _over ? 4 : 3;
  return _over ? 2 : 1;
}

// On a view-only visit nothing ages. Other players' cells only lose a unit of age, and the
// player's own also step their housing, up to `time` or, when that is 0, up to now. The result is
// true unless the housing step reports otherwise.
bool MapRoomCell::Tick(std::int64_t time) {
  if (MapRoom::_viewOnly()) {
    look_.workerMark = false;
    look_.glow = glowFrame();
    look_.prompt = invitingYard();
    return true;
  }
  --_dataAge;
  look_.glow = glowFrame();
  if (_mine == 0) {
    look_.workerMark = false;
    return true;
  }
  // After Reset the housing still belongs to the earlier record, so it is not stepped until Setup
  // runs again.
  if (!_updated) return true;
  const std::int64_t now = GLOBAL::Timestamp();
  CreatureStatCache stats;
  const bool settled = _monsterData.step(*_hpMonsterData, time != 0 ? time : now, now, stats);
  _workerBusy = _monsterData.finishtime && *_monsterData.finishtime > static_cast<double>(now);
  look_.workerMark = _baseType == 3 && !_workerBusy;
  return settled;
}

void MapRoomCell::Cleanup() {
  _allianceID = 0;
  cleanupArt();
}

void MapRoomCell::Reset() {
  _updated = false;
  _dataAge = 0;
  look_.tile = "1";
  look_.marker = false;
  // The tile is about to stand for another position, so it must not stay registered as home.
  if (MapRoom::homeCell() == this) MapRoom::setHomeCell(nullptr);
}

void MapRoomCell::Over() {
  _over = true;
  look_.glow = glowFrame();
  drawArt();
  if (const auto& window = MapRoom::_mc()) window->ShowInfo(this);
}

void MapRoomCell::Out() {
  _over = false;
  look_.glow = glowFrame();
  drawArt();
}

void MapRoomCell::Click() {
  // A tile that holds no data for its position shows no yard and opens nothing; nor does
  // the release that ends a drag.
  if (!_updated) return;
  if (MapRoom::_mc() && MapRoom::_mc()->_dragged) return;
  if (MapRoom::_viewOnly() && invitingYard()) return;
  // AddBookmark reads this position, so the last cell clicked is the one that gets bookmarked.
  MapRoom::_currentPosition() = Point{static_cast<double>(X), static_cast<double>(Y)};
  // A cell that no shared pointer owns cannot be handed on, and the transfer is skipped for it.
  // The call comes before the test below, which keeps the info panels shut while a transfer is in
  // progress.
  if (const auto self = weak_from_this().lock()) MapRoom::TransferMonstersB(self);
  if (_baseType == 0 || MapRoom::_monsterTransferInProgress()) return;
  if (const auto& window = MapRoom::_mc()) {
    if (MapRoom::_viewOnly()) {
      window->ShowInfoViewOnly(this, false);
    } else if (_mine != 0) {
      window->ShowInfoMine(this);
    } else {
      window->ShowInfoEnemy(this, false);
    }
  }
}

void MapRoomCell::destroyed(int d) { _isDestroyed = d != 0; }

// The count lives twice, in the typed housing and in its JSON form, and both must change together.
// A count of 0 or less removes the entry from both instead of storing it.
void MapRoomCell::setMonsterCount(const std::string& id, std::int64_t count) {
  Json& housed = hpMonsters();
  if (!housed.is_object()) housed = Json::object();
  if (count <= 0) {
    _monsterData.housed.erase(id);
    housed.erase(id);
  } else {
    _monsterData.housed[id].Set(static_cast<double>(count));
    housed[id] = count;
  }
}

}  // namespace qf
