// What happens to a placed building apart from its growth: it falls in an attack, is repaired,
// or is recycled for part of its cost (decorations go back into storage).
#include <algorithm>
#include "shell/BaseModes.hpp"
#include <cmath>
#include <string>

#include "ai/ATTACK.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/HOUSING.hpp"
#include "catalogue/building_props.hpp"
#include "pathing/PATHING.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/events/BuildingEvent.hpp"
#include "ui/UI2.hpp"
#include "yard/BASE.hpp"
#include "yard/BUILDINGOPTIONS.hpp"
#include "yard/QUEUE.hpp"
#include "yard/inventory/InventoryManager.hpp"

namespace qf {

using Json = value::Json;
using catalogue::CostLevel;

namespace {

// An upgrade running when its building falls loses half the time already worked, at most
// eight hours.
constexpr std::int64_t kMostSetback = 28800;


std::string downedTextWithRoom(std::size_t n) {
  std::string s;
  s.reserve(n);
  return s;
}

// One thread; kept for their room, made with the program with room for a long name and line.
std::string downedName = downedTextWithRoom(64), downedFilled = downedTextWithRoom(256),
            downedHtml = downedTextWithRoom(320);

void downedLine(const BFOUNDATION& b, const char* key) {
  std::string &name = downedName, &filled = downedFilled, &line = downedHtml;
  const std::string v1 = value::toText(Json(b._lvl.Get())), v3 = value::toText(Json(b._lvl.Get() + 1));
  b.nameInto(name);
  KEYS::FillInto(filled, key, {{"v1", v1}, {"v2", name}, {"v3", v3}});
  line.assign("<font color=\"#FF0000\">");
  line += filled;
  line += "</font>";
  ATTACK::Log("b" + std::to_string(b._id), line);
}

bool isGiftOrTaunt(const BFOUNDATION& b) { return b._class == "taunt" || b._class == "gift"; }

// A message whose one button runs the operation on the building, if it is still there.
void ask(const std::string& key, const std::string& button, std::uint32_t id, void (BFOUNDATION::*op)()) {
  GLOBAL::Message(KEYS::Get(key), KEYS::Get(button), [id, op](const Json&) {
    if (BFOUNDATION* b = BASE::getBuildingByID(id)) (b->*op)();
  });
}

}  // namespace

// --- repair ---

void BFOUNDATION::Repair() {
  _repairing = 1;
  _destroyed = false;
  Update();
  BASE::Save();
}

void BFOUNDATION::Repaired() {
  _repairing = 0;
  _health.Set(maxHealth());
  if (_type == 15 || _type == 128) HOUSING::HousingSpace();
  Description();
  UI2::Update();
  Update();
}

// --- destruction ---

void BFOUNDATION::Destroyed(bool /*byAttack*/) {
  if (!_destroyed) {
    _destroyed = true;
    if (_countdownBuild.Get() > 0) {
      downedLine(*this, "attack_log_downed_buildcancel");
    } else if (_countdownUpgrade.Get() > 0) {
      const CostLevel* row = _buildingProps ? _buildingProps->costFrom(static_cast<int>(_lvl.Get())) : nullptr;
      const std::int64_t full =
          row ? static_cast<std::int64_t>(std::trunc(row->time * GLOBAL::_buildTime())) : 0;
      const std::int64_t setback = std::min<std::int64_t>((full - _countdownUpgrade.Get()) / 2, kMostSetback);
      downedLine(*this, "attack_log_downed_upgradecancel");
      const std::int64_t left = _countdownUpgrade.Get() + setback;
      _countdownUpgrade.Set(static_cast<double>(left < 0 ? 0 : left));
    } else {
      downedLine(*this, "attack_log_downed");
    }
    Update(true);
    // A ruin no longer blocks monsters.
    GridCost(false);
    PATHING::ResetCosts();
    BASE::Save();
  }
  _repairing = 0;
}

// --- recycling ---

void BFOUNDATION::Recycle() {
  if (inBuildMode()) {
    const bool outpost = BASE::isOutpostOrAshdeepOutpost();
    if (_countdownBuild.Get() > 0) {
      if (outpost)
        GLOBAL::Message(KEYS::Get("msg_stopconstructionoutpostbuilding"));
      else
        ask("msg_stopconstructionconfirm", "msg_destroybuilding_btn", _id, &BFOUNDATION::RecycleB);
    } else if (isGiftOrTaunt(*this)) {
      ask("msg_recycleconfirm", "msg_recyclebuilding_btn", _id, &BFOUNDATION::RecycleC);
    } else if (_class == "decoration") {
      ask("ui_placeinstorage", "btn_addstorage", _id, &BFOUNDATION::RecycleB);
    } else if (!_blockRecycle) {
      const auto& override = _buildingProps ? _buildingProps->recycleconfirmationoverride : std::nullopt;
      ask(override ? *override : "msg_recycleconfirm", "msg_recyclebuilding_btn", _id, &BFOUNDATION::RecycleB);
    } else {
      GLOBAL::Message(KEYS::Get(outpost ? "msg_recycleoutpostbuilding" : "msg_recycleunavailable"));
    }
  }
  GLOBAL::eventDispatcher().dispatchEvent(BuildingEvent(BuildingEvent::ATTEMPT_RECYCLE, this));
}

void BFOUNDATION::RecycleB() {
  BUILDINGOPTIONS::Hide();
  if (_blockRecycle) return;
  if (_class == "decoration") {
    RecycleC();
    return;
  }
  // Guards against paying twice while the removal runs.
  if (_recycled) return;
  _recycled = true;
  const Json refund = RecycleCost();
  const bool realm = BASE::isAshdeepBuilding(_type);
  for (int r = 1; r <= 4; ++r) {
    const double amount = value::toNumber(refund["r" + std::to_string(r)]);
    if (amount != 0) BASE::Fund(r, std::trunc(amount), false, nullptr, realm);
  }
  const int type = _type;
  const std::int64_t level = _lvl.Get();
  RecycleC();
  LOGGER::Stat(Json::array({40, type, level}));
}

Json BFOUNDATION::RecycleCost() const {
  Json out{{"r1", 0}, {"r2", 0}, {"r3", 0}, {"r4", 0}};
  const catalogue::BuildingProps* live = GLOBAL::buildingRecord(_type);
  const catalogue::BuildingProps* record = live ? live : _buildingProps;
  if (!record || record->isRewarded()) return out;
  // The step in progress is not part of the refund; at level 0 the first row comes back whole.
  const catalogue::RecycleValue v = record->recycleValue(static_cast<int>(_lvl.Get()));
  out["r1"] = v.r1;
  out["r2"] = v.r2;
  out["r3"] = v.r3;
  out["r4"] = v.r4;
  return out;
}

void BFOUNDATION::RecycleC() {
  GridCost(false);
  if (auto layer = MAP::_BUILDINGTOPS(); layer && _mc->parent() == layer.get()) layer->removeChild(_mc);
  if (auto layer = MAP::_BUILDINGFOOTPRINTS(); layer && _mcFootprint && _mcFootprint->parent() == layer.get())
    layer->removeChild(_mcFootprint);
  QUEUE::Remove("building" + std::to_string(_id), false, this);
  BASE::BuildingDeselect();
  if (_class == "decoration")
    InventoryManager::buildingStorageAdd(_type, isTotem2(_type) ? static_cast<int>(_lvl.Get()) : 0);
  clear();
  BASE::Save();
}

}  // namespace qf
