#pragma once
// The planner's small yes/no dialog: a title, a body and two buttons. Confirm sends
// "saveTemplate", cancel and the close control send close. Users that need other words
// replace the body and re-key the buttons after making it.
#include <memory>
#include <string>

#include "platform/clips/library_clip.hpp"

namespace qf {

class Button;

class BasePlannerTransferConfirmation : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "BasePlannerTransferConfirmation_CLIP";
  static constexpr const char* CONFIRM = "saveTemplate";
  static constexpr const char* CLOSE = "close";
  static std::shared_ptr<BasePlannerTransferConfirmation> create(const std::string& text = "");

  void Hide();
  void confirm();
  std::shared_ptr<Button> bCancel() const;
  std::shared_ptr<Button> bConfirm() const;
  void setBody(const std::string& text);
  std::string body() const;

 private:
  void wire();
  std::vector<ListenerId> hooks_;
};

}  // namespace qf
