/*
 * Holds what is known of one hex position and answers questions about it: distance, ownership,
 * attack cost, what may be shown. Terrain sits in a packed header word, yard facts in a record
 * that is null until Setup() receives one, and range relations in tables shared between cells and
 * keyed by cell id. Getters read through to the record and fall back to neutral values, so callers
 * need not check that it was fetched. LoadForAttack() and LoadForBuild() fetch a fresh record,
 * pass it through Setup(), then open the yard or refuse. The tables hold plain cell pointers, so
 * ClearAllRelations() must run when the cells go away.
 */
#include "maproom3/MapRoom3Cell.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

#include "maproom3/MapRoom3.hpp"
#include "maproom3/MapRoom3TileSetManager.hpp"
#include "maproom3/data/MapRoom3Data.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/random.hpp"
#include "player/Player.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/LOGIN.hpp"
#include "shell/URLLoaderApi.hpp"
#include "shell/enums/EnumBaseRelationship.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "shell/utils/ABTest.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

using Json = value::Json;
using HexCellList = std::vector<MapRoom3Cell*>;

// The relation hexCellTables every cell shares, by cell id; a list exists only for the cells that
// have relations.
struct HexCellTables {
  // The lists do not own their cells. ClearData() can leave an empty list behind, so readers must
  // treat an empty list and a missing one alike.
  std::unordered_map<std::int64_t, HexCellList> cellsInAttackRange;
  std::unordered_map<std::int64_t, HexCellList> inAttackRangeOfCells;
  std::unordered_map<std::int64_t, HexCellList> inRangeOfStrongholds;
  std::unordered_map<std::int64_t, int> currentBuffEffectFrames;
};
HexCellTables& hexCellTables() { return GameContext::current().service<HexCellTables>(); }

// cellId() returns a double, while the tables need an integer key. The id is computed for the
// current map, so entries made under one map must not be read under another.
std::int64_t hexCellId(const MapRoom3Cell& cell) { return static_cast<std::int64_t>(cell.cellId()); }

// Looks up without inserting, so asking about a cell adds no entry. The pointer leads into the
// table: it survives additions for other cells, but not ClearAllRelations().
const HexCellList* hexCellList(const std::unordered_map<std::int64_t, HexCellList>& table, const MapRoom3Cell& cell) {
  auto it = table.find(hexCellId(cell));
  return it == table.end() ? nullptr : &it->second;
}
bool hexListNonEmpty(const HexCellList* list) { return list && !list->empty(); }
// Unlike the lookup above, this inserts: the first relation creates the owner's list. The
// duplicate scan is linear, which suits single additions.
void hexAddOnce(std::unordered_map<std::int64_t, HexCellList>& table, const MapRoom3Cell& owner, MapRoom3Cell* cell) {
  HexCellList& list = table[hexCellId(owner)];
  if (std::find(list.begin(), list.end(), cell) == list.end()) list.push_back(cell);
}

// The kinds whose reach counts in attackCost() and which a fortification can protect in
// DoesFortify().
bool isHexHoldingKind(std::uint32_t type) {
  return type == EnumYardType::PLAYER || type == EnumYardType::RESOURCE || type == EnumYardType::STRONGHOLD;
}

// Cut to seven bits, -1 would read 127, the border type, so the marker for an empty cell has to be
// translated before it is packed.
std::int32_t hexTypeBits(std::int32_t type) {
  return type == -1 ? static_cast<std::int32_t>(EnumYardType::EMPTY) : type;
}

}  // namespace

// The four fields fill the word: 9 + 9 + 7 + 7 = 32 bits, so column and row have room for 0 to
// 511, height and type for 0 to 127.
MapRoom3Cell::MapRoom3Cell(int x, int y, int height, int type) {
  m_CellHeaderBitField = CELL_X.packed(BitField::bitsOf(x)) | CELL_Y.packed(BitField::bitsOf(y)) |
                         CELL_HEIGHT.packed(BitField::bitsOf(height)) | CELL_TYPE.packed(BitField::bitsOf(hexTypeBits(type)));
}

MapRoom3Cell::~MapRoom3Cell() = default;

// std::floor rounds row -1 to a shift of -1, where integer division would give 0, so the shear
// stays regular for negative rows too.
int MapRoom3Cell::GetHexDistance(int ax, int ay, int bx, int by) {
  // Odd rows sit half a cell to the right: shear the columns so both axes run straight.
  auto q = [](int x, int y) { return x - static_cast<int>(std::floor(y / 2.0)); };
  // Differences of the same sign share no diagonal step, so they add up; with opposite signs one
  // diagonal step reduces both, so the larger one decides. From (0,0) to (1,1), dq = 1 and dr = 1
  // give 2; from (0,0) to (-1,1), dq = -1 and dr = 1 give 1.
  const int dq = q(bx, by) - q(ax, ay), dr = by - ay;
  if (static_cast<long long>(dq) * dr >= 0) return std::abs(dq + dr);
  return std::max(std::abs(dq), std::abs(dr));
}

int MapRoom3Cell::GetHexDistanceBetween(const IMapRoomCell& a, const IMapRoomCell& b) {
  return GetHexDistance(a.cellX(), a.cellY(), b.cellX(), b.cellY());
}

void MapRoom3Cell::setHeader(BitField field, std::int32_t v) {
  m_CellHeaderBitField = field.written(m_CellHeaderBitField, BitField::bitsOf(v));
}

// 0 means no yard: containsValidBase() and the load path test for it, so a cell without a record
// counts as having none.
double MapRoom3Cell::baseID() const { return m_CellData ? m_CellData->baseID() : 0; }
double MapRoom3Cell::baseLevel() const { return m_CellData ? m_CellData->baseLevel() : 0; }

std::string MapRoom3Cell::name() const { return m_CellData ? m_CellData->name() : std::string(); }
std::string MapRoom3Cell::socialID() const { return m_CellData ? m_CellData->socialID() : std::string(); }
std::int32_t MapRoom3Cell::userID() const { return m_CellData ? m_CellData->userID() : 0; }
std::int32_t MapRoom3Cell::allianceID() const { return m_CellData ? m_CellData->allianceID() : 0; }
std::uint32_t MapRoom3Cell::wildMonsterTribeId() const { return m_CellData ? m_CellData->wildMonsterTribeId() : 0; }
// The default must not be 0, because that value marks the player's own cells.
std::uint32_t MapRoom3Cell::relationship() const {
  return m_CellData ? m_CellData->relationship() : EnumBaseRelationship::k_RELATIONSHIP_NONE;
}
std::uint32_t MapRoom3Cell::playerLevel() const { return m_CellData ? m_CellData->playerLevel() : 0; }
std::uint32_t MapRoom3Cell::damage() const { return m_CellData ? m_CellData->damage() : 0; }
std::uint32_t MapRoom3Cell::attackRange() const { return m_CellData ? m_CellData->attackRange() : 0; }
bool MapRoom3Cell::hasDamageProtection() const { return m_CellData && m_CellData->hasDamageProtection(); }
bool MapRoom3Cell::hasTruce() const { return m_CellData && m_CellData->hasTruce(); }
bool MapRoom3Cell::isDestroyed() const { return m_CellData && m_CellData->isDestroyed(); }
bool MapRoom3Cell::isLocked() const { return m_CellData && m_CellData->isLocked(); }
bool MapRoom3Cell::isOwnedBySocialFriend() const { return m_CellData && m_CellData->isSocialFriend(); }

bool MapRoom3Cell::isBlocked() const { return isBorder() || cellHeightBits() >= MapRoom3TileSetManager::BLOCKED_CELL_STARTING_HEIGHT; }
// The player's own yard stays visible to the player even when the record marks it invisible.
bool MapRoom3Cell::isInvisible() const { return m_CellData && m_CellData->isInvisible() && !isOwnedByPlayer(); }
bool MapRoom3Cell::isOwnedByPlayer() const { return userID() == LOGIN::_playerID(); }

double MapRoom3Cell::cellId() const { return MapRoomManager::instance().CalculateCellId(cellX(), cellY()); }

// Splits players by the digest's last byte: 0 to 83 pay the plain price, 84 to 167 half, 168 to
// 255 one and a half times. The higher bound has to be tested first, or 200 would already match
// the 84 branch.
double MapRoom3Cell::attackCostGroupFactor(std::int64_t playerId) {
  const std::int32_t group = ABTest::lastTwoDigits(ABTest::UserMD5("flingercosts", playerId));
  if (group >= 168) return 1.5;
  if (group >= 84) return 0.5;
  return 1;
}

std::array<std::int64_t, 4> MapRoom3Cell::attackCost() const {
  if (isInAttackRange()) return {0, 0, 0, 0};
  const std::vector<IMapRoomCell*>* own = MapRoomManager::instance().playerOwnedCells();
  int beyond = -1;
  if (own)
    for (const IMapRoomCell* c : *own) {
      const auto* cell = dynamic_cast<const MapRoom3Cell*>(c);
      if (!cell || !isHexHoldingKind(cell->cellType())) continue;
      // An own cell 7 hexes away with range 4 leaves 3 hexes to pay for; one whose range covers
      // the distance leaves 0. The smallest gap wins.
      const int d = std::max(0, GetHexDistanceBetween(*cell, *this) - static_cast<int>(cell->attackRange()));
      if (beyond < 0 || d < beyond) beyond = d;
    }
  // Still -1 when the player's list is missing or holds no player, resource or stronghold cell;
  // the cost is then zero rather than negative.
  if (beyond < 0) return {0, 0, 0, 0};
  const auto& attacker = GLOBAL::attackingPlayer();
  // The clamp keeps the index inside the eleven table entries. Without an attacking player level 0
  // applies, and its price is 0.
  const int level = std::clamp(attacker ? attacker->townHallLevel : 0, 0, 10);
  const double perHex = std::trunc(ATTACK_COST_MULTIPLIERS_BY_TOWN_HALL_LEVEL[static_cast<std::size_t>(level)] *
                                   MapRoomManager::instance().attackCostMultiplier().value());
  // Level 5 with a map multiplier of 1 costs 1600 per hex; in the 1.5 group, 3 hexes beyond reach,
  // that makes 7200. The per-hex price is truncated before the group factor and the product again
  // afterwards, so merging the steps could change the amount.
  const auto cost =
      static_cast<std::int64_t>(std::trunc(perHex * attackCostGroupFactor(LOGIN::_playerID()) * beyond));
  return {cost, cost, cost, 0};
}

bool MapRoom3Cell::hasCellsInAttackRange() const { return hexListNonEmpty(cellsInAttackRange()); }
bool MapRoom3Cell::isInAttackRange() const { return hexListNonEmpty(inAttackRangeOfCells()); }
bool MapRoom3Cell::isInRangeOfStronghold() const { return hexListNonEmpty(inRangeOfStrongholds()); }
const HexCellList* MapRoom3Cell::cellsInAttackRange() const { return hexCellList(hexCellTables().cellsInAttackRange, *this); }
const HexCellList* MapRoom3Cell::inAttackRangeOfCells() const { return hexCellList(hexCellTables().inAttackRangeOfCells, *this); }
const HexCellList* MapRoom3Cell::inRangeOfStrongholds() const { return hexCellList(hexCellTables().inRangeOfStrongholds, *this); }

// The first request picks a random frame and stores it, so later requests for this cell agree. The
// graphic writes its progress back through the setter, and a redraw continues from there.
int MapRoom3Cell::currentBuffEffectFrame() {
  auto& frames = hexCellTables().currentBuffEffectFrames;
  auto it = frames.find(hexCellId(*this));
  if (it != frames.end()) return it->second;
  const int frame = static_cast<int>(cosmeticRandom().range(0, BUFF_EFFECT_FRAMES));
  frames[hexCellId(*this)] = frame;
  return frame;
}
void MapRoom3Cell::currentBuffEffectFrame(int frame) { hexCellTables().currentBuffEffectFrames[hexCellId(*this)] = frame; }

void MapRoom3Cell::AddCellInAttackRange(MapRoom3Cell* cell) { hexAddOnce(hexCellTables().cellsInAttackRange, *this, cell); }
void MapRoom3Cell::AddCellsInAttackRange(const std::vector<MapRoom3Cell*>& cells) {
  // A wide range gives a long list: dedupe through a set, not a scan per cell.
  HexCellList& list = hexCellTables().cellsInAttackRange[hexCellId(*this)];
  // Seeded with what the list already holds, so repeats are dropped whether they come from earlier
  // calls or from the argument itself; new cells keep their order.
  std::unordered_set<const MapRoom3Cell*> have(list.begin(), list.end());
  for (MapRoom3Cell* cell : cells)
    if (have.insert(cell).second) list.push_back(cell);
}
void MapRoom3Cell::AddInAttackRangeOf(MapRoom3Cell* cell) { hexAddOnce(hexCellTables().inAttackRangeOfCells, *this, cell); }
void MapRoom3Cell::AddInRangeOfStronghold(MapRoom3Cell* cell) { hexAddOnce(hexCellTables().inRangeOfStrongholds, *this, cell); }

void MapRoom3Cell::ClearAllRelations() {
  // Goes through live() and find() instead of hexCellTables(), so a missing context or missing
  // tables simply leaves nothing to empty.
  GameContext* context = GameContext::live();
  if (HexCellTables* t = context ? context->find<HexCellTables>() : nullptr) *t = HexCellTables{};
}

// A key that is absent or null leaves its header field as it was, so a reply may carry yard data
// without terrain.
void MapRoom3Cell::Setup(const Json& cellData) {
  if (cellData.is_object()) {
    auto i = cellData.find("i");
    if (i != cellData.end() && !i->is_null()) setHeader(CELL_HEIGHT, value::toInt32(*i));
    auto b = cellData.find("b");
    if (b != cellData.end() && !b->is_null()) setHeader(CELL_TYPE, hexTypeBits(value::toInt32(*b)));
  }
  // An existing record is updated in place, so a pointer from cellData() stays valid across
  // replies.
  if (m_CellData)
    m_CellData->Map(cellData);
  else
    m_CellData = std::make_unique<MapRoom3CellData>(cellData);
}

// Height and type stay in the header. Other cells' lists that name this cell are not touched.
void MapRoom3Cell::ClearData() {
  HexCellTables& t = hexCellTables();
  const std::int64_t id = hexCellId(*this);
  for (auto* table : {&t.cellsInAttackRange, &t.inAttackRangeOfCells, &t.inRangeOfStrongholds}) {
    auto it = table->find(id);
    // Emptied, not erased, so a list pointer handed out earlier still points at a list.
    if (it != table->end()) it->second.clear();
  }
  t.currentBuffEffectFrames.erase(id);
  m_CellData.reset();
}

// Stays false until a record with a yard id has arrived, since baseID() is 0 before that.
bool MapRoom3Cell::DoesContainDisplayableBase() const {
  return !isBorder() && !isBlocked() && !isInvisible() && containsValidBase();
}

// The argument is the protected yard, this cell the fortification. Wild yards share user id 0, so
// the tribe must match as well, or one tribe's fortification would count for another's yard. Null
// gives false.
bool MapRoom3Cell::DoesFortify(const MapRoom3Cell* cell) const {
  return cell && cell->DoesContainDisplayableBase() && cellType() == EnumYardType::FORTIFICATION &&
         userID() == cell->userID() && wildMonsterTribeId() == cell->wildMonsterTribeId() &&
         isHexHoldingKind(cell->cellType());
}

std::string MapRoom3Cell::GetLocalisedCellTypeName() const {
  switch (cellType()) {
    case EnumYardType::PLAYER:
      return KEYS::Get("mr3_starter_cell_name");
    case EnumYardType::RESOURCE:
      return KEYS::Get("mr3_resource_cell_name");
    case EnumYardType::STRONGHOLD:
      return KEYS::Get("mr3_stronghold_cell_name");
    case EnumYardType::FORTIFICATION:
      return KEYS::Get("mr3_fortification_cell_name");
    default:
      // Other types have a name only where a wild yard stands; an empty string means there is
      // nothing to show.
      return isOwnedByWildMonster() ? KEYS::Get("mr3_wild_monster_cell_name") : std::string();
  }
}

// The manager's table owns the result. Null covers both a table that is not there and an alliance
// it does not list.
const MapRoom3AllianceData* MapRoom3Cell::GetAllianceData() const {
  const auto* table = MapRoomManager::instance().allianceDataById();
  if (!table) return nullptr;
  auto it = table->find(allianceID());
  return it == table->end() ? nullptr : it->second.get();
}

void MapRoom3Cell::LoadForAttack() { loadThen(false); }
void MapRoom3Cell::LoadForBuild() { loadThen(true); }

// Returns at once; the outcome arrives in one of the two callbacks, which take down the waiting
// message before showing anything else. The refusal is copied into both and holds only a pointer
// to a string literal, so it outlives this call.
void MapRoom3Cell::loadThen(bool forBuild) {
  const char* refusal = forBuild ? "mr3_base_locked_cannot_enter" : "mr3_base_locked_cannot_attack";
  auto refuse = [refusal] { GLOBAL::Message(KEYS::Get(refusal), KEYS::Get("btn_ok")); };
  GLOBAL::WaitShow(KEYS::Get("msg_loading"));
  // The reply finds the cell again through the map that asked, so a map replaced meanwhile
  // takes no reply meant for the old one.
  std::weak_ptr<MapRoom3Data> asked;
  if (const auto* map = MapRoom3::current()) asked = map->data();
  const int x = cellX(), y = cellY();
  URLLoaderApi().load(
      MapRoom3Data::GetCellsRequestURL(), {{"cellids", Json::array({cellId()}).dump()}},
      [asked, x, y, forBuild, refuse](const Json& reply) {
        GLOBAL::WaitHide();
        const std::shared_ptr<MapRoom3Data> store = asked.lock();
        // The position is captured rather than this, because the cell may be gone when the reply
        // arrives. With no current map at the time of asking, the weak pointer is empty and the
        // reply ends in a refusal.
        MapRoom3Cell* cell = store ? store->GetMapRoom3Cell(x, y) : nullptr;
        const Json none = nullptr;
        const Json& records = reply.is_object() ? reply.value("celldata", none) : none;
        // The tests run left to right, so the first element is read only once the array is known
        // to have one.
        if (!cell || !records.is_array() || records.empty() || !records[0].is_object()) return refuse();
        // Applied before the checks, so lock, yard id and owner are judged on the fresh record.
        cell->Setup(records[0]);
        // A cell without a yard has nothing to open (yard 0 would load the home yard).
        const bool refused = cell->isLocked() || cell->baseID() == 0 || (forBuild && !cell->isOwnedByPlayer());
        if (refused) {
          refuse();
          if (forBuild) MapRoom3::RefreshWindow();
          return;
        }
        // The first match decides. Wild yards have user id 0 and are sorted out before the friend
        // test.
        const std::string mode = forBuild                        ? "build"
                                 : cell->userID() == 0           ? "wmview"
                                 : cell->isOwnedBySocialFriend() ? "help"
                                                                 : "view";
        // Set before LoadBase(), so the hub already points at this cell when the yard starts to
        // load.
        GLOBAL::_currentCell() = CellRef(store->shared(cell));
        BASE::LoadBase("", 0, cell->baseID(), mode, false, static_cast<int>(cell->cellType()), cell->cellId());
      },
      [refuse](const std::string& failure) {
        LOGGER::Log("err", "MapRoom3Cell load failed: " + failure);
        GLOBAL::WaitHide();
        refuse();
      });
}

}  // namespace qf

// Every position of a map of up to 512 × 512 has one of these.
static_assert(sizeof(qf::MapRoom3Cell) <= 32, "a hex cell without its record stays within 32 bytes");
