#pragma once
// The error box: the end of a run after a failure the game cannot continue from. It is the
// small orange box with the error text (ERRORMESSAGE_CLIP, on the top layer), and it can
// also show the oops window (popup_error, above all layers) with a Reload button. Showing
// either halts both clocks until the page reloads.
//
// The standalone client has no page to reload: there the oops window's button reads
// "Restart" and the orange box gets a Restart button of its own; both start the program
// again through restartHook().
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/clips/button_clip.hpp"
#include "platform/clips/library_clip.hpp"
#include "shell/GameContext.hpp"
#include "shell/interfaces/IResizable.hpp"

namespace qf {

class ERRORMESSAGE : public clips::LibraryClip, public IResizable {
 public:
  static constexpr const char* kArt = "ERRORMESSAGE_CLIP";
  static constexpr const char* kOopsArt = "popup_error";
  static constexpr const char* kRestartButton = "bRestart";

  // One error shown in this run.
  struct Shown {
    std::string message;
    int type = 0;
    std::shared_ptr<ERRORMESSAGE> box;
  };
  struct State {
    std::vector<Shown> shown;  // oldest first
    // Starts the program again; the standard one replaces the process.
    std::function<void()> restart;
  };
  static State& state() { return GameContext::current().service<State>(); }
  // What the Restart buttons call. Tests put a recorder here.
  static std::function<void()>& restartHook();

  // A new box built from its art.
  static std::shared_ptr<ERRORMESSAGE> create();

  // Shows the error of the kind (GLOBAL::ERROR_OOPS_ONLY, ..._AND_ORANGE_BOX, ..._ORANGE_BOX_ONLY)
  // and halts the game.
  void Show(const std::string& message, int type = 0);
  // Fits the box to a resized screen.
  void Resize() override;

  // The clip shown last (the oops window when one was shown, else this box), and the oops
  // window's blocker; empty before Show.
  DisplayObjectPtr _mc() const { return mc_.lock(); }
  const DisplayObjectPtr& _blocker() const { return blocker_; }
  const std::shared_ptr<clips::LibraryClip>& oopsWindow() const { return oops_; }

 private:
  void showOrangeBox(const std::string& message);
  void showOops(const std::string& message);
  void addRestartButton(double top);

  std::weak_ptr<DisplayObject> mc_;  // may be this box itself
  DisplayObjectPtr blocker_;
  std::shared_ptr<clips::LibraryClip> oops_;
};

}  // namespace qf
