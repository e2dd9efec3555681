/*
 * Runs HTTP transfers on top of a pluggable transport and checks the target's origin before a
 * request or redirect hop goes out. send() files a transfer in transfers_ under a fresh id and
 * launch() either starts it on the transport or queues a refusal in queued_. poll() gathers both
 * kinds of results and passes them to deliver(), which follows a redirect by launching the same id
 * again or takes the transfer out and lets finish() pick the final callback. Callbacks may cancel
 * or send while this runs, so the map is searched again after one returns. Results arrive only
 * while the owner keeps calling poll().
 */
#include "platform/net/http.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <unordered_map>

namespace qf::net {

namespace {

std::string lower(std::string s) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char holding a non-ASCII byte can be.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Owns one curl URL handle and the strings read from it. It must not be copied: both copies would
// clean up the same handle.
struct UrlHandle {
  CURLU* u = curl_url();
  ~UrlHandle() { curl_url_cleanup(u); }
  std::optional<std::string> get(CURLUPart part, unsigned flags = 0) const {
    char* out = nullptr;
    // A part the address lacks is reported by curl as an error and becomes nullopt here. On
    // success curl allocates the string, hence the copy and curl_free below.
    if (curl_url_get(u, part, &out, flags) != CURLUE_OK || !out) return std::nullopt;
    std::string s(out);
    curl_free(out);
    return s;
  }
};

bool isRedirectStatus(int s) { return s == 301 || s == 302 || s == 303 || s == 307 || s == 308; }

std::string originText(const Origin& o) { return o.scheme + "://" + o.host + ":" + std::to_string(o.port); }

}  // namespace

std::optional<Origin> parseOrigin(const std::string& url) {
  UrlHandle h;
  if (!h.u) return std::nullopt;
  // No scheme guessing: a relative or scheme-less address is refused.
  if (curl_url_set(h.u, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return std::nullopt;
  auto scheme = h.get(CURLUPART_SCHEME);
  auto host = h.get(CURLUPART_HOST);
  auto port = h.get(CURLUPART_PORT, CURLU_DEFAULT_PORT);
  if (!scheme || !host || !port) return std::nullopt;
  Origin o;
  o.scheme = lower(*scheme);
  if (o.scheme != "http" && o.scheme != "https") return std::nullopt;
  o.host = lower(*host);
  // curl returns an IPv6 host in brackets: "[::1]" has 5 characters, and substr(1, 3) leaves
  // "::1".
  if (o.host.size() >= 2 && o.host.front() == '[' && o.host.back() == ']')
    o.host = o.host.substr(1, o.host.size() - 2);
  if (o.host.empty()) return std::nullopt;
  try {
    o.port = std::stoi(*port);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return o;
}

std::string urlEncode(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // Unsigned, so that c >> 4 stays within 0 to 15 and can index hex. The two bytes C3 A9 come out
  // as "%C3%A9".
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string encodeForm(const Pairs& pairs) {
  Pairs merged;
  // Maps a name to its index in merged, so a repeat overwrites the value in place: a=1, b=2, a=3
  // becomes "a=3&b=2".
  std::unordered_map<std::string, std::size_t> at;
  for (const auto& [name, value] : pairs) {
    auto [it, fresh] = at.emplace(name, merged.size());
    if (fresh) {
      merged.emplace_back(name, value);
    } else {
      merged[it->second].second = value;
    }
  }
  std::string body;
  for (const auto& [name, value] : merged) {
    // The '=' is written even for an empty name and value, so body is non-empty after the first
    // pair and the separator is not lost.
    if (!body.empty()) body += '&';
    body += urlEncode(name);
    body += '=';
    body += urlEncode(value);
  }
  return body;
}

HttpRequest HttpRequest::postForm(std::string url, Pairs form, Pairs headers) {
  HttpRequest r;
  r.method = Method::PostForm;
  r.url = std::move(url);
  r.form = std::move(form);
  r.headers = std::move(headers);
  r.kind = RequestKind::Game;
  return r;
}

HttpRequest HttpRequest::get(std::string url, RequestKind kind) {
  HttpRequest r;
  r.method = Method::Get;
  r.url = std::move(url);
  r.kind = kind;
  return r;
}

// ---- HttpClient ----

struct TransferHandle::Shared {
  // Handles reach the client through this pointer and hold the struct weakly, so a handle that
  // outlives the client finds either no struct or a null owner and does nothing.
  HttpClient* owner = nullptr;
};

// One transfer across all its hops. request is a private copy that redirect() rewrites, while home
// keeps the origin of the address first given to send().
struct HttpClient::Transfer {
  HttpRequest request;
  HttpCallbacks callbacks;
  int redirects = 0;
  std::optional<Origin> home;  // the first address's origin
};

void TransferHandle::cancel() {
  if (auto s = client_.lock(); s && s->owner) s->owner->cancel(id_);
}

bool TransferHandle::active() const {
  auto s = client_.lock();
  return s && s->owner && s->owner->isActive(id_);
}

HttpClient::HttpClient(HttpSettings settings, std::unique_ptr<HttpTransport> transport)
    : settings_(std::move(settings)),
      transport_(std::move(transport)),
      shared_(std::make_shared<TransferHandle::Shared>()) {
  shared_->owner = this;
  for (const auto& a : settings_.allowedOrigins) {
    // An entry that does not parse is dropped, so it allows nothing.
    if (auto o = parseOrigin(a)) allowed_.push_back(*o);
  }
}

HttpClient::~HttpClient() {
  // Cleared first: objects captured by callbacks are destroyed along with transfers_, and a handle
  // among them must then find no owner to call.
  shared_->owner = nullptr;
  for (const auto& [id, t] : transfers_) transport_->cancel(id);
}

bool HttpClient::isAllowed(const std::string& url) const {
  auto o = parseOrigin(url);
  return o && std::find(allowed_.begin(), allowed_.end(), *o) != allowed_.end();
}

void HttpClient::setErrorSink(std::function<void(const std::string&)> sink) { errorSink_ = std::move(sink); }

std::size_t HttpClient::pending() const { return transfers_.size(); }

bool HttpClient::isActive(std::uint64_t id) const { return transfers_.count(id) != 0; }

TransferHandle HttpClient::send(const HttpRequest& request, HttpCallbacks callbacks) {
  std::uint64_t id = nextId_++;
  auto t = std::make_unique<Transfer>(Transfer{request, std::move(callbacks), 0, parseOrigin(request.url)});
  // The map holds the Transfer by pointer, so this reference survives the emplace and any rehash.
  Transfer& ref = *t;
  transfers_.emplace(id, std::move(t));
  launch(id, ref);
  return TransferHandle(shared_, id);
}

// Used for the first request and for each redirect hop, so both pass the same origin check.
void HttpClient::launch(std::uint64_t id, Transfer& t) {
  if (!isAllowed(t.request.url)) {
    auto o = parseOrigin(t.request.url);
    TransportResult r;
    r.outcome = TransportResult::Outcome::SecurityFailure;
    r.message = o ? "address not allowed: " + originText(*o) : "address not allowed";
    // Queued instead of reported at once, so no callback runs inside send(). The transfer stays in
    // transfers_ and counts as pending until poll() delivers the refusal.
    queued_.push_back({id, std::move(r)});
    return;
  }
  PreparedRequest p;
  p.method = t.request.method;
  p.url = t.request.url;
  if (p.method == Method::PostForm) p.body = encodeForm(t.request.form);
  p.headers = t.request.headers;
  p.connectTimeout = settings_.connectTimeout;
  switch (t.request.kind) {
    case RequestKind::Game:
      // The server may think for a while before its first byte: a total deadline only.
      p.totalTimeout = settings_.gameTimeout;
      break;
    case RequestKind::Content:
    case RequestKind::Media:
      p.totalTimeout =
          t.request.kind == RequestKind::Content ? settings_.contentTimeout : settings_.mediaTimeout;
      p.lowSpeedBytes = settings_.lowSpeedBytes;
      p.lowSpeedTime = settings_.lowSpeedTime;
      break;
  }
  p.verifyTls = settings_.verifyTls;
  p.maxBodyBytes = settings_.maxBodyBytes;
  p.streamBody = static_cast<bool>(t.callbacks.onData);
  // A redirect hop starts under the same id, which keeps the caller's handle valid.
  transport_->start(id, p);
}

// Points the transfer at the next hop. The headers (the bearer) and the form body (a
// token, a password) go on only to the first address's origin or a credential origin;
// false, with `refusal` filled, when the hop would have to post them elsewhere.
bool HttpClient::redirect(Transfer& t, const TransportResult& r, TransportResult& refusal) const {
  ++t.redirects;
  t.request.url = r.redirectUrl;
  // As browsers do: 303, and 301/302 after a POST, continue as a plain GET.
  if (r.status == 303 || (r.status != 307 && r.status != 308 && t.request.method == Method::PostForm)) {
    // Later hops see a GET too, and the form is dropped so that it cannot be sent again.
    t.request.method = Method::Get;
    t.request.form.clear();
  }
  const bool post = t.request.method == Method::PostForm;
  // With no headers and no form to repost there is nothing to withhold. launch() still checks the
  // new address against the allowed list.
  if (t.request.headers.empty() && !(post && !t.request.form.empty())) return true;
  const std::optional<Origin> next = parseOrigin(t.request.url);
  const auto& trusted = t.request.credentialOrigins;
  if (next && (next == t.home || std::find(trusted.begin(), trusted.end(), *next) != trusted.end())) return true;
  if (!post) {
    // Cleared for the rest of the transfer: a later hop back to the home origin goes without them
    // as well.
    t.request.headers.clear();
    return true;
  }
  // Only the origin is named: the address itself may carry a query worth keeping private.
  refusal.outcome = TransportResult::Outcome::SecurityFailure;
  // A zero status keeps deliver() from running onStatus for the refusal.
  refusal.status = 0;
  refusal.message = "form not posted again to another server on redirect: " +
                    (next ? originText(*next) : std::string("unreadable address"));
  return false;
}

void HttpClient::cancel(std::uint64_t id) {
  // A second cancel, or one after delivery, ends here. A refused transfer still waiting in queued_
  // gets past it, so the transport can be given an id it did not start.
  if (transfers_.erase(id) == 0) return;
  transport_->cancel(id);
}

void HttpClient::poll(std::chrono::milliseconds wait) {
  std::vector<HttpTransport::Finished> finished;
  // Swapped out so that refusals queued by callbacks or redirects during this poll wait for the
  // next one and do not grow the list being walked.
  finished.swap(queued_);
  if (!transfers_.empty()) {
    // Refusals already in hand are not held back by a blocking wait.
    auto more = transport_->poll(finished.empty() ? wait : std::chrono::milliseconds(0));
    for (auto& f : more) finished.push_back(std::move(f));
    // Pieces go out before the completions below, which keeps a streamed body in order.
    for (auto& a : transport_->takeArrived()) deliverData(a.id, a.bytes);
  }
  for (auto& f : finished) deliver(f.id, std::move(f.result));
}

void HttpClient::deliverData(std::uint64_t id, std::string_view bytes) {
  auto it = transfers_.find(id);
  if (it == transfers_.end() || bytes.empty() || !it->second->callbacks.onData) return;
  auto onData = it->second->callbacks.onData;  // the callback may cancel its transfer
  guarded([&] { onData(bytes); });
}

void HttpClient::deliver(std::uint64_t id, TransportResult r) {
  auto it = transfers_.find(id);
  if (it == transfers_.end()) return;  // cancelled meanwhile
  Transfer& t = *it->second;
  if (r.outcome == TransportResult::Outcome::Completed && isRedirectStatus(r.status) &&
      !r.redirectUrl.empty()) {
    // With maxRedirects at 3, hops are followed at counts 0, 1 and 2; a fourth redirect fails.
    if (t.redirects < settings_.maxRedirects) {
      TransportResult refusal;
      if (redirect(t, r, refusal)) {
        launch(id, t);
        return;
      }
      r = std::move(refusal);
    } else {
      // The status is left in place, so onStatus still reports the 3xx before onIoError runs.
      r.outcome = TransportResult::Outcome::IoFailure;
      r.message = "too many redirects";
    }
  }
  if (r.status > 0 && t.callbacks.onStatus) {
    // Copied because cancelling inside the callback destroys the Transfer that holds the original.
    auto onStatus = t.callbacks.onStatus;
    guarded([&] { onStatus(r.status); });
    // Looked up again since the callback may have erased the entry, or sent new requests and so
    // invalidated the iterator.
    it = transfers_.find(id);
    if (it == transfers_.end()) return;  // cancelled by the status callback
  }
  // A streamed body's last piece goes out before the completion.
  if (r.outcome == TransportResult::Outcome::Completed && r.status >= 200 && r.status < 300 &&
      it->second->callbacks.onData && !r.body.empty()) {
    deliverData(id, r.body);
    r.body.clear();
    it = transfers_.find(id);
    if (it == transfers_.end()) return;  // cancelled by the data callback
  }
  // Taken out of the map before the final callback: there the handle is already inactive, cancel()
  // has no effect, and owned keeps the callbacks alive while they run.
  std::unique_ptr<Transfer> owned = std::move(it->second);
  transfers_.erase(it);
  finish(*owned, r);
}

void HttpClient::finish(Transfer& t, const TransportResult& r) {
  auto& cb = t.callbacks;
  switch (r.outcome) {
    case TransportResult::Outcome::Completed:
      if (cb.onComplete) guarded([&] { cb.onComplete(r.status, r.body); });
      break;
    case TransportResult::Outcome::IoFailure:
      if (r.timedOut && settings_.onTimedOut) {
        // The query may carry something private; the path says which request it was.
        const std::string& url = t.request.url;
        const std::string shown = url.substr(0, url.find_first_of("?#"));
        // Guarded separately from onIoError, so an exception here does not cost the caller its
        // result.
        guarded([&] { settings_.onTimedOut("HTTP timed out " + shown + " (" + r.message + ")"); });
      }
      if (cb.onIoError) guarded([&] { cb.onIoError(r.message); });
      break;
    case TransportResult::Outcome::SecurityFailure:
      if (cb.onSecurityError) guarded([&] { cb.onSecurityError(r.message); });
      break;
  }
}

// Runs a callback so that no exception reaches the delivery loop, where it would drop the results
// still waiting in poll().
void HttpClient::guarded(const std::function<void()>& fn) {
  std::string what;
  try {
    fn();
    return;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
    what = "unknown exception";
  }
  if (errorSink_) {
    // The sink is foreign code as well; if it throws, the original message goes to stderr.
    try {
      errorSink_(what);
    } catch (...) {
      std::fprintf(stderr, "http: error sink threw while reporting: %s\n", what.c_str());
    }
  } else {
    std::fprintf(stderr, "http: uncaught exception in a callback: %s\n", what.c_str());
  }
}

}  // namespace qf::net
