#pragma once
// The small floating panel beside a clicked building: its name and level lines, one status
// line and a column of action buttons chosen by the building's type and state, the base mode
// and the tutorial stage. It sits on the yard's panel layer, so it moves with the yard; there
// is at most one.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "buildings/BuildingHandle.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class BFOUNDATION;
namespace catalogue {
struct BuildingProps;
}

class BUILDINGINFO {
 public:
  BUILDINGINFO() = delete;
  static constexpr const char* kArt = "buildingInfo";

  // One button of the column: its key, height and looks. The bank button carries its
  // label text (the key filled with the stored amount).
  struct Entry {
    std::string key;
    double height = 30;
    bool highlight = false;
    bool disabled = false;
    std::string label;  // empty: the key's text
  };
  // A harvester's production as the status line shows it.
  struct Production {
    std::int32_t perMinute = 0, secondsToFull = 0, percent = 0;
  };
  // A window button of the building's type and the press that opens it.
  struct ContextButton {
    std::string label;
    std::function<void()> action;
  };
  struct State {
    BFOUNDATION* building = nullptr;  // the building shown, none while closed
    BuildingHandle handle;            // the same, read where it may have gone
    const catalogue::BuildingProps* _props = nullptr;
    clips::LibraryClipPtr _mc;
    SpritePtr _buttonsMC;
    Point _clickPoint;
    bool _positionSet = false;
    // Where the click point lies in the panel's own space once the panel stands clear of the
    // stage's edges and the HUD (the Part's place puts it at (60, 15 + title)).
    Point clickInPanel;
    ListenerId tick{};
    std::vector<Entry> entries;  // of the last Update
    int showCalls = 0, hideCalls = 0;
  };
  static State& state() { return GameContext::current().service<State>(); }
  static bool isOpen() { return state().building != nullptr; }
  static BFOUNDATION* _building() { return state().handle.get(); }
  static const clips::LibraryClipPtr& _mc() { return state()._mc; }
  static const SpritePtr& _buttonsMC() { return state()._buttonsMC; }

  static void Show(BFOUNDATION& building);
  // Rebuilds the buttons and the status line; nothing while closed.
  static void Update();
  // Per frame while open: closes the panel once the pointer has left it.
  static void Tick(Event* event = nullptr);
  static void Hide(Event* event = nullptr);
  // The press handler of every button: the key's action, then the panel closes.
  static void Special(Event& event);
  // The same for a key, as a press of its button does it.
  static void Press(const std::string& key);

  // The column for a building in the current mode, yard and tutorial stage.
  static std::vector<Entry> ButtonList(const BFOUNDATION& building);
  // The status text, empty for none.
  static std::string StatusText(const BFOUNDATION& building);
  static Production HarvesterProduction(const BFOUNDATION& building);
  // The open buttons of the building's type once it is built, each with its press.
  static std::vector<ContextButton> contextButtons(const BFOUNDATION& building);
};

}  // namespace qf
