#pragma once
// What the fuzz targets share: a fresh game for every input, headless, whose requests are
// answered in-process (the input is what the server said), and the source tree's files.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/clock.hpp"
#include "platform/core/value.hpp"
#include "platform/display/stage.hpp"
#include "platform/net/http.hpp"

namespace qf::fuzz {

// The game and content server root every request of a fuzzed game goes to.
inline constexpr const char* kServer = "http://127.0.0.1:9/";
// The game time of the recorded replies (the devserver's clock when they were taken).
inline constexpr std::int64_t kRecordedTime = 1'700'000'000;
// The recorded load reply of a yard with buildings.
inline constexpr const char* kRecordedYard = "tests/fuzz/corpus/yard_load_reply/built_yard";

// The server, in the process: a request whose address (without its query) ends with a served
// suffix gets that body with status 200 on the next poll; any other request is refused. Serving
// a suffix again replaces its body.
class ServedReplies final : public net::HttpTransport {
 public:
  void serve(std::string suffix, std::string body);
  void start(Id id, const net::PreparedRequest& request) override;
  void cancel(Id id) override;
  std::vector<Finished> poll(std::chrono::milliseconds wait) override;
  bool idle() const { return ready_.empty(); }
  // The forms posted to addresses ending with the suffix, oldest first, each decoded.
  std::vector<std::map<std::string, std::string>> formsTo(const std::string& suffix) const;

 private:
  std::vector<std::pair<std::string, std::string>> served_;
  std::vector<std::pair<std::string, std::string>> asked_;  // path, form body
  std::vector<Finished> ready_;
};

// A fresh game context for one input, as the tests set one up: a fake clock, a headless stage
// with the root layers, the hub's roots at kServer, the English texts, the in-process server.
// The context is reset again when it goes.
class Game {
 public:
  Game();
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  ServedReplies& server() { return *server_; }
  FakeClock& clock() { return *clock_; }
  // Delivers replies until nothing is left to deliver (a reply may ask again; bounded).
  void settle();
  // The player's own main yard in build mode, logged in, at the recorded replies' time, as
  // the yard tests open it: no load, no ground painted.
  void openYard();
  // openYard with the buildings of the recorded yard placed as the yard model places them,
  // each with its key as its id.
  void openYardWithBuildings();

 private:
  ServedReplies* server_ = nullptr;
  std::shared_ptr<FakeClock> clock_;
  StagePtr stage_;
};

std::string text(const std::uint8_t* data, std::size_t size);
// The input as JSON; none when it is not JSON (the parsers under test get JSON, decoded).
std::optional<value::Json> jsonOf(const std::uint8_t* data, std::size_t size);
// A file of the source tree, read once and kept (assets, recorded replies).
const std::string& sourceFile(const std::string& relative);
// A recorded input of a target's corpus (corpus/<target>/<name>) without its choosing byte.
std::string recordedChoice(const std::string& target, const std::string& name);
// The first byte picks one of `count` choices; the rest is the input proper.
std::size_t pick(const std::uint8_t*& data, std::size_t& size, std::size_t count);

}  // namespace qf::fuzz
