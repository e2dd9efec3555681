/*
 * Binds handlers to httplib routes and carries each request from raw text to reply. Ordinary
 * routes go through dispatch, which parses the form, resolves the bearer token, applies an
 * injected fault or runs the handler, logs, and then sends, drops or throttles the reply. Control
 * routes check the caller first and skip the faults and the log. Both ways meet in handle, where
 * the context's mutex and one store transaction surround the handler, so handlers run one at a
 * time. Routes hold a pointer to the router, which must outlive the serving.
 */
#include "router.hpp"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <regex>

namespace qf::dev {

namespace {

// Makes a literal path usable inside a route pattern: "assets/x.png" becomes "assets/x\.png", so
// the dot matches only a dot.
std::string regexEscape(const std::string& s) {
  static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
  return std::regex_replace(s, special, R"(\$&)");
}

// What a JSON reply refused with: its "error" when that is set (a message or a code), else "".
std::string refusalOf(const Reply& r) {
  // The text search comes first so that a large reply without an "error" member is not parsed just
  // for the log.
  if (r.type != "application/json" || r.body.find("\"error\"") == std::string::npos) return "";
  const Json j = Json::parse(r.body, nullptr, false);
  if (!j.is_object()) return "";
  const auto e = j.find("error");
  // Null, false, 0 and "" all count as no refusal. A code such as 7 is logged as the text "7".
  if (e == j.end() || e->is_null() || (e->is_boolean() && !e->get<bool>()) || (e->is_number() && *e == 0) ||
      (e->is_string() && e->get<std::string>().empty()))
    return "";
  return e->is_string() ? e->get<std::string>() : e->dump();
}

// Decodes "+" to a space and "%41" to "A". A "%" without two hex digits after it is kept as it
// stands, so "a%2" stays "a%2".
std::string percentDecode(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
               std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
      out += static_cast<char>(std::strtol(s.substr(i + 1, 2).c_str(), nullptr, 16));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

int socketPort(const sockaddr_storage& a) {
  if (a.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port);
  if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(a).sin6_port);
  return -1;
}

// Closes the request's connection under httplib's feet, so the client gets no reply at
// all. httplib gives handlers no socket, so the socket is found by its two ports.
void dropConnection(const httplib::Request& req) {
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) return;
  while (dirent* d = readdir(dir)) {
    int fd = std::atoi(d->d_name);
    // Skips the standard streams and the descriptor of the listing itself. The entries "." and
    // ".." read as 0 and fall out here too.
    if (fd <= 2 || fd == dirfd(dir)) continue;
    sockaddr_storage local{}, peer{};
    socklen_t ll = sizeof local, pl = sizeof peer;
    // Descriptors that are no sockets fail here, and a listening socket fails the next call
    // because it has no peer.
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &ll) != 0) continue;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &pl) != 0) continue;
    if (socketPort(local) == req.local_port && socketPort(peer) == req.remote_port) {
      // Shut down, not closed: httplib still owns the descriptor and closes it later. Closing it
      // here would free the number for another connection, which that later close would then hit.
      shutdown(fd, SHUT_RDWR);
      break;
    }
  }
  closedir(dir);
}

bool isLoopback(const std::string& addr) {
  return addr == "127.0.0.1" || addr == "::1" || addr == "::ffff:127.0.0.1";
}

// Compared in constant time: a caller learns nothing of the secret from how long a refusal takes.
bool sameSecret(const std::string& given, const std::string& secret) {
  if (secret.empty() || given.size() != secret.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < secret.size(); ++i)
    diff |= static_cast<unsigned char>(given[i] ^ secret[i]);
  return diff == 0;
}

}  // namespace

Pairs parseForm(const std::string& text) {
  Pairs out;
  std::size_t start = 0;
  // The bound is inclusive, yet the loop ends: at start == size the part is empty and start moves
  // past the end. "a=1&&a=2&b" gives (a,1), (a,2), (b,"").
  while (start <= text.size()) {
    std::size_t end = text.find('&', start);
    if (end == std::string::npos) end = text.size();
    std::string part = text.substr(start, end - start);
    if (!part.empty()) {
      std::size_t eq = part.find('=');
      if (eq == std::string::npos) {
        out.emplace_back(percentDecode(part), "");
      } else {
        // Split at the first "=" and decoded only afterwards, so "k=x=y" keeps the value "x=y" and
        // an encoded "%26" or "%3D" stays data.
        out.emplace_back(percentDecode(part.substr(0, eq)), percentDecode(part.substr(eq + 1)));
      }
    }
    start = end + 1;
  }
  return out;
}

// "/api/v1/player/getinfo" gives "player/getinfo"; "/assets/x.png" gives "assets/x.png".
std::string routeKey(const std::string& path) {
  static const std::regex apiRoot(R"(^/api/[^/]+/(.*)$)");
  std::smatch m;
  if (std::regex_match(path, m, apiRoot)) return m[1];
  return path.empty() || path[0] != '/' ? path : path.substr(1);
}

std::string Call::field(const std::string& name) const {
  for (auto it = form.rbegin(); it != form.rend(); ++it) {
    if (it->first == name) return it->second;
  }
  return "";
}

// Tells a field sent empty from one not sent, which field() answers alike with "".
bool Call::has(const std::string& name) const {
  for (const auto& p : form) {
    if (p.first == name) return true;
  }
  return false;
}

Reply Reply::json(const Json& j, int status) {
  Reply r;
  r.status = status;
  // Invalid UTF-8 in a stored or echoed text is replaced; the default handler would throw instead
  // of giving a reply.
  r.body = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return r;
}

Reply Reply::error(const std::string& message, int status) { return json(Json{{"error", message}}, status); }

Reply Reply::refused(const std::string& message) {
  Reply r = error(message);
  // This flag is what makes handle() roll back. A plain error() reply leaves it unset, so what its
  // handler stored is committed.
  r.undo = true;
  return r;
}

void Router::api(const std::string& name, Handler h) {
  add(R"(/api/[^/]+/)" + regexEscape(name), std::move(h), true, true);
}

void Router::root(const std::string& path, Handler h) {
  add("/" + regexEscape(path), std::move(h), true, true);
}

void Router::get(const std::string& regex, Handler h) { add(regex, std::move(h), true, false); }

// Must be registered last: httplib takes the first matching pattern, and ".*" would hide routes
// added after it.
void Router::fallback() {
  add(
      ".*", [](Call&) { return Reply::error("unknown request", 404); }, true, true);
}

namespace {

// POST bodies are read through the streaming reader: the HTTP library caps url-encoded bodies it
// reads itself at 8 KB, which a whole yard's save passes easily. The reader stops at the body
// limit.
httplib::Server::HandlerWithContentReader withWholeBody(
    std::function<void(const httplib::Request&, httplib::Response&)> fn) {
  return [fn = std::move(fn)](const httplib::Request& req, httplib::Response& res,
                              const httplib::ContentReader& read) {
    // The request arrives const and without its body, so a copy is filled and handed on.
    httplib::Request whole = req;
    bool over = false;
    const bool complete = read([&](const char* data, std::size_t n) {
      // Tested before appending, so the buffer never grows past the limit; returning false stops
      // the reader.
      over = whole.body.size() + n > kMaxRequestBody;
      if (!over) whole.body.append(data, n);
      return !over;
    });
    // Too long: refused whole, never handled in part. (A POST with no length reads as
    // incomplete too, and is taken as the empty body it is.)
    if (!complete && (over || res.status == 413)) {
      res.status = 413;
      res.set_content(Reply::error("request too large", 413).body, "application/json");
      return;
    }
    fn(whole, res);
  };
}

}  // namespace

void Router::add(const std::string& regex, Handler h, bool get, bool post) {
  auto fn = [this, h = std::move(h)](const httplib::Request& req, httplib::Response& res) {
    dispatch(req, res, h);
  };
  if (get) server_.Get(regex, fn);
  if (post) server_.Post(regex, withWholeBody(fn));
}

Reply Router::handle(const Handler& h, Call& call, bool& killed, bool control) {
  std::lock_guard lock(ctx_.mutex);
  Store& store = ctx_.store;
  try {
    store.begin();
    Reply reply = h(call);
    if (reply.undo) {
      store.rollback();
    } else {
      // The commit is inside the try: if it throws, the handler's reply is discarded and an error
      // goes out in its place.
      store.commit();
    }
    return reply;
  } catch (const StoreFault& e) {
    store.rollback();
    // Makes dispatch drop the connection. Other exceptions leave it false and their error reply is
    // sent.
    killed = true;
    return Reply::error(std::string("server error: ") + e.what(), 500);
  } catch (const std::exception& e) {
    store.rollback();
    // A control's failure reads as a bad request, with its reason alone.
    return control ? Reply::error(e.what(), 400) : Reply::error(std::string("server error: ") + e.what(), 500);
  }
}

Reply Router::runControl(const Handler& h, const httplib::Request& req, Pairs fields) {
  Call call{req, ctx_, std::move(fields), false, std::nullopt};
  bool killed = false;
  // The killed flag is not read here, so a control that hits the fault hook still answers with the
  // 500 reply.
  return handle(h, call, killed, true);
}

std::optional<Reply> Router::runControl(const std::string& name, const Pairs& fields) {
  auto it = controls_.find(name);
  if (it == controls_.end()) return std::nullopt;
  // The command line has no HTTP request, so a control run this way finds no headers, path or body
  // in call.req and must work from the form fields.
  const httplib::Request none;
  return runControl(it->second, none, fields);
}

void Router::control(const std::string& name, Handler h) {
  // Copied into the map before the closure below moves it away; the other order would store an
  // empty handler.
  controls_[name] = h;
  auto fn = [this, h = std::move(h)](const httplib::Request& req, httplib::Response& res) {
    // Any local user reaches loopback: the run's secret, readable by its user only, decides.
    if (!isLoopback(req.remote_addr) || !sameSecret(req.get_header_value(kControlSecretHeader), controlSecret_)) {
      res.status = 403;
      res.set_content(Reply::error("test control refused", 403).body, "application/json");
      return;
    }
    Pairs form = parseForm(req.body);
    // Query fields go after the body's, so field() prefers the query when both send the same name.
    for (const auto& [k, v] : req.params) form.emplace_back(k, v);
    const Reply r = runControl(h, req, std::move(form));
    res.status = r.status;
    res.set_content(r.body, r.type.c_str());
  };
  std::string path = "/__test/" + regexEscape(name);
  server_.Get(path, fn);
  server_.Post(path, withWholeBody(fn));
}

void Router::dispatch(const httplib::Request& req, httplib::Response& res, const Handler& h) {
  Call call{req, ctx_, {}, false, std::nullopt};
  if (req.method == "POST") {
    call.form = parseForm(req.body);
  } else if (auto q = req.target.find('?'); q != std::string::npos) {
    // Read from the raw target because httplib's own params are sorted by name and would lose the
    // order sent.
    call.form = parseForm(req.target.substr(q + 1));
  }
  std::string auth = req.get_header_value("Authorization");
  std::string token;
  if (auth.rfind("Bearer ", 0) == 0) {
    call.bearer = true;
    token = auth.substr(7);
  }

  if (call.bearer) {
    // Held for the lookup only, so the injected delay below does not stall other requests. An
    // exception leaves the player unset, and the request goes on as one whose token did not match.
    std::lock_guard lock(ctx_.mutex);
    try {
      call.player = ctx_.store.byToken(token);
    } catch (const std::exception&) {
    }
  }

  auto injection = ctx_.injections.take(routeKey(req.path));
  if (injection && injection->latencyMs > 0) ctx_.sleepFor(injection->latencyMs);

  Reply reply;
  bool killed = false;
  // Status wins over garbage, and garbage over a fixed body; with any of these the handler does
  // not run and stores nothing. Latency, drop and throttling combine with every case, so a drop
  // alone still runs the handler and commits its work before the client loses the reply.
  if (injection && injection->status) {
    reply = Reply::error("injected status", injection->status);
    reply.location = injection->location;
  } else if (injection && injection->garbage) {
    reply.body = "<html>this is not JSON {";
    reply.type = "text/html";
  } else if (injection && !injection->body.empty()) {
    reply.body = injection->body;
  } else {
    reply = handle(h, call, killed, false);
  }
  // A request the fault hook killed gets no reply, as from a server that died there.
  bool dropped = (injection && injection->drop) || killed;
  // Logged before a drop: the client sees the failure at once and may read the log then.
  ctx_.log.add(
      LogEntry{req.method, req.path, call.form, call.bearer, call.player.has_value(), reply.status, dropped,
               reply.placeholder, refusalOf(reply)});
  if (dropped) dropConnection(req);
  res.status = reply.status;
  if (!reply.location.empty()) res.set_header("Location", reply.location);
  // An empty body has nothing to pace and takes the plain way.
  if (injection && injection->throttleBytes > 0 && !reply.body.empty()) {
    sendSlowly(res, std::move(reply), *injection);
  } else {
    res.set_content(reply.body, reply.type.c_str());
  }
}

void Router::sendSlowly(httplib::Response& res, Reply reply, const Injection& injection) {
  // Shared because httplib calls the provider after this function has returned, when a local body
  // would be gone.
  auto body = std::make_shared<std::string>(std::move(reply.body));
  // The caller has checked that this is above zero; a zero step would write nothing and never
  // advance.
  const auto step = static_cast<std::size_t>(injection.throttleBytes);
  const int pause = injection.throttleMs;
  res.set_content_provider(body->size(), reply.type,
                           [this, body, step, pause](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                             // No pause before the first piece. A 10-byte body with a step of 4
                             // goes out as 4, 4 and 2 bytes with two pauses.
                             if (offset > 0) ctx_.sleepFor(pause);
                             return sink.write(body->data() + offset, std::min(length, step));
                           });
}

}  // namespace qf::dev
