// The chat client's frame reader: the bytes a chat server sent, read by the client library
// whole and again in small pieces, every event's data read as the chat system reads it.
#include <algorithm>
#include <string_view>

#include "chat/MultiUserClient.hpp"
#include "fuzz_target.hpp"
#include "platform/net/stream.hpp"

namespace {

using namespace qf;

// Touches what a listener would read of typed parameters, so their readers run too.
void readParams(const chat::wire::Params& params) {
  for (const char* name : {"command", "action", "response", "target", "displayname", "success", "receiver"}) {
    (void)params.getUtf(name);
    (void)params.getLong(name);
    (void)params.getBool(name);
    if (auto elements = params.getArray(name))
      for (const auto& e : *elements) {
        (void)chat::wire::utfOf(e);
        if (auto object = chat::wire::objectOf(e)) (void)object->getUtf("target");
      }
    (void)params.getObject(name);
  }
}

void listen(chat::MultiUserClient& client) {
  auto& on = client.events();
  on.login = [&client] {
    (void)client.roomList().size();
    (void)client.mySelf();
  };
  on.roomJoin = [&client](const chat::Room& room) { (void)client.roomByName(room.name); };
  on.privateMessage = [](const chat::User&, const std::string&, const chat::wire::Params& params) {
    readParams(params);
  };
  on.extensionResponse = [](const std::string&, const chat::wire::Params& params) { readParams(params); };
  on.userEnterRoom = [&client](const chat::User& user, const chat::Room&) { (void)client.userByName(user.name); };
}

}  // namespace

QF_FUZZ_TARGET(chat_frames) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  net::StreamContext streams;
  {
    chat::MultiUserClient client(streams, {});
    listen(client);
    client.receive(bytes);
  }
  {
    chat::MultiUserClient client(streams, {});
    listen(client);
    const std::size_t piece = size % 7 + 1;
    for (std::size_t at = 0; at < size; at += piece) client.receive(bytes.substr(at, std::min(piece, size - at)));
  }
  streams.poll();
  return 0;
}
