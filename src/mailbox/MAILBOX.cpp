/*
 * Opens, closes and ticks the mailbox and moves it between the inbox and one open thread. The
 * window is held in the game context, and its inbox is built when the contact targets arrive, so
 * until then ticks do nothing. Showing a thread adds a blocker of its own, which going back to the
 * inbox lifts again.
 */
#include "mailbox/MAILBOX.hpp"

#include "mailbox/Inbox.hpp"
#include "mailbox/Thread.hpp"
#include "mailbox/model/Contact.hpp"
#include "mailbox/model/MailRequests.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/debug/CallTrace.hpp"
#include "shell/SOUNDS.hpp"

namespace qf {

void MAILBOX::Show() {
  SOUNDS::Play("click1");
  auto window = std::make_shared<MailBox>();
  // Stored before Setup runs, because the reply ends in ShowInbox, which finds the window through
  // instance().
  state().mc = window;
  GLOBAL::BlockerAdd();
  if (const auto& layer = GLOBAL::_layerWindows()) layer->addChild(window);
  window->Setup();
}

void MAILBOX::ShowWithThreadId(std::int64_t threadId) {
  state().threadidToOpen = static_cast<std::int32_t>(threadId);
  Show();
}

void MAILBOX::Tick() {
  CallTrace::note("MAILBOX.Tick");
  // The test is on the game clock, not on time since opening: a window opened at 44 first
  // refreshes at 45.
  if (state().mc && GLOBAL::Timestamp() % MailBox::kRefreshSeconds == 0) state().mc->Tick();
}

void MAILBOX::Hide(Event*) {
  const std::shared_ptr<MailBox> window = state().mc;
  if (!window) return;  // nothing open: the steps have nothing to act on
  SOUNDS::Play("close");
  GLOBAL::BlockerRemove();
  window->removeFromParent();
  state().mc.reset();
}

std::shared_ptr<Thread>& MailBox::currentThread() {
  struct Open {
    std::shared_ptr<Thread> thread;
  };
  return GameContext::current().service<Open>().thread;
}

std::shared_ptr<MailBox> MailBox::instance() { return MAILBOX::_mc(); }

void MailBox::Hide(Event* event) {
  if (const auto& view = currentThread()) view->prepareForKill();
  currentThread().reset();
  MAILBOX::Hide(event);
}

void MailBox::ShowInbox() {
  // A copy, so the view outlives both its removal and the reset of the slot.
  if (const std::shared_ptr<Thread> view = currentThread()) {
    SOUNDS::Play("close");
    view->prepareForKill();
    GLOBAL::BlockerRemove();
    view->removeFromParent();
    currentThread().reset();
  }
  const std::shared_ptr<MailBox> window = instance();
  if (window && window->inbox) window->addChild(window->inbox);  // back on top
}

void MailBox::ShowThread(const std::shared_ptr<Thread>& thread) {
  GLOBAL::BlockerAdd();
  if (const auto& layer = GLOBAL::_layerWindows()) layer->addChild(thread);
  currentThread() = thread;
}

void MailBox::Setup() {
  Contact::addBuiltIns();
  std::weak_ptr<bool> alive = m_Alive;
  MailRequests::getMessageTargets(
      [this, alive](const value::Json& reply) {
        // The reply can arrive after the window is destroyed; the flag is tested before this is
        // touched.
        if (const auto a = alive.lock(); !a || !*a) return;
        if (reply.contains("targets") && reply["targets"].is_object())
          for (const auto& [id, record] : reply["targets"].items()) Contact(id, record);
        inbox = std::make_shared<Inbox>();
        inbox->Setup();
        // Centred by the width read after Setup: on a stage 760 wide starting at 0, an inbox of
        // 500 lands at x 130.
        inbox->setPosition(GLOBAL::StageX() + (GLOBAL::StageWidth() - inbox->width()) / 2, GLOBAL::StageY() + 60);
        ShowInbox();
      },
      [alive](const std::string&) {
        if (const auto a = alive.lock(); a && *a) Hide();
      });
}

void MailBox::Tick() {
  if (inbox) inbox->Tick();
}

void MailBox::Resize() { setPosition(0, 0); }

}  // namespace qf
