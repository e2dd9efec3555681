#pragma once
// The root of a yard's heads-up display: makes the HUD's parts on the HUD layer when a yard is
// built, shows and hides them by name, refreshes them once a game second, lays them out again
// when the display area changes size and drops them before the next yard loads.
//   top bar       every yard, from Setup on ("top" hides and shows its main panel);
//   visitor panel every base mode but build;
//   banner        every yard, shown by "warning";
//   bottom menu   every yard, shown by "bottom" (at a yard's opening only in build mode);
//   worker icons  main yards and the Ashdeep main yard, with the bottom menu from stage 200;
//   scare-away panel and wild-monster bar: made on request, only while drawing.
#include <memory>
#include <string>
#include <vector>

#include "platform/display/display_object.hpp"
#include "platform/fx/tween.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GameContext.hpp"
#include "shell/debug/CallTrace.hpp"
#include "ui/UI_TOP.hpp"

namespace qf {

class Event;
class UI_BAITERSCAREAWAY;
class UI_VISITOR;
class UI_WARNING;
class UI_WILDMONSTERBAR;

class UI2 {
 public:
  UI2() = delete;
  static constexpr double kTimersTop = 35, kTimerPitch = 30;
  static constexpr double kWarningShown = 0, kWarningHidden = -100;
  static constexpr double kBarSlide = 22;

  struct State {
    UI_TOP_Ptr _top;
    std::shared_ptr<UI_VISITOR> _visitor;
    std::shared_ptr<UI_WARNING> _warning;
    std::shared_ptr<UI_BAITERSCAREAWAY> _scareAway;
    std::shared_ptr<UI_WILDMONSTERBAR> _wildMonsterBar;
    bool _showTop = false;
    bool _showBottom = false;
    bool _showWarning = false;
    bool _scrollMap = false;
    std::vector<DisplayObjectPtr> _timers;
    std::shared_ptr<TextField> _debugWarningTxt;
    fx::TweenScope tweens;  // the banner's and the wild-monster bar's slides
  };
  static State& state() { return GameContext::current().service<State>(); }

  static UI_TOP_Ptr& _top() { return state()._top; }
  static std::shared_ptr<UI_WARNING>& _warning() { return state()._warning; }
  static std::shared_ptr<UI_VISITOR>& _visitor() { return state()._visitor; }
  static bool& _showTop() { return state()._showTop; }
  static bool& _showBottom() { return state()._showBottom; }
  static bool& _showWarning() { return state()._showWarning; }
  static bool& _scrollMap() { return state()._scrollMap; }
  static std::vector<DisplayObjectPtr>& _timers() { return state()._timers; }
  static bool wildMonsterBarShown() { return state()._wildMonsterBar != nullptr; }

  // The HUD of a yard, run by the yard's build step.
  static void Setup();
  // The reduced HUD of a world-map room: the bottom menu (hidden) and the chat panel.
  static void SetupHUD();
  // "top", "bottom", "warning", "scareAway", "surrender" (show only), "wmbar"; others change nothing.
  static void Show(const std::string& part);
  static void Hide(const std::string& part);
  // Drops the HUD before another yard loads.
  static void Clear();
  // Once a game second and after changes; nothing during the catch-up.
  static void Update();
  // Places the top bar's five icons and sets the zoom and full-screen frames.
  static void updateZoom();
  static void ResizeHandler(Event* event = nullptr);
  // The number of visible countdown plates.
  static int TimersVisible();
  static void DebugWarning();
  static void DebugWarningEdit(const std::string& text = "");
  // Puts the offers widget into the top bar's slot.
  static void InitOfferspot();

  // Frames of the top bar's icons, set by the display, sound and save code.
  static void zoomButtonGotoAndStop(int frame) { iconGotoAndStop("mcZoom", frame); }
  static void soundButtonGotoAndStop(int frame) { iconGotoAndStop("mcSound", frame); }
  static void musicButtonGotoAndStop(int frame) { iconGotoAndStop("mcMusic", frame); }
  // 1 all saved, 2 a save is due; 3 and 4 the same in attacks.
  static void saveIconGotoAndStop(int frame) { iconGotoAndStop("mcSave", frame); }

  // The need-more-room warning beside a resource's row of the top bar, and its removal.
  static void OverchargeShow(int resource);
  static void OverchargeHide();

  // The chat and the quest list fold to their headers over a view whose lower ground the
  // player must reach (an attack, the world map), and come back as the player left them.
  static void foldLowerPanels(bool folded);

 private:
  static void iconGotoAndStop(const char* icon, int frame);
  static void showWarning();
  static void hideWarning();
  static void hideWildMonsterBar();
  static void updatePlates();
  static void placeChat();
};

}  // namespace qf
