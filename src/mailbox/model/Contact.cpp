/*
 * Making a contact also registers a shared copy of it, so the lookups find it while the caller
 * keeps its own separate object. Both registries sit in one service of the current game context
 * and are reached through registries().
 */
#include "mailbox/model/Contact.hpp"

#include <algorithm>

#include "shell/GameContext.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGIN.hpp"

namespace qf {

namespace {

struct Registries {
  std::vector<Contact::Ptr> listed, unlisted;
};
Registries& registries() { return GameContext::current().service<Registries>(); }

std::string contactText(const value::Json& record, const char* key) {
  if (!record.is_object() || !record.contains(key)) return "";
  const value::Json& v = record[key];
  return v.is_string() ? v.get<std::string>() : (v.is_null() ? "" : value::toText(v));
}

bool holds(const std::vector<Contact::Ptr>& list, std::int64_t id) {
  return std::any_of(list.begin(), list.end(), [&](const Contact::Ptr& c) { return c->userid == id; });
}

}  // namespace

Contact::Contact(const std::string& id, const Json& record, bool isUnlisted)
    : userid(value::toInt32(Json(id))),
      firstname(contactText(record, "first_name")),
      lastname(contactText(record, "last_name")),
      pic(contactText(record, "pic_square")),
      friend_(friendFlag(record)) {
  Registries& r = registries();
  // A listed id shuts out both kinds, but an unlisted one does not keep out a listed contact. If
  // id 7 is first unlisted and then made listed, both entries exist and contactWithUserId finds
  // the listed one.
  if (holds(r.listed, userid)) return;
  // An unlisted contact that is already known is not kept twice: the built-ins are made on
  // every opening and would otherwise pile up for the run.
  std::vector<Ptr>& list = isUnlisted ? r.unlisted : r.listed;
  if (isUnlisted && holds(list, userid)) return;
  // The implicit copy constructor does not run this body, so the copy does not register itself
  // again.
  list.push_back(std::make_shared<Contact>(*this));
}

bool Contact::friendFlag(const Json& record) {
  if (!record.is_object() || !record.contains("friend")) return false;
  const Json& f = record["friend"];
  // Null, arrays and objects are turned down before the number conversion.
  if (!f.is_number() && !f.is_string() && !f.is_boolean()) return false;
  return value::toNumber(f) == 1;
}

std::vector<Contact::Ptr>& Contact::contacts() { return registries().listed; }
std::vector<Contact::Ptr>& Contact::unlisted() { return registries().unlisted; }

Contact::Ptr Contact::contactWithUserId(std::int64_t id, bool alsoUnlisted) {
  for (const Ptr& c : contacts())
    if (c->userid == id) return c;
  if (alsoUnlisted)
    for (const Ptr& c : unlisted())
      if (c->userid == id) return c;
  return nullptr;
}

// The two locals matter only for what their construction registers, and they end with this call.
// The picture class is therefore set on the registry entry, as a change to the local would be
// lost.
void Contact::addBuiltIns() {
  Contact me(std::to_string(LOGIN::_playerID()),
             Json{{"first_name", "Me"}, {"last_name", ""}, {"pic_square", LOGIN::_playerPic()}}, true);
  Contact system("0", Json{{"first_name", "D.I.V.E."}, {"last_name", ""}, {"pic_square", ""}}, true);
  // The system sender's registered copy carries its drawn picture.
  for (const Ptr& c : unlisted())
    if (c->userid == 0) c->picClass = "system_message";
}

std::string Contact::toString() const {
  return KEYS::Get("contact_tostring", Json{{"v1", lastname}, {"v2", firstname}, {"v3", userid}});
}

}  // namespace qf
