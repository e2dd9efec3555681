#include "alliances/ALLIANCES.hpp"

#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/URLLoaderApi.hpp"

namespace qf {

namespace {
using Json = value::Json;

std::string fieldText(const Json& reply, const char* key) {
  const Json& v = reply[key];
  return v.is_string() ? v.get<std::string>() : value::toText(v);
}

void inviteAnswered(const Json& reply) {
  if (!reply.is_object()) return void(GLOBAL::Message(KEYS::Get("msg_err_processinginvite_short")));
  if (reply.contains("response") && reply["response"] == "success") {
    GLOBAL::Message(KEYS::Get("msg_allianceinvitesent"));
  } else if (reply.contains("error")) {
    const std::string code = reply.contains("error_code") ? fieldText(reply, "error_code") : "";
    GLOBAL::Message(KEYS::Get("msg_err_processinginvite_long") + " - " + fieldText(reply, "error") + ": " + code);
  } else {
    GLOBAL::Message(KEYS::Get("msg_err_processinginvite_short"));
  }
}
}  // namespace

void ALLIANCES::AllianceInvite(std::int64_t userId) {
  if (_myAlliance().is_null()) {
    GLOBAL::Message(KEYS::Get("msg_notinalliance"));
    return;
  }
  URLLoaderApi().load(GLOBAL::_allianceURL() + "inviteuserclient", {{"user_id", userId}}, inviteAnswered,
                      [](const std::string&) { GLOBAL::Message(KEYS::Get("msg_err_sendinginvite")); });
}

}  // namespace qf
