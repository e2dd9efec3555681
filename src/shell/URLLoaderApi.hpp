#pragma once
// The one request routine for the game server: a POST of name/value pairs as a form, the
// login token as a bearer header (game servers only), a JSON reply handed to onComplete
// and every failure handed to onFail.
//
//   URLLoaderApi().load(GLOBAL::_apiURL() + "player/getinfo", {{"version", 128}},
//                       [](const Json& reply) {...}, [](const std::string& why) {...});
//
// The object may be dropped after load(); the transfer keeps what it needs.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/value.hpp"
#include "platform/net/http.hpp"

namespace qf {

class URLLoaderApi {
 public:
  using Json = value::Json;
  // Values are sent in their text form (numbers shortest, true/false); a name given twice
  // is sent once, with the later value.
  using Pairs = std::vector<std::pair<std::string, Json>>;
  using OnComplete = std::function<void(const Json& reply)>;
  using OnFail = std::function<void(const std::string& failure)>;

  URLLoaderApi();
  ~URLLoaderApi();

  void load(const std::string& url, const Pairs& pairs = {}, OnComplete onComplete = {}, OnFail onFail = {});
  // The login token to send while the login has none yet (the token road's first request,
  // which asks for the player's map generation); game servers only, like the login's.
  void bearer(std::string token) { bearer_ = std::move(token); }
  // Also told of a refused address, after its orange box (a queue of posts must go on).
  void onRefused(OnFail then) { onRefused_ = std::move(then); }
  // Detaches the callbacks and drops the transfer; neither callback runs afterwards.
  void Clear();
  // The last HTTP status seen; 0 before one arrives.
  int status() const;

  // Whether the bearer token may go to this address: only the game servers of the
  // settings (the server root, plus any "gameServers" roots of the config file).
  static bool isGameServer(const std::string& url);
  // The origins of those game servers.
  static std::vector<net::Origin> gameServerOrigins();
  // The line logged for an HTTP status above 400, or "" for the codes that are not logged.
  static std::string statusLine(int status);

  struct Shared;  // one request's state, kept alive by its transfer

 private:
  std::shared_ptr<Shared> shared_;
  std::string bearer_;
  OnFail onRefused_;
};

}  // namespace qf
