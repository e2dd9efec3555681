#pragma once
// The windows that close an attack: `popup_attackend` of the first- and second-generation
// maps and the realm, and the third-generation map's `MapRoom3AttackFinishedPopup`. Both go
// through the popup queue without a close button; their button waits until the final save
// is confirmed before it moves on, so nothing of the attack is lost on the way.
#include <functional>
#include <string>

#include "platform/display/display_object.hpp"

namespace qf {

class PopupAttackEnd {
 public:
  PopupAttackEnd() = delete;
  // Queues the window; its button leads to the second-generation map, or home (the realm's
  // yard once the descent is passed and the attack came from there).
  static void Show(bool victory);
  // The window of the art with the victory texts; its button runs `next` once the save is done.
  static DisplayObjectPtr Build(const std::string& art, bool victory, std::function<void()> next);
  // Home after an attack: the realm's yard for a realm attack once the descent is passed.
  static void LoadHome();
};

}  // namespace qf
