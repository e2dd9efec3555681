/*
 * Draws one thread as a row of the inbox and supplies the values the inbox sorts by. Setup ties
 * the row to its thread and calls displayData, which runs again whenever the thread reports a
 * change. The picture is left until the inbox shows the row's page and calls shouldLoadImage. The
 * open button only dispatches kOpen; the listener decides what to do with it.
 */
#include "mailbox/InboxMessage.hpp"

#include "mailbox/MailPictures.hpp"
#include "mailbox/model/MailText.hpp"
#include "platform/clips/button_clip.hpp"
#include "platform/display/event.hpp"
#include "platform/text/html_text.hpp"
#include "platform/text/text_field.hpp"
#include "platform/text/utf8.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGIN.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/Button.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {

namespace {

// The shown text, in bold while the thread is unread; never read as markup.
void plain(TextField& field, const std::string& text, bool bold) { field.setHtmlText(mail::plainMarkup(text, bold)); }

// " X." for a last name of more than one character.
std::string rowInitial(const std::string& lastname) {
  // Counts decoded characters, so an accented letter is one. "Li" gives " L." and "L" gives
  // nothing.
  std::u32string last;
  text::appendDecodedUtf8(last, lastname);
  if (last.size() <= 1) return "";
  std::string out = " ";
  text::appendUtf8(out, text::upperCase(last.front()));
  return out + ".";
}

}  // namespace

InboxMessage::InboxMessage() : mc(uiLibrary().build(kArt)) {}

void InboxMessage::Setup(const ThreadData::Ptr& thread) {
  // The button is wired only while mc has no parent, so a repeated Setup does not make one click
  // dispatch twice.
  if (!mc->parent()) {
    addChild(mc);
    mc->child<Button>("b1")->SetupKey("mail_open_btn");
    mc->child<Button>("b1")->addEventListener(events::kClick, [this](Event&) {
      SOUNDS::Play("click1");
      dispatchEvent(Event(kOpen));
    });
  }
  data = thread;
  // User id 0 marks a thread from the administration, which has its own background and picture.
  isAdmin = thread->userid == 0;
  // shared_from_this needs the row to be owned by a shared_ptr already, so Setup cannot be called
  // from the constructor.
  std::weak_ptr<InboxMessage> self = std::static_pointer_cast<InboxMessage>(shared_from_this());
  thread->addEventListener(events::kChange, [self](Event&) {
    if (const auto row = self.lock()) row->displayData();
  });
  displayData();
}

Contact::Ptr InboxMessage::otherPlayer(bool alsoUnlisted) const {
  if (isAdmin) return Contact::contactWithUserId(0, true);
  // The thread names its starter in userid and the other side in targetid. If player 7 wrote to 9
  // the row shows 9 from targetid; if 9 wrote to 7 it shows 9 from userid.
  const bool started = data->userid == static_cast<double>(LOGIN::_playerID());
  return Contact::contactWithUserId(value::toInt64(started ? data->targetid : data->userid), alsoUnlisted);
}

// Also refreshes firstname, subject, sendtime and unread, the copies that Inbox compares when
// sorting. A contact that is not found leaves the sender blank.
void InboxMessage::displayData() {
  const Contact::Ptr contact = otherPlayer(false);
  firstname = contact ? contact->firstname : "";
  const std::string initial = contact ? rowInitial(contact->lastname) : "";
  auto bg = mc->child<Clip>("bg_mc");
  auto type = mc->child<TextField>("subjectType_txt");
  // Back to the plain look first, because a redraw may follow a truce state that no longer
  // applies. A state outside the table keeps this look.
  bg->gotoAndStop("white");
  type->setText("");
  if (isAdmin) {
    bg->gotoAndStop("admin");
  } else if (data->trucestate) {
    static const struct {
      const char* state;
      const char* key;
      const char* frame;
    } kTruce[] = {{"requested", "inbox_trucerequested", "blue"},
                  {"rejected", "inbox_trucerejected", "red"},
                  {"accepted", "inbox_truceaccepted", "green"}};
    for (const auto& t : kTruce)
      if (*data->trucestate == t.state) {
        type->setHtmlText(mail::plainMarkup(KEYS::Get(t.key)));
        bg->gotoAndStop(t.frame);
      }
  }
  unread = data->unread ? 1 : 0;
  plain(*mc->child<TextField>("subject_txt"), data->subject, data->unread);
  plain(*mc->child<TextField>("sender_txt"), firstname + initial, data->unread);
  plain(*mc->child<TextField>("sent_txt"), getTimeDistanceString(data->sendtime), data->unread);
  mc->child<DisplayObject>("dot_mc")->setVisible(data->unread);
  sendtime = data->sendtime;
  subject = data->subject;
  mc->child<TextField>("userid_txt")->setText(KEYS::Get("label_userid", value::Json{{"v1", data->userid}}));
  // The opening message is not a reply, so a thread of one message shows 0.
  mc->child<TextField>("replies_txt")
      ->setText(KEYS::Get("mail_numreplies", value::Json{{"v1", data->messagecount - 1}}));
}

void InboxMessage::shouldLoadImage() {
  if (m_AskedImage) return;
  // Set before the contact is looked up, so a row tries once, even when no contact is found.
  m_AskedImage = true;
  const Contact::Ptr contact = otherPlayer(true);
  if (!contact) return;
  std::weak_ptr<InboxMessage> self = std::static_pointer_cast<InboxMessage>(shared_from_this());
  // Shared by both sources of a picture; it holds the row weakly, since a load may finish after
  // the row is gone.
  const auto place = [self](const DisplayObjectPtr& picture) {
    const auto row = self.lock();
    if (!row) return;
    mail::showAtPlaceholder(*row->mc, picture, true);
    row->image = picture;
  };
  if (isAdmin) {
    // The administration's picture is built from the library by class name, with nothing to
    // download.
    if (!contact->picClass.empty() && uiLibrary().has(contact->picClass)) place(uiLibrary().build(contact->picClass));
    return;
  }
  m_Loader.load(contact->pic, [place](const BitmapDataPtr& picture) {
    if (picture) place(std::make_shared<Bitmap>(picture, true));
  });
}

// Picks the first unit whose limit lies above d and rounds down. 7200 is past the minute limit of
// 3600 but below 86400, so it gives 7200 / 3600 = 2 and the hours key; 90 gives 1 and the singular
// minute key. The table must stay in ascending order.
std::pair<std::int32_t, std::string> InboxMessage::timeDistance(std::int32_t d) {
  static const struct {
    std::int32_t below, unit;
    const char* key;
  } kUnits[] = {{60, 1, "mail_time_second"},
                {3600, 60, "mail_time_minute"},
                {86400, 3600, "mail_time_hour"},
                {604800, 86400, "mail_time_day"},
                {31 * 86400, 604800, "mail_time_week"}};
  // Stands when no limit is above d, that is from 31 days on; 30 days still count as 4 weeks.
  std::int32_t count = d / (31 * 86400);
  std::string key = "mail_time_month";
  for (const auto& u : kUnits)
    if (d < u.below) {
      count = d / u.unit;
      key = u.key;
      break;
    }
  // Any count but 1 takes the plural key, 0 included.
  if (count != 1) key += "s";
  return {count, key};
}

std::string InboxMessage::getTimeDistanceString(double time) {
  const auto [count, key] = timeDistance(value::toInt32(static_cast<double>(GLOBAL::Timestamp()) - time));
  return KEYS::Get("mail_time_ago", value::Json{{"v1", count}, {"v2", KEYS::Get(key)}});
}

}  // namespace qf
