// The store window: opening it, redrawing it on a tab or a custom list, its rows, closing it,
// the speed-up entry, the inventory additions and the ad tab.
#include "store/STORE.hpp"

#include "buildings/BFOUNDATION.hpp"
#include "platform/core/settings.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"
#include "progression/TUTORIAL.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/HubText.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/MESSAGE.hpp"
#include "shell/SOUNDS.hpp"
#include "store/STOREPOPUP.hpp"
#include "store/StoreRows.hpp"
#include "ui/Button.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/WindowShown.hpp"
#include "yard/BASE.hpp"
#include "yard/BUILDINGS.hpp"

namespace qf {

namespace {

// Runs the store window from one shared state record. ShowB builds the window if none is up and
// hands over to Switch, which redraws it; Update writes the balance and runs Switch again with the
// remembered tab and page. Switch refreshes prices and layout through Variables before it reads
// any tab's codes, then fills the window with item rows or the ad picture. Hide undoes the opening
// and resets the tab to 0, which the next opening relies on to get a new scroll bar.
constexpr int kTabs = 5, kAdTab = 5, kSpeedUpTab = 3;
constexpr int kRadudControlsStage = 200;
constexpr double kLowBalance = 250;
constexpr int kRowsPerLine = 3;
constexpr double kScrollX = 327, kScrollY = -200.05, kScrollBar = 391, kScrollThumb = 30;
constexpr double kMerchWidth = 670, kMerchHeight = 390;
constexpr const char* kMerchPicture = "popups/COMMUNITY_AD.png";
constexpr const char* kTabKeys[kTabs] = {"str_construction", "str_resources", "str_speedups", "str_protection",
                                         "str_merch"};

// The tab's title, line and join button over the banner; a press on the button is a press on
// the banner, which opens the invitation.
DisplayObjectPtr communityWords() {
  const auto words = uiLibrary().build("store_community");
  words->child<TextField>("tTitle")->setText(KEYS::Get("store_community_title"));
  words->child<TextField>("tBody")->setText(KEYS::Get("store_community_body"));
  words->child<Button>("bJoin")->SetupKey("btn_joinnow");
  return words;
}

// While this holds, Switch accepts only the speed-up tab, and Hide does nothing as long as
// tutorialBlock is set.
bool speedUpLesson() { return TUTORIAL::_stage() == TUTORIAL::k_STAGE_SNIPER_SPEEDUP; }

// A damaged store building of a main yard keeps the window shut unless forced.
bool refused(bool force) {
  // Away from the main yard no store building is looked for, so force makes no difference there.
  // In the main yard force excuses damage but not a missing building.
  if (!BASE::isMainYard()) {
    SOUNDS::Play("click1");
    return false;
  }
  BFOUNDATION* store = GLOBAL::_bStore();
  if (!store) {
    GLOBAL::Message(KEYS::Get("str_notbuilt"));
    return true;
  }
  SOUNDS::Play("click1");
  if (!store->_canFunction && !force) {
    GLOBAL::Message(KEYS::Get("str_damaged"));
    return true;
  }
  return false;
}

// The blocker added here is taken off again in Hide, so the two must stay paired.
void openWindow() {
  STORE::State& s = STORE::state();
  s.open = true;
  s.mc = STOREPOPUP::create();
  s.mc->Center();
  s.mc->ScaleUp();
  GLOBAL::BlockerAdd();
  if (const auto& layer = GLOBAL::_layerWindows()) layer->addChild(s.mc);
  if (BFOUNDATION* placing = GLOBAL::_newBuilding()) placing->Cancel();
  if (BUILDINGS::_open()) BUILDINGS::Hide();
}

void labelRadudControls(STOREPOPUP& w) {
  const bool hidden = TUTORIAL::_stage() < kRadudControlsStage;
  w.tRadudBalance()->setVisible(!hidden);
  const auto add = w.bAdd();
  add->setVisible(!hidden);
  if (hidden) return;
  add->SetupKey("ui_topaddradud");
  // The limit itself counts as low: a balance of 250 highlights the button, 251 does not.
  add->Highlight(static_cast<double>(BASE::_credits().Get()) <= kLowBalance);
  // ShowB labels an already open window again, so the old listener goes first; otherwise one click
  // would be answered several times.
  add->removeEventListeners(events::kClick);
  add->addEventListener(events::kClick, [](Event&) { GLOBAL::Message(KEYS::Get("disabled_addradud")); });
}

void labelTabs(STOREPOPUP& w) {
  for (int n = 1; n <= kTabs; ++n) {
    const auto b = w.tabButton(n);
    b->SetupKey(kTabKeys[n - 1], true);
    b->removeEventListeners(events::kClick);
    b->addEventListener(events::kClick, [handler = STORE::SwitchClick(n, 0, true)](Event& e) { handler(&e); });
  }
  if (GLOBAL::flagTruthy("appportal") || GLOBAL::flagTruthy("gameportal")) w.tabButton(kAdTab)->setVisible(false);
}

// Joins a tab's pages into one list, so pages {A, B} and {C} give A, B, C. Tabs count from 1, and
// a number outside the layout, such as the ad tab's 5, gives an empty list.
std::vector<std::string> tabCodes(int tab) {
  const STORE::Grouping& g = STORE::_grouping();
  std::vector<std::string> out;
  if (tab < 1 || tab > static_cast<int>(g.size())) return out;
  for (const auto& page : g[static_cast<std::size_t>(tab - 1)]) out.insert(out.end(), page.begin(), page.end());
  return out;
}

}  // namespace

bool STORE::reachable() { return !BASE::isMainYard() || GLOBAL::_bStore().get() != nullptr; }

// Only build mode can open the window. In other modes the call comes down to Update, which does
// nothing while the window is closed.
void STORE::ShowB(int tab, double page, const std::vector<std::string>& customItems, bool force) {
  State& s = state();
  if (GLOBAL::mode() == GLOBAL::e_BASE_MODE().BUILD) {
    s.tutorialBlock = true;
    if (refused(force)) return;
    s.opened.push_back({tab, page, customItems});
    if (!stillOpen(s.open, {s.mc.get()})) openWindow();
    // An empty list means no custom list, so a plain opening also drops the one left from before.
    s.customPage = customItems.empty() ? std::nullopt : std::optional<std::vector<std::string>>(customItems);
    labelRadudControls(*s.mc);
    labelTabs(*s.mc);
    Switch(tab, page, s.customPage);
  }
  // This redraws a second time, but with tab and page unchanged, so the scroll bar from the first
  // pass stays.
  Update();
}

std::function<void(Event*)> STORE::SwitchClick(int tab, double page, bool click) {
  return [tab, page, click](Event*) {
    // Must come before Switch, which falls back on the stored list when it is given none.
    state().customPage.reset();
    Switch(tab, page, std::nullopt, click);
    if (const auto& scroller = state().scroller) scroller->ScrollTo(0, false);
  };
}

void STORE::Switch(int tab, double page, const std::optional<std::vector<std::string>>& customItems, bool click) {
  State& s = state();
  if (speedUpLesson() && tab != kSpeedUpTab) return;
  if (click) SOUNDS::Play("click1");
  Variables();
  MerchClear();
  // A reference, often to the state's own list, so customPage must not be reset before the rows
  // are drawn.
  const std::optional<std::vector<std::string>>& custom = customItems ? customItems : s.customPage;
  if (tab < 1) tab = 1;
  // Without a custom list the page value is held to 0 through 1: 2.5 becomes 1 and -1 becomes 0.
  // It selects no rows; it only decides scrollPosUpdate.
  if (!custom) page = std::clamp(page, 0.0, 1.0);
  const std::shared_ptr<STOREPOPUP> w = s.mc;
  // A switch while the window is closed (a purchase from a building's panel) is left to the
  // next opening, which then still sees a change of tab and makes the window's scroll bar.
  if (!w) return;
  // Both flags compare with the previous redraw, so they must be set before tab and page are
  // overwritten.
  s.scrollUpdate = tab != s.tab;
  s.scrollPosUpdate = page != s.page;
  s.tab = tab;
  s.page = page;

  // With a custom list no tab button is highlighted.
  for (int n = 1; n <= kTabs; ++n) w->tabButton(n)->Highlight(!custom && n == tab);
  w->window()->gotoAndStop(custom ? STOREPOPUP::kCustomFrame : tab);

  // Each redraw starts a fresh row container; the old one is detached so that its rows do not stay
  // beneath the new ones.
  if (s.items) s.items->removeFromParent();
  s.items = std::make_shared<Sprite>();
  s.items->setPosition(5, 8);
  w->content()->addChild(s.items);

  if (s.scrollUpdate) {
    if (s.scroller) s.scroller->removeFromParent();
    s.scroller = std::make_shared<ScrollSet>();
    s.scroller->setPosition(kScrollX, kScrollY);
    s.scroller->AutoHideEnabled(false);
    w->addChild(s.scroller);
  }

  // A custom list wins over the tab, even over the ad tab.
  if (custom)
    drawRows(*custom);
  else if (tab == kAdTab)
    MerchAdd();
  else
    drawRows(tabCodes(tab));
  w->content()->setMask(w->msk());

  if (s.scrollUpdate) {
    // Runs after the rows and the mask are in place, so the bar is set up on the new content.
    s.scroller->Init(w->content(), w->msk(), ScrollSet::BROWN, 0, kScrollBar, kScrollThumb);
    if (s.scrollPosUpdate) s.scroller->ScrollTo(0, true);
  }
}

// A code the item table lacks gets no row; the others fill the grid in order.
void STORE::drawRows(const std::vector<std::string>& codes) {
  State& s = state();
  int placed = 0;
  for (const std::string& code : codes) {
    const std::optional<StoreRowLook> row = storeRow(code);
    if (!row) continue;
    const auto item = STOREITEM::create(*row);
    item->setPosition((placed % kRowsPerLine) * STOREITEM::kWidth,
                      (placed / kRowsPerLine) * (STOREITEM::kHeight + STOREITEM::kGap));
    s.items->addChild(item);
    ++placed;
  }
}

void STORE::Update() {
  State& s = state();
  if (!s.open || !s.mc) return;
  s.mc->tRadudBalance()->setHtmlText("<b>" + GLOBAL::FormatNumber(static_cast<double>(BASE::_credits().Get())) +
                                     " <font size=\"12\">" + hub::text("#r_radud#") + "</font></b>");
  Switch(s.tab, s.page);
}

bool STORE::shown() { return openOnTheLayers(state().open, state().mc.get()); }

void STORE::Hide(Event*) {
  State& s = state();
  if (speedUpLesson() && s.tutorialBlock) return;
  // Keeps a repeated call from removing a blocker this window no longer holds.
  if (!s.open) return;
  GLOBAL::BlockerRemove();
  SOUNDS::Play("close");
  s.open = false;
  MerchClear();
  if (const auto window = s.mc) {
    // The state lets go of the window before it is detached; the local copy keeps it alive until
    // then.
    s.mc.reset();
    window->removeFromParent();
  }
  s.tab = 0;
  s.page = 0;
}

void STORE::SpeedUp(const std::string& code) {
  state().speedUps.push_back(code);
  // FIX and HAMS are forced, so they open even when the store building is damaged; this list is
  // not. Any other code is only recorded.
  if (code == "SP4") return ShowB(kSpeedUpTab, 0, {"SP1", "SP2", "SP3", "SP4"});
  if (code == "FIX" || code == "HAMS") return ShowB(kSpeedUpTab, 1, {code}, true);
}

void STORE::AddInventory(const std::string& code) {
  if (!offered(code)) return;
  // The check above uses the full code, while the count is kept under the shortened key.
  state().inventory[InventoryKey(code)].Add(1);
  Update();
  BASE::Save();
}

void STORE::MerchAdd() {
  State& s = state();
  MerchClear();
  if (!s.mc) return;
  // The holder is placed at once and filled when the picture arrives. The callback keeps only a
  // weak pointer, so a pending load does not keep a removed holder alive.
  auto holder = std::make_shared<Sprite>();
  s.merchMC = holder;
  s.mc->window()->addChild(holder);
  std::weak_ptr<Sprite> weak = holder;
  ImageCache::GetImageWithCallBack(kMerchPicture, ImageCache::Plain([weak](const std::string&, const Picture& p) {
                                     const auto h = weak.lock();
                                     // A holder cleared meanwhile is no longer the store's.
                                     if (!h || !p || state().merchMC != h) return;
                                     h->removeChildren();
                                     auto picture = std::make_shared<Bitmap>(p);
                                     // Centres the picture in the 670 by 390 area: one of 600 by
                                     // 300 is placed at 35, 45.
                                     picture->setPosition((kMerchWidth - p->width()) / 2,
                                                          (kMerchHeight - p->height()) / 2);
                                     h->addChild(picture);
                                     h->addChild(communityWords());
                                     h->setButtonMode(true);
                                     h->setUseHandCursor(true);
                                     // Listening on the holder lets one handler serve both the
                                     // picture and the words over it.
                                     h->addEventListener(events::kClick, [](Event& e) { MerchClick(&e); });
                                   }));
}

// Switch calls this on each redraw that passes the lesson check, so the ad does not linger on
// another tab; without a holder it does nothing.
void STORE::MerchClear() {
  State& s = state();
  if (!s.merchMC) return;
  s.merchMC->removeFromParent();
  s.merchMC.reset();
}

// The invitation address is the settings' own; without one the click opens nothing.
void STORE::MerchClick(Event*) {
  const value::Json& extra = GameContext::current().settings().extra;
  if (extra.is_object() && extra.contains("communityInviteUrl") && extra["communityInviteUrl"].is_string())
    GLOBAL::gotoURL(extra["communityInviteUrl"].get<std::string>(), {}, true);
  // The click is logged whether or not an address was opened.
  LOGGER::Stat(value::Json::array({63, 1}));
}

}  // namespace qf
