#include "mailbox/Message.hpp"

#include <algorithm>
#include <cctype>
#include <utility>

#include "maproom_advanced/MapRoom.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/value.hpp"
#include "platform/display/event.hpp"
#include "platform/display/keycodes.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {

namespace {
using Json = value::Json;

std::string recordText(const Json& record, const char* key) {
  if (!record.is_object() || !record.contains(key)) return "";
  const Json& v = record[key];
  return v.is_string() ? v.get<std::string>() : (v.is_null() ? "" : value::toText(v));
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A reply succeeds when its `error` is loosely 0 or absent.
bool mailSent(const Json& reply) {
  if (!reply.is_object()) return false;
  return !reply.contains("error") || reply["error"].is_null() || value::looseEqualsZero(reply["error"]);
}

std::shared_ptr<TextField> field(double x, double y, double w, double h, bool input) {
  auto t = std::make_shared<TextField>();
  t->setDefaultTextFormat(TextFormat("DejaVu Sans", 12, 0x222222));
  t->setPosition(x, y);
  t->setSize(w, h);
  if (input) {
    t->setType(TextFieldType::Input);
    t->setBorder(true);
    t->setBackground(true);
    t->setBackgroundColor(0xFFFFFF);
  }
  return t;
}

constexpr double kWidth = 360, kHeight = 250;
}  // namespace

Contact::Contact(const std::string& id, const Json& record, bool unlisted)
    : userid(value::toInt64(Json(id))),
      firstname(recordText(record, "first_name")),
      lastname(recordText(record, "last_name")),
      pic(recordText(record, "pic_square")),
      friend_(record.is_object() && record.contains("friend") && value::truthy(record["friend"])) {
  if (unlisted) return;
  auto& all = list();
  const bool listed = std::any_of(all.begin(), all.end(), [&](const auto& c) { return c->userid == userid; });
  if (!listed) all.push_back(std::shared_ptr<Contact>(new Contact(*this)));
}

std::vector<std::shared_ptr<Contact>>& Contact::list() {
  struct Listed {
    std::vector<std::shared_ptr<Contact>> contacts;
  };
  return GameContext::current().service<Listed>().contacts;
}

void FriendPicker::preloadSelection(const std::shared_ptr<Contact>& contact) { m_Selected = contact; }

std::string FriendPicker::selectedName() const {
  if (!m_Selected) return "";
  std::string name = m_Selected->firstname;
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

Message::Message(std::string recipients) : m_Recipients(std::move(recipients)) {}

Message::~Message() { *m_Alive = false; }

std::shared_ptr<Message> Message::Create(const std::string& recipients) {
  auto m = std::make_shared<Message>(recipients);
  m->build();
  return m;
}

void Message::build() {
  graphics().beginFill(0xE8DCC0);
  graphics().lineStyle(2, 0x6B4F2A);
  graphics().drawRect(0, 0, kWidth, kHeight);
  graphics().endFill();
  m_RecipientText = field(12, 10, kWidth - 24, 20, false);
  subject_txt = field(12, 36, kWidth - 24, 22, true);
  body_txt = field(12, 66, kWidth - 24, 140, true);
  body_txt->setMultiline(true);
  body_txt->setWordWrap(true);
  m_SendButton = std::make_shared<Sprite>();
  m_SendButton->setPosition(kWidth - 112, kHeight - 36);
  m_SendButton->setButtonMode(true);
  auto label = field(0, 4, 100, 20, false);
  label->setText(KEYS::Get("btn_send"));
  label->setMouseEnabled(false);
  m_SendButton->addChild(label);
  for (const auto& d : std::initializer_list<DisplayObjectPtr>{m_RecipientText, subject_txt, body_txt, m_SendButton})
    addChild(d);
  refreshSendButton();

  std::weak_ptr<bool> alive = m_Alive;
  auto self = [this, alive]() -> Message* { return alive.lock() && *alive.lock() ? this : nullptr; };
  m_SendButton->addEventListener(events::kClick, [self](Event&) {
    if (Message* m = self()) m->Send();
  });
  for (const auto& t : {subject_txt, body_txt}) {
    t->addEventListener(events::kChange, [self](Event&) {
      if (Message* m = self()) m->refreshSendButton();
    });
  }
  addEventListener(events::kKeyDown, [self](Event& e) {
    auto* key = dynamic_cast<KeyboardEvent*>(&e);
    if (Message* m = self(); m && key && key->keyCode == keys::kEscape) m->Close();
  });
  // However the window leaves the screen, the blocker laid under it goes with it.
  addEventListener(events::kRemoved, [self](Event& e) {
    Message* m = self();
    if (!m || e.target() != m || m->m_BlockerLifted) return;
    m->m_BlockerLifted = true;
    GLOBAL::BlockerRemove();
  });
}

bool Message::canSend() const {
  if (m_Sending || !picker.selected()) return false;
  const std::string subject = subject_txt->text();
  const bool subjectBlank = std::all_of(subject.begin(), subject.end(), [](char c) { return blank(c); });
  if (subjectBlank || subject == "Subject") return false;
  const std::string body = body_txt->text();
  return std::count_if(body.begin(), body.end(), [](char c) { return !blank(c); }) >= 2;
}

void Message::refreshSendButton() {
  m_RecipientText->setText(picker.selectedName());
  const bool on = canSend();
  Graphics& g = m_SendButton->graphics();
  g.clear();
  g.beginFill(on ? 0x4E8A2E : 0x9A9A9A);
  g.drawRoundRect(0, 0, 100, 28, 8, 8);
  g.endFill();
  m_SendButton->setAlpha(on ? 1 : 0.6);
}

void Message::Send() {
  if (!canSend()) return;
  m_Sending = true;
  refreshSendButton();
  URLLoaderApi::Pairs form = {{"threadid", 0},
                              {"targetid", picker.selected()->userid},
                              {"targetbaseid", 0},
                              {"type", requestType},
                              {"subject", subject_txt->text()},
                              {"message", body_txt->text()}};
  if (requestType == "migraterequest" && baseID != 0) form.emplace_back("baseid", baseID);
  std::weak_ptr<bool> alive = m_Alive;
  URLLoaderApi().load(
      GLOBAL::_apiURL() + "player/sendmessage", form,
      [this, alive](const Json& reply) {
        if (auto a = alive.lock(); a && *a) sent(reply);
      },
      [this, alive](const std::string& why) {
        if (auto a = alive.lock(); a && *a) failed(why);
      });
}

void Message::sent(const Json& reply) {
  m_Sending = false;
  if (!mailSent(reply)) {
    LOGGER::Log("err", "mailbox-" + recordText(reply, "error"));
    return failed("");
  }
  const std::string firstName = picker.selected() ? picker.selected()->firstname : "";
  const std::string type = requestType;
  auto handler = truceShareHandler;
  auto complete = onComplete;
  SOUNDS::Play("close");
  Close();
  if (complete) complete();
  // An invitation sent from the second map's own cell card marks that card's cell.
  if (type == "migraterequest" && MapRoomManager::instance().isInMapRoom2()) {
    MapRoom::SetPendingInvitation();
    MapRoom::HideInfoMine();
  }
  if (type == "trucerequest" && handler) handler(firstName);
}

void Message::failed(const std::string&) {
  m_Sending = false;
  GLOBAL::Message(KEYS::Get(requestType == "migraterequest" ? "mailbox_invitepending" : "mail_messagefailed"));
  refreshSendButton();
}

void Message::Close() {
  if (parent()) parent()->removeChild(this);
}

}  // namespace qf
