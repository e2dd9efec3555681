// Placing a new building and fixing any building into the yard: the release that accepts or
// refuses the spot and takes the price, the grid and the yard lookups, cancelling a placement,
// the worker's arrival that sends the resource parcels, and the message fields of signs.
#include <cmath>
#include "shell/BaseModes.hpp"
#include <memory>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/BuildingOverlay.hpp"
#include "catalogue/building_props.hpp"
#include "effects/ResourceParcels.hpp"
#include "pathing/PATHING.hpp"
#include "rendering/GRID.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/LOGIN.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/events/BuildingEvent.hpp"
#include "store/STORE.hpp"
#include "ui/POPUPS.hpp"
#include "yard/BASE.hpp"
#include "yard/BUILDINGS.hpp"
#include "yard/OpenWindows.hpp"
#include "yard/QUEUE.hpp"
#include "yard/UPDATES.hpp"
#include "yard/inventory/InventoryManager.hpp"

namespace qf {

namespace {

using Json = value::Json;

// Stands in where no price row is found, so callers can read the fields without a null check.
const catalogue::CostLevel kNoCost{};

// The reference points at the catalogue row or at kNoCost, both of which outlive the call.
const catalogue::CostLevel& firstCost(const BFOUNDATION& b) {
  const catalogue::CostLevel* row = b._buildingProps ? b._buildingProps->costFrom(0) : nullptr;
  return row ? *row : kNoCost;
}


// The feed story of a totem placed from storage.
struct TotemStory {
  const char* image;  // window picture
  const char* kind;
  const char* title;
  const char* description;
  const char* storyImage;
};
// Rows stand in order of type, since totemStory uses type - 121 as the index: type 124 takes the
// fourth row.
constexpr TotemStory kTotems[] = {
    {"building-wmitotem1.png", "wmitotem-construct", "wmi_wave1streamtitle", "wmi_wave1streamdesc",
     "wmitotemfeed1.1.png"},
    {"building-wmitotem2.png", "wmitotem-construct", "wmi_wave10streamtitle", "wmi_wave10streamdesc",
     "wmitotemfeed2.png"},
    {"building-wmitotem3.png", "wmitotem-construct", "wmi_wave20streamtitle", "wmi_wave20streamdesc",
     "wmitotemfeed3.png"},
    {"building-wmitotem4.png", "wmitotem-construct", "wmi_wave30streamtitle", "wmi_wave30streamdesc",
     "wmitotemfeed4.png"},
    {"building-wmitotem5.png", "wmitotem-construct", "wmi_wave31streamtitle", "wmi_wave31streamdesc",
     "wmitotemfeed5.png"},
    {"building-wmitotem6.png", "wmitotem-construct", "wmi_wave32streamtitle", "wmi_wave32streamdesc",
     "wmitotemfeed6.png"},
};
// Rows stand in order of level, with level 1 in row 0.
constexpr TotemStory kTotems2[] = {
    {"building-wmi2totem1.png", "wmi2totem-construct", "wmi2_wave1streamtitle", "wmi2_wave1streamdesc",
     "wmitotemfeed2_1.png"},
    {"building-wmi2totem2.png", "wmi2totem-construct", "wmi2_wave10streamtitle", "wmi2_wave10streamdesc",
     "wmitotemfeed2_2.png"},
    {"building-wmi2totem3.png", "wmi2totem-construct", "wmi2_wave20streamtitle", "wmi2_wave20streamdesc",
     "wmitotemfeed2_3.png"},
    {"building-wmi2totem4.png", "wmi2totem-construct", "wmi2_wave30streamtitle", "wmi2_wave30streamdesc",
     "wmitotemfeed2_4.png"},
    {"building-wmi2totem5.png", "wmi2totem-construct", "wmi2_wave31streamtitle", "wmi2_wave31streamdesc",
     "wmitotemfeed2_5.png"},
    {"building-wmi2totem6.png", "wmi2totem-construct", "wmi2_wave32streamtitle", "wmi2_wave32streamdesc",
     "wmitotemfeed2_6.png"},
};

// The row of a totem: types 121 to 126 by type, type 131 by its level (none outside 1 to 6).
const TotemStory* totemStory(int type, std::int64_t level) {
  if (type >= 121 && type <= 126) return &kTotems[type - 121];
  if (isTotem2(type) && level >= 1 && level <= 6) return &kTotems2[level - 1];
  return nullptr;
}

// The window a totem placed from storage shows: the button posts the feed story of the
// totem's level at the moment it is pressed.
void showTotemBrag(BFOUNDATION& totem) {
  const bool second = isTotem2(totem._type);
  auto w = std::make_shared<YardWindow>();
  w->kind = "totembrag";
  w->title = KEYS::Get(second ? "wmi2_totemwon" : "wmi_totemwon");
  // The second kind shows the picture of its last row whatever its level, while the story posted
  // by the button is looked up by level.
  const TotemStory* shown = second ? &kTotems2[5] : totemStory(totem._type, 0);
  w->image = shown ? shown->image : "";
  const int type = totem._type;
  const std::uint32_t id = totem._id;
  // The button keeps the id and not the building, which may be gone when it is pressed. The level
  // is then 0: types 121 to 126 still find their story by type, but the second kind finds none and
  // posts nothing.
  w->buttons.push_back({KEYS::Get("btn_brag"), true, [type, id] {
                          BFOUNDATION* b = BASE::getBuildingByID(id);
                          const std::int64_t level = b ? b->_lvl.Get() : 0;
                          if (const TotemStory* row = totemStory(type, level))
                            GLOBAL::CallJS("sendFeed",
                                           Json::array({row->kind, KEYS::Get(row->title),
                                                        KEYS::Get(row->description), row->storyImage}));
                          POPUPS::Next();
                        }});
  POPUPS::Push(w, {}, nullptr, "", w->image);
}

bool isTotem(int type) { return (type >= 121 && type <= 126) || isTotem2(type); }

}  // namespace

// --- the release ---

void BFOUNDATION::Place(Event*) {
  // The checks run first and any refusal goes through Cancel. Only then does the building get its
  // id, countdown and health, PlaceB fixes it into the yard, and the price is taken or the stored
  // copy used up.
  Description();
  if (MAP::camera().dragged) {
    // The release ended a drag of the camera: keep following the pointer.
    updateRasterData();
    onMove();
    return;
  }
  // A blocked spot ends the whole placement, not just this release.
  if (!BASE::BuildBlockers(*this, _class == "decoration").empty()) return Cancel();
  SOUNDS::Play(BASE::isAshdeepMainYardOrOutpost() ? "ash_buildingplace" : "buildingplace");
  _mc->setAlpha(1);
  stopFollowingMouse();
  if (BASE::CanBuild(_type, _buildInstant).error) return Cancel();
  const catalogue::CostLevel& cost = firstCost(*this);
  // Read before buildingStorageRemove below takes the copy out. A stored building skips the
  // resource check.
  const bool stored = InventoryManager::buildingStorageCount(_type) > 0;
  if (_buildInstant) {
    // An instant build is refused until its price has been set, so an unset cost is never compared
    // with the credits.
    if (!_buildInstantPriced) return Cancel();
    if (BASE::_credits().Get() < _buildInstantCost.Get()) {
      Cancel();
      POPUPS::DisplayGetRadud();
      return;
    }
  } else if (!stored) {
    // Nothing is placed unpaid: every resource of the price must be there before the
    // building takes an id, the grid, the yard's lists or the server's record.
    const bool realm = BASE::isAshdeepBuilding(_type);
    const int amounts[] = {cost.r1, cost.r2, cost.r3, cost.r4};
    for (int r = 1; r <= 4; ++r) {
      const std::int64_t amount = amounts[r - 1];
      // Resources count from 1 and the array from 0. A zero amount is skipped, so a resource the
      // building doesn't need can't refuse it; with 500 due, a result of 300 does.
      if (amount > 0 && BASE::Charge(r, static_cast<double>(amount), true, realm) < amount) return Cancel();
    }
  }
  // No refusal follows from here on, so the building stops being the pending one that Cancel would
  // clear.
  GLOBAL::_newBuilding() = nullptr;

  _hasResources = false;
  _hasWorker = false;
  // The count is raised first and the new value becomes the id: a count of 41 gives id 42.
  _id = static_cast<std::uint32_t>(++BASE::_buildingCount());
  std::int64_t t = cost.time;
  // Owning this item cuts a fifth off the build time: 3600 becomes 3600 - 720 = 2880.
  if (STORE::owns("BST")) t = value::toInt64(static_cast<double>(t) - static_cast<double>(t) * 0.2);
  _countdownBuild.Set(static_cast<double>(t));
  // Maximum and current health get the same value, so the building starts whole and its overlay
  // shows no health bar.
  const double hp = recordMaxHealth(1);
  maxHealthProperty->setValue(hp);
  _health.Set(hp);
  PlaceB();
  // Walkers route around the new building from the next path tick on.
  PATHING::ResetCosts();
  if (SpritePtr tops = MAP::_BUILDINGTOPS()) tops->addChild(_mcHit);
  Tick(1);
  Update();
  Description();

  // A result of 0 means no stored copy was used, so the price falls due below. Any other result
  // leads to Constructed at once, with no charge and no countdown to wait for.
  const int storedLevel = InventoryManager::buildingStorageRemove(_type);
  if (storedLevel == 0 && !_buildInstant) {
    const bool realm = BASE::isAshdeepBuilding(_type);
    BASE::Charge(1, cost.r1, false, realm);
    BASE::Charge(2, cost.r2, false, realm);
    BASE::Charge(3, cost.r3, false, realm);
    BASE::Charge(4, cost.r4, false, realm);
    const std::string item = "BUILDING" + std::to_string(_type);
    if (STORE::sells(item)) BASE::Purchase(item, 1, "building");
    // Tests the catalogue time, not the shortened one; a building that takes no time needs no
    // place in the queue.
    if (cost.time != 0) QUEUE::Add("building" + std::to_string(_id), this);
  } else if (storedLevel == 0) {
    // A price of 0 makes no purchase, but the build is still logged and finished.
    const std::int64_t price = _buildInstantCost.Get();
    if (price > 0) BASE::Purchase("IB", price, "building");
    LOGGER::Stat(Json::array({71, price, _type}));
    Constructed();
  } else {
    Constructed();
    if (_type == 120) LOGGER::Stat(Json::array({75, "placedgoldenbigcup"}));
    if (GLOBAL::mode() == "build" && BASE::isMainYard() && isTotem(_type)) showTotemBrag(*this);
  }
  if (!BASE::_pendingPurchase()) BASE::Save();
  // Export runs after the branches above, so it reads the building as they left it. If it yields
  // nothing, no update is created.
  if (std::optional<Json> record = Export()) {
    Json bp = Json::array({"BP", _type, *record});
    UPDATES::Create(bp);
  }
  LOGGER::Stat(Json::array({5, _type}));
  updateRasterData();
  onMove();
}

// --- fixing a building into the yard ---

void BFOUNDATION::PlaceB() {
  // Place calls this after its checks. The id, countdown and health must be set by then, because
  // the overlay is filed under the id and drawn from the other two.
  ensurePointerShapes();
  _position = {x, y};
  _mc->setMouseEnabled(false);
  _mcBase->setMouseEnabled(false);
  // The base and footprint are separate clips, so they are brought to the spot the building now
  // holds.
  _mcBase->setPosition(_position.x, _position.y);
  _mcFootprint->setPosition(_position.x, _position.y);
  _mc->setAlpha(1);
  // A building this player sent reacts in any mode; an unset sender is nobody's.
  const bool ownGift = _senderid != 0 && _senderid == LOGIN::_playerID();
  if (!inAttackMode() || ownGift) {
    _mcHit->setMouseEnabled(true);
    _mcHit->setButtonMode(true);
    _mcHit->setUseHandCursor(true);
    setupListeners();
  } else {
    // In attack mode, a building that isn't the player's own gift gets no listeners and ignores
    // the pointer.
    _mc->setMouseChildren(false);
    _mcHit->setMouseEnabled(false);
    _mcHit->setMouseChildren(false);
  }
  // A destroyed building leaves its cells unblocked in every mode except build.
  if (!(_destroyed && GLOBAL::mode() != "build")) GridCost(true);
  BASE::addToYardMaps(*this);
  if (!GLOBAL::_catchup() && !BASE::processing()) BASE::HideFootprints();
  if (_class != "mushroom") BuildingOverlay::Setup(*this);
  Description();
  Update();
  // Mousedown ignores presses while this is set, so the building can be selected only from here
  // on.
  _placing = false;
  if (_class != "wall" && _class != "trap") BUILDINGS::_buildingID() = 0;
  // Sent after the grid and yard maps are filled, so a listener can already find the building
  // there.
  GLOBAL::eventDispatcher().dispatchEvent(BuildingEvent(BuildingEvent::PLACED_FOR_CONSTRUCTION, this));
  updateRasterData();
}

// Footprint rectangles are relative to the building: one at x 10 under a building at x 200 covers
// the grid from 210. Cells must therefore be freed before x or y changes and blocked again
// afterwards, as StartMove and StopMoveB do.
void BFOUNDATION::GridCost(bool block) {
  for (const Rect& r : _footprint) GRID::Block(Rect{r.x + x, r.y + y, r.width, r.height}, block);
}

// --- abandoning a placement ---

void BFOUNDATION::Cancel() {
  // The comparison must come before the pointer is reset, or the pending building would never be
  // cleared.
  if (GLOBAL::_newBuilding() == this) clear();
  GLOBAL::_newBuilding() = nullptr;
  stopFollowingMouse();
  for (const DisplayObjectPtr& d : {DisplayObjectPtr(_mcBase), DisplayObjectPtr(_mc),
                                    DisplayObjectPtr(_mcHit), DisplayObjectPtr(_mcFootprint)})
    if (d) d->removeFromParent();
  BASE::BuildingDeselect();
  clearRasterData();
}

// --- the worker arrives ---

void BFOUNDATION::HasWorker() {
  // The flag is set even when no work is running; parcels go out only for a build, upgrade or
  // fortification.
  _hasWorker = true;
  const bool fortifying = _countdownFortify.Get() > 0;
  if (!isBuilding() && !isUpgrading() && !fortifying) return;
  const catalogue::CostLevel* row = nullptr;
  if (_buildingProps)
    row = fortifying ? _buildingProps->fortifyCostFrom(static_cast<int>(_fortification.Get()))
                     : _buildingProps->costFrom(static_cast<int>(_lvl.Get()));
  if (!row) row = &kNoCost;
  const bool realm = BASE::isAshdeepBuilding(_type) || BASE::isAshdeepMainYardOrOutpost();
  // Parcel kinds run from 1 to 4, or from 5 to 8 in the realm. The kind advances past zero amounts
  // too, so each amount keeps its own: with r1 at 0 and r2 at 300, the one parcel is kind 2, or
  // kind 6 in the realm.
  int kind = realm ? 5 : 1;
  for (int amount : {row->r1, row->r2, row->r3, row->r4}) {
    if (amount > 0) ResourcePackages::Create(kind, this, amount, true);
    ++kind;
  }
}

// --- signs ---

void BFOUNDATION::SetGiftingProps(std::int64_t threadId, const std::string& subject, std::int64_t senderId,
                                  const std::string& senderName, const std::string& senderPic) {
  _threadid = threadId;
  _subject = subject;
  // PlaceB compares this with the player's id to let a sender use their own gift in attack mode,
  // so it counts there only if set before PlaceB runs.
  _senderid = senderId;
  _senderName = senderName;
  _senderPic = senderPic;
  // The update names the building by its id, so the id must be assigned before this call.
  Json bt = Json::array({"BT", _id, threadId, subject, senderId, senderName, senderPic});
  UPDATES::Create(bt);
}

}  // namespace qf
