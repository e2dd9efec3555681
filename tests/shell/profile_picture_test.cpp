// The address of a player's portrait: the configured picture service, the id only when it is
// letters and digits, and the service's host among the client's allowed origins.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/settings.hpp"
#include "platform/net/http.hpp"
#include "shell/GameContext.hpp"
#include "shell/utils/ProfilePicture.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Works on the shared game context, which is reset after each test so that one test's picture
// service can't reach the next.
class ProfilePictureTest : public ::testing::Test {
 protected:
  void TearDown() override { GameContext::reset(); }
  // Builds the settings from scratch, so whatever an earlier call put in extra is gone.
  void configure(const Json& extra) {
    Settings s;
    s.serverUrl = "http://127.0.0.1:8080/";
    s.contentUrl = "http://127.0.0.1:8081/";
    s.extra = extra;
    GameContext::current().setSettings(s);
  }
};

TEST_F(ProfilePictureTest, TheIdEntersTheAddressOnlyAsLettersAndDigits) {
  configure(Json{{"profilePictureUrl", "https://pictures.example/social"}});
  struct Case {
    std::string id;
    std::string address;
  };
  // A bad id empties the whole address; it is not trimmed or escaped. A slash, question mark or
  // hash would otherwise change which resource is asked for. The last id holds letters outside
  // ASCII, which are refused too.
  const Case cases[] = {
      {"1000123", "https://pictures.example/social/1000123/picture"},
      {"aB9", "https://pictures.example/social/aB9/picture"},
      {"", ""},
      {"12/../../admin", ""},
      {"12?x=1", ""},
      {"12#", ""},
      {"12 34", ""},
      {"%2e%2e", ""},
      {"\xc3\xa9t\xc3\xa9", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(profilePictureAddress(c.id), c.address) << c.id;
  // Ids may come as JSON numbers. A whole number passes even when stored as a double, so 77.0
  // becomes 77, while a minus sign, a fraction or null gives no address.
  EXPECT_EQ(profilePictureAddressOf(Json(1000123)), "https://pictures.example/social/1000123/picture");
  EXPECT_EQ(profilePictureAddressOf(Json(77.0)), "https://pictures.example/social/77/picture");
  EXPECT_EQ(profilePictureAddressOf(Json(-3)), "");
  EXPECT_EQ(profilePictureAddressOf(Json(1.5)), "");
  EXPECT_EQ(profilePictureAddressOf(Json()), "");
}

TEST_F(ProfilePictureTest, WithoutTheSettingNoPortraitIsAskedForAndNoHostIsAdded) {
  // A missing, an empty and a non-string setting all count as no service.
  for (const Json& extra : {Json::object(), Json{{"profilePictureUrl", ""}}, Json{{"profilePictureUrl", 5}}}) {
    configure(extra);
    EXPECT_EQ(profilePictureService(), "") << extra.dump();
    EXPECT_EQ(profilePictureAddress("1000123"), "") << extra.dump();
    EXPECT_FALSE(GameContext::current().http().isAllowed("https://pictures.example/social/1/picture"));
    // The content server stays allowed, so the refusal above is about the picture host and not a
    // client that refuses everything.
    EXPECT_TRUE(GameContext::current().http().isAllowed("http://127.0.0.1:8081/assets/x.png"));
  }
}

TEST_F(ProfilePictureTest, TheServicesHostJoinsTheAllowedOriginsAndNoOtherDoes) {
  // This setting ends in a slash, unlike the one in the first test.
  configure(Json{{"profilePictureUrl", "https://pictures.example/social/"}});
  net::HttpClient& http = GameContext::current().http();
  EXPECT_TRUE(http.isAllowed("https://pictures.example/social/1/picture"));
  EXPECT_TRUE(http.isAllowed("http://127.0.0.1:8080/api"));
  // The scheme is part of the origin: the same host over plain http is refused.
  EXPECT_FALSE(http.isAllowed("http://pictures.example/social/1/picture"));
  EXPECT_FALSE(http.isAllowed("https://other.example/1/picture"));
}

}  // namespace
}  // namespace qf
