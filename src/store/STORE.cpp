#include "store/STORE.hpp"

#include <algorithm>

#include "buildings/ACADEMY.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "buildings/MONSTERLAB.hpp"
#include "player/Player.hpp"
#include "shell/LOGGER.hpp"
#include "shell/KEYS.hpp"
#include "shell/MESSAGE.hpp"
#include "store/STOREPOPUP.hpp"
#include "ui/POPUPS.hpp"
#include "yard/BASE.hpp"

namespace qf {

void STORE::Hide() {
  State& s = state();
  s.open = false;
  if (const auto window = s.mc) {
    s.mc.reset();
    window->removeFromParent();
  }
}

void STORE::SpeedUp(const std::string& item) {
  State& s = state();
  s.speedUps.push_back(item);
  if (GLOBAL::mode() != GLOBAL::e_BASE_MODE().BUILD || s.mc) return;
  s.mc = STOREPOPUP::create(STOREPOPUP::kSpeedUpTab);
  if (const auto& layer = GLOBAL::_layerWindows()) layer->addChild(s.mc);
  s.mc->Resize();
  s.open = true;
}

// The store window comes with the store's steps; until then an opening is recorded once the
// store's own refusals have been made.
void STORE::open(int tab, double page, const std::vector<std::string>& codes) {
  if (GLOBAL::mode() != "build") return;
  if (BASE::isMainYard() && !GLOBAL::_bStore()) {
    GLOBAL::Message(KEYS::Get("str_notbuilt"));
    return;
  }
  state().opened.push_back({tab, page, codes});
}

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

// The seconds a speed-up item takes off ("SP1" to "SP3"); the finishing one ("SP4") ends the work.
std::int64_t speedUpSeconds(const std::string& code) {
  if (code.size() < 3) return 0;
  switch (code[2]) {
    case '1': return 300;
    case '2': return 3600;
    case '3': return 7200;
    default: return 0;
  }
}

// Moves an end time earlier by the bought seconds; the finishing item, or one that passes
// the end, puts it at `finished`. The work itself finishes on its next tick.
void moveEnd(std::int64_t& end, const std::string& code, std::int64_t finished) {
  end -= speedUpSeconds(code);
  const bool finishing = code.size() >= 3 && code[2] == '4';
  if (finishing || end < finished) end = finished;
}

// A speed-up of the monster work the selected building runs: the locker's unlock, the
// academy's training, the lab's power-up. False when it runs none.
bool speedUpMonsterWork(BFOUNDATION& b, const std::string& code) {
  const std::int64_t now = GLOBAL::Timestamp();
  if (b._type == 8) {
    const std::string id = CREATURELOCKER::_unlocking();
    value::Json& data = CREATURELOCKER::_lockerData();
    if (id.empty() || !data.contains(id) || value::toInt64(data[id].value("t", value::Json(0))) != 1) return false;
    std::int64_t end = value::toInt64(data[id].value("e", value::Json(0)));
    moveEnd(end, code, now);
    data[id]["e"] = end;
    CREATURELOCKER::Update();
    LOGGER::Stat(value::Json::array({3, CREATURELOCKER::kindNumber(id), code}));
    return true;
  }
  if (b._type == ACADEMY::ID) {
    const std::string id = ACADEMY::_monsterID();
    const auto& player = GLOBAL::player();
    if (!player || !player->m_upgrades.contains(id)) return false;
    AcademyRecord& r = player->m_upgrades.find(id)->second;
    if (!r.time) return false;
    moveEnd(*r.time, code, now + 1);
    ACADEMY::Update();
    LOGGER::Stat(value::Json::array({4, CREATURELOCKER::kindNumber(id), code}));
    return true;
  }
  if (b._type == 116) {
    MONSTERLAB* lab = MONSTERLAB::lab();
    if (!lab || !lab->powering()) return false;
    moveEnd(lab->_upgradeFinishTime, code, now + 1);
    LOGGER::Stat(value::Json::array({51, CREATURELOCKER::kindNumber(lab->_upgrading), code}));
    return true;
  }
  return false;
}

}  // namespace

void STORE::BuyB(const std::string& code) {
  const std::int64_t price = priceOf(code);
  if (price > BASE::_credits().Get()) {
    POPUPS::DisplayGetRadud();
    return;
  }
  if (code.rfind("SP", 0) == 0) {
    BFOUNDATION* b = GLOBAL::_selectedBuilding();
    if (!b) return;
    if (!speedUpMonsterWork(*b, code) && code == "SP4") finishJob(*b);
  }
  // The server charges the Radud with the next save and answers with the balance.
  if (price > 0) BASE::Purchase(code, price, "store");
  BASE::Save();
}

}  // namespace qf
