#pragma once
// The mail requests of the game server, each a form post under the API root with its fields in
// the order the server reads them.
#include <optional>
#include <string>

#include "shell/URLLoaderApi.hpp"

namespace qf {

class MailRequests {
 public:
  MailRequests() = delete;
  using Json = value::Json;
  using Done = URLLoaderApi::OnComplete;
  using Fail = URLLoaderApi::OnFail;

  // One "player/sendmessage": a new thread (`threadid` 0) or a message into one.
  struct Send {
    double threadid = 0;
    double targetid = 0;
    std::string type = "message";  // message, trucerequest, truceaccept, trucereject,
                                   // migraterequest, migraterevoke, subject
    std::string subject;
    std::optional<std::string> message;  // a sign sends none
    double baseid = 0;                   // sent only for an invitation, when non-zero
  };

  static void getMessageTargets(Done done, Fail fail = {});
  static void getMessageThreads(Done done, Fail fail = {});
  static void getMessageThread(double threadid, Done done, Fail fail = {});
  static void sendMessage(const Send& send, Done done, Fail fail = {});
  static void editThread(double threadid, const std::string& subject, Done done, Fail fail = {});
  // Reports the thread, blocking its other player.
  static void reportMessageThread(double threadid, Done done, Fail fail = {});

  // The fields of a send, in order.
  static URLLoaderApi::Pairs sendFields(const Send& send);
  // A reply whose `error` is 0; one without `error` counts as `missingIsSuccess` says.
  static bool succeeded(const Json& reply, bool missingIsSuccess);
  // The reply's `error` as text, for the diagnostic lines.
  static std::string errorText(const Json& reply);
};

}  // namespace qf
