// The login's rules that need no server: the form's validation, the digits of the player
// id, the page record's digest and the version check.
#include <gtest/gtest.h>

#include "hub_fixture.hpp"
#include "platform/core/md5.hpp"
#include "platform/core/settings.hpp"
#include "shell/AuthForm.hpp"
#include "shell/DialogBoxes.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/LOGIN.hpp"
#include "support/loads_asked.hpp"
#include "yard/BASE.hpp"

namespace qf::test {
namespace {

enum class Input { User, Email, Password };
struct Case {
  Input input;
  const char* text;
  bool valid;
};

TEST(AuthFormRules, Validation) {
  const Case cases[] = {
      {Input::User, "ab", true},
      {Input::User, "a", false},
      {Input::User, "abcdefghijkl", true},
      {Input::User, "abcdefghijklm", false},
      {Input::User, "a_1", true},
      {Input::User, "a-b", false},
      {Input::User, "\xC3\xA9t\xC3\xA9", false},  // non-ASCII letters
      {Input::User, "", false},
      {Input::Email, "a@b.cd", true},
      {Input::Email, "first.last+tag@mail-host.example.info", true},
      {Input::Email, "a@b.c", false},      // one letter after the last dot
      {Input::Email, "a@b.travel", true},  // longer top-level names are real
      {Input::Email, "a@b.c0m", false},
      {Input::Email, "a@@b.cd", false},
      {Input::Email, "@b.cd", false},
      {Input::Email, "a@b.cd ", false},
      {Input::Email, "Email", false},  // the placeholder
      {Input::Password, "Abcdefg!", true},
      {Input::Password, "abcdefg!", false},  // no capital
      {Input::Password, "Abcdefgh", false},  // nothing but letters and digits
      {Input::Password, "Abcdef!", false},   // seven characters
      {Input::Password, "Abcdefg_", true},   // an underscore counts
      {Input::Password, "Abc defg", true},   // so does a space
      {Input::Password,
       "\xC3\x89"
       "bcdefg!",
       false},  // a capital outside A to Z
  };
  for (const Case& c : cases) {
    bool got = c.input == Input::User    ? AuthForm::validUsername(c.text)
               : c.input == Input::Email ? AuthForm::validEmail(c.text)
                                         : AuthForm::validPassword(c.text);
    EXPECT_EQ(got, c.valid) << "\"" << c.text << "\"";
  }
}

TEST(LoginDigits, DigitsAndTheirSum) {
  struct {
    std::int64_t id;
    std::vector<int> digits;
    int sum;
  } cases[] = {
      {7, {7}, 0}, {1000, {1, 0, 0, 0}, 0}, {99999, {9, 9, 9, 9, 9}, 7}, {12345, {1, 2, 3, 4, 5}, 2}};
  for (const auto& c : cases) {
    LOGIN::Digits(c.id);
    EXPECT_EQ(LOGIN::_digits(), c.digits) << c.id;
    EXPECT_EQ(LOGIN::_sumdigit(), c.sum) << c.id;
  }
}

class PageDigest : public HubTest {
 protected:
  void useSecret(const std::string& salt, value::Json rule) {
    Settings s;
    if (!salt.empty()) s.extra["pageHashSalt"] = salt;
    if (!rule.is_null()) s.extra["pageHashRule"] = rule;
    GameContext::current().setSettings(s);
  }
  static std::string sign(const std::string& body, const std::string& salt, std::int64_t n, int hn) {
    return body + R"(, "h": ")" + md5Hex(salt + body + "}" + std::to_string(n)) + R"(", "hn": )" +
           std::to_string(hn) + "}";
  }
};

TEST_F(PageDigest, ChecksTheCoveredTextWithTheDeploymentSaltAndRule) {
  useSecret("pepper", value::Json{{"multiply", 2}, {"add", 5}});
  const std::string body = R"({"error":0,"items":[{"h":"nested"}],"credits":50)";
  EXPECT_TRUE(LOGIN::checkHash(sign(body, "pepper", 2 * 10 + 5, 10)));
  EXPECT_FALSE(LOGIN::checkHash(sign(body, "pepper", 10, 10)));  // the rule not applied
  EXPECT_FALSE(LOGIN::checkHash(sign(body, "salt", 25, 10)));    // another salt
  std::string tampered = sign(body, "pepper", 25, 10);
  tampered.replace(tampered.find("50"), 2, "99");
  EXPECT_FALSE(LOGIN::checkHash(tampered));
  EXPECT_FALSE(LOGIN::checkHash("not json"));
  EXPECT_FALSE(LOGIN::checkHash(body + "}"));  // no digest
}

TEST_F(PageDigest, NothingPassesWhileTheSecretIsUnset) {
  const std::string body = R"({"error":0})";
  useSecret("", value::Json{{"multiply", 1}, {"add", 0}});
  EXPECT_FALSE(LOGIN::checkHash(sign(body, "", 3, 3)));
  useSecret("pepper", nullptr);
  EXPECT_FALSE(LOGIN::checkHash(sign(body, "pepper", 3, 3)));
}

// A digest number the rule cannot make within 64 bits refuses the login; it never wraps
// into a number that could match.
TEST_F(PageDigest, NumbersBeyondSixtyFourBitsAreRefused) {
  useSecret("pepper", value::Json{{"multiply", 2}, {"add", 5}});
  const std::string body = R"({"error":0)";
  struct Case {
    const char* hn;
    const char* wrapped;  // hn * 2 + 5 as a wrapping 64-bit product would give it
  };
  const Case cases[] = {
      {"4611686018427387904", "-9223372036854775803"},
      {"9223372036854775807", "3"},
      {"9223372036854775808", "5"},
      {"-9223372036854775808", "5"},
      {"1e300", "5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hn);
    const std::string text =
        body + R"(, "h": ")" + md5Hex("pepper" + body + "}" + c.wrapped) + R"(", "hn": )" + c.hn + "}";
    EXPECT_FALSE(LOGIN::checkHash(text));
  }
}

class LoginProcess : public HubTest {
 protected:
  void SetUp() override {
    HubTest::SetUp();
    test::traceLoads();
  }
  // A new context for the next step, with the loads traced again.
  static void resetContext() {
    GameContext::reset();
    test::traceLoads();
  }
};

TEST_F(LoginProcess, VersionIsComparedLoosely) {
  LOGIN::Process(value::Json{{"error", 0}, {"version", "128"}, {"userid", 5}});
  EXPECT_EQ(LOGIN::_playerID(), 5);
  EXPECT_EQ(test::loadsAsked().size(), 1u);

  resetContext();
  LOGIN::Process(value::Json{{"error", 0}, {"userid", 5}});  // no version: a mismatch
  EXPECT_EQ(LOGIN::_playerID(), 0);
  EXPECT_TRUE(test::loadsAsked().empty());
  ASSERT_EQ(ERRORMESSAGE::state().shown.size(), 1u);
  EXPECT_TRUE(GLOBAL::_halt());
}

TEST_F(LoginProcess, ReplyKeysAndTheFirstYard) {
  GLOBAL::_canGift() = true;
  GLOBAL::_openBase() = value::Json{{"url", "http://game.test/base/"}, {"userid", 77}, {"baseid", 0}};
  LOGIN::Process(value::Json{{"error", 0},
                             {"version", 128},
                             {"userid", 12345},
                             {"username", "ann"},
                             {"stats", value::Json::object()},
                             {"sendgift", 0},
                             {"friendcount", 3}});
  EXPECT_TRUE(GLOBAL::_canGift());  // sendgift 0 leaves it
  EXPECT_EQ(LOGIN::_ashdeep(), 0);
  EXPECT_EQ(GLOBAL::_friendCount(), 3);
  ASSERT_EQ(test::loadsAsked().size(), 1u);
  EXPECT_EQ(test::loadsAsked()[0].url, "http://game.test/base/");  // help mode in another's yard
  EXPECT_EQ(test::loadsAsked()[0].userid, 77);
  EXPECT_EQ(GLOBAL::mode(), "help");

  resetContext();
  GLOBAL::_openBase() = value::Json{{"url", "http://game.test/base/"}, {"userid", 12345}};
  LOGIN::Process(value::Json{{"error", 0}, {"version", 128}, {"userid", 12345}});
  ASSERT_EQ(test::loadsAsked().size(), 1u);
  EXPECT_EQ(test::loadsAsked()[0].url, "");  // the player's own yard: home

  resetContext();
  LOGIN::Process(value::Json{{"error", 0}, {"version", 128}, {"userid", 1}, {"stats", {{"ashdeep", 1}}}});
  ASSERT_EQ(test::loadsAsked().size(), 1u);
  EXPECT_EQ(test::loadsAsked()[0].mode, "ibuild");
}

}  // namespace
}  // namespace qf::test
