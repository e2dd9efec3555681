// The chat above its frame reader: the bytes a chat server sent, read by the game's chat
// system and its panel as a logged-in player's (the welcome, the login, rooms, lines, the
// zone extension's answers about rooms, ignore lists and display names). Every line the
// panel shows is the game's own markup with the outside text in it as text, the window
// keeps no more lines than it shows, and the panel still takes a line afterwards.
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "chat/CS_MultiUserServer.hpp"
#include "chat/Chat.hpp"
#include "chat/ChatEvent.hpp"
#include "chat/ui/ChatBox.hpp"
#include "fuzz_game.hpp"
#include "fuzz_target.hpp"
#include "progression/TUTORIAL.hpp"

namespace {

// Only the panel's own tags: a "<" of anything else came from outside unescaped (tags of
// its own in outside text are caught by the names' own check).
bool ownMarkup(const std::string& line) {
  static const std::set<std::string> own{"i", "b", "font", "br"};
  for (std::size_t at = line.find('<'); at != std::string::npos; at = line.find('<', at + 1)) {
    std::size_t from = at + 1;
    if (from < line.size() && line[from] == '/') ++from;
    std::size_t to = from;
    while (to < line.size() && std::isalpha(static_cast<unsigned char>(line[to]))) ++to;
    if (!own.contains(line.substr(from, to - from))) return false;
  }
  return true;
}

}  // namespace

QF_FUZZ_TARGET(chat_panel) {
  using namespace qf;
  fuzz::Game game;
  game.openYard();
  TUTORIAL::_stage() = TUTORIAL::_endstage;
  // A host the chat may not reach: nothing is opened, the bytes are fed instead.
  const auto panel = QFNChat::create(ChatBox::create(), "fuzz.invalid:9933");
  panel->init();
  panel->initServer();
  CS_MultiUserServer* server = QFNChat::server();
  if (!server) std::abort();
  // The player the recorded session logged in: player 1.
  panel->login("1", "1", 5);
  // The display names the chat system read, those with markup in them.
  std::set<std::string> names;
  for (const char* type : {ChatEvent::UPDATE_NAME, ChatEvent::IGNORE})
    server->on<ChatEvent>(type, [&names](ChatEvent& e) {
      const std::string name = e.text("displayname").value_or("");
      if (name.find('<') != std::string::npos) names.insert(name);
    });
  panel->enter_sector("Sector-5");
  server->receive(std::string_view(reinterpret_cast<const char*>(data), size));

  const auto& lines = panel->chatBox->history();
  if (lines.size() > AbstractChatBox::MAX_LINES) std::abort();
  for (const auto& line : lines) {
    if (!ownMarkup(line->msgData.msg)) std::abort();
    // A display name the server handed out, with markup in it, shows as text only.
    for (const std::string& name : names)
      if (line->msgData.msg.find(name) != std::string::npos) std::abort();
  }
  panel->system_message("still here");
  if (panel->chatBox->history().empty() ||
      panel->chatBox->history().back()->msgData.msg != "<i>still here</i>")
    std::abort();
  panel->logout();
  QFNChat::resetShared();
  return 0;
}
