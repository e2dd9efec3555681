// The chat bootstrap's and the panel's rules that need no server: rooms, servers, places,
// names, the gates, the join retries' room names, and the panel's stats and screen anchor.
#include <gtest/gtest.h>

#include <cmath>

#include "chat/Chat.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/settings.hpp"
#include "platform/display/stage.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/LOGIN.hpp"
#include "shell/LOGGER.hpp"

namespace qf::test {
namespace {

using Json = value::Json;

// The chat state these tests touch is reached through static accessors, so the context is reset
// both before and after each test. The log sink captures this and has to be cleared before the
// fixture goes.
class ChatRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameContext::reset();
    LOGGER::localSinks().file = [this](const std::string& line) { logLines.push_back(line); };
    LOGIN::_playerID() = 1234;
    GLOBAL::_flags() = Json{{"chat", 2}};
    TUTORIAL::_stage() = 0;  // nothing connects
  }
  void TearDown() override {
    LOGGER::localSinks() = {};
    GameContext::reset();
  }
  std::vector<std::string> logLines;
};

TEST_F(ChatRulesTest, TheSectorRoomNumber) {
  struct Case {
    const char* name;
    Json flags;
    bool local;
    int mapVersion;
    int worldId;
    double room;
  };
  // Player 1234 gives 34 modulo 300 and 234 modulo 1000. On map version 3 the world's id is taken
  // as it is, and local mode wins over both, as the last case shows by having a world id of 7 and
  // still expecting 0.
  const Case cases[] = {
      {"the player's id modulo 300", Json{{"chat", 2}}, false, 2, 0, 34},
      {"modulo the rooms the server names", Json{{"chat", 2}, {"numchatrooms", 1000}}, false, 2, 0, 234},
      {"a room count of 0 means 300", Json{{"chat", 2}, {"numchatrooms", 0}}, false, 2, 0, 34},
      {"the world's id on the hex map", Json{{"chat", 2}, {"numchatrooms", 1000}}, false, 3, 7, 7},
      {"room 0 in local mode", Json{{"chat", 2}}, true, 3, 7, 0},
  };
  for (const Case& c : cases) {
    // Every input is set for each case, so none is carried over from the case before.
    GLOBAL::_flags() = c.flags;
    GLOBAL::_local() = c.local;
    MapRoomManager::instance().setMapRoomVersion(c.mapVersion);
    MapRoomManager::instance().worldID = c.worldId;
    EXPECT_EQ(Chat::roomNumber(), c.room) << c.name;
  }
}

TEST_F(ChatRulesTest, TheServerIsTheRoomsEntryOfTheListAndStaysWithThePanel) {
  Chat::_chatServers() = std::vector<std::string>{"a.example", "b.example:9000", "c.example"};
  Chat::initChat();
  ASSERT_TRUE(Chat::_qfnChat());
  EXPECT_EQ(Chat::_chatroomNumber(), 34);
  EXPECT_EQ(Chat::_chatServer(), "b.example:9000") << "34 mod 3 is 1";
  EXPECT_EQ(Chat::_qfnChat()->host(), "b.example");
  EXPECT_EQ(Chat::_qfnChat()->port(), 9000);

  // Room 35 modulo 3 is 2, the third server. The bootstrap's choice changes, but the panel made by
  // the first call goes on with the host it was built with.
  LOGIN::_playerID() = 1235;
  Chat::initChat();
  EXPECT_EQ(Chat::_chatServer(), "c.example");
  EXPECT_EQ(Chat::_qfnChat()->host(), "b.example") << "an existing panel keeps its server";
}

TEST_F(ChatRulesTest, ServerTexts) {
  // The settings supply the host for the last case alone; a server text that names a host is used
  // as given, with port 9933 if it has none.
  GameContext::current().settings().extra = {{"chatHost", "chat.fallback"}};
  struct Case {
    std::string text, host;
    int port;
  } const cases[] = {
      {"chat.example:1234", "chat.example", 1234},
      {"chat.example", "chat.example", 9933},
      {"", "chat.fallback", 9933},
  };
  for (const Case& c : cases) {
    QFNChat panel(nullptr, c.text);
    EXPECT_EQ(panel.host(), c.host) << c.text;
    EXPECT_EQ(panel.port(), c.port) << c.text;
  }
}

TEST_F(ChatRulesTest, ThePanelsPlace) {
  struct Case {
    int w, h;
    bool large;
    // Measured against a base of 760 by 670, or 760 by 750 for the large layout. x is minus half
    // the extra width: (1920 - 760) / 2 is 580. y is the base height less 30 plus half the extra
    // height: 640 + 205 is 845, and 720 + 165 is 885. One extra pixel halves to 0.
    double x, y;
  } const cases[] = {
      {760, 670, false, 0, 640},
      {760, 750, true, 0, 720},
      {1920, 1080, false, -580, 845},
      {1920, 1080, true, -580, 885},
      {761, 671, false, 0, 640},  // halves cut toward zero
  };
  for (const Case& c : cases) {
    GLOBAL::stage() = std::make_shared<Stage>(c.w, c.h);
    GLOBAL::_SCREENINIT() = Rect{0, 0, 760, c.large ? 750.0 : 670.0};
    auto panel = QFNChat::create(ChatBox::create(), "");
    // The panel is registered first because setChatPosition() moves the registered one. Its
    // arguments are the same in every case, so the differing places come from the stage and the
    // initial screen.
    Chat::_qfnChat() = panel;
    Chat::setChatPosition(nullptr, 10, 300);
    EXPECT_EQ(panel->x(), c.x) << c.w << "x" << c.h;
    EXPECT_EQ(panel->y(), c.y) << c.w << "x" << c.h;
    EXPECT_TRUE(panel->visible());
  }
  Chat::_qfnChat()->hide();
  EXPECT_FALSE(Chat::_qfnChat()->visible());
  Chat::_qfnChat()->show();
  EXPECT_TRUE(Chat::_qfnChat()->visible());
}

TEST_F(ChatRulesTest, ShortAndDisplayNames) {
  struct Case {
    // The short name is the first name followed by the last name's first letter in upper case.
    // Only the first space becomes an underscore, and each part is treated on its own: "Ann Lee
    // Wu" keeps its second space, yet the space taken from " x" is replaced too. The accented case
    // shows that whole characters are taken, not bytes.
    std::string first, last, shortName;
  } const cases[] = {
      {"Mary Ann", "smith", "Mary_AnnS"},
      {"Jo", "", "Jo"},
      {"Ann Lee Wu", " x", "Ann_Lee Wu_"},
      {"Zoë", "élan", "ZoëÉ"},
      {"", "smith", ""},
  };
  for (const Case& c : cases) {
    LOGIN::_playerName() = c.first;
    LOGIN::_playerLastName() = c.last;
    EXPECT_EQ(Chat::shortName(), c.shortName) << c.first << "/" << c.last;
  }
  QFNChat panel(nullptr, "");
  // The shown name and the id are kept apart: the level goes in front of the name, while the user
  // record is named by the id.
  panel.login("Mary_AnnS", "1234", 12);
  EXPECT_EQ(QFNChat::displayName(12), "[12] Mary_AnnS");
  EXPECT_EQ(QFNChat::_userRecord()->Name(), "1234");
}

TEST_F(ChatRulesTest, TheJoinRetriesRoomNames) {
  auto owned = QFNChat::create(ChatBox::create(), "");
  QFNChat& panel = *owned;
  // Returns the name of the channel the panel holds after the attempt, which need not be the one
  // asked for.
  auto enter = [&](const std::string& name) {
    panel.enter_sector(name);
    return panel.sector_channel ? panel.sector_channel->Name() : std::string("<none>");
  };
  EXPECT_EQ(enter("Sector-34"), "Sector-34") << "the first attempt takes the room itself";
  EXPECT_EQ(enter("Sector-34"), "Sector-35");
  // From the second attempt on, the number is raised by one and taken modulo 300: 299 gives 300
  // and so 0, and 1000 gives 1001 and so 101.
  EXPECT_EQ(enter("Sector-299"), "Sector-0");
  EXPECT_EQ(enter("Sector-1000"), "Sector-101") << "always modulo 300";
  // The number ends at the first character that is no digit, and the rest of the name is dropped.
  EXPECT_EQ(enter("Room-7b9"), "Room-8");
  EXPECT_EQ(panel.sectorBaseName(), "Room-");
  EXPECT_EQ(enter("World"), "World1") << "no digits: room 0, then one higher";
  // The number is far beyond 64 bits and must still give the exact remainder: a run of nines
  // leaves 99 modulo 300, and one more is 100.
  EXPECT_EQ(enter("Sector-99999999999999999999999"), "Sector-100");
  EXPECT_EQ(panel.joinAttempts(), 7);
  // These are attempts eight and nine; the one after them is the tenth and still takes a room.
  enter("Sector-1");
  enter("Sector-2");
  EXPECT_EQ(enter("Sector-3"), "Sector-4");
  EXPECT_EQ(panel.joinAttempts(), 10);
  // The eleventh call leaves the channel as it was, adds no attempt and puts the notice in the
  // window.
  EXPECT_EQ(enter("Sector-50"), "Sector-4") << "the tenth was the last";
  EXPECT_EQ(panel.chatBox->history().back()->msgData.msg,
            "<i>Chat is currently unavailable. Reason: unable to find open chat room</i>");

  panel.enter_sector("Anywhere-5", true);
  EXPECT_EQ(panel.sector_channel->Name(), "Anywhere-5") << "forced: as named, not counted";
  EXPECT_EQ(panel.joinAttempts(), 10);
}

TEST_F(ChatRulesTest, Gates) {
  struct Case {
    const char* name;
    Json flags;
    std::int64_t player;
    std::string country;
    bool enabled;
    bool exist, display;
  };
  // Display depends on the flag alone, which must be 2, as a number or as text. Existence needs a
  // flag other than 0 and then looks at the lists and the switch. A white-listed player gets chat
  // in spite of the black list and the switch. In "55, 5" neither entry equals "5", since the
  // second keeps its leading space.
  const Case cases[] = {
      {"no flags", nullptr, 5, "us", true, false, false},
      {"no chat flag", Json::object(), 5, "us", true, false, false},
      {"chat 0", Json{{"chat", 0}}, 5, "us", true, false, false},
      {"chat 1 exists, not shown", Json{{"chat", 1}}, 5, "us", true, true, false},
      {"chat 2 as text", Json{{"chat", "2"}}, 5, "us", true, true, true},
      {"chat 3", Json{{"chat", 3}}, 5, "us", true, true, false},
      {"black-listed", Json{{"chat", 2}, {"chatblacklist", "4,5,6"}}, 5, "us", true, false, true},
      {"entries compared whole", Json{{"chat", 2}, {"chatblacklist", "55, 5"}}, 5, "us", true, true, true},
      {"white list first", Json{{"chat", 2}, {"chatwhitelist", "5"}, {"chatblacklist", "5"}}, 5, "us", false, true,
       true},
      {"country", Json{{"chat", 2}, {"countrycodeblacklist", "de,fr"}}, 5, "fr", true, false, true},
      {"switched off", Json{{"chat", 2}}, 5, "us", false, false, true},
  };
  for (const Case& c : cases) {
    // The reset is needed for each case, because a list read once outlives the flags it came from,
    // as the end of this test shows.
    GameContext::reset();
    GLOBAL::_flags() = c.flags;
    LOGIN::_playerID() = c.player;
    GLOBAL::_countryCode() = c.country;
    Chat::_chatEnabled() = c.enabled;
    EXPECT_EQ(Chat::flagsShouldChatExist(), c.exist) << c.name;
    EXPECT_EQ(Chat::flagsShouldChatDisplay(), c.display) << c.name;
  }
  // A list keeps its entries while a later reply lacks the flag.
  GameContext::reset();
  LOGIN::_playerID() = 5;
  GLOBAL::_flags() = Json{{"chat", 2}, {"chatblacklist", "5"}};
  // This call is also what reads the black list in; the second one below finds no list in the
  // flags and still refuses.
  EXPECT_FALSE(Chat::flagsShouldChatExist());
  GLOBAL::_flags() = Json{{"chat", 2}};
  EXPECT_FALSE(Chat::flagsShouldChatExist());
}

TEST_F(ChatRulesTest, TheLoadRepliesChatStep) {
  Chat::loadReply(Json{{"chatenabled", false}});
  EXPECT_EQ(Chat::_chatServers(), std::vector<std::string>{}) << "an empty list when absent";
  EXPECT_FALSE(Chat::_chatEnabled());
  EXPECT_FALSE(Chat::_qfnChat());

  Chat::loadReply(Json{{"chatservers", {"a.example"}}});
  // The switch is still false from the reply before; this one only replaces the server list.
  EXPECT_FALSE(Chat::_chatEnabled()) << "kept when absent";
  EXPECT_FALSE(Chat::_qfnChat()) << "no switch in the reply: no start";

  Chat::loadReply(Json{{"chatservers", {"a.example"}}, {"chatenabled", true}});
  ASSERT_TRUE(Chat::_qfnChat());
  // The tutorial stage is 0 here, so the panel is created but makes no connection.
  EXPECT_EQ(Chat::_qfnChat()->chatBox->history().back()->msgData.msg, "<i>Chat is currently disconnected.</i>")
      << "before the tutorial's end";

  Chat::loadReply(Json{{"chatservers", {"a.example"}}, {"chatenabled", false}});
  EXPECT_TRUE(Chat::_qfnChat()) << "chat may not exist: no call, the panel stays";
}

TEST_F(ChatRulesTest, StatsAndTheHudAnchorOfAClosedPanel) {
  GLOBAL::stage() = std::make_shared<Stage>(760, 670);
  // The stat has to be set before the panel is created, since the panel takes its open state from
  // it.
  GLOBAL::StatSet("chatmin", 1, false);
  auto panel = QFNChat::create(ChatBox::create(), "");
  EXPECT_FALSE(panel->_open) << "closed while the stat says so";
  Chat::_qfnChat() = panel;
  // The panel has to be registered and chat marked as started before the screen refresh, which
  // works out the anchor from the panel's state: 30 above the bottom edge when closed, 208 when
  // open.
  Chat::_chatInited() = true;
  GLOBAL::RefreshScreen();
  EXPECT_EQ(GLOBAL::_SCREENHUD().y, 670 - 30);
  panel->_open = true;
  GLOBAL::RefreshScreen();
  EXPECT_EQ(GLOBAL::_SCREENHUD().y, 670 - 208);

  // Writes the stat only; the panel is still open, so the next toggle closes it and stores 0, and
  // the one after stores 1.
  panel->toggleMinimizedStat(false);
  EXPECT_EQ(GLOBAL::StatGet("chatmin"), 0);
  panel->toggleVisible();
  EXPECT_FALSE(panel->_open);
  EXPECT_EQ(GLOBAL::StatGet("chatvis"), 0);
  panel->toggleVisible();
  EXPECT_EQ(GLOBAL::StatGet("chatvis"), 1);
}

}  // namespace
}  // namespace qf::test
