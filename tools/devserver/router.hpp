#pragma once
// Registers the devserver's routes on httplib and runs each request through one path:
// form parsing (in the order sent), bearer check, injected faults, the handler under the
// server lock in one store transaction, and the request log.
//
// A route's key (what injections name) is its path without the leading "/" and, under the
// API root, without "api/<suffix>/": "player/getinfo", "connection", "assets/x.png".
#include <httplib.h>

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "context.hpp"
#include "platform/core/json.hpp"

namespace qf::dev {

using Json = qf::json::Json;

struct Call {
  const httplib::Request& req;
  Context& ctx;
  Pairs form;  // body fields (POST) or query fields (GET), in order
  bool bearer = false;
  std::optional<Player> player;  // the player the bearer token belongs to

  // The last value sent under `name`, or "" when none was.
  std::string field(const std::string& name) const;
  bool has(const std::string& name) const;
};

struct Reply {
  int status = 200;
  std::string body;
  std::string type = "application/json";
  std::string location;  // sent as the Location header when set
  bool placeholder = false;  // a picture no generated file covers
  bool undo = false;  // a refusal: nothing the handler stored is kept

  static Reply json(const Json& j, int status = 200);
  static Reply error(const std::string& message, int status = 200);  // {"error": message}
  // {"error": message}, and what the request stored so far is rolled back.
  static Reply refused(const std::string& message);
};

using Handler = std::function<Reply(Call&)>;

// application/x-www-form-urlencoded text to ordered pairs.
Pairs parseForm(const std::string& text);

class Router {
 public:
  Router(httplib::Server& server, Context& ctx) : server_(server), ctx_(ctx) {}

  // A request under the API root: /api/<any suffix>/<name>, GET or POST.
  void api(const std::string& name, Handler h);
  // A request at the server root: /<path>, GET or POST.
  void root(const std::string& path, Handler h);
  // A GET whose path matches `regex` (matches land in req.matches).
  void get(const std::string& regex, Handler h);
  // Every request no route took: 404, still logged and open to injections.
  void fallback();
  // Test control: loopback only, and only with this run's secret in the control header;
  // not logged, no injections.
  void control(const std::string& name, Handler h);
  // The secret every control call must carry (set before serving; none refuses them all).
  void setControlSecret(std::string secret) { controlSecret_ = std::move(secret); }
  // A test control run from the command line with these fields, as a request would run it;
  // none when no control has that name.
  std::optional<Reply> runControl(const std::string& name, const Pairs& fields);

 private:
  void add(const std::string& regex, Handler h, bool get, bool post);
  void dispatch(const httplib::Request& req, httplib::Response& res, const Handler& h);
  // The body in pieces with pauses between them, as a slow link delivers it.
  void sendSlowly(httplib::Response& res, Reply reply, const Injection& injection);
  // The handler under the server lock, in one transaction of the store: committed with its
  // reply, rolled back on a refusal or a failure. `killed`: the store's fault hook ended it.
  Reply handle(const Handler& h, Call& call, bool& killed, bool control);
  // One control's work, as requests and the command line run it.
  Reply runControl(const Handler& h, const httplib::Request& req, Pairs fields);
  httplib::Server& server_;
  Context& ctx_;
  std::map<std::string, Handler> controls_;
  std::string controlSecret_;
};

// The largest request body taken, far above the largest honest one (a town hall 10 yard's
// save is about 60 KB, form-encoded); a longer one is refused with 413 and
// {"error": "request too large"}.
inline constexpr std::size_t kMaxRequestBody = 8u << 20;

// The header a control call carries this run's secret in.
inline constexpr const char* kControlSecretHeader = "X-Test-Control";
// Where a server started with --test-control leaves its secret: in the data folder, readable by
// its user only.
inline constexpr const char* kControlSecretFile = "test-control.secret";

// The route key of a request path (see above).
std::string routeKey(const std::string& path);

}  // namespace qf::dev
