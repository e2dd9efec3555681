#pragma once
// The chat: `Chat` decides from the server flags, the player's lists and country and the load
// reply whether chat exists and shows, picks the sector room and the server, and makes the one
// panel; `QFNChat` is that panel on the HUD layer, running the chat through the chat server
// client: connection and login, the sector room and its retries, display names, incoming
// lines filtered and composed for the window, and the unavailable and disconnected states.
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chat/CS_MultiUserServer.hpp"
#include "chat/Channel.hpp"
#include "chat/ChatEvent.hpp"
#include "chat/UserRecord.hpp"
#include "chat/ui/ChatBox.hpp"
#include "platform/core/timers.hpp"
#include "platform/core/value.hpp"
#include "platform/display/sprite.hpp"
#include "platform/fx/tween.hpp"
#include "shell/GameContext.hpp"

namespace qf {

// The chat panel.
class QFNChat : public Sprite {
 public:
  static constexpr int WIDTH = 380;
  static constexpr double SLIDE_SECONDS = 0.3;
  static constexpr int NUM_CHAT_ROOMS = 300;
  static constexpr int MAX_JOIN_ATTEMPTS = 10;
  static constexpr std::int64_t LOGOUT_DELAY_MS = 3000;

  // The window and the server text ("host" or "host:port"; empty: the built-in host).
  explicit QFNChat(std::shared_ptr<ChatBox> box = nullptr, const std::string& server = "");
  // A panel holding the window as its child.
  static std::shared_ptr<QFNChat> create(std::shared_ptr<ChatBox> box, const std::string& server);
  ~QFNChat() override;

  // --- class-wide ---
  // A client has been made and the chat not disabled since.
  static bool serverInited();
  // The one chat server client, or null.
  static CS_MultiUserServer* server();
  // The local chat user: Id the short name, Name the player's id in decimal.
  static std::optional<UserRecord>& _userRecord();
  // Chat user name -> display name, as the room has published them.
  static std::map<std::string, std::string>& displayNames();
  static std::optional<std::string> fetchDisplayName(const std::string& user);
  static std::string fetchIDFromDisplayName(const std::string& name, bool partial = false);
  // Forgets the class-wide state (a new game).
  static void resetShared();

  // --- the panel ---
  std::shared_ptr<ChatBox> chatBox;
  std::optional<Channel> sector_channel;
  const Channel GLOBAL_CHANNEL{"World", Channel::SYSTEM};
  std::optional<std::vector<std::string>> _ignore_list;
  bool initialized = false;
  bool isLoggingOut = false;
  bool _open = true;

  const std::string& host() const { return host_; }
  int port() const { return port_; }
  int joinAttempts() const { return _joinAttempts; }
  const std::string& sectorBaseName() const { return _sectorBaseName; }

  bool IsConnected() const { return connected_; }
  bool IsJoined() const { return joined_; }
  bool IsAnimating() const { return chatBox && chatBox->_animating; }

  void initServer();
  void init();
  void login(const std::string& shortName, const std::string& userName, int level);
  void connect();
  void enter_sector(const std::string& name, bool force = false);
  void joinSector();
  void joinGlobal();
  void broadcastDisplayNameUpdate(int level);
  void system_message(const std::string& text);
  bool userIsIgnored(const std::string& user) const;
  void displayUnavailable(const std::optional<std::string>& reason = std::nullopt);
  void showInvalidName();
  void disableChat();
  void logout();
  void logoutDelayCB();
  void position();
  void show() { setVisible(true); }
  void hide() { setVisible(false); }
  void toggleVisibleB();
  void toggleVisible();
  void toggleMinimizedStat(bool minimised = true);
  std::vector<std::string> roomNames() const;
  bool chatInputHasFocus() const;
  // The player's display name: "[" level "] " and the short name.
  static std::string displayName(int level);

  // --- typed lines, the world room's flood control and the ignore list ---
  static constexpr std::int64_t DELAY_INITIAL = 1000;
  static constexpr std::int64_t DELAY_INCREASE = 500;
  static constexpr std::int64_t DELAY_DECREASE = 500;
  static constexpr std::int64_t DELAY_DECREASE_TIME = 1000;
  static constexpr std::int64_t FLOOD_TICK_MS = 250;
  static constexpr std::size_t MESSAGE_QUEUE_SIZE = 2;

  // The window's typed line: a command, or a line for the sector room; the input is emptied.
  void SendMessage();
  void default_chat(const std::string& text);
  void sector_chat(const std::string& text);
  void private_chat(const std::string& user, const std::string& text);
  void global_chat(const std::string& text);
  // Asks the player to confirm, then adds the user to the server's ignore list.
  void ignoreUser(const std::optional<std::string>& user = std::nullopt,
                  const std::optional<std::string>& name = std::nullopt);
  void unignoreUser(const std::optional<std::string>& user);

  std::int64_t delay = DELAY_INITIAL;
  std::vector<std::string> messageQueue;
  bool overheat = false;

  // Slides the chat box to `y` (in the panel); on every step what stands on the chat follows.
  void slideChatBox(double y, double seconds = SLIDE_SECONDS);
  // One step of the slide: the hex map's bottom-left bar re-placed while the map window exists.
  static void chatBoxMoved();

 private:
  void onConnect(ChatEvent& e);
  void onLogin(ChatEvent& e);
  void onJoin(ChatEvent& e);
  void onLeave(ChatEvent& e);
  void onSay(ChatEvent& e);
  void onUserEnter(ChatEvent& e);
  void onUpdateName(ChatEvent& e);
  void onUserExit(ChatEvent& e);
  void onIgnore(ChatEvent& e);
  void onIgnoreError(ChatEvent& e);
  void pushIgnoreListLine(const std::string& target, const std::string& name);
  std::string nameOf(const std::string& target, const std::optional<std::string>& given) const;
  void globalChatTick();
  void messageQueueTick();
  static std::int64_t nowMs();
  void showLine(const std::optional<Channel>& channel, const std::optional<std::string>& sender,
                const std::string& text);
  void publishDisplayName(int level);
  void pushLine(const std::string& line, const std::optional<std::string>& prefix,
                const std::optional<std::string>& user, const std::string& kind);

  std::string host_;
  int port_ = CS_MultiUserServer::PORT;
  std::optional<AS_Login> _auth;
  int _joinAttempts = 0;
  std::string _sectorBaseName;
  bool connected_ = false;
  bool joined_ = false;
  TimerHandle logoutDelay_;
  TimerHandle globalChatTimer;
  TimerHandle messageQueueTimer;
  std::int64_t globalChatLastSent = 0;
  std::int64_t messageQueueLastCheck = 0;
  fx::TweenScope slide_;
};

class Chat {
 public:
  Chat() = delete;
  struct State {
    std::shared_ptr<QFNChat> qfnChat;
    std::optional<std::string> chatServer;
    double chatroomNumber = 0;
    bool chatInited = false;
    bool chatEnabled = true;
    bool validName = true;
    std::optional<std::vector<std::string>> chatServers;
    // The player's chat login key from the yard loads ("chatkey"): the server salts the login
    // digest with it, beside the configured salt, so the salt alone logs nobody in.
    std::string chatKey;
    std::optional<std::vector<std::string>> chatWhiteList, chatBlackList, countryCodeBlackList;
  };
  static State& state() { return GameContext::current().service<State>(); }

  static constexpr int NUM_CHAT_ROOMS = QFNChat::NUM_CHAT_ROOMS;

  static std::shared_ptr<QFNChat>& _qfnChat() { return state().qfnChat; }
  static bool& _chatInited() { return state().chatInited; }
  static bool& _chatEnabled() { return state().chatEnabled; }
  static bool& _validName() { return state().validName; }
  static std::optional<std::string>& _chatServer() { return state().chatServer; }
  static double& _chatroomNumber() { return state().chatroomNumber; }
  static std::optional<std::vector<std::string>>& _chatServers() { return state().chatServers; }

  static bool chatUserIsInABTest();
  static bool flagsShouldChatExist();
  static bool flagsShouldChatDisplay();
  static void initChat();
  static void connectAndLogin();
  static void setChatPosition(const DisplayObjectContainerPtr& parent = nullptr, double x = NAN, double y = NAN);

  // The load reply's chat step: its servers (empty when absent) and, when it has one, its
  // chat switch, which starts the chat when it may exist.
  static void loadReply(const value::Json& reply);

  // The sector room's number: 0 in local mode, the world's id on the hex map, else the
  // player's id modulo the rooms the server names (300 when it names none).
  static double roomNumber();
  // The first name with its first space as "_", and the last name's initial, upper case.
  static std::string shortName();
  // The left HUD anchor stays low while a closed panel exists.
  static bool closedPanelExists();

 private:
  static void tearDown();
};

}  // namespace qf
