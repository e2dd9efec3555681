/*
 * Runs the window in which a building is built, upgraded, fortified, recycled or described; a mode
 * string picks the texts, the cost and the action behind each button. create() makes the object,
 * then build() wires the buttons, asks for the picture and runs fill(), which sets cost_ before
 * fillCosts() and layOut() read it. Outside build mode the building is looked up again by its id
 * at every use, so a press finds none once the options have moved on. A resource button asks BASE
 * first and, when only resources are lacking, offers a top-off that buys the shortfall with Radud
 * and then takes the step. The instant buttons leave the resources alone and are priced in Radud.
 */
#include "windows/BUILDINGOPTIONSPOPUP.hpp"

#include <algorithm>
#include <cmath>

#include "buildings/BFOUNDATION.hpp"
#include "catalogue/images.hpp"
#include "platform/clips/button_clip.hpp"
#include "platform/display/event.hpp"
#include "platform/text/text_field.hpp"
#include "progression/TUTORIAL.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/SOUNDS.hpp"
#include "store/STORE.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/markup.hpp"
#include "yard/BASE.hpp"
#include "yard/BUILDINGOPTIONS.hpp"
#include "yard/BUILDINGS.hpp"
#include "yard/inventory/InventoryManager.hpp"

namespace qf {

using value::Json;
using catalogue::CostLevel;

namespace {

constexpr int kTownHall = 14;
constexpr int kUnderhall = 999;  // the realm's core building, levelled by a stat

// Resources are numbered from 1; any n outside 1 to 3 reads r4, so callers keep to the range 1 to
// 4.
int amountOf(const CostLevel& c, int n) { return n == 1 ? c.r1 : n == 2 ? c.r2 : n == 3 ? c.r3 : c.r4; }

// A cost object {"r1".."r4", "time"} as the building hands it out; none when it is empty.
std::optional<CostLevel> costFrom(const Json& cost) {
  // An empty object means there is no such step, which the callers must tell apart from a step
  // that costs nothing.
  if (!cost.is_object() || cost.empty()) return std::nullopt;
  const auto whole = [&](const char* k) { return cost.contains(k) ? value::toInt32(value::toNumber(cost[k])) : 0; };
  // Only the amounts and the time are filled in. The requirement list re stays empty, so
  // requirements have to be checked on the catalogue's own row: a cost made here would pass
  // requirementsMet() with nothing to meet.
  CostLevel c;
  c.r1 = whole("r1");
  c.r2 = whole("r2");
  c.r3 = whole("r3");
  c.r4 = whole("r4");
  c.time = whole("time");
  return c;
}

// The first level's cost of a type; every resource 0 for a rewarded record.
std::optional<CostLevel> firstLevelCost(const catalogue::BuildingProps& rec) {
  // Row n holds the step from level n to n + 1, so row 0 is the cost of building. The row is
  // copied before it is zeroed, which leaves the catalogue's record unchanged, and the time is
  // kept even for a rewarded record.
  const CostLevel* row = rec.costFrom(0);
  if (!row) return std::nullopt;
  CostLevel c = *row;
  if (rec.isRewarded()) c.r1 = c.r2 = c.r3 = c.r4 = 0;
  return c;
}

// Type 14 gives "BUILDING14".
std::string storeCode(int type) { return "BUILDING" + std::to_string(type); }
bool storeItem(int type) { return STORE::sells(storeCode(type)); }
// The price is the first entry of the item's "c" array; an item with no such array, or an empty
// one, counts as 0.
std::int64_t storePrice(int type) {
  const Json& item = STORE::_storeItems()[storeCode(type)];
  return item.contains("c") && item["c"].is_array() && !item["c"].empty() ? value::toInt64(value::toNumber(item["c"][0]))
                                                                           : 0;
}

std::string text(const std::string& key, const Json& values = nullptr) { return KEYS::Get(key, values); }
std::string number(double n) { return GLOBAL::FormatNumber(n); }
// The colour is six hex digits without the "#", which is added here.
std::string coloured(const std::string& colour, const std::string& markup) {
  return "<font color=\"#" + colour + "\">" + markup + "</font>";
}

// Stored buildings are keyed by type, as "bl14" for type 14; 0 means none is stored.
std::int64_t storedLevel(int type) {
  const auto& stored = BASE::_buildingsStored();
  auto it = stored.find("bl" + std::to_string(type));
  return it == stored.end() ? 0 : it->second.Get();
}

// Level names and descriptions of a record that has them per level.
bool namedByLevel(const catalogue::BuildingProps& rec) {
  // Both lists must hold more than one entry. Callers of entryAt() rely on this, since it cannot
  // index an empty list.
  return rec.names && rec.names->size() > 1 && rec.descriptions && rec.descriptions->size() > 1;
}
// Level 1 is the first entry. Levels outside the list are clamped: with 10 entries, level 0 reads
// index 0 and level 12 reads index 9.
const std::string& entryAt(const std::vector<std::string>& list, std::int64_t level) {
  const std::size_t i = static_cast<std::size_t>(std::clamp<std::int64_t>(level - 1, 0, static_cast<std::int64_t>(list.size()) - 1));
  return list[i];
}

// Returns void, so a handler can show its refusal and leave in one statement, as in "return
// message(...)".
void message(const std::string& markup) { GLOBAL::Message(markup); }

// A value too long for its cell (a long time such as "2d 00h 00m") steps its type down
// rather than lose its ends.
void fitLine(TextField& field) {
  // Starts from the size of the first character, or 12 if none is set, and goes down by 0.5 until
  // the line no longer scrolls sideways or the size reaches 8. From 12 that is at most 8 steps, so
  // the loop ends even for a text that never fits.
  constexpr double kSmallest = 8, kStep = 0.5;
  TextFormat size;
  for (double s = field.getTextFormat(0, 1).size.value_or(12); field.maxScrollH() > 0 && s > kSmallest;) {
    s -= kStep;
    size.size = s;
    field.setTextFormat(size);
  }
}

// Any other string, the plain info mode included, falls through to Info.
catalogue::WindowMode windowMode(const std::string& mode) {
  if (mode == "build") return catalogue::WindowMode::Build;
  if (mode == "upgrade") return catalogue::WindowMode::Upgrade;
  if (mode == "fortify") return catalogue::WindowMode::Fortify;
  if (mode == "more") return catalogue::WindowMode::More;
  return catalogue::WindowMode::Info;
}

}  // namespace

namespace buildingoptions {

// Adds up what is missing for a cost. With r1 = 1000 and r2 = 500 against 400 and 700 held,
// each[0] and amount are both 600 and the second resource adds nothing. Resources with no cost are
// skipped.
Shortfall shortfallOf(const CostLevel& cost, const ResourceSet& held, bool stopAtOverCapacity) {
  Shortfall s;
  for (int n = 1; n <= 4; ++n) {
    const double amount = amountOf(cost, n);
    if (amount <= 0) continue;
    // A cost above the storage cap cannot be met by buying more, so it sets the flag and adds
    // nothing to amount. The amount is then only part of the lack, and the callers here drop it
    // whenever the flag is set; stopping early just skips the remaining resources.
    if (amount > held.cap(n)) {
      s.overCapacity = true;
      if (stopAtOverCapacity) break;
      continue;
    }
    const double lack = amount - static_cast<double>(held.get(n));
    if (lack > 0) {
      s.each[static_cast<std::size_t>(n - 1)] = lack;
      s.amount += lack;
    }
  }
  return s;
}

// Priced on the four lacks added together, whichever resources they belong to.
std::int64_t topoffPrice(const Shortfall& s) { return GLOBAL::getRadudCostFromResourceAmt(s.amount); }

// Never below 5, which is also the answer for a type without a record or a first row. The button's
// label and the charge both come from here, so they agree.
std::int64_t instantBuildPrice(int type) {
  const catalogue::BuildingProps* rec = GLOBAL::buildingRecord(type);
  const CostLevel* row = rec ? rec->costFrom(0) : nullptr;
  const std::int64_t price = row ? BFOUNDATION::rowPrice(*row) : 0;
  return std::max<std::int64_t>(price, 5);
}

// Gives the protection now and after the next step, in percent: 0 and 20 for an unfortified
// building, 20 and 30 at level 1, 30 and 40 at level 2. The special case is needed because the
// formula alone would give 10 at level 0.
std::pair<int, int> fortifyProtection(int fortification) {
  return {fortification == 0 ? 0 : 10 * fortification + 10, 10 * fortification + 20};
}

}  // namespace buildingoptions

// --- construction ---

std::shared_ptr<BUILDINGOPTIONSPOPUP> BUILDINGOPTIONSPOPUP::create(std::string mode, int buildingType) {
  // Done in two steps because self() works only once a shared_ptr owns the object, so nothing that
  // may need it can run from the constructor.
  auto w = std::make_shared<BUILDINGOPTIONSPOPUP>(Lock{}, std::move(mode), buildingType);
  w->build();
  return w;
}

BUILDINGOPTIONSPOPUP::BUILDINGOPTIONSPOPUP(Lock, std::string mode, int buildingType)
    : mode_(std::move(mode)), buildingType_(buildingType) {
  setName("BUILDINGOPTIONSPOPUP");
}

void BUILDINGOPTIONSPOPUP::build() {
  art_ = uiLibrary().build(kArt);
  addChild(art_);
  art_->child<DisplayObject>("mcCBBG")->setVisible(false);
  art_->child<DisplayObject>("mcInfoCB")->setVisible(false);
  art_->child<DisplayObject>("streampost_cb")->setVisible(false);
  art_->path<DisplayObject>("mcInstant.gCoin")->setMouseEnabled(false);

  if (mode_ == "build") {
    // A scratch building of the type, out of the registry so no count or search sees it.
    scratch_ = std::make_unique<BFOUNDATION>();
    // building() returns this scratch object in build mode, so the picture and the name lookup
    // work as they do for a standing building. Level 0 marks it as not yet built.
    scratch_->_type = buildingType_;
    scratch_->_buildingProps = GLOBAL::buildingRecord(buildingType_);
    scratch_->_lvl.Set(0);
    InstanceManager::removeInstance(*scratch_);
  } else if (BFOUNDATION* b = BUILDINGOPTIONS::_building()) {
    // The id and not the pointer is remembered, so building() can tell later whether the options
    // still stand on the same building. The type given to the constructor is replaced by the
    // building's own.
    buildingId_ = b->_id;
    buildingType_ = b->_type;
  }

  imageContainer_ = std::make_shared<BuildingAssetContainer>();
  imageContainer_->setMouseEnabled(false);
  imageContainer_->setMouseChildren(false);
  art_->child<Sprite>("mcImage")->addChild(imageContainer_);
  // The picture needs only the type and the building. fill() comes last because it ends by laying
  // out the window around the finished description.
  wire();
  showPicture();
  fill();
}

// Defined here, where BFOUNDATION is a complete type, so that scratch_ can be destroyed with the
// window.
BUILDINGOPTIONSPOPUP::~BUILDINGOPTIONSPOPUP() = default;

std::shared_ptr<BUILDINGOPTIONSPOPUP> BUILDINGOPTIONSPOPUP::self() {
  return std::static_pointer_cast<BUILDINGOPTIONSPOPUP>(shared_from_this());
}

// Null once the options hold no building or another one. Callers must test it at each use, and
// must not keep the pointer for a callback that runs later.
BFOUNDATION* BUILDINGOPTIONSPOPUP::building() const {
  if (scratch_) return scratch_.get();
  BFOUNDATION* b = BUILDINGOPTIONS::_building();
  return b && b->_id == buildingId_ ? b : nullptr;
}

const catalogue::BuildingProps* BUILDINGOPTIONSPOPUP::record() const { return GLOBAL::buildingRecord(buildingType_); }

bool BUILDINGOPTIONSPOPUP::realmBuilding() const { return BASE::isAshdeepBuilding(buildingType_); }

// Realm buildings draw on a resource set of their own; checking or funding the other set would
// give a wrong shortfall.
ResourceSet& BUILDINGOPTIONSPOPUP::resources() const {
  return realmBuilding() ? BASE::_iresources() : BASE::_resources();
}

void BUILDINGOPTIONSPOPUP::wire() {
  // Every handler keeps the window alive: a road may close it half way.
  const auto on = [this](const std::string& path, void (BUILDINGOPTIONSPOPUP::*road)()) {
    // The listener holds a plain this and takes a shared reference only while the road runs;
    // capturing a shared one would make the window keep itself alive through its own button.
    art_->path<DisplayObject>(path)->addEventListener(events::kClick, [this, road](Event&) {
      auto keep = self();
      (this->*road)();
    });
  };
  if (mode_ == "build") on("mcResources.bAction", &BUILDINGOPTIONSPOPUP::BuildB);
  if (mode_ == "upgrade") on("mcResources.bAction", &BUILDINGOPTIONSPOPUP::UpgradeB);
  if (mode_ == "fortify") on("mcResources.bAction", &BUILDINGOPTIONSPOPUP::FortifyB);
  if (mode_ == "more") on("mcResources.bAction", &BUILDINGOPTIONSPOPUP::RecycleB);

  auto radud = art_->path<Button>("mcInstant.bAction");
  auto boxText = art_->path<TextField>("mcInstant.tDescription");
  if (mode_ == "build") {
    // A type the store sells gets neither a label nor a handler on the instant box, and layOut()
    // hides the box for it.
    if (!storeItem(buildingType_)) {
      on("mcInstant.bAction", &BUILDINGOPTIONSPOPUP::InstantBuild);
      // The price the road charges, floor included.
      radud->Setup(text("buildoptions_radud", {{"v1", buildingoptions::instantBuildPrice(buildingType_)}}));
      boxText->setHtmlText(text("buildoptions_buildinstant"));
    }
  } else if (BFOUNDATION* b = building()) {
    // Every mode other than fortify takes the upgrade branch, "more" included; there layOut()
    // keeps the box hidden. The price on the label is read once, here, and RefreshCosts() does not
    // renew it.
    const bool fortify = mode_ == "fortify";
    on("mcInstant.bAction", fortify ? &BUILDINGOPTIONSPOPUP::InstantFortify : &BUILDINGOPTIONSPOPUP::InstantUpgrade);
    radud->Setup(text("btn_useradud", {{"v1", fortify ? b->InstantFortifyCost() : b->InstantUpgradeCost()}}));
    boxText->setHtmlText(text(fortify ? "buildoptions_fortifyinstant" : "buildoptions_upgradeinstant"));
  }
}

// --- filling ---

void BUILDINGOPTIONSPOPUP::fill() {
  SOUNDS::Play("click1");
  // The fill methods dereference record() without a test and rely on this check. Without a record
  // cost_ stays unset, so layOut() hides both boxes and uses the smallest height.
  if (!record()) {
    layOut();
    return;
  }
  if (mode_ == "build")
    fillBuild();
  else if (mode_ == "upgrade")
    fillUpgrade();
  else if (mode_ == "fortify")
    fillFortify();
  else if (mode_ == "more")
    fillMore();
  fillCosts();
  layOut();
}

// The realm's core is not counted as a building: its stat answers 1 or 0, and a rewarded record of
// this window's own type counts as having met it. The || binds tighter than the ?:, so either
// condition gives 1.
int BUILDINGOPTIONSPOPUP::metCount(const catalogue::Requirement& r) const {
  if (r.type != kUnderhall) return BASE::hasNumBuildings(r.type, r.minLevel);
  const catalogue::BuildingProps* own = record();
  return GLOBAL::StatGet("underhalLevel") >= r.minLevel || (own && own->isRewarded()) ? 1 : 0;
}

// An empty requirement list is met.
bool BUILDINGOPTIONSPOPUP::requirementsMet(const CostLevel& cost) const {
  return std::all_of(cost.re.begin(), cost.re.end(),
                     [this](const catalogue::Requirement& r) { return metCount(r) >= r.count; });
}

void BUILDINGOPTIONSPOPUP::greyRoadsUnless(bool met) {
  art_->path<Button>("mcResources.bAction")->Enabled(met);
  art_->path<Button>("mcInstant.bAction")->Enabled(met);
}

// Returns an empty string when the cost has no requirements, which the callers use to leave out
// the heading. Each line takes its colour from the same count test that requirementsMet() makes,
// so a red line and greyed buttons go together.
std::string BUILDINGOPTIONSPOPUP::requirementLines(const CostLevel& cost) const {
  // The realm's dark skin lightens the window's own texts, not the colours the lines carry:
  // there they take light forms of the same two, so a line reads against the skin.
  const bool darkSkin = BASE::isAshdeepMainYardOrOutpost();
  const char* const metColour = darkSkin ? "E6DCCB" : "333333";
  const char* const unmetColour = darkSkin ? "FF7A6B" : "CC0000";
  std::string lines;
  for (const catalogue::Requirement& r : cost.re) {
    std::string name;
    const int met = metCount(r);
    if (r.type == kUnderhall) {
      name = std::string(catalogue::kUnderhallRequirementName);
    } else {
      const catalogue::BuildingProps* rec = GLOBAL::buildingRecord(r.type);
      // A type without a record shows its number in place of a name.
      name = rec ? rec->name : std::to_string(r.type);
    }
    name = text(name);
    std::string line;
    switch (catalogue::requirementLine(r)) {
      case catalogue::RequirementLine::Name:
        line = name;
        break;
      case catalogue::RequirementLine::NameAtLevel:
        line = text("bdg_buildingrequirement", {{"v1", r.minLevel}, {"v2", name}});
        break;
      case catalogue::RequirementLine::NameTimesCount:
        line = name + " x" + std::to_string(r.count);
        break;
      case catalogue::RequirementLine::CountAtLevel:
        line = text("bdg_buildingsrequirement", {{"v1", r.minLevel}, {"v2", name}, {"v3", r.count}});
        break;
    }
    lines += coloured(met >= r.count ? metColour : unmetColour, "• " + line) + "<br>";
  }
  return lines;
}

void BUILDINGOPTIONSPOPUP::fillBuild() {
  const catalogue::BuildingProps& rec = *record();
  auto main = art_->path<Button>("mcResources.bAction");
  // A stored copy is put back down instead of bought, so the button says so; BuildB() looks at the
  // same count.
  main->SetupKey(InventoryManager::buildingStorageCount(buildingType_) > 0 ? "btn_place" : "btn_build");
  main->Highlight(true);

  // Unmet requirements are listed here but the buttons are left as they are; the answer comes from
  // CanBuild() when one is pressed.
  const CostLevel* first = rec.costFrom(0);
  const std::string lines = first ? requirementLines(*first) : "";
  std::string name = rec.name, description = rec.description.value_or("");
  if (namedByLevel(rec)) {
    // The scratch building is at level 0, so the level of a stored copy decides: stored at level
    // 3, the third name shows. With nothing stored the level stays 0 and entryAt() gives the
    // first.
    std::int64_t level = scratch_->_lvl.Get();
    if (level < 1) level = storedLevel(buildingType_);
    name = entryAt(*rec.names, level);
    description = entryAt(*rec.descriptions, level);
  }
  std::string body = boldMarkup(text(name)) + "<br>" + text(description);
  if (!lines.empty()) body += "<br><br>" + text("bdg_upgraderequirements", {{"v1", lines}});
  art_->child<TextField>("tDescription")->setHtmlText(body);
  cost_ = firstLevelCost(rec);
}

void BUILDINGOPTIONSPOPUP::fillUpgrade() {
  const catalogue::BuildingProps& rec = *record();
  art_->path<Button>("mcResources.bAction")->Setup(text("buildoptions_resources"));
  BFOUNDATION* b = building();
  if (!b) return;
  const std::int64_t level = b->_lvl.Get();
  std::string body;
  if (level < rec.levelCount()) {
    // The current level is the index of the next step: a level 3 building reads row 3, the step to
    // level 4. The test above keeps the index inside the record.
    const CostLevel* next = rec.costFrom(static_cast<int>(level));
    // The town hall lists no requirements, so its lines are empty and its buttons stay enabled.
    // Non-empty lines also prove that next is not null, which the dereference below depends on.
    const std::string lines = next && buildingType_ != kTownHall ? requirementLines(*next) : "";
    greyRoadsUnless(lines.empty() || requirementsMet(*next));
    // Called for its effect on the building, as no result is used; _upgradeDescription is read
    // straight after, so keep this order.
    b->Description();
    body = text("bdg_upgradedesc", {{"v1", text(rec.name)}, {"v2", level + 1}, {"v3", b->_upgradeDescription}});
    if (!lines.empty()) body += text("bdg_upgraderequirements", {{"v1", lines}});
    cost_ = costFrom(b->UpgradeCost());
  } else {
    // cost_ stays unset at the top level, which makes layOut() hide both the resource and the
    // instant box.
    body = text("bdg_fullyupgraded");
  }
  art_->child<TextField>("tDescription")->setHtmlText(body);
}

void BUILDINGOPTIONSPOPUP::fillFortify() {
  const catalogue::BuildingProps& rec = *record();
  art_->path<Button>("mcResources.bAction")->Setup(text("buildoptions_resources"));
  BFOUNDATION* b = building();
  const int f = b ? static_cast<int>(b->_fortification.Get()) : 0;
  const int levels = rec.fortify_costs ? static_cast<int>(rec.fortify_costs->size()) : 0;
  std::string body;
  // The test on f guards the index into fortify_costs. At fortification 1 the step is entry 1, the
  // text names level 2 and the protection goes from 20% to 30%. A missing building ends up in the
  // fully fortified text, with no cost.
  if (b && rec.canFortify() && f < levels) {
    const CostLevel& step = (*rec.fortify_costs)[static_cast<std::size_t>(f)];
    const std::string lines = requirementLines(step);
    greyRoadsUnless(requirementsMet(step));
    const auto [from, to] = buildingoptions::fortifyProtection(f);
    body = "<b>Fortify your " + text(rec.name) + " to level " + std::to_string(f + 1) + "!<br></b>" +
           "Damage protection goes from " + std::to_string(from) + "% to " + std::to_string(to) + "%.<br><br>";
    if (!lines.empty()) body += text("bdg_upgraderequirements", {{"v1", lines}});
    cost_ = costFrom(b->FortifyCost());
  } else {
    body = text("bdg_fullyfortified");
  }
  art_->child<TextField>("tDescription")->setHtmlText(body);
}

void BUILDINGOPTIONSPOPUP::fillMore() {
  const catalogue::BuildingProps& rec = *record();
  BFOUNDATION* b = building();
  if (!b) return;
  b->Description();
  const std::int64_t level = b->_lvl.Get();
  std::string body;
  // A type with a single level shows no level number. Where the names change by level the name
  // already tells it, so the same text serves.
  if (rec.levelCount() == 1)
    body = text("bdg_morenolevel", {{"v1", text(rec.name)}, {"v2", text(rec.description.value_or(""))},
                                    {"v3", b->_recycleDescription}});
  else if (namedByLevel(rec))
    body = text("bdg_morenolevel", {{"v1", text(entryAt(*rec.names, level))},
                                    {"v2", text(entryAt(*rec.descriptions, level))},
                                    {"v3", b->_recycleDescription}});
  else
    body = text("bdg_more", {{"v1", text(rec.name)}, {"v2", level}, {"v3", text(rec.description.value_or(""))},
                             {"v4", b->_recycleDescription}});
  art_->child<TextField>("tDescription")->setHtmlText(body);
  auto main = art_->path<Button>("mcResources.bAction");
  main->SetupKey(b->_class == "decoration" ? "btn_addstorage" : "btn_recycle");
  main->Enabled(!TUTORIAL::isRunning());
  // fillCosts() does not treat "more" as priced, so these amounts are never coloured as lacking.
  cost_ = costFrom(b->RecycleCost());
}

void BUILDINGOPTIONSPOPUP::fillCosts() {
  if (!cost_) return;
  // The frames follow the building or the yard, but the names follow the building alone, so an
  // ordinary building in a realm yard has realm frames with ordinary resource names. The realm's
  // frames lie 6 further on: resources use 1 to 4 or 7 to 10, the time 6 or 12.
  const bool realmFrames = realmBuilding() || BASE::isAshdeepMainYardOrOutpost();
  const std::vector<std::string>& names = realmBuilding() ? GLOBAL::iresourceNames() : GLOBAL::_resourceNames();
  const auto name = [&](std::size_t i) { return i < names.size() ? text(names[i]) : std::string(); };
  const bool priced = mode_ == "build" || mode_ == "upgrade" || mode_ == "fortify";
  const ResourceSet& held = resources();
  for (int n = 1; n <= 4; ++n) {
    auto cell = art_->path<clips::LibraryClip>("mcResources.mcR" + std::to_string(n));
    cell->gotoAndStop(realmFrames ? n + 6 : n);
    const int amount = amountOf(*cost_, n);
    cell->child<TextField>("tTitle")->setHtmlText(boldMarkup(name(static_cast<std::size_t>(n - 1))));
    const bool short_ = priced && amount > held.get(n);
    const auto value = cell->child<TextField>("tValue");
    value->setHtmlText(coloured(short_ ? kShortOfColour : "000000", boldMarkup(number(amount))));
    fitLine(*value);
    // A resource that is not needed keeps its cell, faded, so the row does not shift.
    cell->setAlpha(amount > 0 ? 1.0 : 0.25);
  }
  auto time = art_->path<clips::LibraryClip>("mcResources.mcTime");
  time->gotoAndStop(realmFrames ? 12 : 6);
  time->setVisible(!TUTORIAL::isRunning() && cost_->time > 0);
  // The time's name is entry 5 of the same list; a shorter list gives an empty title.
  time->child<TextField>("tTitle")->setHtmlText(boldMarkup(name(5)));
  const auto duration = time->child<TextField>("tValue");
  duration->setHtmlText(boldMarkup(GLOBAL::ToTime(cost_->time, true, false)));
  fitLine(*duration);
}

// Draws the cost found by the last fill() against what is held now, so the colour of lacking
// amounts follows the stock. The step's cost itself is not worked out again.
void BUILDINGOPTIONSPOPUP::RefreshCosts() { fillCosts(); }

bool BUILDINGOPTIONSPOPUP::instantShown() const { return art_->child<DisplayObject>("mcInstant")->visible(); }

void BUILDINGOPTIONSPOPUP::layOut() {
  auto bg = art_->child<frame>("mcBG");
  auto costs = art_->child<DisplayObject>("mcResources");
  auto instant = art_->child<DisplayObject>("mcInstant");
  if (cost_) {
    const bool withInstant = !TUTORIAL::isRunning() && !storeItem(buildingType_) && mode_ != "more";
    instant->setVisible(withInstant);
    // The description must have its text by now, as its height sets the window's. At 200 high with
    // the instant box the window is 200 + 93 + 30 = 323, without it 283, and never less than
    // kMinHeight.
    const double description = art_->child<TextField>("tDescription")->height();
    height_ = std::max(kMinHeight, description + (withInstant ? 93 : 53) + 30);
  } else {
    costs->setVisible(false);
    instant->setVisible(false);
    height_ = kMinHeight;
  }
  const Rect box = bg->layoutRect();
  bg->setLayoutSize(box.width, height_);
  bg->Clear();
  // The frame sits inside the art, so its close button is handed the window's own Hide.
  bg->Setup(true, [this] { Hide(); });
  // Both boxes hang from the bottom edge, so they move down as the text grows: with the frame's
  // top at 0 and a height of 323, the costs stand at 260 and the instant box at 223.
  const double bottom = box.y + height_;
  costs->setY(bottom - 63);
  instant->setY(bottom - 100);
}

void BUILDINGOPTIONSPOPUP::showPicture() {
  const catalogue::BuildingProps* rec = record();
  BFOUNDATION* b = building();
  if (!rec || !b) return;
  catalogue::WindowContext ctx;
  ctx.level = static_cast<int>(b->_lvl.Get());
  ctx.fortification = static_cast<int>(b->_fortification.Get());
  const CostLevel* first = rec->costFrom(0);
  // A type without a first row has nothing to require and counts as met.
  ctx.requirementsMet = !first || BASE::HasRequirements(*first);
  if (const std::int64_t stored = storedLevel(buildingType_); stored > 0) ctx.storedLevel = static_cast<int>(stored);
  pictureKey_ = catalogue::windowPictureKey(*rec, windowMode(mode_), ctx);
  // The picture may arrive after the window has closed. The callback holds the container only
  // weakly and then does nothing; otherwise it clears it first, so that pictures do not pile up.
  std::weak_ptr<BuildingAssetContainer> holder = imageContainer_;
  ImageCache::GetImageWithCallBack(pictureKey_, ImageCache::Plain([holder](const std::string&, const Picture& p) {
    auto container = holder.lock();
    if (!container || !p) return;
    container->Clear();
    auto still = std::make_shared<Bitmap>(p);
    still->setSmoothing(true);
    container->addChild(still);
  }));
}

// --- opening and closing ---

void BUILDINGOPTIONSPOPUP::Hide() {
  // Either of the two calls below may let go of the window while this method is still running, so
  // it holds a reference of its own.
  auto keep = self();
  if (const auto& menu = BUILDINGS::_mc()) menu->HideInfo();
  if (BUILDINGOPTIONS::_open()) BUILDINGOPTIONS::Hide();
}

void BUILDINGOPTIONSPOPUP::Center() { POPUPSETTINGS::AlignToCenter(*this); }

void BUILDINGOPTIONSPOPUP::ScaleUp() { POPUPSETTINGS::ScaleUp(shared_from_this()); }

// --- the resource roads ---

void BUILDINGOPTIONSPOPUP::startPlacement(bool instant, std::int64_t price) {
  // Null means that no placement began, and the building menu then stays open. For an instant
  // build the price is handed to the new building; no purchase is recorded in this method.
  BFOUNDATION* placed = BASE::addBuildingB(buildingType_, instant);
  if (!placed) return;
  BUILDINGS::Hide();
  if (instant)
    if (BFOUNDATION* fresh = GLOBAL::_newBuilding().get()) fresh->setBuildInstant(static_cast<double>(price));
}

void BUILDINGOPTIONSPOPUP::BuildB() {
  const catalogue::BuildingProps* rec = record();
  if (!rec) return;
  const BuildCheckResult check = BASE::CanBuild(buildingType_);
  const std::optional<CostLevel> cost = firstLevelCost(*rec);
  // An error with needResource 0 has some other cause than a lack of resources, and no top-off
  // could cure it, so it is reported first. Past this line an error means a shortfall.
  if (check.error && check.needResource == 0) return message(check.errorMessage);
  // For a type the store sells, a stored copy is placed without looking at the price; only when
  // there is none must the credits cover it.
  if (storeItem(buildingType_)) {
    if (InventoryManager::buildingStorageCount(buildingType_) > 0) return startPlacement(false);
    if (storePrice(buildingType_) > BASE::_credits().Get()) return POPUPS::DisplayGetRadud();
  }
  if (check.error && cost) {
    const buildingoptions::Shortfall s = buildingoptions::shortfallOf(*cost, resources(), true);
    if (s.overCapacity)
      return message(text(realmBuilding() ? "ash_buildoptions_err_moresilos" : "buildoptions_err_moresilos"));
    // The message can outlive the window, so its button holds the window weakly and buys nothing
    // once it is gone.
    std::weak_ptr<BUILDINGOPTIONSPOPUP> weak = self();
    GLOBAL::Message(text("buildoptions_err_moreresources",
                         {{"v1", number(s.amount)}, {"v2", number(static_cast<double>(buildingoptions::topoffPrice(s)))}}),
                    text("btn_getresources"), [weak](const Json&) {
                      if (auto w = weak.lock()) w->TopoffBuild();
                    });
    return;
  }
  startPlacement(false);
}

// Asked for anew at each use, so a top-off works from the building's present step and not from the
// one shown when the window opened.
std::optional<CostLevel> BUILDINGOPTIONSPOPUP::upgradeStep() const {
  BFOUNDATION* b = building();
  return b ? costFrom(b->UpgradeCost()) : std::nullopt;
}

std::optional<CostLevel> BUILDINGOPTIONSPOPUP::fortifyStep() const {
  BFOUNDATION* b = building();
  return b ? costFrom(b->FortifyCost()) : std::nullopt;
}

void BUILDINGOPTIONSPOPUP::UpgradeB() {
  BFOUNDATION* b = building();
  if (!b) return;
  const BuildCheckResult check = BASE::CanUpgrade(*b);
  if (check.error && check.needResource == 0) return message(check.errorMessage);
  if (check.error) {
    const std::optional<CostLevel> step = upgradeStep();
    if (!step) return;
    const buildingoptions::Shortfall s = buildingoptions::shortfallOf(*step, resources());
    if (s.overCapacity)
      return message(text(realmBuilding() || BASE::isAshdeepMainYardOrOutpost() ? "ash_buildoptions_err_moresilosupgrade"
                                                                                : "buildoptions_err_moresilosupgrade"));
    std::weak_ptr<BUILDINGOPTIONSPOPUP> weak = self();
    GLOBAL::Message(text("buildoptions_err_moreresourcesupgrade",
                         {{"v1", number(s.amount)}, {"v2", number(static_cast<double>(buildingoptions::topoffPrice(s)))}}),
                    text("btn_getresources"), [weak](const Json&) {
                      if (auto w = weak.lock()) w->TopoffUpgrade();
                    });
    return;
  }
  // The window closes only if the building took the step; otherwise it stays for another try.
  if (b->Upgrade()) BUILDINGOPTIONS::Hide();
}

void BUILDINGOPTIONSPOPUP::FortifyB() {
  BFOUNDATION* b = building();
  if (!b) return;
  const BuildCheckResult check = BASE::CanFortify(*b);
  if (check.error && check.needResource == 0) return message(check.errorMessage);
  if (check.error) {
    const std::optional<CostLevel> step = fortifyStep();
    if (!step) return;
    // Fortifying is checked against the ordinary resources whatever the building, and
    // TopoffFortify() funds that same set.
    const buildingoptions::Shortfall s = buildingoptions::shortfallOf(*step, BASE::_resources());
    if (s.overCapacity) return message(text("buildoptions_err_moresilosfortify"));
    std::weak_ptr<BUILDINGOPTIONSPOPUP> weak = self();
    GLOBAL::Message(text("buildoptions_err_moreresourcesfortify",
                         {{"v1", number(s.amount)}, {"v2", number(static_cast<double>(buildingoptions::topoffPrice(s)))}}),
                    text("btn_getresources"), [weak](const Json&) {
                      if (auto w = weak.lock()) w->TopoffFortify();
                    });
    return;
  }
  if (b->Fortify()) BUILDINGOPTIONS::Hide();
}

void BUILDINGOPTIONSPOPUP::RecycleB() {
  if (TUTORIAL::isRunning()) {
    GLOBAL::Message(text("tut_recycle_locked"), text("btn_close"));
    return;
  }
  if (BFOUNDATION* b = building()) b->Recycle();
}

// --- the top-offs: buy exactly the shortfall, then take the resource road ---

void BUILDINGOPTIONSPOPUP::topoffStep(const std::optional<CostLevel>& step, bool realm, bool upgrade) {
  // Hide() below may drop the last other reference, and the purchase is still to be recorded after
  // it.
  auto keep = self();
  BFOUNDATION* b = building();
  if (!b || !step) return;
  // The shortfall is worked out again, since stock may have changed while the message was open;
  // the price charged is the one for this moment. Every refusal comes before the first Fund(), so
  // nothing is handed over unless the credits cover it and no other purchase is pending.
  const buildingoptions::Shortfall s = buildingoptions::shortfallOf(*step, realm ? BASE::_iresources() : BASE::_resources());
  if (s.overCapacity) return message(text("msg_overcapacity"));
  if (BASE::purchasePending()) return;
  const std::int64_t price = buildingoptions::topoffPrice(s);
  if (price > BASE::_credits().Get()) return POPUPS::DisplayGetRadud();
  for (int n = 1; n <= 4; ++n)
    if (const double lack = s.each[static_cast<std::size_t>(n - 1)]; lack > 0)
      BASE::Fund(n, lack, false, nullptr, realm);
  if (upgrade)
    b->Upgrade();
  else
    b->Fortify();
  Hide();
  // Recorded whether or not the building took the step: the resources stay bought.
  BASE::Purchase("BRTOPUP", price, upgrade ? "BUILDINGOPTIONS.TopoffUpgrade" : "BUILDINGOPTIONS.TopoffFortify");
}

void BUILDINGOPTIONSPOPUP::TopoffUpgrade() { topoffStep(upgradeStep(), realmBuilding(), true); }

void BUILDINGOPTIONSPOPUP::TopoffFortify() { topoffStep(fortifyStep(), false, false); }

void BUILDINGOPTIONSPOPUP::TopoffBuild(Event*) {
  auto keep = self();
  const catalogue::BuildingProps* rec = record();
  const std::optional<CostLevel> cost = rec ? firstLevelCost(*rec) : std::nullopt;
  if (!cost) return;
  const bool realm = realmBuilding();
  const buildingoptions::Shortfall s = buildingoptions::shortfallOf(*cost, resources(), true);
  if (s.overCapacity) return message(text("msg_overcapacity"));
  if (BASE::purchasePending()) return;
  const std::int64_t price = buildingoptions::topoffPrice(s);
  if (price > BASE::_credits().Get()) return POPUPS::DisplayGetRadud();
  // The resources come in before the purchase is recorded, as the other top-offs do: the save
  // that carries the purchase, which may leave at once, then holds what was bought.
  for (int n = 1; n <= 4; ++n)
    if (const double lack = s.each[static_cast<std::size_t>(n - 1)]; lack > 0)
      BASE::Fund(n, lack, false, nullptr, realm);
  // If the stock has caught up since the message, nothing is lacking and no empty purchase is
  // recorded. BuildB() then runs its full check again on the funded resources.
  if (price > 0) BASE::Purchase("BRTOPUP", price, "BUILDINGOPTIONS.TopoffBuild");
  BuildB();
}

// --- the instant roads: Radud only, no worker ---

void BUILDINGOPTIONSPOPUP::InstantBuild() {
  if (BASE::purchasePending()) return;
  // Any error stops this road, unlike the other two instant ones, which let a lack of resources
  // pass.
  const BuildCheckResult check = BASE::CanBuild(buildingType_, true);
  if (check.error) return message(check.errorMessage);
  const std::int64_t price = buildingoptions::instantBuildPrice(buildingType_);
  if (price > BASE::_credits().Get()) return POPUPS::DisplayGetRadud();
  startPlacement(true, price);
}

void BUILDINGOPTIONSPOPUP::InstantUpgrade() {
  if (BASE::purchasePending()) return;
  BFOUNDATION* b = building();
  if (!b) return;
  const BuildCheckResult check = BASE::CanUpgrade(*b);
  // A lack of resources is no obstacle here, since the step is paid in Radud; only other errors
  // stop it.
  if (check.error && check.needResource == 0) return message(check.errorMessage);
  if (b->DoInstantUpgrade()) BUILDINGOPTIONS::Hide();
}

void BUILDINGOPTIONSPOPUP::InstantFortify() {
  if (BASE::purchasePending()) return;
  BFOUNDATION* b = building();
  if (!b) return;
  const BuildCheckResult check = BASE::CanFortify(*b);
  // As for the instant upgrade, an error that names a missing resource is let through.
  if (check.error && check.needResource == 0) return message(check.errorMessage);
  if (b->DoInstantFortify()) BUILDINGOPTIONS::Hide();
}

}  // namespace qf
