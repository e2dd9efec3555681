/*
 * Builds a plain compose form from three text fields and posts it to the server. The opener sets
 * the recipient's id and the request fields, then Send checks them, posts, and either closes the
 * window or shows a failure line and allows a retry. The reply handlers hold the window weakly, so
 * a pending request does not keep it alive.
 */
#include "mailbox/MessageCompose.hpp"

#include <algorithm>
#include <cctype>

#include "maproom_advanced/MapRoom.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/URLLoaderApi.hpp"

namespace qf {

using Json = value::Json;

namespace {

std::shared_ptr<TextField> field(double x, double y, double w, double h) {
  auto t = std::make_shared<TextField>();
  t->setX(x);
  t->setY(y);
  t->setWidth(w);
  t->setHeight(h);
  return t;
}

// Counts the bytes that are not blanks, tabs or line breaks: "a b\n" gives 2.
std::size_t inked(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](unsigned char c) {
    return c != ' ' && c != '\t' && c != '\n' && c != '\r';
  }));
}

}  // namespace

Message::Message(std::string to) : recipients(std::move(to)) {
  subject_txt = field(-200, -100, 400, 20);
  body_txt = field(-200, -70, 400, 120);
  error_txt = field(-200, 60, 400, 20);
  subject_txt->setType(TextFieldType::Input);
  body_txt->setType(TextFieldType::Input);
}

std::shared_ptr<Message> Message::Create(const std::string& to) {
  auto m = std::make_shared<Message>(to);
  m->addChild(m->subject_txt);
  m->addChild(m->body_txt);
  m->addChild(m->error_txt);
  return m;
}

// Does not look at sending; Send tests that separately.
bool Message::canSend() const {
  const std::string subject = subject_txt->text();
  return targetID != 0 && inked(subject) > 0 && subject != "Subject" && inked(body_txt->text()) >= 2;
}

void Message::Send() {
  if (sending || !canSend()) return;
  sending = true;
  error_txt->setText("");
  URLLoaderApi::Pairs fields{{"threadid", 0},      {"targetid", targetID},
                             {"targetbaseid", 0},  {"type", requestType},
                             {"subject", subject_txt->text()}, {"message", body_txt->text()}};
  // The yard id goes along only with a migration invitation that has one; other types leave the
  // field out.
  if (requestType == "migraterequest" && baseID != 0) fields.emplace_back("baseid", baseID);
  std::weak_ptr<Message> weak = std::static_pointer_cast<Message>(shared_from_this());
  // Copied, so the reply is judged by the type that was posted even if requestType changes
  // meanwhile.
  const std::string type = requestType;
  auto refused = [weak, type] {
    if (auto self = weak.lock()) {
      self->sending = false;
      self->error_txt->setText(KEYS::Get(type == "migraterequest" ? "mailbox_invitepending" : "mail_messagefailed"));
    }
  };
  URLLoaderApi().load(
      GLOBAL::_apiURL() + "player/sendmessage", fields,
      [weak, type, refused](const Json& reply) {
        // A reply that is no object, or has a missing or null error, counts as success.
        const Json error = reply.is_object() ? reply.value("error", Json(0)) : Json(0);
        if (!error.is_null() && !value::looseEqualsZero(error)) {
          LOGGER::Log("err", "mailbox-" + (error.is_string() ? error.get<std::string>() : value::toText(error)));
          refused();
          return;
        }
        auto self = weak.lock();
        if (!self) return;
        SOUNDS::Play("close");
        // sending stays true after a success, so the same window cannot post twice.
        self->Close();
        if (type == "migraterequest" && MapRoomManager::instance().isInMapRoom2()) {
          MapRoom::SetPendingInvitation();
          MapRoom::HideInfoMine();
        }
      },
      [refused](const std::string&) { refused(); });
}

void Message::Close() {
  // The early return ties the blocker's removal to the window's own: a repeated Close does not
  // lift a blocker belonging to something else.
  if (!parent()) return;
  removeFromParent();
  GLOBAL::BlockerRemove();
}

}  // namespace qf
