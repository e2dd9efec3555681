#pragma once
// The mailbox: the static face the game opens, closes and ticks (MAILBOX), and its window
// (MailBox), which loads the contacts and then holds the inbox and, over it, one open thread.
#include <cstdint>
#include <memory>

#include "platform/display/sprite.hpp"
#include "shell/GameContext.hpp"
#include "shell/interfaces/IResizable.hpp"

namespace qf {

class Event;
class Inbox;
class MailBox;
class Thread;

class MAILBOX {
 public:
  MAILBOX() = delete;
  struct State {
    std::shared_ptr<MailBox> mc;
    std::int32_t threadidToOpen = -1;  // opened as soon as the list first arrives
  };
  static State& state() { return GameContext::current().service<State>(); }
  static std::shared_ptr<MailBox>& _mc() { return state().mc; }
  static std::int32_t& _threadidToOpen() { return state().threadidToOpen; }

  static void Setup() { state().mc.reset(); }
  static void Show();
  static void ShowWithThreadId(std::int64_t threadId);
  // Once a game second: the open window refreshes on every 15th.
  static void Tick();
  static void Hide(Event* event = nullptr);
};

class MailBox : public Sprite, public IResizable {
 public:
  static constexpr int kRefreshSeconds = 15;

  // The open thread view, or none.
  static std::shared_ptr<Thread>& currentThread();
  // The open window (MAILBOX's), or none.
  static std::shared_ptr<MailBox> instance();
  // Closes the mailbox; a thread view still on screen is its caller's to remove.
  static void Hide(Event* event = nullptr);
  // Closes the open thread view, if any, and shows the inbox again.
  static void ShowInbox();
  static void ShowThread(const std::shared_ptr<Thread>& thread);

  // Makes the built-in contacts and asks for the targets; the inbox follows their reply.
  void Setup();
  void Tick();
  void Resize() override;

  std::shared_ptr<Inbox> inbox;

 private:
  std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);

 public:
  ~MailBox() override { *m_Alive = false; }
};

}  // namespace qf
