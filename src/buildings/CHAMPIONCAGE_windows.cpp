// The champion windows the cage opens and closes: the selection of a champion to raise, the
// cage window, its king-of-the-hill tab, and the juicer's question.
#include <algorithm>

#include "buildings/CHAMPIONCAGE.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/champions/GuardianRecord.hpp"
#include "platform/fx/tween.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/KEYS.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/POPUPS.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/WindowShown.hpp"
#include "windows/CHAMPIONCAGEPOPUP.hpp"
#include "windows/CHAMPIONNAMEPOPUP.hpp"
#include "windows/CHAMPIONSELECTPOPUP.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

// The cage window that replaces the selection grows in from this scale.
constexpr double kReplaceScale = 0.8, kReplaceSeconds = 0.2;

// Whether the open window stands over a blocker of its own: the cage window that replaces
// the selection does not, and its closing must not take another window's blocker away.
bool& ownsBlocker() {
  // The service is looked up by type, so this local struct gives the flag a slot of its own in the
  // game context, starting at false.
  struct Owned {
    bool on = false;
  };
  return GameContext::current().service<Owned>().on;
}

bool hasNormalBasicRecord() {
  const GuardianRecords& records = BASE::_guardianData();
  return std::any_of(records.begin(), records.end(), [](const GuardianRecordPtr& g) {
    return g && g->normal() && CHAMPIONCAGE::getGuardianClassType(g->t) == CHAMPIONCAGE::CLASS_TYPE_BASIC;
  });
}

int championsOut() {
  const std::vector<ChampionBase*>& list = CREATURES::_guardianList();
  return static_cast<int>(std::count_if(list.begin(), list.end(), [](const ChampionBase* c) { return c != nullptr; }));
}

// Null when the slot is empty or holds another kind of building, so callers have to test it.
CHAMPIONCAGE* yardCage() { return dynamic_cast<CHAMPIONCAGE*>(GLOBAL::_bCage().get()); }

template <class Window>
void place(const std::shared_ptr<Window>& window) {
  // Without a window layer the window isn't attached, but it is still centred and scaled.
  if (const auto& layer = GLOBAL::_layerWindows()) layer->addChild(window);
  window->Center();
  window->ScaleUp();
}

void openCageWindow() {
  CHAMPIONCAGE::_popup() = CHAMPIONCAGEPOPUP::create();
  place(CHAMPIONCAGE::_popup());
}

}  // namespace

// The accessors built on this return references into the one Windows object, so an assignment such
// as _open() = true changes the state that Show, Hide and Tick share.
CHAMPIONCAGE::Windows& CHAMPIONCAGE::windows() { return GameContext::current().service<Windows>(); }

void CHAMPIONCAGE::SpawnAllGuardians() {
  CHAMPIONCAGE* cage = yardCage();
  if (!cage) return;
  // Walked as a copy, because SpawnGuardian exports champion records and may thereby change the
  // yard's list.
  const GuardianRecords records = BASE::_guardianData();
  for (const GuardianRecordPtr& g : records) {
    if (!g || g->t == 0 || g->status != GuardianRecord::k_CHAMPION_STATUS_NORMAL) continue;
    // Types already out need no test here, since SpawnGuardian refuses to make a second one.
    cage->SpawnGuardian(static_cast<int>(g->l.Get()), static_cast<int>(g->fd), g->ft, g->t,
                        static_cast<std::int32_t>(g->hp.Get()), g->nm, static_cast<int>(g->fb.Get()),
                        static_cast<int>(g->pl.Get()));
  }
}

void CHAMPIONCAGE::Show() {
  // Stands before BlockerAdd so that a call made while a window is up doesn't add another blocker.
  if (stillOpen(_open(), {_popup().get(), _select().get()})) return;
  _open() = true;
  GLOBAL::BlockerAdd();
  ownsBlocker() = true;
  // The yard's records decide, not the champions walking about: a normal basic record whose
  // champion hasn't been made yet still leads to the cage window.
  if (!hasNormalBasicRecord()) {
    _select() = CHAMPIONSELECTPOPUP::create();
    place(_select());
    return;
  }
  // Fewer champions out than normal records means some are still to be made, and that happens
  // before the window is created.
  if (championsOut() < BASE::_guardianDataNumNormal()) SpawnAllGuardians();
  openCageWindow();
}

void CHAMPIONCAGE::Hide(Event*) {
  if (!_open()) return;
  // The flag is cleared right after, so the blocker is removed once for each one added, even when
  // Hide runs a second time for a replacement window.
  if (ownsBlocker()) GLOBAL::BlockerRemove();
  ownsBlocker() = false;
  SOUNDS::Play("close");
  BASE::BuildingDeselect();
  _open() = false;
  if (_select()) {
    _select()->removeFromParent();
    _select() = nullptr;
    // A basic champion now out means one was raised in the selection. The cage window takes over
    // without a blocker, so ownsBlocker stays false. The early return also leaves a queued naming
    // popup alone, to be dropped by the next Hide.
    if (CREATURES::_guardian()) {
      auto window = CHAMPIONCAGEPOPUP::create();
      _popup() = window;
      if (const auto& layer = GLOBAL::_layerWindows()) layer->addChild(window);
      const Point centre = POPUPSETTINGS::screenCentre();
      window->setPosition(centre.x, centre.y);
      window->setScale(kReplaceScale);
      fx::TweenOptions options;
      options.ease = fx::ease::quadOut;
      GLOBAL::tweener().to(window, kReplaceSeconds,
                           {fx::prop(window, "scaleX", &DisplayObject::scaleX, &DisplayObject::setScaleX, 1.0),
                            fx::prop(window, "scaleY", &DisplayObject::scaleY, &DisplayObject::setScaleY, 1.0)},
                           options);
      // Set again because it was cleared above; otherwise the next Hide would return at once and
      // leave this window standing.
      _open() = true;
      return;
    }
  }
  if (_popup()) {
    // The window is told that it is closing while it is still attached and referenced.
    _popup()->closed();
    _popup()->removeFromParent();
    _popup() = nullptr;
  }
  // The naming popup moves the queue on only while the queue shows it; one still waiting in the
  // queue comes up later and moves it on from its own button.
  if (_namepopup()) {
    if (POPUPS::currentWindow() == _namepopup()) POPUPS::Next();
    _namepopup() = nullptr;
  }
}

void CHAMPIONCAGE::ShowVodudazTab() {
  // Tested before the blocker goes up, so the message doesn't leave one behind.
  if (!GLOBAL::_bCage()) {
    GLOBAL::Message(KEYS::Get("vodudaz_nogcage"));
    return;
  }
  if (stillOpen(_open(), {_popup().get(), _select().get()})) return;
  _open() = true;
  GLOBAL::BlockerAdd();
  ownsBlocker() = true;
  openCageWindow();
  // The tab can only be chosen once openCageWindow has stored the popup.
  _popup()->Setup(CHAMPIONCAGEPOPUP::kKothTab);
  // This tab works without a basic champion but the other two are about one, so they are hidden
  // and take no clicks.
  if (!CREATURES::_guardian())
    for (int tab : {CHAMPIONCAGEPOPUP::kChampionTab, CHAMPIONCAGEPOPUP::kEvolutionTab}) {
      _popup()->b(tab)->setVisible(false);
      _popup()->b(tab)->setMouseEnabled(false);
    }
}

void CHAMPIONCAGE::ShowName() {
  // The pointer stays set until Hide clears it, so a second call before then queues nothing.
  if (_namepopup() || !CREATURES::_guardian()) return;
  _namepopup() = CHAMPIONNAMEPOPUP::create();
  POPUPS::Push(_namepopup());
}

void CHAMPIONCAGE::ShowJuice() {
  GLOBAL::Message(KEYS::Get("msg_juicechampion_confirm"), KEYS::Get("msg_juicechampion_yes"),
                  [](const value::Json&) { JuiceChampion(); });
}

void CHAMPIONCAGE::JuiceChampion() {
  if (ChampionBase* g = CREATURES::_guardian()) g->changeModeJuice();
}

void CHAMPIONCAGE::HealGuardian(int type) {
  // A type whose champion isn't out falls through to the basic champion, just as type 0 does.
  if (type != 0)
    if (ChampionBase* g = CREATURES::getGuardian(type)) {
      g->heal();
      return;
    }
  if (ChampionBase* g = CREATURES::_guardian()) g->heal();
}

}  // namespace qf
