#pragma once
// The second-generation map's help: up to eight dialogs, shown when the map opens until the
// player has seen them, and all of them again from the map's help button. The player's
// progress is `_mr2TutorialId` of GLOBAL: 0 not seen, 1 seen before the dialogs about what
// changed (2 and 6), 2 seen; every save carries it.
#include <memory>
#include <string>

#include "platform/clips/library_clip.hpp"
#include "ui/frame.hpp"

namespace qf {

class MESSAGE;
class Tutorial;

// The big dialog (art "popup_mr2tutorial"); its frame's close ends the whole tutorial.
class TutorialDialog : public clips::LibraryClip, public FramedWindow {
 public:
  static constexpr const char* kArt = "popup_mr2tutorial";
  std::weak_ptr<Tutorial> owner;
  bool offersHide() const override { return true; }
  void Hide() override;
};

class Tutorial {
 public:
  static constexpr int kLastStep = 7;  // the small dialog; past it the tutorial is done

  static void ShowIfNeeded();
  static void ForceShowAll();
  static void Hide();
  // The tutorial on show, or null.
  static const std::shared_ptr<Tutorial>& _instance();

  // Whether a step is shown to a player of this progress.
  static bool shownFor(int step, int id) { return id <= ((step == 1 || step == 5) ? 1 : 0); }

  // The dialogs' continue.
  void Continue();
  void Finish();

  int _tutStep = 0;
  std::string _currImageUrl;
  std::shared_ptr<TutorialDialog> _bigPopup;
  std::shared_ptr<MESSAGE> _smallPopup;

 private:
  void Update();
  void BigDialog(const std::string& text, const std::string& picture);
  void SmallDialog(const std::string& text);
  void removeBig();
};

}  // namespace qf
