#pragma once
// The HUD, as far as the hub needs it so far: the wild-monster bar, the top bar's zoom
// button frame and the layout entry point.
#include <string>
#include <vector>

#include "shell/GameContext.hpp"
#include "shell/debug/CallTrace.hpp"
#include "ui/UI_BOTTOM.hpp"

namespace qf {

class UI2 {
 public:
  UI2() = delete;
  struct State {
    bool wildMonsterBar = false;  // the bar is shown
    bool topBar = false;          // the top bar exists
    int zoomFrame = 1;            // frame of mcZoom on the top bar
    int soundFrame = 1;           // frame of mcSound on the top bar
    int musicFrame = 1;           // frame of mcMusic on the top bar
    int resizeCalls = 0;
    int saveFrame = 1;  // frame of mcSave on the top bar
    std::vector<int> overcharged;
    std::vector<std::string> hidden;
    bool showBottom = false;  // the bottom bar is shown
    // HUD parts asked to show, oldest first.
    std::vector<std::string> shown;
  };
  // The warning bar across the yard: its text and font size (0: the bar's own size).
  struct Warning {
    bool visible = false;
    std::string text;
    int fontSize = 0;
    void Update(const std::string& t, int size = 0) {
      text = t;
      fontSize = size;
    }
  };
  static Warning& _warning() { return GameContext::current().service<Warning>(); }
  static State& state() { return GameContext::current().service<State>(); }
  static bool wildMonsterBarShown() { return state().wildMonsterBar; }
  static bool& _showBottom() { return state().showBottom; }
  // Shows a frame of the top bar's zoom button when the top bar exists.
  static void zoomButtonGotoAndStop(int frame) {
    if (state().topBar) state().zoomFrame = frame;
  }
  static void soundButtonGotoAndStop(int frame) {
    if (state().topBar) state().soundFrame = frame;
  }
  static void musicButtonGotoAndStop(int frame) {
    if (state().topBar) state().musicFrame = frame;
  }
  static void ResizeHandler() { ++state().resizeCalls; }
  // Refreshes the HUD.
  static void Update() { CallTrace::note("UI2.Update"); }
  // The top bar's save icon: 1 all saved, 2 a save is due; 3 and 4 the same in attacks.
  static void saveIconGotoAndStop(int frame) {
    if (state().topBar) state().saveFrame = frame;
  }
  // The need-more-room warning beside a resource's row of the top bar.
  static void OverchargeShow(int resource) { state().overcharged.push_back(resource); }
  // Takes the faded warning away.
  static void OverchargeHide() { CallTrace::note("UI2.OverchargeHide"); }
  // Hides a HUD part by name ("warning", "scareAway", "wmbar").
  static void Hide(const std::string& name) {
    state().hidden.push_back(name);
    if (name == "wmbar") state().wildMonsterBar = false;
    if (name == "warning") _warning().visible = false;
  }
  // Shows a HUD part by name ("top", "bottom", "warning").
  static void Show(const std::string& name) {
    state().shown.push_back(name);
    if (name == "warning") _warning().visible = true;
  }
};

}  // namespace qf
