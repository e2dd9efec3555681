#pragma once
// Command line of the devserver.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qf::dev {

struct Options {
  int port = 0;  // 0: any free port
  std::string dataDir;
  std::string logFile;
  std::string assetsDir = QF_ASSETS_DIR;
  std::string contentDir = QF_CONTENT_DIR;  // the generated pictures
  bool testControl = false;
  bool exitWithParent = false;  // stop when the starting process ends
  int clientVersion = 128;
  std::optional<std::string> newPlayer;  // create this player, print its token, exit
  std::string yard = "starter";          // the new player's yard: "starter" or "developed"
  int yardSeed = 1, yardTownHall = 6;    // of the developed yard
  bool secondMap = false;                // the new player starts on the second-generation map
  int map = 0;                           // the new player's map generation (1 to 3); 0: the first, unseeded
  int tutorialStage = 205;               // the new player's tutorial stage (205: finished)
  int credits = 0;                       // the new player's Radud
  std::map<std::string, int> held;       // store items the new player holds, by code
  bool tutorial = false;                 // a new account as a new user has it: stage 0, no friends
  std::map<std::string, std::string> flags;  // server flags every yard load answers with
  bool help = false;                          // print the usage and exit
  std::optional<std::string> control;         // run this test control on the data folder and exit
  std::vector<std::pair<std::string, std::string>> controlFields;  // its fields, in order
  std::optional<int> chatPort;  // run the chat service on this port (0: any), printed as "chat N"
  std::string chatSalt;         // the chat login's salt and modulus, as the client is given them
  std::int64_t chatModulus = 0;
};

// Parses argv; on a bad command line returns none and fills `error`.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error);
const char* usage();

}  // namespace qf::dev
