// Expiring buildings: the sign keeps its first placing time in "cT" and goes on the first tick
// after its lifespan, catch-up ticks included. The sign view: the mailbox for the yard's owner,
// for visitors the texts shown literally and the sender's picture fetched from the content
// server only.
#include "mailbox/SIGNS.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "building_fixture.hpp"
#include "buildings/BEXPIRABLE.hpp"
#include "catalogue/building_props.hpp"
#include "mailbox/MAILBOX.hpp"
#include "platform/clips/clip_library.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/timers.hpp"
#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"
#include "platform/net/http.hpp"
#include "platform/text/text_field.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/SOUNDS.hpp"
#include "support/devserver_process.hpp"
#include "support/image_drain.hpp"

namespace qf {
namespace {

using Json = value::Json;
// The placing time, on the same scale as GLOBAL::t(). The tests move the game time relative to it.
constexpr std::int64_t kPlaced = 1000000;
// Two days in seconds, 2 * 86400. The first test checks it against the lifespan in the building's
// props, so the other times rest on a confirmed value.
constexpr std::int64_t kLife = 172800;

class SignTest : public test::BuildingTest {
 protected:
  // Looks for the address in the list of live buildings without reading through it, so it can be
  // called after the sign has been removed.
  static bool standing(const BFOUNDATION* b) {
    for (BFOUNDATION* live : InstanceManager::getInstancesByClass<BFOUNDATION>())
      if (live == b) return true;
    return false;
  }
  static BFOUNDATION& sign(const Json& cT) {
    Json record = {{"t", 52}, {"id", 9}, {"X", 0}, {"Y", 0}};
    // A null leaves the key out altogether, which is a record without a time rather than one with
    // a null in it.
    if (!cT.is_null()) record["cT"] = cT;
    return restore(record);
  }
};

TEST_F(SignTest, ASignGoesOnTheFirstTickAfterTwoDays) {
  BFOUNDATION& b = sign(kPlaced);
  ASSERT_TRUE(dynamic_cast<BUILDING52*>(&b));
  // Both the props and the lifespan in them can be absent, so they are checked before the next
  // line reads through them.
  ASSERT_TRUE(b._buildingProps && b._buildingProps->lifespan);
  EXPECT_EQ(*b._buildingProps->lifespan, kLife);
  // Exactly at the end of the lifespan, 1172800, the sign still stands. One second later, at
  // 1172801, the next tick removes it, so the comparison is strict.
  GLOBAL::t() = kPlaced + kLife;
  b.Tick(1);
  EXPECT_TRUE(standing(&b));
  EXPECT_FALSE(b._recycled);
  GLOBAL::t() = kPlaced + kLife + 1;
  b.Tick(1);
  EXPECT_FALSE(standing(&b));
}

TEST_F(SignTest, ASignThatRanOutWhileAwayGoesDuringTheCatchUp) {
  BFOUNDATION& b = sign(kPlaced);
  GLOBAL::t() = kPlaced + 3 * kLife;
  // The time is already 1518400, three lifespans after placing. A single large step has to notice
  // this just as a one-second tick does.
  b.Tick(600);  // one catch-up step
  EXPECT_FALSE(standing(&b));
}

TEST_F(SignTest, WithoutAReadableTimeASignNeverExpires) {
  // A missing time, a text and an array. None gives a number to count from, so the sign stays even
  // ten lifespans on, and the unreadable value is not written back to the record.
  for (const Json& cT : {Json(nullptr), Json("soon"), Json::array({1})}) {
    SCOPED_TRACE(cT.dump());
    BFOUNDATION& b = sign(cT);
    GLOBAL::t() = kPlaced + 10 * kLife;
    b.Tick(1);
    EXPECT_TRUE(standing(&b));
    EXPECT_FALSE(b.Export()->contains("cT"));
  }
}

TEST_F(SignTest, TheTimeTravelsInTheRecord) {
  BFOUNDATION& b = sign(kPlaced);
  const Json record = *b.Export();
  EXPECT_EQ(record["cT"], kPlaced);
  // Loads the exported record again, which shows that the placing time survives a save and load
  // instead of starting afresh.
  BFOUNDATION& again = restore(record);
  EXPECT_EQ(dynamic_cast<BEXPIRABLE&>(again)._createTime, kPlaced);
  EXPECT_EQ(again._footprint.front().width, 40);
}

}  // namespace
}  // namespace qf

namespace qf {
namespace {

class SignViewTest : public test::BuildingTest {
 protected:
  void SetUp() override {
    BuildingTest::SetUp();
    // Any test here sees the yard as a visitor unless it switches to build mode itself.
    GLOBAL::setMode("help");
    GLOBAL::_layerWindows() = std::make_shared<Sprite>();
    // The view is placed at this point, so the visitor test can compare its position with fixed
    // numbers.
    GLOBAL::_SCREENCENTER() = Point{380, 335};
  }
  // The message's fields are set on the building directly after loading; the record itself carries
  // none of them. The thread number 77 is what the mailbox test looks for.
  static BFOUNDATION& sign(const std::string& subject, const std::string& sender,
                           const std::string& picture) {
    BFOUNDATION& b = restore(Json{{"t", 52}, {"id", 4}, {"X", 0}, {"Y", 0}});
    b._threadid = 77;
    b._senderid = 5;
    b._subject = subject;
    b._senderName = sender;
    b._senderPic = picture;
    return b;
  }
  // Reads through the current view, so it may be used only while one is shown.
  static clips::LibraryClip& view() { return *SIGNS::state().view; }
  static TextField& field(const std::string& name) { return *view().child<TextField>(name); }
  static clips::ImageSlot& placeholder() { return *view().child<clips::ImageSlot>("placeholder"); }
};

TEST_F(SignViewTest, TheOwnerInBuildModeGetsTheMailboxAtTheThread) {
  GLOBAL::setMode("build");
  SIGNS::ShowMessage(sign("Hello", "Ann", ""));
  EXPECT_EQ(MAILBOX::_threadidToOpen(), 77);
  EXPECT_TRUE(MAILBOX::_mc());
  EXPECT_FALSE(SIGNS::state().view);
  EXPECT_EQ(SOUNDS::state().concurrent["click1"], 2) << "the sign's, then the mailbox's own";
}

TEST_F(SignViewTest, AVisitorSeesTheSubjectAndSenderAsWrittenNeverAsMarkup) {
  // The text mixes tags, a bare ampersand and a link. Shown literally, it must come back character
  // for character.
  const std::string subject = "<b>Big</b> & <font color=\"#FF0000\">red</font> <a href=\"x\">go</a>";
  const std::string sender = "<i>Mallory</i>&amp;";
  BFOUNDATION& b = sign(subject, sender, "");
  SIGNS::ShowMessage(b);
  ASSERT_TRUE(SIGNS::state().view);
  EXPECT_FALSE(MAILBOX::_mc());
  EXPECT_EQ(view().artName(), SIGNS::kViewArt);
  EXPECT_EQ(view().parent(), GLOBAL::_layerWindows().get());
  EXPECT_EQ(Point(view().x(), view().y()), Point(380, 335));
  EXPECT_EQ(field("subject_txt").text(), subject);
  EXPECT_EQ(field("name_txt").text(), sender);
  // Equal text is not proof enough, so the look is checked as well: the tags must not have made
  // the subject bold or red, nor the sender's name italic.
  const TextFormat subjectLook = field("subject_txt").getTextFormat(0, field("subject_txt").length());
  EXPECT_FALSE(subjectLook.bold.value_or(false));
  EXPECT_NE(subjectLook.color.value_or(0), 0xFF0000u);
  EXPECT_FALSE(field("name_txt").getTextFormat(0, field("name_txt").length()).italic.value_or(false));

  // A second press while it is shown changes nothing; its close button takes it away.
  const clips::LibraryClipPtr shown = SIGNS::state().view;
  // Changes the sign while its view is open. The view must be the same clip with the old subject,
  // which shows that the second press did not fill it again.
  b._subject = "other";
  SIGNS::ShowMessage(b);
  EXPECT_EQ(SIGNS::state().view, shown);
  EXPECT_EQ(field("subject_txt").text(), subject);
  MouseEvent down(events::kMouseDown);
  shown->child<clips::ButtonClip>("closeBtn")->dispatchEvent(down);
  EXPECT_FALSE(SIGNS::state().view);
  // The local pointer keeps the clip alive after the view's state lets go of it, so the test can
  // check that it has left the display.
  EXPECT_EQ(shown->parent(), nullptr);
  EXPECT_EQ(SOUNDS::state().concurrent["close"], 1);
}

TEST_F(SignViewTest, OnlyAddressesInsideTheImageRootAreContentPictures) {
  ImageCache::prependImagePath() = "http://content.test:8080/assets/";
  struct Case {
    const char* address;
    // The part of the address after the image root, or nothing if the address is refused. With
    // this root, ".../assets/avatars/5.png" gives "avatars/5.png".
    std::optional<std::string> key;
  };
  // The refused rows each break one rule: another host, scheme or port, a path outside the root, a
  // step upwards written plainly or percent-encoded, a double slash, a query, no file name, or no
  // full address. Port 80800 and the longer host name both begin with the right characters, so
  // comparing only the host and port text as a prefix would let them in.
  const Case cases[] = {
      {"http://content.test:8080/assets/avatars/5.png", "avatars/5.png"},
      {"http://content.test:8080/assets/a.jpg", "a.jpg"},
      {"http://elsewhere.test/assets/avatars/5.png", std::nullopt},
      {"http://content.test:80800/assets/a.png", std::nullopt},
      {"http://content.test:8080.evil.test/assets/a.png", std::nullopt},
      {"https://content.test:8080/assets/a.png", std::nullopt},
      {"http://content.test:8080/api/v1/secret", std::nullopt},
      {"http://content.test:8080/assets/../api/x.png", std::nullopt},
      {"http://content.test:8080/assets/a/%2e%2e/b.png", std::nullopt},
      {"http://content.test:8080/assets//host/a.png", std::nullopt},
      {"http://content.test:8080/assets/a.png?u=http://x", std::nullopt},
      {"http://content.test:8080/assets/", std::nullopt},
      {"avatars/5.png", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(SIGNS::contentPictureKey(c.address), c.key) << c.address;
  ImageCache::prependImagePath() = "";
  EXPECT_EQ(SIGNS::contentPictureKey("avatars/5.png"), std::nullopt);
}

// The content server and another reachable host, both allowed by the HTTP client, so only the
// sign's own test keeps the second one from being asked.
class SignPictureTest : public SignViewTest {
 protected:
  void SetUp() override {
    SignViewTest::SetUp();
    net::HttpSettings hs;
    // Both servers are allowed, so a missing request to the second one is due to the sign's check
    // and not to the HTTP client.
    hs.allowedOrigins = {content.baseUrl(), other.baseUrl()};
    GameContext::current().setHttp(std::make_unique<net::HttpClient>(hs));
    ImageCache::prependImagePath() = content.baseUrl() + "assets/";
    // The image cache runs on timers driven by the fake clock, so drain() can move time on without
    // real waiting.
    timers = std::make_unique<Timers>(clock);
    ImageCache::useTimers(*timers);
  }
  void TearDown() override {
    // The view is taken down while the layer and timers set up for it still exist.
    SIGNS::Hide();
    SignViewTest::TearDown();
  }
  void drain() { test::drainImageCache(clock, *timers); }
  // Counts the log entries with exactly this path; each comparison adds 0 or 1.
  static int asked(test::DevServer& server, const std::string& path) {
    int n = 0;
    for (const auto& e : server.log()) n += e["path"] == path;
    return n;
  }

  // The clock is declared before the timers that use it, so it is destroyed after them.
  test::DevServer content, other;
  FakeClock clock;
  std::unique_ptr<Timers> timers;
};

TEST_F(SignPictureTest, APictureOnAnotherHostIsNeverAskedForAndShowsNothing) {
  // The second address names the content server and would lead back to a real path if the upward
  // step were resolved. It is refused as well, rather than tidied up and fetched.
  for (const std::string& address :
       {other.baseUrl() + "assets/avatars/5.png", content.baseUrl() + "assets/../assets/avatars/5.png"}) {
    SCOPED_TRACE(address);
    SIGNS::ShowMessage(sign("hi", "Eve", address));
    // Checked before draining: the picture must not even have been queued.
    EXPECT_TRUE(ImageCache::waitingKeys().empty());
    EXPECT_TRUE(ImageCache::inFlightKeys().empty());
    drain();
    EXPECT_EQ(asked(other, "/assets/avatars/5.png"), 0);
    EXPECT_EQ(asked(content, "/assets/avatars/5.png"), 0);
    EXPECT_FALSE(placeholder().hasPicture());
    // Without this the next address would never be tried, because a press while a view is shown is
    // ignored.
    SIGNS::Hide();
  }
}

TEST_F(SignPictureTest, APictureOnTheContentServerIsFetchedAndSizedToFiftyPixels) {
  SIGNS::ShowMessage(sign("hi", "Ann", content.baseUrl() + "assets/avatars/5.png"));
  drain();
  EXPECT_EQ(asked(content, "/assets/avatars/5.png"), 1);
  ASSERT_TRUE(placeholder().hasPicture());
  EXPECT_DOUBLE_EQ(placeholder().picture()->width(), SIGNS::kPictureSide);
  EXPECT_DOUBLE_EQ(placeholder().picture()->height(), SIGNS::kPictureSide);

  // A picture that arrives after the view closed goes nowhere.
  SIGNS::Hide();
  // A different picture from the one above, so that it cannot already be in the cache and really
  // has to be fetched.
  SIGNS::ShowMessage(sign("hi", "Ann", content.baseUrl() + "assets/avatars/6.png"));
  // Holds on to the closed view so that its picture slot can be examined after the fetch has run
  // its course.
  const clips::LibraryClipPtr closed = SIGNS::state().view;
  SIGNS::Hide();
  drain();
  EXPECT_FALSE(closed->child<clips::ImageSlot>("placeholder")->hasPicture());
}

}  // namespace
}  // namespace qf
