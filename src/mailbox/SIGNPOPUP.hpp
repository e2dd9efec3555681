#pragma once
// The sign window: a visitor writes the text of the sign they placed (or edit the one they
// left) for the yard's owner, who is the fixed recipient. Sending makes or renames the sign's
// mail thread and then hands the text to the sign; closing hands over what was typed without
// mailing anything. It checks every 100 ms whether it can send.
#include <cstdint>
#include <memory>
#include <string>

#include "buildings/BuildingHandle.hpp"
#include "mailbox/FriendPicker.hpp"
#include "platform/clips/button_clip.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/core/timers.hpp"
#include "platform/core/value.hpp"
#include "platform/display/sprite.hpp"

namespace qf {

class BFOUNDATION;
class Button;
class TextField;

class SIGNPOPUP : public Sprite {
 public:
  static constexpr const char* kArt = "SIGNPOPUP_CLIP";
  static constexpr std::int64_t kValidateMs = 100;
  static constexpr const char* kFailed = "Message failed";
  static constexpr const char* kNoMessage = "No Message";

  SIGNPOPUP();
  ~SIGNPOPUP() override;
  // The window with its parts wired and the yard's owner as its recipient.
  static std::shared_ptr<SIGNPOPUP> Create();

  // The send button's label for the mode, and in "edit" the sign's text in the field.
  void Setup();
  void displayError();
  void Center();
  // A recipient, a text other than blanks or "Subject", and no request on its way.
  bool canSend() const;
  // Enables the send button exactly while canSend() holds.
  void Validate();
  void Send();
  // The close button: the typed text (or "No Message") goes on the sign, then the window goes.
  void Close();
  bool sending() const { return m_Sending; }
  // The sign, while it still stands in the yard on display.
  BFOUNDATION* sign() const;

  BuildingHandle _sign;  // none once the sign has left the yard
  std::int64_t _senderid = 0;
  std::string _senderName, _senderPic;
  std::string _subject;
  std::string _mode = "create";  // or "edit"
  std::string requestType = "subject";

  FriendPicker picker;
  clips::LibraryClipPtr mc;
  std::shared_ptr<TextField> subject_txt, status_txt;
  std::shared_ptr<Button> sendBtn;
  std::shared_ptr<clips::ButtonClip> closeBtn;
  clips::LibraryClipPtr fsWarning;

 private:
  void build();
  void replied(const value::Json& reply);
  void checkFullScreen();

  bool m_Sending = false, m_BlockerLifted = false;
  std::uint32_t m_SignId = 0;
  TimerScope m_Timers;
  std::weak_ptr<DisplayObject> m_Stage;
  ListenerId m_ScreenHook;
  std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

}  // namespace qf
