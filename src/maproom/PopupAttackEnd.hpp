#pragma once
// The window that closes an attack of the first- and second-generation maps and the realm. It
// goes through the popup queue without a close button; its button waits until the final save
// is answered before it moves on, so nothing of the attack is lost on the way. The hex map's
// own window (`MapRoom3AttackFinishedPopup`) wears the same art.
#include <functional>
#include <memory>
#include <string>

#include "platform/clips/library_clip.hpp"
#include "platform/display/display_object.hpp"
#include "platform/display/event.hpp"

namespace qf {

class Button;

// The end of an attack launched from the first- or second-generation map or in the realm:
// the result, then the way back (the map, the home yard or the realm's yard).
class popup_attackend : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "popup_attackend_CLIP";
  static std::shared_ptr<popup_attackend> Create(bool success);

  // The title and message keys of a result where the game stands now.
  static std::pair<std::string, std::string> textKeys(bool success);
  // The button's road back, then the queue moves on.
  void Action();

  bool _success = false;
  // The save has been answered: the button responds.
  bool ready() const { return ready_; }
  std::shared_ptr<Button> bAction() const;

 private:
  void startSaveWait();
  bool ready_ = false;
};

// Calls `settled` once, on the first frame on which every save asked for has been answered
// (none due and none on the wire); answers the frame listener, which stops waiting when removed.
ListenerId whenSaveSettled(DisplayObject& window, std::function<void()> settled);

class PopupAttackEnd {
 public:
  PopupAttackEnd() = delete;
  // Queues `popup_attackend` with its frame set up without a close button.
  static void Show(bool victory);
  // Home after an attack: the realm's yard for a realm attack once the descent is passed.
  static void LoadHome();
};

}  // namespace qf
