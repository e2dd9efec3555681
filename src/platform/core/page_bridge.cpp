/*
 * Plays a web page in memory: calls are logged and answered from preset results, and registered
 * callbacks run on demand, through the guard if one is set.
 */
#include "platform/core/page_bridge.hpp"

#include "platform/core/guard.hpp"

namespace qf {

PageBridge::Json RecordingPageBridge::call(const std::string& name, const Json& args) {
  calls_.push_back({name, args});
  auto it = results_.find(name);
  return it == results_.end() ? Json() : it->second;
}

void RecordingPageBridge::addCallback(const std::string& name, Callback callback) {
  // Replacing a callback keeps its first place in the order and adds no second entry.
  if (!callbacks_.count(name)) callbackOrder_.push_back(name);
  callbacks_[name] = std::move(callback);
}

std::vector<PageBridge::Json> RecordingPageBridge::callsTo(const std::string& name) const {
  std::vector<Json> out;
  for (const auto& c : calls_) {
    if (c.name == name) out.push_back(c.args);
  }
  return out;
}

bool RecordingPageBridge::invoke(const std::string& name, const std::string& argument) {
  auto it = callbacks_.find(name);
  if (it == callbacks_.end()) return false;
  // Running a copy keeps the function alive if its map entry is overwritten meanwhile.
  Callback cb = it->second;  // the callback may replace itself
  if (guard_)
    guard_->run([&] { cb(argument); });
  else
    cb(argument);
  return true;
}

}  // namespace qf
