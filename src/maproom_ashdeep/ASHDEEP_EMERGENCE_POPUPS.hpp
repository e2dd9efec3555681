#pragma once
// The portal emergence's windows: the one-time upgrade announcement, the realm leader's
// dialogue of each stage, the message of a portal that cannot be entered yet, the raid's
// warning, the raid-over window with its brag button and the completion window leading into
// the realm. All but the warning go through the popup queue, one after another; each has a
// close control of its frame that moves the queue on, so a window without its action button
// never holds the queue.
#include <string>

#include "platform/clips/library_clip.hpp"
#include "platform/display/display_object.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class ASHDEEP_EMERGENCE_POPUPS {
 public:
  ASHDEEP_EMERGENCE_POPUPS() = delete;
  static constexpr const char* ASHDEEP_UPGRADE_SHOWN = "ashdeepUpgradeShown";
  static constexpr const char* EVENT_DIALOGUE_DEFAULT = "emerge_dialogue_default";
  static constexpr const char* kPortrait = "portrait_zoviza.png";
  static constexpr const char* kCompletePicture = "popup_emergecomplete.v2.jpg";
  static constexpr const char* kUpgradeArt = "popup_ashdeepemerge_upgrade";
  static constexpr const char* kDialogArt = "popup_ashdeepemerge_dialog";
  static constexpr const char* kRoundOverArt = "popup_ashdeepemerge_roundover";
  static constexpr const char* kCompleteArt = "popup_ashdeepemerge_complete";
  // The settings key of the social network's event page the RSVP button opens (no default).
  static constexpr const char* kEventPageSetting = "emergenceEventUrl";

  struct State {
    DisplayObjectPtr warning;  // the open raid warning
  };
  static State& state() { return GameContext::current().service<State>(); }

  static void ShowUpgrade();
  // Queues the leader's dialogue of the stage (0 to 5); it dispatches EVENT_DIALOGUE_DEFAULT
  // on itself once when it leaves the screen.
  static clips::LibraryClipPtr ShowDialogue(int stage);
  static void ShowStart() { ShowDialogue(0); }
  // The message of a portal that cannot be entered, by its level.
  static void ShowRSVP(int level);
  // After a portal raid: the raid-over window, the stage's dialogue, the end of the round and
  // at the last stage the completion window.
  static void ShowStagePassed(int level);
  static void ShowComplete();
  // Opens the raid's warning with the portal's rows on the window layer, unless one is open,
  // and saves the yard. While a queued window is on the screen the warning waits for it; while
  // the warning stands the queue holds its windows back.
  static void ShowWarning(int stage);
  // Takes the warning off the screen and forgets it.
  static void HideWarning();

  // The text keys of the leader's dialogues and of the not-yet-enterable message.
  static std::string DialogueKey(int stage);
  static std::string RsvpKey(int level);
};

}  // namespace qf
