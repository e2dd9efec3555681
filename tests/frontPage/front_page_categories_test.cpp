// Front-page messages and categories: the rotation of a category, the seen records of messages
// and categories, the kinds' own records, keyword names, build-tip listeners and the button.
#include <gtest/gtest.h>

#include "buildings/BFOUNDATION.hpp"
#include "frontPage/categories/CategoryKinds.hpp"
#include "frontPage/messages/BuildTreeMessage.hpp"
#include "frontPage/messages/DebugMessage.hpp"
#include "front_page_fixture.hpp"
#include "shell/events/BuildingEvent.hpp"
#include "ui/Button.hpp"
#include "yard/yard_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;
using namespace frontPage;
using test::TestMessage;

// Base for the tests below. It sets up a yard and a page that records the reported stats, and it
// stops the clock at a known second so that the times written to records can be compared exactly.
class FrontPageCategoryTest : public test::YardTest {
 protected:
  void SetUp() override {
    YardTest::SetUp();
    page = test::frontPageScene(stage);
    // This is "now" for every test here. The expected seen times and the day limit are worked out
    // from it.
    GLOBAL::t() = 1350000000;
  }
  std::shared_ptr<Stage> stage;
  std::shared_ptr<RecordingPageBridge> page;
};

// A category of three build tips (as many as listed), with what each case sets.
TEST_F(FrontPageCategoryTest, TheNextQualifiedMessageRotatesAfterTheLastSeen) {
  // passes and seen run in step, one entry for each message, and their size sets how many messages
  // the category gets.
  struct Case {
    const char* what;
    std::vector<bool> passes, seen;
    int lastSeen;  // -1 none, else its place; 9: a message not in the category
    bool repeats;
    int expected;  // -1 none
  };
  // The search starts one place after the last seen message and wraps round. With the last seen at
  // 0 and just that one passing, 1 and 2 are tried first and 0 is found at the end. With the
  // message at 1 already seen, the search from 1 goes on to 2.
  const Case cases[] = {
      {"an empty category", {}, {}, -1, false, -1},
      {"no last message: the first", {true, true, true}, {false, false, false}, -1, false, 0},
      {"after the last seen", {true, true, true}, {false, false, false}, 0, false, 1},
      {"the last seen is the last: the first", {true, true, true}, {false, false, false}, 2, false, 0},
      {"the last seen is not in the list: the first", {true, true, true}, {false, false, false}, 9, false, 0},
      {"all seen, not repeating", {true, true, true}, {true, true, true}, 0, false, -1},
      {"all seen, repeating", {true, true, true}, {true, true, true}, 0, true, 1},
      {"only the last seen passes: found after wrapping", {true, false, false}, {false, false, false}, 0, false, 0},
      {"one message, right after it was seen", {true}, {false}, 0, false, 0},
      {"seen ones skipped", {true, true, true}, {false, true, false}, 0, false, 2},
      {"none passes", {false, false, false}, {false, false, false}, -1, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto category = std::make_shared<Category>("Test", 1, c.repeats);
    std::vector<std::shared_ptr<TestMessage>> list;
    // A case can have at most three messages, as the names are taken from here by index.
    const char* names[] = {"snipercannon", "radiotower", "locker"};
    for (std::size_t i = 0; i < c.passes.size(); ++i) {
      auto m = test::testMessage(names[i]);
      m->passes = c.passes[i];
      // A time other than 0 marks the message as seen; its value does not matter here.
      if (c.seen[i]) m->timeLastSeen = 5;
      category->addMessage(m);
      list.push_back(m);
    }
    // 9 has to be dealt with before the lookup, because the list has no such place.
    if (c.lastSeen == 9) category->lastMessageSeen = test::testMessage("booby");
    else if (c.lastSeen >= 0) category->lastMessageSeen = list[static_cast<std::size_t>(c.lastSeen)];
    const MessagePtr got = category->getNextQualifiedMessage();
    if (c.expected < 0) {
      EXPECT_EQ(got, nullptr);
    } else {
      EXPECT_EQ(got, list[static_cast<std::size_t>(c.expected)]);
    }
    // Each message is visited once at most, and a seen one of a non-repeating category never
    // has its requirement tested.
    for (std::size_t i = 0; i < list.size(); ++i) {
      // The counter shows that the search ends after one round, even when nothing passes.
      EXPECT_LE(list[i]->requirementTests, 1) << i;
      if (c.seen[i] && !c.repeats) EXPECT_EQ(list[i]->requirementTests, 0) << i;
    }
  }
}

// Adding does not look for duplicates. The lookup by name gives the message, or null for a name
// that was not added.
TEST_F(FrontPageCategoryTest, AMessageAddedTwiceIsHeldTwiceAndKnowsItsCategory) {
  auto category = std::make_shared<News>();
  auto m = test::testMessage("townhall10");
  category->addMessage(m);
  category->addMessage(m);
  EXPECT_EQ(category->messages().size(), 2u);
  // The message refers back to its category weakly, so the two do not keep each other alive.
  EXPECT_EQ(m->category.lock(), category);
  EXPECT_EQ(category->getMessageByName("townhall10"), m);
  EXPECT_EQ(category->getMessageByName("yp2"), nullptr);
}

// Checks the library's categories in their order, which of two kinds shows its messages again, and
// that a category without messages gives null.
TEST_F(FrontPageCategoryTest, TheKindsHaveTheirNamesAndTheEmptyOnesNeverQualify) {
  FrontPageLibrary::initialize();
  std::vector<std::string> names;
  for (const auto& c : FrontPageLibrary::CATEGORIES()) names.push_back(c->name);
  EXPECT_EQ(names, (std::vector<std::string>{"Replayable Events", "Promotions", "News", "What's Available",
                                             "Underused Feature Reminders", "Long-Term Projects", "Pro-Tips"}));
  EXPECT_EQ(FrontPageLibrary::LONG_TERM()->getNextQualifiedMessage(), nullptr);
  EXPECT_EQ(FrontPageLibrary::PRO_TIPS()->getNextQualifiedMessage(), nullptr);
  EXPECT_TRUE(FrontPageLibrary::UNDERUSED_FEATURES()->_doesViewRepeatedly);
  EXPECT_FALSE(FrontPageLibrary::NEWS()->_doesViewRepeatedly);
  // A message that never qualifies inside a category.
  FrontPageLibrary::PRO_TIPS()->addMessage(std::make_shared<DebugMessage>());
  EXPECT_EQ(FrontPageLibrary::PRO_TIPS()->getNextQualifiedMessage(), nullptr);
  // The category was empty before, so the debug message is its first. The library's own lookup
  // finds it without being told the category.
  EXPECT_EQ(FrontPageLibrary::getMessageByName("debug"), FrontPageLibrary::PRO_TIPS()->messages()[0]);
}

// A seen value of 1 is read as a flag and becomes the current time. A 0 or a missing entry gives
// 0, and a larger number such as 1349999000 is kept as the time itself.
TEST_F(FrontPageCategoryTest, ASeenRecordStampsNowForOneAndItsValueOtherwise) {
  struct Case {
    Json record;
    std::uint32_t expected;
  };
  const Case cases[] = {{Json{{"seen", 1}}, 1350000000u},
                        {Json{{"seen", 0}}, 0u},
                        {Json{{"name", "townhall10"}}, 0u},
                        {Json{{"seen", 1349999000}}, 1349999000u}};
  for (const Case& c : cases) {
    auto m = test::testMessage("townhall10");
    m->setup(c.record);
    EXPECT_EQ(m->timeLastSeen, c.expected) << c.record.dump();
  }
  auto m = test::testMessage("townhall10");
  // Any value but 0 would do: it shows that a null record leaves the time alone, where a record
  // without the entry sets it to 0.
  m->timeLastSeen = 7;
  m->setup(nullptr);
  EXPECT_EQ(m->timeLastSeen, 7u) << "a null record changes nothing";
}

// Being seen is not enough for an export. The last check turns saving off on a message that has a
// seen time, and it exports null.
TEST_F(FrontPageCategoryTest, AMessageExportsItsSeenTimeOnlyWhenSeenAndSaving) {
  auto m = test::testMessage("townhall10");
  EXPECT_TRUE(m->exportData().is_null());
  m->viewed();
  EXPECT_EQ(m->views, 1);
  EXPECT_EQ(m->exportData(), (Json{{"name", "townhall10"}, {"seen", 1350000000}}));
  m->_doesSave = false;
  EXPECT_TRUE(m->exportData().is_null());
}

// The record names the last message as text, and setup turns that name into the message itself.
// "yp2" was not seen, so the export has no entry for it and matches what was read.
TEST_F(FrontPageCategoryTest, TheCategoryRecordExampleRoundTrips) {
  const Json record = Json::parse(
      R"({"name": "News", "lastMessage": "townhall10", "townhall10": {"name": "townhall10", "seen": 1350000000}})");
  auto news = std::make_shared<News>();
  // The messages have to be in the category before setup, which matches the record's entries to
  // them by name.
  news->addMessage(test::testMessage("yp2"));
  news->addMessage(test::testMessage("townhall10"));
  news->setup(record);
  ASSERT_TRUE(news->lastMessageSeen);
  EXPECT_EQ(news->lastMessageSeen->name, "townhall10");
  EXPECT_EQ(news->exportData(), record);
  // Entries naming no message of the category are dropped; nothing seen exports null.
  auto fresh = std::make_shared<News>();
  fresh->addMessage(test::testMessage("yp2"));
  fresh->setup(record);
  EXPECT_EQ(fresh->lastMessageSeen, nullptr);
  EXPECT_TRUE(fresh->exportData().is_null());
}

// Unlike the news, this category gives a record with its name even when nothing was seen, and it
// keeps entries for messages it does not hold.
TEST_F(FrontPageCategoryTest, TheEventsCategoryAlwaysExportsAndCarriesOtherEventsOn) {
  auto events = std::make_shared<ReplayableEventsCategory>();
  EXPECT_EQ(events->exportData(), (Json{{"name", "Replayable Events"}}));
  events->addMessage(test::testMessage("event1start"));
  // The record speaks of event2start while the category holds event1start alone.
  events->setup(Json{{"name", "Replayable Events"},
                     {"lastMessage", "event2start"},
                     {"event2start", {{"name", "event2start"}, {"seen", 1200000000}}}});
  EXPECT_EQ(events->lastMessageSeen, nullptr) << "the last message is not in the category";
  events->getMessageByName("event1start")->viewed();
  // Both entries are there: the one carried over unchanged and the one just viewed. The last
  // message is still event2start, since viewing a message directly does not change the category's
  // own record of it.
  EXPECT_EQ(events->exportData(), (Json{{"name", "Replayable Events"},
                                        {"lastMessage", "event2start"},
                                        {"event2start", {{"name", "event2start"}, {"seen", 1200000000}}},
                                        {"event1start", {{"name", "event1start"}, {"seen", 1350000000}}}}));
}

// The limit is exact. Seen 86400 seconds ago, at 1349913600, a tip counts as unseen again; one
// second later, at 1349913601, it is still seen.
TEST_F(FrontPageCategoryTest, WhatsAvailableForgetsTipsSeenADayAgoAtImport) {
  auto tips = std::make_shared<WhatsAvailable>();
  tips->addMessage(test::testMessage("snipercannon"));
  tips->addMessage(test::testMessage("radiotower"));
  tips->setup(Json{{"snipercannon", {{"seen", 1350000000 - 86400}}}, {"radiotower", {{"seen", 1350000000 - 86399}}}});
  EXPECT_FALSE(tips->getMessageByName("snipercannon")->hasBeenSeen());
  EXPECT_TRUE(tips->getMessageByName("radiotower")->hasBeenSeen());
}

// One keyword leads to everything: "townhall10" gives the text keys fp_townhall10_title and
// fp_townhall10 and the picture fp_townhall10.jpg. A third argument replaces the picture's file
// name but not its folder.
TEST_F(FrontPageCategoryTest, AKeywordGivesTheKeysThePictureAndTheName) {
  frontPage::KeywordMessage m("townhall10", "btn_upgradenow");
  EXPECT_EQ(m.name, "townhall10");
  EXPECT_EQ(m.title, test::english("fp_townhall10_title"));
  EXPECT_EQ(m.body, test::english("fp_townhall10"));
  EXPECT_EQ(m.imageURL, "popups/front_page/fp_townhall10.jpg");
  EXPECT_EQ(KeywordMessage::getImageURLFromKeyword("townhall10"), m.imageURL);
  EXPECT_EQ(m._buttonCopy, test::english("btn_upgradenow"));
  frontPage::KeywordMessage other("missing", "btn_missing", "other.png");
  EXPECT_EQ(other.imageURL, "popups/front_page/other.png");
  EXPECT_EQ(other._buttonCopy, "btn_missing") << "a missing key shows itself";
  EXPECT_EQ(other.title, "fp_missing_title");
}

// A message's button may be set up more than once, and it may be clicked more than once, but the
// action and its stat happen a single time.
TEST_F(FrontPageCategoryTest, TheButtonActsOnceAndReportsItsLabel) {
  auto m = test::testMessage("townhall10", "btn_upgradenow");
  const std::string label = test::english("btn_upgradenow");
  auto button = Button::create();
  EXPECT_EQ(m->setupButton(button), button);
  m->setupButton(button);  // set up again: still one handler
  EXPECT_TRUE(button->Highlight());
  EXPECT_EQ(button->label(), label);
  // The second click must change nothing: one click is counted and one stat recorded.
  button->dispatchEvent(MouseEvent(events::kClick));
  button->dispatchEvent(MouseEvent(events::kClick));
  EXPECT_EQ(m->clicks, 1);
  EXPECT_EQ(test::recordedStats(*page),
            (std::vector<Json>{Json{label, {{"st1", "GTP"}, {"st2", "CTA"}, {"value", 1}, {"level", BASE::BaseLevel().level}}}}));
  // Without a label the button is hidden.
  auto plain = test::testMessage("yp2");
  auto hidden = Button::create();
  plain->setupButton(hidden);
  EXPECT_FALSE(hidden->visible());
}

// Makes listenFor callable from the test and takes over the constructors, so the tip behaves as
// the real class does.
class TipUnderTest : public BuildTreeMessage {
 public:
  using BuildTreeMessage::BuildTreeMessage;
  using BuildTreeMessage::listenFor;
};

// Each event a tip listens for is a listener of its own. It waits for a building of the tip's
// type, reports once and is then done.
TEST_F(FrontPageCategoryTest, ABuildTipReportsTheBuildingOfItsTypeOnceAndOnlyForItsEvent) {
  // The hatchery control centre's tip, its building type 16.
  auto tip = std::make_shared<TipUnderTest>("hcc", 16, "btn_buildnow");
  tip->listenFor(BuildingEvent::PLACED_FOR_CONSTRUCTION);
  tip->listenFor(BuildingEvent::UPGRADED);
  // The events carry pointers to these buildings, so both have to outlive the dispatches below.
  BFOUNDATION other, wanted;
  other._type = 13;
  wanted._type = 16;
  // Counts all stats recorded so far, so the expected numbers add up through the test: 0, then 1,
  // then 2.
  auto actions = [&] { return test::recordedStats(*page).size(); };
  // A building of type 13 is not reported, and it does not use up the listener either, as the next
  // event still counts.
  GLOBAL::eventDispatcher().dispatchEvent(BuildingEvent(BuildingEvent::PLACED_FOR_CONSTRUCTION, &other));
  EXPECT_EQ(actions(), 0u);
  GLOBAL::eventDispatcher().dispatchEvent(BuildingEvent(BuildingEvent::PLACED_FOR_CONSTRUCTION, &wanted));
  GLOBAL::eventDispatcher().dispatchEvent(BuildingEvent(BuildingEvent::PLACED_FOR_CONSTRUCTION, &wanted));
  ASSERT_EQ(actions(), 1u);
  EXPECT_EQ(test::recordedStats(*page)[0],
            (Json{test::english("btn_buildnow"), {{"st1", "GTP"}, {"st2", "Action"}, {"value", 1}, {"level", BASE::BaseLevel().level}}}));
  // The upgrade listener stayed.
  GLOBAL::eventDispatcher().dispatchEvent(BuildingEvent(BuildingEvent::UPGRADED, &wanted));
  // Reporting the placement used up that listener alone, so the upgrade adds the second stat.
  EXPECT_EQ(actions(), 2u);

  // A tip of a dropped library does nothing.
  auto dropped = std::make_shared<TipUnderTest>("hcc", 16, "btn_buildnow");
  dropped->listenFor(BuildingEvent::PLACED_FOR_CONSTRUCTION);
  // The listener was added, but it does not keep the tip alive. The first tip still exists, yet
  // its placement listener is spent, so the count would rise only through the dropped one.
  dropped.reset();
  GLOBAL::eventDispatcher().dispatchEvent(BuildingEvent(BuildingEvent::PLACED_FOR_CONSTRUCTION, &wanted));
  EXPECT_EQ(actions(), 2u);
}

// Follows the handler through a session: null before the library exists, a record once it does,
// and set up after the first setup call. Nothing may build the library before the first check.
TEST_F(FrontPageCategoryTest, TheHandlerExportsTheEventsRecordAtLeast) {
  EXPECT_TRUE(FrontPageHandler::exportData().is_null()) << "before the library is built";
  FrontPageHandler::initialize();
  // The other categories have nothing seen and are left out, so the events category is the single
  // entry.
  EXPECT_EQ(FrontPageHandler::exportData(), (Json{{"Replayable Events", {{"name", "Replayable Events"}}}}));
  EXPECT_FALSE(FrontPageHandler::hasBeenSetupThisSession());
  // A null record is enough to count as set up.
  FrontPageHandler::setup(nullptr);
  EXPECT_TRUE(FrontPageHandler::hasBeenSetupThisSession());
}

}  // namespace
}  // namespace qf
