#include "windows/HATCHERYPOPUP.hpp"

#include <string>

#include "buildings/CREATURELOCKER.hpp"
#include "buildings/HATCHERY.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/POPUPS.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "yard/BASE.hpp"

namespace qf {

using Json = value::Json;

namespace {

constexpr int kQueuePurse = 4;
constexpr std::int64_t kHatcheryStackLimit = 20;
constexpr std::size_t kCentreStacks = 7;

// Only kinds unlocked in the locker may be queued.
bool unlockedKind(const std::string& id) {
  const Json& locker = CREATURELOCKER::_lockerData();
  if (!locker.is_object() || !locker.contains(id) || !locker[id].is_object()) return false;
  return value::toInt64(locker[id].value("t", Json(0))) == 2;
}

std::int64_t stackCountOf(const Json& stack) { return value::toInt64(stack[1]); }

// The counts and names of what finish-now would deliver, as the confirmation lists them.
std::string finishList(const FinishQueue& queue) {
  std::vector<std::pair<double, std::string>> items;
  for (const auto& [id, count] : queue.entries()) {
    const CreatureRow* row = CREATURELOCKER::_creatures().find(id);
    items.emplace_back(static_cast<double>(count), row ? KEYS::Get(row->name) : id);
  }
  return GLOBAL::Array2String(items);
}

void removeWindow(const std::shared_ptr<Sprite>& window) {
  GLOBAL::BlockerRemove();
  SOUNDS::Play("close");
  BASE::BuildingDeselect();
  if (window) window->removeFromParent();
}

}  // namespace

// --- shared ---

HatcheryWindowBase::HatcheryWindowBase() : tQueue(std::make_shared<TextField>()) {}

bool HatcheryWindowBase::payFor(const std::string& id) {
  const double cost = static_cast<double>(HatcheryBase::figure(id, "cResource"));
  const bool ashdeep = BASE::isAshdeepCreep(id);
  if (cost > 0 && BASE::Charge(kQueuePurse, cost, true, ashdeep) == 0) {
    GLOBAL::Message(BASE::isAshdeepMainYardOrOutpost() ? "Not enough Magma." : KEYS::Get("hat_notenoughgoo"));
    return false;
  }
  BASE::Charge(kQueuePurse, cost, false, ashdeep);
  return true;
}

void HatcheryWindowBase::refund(const std::string& id) {
  BASE::Fund(kQueuePurse, static_cast<double>(HatcheryBase::figure(id, "cResource")), false, nullptr,
             BASE::isAshdeepCreep(id));
}

void HatcheryWindowBase::RemoveFromStack(std::size_t index) {
  HatcheryBase* b = building();
  if (!b || !b->_monsterQueue.is_array() || index >= b->_monsterQueue.size()) return;
  Json& stack = b->_monsterQueue[index];
  refund(stack[0].get<std::string>());
  const std::int64_t left = stackCountOf(stack) - 1;
  if (left <= 0)
    b->_monsterQueue.erase(b->_monsterQueue.begin() + static_cast<std::ptrdiff_t>(index));
  else
    stack[1] = left;
  Update();
}

void HatcheryWindowBase::Center() { POPUPSETTINGS::AlignToCenter(*this); }

void HatcheryWindowBase::ScaleUp() { POPUPSETTINGS::ScaleUp(shared_from_this()); }

void HatcheryWindowBase::Update() {
  if (!tQueue->parent()) addChild(tQueue);
  HatcheryBase* b = building();
  if (!b) return;
  std::string text;
  if (!b->_inProduction.empty())
    text += b->_inProduction + " " + GLOBAL::ToTime(static_cast<double>(b->_countdownProduce.Get())) + "\n";
  if (b->_monsterQueue.is_array())
    for (const Json& stack : b->_monsterQueue)
      text += stack[0].get<std::string>() + " x " + std::to_string(stackCountOf(stack)) + "\n";
  text += std::to_string(b->_finishCost.Get());
  tQueue->setText(text);
}

void HatcheryWindowBase::confirmFinish(std::function<void()> finish, const char* fullKey) {
  HatcheryBase* b = building();
  if (!b) return;
  if (b->_finishCost.Get() <= 0) {
    GLOBAL::Message(KEYS::Get(fullKey));
    return;
  }
  if (BASE::_credits().Get() < b->_finishCost.Get()) {
    POPUPS::DisplayGetRadud();
    return;
  }
  const std::string text =
      b->_finishAll ? KEYS::Get("msg_finishqueue")
                    : KEYS::Get("msg_fillhousing", Json{{"v1", finishList(b->_finishQueue)}, {"v2", b->_finishCost.Get()}});
  GLOBAL::Confirm(text, KEYS::Get("btn_finish"), [finish = std::move(finish)](const Json&) { finish(); });
}

// --- the hatchery window ---

void HATCHERYPOPUP::Setup(BFOUNDATION& hatchery) {
  hatchery_ = BuildingHandle(&hatchery);
  Update();
}

BUILDING13* HATCHERYPOPUP::hatchery() const { return dynamic_cast<BUILDING13*>(hatchery_.get()); }
HatcheryBase* HATCHERYPOPUP::building() const { return hatchery(); }

bool HATCHERYPOPUP::AddMonster(const std::string& id) {
  BUILDING13* h = hatchery();
  if (!h || !unlockedKind(id)) return false;
  Json& queue = h->_monsterQueue;
  if (!queue.is_array()) queue = Json::array();
  Json* joined = nullptr;
  for (Json& stack : queue)
    if (stack[0] == id && stackCountOf(stack) < kHatcheryStackLimit) {
      joined = &stack;
      break;
    }
  const std::size_t stacks = static_cast<std::size_t>(1 + h->_lvl.Get());
  if (!joined && queue.size() >= stacks) {
    SOUNDS::Play("error1");
    return false;
  }
  if (!payFor(id)) return false;
  if (joined) {
    (*joined)[1] = stackCountOf(*joined) + 1;
  } else {
    queue.push_back(Json::array({id, 1}));
    if (h->_inProduction.empty()) h->StartProduction();
  }
  Update();
  return true;
}

void HATCHERYPOPUP::RemoveInProduction() {
  BUILDING13* h = hatchery();
  if (!h || h->_inProduction.empty()) return;
  refund(h->_inProduction);
  h->StartProduction();
  Update();
}

void HATCHERYPOPUP::Finish() {
  const bool ashdeep = BASE::isAshdeepMainYardOrOutpost();
  confirmFinish(
      [handle = hatchery_] {
        if (auto* h = dynamic_cast<BUILDING13*>(handle.get())) h->FinishNow();
      },
      ashdeep ? "msg_compoundfull" : "msg_housingfull");
}

// --- the control centre window ---

void HATCHERYCCPOPUP::Setup() { Update(); }

HatcheryBase* HATCHERYCCPOPUP::building() const { return dynamic_cast<BUILDING16*>(GLOBAL::_bHatcheryCC().get()); }

bool HATCHERYCCPOPUP::AddMonster(const std::string& id) {
  HatcheryBase* cc = building();
  if (!cc || !unlockedKind(id)) return false;
  Json& queue = cc->_monsterQueue;
  if (!queue.is_array()) queue = Json::array();
  const bool joins = !queue.empty() && queue.back()[0] == id &&
                     stackCountOf(queue.back()) < static_cast<std::int64_t>(HATCHERYCC::queueLimit());
  if (!joins && queue.size() >= kCentreStacks) {
    SOUNDS::Play("error1");
    return false;
  }
  if (!payFor(id)) return false;
  if (joins)
    queue.back()[1] = stackCountOf(queue.back()) + 1;
  else
    queue.push_back(Json::array({id, 1}));
  cc->Tick(1);
  Update();
  return true;
}

void HATCHERYCCPOPUP::StopHatchery(BUILDING13& hatchery) {
  if (hatchery._inProduction.empty()) return;
  refund(hatchery._inProduction);
  hatchery._inProduction = "";
  hatchery.ResetProduction();
  Update();
}

void HATCHERYCCPOPUP::Finish() {
  confirmFinish(
      [] {
        if (auto* cc = dynamic_cast<BUILDING16*>(GLOBAL::_bHatcheryCC().get())) cc->FinishNow();
      },
      "msg_housingfull");
}

// --- the building menu ---

std::string hatcheryMenuButton(const BFOUNDATION& building) {
  if (building._type == HATCHERYCC::TYPE || GLOBAL::_bHatcheryCC()) return "btn_openhcc";
  return BASE::isAshdeepMainYardOrOutpost() ? "btn_viewincubator" : "btn_viewhatchery";
}

void pressHatcheryMenuButton(BFOUNDATION& building) {
  if (hatcheryMenuButton(building) == "btn_openhcc")
    HATCHERYCC::Show();
  else
    HATCHERY::Show(building);
}

// --- the statics that open and close them ---

void HATCHERY::Show(BFOUNDATION& hatchery) {
  State& s = state();
  if (s.open) return;
  s.open = true;
  GLOBAL::BlockerAdd();
  s.mc = std::make_shared<HATCHERYPOPUP>();
  if (const auto& layer = GLOBAL::_layerWindows()) layer->addChild(s.mc);
  s.mc->Setup(hatchery);
  s.mc->Center();
  s.mc->ScaleUp();
}

void HATCHERY::Hide(Event*) {
  State& s = state();
  if (!s.open) return;
  removeWindow(s.mc);
  s.open = false;
  s.mc = nullptr;
}

void HATCHERY::Tick() {
  CallTrace::note("HATCHERY.Tick");
  if (const auto& mc = state().mc) mc->Update();
}

void HATCHERYCC::Show() {
  State& s = state();
  if (s.open) return;
  s.open = true;
  GLOBAL::BlockerAdd();
  s.mc = std::make_shared<HATCHERYCCPOPUP>();
  if (const auto& layer = GLOBAL::_layerWindows()) layer->addChild(s.mc);
  s.mc->Setup();
  s.mc->Center();
  s.mc->ScaleUp();
}

void HATCHERYCC::Hide(Event*) {
  State& s = state();
  if (!s.open) return;
  removeWindow(s.mc);
  s.open = false;
  s.mc = nullptr;
}

void HATCHERYCC::Tick() {
  CallTrace::note("HATCHERYCC.Tick");
  if (const auto& mc = state().mc) mc->Update();
}

}  // namespace qf
