/*
 * Runs the picture cache against a local test server and follows a key from request to answer. A
 * request for an unknown key waits in a queue sorted by priority, tick() moves waiting entries
 * into at most twenty running loads, and the replies then answer each callback joined to the key.
 * Failed loads go back to the queue, or are parked until the connection is confirmed, within a
 * fixed number of tries. Sprite sheets and picture groups are built on the same cache. The state
 * is shared and static, so the order of ticks, polls and requests in each test matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image_server_fixture.hpp"
#include "platform/display/sprite.hpp"
#include "rendering/ImageCache.hpp"
#include "rendering/SPRITES.hpp"

namespace qf {
namespace {

using Cache = test::ImageServerFixture;

// One callback's answer, with the test's tag in front of the key to tell apart several requests
// for the same key.
struct Answer {
  std::string key;
  Picture picture;
};

// Returns a callback that appends to out. It keeps a reference, so the vector must outlive each
// load that may still answer; the tag is copied.
ImageCache::Plain recordInto(std::vector<Answer>& out, std::string tag = "") {
  return [&out, tag](const std::string& key, const Picture& p) { out.push_back({tag + key, p}); };
}

TEST_F(Cache, CachedKeyAnswersBeforeAnyRequest) {
  std::vector<Answer> first;
  ImageCache::GetImageWithCallBack("ui/map.v1.png", recordInto(first));
  EXPECT_TRUE(first.empty()) << "a request waits for the tick";
  tick();
  ASSERT_TRUE(pollUntil([&] { return !first.empty(); }));
  ASSERT_TRUE(first[0].picture);

  // A separate list shows that the second answer came from the second request, with no tick or
  // poll in between.
  std::vector<Answer> second;
  ImageCache::GetImageWithCallBack("ui/map.v1.png", recordInto(second));
  ASSERT_EQ(second.size(), 1u) << "answered inside the request";
  EXPECT_EQ(second[0].picture, first[0].picture) << "the one shared picture, not a copy";
  EXPECT_TRUE(ImageCache::waitingKeys().empty());
  EXPECT_EQ(requestsFor("ui/map.v1.png"), 1);
}

TEST_F(Cache, PreloadThenLaterRequestFromTheCache) {
  // An empty callback is allowed: the picture is loaded into the cache with nobody to tell.
  ImageCache::GetImageWithCallBack("effects/pebble.png", {}, true, 6);
  ASSERT_TRUE(drain());
  std::vector<Answer> got;
  ImageCache::GetImageWithCallBack("effects/pebble.png", recordInto(got));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(requestsFor("effects/pebble.png"), 1);
}

TEST_F(Cache, TwoWaitingRequestsMergeIntoOneLoad) {
  std::vector<Answer> got;
  // The second request has the more urgent priority, yet the answers come in the order of asking,
  // because both sit in one entry and its callbacks are called in turn.
  ImageCache::GetImageWithCallBack("icons/a.png", recordInto(got, "1:"), true, 4);
  ImageCache::GetImageWithCallBack("icons/a.png", recordInto(got, "2:"), true, 1);
  EXPECT_EQ(ImageCache::waitingKeys(), std::vector<std::string>{"icons/a.png"});
  tick();
  ASSERT_TRUE(pollUntil([&] { return got.size() == 2; }));
  EXPECT_EQ(got[0].key, "1:icons/a.png");
  EXPECT_EQ(got[1].key, "2:icons/a.png");
  EXPECT_EQ(got[0].picture, got[1].picture);
  EXPECT_EQ(requestsFor("icons/a.png"), 1);
}

TEST_F(Cache, RequestForARunningLoadJoinsIt) {
  std::vector<Answer> got;
  ImageCache::GetImageWithCallBack("icons/run.png", recordInto(got));
  tick();
  // The load has left the queue here, so the next request can no longer merge with a waiting entry
  // and must attach to the running one. It therefore adds nothing to the waiting keys.
  ASSERT_EQ(ImageCache::inFlightKeys(), std::vector<std::string>{"icons/run.png"});
  ImageCache::GetImageWithCallBack("icons/run.png", recordInto(got));
  EXPECT_TRUE(ImageCache::waitingKeys().empty());
  ASSERT_TRUE(pollUntil([&] { return got.size() == 2; }));
  EXPECT_EQ(requestsFor("icons/run.png"), 1);
}

TEST_F(Cache, SmallerPriorityNumberStartsFirst) {
  // Asked for in the order 4, 0, 1, the entries must wait as 0, 1, 4. The tick keeps that order
  // when it starts them.
  ImageCache::GetImageWithCallBack("late.png", {}, true, 4);
  ImageCache::GetImageWithCallBack("popup.png", {}, true, 0);
  ImageCache::GetImageWithCallBack("icon.png", {}, true, 1);
  EXPECT_EQ(ImageCache::waitingKeys(), (std::vector<std::string>{"popup.png", "icon.png", "late.png"}));
  tick();
  EXPECT_EQ(ImageCache::inFlightKeys(), (std::vector<std::string>{"popup.png", "icon.png", "late.png"}));
}

TEST_F(Cache, TwentyFiveRequestsStartTwentyThenFive) {
  std::vector<Answer> got;
  for (int i = 0; i < 25; ++i)
    ImageCache::GetImageWithCallBack("many/" + std::to_string(i) + ".png", recordInto(got));
  EXPECT_TRUE(ImageCache::inFlightKeys().empty()) << "nothing starts before the tick";
  tick();
  EXPECT_EQ(ImageCache::inFlightKeys().size(), 20u);
  EXPECT_EQ(ImageCache::waitingKeys().size(), 5u);
  tick();
  EXPECT_EQ(ImageCache::inFlightKeys().size(), 20u) << "no slot is free while all twenty run";
  // Polling takes in replies without starting loads, and more than five may arrive before the
  // condition is looked at again. The number is therefore read once and used in the sums below.
  ASSERT_TRUE(pollUntil([&] { return got.size() >= 5; }));
  const std::size_t finished = got.size();
  EXPECT_EQ(ImageCache::inFlightKeys().size(), 20u - finished);
  EXPECT_EQ(ImageCache::waitingKeys().size(), 5u) << "finishing loads start nothing by themselves";
  tick();
  // At least five slots are free by now, so the five waiting loads all fit. With 7 finished, for
  // example, 13 are still running and 18 run after the tick.
  EXPECT_EQ(ImageCache::inFlightKeys().size(), 20u - finished + 5u);
  EXPECT_TRUE(ImageCache::waitingKeys().empty());
}

TEST_F(Cache, FiveFailuresGiveNoCallbackAndALaterRequestStartsOver) {
  // The server's paths carry the prefix "assets/", which the cache keys leave out.
  server.inject("assets/broken.png", {.status = 404});
  std::vector<Answer> got;
  ImageCache::GetImageWithCallBack("broken.png", recordInto(got));
  ASSERT_TRUE(drain());
  // A load that gives up is silent: callers hear nothing, so they cannot rely on the callback to
  // end a waiting state.
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(requestsFor("broken.png"), 5);
  EXPECT_FALSE(ImageCache::cached("broken.png"));

  server.resetInjections();
  ImageCache::GetImageWithCallBack("broken.png", recordInto(got));
  EXPECT_EQ(ImageCache::waitingKeys(), std::vector<std::string>{"broken.png"}) << "a fresh entry";
  ASSERT_TRUE(drain());
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(got[0].picture);
  // Five failed tries and the one that worked. The new request began with a fresh count of tries.
  EXPECT_EQ(requestsFor("broken.png"), 6);
}

// A load that cannot reach the server at all is not retried at once (that would spend its
// five tries while the server is away): it waits until the connection probe is answered.
TEST_F(Cache, LoadsThatCannotReachTheServerWaitForTheProbeWithinTheirTries) {
  server.stop();
  std::vector<Answer> got;
  ImageCache::GetImageWithCallBack("icons/away.png", recordInto(got));
  tick();
  // Parked is a third place besides waiting and in flight: the entry keeps its callbacks, but
  // ticks do not start it.
  ASSERT_TRUE(pollUntil([] { return !ImageCache::parkedKeys().empty(); }));
  for (int i = 0; i < 10; ++i) tick();
  EXPECT_TRUE(ImageCache::inFlightKeys().empty()) << "nothing is asked again while the server is away";
  EXPECT_TRUE(ImageCache::waitingKeys().empty());
  ImageCache::GetImageWithCallBack("icons/away.png", recordInto(got, "again:"));
  EXPECT_EQ(ImageCache::parkedKeys(), std::vector<std::string>{"icons/away.png"}) << "a new request joins it";

  server.startAgain();
  // Confirming the connection puts parked entries back in the queue, and they still need a tick to
  // start.
  ImageCache::connectionConfirmed();
  EXPECT_EQ(ImageCache::waitingKeys(), std::vector<std::string>{"icons/away.png"});
  ASSERT_TRUE(drain());
  ASSERT_EQ(got.size(), 2u);
  EXPECT_TRUE(got[0].picture);
  EXPECT_EQ(got[1].key, "again:icons/away.png");
  // Just one request is counted because the first try never reached the server, although it did
  // use up one of the entry's tries.
  EXPECT_EQ(requestsFor("icons/away.png"), 1);

  // Every probe answered while the server is away again gives one more try, five in all.
  server.stop();
  std::vector<Answer> lost;
  ImageCache::GetImageWithCallBack("icons/gone.png", recordInto(lost));
  // Failures one to four park the entry again and each confirmation releases it for another try.
  // The last pass must not confirm, since the entry is gone by then.
  for (int attempt = 1; attempt <= ImageCache::tryLimit; ++attempt) {
    ASSERT_TRUE(drain()) << attempt;
    if (attempt < ImageCache::tryLimit) {
      ASSERT_EQ(ImageCache::parkedKeys(), std::vector<std::string>{"icons/gone.png"}) << attempt;
      ImageCache::connectionConfirmed();
    }
  }
  EXPECT_TRUE(ImageCache::parkedKeys().empty()) << "the fifth failure gives up";
  EXPECT_TRUE(lost.empty());
}

TEST_F(Cache, UndecodableReplyIsAFailureAndIsRetried) {
  // With a count of 1 the bad reply is given once, so the second try gets a proper picture: two
  // requests, one answer.
  server.inject("assets/noise.png", {.garbage = true, .count = 1});
  std::vector<Answer> got;
  ImageCache::GetImageWithCallBack("noise.png", recordInto(got));
  ASSERT_TRUE(drain());
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(requestsFor("noise.png"), 2);
}

TEST_F(Cache, RetriedEntryWaitsBehindEveryWaitingEntry) {
  server.inject("assets/flaky.png", {.status = 500, .count = 1});
  ImageCache::GetImageWithCallBack("flaky.png", {}, true, 0);
  tick();
  // This is asked for after the tick, so it waits while flaky.png runs. No further tick follows,
  // which leaves both entries in the queue to be compared.
  ImageCache::GetImageWithCallBack("other.png", {}, true, 4);
  ASSERT_TRUE(pollUntil([] { return ImageCache::inFlightKeys().empty(); }));
  EXPECT_EQ(ImageCache::waitingKeys(), (std::vector<std::string>{"other.png", "flaky.png"}))
      << "the retry goes to the back, whatever its priority";
  // Sorting brings flaky.png, with priority 0, back to the front. The two entries of priority 4
  // keep the order in which they came.
  ImageCache::GetImageWithCallBack("third.png", {}, true, 4);
  EXPECT_EQ(ImageCache::waitingKeys(), (std::vector<std::string>{"flaky.png", "other.png", "third.png"}))
      << "a new request sorts the queue again";
}

TEST_F(Cache, PicturesHaveTheirArtDataSize) {
  std::vector<Answer> got;
  ImageCache::GetImageWithCallBack("monsters/sprite.1.v1.png", recordInto(got));
  ImageCache::GetImageWithCallBack("unknown/thing.png", recordInto(got));
  ASSERT_TRUE(drain());
  ASSERT_EQ(got.size(), 2u);
  const Picture sheet = ImageCache::cached("monsters/sprite.1.v1.png");
  ASSERT_TRUE(sheet);
  // The sheet holds its thirty frames side by side, 24 pixels each, so it is 720 wide and one
  // frame high.
  EXPECT_EQ(sheet->width(), 24 * 30) << "thirty facings";
  EXPECT_EQ(sheet->height(), 21);
  EXPECT_EQ(ImageCache::cached("unknown/thing.png")->width(), 32);
}

TEST_F(Cache, CallbackFormsCarryTheGroupAndTheExtraList) {
  std::vector<std::string> seen;
  // The extra list passes through std::any, so the receiver must cast to exactly the stored type,
  // std::shared_ptr<int>. Any other type makes any_cast throw.
  auto box = std::make_shared<int>(7);
  ImageCache::GetImageWithCallBack(
      "forms.png",
      ImageCache::WithExtra([&](const std::string& key, const Picture& p, const ImageCache::Extra& extra) {
        // A failed ASSERT leaves just this lambda, not the test, but the missing entry then also
        // fails the comparison of seen at the end.
        ASSERT_EQ(extra.size(), 1u);
        seen.push_back(key + " extra " + std::to_string(*std::any_cast<std::shared_ptr<int>>(extra[0])));
        EXPECT_TRUE(p);
      }),
      true, 4, "", ImageCache::Extra{box});
  // Both callback forms wait on the same key and are answered in the order of asking, each with
  // its own additions: the extra list for the first, the group name for this one.
  ImageCache::GetImageWithCallBack(
      "forms.png", ImageCache::Grouped([&](const std::string& group, const std::string& key, const Picture&) {
        seen.push_back(group + " " + key);
      }),
      true, 4, "g1");
  ASSERT_TRUE(drain());
  EXPECT_EQ(seen, (std::vector<std::string>{"forms.png extra 7", "g1 forms.png"}));
}

TEST_F(Cache, LoadImageAndAddChildAppendsABitmap) {
  auto container = std::make_shared<Sprite>();
  // A child that is already there shows that the bitmap is added behind it, at index 1, and
  // replaces nothing.
  container->addChild(std::make_shared<Sprite>());
  ImageCache::loadImageAndAddChild("ui/portrait.png", container);
  ASSERT_TRUE(drain());
  ASSERT_EQ(container->numChildren(), 2);
  auto bitmap = std::dynamic_pointer_cast<Bitmap>(container->getChildAt(1));
  ASSERT_TRUE(bitmap);
  // Compared by pointer: the bitmap displays the cached picture itself, so drawing into it would
  // change it for every other user.
  EXPECT_EQ(bitmap->bitmapData(), ImageCache::cached("ui/portrait.png"));
}

TEST_F(Cache, ClearingTheCacheLeavesUsersTheirPictures) {
  std::vector<Answer> got;
  ImageCache::GetImageWithCallBack("kept.png", recordInto(got));
  ASSERT_TRUE(drain());
  // Clearing drops the cache's own references. The picture in got is shared and lives on as long
  // as somebody holds it.
  ImageCache::ClearCache();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].picture->width(), 32) << "still a live picture";
  ImageCache::GetImageWithCallBack("kept.png", recordInto(got));
  EXPECT_EQ(got.size(), 1u) << "no longer cached: loads again";
  ASSERT_TRUE(drain());
  EXPECT_EQ(requestsFor("kept.png"), 2);
}

TEST_F(Cache, SpriteSheetsArriveForEveryEntryOfTheirKey) {
  SPRITES::Setup();
  SPRITES::SetupSprite("C12");
  // The descriptor exists before its sheet does, so code that draws must cope with an empty sprite
  // until the load is done.
  EXPECT_FALSE(SPRITES::GetSpriteDescriptor("C12")->sprite());
  ASSERT_TRUE(drain());
  const Picture sheet = SPRITES::GetSpriteDescriptor("C12")->sprite();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->width(), 53 * 30);

  // A new yard's table starts without pictures; a cached sheet is attached at once.
  SPRITES::Setup();
  // Setup builds the table again with empty entries but leaves the picture cache alone, so
  // SetupSprite below can attach the sheet without a tick or a new request.
  EXPECT_FALSE(SPRITES::GetSpriteDescriptor("C12")->sprite());
  SPRITES::SetupSprite("C12");
  EXPECT_EQ(SPRITES::GetSpriteDescriptor("C12")->sprite(), sheet);
  EXPECT_EQ(requestsFor("monsters/sprite.12.v2.png"), 1);
}

// Each monster made asks for its sheet: while the first ask is on its way the others add
// nothing to it; one given up is asked for afresh.
TEST_F(Cache, ASheetOnItsWayIsAskedForOnceAndAfreshOnceGivenUp) {
  const std::string key = "monsters/sprite.12.v2.png";
  SPRITES::Setup();
  server.inject("assets/" + key, {.status = 404});
  // Three calls leave one waiting key. The check on pending keeps later calls from adding to a
  // load that is already on its way.
  for (int i = 0; i < 3; ++i) SPRITES::SetupSprite("C12");
  EXPECT_TRUE(ImageCache::pending(key));
  EXPECT_EQ(ImageCache::waitingKeys(), std::vector<std::string>{key});
  ASSERT_TRUE(drain());
  // Giving up must also end the pending state, or SetupSprite would take the sheet to be on its
  // way for ever and never ask again.
  EXPECT_FALSE(ImageCache::pending(key));
  EXPECT_FALSE(SPRITES::GetSpriteDescriptor("C12")->sprite());
  EXPECT_EQ(requestsFor(key), 5);

  server.resetInjections();
  SPRITES::SetupSprite("C12");
  EXPECT_TRUE(ImageCache::pending(key));
  ASSERT_TRUE(drain());
  EXPECT_TRUE(SPRITES::GetSpriteDescriptor("C12")->sprite());
  // Five failed tries from the first ask and one from the second.
  EXPECT_EQ(requestsFor(key), 6);
}

// --- groups ---

struct GroupAnswer {
  // Holds one record for each distinct key, pairing the key with its picture.
  ImageCache::Pictures pictures;
  std::string state;
};

// Like recordInto but for groups: out is held by reference and must outlive the group's loads.
ImageCache::GroupCallback recordGroup(std::vector<GroupAnswer>& out) {
  return [&out](const ImageCache::Pictures& p, const std::string& state) { out.push_back({p, state}); };
}

TEST_F(Cache, GroupAnswersOnceEveryPictureIsThere) {
  std::vector<GroupAnswer> got;
  // The repeated key must not be counted as a third picture, or the group would wait for one that
  // never comes.
  ImageCache::GetImageGroupWithCallBack("b1", {"b/top.png", "b/shadow.png", "b/top.png"}, recordGroup(got),
                                        true, 2, "damaged");
  ASSERT_TRUE(drain());
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].state, "damaged");
  ASSERT_EQ(got[0].pictures.size(), 2u) << "a key given twice is one record";
  for (const auto& [key, picture] : got[0].pictures) EXPECT_EQ(picture, ImageCache::cached(key));

  // Known and complete: answers at once, with the state of the first request.
  ImageCache::GetImageGroupWithCallBack("b1", {"b/top.png"}, recordGroup(got), true, 2, "destroyed");
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].state, "damaged");
  EXPECT_EQ(got[1].pictures, got[0].pictures);
}

// A callback of a complete group may ask for the same group again: the new request is
// answered inside it, and the next request still gets every picture.
TEST_F(Cache, AGroupAskedForAgainFromItsOwnAnswerAnswersEachRequestOnce) {
  std::vector<GroupAnswer> got;
  ImageCache::GetImageGroupWithCallBack("n", {"n/1.png", "n/2.png"}, recordGroup(got));
  ASSERT_TRUE(drain());
  ASSERT_EQ(got.size(), 1u);
  int nested = 0;
  // The group is complete, so this callback runs before the call returns, and the request made
  // inside it is answered before the callback ends. The test on nested keeps that inner request to
  // the first run.
  ImageCache::GetImageGroupWithCallBack("n", {"n/1.png", "n/2.png"}, [&](const ImageCache::Pictures& p, const std::string&) {
    ++nested;
    EXPECT_EQ(p.size(), 2u);
    if (nested == 1) ImageCache::GetImageGroupWithCallBack("n", {"n/1.png", "n/2.png"}, recordGroup(got));
  });
  // The inner request must not call the outer callback a second time, which could happen if the
  // group still listed it while answering.
  EXPECT_EQ(nested, 1);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].pictures, got[0].pictures);
  // One key is enough here, because the group is already known and answers with its full set.
  ImageCache::GetImageGroupWithCallBack("n", {"n/1.png"}, recordGroup(got));
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[2].pictures, got[0].pictures);
}

TEST_F(Cache, GroupOfCachedPicturesAnswersInsideTheRequest) {
  // Both pictures are loaded singly first, so the group itself is new but has nothing left to wait
  // for. There is no drain after the group request, which proves that it answered at once.
  ImageCache::GetImageWithCallBack("c/1.png");
  ImageCache::GetImageWithCallBack("c/2.png");
  ASSERT_TRUE(drain());
  std::vector<GroupAnswer> got;
  ImageCache::GetImageGroupWithCallBack("c", {"c/1.png", "c/2.png"}, recordGroup(got));
  EXPECT_EQ(got.size(), 1u);
}

TEST_F(Cache, FailedGroupLoadsWhenAskedForAgain) {
  // One picture of the pair arrives and the other fails all its tries, so the group stays
  // incomplete and its first callback is dropped.
  server.inject("assets/g/bad.png", {.status = 404});
  std::vector<GroupAnswer> got;
  ImageCache::GetImageGroupWithCallBack("g", {"g/good.png", "g/bad.png"}, recordGroup(got));
  ASSERT_TRUE(drain());
  EXPECT_TRUE(got.empty()) << "a group with a picture that gave up does not answer";

  server.resetInjections();
  // Asking again has to restart the failed picture alone. The good one comes from the cache, and
  // the bad one reaches six requests: five failures and one success.
  ImageCache::GetImageGroupWithCallBack("g", {"g/good.png", "g/bad.png"}, recordGroup(got));
  ASSERT_TRUE(drain());
  ASSERT_EQ(got.size(), 1u) << "only the new request is answered";
  EXPECT_EQ(got[0].pictures.size(), 2u);
  EXPECT_EQ(requestsFor("g/good.png"), 1) << "the picture that arrived is not fetched again";
  EXPECT_EQ(requestsFor("g/bad.png"), 6);
}

}  // namespace
}  // namespace qf
