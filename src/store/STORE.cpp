#include "store/STORE.hpp"

#include "buildings/BFOUNDATION.hpp"
#include "ui/POPUPS.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

// The item's first price, 0 when the table gives none.
std::int64_t priceOf(const std::string& code) {
  const value::Json& items = STORE::_storeItems();
  if (!items.is_object() || !items.contains(code)) return 0;
  const value::Json& item = items[code];
  if (!item.is_object() || !item.contains("c") || !item["c"].is_array() || item["c"].empty()) return 0;
  return value::toInt64(value::toNumber(item["c"][0]));
}

// The running job of the building ends now, as its timer would have ended it.
void finishJob(BFOUNDATION& b) {
  if (b._countdownBuild.Get() > 0) {
    b.Constructed();
  } else if (b._countdownUpgrade.Get() > 0) {
    b.Upgraded();
  } else if (b._countdownFortify.Get() > 0) {
    b.Fortified();
  }
}

}  // namespace

void STORE::BuyB(const std::string& code) {
  const std::int64_t price = priceOf(code);
  if (price > BASE::_credits().Get()) {
    POPUPS::DisplayGetRadud();
    return;
  }
  if (code == "SP4") {
    BFOUNDATION* b = GLOBAL::_selectedBuilding();
    if (!b) return;
    finishJob(*b);
  }
  // The server charges the Radud with the next save and answers with the balance.
  if (price > 0) BASE::Purchase(code, price, "store");
  BASE::Save();
}

}  // namespace qf
