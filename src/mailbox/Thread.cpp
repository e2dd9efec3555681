/*
 * Shows one mail thread: message bubbles stacked in a masked strip, a reply field, and a set of
 * answer buttons whose meaning depends on the thread's state. Setup() wires the view, listens to
 * its ThreadData and starts the load; each completed load runs threadLoadComplete(), which picks
 * the possible answer, adds bubbles for new messages and restarts the validation timer. Sending
 * goes through reply() or answer(), which share the sending flag with Validate(), and a successful
 * result changes the ThreadData, whose change event loads the conversation again. Invitations are
 * accepted or declined through MapRoom, which is handed this view. Callbacks that can outlive the
 * view test m_Alive or a weak pointer before touching it.
 */
#include "mailbox/Thread.hpp"

#include <algorithm>

#include "alliances/ALLIANCES.hpp"
#include "mailbox/MAILBOX.hpp"
#include "mailbox/MailPictures.hpp"
#include "mailbox/Message.hpp"
#include "mailbox/model/Contact.hpp"
#include "mailbox/model/MailRequests.hpp"
#include "mailbox/model/MailText.hpp"
#include "maproom/MAPROOM.hpp"
#include "maproom_advanced/MapRoom.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/display/event.hpp"
#include "platform/display/stage.hpp"
#include "platform/text/text_field.hpp"
#include "platform/text/utf8.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/LOGIN.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/Button.hpp"
#include "ui/ScrollSet.hpp"
#include "ui/UI2.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/frame.hpp"

namespace qf {

namespace {

using Json = value::Json;

// Indexed by side. A left bubble has its picture at 0 and its text at 77, to the right of the
// picture; a right bubble has its text at 3 and its picture at 327.
constexpr double kPictureX[2] = {0, 327};  // left, right
constexpr double kTextX[2] = {77, 3};
constexpr double kBubbleGap = 6;
// Lower limit for a bubble's background and for the height used in stacking, so a one-line message
// still gets 50.
constexpr double kShortestHeight = 50;

// Positions of the reply area and height of the message mask for one state of the view; small and
// large choose which outline is visible.
struct Layout {
  double inputBoxHeight, inputBoxY, textHeight, textY, maskHeight;
  bool small, large;
};
// The reply box grows upwards: its bottom edge is at 401 + 60 = 461 here and at 270 + 190 = 460 in
// edit mode. The message mask shrinks from 300 to 168 to make room.
constexpr Layout kViewMode{60, 401, 48, 410, 300, true, false};
constexpr Layout kEditMode{190, 270, 176, 279, 168, false, true};

// The number test comes first, so a missing id, passed in as null, counts as somebody else rather
// than being converted.
bool isViewer(const Json& v) { return v.is_number() && value::toInt64(v) == LOGIN::_playerID(); }

}  // namespace

// --- bubbles ---

ThreadMember::ThreadMember() : mc(uiLibrary().build(kArt)) {}

// Can be called again on the same bubble, since the art is added just once. A missing message
// gives an empty text, and one that is not a string is converted to text.
void ThreadMember::Setup(const Json& message) {
  if (!mc->parent()) addChild(mc);
  data = message;
  const auto body = mc->child<TextField>("body_txt");
  const Json& m = message.contains("message") ? message["message"] : Json("");
  body->setText(m.is_string() ? m.get<std::string>() : value::toText(m));
  fit();
}

// Recomputes the whole bubble from the current text and side, so it must run after either of them
// changes.
void ThreadMember::fit() {
  const bool left = side == "left";
  const auto body = mc->child<TextField>("body_txt");
  body->setHeight(body->textHeight() + 4);
  body->setX(kTextX[left ? 0 : 1]);
  TextFormat f = body->defaultTextFormat();
  f.align = left ? TextAlign::Left : TextAlign::Right;
  body->setDefaultTextFormat(f);
  body->setTextFormat(f);
  // With a text height of 20 this is 20 + 2 * 10 = 40, so the background is raised to 50. With a
  // text height of 100 it is 120 and is used as it is.
  const double height = std::trunc(body->textHeight() + 2 * margin);
  for (const char* name : {"leftbg_mc", "rightbg_mc"}) {
    const auto bg = mc->child<DisplayObject>(name);
    // Both backgrounds are resized but just the one for the current side is shown; the first
    // letter of the name tells which is which.
    bg->setVisible((name[0] == 'l') == left);
    bg->setHeight(std::max(height, kShortestHeight));
  }
  // Centres the text in the background, with a 2 pixel shift down. For a text height of 20 in a
  // background of 50: 10 + trunc(25 - 10) - 10 + 2 = 17.
  body->setY(margin + std::trunc(std::max(height, kShortestHeight) / 2 - margin) - body->textHeight() / 2 + 2);
  if (body->y() < margin / 2) body->setY(margin / 2);
  for (const char* name : {"placeholder", "photoRing"}) mc->child<DisplayObject>(name)->setX(kPictureX[left ? 0 : 1]);
}

void ThreadMember::setOrientation(const std::string& s) {
  side = s;
  fit();
}

// Measures the background of the current side rather than the whole sprite, so the art's other
// children don't affect where the next bubble is placed.
double ThreadMember::getVisibleHeight() const {
  const auto bg = mc->child<DisplayObject>(side == "left" ? "leftbg_mc" : "rightbg_mc");
  return std::max(bg->height(), kShortestHeight);
}

// Asks for the sender's picture at most once per bubble, even if there was no contact or picture
// to load. It reads data, so Setup() must come first, and shared_from_this() needs the bubble to
// be owned by a shared_ptr.
void ThreadMember::shouldLoadImage() {
  if (m_Asked) return;
  m_Asked = true;
  const Contact::Ptr c = Contact::contactWithUserId(value::toInt64(data.value("userid", Json(-1))), true);
  if (!c || c->pic.empty()) return;
  std::weak_ptr<ThreadMember> self = std::static_pointer_cast<ThreadMember>(shared_from_this());
  loader.load(c->pic, [self](const BitmapDataPtr& picture) {
    // The picture may arrive after the bubble is gone, or not at all; in both cases nothing is
    // drawn.
    const auto m = self.lock();
    if (!m || !picture) return;
    mail::showAtPlaceholder(*m->mc, std::make_shared<Bitmap>(picture, true));
  });
}

// --- the view ---

Thread::Thread() : mc(uiLibrary().build(kArt)), m_Timers(GLOBAL::timers()) {}

Thread::~Thread() {
  *m_Alive = false;
  // The stage and the ThreadData can outlive this view, and their listeners capture it, so they
  // are removed here. The flag is cleared first so that a callback arriving during destruction
  // finds the view dead.
  prepareForKill();
  if (thread) {
    thread->removeEventListener(m_Complete);
    thread->removeEventListener(m_Change);
  }
}

std::shared_ptr<Button> Thread::button(const char* name) const { return mc->child<Button>(name); }

// Runs once per view: Setup() calls it while mc has no parent, and the first line here gives it
// one. A second run would register every listener twice.
void Thread::wire() {
  addChild(mc);
  std::weak_ptr<bool> alive = m_Alive;
  // The handlers get the view through this, which gives null once the destructor has begun.
  auto self = [this, alive]() -> Thread* {
    const auto a = alive.lock();
    return a && *a ? this : nullptr;
  };
  button("sendBtn")->SetupKey("btn_send");
  button("sendBtn")->addEventListener(events::kClick, [self](Event&) {
    if (Thread* t = self()) t->reply();
  });
  button("acceptBtn")->addEventListener(events::kClick, [self](Event&) {
    Thread* t = self();
    // One accept button serves truces and invitations. m_Answer, set by the last completed load,
    // decides which action runs, and with Answer::None the click does nothing.
    if (!t || !t->button("acceptBtn")->Enabled()) return;
    if (t->m_Answer == Answer::Truce) t->acceptTruce();
    if (t->m_Answer == Answer::Invitation) t->acceptInvitation();
  });
  button("denyBtn")->addEventListener(events::kClick, [self](Event&) {
    Thread* t = self();
    if (!t || !t->button("denyBtn")->Enabled()) return;
    if (t->m_Answer == Answer::Truce) t->declineTruce();
    if (t->m_Answer == Answer::Invitation) t->declineInvitation();
    if (t->m_Answer == Answer::Revoke) t->revoke();
  });
  button("viewBtn")->addEventListener(events::kClick, [self](Event&) {
    if (Thread* t = self(); t && t->button("viewBtn")->Enabled()) t->viewMap();
  });
  const auto field = mc->child<TextField>("msg_txt");
  field->addEventListener(events::kFocusIn, [self](Event&) {
    if (Thread* t = self()) t->layout(true);
  });
  field->addEventListener(events::kFocusOut, [self](Event&) {
    if (Thread* t = self()) t->layout(false);
  });
  // Off the screen it stops checking and no longer follows its thread.
  addEventListener(events::kRemoved, [self](Event& e) {
    Thread* t = self();
    // The target test lets through just the view's own removal, not that of one of its children.
    if (!t || e.target() != t) return;
    t->m_Timers.clear();
    if (t->thread) {
      t->thread->removeEventListener(t->m_Complete);
      t->thread->removeEventListener(t->m_Change);
    }
  });
  addEventListener(events::kAddedToStage, [self](Event& e) {
    Thread* t = self();
    if (!t || e.target() != t) return;
    t->Display();
    // The full-screen listener is added once per stage. m_Stage remembers where it was added, so
    // that prepareForKill() can take it off again.
    if (const auto& stage = GLOBAL::stage(); stage && !t->m_Stage.lock()) {
      t->m_Stage = stage;
      t->m_ScreenHook = stage->addEventListener(events::kFullScreen, [self](Event&) {
        if (Thread* w = self()) w->checkFullScreen();
      });
    }
    t->checkFullScreen();
  });
}

// Everything is prepared before the load begins: the strip and scroller that the bubbles need,
// then the listeners, then loadThread(). The thread must not be null.
void Thread::Setup(const ThreadData::Ptr& t) {
  if (!mc->parent()) wire();
  thread = t;
  data = Json{{"threadid", t->threadid}, {"baseID", t->baseID}, {"worldID", t->worldID}};
  // Coordinates and migration state are optional, and their keys are left out of data when the
  // thread has none.
  if (t->coords) data["coords"] = Json::array({t->coords->x, t->coords->y});
  if (t->migratestate) data["migratestate"] = *t->migratestate;
  const auto mask = mc->child<DisplayObject>("mask_mc");
  strip = std::make_shared<Sprite>();
  strip->setPosition(mask->x() + 6, mask->y() + 6);
  // A drawn rectangle of the same size as mask_mc does the actual clipping. It is named so that
  // layout() can find it and keep its height equal to that of mask_mc.
  auto stripMask = std::make_shared<Sprite>();
  stripMask->graphics().beginFill(0xFFFFFF);
  stripMask->graphics().drawRect(0, 0, mask->width(), mask->height());
  stripMask->graphics().endFill();
  stripMask->setPosition(mask->x(), mask->y());
  stripMask->setName("stripMask");
  mc->addChildAt(stripMask, mc->getChildIndex(mask.get()) + 1);
  mc->addChildAt(strip, mc->getChildIndex(stripMask.get()) + 1);
  strip->setMask(stripMask);
  scroller = std::make_shared<ScrollSet>();
  scroller->setPosition(mask->x() + mask->width() + 2, mask->y());
  scroller->setVisible(false);
  mc->addChild(scroller);
  // The strip is new and empty, so old bubbles must be forgotten; otherwise threadLoadComplete()
  // would take their messages as already shown.
  members.clear();
  std::weak_ptr<bool> alive = m_Alive;
  mc->child<frame>("mcFrame")->Setup(true, [] { MailBox::ShowInbox(); });
  // Both listeners are in place before loadThread() is called, so a load that completes at once is
  // still noticed.
  m_Complete = t->addEventListener(events::kComplete, [this, alive](Event&) {
    if (const auto a = alive.lock(); a && *a) threadLoadComplete();
  });
  m_Change = t->addEventListener(events::kChange, [this, alive](Event&) {
    if (const auto a = alive.lock(); a && *a && thread) thread->loadThread();
  });
  mc->child<DisplayObject>("spinner")->setVisible(true);
  t->loadThread();
  std::u32string chars;
  // The subject is cut by decoded characters, not bytes, so a multi-byte character is not split.
  // One of 30 characters is shown whole; one of 31 shows its first 30 and "...". Replies use the
  // full subject.
  text::appendDecodedUtf8(chars, t->subject);
  std::string shown = t->subject;
  if (chars.size() > kSubjectShown) {
    shown.clear();
    for (std::size_t i = 0; i < kSubjectShown; ++i) text::appendUtf8(shown, chars[i]);
    shown += "...";
  }
  mc->child<TextField>("subject_txt")->setText(shown);
  Display();
  const auto reportBtn = mc->child<clips::LibraryClip>("reportBtn");
  if (!t->reported) {
    reportBtn->child<TextField>("label_txt")->setText(KEYS::Get("mail_ignoreplayer_btn"));
    reportBtn->addEventListener(events::kMouseDown, [this, alive](Event&) {
      if (const auto a = alive.lock(); a && *a) report();
    });
  } else {
    reportBtn->removeFromParent();
  }
}

// Can be called more than once: m_Stage is reset, so a second call finds no stage and does
// nothing.
void Thread::prepareForKill() {
  if (const auto s = m_Stage.lock()) s->removeEventListener(m_ScreenHook);
  m_Stage.reset();
}

void Thread::answerButtons(bool on) {
  for (const char* name : {"acceptBtn", "denyBtn", "viewBtn"}) button(name)->Enabled(on);
}

// Runs after the first load and after every reload, so it resets the answer state and the field
// but keeps the bubbles that are already there.
void Thread::threadLoadComplete() {
  const ThreadData& t = *thread;
  const auto field = mc->child<TextField>("msg_txt");
  button("sendBtn")->setVisible(true);
  double width = 300;
  m_Answer = Answer::None;
  // The opening message tells who asked whom. An empty conversation gives an empty object, so the
  // viewer is neither asker nor asked and no answer is offered.
  const Json first = t.convo.empty() ? Json::object() : t.convo.front();
  const bool askedOfMe = isViewer(first.value("targetid", Json()));
  const bool startedByMe = isViewer(first.value("userid", Json()));
  for (const char* name : {"acceptBtn", "denyBtn", "viewBtn"}) button(name)->setVisible(false);
  if (t.trucestate == std::optional<std::string>("requested") && askedOfMe) {
    m_Answer = Answer::Truce;
    button("acceptBtn")->SetupKey("btn_truceaccept");
    button("denyBtn")->SetupKey("btn_trucereject");
    button("acceptBtn")->setVisible(true);
    button("denyBtn")->setVisible(true);
    width = 230;
  }
  // Tested after the truce, so if both are requested the invitation decides m_Answer and the
  // button labels.
  if (t.migratestate == std::optional<std::string>("requested")) {
    if (askedOfMe) {
      m_Answer = Answer::Invitation;
      button("acceptBtn")->SetupKey("btn_truceaccept");
      button("denyBtn")->SetupKey("invite_decline");
      button("viewBtn")->SetupKey("map_view_btn");
      for (const char* name : {"acceptBtn", "denyBtn", "viewBtn"}) button(name)->setVisible(true);
      // The field and its outlines narrow from 300 to 230 when the viewer has a request to answer.
      // The sender, who gets just the revoke button, keeps the full 300.
      width = 230;
    } else if (startedByMe) {
      m_Answer = Answer::Revoke;
      button("denyBtn")->SetupKey("btn_revoke");
      button("denyBtn")->setVisible(true);
    }
  }
  for (const char* name : {"outline_mc", "largeOutline_mc"}) mc->child<DisplayObject>(name)->setWidth(width);
  field->setWidth(width);
  answerButtons(false);
  field->setText("");
  // Clearing first keeps a reload from adding a second timer next to the running one.
  m_Timers.clear();
  std::weak_ptr<bool> alive = m_Alive;
  m_Timers.every(kValidateMs, [this, alive] {
    if (const auto a = alive.lock(); a && *a) Validate();
  });
  mc->child<DisplayObject>("spinner")->setVisible(false);
  answerButtons(true);
  button("viewBtn")->Enabled(t.migratestate == std::optional<std::string>("requested"));
  // When the last message is the viewer's own, the field is hidden and Validate() refuses, so a
  // second reply has to wait until the other player has written.
  spammy = !t.convo.empty() && isViewer(t.convo.back().value("userid", Json()));
  field->setVisible(!spammy);
  if (t.unread) {
    GLOBAL::_unreadMessages() -= 1;
    UI2::Update();
    // Cleared before Changed(), because the change listener loads the thread again, and a
    // completion that still found it unread would lower the global count a second time.
    thread->unread = false;
    thread->Changed();
  }
  subject = t.subject;
  std::shared_ptr<ThreadMember> anchor;
  for (const Json& m : thread->convo) {
    const Json id = m.value("messageid", Json());
    // Bubbles are matched by message id, so a reload adds bubbles for new messages and leaves the
    // others in place.
    const auto known = std::find_if(members.begin(), members.end(), [&](const auto& b) {
      return b->data.value("messageid", Json()) == id;
    });
    if (known != members.end()) {
      anchor = *known;
      continue;
    }
    auto bubble = std::make_shared<ThreadMember>();
    bubble->Setup(m);
    if (!isViewer(m.value("userid", Json()))) bubble->setOrientation("right");
    // Each new bubble goes below the previous message's: after one at 0 with a height of 50, the
    // next is at 0 + 50 + 6 = 56. The orientation is set beforehand, as the height is read from
    // that side's background.
    bubble->setY(anchor ? anchor->y() + anchor->getVisibleHeight() + kBubbleGap : 0);
    strip->addChild(bubble);
    bubble->shouldLoadImage();
    members.push_back(bubble);
    anchor = bubble;
  }
  _wide = strip->height() > mc->child<DisplayObject>("mask_mc")->height();
  // Needed even if _wide has not changed, because the strip may have grown and the scroller must
  // be set up for its new height; layout() calls Display() just when _wide flips.
  Display();
  layout(false);
  // Comes after layout(), which moves the reply controls to the front; in full screen the warning
  // must end up above them.
  checkFullScreen();
  Validate();
}

// Matches the scroller and frame to _wide. The frame goes from 473 to 487 when the scroller is
// needed and keeps its height.
void Thread::Display() {
  const auto mask = mc->child<DisplayObject>("mask_mc");
  if (_wide && strip) {
    scroller->Init(strip, mask, ScrollSet::BROWN, mask->y() + 6, mask->height(), 30, 20);
    scroller->setVisible(true);
    scroller->Show();
    scroller->ScrollTo(1);
  } else if (scroller) {
    scroller->setVisible(false);
  }
  const auto f = mc->child<frame>("mcFrame");
  f->setLayoutSize(_wide ? WIDE : NARROW, f->layoutRect().height);
  f->Setup(true, [] { MailBox::ShowInbox(); });
}

// Switches between reading and typing. It runs when the field gains or loses the focus, and also
// after a load and before an answer is sent.
void Thread::layout(bool edit) {
  const Layout& l = edit ? kEditMode : kViewMode;
  const auto box = mc->child<DisplayObject>("inputBox");
  box->setHeight(l.inputBoxHeight);
  box->setY(l.inputBoxY);
  const auto field = mc->child<TextField>("msg_txt");
  field->setHeight(l.textHeight);
  field->setY(l.textY);
  const auto mask = mc->child<DisplayObject>("mask_mc");
  mask->setHeight(l.maskHeight);
  // Looked up without requiring it, since the strip's mask is created in Setup() and not part of
  // the art.
  if (const auto m = mc->findChild<DisplayObject>("stripMask")) m->setHeight(l.maskHeight);
  mc->child<DisplayObject>("outline_mc")->setVisible(l.small);
  mc->child<DisplayObject>("largeOutline_mc")->setVisible(l.large);
  // Each named part is moved to the top in turn, so the order of the list is the stacking order:
  // the box lowest, then the outline, the text and the buttons.
  for (const char* name : {"inputBox", edit ? "largeOutline_mc" : "outline_mc", "msg_txt", "sendBtn", "acceptBtn",
                           "denyBtn", "viewBtn"})
    if (const auto d = mc->findChild<DisplayObject>(name)) mc->setChildIndex(d.get(), mc->numChildren() - 1);
  const bool wasWide = _wide;
  // The need for scrolling depends on the mode: a strip 200 high fits the mask of 300 while
  // reading but not the 168 while typing, so focusing the field brings up the scroller.
  _wide = strip && strip->height() > l.maskHeight;
  if (_wide != wasWide) Display();
  if (!_wide && scroller) scroller->setVisible(false);
}

// The one rule for sending, used by the 500 ms timer and by reply(). It also sets the send button,
// so the button and the returned value agree.
bool Thread::Validate() {
  const bool ok = !spammy && !sending && Message::getNotWS(mc->child<TextField>("msg_txt")->text()).size() >= 2;
  button("sendBtn")->Enabled(ok);
  return ok;
}

void Thread::reply() {
  // The send button's click listener doesn't look at whether the button is enabled, so this test
  // is what stops a second or a too short reply.
  if (!Validate()) return;
  if (const auto& stage = GLOBAL::stage()) stage->setFocus(nullptr);
  MailRequests::Send send;
  send.threadid = thread->threadid;
  send.targetid = thread->targetid;
  send.subject = subject;
  send.message = mc->child<TextField>("msg_txt")->text();
  // Set before Validate(), which then disables the button; the timer keeps it disabled until the
  // request has ended.
  sending = true;
  Validate();
  std::weak_ptr<bool> alive = m_Alive;
  MailRequests::sendMessage(
      send,
      [this, alive](const Json& r) {
        if (const auto a = alive.lock(); !a || !*a) return;
        sending = false;
        // A refused reply was not sent: the text stays for another try.
        if (!MailRequests::succeeded(r, true)) {
          LOGGER::Log("err", "message error - " + MailRequests::errorText(r));
          Validate();
          return;
        }
        // The change event reloads the conversation, which brings in the new bubble, empties the
        // field and hides it, as the last message is now the viewer's.
        thread->messagecount += 1;
        thread->Changed();
      },
      [this, alive](const std::string&) {
        // The text is left in the field, and the next timer tick, at most 500 ms later, enables
        // the send button again.
        if (const auto a = alive.lock(); a && *a) sending = false;
      });
}

// Shared by the truce answers and the revocation. The callers pass thread->userid as the target,
// whereas reply() uses thread->targetid. done receives the reply, accepted or refused, and runs
// just while the view is alive.
void Thread::answer(const std::string& type, const std::string& text, double target,
                    std::function<void(const Json& reply)> done) {
  MailRequests::Send send;
  send.threadid = thread->threadid;
  send.targetid = target;
  send.type = type;
  send.subject = subject;
  send.message = text;
  button("sendBtn")->Enabled(false);
  answerButtons(false);
  layout(false);
  sending = true;
  Validate();
  std::weak_ptr<bool> alive = m_Alive;
  MailRequests::sendMessage(
      send,
      [this, alive, done](const Json& r) {
        if (const auto a = alive.lock(); a && *a) done(r);
      },
      [this, alive](const std::string&) {
        if (const auto a = alive.lock(); a && *a) sending = false;
      });
}

// Gives an empty string when the conversation is empty or the sender's contact is not known.
std::string Thread::firstSenderName() const {
  if (thread->convo.empty()) return "";
  const Contact::Ptr c = Contact::contactWithUserId(value::toInt64(thread->convo.front().value("userid", Json(-1))), true);
  return c ? c->firstname : "";
}

void Thread::acceptTruce() {
  SOUNDS::Play("click1");
  const std::string typed = mc->child<TextField>("msg_txt")->text();
  // A typed text that passes the same length test as a reply goes along with the answer; otherwise
  // the default is sent. "ok" is sent as typed, while "k" is replaced.
  const std::string text = Message::getNotWS(typed).size() >= 2 ? typed : KEYS::Get("mail_defaulttruceaccept");
  // Read before the request goes out and captured by value, so the reply handler doesn't depend on
  // the conversation at that later time.
  const std::string name = firstSenderName();
  answer("truceaccept", text, thread->userid, [this, name](const Json& r) {
    if (!MailRequests::succeeded(r, true)) {
      LOGGER::Log("err", "error on truce accept " + MailRequests::errorText(r));
      return;
    }
    const ThreadData::Ptr t = thread;
    t->trucestate = "accepted";
    t->Changed();
    MailBox::ShowInbox();
    MAPROOM::TruceAccepted(name, "");
    sending = false;
  });
}

void Thread::declineTruce() {
  SOUNDS::Play("click1");
  const std::string typed = mc->child<TextField>("msg_txt")->text();
  const std::string text = Message::getNotWS(typed).size() >= 2 ? typed : KEYS::Get("mail_defaulttrucereject");
  answer("trucereject", text, thread->userid, [this](const Json& r) {
    if (!MailRequests::succeeded(r, false)) return;
    const ThreadData::Ptr t = thread;
    t->trucestate = "rejected";
    t->Changed();
    sending = false;
    MailBox::ShowInbox();
  });
}

void Thread::revoke() {
  SOUNDS::Play("click1");
  // Whatever is in the field is ignored here: the message is a fixed text with the first sender's
  // name filled in.
  const std::string text = KEYS::Get("invite_revoke", Json{{"v1", firstSenderName()}});
  answer("migraterevoke", text, thread->userid, [this](const Json& r) {
    if (!MailRequests::succeeded(r, false)) return;
    const ThreadData::Ptr t = thread;
    t->migratestate = "revoked";
    t->Changed();
    sending = false;
    MailBox::ShowInbox();
  });
}

// Sends nothing itself. The map gets the inviting base and this view first, and then takes over;
// it reads data and reports changes back through Changed().
void Thread::acceptInvitation() {
  SOUNDS::Play("click1");
  if (MapRoomManager::instance().isInMapRoom3()) {
    GLOBAL::Message(KEYS::Get("msg_invalid_mr2_invitation_in_mr3"));
    return;
  }
  MapRoom::_inviteBaseID() = thread->baseID;
  MapRoom::_migrateThread() = std::static_pointer_cast<Thread>(shared_from_this());
  MapRoom::PreAcceptInvitation(parent() ? std::static_pointer_cast<DisplayObjectContainer>(parent()->shared_from_this())
                                        : nullptr);
}

void Thread::declineInvitation() {
  SOUNDS::Play("click1");
  // Unlike accepting and viewing, this returns without a message, and before the map's invitation
  // state is touched.
  if (MapRoomManager::instance().isInMapRoom3()) return;
  MapRoom::_inviteBaseID() = thread->baseID;
  MapRoom::_migrateThread() = std::static_pointer_cast<Thread>(shared_from_this());
  MapRoom::RejectInvitation();
}

void Thread::viewMap() {
  if (MapRoomManager::instance().isInMapRoom3()) {
    GLOBAL::Message(KEYS::Get("msg_invalid_mr2_invitation_in_mr3"));
    return;
  }
  // A player who is in an alliance can't open the invitation's map; the check comes before the
  // current cell is reset, so a refusal changes nothing there.
  if (ALLIANCES::_myAlliance()) {
    GLOBAL::Message(KEYS::Get("msg_mustleavealliance"));
    return;
  }
  SOUNDS::Play("click1");
  GLOBAL::_currentCell() = {};
  // An invitation without coordinates opens the map at 0, 0.
  const Point at = thread->coords.value_or(Point{0, 0});
  MapRoom::_Setup(at, thread->worldID, thread->baseID, true, std::static_pointer_cast<Thread>(shared_from_this()));
  MapRoomManager::instance().Show();
}

void Thread::report() {
  SOUNDS::Play("click1");
  // One report popup at a time. The return comes before BlockerAdd(), so each blocker added
  // belongs to one popup.
  if (reportPopup && reportPopup->parent()) return;
  GLOBAL::BlockerAdd();
  reportPopup = uiLibrary().build(kReportArt);
  reportPopup->child<TextField>("title_txt")->setText(KEYS::Get("report_title"));
  reportPopup->child<TextField>("desc_txt")->setText(KEYS::Get("report_desc"));
  const auto send = reportPopup->child<Button>("sendBtn");
  send->SetupKey("btn_send");
  std::weak_ptr<bool> alive = m_Alive;
  std::weak_ptr<clips::LibraryClip> popup = reportPopup;
  const auto closePopup = [popup] {
    // The parent test makes closing repeatable: once the popup is off the screen, a second call
    // doesn't remove another window's blocker.
    if (const auto p = popup.lock(); p && p->parent()) {
      GLOBAL::BlockerRemove();
      p->removeFromParent();
    }
  };
  reportPopup->child<frame>("mcFrame")->Setup(true, [closePopup] {
    SOUNDS::Play("close");
    closePopup();
  });
  // The button is held weakly: its own handler owning it would keep it alive for ever.
  const std::weak_ptr<Button> weakSend = send;
  send->addEventListener(events::kClick, [this, alive, weakSend, closePopup](Event&) {
    const auto send = weakSend.lock();
    if (const auto a = alive.lock(); !a || !*a || !send || !send->Enabled()) return;
    // Disabled while the request is on its way, so repeated clicks don't send the report twice; a
    // refusal enables it again.
    send->Enabled(false);
    MailRequests::reportMessageThread(
        thread->threadid,
        [this, alive, send, closePopup](const Json& r) {
          if (const auto a = alive.lock(); !a || !*a) return;
          // A refused report hides nothing: the popup stays to try again.
          if (!MailRequests::succeeded(r, true)) {
            LOGGER::Log("err", "message error in reporting thread- " + MailRequests::errorText(r));
            send->Enabled(true);
            return;
          }
          // A local owner keeps the ThreadData usable through the popup's closing and the steps
          // after it, whatever becomes of the view's own pointer.
          const ThreadData::Ptr t = thread;
          closePopup();
          t->flagged = true;
          t->Changed();
          MailBox::ShowInbox();
        },
        [this, alive](const std::string&) {
          if (const auto a = alive.lock(); a && *a) sending = false;
        });
  });
  const auto f = mc->child<DisplayObject>("mcFrame");
  // Centres a width of 360 over the frame: a frame 480 wide gives an offset of (480 - 360) / 2 =
  // 60.
  reportPopup->setPosition(x() + (f->width() - 360) / 2, y() + 120);
  if (const auto& layer = GLOBAL::_layerWindows()) layer->addChild(reportPopup);
}

void Thread::checkFullScreen() {
  const auto& stage = GLOBAL::stage();
  // Any display state other than Normal counts as full screen; without a stage the warning stays
  // hidden.
  const bool full = stage && stage->displayState() != DisplayState::Normal;
  const auto warning = mc->child<clips::LibraryClip>("fsWarning");
  warning->setVisible(full);
  warning->child<TextField>("tBody")->setText(full ? KEYS::Get("fswarning") : "");
  if (full) mc->setChildIndex(warning.get(), mc->numChildren() - 1);
}

}  // namespace qf
