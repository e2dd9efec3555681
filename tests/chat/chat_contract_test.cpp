// The chat's plain data and rules: events and their key maps, the login digest, the wire
// format's frames and typed values.
#include <gtest/gtest.h>

#include "chat/AS_Login.hpp"
#include "chat/ChatEvent.hpp"
#include "chat/wire/ChatWire.hpp"
#include "platform/core/settings.hpp"

namespace qf {
namespace {

using chat::wire::FrameReader;
using chat::wire::Json;
using chat::wire::Params;

// The flag wins in both directions, true over a stored false and false over a stored true. Left
// out, it means success.
TEST(ChatEventTest, SuccessComesFromTheConstructorFlagOverTheMapsOwn) {
  ChatEvent bare(ChatEvent::LOGIN, false);
  EXPECT_FALSE(bare.Success());
  EXPECT_FALSE(bare.Get("reason").has_value());
  EXPECT_TRUE(ChatEvent(ChatEvent::CONNECT).Success());

  ChatEvent overridden(ChatEvent::SAY, true, ChatEvent::KeyMap{{"success", false}, {"message", std::string("hi")}});
  EXPECT_TRUE(overridden.Success());
  EXPECT_EQ(overridden.text("message"), "hi");
  ChatEvent wrongType(ChatEvent::SAY, false, ChatEvent::KeyMap{{"success", true}});
  EXPECT_FALSE(wrongType.Success());
}

// The digest literals below depend on this salt, so changing it means computing them anew.
constexpr const char* kSalt = "5f2b9c0e7a1d4c3b8e6f0a9d2c7b4e1f";

// Plays the draws in turn and starts over at the end, so the list must not be empty. The
// shared_ptr lets copies of the lambda advance one common position.
AS_Login fixedLogin(std::vector<double> draws, std::optional<ChatSecret> secret = ChatSecret{kSalt, 7919}) {
  auto at = std::make_shared<std::size_t>(0);
  return AS_Login(UserRecord("Wren W.", "1234"), std::move(secret),
                  [draws, at] { return draws.at((*at)++ % draws.size()); });
}

// Undoes the scaling from a draw to a whole number. The added half aims at the middle of n's step,
// away from rounding at its edges: for 5, the draw times 9,999,999 is about 5.5, cut to 5.
double drawFor(std::int64_t n) { return (static_cast<double>(n) + 0.5) / 9'999'999.0; }

// The digest's last part is the number times its remainder, in decimal: 1234567 * 7122 =
// 8792586174. The params carry the number too, since the digest cannot be worked out again without
// it.
TEST(AsLoginTest, DigestMatchesOneComputedOutsideTheCode) {
  // md5("5f2b9c0e7a1d4c3b8e6f0a9d2c7b4e1f" "1234" "8792586174"): 1234567 mod 7919 = 7122.
  EXPECT_EQ(AS_Login::digest(kSalt, "1234", 1234567, 7919), "0f5e40627089cc7d1b2d21056e90f905");
  AS_Login login = fixedLogin({drawFor(1234567)});
  EXPECT_FALSE(login.Password().has_value());
  EXPECT_FALSE(login.Params().has_value());
  ASSERT_TRUE(login.authenticate());
  EXPECT_EQ(login.Password(), "0f5e40627089cc7d1b2d21056e90f905");
  EXPECT_EQ(login.Params()->getLong("hnumber"), 1234567);
  EXPECT_EQ(login.Params()->typeOf("hnumber"), "long");
  EXPECT_EQ(login.Params()->getUtf("pass"), "0f5e40627089cc7d1b2d21056e90f905");
}

// Two ways to a product of 0: the number is 0, or it is a multiple of the modulus, as 23757 = 3 *
// 7919 is with remainder 0.
TEST(AsLoginTest, ZeroProductEndsInASingleZero) {
  // md5(salt "1234" "0")
  for (std::int64_t n : {std::int64_t{0}, std::int64_t{7919 * 3}}) {
    AS_Login login = fixedLogin({drawFor(n)});
    ASSERT_TRUE(login.authenticate());
    EXPECT_EQ(login.Password(), "2d9544bc3c47338db3fec780bccabbf5") << n;
  }
}

// nextafter gives the largest double below 1; scaled, it stays just under 9,999,999 and is cut to
// 9,999,998. The second call must replace the digest in the params too.
TEST(AsLoginTest, EachCallDrawsAgainAndTheHighestDrawStaysInRange) {
  AS_Login login = fixedLogin({drawFor(5), std::nextafter(1.0, 0.0)});
  ASSERT_TRUE(login.authenticate());
  const auto first = *login.Password();
  EXPECT_EQ(login.Params()->getLong("hnumber"), 5);
  ASSERT_TRUE(login.authenticate());
  EXPECT_EQ(login.Params()->getLong("hnumber"), 9'999'998);
  EXPECT_NE(*login.Password(), first);
  EXPECT_EQ(login.Params()->getUtf("pass"), login.Password());
}

TEST(AsLoginTest, WithoutSaltOrModulusNothingIsPrepared) {
  Settings settings;
  EXPECT_FALSE(ChatSecret::fromSettings(settings));
  settings.extra = {{"chatSalt", kSalt}};
  EXPECT_FALSE(ChatSecret::fromSettings(settings));
  // No remainder exists for a modulus of zero, so it counts as missing. A modulus given as text is
  // accepted.
  settings.extra["chatModulus"] = 0;
  EXPECT_FALSE(ChatSecret::fromSettings(settings));
  settings.extra["chatModulus"] = "7919";
  ASSERT_TRUE(ChatSecret::fromSettings(settings));
  EXPECT_EQ(ChatSecret::fromSettings(settings)->modulus, 7919);

  AS_Login login = fixedLogin({0.5}, std::nullopt);
  EXPECT_FALSE(login.authenticate());
  EXPECT_FALSE(login.Password().has_value());
  EXPECT_FALSE(login.Params().has_value());
}

// 9,007,199,254,740,993 is 2^53 + 1, the first whole number a double cannot hold; passed through
// one, it would end in 992. Longs travel as text, so a bare 12 is refused below.
TEST(ChatWireTest, TypedValuesKeepTheirTypesAndLongsPastDoublePrecision) {
  Params p;
  p.putUtf("name", "Sector-4").putLong("big", 9'007'199'254'740'993).putBool("ok", true).putArray(
      "list", {chat::wire::utfValue("a"), chat::wire::longValue(-2)});
  const auto back = Params::fromWire(qf::json::decode(qf::json::encode(p.wire())));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->getLong("big"), 9'007'199'254'740'993);
  EXPECT_EQ(back->getUtf("name"), "Sector-4");
  EXPECT_FALSE(back->getLong("name"));  // another type reads as none
  EXPECT_EQ(back->getBool("ok"), true);
  EXPECT_EQ(chat::wire::utfOf(back->getArray("list")->at(0)), "a");
  // Malformed typed values are refused whole.
  for (const char* bad : {R"({"a":{"t":"long","v":12}})", R"({"a":{"t":"long","v":"1x"}})",
                          R"({"a":{"t":"what","v":"x"}})", R"({"a":{"t":"array","v":[1]}})", R"({"a":"plain"})"})
    EXPECT_FALSE(Params::fromWire(qf::json::decode(bad))) << bad;
}

// The length takes four bytes. The first feed brings two, the second the other two and five of
// text, the third everything from byte 9 on and the whole second frame.
TEST(ChatWireTest, ReaderHandsOutOnlyWholeFrames) {
  const std::string one = chat::wire::encodeFrame(Json{{"k", "admin"}, {"text", "first"}});
  const std::string two = chat::wire::encodeFrame(Json{{"k", "admin"}, {"text", "second"}});
  FrameReader reader;
  // Split inside the length and inside the text, then the rest with a second frame.
  reader.feed(one.substr(0, 2));
  EXPECT_EQ(reader.next().status, FrameReader::Status::NeedMore);
  reader.feed(one.substr(2, 7));
  EXPECT_EQ(reader.next().status, FrameReader::Status::NeedMore);
  reader.feed(one.substr(9) + two);
  auto a = reader.next();
  ASSERT_EQ(a.status, FrameReader::Status::Frame);
  EXPECT_EQ(a.frame["text"], "first");
  auto b = reader.next();
  ASSERT_EQ(b.status, FrameReader::Status::Frame);
  EXPECT_EQ(b.frame["text"], "second");
  EXPECT_EQ(reader.next().status, FrameReader::Status::NeedMore);
}

TEST(ChatWireTest, OversizeAndMalformedFramesAreFaults) {
  // Writes the length highest byte first: header(4) is 0, 0, 0, 4.
  auto header = [](std::uint32_t n) {
    return std::string{static_cast<char>(n >> 24), static_cast<char>((n >> 16) & 0xff),
                       static_cast<char>((n >> 8) & 0xff), static_cast<char>(n & 0xff)};
  };
  // With its two quotes it is exactly at the limit, so size and JSON both pass; it fails only for
  // not being an object.
  const std::string limitText = "\"" + std::string(chat::wire::kMaxFrameBytes - 2, 'x') + "\"";
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"over 64 KiB", header(chat::wire::kMaxFrameBytes + 1)},
      {"not JSON", header(4) + "{no}"},
      {"not an object", header(2) + "[]"},
      {"no kind", header(7) + R"({"k":1})"},
      {"exactly 64 KiB but a text", header(chat::wire::kMaxFrameBytes) + limitText},
  };
  for (const Case& c : cases) {
    FrameReader reader;
    // The oversize case feeds no text at all, so its fault comes from the length alone.
    reader.feed(c.bytes);
    EXPECT_EQ(reader.next().status, FrameReader::Status::Fault) << c.what;
    // A fault lasts: even a good frame is not handed out afterwards.
    reader.feed(chat::wire::encodeFrame(Json{{"k", "welcome"}}));
    EXPECT_EQ(reader.next().status, FrameReader::Status::Fault) << c.what << ": nothing after a fault";
  }
  EXPECT_THROW(chat::wire::encodeFrame(Json{{"k", std::string(chat::wire::kMaxFrameBytes, 'x')}}), std::length_error);
}

}  // namespace
}  // namespace qf
