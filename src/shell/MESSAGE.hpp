#pragma once
// The message box: a modal text on the top layer with up to two buttons, each calling its
// callback with its argument list after the box has closed. Several may be open at once,
// each over its own blocker.
//
// The text is markup: callers put outside text (player names, server texts) through
// escapeHtml first. Button labels are shown as given.
#include <functional>
#include <memory>
#include <string>

#include "platform/clips/button_clip.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/core/value.hpp"
#include "shell/interfaces/IResizable.hpp"

namespace qf {

// A button's callback, called with the elements of the button's argument list (an array of
// at most four; empty for none).
using MessageAction = std::function<void(const value::Json& args)>;

class MESSAGE : public clips::LibraryClip, public IResizable {
 public:
  static constexpr const char* kArt = "MESSAGE_CLIP";

  // A new box built from its art.
  static std::shared_ptr<MESSAGE> create();

  // Shows the box on the top layer and returns it. Empty labels leave their button out.
  std::shared_ptr<MESSAGE> Show(const std::string& text, const std::string& label1 = "",
                                MessageAction action1 = {}, value::Json args1 = nullptr,
                                const std::string& label2 = "", MessageAction action2 = {},
                                value::Json args2 = nullptr, int unused = 1, bool closable = true);
  // Click handlers of the two buttons.
  void Action(Event* event = nullptr);
  void Action2(Event* event = nullptr);
  // Closes the box (a second call does nothing).
  void Hide(Event* event = nullptr);
  void Resize() override;
  void Center();
  void ScaleUp();

  bool shown() const { return shown_; }
  std::shared_ptr<clips::ButtonClip> bAction() const { return child<clips::ButtonClip>("bAction"); }
  std::shared_ptr<clips::ButtonClip> bAction2() const { return child<clips::ButtonClip>("bAction2"); }

 private:
  bool shown_ = false;
  MessageAction action_, action2_;
  value::Json args_, args2_;
};

}  // namespace qf
