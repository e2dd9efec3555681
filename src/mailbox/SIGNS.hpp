#pragma once
// Signs left in other players' yards: the sign window in which the visitor writes or edits a
// sign's text, the "BE" update that charges a sign to the visitor's own yard, and the sign view
// that shows a helping visitor the sign's text, its sender and the sender's picture.
#include <optional>
#include <string>

#include "platform/clips/library_clip.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class BFOUNDATION;
class Event;
class SIGNPOPUP;

class SIGNS {
 public:
  SIGNS() = delete;
  static constexpr const char* kViewArt = "popup_sign_view";
  static constexpr double kPictureSide = 50;

  struct State {
    std::shared_ptr<SIGNPOPUP> mc;  // the sign window, or none
    clips::LibraryClipPtr view;     // the sign view on display, or none
  };
  static State& state() { return GameContext::current().service<State>(); }
  // The open sign window (one that a cleared layer took off the screen counts as closed).
  static std::shared_ptr<SIGNPOPUP> _mc();
  static clips::LibraryClipPtr& _view() { return state().view; }
  // Right after a sign is placed: the window to write it (unless one is open), and, outside
  // build mode, the sign's price charged to the player's own yard.
  static void CreateForBuilding(BFOUNDATION& sign);
  // "btn_editmessage": the window on the sign the player left, with its text.
  static void EditForBuilding(BFOUNDATION& sign);
  // "btn_viewmessage": in build mode the mailbox at the sign's thread, elsewhere the sign view.
  static void ShowMessage(BFOUNDATION& sign);
  // Opens the sign view unless one is shown.
  static void ViewForBuilding(BFOUNDATION& sign);
  // Closes the sign window and the sign view, whichever are open.
  static void Hide(Event* event = nullptr);

  // The image-cache key of a picture address on the content server's image root; none for any
  // other address, which is then never fetched (the address comes from another player).
  static std::optional<std::string> contentPictureKey(const std::string& address);

 private:
  static void openWindow(BFOUNDATION& sign, const std::string& mode);
};

}  // namespace qf
