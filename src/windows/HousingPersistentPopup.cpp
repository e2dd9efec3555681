/*
 * Runs the housing window for monsters that keep their wounds: rows for housed kinds and for
 * bunkers, from which the player heals or juices. Build makes the rows; setNormalMode and
 * setHealMode then choose a row's buttons, and both end in reorganize, which drops empty rows and
 * sorts the rest into healing, housing and bunker sections. Heals go into the Player's queue, paid
 * from a resource purse or topped up with credits, and Update polls that queue to return finished
 * rows to normal. Juicer picks gather in _juiceList, which alters just the shown figures until
 * juice() commits them and saves.
 */
#include "windows/HousingPersistentPopup.hpp"

#include <algorithm>
#include <cmath>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/BUILDING9.hpp"
#include "buildings/BuildingClasses.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "buildings/HOUSING.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "monsters/CREATURES.hpp"
#include "player/Player.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/MESSAGE.hpp"
#include "shell/SOUNDS.hpp"
#include "store/STORE.hpp"
#include "ui/POPUPS.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/markup.hpp"
#include "yard/BASE.hpp"

namespace qf {

using Json = value::Json;

namespace {

// Index of the resource that pays for healing; the same index is used in the yard's purse and the
// realm's.
constexpr int kHealPurse = 4;

// The bound() checks let this run before every create: a class is bound to its art the first time
// and left alone afterwards.
clips::ClipLibrary& persistentLibrary() {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(HousingPersistentPopup::kArt)) lib.bind<HousingPersistentPopup>(HousingPersistentPopup::kArt);
  if (!lib.bound(HousingPersistentMonsterBar::kArt))
    lib.bind<HousingPersistentMonsterBar>(HousingPersistentMonsterBar::kArt);
  if (!lib.bound(PersistantJuiceAllPopup::kArt)) lib.bind<PersistantJuiceAllPopup>(PersistantJuiceAllPopup::kArt);
  return lib;
}

// May be null, so callers test it or go through a method that does.
Player* rosterOwner() { return GLOBAL::player().get(); }

using housing_window::housedOf;

// A realm kind on a surface yard heals from the realm's purse.
bool realmPurse(const std::string& id) { return BASE::isAshdeepCreep(id) && !BASE::isAshdeepMainYardOrOutpost(); }

// What the purse that would pay for this kind holds now. It must pick the purse by the same
// realmPurse test as the Charge calls, or the shortfall would be worked out from the wrong one.
std::int64_t purseHas(const std::string& id) {
  return (realmPurse(id) ? BASE::_iresources() : BASE::_resources()).get(kHealPurse);
}

double housingCapacity() { return static_cast<double>(HOUSING::_housingCapacity().Get()); }

// Takes a null box, and leaves the box alone when its bAction is missing or is not a Button.
void highlightFirst(const std::shared_ptr<MESSAGE>& box) {
  if (!box) return;
  if (auto b = std::dynamic_pointer_cast<Button>(box->findChild<clips::ButtonClip>("bAction"))) b->Highlight(true);
}

}  // namespace

// --- one row ---

void HousingPersistentMonsterBar::attach(const std::shared_ptr<Button>& button, std::function<void()> action) {
  if (!button) return;
  // Dropping the earlier listener first means a row that enters the same mode again still runs its
  // action once per click, not once per attach.
  detach(button);
  actions_[button.get()] = button->addEventListener(events::kClick, [action = std::move(action)](Event&) { action(); });
}

// Does nothing for a button without a stored listener, so callers need not track whether one was
// attached.
void HousingPersistentMonsterBar::detach(const std::shared_ptr<Button>& button) {
  if (!button) return;
  auto it = actions_.find(button.get());
  if (it == actions_.end()) return;
  button->removeEventListener(it->second);
  actions_.erase(it);
}

int HousingPersistentMonsterBar::calcTimeLeft() const {
  Player* p = rosterOwner();
  return p ? p->getHighestTimeHealingUsingNumberOfHousing(m_creatureID) : 0;
}

void HousingPersistentMonsterBar::updateTimer() {
  // The finish button and countdown belong to heal mode; a row in normal mode keeps its blank
  // status text.
  if (!inHealMode()) return;
  if (const auto b = bFinish()) b->Setup(KEYS::Get("btn_housing_finish", Json{{"v1", getTimeCost()}}));
  tHealStatusText()->setHtmlText(boldMarkup(GLOBAL::ToTime(calcTimeLeft())));
}

// Price in credits of skipping the remaining healing time. No time left costs 0; otherwise the
// scaled price is cut to a whole number but never below 1: a store price of 3 with a modifier of
// 0.5 gives 1.5, so 1, and a store price of 1 gives 0.5, cut to 0 and raised to 1.
std::int64_t HousingPersistentMonsterBar::getTimeCost(bool allCreeps) const {
  Player* p = rosterOwner();
  const int seconds = p ? p->getSecsTillDoneByID(m_creatureID, allCreeps) : 0;
  if (seconds <= 0) return 0;
  const double price = static_cast<double>(STORE::GetTimeCost(seconds, false)) * GLOBAL::ABTestHealingTimeRadudMod();
  return std::max<std::int64_t>(1, static_cast<std::int64_t>(std::trunc(price)));
}

// Having no player counts as full health. getResourceCostInRadud relies on this when it uses
// rosterOwner() without a test of its own.
bool HousingPersistentMonsterBar::atFullHealth() const {
  Player* p = rosterOwner();
  return !p || p->curHealthByID(m_creatureID) >= p->totalHealthByID(m_creatureID);
}

// A row in heal mode adds nothing here because its resources were charged when it was queued; what
// is left to buy is its time, which getTimeCost prices.
std::int64_t HousingPersistentMonsterBar::getResourceCostInRadud() const {
  if (inHealMode() || atFullHealth()) return 0;
  return rosterOwner()->getResourceCostInRadudByID(m_creatureID);
}

// --- the juice-all offer ---

std::shared_ptr<PersistantJuiceAllPopup> PersistantJuiceAllPopup::create() {
  return persistentLibrary().create<PersistantJuiceAllPopup>(kArt);
}

void PersistantJuiceAllPopup::setup(const std::string& kind, std::function<void(const std::string&)> accept,
                                    std::function<void(Event*)> close) {
  m_strCreepId = kind;
  m_fpAcceptCallback = std::move(accept);
  m_fpCloseCallback = std::move(close);
  // Counted once at setup, so the label keeps this number while the offer is open; accepting
  // counts the housed monsters afresh in juiceAllByType.
  m_nTotalCreeps = housedOf(kind);
  child<frame>("mcFrame")->Setup(true);
  btnCancel()->SetupKey("mh_cancel_btn");
  btnJuice()->SetupKey("mh_juicemonstersX_btn");
  // Fills in the label with the count and the goo for the whole kind: 12 monsters worth 30 each
  // show 12 and 360.
  btnJuice()->Setup(KEYS::Get("mh_juicemonstersX_btn",
                              Json{{"v1", m_nTotalCreeps},
                                   {"v2", GLOBAL::FormatNumber(housing_window::juiceValue(kind) * m_nTotalCreeps)}}));
  btnJuice()->Highlight(true);
  tfTitle()->setHtmlText(KEYS::Get("pm_juiceall_popup_title"));
  tfBody()->setHtmlText(KEYS::Get("pm_juiceall_popup_body"));
  // The listeners sit on the popup's own buttons, so a strong pointer in them would make the popup
  // keep itself alive.
  std::weak_ptr<PersistantJuiceAllPopup> weak = std::static_pointer_cast<PersistantJuiceAllPopup>(shared_from_this());
  juiceId_ = btnJuice()->addEventListener(events::kClick, [weak](Event& e) {
    if (auto w = weak.lock()) w->acceptCallback(&e);
  });
  cancelId_ = btnCancel()->addEventListener(events::kClick, [weak](Event& e) {
    if (auto w = weak.lock()) w->cancelCallback(&e);
  });
}

void PersistantJuiceAllPopup::acceptCallback(Event*) {
  // The window's callback drops its pointer to this popup and POPUPS::Remove takes it off the
  // screen, so this reference keeps the object alive until clear() has run. The callback comes
  // first because clear() empties it.
  auto keep = shared_from_this();
  if (m_fpAcceptCallback) m_fpAcceptCallback(m_strCreepId);
  POPUPS::Remove(keep);
  clear();
}

void PersistantJuiceAllPopup::cancelCallback(Event* event) {
  auto keep = shared_from_this();
  if (m_fpCloseCallback) m_fpCloseCallback(event);
  POPUPS::Remove(keep);
  clear();
}

// Can run twice, since both the popup's buttons and the window's removeOffer call it: the ids are
// reset so a listener is not removed again, and the callbacks are dropped along with whatever they
// captured.
void PersistantJuiceAllPopup::clear() {
  if (juiceId_) btnJuice()->removeEventListener(juiceId_);
  if (cancelId_) btnCancel()->removeEventListener(cancelId_);
  juiceId_ = {};
  cancelId_ = {};
  m_fpAcceptCallback = nullptr;
  m_fpCloseCallback = nullptr;
  if (auto f = findChild<frame>("mcFrame")) f->Clear();
}

// --- the window ---

std::shared_ptr<HousingPersistentPopup> HousingPersistentPopup::create() {
  auto window = persistentLibrary().create<HousingPersistentPopup>(kArt);
  // Build calls shared_from_this, which needs a shared_ptr that already owns the window, so it
  // runs here and not in a constructor.
  window->Build();
  return window;
}

// Wraps a row action as a click handler that stores the row's id instead of the row. The row is
// looked up at click time, so a click or a message box answer that comes after the row was dropped
// does nothing.
template <class F>
std::function<void()> HousingPersistentPopup::forRow(const std::string& id, F f) {
  std::weak_ptr<HousingPersistentPopup> weak = std::static_pointer_cast<HousingPersistentPopup>(shared_from_this());
  return [weak, id, f] {
    auto w = weak.lock();
    if (!w) return;
    // The local `row` holds the row for the length of the call, even when the action leads to
    // reorganize and that erases it from the list.
    if (auto row = w->rowOf(id)) f(*w, *row);
  };
}

std::shared_ptr<HousingPersistentMonsterBar> HousingPersistentPopup::rowOf(const std::string& id) const {
  auto it = m_monsterBarList.find(id);
  return it == m_monsterBarList.end() ? nullptr : it->second;
}

void HousingPersistentPopup::Build() {
  gotoAndStop(1);
  child<frame>("mcFrame")->Setup(true);
  std::weak_ptr<HousingPersistentPopup> weak = std::static_pointer_cast<HousingPersistentPopup>(shared_from_this());
  // Turns a member function into a listener that holds the window weakly, so the window's own
  // buttons do not keep it alive.
  auto on = [weak](void (HousingPersistentPopup::*handler)(Event*)) {
    return [weak, handler](Event& e) {
      if (auto w = weak.lock()) ((*w).*handler)(&e);
    };
  };
  // On a realm yard there is nothing to ascend from, so the transfer button is hidden and gets no
  // listener.
  const bool realm = BASE::isAshdeepMainYardOrOutpost();
  bTransfer()->setVisible(!realm);
  if (!realm) {
    bTransfer()->SetupKey("btn_ascendmonsters");
    bTransfer()->addEventListener(events::kClick, on(&HousingPersistentPopup::ascend));
  }
  bJuice()->SetupKey("mh_nomonsters_btn");
  bJuice()->Enabled(false);
  bJuice()->addEventListener(events::kClick, on(&HousingPersistentPopup::juiceCheck));
  bClear()->SetupKey("btn_clear");
  bClear()->addEventListener(events::kClick, on(&HousingPersistentPopup::selectNone));
  bHealAll()->SetupKey("btn_housing_heal_all");
  bHealAll()->Highlight(true);
  bHealAll()->addEventListener(events::kClick, on(&HousingPersistentPopup::healInstantAllRadudCheck));
  inList("tHealthText")->setHtmlText(boldMarkup(KEYS::Get("mh_health_column_label")));
  inList("tCapacityText")->setHtmlText(boldMarkup(KEYS::Get("mh_capacity_column_label")));
  inList("tTitleHealing")->setHtmlText(boldMarkup(KEYS::Get("mh_healing_section_label")));
  inList("tTitleHousing")->setHtmlText(boldMarkup(KEYS::Get("mh_housing_section_label")));
  inList("tTitleBunkers")->setHtmlText(boldMarkup(KEYS::Get("mh_bunkers_section_label")));
  inList("tTitleHealing")->setVisible(false);
  inList("tTitleBunkers")->setVisible(false);
  // The white backdrop of the healing section starts flattened; reorganize stretches it once
  // something is healing.
  monsterContainer()->child<DisplayObject>("m_bgWhite")->setScaleY(0);
  const bool juicer = GLOBAL::_bJuicer() != nullptr;
  child<TextField>("tJuicingText")->setHtmlText(juicer ? KEYS::Get("mh_juicing_txt") : "");
  // Without a juicer both buttons are hidden, and Update skips the juice button's label and state.
  if (!juicer) {
    bJuice()->setVisible(false);
    bClear()->setVisible(false);
  }

  // Comes before the reads of _housingUsed below, the same order Update keeps.
  HOUSING::HousingSpace();
  for (const Entry& entry : getHousableCreatures()) makeRow(entry);
  // The back bar shows all used space while mcBar, set in Update, leaves out the selected
  // monsters. With 300 of 400 used and 100 selected, the back bar stands at 0.75 and mcBar at 0.5,
  // and the gap is the room juicing would free.
  mcBarB()->setScaleX(
      housing_window::storageShare(static_cast<double>(HOUSING::_housingUsed().Get()), housingCapacity()));
  const DisplayObjectPtr mask = child<DisplayObject>("monsterContainerMask");
  monsterContainer()->setMask(mask);
  _scroller = std::make_shared<ScrollSet>();
  addChild(_scroller);
  // Puts the scroll bar against the right edge of the mask, level with its top.
  _scroller->setX(mask->x() + mask->width());
  _scroller->setY(mask->y());
  _scroller->Init(monsterContainer(), mask);
  _scroller->isHiddenWhileUnnecessary = true;
  _scroller->Update();

  title_txt()->setHtmlText(KEYS::Get(realm ? "mhi_title" : "mh_title"));
  capacity_desc_txt()->setHtmlText(boldMarkup(KEYS::Get(realm ? "compound_capacity_desc" : "mh_capacity_desc")));
  Update();
  reorganize();
}

std::vector<HousingPersistentPopup::Entry> HousingPersistentPopup::getHousableCreatures() {
  std::vector<Entry> out;
  Player* p = rosterOwner();
  if (!p) return out;
  for (MonsterData& kind : p->monsterList()) {
    const CreatureRow* row = CREATURELOCKER::_creatures().find(kind.m_creatureID);
    // A kind gets a row when at least one of its monsters is housed and its table entry exists and
    // is not blocked. The bunker scan below runs either way, so a kind with monsters only in
    // bunkers still brings up their bunkers.
    if (kind.numHousedCreeps() >= 1 && row && !row->blocked) out.push_back({kind.m_creatureID, row->index, row});
    for (const CreepInfo& c : kind.m_creeps) {
      // Owner 0 means no bunker row. Other owners are listed once however many monsters or kinds
      // share them: owners 0, 7, 7, 9 give the rows B7 and B9.
      if (c.ownerID == 0) continue;
      if (std::find(m_bunkerIDList.begin(), m_bunkerIDList.end(), c.ownerID) != m_bunkerIDList.end()) continue;
      m_bunkerIDList.push_back(c.ownerID);
      out.push_back({"B" + std::to_string(c.ownerID), kBunkerIndex, nullptr});
    }
  }
  // Bunkers share a single index, so a stable sort is what keeps them in the order they were
  // found.
  std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.index < b.index; });
  return out;
}

// Shows current health over total health for the whole row: 30 of 120 fills a quarter. A total of
// 0 gives an empty bar instead of a division by zero.
void HousingPersistentPopup::fillHealth(HousingPersistentMonsterBar& row) {
  Player* p = rosterOwner();
  const double total = p ? p->totalHealthByID(row.m_creatureID) : 0;
  const double now = p ? p->curHealthByID(row.m_creatureID) : 0;
  row.healthFill()->setScaleX(total > 0 ? std::clamp(now / total, 0.0, 1.0) : 0);
}

// The bar is the row's part of the whole housing capacity, not of the used space: a room of 40 in
// a capacity of 200 fills 0.2.
void HousingPersistentPopup::fillCapacity(HousingPersistentMonsterBar& row, double room) {
  const double share = housing_window::storageShare(room, housingCapacity());
  row.capacityFill()->setScaleX(share);
  row.capacityGrey()->setScaleX(share);
  row.tCapacityText()->setHtmlText(boldMarkup(GLOBAL::FormatNumber(room)));
}

void HousingPersistentPopup::makeRow(const Entry& entry) {
  auto row = persistentLibrary().create<HousingPersistentMonsterBar>(HousingPersistentMonsterBar::kArt);
  row->m_creatureID = entry.id;
  row->setName(entry.id);
  monsterContainer()->addChild(row);
  // The row goes into both the map and the order list before its mode is set below, because either
  // mode ends in reorganize, which finds rows through these two.
  m_monsterBarList[entry.id] = row;
  rowOrder_.push_back(entry.id);
  // An entry without a table row is a bunker; it takes the bunker picture and name and shows no
  // count.
  if (entry.row) {
    housing_window::loadIcon(row, "monsters/" + entry.id + "-medium.jpg");
    row->tName()->setHtmlText(boldMarkup(KEYS::Get(entry.row->name)) + " x" + std::to_string(housedOf(entry.id)));
  } else {
    housing_window::loadIcon(row, "monsters/bunker-medium.jpg");
    row->tName()->setHtmlText(boldMarkup(KEYS::Get("#b_monsterbunker#")));
  }
  fillHealth(*row);
  Player* p = rosterOwner();
  fillCapacity(*row, p ? p->getStorageByID(entry.id) : 0);
  row->tHealStatusText()->setHtmlText("");
  if (p && p->checkQueued(entry.id))
    setHealMode(*row);
  else
    setNormalMode(*row);
}

// Lays the whole list out again from the top. Rows are placed in three passes, and `placed` keeps
// a healing row from turning up a second time under housing or bunkers.
void HousingPersistentPopup::reorganize() {
  Player* p = rosterOwner();
  for (auto it = rowOrder_.begin(); it != rowOrder_.end();) {
    // Rows whose monsters are gone leave the map and the order list together, so the passes below
    // can use rowOf on ids from rowOrder_ without a null test. With no player, every row goes.
    if (!p || p->numCreepsByID(*it) == 0) {
      if (auto row = rowOf(*it)) row->removeFromParent();
      m_monsterBarList.erase(*it);
      it = rowOrder_.erase(it);
    } else {
      ++it;
    }
  }
  std::vector<std::string> placed;
  double y = kColumnsHeight;
  auto place = [&](const std::string& id) {
    auto row = rowOf(id);
    if (!row) return;
    row->setY(y);
    y += kRowHeight;
    placed.push_back(id);
  };
  auto isPlaced = [&placed](const std::string& id) { return std::find(placed.begin(), placed.end(), id) != placed.end(); };

  const auto healing = inList("tTitleHealing");
  healing->setY(y);
  // The healing title's height is added ahead of knowing whether anything heals; if nothing does,
  // y returns to this mark and housing starts there.
  const double healingTop = y;
  y += kTitleHeight;
  const std::vector<std::string> queue = p ? p->healQueue() : std::vector<std::string>{};
  for (const std::string& id : queue) {
    auto row = rowOf(id);
    // Skips a queued id that has no row here, or that came up earlier in the queue.
    if (!row || isPlaced(id)) continue;
    place(id);
    row->tHealStatusText()->setHtmlText(KEYS::Get("btn_housing_waiting"));
  }
  if (!queue.empty())
    if (auto head = rowOf(queue.front())) {
      // The pass above marked every healing row as waiting; the head of the queue is the one being
      // healed, so its text is replaced by the time left and it gets the shine.
      head->updateTimer();
      head->m_shine()->setVisible(true);
    }
  const bool anyHealing = !placed.empty();
  healing->setVisible(anyHealing);
  const auto white = monsterContainer()->child<DisplayObject>("m_bgWhite");
  white->setY(healingTop);
  if (anyHealing) {
    white->setScaleY(1);
    // Covers the title and the rows under it: with a title of 30 and rows of 50, two healing rows
    // would need 130.
    white->setHeight(y - healingTop);
  } else {
    white->setScaleY(0);
    y = healingTop;
  }

  inList("tTitleHousing")->setY(y);
  y += kTitleHeight;
  for (const std::string& id : rowOrder_)
    if (!isPlaced(id) && !rowOf(id)->isBunkerRow()) place(id);

  const auto bunkers = inList("tTitleBunkers");
  bunkers->setY(y);
  y += kTitleHeight;
  bool anyBunker = false;
  // Bunkers that are not healing come last. Their title is placed beforehand but shown only if
  // this pass places a row.
  for (const std::string& id : rowOrder_)
    if (!isPlaced(id) && rowOf(id)->isBunkerRow()) {
      place(id);
      anyBunker = true;
    }
  bunkers->setVisible(anyBunker);
  // Build makes its rows before the scroller exists, and making a row already leads here.
  if (_scroller) _scroller->Update();
}

void HousingPersistentPopup::tickVisualHeal() {
  Player* p = rosterOwner();
  if (!p) return;
  const std::vector<std::string>& queue = p->healQueue();
  // Walks a copy because setNormalMode calls reorganize, which may erase ids from rowOrder_ in the
  // middle of the loop.
  for (const std::string& id : std::vector<std::string>(rowOrder_)) {
    auto row = rowOf(id);
    if (!row) continue;
    fillHealth(*row);
    if (!queue.empty() && queue.front() == id) row->updateTimer();
    // This is how a finished heal shows: the kind has left the queue while its row is still in
    // heal mode, so the row goes back to normal. Instant heals rely on it as well.
    if (row->inHealMode() && !p->checkQueued(id)) setNormalMode(*row);
  }
}

void HousingPersistentPopup::Update() {
  // Runs ahead of the heal-all price because it may switch rows out of heal mode, and
  // getResourceCostInRadud depends on the mode.
  tickVisualHeal();
  updateHealAllButton();
  HOUSING::HousingSpace();
  // Selected monsters are still housed, so their room is taken off for display only: with 300 used
  // and two picked at 20 each, 260 is shown.
  double selectedRoom = 0;
  for (const auto& [id, count] : _juiceList) selectedRoom += housing_window::roomOf(id) * count;
  const double shown = static_cast<double>(HOUSING::_housingUsed().Get()) - selectedRoom;
  tStorage()->setHtmlText(housing_window::storageLine(shown, housingCapacity()));
  mcBar()->setScaleX(housing_window::storageShare(shown, housingCapacity()));
  if (GLOBAL::_bJuicer()) {
    std::int64_t count = 0;
    double goo = 0;
    for (const auto& [id, n] : _juiceList) {
      count += n;
      goo += housing_window::juiceValue(id) * n;
    }
    if (count > 0) {
      bJuice()->Enabled(true);
      bJuice()->Highlight(true);
      // Sets the singular or plural key first, since the next line reads it back through
      // labelKey() to fill in the count and goo.
      bJuice()->SetupKey(count == 1 ? "mh_juicemonsterX_btn" : "mh_juicemonstersX_btn");
      bJuice()->Setup(KEYS::Get(bJuice()->labelKey(), Json{{"v1", count}, {"v2", GLOBAL::FormatNumber(goo)}}));
    } else {
      bJuice()->Enabled(false);
      bJuice()->Highlight(false);
      bJuice()->SetupKey("mh_nomonsters_btn");
    }
  }
  if (_scroller) _scroller->Update();
}

// Puts a row into its resting state, with heal and juice buttons. The frame changes before the
// buttons are fetched, because the two modes do not share the same set.
void HousingPersistentPopup::setNormalMode(HousingPersistentMonsterBar& row) {
  row.gotoAndStop(HousingPersistentMonsterBar::k_NormalFrame);
  const auto heal = row.bHeal();
  heal->SetupKey("btn_mh_heal");
  const bool full = row.atFullHealth();
  heal->Enabled(!full);
  // At full health the button is both disabled and stripped of its action; one wounded monster is
  // enough to bring the action back the next time this runs.
  if (full)
    row.detach(heal);
  else
    row.attach(heal, forRow(row.m_creatureID, [](HousingPersistentPopup& w, HousingPersistentMonsterBar& r) {
      w.attemptHeal(r);
    }));
  const auto juiceButton = row.bJuice();
  // Bunkered monsters cannot be picked for the juicer, so their rows hide the button.
  if (row.isBunkerRow()) {
    juiceButton->setVisible(false);
  } else {
    juiceButton->SetupKey("bunker_btn_juice");
    juiceButton->Enabled(GLOBAL::_bJuicer() != nullptr);
    const std::string id = row.m_creatureID;
    row.attach(juiceButton, forRow(id, [id](HousingPersistentPopup& w, HousingPersistentMonsterBar&) { w.juicerAdd(id); }));
  }
  row.tHealStatusText()->setHtmlText("");
  row.m_shine()->setVisible(false);
  reorganize();
}

// Puts a row into its healing state, with finish and cancel. The kind should already be in the
// Player's queue: the finish price and the placing in reorganize are both read from there.
void HousingPersistentPopup::setHealMode(HousingPersistentMonsterBar& row) {
  row.gotoAndStop(HousingPersistentMonsterBar::k_HealFrame);
  const auto finish = row.bFinish();
  finish->SetupKey("btn_housing_finish");
  finish->Setup(KEYS::Get("btn_housing_finish", Json{{"v1", row.getTimeCost()}}));
  finish->Highlight(true);
  row.attach(finish, forRow(row.m_creatureID, [](HousingPersistentPopup& w, HousingPersistentMonsterBar& r) {
    w.healInstantRadudCheck(r);
  }));
  const auto cancel = row.bCancel();
  cancel->SetupKey("btn_cancel");
  row.attach(cancel, forRow(row.m_creatureID, [](HousingPersistentPopup& w, HousingPersistentMonsterBar& r) {
    w.refundResourcesEvent(r);
  }));
  // Turned off here for any place in the queue; reorganize turns it on again if this row is at the
  // head.
  row.m_shine()->setVisible(false);
  reorganize();
}

// Adds time and resources over the rows: a queued kind with 5 for its time, and a wounded one
// needing 3 for time and 4 for resources, make 12.
std::int64_t HousingPersistentPopup::getAllRadudCost() const {
  std::int64_t sum = 0;
  for (const auto& [id, row] : m_monsterBarList) sum += row->getTimeCost(true) + row->getResourceCostInRadud();
  return sum;
}

void HousingPersistentPopup::updateHealAllButton() {
  const std::int64_t price = getAllRadudCost();
  bHealAll()->SetupKey("btn_housing_heal_all");
  bHealAll()->Setup(KEYS::Get("btn_housing_heal_all", Json{{"v1", price}}));
  // A price of 0 means there is nothing to heal, so the button goes dead.
  bHealAll()->Enabled(price > 0);
  bHealAll()->Highlight(price > 0);
}

// Starts a heal if the purse covers it, otherwise offers ways round the shortage. The juicer
// selection is cleared first in either case.
void HousingPersistentPopup::attemptHeal(HousingPersistentMonsterBar& row) {
  Player* p = rosterOwner();
  if (!p) return;
  const std::string id = row.m_creatureID;
  const double cost = std::trunc(p->getResourceCostByID(id));
  const bool realm = realmPurse(id);
  selectNone();
  // The call with `true` only asks whether the purse can pay, and 0 means it cannot; the call with
  // `false` takes the amount. A cost of 0 goes straight through without asking.
  if (cost <= 0 || BASE::Charge(kHealPurse, cost, true, realm) != 0) {
    BASE::Charge(kHealPurse, cost, false, realm);
    healQueueAdd(row);
    return;
  }
  const auto have = static_cast<double>(purseHas(id));
  // Credits are asked for the missing part alone: a cost of 1000 with 400 in the purse is priced
  // on 600.
  const double shortfall = cost - have;
  const std::int64_t price = GLOBAL::getRadudCostFromResourceAmt(shortfall);
  // How many monsters the present purse could heal. Bunker rows are not healed in part, so they
  // count 0 and get the box with a single choice.
  const int affordable = row.isBunkerRow() ? 0 : p->getNumToHealByResourceCost(id, have).num;
  const std::string topUp = KEYS::Get("buildoptions_radud", Json{{"v1", price}});
  // The price is captured by value, so the click charges the figure the box showed.
  MessageAction radud = [fn = forRow(id, [price](HousingPersistentPopup& w, HousingPersistentMonsterBar& r) {
                          w.startHealWithRadud(r, price);
                        })](const Json&) { fn(); };
  std::shared_ptr<MESSAGE> box;
  if (row.isBunkerRow()) {
    box = GLOBAL::Message(
        KEYS::Get("msg_moreresourcesheal", Json{{"v1", GLOBAL::FormatNumber(shortfall)}, {"v2", GLOBAL::FormatNumber(price)}}),
        topUp, radud);
  } else {
    const std::string text =
        KEYS::Get(BASE::isAshdeepCreep(id) ? "msg_moremagmaheal2" : "msg_moreresourcesheal2",
                  Json{{"v1", GLOBAL::FormatNumber(affordable)},
                       {"v2", GLOBAL::FormatNumber(shortfall)},
                       {"v3", GLOBAL::FormatNumber(price)}});
    // The second button, healing as many as the purse allows, appears when that is at least one.
    if (affordable > 0) {
      MessageAction partial = [fn = forRow(id, [](HousingPersistentPopup& w, HousingPersistentMonsterBar& r) {
                                 w.healPartialWithGoo(r);
                               })](const Json&) { fn(); };
      box = GLOBAL::Message(text, topUp, radud, nullptr, KEYS::Get("btn_healmon", Json{{"v1", affordable}}), partial);
    } else {
      box = GLOBAL::Message(text, topUp, radud);
    }
  }
  highlightFirst(box);
}

void HousingPersistentPopup::startHealWithRadud(HousingPersistentMonsterBar& row, std::int64_t price) {
  if (BASE::purchasePending()) return;
  if (price > BASE::_credits().Get()) {
    POPUPS::DisplayGetRadud();
    return;
  }
  const std::string id = row.m_creatureID;
  // Takes everything the purse holds, the credits standing for the rest: with 400 held against a
  // cost of 1000, the 400 go and the price covers 600.
  BASE::Charge(kHealPurse, static_cast<double>(purseHas(id)), false, realmPurse(id));
  healQueueAdd(row);
  if (price > 0) BASE::Purchase("MHTOPUP", price, "HousingPersistentPopup.startHealWithRadud");
}

void HousingPersistentPopup::healPartialWithGoo(HousingPersistentMonsterBar& row) {
  Player* p = rosterOwner();
  if (!p || row.isBunkerRow()) return;
  const std::string id = row.m_creatureID;
  const auto have = static_cast<double>(purseHas(id));
  // Worked out again at the click, since the purse may have changed while the box was open; if
  // nothing can be healed any more, nothing is charged.
  const MonsterData::HealBudget budget = p->getNumToHealByResourceCost(id, have);
  if (budget.num <= 0) return;
  p->queuePartialHeal(id, budget.num);
  // Charges what the chosen monsters use, not the whole purse: 400 held and 100 left over after
  // two monsters at 150 makes 300.
  BASE::Charge(kHealPurse, have - budget.resoLeft, false, realmPurse(id));
  setHealMode(row);
  updateHealAllButton();
  BASE::SaveB();
}

// Takes no payment itself; callers charge before they come here. The kind is queued before the row
// changes mode, as setHealMode reads its price and place from the queue.
void HousingPersistentPopup::healQueueAdd(HousingPersistentMonsterBar& row) {
  if (Player* p = rosterOwner()) p->queueHeal(row.m_creatureID);
  setHealMode(row);
  updateHealAllButton();
  BASE::SaveB();
}

// The refund is made while the kind is still queued, and then the kind is taken out.
void HousingPersistentPopup::refundResourcesEvent(HousingPersistentMonsterBar& row) {
  if (Player* p = rosterOwner()) p->refundResources(row.m_creatureID, true);
  healQueueRemove(row);
}

void HousingPersistentPopup::healQueueRemove(HousingPersistentMonsterBar& row) {
  // Must precede setNormalMode, whose reorganize would otherwise still place the row in the
  // healing section.
  if (Player* p = rosterOwner()) p->queueRemove(row.m_creatureID);
  setNormalMode(row);
  updateHealAllButton();
}

// Heals in the roster and leaves the row as it is; the next tickVisualHeal finds the kind gone
// from the queue and resets the row.
void HousingPersistentPopup::healInstant(HousingPersistentMonsterBar& row) {
  if (Player* p = rosterOwner()) p->healInstantSingleByID(row.m_creatureID);
}

void HousingPersistentPopup::healInstantRadudCheck(HousingPersistentMonsterBar& row) {
  // Read before the heal, because the price comes from the time left and healing changes that.
  const std::int64_t price = row.getTimeCost();
  if (BASE::purchasePending()) return;
  if (price > BASE::_credits().Get()) {
    POPUPS::DisplayGetRadud();
    return;
  }
  healInstant(row);
  if (price > 0) BASE::Purchase("HSM", price, "HousingPersistentPopup.healInstantRadudCheck");
}

void HousingPersistentPopup::healInstantAllRadudCheck(Event*) {
  // As with a single row, the price is fixed before healAll changes the health and times it is
  // summed from.
  const std::int64_t price = getAllRadudCost();
  if (BASE::purchasePending()) return;
  if (price > BASE::_credits().Get()) {
    POPUPS::DisplayGetRadud();
    return;
  }
  healAll();
  if (price > 0) BASE::Purchase("HAM", price, "HousingPersistentPopup.healInstantAllRadudCheck");
}

void HousingPersistentPopup::healAll() {
  if (Player* p = rosterOwner()) p->healInstantAll();
  // Wounded rows lose their heal buttons at once; rows in heal mode are left for the next
  // tickVisualHeal to reset.
  for (const auto& [id, row] : m_monsterBarList)
    if (const auto heal = row->bHeal()) {
      heal->Enabled(false);
      row->detach(heal);
    }
}

// A run is a series of picks of one kind; its length decides when the juice-all offer appears.
void HousingPersistentPopup::resetRun() {
  m_strLastSelectedJuiced.clear();
  m_nJuiceAmount = 0;
  m_bShownPopup = false;
}

void HousingPersistentPopup::removeOffer() {
  if (!m_JuiceAllPopup) return;
  // Moving the pointer out empties the member first, so the window no longer refers to the offer
  // while it is being taken down.
  auto offer = std::move(m_JuiceAllPopup);
  POPUPS::Remove(offer);
  offer->clear();
}

void HousingPersistentPopup::juicerAdd(const std::string& id) {
  if (!GLOBAL::_bJuicer()) {
    GLOBAL::Message(KEYS::Get("msg_nojuicer"));
    return;
  }
  const std::string refusal = housing_window::juicerRefusal();
  if (!refusal.empty()) {
    GLOBAL::Message(KEYS::Get(refusal));
    return;
  }
  const int housed = housedOf(id);
  int& picked = _juiceList[id];
  // Picks stop at the number housed: with 3 housed, a fourth click adds nothing and does not
  // lengthen the run.
  if (housed > picked) {
    ++picked;
    // Picking another kind starts a new run at 1 and allows a new offer.
    if (id != m_strLastSelectedJuiced) {
      m_strLastSelectedJuiced = id;
      m_nJuiceAmount = 0;
      m_bShownPopup = false;
    }
    ++m_nJuiceAmount;
    // Offers to take the whole kind once per run, when the run reaches the limit. An offer still
    // open from an earlier kind is removed first, so at most one is up.
    if (!m_bShownPopup && m_nJuiceAmount >= k_juiceAllPopupLimit) {
      removeOffer();
      std::weak_ptr<HousingPersistentPopup> weak = std::static_pointer_cast<HousingPersistentPopup>(shared_from_this());
      m_JuiceAllPopup = PersistantJuiceAllPopup::create();
      m_JuiceAllPopup->setup(
          id,
          [weak](const std::string& kind) {
            if (auto w = weak.lock()) w->juiceAllByType(kind);
          },
          [weak](Event* e) {
            if (auto w = weak.lock()) w->closeJuiceAll(e);
          });
      POPUPS::Add(m_JuiceAllPopup, POPUPS::k_CENTER);
      m_bShownPopup = true;
    }
  }
  if (picked == 0) _juiceList.erase(id);
  if (auto row = rowOf(id)) {
    const int left = housed - (picked > 0 ? picked : 0);
    fillCapacity(*row, housing_window::roomOf(id) * left);
    if (left <= 0) row->bJuice()->Enabled(false);
  }
  Update();
}

// Selects the housed monsters of the kind, replacing the count picked so far; nothing is juiced
// until the player confirms through juiceCheck.
void HousingPersistentPopup::juiceAllByType(const std::string& kind) {
  const int housed = housedOf(kind);
  if (housed > 0) _juiceList[kind] = housed;
  resetRun();
  // Just the pointer is dropped: the popup is in the middle of its own accept handler and removes
  // itself when this returns.
  m_JuiceAllPopup = nullptr;
  if (auto row = rowOf(kind)) {
    fillCapacity(*row, 0);
    row->bJuice()->Enabled(false);
  }
}

// The offer takes itself down, and m_bShownPopup stays set, so declining it stops further offers
// for the rest of the run.
void HousingPersistentPopup::closeJuiceAll(Event*) { m_JuiceAllPopup = nullptr; }

void HousingPersistentPopup::selectNone(Event*) {
  _juiceList.clear();
  bJuice()->SetupKey("mh_nomonsters_btn");
  bJuice()->Enabled(false);
  bJuice()->Highlight(false);
  // Gives the rows back the room and the juice buttons that picking had reduced or disabled;
  // Update then recounts the totals from the empty list.
  updateCapacityBars();
  Update();
  resetRun();
  removeOffer();
}

// Works out what juicing the selection yields, kept apart for realm and other kinds. Unlike the
// button's label, which uses juiceValue for each monster, this weighs each one by its health, so
// the confirmation can show less.
HousingPersistentPopup::JuiceTotals HousingPersistentPopup::juiceTotals() {
  JuiceTotals out;
  Player* p = rosterOwner();
  const BFOUNDATION* juicer = GLOBAL::_bJuicer();
  const double share = BUILDING9::shareAt(juicer ? juicer->_lvl.Get() : 0);
  double goo = 0, magma = 0;
  for (const auto& [id, n] : _juiceList) {
    MonsterData* kind = p ? p->monsterListByID(id) : nullptr;
    if (!kind || n <= 0) continue;
    const double price = CREATURES::GetProperty(id, "cResource");
    const double full = kind->maxHealth();
    for (const CreepInfo* c : kind->juiceCandidates(n)) {
      // A monster at 30 of 60 health counts half: with a cResource of 100 and a share of 0.6 it
      // yields 30. Health above the maximum counts as full, and a maximum of 0 counts the monster
      // whole.
      const double part = full > 0 ? std::min(c->health(), full) / full : 1;
      (BASE::isAshdeepCreep(id) ? magma : goo) += price * part;
      ++out.count;
    }
  }
  // Rounded down once on the sum rather than per monster: three monsters at 10.5 give 31, not 30.
  out.goo = static_cast<std::int64_t>(std::floor(goo * share));
  out.magma = static_cast<std::int64_t>(std::floor(magma * share));
  return out;
}

void HousingPersistentPopup::juiceCheck(Event*) {
  // The listener stays attached while the button is disabled, so the state is tested here.
  if (!bJuice()->Enabled()) return;
  const JuiceTotals t = juiceTotals();
  // The wording follows which of the two totals is above 0, so a message does not mention a zero
  // amount beside a real one.
  std::string text;
  if (t.goo > 0 && t.magma > 0)
    text = KEYS::Get("msg_juiceboth", Json{{"v1", t.count}, {"v2", GLOBAL::FormatNumber(static_cast<double>(t.goo))},
                                           {"v3", GLOBAL::FormatNumber(static_cast<double>(t.magma))}});
  else if (t.goo > 0)
    text = KEYS::Get("msg_juicegoo", Json{{"v1", t.count}, {"v2", GLOBAL::FormatNumber(static_cast<double>(t.goo))}});
  else if (t.magma > 0)
    text = KEYS::Get("msg_juicemagma", Json{{"v1", t.count}, {"v2", GLOBAL::FormatNumber(static_cast<double>(t.magma))}});
  std::weak_ptr<HousingPersistentPopup> weak = std::static_pointer_cast<HousingPersistentPopup>(shared_from_this());
  highlightFirst(GLOBAL::Message(text, KEYS::Get("btn_juicemonsters"), [weak](const Json&) {
    if (auto w = weak.lock()) w->juice();
  }));
}

void HousingPersistentPopup::juice(Event*) {
  Player* p = rosterOwner();
  for (const auto& [id, n] : _juiceList) {
    MonsterData* kind = p ? p->monsterListByID(id) : nullptr;
    // Only records with a monster on the yard go, the ones the confirmation counted.
    if (kind && n > 0) kind->juiceCreeps(n);
  }
  // mcBar already leaves out the juiced monsters, so the back bar drops to meet it and the gap
  // closes.
  mcBarB()->setScaleX(mcBar()->scaleX());
  // Must be empty before Update at the end, which would otherwise subtract the room of monsters
  // that are already gone.
  _juiceList.clear();
  updateCapacityBars();
  for (const auto& [id, row] : m_monsterBarList) fillHealth(*row);
  // Drops the rows of kinds that were juiced down to nothing and closes the gaps they leave.
  reorganize();
  resetRun();
  HOUSING::HousingSpace();
  BASE::Save();
  Update();
}

// Rewrites names, counts and room from the roster, ignoring _juiceList, so callers clear the
// selection beforehand.
void HousingPersistentPopup::updateCapacityBars() {
  Player* p = rosterOwner();
  const bool juicer = GLOBAL::_bJuicer() != nullptr;
  for (const auto& [id, row] : m_monsterBarList) {
    if (row->isBunkerRow()) {
      row->tName()->setHtmlText(boldMarkup(KEYS::Get("#b_monsterbunker#")));
    } else {
      const CreatureRow* data = CREATURELOCKER::_creatures().find(id);
      row->tName()->setHtmlText(boldMarkup(KEYS::Get(data ? data->name : id)) + " x" + std::to_string(housedOf(id)));
      // Rows in heal mode are passed over; setNormalMode sets their juice button when they come
      // back.
      if (!row->inHealMode())
        if (const auto b = row->bJuice()) b->Enabled(juicer);
    }
    fillCapacity(*row, p ? p->getStorageByID(id) : 0);
  }
}

void HousingPersistentPopup::ascend(Event*) {
  if (!MAPROOM_DESCENT::DescentPassed()) {
    GLOBAL::Message(KEYS::Get("mh_ascension_noash"));
    return;
  }
  SOUNDS::Play("click1");
  // The window closes before the ascension opens.
  Hide();
  ASHDEEPPORTAL::AscendMonsters();
}

void HousingPersistentPopup::Hide() {
  // The offer is a popup of its own and would stay on screen after the window closed.
  removeOffer();
  HOUSING::Hide();
}

void HousingPersistentPopup::Center() { POPUPSETTINGS::AlignToCenter(*this); }

void HousingPersistentPopup::ScaleUp() { POPUPSETTINGS::ScaleUp(shared_from_this()); }

}  // namespace qf
