/*
 * Draws the siege window, whose two tabs show the lab (unlock and upgrade) and the factory
 * (build), and passes the player's clicks on to the building behind the open tab. Almost
 * everything shown follows from _tab and _currentWeapon: a handler changes one of them or the
 * building's job, then calls Update. Update hides all content, then shows either a single notice
 * or the preview, the weapon rows and the selected weapon's details. The detail steps use the
 * building and the selection without checking them, so they may run only after notice() has found
 * nothing to report.
 */
#include "siege/ui/SiegeBuildingPopup.hpp"

#include <algorithm>

#include "buildings/SiegeBuilding.hpp"
#include "platform/display/event.hpp"
#include "platform/text/text_field.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "siege/SiegeWeapon.hpp"
#include "siege/SiegeWeapons.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/ScrollSet.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/markup.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

using Json = value::Json;
using clips::LibraryClip;
using clips::LibraryClipPtr;

// The second character of each key is its resource number; siegeAmountOf and
// UpdateShowCurrentCosts read it as a digit, so a key of another shape would break both.
constexpr const char* kSiegeCostKeys[] = {"r1", "r2", "r3", "r4"};
constexpr const char* kSiegeShortRed = "#FF0000";

std::string siegeRedMarkup(const std::string& markup) {
  return std::string("<font color=\"") + kSiegeShortRed + "\">" + markup + "</font>";
}

Json siegeValues(const Json& v1, const Json& v2 = nullptr) {
  Json out{{"v1", v1}};
  // A text with a single placeholder gets v1 alone; v2 is added only when the caller gave one.
  if (!v2.is_null()) out["v2"] = v2;
  return out;
}

std::string siegeText(const std::string& key, const Json& values = nullptr) { return KEYS::Get(key, values); }

// The bar layer's share of its full width: the art is drawn at full width, so the share is
// its horizontal scale.
void setSiegeBarShare(const LibraryClip& bar, const char* layer, double share) {
  // Without the clamp, a share above 1 would draw the layer beyond its full width and a negative
  // one would mirror it.
  bar.child<DisplayObject>(layer)->setScaleX(std::clamp(share, 0.0, 1.0));
}

// The finished part of a job: 30 seconds left of 120 gives 0.75. A total of 0 gives an empty bar
// instead of a division by zero.
double siegeJobShare(double left, double total) { return total > 0 ? 1 - left / total : 0; }

SiegeCostSet siegeCostsOf(const SiegeWeapon& w, bool lab) { return lab ? w.upgradeCosts() : w.buildCosts(); }

double siegeAmountOf(const SiegeCostSet& c, const std::string& key) {
  if (key == "time") return c.time;
  // For "r3" the digit gives 3, and amount(3) reads r[2].
  return c.amount(key[1] - '0');
}

}  // namespace

// --- making and wiring ---

std::shared_ptr<SiegeBuildingPopup> SiegeBuildingPopup::create(const std::string& tab,
                                                               const std::optional<std::string>& weaponID,
                                                               bool playsVideo) {
  clips::ClipLibrary& lib = uiLibrary();
  // The art must be bound to its class before create can make an object of that class; the checks
  // let later windows reuse the binding.
  if (!lib.bound(kArt)) lib.bind<SiegeBuildingPopup>(kArt);
  if (!lib.bound(SiegeBuildingPopup_ListItem::kArt))
    lib.bind<SiegeBuildingPopup_ListItem>(SiegeBuildingPopup_ListItem::kArt);
  auto w = lib.create<SiegeBuildingPopup>(kArt);
  // Any tab name other than kFactory opens the lab.
  w->_tab = tab == kFactory ? kFactory : kLab;
  w->playsVideo_ = playsVideo;
  // An unknown id leaves the selection null; Update then picks the first listed weapon, unless a
  // notice is shown instead.
  if (weaponID) w->_currentWeapon = SiegeWeapons::getWeapon(*weaponID);
  // wire comes before Update because it opens the video stream that the first preview plays on.
  w->wire();
  w->Update();
  return w;
}

SiegeBuildingPopup::~SiegeBuildingPopup() {
  // Covers a window that is destroyed without Hide having been called.
  if (_videoStream) _videoStream->close();
}

void SiegeBuildingPopup::setup() {
  // Widths at scale 1, before any bar is shortened.
  _maxStatBarWidth = child<LibraryClip>("stat1_bar")->child<DisplayObject>("mcBar")->width();
  // Like the stat bar above, the time bar is measured here once, since setSiegeBarShare later
  // changes its scale and with it its width.
  _maxTimeBarWidth = child<LibraryClip>("mcTime")->child<DisplayObject>("mcBar")->width();
  // The time bar uses mcBar alone; only the stat bars use a second layer, for the next level's
  // value.
  child<LibraryClip>("mcTime")->child<DisplayObject>("mcBar2")->setVisible(false);
  path<TextField>("tab_siegelab.title_siegelab")->setHtmlText(boldMarkup(siegeText("b_siegeworks_title")));
  path<TextField>("tab_siegefactory.title_siegefactory")->setHtmlText(boldMarkup(siegeText("b_siegefactory_title")));
  child<Button>("bCancel")->SetupKey("btn_cancel");
  child<Button>("bMap")->SetupKey("btn_openmap");
  path<Button>("mcInstant.bAction")->Highlight(true);
  // The coin, like the list frame below, is decoration and must not take clicks meant for the
  // control it may cover.
  path<DisplayObject>("mcInstant.mcCoin")->setMouseEnabled(false);
  child<DisplayObject>("weaponContainer_frame")->setMouseEnabled(false);
  auto content = child<DisplayObjectContainer>("weaponContainer_mc");
  auto mask = child<DisplayObject>("weaponContainer_mask");
  content->setMask(mask);
  // The scroll bar takes the editor's scroller's place and width and spans the mask.
  auto placeholder = child<DisplayObject>("scroller");
  placeholder->setVisible(false);
  // hideContent and showRows use scroll_ without a null check, so this must have run before the
  // first Update.
  scroll_ = std::make_shared<ScrollSet>();
  scroll_->setName("scrollSet");
  scroll_->setPosition(placeholder->x(), mask->y());
  // One above the placeholder's index keeps the scroll bar at the depth the placeholder had in the
  // art.
  addChildAt(scroll_, getChildIndex(placeholder.get()) + 1);
  scroll_->Init(content, mask, 0, 0, mask->height());
  scroll_->AutoHideEnabled(false);
  scroll_->isHiddenWhileUnnecessary = true;
  scroll_->Update();
}

void SiegeBuildingPopup::wire() {
  // The window owns the controls and they own these listeners, so a strong reference here would
  // form a cycle and the window would never be freed.
  std::weak_ptr<DisplayObject> weak = weak_from_this();
  auto on = [weak](const DisplayObjectPtr& control, void (SiegeBuildingPopup::*action)()) {
    control->addEventListener(events::kClick, [weak, action](Event&) {
      // A click that arrives after the window is gone fails the lock and does nothing.
      if (auto self = std::dynamic_pointer_cast<SiegeBuildingPopup>(weak.lock())) ((*self).*action)();
    });
  };
  on(child<DisplayObject>("tab_siegelab"), &SiegeBuildingPopup::SwitchToLab);
  on(child<DisplayObject>("tab_siegefactory"), &SiegeBuildingPopup::SwitchToFactory);
  on(path<DisplayObject>("mcInstant.bAction"), &SiegeBuildingPopup::DoInstant);
  on(path<DisplayObject>("mcResources.bAction"), &SiegeBuildingPopup::DoResources);
  on(child<DisplayObject>("bCancel"), &SiegeBuildingPopup::CancelAction);
  on(child<DisplayObject>("bMap"), &SiegeBuildingPopup::OpenMap);

  timers_ = std::make_unique<TimerScope>(GLOBAL::timers());
  // The callback holds a bare this, so it must not run after the window's end; Hide clears the
  // whole scope.
  _timer = timers_->every(kTimerMs, [this] { onTick(); });

  // Without video, _videoStream stays null and showPreview uses still pictures instead.
  if (playsVideo_) {
    video_ = std::make_shared<Video>(_PREVIEW_WIDTH, _PREVIEW_HEIGHT);
    video_->setName("video");
    video_->setSmoothing(true);
    child<DisplayObjectContainer>("videoCanvas_mc")->addChild(video_);
    _videoStream = VideoUtils::getVideoStream(video_);
    VideoUtils::loopStream(_videoStream);
  }
}

void SiegeBuildingPopup::Hide() {
  // A second call does nothing, even one made from within SiegeBuilding::Hide below.
  if (hidden_) return;
  hidden_ = true;
  if (timers_) timers_->clear();
  if (_videoStream) _videoStream->close();
  // Keeps this window alive while the building forgets it.
  auto self = shared_from_this();
  SiegeBuilding::Hide();
}

// --- the redraw ---

SiegeBuilding* SiegeBuildingPopup::building() const {
  // Either building may be missing, so the result can be null; notice() turns that into the
  // not-built text.
  return onLab() ? static_cast<SiegeBuilding*>(SiegeBuilding::lab())
                 : static_cast<SiegeBuilding*>(SiegeBuilding::factory());
}

std::vector<SiegeWeapon*> SiegeBuildingPopup::weaponList() const {
  std::vector<SiegeWeapon*> list;
  SiegeWeapons::addCurrentWeapons(list);
  // A locked weapon can't be built, so the factory leaves it out: with levels 3, 0 and 1 the lab
  // lists three weapons and the factory two.
  if (!onLab()) std::erase_if(list, [](const SiegeWeapon* w) { return w->level() == 0; });
  // Sorting by id gives the rows an order that doesn't depend on how the registry stores the
  // weapons.
  std::stable_sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->weaponID < b->weaponID; });
  return list;
}

std::optional<std::string> SiegeBuildingPopup::notice() const {
  const SiegeBuilding* b = building();
  // The null test must come first, as each later test uses b. The tests run from the most basic
  // obstacle down, and only the first that applies is shown.
  if (!b || b->isBuilding()) return siegeText(onLab() ? "msg_siegeworks_notbuilt" : "msg_siegefactory_notbuilt");
  if (b->isUpgrading()) return siegeText(onLab() ? "msg_sworks_upgrading" : "msg_sfactory_upgrading");
  if (b->isCriticallyDamaged())
    return siegeText(onLab() ? "msg_sworks_damaged" : "msg_sfactory_damaged", siegeValues(b->name()));
  // Only the factory can get here with an empty list, because the lab lists locked weapons too;
  // hence one text for both tabs.
  if (weaponList().empty()) return siegeText("msg_siegefactory_noweapon");
  return std::nullopt;
}

void SiegeBuildingPopup::Update() {
  const std::vector<SiegeWeapon*> list = weaponList();
  // Hiding comes first, since the steps after it only turn on what they need.
  hideContent();
  showTabs();
  if (std::optional<std::string> n = notice()) {
    auto t = child<TextField>("tNotice");
    t->setHtmlText(boldMarkup(*n));
    t->setVisible(true);
  } else {
    // Replaces a null selection, or one the open tab doesn't list, such as a locked weapon after a
    // switch to the factory. front() is valid because notice() reports an empty list.
    if (std::find(list.begin(), list.end(), _currentWeapon) == list.end()) _currentWeapon = list.front();
    // The preview comes before the details: showStill sets previewWaiting_, which
    // UpdateShowCurrentWeapon reads to decide whether the canvas may be seen.
    showPreview(*_currentWeapon);
    showRows(list);
    UpdateShowCurrentWeapon();
  }
  // DoInstant turns the button off; the first redraw that finds no save running turns it on again.
  if (!instantClickable_ && !BASE::_saving()) {
    auto b = path<Button>("mcInstant.bAction");
    b->Enabled(true);
    b->setMouseEnabled(true);
    instantClickable_ = true;
  }
}

void SiegeBuildingPopup::hideContent() {
  // Each branch of the redraw can rely on a blank window, so a control added to the art and shown
  // by one branch must be hidden here as well, or it stays visible in the others.
  for (int i = 1; i <= kStatSlots; ++i)
    for (const char* part : {"_label", "_bartxt", "_bar"})
      child<DisplayObject>("stat" + std::to_string(i) + part)->setVisible(false);
  for (const char* name : {"mcInstant", "mcResources", "mcTime", "mcTimeTxt", "bCancel", "tTitle", "tTitleReady", "tDesc",
                           "tWarning", "tNotice", "weaponContainer_mc", "weaponContainer_frame", "weaponContainer_mask",
                           "videoCanvas_mc", "bMap"})
    child<DisplayObject>(name)->setVisible(false);
  scroll_->setVisible(false);
}

void SiegeBuildingPopup::showTabs() {
  child<LibraryClip>("tab_siegelab")->gotoAndStop(onLab() ? "on" : "off");
  child<LibraryClip>("tab_siegefactory")->gotoAndStop(onLab() ? "off" : "on");
  child<LibraryClip>("window")->gotoAndStop(onLab() ? kLab : kFactory);
}

// --- the list ---

void SiegeBuildingPopup::makeRow() {
  auto row = uiLibrary().create<SiegeBuildingPopup_ListItem>(SiegeBuildingPopup_ListItem::kArt);
  // All rows step by the first row's height: at a height of 60 the third row is placed at y = 120.
  // The first row has only itself to measure.
  const double rowHeight = _siegeWeaponRows.empty() ? row->height() : _siegeWeaponRows.front()->height();
  row->setY(rowHeight * static_cast<double>(_siegeWeaponRows.size()));
  row->setButtonMode(true);
  row->setUseHandCursor(true);
  // Makes the row itself the click's target, not a text, star or picture inside it.
  row->setMouseChildren(false);
  std::weak_ptr<DisplayObject> weakSelf = weak_from_this();
  std::weak_ptr<SiegeBuildingPopup_ListItem> weakRow = row;
  // The weapon is read from the row at the time of the click, because showRow may have given the
  // row to another weapon since. The weak row reference avoids the row keeping itself alive
  // through its own listener.
  row->addEventListener(events::kClick, [weakSelf, weakRow](Event&) {
    auto self = std::dynamic_pointer_cast<SiegeBuildingPopup>(weakSelf.lock());
    auto r = weakRow.lock();
    if (self && r && r->siegeWeapon) self->selectWeapon(r->siegeWeapon);
  });
  child<DisplayObjectContainer>("weaponContainer_mc")->addChild(row);
  _siegeWeaponRows.push_back(std::move(row));
}

void SiegeBuildingPopup::showRows(const std::vector<SiegeWeapon*>& list) {
  // Existing rows are reused and refilled by position, and one is made only when the list is
  // longer. Going from three weapons to two refills the first two rows and drops the last.
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i == _siegeWeaponRows.size()) makeRow();
    showRow(*_siegeWeaponRows[i], *list[i]);
  }
  while (_siegeWeaponRows.size() > list.size()) {
    _siegeWeaponRows.back()->removeFromParent();
    _siegeWeaponRows.pop_back();
  }
  // front() needs at least one row; Update gets here only with a non-empty list. The height is set
  // before scroll_->Update() so that the scroll bar works with the new length.
  scroll_->ContainerHeight(_siegeWeaponRows.front()->height() * static_cast<double>(_siegeWeaponRows.size()));
  for (const char* name : {"weaponContainer_mc", "weaponContainer_frame", "weaponContainer_mask"})
    child<DisplayObject>(name)->setVisible(true);
  scroll_->setVisible(true);
  scroll_->Update();
}

void SiegeBuildingPopup::showRow(SiegeBuildingPopup_ListItem& row, SiegeWeapon& weapon) {
  // Redraws are frequent, so the picture is requested only when the row changes its weapon.
  const bool iconChanged = row.siegeWeapon != &weapon;
  row.siegeWeapon = &weapon;
  row.child<TextField>("tLabel")->setHtmlText(boldMarkup(weapon.name));
  // Frame 2 marks the selected row, frame 1 the others.
  row.gotoAndStop(&weapon == _currentWeapon ? 2 : 1);
  if (iconChanged) {
    std::weak_ptr<SiegeBuildingPopup_ListItem> weakRow =
        std::static_pointer_cast<SiegeBuildingPopup_ListItem>(row.shared_from_this());
    ImageCache::GetImageWithCallBack(weapon.icon, ImageCache::Plain([weakRow](const std::string& key, const Picture& p) {
      auto r = weakRow.lock();
      // A row reused for another weapon meanwhile drops the late picture.
      if (!r || !r->siegeWeapon || r->siegeWeapon->icon != key) return;
      r->child<clips::ImageSlot>("mcImage")->setPicture(p, true);
    }));
  }

  auto status = row.child<TextField>("tDescription");
  auto bar = row.child<LibraryClip>("mcTime");
  auto time = row.child<TextField>("tTime");
  SiegeBuilding* b = building();
  std::string statusText;
  bool timed = false;
  // A running job shows its bar and time in either tab. Only a first unlock adds a status text; an
  // upgrade from level 1 or higher leaves it empty, which keeps the stars visible.
  if (b && b->IsUpgrading(weapon.weaponID)) {
    if (onLab() && weapon.level() == 0) statusText = siegeText("msg_unlocking");
    const double left = b->UpgradeTimeLeft(weapon.weaponID), total = b->UpgradeTimeTotal(weapon.weaponID);
    setSiegeBarShare(*bar, "mcBar", siegeJobShare(left, total));
    time->setText(GLOBAL::ToTime(left));
    timed = true;
  } else if (onLab() && weapon.level() == 0) {
    statusText = siegeText("msg_locked");
  }
  // Set on each redraw, even when empty, because a reused row may still hold the last weapon's
  // text.
  status->setText(statusText);
  bar->setVisible(timed);
  time->setVisible(timed);

  // The tag means different things per tab: a finished weapon in stock in the factory, the top
  // level in the lab. Otherwise it is cleared, again because rows are reused.
  auto tag = row.child<TextField>("tReady");
  if (!onLab() && weapon.quantity() > 0)
    tag->setHtmlText(siegeText("msg_ready"));
  else if (onLab() && weapon.level() >= SiegeWeapon::MAX_LEVEL)
    tag->setHtmlText(boldMarkup(siegeText("msg_fullyupgraded")));
  else
    tag->setText("");

  for (int k = 1; k <= SiegeBuildingPopup_ListItem::kStars; ++k) {
    auto star = row.child<LibraryClip>("star" + std::to_string(k));
    // The stars give way to a locked or unlocking text. At level 4, stars 1 to 4 are on and the
    // rest are off.
    star->setVisible(statusText.empty());
    star->gotoAndStop(k <= weapon.level() ? "on" : "off");
  }
}

void SiegeBuildingPopup::selectWeapon(SiegeWeapon* weapon) {
  _currentWeapon = weapon;
  // A full redraw is needed: the highlight moves between rows, and the preview, stats and costs
  // all depend on the selection.
  Update();
}

// --- the selected weapon ---

void SiegeBuildingPopup::UpdateShowCurrentWeapon() {
  SiegeWeapon& w = *_currentWeapon;
  child<TextField>("tTitle")->setHtmlText(boldMarkup(w.name));
  auto ready = child<TextField>("tTitleReady");
  // Being in stock matters only in the factory; the lab deals with levels alone.
  const bool held = !onLab() && w.quantity() > 0;
  ready->setText(held ? siegeText("msg_ready") : "");
  ready->setVisible(held);
  child<TextField>("tDesc")->setText(w.description);
  // The canvas stays hidden while a new still is loading, so the last weapon's picture isn't shown
  // under this one's name.
  child<DisplayObject>("videoCanvas_mc")->setVisible(!previewWaiting_);
  for (const char* name : {"tTitle", "tDesc"}) child<DisplayObject>(name)->setVisible(true);
  showStats(w);
  if (onLab())
    UpdateShowCurrentWeaponLab();
  else
    UpdateShowCurrentWeaponFactory();
}

std::string SiegeBuildingPopup::statDifferenceText(double value, double next) {
  // The difference is taken from the value already made whole, so it matches the number displayed:
  // 100 then 120 gives "100 (+20)", and equal values give "100" with no brackets.
  const std::int32_t v = value::toInt32(value);
  const std::int32_t d = value::toInt32(next - v);
  std::string out = GLOBAL::FormatNumber(v);
  if (d > 0) out += " (+" + GLOBAL::FormatNumber(d) + ")";
  if (d < 0) out += " (" + GLOBAL::FormatNumber(d) + ")";
  return out;
}

void SiegeBuildingPopup::showStats(SiegeWeapon& w) {
  const std::vector<const SiegeWeaponProperty*> stats = w.getProperties();
  const int level = w.level();
  // Stops at the shorter of the slots and the displayed properties; slots left over stay hidden
  // from hideContent.
  for (int i = 0; i < kStatSlots && i < static_cast<int>(stats.size()); ++i) {
    const SiegeWeaponProperty& p = *stats[static_cast<std::size_t>(i)];
    const std::string slot = "stat" + std::to_string(i + 1);
    auto label = child<TextField>(slot + "_label");
    auto value = child<TextField>(slot + "_bartxt");
    auto bar = child<LibraryClip>(slot + "_bar");
    label->setHtmlText(boldMarkup(p.label));
    // A table with no entry for the level shows 0.
    const auto at = [&p](int l) { return p.getValueForLevel(l).value_or(0); };
    double shown = 0, preview = 0;
    // A locked weapon has no value of its own yet, so level 1's value is shown and only the
    // preview layer is filled. The top level has no next one to compare with, and the factory,
    // which doesn't raise levels, shows the current value alone.
    if (level == 0) {
      value->setText(GLOBAL::FormatNumber(at(1)));
      preview = p.getProgressForLevel(1);
    } else if (onLab() && level >= SiegeWeapon::MAX_LEVEL) {
      value->setText(GLOBAL::FormatNumber(at(level)));
      shown = p.getProgressForLevel(level);
    } else if (onLab()) {
      value->setText(statDifferenceText(at(level), at(level + 1)));
      shown = p.getProgressForLevel(level);
      preview = p.getProgressForLevel(level + 1);
    } else {
      value->setText(GLOBAL::FormatNumber(at(level)));
      shown = p.getProgressForLevel(level);
    }
    // With values of 40 at level 4, 50 at level 5 and 100 at level 10, the lab at level 4 sets
    // mcBar to 0.4 and mcBar2 to 0.5, so the gain shows beyond the current part.
    setSiegeBarShare(*bar, "mcBar", shown);
    setSiegeBarShare(*bar, "mcBar2", preview);
    for (const DisplayObjectPtr& o : {DisplayObjectPtr(label), DisplayObjectPtr(value), DisplayObjectPtr(bar)})
      o->setVisible(true);
  }
}

void SiegeBuildingPopup::showFinishing(SiegeBuilding& b, SiegeWeapon& w) {
  // Serves both tabs while the selected weapon's job runs. It reuses the instant panel of the
  // start view, so the button's caption and text are set anew each time.
  auto instant = child<LibraryClip>("mcInstant");
  instant->child<Button>("bAction")->SetupKey("btn_finishnow");
  instant->child<TextField>("tDescription")
      ->setHtmlText(boldMarkup(siegeText("siege_radud", siegeValues(b.getInstantUpgradeCost(w.weaponID)))));
  // Both figures come from the building, as in showRow, so the row's bar and this one agree.
  const double left = b.UpgradeTimeLeft(w.weaponID), total = b.UpgradeTimeTotal(w.weaponID);
  child<TextField>("mcTimeTxt")->setHtmlText(boldMarkup(GLOBAL::ToTime(left, true)));
  setSiegeBarShare(*child<LibraryClip>("mcTime"), "mcBar", siegeJobShare(left, total));
  for (const char* name : {"mcTimeTxt", "mcTime", "bCancel", "mcInstant"}) child<DisplayObject>(name)->setVisible(true);
}

void SiegeBuildingPopup::showStartView(const std::string& price, const std::string& instantKey,
                                       const std::string& startKey) {
  // The view of a weapon whose job may begin now: pay at once on one side, spend resources and
  // wait on the other. UpdateShowCurrentCosts makes the resource panel visible.
  auto instant = child<LibraryClip>("mcInstant");
  instant->child<Button>("bAction")->Setup(siegeText("btn_useradud", siegeValues(price)));
  instant->child<TextField>("tDescription")->setHtmlText(boldMarkup(siegeText(instantKey)));
  path<Button>("mcResources.bAction")->SetupKey(startKey);
  instant->setVisible(true);
  UpdateShowCurrentCosts();
}

void SiegeBuildingPopup::showWarning(const std::string& key, const value::Json& values) {
  auto t = child<TextField>("tWarning");
  t->setHtmlText(siegeText(key, values));
  t->setVisible(true);
}

void SiegeBuildingPopup::UpdateShowCurrentWeaponLab() {
  SiegeBuilding* lab = building();
  SiegeWeapon& w = *_currentWeapon;
  // The cases are tested in order: this weapon's own job, the top level (nothing to offer),
  // another weapon's job, a lab of too low a level, and last the start view. The own job must
  // precede the busy test, or it would be reported as a job that blocks itself.
  const std::optional<std::string> busy = lab->upgradingWeapon();
  if (lab->IsUpgrading(w.weaponID)) return showFinishing(*lab, w);
  if (w.level() >= SiegeWeapon::MAX_LEVEL) return;
  if (busy) {
    SiegeWeapon* other = SiegeWeapons::getWeapon(*busy);
    // An id the registry doesn't know is shown as it is.
    return showWarning("msg_oneweaponupgrade", siegeValues(other ? other->name : *busy));
  }
  // A weapon reaches level n only in a lab of level n or more.
  if (lab->_lvl.Get() - 1 < w.level())
    return showWarning("msg_upgraderequiredlevel", siegeValues(lab->name(), w.level() + 1));
  // Going from level 0 to 1 is the same job as a later upgrade; only the wording differs.
  const bool unlocking = w.level() == 0;
  showStartView(std::to_string(w.instantUpgradeCost()), unlocking ? "msg_unlockinstant" : "msg_upgradeinstant",
                unlocking ? "btn_startunlocking" : "btn_startupgrade");
}

void SiegeBuildingPopup::UpdateShowCurrentWeaponFactory() {
  SiegeBuilding* factory = building();
  SiegeWeapon& w = *_currentWeapon;
  if (factory->IsUpgrading(w.weaponID)) return showFinishing(*factory, w);
  // A finished weapon waits to be used, so the map button is all that is offered.
  if (w.quantity() > 0) return child<DisplayObject>("bMap")->setVisible(true);
  if (const std::optional<std::string> busy = factory->upgradingWeapon()) {
    SiegeWeapon* other = SiegeWeapons::getWeapon(*busy);
    return showWarning("msg_oneweapon", siegeValues(other ? other->name : *busy));
  }
  // One finished weapon of another kind blocks a new build. It can't be this one, whose stock was
  // found to be 0 above.
  if (SiegeWeapon* held = SiegeWeapons::availableWeapon()) return showWarning("msg_oneweapon", siegeValues(held->name));
  showStartView(std::to_string(w.instantBuildCost()), "msg_buildinstant", "btn_startbuilding");
}

std::vector<std::pair<std::string, double>> SiegeBuildingPopup::costEntries(const SiegeCostSet& costs, int slots) {
  std::vector<std::pair<std::string, double>> out;
  std::vector<std::string> keys(std::begin(kSiegeCostKeys), std::end(kSiegeCostKeys));
  // Time goes last, so it is the first to be dropped when the slots run out.
  if (costs.hasTime) keys.emplace_back("time");
  for (const std::string& key : keys) {
    if (static_cast<int>(out.size()) >= slots) break;
    const double amount = siegeAmountOf(costs, key);
    // Zero costs take no slot, so the entries close up: r1 100, r2 0, r3 50 and a time of 3600
    // give r1, r3 and time in slots 1 to 3.
    if (amount > 0) out.emplace_back(key, amount);
  }
  return out;
}

void SiegeBuildingPopup::UpdateShowCurrentCosts() {
  auto panel = child<LibraryClip>("mcResources");
  const auto entries = costEntries(siegeCostsOf(*_currentWeapon, onLab()));
  for (int slot = 1; slot <= kCostSlots; ++slot) {
    auto cost = panel->child<DisplayObjectContainer>("mcCost" + std::to_string(slot));
    // Slots past the last entry are hidden, as the weapon shown before may have filled them.
    const bool used = slot <= static_cast<int>(entries.size());
    cost->setVisible(used);
    if (!used) continue;
    const auto& [key, amount] = entries[static_cast<std::size_t>(slot - 1)];
    std::dynamic_pointer_cast<LibraryClip>(cost->getChildByName("mcImage"))
        ->gotoAndStop(GLOBAL::getResourceFrame(key, true));
    std::dynamic_pointer_cast<TextField>(cost->getChildByName("tTitle"))
        ->setHtmlText(boldMarkup(GLOBAL::getResourceName(key, true)));
    const bool isTime = key == "time";
    std::string value = boldMarkup(isTime ? GLOBAL::ToTime(amount, true) : GLOBAL::FormatNumber(amount));
    // An amount the player can't cover turns red; having exactly enough does not. Time is not a
    // stock, so it is left out of the comparison.
    if (!isTime && static_cast<double>(BASE::_iresources().get(key[1] - '0')) < amount) value = siegeRedMarkup(value);
    std::dynamic_pointer_cast<TextField>(cost->getChildByName("tValue"))->setHtmlText(value);
  }
  panel->setVisible(true);
}

// --- the preview ---

void SiegeBuildingPopup::showPreview(SiegeWeapon& weapon) {
  if (playsVideo_)
    showVideo(weapon);
  else
    showStill(weapon);
}

void SiegeBuildingPopup::showVideo(SiegeWeapon& weapon) {
  // Update calls this on each redraw; without the URL test the video would start over every time.
  if (!_videoStream || weapon.video == _currentVideoURL) return;
  _videoStream->close();
  _videoStream->play(GLOBAL::_storageURL() + weapon.video);
  _currentVideoURL = weapon.video;
}

void SiegeBuildingPopup::showStill(SiegeWeapon& weapon) {
  if (weapon.videopreview == _currentPreviewUrl) return;
  // Stored before the request, because the callback compares its key with it and would drop its
  // own picture if it answered at once.
  _currentPreviewUrl = weapon.videopreview;
  previewWaiting_ = true;
  child<DisplayObject>("videoCanvas_mc")->setVisible(false);
  std::weak_ptr<DisplayObject> weak = weak_from_this();
  ImageCache::GetImageWithCallBack(weapon.videopreview, ImageCache::Plain([weak](const std::string& key, const Picture& p) {
    auto self = std::dynamic_pointer_cast<SiegeBuildingPopup>(weak.lock());
    // An answer for an older selection is dropped.
    if (!self || key != self->_currentPreviewUrl || !p) return;
    auto area = self->child<DisplayObjectContainer>("videoCanvas_mc");
    // The name "preview" is how the next picture finds this one to remove it, so stills don't pile
    // up in the canvas.
    if (DisplayObjectPtr old = area->getChildByName("preview")) area->removeChild(old);
    auto still = std::make_shared<Bitmap>(p);
    still->setName("preview");
    still->setSmoothing(true);
    // Stretches a picture of any size to the preview area: one twice as wide as _PREVIEW_WIDTH
    // gets a scale of 0.5. Width and height are scaled separately, so the proportions may change.
    still->setScaleX(static_cast<double>(_PREVIEW_WIDTH) / p->width());
    still->setScaleY(static_cast<double>(_PREVIEW_HEIGHT) / p->height());
    area->addChild(still);
    self->previewWaiting_ = false;
    // The player may have moved to a tab that shows a notice while the picture loaded; the canvas
    // then stays hidden.
    area->setVisible(!self->child<DisplayObject>("tNotice")->visible());
  }));
}

// --- the controls ---

void SiegeBuildingPopup::SwitchToLab() {
  // The selection is kept across tabs; Update replaces it only if the new tab doesn't list it.
  _tab = kLab;
  Update();
}

void SiegeBuildingPopup::SwitchToFactory() {
  _tab = kFactory;
  Update();
}

void SiegeBuildingPopup::DoInstant() {
  SiegeBuilding* b = building();
  // instantClickable_ is tested here as well as on the button, so a click that still gets through
  // during a save does nothing.
  if (!b || !_currentWeapon || !instantClickable_) return;
  // The same call covers both tabs, and both starting a job and finishing one that runs.
  if (b->HasEnoughRadudToUpgrade(_currentWeapon->weaponID)) {
    b->InstantUpgrade(_currentWeapon->weaponID);
    auto button = path<Button>("mcInstant.bAction");
    // Stays off until Update finds the save done, so a second click can't buy again in the
    // meantime.
    button->Enabled(false);
    button->setMouseEnabled(false);
    instantClickable_ = false;
  } else {
    POPUPS::DisplayGetRadud();
  }
  Update();
}

void SiegeBuildingPopup::DoResources() {
  SiegeBuilding* b = building();
  if (!b || !_currentWeapon) return;
  SiegeWeapon& w = *_currentWeapon;
  const bool lab = onLab();
  // There are three outcomes: enough in stock starts the job, a cost beyond what can be stored
  // gives a message only, and any other lack offers to buy the missing part.
  const bool enough = lab ? w.hasResourcesToUpgrade() : w.hasResourcesToBuild();
  if (enough) {
    b->StartUpgradingWeapon(w.weaponID);
  } else if (!(lab ? w.hasCapacityToUpgrade() : w.hasCapacityToBuild())) {
    GLOBAL::Message(boldMarkup(siegeText("msg_morepodsunlock")));
  } else {
    const std::int64_t needed = lab ? w.numResourcesToUpgradeNeeded() : w.numResourcesToBuildNeeded();
    const std::int64_t price = lab ? w.instantUpgradeResourceCost() : w.instantBuildResourceCost();
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    // The weapon and the tab are fixed now, so the answer buys what the message priced even if the
    // selection has changed. The pointer doesn't depend on this window, as the registry owns the
    // weapon.
    SiegeWeapon* chosen = &w;
    GLOBAL::Message(
        siegeText("buildoptions_err_moreresources",
             siegeValues(GLOBAL::FormatNumber(static_cast<double>(needed)), GLOBAL::FormatNumber(static_cast<double>(price)))),
        siegeText("btn_getresources"), [chosen, lab, weak](const Json&) {
          if (lab)
            chosen->buyResourcesAndUpgrade();
          else
            chosen->buyResourcesAndBuild();
          // The purchase goes ahead even if the window has closed; only the redraw needs it.
          if (auto self = std::dynamic_pointer_cast<SiegeBuildingPopup>(weak.lock())) self->Update();
        });
  }
  Update();
}

void SiegeBuildingPopup::CancelAction() {
  if (!_currentWeapon) return;
  const bool lab = onLab();
  std::weak_ptr<DisplayObject> weak = weak_from_this();
  // The tab and the selection are read when the answer comes, not now.
  GLOBAL::Message(siegeText(lab ? "msg_upgrade_confirmcancel" : "msg_build_confirmcancel", siegeValues(_currentWeapon->name)),
                  siegeText(lab ? "msg_stopupgrading_btn" : "btn_stopbuilding"), [weak](const Json&) {
                    auto self = std::dynamic_pointer_cast<SiegeBuildingPopup>(weak.lock());
                    // Either may have changed while the question was open, so the selection and
                    // the building are tested again before the cancel.
                    if (!self || !self->_currentWeapon) return;
                    if (SiegeBuilding* b = self->building()) b->CancelUpgradingWeapon(self->_currentWeapon->weaponID);
                    self->Update();
                  });
}

void SiegeBuildingPopup::OpenMap() {
  GLOBAL::ShowMap();
  // Hide comes last because it makes the building forget this window, which may then be destroyed
  // once Hide returns.
  Hide();
}

// The siege buildings' Show opens this window.
DisplayObjectPtr makeSiegeWindow(const std::string& tab, const std::optional<std::string>& weaponID) {
  // Leaves playsVideo at create's default, which decides between video and still previews.
  return SiegeBuildingPopup::create(tab, weaponID);
}

}  // namespace qf
