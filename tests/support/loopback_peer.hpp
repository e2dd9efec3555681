#pragma once
// The far side of a stream test: a socket listening on a free loopback port that accepts one
// connection, and can pour bytes into it from a thread of its own as fast as the socket takes
// them (a server that keeps sending). With it, the presenter of a frame loop that has nothing
// to show, its fake clock moved one frame a frame.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "platform/core/clock.hpp"
#include "platform/core/main_loop.hpp"
#include "support/wait_limit.hpp"

namespace qf::test {

struct LoopbackListener {
  LoopbackListener() {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd, 1);
    socklen_t n = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    port = ntohs(a.sin_port);
  }
  ~LoopbackListener() {
    if (pouring.joinable()) pouring.join();
    if (peer >= 0) ::close(peer);
    ::close(fd);
  }
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  // Accepts the connection, running `pump` (the client's polls) while it has not come; false
  // when none came within the wait.
  bool acceptWhile(const std::function<void()>& pump) {
    const auto until = waitLimit(std::chrono::seconds(5));
    while (peer < 0 && std::chrono::steady_clock::now() < until) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 1) > 0) {
        peer = ::accept(fd, nullptr, nullptr);
      } else {
        pump();
      }
    }
    return peer >= 0;
  }

  // Writes `bytes` to the accepted connection from a thread, `written` counting them.
  void pour(std::string bytes) {
    poured = std::move(bytes);
    pouring = std::thread([this] {
      while (written < poured.size()) {
        const ssize_t n = ::send(peer, poured.data() + written,
                                 std::min<std::size_t>(4096, poured.size() - written), MSG_NOSIGNAL);
        if (n <= 0) return;
        written += static_cast<std::size_t>(n);
      }
    });
  }
  // Waits until at least `bytes` have gone into the socket; false when they did not in time.
  bool waitWritten(std::size_t bytes) const {
    const auto until = waitLimit(std::chrono::seconds(5));
    while (written < bytes && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return written >= bytes;
  }

  int fd = -1, peer = -1, port = 0;
  std::string poured;
  std::atomic<std::size_t> written{0};
  std::thread pouring;
};

class IdlePresenter final : public Presenter {
 public:
  explicit IdlePresenter(FakeClock& clock) : clock_(clock) {}
  bool pumpEvents() override { return true; }
  void present(const BitmapData&) override {}
  void waitNextFrame(std::int64_t start, std::int64_t frameMs) override { clock_.set(start + frameMs); }

 private:
  FakeClock& clock_;
};

}  // namespace qf::test
