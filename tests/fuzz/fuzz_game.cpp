/*
 * Builds a headless game for one fuzz input and answers its requests in the process. A target
 * constructs a Game, gives its server the replies, and runs the code under test; each request is
 * answered at once into a queue, and settle polls until the queue and the client are empty. The
 * game's state lives in the global GameContext, so only one Game may exist at a time. Texts,
 * recorded files and the building catalogue are read once per process and copied into each game,
 * so one input cannot alter them for the next.
 */
#include "fuzz_game.hpp"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "fuzz_target.hpp"
#include "platform/core/settings.hpp"
#include "platform/display/sprite.hpp"
#include "player/Player.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/JSON.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGIN.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "catalogue/catalogue.hpp"
#include "yard/BASE.hpp"

namespace qf::fuzz {

// The list is made on the first call, so code that runs during static initialization can already
// add to it, whatever the order of the files.
std::vector<Target>& targets() {
  static std::vector<Target> all;
  return all;
}

namespace {

// The query is not part of the path a reply is served for.
std::string pathOf(const std::string& url) { return url.substr(0, url.find('?')); }

// The size test must come first: with a longer suffix the unsigned subtraction would wrap. An
// empty suffix matches every text.
bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

const value::Json& englishTexts() {
  static const value::Json table = JSON::decode(sourceFile("assets/lang/english.json"));
  return table;
}

// A form field as the client's form encoder writes it: "%XY" for every byte but letters,
// digits and "-._~".
std::string formDecoded(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // "%26" becomes byte 38, "&"; the two digits are skipped here and the sign by the loop. A "%"
    // with fewer than two characters after it is copied as it stands.
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// More rounds than any reply chain of one input needs; a chain that goes on is cut here.
constexpr int kSettleRounds = 50;

}  // namespace

// A replaced body keeps its place in the list, and start takes the first suffix that matches, so a
// short suffix served early hides a longer one served later.
void ServedReplies::serve(std::string suffix, std::string body) {
  for (auto& [served, reply] : served_)
    if (served == suffix) {
      reply = std::move(body);
      return;
    }
  served_.emplace_back(std::move(suffix), std::move(body));
}

void ServedReplies::start(Id id, const net::PreparedRequest& request) {
  const std::string path = pathOf(request.url);
  // Recorded before any match is sought, so formsTo also sees the requests that are refused.
  asked_.emplace_back(path, request.body);
  for (const auto& [suffix, body] : served_) {
    if (!endsWith(path, suffix)) continue;
    net::TransportResult r;
    r.status = 200;
    r.body = body;
    ready_.push_back({id, std::move(r)});
    return;
  }
  net::TransportResult refused;
  refused.outcome = net::TransportResult::Outcome::IoFailure;
  refused.message = "Connection refused";
  // Even a refusal waits for the next poll, so no result arrives while the caller is still inside
  // its request.
  ready_.push_back({id, std::move(refused)});
}

std::vector<std::map<std::string, std::string>> ServedReplies::formsTo(const std::string& suffix) const {
  std::vector<std::map<std::string, std::string>> out;
  for (const auto& [path, body] : asked_) {
    if (!endsWith(path, suffix)) continue;
    std::map<std::string, std::string>& form = out.emplace_back();
    std::size_t at = 0;
    // Split before decoding, so an encoded "&" or "=" stays inside its value. For "a=1&b=2" the
    // pairs end at 3 and 7, and the next start, 8, passes the size and stops the loop. An empty
    // body gives an empty form.
    while (at <= body.size()) {
      const std::size_t end = std::min(body.find('&', at), body.size());
      const std::string pair = body.substr(at, end - at);
      const std::size_t eq = pair.find('=');
      // A pair without "=" becomes a key with an empty value; a repeated key keeps its last value.
      if (!pair.empty())
        form[formDecoded(pair.substr(0, eq))] =
            eq == std::string::npos ? "" : formDecoded(pair.substr(eq + 1));
      at = end + 1;
    }
  }
  return out;
}

void ServedReplies::cancel(Id id) {
  // Each request has its result queued from the start, so removing that result is all a cancel
  // needs; the record of the request stays.
  std::erase_if(ready_, [id](const Finished& f) { return f.id == id; });
}

std::vector<net::HttpTransport::Finished> ServedReplies::poll(std::chrono::milliseconds) {
  // Hands over everything at once, without waiting, and leaves an empty queue for requests that
  // the replies set off.
  return std::exchange(ready_, {});
}

Game::Game() {
  GameContext::reset();
  Settings s;
  s.serverUrl = kServer;
  s.contentUrl = kServer;
  GameContext::current().setSettings(s);
  // Every yard reads the building catalogue; reading its tables takes longer than most inputs,
  // so each game gets a copy of the one read first.
  static const catalogue::Catalogue builtIn(GLOBAL::catalogue());
  GameContext::current().service<catalogue::Catalogue>(
      [] { return std::make_unique<catalogue::Catalogue>(builtIn); });
  net::HttpSettings hs;
  hs.allowedOrigins = {kServer};
  auto transport = std::make_unique<ServedReplies>();
  // Taken before the move: the client owns the transport, so this pointer is good only until the
  // context is reset.
  server_ = transport.get();
  GameContext::current().setHttp(std::make_unique<net::HttpClient>(std::move(hs), std::move(transport)));

  // In milliseconds, the same moment as kRecordedTime in seconds.
  clock_ = std::make_shared<FakeClock>(1'700'000'000'000);
  GLOBAL::setClock(clock_);
  stage_ = std::make_shared<Stage>();
  GLOBAL::stage() = stage_;
  auto root = std::make_shared<Sprite>();
  stage_->addChild(root);
  GLOBAL::_ROOT() = root;
  // The order sets the stacking: later layers are drawn over earlier ones, from the map up to the
  // top layer.
  for (DisplayObjectContainerPtr* layer :
       {&GLOBAL::_layerMap(), &GLOBAL::_layerUI(), &GLOBAL::_layerWindows(), &GLOBAL::_layerMessages(),
        &GLOBAL::_layerTop()}) {
    auto made = std::make_shared<Sprite>();
    root->addChild(made);
    *layer = made;
  }

  GLOBAL::serverUrl() = kServer;
  GLOBAL::cdnUrl() = kServer;
  GLOBAL::_local() = true;
  GLOBAL::_apiURL() = std::string(kServer) + "api/v1.0.7-beta/";
  GLOBAL::_baseURL() = std::string(kServer) + "base/";
  GLOBAL::_ashBaseURL() = GLOBAL::_apiURL() + "qf/base/";
  GLOBAL::_mapURL() = std::string(kServer) + "worldmapv2/";
  GLOBAL::languageUrl() = std::string(kServer) + "gamestage/assets/";
  GLOBAL::_storageURL() = std::string(kServer) + "assets/";
  KEYS::languageFileJson() = englishTexts();
  KEYS::_setup() = true;
}

Game::~Game() {
  // Emptied while the context still stands, so whatever reacts to leaving the stage finds its game
  // state.
  if (stage_) stage_->removeChildren();
  GameContext::reset();
}

void Game::settle() {
  net::HttpClient& http = GameContext::current().http();
  // One poll may set off new requests, hence the rounds; at the limit it returns quietly with work
  // left.
  for (int i = 0; i < kSettleRounds && (http.pending() > 0 || !server_->idle()); ++i) http.poll();
}

void Game::openYard() {
  GLOBAL::setMode("build");
  GLOBAL::_loadmode() = "build";
  GLOBAL::t() = kRecordedTime;
  BASE::Setup();
  BASE::yardType() = EnumYardType::MAIN_YARD;
  GLOBAL::SetBuildingProps();
  LOGIN::token() = "fuzz-token";
  LOGIN::_playerID() = 1;
  GLOBAL::player() = std::make_shared<Player>();
  // Copied after the time is set above, so the yard counts as saved at this very moment.
  BASE::_lastSaved() = GLOBAL::t();
}

void Game::openYardWithBuildings() {
  openYard();
  static const value::Json buildings = JSON::decode(sourceFile(kRecordedYard))["buildingdata"];
  // The recorded records leave out their ids, which a saved yard's records carry: each takes
  // its key, so that records and templates can name the buildings.
  for (const auto& [id, record] : buildings.items()) {
    // A copy, because the static records are shared by all later inputs. Key "12" gives id 12; a
    // type for which no building is made is passed over.
    value::Json withId = record;
    if (!withId.contains("id")) withId["id"] = std::stoi(id);
    if (BFOUNDATION* b = BASE::addBuildingC(record.at("t").get<int>())) b->Setup(withId);
  }
}

std::string text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

std::optional<value::Json> jsonOf(const std::uint8_t* data, std::size_t size) {
  // Only a decoding error means "not JSON"; any other exception goes on to the caller.
  try {
    return JSON::decode(text(data, size));
  } catch (const json::DecodeError&) {
    return std::nullopt;
  }
}

const std::string& sourceFile(const std::string& relative) {
  // A map's entries stay put when others are added, so the returned references remain valid. A
  // file that can't be read throws and is not kept.
  static std::map<std::string, std::string> read;
  auto it = read.find(relative);
  if (it != read.end()) return it->second;
  std::ifstream in(std::string(QF_SOURCE_DIR) + "/" + relative, std::ios::binary);
  if (!in) throw std::runtime_error("fuzz: cannot read " + relative);
  std::ostringstream all;
  all << in.rdbuf();
  return read.emplace(relative, all.str()).first->second;
}

// The file must hold at least one byte, or substr throws.
std::string recordedChoice(const std::string& target, const std::string& name) {
  return sourceFile("tests/fuzz/corpus/" + target + "/" + name).substr(1);
}

// Moves the caller's pointer and size past the byte used: byte 7 with 3 choices gives 1. Empty
// input or no choices gives 0 and uses nothing up. One byte reaches at most 256 choices.
std::size_t pick(const std::uint8_t*& data, std::size_t& size, std::size_t count) {
  if (size == 0 || count == 0) return 0;
  const std::size_t choice = data[0] % count;
  ++data;
  --size;
  return choice;
}

}  // namespace qf::fuzz
