/*
 * Runs the starter kit window: it shows the three kits with their prices, takes payment and
 * replaces the yard's buildings with the chosen kit's. A click first passes through afterWarning,
 * then goes to Select for resources or BuyOutright for Radud. Select charges the resources itself
 * when they suffice, and otherwise offers PayForKit, which takes what is held and makes up the
 * rest in Radud. All three ways end in BuildKit, which clears the yard around its core, sets up
 * the layout's records, closes the window and saves. Prices and layouts come from GetBuildings
 * each time, so a price agreed earlier can be compared with the current one.
 */
#include "kits/popup_prefab.hpp"

#include <algorithm>
#include <any>
#include <array>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/BuildingOverlay.hpp"
#include "kits/KitLayouts.hpp"
#include "kits/KitPrices.hpp"
#include "kits/popup_prefab_enlarge.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/CREEPS.hpp"
#include "pathing/PATHING.hpp"
#include "platform/core/json.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"
#include "progression/ACHIEVEMENTS.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "store/BUY.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/frame.hpp"
#include "yard/BASE.hpp"
#include "yard/QUEUE.hpp"

namespace qf {

namespace {

using Json = value::Json;

constexpr int kCoreType = 112;
constexpr std::array<const char*, 3> kResourceNames = {"#r_twigs#", "#r_pebbles#", "#r_putty#"};

// Names the window's children by kit number: slot("b", 2, "s") gives "b2s", the Radud button of
// kit 2.
std::string slot(const char* stem, int kit, const char* tail = "") { return stem + std::to_string(kit) + tail; }
std::string whole(std::int64_t n) { return std::to_string(n); }
std::string bold(const std::string& text) { return "<b>" + text + "</b>"; }

// Resources count from 1 here (r1 to r3), while the costs of a Kit count from 0, hence the r - 1
// in the purchase methods.
double held(int resource) { return static_cast<double>(GLOBAL::_resources()->get("r" + std::to_string(resource))); }

// A building leaves the yard: its cells, its worker's job, then the building itself.
void removeFromYard(BFOUNDATION& b) {
  b.GridCost(false);
  QUEUE::Remove("building" + std::to_string(b._id), false, &b);
  b.clear();
}

// The kit's core record lands on the yard's own core: moved, renumbered, at level 1 with the
// record's fortification, nothing running, whole.
void applyCore(BFOUNDATION& core, Json record) {
  record["t"] = core._type;  // a realm outpost's core keeps its own type
  // The queued job and the grid cells belong to the core's old place, so they are released before
  // Setup moves and renumbers it; afterwards the old id would be gone.
  QUEUE::Remove("building" + std::to_string(core._id), false, &core);
  core.GridCost(false);
  BASE::removeFromYardMaps(core);
  BuildingOverlay::clearBuilding(core);
  core.Setup(record);
  if (core.health() < core.maxHealth()) {
    core.setHealth(core.maxHealth());
    core.Repaired();
  }
}

// Prefers the town hall and falls back to a building of the core type. With neither it returns
// null, and BuildKit then skips the layout's core record.
BFOUNDATION* yardCore() {
  if (BFOUNDATION* hall = GLOBAL::townHall()) return hall;
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>())
    if (b && b->_type == kCoreType) return b;
  return nullptr;
}

}  // namespace

// The costs are ordered twigs, pebbles, putty, then the outright Radud price at index 3. An
// invalid kit number gives an empty Kit, which is why the callers check the size of costs before
// indexing.
popup_prefab::Kit popup_prefab::GetBuildings(int kit) {
  if (!kits::validKit(kit)) {
    LOGGER::Log("err", "popup_prefab.GetBuildings " + std::to_string(kit));
    return {};
  }
  const kits::KitPrice& price = kits::priceOf(kit);
  Kit out;
  out.buildings = json::decode(std::string(kits::layoutText(kit)));
  for (std::int64_t r : price.resources) out.costs.emplace_back(static_cast<double>(r));
  out.costs.emplace_back(static_cast<double>(price.radud));
  return out;
}

std::shared_ptr<popup_prefab> popup_prefab::Create() {
  clips::ClipLibrary& lib = uiLibrary();
  // The art is bound to this class once; later windows reuse the binding.
  if (!lib.bound(kArt)) lib.bind<popup_prefab>(kArt);
  auto w = lib.create<popup_prefab>(kArt);
  w->open();
  return w;
}

std::weak_ptr<popup_prefab> popup_prefab::weakSelf() {
  return std::static_pointer_cast<popup_prefab>(shared_from_this());
}

std::shared_ptr<Button> popup_prefab::resourceButton(int kit) const { return child<Button>(slot("b", kit)); }
std::shared_ptr<Button> popup_prefab::radudButton(int kit) const { return child<Button>(slot("b", kit, "s")); }

void popup_prefab::open() {
  child<frame>("mcFrame")->Setup();
  // The image callback may run after the window has closed, so it holds a weak pointer and does
  // nothing once the window is gone.
  std::weak_ptr<popup_prefab> weak = weakSelf();
  for (int n = 1; n <= kits::kKitCount; ++n) {
    // The picture files are numbered one above the kits: kit 1 loads prefab-2. The kit number
    // travels in the extra data, so ThumbnailLoaded knows which slot to fill.
    ImageCache::GetImageWithCallBack(
        "ui/prefab-" + std::to_string(n + 1) + ".v5.jpg",
        ImageCache::WithExtra([weak](const std::string& key, const Picture& picture,
                                     const ImageCache::Extra& extra) {
          if (auto self = weak.lock()) self->ThumbnailLoaded(key, picture, extra);
        }),
        true, 1, "", ImageCache::Extra{n});
    auto thumbnail = child<Sprite>(slot("img", n));
    thumbnail->addEventListener(events::kClick, Enlarge(n));
    thumbnail->setButtonMode(true);
    thumbnail->setUseHandCursor(true);

    const Kit kit = GetBuildings(n);
    std::string price;
    for (std::size_t r = 0; r < kResourceNames.size(); ++r)
      price += (r ? "<br>" : "") + GLOBAL::FormatNumber(static_cast<double>(kit.costs[r].Get())) + " " +
               KEYS::Get(kResourceNames[r]);
    child<TextField>(slot("c", n))->setHtmlText(bold(price));
    resourceButton(n)->SetupKey("btn_useresources");
    resourceButton(n)->addEventListener(events::kClick, PreSelect(n));
    const std::int64_t radud = kit.costs[3].Get();
    radudButton(n)->Setup(KEYS::Get("btn_useradud", Json{{"v1", radud}}));
    // The handler keeps the price shown on the button, and BuyOutright compares it with the listed
    // price before building.
    radudButton(n)->addEventListener(events::kClick, PreBuyOutright(n, radud));
    radudButton(n)->Highlight(true);
    child<TextField>(slot("t", n))->setHtmlText(bold(KEYS::Get(kits::priceOf(n).nameKey)));
  }
  child<TextField>("tSelect")->setHtmlText(bold(KEYS::Get("str_selectsk")));
  for (int c = 1; c <= 4; ++c)
    child<TextField>(slot("tCol", c))->setHtmlText(KEYS::Get(slot("popup_prefab_col", c)));
  child<TextField>("tRadud")->setHtmlText(
      bold(GLOBAL::FormatNumber(static_cast<double>(BASE::_credits().Get())) + " " + KEYS::Get("#r_radud#")));
  child<TextField>("tInstantNotice")->setHtmlText(KEYS::Get("popup_prefab_instantnotice"));
}

std::function<void(Event&)> popup_prefab::Enlarge(int kit) {
  return [kit](Event&) {
    GLOBAL::BlockerAdd(GLOBAL::_layerTop());
    auto picture = popup_prefab_enlarge::Create();
    GLOBAL::_layerTop()->addChild(picture);
    picture->Setup(kit);
    picture->Center();
  };
}

void popup_prefab::ThumbnailLoaded(const std::string&, const Picture& picture,
                                   const ImageCache::Extra& extra) {
  // A failed load or extra data without a valid kit number leaves the slot without a picture.
  if (!picture || extra.empty()) return;
  const int* kit = std::any_cast<int>(&extra.front());
  if (!kit || !kits::validKit(*kit)) return;
  child<Sprite>(slot("img", *kit))->addChild(std::make_shared<Bitmap>(picture));
}

// The core alone counts as one building, so the warning appears only when the yard holds something
// else that the kit would remove. Otherwise the purchase runs at once.
void popup_prefab::afterWarning(std::function<void()> purchase) {
  if (InstanceManager::getInstancesByClass<BFOUNDATION>().size() > 1) {
    GLOBAL::Message(KEYS::Get("kit_warning"), KEYS::Get("btn_build"),
                    [purchase = std::move(purchase)](const Json&) { purchase(); });
    return;
  }
  purchase();
}

// The window is locked twice, at the click and again when the warning is confirmed, because it may
// close while the message waits.
std::function<void(Event&)> popup_prefab::PreSelect(int kit) {
  std::weak_ptr<popup_prefab> weak = weakSelf();
  return [weak, kit](Event&) {
    if (auto self = weak.lock()) self->afterWarning([weak, kit] {
        if (auto s = weak.lock()) s->Select(kit);
      });
  };
}

std::function<void(Event&)> popup_prefab::PreBuyOutright(int kit, std::int64_t shownPrice) {
  std::weak_ptr<popup_prefab> weak = weakSelf();
  return [weak, kit, shownPrice](Event&) {
    if (auto self = weak.lock()) self->afterWarning([weak, kit, shownPrice] {
        if (auto s = weak.lock()) s->BuyOutright(kit, shownPrice);
      });
  };
}

void popup_prefab::Select(int kit) {
  // Set by BuildKit, so a confirmation that arrives after a kit was built does not charge for
  // another.
  if (_triggered) return;
  const Kit k = GetBuildings(kit);
  if (k.costs.size() < 3) return;
  double shortfall = 0;
  std::vector<std::pair<double, std::string>> missing;
  for (int r = 1; r <= 3; ++r) {
    const double price = static_cast<double>(k.costs[static_cast<std::size_t>(r - 1)].Get());
    // Capped at the price, so a surplus of one resource cannot cover the lack of another. For kit
    // 1 with 20 million twigs, 12 million pebbles and 4 million putty, the shortfall is 2 million,
    // all of it putty.
    const double have = std::min(held(r), price);
    shortfall += price - have;
    if (have != price) missing.emplace_back(price - have, KEYS::Get(kResourceNames[static_cast<std::size_t>(r - 1)]));
  }
  if (!missing.empty()) {
    // A shortfall of 2 million costs 178 Radud: half is 1,000,000, its root is 1000, and 1000 ^
    // 0.75 is about 177.8, rounded up.
    const std::int32_t topUp = kits::topUpPrice(shortfall);
    const std::string p = whole(topUp);
    std::weak_ptr<popup_prefab> weak = weakSelf();
    GLOBAL::Message("<b>You need an extra " + GLOBAL::Array2String(missing) +
                        " to build this kit.</b><br><br>You can bank resources in your outposts and main yard or use " +
                        p + " radud to make up the difference.",
                    "Use " + p + " Radud", [weak, kit, topUp](const Json&) {
                      if (auto self = weak.lock()) self->PayForKit(kit, topUp);
                    });
    return;
  }
  // All three are charged only once each is known to go through: a kit is never half paid.
  for (int r = 1; r <= 3; ++r) {
    const std::int64_t price = k.costs[static_cast<std::size_t>(r - 1)].Get();
    if (BASE::Charge(r, static_cast<double>(price), true) != price) return;
  }
  for (int r = 1; r <= 3; ++r) BASE::Charge(r, static_cast<double>(k.costs[static_cast<std::size_t>(r - 1)].Get()));
  // The kit is logged as its number plus one, and the last value is the Radud paid, 0 here.
  LOGGER::Stat(Json::array({38, kit + 1, 0}));
  BuildKit(kit);
}

void popup_prefab::PayForKit(int kit, std::int32_t price) {
  // A purchase still on its way: nothing is built that could not be paid.
  if (BASE::_pendingPurchase()) return;
  if (BASE::_credits().Get() < price) {
    GLOBAL::Message(bold(KEYS::Get("pop_noradud_title")) + "<br>" + KEYS::Get("pop_noradud_body"),
                    KEYS::Get("str_getmore_btn"), [](const Json&) { BUY::Show(); });
    return;
  }
  const Kit k = GetBuildings(kit);
  if (k.costs.size() < 3) return;
  double shortfall = 0;
  for (int r = 1; r <= 3; ++r) {
    const double cost = static_cast<double>(k.costs[static_cast<std::size_t>(r - 1)].Get());
    const double have = std::min(held(r), cost);
    shortfall += cost - have;
    BASE::Charge(r, have);
  }
  // The stocks may have changed while the offer was open, so the top-up is worked out again, and
  // the kit is built only if it equals the price the player accepted.
  const std::int32_t now = kits::topUpPrice(shortfall);
  if (now != price) {
    LOGGER::Log("err", "KitCostMismatch expected:" + whole(price) + " got:" + whole(now));
    GLOBAL::ErrorMessage("Expected to cost:" + whole(price) + " recalculated cost was:" + whole(now),
                         GLOBAL::ERROR_ORANGE_BOX_ONLY);
    return;
  }
  BuildKit(kit);
  BASE::Purchase("KIT", price, "popup_prefab");
  LOGGER::Stat(Json::array({38, kit + 1, price}));
}

void popup_prefab::BuyOutright(int kit, std::int64_t shownPrice) {
  if (BASE::_pendingPurchase()) return;
  if (BASE::_credits().Get() < shownPrice) {
    POPUPS::Next();
    POPUPS::DisplayGetRadud();
    return;
  }
  const Kit k = GetBuildings(kit);
  // A kit without a Radud price counts as 0, which then fails to match a price shown on a button.
  const std::int64_t listed = k.costs.size() > 3 ? k.costs[3].Get() : 0;
  if (listed != shownPrice) {
    LOGGER::Log("err", "KitCostMismatch (BuyOutright) expected:" + whole(listed) + " got:" + whole(shownPrice));
    GLOBAL::ErrorMessage("Expected to cost:" + whole(shownPrice) + " recalculated cost was:" + whole(listed),
                         GLOBAL::ERROR_ORANGE_BOX_ONLY);
    return;
  }
  // The outright price covers everything: no resources are charged, and the instant flag gives the
  // buildings their final level at once.
  BuildKit(kit, true);
  BASE::Purchase("KIT", shownPrice, "popup_prefab");
  LOGGER::Stat(Json::array({41, std::to_string(kit + 1) + "b", shownPrice}));
}

void popup_prefab::BuildKit(int kit, bool instant) {
  // Keeps the window alive to the end of the method, even if POPUPS::Next drops the last other
  // reference to it.
  auto keep = shared_from_this();
  _triggered = true;
  for (int n = 1; n <= kits::kKitCount; ++n) resourceButton(n)->Enabled(false);
  Kit k = GetBuildings(kit);
  if (!k.buildings.is_object()) return;

  CREATURES::Clear();
  CREEPS::Clear();
  // Found before the clearing, so that the loop can spare it. The walk uses a snapshot because
  // removing buildings may change the live list.
  BFOUNDATION* core = yardCore();
  for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>())
    if (b && b != core && b->_type != kCoreType) removeFromYard(*b);

  std::int64_t highestId = 0;
  for (auto& [name, record] : k.buildings.items()) {
    highestId = std::max(highestId, value::toInt64(record.value("id", Json(0))));
    const int type = value::toInt32(record.value("t", Json(0)));
    if (type == kCoreType) {
      // The core takes its record as it stands: the prefab and instant handling below applies only
      // to the other buildings.
      if (core) applyCore(*core, record);
      continue;
    }
    // The prefab value is the level the kit promises, 1 when the layout names none. An instant kit
    // moves it into the level, so prefab 5 becomes l 5 with no prefab left; otherwise Setup gets
    // it under its own key.
    if (!record.contains("prefab")) record["prefab"] = 1;
    if (instant) {
      record["l"] = record["prefab"];
      record.erase("prefab");
    }
    BFOUNDATION* b = BASE::addBuildingC(type);
    if (!b) continue;
    b->Setup(record);
    // Resource buildings start empty, whatever Setup made of the record.
    if (b->_class == "resource") b->_stored = SecNum(0);
  }
  // The records bring their own ids, so the counter is raised to the highest of them but never
  // lowered: 40 with ids up to 95 becomes 95, while 120 stays.
  if (BASE::_buildingCount() < highestId) BASE::_buildingCount() = highestId;
  ACHIEVEMENTS::Check("starterkit", 1);
  // Path costs are reset after the old buildings have gone and the new ones stand, and the save
  // comes last so that it holds the finished yard.
  PATHING::ResetCosts();
  POPUPS::Next();
  BASE::Save();
}

}  // namespace qf
