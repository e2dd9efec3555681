#include "platform/net/stream.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <deque>
#include <thread>

#include <asio.hpp>

#include "platform/core/guard.hpp"

namespace qf::net {

namespace {

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

bool streamAllowed(const std::string& host, int port, const std::vector<std::string>& allowedHosts) {
  if (host.empty() || port <= 0 || port > 65535) return false;
  const std::string wanted = lower(host);
  for (const std::string& entry : allowedHosts) {
    const auto colon = entry.rfind(':');
    // An IPv6 address without brackets has colons of its own: the whole entry is the host.
    const bool hasPort = colon != std::string::npos && entry.find(':') == colon;
    const std::string entryHost = lower(hasPort ? entry.substr(0, colon) : entry);
    if (entryHost != wanted) continue;
    if (!hasPort || entry.substr(colon + 1) == std::to_string(port)) return true;
  }
  return false;
}

struct StreamContext::Impl {
  asio::io_context io;
  std::vector<std::weak_ptr<TcpStream::State>> streams;
  FrameShare share;
  std::size_t delivered = 0;  // bytes handed out in the running poll
};

StreamContext::StreamContext(FrameShare share) : impl_(std::make_shared<Impl>()) {
  share.bytes = std::max<std::size_t>(share.bytes, 1);
  share.handlers = std::max<std::size_t>(share.handlers, 1);
  impl_->share = share;
}

std::size_t StreamContext::lastPollBytes() const { return impl_->delivered; }
const FrameShare& StreamContext::share() const { return impl_->share; }

void StreamContext::post(std::function<void()> fn) { asio::post(impl_->io, std::move(fn)); }

std::size_t StreamContext::poll(Guard* guard) {
  Impl& im = *impl_;
  im.delivered = 0;
  std::size_t ran = 0;
  // One handler at a time: a read handler arms the next read at once, so while bytes keep
  // coming there is always one ready, and only the share ends the poll.
  while (ran < im.share.handlers && im.delivered < im.share.bytes) {
    im.io.restart();
    std::size_t one = 0;
    auto step = [&] { one = im.io.poll_one(); };
    // A handler that throws leaves poll_one(); go on with the rest, as the frame loop would.
    if (guard ? !guard->run(step) : (step(), false)) {
      ++ran;
      continue;
    }
    if (one == 0) break;
    ran += one;
  }
  return ran;
}

std::size_t StreamContext::pollFor(std::chrono::milliseconds wait, Guard* guard) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    if (std::size_t ran = poll(guard)) return ran;
    if (std::chrono::steady_clock::now() >= deadline) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Shared with the handlers in flight; a handler of an older attempt (the generation moved on
// through close() or a new connect()) does nothing.
struct TcpStream::State {
  explicit State(std::shared_ptr<StreamContext::Impl> c)
      : context(std::move(c)), socket(context->io), resolver(context->io), deadline(context->io) {}
  std::shared_ptr<StreamContext::Impl> context;  // before the socket: it must go last
  asio::ip::tcp::socket socket;
  asio::ip::tcp::resolver resolver;
  asio::steady_timer deadline;
  Callbacks callbacks;
  std::uint64_t generation = 0;
  bool connecting = false, connected = false;
  std::deque<std::string> outgoing;
  std::array<char, 16 * 1024> readBuffer{};

  void shut() {
    ++generation;
    asio::error_code ignored;
    resolver.cancel();
    deadline.cancel();
    socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
    connecting = connected = false;
    outgoing.clear();
  }
};

StreamContext::~StreamContext() {
  // Handlers in flight hold their stream's state, and the state holds the context: close every
  // stream and let the cancelled handlers go, so nothing keeps the other alive.
  for (const auto& weak : impl_->streams)
    if (auto s = weak.lock()) s->shut();
  impl_->io.restart();
  impl_->io.poll();
}

namespace {

using StatePtr = std::shared_ptr<TcpStream::State>;

void lost(const StatePtr& s, const std::string& why) {
  s->shut();
  if (s->callbacks.onClosed) s->callbacks.onClosed(why);
}

void readMore(const StatePtr& s) {
  const std::uint64_t gen = s->generation;
  StreamContext::Impl& context = *s->context;
  if (context.delivered >= context.share.bytes) {
    // This frame's share is spent: the next read is armed by the next poll.
    asio::post(context.io, [s, gen] {
      if (gen == s->generation) readMore(s);
    });
    return;
  }
  // No read larger than what is left of the share, so a read that ends in this poll cannot
  // overrun it (one armed now and ending in a later poll fits a whole share).
  const std::size_t most = std::min(s->readBuffer.size(), context.share.bytes - context.delivered);
  const auto into = asio::buffer(s->readBuffer.data(), most);
  s->socket.async_read_some(into, [s, gen](const asio::error_code& ec, std::size_t n) {
    if (gen != s->generation) return;
    if (ec) {
      lost(s, ec == asio::error::eof ? "closed by the server" : ec.message());
      return;
    }
    s->context->delivered += n;
    if (s->callbacks.onData) s->callbacks.onData(std::string_view(s->readBuffer.data(), n));
    if (gen == s->generation) readMore(s);
  });
}

void writeNext(const StatePtr& s) {
  if (s->outgoing.empty()) return;
  const std::uint64_t gen = s->generation;
  asio::async_write(s->socket, asio::buffer(s->outgoing.front()), [s, gen](const asio::error_code& ec, std::size_t) {
    if (gen != s->generation) return;
    if (ec) {
      lost(s, ec.message());
      return;
    }
    s->outgoing.pop_front();
    writeNext(s);
  });
}

void failConnect(const StatePtr& s, const std::string& why) {
  s->shut();
  if (s->callbacks.onConnect) s->callbacks.onConnect(false, why);
}

}  // namespace

TcpStream::TcpStream(StreamContext& context, StreamSettings settings, Callbacks callbacks)
    : settings_(std::move(settings)), state_(std::make_shared<State>(context.impl())) {
  state_->callbacks = std::move(callbacks);
  auto& streams = context.impl()->streams;
  std::erase_if(streams, [](const auto& weak) { return weak.expired(); });
  streams.push_back(state_);
}

TcpStream::~TcpStream() { close(); }

bool TcpStream::connect(const std::string& host, int port, std::string* why) {
  if (state_->connecting || state_->connected) {
    if (why) *why = "already open";
    return false;
  }
  if (!streamAllowed(host, port, settings_.allowedHosts)) {
    if (why) *why = host + ":" + std::to_string(port) + " is not an allowed server";
    return false;
  }
  StatePtr s = state_;
  s->shut();
  s->connecting = true;
  const std::uint64_t gen = s->generation;
  s->deadline.expires_after(settings_.connectTimeout);
  s->deadline.async_wait([s, gen](const asio::error_code& ec) {
    if (ec || gen != s->generation) return;
    failConnect(s, "timed out");
  });
  s->resolver.async_resolve(host, std::to_string(port),
                            [s, gen](const asio::error_code& ec, asio::ip::tcp::resolver::results_type results) {
                              if (gen != s->generation) return;
                              if (ec) {
                                failConnect(s, ec.message());
                                return;
                              }
                              asio::async_connect(s->socket, results,
                                                  [s, gen](const asio::error_code& ec2, const asio::ip::tcp::endpoint&) {
                                                    if (gen != s->generation) return;
                                                    if (ec2) {
                                                      failConnect(s, ec2.message());
                                                      return;
                                                    }
                                                    s->deadline.cancel();
                                                    s->connecting = false;
                                                    s->connected = true;
                                                    asio::error_code ignored;
                                                    s->socket.set_option(asio::ip::tcp::no_delay(true), ignored);
                                                    readMore(s);
                                                    if (s->callbacks.onConnect) s->callbacks.onConnect(true, "");
                                                  });
                            });
  return true;
}

bool TcpStream::write(std::string bytes) {
  if (!state_->connected) return false;
  state_->outgoing.push_back(std::move(bytes));
  if (state_->outgoing.size() == 1) writeNext(state_);
  return true;
}

void TcpStream::close() { state_->shut(); }
bool TcpStream::connected() const { return state_->connected; }
bool TcpStream::connecting() const { return state_->connecting; }

}  // namespace qf::net
