#pragma once
// The mail compose window, in the form the world map's popups use it: one fixed recipient
// (a contact the popup chose), a request type, a subject and a body, and its send through
// "player/sendmessage". The contact list the mailbox keeps.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/clips/library_clip.hpp"
#include "platform/core/value.hpp"

namespace qf {
class TextField;
}

namespace qf::mailbox {

class Contact {
 public:
  // A contact for the user id (its text as a whole number) and a record with `first_name`,
  // `last_name`, `pic_square` and optional `friend`; it joins the contact list unless a
  // listed contact has the same user id (or it is made unlisted).
  static std::shared_ptr<Contact> make(const std::string& userId, const value::Json& record, bool unlisted = false);
  static std::vector<std::shared_ptr<Contact>>& list();

  std::int64_t userid = 0;
  std::string firstname, lastname, pic;
  bool isFriend = false;
};

class FriendPicker {
 public:
  // Fixes the recipient: the chooser's controls go.
  void preloadSelection(std::shared_ptr<Contact> contact) { chosen = std::move(contact); }
  static void ClearContacts() { Contact::list().clear(); }
  std::shared_ptr<Contact> chosen;
};

class Message : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "mailbox_Message_CLIP";
  static std::shared_ptr<Message> create(const std::string& recipients = "all");

  FriendPicker picker;
  std::string requestType = "message";
  double baseID = 0;
  std::function<void(const std::string& firstName)> truceShareHandler;
  std::shared_ptr<TextField> subject_txt() const;
  std::shared_ptr<TextField> body_txt() const;

  // A recipient is chosen, the subject holds something besides blanks and is not
  // "Subject", and the body holds at least two characters besides blanks and line breaks.
  bool canSend() const;
  void Send();
  // Takes the window off the screen (and its blocker away).
  void Close();
  bool sending() const { return sending_; }

 private:
  void refreshSend();
  bool sending_ = false;
  bool closed_ = false;
};

}  // namespace qf::mailbox
