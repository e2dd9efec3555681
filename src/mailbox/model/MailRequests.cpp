/*
 * One helper puts each path after the API root and hands the fields and both callbacks to a
 * loader. The reply reaches the caller's `done` unjudged, so a refusal by the server arrives there
 * too. The caller tests it with succeeded and can word it with errorText.
 */
#include "mailbox/model/MailRequests.hpp"

#include <utility>

#include "shell/GLOBAL.hpp"

namespace qf {

namespace {
void postMailRequest(const char* path, const URLLoaderApi::Pairs& fields, MailRequests::Done done, MailRequests::Fail fail) {
  URLLoaderApi().load(GLOBAL::_apiURL() + path, fields, std::move(done), std::move(fail));
}
}  // namespace

void MailRequests::getMessageTargets(Done done, Fail fail) {
  postMailRequest("player/getmessagetargets", {}, std::move(done), std::move(fail));
}

void MailRequests::getMessageThreads(Done done, Fail fail) {
  postMailRequest("player/getmessagethreads", {}, std::move(done), std::move(fail));
}

void MailRequests::getMessageThread(double threadid, Done done, Fail fail) {
  postMailRequest("player/getmessagethread", {{"threadid", threadid}}, std::move(done), std::move(fail));
}

URLLoaderApi::Pairs MailRequests::sendFields(const Send& s) {
  URLLoaderApi::Pairs fields = {{"threadid", s.threadid},
                                {"targetid", s.targetid},
                                {"targetbaseid", 0},
                                {"type", s.type},
                                {"subject", s.subject}};
  // An unset message leaves the field out, while an empty one is still sent.
  if (s.message) fields.emplace_back("message", *s.message);
  // Both conditions count: a truce request with baseid 12 sends no baseid, and neither does an
  // invitation with 0.
  if (s.type == "migraterequest" && s.baseid != 0) fields.emplace_back("baseid", s.baseid);
  return fields;
}

void MailRequests::sendMessage(const Send& send, Done done, Fail fail) {
  postMailRequest("player/sendmessage", sendFields(send), std::move(done), std::move(fail));
}

void MailRequests::editThread(double threadid, const std::string& subject, Done done, Fail fail) {
  postMailRequest("player/editthread", {{"threadid", threadid}, {"subject", subject}}, std::move(done), std::move(fail));
}

void MailRequests::reportMessageThread(double threadid, Done done, Fail fail) {
  postMailRequest("player/reportmessagethread", {{"threadid", threadid}, {"reason", "block"}}, std::move(done), std::move(fail));
}

bool MailRequests::succeeded(const Json& reply, bool missingIsSuccess) {
  // A reply that is no object fails even when missingIsSuccess is true. Among objects, one with
  // error 0 succeeds and an empty one gives missingIsSuccess.
  if (!reply.is_object()) return false;
  if (!reply.contains("error")) return missingIsSuccess;
  return value::looseEqualsZero(reply["error"]);
}

std::string MailRequests::errorText(const Json& reply) {
  // A reply without the key still gives a word to log, so callers can join the result to a string
  // unchecked.
  if (!reply.is_object() || !reply.contains("error")) return "undefined";
  const Json& e = reply["error"];
  return e.is_string() ? e.get<std::string>() : value::toText(e);
}

}  // namespace qf
