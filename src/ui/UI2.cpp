/*
 * Builds the yard's HUD, shows and hides its parts by name, and keeps them placed and up to date.
 * Setup fills the shared state with the top bar, the warning and, outside build mode, the visitor
 * panel; Show and Hide then switch parts, with flags or held pointers making a repeated call
 * harmless. Update refreshes countdown plates, icons and panels, while ResizeHandler lays the
 * parts out again from the stage size. Slides run in one tween scope in that state, which Clear
 * empties before it drops the parts they move.
 */
#include "ui/UI2.hpp"
#include "shell/BaseModes.hpp"

#include <cmath>

#include "chat/Chat.hpp"
#include "platform/display/sprite.hpp"
#include "progression/TUTORIAL.hpp"
#include "missions/UI_MISSIONMENU.hpp"
#include "invasion/SPECIALEVENT.hpp"
#include "invasion/UI_NEXTWAVE.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/utils/ABTest.hpp"
#include "ui/UI_BAITERSCAREAWAY.hpp"
#include "ui/UI_BOTTOM.hpp"
#include "ui/UI_VISITOR.hpp"
#include "ui/UI_WARNING.hpp"
#include "ui/UI_WILDMONSTERBAR.hpp"
#include "ui/UI_WORKERS.hpp"
#include "windows/BUILDINGINFO.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

// The order matters: Setup lists the plates in this order, and Update stacks the visible ones from
// the top in the same order.
constexpr const char* kPlates[] = {"mcProtected", "mcReinforcements", "mcSpecialEvent"};
constexpr const char* kTopIcons[] = {"mcSave", "mcZoom", "mcFullscreen", "mcBuffHolder"};

bool attackLayout() {
  const std::string& m = GLOBAL::mode();
  return m == "attack" || m == "wmattack";
}
const DisplayObjectContainerPtr& hud() { return GLOBAL::_layerUI(); }

// Returns null both when there is no top bar and when it has no such child, so callers test a
// single result.
DisplayObjectPtr topPart(const char* name) {
  const UI_TOP_Ptr& top = UI2::_top();
  return top ? top->findChild<DisplayObject>(name) : nullptr;
}
void showTopPart(const char* name, bool shown) {
  if (const DisplayObjectPtr part = topPart(name)) part->setVisible(shown);
}
double screenRight() { return GLOBAL::_SCREEN().x + GLOBAL::_SCREEN().width; }

void slideY(const DisplayObjectPtr& target, double y, double seconds, fx::Ease ease,
            std::function<void()> onComplete = {}) {
  fx::TweenOptions o;
  o.ease = std::move(ease);
  // The shared scope is what lets Clear stop a slide whose target is about to be dropped.
  o.scope = &UI2::state().tweens;
  o.onComplete = std::move(onComplete);
  GLOBAL::tweener().to(target, seconds, {fx::prop(target, "y", &DisplayObject::y, &DisplayObject::setY, y)}, o);
}

void showChat() {
  if (const auto& chat = Chat::_qfnChat()) chat->show();
}

// A countdown plate: shown in build mode while its end lies in the future, with the time
// left in the short form, without seconds while more than a day remains.
void updatePlate(const char* name, std::int64_t end) {
  const auto plate = std::dynamic_pointer_cast<DisplayObjectContainer>(topPart(name));
  if (!plate) return;
  const double left = static_cast<double>(end - GLOBAL::Timestamp());
  const bool shown = inBuildMode() && left > 0;
  plate->setVisible(shown);
  if (!shown) return;
  // The last argument asks for seconds: with 86400 seconds left, exactly one day, they still show,
  // and with 86401 they do not.
  if (auto text = plate->getChild<TextField>("tCountdown")) text->setText(GLOBAL::ToTime(left, true, left <= 86400));
}

// At the bottom right, above the HUD line.
void placeBottomRight(DisplayObject& panel, const DisplayObject& bg) {
  panel.setX(screenRight() - bg.width() - 10);
  panel.setY(GLOBAL::_SCREENHUD().y - (bg.height() + 10));
}

void placeScareAway() {
  const auto& panel = UI2::state()._scareAway;
  if (!panel) return;
  GLOBAL::RefreshScreen();
  placeBottomRight(*panel, *panel->mcBG());
}

}  // namespace

// --- building ---

void UI2::Setup() {
  State& s = state();
  const auto& layer = hud();
  s._top = UI_TOP::Create();
  s._warning = UI_WARNING::create();
  if (layer) {
    layer->addChild(s._top);
    layer->addChild(s._warning);
  }
  // Build mode has no visitor panel, so later uses of _visitor test it for null.
  s._visitor = inBuildMode() ? nullptr : UI_VISITOR::Create();
  if (s._visitor && layer) layer->addChild(s._visitor);

  s._top->mc()->setPosition(0, 4);
  // The flags must match what has just been built: the top bar is up, while the bottom and the
  // warning still wait for their first Show, which would return at once if its flag were already
  // set.
  s._showTop = true;
  s._showBottom = false;
  s._showWarning = false;

  UI_BOTTOM::Setup();
  if (BASE::isMainYardOrAshdeepMainYard()) UI_WORKERS::Setup();
  s._top->Setup();

  const auto& chat = Chat::_qfnChat();
  if (Chat::flagsShouldChatExist() && chat && chat->_open) Chat::initChat();
  placeChat();
  foldLowerPanels(GLOBAL::isInAttackMode());

  // The plates are children of the top bar, so the list is rebuilt for the bar created above.
  s._timers.clear();
  const bool portal = GLOBAL::flagTruthy("appportal") || GLOBAL::flagTruthy("gameportal");
  for (const char* plate : kPlates) {
    // The comparison goes through std::string because == on two char pointers would compare
    // addresses. With either portal flag set, the event plate stays out of the list and gets no
    // click listener below.
    if (portal && std::string(plate) == "mcSpecialEvent") continue;
    if (const DisplayObjectPtr p = topPart(plate)) s._timers.push_back(p);
  }
  // The invasion's timer plate opens the event's window (the plate itself stays hidden).
  if (const DisplayObjectPtr event = topPart("mcSpecialEvent"); event && !portal && GLOBAL::_countryCode() != "ph") {
    event->setButtonMode(true);
    event->setUseHandCursor(true);
    event->addEventListener(events::kClick, [](Event& e) { SPECIALEVENT::TimerClicked(&e); });
  }

  if (GLOBAL::_aiDesignMode()) DebugWarning();
}

void UI2::SetupHUD() {
  UI_BOTTOM::Setup();
  // Calls the bottom bar directly instead of Hide("bottom"), which would do nothing while
  // _showBottom is false.
  UI_BOTTOM::Hide();
  const auto& chat = Chat::_qfnChat();
  if (Chat::flagsShouldChatExist() && chat && chat->_open) Chat::initChat();
  placeChat();
}

void UI2::placeChat() {
  if (Chat::flagsShouldChatDisplay()) Chat::setChatPosition(hud(), 10, 300);
}

void UI2::foldLowerPanels(bool folded) {
  if (const auto& chat = Chat::_qfnChat(); chat && chat->chatBox) chat->chatBox->foldForView(folded);
  if (const auto& missions = UI_BOTTOM::_missions()) missions->foldForView(folded);
}

void UI2::InitOfferspot() {
  if (const UI_TOP_Ptr& top = _top()) top->InitOfferspot();
}

// --- showing and hiding ---

void UI2::Show(const std::string& part) {
  State& s = state();
  if (part == "top") {
    if (s._showTop) return;
    s._showTop = true;
    if (s._top) s._top->mc()->setVisible(true);
  } else if (part == "bottom") {
    if (s._showBottom) return;
    s._showBottom = true;
    UI_BOTTOM::Show();
    // The workers stay hidden during the tutorial even though the bottom bar comes up.
    if (!TUTORIAL::isRunning()) UI_WORKERS::Show();
  } else if (part == "warning") {
    showWarning();
  } else if (part == "scareAway" || part == "surrender") {
    // Both names share one slot, so whichever panel came first blocks the other until
    // Hide("scareAway") empties it.
    if (!GLOBAL::_render() || s._scareAway) return;
    s._scareAway = UI_BAITERSCAREAWAY::create(part == "scareAway");
    if (const auto& layer = hud()) layer->addChild(s._scareAway);
    ResizeHandler();
  } else if (part == "wmbar") {
    if (!GLOBAL::_render() || s._wildMonsterBar) return;
    s._wildMonsterBar = UI_WILDMONSTERBAR::create();
    s._wildMonsterBar->setY(0);
    if (const auto& layer = hud()) layer->addChild(s._wildMonsterBar);
    // The new bar changes the height the layout works with, so the other parts have to be placed
    // again too.
    ResizeHandler();
  }
}

void UI2::showWarning() {
  State& s = state();
  if (s._showWarning) return;
  // The flag is set before the null test, so the state records the request even when there is no
  // banner to move.
  s._showWarning = true;
  if (!s._warning) return;
  const DisplayObjectPtr mc = s._warning->mc();
  if (GLOBAL::_render())
    slideY(mc, kWarningShown, 1, fx::ease::elasticOut());
  else
    mc->setY(kWarningShown);
}

void UI2::hideWarning() {
  State& s = state();
  if (!s._showWarning) return;
  s._showWarning = false;
  // The chat is brought back even if there is no banner left to slide away.
  showChat();
  if (!s._warning) return;
  const DisplayObjectPtr mc = s._warning->mc();
  if (GLOBAL::_render())
    slideY(mc, kWarningHidden, 0.5, fx::ease::backIn());
  else
    mc->setY(kWarningHidden);
}

void UI2::hideWildMonsterBar() {
  State& s = state();
  // A copy of the pointer keeps the bar alive while the state's own pointer is reset below.
  const std::shared_ptr<UI_WILDMONSTERBAR> bar = s._wildMonsterBar;
  if (!bar) return;
  if (!GLOBAL::_render()) {
    bar->removeFromParent();
    s._wildMonsterBar = nullptr;
    return;
  }
  // A second hide while the bar slides away changes nothing: the first slide takes it off.
  if (GLOBAL::tweener().isTweening(bar.get())) return;
  // The callback holds the bar weakly, so a bar dropped during the slide is left alone.
  std::weak_ptr<UI_WILDMONSTERBAR> weak = bar;
  slideY(bar, bar->y() - kBarSlide, 0.5, fx::ease::quadOut, [weak] {
    const auto gone = weak.lock();
    if (!gone) return;
    gone->removeFromParent();
    // By the end of the slide the state may hold a newer bar, which must not be forgotten in place
    // of this one.
    if (state()._wildMonsterBar == gone) state()._wildMonsterBar = nullptr;
    ResizeHandler();
  });
}

void UI2::Hide(const std::string& part) {
  State& s = state();
  if (part == "top") {
    if (s._showTop) {
      s._showTop = false;
      if (s._top) s._top->mc()->setVisible(false);
    }
  } else if (part == "bottom") {
    if (s._showBottom) {
      s._showBottom = false;
      UI_BOTTOM::Hide();
      UI_WORKERS::Hide();
    }
  } else if (part == "warning") {
    hideWarning();
  } else if (part == "scareAway") {
    const auto panel = s._scareAway;
    // The slot is emptied only if the panel really sits on the HUD layer; otherwise panel and
    // pointer stay as they are.
    if (panel && hud() && panel->parent() == hud().get()) {
      panel->removeFromParent();
      showChat();
      s._scareAway = nullptr;
    }
  } else if (part == "wmbar") {
    hideWildMonsterBar();
  }
  // Runs for any name, even when nothing changed, so the remaining parts close up around whatever
  // was removed.
  if (GLOBAL::_render()) ResizeHandler();
}

void UI2::Clear() {
  State& s = state();
  if (s._top) {
    s._top->Clear();
    s._top->removeFromParent();
    s._top = nullptr;
  }
  UI_BOTTOM::Clear();
  // Slides end before their targets are dropped, so no completion callback runs against a
  // half-cleared state.
  s.tweens.clear();
  // Generic because the three parts have different pointer types. Resetting the pointer lets a
  // later Show create the panel or the bar again.
  const auto drop = [](auto& part) {
    if (part) part->removeFromParent();
    part = nullptr;
  };
  drop(s._warning);
  drop(s._scareAway);
  drop(s._wildMonsterBar);
  if (s._debugWarningTxt) s._debugWarningTxt->removeFromParent();
  s._debugWarningTxt = nullptr;
  // The plates belonged to the bar just dropped.
  s._timers.clear();
}

// --- the per-second refresh ---

void UI2::updatePlates() {
  updatePlate("mcProtected", BASE::_isProtected());
  updatePlate("mcReinforcements", BASE::_isReinforcements());
  showTopPart("mcSpecialEvent", false);
  if (const auto& wave = UI_BOTTOM::_nextwave()) wave->setVisible(false);
  // Turns on all four icons; Update relies on running its own mcSave test after this, or the icon
  // would come back on each refresh.
  for (const char* icon : kTopIcons) showTopPart(icon, true);

  const auto& chat = Chat::_qfnChat();
  const bool connected = Chat::_chatInited() && chat && chat->IsConnected();
  // While there is no connection, each refresh tries again. The chat is then looked up anew,
  // because initChat may have changed what the earlier reference saw.
  if (!connected) Chat::initChat();
  if (const auto& now = Chat::_qfnChat(); now && Chat::_chatInited() && now->IsConnected()) now->toggleVisibleB();
}

void UI2::Update() {
  if (GLOBAL::_catchup()) return;
  CallTrace::note("UI2.Update");
  State& s = state();
  if (s._top) {
    s._top->Update();
    // Before this tutorial stage the plates and icons are forced off and updatePlates is not
    // called, so nothing turns them on again.
    if (TUTORIAL::_stage() < TUTORIAL::k_STAGE_DAMAGE_PROTECT) {
      for (const char* plate : kPlates) showTopPart(plate, false);
      for (const char* icon : {"mcSave", "mcZoom", "mcBuffHolder"}) showTopPart(icon, false);
      // Only a visible icon is tested, so once hidden it stays hidden for as long as this branch
      // runs.
      if (const DisplayObjectPtr full = topPart("mcFullscreen"); full && full->visible())
        full->setVisible(ABTest::isInTestGroup("fst", 128));
    } else {
      updatePlates();
    }
    if (!inBuildMode() || !GLOBAL::flagTruthy("saveicon")) showTopPart("mcSave", false);
    double y = kTimersTop;
    for (const DisplayObjectPtr& plate : s._timers) {
      // A hidden plate takes no slot: with the first and third visible, the third moves up to the
      // second place.
      if (!plate->visible()) continue;
      plate->setY(y);
      y += kTimerPitch;
    }
    updateZoom();
  }
  if (inBuildMode()) {
    UI_BOTTOM::Update();
    UI_BOTTOM::Resize();
    // Placed again on each refresh, not just after a resize.
    placeScareAway();
  } else {
    UI_BOTTOM::Resize();
    if (s._visitor) s._visitor->Update();
    if (const auto& missions = UI_BOTTOM::_missions()) missions->Update();
  }
  BUILDINGINFO::Update();
}

void UI2::updateZoom() {
  const UI_TOP_Ptr& top = _top();
  if (!top) return;
  const bool full = GLOBAL::isFullScreen();
  const bool zoomedOut = !full && GLOBAL::_zoomed();
  const auto zoom = top->findChild<clips::LibraryClip>("mcZoom");
  const auto fullscreen = top->findChild<clips::LibraryClip>("mcFullscreen");
  const auto place = [&](const char* icon, double y) {
    if (const DisplayObjectPtr d = top->findChild<DisplayObject>(icon)) d->setY(y);
  };
  // Attack modes use a second set of three frames on the zoom clip. Normal, zoomed out and full
  // screen are frames 1, 2 and 3 in the yard and 4, 5 and 6 in an attack, and full screen wins
  // over zoom.
  const int base = attackLayout() ? 3 : 0;
  // In an attack the icons stand in rows 24 apart, at 6, 30 and 54; elsewhere they share one line
  // at 0. Only y is set here.
  if (attackLayout()) {
    place("mcZoom", 6);
    place("mcFullscreen", 6);
    place("mcSound", 30);
    place("mcMusic", 30);
    place("mcSave", 54);
  } else {
    for (const char* icon : {"mcSave", "mcZoom", "mcFullscreen", "mcSound", "mcMusic"}) place(icon, 0);
  }
  if (fullscreen) fullscreen->gotoAndStop(attackLayout() ? 3 : 1);
  if (zoom) zoom->gotoAndStop(base + (full ? 3 : zoomedOut ? 2 : 1));
}

void UI2::iconGotoAndStop(const char* icon, int frame) {
  const UI_TOP_Ptr& top = _top();
  if (!top) return;
  if (const auto clip = top->findChild<clips::LibraryClip>(icon)) clip->gotoAndStop(frame);
}

void UI2::OverchargeShow(int resource) {
  if (const UI_TOP_Ptr& top = _top()) top->OverchargeShow(resource);
}

void UI2::OverchargeHide() {
  CallTrace::note("UI2.OverchargeHide");
  if (const UI_TOP_Ptr& top = _top()) top->OverchargeHide();
}

// --- layout ---

int UI2::TimersVisible() {
  int n = 0;
  // Counts listed plates only, so an event plate that Setup left out is not included even if it is
  // visible.
  for (const DisplayObjectPtr& plate : state()._timers) n += plate->visible() ? 1 : 0;
  return n;
}

// The event is not read, which lets other methods call this directly to lay the HUD out again.
void UI2::ResizeHandler(Event*) {
  State& s = state();
  const double w = GLOBAL::StageWidth(), h = GLOBAL::StageHeight();
  const double bar = s._wildMonsterBar ? 40 : 0;
  const Rect& init = GLOBAL::_SCREENINIT();
  // The stage seen from the centred initial screen. For an initial 760 by 670 and a stage of 1000
  // by 800 the corner is -120, -65. With the monster bar it becomes -120, -45, leaving room at the
  // top.
  const Rect area{-(w - init.width) / 2, -(h - (init.height + bar)) / 2, w, h};

  if (const auto& wm = s._wildMonsterBar) {
    wm->back()->setWidth(area.width);
    // Undoes half of the 40 added above, which puts the bar at the true top edge: -45 - 20 = -65
    // in the same example.
    wm->setPosition(area.x, area.y - 20);
    wm->info()->setX(area.width - 79);
    wm->eta_txt()->setX(wm->info()->x() - 6 - wm->eta_txt()->width());  // right-aligned against the button
  }
  if (s._top) s._top->resize(area);
  if (const auto& banner = s._warning) {
    banner->setX(area.x + area.width / 2 - banner->width() / 2 + 50);
    banner->setY(area.y + 10);
  }
  if (const auto& visitor = s._visitor) {
    visitor->Update();
    if (const auto panel = visitor->findChild<DisplayObject>("mc")) placeBottomRight(*panel, *visitor->mcBG());
  }
  placeScareAway();
  if (const auto& chat = Chat::_qfnChat()) chat->position();
  if (s._debugWarningTxt) DebugWarning();
  UI_BOTTOM::Resize();
  UI_WORKERS::Resize();
}

// --- the debug banner ---

namespace {
void placeDebugBanner(TextField& t) {
  const Rect& screen = GLOBAL::_SCREEN();
  t.setX(screen.x + 15);
  // A quarter of the field hangs below the screen's edge: at a height of 100 its top lies 75 above
  // the bottom. The height must be final first, so callers set the text before placing.
  t.setY(screen.y + screen.height - 0.75 * t.height());
}
TextFormat debugFormat(double size, double spacing) {
  TextFormat f("DejaVu Sans", size, 0xFF0000, true);
  f.align = TextAlign::Center;
  f.letterSpacing = spacing;
  return f;
}
}  // namespace

void UI2::DebugWarning() {
  auto& t = state()._debugWarningTxt;
  // The field is created once and then reused, since ResizeHandler calls this again whenever a
  // banner exists.
  if (!t) t = std::make_shared<TextField>();
  t->setDefaultTextFormat(debugFormat(72, -11));
  t->setSize(400, 100);
  t->setAutoSize(TextFieldAutoSize::Center);
  t->setText("DEBUG MODE");
  t->setAlpha(0.8);
  t->setMouseEnabled(false);
  placeDebugBanner(*t);
  if (const auto& layer = hud()) layer->addChild(t);
}

void UI2::DebugWarningEdit(const std::string& text) {
  const auto& t = state()._debugWarningTxt;
  // Edits an existing banner only; without an earlier DebugWarning nothing appears. An empty text
  // brings back the standard wording, in the smaller type.
  if (!t) return;
  t->setDefaultTextFormat(debugFormat(36, -2));
  t->setText(text.empty() ? "DEBUG MODE" : text);
  placeDebugBanner(*t);
}

}  // namespace qf
