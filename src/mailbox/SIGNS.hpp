#pragma once
// Friends' signs, as far as the sign building needs them: the sign window's create mode (counted
// until the window exists), the "BE" update posted when a sign goes up in another yard, and the
// sign view that shows a helping visitor the sign's text, its sender and the sender's picture.
#include <optional>
#include <string>

#include "platform/clips/library_clip.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class BFOUNDATION;
class Event;

class SIGNS {
 public:
  SIGNS() = delete;
  static constexpr const char* kViewArt = "popup_sign_view";
  static constexpr double kPictureSide = 50;

  struct State {
    bool windowOpen = false;
    int created = 0;             // sign windows opened in create mode
    int edited = 0;              // sign windows opened to edit the player's own sign
    clips::LibraryClipPtr view;  // the sign view on display, or none
  };
  static State& state() { return GameContext::current().service<State>(); }
  static void CreateForBuilding(BFOUNDATION& sign);
  // "btn_viewmessage": in build mode the mailbox at the sign's thread, elsewhere the sign view.
  static void ShowMessage(BFOUNDATION& sign);
  // Opens the editor for the player's own sign. Stand-in: counted until the editor is built.
  static void EditForBuilding(BFOUNDATION&) { ++state().edited; }
  // Opens the sign view unless one is shown.
  static void ViewForBuilding(BFOUNDATION& sign);
  // Closes the sign window and the sign view, whichever are open.
  static void Hide(Event* event = nullptr);

  // The image-cache key of a picture address on the content server's image root; none for any
  // other address, which is then never fetched (the address comes from another player).
  static std::optional<std::string> contentPictureKey(const std::string& address);
};

}  // namespace qf
