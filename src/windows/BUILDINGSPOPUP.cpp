/*
 * Runs the paged build menu: it lists building types as tiles under four tabs and opens an options
 * window for the tile pressed. The current tab, sub-tab and page live in BUILDINGS, not in the
 * menu, so a menu made later can reopen at the same place. Tabs, sub-tabs and arrows all lead to
 * SwitchB, which stores that place and then rebuilds the sub-tab row and the tiles from the props
 * table. A press on a tile climbs the display tree to its menu and calls ShowInfo, which keeps one
 * options window and one blocker at a time.
 */
#include "windows/BUILDINGSPOPUP.hpp"

#include <algorithm>

#include "buildings/BFOUNDATION.hpp"
#include "catalogue/images.hpp"
#include "platform/core/value.hpp"
#include "progression/TUTORIAL.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "store/STORE.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/frame.hpp"
#include "yard/BASE.hpp"
#include "yard/BUILDINGS.hpp"
#include "yard/inventory/InventoryManager.hpp"

namespace qf {
namespace {

using catalogue::BuildingProps;

const char* const kTabLabels[] = {"btn_resources", "btn_buildings", "btn_defensive", "btn_decorations"};
const char* const kDecorationLabels[] = {"btn_evil", "btn_plants", "btn_good", "btn_flags", "btn_premium"};

template <class T>
void bindOnce(clips::ClipLibrary& lib, const char* art) {
  if (!lib.bound(art)) lib.bind<T>(art);
}

// The menu's art names its arrows and tiles by their own art, so all are bound before any is made.
template <class T>
std::shared_ptr<T> createMenuArt(const char* art) {
  // All three classes go through here whichever is asked for, so a tile created on its own finds
  // the same bindings as one created by the menu.
  clips::ClipLibrary& lib = uiLibrary();
  bindOnce<BUILDINGSARROW>(lib, BUILDINGSARROW::kArt);
  bindOnce<BUILDINGBUTTON>(lib, BUILDINGBUTTON::kArt);
  bindOnce<BUILDINGSPOPUP>(lib, BUILDINGSPOPUP::kArt);
  return lib.create<T>(art);
}

std::string menuBold(const std::string& text) { return "<b>" + text + "</b>"; }

// Walks the low 24 bits from the top four down, one hex digit each, so leading zeros stay:
// 0x00CC33 gives "#00CC33". Bits above 24 are dropped.
std::string menuColourHex(std::uint32_t rgb) {
  static const char* digits = "0123456789ABCDEF";
  std::string out = "#";
  for (int shift = 20; shift >= 0; shift -= 4) out += digits[(rgb >> shift) & 0xF];
  return out;
}

std::string menuBoldColoured(const std::string& text, std::uint32_t rgb) {
  return "<b><font color=\"" + menuColourHex(rgb) + "\">" + text + "</font></b>";
}

// Takes the last entry of the quantity list as the most a player can ever own, so the list must
// not fall towards its end. A missing or empty list gives 0, which the callers treat as no limit
// reached.
int highestAllowance(const BuildingProps& rec) {
  if (!rec.quantity || rec.quantity->empty()) return 0;
  return rec.quantity->back();
}

// The stored level sits under "bl" plus the type, so type 12 is looked up as "bl12". No entry
// gives nullopt, which stays distinct from a stored level of 0.
std::optional<int> storedLevelOf(int type) {
  const auto& stored = BASE::_buildingsStored();
  const auto it = stored.find("bl" + std::to_string(type));
  if (it == stored.end()) return std::nullopt;
  return static_cast<int>(it->second.Get());
}

// What the tile and the sort see of a type in the yard.
catalogue::TileContext tileContext(const BuildingProps& rec, int count) {
  catalogue::TileContext ctx;
  ctx.anyStanding = count > 0;
  const catalogue::CostLevel* build = rec.costFrom(0);
  // A type without a first cost step has nothing to require, so it counts as met.
  ctx.requirementsMet = !build || BASE::HasRequirements(*build);
  ctx.storedLevel = storedLevelOf(rec.id);
  return ctx;
}

// The Radud price of a decoration's store item, none when the store sells no such item.
std::optional<std::int64_t> decorationPrice(int type) {
  // Each step of the JSON is checked before it is read, so a missing or oddly shaped item yields
  // no price instead of an error. The price is the first entry of the item's "c" array.
  const value::Json& items = STORE::_storeItems();
  const std::string code = "BUILDING" + std::to_string(type);
  if (!items.is_object() || !items.contains(code)) return std::nullopt;
  const value::Json& item = items[code];
  if (!item.is_object() || !item.contains("c") || !item["c"].is_array() || item["c"].empty()) return std::nullopt;
  return value::toInt64(value::toNumber(item["c"][0]));
}

// Chooses the line under the name. A locked type shows nothing; a decoration shows its stored
// number first, and its price only when none are stored; other types show owned against allowed.
// With 1 of 2 the line is plain bold "1 / 2", and with 2 of 2 it takes the full colour.
std::string countLine(const BuildingProps& rec, int count, int allowance) {
  if (rec.isLocked()) return "";
  if (rec.isDecoration()) {
    if (const int stored = InventoryManager::buildingStorageCount(rec.id); stored > 0)
      return menuBoldColoured(KEYS::Get("bdg_numinstorage", value::Json{{"v1", stored}}), BUILDINGBUTTON::kStoredColour);
    // A decoration the store does not sell has no price to show.
    if (const auto price = decorationPrice(rec.id))
      return menuBoldColoured(GLOBAL::FormatNumber(static_cast<double>(*price)) + " " + KEYS::Get("#r_radud#"),
                          BUILDINGBUTTON::kPriceColour);
    return "";
  }
  const std::string line = std::to_string(count) + " / " + std::to_string(allowance);
  return count >= allowance ? menuBoldColoured(line, BUILDINGBUTTON::kFullColour) : menuBold(line);
}

}  // namespace

// Uses the town hall level as an index into the quantity list, clamped at both ends. For a list of
// 1, 2, 4, level 1 allows 2, level 7 allows 4 and a negative level allows 1. No list allows 0.
int buildMenuAllowance(const BuildingProps& rec) {
  if (!rec.quantity || rec.quantity->empty()) return 0;
  const auto& q = *rec.quantity;
  const int level = GLOBAL::GetBuildingTownHallLevel(rec);
  if (level < 0) return q.front();
  return static_cast<std::size_t>(level) < q.size() ? q[static_cast<std::size_t>(level)] : q.back();
}

int buildMenuCount(int type) {
  int n = 0;
  // The comparison adds 1 or 0, and a null instance adds 0.
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>()) n += b && b->_type == type;
  return n;
}

// --- the arrows ---

void BUILDINGSARROW::Trigger(bool on) {
  active = on;
  setButtonMode(on);
  setUseHandCursor(on);
  // Frame 2 is the active arrow, frame 1 the inactive one.
  if (auto arrow = findChild<clips::LibraryClip>("mcArrow")) arrow->gotoAndStop(on ? 2 : 1);
}

// --- one tile ---

std::shared_ptr<BUILDINGBUTTON> BUILDINGBUTTON::create() { return createMenuArt<BUILDINGBUTTON>(kArt); }

BUILDINGBUTTON::~BUILDINGBUTTON() {
  // The hook id is zero until Setup has made the tile clickable.
  if (clickHook_) removeEventListener(clickHook_);
}

// Callbacks are kept by type, not by tile, because tiles are thrown away on every listing. A
// second call for a type replaces the first.
void BUILDINGBUTTON::setOnClickedWhenLockedCallback(int type, std::function<void()> callback) {
  lockedCallbacks().byType[type] = std::move(callback);
}

void BUILDINGBUTTON::Setup(int type, bool clickable) {
  _id = type;
  _buildingProps = GLOBAL::buildingRecord(type);
  // The children take no mouse events, so a press on the name or picture arrives as a press on the
  // tile.
  setMouseChildren(false);
  if (clickable) {
    // A repeated Setup drops the earlier listener first, or one press would be answered twice.
    if (clickHook_) removeEventListener(clickHook_);
    std::weak_ptr<BUILDINGBUTTON> weak = std::static_pointer_cast<BUILDINGBUTTON>(shared_from_this());
    clickHook_ = addEventListener(events::kClick, [weak](Event&) {
      if (auto self = weak.lock()) self->clicked();
    });
    setButtonMode(true);
    setUseHandCursor(true);
  }
  // Without a record the tile keeps its id and click hook but fills in nothing.
  if (!_buildingProps) return;
  const BuildingProps& rec = *_buildingProps;

  tName()->setTextColor(kNameColour);
  tQuantity()->setTextColor(kCountColour);
  tName()->setHtmlText(menuBold(KEYS::Get(rec.name)));
  mcSale()->setVisible(rec.sale.value_or(0) == 1);
  mcSale()->child<TextField>("t")->setHtmlText(menuBold(KEYS::Get("ui_sale_on")));
  mcNew()->child<TextField>("t")->setHtmlText(menuBold(KEYS::Get("str_new_caps")));
  mcNew()->setVisible(GLOBAL::_newThings() && rec.isNew.value_or(false));

  const int allowance = buildMenuAllowance(rec);
  const int count = buildMenuCount(type);
  tQuantity()->setHtmlText(countLine(rec, count, allowance));

  const catalogue::TileContext ctx = tileContext(rec, count);
  pictureKey_ = catalogue::tilePictureKey(rec, ctx);
  loadPicture(pictureKey_, false);

  const int highest = highestAllowance(rec);
  // The shroud follows what is allowed now, the check mark what can ever be allowed. With
  // quantities 1, 2, 4 at level 1, two built shroud the tile without a check; four built show
  // both. The tests against 0 keep a type with no allowance from looking complete at 0 of 0.
  mcShroud()->setVisible(count >= allowance && allowance > 0);
  mcCheck()->setVisible(count >= highest && highest > 0);
  if (rec.isLocked()) {
    mcShroud()->setVisible(true);
    if (rec.lockedButtonOverlay) loadPicture(*rec.lockedButtonOverlay, true);
  }
  // A shrouded tile still says what it is and why: its name and count stand white over the
  // shroud (the red of a full count would not read there).
  if (mcShroud()->visible()) {
    // Adding a child again moves it to the top of the display list, which lifts both texts above
    // the shroud.
    for (const auto& text : {tName(), tQuantity()}) {
      addChild(text);
      text->setTextColor(kOnShroudColour);
    }
  }
}

void BUILDINGBUTTON::loadPicture(const std::string& key, bool intoShroud) {
  std::weak_ptr<BUILDINGBUTTON> weak = std::static_pointer_cast<BUILDINGBUTTON>(shared_from_this());
  // The picture may arrive after the tile is gone or the yard has changed. The weak pointer covers
  // the first case and the epoch, compared in the callback, the second.
  const std::uint64_t epoch = BASE::state().yardEpoch;
  ImageCache::GetImageWithCallBack(
      key, ImageCache::Plain([weak, epoch, intoShroud](const std::string&, const std::shared_ptr<const BitmapData>& picture) {
        auto self = weak.lock();
        if (!self || !picture || BASE::state().yardEpoch != epoch) return;
        if (!intoShroud) {
          self->mcBG()->setPicture(picture, true);
          return;
        }
        // The overlay is an extra child of the shroud, so it shows and hides with it, while the
        // ordinary picture goes into the background slot.
        auto cover = std::make_shared<clips::ImageSlot>();
        cover->setPicture(picture, false);
        self->mcShroud()->addChild(cover);
      }));
}

void BUILDINGBUTTON::clicked() {
  SOUNDS::Play("click1");
  // A locked type never opens the options window: it runs its registered callback, or does nothing
  // beyond the sound.
  if (_buildingProps && _buildingProps->isLocked()) {
    const auto& table = lockedCallbacks().byType;
    const auto it = table.find(_id);
    if (it != table.end() && it->second) it->second();
    return;
  }
  // The tile holds no pointer to its menu and finds it among its ancestors, so a tile placed
  // elsewhere ignores the press.
  for (DisplayObject* up = parent(); up; up = up->parent())
    if (auto* menu = dynamic_cast<BUILDINGSPOPUP*>(up)) {
      menu->ShowInfo(_id);
      return;
    }
}

// --- the menu ---

std::shared_ptr<BUILDINGSPOPUP> BUILDINGSPOPUP::create() {
  auto menu = createMenuArt<BUILDINGSPOPUP>(kArt);
  // Has to run once a shared_ptr owns the menu, because construct calls shared_from_this.
  menu->construct();
  return menu;
}

// Targets are held weakly, so only those still alive have their listener removed.
BUILDINGSPOPUP::~BUILDINGSPOPUP() {
  for (const Hook& h : hooks_)
    if (auto target = h.target.lock()) target->removeEventListener(h.id);
}

// Registers a listener and remembers it for the destructor. A null target is skipped, so callers
// need not check that the art holds the part.
void BUILDINGSPOPUP::listen(const DisplayObjectPtr& target, const char* type, std::function<void(Event&)> fn) {
  if (!target) return;
  // The sub-tab row is replaced on every listing: forget the hooks of buttons gone with it.
  std::erase_if(hooks_, [](const Hook& h) { return h.target.expired(); });
  hooks_.push_back({target, target->addEventListener(type, std::move(fn))});
}

std::shared_ptr<Button> BUILDINGSPOPUP::tabButton(int tab) const { return child<Button>("b" + std::to_string(tab)); }

void BUILDINGSPOPUP::construct() {
  mcNew()->setVisible(GLOBAL::_newThings());
  for (int tab = 1; tab <= 4; ++tab) {
    const auto button = tabButton(tab);
    button->SetupKey(kTabLabels[tab - 1], true);
    // Tab 4 opens on sub-tab 0, the first of its five labels. The others have no sub-tab row and
    // use 1, the value listable compares with a record's subgroup.
    listen(button, events::kClick, Switch(tab, tab == 4 ? 0 : 1, 0));
  }
  std::weak_ptr<BUILDINGSPOPUP> weak = std::static_pointer_cast<BUILDINGSPOPUP>(shared_from_this());
  listen(bPrevious(), events::kClick, [weak](Event& e) {
    if (auto self = weak.lock()) self->Previous(&e);
  });
  listen(bNext(), events::kClick, [weak](Event& e) {
    if (auto self = weak.lock()) self->Next(&e);
  });
  if (auto f = findChild<frame>("mcFrame")) f->Setup(true, [] { BUILDINGS::Hide(); });
  // Hiding the radio has to come before the first listing, or the first page shows it.
  if (BASE::isMainYard() && !GLOBAL::flagTruthy("radio"))
    if (catalogue::PropsTable* table = GLOBAL::_buildingProps()) {
      // These write to the shared props table, not to a copy held by the menu. The indexes are
      // positions in that table, hence the size checks.
      if (table->size() > static_cast<std::size_t>(kRadioIndex)) (*table)[kRadioIndex].block = true;
      if (table->size() > static_cast<std::size_t>(kGeneralStoreIndex)) (*table)[kGeneralStoreIndex].order = 2;
    }
  // Without a town hall the menu ignores the remembered place and opens on tab 2.
  if (!GLOBAL::townHall())
    SwitchB(2, 1, 0);
  else
    SwitchB(BUILDINGS::_menuA(), BUILDINGS::_menuB(), BUILDINGS::_page());
}

// Makes the click handler for a tab or sub-tab. The destination is captured by value when the
// handler is made, and a press on a disabled button is dropped before the sound.
std::function<void(Event&)> BUILDINGSPOPUP::Switch(int tab, int subTab, int page) {
  std::weak_ptr<BUILDINGSPOPUP> weak = std::static_pointer_cast<BUILDINGSPOPUP>(shared_from_this());
  return [weak, tab, subTab, page](Event& e) {
    auto self = weak.lock();
    if (!self) return;
    if (auto* pressed = dynamic_cast<Button*>(e.currentTarget()); pressed && !pressed->Enabled()) return;
    SOUNDS::Play("click1");
    self->SwitchB(tab, subTab, page);
  };
}

// Tests a record against the tab and sub-tab stored in BUILDINGS, so these must be set first. A
// record without a subgroup fits every sub-tab of its group, and a blocked type is still listed
// while the player has one in storage.
bool BUILDINGSPOPUP::listable(const BuildingProps& rec) const {
  if (rec.group.value_or(0) != BUILDINGS::_menuA()) return false;
  if (rec.subgroup && *rec.subgroup != BUILDINGS::_menuB()) return false;
  return !rec.isBlocked() || InventoryManager::buildingStorageCount(rec.id) > 0;
}

void BUILDINGSPOPUP::SwitchB(int tab, int subTab, int page) {
  // Stored before anything else, since SubMenu, listable and SortBuildings all read these values
  // back.
  BUILDINGS::_menuA() = tab;
  BUILDINGS::_menuB() = subTab;
  BUILDINGS::_page() = page;
  for (int b = 1; b <= 4; ++b) tabButton(b)->Highlight(b == tab);
  if (tab == 4)
    SubMenu({KEYS::Get(kDecorationLabels[0]), KEYS::Get(kDecorationLabels[1]), KEYS::Get(kDecorationLabels[2]),
             KEYS::Get(kDecorationLabels[3]), KEYS::Get(kDecorationLabels[4])});
  else
    SubMenu({});

  if (_thumbnailsMC) _thumbnailsMC->removeFromParent();
  _thumbnailsMC = std::make_shared<Sprite>();
  _thumbnailsMC->setPosition(kTilesX, kTilesY);
  addChild(_thumbnailsMC);

  // Sorting moves pointers only. The table keeps its order, on which lookups by position depend.
  std::vector<BuildingProps*> records;
  if (catalogue::PropsTable* table = GLOBAL::_buildingProps())
    for (BuildingProps& rec : *table) records.push_back(&rec);
  // Until the tutorial is finished the tiles follow the fixed order alone, so building something
  // does not move them.
  if (TUTORIAL::hasFinished())
    SortBuildings(records);
  else
    std::stable_sort(records.begin(), records.end(),
                     [](const BuildingProps* a, const BuildingProps* b) { return a->order.value_or(0) < b->order.value_or(0); });

  int listed = 0;
  for (const BuildingProps* rec : records) {
    if (!listable(*rec)) continue;
    // k counts listable records only, so pages have no gaps. Page 0 takes k from 0 to
    // kTilesPerPage - 1, page 1 the next kTilesPerPage, and place is the position within the page.
    // The loop runs on past the page because the full count is needed for _pageCount.
    const int k = listed++;
    if (k < kTilesPerPage * page || k >= kTilesPerPage * page + kTilesPerPage) continue;
    const int place = k - kTilesPerPage * page;
    auto tile = BUILDINGBUTTON::create();
    tile->setPosition((place % kTilesPerRow) * kTileStepX, (place / kTilesPerRow) * kTileStepY);
    _thumbnailsMC->addChild(tile);
    tile->Setup(rec->id);
  }
  if (listed == 0) {
    auto soon = createMenuArt<clips::LibraryClip>("BUILDINGBUTTONSOON");
    soon->child<TextField>("t")->setHtmlText(KEYS::Get("building_coming_soon"));
    _thumbnailsMC->addChild(soon);
  }
  // Rounds up: one tile more than a full page makes 2 pages. Nothing listed makes 0, which leaves
  // the next arrow off.
  _pageCount = (listed + kTilesPerPage - 1) / kTilesPerPage;
  bPrevious()->Trigger(page > 0);
  bNext()->Trigger(page < _pageCount - 1 && !TUTORIAL::isRunning());
}

// Ranks the listed types, then sorts by rank and by order within a rank: 1 can be built, 2 not yet
// possible with none standing, 3 at the present allowance, 4 at the highest allowance ever.
// Decorations are given no rank here. The rank is written into the shared record.
void BUILDINGSPOPUP::SortBuildings(std::vector<BuildingProps*>& records) {
  for (BuildingProps* rec : records) {
    if (!listable(*rec) || rec->isDecoration()) continue;
    const int allowance = buildMenuAllowance(*rec);
    const int count = buildMenuCount(rec->id);
    int status = 1;
    if (count == 0 && rec->upgradeImgData && catalogue::tileSortsAsNotYetPossible(*rec, tileContext(*rec, count)))
      status = 2;
    else if (count >= allowance)
      status = 3;
    // Comes last so that it overrides 3: with quantities 1, 2, 4, two built at level 1 rank 3 and
    // four built rank 4.
    if (const int highest = highestAllowance(*rec); count >= highest && highest > 0) status = 4;
    rec->buildStatus = status;
  }
  // The stable sort leaves records with equal rank and order in table order.
  std::stable_sort(records.begin(), records.end(), [](const BuildingProps* a, const BuildingProps* b) {
    const int sa = a->buildStatus.value_or(0), sb = b->buildStatus.value_or(0);
    if (sa != sb) return sa < sb;
    return a->order.value_or(0) < b->order.value_or(0);
  });
}

void BUILDINGSPOPUP::SubMenu(const std::vector<std::string>& labels) {
  if (_subButtonsMC) _subButtonsMC->removeFromParent();
  // Made even with no labels, so the row of the previous tab is replaced by an empty one.
  _subButtonsMC = std::make_shared<Sprite>();
  addChild(_subButtonsMC);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    auto button = Button::create();
    button->Setup(labels[i], false, kSubButtonWidth);
    button->setX(static_cast<double>(i) * kSubButtonStep);
    button->Highlight(static_cast<int>(i) == BUILDINGS::_menuB());
    listen(button, events::kClick, Switch(BUILDINGS::_menuA(), static_cast<int>(i), 0));
    _subButtonsMC->addChild(button);
  }
  // The last button adds its width, not a full step: five labels span 4 steps plus one button.
  // Half of that is taken off the centre to place the row's left edge.
  const double width = labels.empty() ? 0 : (static_cast<double>(labels.size()) - 1) * kSubButtonStep + kSubButtonWidth;
  _subButtonsMC->setPosition(kSubRowCentreX - width / 2, kSubRowY);
}

void BUILDINGSPOPUP::ShowInfo(int type) {
  BUILDINGS::_buildingID() = type;
  // A page already shown takes its own blocker with it, or one dims the menu for good.
  if (_buildingInfoMC) {
    GLOBAL::BlockerRemove();
    _buildingInfoMC->removeFromParent();
    _buildingInfoMC = nullptr;
  }
  // The blocker goes in before the window, so that the window lies above it.
  GLOBAL::BlockerAdd(GLOBAL::_layerWindows());
  _buildingInfoMC = BUILDINGOPTIONSPOPUP::create("build", type);
  if (const auto& layer = GLOBAL::_layerWindows()) layer->addChild(_buildingInfoMC);
  const Point centre = POPUPSETTINGS::screenCentre();
  _buildingInfoMC->setPosition(centre.x, centre.y);
}

void BUILDINGSPOPUP::HideInfo() {
  // With no window open there is no blocker of ours to remove, so the call must end here.
  if (!_buildingInfoMC) return;
  GLOBAL::BlockerRemove();
  SOUNDS::Play("close");
  _buildingInfoMC->removeFromParent();
  _buildingInfoMC = nullptr;
}

void BUILDINGSPOPUP::Hide() { BUILDINGS::Hide(); }

void BUILDINGSPOPUP::Previous(Event*) {
  // The page is tested here as well as in the arrow's state, so a call on the first page changes
  // nothing and makes no sound.
  if (BUILDINGS::_page() <= 0) return;
  SwitchB(BUILDINGS::_menuA(), BUILDINGS::_menuB(), BUILDINGS::_page() - 1);
  SOUNDS::Play("click1");
}

void BUILDINGSPOPUP::Next(Event*) {
  // Uses the _pageCount of the last listing, so SwitchB must have run for the current tab.
  if (BUILDINGS::_page() >= _pageCount - 1) return;
  SwitchB(BUILDINGS::_menuA(), BUILDINGS::_menuB(), BUILDINGS::_page() + 1);
  SOUNDS::Play("click1");
}

void BUILDINGSPOPUP::Center() { POPUPSETTINGS::AlignToUpperLeft(*this); }

void BUILDINGSPOPUP::ScaleUp() { POPUPSETTINGS::ScaleUp(shared_from_this()); }

std::vector<std::shared_ptr<BUILDINGBUTTON>> BUILDINGSPOPUP::tiles() const {
  std::vector<std::shared_ptr<BUILDINGBUTTON>> out;
  if (!_thumbnailsMC) return out;
  for (const auto& c : _thumbnailsMC->children())
    if (auto tile = std::dynamic_pointer_cast<BUILDINGBUTTON>(c)) out.push_back(tile);
  return out;
}

std::vector<std::shared_ptr<Button>> BUILDINGSPOPUP::subButtons() const {
  std::vector<std::shared_ptr<Button>> out;
  if (!_subButtonsMC) return out;
  for (const auto& c : _subButtonsMC->children())
    if (auto b = std::dynamic_pointer_cast<Button>(c)) out.push_back(b);
  return out;
}

}  // namespace qf
