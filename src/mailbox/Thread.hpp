#pragma once
// One conversation of the mailbox: its messages as bubbles under the subject, the viewer's on
// the left and the other player's on the right, with a reply field, the answers a truce
// request or a relocation invitation calls for, and a report. It loads the conversation on
// opening and again on every change of its thread.
#include <memory>
#include <string>
#include <vector>

#include "mailbox/model/ThreadData.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/core/timers.hpp"
#include "platform/core/value.hpp"
#include "platform/display/sprite.hpp"
#include "shell/utils/ProfilePicture.hpp"

namespace qf {

class Button;
class ScrollSet;
class TextField;

class ThreadMember : public Sprite {
 public:
  static constexpr const char* kArt = "ThreadMember_CLIP";
  static constexpr double margin = 10;
  ThreadMember();
  void Setup(const value::Json& message);
  void setOrientation(const std::string& side);
  double getVisibleHeight() const;
  void shouldLoadImage();

  value::Json data;
  std::string side = "left";
  clips::LibraryClipPtr mc;

 private:
  void fit();
  bool m_Asked = false;
  GamePictureLoader loader;
};

class Thread : public Sprite {
 public:
  static constexpr const char* kArt = "Thread_CLIP";
  static constexpr const char* kReportArt = "popup_report";
  static constexpr double NARROW = 473, WIDE = 487;
  static constexpr std::int64_t kValidateMs = 500;
  static constexpr std::size_t kSubjectShown = 30;

  Thread();
  ~Thread() override;

  // Prepares the view for the thread and starts loading its conversation.
  void Setup(const ThreadData::Ptr& t);
  void prepareForKill();
  void threadLoadComplete();
  void Display();
  bool Validate();
  // The map's relocation announces a change of the invitation's thread through the view.
  void Changed() {
    ++changes;
    if (thread) thread->Changed();
  }

  void reply();
  void acceptTruce();
  void declineTruce();
  void revoke();
  void acceptInvitation();
  void declineInvitation();
  void viewMap();
  void report();

  // {"threadid", "baseID", "coords", "worldID", "migratestate"}: what the map's relocation reads.
  value::Json data = value::Json::object();
  ThreadData::Ptr thread;
  std::vector<std::shared_ptr<ThreadMember>> members;
  std::shared_ptr<Sprite> strip;
  std::shared_ptr<ScrollSet> scroller;
  bool _wide = false, spammy = false, sending = false;
  std::string subject;
  int changes = 0;
  clips::LibraryClipPtr mc, reportPopup;

 private:
  enum class Answer { None, Truce, Invitation, Revoke };
  void wire();
  void layout(bool edit);
  void answerButtons(bool on);
  void answer(const std::string& type, const std::string& text, double target,
              std::function<void(const value::Json& reply)> done);
  void checkFullScreen();
  std::string firstSenderName() const;
  std::shared_ptr<Button> button(const char* name) const;

  Answer m_Answer = Answer::None;
  TimerScope m_Timers;
  std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
  std::weak_ptr<DisplayObject> m_Stage;
  ListenerId m_ScreenHook, m_Complete, m_Change;
};

}  // namespace qf
