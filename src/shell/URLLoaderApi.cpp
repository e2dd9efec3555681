/*
 * Posts a form to a server and turns the answer into one callback. A load drops the request before
 * it, builds the form and headers, and sends them with handlers that share the request's state, so
 * they work without the loader object. The body is decoded as JSON and passed on only when it is
 * truthy; unreadable and empty replies are logged and reported as failures. The login token is
 * added only when the address belongs to one of the configured game servers.
 */
#include "shell/URLLoaderApi.hpp"

#include <algorithm>
#include <optional>

#include "platform/core/settings.hpp"
#include "platform/net/http.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/JSON.hpp"
#include "shell/LOGGER.hpp"
#include "shell/LOGIN.hpp"
#include "shell/debug/Console.hpp"

namespace qf {

struct URLLoaderApi::Shared {
  std::string url;
  OnComplete onComplete;
  OnFail onFail;
  int status = 0;
  net::TransferHandle transfer;
};

namespace {

std::string formText(const value::Json& v) { return v.is_string() ? v.get<std::string>() : value::toText(v); }

// A reply nobody can use still ends the request: logged, then handed to onFail, so a
// caller never waits for ever.
void fail(URLLoaderApi::OnFail& onFail, const std::string& line) {
  LOGGER::Log("err", line);
  if (onFail) onFail(line);
}

// An empty onComplete, as Clear leaves it, ends the work before the body is decoded.
void handleReply(const std::shared_ptr<URLLoaderApi::Shared>& s, const std::string& body) {
  if (!s->onComplete) return;
  value::Json reply;
  try {
    reply = JSON::decode(body);
  } catch (const json::DecodeError& e) {
    fail(s->onFail, "URLLoaderApi bad reply " + s->url + " " + e.what());
    return;
  }
  // A body can be valid JSON and still carry nothing, such as null; it counts as a failure, so
  // onComplete sees truthy replies only.
  if (!value::truthy(reply)) {
    print(std::string("no jdata?!") + value::toText(reply));
    fail(s->onFail, "URLLoaderApi empty reply " + s->url + " " + value::toText(reply));
    return;
  }
  // Keep the callback alive through the call even if it clears this request.
  auto onComplete = s->onComplete;
  onComplete(reply);
}

}  // namespace

URLLoaderApi::URLLoaderApi() : shared_(std::make_shared<Shared>()) {}
URLLoaderApi::~URLLoaderApi() = default;

void URLLoaderApi::load(const std::string& url, const Pairs& pairs, OnComplete onComplete, OnFail onFail) {
  Clear();
  // A fresh state for each load: handlers of an earlier transfer hold the old one and cannot reach
  // the new callbacks or status.
  shared_ = std::make_shared<Shared>();
  auto s = shared_;
  s->url = url;
  s->onComplete = std::move(onComplete);
  s->onFail = std::move(onFail);

  net::Pairs form;
  form.reserve(pairs.size());
  for (const auto& [name, v] : pairs) form.emplace_back(name, formText(v));
  net::Pairs headers;
  // The login's own token wins; the one set through bearer() serves only while that is empty.
  const std::string& token = LOGIN::token().empty() ? bearer_ : LOGIN::token();
  if (!token.empty() && isGameServer(url)) headers.emplace_back("Authorization", "Bearer " + token);

  net::HttpCallbacks cb;
  cb.onStatus = [s](int code) {
    s->status = code;
    std::string line = statusLine(code);
    if (!line.empty()) LOGGER::Log("err", line);
  };
  // The status code is not looked at here: the body alone decides between onComplete and onFail.
  cb.onComplete = [s](int, const std::string& body) { handleReply(s, body); };
  cb.onIoError = [s](const std::string& why) {
    LOGGER::Log("err", "URLLoader Load Error " + s->url);
    // Called through a copy, since onFail may clear this request and empty the stored function
    // while it runs.
    auto onFail = s->onFail;
    if (onFail) onFail(why);
  };
  // The handler takes a copy of onRefused_, so it must be set before load and outlives the loader.
  cb.onSecurityError = [onRefused = onRefused_](const std::string& why) {
    // The platform's message names a server, never the token or the form.
    LOGGER::Log("err", "URLLoaderApi security error " + why);
    GLOBAL::ErrorMessage(why, GLOBAL::ERROR_ORANGE_BOX_ONLY);
    if (onRefused) onRefused(why);
  };
  net::HttpRequest request = net::HttpRequest::postForm(url, std::move(form), std::move(headers));
  // A redirect takes the bearer and the form (a token, a password) to game servers only.
  request.credentialOrigins = gameServerOrigins();
  s->transfer = GameContext::current().http().send(request, std::move(cb));
}

void URLLoaderApi::Clear() {
  if (!shared_) return;
  shared_->transfer.cancel();
  // Emptied after the cancel as well, so a reply that still came through would find nothing to
  // call.
  shared_->onComplete = {};
  shared_->onFail = {};
}

int URLLoaderApi::status() const { return shared_ ? shared_->status : 0; }

std::vector<net::Origin> URLLoaderApi::gameServerOrigins() {
  std::vector<net::Origin> out;
  const Settings& settings = GameContext::current().settings();
  if (auto o = net::parseOrigin(settings.serverUrl)) out.push_back(*o);
  // A missing key gives a null value, which is no array, so the server root alone counts. Entries
  // that are not strings or do not parse are skipped.
  const auto& more = settings.extra.contains("gameServers") ? settings.extra["gameServers"] : value::Json();
  if (!more.is_array()) return out;
  for (const auto& root : more) {
    if (!root.is_string()) continue;
    if (auto o = net::parseOrigin(root.get<std::string>())) out.push_back(*o);
  }
  return out;
}

// Compares parsed origins, not text prefixes, so the path plays no part; an address without a
// readable origin is no game server.
bool URLLoaderApi::isGameServer(const std::string& url) {
  std::optional<net::Origin> target = net::parseOrigin(url);
  if (!target) return false;
  const auto servers = gameServerOrigins();
  return std::find(servers.begin(), servers.end(), *target) != servers.end();
}

// For example, 404 gives "URLLoaderApi HTTP status 404 Not Found" and 418 ends in "Other status",
// while 400 itself gives an empty line.
std::string URLLoaderApi::statusLine(int code) {
  if (code <= 400) return "";
  const char* words = "Other status";
  switch (code) {
    case 401:
      words = "Unauthorized";
      break;
    case 403:
      words = "Forbidden";
      break;
    case 404:
      words = "Not Found";
      break;
    case 405:
      words = "Method Not Allowed";
      break;
    case 406:
      words = "Not Acceptable";
      break;
    case 407:
      words = "Proxy Authentication Required";
      break;
    case 408:
      words = "Request Timeout";
      break;
    case 500:
      words = "Internal Server Error";
      break;
    case 501:
      words = "Not Implemented";
      break;
    case 502:
      words = "Bad Gateway";
      break;
    case 503:
      words = "Service Unavailable";
      break;
    default:
      break;
  }
  return "URLLoaderApi HTTP status " + std::to_string(code) + " " + words;
}

}  // namespace qf
