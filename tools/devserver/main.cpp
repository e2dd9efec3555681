// quillfen-devserver: the local game and content server for tests and local play.
// Listens on 127.0.0.1 only; prints "port N" as its first line once it accepts requests.
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <thread>

#include "ashdeep_map.hpp"
#include "attacks.hpp"
#include "developed_yard.hpp"
#include "gift_news.hpp"
#include "world.hpp"
#include "world3.hpp"
#include "routes.hpp"
#include "yard_records.hpp"
#include "chat/chat_service.hpp"
#include "crypto.hpp"

using namespace qf::dev;

namespace {

// The HTTP library waits for a connection's first request no longer than for a kept-alive
// connection's next one, and a client may send its request seconds after connecting: the game
// connects in one frame and writes in the next, and a frame stalled on a loaded machine (a yard
// being built) came after the library had closed the connection, so the request got no reply
// at all. The kernel holds each new connection back until its request has come, for up to a
// minute as a real server's header time-out waits, and the library's short wait then applies
// between requests only.
class DevHttpServer : public httplib::Server {
 public:
  static constexpr int kFirstRequestSeconds = 60;
  // Connections held back wait in the listen queue, which must take more than the library's five.
  static constexpr int kListenQueue = 256;

  // After the bind.
  bool waitForFirstRequests() {
    const socket_t sock = svr_sock_;
    const int seconds = kFirstRequestSeconds;
    return ::setsockopt(sock, IPPROTO_TCP, TCP_DEFER_ACCEPT, &seconds, sizeof seconds) == 0 &&
           ::listen(sock, kListenQueue) == 0;
  }
};

int newPlayer(const Options& o, Store& store, RequestLog& log) {
  Context ctx(o, store, log);
  auto p = createPlayer(ctx, *o.newPlayer, "", "");
  if (!p) {
    std::fprintf(stderr, "could not create the player\n");
    return 1;
  }
  // The local player has a friend, so the yard's timed update records reach the server while
  // it plays, and has finished the tutorial unless told otherwise.
  store.setFriendCount(p->player.id, o.tutorial ? 0 : 1);
  store.setTutorialStage(p->player.id, o.tutorialStage);
  int townHall = 1;  // the starter yard's
  if (o.yard == "developed") {
    DevelopedYard spec{static_cast<std::uint64_t>(o.yardSeed), o.yardTownHall};
    spec.mapRoom = o.secondMap || o.map == 1 || o.map == 3;
    // A room of level 2 or more takes a first-generation player to the second map.
    if (o.map == 1 && !o.secondMap) spec.mapRoomLevel = 1;
    spec.thirdGeneration = o.map == 3;
    spec.store = true;
    spec.tutorialStage = o.tutorialStage;
    qf::json::Json yard = developedYard(o.assetsDir, spec, ctx.now());
    yard["tutorialstage"] = o.tutorialStage;
    yard["credits"] = o.credits;
    writeYard(store, YardRoot::Base, p->player.id, 0, yard);
    startNewHistory(store, YardRoot::Base, p->player.id, 0);
    townHall = o.yardTownHall;
  }
  // The Radud and held items reach a starter yard too, which is otherwise made on its first load.
  if (o.credits > 0 || !o.held.empty()) {
    qf::json::Json yard = readYard(store, YardRoot::Base, p->player.id, 0);
    yard["credits"] = o.credits;
    for (const auto& [code, count] : o.held) yard["inventory"][code] = count;
    writeYard(store, YardRoot::Base, p->player.id, 0, yard);
  }
  // Yards to attack: one below, one at and one above the player's own.
  const std::vector<std::int64_t> neighbours =
      makeNeighbours(ctx, p->player.id, townHall, static_cast<std::uint64_t>(o.yardSeed));
  // On the first-generation board one of them is a friend, to help.
  if (o.map == 1 && !o.secondMap && !neighbours.empty()) makeHexFriends(ctx, p->player.id, neighbours.front());
  if (o.secondMap || o.map == 2) {
    moveToSecondMap(ctx, p->player.id);
    // Two outposts beside home, to open, to move monsters to and to move the main yard onto.
    for (int i = 0; i < 2; ++i) addOutpost(ctx, p->player.id);
    // A friend on the same map, to invite beside an outpost.
    if (!neighbours.empty()) {
      makeHexFriends(ctx, p->player.id, neighbours.front());
      moveToSecondMap(ctx, neighbours.front());
    }
  }
  if (o.map == 3) {
    moveToThirdMap(ctx, p->player.id);
    // A friend on the hex map, beside whom the town hall can move the main yard.
    if (auto mate = createPlayer(ctx, *o.newPlayer + " friend", "", "")) {
      // With a yard of its own, to help.
      seedDevelopedPlayer(ctx, mate->player, static_cast<std::uint64_t>(o.yardSeed) * 3 + 7, o.yardTownHall);
      moveToThirdMap(ctx, mate->player.id);
      makeHexFriends(ctx, p->player.id, mate->player.id);
    }
  }
  std::printf("%s\n", p->token.c_str());
  return 0;
}

// One test control on the data folder, as the running server would answer it; its reply on
// the standard output, and a failure when it refused.
int runControl(const Options& o, Store& store, RequestLog& log) {
  Context ctx(o, store, log);
  httplib::Server unused;  // the controls are registered on it, never served
  Router router(unused, ctx);
  addTestControl(router);
  addPageControl(router);
  addContestControl(router);
  const std::optional<Reply> reply = router.runControl(*o.control, o.controlFields);
  if (!reply) {
    std::fprintf(stderr, "quillfen-devserver: no control named %s\n", o.control->c_str());
    return 2;
  }
  std::printf("%s\n", reply->body.c_str());
  return reply->status == 200 ? 0 : 1;
}

// A fresh secret for this run's test controls, left in the data folder for its user only (the
// tests' fixture and scripts/play read it there); a run that cannot keep it secret stops.
std::string writeControlSecret(const std::string& dataDir) {
  const std::string secret = randomHex(32);
  const std::string path = (std::filesystem::path(dataDir) / kControlSecretFile).string();
  ::unlink(path.c_str());  // a file left by another user or with other rights is not reused
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) throw std::runtime_error("cannot write the test-control secret to " + path);
  const std::string line = secret + "\n";
  const bool written = ::fchmod(fd, 0600) == 0 && ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  ::close(fd);
  if (!written) throw std::runtime_error("cannot write the test-control secret to " + path);
  return secret;
}

int serve(const Options& o, Store& store, RequestLog& log) {
  // Stop requests arrive through sigwait on this thread; the server threads never see them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // The parent's end arrives as a stop request; a parent gone before this line is seen here.
  if (o.exitWithParent) {
    const pid_t parent = getppid();
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (parent == 1 || getppid() != parent) return 0;
  }
  signal(SIGPIPE, SIG_IGN);

  Context ctx(o, store, log);
  DevHttpServer server;
  // The client keeps up to twenty picture downloads open at once, each on a kept-alive
  // connection that holds a worker thread: give it enough threads and let idle
  // connections go quickly.
  server.new_task_queue = [] { return new httplib::ThreadPool(64); };
  server.set_keep_alive_timeout(2);
  // A body past the limit is read off and thrown away, and refused (router.cpp).
  server.set_payload_max_length(kMaxRequestBody);
  server.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
    if (res.status != 413 || !res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    res.set_content(Reply::error("request too large", 413).body, "application/json");
    return httplib::Server::HandlerResponse::Handled;
  }));
  Router router(server, ctx);
  if (o.testControl) router.setControlSecret(writeControlSecret(o.dataDir));
  if (o.testControl) addTestControl(router);
  addShellRoutes(router);
  addSaveRoutes(router);
  addYardRoutes(router);
  addUpdateRoutes(router);
  if (o.testControl) addUpdateControl(router);
  addMapRoomRoutes(router);
  addTruceRoutes(router);
  addNeighbourRoutes(router);
  if (o.testControl) addNeighbourControl(router);
  addSocialRoutes(router);
  if (o.testControl) addSocialControl(router);
  addMailRoutes(router);
  if (o.testControl) addMailControl(router);
  if (o.testControl) addMapRoomControl(router);
  addWorldMap3Routes(router);
  if (o.testControl) addWorldMap3Control(router);
  addRelocateRoutes(router);
  if (o.testControl) addRelocateControl(router);
  addWorldMoveRoutes(router);
  if (o.testControl) addWorldMoveControl(router);
  addTakeoverRoutes(router);
  if (o.testControl) addTakeoverControl(router);
  addAshdeepRoutes(router);
  if (o.testControl) addAshdeepControl(router);
  if (o.testControl) addAshdeepMapControl(router);
  if (o.testControl) addDescentControl(router);
  addBuildingRoutes(router);
  if (o.testControl) addBuildingControl(router);
  addYardPlannerRoutes(router);
  if (o.testControl) addYardPlannerControl(router);
  if (o.testControl) addRewardControl(router);
  if (o.testControl) addPageControl(router);
  addMediaRoutes(router);
  addContentRoutes(router);
  if (o.testControl) addChatControl(router);
  if (o.testControl) addInvasionControl(router);
  addEventRoutes(router);
  if (o.testControl) addEventControl(router);
  if (o.testControl) addGiftNewsControl(router);
  if (o.testControl) addContestControl(router);
  router.fallback();

  int port = o.port == 0 ? server.bind_to_any_port("127.0.0.1")
                         : (server.bind_to_port("127.0.0.1", o.port) ? o.port : -1);
  if (port <= 0) {
    std::fprintf(stderr, "cannot listen on 127.0.0.1:%d\n", o.port);
    return 1;
  }
  if (!server.waitForFirstRequests()) {
    std::fprintf(stderr, "cannot hold connections until their requests come\n");
    return 1;
  }
  std::thread listener([&] { server.listen_after_bind(); });
  // stop() is ignored until the server runs, so announce the port only from then on.
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::printf("port %d\n", port);
  std::unique_ptr<ChatService> chat;
  if (o.chatPort) {
    chat = std::make_unique<ChatService>(ChatConfig{*o.chatPort, o.chatSalt, o.chatModulus,
                                                    (std::filesystem::path(o.dataDir) / "devserver.sqlite3").string()});
    std::printf("chat %d\n", chat->port());
  }
  std::fflush(stdout);
  int sig = 0;
  sigwait(&stopSignals, &sig);
  ctx.stop();
  server.stop();
  listener.join();
  chat.reset();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto options = parseOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "%s\n%s", error.c_str(), usage());
    return 2;
  }
  if (options->help) {
    std::fputs(usage(), stdout);
    return 0;
  }
  try {
    std::filesystem::create_directories(options->dataDir);
    Store store((std::filesystem::path(options->dataDir) / "devserver.sqlite3").string());
    // Data kept before Radud, level and held items were the player's.
    store.begin();
    foldAllYardBalances(store);
    store.commit();
    // Only the test controls read the log back: without them nothing of it stays in memory.
    RequestLog log(options->logFile, options->testControl || options->control.has_value());
    if (options->control) return runControl(*options, store, log);
    return options->newPlayer ? newPlayer(*options, store, log) : serve(*options, store, log);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quillfen-devserver: %s\n", e.what());
    return 1;
  }
}
