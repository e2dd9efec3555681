// The devserver's own behaviours that other tests rely on.
#include <gtest/gtest.h>

#include "support/devserver_process.hpp"

namespace {

using qf::test::DevServer;
using qf::test::rawHttp;
using qf::test::runDevServerCommand;
using Json = qf::json::Json;

// Joins the pairs as they stand, with no percent-encoding, so a caller must encode reserved
// characters itself: an email goes in as "cy%40example.com", and a raw "&" in a value would start
// a new field. No pairs give an empty body.
std::string form(const qf::test::FormPairs& pairs) {
  std::string out;
  for (const auto& [k, v] : pairs) out += (out.empty() ? "" : "&") + k + "=" + v;
  return out;
}

// A refusal also comes back with status 200, so callers tell the outcome from the reply's "error":
// the number 0 on success, a string when refused. The status check doesn't stop the test; the body
// is decoded either way.
Json post(DevServer& s, const std::string& path, const qf::test::FormPairs& pairs) {
  auto r = rawHttp(s.port(), "POST", "/api/v1.0.7-beta/" + path, form(pairs));
  EXPECT_EQ(r.status, 200) << path;
  return qf::json::decode(r.body);
}

// The command runs on the data directory of a server that is already up, so the new player must be
// able to log in without a restart.
TEST(DevServerTool, NewPlayerTokenLogsIn) {
  DevServer server({.clientVersion = 131});
  auto made = runDevServerCommand({"--data", server.dataDir().string(), "--new-player", "bea"});
  ASSERT_EQ(made.exitCode, 0);
  ASSERT_FALSE(made.out.empty());
  // The token is the output's first line; with no newline, find gives npos and substr takes the
  // whole output.
  std::string token = made.out.substr(0, made.out.find('\n'));
  EXPECT_EQ(token.size(), 64u);

  Json reply = post(server, "player/getinfo", {{"version", "131"}, {"token", token}});
  EXPECT_EQ(reply["error"], 0);
  EXPECT_EQ(reply["version"], 131);
  EXPECT_EQ(reply["token"], token);
  EXPECT_EQ(reply["username"], "bea");
  EXPECT_GT(reply["userid"].get<int>(), 0);
  // Checks presence alone, since the values don't matter here.
  for (const char* key : {"last_name", "pic_square", "email", "friendcount", "sessioncount", "app_id", "tpid",
                          "currency_url", "bookmarks", "sendgift", "sendinvite"}) {
    EXPECT_TRUE(reply.contains(key)) << key;
  }

  Json unknown = post(server, "player/getinfo", {{"version", "131"}, {"token", "0123abcd"}});
  EXPECT_TRUE(unknown["error"].is_string());
}

// A whole yard's save is far larger than the HTTP library's own cap on url-encoded forms.
TEST(DevServerTool, LargeUrlEncodedFormsAreReadWhole) {
  DevServer server;
  auto player = server.addPlayer("dee", "dee@example.com", "Right!pass1");
  const std::string pad(40000, 'x');
  // The token follows the 40,000 byte pad, so a body cut short would lose it and the login would
  // fail.
  Json reply = post(server, "player/getinfo", {{"version", "128"}, {"pad", pad}, {"token", player.token}});
  EXPECT_EQ(reply["error"], 0);
  EXPECT_EQ(reply["username"], "dee");
  // The control route reads its form apart from the player API, so it gets the same oversized
  // body, again with the fields that matter after the pad.
  auto control = rawHttp(server.port(), "POST", "/__test/newplayer", "pad=" + pad + "&name=eve&email=eve%40example.com&password=Right%21pass1", server.controlHeaders());
  EXPECT_EQ(control.status, 200) << control.body;
}

TEST(DevServerTool, PasswordLoginAndRefusalsLeakNoSecrets) {
  DevServer server;
  auto player = server.addPlayer("cy", "cy@example.com", "Right!pass1");
  server.seedPlayer(player.id, 12, 3);

  Json ok = post(server, "player/getinfo",
                 {{"version", "128"}, {"email", "cy%40example.com"}, {"password", "Right%21pass1"}});
  EXPECT_EQ(ok["error"], 0);
  EXPECT_EQ(ok["friendcount"], 12);
  std::string issued = ok["token"];
  // An empty token would also spoil the log search below, because an empty string is found at
  // position 0 of any text.
  EXPECT_FALSE(issued.empty());

  Json refused = post(server, "player/getinfo",
                      {{"version", "128"}, {"email", "cy%40example.com"}, {"password", "Wrong!pass1"}});
  EXPECT_TRUE(refused["error"].is_string());
  EXPECT_FALSE(refused.contains("token"));

  // Both tokens work as bearer tokens, and the log says so without holding them.
  auto r = rawHttp(server.port(), "POST", "/api/v1.0.7-beta/player/recorddebugdata", "key=a&value=b&saveid=0",
                   {{"Authorization", "Bearer " + issued}});
  EXPECT_EQ(r.status, 200);
  // This token travels in the form body, the issued one in a header, so the search below covers
  // both ways of sending one.
  post(server, "player/getinfo", {{"token", player.token}});

  std::string logText = qf::test::readFile(server.logFile());
  std::string served = server.log().dump();
  // The passwords are searched for by their first word, which is the same in "Right!pass1" and
  // "Right%21pass1", so a leak is found whether the log holds the encoded or the decoded form.
  for (const std::string& secret : {player.token, issued, std::string("Right"), std::string("Wrong")}) {
    EXPECT_EQ(logText.find(secret), std::string::npos) << secret;
    EXPECT_EQ(served.find(secret), std::string::npos) << secret;
  }
  // The log may tell that a bearer matched a player, as a flag without the token.
  EXPECT_NE(logText.find("\"bearerMatched\":true"), std::string::npos);
}

// The hosting page's login: only the player's login token as the page's bearer names the
// player; the session it is given is a new one that logs in as the same player.
TEST(DevServerTool, PageLoginIssuesASessionOnlyToTheBearerOfALoginToken) {
  DevServer server({.clientVersion = 131});
  auto player = server.addPlayer("pam");
  // An empty bearer sends no Authorization header at all, rather than an empty one.
  auto pageLogin = [&](const std::string& bearer, const std::string& body = "") {
    qf::test::FormPairs headers;
    if (!bearer.empty()) headers.emplace_back("Authorization", "Bearer " + bearer);
    auto r = rawHttp(server.port(), "POST", "/api/v1.0.7-beta/player/pagelogin", body, headers);
    EXPECT_EQ(r.status, 200);
    return qf::json::decode(r.body);
  };
  // No bearer, an unknown one, then a valid token and a valid user id given in the body: neither
  // of the last two may stand in for the header.
  for (const Json& refused : {pageLogin(""), pageLogin("0123abcd"), pageLogin("", "token=" + player.token),
                              pageLogin("", "userid=" + std::to_string(player.id))}) {
    EXPECT_TRUE(refused["error"].is_string()) << refused.dump();
    EXPECT_FALSE(refused.contains("token"));
    EXPECT_FALSE(refused.contains("userid"));
  }

  Json record = pageLogin(player.token);
  EXPECT_EQ(record["error"], 0);
  EXPECT_EQ(record["version"], 131);
  EXPECT_EQ(record["userid"], player.id);
  EXPECT_EQ(record["username"], "pam");
  // Still the first session: neither creating the player nor the four refusals above counted as
  // one. Logging in with the session token below makes it 2.
  EXPECT_EQ(record["sessioncount"], 1);
  const std::string session = record["token"];
  EXPECT_EQ(session.size(), 64u);
  EXPECT_NE(session, player.token);
  Json again = post(server, "player/getinfo", {{"version", "131"}, {"token", session}});
  EXPECT_EQ(again["userid"], player.id);
  EXPECT_EQ(again["sessioncount"], 2);
  EXPECT_NE(pageLogin(player.token)["token"], session) << "every page login is a session of its own";
}

TEST(DevServerTool, RegisterRefusesDuplicatesAndBadInput) {
  DevServer server;
  auto fields = [](const std::string& user, const std::string& email, const std::string& pw) {
    return qf::test::FormPairs{
        {"username", user}, {"email", email}, {"password", pw}, {"last_name", ""}, {"pic_square", ""}};
  };
  // The accepted registration comes first, so the next one, with a new name, can clash on its
  // email alone.
  EXPECT_EQ(post(server, "player/register", fields("eve_1", "eve%40example.com", "Passw0rd%21"))["error"], 0);
  EXPECT_TRUE(post(server, "player/register", fields("eve_2", "eve%40example.com", "Passw0rd%21"))["error"]
                  .is_string());
  // From here each request has an unused email and one bad field, a one-letter name and then a
  // weak password, so the refusal can't come from a duplicate.
  EXPECT_TRUE(
      post(server, "player/register", fields("e", "e2%40example.com", "Passw0rd%21"))["error"].is_string());
  EXPECT_TRUE(
      post(server, "player/register", fields("eve_3", "e3%40example.com", "password"))["error"].is_string());
}

TEST(DevServerTool, LanguageFilesAndList) {
  DevServer server;
  auto list = rawHttp(server.port(), "GET", "/api/v1.0.7-beta/supportedLangs");
  ASSERT_EQ(list.status, 200);
  Json names = qf::json::decode(list.body);
  EXPECT_NE(std::find(names.begin(), names.end(), Json("english")), names.end());

  auto file = rawHttp(server.port(), "GET", "/gamestage/assets/english.json");
  ASSERT_EQ(file.status, 200);
  EXPECT_TRUE(qf::json::decode(file.body).contains("msg_updatedgame"));

  // Parent directory steps written plainly, with encoded slashes and fully encoded, then an
  // encoded NUL inside the name, an unknown language and a wrong extension.
  for (const char* bad :
       {"/gamestage/assets/../lang/english.json", "/gamestage/assets/..%2Flang%2Fenglish.json",
        "/gamestage/assets/%2e%2e%2f%2e%2e%2fassets%2flang%2fenglish.json",
        "/gamestage/assets/eng%00lish.json", "/gamestage/assets/klingon.json",
        "/gamestage/assets/english.txt"}) {
    auto r = rawHttp(server.port(), "GET", bad);
    EXPECT_TRUE(r.status == 400 || r.status == 404) << bad << " gave " << r.status;
  }
}

TEST(DevServerTool, PlaceholderPicturesAreStablePngs) {
  DevServer server;
  auto a1 = rawHttp(server.port(), "GET", "/assets/popups/a.png");
  auto a2 = rawHttp(server.port(), "GET", "/assets/popups/a.png");
  auto b = rawHttp(server.port(), "GET", "/assets/popups/b.png");
  ASSERT_EQ(a1.status, 200);
  EXPECT_EQ(a1.headers["content-type"], "image/png");
  // The eight-byte PNG signature, checked in the body because the content type alone doesn't show
  // what was sent.
  EXPECT_EQ(a1.body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(a1.body, a2.body);
  // The picture depends on the path: the same for repeated requests, different for another name.
  EXPECT_NE(a1.body, b.body);
}

TEST(DevServerTool, ClockAndProbe) {
  DevServer server;
  server.setClock(1'700'000'000);
  auto r = rawHttp(server.port(), "GET", "/connection");
  ASSERT_EQ(r.status, 200);
  // The probe reports the clock set above, not the machine's time.
  EXPECT_EQ(qf::json::decode(r.body)["time"], 1'700'000'000);
  Json map = post(server, "qf/getnewmap", {});
  EXPECT_EQ(map["error"], 0);
  EXPECT_TRUE(map.contains("newmap"));
  EXPECT_TRUE(map.contains("mapheaderurl"));
}

// Without test control the route answers 404, as an unknown path would, and no secret file is left
// in the data directory.
TEST(DevServerTool, ControlSurfaceOnlyWhenAskedFor) {
  DevServer server({.testControl = false});
  auto r = rawHttp(server.port(), "POST", "/__test/newplayer", "name=mallory");
  EXPECT_EQ(r.status, 404);
  EXPECT_FALSE(std::filesystem::exists(server.dataDir() / "test-control.secret"));
  // The data directory is given here, so the unknown option is what ends the command with code 2.
  EXPECT_EQ(runDevServerCommand({"--data", server.dataDir().string(), "--bogus"}).exitCode, 2);
  EXPECT_EQ(runDevServerCommand({"--port", "0"}).exitCode, 2);  // --data is required
}

}  // namespace
