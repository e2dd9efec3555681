// The real transport: libcurl's multi interface, driven from HttpClient::poll on the game
// thread (curl may resolve names on a thread of its own; nothing of ours runs there).
#include <curl/curl.h>

#include <cstdlib>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "platform/net/http.hpp"

namespace qf::net {

namespace {

// Goes through call_once because curl's global setup must run once per process, however many
// transports are made.
void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Lets resultOf tell a security failure from an ordinary I/O one. CURLE_UNSUPPORTED_PROTOCOL
// counts as security because start() allows only http and https; a timeout falls to the default
// and stays an I/O failure.
bool isSecurityCode(CURLcode c) {
  switch (c) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
    case CURLE_UNSUPPORTED_PROTOCOL:
      return true;
    default:
      return false;
  }
}

// Loopback never goes through a proxy; the user's own exceptions are kept.
std::string noProxyList() {
  std::string list = "localhost,127.0.0.1,::1";
  for (const char* name : {"no_proxy", "NO_PROXY"}) {
    if (const char* v = std::getenv(name); v && *v) {
      list += ',';
      list += v;
      break;
    }
  }
  return list;
}

// One transfer's state. curl keeps raw pointers to this object and its error buffer, so it must
// not move while the handle lives; the map therefore holds it by unique_ptr.
struct Easy {
  HttpTransport::Id id = 0;
  CURL* handle = nullptr;
  curl_slist* headers = nullptr;
  std::string response;
  std::string arrived;  // streamed 2xx body bytes not yet taken
  bool stream = false;
  // Counts bytes over the whole transfer, including those takeArrived has already handed out, so
  // the cap holds for streamed bodies too.
  std::size_t received = 0;
  std::size_t maxBody = 0;
  bool tooLong = false;
  char error[CURL_ERROR_SIZE] = {};

  // The header list goes after the handle, because curl uses the list in place without copying it.
  ~Easy() {
    if (handle) curl_easy_cleanup(handle);
    if (headers) curl_slist_free_all(headers);
  }
};

std::size_t onWrite(char* data, std::size_t size, std::size_t count, void* user) {
  auto* e = static_cast<Easy*>(user);
  std::size_t n = size * count;
  // A maxBody of 0 means no cap. With maxBody 100 and 90 received, 10 more bytes pass and 11 abort
  // the transfer, with none of those 11 stored.
  if (e->maxBody && e->received + n > e->maxBody) {
    e->tooLong = true;
    return 0;  // aborts the transfer
  }
  e->received += n;
  // Status stays 0 unless streaming, so unstreamed bodies gather in response. A streamed 404 goes
  // there too, which keeps error pages out of takeArrived.
  long status = 0;
  if (e->stream) curl_easy_getinfo(e->handle, CURLINFO_RESPONSE_CODE, &status);
  (status >= 200 && status < 300 ? e->arrived : e->response).append(data, n);
  return n;
}

class CurlTransport final : public HttpTransport {
 public:
  CurlTransport() : noProxy_(noProxyList()) {
    globalInit();
    multi_ = curl_multi_init();
  }

  // Each handle must leave the multi handle before it is cleaned up, and the multi handle goes
  // last.
  ~CurlTransport() override {
    for (auto& [id, e] : easy_) curl_multi_remove_handle(multi_, e->handle);
    easy_.clear();
    curl_multi_cleanup(multi_);
  }

  // Only sets the transfer up; poll moves the bytes. A failure here is not returned to the caller
  // but queued by fail() for the next poll.
  void start(Id id, const PreparedRequest& r) override {
    auto e = std::make_unique<Easy>();
    e->id = id;
    e->maxBody = r.maxBodyBytes;
    e->stream = r.streamBody;
    e->handle = curl_easy_init();
    if (!e->handle) return fail(id, "could not create a transfer");
    CURL* h = e->handle;
    curl_easy_setopt(h, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);  // HttpClient checks every hop
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_NOPROXY, noProxy_.c_str());
    curl_easy_setopt(h, CURLOPT_USERAGENT, "quillfen");
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, e->error);
    curl_easy_setopt(h, CURLOPT_PRIVATE, e.get());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onWrite);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, e.get());
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.connectTimeout.count()));
    if (r.totalTimeout.count() > 0)
      curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(r.totalTimeout.count()));
    if (r.lowSpeedBytes > 0) {
      curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, r.lowSpeedBytes);
      curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(r.lowSpeedTime.count()));
    }
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, r.verifyTls ? 1L : 0L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, r.verifyTls ? 2L : 0L);
    if (r.method == Method::PostForm) {
      curl_easy_setopt(h, CURLOPT_POST, 1L);
      // curl sends a request again when a kept connection closes before any reply; the server
      // may have applied a form already, so forms always open their own connection.
      curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, 1L);
      // The size must be set before the copy: curl then copies exactly that many bytes instead of
      // stopping at the first zero byte.
      curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
      curl_easy_setopt(h, CURLOPT_COPYPOSTFIELDS, r.body.c_str());
      e->headers = curl_slist_append(e->headers, "Content-Type: application/x-www-form-urlencoded");
      // An empty Expect header stops curl from asking for a "100 Continue" and waiting for it
      // before sending a larger form.
      e->headers = curl_slist_append(e->headers, "Expect:");
    } else {
      curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    }
    for (const auto& [name, value] : r.headers) {
      e->headers = curl_slist_append(e->headers, (name + ": " + value).c_str());
    }
    if (e->headers) curl_easy_setopt(h, CURLOPT_HTTPHEADER, e->headers);
    if (curl_multi_add_handle(multi_, h) != CURLM_OK) return fail(id, "could not start the transfer");
    easy_[id] = std::move(e);
  }

  // Also drops a failure still queued in early_, so no result for this id comes out of a later
  // poll. An unknown id does nothing.
  void cancel(Id id) override {
    auto it = easy_.find(id);
    if (it != easy_.end()) {
      curl_multi_remove_handle(multi_, it->second->handle);
      easy_.erase(it);
    }
    std::erase_if(early_, [id](const Finished& f) { return f.id == id; });
  }

  std::vector<Arrived> takeArrived() override {
    std::vector<Arrived> out;
    for (auto& [id, e] : easy_)
      if (!e->arrived.empty()) out.push_back({id, std::exchange(e->arrived, {})});
    return out;
  }

  std::vector<Finished> poll(std::chrono::milliseconds wait) override {
    std::vector<Finished> out;
    out.swap(early_);
    if (easy_.empty()) return out;
    // Queued failures are returned without waiting for network activity first.
    if (out.empty() && wait.count() > 0)
      curl_multi_poll(multi_, nullptr, 0, static_cast<int>(wait.count()), nullptr);
    int running = 0;
    curl_multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Easy* raw = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
      if (!raw) continue;
      // The order matters: resultOf still needs the handle, msg is invalid once the handle is
      // removed, and erasing frees raw.
      out.push_back({raw->id, resultOf(*raw, msg->data.result)});
      curl_multi_remove_handle(multi_, raw->handle);
      easy_.erase(raw->id);
    }
    return out;
  }

 private:
  static TransportResult resultOf(Easy& e, CURLcode code) {
    TransportResult r;
    long status = 0;
    curl_easy_getinfo(e.handle, CURLINFO_RESPONSE_CODE, &status);
    r.status = static_cast<int>(status);
    if (code == CURLE_OK) {
      r.outcome = TransportResult::Outcome::Completed;
      // For a streamed reply this is only the untaken tail: of 1000 bytes with 900 already taken,
      // the body holds the last 100.
      r.body = e.arrived.empty() ? std::move(e.response) : std::move(e.arrived);
      char* location = nullptr;
      if (curl_easy_getinfo(e.handle, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
        r.redirectUrl = location;
      return r;
    }
    r.outcome = isSecurityCode(code) ? TransportResult::Outcome::SecurityFailure
                                     : TransportResult::Outcome::IoFailure;
    // curl uses this one code for the connect, total and low-speed limits alike.
    r.timedOut = code == CURLE_OPERATION_TIMEDOUT;
    // Checked first, since curl itself would report the abort from onWrite only as a write error.
    if (e.tooLong) {
      r.message = "reply larger than " + std::to_string(e.maxBody) + " bytes";
    } else {
      r.message = e.error[0] ? std::string(e.error) : std::string(curl_easy_strerror(code));
    }
    return r;
  }

  void fail(Id id, const std::string& message) {
    TransportResult r;
    r.outcome = TransportResult::Outcome::IoFailure;
    r.message = message;
    early_.push_back({id, std::move(r)});
  }

  CURLM* multi_ = nullptr;
  std::string noProxy_;
  std::unordered_map<Id, std::unique_ptr<Easy>> easy_;
  std::vector<Finished> early_;
};

}  // namespace

std::unique_ptr<HttpTransport> makeCurlTransport() { return std::make_unique<CurlTransport>(); }

}  // namespace qf::net
