/*
 * Turns the argument vector into one Options value, or into an error text that main prints
 * together with the usage. A single left-to-right pass moves one shared index, and the small
 * helpers that fetch an operand move that same index, so each option takes its own operands before
 * the next is looked at. Ranges are checked as each option is read, while rules that involve
 * several options, or an option that was left out, wait until the pass is over. The parser only
 * fills fields: main then picks between help, a test control, a new player and serving.
 */
#include "options.hpp"

#include <cstring>
#include <exception>
#include <fstream>

namespace qf::dev {

// The text is a string literal, so the pointer stays valid for the whole run and must not be
// freed. Its defaults and ranges are typed out by hand, separately from the initial values in
// Options and the checks in parseOptions, so a change to one of them has to be made in all three
// places.
const char* usage() {
  return "usage: quillfen-devserver --data DIR [--port P] [--log FILE] [--assets DIR] [--content DIR]\n"
         "                          [--client-version V] [--flag NAME=VALUE]... [--test-control]\n"
         "                          [--exit-with-parent]\n"
         "       quillfen-devserver --data DIR --new-player NAME [--yard starter|developed]\n"
         "                          [--yard-seed N] [--townhall L] [--second-map] [--map 1|2|3]\n"
         "                          [--tutorial]\n"
         "       quillfen-devserver --data DIR --control NAME [KEY=VALUE]...\n"
         "       quillfen-devserver --help\n"
         "  --data DIR          where the SQLite store and the players live (required)\n"
         "  --port P            loopback port to listen on; 0 (default) picks a free one, printed as \"port N\"\n"
         "  --log FILE          append one JSON line per request to FILE\n"
         "  --assets DIR        the content files to serve (default: the repository's assets/)\n"
         "  --client-version V  the client version the server expects (default 128)\n"
         "  --flag NAME=VALUE   a server flag every yard load answers with (repeatable)\n"
         "  --test-control      also answer the /__test/ control calls the tests use, to callers that\n"
         "                      send this run's secret (written to DIR/test-control.secret, user-only)\n"
         "                      in the X-Test-Control header\n"
         "  --exit-with-parent  stop when the process that started it ends (tests: a crashed test\n"
         "                      leaves no server behind)\n"
         "  --new-player NAME   make an account and three neighbours to attack, print its login\n"
         "                      token and exit\n"
         "  --yard KIND         the new player's yard: starter (default) or developed\n"
         "  --yard-seed N       the developed yard's seed (default 1)\n"
         "  --townhall L        the developed yard's town-hall level, 1 to 10 (default 6)\n"
         "  --second-map        the new player is on the second-generation world map, its\n"
         "                      developed yard with a map room\n"
         "  --map G             the new player's world-map generation: 1 (the first, as without\n"
         "                      --map, with a working level-1 map room and a friend among the\n"
         "                      neighbours), 2 (as --second-map) or 3, the hex map with a home cell\n"
         "  --tutorial-stage S  the new player's tutorial stage, 0 to 205 (default 205, the\n"
         "                      tutorial finished)\n"
         "  --credits N         the new player's Radud balance (default 0)\n"
         "  --held CODE=N       the new player holds N of the store item CODE (repeatable)\n"
         "  --tutorial          the new player as a new user: tutorial stage 0, no friends, the\n"
         "                      starter yard on the first-generation map\n"
         "  --control NAME      run one test control (credit, storeitem, owned, ...) on the data\n"
         "                      folder with the KEY=VALUE fields that follow, print its reply and exit\n"
         "  --chat-port P       also run the chat service on 127.0.0.1:P (0 picks a free port),\n"
         "                      printed as \"chat N\" after the port line\n"
         "  --chat-salt S       the chat login digest's salt (as the client's \"chatSalt\")\n"
         "  --chat-modulus M    the chat login digest's modulus (as the client's \"chatModulus\")\n"
         "  --chat-secret FILE  the salt and the modulus from FILE (\"SALT MODULUS\"), off the command line\n"
         "  --help              print this text and exit\n";
}

// Stops at the first mistake and drops whatever was filled so far, so the caller never sees a
// half-parsed Options. On success `error` is left as it came in.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      // Returning here skips the required --data check, so --help works alone. A mistake earlier
      // on the line is still reported instead, because it has already ended the pass.
      o.help = true;
      return o;
    }
    // Hands out the next argument and steps past it, so it may be called only once per operand.
    // The argument is taken whatever it looks like: in "--data --port" the folder becomes
    // "--port".
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return nullptr;
      }
      return argv[++i];
    };
    // Requires the whole operand to be a number: for "12x" stoi stops after 2 of 3 characters, and
    // the mismatch is thrown into the same handler that catches text without digits and values too
    // large for an int.
    auto number = [&](int& out) {
      const char* v = value();
      if (!v) return false;
      try {
        std::size_t used = 0;
        out = std::stoi(v, &used);
        if (used != std::strlen(v)) throw std::invalid_argument(v);
      } catch (const std::exception&) {
        error = a + " needs a whole number";
        return false;
      }
      return true;
    };
    if (a == "--port") {
      if (!number(o.port)) return std::nullopt;
      // Zero has to pass, since serve takes it as the request for a free port.
      if (o.port < 0 || o.port > 65535) {
        error = "--port out of range";
        return std::nullopt;
      }
    } else if (a == "--client-version") {
      if (!number(o.clientVersion)) return std::nullopt;
    } else if (a == "--yard-seed") {
      if (!number(o.yardSeed)) return std::nullopt;
    } else if (a == "--townhall") {
      if (!number(o.yardTownHall)) return std::nullopt;
      if (o.yardTownHall < 1 || o.yardTownHall > 10) {
        error = "--townhall is 1 to 10";
        return std::nullopt;
      }
    } else if (a == "--second-map") {
      o.secondMap = true;
    } else if (a == "--map") {
      if (!number(o.map)) return std::nullopt;
      // The default 0 cannot be asked for: it means the option was not given, and newPlayer treats
      // it differently from 1, which adds a friend and, in a developed yard, a map room.
      if (o.map < 1 || o.map > 3) {
        error = "--map is 1, 2 or 3";
        return std::nullopt;
      }
    } else if (a == "--tutorial-stage") {
      if (!number(o.tutorialStage)) return std::nullopt;
      if (o.tutorialStage < 0 || o.tutorialStage > 205) {
        error = "--tutorial-stage is 0 to 205";
        return std::nullopt;
      }
    } else if (a == "--credits") {
      if (!number(o.credits)) return std::nullopt;
      if (o.credits < 0) {
        error = "--credits is 0 or more";
        return std::nullopt;
      }
    } else if (a == "--held") {
      const char* v = value();
      if (!v) return std::nullopt;
      const std::string field = v;
      const auto eq = field.find('=');
      int count = 0;
      try {
        std::size_t used = 0;
        if (eq != std::string::npos) count = std::stoi(field.substr(eq + 1), &used);
        // For "A=3" the sign is at 1 and the size is 3, so stoi must have used 3 - 1 - 1 = 1
        // character. A missing sign, an empty code, trailing text and a count below 1 all end in
        // the one message below.
        if (eq == std::string::npos || eq == 0 || used != field.size() - eq - 1 || count < 1) throw std::invalid_argument(field);
      } catch (const std::exception&) {
        error = "--held takes CODE=N with N 1 or more, not " + field;
        return std::nullopt;
      }
      // A code given twice keeps the last count; the counts are not added up.
      o.held[field.substr(0, eq)] = count;
    } else if (a == "--yard") {
      const char* v = value();
      if (!v) return std::nullopt;
      o.yard = v;
      if (o.yard != "starter" && o.yard != "developed") {
        error = "--yard is starter or developed";
        return std::nullopt;
      }
    } else if (a == "--data" || a == "--log" || a == "--assets" || a == "--content" || a == "--new-player") {
      // The operand is fetched once for the five names, as each fetch moves the index; the tests
      // after it only choose the field.
      const char* v = value();
      if (!v) return std::nullopt;
      if (a == "--data") o.dataDir = v;
      if (a == "--log") o.logFile = v;
      if (a == "--assets") o.assetsDir = v;
      if (a == "--content") o.contentDir = v;
      if (a == "--new-player") o.newPlayer = v;
    } else if (a == "--flag") {
      const char* v = value();
      if (!v) return std::nullopt;
      const std::string pair = v;
      const std::size_t eq = pair.find('=');
      // Only the name must be non-empty. The split is at the first sign, so "A=B=C" sets A to
      // "B=C", and "A=" sets A to an empty value.
      if (eq == 0 || eq == std::string::npos) {
        error = "--flag needs NAME=VALUE";
        return std::nullopt;
      }
      o.flags[pair.substr(0, eq)] = pair.substr(eq + 1);
    } else if (a == "--tutorial") {
      o.tutorial = true;
      // Options apply in order, so a --tutorial-stage after this one replaces the 0, and one
      // before it is overwritten.
      o.tutorialStage = 0;
    } else if (a == "--test-control") {
      o.testControl = true;
    } else if (a == "--exit-with-parent") {
      o.exitWithParent = true;
    } else if (a == "--control") {
      const char* v = value();
      if (!v) return std::nullopt;
      o.control = v;
      // Its fields run up to the next option.
      for (; i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0; ++i) {
        const std::string field = argv[i + 1];
        const std::size_t eq = field.find('=');
        if (eq == std::string::npos || eq == 0) {
          error = "--control takes KEY=VALUE fields, not " + field;
          return std::nullopt;
        }
        // A list rather than a map, so repeated keys and their order reach the control. The loop
        // ends with the index on the last field, and the outer loop's step then lands on the next
        // option.
        o.controlFields.emplace_back(field.substr(0, eq), field.substr(eq + 1));
      }
    } else if (a == "--chat-secret") {
      // "SALT MODULUS" from a file, so the salt stays off the command line.
      std::ifstream in(i + 1 < argc ? argv[++i] : "");
      // The extraction splits on white space, so a salt read this way cannot contain any. A
      // missing operand, an unreadable file and a modulus that is not a number share this error.
      if (!(in >> o.chatSalt >> o.chatModulus) || o.chatModulus <= 0) {
        error = "--chat-secret needs a readable file holding the salt and a positive modulus";
        return std::nullopt;
      }
    } else if (a == "--chat-port" || a == "--chat-salt" || a == "--chat-modulus") {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return std::nullopt;
      }
      const std::string v = argv[++i];
      try {
        if (a == "--chat-salt") o.chatSalt = v;
        if (a == "--chat-port") o.chatPort = std::stoi(v);
        if (a == "--chat-modulus") o.chatModulus = std::stoll(v);
      } catch (const std::exception&) {
        error = a + " takes a whole number";
        return std::nullopt;
      }
      // Runs after any of the three options, so values not given yet must pass: the port is tested
      // for presence before it is read, and a modulus of 0 is the unset default.
      if ((o.chatPort && (*o.chatPort < 0 || *o.chatPort > 65535)) || o.chatModulus < 0) {
        error = a + " out of range";
        return std::nullopt;
      }
    } else {
      error = "unknown option " + a;
      return std::nullopt;
    }
  }
  // Needed in every mode except help, because main opens the store in this folder before it
  // chooses what to run.
  if (o.dataDir.empty()) {
    error = "--data is required";
    return std::nullopt;
  }
  // Checked after the pass so that the order of the options does not matter. A map of 0 or 1
  // passes, as both stand for the first generation.
  if (o.tutorial && (o.yard != "starter" || o.secondMap || o.map > 1)) {
    error = "--tutorial takes the starter yard on the first-generation map";
    return std::nullopt;
  }
  return o;
}

}  // namespace qf::dev
