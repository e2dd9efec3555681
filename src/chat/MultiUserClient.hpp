#pragma once
// The client library of the multi-user chat server: one connection over a platform stream,
// speaking the chat wire format (wire/FORMAT.md). It keeps the room list and the users it
// has seen, and reports the server's frames as library events. Every event runs inside the
// stream context's poll, on the game thread; none runs after disconnect()'s own report or the
// client's end.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chat/wire/ChatWire.hpp"
#include "platform/net/stream.hpp"

namespace qf::chat {

struct Room {
  std::int64_t id = 0;
  std::string name;
  bool operator==(const Room&) const = default;
};

struct User {
  std::int64_t id = 0;
  std::string name;  // the chat user name
  bool operator==(const User&) const = default;
};

// Why the connection was lost, as the library names it.
inline constexpr const char* kLostManual = "manual";
inline constexpr const char* kLostIdle = "idle";
inline constexpr const char* kLostKick = "kick";
inline constexpr const char* kLostBan = "ban";
inline constexpr const char* kLostUnknown = "unknown";

class MultiUserClient {
 public:
  struct Events {
    std::function<void(bool success)> connection;
    std::function<void(const std::string& reason)> connectionLost;
    std::function<void()> configLoadFailure;
    std::function<void()> login;
    std::function<void(const std::string& error)> loginError;
    std::function<void()> logout;
    std::function<void(const Room& room)> roomJoin;
    std::function<void(const std::string& error)> roomJoinError;
    std::function<void(const Room& room)> roomAdd;
    std::function<void(const User& sender, const Room& room, const std::string& text)> publicMessage;
    std::function<void(const User& sender, const std::string& text, const wire::Params& params)> privateMessage;
    std::function<void(const std::string& text)> adminMessage;
    std::function<void(const std::string& text)> moderatorMessage;
    std::function<void(const User& user, const Room& room)> userEnterRoom;
    std::function<void(const User& user, const Room& room)> userExitRoom;
    std::function<void(const std::string& command, const wire::Params& params)> extensionResponse;
    // The library's own diagnostic lines ("debug", "info", "warning", "error").
    std::function<void(const std::string& level, const std::string& text)> diagnostic;
  };

  MultiUserClient(net::StreamContext& context, net::StreamSettings settings, bool debug = false);
  ~MultiUserClient();
  MultiUserClient(const MultiUserClient&) = delete;
  MultiUserClient& operator=(const MultiUserClient&) = delete;

  Events& events() { return events_; }

  // Starts connecting; the outcome arrives as a connection event. Throws std::runtime_error
  // when connected or connecting already. A host that is not allowed reports a failed
  // connection and a diagnostic line.
  void connect(const std::string& host, int port);
  // Closes the connection and reports it lost through a manual disconnection.
  void disconnect();
  bool isConnected() const;
  // Connecting, or connected and waiting for the server's welcome.
  bool opening() const;
  // Gives up an attempt that is still opening: closes it and reports a failed connection,
  // with `why` as a diagnostic line. Nothing happens when no attempt is open.
  void abandon(const std::string& why);

  // The requests. Each throws std::runtime_error when there is no connection.
  void login(const std::string& user, const std::string& password, const std::string& zone,
             const wire::Params& params);
  void logout();
  void joinRoom(const std::string& room, const std::string& password, bool leaveOthers, bool spectator);
  void leaveRoom(const std::string& room);
  void sendPublicMessage(const std::string& text, const std::string& room);
  void sendPrivateMessage(const std::string& text, std::int64_t recipientId, const wire::Params& params);
  void sendAdminMessage(const std::string& text);
  void setUserVariables(const wire::Params& vars);
  void sendExtensionRequest(const std::string& command, const wire::Params& params);

  const std::vector<Room>& roomList() const { return rooms_; }
  std::optional<Room> roomByName(const std::string& name) const;
  std::optional<User> userByName(const std::string& name) const;
  std::size_t userCount() const { return users_.size(); }
  std::optional<User> mySelf() const { return self_; }

  // Reads bytes as the connection delivers them, frame by frame (the fuzz target feeds it
  // without a connection).
  void receive(std::string_view bytes);

 private:
  void send(const wire::Json& frame);
  void closeStream();
  void handle(const wire::Json& frame);
  void lose(const std::string& reason);
  void diagnose(const std::string& level, const std::string& text);
  void forgetSession();
  void addRoom(const Room& room);

  net::StreamContext& context_;
  bool debug_;
  Events events_;
  std::unique_ptr<net::TcpStream> stream_;
  wire::FrameReader reader_;
  bool welcomed_ = false;
  // Counts the closings, so reading stops once a listener closed or reopened the connection.
  std::uint64_t closings_ = 0;
  std::vector<Room> rooms_;
  std::map<std::int64_t, User> users_;
  std::optional<User> self_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qf::chat
