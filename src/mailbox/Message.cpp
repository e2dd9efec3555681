/*
 * Runs the compose window from wiring to reply. Create builds the parts and their listeners, a
 * timer and the picker keep the send button in step with the form, and Send posts it with
 * m_Sending raised until the reply. A refusal or failed request leads to displayError, which frees
 * the form for another try; success closes the window and then tells the opener. Leaving the
 * screen is handled in one place, the removal listener, whoever takes the window away.
 */
#include "mailbox/Message.hpp"

#include <algorithm>
#include <utility>

#include "mailbox/model/MailRequests.hpp"
#include "maproom_advanced/MapRoom.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/display/event.hpp"
#include "platform/display/keycodes.hpp"
#include "platform/display/stage.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/Button.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/frame.hpp"

namespace qf {

namespace {

using Json = value::Json;

constexpr int kEnter = 13, kEscape = 27;

// The reply's `error`, when it has one that is not 0.
bool refused(const Json& reply) { return !MailRequests::succeeded(reply, true); }

}  // namespace

Message::Message(std::string recipients)
    : picker(std::move(recipients)), mc(uiLibrary().build(kArt)), m_Timers(GLOBAL::timers()) {
  subject_txt = mc->child<TextField>("subject_txt");
  body_txt = mc->child<TextField>("body_txt");
  status_txt = mc->child<TextField>("status_txt");
  sendBtn = mc->child<Button>("sendBtn");
}

Message::~Message() {
  *m_Alive = false;
  // The stage can outlive the window, so hooks still registered there are taken off; after a
  // normal removal m_Stage is already empty and this does nothing.
  if (const auto s = m_Stage.lock()) {
    s->removeEventListener(m_KeyHook);
    s->removeEventListener(m_ScreenHook);
  }
}

std::shared_ptr<Message> Message::Create(const std::string& recipients) {
  auto m = std::make_shared<Message>(recipients);
  m->build();
  return m;
}

void Message::build() {
  addChild(mc);
  std::weak_ptr<bool> alive = m_Alive;
  // Gives each listener the window, or null once the destructor has cleared the flag. Holding a
  // shared_ptr to the window in its own listeners would form a cycle and keep it from being freed.
  auto self = [this, alive]() -> Message* {
    const auto a = alive.lock();
    return a && *a ? this : nullptr;
  };
  mc->child<frame>("mcFrame")->Setup(true, [self] {
    if (Message* m = self()) m->Close();
  });
  mc->child<Sprite>("mcPicker")->addChild(picker.mc);
  baseID = 0;
  sendBtn->SetupKey("btn_send");
  sendBtn->addEventListener(events::kClick, [self](Event&) {
    // Asked again at the click, since the button's state may be up to one timer interval old.
    if (Message* m = self(); m && m->canSend()) m->Send();
  });
  status_txt->setText("");
  mc->child<TextField>("tolabel_txt")->setText(KEYS::Get("mail_new_to"));
  mc->child<TextField>("subjectlabel_txt")->setText(KEYS::Get("mail_new_subject"));
  mc->child<TextField>("messagelabel_txt")->setText(KEYS::Get("mail_new_message"));
  picker.onChosen = [self] {
    if (Message* m = self()) m->Validate();
  };
  // Typing in the subject or the text calls nothing here, so the timer is what notices it.
  m_Timers.every(kValidateMs, [self] {
    if (Message* m = self()) m->Validate();
  });
  // m_SubjectTouched starts out true, so a subject filled in by the opener survives a click; after
  // init() the first click clears the field, and later ones leave it alone.
  subject_txt->addEventListener(events::kMouseDown, [self](Event&) {
    Message* m = self();
    if (!m || m->m_SubjectTouched) return;
    m->m_SubjectTouched = true;
    m->subject_txt->setTextColor(BLACK);
    m->subject_txt->setText("");
  });
  subject_txt->addEventListener(events::kKeyDown, [self](Event& e) {
    auto* key = dynamic_cast<KeyboardEvent*>(&e);
    Message* m = self();
    if (!m || !key || key->keyCode != kEnter || !m->m_SubjectTouched) return;
    if (const auto& stage = GLOBAL::stage()) stage->setFocus(m->body_txt);
    m->body_txt->setText("");
  });
  addEventListener(events::kAddedToStage, [self](Event& e) {
    Message* m = self();
    if (!m || e.target() != m) return;
    const auto& stage = GLOBAL::stage();
    // A window already watching a stage must not hook it twice, as only the latest listener ids
    // are kept for removal.
    if (!stage || m->m_Stage.lock()) return;
    m->m_Stage = stage;
    m->m_KeyHook = stage->addEventListener(events::kKeyDown, [self](Event& k) {
      auto* key = dynamic_cast<KeyboardEvent*>(&k);
      if (Message* w = self(); w && key && key->keyCode == kEscape) w->Close();
    });
    m->m_ScreenHook = stage->addEventListener(events::kFullScreen, [self](Event&) {
      if (Message* w = self()) w->checkFullScreen();
    });
    m->checkFullScreen();
  });
  // However the window leaves, its blocker, key watch and timer go with it.
  addEventListener(events::kRemoved, [self](Event& e) {
    Message* m = self();
    // The target test keeps the removal of a child part from counting as the window's own, and the
    // flag lets the blocker be lifted once only. The window adds no blocker itself: that is for
    // its opener to have done.
    if (!m || e.target() != m || m->m_BlockerLifted) return;
    m->m_BlockerLifted = true;
    GLOBAL::BlockerRemove();
    if (const auto s = m->m_Stage.lock()) {
      s->removeEventListener(m->m_KeyHook);
      s->removeEventListener(m->m_ScreenHook);
    }
    m->m_Stage.reset();
    m->m_Timers.clear();
  });
  checkFullScreen();
  Validate();
}

void Message::init() {
  body_txt->setText("");
  subject_txt->setText("");
  TextFormat f = subject_txt->defaultTextFormat();
  f.bold = true;
  f.color = GRAY;
  subject_txt->setDefaultTextFormat(f);
  subject_txt->setTextColor(GRAY);
  // Arms the mouse-down listener again, which turns the text black and empties it once.
  m_SubjectTouched = false;
  Validate();
}

std::string Message::getNotWS(const std::string& text) {
  std::string out;
  for (const char c : text)
    if (c != '\r' && c != '\t' && c != '\n' && c != ' ') out += c;
  return out;
}

// The subject is compared exactly, so "Subject" is refused while "Subject 2" passes. A text of "a
// \n" shrinks to "a", one short of the two needed; "ok" is enough.
bool Message::canSend() const {
  if (m_Sending || !picker.getCurrentData()) return false;
  const std::string subject = subject_txt->text();
  if (getNotWS(subject).empty() || subject == "Subject") return false;
  return getNotWS(body_txt->text()).size() >= 2;
}

void Message::Validate() { sendBtn->Enabled(canSend()); }

void Message::checkFullScreen() {
  const auto& stage = GLOBAL::stage();
  // With no stage yet the display counts as normal, so the warning starts hidden when build()
  // calls this.
  const bool full = stage && stage->displayState() != DisplayState::Normal;
  auto warning = mc->child<clips::LibraryClip>("fsWarning");
  warning->setVisible(full);
  warning->child<TextField>("tBody")->setText(full ? KEYS::Get("fswarning") : "");
}

void Message::Send() {
  // canSend() is false while a send is under way, so a second call before the reply posts nothing.
  // It also guarantees the recipient read below is not null.
  if (!canSend()) return;
  m_Sending = true;
  // Disables the button at once instead of at the next timer run.
  Validate();
  MailRequests::Send send;
  send.targetid = picker.getCurrentData()->userid;
  send.type = requestType;
  send.subject = subject_txt->text();
  send.message = body_txt->text();
  send.baseid = baseID;
  std::weak_ptr<bool> alive = m_Alive;
  MailRequests::sendMessage(
      send,
      [this, alive](const Json& reply) {
        if (const auto a = alive.lock(); a && *a) sent(reply);
      },
      [this, alive](const std::string&) {
        if (const auto a = alive.lock(); a && *a) displayError();
      });
}

void Message::sent(const Json& reply) {
  if (refused(reply)) {
    LOGGER::Log("err", "mailbox-" + MailRequests::errorText(reply));
    displayError();
    return;
  }
  m_Sending = false;
  // The window may go while the handlers run: keep what they need.
  const std::shared_ptr<Message> keep = std::static_pointer_cast<Message>(shared_from_this());
  const Contact::Ptr to = picker.getCurrentData();
  // The truce handler runs while the window is still up; onComplete and successHandler come after
  // Close, in that order.
  if (requestType == "trucerequest" && truceShareHandler) truceShareHandler(to ? to->firstname : "");
  Close();
  if (onComplete) onComplete();
  if (requestType == "migraterequest" && MapRoomManager::instance().isInMapRoom2()) {
    MapRoom::SetPendingInvitation();
    MapRoom::HideInfoMine();
  }
  if (successHandler) successHandler(reply);
}

void Message::displayError() {
  // Must come before Validate, or canSend() would still see a send under way and leave the button
  // disabled.
  m_Sending = false;
  status_txt->setText(KEYS::Get(requestType == "migraterequest" ? "mailbox_invitepending" : "mail_messagefailed"));
  Validate();
}

void Message::Close() {
  if (const auto s = m_Stage.lock()) s->removeEventListener(m_ScreenHook);
  // A second call finds no parent and stops here, so the sound plays once. Blocker, key hook and
  // timer are left to the removal listener.
  if (!parent()) return;
  parent()->removeChild(this);
  SOUNDS::Play("close");
}

}  // namespace qf
