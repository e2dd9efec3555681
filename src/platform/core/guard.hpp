#pragma once
// The one guard around everything the game thread runs (hooks, posted work, timer
// callbacks, page callbacks): an escaping exception goes to the uncaught-error sink and
// the caller goes on, as the runtime's uncaught-error handler did.
#include <functional>
#include <string>

namespace qf {

class Guard {
 public:
  // Receives the exception's message (what() for standard exceptions).
  using Sink = std::function<void(const std::string& message)>;

  void setSink(Sink sink) { sink_ = std::move(sink); }
  // Runs fn. Returns false when an exception escaped it (and was handed to the sink).
  bool run(const std::function<void()>& fn) noexcept;
  // Hands a message to the sink as if an exception had carried it.
  void report(const std::string& message) noexcept;

 private:
  Sink sink_;
};

}  // namespace qf
