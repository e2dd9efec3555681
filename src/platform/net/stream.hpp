#pragma once
// Long-lived two-way TCP streams for the game thread (the chat). One StreamContext per
// process; its poll() runs every frame and never blocks, and every callback runs inside it.
//
//   StreamContext streams;
//   TcpStream s(streams, {.allowedHosts = {"127.0.0.1"}}, {.onConnect = ..., .onData = ...});
//   s.connect("127.0.0.1", 9933);
//   ... every frame: streams.poll(&guard);
//
// Only allowed hosts are reached: connect() to any other host and port starts nothing.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qf {
class Guard;
}

namespace qf::net {

struct StreamSettings {
  // "host" (any port) or "host:port" entries; hosts compare without case.
  std::vector<std::string> allowedHosts;
  std::chrono::milliseconds connectTimeout{10'000};  // resolving and connecting together
};

// Whether host and port are on the allowed list.
bool streamAllowed(const std::string& host, int port, const std::vector<std::string>& allowedHosts);

// The streams' share of one frame: a poll stops once its handlers have handed this many bytes to
// the callbacks, or after this many handlers, and leaves the rest for the next frame. A server
// that keeps sending then delays its own lines (they wait in the socket, and TCP slows the
// sender), never the frame: 16 KiB a frame is 640 KiB a second at 40 frames, far above chat.
struct FrameShare {
  std::size_t bytes = 16 * 1024;
  std::size_t handlers = 64;
};

class StreamContext {
 public:
  explicit StreamContext(FrameShare share = {});
  ~StreamContext();
  StreamContext(const StreamContext&) = delete;
  StreamContext& operator=(const StreamContext&) = delete;

  // Runs the handlers that are ready, within the frame's share, each inside the guard when one
  // is given (an exception that escapes one goes to the guard, and the others still run).
  // Returns how many ran.
  std::size_t poll(Guard* guard = nullptr);
  // The bytes the last poll handed to onData callbacks.
  std::size_t lastPollBytes() const;
  const FrameShare& share() const;
  // Tests and tools: polls until a handler ran or `wait` passed.
  std::size_t pollFor(std::chrono::milliseconds wait, Guard* guard = nullptr);

  // Runs fn in a later poll (for reports that must not run inside the call that caused them).
  void post(std::function<void()> fn);

  struct Impl;
  // Streams share it, so a stream that outlives the context still closes cleanly.
  const std::shared_ptr<Impl>& impl() const { return impl_; }

 private:
  std::shared_ptr<Impl> impl_;
};

class TcpStream {
 public:
  // None of them runs after close() or the stream's end.
  struct Callbacks {
    std::function<void(bool ok, const std::string& why)> onConnect;  // once per connect()
    std::function<void(std::string_view bytes)> onData;
    // The connection made ended from the far side or through a failed read or write.
    std::function<void(const std::string& why)> onClosed;
  };

  TcpStream(StreamContext& context, StreamSettings settings, Callbacks callbacks);
  ~TcpStream();
  TcpStream(const TcpStream&) = delete;
  TcpStream& operator=(const TcpStream&) = delete;

  // Starts resolving and connecting. False (and nothing started) when the stream is open or
  // opening, or the host and port are not allowed; `why` then says which.
  bool connect(const std::string& host, int port, std::string* why = nullptr);
  // Queues bytes for sending, in order. False when no connection is open.
  bool write(std::string bytes);
  // Ends the connection, or the attempt, at once; queued bytes are dropped.
  void close();
  bool connected() const;
  bool connecting() const;

  struct State;

 private:
  StreamSettings settings_;
  std::shared_ptr<State> state_;
};

}  // namespace qf::net
