#pragma once
// One row of the inbox: a thread with the other player's picture and name, its subject, how
// long ago it last changed and how many replies it holds. It redraws on every change of its
// thread and raises "open" when its button is clicked.
#include <memory>
#include <string>

#include "mailbox/MailPictures.hpp"
#include "mailbox/model/Contact.hpp"
#include "mailbox/model/ThreadData.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/display/sprite.hpp"
#include "shell/utils/ProfilePicture.hpp"

namespace qf {

class InboxMessage : public Sprite {
 public:
  static constexpr const char* kArt = "InboxMessage_CLIP";
  static constexpr const char* kOpen = "open";
  static constexpr double kPictureSide = mail::kPictureSide;

  InboxMessage();
  void Setup(const ThreadData::Ptr& thread);
  void displayData();
  // Loads the other player's picture once (the system's drawn one for a system thread).
  void shouldLoadImage();
  // "mail_time_ago" for the time that far back in game seconds.
  static std::string getTimeDistanceString(double time);
  // The count and the unit key of a span of seconds.
  static std::pair<std::int32_t, std::string> timeDistance(std::int32_t seconds);

  ThreadData::Ptr data;
  std::string firstname, subject;
  double sendtime = 0;
  int unread = 0;
  bool isAdmin = false;
  DisplayObjectPtr image;
  clips::LibraryClipPtr mc;

 private:
  // The other player: the receiver of a thread the viewer started, else its starter.
  Contact::Ptr otherPlayer(bool alsoUnlisted) const;
  bool m_AskedImage = false;
  GamePictureLoader m_Loader;
};

}  // namespace qf
