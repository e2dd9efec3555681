#pragma once
// The mail compose window, in the form the world map needs so far: a recipient fixed by the
// opener (its contact), the request type, subject and body, and the send that posts
// "player/sendmessage". The window draws itself plainly: a panel with the recipient's name,
// the two text fields and a send button.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/value.hpp"
#include "platform/display/sprite.hpp"
#include "shell/URLLoaderApi.hpp"

namespace qf {

class TextField;

// One mail contact: a user id and the names and picture address the mailbox shows.
class Contact {
 public:
  using Json = value::Json;
  // `userid` is the id as text; the record holds `first_name`, `last_name`, `pic_square` and
  // optional `friend`. Unless `unlisted`, the contact joins the contact list when no listed
  // contact has the same user id.
  Contact(const std::string& userid, const Json& record, bool unlisted = false);

  std::int64_t userid = 0;
  std::string firstname, lastname, pic;
  bool friend_ = false;

  // The listed contacts, first come first.
  static std::vector<std::shared_ptr<Contact>>& list();
};

// The compose window's recipient chooser: a recipient fixed by the opener, or, in the
// "map2friends" mode, one picked from the player's friends on the second-generation map
// (asked of the server once until ClearContacts).
class FriendPicker {
 public:
  explicit FriendPicker(std::string mode = "all");
  ~FriendPicker();
  FriendPicker(const FriendPicker&) = delete;
  FriendPicker& operator=(const FriendPicker&) = delete;

  // Makes the contact the chosen recipient, for good: the list no longer opens.
  void preloadSelection(const std::shared_ptr<Contact>& contact);
  const std::shared_ptr<Contact>& selected() const { return m_Selected; }
  const std::shared_ptr<Contact>& getCurrentData() const { return m_Selected; }
  // The recipient's name as the window shows it: the first name in capitals, then the last
  // name's initial when the last name is longer than 2 characters.
  std::string selectedName() const;
  static std::string shownName(const Contact& contact);
  // The friends-only list; emptied when a map sets up, so that it is asked for again.
  static std::vector<std::shared_ptr<Contact>>& _contacts();
  static void ClearContacts() { _contacts().clear(); }

  // Opens the friends-only list (asking the server first while it is empty), or closes it
  // when open. A failed request leaves it closed.
  void open();
  void close();
  bool isOpen() const { return m_Open; }
  bool fixedRecipient() const { return m_Fixed; }
  // Chooses the contact and closes the list.
  void setData(const std::shared_ptr<Contact>& contact);
  // The list as shown, for the window to place.
  const std::shared_ptr<Sprite>& list() const { return m_List; }
  // Runs after each choice.
  std::function<void()> onChosen;

 private:
  void showList();

  std::string m_Mode;
  std::shared_ptr<Contact> m_Selected;
  std::shared_ptr<Sprite> m_List;
  std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
  bool m_Open = false, m_Fixed = false, m_Asking = false;
};

class Message : public Sprite {
 public:
  explicit Message(std::string recipients = "all");
  ~Message() override;
  // The window with its fields and send button in place (the one way to make a usable one).
  static std::shared_ptr<Message> Create(const std::string& recipients = "all");

  FriendPicker picker;
  std::string requestType = "message";
  std::shared_ptr<TextField> subject_txt, body_txt;
  double baseID = 0;
  // Runs after a sent truce request with the recipient's first name.
  std::function<void(const std::string& firstName)> truceShareHandler;
  // Runs after a mail was sent (the window's complete event).
  std::function<void()> onComplete;

  // A recipient, a subject other than blank or "Subject", a body of two or more characters
  // besides spaces, tabs and line breaks, and no send on the wire.
  bool canSend() const;
  // Posts the mail when canSend() holds.
  void Send();
  // Takes the window off the screen, lifting the blocker laid under it once.
  void Close();
  bool sending() const { return m_Sending; }
  // The send button's look follows canSend(); the window's fields call it on every change.
  void refreshSendButton();
  const std::shared_ptr<Sprite>& sendButton() const { return m_SendButton; }

 private:
  void build();
  void sent(const value::Json& reply);
  void failed(const std::string& why);

  std::string m_Recipients;
  std::shared_ptr<TextField> m_RecipientText;
  std::shared_ptr<Sprite> m_SendButton;
  std::shared_ptr<Sprite> m_PickButton;  // opens the friends' list, in that mode only
  std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
  bool m_Sending = false;
  bool m_BlockerLifted = false;
};

}  // namespace qf
