#pragma once
// The hex map's end-of-attack window: whether the attack on an outpost cell or a wild-monster
// yard succeeded, then, once the attack's final save is answered, one way on: back to the map.
// One window serves every attack; showing it again refills it and waits anew.
#include <memory>

#include "platform/clips/library_clip.hpp"
#include "platform/display/event.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class Button;

class MapRoom3AttackFinishedPopup {
 public:
  static MapRoom3AttackFinishedPopup& instance() { return GameContext::current().service<MapRoom3AttackFinishedPopup>(); }

  // Fills the window for the result, starts waiting for the save and queues it.
  void Show(bool won);
  void Hide();

  // The window, built on first use.
  const clips::LibraryClipPtr& graphic();
  std::shared_ptr<Button> bAction();
  // The save has been answered since the last Show: the button responds.
  bool ready() const { return m_ready; }

 private:
  void waitForSave();
  void pressed();

  clips::LibraryClipPtr m_graphic;
  ListenerId m_waiting;
  bool m_ready = false;
};

}  // namespace qf
