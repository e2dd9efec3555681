#pragma once
// Opens and closes the build menu and keeps what it shows between openings: the group,
// sub-group and page, and a building type whose information page it opens on.
#include <memory>

#include "shell/GameContext.hpp"
#include "windows/BUILDINGSPOPUP.hpp"

namespace qf {

class Event;

class BUILDINGS {
 public:
  BUILDINGS() = delete;
  struct State {
    std::shared_ptr<BUILDINGSPOPUP> _mc;
    bool _open = false;
    int _menuA = 1;       // group (main tab)
    int _menuB = 0;       // sub-group
    int _page = 0;        // ten building buttons a page
    int _buildingID = 0;  // type whose information page opens with the menu; 0 for none
  };
  static State& state() { return GameContext::current().service<State>(); }
  static const std::shared_ptr<BUILDINGSPOPUP>& _mc() { return state()._mc; }
  static bool _open() { return state()._open; }
  // Open, and its menu still on the current screen layers: a yard load that took the menu
  // away clears the flag.
  static bool shown();
  static int& _menuA() { return state()._menuA; }
  static int& _menuB() { return state()._menuB; }
  static int& _page() { return state()._page; }
  static int& _buildingID() { return state()._buildingID; }

  // Every call pushes one blocker, also while the menu is open; every Hide pops one.
  static void Show(Event* event = nullptr);
  static void Hide(Event* event = nullptr);
  static void Reset(bool full = false);
};

}  // namespace qf
