/*
 * Checks that the config object and other services live in GameContext and last until it is reset.
 * QFNConfig and QFNDevConfig share one slot, so whichever instance() runs first fixes the object's
 * class. The ConfigTest fixture resets the context before and after its tests, because an object
 * left from one test would decide the outcome of the next. The last test uses no fixture and does
 * its own resets to observe the order of destruction.
 */
#include <gtest/gtest.h>

#include <memory>

#include "shell/GameContext.hpp"
#include "shell/configs/QFNConfig.hpp"
#include "shell/configs/SingletonLock.hpp"

namespace qf {
namespace {

class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override { GameContext::reset(); }
  void TearDown() override { GameContext::reset(); }

  // Takes the base type so that both creation orders can be held to the same defaults, whichever
  // class was really built.
  static void expectSwitchesAsBuilt(const QFNConfig& c) {
    EXPECT_TRUE(c.RENDERER_ON);
    EXPECT_FALSE(c.OPTIMIZED_SHADOWS);
    EXPECT_TRUE(c.AUTOBANK_FIX);
    EXPECT_FALSE(c.USE_CLIENT_WITH_CALLBACK);
    EXPECT_TRUE(c.ZEVIDURU_WAR_ON);
    EXPECT_FALSE(c.INVITE_BUTTON);
    EXPECT_EQ(c.LOCAL_MODE, QFNConfig::k_sLOCAL_MODE_TRUNK);
    EXPECT_TRUE(c.fbData.is_null());
  }
};

TEST_F(ConfigTest, DevVariantAskedFirstDecidesTheOneObject) {
  QFNConfig& dev = QFNDevConfig::instance();
  QFNConfig& plain = QFNConfig::instance();
  EXPECT_EQ(&dev, &plain);
  // The address alone cannot tell which class was built; the cast succeeds only if the shared
  // object really is a QFNDevConfig.
  EXPECT_NE(dynamic_cast<QFNDevConfig*>(&plain), nullptr);
  expectSwitchesAsBuilt(plain);
}

TEST_F(ConfigTest, PlainAskedFirstDecidesTheOneObject) {
  QFNConfig& plain = QFNConfig::instance();
  QFNConfig& dev = QFNDevConfig::instance();
  EXPECT_EQ(&dev, &plain);
  // Here the plain object came first, so asking through QFNDevConfig returns that same object and
  // the cast gives null.
  EXPECT_EQ(dynamic_cast<QFNDevConfig*>(&dev), nullptr);
  expectSwitchesAsBuilt(dev);
}

TEST_F(ConfigTest, Constants) {
  EXPECT_EQ(QFNConfig::k_sVICTORY_THRESHOLD, 90);
  EXPECT_EQ(QFNConfig::k_sMAX_FORTIFICATION_LEVEL, 4);
  const int ids[] = {QFNConfig::k_sLOCAL_MODE_TRUNK,        QFNConfig::k_sLOCAL_MODE_GPORTAL,
                     QFNConfig::k_sLOCAL_MODE_APORTALTEST,  QFNConfig::k_sLOCAL_MODE_APORTALSTAGE,
                     QFNConfig::k_sLOCAL_MODE_ASH_TRUNK,    QFNConfig::k_sLOCAL_MODE_LIVE,
                     QFNConfig::k_sLOCAL_MODE_APORTALLIVE,  QFNConfig::k_sLOCAL_MODE_GPORTALDEV,
                     QFNConfig::k_sLOCAL_MODE_GPORTALSTAGE, QFNConfig::k_sLOCAL_MODE_PREVIEW,
                     QFNConfig::k_sLOCAL_MODE_STAGE};
  // The values are not contiguous: 7 is followed by 10, so k_sLOCAL_MODE_GPORTALDEV at index 7
  // must be 10, not 8.
  const int expected[] = {1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13};
  for (std::size_t i = 0; i < std::size(ids); ++i) EXPECT_EQ(ids[i], expected[i]) << i;
}

// The same pattern the game's other singletons follow.
class SampleManager {
 public:
  explicit SampleManager(SingletonLock<SampleManager>) {}
  static SampleManager& instance() {
    // The factory passed to service() makes the object and its token; the SingletonLock parameter
    // keeps other code from constructing a SampleManager without one.
    return GameContext::current().service<SampleManager>(
        [] { return std::make_unique<SampleManager>(SingletonLock<SampleManager>{}); });
  }
  int value = 0;
};
static_assert(!std::is_default_constructible_v<SingletonLock<SampleManager>>,
              "only the owner can make its token");

TEST_F(ConfigTest, SingletonLivesInTheContextUntilReset) {
  SampleManager::instance().value = 5;
  EXPECT_EQ(SampleManager::instance().value, 5);
  GameContext::reset();
  // The 5 went with the old object, and instance() built a new one whose member initializer gives
  // 0.
  EXPECT_EQ(SampleManager::instance().value, 0);
}

TEST(GameContextTest, ServicesGoInReverseOrderAndSeeOnlyEarlierOnes) {
  // Static because the local structs' destructors cannot use an automatic variable of the
  // enclosing function. It also outlives a single run of the test, hence the clear() below.
  static std::vector<std::string> log;
  struct First {
    ~First() { log.push_back("first"); }
  };
  struct Second {
    ~Second() {
      // Runs during reset(), so the context must still answer lookups then: First, created
      // earlier, is still found, while Second has already left the registry before its own
      // destructor runs.
      log.push_back(GameContext::current().find<First>() ? "second sees first" : "second alone");
      log.push_back(GameContext::current().find<Second>() ? "second sees itself" : "second gone");
    }
  };
  GameContext::reset();
  log.clear();
  GameContext::current().service<First>();
  GameContext::current().service<Second>();
  GameContext::reset();
  EXPECT_EQ(log, (std::vector<std::string>{"second sees first", "second gone", "first"}));
  // find() only looks up and gives null for an absent service, where service() would create it.
  EXPECT_EQ(GameContext::current().find<First>(), nullptr);
}

}  // namespace
}  // namespace qf
