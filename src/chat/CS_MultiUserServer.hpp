#pragma once
// The chat system over the multi-user chat server: the connection, the login, the rooms the
// client knows, the game's requests to the zone's extension (rooms, display names, the ignore
// list, keep-alive), and every library event and extension response as a ChatEvent.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chat/AS_Login.hpp"
#include "chat/IChatSystem.hpp"
#include "chat/MultiUserClient.hpp"
#include "platform/core/timers.hpp"

namespace qf {

class CS_MultiUserServer : public IChatSystem {
 public:
  static constexpr int PORT = 9933;
  static constexpr const char* ZONE = "Quillfen";
  static constexpr const char* EXTENSION = "quillfen";
  static constexpr std::int64_t KEEPALIVE_MS = 120'000;
  // How long a connection may wait for the server's welcome before it is given up.
  static constexpr std::int64_t WELCOME_MS = 30'000;

  // The config key "chatHost"; empty when it is not set.
  static std::string defaultHost();

  // Connects at once. The streams and timers are the game's unless given.
  explicit CS_MultiUserServer(std::string host = defaultHost(), int port = PORT, std::string zone = ZONE);
  CS_MultiUserServer(std::string host, int port, std::string zone, net::StreamContext& streams,
                     net::StreamSettings settings, Timers& timers);
  ~CS_MultiUserServer() override;

  void login(AS_Login& auth) override;
  void join(const Channel& channel, const std::string* password = nullptr, bool create = true) override;
  void leave(const Channel& channel, bool autocleanup = true) override;
  void say(const Channel& channel, const std::string& text) override;
  void list(const std::string* filter = nullptr) override;
  void members(const Channel& channel) override;
  void ignore(const std::string& target, const std::string& displayName) override;
  void unignore(const std::string& target) override;
  void error(const std::string& command, const std::string& text) override;

  bool connect();
  void logout();
  void showIgnore();
  void getIgnore();
  void setDisplayNameUserVar(const std::string& name);
  void updateDisplayName(const Channel& channel, const std::string& userId, const std::string& displayName);
  void updateDisplayNameDirect(const Channel& channel, const std::string& recipientId, const std::string& userId,
                               const std::string& displayName);
  void adminMessage(const std::string& text);
  std::vector<std::string> roomNames() const;
  std::size_t numUsers() const;

  bool loggedIn() const { return loggedIn_; }
  const std::string& host() const { return host_; }
  int port() const { return port_; }
  const std::string& zone() const { return zone_; }

  // Reads bytes as if the connection had delivered them (the fuzz target feeds the chat so,
  // without a connection).
  void receive(std::string_view bytes) { client_->receive(bytes); }

  // The text as say sends it; empty when nothing is to be sent.
  static std::string escape(const std::string& text);

 private:
  void subscribe();
  void dispatch(const std::string& type, bool success, ChatEvent::KeyMap keys = {});
  void extension(const std::string& command, chat::wire::Params params);
  void onExtension(const chat::wire::Params& params);
  void roomAdded(const std::string& name);
  void onIgnore(const chat::wire::Params& params);
  void onUpdateName(const chat::wire::Params& params);
  void startKeepAlive();
  void keepAliveTick();
  std::string localName() const;

  std::optional<UserRecord> user_;
  std::optional<AS_Login> login_;
  std::unique_ptr<chat::MultiUserClient> client_;
  std::optional<std::map<std::string, chat::Room>> roomMap_;
  std::string host_;
  int port_ = -1;
  std::string zone_;
  bool loggedIn_ = false;
  std::optional<Channel> joinChannel_;
  TimerScope timers_;
  TimerHandle keepAlive_;
  TimerHandle welcomeWait_;
};

}  // namespace qf
