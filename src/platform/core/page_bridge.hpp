#pragma once
// The bridge to a hosting web page: calling named page functions and registering callbacks
// the page may call with one text argument. The desktop client has no page (local mode).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/value.hpp"

namespace qf {

class Guard;

class PageBridge {
 public:
  using Json = qf::value::Json;
  using Callback = std::function<void(const std::string& argument)>;

  virtual ~PageBridge() = default;
  virtual bool available() const = 0;
  // Calls a page function with a JSON list of arguments; null when there is no answer.
  virtual Json call(const std::string& name, const Json& args) = 0;
  // Registers (or replaces) the callback the page calls by this name.
  virtual void addCallback(const std::string& name, Callback callback) = 0;
};

// No page: calls answer null and callbacks are never called.
class NoPageBridge final : public PageBridge {
 public:
  bool available() const override { return false; }
  Json call(const std::string&, const Json&) override { return Json(); }
  void addCallback(const std::string&, Callback) override {}
};

// A page for tests: records every call, answers with results set per function name, and
// lets the test play the page by invoking the registered callbacks.
class RecordingPageBridge final : public PageBridge {
 public:
  struct Call {
    std::string name;
    Json args;
  };

  bool available() const override { return available_; }
  Json call(const std::string& name, const Json& args) override;
  void addCallback(const std::string& name, Callback callback) override;

  void setAvailable(bool on) { available_ = on; }
  void setResult(const std::string& name, Json result) { results_[name] = std::move(result); }
  // Callbacks invoked by the test run inside this guard when one is set.
  void setGuard(Guard* guard) { guard_ = guard; }

  const std::vector<Call>& calls() const { return calls_; }
  // The calls made to one page function, in order.
  std::vector<Json> callsTo(const std::string& name) const;
  void clearCalls() { calls_.clear(); }

  bool hasCallback(const std::string& name) const { return callbacks_.count(name) > 0; }
  // Names in the order they were first registered.
  const std::vector<std::string>& callbackNames() const { return callbackOrder_; }
  // Plays the page calling a callback; false when none is registered under the name.
  bool invoke(const std::string& name, const std::string& argument);

 private:
  bool available_ = true;
  Guard* guard_ = nullptr;
  std::vector<Call> calls_;
  std::map<std::string, Json> results_;
  std::map<std::string, Callback> callbacks_;
  std::vector<std::string> callbackOrder_;
};

}  // namespace qf
