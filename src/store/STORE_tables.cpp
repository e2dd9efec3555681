// The store's tables: what a yard load hands over, the inventory, and the layout of the tabs
// by yard, map generation and descent.
#include <algorithm>

#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "store/STORE.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

using Codes = std::vector<std::string>;

// "BR" + resource + size, the realm's with the trailing "I".
Codes packs(const std::string& suffix) {
  Codes out;
  // Runs resource by resource, sizes inside: BR11, BR12, BR13, BR21 and so on to BR43, twelve
  // codes in all. The suffix goes after the size digit, so "I" gives BR11I.
  for (char r = '1'; r <= '4'; ++r)
    for (char size = '1'; size <= '3'; ++size) out.push_back(std::string("BR") + r + size + suffix);
  return out;
}

Codes joined(std::initializer_list<Codes> parts) {
  Codes out;
  for (const Codes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Wraps each list as the single page of its tab. The lists come by value so that callers can move
// theirs in, and an empty one still leaves a page, with no codes on it.
STORE::Grouping tabs(Codes t1, Codes t2, Codes t3, Codes t4) {
  return {{{std::move(t1)}, {std::move(t2)}, {std::move(t3)}, {std::move(t4)}}};
}

// The order of the tests matters: an outpost is settled first, then the main yard, and whatever
// remains gets the Ashdeep list. The map generation only changes which codes a tab holds; there
// are four tabs in each case.
STORE::Grouping layout() {
  const bool map3 = MapRoomManager::instance().isInMapRoom3();
  if (BASE::isOutpost()) {
    if (map3) return tabs({}, {}, {"SP1", "SP2", "SP3", "SP4", "FIX"}, {});
    return tabs({"BST", "BLK2", "BLK3", "BLK4", "BLK5"}, packs(""),
                {"SP1", "SP2", "SP3", "SP4", "POD", "FIX", "HOD", "HOD2", "HOD3"},
                {"PRO1", "PRO2", "PRO3", "TOD", "EXH"});
  }
  if (BASE::isMainYard()) {
    Codes protection = map3 ? Codes{"PRO1", "PRO2", "PRO3", "MOD", "MDOD", "MSOD", "TOD"}
                            : Codes{"PRO1", "PRO2", "PRO3", "MOD", "MDOD", "MSOD", "EXH", "TOD"};
    Codes resources = MAPROOM_DESCENT::DescentPassed() ? joined({packs(""), packs("I"), {"BIP"}})
                                                       : joined({packs(""), {"BIP"}});
    return tabs({"BEW", "BST", "ENL", "BLK2", "BLK3", "BLK4", "BLK5"}, std::move(resources),
                {"SP1", "SP2", "SP3", "SP4", "POD", "FIX", "HOD", "HOD2", "HOD3"}, std::move(protection));
  }
  // The Ashdeep yard and its outposts.
  return tabs({"ENLI", "BLK2I", "BLK3I"}, joined({packs("I"), {"BIP"}}),
              {"SP1", "SP2", "SP3", "SP4", "FIX", "HODI", "HOD2I", "HOD3I"},
              map3 ? Codes{"PRO1", "PRO2", "PRO3", "TODI"} : Codes{"PRO1", "PRO2", "PRO3", "EXHI", "TODI"});
}

bool present(const value::Json& table) { return table.is_object(); }

}  // namespace

// Empties the tables before looking at the arguments, so a load without items or owned data leaves
// an empty store instead of the previous yard's. The inventory may be missing on its own, which
// counts as holding nothing. Variables and ProcessPurchases come last because the tables must be
// filled by then.
void STORE::Data(const value::Json& items, const value::Json& owned, const value::Json& inventory) {
  State& s = state();
  s.storeItems = value::Json::object();
  s.storeData = value::Json::object();
  s.inventory.clear();
  GLOBAL::_monsterOverdrive().Set(0);
  if (!present(items) || !present(owned)) return;
  s.storeItems = items;
  s.storeData = owned;
  if (inventory.is_object())
    for (const auto& [code, count] : inventory.items()) s.inventory[code] = SecNum(value::toInt64(value::toNumber(count)));
  Variables();
  ProcessPurchases();
}

std::string STORE::InventoryExport() {
  value::Json out = value::Json::object();
  for (const auto& [code, count] : state().inventory) out[code] = count.Get();
  return out.dump();
}

std::string STORE::InventoryKey(const std::string& code) {
  // The inventory counts speed-ups under their first three characters: "SP4" stays as it is, while
  // a longer code beginning with "SP4" is cut to "SP4". Other codes are their own key.
  return code.rfind("SP", 0) == 0 && code.size() > 3 ? code.substr(0, 3) : code;
}

std::int64_t STORE::GetInventory(const std::string& code) {
  const auto& inv = state().inventory;
  const auto it = inv.find(InventoryKey(code));
  return it == inv.end() ? 0 : it->second.Get();
}

// Searches the layout that rebuildLayout last stored. A change of yard, map generation or descent
// shows here after the next rebuild, not before.
bool STORE::offered(const std::string& code) {
  for (const auto& tab : state().grouping)
    for (const auto& page : tab)
      if (std::find(page.begin(), page.end(), code) != page.end()) return true;
  return false;
}

void STORE::rebuildLayout() { state().grouping = layout(); }

}  // namespace qf
