// The random player on the devserver's yards: a developed yard on the second-generation map, a
// starter yard with the tutorial running, a developed yard on the hex map, the same with the
// portal rising and raiding as the yard opens, and a new hex-map player at the tutorial's map
// stage, led to the fortification beside home, the realm yard below a passed descent, and a
// town hall 3 yard with the waves event scheduled, and the same five minutes into the event.
// Fixed seeds
// run a bounded number of steps; QF_MONKEY_SEED, QF_MONKEY_STEPS and QF_MONKEY_SECONDS run
// one seed on each yard by hand, for a step count or for a time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_fixture.hpp"
#include "monkey/monkey.hpp"
#include "progression/TUTORIAL.hpp"
#include "replayableEvents/ReplayableEvent.hpp"
#include "replayableEvents/ReplayableEventHandler.hpp"
#include "shell/ERRORMESSAGE.hpp"
#include "shell/debug/CallTrace.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "shell/GLOBAL.hpp"
#include "yard/BASE.hpp"

namespace qf::test {
namespace {

struct MonkeyRun {
  std::string yard;
  std::uint64_t seed;
};

// Seeds that end clean on every yard; a seed that once found a fault stays here after its mend.
constexpr std::uint64_t kFixedSeeds[] = {1, 2, 3};
const char* const kYards[] = {"developed", "starter", "hexmap", "hexportal", "hextutorial", "realm", "events",
                              "eventrun"};

std::vector<MonkeyRun> runs() {
  std::vector<MonkeyRun> out;
  if (const char* seed = std::getenv("QF_MONKEY_SEED")) {
    for (const char* y : kYards) out.push_back({y, std::strtoull(seed, nullptr, 10)});
    return out;
  }
  for (const char* y : kYards)
    for (std::uint64_t s : kFixedSeeds) out.push_back({y, s});
  return out;
}

// Steps of a fixed seed: a few minutes of the whole plain run; under the sanitizers, which run
// the game many times slower, a shorter walk that still meets their reports.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kFixedSteps = 40;
#else
constexpr int kFixedSteps = 150;
#endif

int envInt(const char* name, int otherwise) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : otherwise;
}

// Refusals that are the game's own rules, which the player can run into honestly and is told
// of: a second truce request to a player who has not yet answered the first.
const std::set<std::string> kRulesToldToThePlayer = {"A truce request is already waiting"};

struct MonkeyPlay : GameFixture, ::testing::WithParamInterface<MonkeyRun> {
  std::string token;
  std::int64_t clockOffset = 0;  // the server's clock ahead of the real one

  // The scheduled event's start, once a save after the schedule has carried it home; 0 before.
  std::int64_t eventStartSaved() {
    std::int64_t start = 0;
    for (const auto& e : server_->log()) {
      const std::string path = e["path"];
      if (path.ends_with("qf/event/startevent")) {
        for (const auto& f : e["form"])
          if (f["name"] == "starttime") start = std::llround(std::stod(f["value"].get<std::string>()));
      } else if (start && path.ends_with("base/save")) {
        return start;
      }
    }
    return 0;
  }

  // The flags scripts/play gives the server.
  DevServer& playServer() {
    return serve({.extraArgs = {"--flag", "mushrooms=1", "--flag", "maproom=1", "--flag", "nwm_relocate=1", "--flag",
                                "ashdeep=1", "--flag", "ers=1", "--flag", "yp_version=2"}});
  }
  // A player made as scripts/play makes its local one: Radud and held items to use.
  void madeByServer(DevServer& server, std::vector<std::string> yardArgs, int tutorialStage = 205) {
    std::vector<std::string> args = {"--data", server.dataDir().string(), "--new-player", "monkey"};
    args.insert(args.end(), yardArgs.begin(), yardArgs.end());
    for (const char* a : {"--credits", "500", "--held", "SP2=2", "--held", "FIX=1"}) args.push_back(a);
    const CommandResult made = runDevServerCommand(args);
    ASSERT_EQ(made.exitCode, 0) << made.out;
    token = made.out.substr(0, made.out.find('\n'));
    server.control("player", {{"token", token}, {"tutorialstage", std::to_string(tutorialStage)}});
  }

  // The client started logged in, until its yard is open.
  void launch() {
    ERRORMESSAGE::restartHook() = [] {};
    CallTrace::state().on = false;  // a record of every call would grow for as long as play goes on
    runTimers();
    start(settingsFor(*server_, token));
    ASSERT_TRUE(runUntil(hudOpen, 30000)) << "the yard did not open";
  }

  void open(const std::string& yard) {
    DevServer& server = playServer();
    if (yard == "developed") {
      ASSERT_NO_FATAL_FAILURE(madeByServer(server, {"--yard", "developed", "--second-map"}));
    } else if (yard == "hexmap") {
      ASSERT_NO_FATAL_FAILURE(madeByServer(server, {"--yard", "developed", "--map", "3"}));
    } else if (yard == "hexportal") {
      // As scripts/play --map 3 --portal-stage 0 has it: the last rise twelve hours back on the
      // game's clock, so the portal rises at the opening and its warning starts the raid.
      ASSERT_NO_FATAL_FAILURE(madeByServer(server, {"--yard", "developed", "--map", "3"}));
      const auto lastRise = static_cast<std::int64_t>(clock->deviceSeconds()) - 43200;
      server.control("portal", {{"token", token}, {"level", "0"}, {"lasttime", std::to_string(lastRise)},
                                {"townhall", "5"}});
    } else if (yard == "hextutorial") {
      // Made at that stage, so its yard has no hatchery to move the stage on to the hatchery's.
      ASSERT_NO_FATAL_FAILURE(madeByServer(server, {"--yard", "developed", "--map", "3", "--tutorial-stage", "101"}, 101));
    } else if (yard == "realm") {
      // As scripts/play --descent-passed has it: the portal risen, the descent passed, a realm
      // roster; the play starts in the realm yard, which the portal leads down to.
      ASSERT_NO_FATAL_FAILURE(madeByServer(server, {"--yard", "developed", "--second-map"}));
      server.control("portal", {{"token", token}, {"level", "5"}});
      server.control("descent", {{"token", token}, {"destroyed", "all"},
                                 {"loot", R"({"r1":12000,"r2":9000,"r3":6000,"r4":3000})"}});
      server.control("ashdeepmonsters",
                     {{"token", token}, {"imonsters", R"({"IC3":4,"IC5":[{"health":100000},{"health":100000},{"health":1}]})"}});
    } else if (yard == "events" || yard == "eventrun") {
      // As scripts/play --events has it: a town hall 3 yard, the server's clock on the coming
      // Friday 13:00, so the opening schedules the waves event for the Thursday after and its
      // bar counts down.
      ASSERT_NO_FATAL_FAILURE(madeByServer(server, {"--yard", "developed", "--second-map", "--townhall", "3"}));
      const std::time_t now = std::time(nullptr);
      std::tm day = *std::gmtime(&now);
      const int ahead = (5 - day.tm_wday + 7) % 7;  // to Friday; a Friday goes a week on
      day.tm_mday += ahead == 0 ? 7 : ahead;
      day.tm_hour = 13;
      day.tm_min = day.tm_sec = 0;
      clockOffset = timegm(&day) - now;
      server.control("clock", {{"offset", std::to_string(clockOffset)}});
    } else {
      const DevServer::Player p = server.addPlayer("monkey");
      server.seedPlayer(p.id, 0, 0);
      server.control("credit", {{"id", std::to_string(p.id)}, {"amount", "25"}});
      token = p.token;
    }
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(settle());
    frames(40);
    if (yard == "realm") {
      // Down as the portal's enter button goes.
      BASE::LoadBase(GLOBAL::_ashBaseURL(), 0, 0, "ibuild", false, EnumYardType::ASHDEEP_YARD);
      ASSERT_TRUE(runUntil([] { return hudOpen() && yardOpen() && BASE::isAshdeepMainYardOrOutpost(); }, 30000))
          << "the realm yard did not open";
      ASSERT_TRUE(settle());
      frames(40);
    }
    if (yard == "events" || yard == "eventrun") {
      bool scheduled = false;
      for (const auto& e : server_->log()) scheduled |= e["path"].get<std::string>().ends_with("qf/event/startevent");
      ASSERT_TRUE(scheduled) << "the opening scheduled no event";
    }
    if (yard == "eventrun") {
      // Five minutes into the event: the server's clock moved on to it and home loaded again.
      std::int64_t start = 0;
      for (int second = 0; second < 120 && !(start = eventStartSaved()); ++second) frames(40);
      ASSERT_NE(start, 0) << "no save carried the scheduled event";
      const std::int64_t now = server_->control("clock", {{"offset", std::to_string(clockOffset)}})["time"];
      clockOffset += start + 300 - now;
      server_->control("clock", {{"offset", std::to_string(clockOffset)}});
      // As the player comes back days later: the client started afresh.
      stage->removeChildren();
      GameContext::reset();
      ASSERT_NO_FATAL_FAILURE(launch());
      ASSERT_TRUE(settle());
      frames(40);
      const auto event = ReplayableEventHandler::activeEvent();
      ASSERT_TRUE(event && event->hasEventStarted() && !event->hasEventEnded()) << "the event is not running";
    }
  }

  // What the random player runs the game and reads the server through.
  Monkey::Hooks hooks() {
    Monkey::Hooks hooks;
    // Every reply in before the next frame, so a seed meets much the same screens each run (the
    // frames the yard took to open still vary, and with them when timed work finishes).
    hooks.frame = [this] {
      auto until = waitLimit(std::chrono::milliseconds(3000));
      while (GameContext::current().http().pending() > 0 && std::chrono::steady_clock::now() < until)
        GameContext::current().http().poll(std::chrono::milliseconds(2));
      frames(1);
    };
    hooks.second = [] { GLOBAL::Tick(); };
    hooks.serverReport = [this] { return serverReport(); };
    hooks.shot = [this](const std::string& name) { writeShot(name); };
    // The client plays honestly, so every refusal of the server is a fault of one side.
    hooks.serverFaults = [this, from = std::uint64_t{0}]() mutable {
      std::vector<std::string> faults;
      for (const auto& e : server_->log(from)) {
        from = e["n"].get<std::uint64_t>() + 1;
        const std::string path = e["path"];
        const int status = e["status"];
        const std::string refusal = e["refusal"];
        if (e["placeholder"].get<bool>())
          faults.push_back("a placeholder picture was served for \"" + path + "\" (no art rule draws it)");
        else if (status >= 400)
          faults.push_back("the server answered " + std::to_string(status) + " to " + path);
        else if (!refusal.empty() && !kRulesToldToThePlayer.contains(refusal))
          faults.push_back("the server refused " + path + ": \"" + refusal + "\"");
      }
      return faults;
    };
    return hooks;
  }

  // The requests the server refused, and the saves and purchases it was sent, last first.
  std::string serverReport() {
    std::ostringstream s;
    int shown = 0;
    const auto log = server_->log();
    for (auto it = log.rbegin(); it != log.rend() && shown < 12; ++it) {
      const std::string path = (*it)["path"];
      const int status = (*it)["status"];
      const bool interesting = status != 200 || path.find("save") != std::string::npos ||
                               path.find("buy") != std::string::npos || path.find("purchase") != std::string::npos;
      if (!interesting) continue;
      ++shown;
      // The fields that say what was asked for; a whole save record is too long to read.
      std::string fields;
      for (const auto& f : (*it)["form"]) {
        const std::string name = f["name"];
        if (name == "baseid" || name == "type" || name == "purchase" || name == "purchases" || name == "item" ||
            name == "code" || name == "credits")
          fields += " " + name + "=" + f["value"].dump().substr(0, 300);
      }
      s << "  server: " << path << " -> " << status << fields << "\n";
    }
    for (const auto& e : errors()) s << "  error box: " << e.message << "\n";
    return shown || !errors().empty() ? "requests and replies:\n" + s.str() : "";
  }
};

TEST_P(MonkeyPlay, EndsClean) {
  const MonkeyRun run = GetParam();
  ASSERT_NO_FATAL_FAILURE(open(run.yard));
  Monkey monkey(stage, run.seed, run.yard, hooks());
  Monkey::Limits limits;
  limits.steps = envInt("QF_MONKEY_STEPS", kFixedSteps);
  limits.seconds = envInt("QF_MONKEY_SECONDS", 0);
  limits.goOn = envInt("QF_MONKEY_GO_ON", 0) != 0;
  const auto failed = monkey.play(limits);
  for (const std::string& lock : monkey.passedLocks()) std::printf("noted: %s\n", lock.c_str());
  EXPECT_FALSE(failed) << *failed;
  RecordProperty("steps", monkey.stepsTaken());
  std::string memory;
  for (std::uint64_t m : monkey.memoryMiB()) memory += " " + std::to_string(m);
  std::string acts;
  for (const std::string& a : monkey.player().presses()) acts += a + "\n";
  std::printf("random player: yard %s, seed %llu, %d steps, acts %016zx; MiB each game minute:%s\n",
              run.yard.c_str(), static_cast<unsigned long long>(run.seed), monkey.stepsTaken(),
              std::hash<std::string>{}(acts), memory.c_str());
}

// A request the server refuses fails the run though the client shows nothing of it (the
// connection probe's reply is not read).
TEST_F(MonkeyPlay, ARefusalTheClientDoesNotShowStillFailsTheRun) {
  ASSERT_NO_FATAL_FAILURE(open("developed"));
  server_->inject("connection", {.body = R"({"error":"refused on purpose"})"});
  Monkey monkey(stage, 1, "developed", hooks());
  Monkey::Limits limits;
  limits.steps = 60;
  const auto failed = monkey.play(limits);
  ASSERT_TRUE(failed) << "the run ended clean";
  EXPECT_NE(failed->find("the server refused /connection: \"refused on purpose\""), std::string::npos) << *failed;
}

INSTANTIATE_TEST_SUITE_P(Yards, MonkeyPlay, ::testing::ValuesIn(runs()),
                         [](const ::testing::TestParamInfo<MonkeyRun>& i) {
                           return i.param.yard + "_seed" + std::to_string(i.param.seed);
                         });

// The checks themselves, on texts the player might meet.
TEST(MonkeyChecks, KeysAndKeyShapedTextsAreCaughtAndPlainTextsPass) {
  const auto& keys = Monkey::languageKeys();
  ASSERT_FALSE(keys.empty());
  struct Case {
    const char* text;
    bool key;
  };
  const Case cases[] = {{"auth_login_btn", true}, {"#r_twigs#", true},   {"btn_notinthefile", true},
                        {"Log in", false},       {"1,600", false},      {"QUILLFEN", false},
                        {"local-map3", false},   {"Wren's yard", false}};
  for (const Case& c : cases) EXPECT_EQ(Monkey::looksLikeKey(c.text, keys), c.key) << c.text;
}

}  // namespace
}  // namespace qf::test
