#include "mailbox/Message.hpp"

#include <algorithm>
#include <utility>

#include "maproom_advanced/MapRoom.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/value.hpp"
#include "platform/display/event.hpp"
#include "platform/display/keycodes.hpp"
#include "platform/text/text_field.hpp"
#include "platform/text/utf8.hpp"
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

FriendPicker::FriendPicker(std::string mode) : m_Mode(std::move(mode)), m_List(std::make_shared<Sprite>()) {
  m_List->setVisible(false);
}

FriendPicker::~FriendPicker() { *m_Alive = false; }

std::vector<std::shared_ptr<Contact>>& FriendPicker::_contacts() {
  struct Friends {
    std::vector<std::shared_ptr<Contact>> contacts;
  };
  return GameContext::current().service<Friends>().contacts;
}

void FriendPicker::preloadSelection(const std::shared_ptr<Contact>& contact) {
  close();
  m_Selected = contact;
  m_Fixed = true;
}

std::string FriendPicker::shownName(const Contact& contact) {
  std::string name = text::upperCase(contact.firstname);
  std::u32string last;
  text::appendDecodedUtf8(last, contact.lastname);
  if (last.size() > 2) {
    name += ' ';
    text::appendUtf8(name, text::upperCase(last.front()));
    name += '.';
  }
  return name;
}

std::string FriendPicker::selectedName() const { return m_Selected ? shownName(*m_Selected) : ""; }

void FriendPicker::open() {
  if (m_Fixed || m_Mode != "map2friends" || m_Asking) return;
  if (m_Open) return close();
  if (!_contacts().empty()) return showList();
  m_Asking = true;
  std::weak_ptr<bool> alive = m_Alive;
  URLLoaderApi().load(
      GLOBAL::_apiURL() + "player/getmessagetargets", {},
      [this, alive](const Json& reply) {
        const auto a = alive.lock();
        if (!a || !*a) return;
        m_Asking = false;
        if (reply.is_object() && reply.contains("targets") && reply["targets"].is_object())
          for (const auto& [id, record] : reply["targets"].items()) {
            auto contact = std::make_shared<Contact>(id, record);
            const bool onMap2 = record.is_object() && record.contains("mapver") && value::toInt64(record["mapver"]) == 2;
            if (contact->friend_ && onMap2) _contacts().push_back(contact);
          }
        showList();
      },
      [this, alive](const std::string&) {
        if (const auto a = alive.lock(); a && *a) m_Asking = false;
      });
}

void FriendPicker::showList() {
  std::vector<std::shared_ptr<Contact>> sorted = _contacts();
  // The shown names are in capitals already, so this order is blind to case.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return shownName(*a) < shownName(*b); });
  m_List->removeChildren();
  m_List->graphics().clear();
  constexpr double kRow = 24, kWidth = 200;
  m_List->graphics().beginFill(0xFFFFFF);
  m_List->graphics().lineStyle(1, 0x6B4F2A);
  m_List->graphics().drawRect(0, 0, kWidth, std::max<double>(kRow, kRow * static_cast<double>(sorted.size())));
  m_List->graphics().endFill();
  std::weak_ptr<bool> alive = m_Alive;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    auto item = std::make_shared<Sprite>();
    item->setY(kRow * static_cast<double>(i));
    item->setButtonMode(true);
    auto name = field(6, 3, kWidth - 12, kRow - 4, false);
    name->setText(shownName(*sorted[i]));
    name->setMouseEnabled(false);
    item->graphics().beginFill(0xFFFFFF, 0);
    item->graphics().drawRect(0, 0, kWidth, kRow);
    item->graphics().endFill();
    item->addChild(name);
    const std::shared_ptr<Contact> contact = sorted[i];
    item->addEventListener(events::kMouseDown, [this, alive, contact](Event&) {
      if (const auto a = alive.lock(); a && *a) setData(contact);
    });
    m_List->addChild(item);
  }
  m_Open = true;
  m_List->setVisible(true);
}

void FriendPicker::close() {
  if (!m_Open) return;
  m_Open = false;
  m_List->setVisible(false);
}

void FriendPicker::setData(const std::shared_ptr<Contact>& contact) {
  m_Selected = contact;
  close();
  if (onChosen) onChosen();
}

Message::Message(std::string recipients) : picker(recipients), m_Recipients(std::move(recipients)) {}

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
  if (m_Recipients == "map2friends") {
    // The recipient line opens the friends' list below it; its arrow shows it can.
    m_PickButton = std::make_shared<Sprite>();
    m_PickButton->setPosition(12, 10);
    m_PickButton->setButtonMode(true);
    Graphics& g = m_PickButton->graphics();
    g.beginFill(0xFFFFFF, 0.01);
    g.drawRect(0, 0, kWidth - 24, 20);
    g.endFill();
    g.beginFill(0x6B4F2A);
    g.moveTo(kWidth - 42, 6);
    g.lineTo(kWidth - 30, 6);
    g.lineTo(kWidth - 36, 14);
    g.lineTo(kWidth - 42, 6);
    g.endFill();
    addChild(m_PickButton);
    picker.list()->setPosition(12, 32);
    addChild(picker.list());
  }
  refreshSendButton();

  std::weak_ptr<bool> alive = m_Alive;
  auto self = [this, alive]() -> Message* { return alive.lock() && *alive.lock() ? this : nullptr; };
  picker.onChosen = [self] {
    if (Message* m = self()) m->refreshSendButton();
  };
  if (m_PickButton)
    m_PickButton->addEventListener(events::kClick, [self](Event&) {
      if (Message* m = self()) m->picker.open();
    });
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
  if (m_PickButton) m_PickButton->setVisible(!picker.fixedRecipient());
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
