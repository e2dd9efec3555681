/*
 * Files monsters by the 100-unit flat cell they stand in, living and dead in separate indexes, and
 * answers range queries and area blows from them. A monster is added under its screen point and
 * the caller keeps the returned cell text, handing it back to move or delete the entry. Creep
 * queries scan the cells around a point, filter by flags and health and measure the true distance;
 * buildings come from a plain walk over the yard's list. The resulting records, or a bare list of
 * targets, then feed the linear damage functions, which apply the falloff and report the total
 * once.
 */
#include "pathing/Targeting.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "ai/ATTACK.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "monsters/DummyTarget.hpp"
#include "pathing/KeptSort.hpp"
#include "pathing/PATHING.hpp"
#include "platform/core/value.hpp"
#include "rendering/GRID.hpp"
#include "shell/GameContext.hpp"
#include "shell/debug/Console.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

struct CellXY {
  std::int32_t x, y;
};

// The cast to unsigned keeps a negative y in the low half: (1, -1) packs to 0x00000001FFFFFFFF,
// where a sign-extended y would overwrite x with ones.
std::int64_t packed(CellXY c) {
  return (static_cast<std::int64_t>(c.x) << 32) | static_cast<std::uint32_t>(c.y);
}

// Whole parts toward zero of flat / 100.
CellXY cellOfFlat(Point flat) {
  // Cutting toward zero makes cell 0 twice as wide as the others: -99 and 99 both fall in it,
  // while 100 starts cell 1 and -100 starts cell -1.
  return {value::toInt32(std::trunc(flat.x / Targeting::_CELLSIZE)),
          value::toInt32(std::trunc(flat.y / Targeting::_CELLSIZE))};
}

// Monsters are filed from their screen point rounded up into flat yard units.
CellXY cellOfIso(Point iso) { return cellOfFlat(GRID::FromISO(iso.x, iso.y)); }

std::string keyText(CellXY c) { return "node" + std::to_string(c.x) + "|" + std::to_string(c.y); }

// Reads back what keyText writes, such as "node3|-2". A missing prefix or bar, a number out of
// range or trailing characters give none, so an empty key simply means no cell.
std::optional<CellXY> parseKey(const std::string& key) {
  if (key.rfind("node", 0) != 0) return std::nullopt;
  const char* p = key.data() + 4;
  const char* end = key.data() + key.size();
  CellXY c{};
  auto [mid, e1] = std::from_chars(p, end, c.x);
  if (e1 != std::errc() || mid == end || *mid != '|') return std::nullopt;
  auto [last, e2] = std::from_chars(mid + 1, end, c.y);
  if (e2 != std::errc() || last != end) return std::nullopt;
  return c;
}

// True when the key is the cell's own text, told without making a text.
bool isKeyOf(const std::string& key, CellXY c) {
  // The longest text is 4 + 11 + 1 + 11 = 27 characters, so 32 hold it. Nothing ends the text with
  // a zero; its length comes from the end pointer.
  char text[32] = "node";
  char* const last = text + sizeof text;
  // One place less than the buffer, so the bar written next has room.
  const auto x = std::to_chars(text + 4, last - 1, c.x);
  if (x.ec != std::errc()) return false;
  char* end = x.ptr;
  *end++ = '|';
  const auto y = std::to_chars(end, last, c.y);
  if (y.ec != std::errc()) return false;
  return std::string_view(text, static_cast<std::size_t>(y.ptr - text)) == key;
}

std::string entryKey(const std::string& id) { return "creep" + id; }

Targeting::Index& indexFor(bool dead) {
  Targeting::State& s = Targeting::state();
  return dead ? s.deadCreepCells : s.creepCells;
}

// The whole part of the squared distance: reach tests compare it with range squared.
double wholeSquaredDistance(Point a, Point b) {
  const double dx = a.x - b.x, dy = a.y - b.y;
  // For a whole range the strict test comes out as it would with the fraction. The cut shows in
  // recorded distances and ties: 25.2 and 25.9 both count as 25, at distance 5.
  return std::trunc(dx * dx + dy * dy);
}

// Fills what both kinds of target share. The caller adds the monster or the building, and the
// damage code later tells the kinds apart by which one is set.
TargetInRange recordOf(ITargetable* target, double d2) {
  TargetInRange r;
  r.creep = target;
  r.dist = std::sqrt(d2);
  return r;
}

bool hasSideBit(std::int32_t flags) {
  return (flags & (Targeting::k_TARGETS_DEFENDERS | Targeting::k_TARGETS_ATTACKERS)) != 0;
}

// The cells around a flat point, x outer and y inner, ascending; each entry passing the
// filter within range (whole squared distance strictly below range squared) is kept.
template <class Filter>
void scan(const Targeting::Index& index, TargetsInRange& out, double range, Point flat, Filter&& filter) {
  const CellXY centre = cellOfFlat(flat);
  // The extra cell covers a centre near its cell's edge: from x = 99 a range of 250 reaches 349,
  // in cell 3, and n is 2 + 1 = 3.
  const std::int32_t n = value::toInt32(std::trunc(range / Targeting::_CELLSIZE)) + 1;
  const double reach = range * range;
  // Counted in 64 bits so that centre plus or minus n cannot overflow.
  for (std::int64_t x = static_cast<std::int64_t>(centre.x) - n; x <= static_cast<std::int64_t>(centre.x) + n; ++x) {
    for (std::int64_t y = static_cast<std::int64_t>(centre.y) - n; y <= static_cast<std::int64_t>(centre.y) + n;
         ++y) {
      const Targeting::Cell* cell = index.find(packed({static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)}));
      if (!cell) continue;
      for (const Targeting::Entry& e : *cell) {
        MonsterBase* m = e.monster;
        if (!m || !filter(*m)) continue;
        // The cell only preselects; distance is measured from where the monster is now. A monster
        // whose filing lags far behind its position can therefore be missed, but is never recorded
        // at a stale distance.
        const Point p = PATHING::FromISO(*m->_tmpPoint);
        const double d2 = wholeSquaredDistance(p, flat);
        if (!(d2 < reach)) continue;
        TargetInRange r = recordOf(m, d2);
        r.monster = m;
        r.pos = p;
        r.hp = m->health();
        out.push_back(std::move(r));
      }
    }
  }
}

bool targetableMonster(const MonsterBase& m, const MonsterBase* excluded, std::int32_t flags) {
  return m.isTargetable() && &m != excluded && Targeting::canHitCreep(flags, m.defenseFlags());
}

std::int32_t whole(double v) { return value::toInt32(v); }

// One target of an area blow at whole distance d.
std::int32_t dealOne(IAttackable* target, double d, Point centre, double radius, double damage, double fullRadius) {
  if (!target || d > radius) return 0;
  // Reals throughout: a radius of 0 gives NaN here, read as 0, so the floor below applies.
  std::int32_t amount = d < fullRadius ? whole(damage) : whole(damage / radius * (radius - d));
  // With damage 100, radius 50 and full radius 10, a target at 9 takes 100 and one at 30 takes 2 *
  // 20 = 40; at 45 the slope gives 10, raised here to a fifth, 20.
  if (amount < damage / 5) amount = whole(damage / 5);
  if (auto* monster = dynamic_cast<MonsterBase*>(target)) {
    // The multiplier comes after the floor, so a monster can still take less than a fifth of the
    // damage.
    amount = whole(amount * monster->_damageMult);
    // Monsters are given a signed change, hence the minus; other targets get the positive amount
    // along with a source standing at the blow's centre.
    monster->modifyHealth(-amount);
  } else {
    DummyTarget source(centre.x, centre.y);
    target->modifyHealth(amount, &source);
  }
  // The amount dealt out, not the health actually lost.
  return amount;
}

// A full radius beyond the blow's own is pulled inside it: 80 with radius 50 becomes 49. One equal
// to the radius stays as it is.
double adjustedFullRadius(double radius, double fullRadius) { return fullRadius > radius ? radius - 1 : fullRadius; }

// A new cell's room: a crowd passing through fills it in one allocation, not three.
constexpr std::size_t kCellRoom = 8;
// Wider rooms made ahead for the cells a crowd packs into.
constexpr std::size_t kWideRooms = 256, kWideRoom = 32;
// Then fewer and wider ones, up to room for a crowd dropped at one point (cells of a drop point
// fill first, and the crowd packs the cells it walks through).
constexpr std::size_t kPackedRooms = 64, kPackedRoom = 128;
constexpr std::size_t kCrowdRooms = 16, kCrowdRoom = Targeting::kCrowdRoom;

}  // namespace

// Maps a packed key to its place in the dense window, x outer and y inner, or -1 when either
// coordinate lies outside; such cells live in outside_ instead.
std::int32_t Targeting::Index::slotOf(std::int64_t key) {
  const std::int64_t x = (key >> 32) - kWindowLow;
  // The low half goes back through a signed 32-bit value, undoing the cast in packed, or negative
  // rows would look huge.
  const std::int64_t y = static_cast<std::int64_t>(static_cast<std::int32_t>(static_cast<std::uint32_t>(key))) - kWindowLow;
  if (x < 0 || x >= kWindowSpan || y < 0 || y >= kWindowSpan) return -1;
  return static_cast<std::int32_t>(x * kWindowSpan + y);
}

// Creates the cell when it is new, so code that only wants to look must use find. made_ counts
// each cell once, on its first use.
Targeting::Cell& Targeting::Index::operator[](std::int64_t key) {
  const std::int32_t slot = slotOf(key);
  if (slot < 0) {
    auto [it, made] = outside_.try_emplace(key);
    if (made) {
      ++made_;
      it->second.reserve(kCellRoom);
    }
    return it->second;
  }
  if (window_.empty()) {
    // Every cell about the yard gets its room at once, so a crowd walking into cells it
    // never visited mid-battle finds them ready.
    window_.resize(static_cast<std::size_t>(kWindowSpan) * kWindowSpan);
    for (Cell& c : window_) c.reserve(kCellRoom);
    inWindow_.assign(window_.size(), 0);
    wideRooms_.resize(kWideRooms + kPackedRooms + kCrowdRooms);
    for (std::size_t i = 0; i < wideRooms_.size(); ++i)
      wideRooms_[i].reserve(i < kWideRooms ? kWideRoom : i < kWideRooms + kPackedRooms ? kPackedRoom : kCrowdRoom);
  }
  const auto at = static_cast<std::size_t>(slot);
  // The window's cells all exist from the start; this flag marks the ones really asked for, and
  // find reports the others as absent.
  if (!inWindow_[at]) {
    inWindow_[at] = 1;
    ++made_;
  }
  return window_[at];
}

// Appends without allocating while kept rooms last: a full cell of 8 moves to a room of 32, and a
// full 32 to one of 128. Entries move in order, because scans report them in filing order. A room
// once taken is not returned to the kept ones.
void Targeting::Index::push(Cell& cell, Entry entry) {
  if (cell.size() == cell.capacity()) {
    // The narrowest kept room wider than the cell: a crowd's cell moves up to a crowd's room.
    auto best = wideRooms_.end();
    for (auto it = wideRooms_.begin(); it != wideRooms_.end(); ++it)
      if (it->capacity() > cell.size() && (best == wideRooms_.end() || it->capacity() < best->capacity())) best = it;
    // No kept room is wide enough, so the cell grows by itself.
    if (best == wideRooms_.end()) {
      cell.push_back(std::move(entry));
      return;
    }
    // Swapped to the back so the removal shifts nothing; the order of kept rooms does not matter.
    std::swap(*best, wideRooms_.back());
    Cell wide = std::move(wideRooms_.back());
    wideRooms_.pop_back();
    for (Entry& e : cell) wide.push_back(std::move(e));
    cell.swap(wide);
  }
  cell.push_back(std::move(entry));
}

// Null until the cell has been used through operator[]. A cell whose entries have all been deleted
// is still found, so the result may be empty.
const Targeting::Cell* Targeting::Index::find(std::int64_t key) const {
  const std::int32_t slot = slotOf(key);
  if (slot < 0) {
    auto it = outside_.find(key);
    return it == outside_.end() ? nullptr : &it->second;
  }
  const auto at = static_cast<std::size_t>(slot);
  return !window_.empty() && inWindow_[at] ? &window_[at] : nullptr;
}

Targeting::State& Targeting::state() { return GameContext::current().service<State>(); }

// Cell texts handed out earlier stay harmless: deleting by one finds no entry and does nothing.
void Targeting::init() {
  State& s = state();
  s.creepCells = {};
  s.deadCreepCells = {};
}

std::string Targeting::cellKey(Point iso) { return keyText(cellOfIso(iso)); }

// Null for a malformed key as well as for a cell not used yet.
const Targeting::Cell* Targeting::cellAt(const std::string& key, bool dead) {
  const std::optional<CellXY> c = parseKey(key);
  if (!c) return nullptr;
  return indexFor(dead).find(packed(*c));
}

// The index follows the monster's state at this moment, and a null monster goes among the living.
// Filing the same id twice in one cell leaves a single entry. Keep the returned text: it is what
// finds the entry again.
std::string Targeting::CreepCellAdd(Point iso, const std::string& id, MonsterBase* monster) {
  const CellXY c = cellOfIso(iso);
  Index& index = indexFor(monster && monster->dead());
  Cell& cell = index[packed(c)];
  std::string key = entryKey(id);
  auto it = std::find_if(cell.begin(), cell.end(), [&](const Entry& e) { return e.key == key; });
  if (it != cell.end())
    it->monster = monster;  // filed again under its key: keeps its place
  else
    index.push(cell, {std::move(key), monster});
  return keyText(c);
}

// Returns the new cell text, or an empty one when the cell is unchanged, in which case the caller
// keeps its old key. The entry must already be in the index matching the monster's present dead
// state, since the deletion looks only there.
std::string Targeting::CreepCellMove(Point iso, const std::string& id, MonsterBase* monster,
                                     const std::string& oldKey) {
  const Point flat = GRID::FromISO(iso.x, iso.y);
  const CellXY cell = cellOfFlat(flat);
  // Most steps stay in the cell: told apart without a text.
  if (isKeyOf(oldKey, cell)) return "";
  // Catches the same cell spelled differently, such as "node03|2" for "node3|2".
  if (const std::optional<CellXY> old = parseKey(oldKey); old && old->x == cell.x && old->y == cell.y) return "";
  const std::string key = keyText(cell);
  if (key == oldKey) return "";
  CreepCellDelete(id, oldKey, monster && monster->dead());
  return CreepCellAdd(GRID::ToISO(flat.x, flat.y, 0), id, monster);
}

// An unknown key, cell or id is ignored. The caller says which index to search; the other one is
// left alone.
void Targeting::CreepCellDelete(const std::string& id, const std::string& key, bool dead) {
  const std::optional<CellXY> c = parseKey(key);
  if (!c) return;
  Index& index = indexFor(dead);
  // Checked first because operator[] below would create the missing cell.
  if (!index.find(packed(*c))) return;
  const std::string wanted = entryKey(id);
  Cell& cell = index[packed(*c)];
  auto e = std::find_if(cell.begin(), cell.end(), [&](const Entry& en) { return en.key == wanted; });
  // Erased in place rather than swapped with the last, which keeps the remaining entries in filing
  // order.
  if (e != cell.end()) cell.erase(e);
}

// False means the flags name neither attackers nor defenders; finding nobody still returns true.
// Either way out loses its old contents.
bool Targeting::getCreepsInRange(TargetsInRange& out, double range, Point iso, std::int32_t flags,
                                 const MonsterBase* excluded) {
  out.clear();
  if (!hasSideBit(flags)) {
    print(
        "haha, you are a fool! Attempting to get creeps in range, but targeting attacking or defending creeps not "
        "defined");
    return false;
  }
  scan(state().creepCells, out, range, PATHING::FromISO(iso),
       [&](const MonsterBase& m) { return m.health() > 0 && targetableMonster(m, excluded, flags); });
  return true;
}

std::optional<TargetsInRange> Targeting::getCreepsInRange(double range, Point iso, std::int32_t flags,
                                                          const MonsterBase* excluded) {
  TargetsInRange out;
  if (!getCreepsInRange(out, range, iso, flags, excluded)) return std::nullopt;
  return out;
}

// Unlike the living query, this does not insist on a side flag. A corpse must still be visible and
// targetable to be listed.
void Targeting::getDeadCreeps(TargetsInRange& out, Point iso, double range, std::int32_t flags,
                              const MonsterBase* excluded) {
  out.clear();
  scan(state().deadCreepCells, out, range, PATHING::FromISO(iso), [&](const MonsterBase& m) {
    return m.health() <= 0 && m._visible && targetableMonster(m, excluded, flags);
  });
}

// Takes a flat point, not a screen one. The flags go to canHitCreep the other way round from
// targetableMonster, the monster's own first, and neither health nor isTargetable is asked.
void Targeting::getTargetThatHasAllFlagsInRange(TargetsInRange& out, double range, Point flat, std::int32_t flags,
                                                const MonsterBase* excluded) {
  out.clear();
  scan(state().creepCells, out, range, flat,
       [&](const MonsterBase& m) { return &m != excluded && canHitCreep(m.defenseFlags(), flags); });
}

namespace {
// Compares the points as given, without the flat conversion scan makes, and adds to out without
// clearing it.
void appendBuildings(TargetsInRange& out, double range, Point iso) {
  const double reach = range * range;
  for (const auto& [id, building] : BASE::_buildingsAll()) {
    if (!building || !building->isTargetable()) continue;
    const double d2 = wholeSquaredDistance({building->x(), building->y()}, iso);
    if (!(d2 < reach)) continue;
    TargetInRange r = recordOf(building, d2);
    r.building = building;
    out.push_back(std::move(r));
  }
}

// The creeps of a mixed query, in room made with the program (one thread).
TargetsInRange appendedCreeps = targetsWithRoom(Targeting::kCrowdRoom);

// getCreepsInRange appended to what out holds already.
void appendCreeps(TargetsInRange& out, double range, Point iso, std::int32_t flags) {
  // A mixed query may well want buildings alone, so the missing side is no mistake here and the
  // console message is avoided.
  if (!hasSideBit(flags)) return;
  TargetsInRange& creeps = appendedCreeps;  // dropped before the next query
  Targeting::getCreepsInRange(creeps, range, iso, flags);
  out.insert(out.end(), creeps.begin(), creeps.end());
}
}  // namespace

void Targeting::getBuildingsInRange(TargetsInRange& out, double range, Point iso, const std::vector<std::int32_t>*) {
  out.clear();
  appendBuildings(out, range, iso);
}

// Creeps go in before buildings, an order getClosestEnemy leans on for ties.
void Targeting::getTargetsInRange(TargetsInRange& out, double range, Point iso, std::int32_t flags,
                                  const std::vector<std::int32_t>*) {
  out.clear();
  appendCreeps(out, range, iso, flags);
  if (flags & k_TARGETS_BUILDINGS) appendBuildings(out, range, iso);
}

void Targeting::getAllBUTTargetsInRange(TargetsInRange& out, double range, Point iso, std::int32_t excludedFlags) {
  out.clear();
  // Inverting turns on every flag not excluded: leaving out attackers keeps the defenders' bit, so
  // creeps are still searched. Only excluding both sides skips them.
  appendCreeps(out, range, iso, ~excludedFlags);
  if (!(excludedFlags & k_TARGETS_BUILDINGS)) appendBuildings(out, range, iso);
}

ITargetable* Targeting::getClosestEnemy(std::uint32_t range, Point iso, std::int32_t flags) {
  TargetsInRange found;
  getTargetsInRange(found, range, iso, flags);
  // The sort has to be stable, so that a creep and a building at equal distance stay in list order
  // and the creep wins.
  keptStableSort(found, [](const TargetInRange& a, const TargetInRange& b) { return a.dist < b.dist; });
  return found.empty() ? nullptr : found.front().creep;
}

// Null when nobody is in range or the flags name no side. The strict comparison gives ties to the
// first found: lowest cell x, then lowest y, then earliest filed.
MonsterBase* Targeting::getClosestCreep(double range, Point iso, std::int32_t flags, const MonsterBase* excluded) {
  TargetsInRange found;
  if (!getCreepsInRange(found, range, iso, flags, excluded) || found.empty()) return nullptr;
  const TargetInRange* best = &found.front();
  for (const TargetInRange& r : found)
    if (r.dist < best->dist) best = &r;
  return best->monster.get();
}

// Attackers are always included. An unknown kind gets that flag alone, with neither ground nor
// flying.
std::int32_t Targeting::getOldStyleTargets(int kind) {
  std::int32_t flags = k_TARGETS_ATTACKERS;
  switch (kind) {
    case -1: flags |= k_TARGETS_GROUND | k_TARGETS_INVISIBLE; break;
    case 0: flags |= k_TARGETS_GROUND; break;
    case 1: flags |= k_TARGETS_GROUND | k_TARGETS_FLYING; break;
    case 2: flags |= k_TARGETS_FLYING; break;
    default: break;
  }
  return flags;
}

// Uses the distances recorded by the query, so a target that has moved since is hit as if it had
// not.
std::int32_t Targeting::DealLinearAEDamage(Point centre, double radius, double damage,
                                           std::span<const TargetInRange> targets, double fullRadius) {
  fullRadius = adjustedFullRadius(radius, fullRadius);
  std::int32_t total = 0;
  for (const TargetInRange& r : targets) {
    IAttackable* target = r.monster ? static_cast<IAttackable*>(r.monster.get()) : r.building;
    if (!target) continue;  // the monster has gone meanwhile
    total += dealOne(target, std::trunc(r.dist), centre, radius, damage, fullRadius);
  }
  ATTACK::Damage(centre.x, centre.y, total);
  return total;
}

// Measures each distance now, from the target's own x and y, so the centre must be in the same
// units as those.
std::int32_t Targeting::DealLinearAEDamage(Point centre, double radius, double damage,
                                           std::span<IAttackable* const> targets, double fullRadius) {
  fullRadius = adjustedFullRadius(radius, fullRadius);
  std::int32_t total = 0;
  for (IAttackable* target : targets) {
    if (!target) continue;
    const double dx = target->x() - centre.x, dy = target->y() - centre.y;
    total += dealOne(target, std::trunc(std::sqrt(dx * dx + dy * dy)), centre, radius, damage, fullRadius);
  }
  // Reported once for the whole blow, even when the total is 0.
  ATTACK::Damage(centre.x, centre.y, total);
  return total;
}

}  // namespace qf
