#pragma once
// HTTP for the game thread. One HttpClient per process; its poll() runs every frame (also
// while the game is halted) and delivers every result there, never inside send().
//
//   HttpClient http(settings);
//   HttpRequest r = HttpRequest::postForm(api + "player/getinfo", {{"version", "128"}});
//   auto t = http.send(r, {.onComplete = [](int status, const std::string& body) {...},
//                          .onIoError = [](const std::string& why) {...}});
//   ... every frame: http.poll();
//
// Only the configured servers are reached: an address whose scheme, host and port are not
// on the allowed list (also a redirect target) is a security failure and sends nothing.
// Redirects are followed here, hop by hop, so each hop is checked before it is requested.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qf::net {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// A request's scheme, host and port, the unit of the allowed list.
struct Origin {
  std::string scheme;  // "http" or "https"
  std::string host;    // lower case; IPv6 without brackets
  int port = 0;        // default port filled in
  bool operator==(const Origin&) const = default;
};

// The origin of an absolute http(s) address; none for anything else (other schemes,
// relative or malformed addresses).
std::optional<Origin> parseOrigin(const std::string& url);

// application/x-www-form-urlencoded body. A name given twice is sent once, at its first
// position, with the later value.
std::string encodeForm(const Pairs& pairs);
// Percent-encoding of one form name or value (unreserved characters kept, space as %20).
std::string urlEncode(const std::string& text);

enum class Method { Get, PostForm };
// What a request is for; its deadlines follow from it (HttpSettings).
//   Game:    the game server's requests (forms, the connection probe);
//   Content: texts and pictures from the content server (the language file and list, the hex
//            map's header, pictures);
//   Media:   sounds and videos, the large downloads.
enum class RequestKind { Game, Content, Media };

struct HttpRequest {
  Method method = Method::PostForm;
  std::string url;
  Pairs form;     // POST only, in order
  Pairs headers;  // e.g. {"Authorization", "Bearer ..."}
  RequestKind kind = RequestKind::Game;
  // Origins a redirect may take the headers and the form body to, besides the first
  // address's own (the game servers, for the login token). A redirect anywhere else is
  // followed without the headers when it continues as a GET, and refused when it would
  // post the form again.
  std::vector<Origin> credentialOrigins;

  static HttpRequest postForm(std::string url, Pairs form = {}, Pairs headers = {});
  static HttpRequest get(std::string url, RequestKind kind = RequestKind::Content);
};

struct HttpSettings {
  // Addresses of the servers the client may reach, e.g. "http://127.0.0.1:8080/"; only
  // their scheme, host and port count.
  std::vector<std::string> allowedOrigins;
  std::chrono::milliseconds connectTimeout{10'000};
  // Every request ends by its kind's total deadline, whatever the server does. A request that
  // runs out is an input/output failure like any other, and is reported to onTimedOut first.
  std::chrono::milliseconds gameTimeout{60'000};     // Game
  std::chrono::milliseconds contentTimeout{60'000};  // Content: 180 KB of language file at 3 KB/s
  std::chrono::milliseconds mediaTimeout{300'000};   // Media: a few MB of sound or video
  // Downloads (Content, Media) also fail once they stay below this rate for this long: a stalled
  // or trickling server ends in seconds, and the slowest real line (tens of KB/s) passes.
  long lowSpeedBytes = 1024;
  std::chrono::seconds lowSpeedTime{15};
  // Told of every request that ran out (its address without the query, and curl's words).
  std::function<void(const std::string& message)> onTimedOut;
  bool verifyTls = true;
  int maxRedirects = 3;
  std::size_t maxBodyBytes = 64u * 1024u * 1024u;  // longer replies are input/output failures
};

// Exactly one of onComplete, onIoError, onSecurityError runs per transfer (none after
// cancel()). onStatus, when the server answered, runs just before it.
struct HttpCallbacks {
  std::function<void(int status)> onStatus;
  std::function<void(int status, const std::string& body)> onComplete;
  std::function<void(const std::string& message)> onIoError;        // refused, DNS, time-out
  std::function<void(const std::string& message)> onSecurityError;  // TLS, disallowed host
  // With it, a successful (2xx) answer's body arrives here in pieces, as it comes in and in
  // order, and onComplete then gets an empty body. Other answers still come whole.
  std::function<void(std::string_view bytes)> onData;
};

// What a transport reports about one transfer.
struct TransportResult {
  enum class Outcome { Completed, IoFailure, SecurityFailure };
  Outcome outcome = Outcome::Completed;
  int status = 0;           // HTTP status when the server answered, else 0
  std::string body;         // Completed only
  std::string message;      // failures
  std::string redirectUrl;  // absolute Location of a 3xx answer, when there is one
  bool timedOut = false;    // an IoFailure because a deadline or the low-speed floor ran out
};

// The request as the transport sends it (form already encoded, limits resolved).
struct PreparedRequest {
  Method method = Method::PostForm;
  std::string url;
  std::string body;
  Pairs headers;
  std::chrono::milliseconds connectTimeout{};
  std::chrono::milliseconds totalTimeout{};  // 0: none
  long lowSpeedBytes = 0;                    // 0: none
  std::chrono::seconds lowSpeedTime{};
  bool verifyTls = true;
  std::size_t maxBodyBytes = 0;
  bool streamBody = false;  // hand a 2xx body out as it arrives (takeArrived)
};

// Moves bytes; never follows redirects itself. The real one is curl (makeCurlTransport).
class HttpTransport {
 public:
  using Id = std::uint64_t;
  struct Finished {
    Id id;
    TransportResult result;
  };
  virtual ~HttpTransport() = default;
  virtual void start(Id id, const PreparedRequest& request) = 0;
  virtual void cancel(Id id) = 0;
  // Advances the transfers without blocking longer than `wait` and returns those that ended.
  // A streamed transfer's bytes not yet taken come in its result's body.
  virtual std::vector<Finished> poll(std::chrono::milliseconds wait) = 0;
  // The body bytes of streamed, still running transfers received since the last call.
  struct Arrived {
    Id id;
    std::string bytes;
  };
  virtual std::vector<Arrived> takeArrived() { return {}; }
};

std::unique_ptr<HttpTransport> makeCurlTransport();

class HttpClient;

// Refers to one transfer; dropping it does not cancel the transfer.
class TransferHandle {
 public:
  TransferHandle() = default;
  // Ends the transfer; afterwards none of its callbacks runs. Harmless when it is over.
  void cancel();
  // True until the transfer's last callback has been chosen or it was cancelled.
  bool active() const;

 private:
  friend class HttpClient;
  struct Shared;
  TransferHandle(std::weak_ptr<Shared> client, std::uint64_t id) : client_(std::move(client)), id_(id) {}
  std::weak_ptr<Shared> client_;
  std::uint64_t id_ = 0;
};

class HttpClient {
 public:
  explicit HttpClient(HttpSettings settings, std::unique_ptr<HttpTransport> transport = makeCurlTransport());
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  TransferHandle send(const HttpRequest& request, HttpCallbacks callbacks);
  // Delivers what has arrived. `wait` > 0 blocks up to that long for network activity
  // first (tests, tools); the frame loop polls with 0.
  void poll(std::chrono::milliseconds wait = std::chrono::milliseconds(0));
  // Transfers started and not yet finished or cancelled.
  std::size_t pending() const;
  // Whether an address points at one of the allowed servers.
  bool isAllowed(const std::string& url) const;

  // Receives the message of an exception that escaped a callback; polling goes on.
  void setErrorSink(std::function<void(const std::string&)> sink);

 private:
  friend class TransferHandle;
  struct Transfer;
  void cancel(std::uint64_t id);
  bool isActive(std::uint64_t id) const;
  void deliver(std::uint64_t id, TransportResult result);
  void deliverData(std::uint64_t id, std::string_view bytes);
  void finish(Transfer& t, const TransportResult& r);
  void guarded(const std::function<void()>& fn);
  void launch(std::uint64_t id, Transfer& t);
  bool redirect(Transfer& t, const TransportResult& r, TransportResult& refusal) const;

  HttpSettings settings_;
  std::vector<Origin> allowed_;
  std::unique_ptr<HttpTransport> transport_;
  std::shared_ptr<TransferHandle::Shared> shared_;
  std::unordered_map<std::uint64_t, std::unique_ptr<Transfer>> transfers_;
  std::vector<HttpTransport::Finished> queued_;  // refusals, delivered on the next poll
  std::uint64_t nextId_ = 1;
  std::function<void(const std::string&)> errorSink_;
};

// Opens an address in the desktop's browser (xdg-open, started without a shell). Only
// http and https addresses of the allowed origins are opened; false otherwise or when
// the launcher could not be started.
using SpawnFn = std::function<bool(const std::vector<std::string>& argv)>;
bool openWebPage(const std::string& url, const std::vector<std::string>& allowedOrigins);
bool openWebPage(const std::string& url, const std::vector<std::string>& allowedOrigins,
                 const SpawnFn& spawn);

}  // namespace qf::net
