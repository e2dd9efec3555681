#pragma once
// The chat controller's view of a chat server: operations return nothing, and every outcome
// arrives as a ChatEvent dispatched by the implementing object.
#include <string>

#include "chat/Channel.hpp"
#include "chat/ChatEvent.hpp"
#include "chat/IAuthenticationSystem.hpp"
#include "platform/display/event.hpp"

namespace qf {

class AS_Login;

class IChatSystem : public EventDispatcher {
 public:
  ~IChatSystem() override = default;
  // `auth` is an AS_Login on which authenticate has run.
  virtual void login(AS_Login& auth) = 0;
  virtual void join(const Channel& channel, const std::string* password = nullptr, bool create = false) = 0;
  virtual void leave(const Channel& channel, bool autocleanup = false) = 0;
  virtual void say(const Channel& channel, const std::string& text) = 0;
  virtual void list(const std::string* filter = nullptr) = 0;
  virtual void members(const Channel& channel) = 0;
  virtual void ignore(const std::string& target, const std::string& displayName) = 0;
  virtual void unignore(const std::string& target) = 0;
  // Reports a failure of the named operation as a failed "say" whose "error" is the text.
  virtual void error(const std::string& command, const std::string& text) = 0;
};

}  // namespace qf
