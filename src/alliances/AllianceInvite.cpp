/*
 * Sends an invitation for a user id to the alliance server and reports the outcome in a message
 * box. Players without an alliance are told so and no request goes out.
 */
#include "alliances/ALLIANCES.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/URLLoaderApi.hpp"

namespace qf {

void ALLIANCES::AllianceInvite(std::int64_t userId) {
  if (_myAlliance().is_null()) {
    GLOBAL::Message(KEYS::Get("msg_notinalliance"));
    return;
  }
  URLLoaderApi().load(
      GLOBAL::_allianceURL() + "inviteuserclient", {{"user_id", userId}},
      [](const value::Json& reply) {
        auto text = [&](const char* key) {
          const value::Json& v = reply[key];
          return v.is_string() ? v.get<std::string>() : value::toText(v);
        };
        // The object test comes first because a named lookup needs an object. A missing response
        // defaults to null, which differs from "success", so the answer falls through to the error
        // cases.
        if (reply.is_object() && reply.value("response", value::Json()) == value::Json("success"))
          GLOBAL::Message(KEYS::Get("msg_allianceinvitesent"));
        else if (reply.is_object() && reply.contains("error"))
          GLOBAL::Message(KEYS::Get("msg_err_processinginvite_long") + " - " + text("error") + ": " +
                          (reply.contains("error_code") ? text("error_code") : ""));
        else
          GLOBAL::Message(KEYS::Get("msg_err_processinginvite_short"));
      },
      [](const std::string&) { GLOBAL::Message(KEYS::Get("msg_err_sendinginvite")); });
}

}  // namespace qf
