#include "mailbox/Message.hpp"

#include <algorithm>
#include <cctype>

#include "maproom_advanced/MapRoom.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/display/event.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/URLLoaderApi.hpp"
#include "ui/Button.hpp"
#include "ui/UiLibrary.hpp"

namespace qf::mailbox {

using Json = value::Json;

namespace {

struct Contacts {
  std::vector<std::shared_ptr<Contact>> list;
};

std::size_t visibleCharacters(const std::string& text, bool countSpaces) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [countSpaces](unsigned char ch) {
    if (ch == '\n' || ch == '\r' || ch == '\t') return false;
    return countSpaces || ch != ' ';
  }));
}

std::string textOf(const Json& record, const char* key) {
  return record.is_object() && record.contains(key) && record[key].is_string() ? record[key].get<std::string>() : "";
}

}  // namespace

std::vector<std::shared_ptr<Contact>>& Contact::list() { return GameContext::current().service<Contacts>().list; }

std::shared_ptr<Contact> Contact::make(const std::string& userId, const Json& record, bool unlisted) {
  auto contact = std::make_shared<Contact>();
  contact->userid = value::toInt64(value::textToNumber(userId));
  contact->firstname = textOf(record, "first_name");
  contact->lastname = textOf(record, "last_name");
  contact->pic = textOf(record, "pic_square");
  contact->isFriend = record.is_object() && record.contains("friend") && value::truthy(record["friend"]);
  auto& contacts = list();
  const bool listed = std::any_of(contacts.begin(), contacts.end(),
                                  [&](const auto& c) { return c && c->userid == contact->userid; });
  if (!unlisted && !listed) contacts.push_back(contact);
  return contact;
}

std::shared_ptr<Message> Message::create(const std::string&) {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(kArt)) lib.bind<Message>(kArt);
  auto window = lib.create<Message>(kArt);
  auto send = window->child<Button>("bSend");
  send->SetupKey("btn_send");
  const std::weak_ptr<Message> weak = window;
  send->addEventListener(events::kClick, [weak](Event&) {
    if (auto w = weak.lock()) w->Send();
  });
  auto close = window->child<Button>("bClose");
  close->SetupKey("btn_cancel");
  close->addEventListener(events::kClick, [weak](Event&) {
    if (auto w = weak.lock()) w->Close();
  });
  for (const char* field : {"tSubject", "tBody"})
    window->child<TextField>(field)->addEventListener(events::kChange, [weak](Event&) {
      if (auto w = weak.lock()) w->refreshSend();
    });
  window->child<TextField>("tSubject")->setText("Subject");
  window->refreshSend();
  return window;
}

std::shared_ptr<TextField> Message::subject_txt() const { return child<TextField>("tSubject"); }
std::shared_ptr<TextField> Message::body_txt() const { return child<TextField>("tBody"); }

bool Message::canSend() const {
  const std::string subject = subject_txt()->text(), body = body_txt()->text();
  return picker.chosen && visibleCharacters(subject, false) > 0 && subject != "Subject" &&
         visibleCharacters(body, false) >= 2;
}

void Message::refreshSend() {
  child<Button>("bSend")->Enabled(canSend() && !sending_);
  if (picker.chosen) child<TextField>("tTo")->setText(picker.chosen->firstname + " " + picker.chosen->lastname);
}

void Message::Send() {
  refreshSend();
  if (!canSend() || sending_ || closed_) return;
  sending_ = true;
  refreshSend();
  URLLoaderApi::Pairs pairs{{"threadid", 0},
                            {"targetid", picker.chosen->userid},
                            {"targetbaseid", 0},
                            {"type", requestType},
                            {"subject", subject_txt()->text()},
                            {"message", body_txt()->text()}};
  if (requestType == "migraterequest" && baseID != 0) pairs.emplace_back("baseid", baseID);
  const std::shared_ptr<Message> self = std::static_pointer_cast<Message>(shared_from_this());
  auto failed = [self] {
    GLOBAL::Message(KEYS::Get(self->requestType == "migraterequest" ? "mailbox_invitepending" : "mail_messagefailed"));
    self->sending_ = false;
    self->refreshSend();
  };
  URLLoaderApi().load(
      GLOBAL::_apiURL() + "player/sendmessage", pairs,
      [self, failed](const Json& reply) {
        const bool ok = !reply.is_object() || !reply.contains("error") || value::looseEqualsZero(reply["error"]);
        if (!ok) {
          LOGGER::Log("err", "mailbox-" + value::toText(reply["error"]));
          return failed();
        }
        SOUNDS::Play("close");
        self->Close();
        if (self->requestType == "migraterequest" && MapRoomManager::instance().isInMapRoom2()) {
          MapRoom::SetPendingInvitation();
          MapRoom::HideInfoMine();
        } else if (self->requestType == "trucerequest" && self->truceShareHandler) {
          self->truceShareHandler(self->picker.chosen->firstname);
        }
      },
      [failed](const std::string&) { failed(); });
}

void Message::Close() {
  if (closed_) return;
  closed_ = true;
  if (parent()) {
    removeFromParent();
    GLOBAL::BlockerRemove();
  }
}

}  // namespace qf::mailbox
