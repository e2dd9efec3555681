#pragma once
// The mail compose window in its least form: the fields the world map fills (the request
// type, subject, body and yard id), the recipient chosen (the friend picker is not built
// yet, so whoever opens the window names the recipient's user id), and the send that posts
// "player/sendmessage". A sent migration invitation marks the map's own cell card.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/sprite.hpp"

namespace qf {

class TextField;

class Message : public Sprite {
 public:
  explicit Message(std::string recipients = "all");
  static std::shared_ptr<Message> Create(const std::string& recipients = "all");

  // Whether the send button would be offered: a recipient, a subject and a body.
  bool canSend() const;
  // Posts the message; on success the window leaves the screen.
  void Send();
  // Off the screen, with the blocker its opener laid under it.
  void Close();

  std::string recipients;
  std::string requestType = "message";
  std::shared_ptr<TextField> subject_txt, body_txt, error_txt;
  double baseID = 0;
  std::int64_t targetID = 0;  // the chosen recipient's user id, 0 while none
  bool sending = false;
};

}  // namespace qf
