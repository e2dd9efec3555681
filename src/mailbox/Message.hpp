#pragma once
// The mail compose window: a recipient from the picker (or fixed by the opener), a subject
// and a text, sent as an ordinary message, a truce request or a relocation invitation. It
// checks every 100 ms whether it can send, and stays open with a failure line when a send is
// refused.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "mailbox/FriendPicker.hpp"
#include "mailbox/model/Contact.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/core/timers.hpp"
#include "platform/core/value.hpp"
#include "platform/display/sprite.hpp"
#include "shell/interfaces/IResizable.hpp"

namespace qf {

class Button;
class TextField;

class Message : public Sprite, public IResizable {
 public:
  static constexpr const char* kArt = "Message_CLIPB";
  static constexpr std::uint32_t GRAY = 0x666666, BLACK = 0;
  static constexpr std::int64_t kValidateMs = 100;

  explicit Message(std::string recipients = "all");
  ~Message() override;
  // The window with its parts wired (the one way to make a usable one).
  static std::shared_ptr<Message> Create(const std::string& recipients = "all");

  // A blank form: empty text and a grey subject that empties on its first click.
  void init();
  // The text without carriage returns, tabs, line feeds and blanks.
  static std::string getNotWS(const std::string& text);
  // Enables the send button exactly while canSend() holds.
  void Validate();
  // A recipient, a subject other than blank or "Subject", a text of two or more characters
  // besides blanks, and no send on its way.
  bool canSend() const;
  void Send();
  void displayError();
  // Stays where its opener put it.
  void Resize() override {}
  // Takes the window off the screen (its blocker goes with it).
  void Close();

  // Kept for the openers: validation runs on its timer anyway.
  void refreshSendButton() { Validate(); }
  bool sending() const { return m_Sending; }

  std::string requestType = "message";
  double baseID = 0;
  FriendPicker picker;
  std::function<void(const value::Json& reply)> successHandler;
  std::function<void(const std::string& firstName)> truceShareHandler;
  std::function<void()> onComplete;  // the window's "complete"

  clips::LibraryClipPtr mc;
  std::shared_ptr<TextField> subject_txt, body_txt, status_txt;
  std::shared_ptr<Button> sendBtn;
  const std::shared_ptr<Button>& sendButton() const { return sendBtn; }

 private:
  void build();
  void sent(const value::Json& reply);
  void checkFullScreen();

  bool m_Sending = false, m_BlockerLifted = false, m_SubjectTouched = true;
  TimerScope m_Timers;
  std::weak_ptr<DisplayObject> m_Stage;
  ListenerId m_KeyHook, m_ScreenHook;
  std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

}  // namespace qf
