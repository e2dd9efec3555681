/*
 * Lets the player write or edit the text of a sign in the yard on display. Create wires the window
 * and fixes the recipient as the yard's owner; Setup then reads the mode, sign and subject the
 * opener has set. Send posts a new message or edits the sign's thread, and an accepted reply puts
 * the thread and text on the sign. Closing with the button stores the text on the sign without
 * posting. Both ways end in SIGNS::Hide.
 */
#include "mailbox/SIGNPOPUP.hpp"

#include <utility>

#include "buildings/BFOUNDATION.hpp"
#include "mailbox/Message.hpp"
#include "mailbox/SIGNS.hpp"
#include "mailbox/model/Contact.hpp"
#include "mailbox/model/MailRequests.hpp"
#include "platform/display/event.hpp"
#include "platform/display/stage.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/frame.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {
using Json = value::Json;
}  // namespace

SIGNPOPUP::SIGNPOPUP() : mc(uiLibrary().build(kArt)), m_Timers(GLOBAL::timers()) {
  subject_txt = mc->child<TextField>("subject_txt");
  status_txt = mc->child<TextField>("status_txt");
  sendBtn = mc->child<Button>("sendBtn");
  closeBtn = mc->child<clips::ButtonClip>("closeBtn");
  fsWarning = mc->child<clips::LibraryClip>("fsWarning");
}

SIGNPOPUP::~SIGNPOPUP() {
  *m_Alive = false;
  // Needed when the window dies without a removal event; otherwise the removal listener has
  // already emptied m_Stage.
  if (const auto s = m_Stage.lock()) s->removeEventListener(m_ScreenHook);
}

std::shared_ptr<SIGNPOPUP> SIGNPOPUP::Create() {
  auto w = std::make_shared<SIGNPOPUP>();
  w->build();
  return w;
}

void SIGNPOPUP::build() {
  addChild(mc);
  std::weak_ptr<bool> alive = m_Alive;
  // Yields null once the window is destroyed, so a late timer run or stage event does nothing.
  auto self = [this, alive]() -> SIGNPOPUP* {
    const auto a = alive.lock();
    return a && *a ? this : nullptr;
  };
  // The window closes with its own button, which stores the text; the frame has none.
  mc->child<frame>("mcFrame")->Setup(false);
  mc->child<Sprite>("picker")->addChild(picker.mc);
  closeBtn->addEventListener(events::kMouseDown, [self](Event&) {
    if (SIGNPOPUP* w = self()) w->Close();
  });
  sendBtn->addEventListener(events::kClick, [self](Event&) {
    if (SIGNPOPUP* w = self(); w && w->canSend()) w->Send();
  });
  m_Timers.every(kValidateMs, [self] {
    if (SIGNPOPUP* w = self()) w->Validate();
  });
  // The sign is for the owner of the yard on display, and for nobody else.
  const std::string owner = std::to_string(BASE::_userID());
  // The owner is given to the picker as a ready contact, its name and picture taken from the yard,
  // so the player has nobody to choose.
  picker.preloadSelection(std::make_shared<Contact>(
      owner, Json{{"first_name", BASE::_ownerName()}, {"last_name", ""}, {"pic_square", BASE::_ownerPic()}}));
  addEventListener(events::kAddedToStage, [self](Event& e) {
    SIGNPOPUP* w = self();
    if (!w || e.target() != w) return;
    w->Center();
    const auto& stage = GLOBAL::stage();
    // Being added again while the stage is still watched must not register a second full-screen
    // listener.
    if (!stage || w->m_Stage.lock()) return;
    w->m_Stage = stage;
    w->m_ScreenHook = stage->addEventListener(events::kFullScreen, [self](Event&) {
      if (SIGNPOPUP* s = self()) s->checkFullScreen();
    });
    w->checkFullScreen();
  });
  // However the window leaves, its blocker, full-screen watch and timer go with it.
  addEventListener(events::kRemoved, [self](Event& e) {
    SIGNPOPUP* w = self();
    // Removing a child of the window is not the window leaving, hence the target test; the flag
    // keeps the blocker from being lifted twice.
    if (!w || e.target() != w || w->m_BlockerLifted) return;
    w->m_BlockerLifted = true;
    GLOBAL::BlockerRemove();
    if (const auto s = w->m_Stage.lock()) s->removeEventListener(w->m_ScreenHook);
    w->m_Stage.reset();
    w->m_Timers.clear();
  });
  checkFullScreen();
  Validate();
}

// To be called after _mode, _sign and _subject are set, as it reads them once. Only "edit" fills
// in the old subject; any other mode leaves the field as it is and labels the button for sending.
void SIGNPOPUP::Setup() {
  m_SignId = _sign ? _sign->_id : 0;
  if (_mode == "edit") {
    sendBtn->SetupKey("btn_save");
    subject_txt->setText(_subject);
  } else {
    sendBtn->SetupKey("btn_send");
  }
  status_txt->setText("");
  Validate();
}

// The yard may have gone while the window was open.
BFOUNDATION* SIGNPOPUP::sign() const { return _sign.get(); }

void SIGNPOPUP::Center() { POPUPSETTINGS::AlignToCenter(*this); }

// Unlike a mail, a sign has a single text, so one character that is not a blank is enough.
bool SIGNPOPUP::canSend() const {
  if (m_Sending || !picker.getCurrentData()) return false;
  const std::string text = subject_txt->text();
  return !Message::getNotWS(text).empty() && text != "Subject";
}

void SIGNPOPUP::Validate() { sendBtn->Enabled(canSend()); }

void SIGNPOPUP::checkFullScreen() {
  const auto& stage = GLOBAL::stage();
  const bool full = stage && stage->displayState() != DisplayState::Normal;
  // Adding a child that is already there moves it to the top.
  if (full) mc->addChild(fsWarning);  // over everything else of the window
  fsWarning->setVisible(full);
  fsWarning->child<TextField>("tBody")->setText(full ? KEYS::Get("fswarning") : "");
}

void SIGNPOPUP::Send() {
  if (!canSend()) return;
  // Kept in the member because replied() puts this text on the sign, whatever is typed while the
  // reply is awaited.
  _subject = subject_txt->text();
  BFOUNDATION* b = sign();
  if (b) b->_subject = _subject;
  m_Sending = true;
  // With m_Sending set this disables the button until replied() or displayError() clears the flag.
  Validate();
  std::weak_ptr<bool> alive = m_Alive;
  auto done = [this, alive](const Json& reply) {
    if (const auto a = alive.lock(); a && *a) replied(reply);
  };
  auto failed = [this, alive](const std::string&) {
    if (const auto a = alive.lock(); a && *a) displayError();
  };
  if (_mode == "edit") {
    MailRequests::editThread(static_cast<double>(b ? b->_threadid : 0), _subject, done, failed);
    return;
  }
  MailRequests::Send send;
  send.threadid = 0;
  send.targetid = picker.getCurrentData()->userid;
  send.type = requestType;
  send.subject = _subject;
  MailRequests::sendMessage(send, done, failed);
}

void SIGNPOPUP::replied(const Json& reply) {
  if (!MailRequests::succeeded(reply, true)) {
    LOGGER::Log("err", "mailbox-" + MailRequests::errorText(reply));
    displayError();
    return;
  }
  m_Sending = false;
  // Hide lets go of the window while this runs.
  const auto keep = std::static_pointer_cast<SIGNPOPUP>(shared_from_this());
  // Looked up afresh, since the sign may have gone between the post and the reply; then there is
  // nothing to update and the window just closes.
  if (BFOUNDATION* b = sign()) {
    // An edit answered without a thread keeps the sign on the one it had.
    const std::int64_t thread =
        reply.is_object() && reply.contains("threadid") ? value::toInt64(reply["threadid"]) : b->_threadid;
    // With the sign on thread 12, a reply carrying threadid 40 moves it to 40, and one without the
    // field leaves it on 12.
    b->SetGiftingProps(thread, _subject, _senderid, _senderName, _senderPic);
  }
  SIGNS::Hide();
}

void SIGNPOPUP::displayError() {
  // Cleared before Validate, so the button comes back and the player can try again.
  m_Sending = false;
  status_txt->setText(kFailed);
  Validate();
}

void SIGNPOPUP::Close() {
  // Holds the window until the end of this method, as SIGNS::Hide may drop the last other
  // reference.
  const auto keep = std::static_pointer_cast<SIGNPOPUP>(shared_from_this());
  if (BFOUNDATION* b = sign()) {
    const std::string text = subject_txt->text();
    // The thread stays as it was. Only a wholly empty field is replaced by kNoMessage; a text of
    // blanks is stored as typed.
    b->SetGiftingProps(b->_threadid, text.empty() ? kNoMessage : text, _senderid, _senderName, _senderPic);
  }
  SIGNS::Hide();
}

}  // namespace qf
