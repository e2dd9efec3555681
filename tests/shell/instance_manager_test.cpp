/*
 * Checks a registry that lists live objects by class, using a small class tree made for the
 * purpose. Adding an object enters it in the list of its own class and of each registered ancestor
 * below the root, and removing it takes one entry out of each. A handle to a filled list follows
 * later additions and removals until the registry is emptied, after which it keeps its old
 * entries. The cleanable classes log their Clean calls in static vectors, which the fixture
 * empties before each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "shell/GameContext.hpp"
#include "shell/managers/InstanceManager.hpp"

namespace qf {
namespace {

// A small hierarchy: Base <- Mid <- Leaf <- Deep, and a sibling branch Base <- Other.
class Base : public Registrable {
  // Names the class and its registry parent; following these parents gives the chain of lists an
  // object is entered in.
  QF_REGISTRY_CLASS(Base, Registrable)
};
class Mid : public Base {
  QF_REGISTRY_CLASS(Mid, Base)
};
class Leaf : public Mid, public ICleanable {
  QF_REGISTRY_CLASS(Leaf, Mid)
 public:
  void Clean() override {
    // Clean logs the object and also how many Leaf entries are registered at that moment, which
    // shows whether removal came before cleaning.
    cleaned.push_back(this);
    leavesAtClean.push_back(InstanceManager::getInstancesByClass<Leaf>().size());
  }
  // Static, so the logs outlive the objects and the tests. The pointers are compared and not
  // followed.
  static inline std::vector<Leaf*> cleaned;
  static inline std::vector<std::size_t> leavesAtClean;
};
// Inherits Leaf's Clean, so cleaned Deep objects appear in the same log.
class Deep : public Leaf {
  QF_REGISTRY_CLASS(Deep, Leaf)
};
class Other : public Base {
  QF_REGISTRY_CLASS(Other, Base)
};
// Names no class of its own: registers as Mid.
class Unnamed : public Mid {};

class InstanceManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameContext::reset();
    // Resetting the game context does not empty these static logs, so they are cleared here, after
    // the reset.
    Leaf::cleaned.clear();
    Leaf::leavesAtClean.clear();
  }
  void TearDown() override { GameContext::reset(); }

  template <class T>
  static std::vector<Registrable*> entries() {
    // Entries are converted to the common root type, so that lists of different classes can be
    // compared with the same kind of expected list.
    std::vector<Registrable*> out;
    for (T* p : InstanceManager::getInstancesByClass<T>()) out.push_back(p);
    return out;
  }
};

TEST_F(InstanceManagerTest, ObjectStandsInEveryListOfItsChainInRegistrationOrder) {
  Deep d1, d2;
  Mid m;
  Other o;
  InstanceManager::addInstance(d1);
  InstanceManager::addInstance(m);
  InstanceManager::addInstance(o);
  InstanceManager::addInstance(d2);

  EXPECT_EQ(entries<Deep>(), (std::vector<Registrable*>{&d1, &d2}));
  EXPECT_EQ(entries<Leaf>(), (std::vector<Registrable*>{&d1, &d2}));
  EXPECT_EQ(entries<Mid>(), (std::vector<Registrable*>{&d1, &m, &d2}));
  EXPECT_EQ(entries<Other>(), (std::vector<Registrable*>{&o}));
  // The order is that of registration across classes, not grouped by class: d2 was added last and
  // stands last.
  EXPECT_EQ(entries<Base>(), (std::vector<Registrable*>{&d1, &m, &o, &d2}));
  // The root is never a key.
  EXPECT_TRUE(InstanceManager::getInstancesByClass(Registrable::registryClassInfo())->empty());
}

TEST_F(InstanceManagerTest, ClassWithoutItsOwnLineRegistersAsItsBase) {
  Unnamed u;
  InstanceManager::addInstance(u);
  EXPECT_EQ(entries<Mid>(), (std::vector<Registrable*>{&u}));
  EXPECT_EQ(entries<Base>(), (std::vector<Registrable*>{&u}));
}

TEST_F(InstanceManagerTest, UnregisteredClassGivesDistinctEmptyListsThatStayEmpty) {
  auto a = InstanceManager::getInstancesByClass<Other>();
  auto b = InstanceManager::getInstancesByClass<Other>();
  // Each lookup of a class with no entries gives its own empty list. Neither becomes the real list
  // when an object is added later, so the caller has to look the class up again.
  EXPECT_FALSE(a.sameList(b));
  Other o;
  InstanceManager::addInstance(o);
  EXPECT_TRUE(a.empty());
  EXPECT_TRUE(b.empty());
  EXPECT_EQ(InstanceManager::getInstancesByClass<Other>().size(), 1u);
}

TEST_F(InstanceManagerTest, ListsAreLiveAndRemovingTheHeadShortensThem) {
  Leaf a, b, c;
  InstanceManager::addInstance(a);
  // Fetched when one entry exists, so this handle is tied to the real list and sees b and c
  // arrive.
  auto leaves = InstanceManager::getInstancesByClass<Leaf>();
  InstanceManager::addInstance(b);
  InstanceManager::addInstance(c);
  ASSERT_EQ(leaves.size(), 3u);
  EXPECT_TRUE(leaves.sameList(InstanceManager::getInstancesByClass<Leaf>()));

  InstanceManager::removeInstance(*leaves.front());
  ASSERT_EQ(leaves.size(), 2u);
  EXPECT_EQ(leaves[0], &b);
  EXPECT_EQ(leaves[1], &c);
}

TEST_F(InstanceManagerTest, WalkingTheLiveListSeesChangesMadeDuringTheWalk) {
  Leaf a, b, c, added;
  for (Leaf* l : {&a, &b, &c}) InstanceManager::addInstance(*l);
  std::vector<Leaf*> seen;
  // The walk goes over the list itself. At a, added goes to the end; at b, c is taken out before
  // it is reached. The walk therefore sees a, b and then added.
  for (Leaf* l : InstanceManager::getInstancesByClass<Leaf>()) {
    seen.push_back(l);
    if (l == &a) InstanceManager::addInstance(added);
    if (l == &b) InstanceManager::removeInstance(c);
  }
  EXPECT_EQ(seen, (std::vector<Leaf*>{&a, &b, &added}));
}

TEST_F(InstanceManagerTest, DoubleAddNeedsTwoRemoves) {
  Deep d;
  Leaf l;
  InstanceManager::addInstance(d);
  InstanceManager::addInstance(l);
  InstanceManager::addInstance(d);
  // An object added twice has two entries in each list of its chain, here on both sides of l.
  EXPECT_EQ(entries<Mid>(), (std::vector<Registrable*>{&d, &l, &d}));

  InstanceManager::removeInstance(d);  // the first occurrence goes
  EXPECT_EQ(entries<Mid>(), (std::vector<Registrable*>{&l, &d}));
  EXPECT_EQ(entries<Deep>(), (std::vector<Registrable*>{&d}));

  InstanceManager::removeInstance(d);
  EXPECT_EQ(entries<Mid>(), (std::vector<Registrable*>{&l}));
  EXPECT_TRUE(entries<Deep>().empty());

  InstanceManager::removeInstance(d);  // not registered: nothing changes
  EXPECT_EQ(entries<Mid>(), (std::vector<Registrable*>{&l}));
}

TEST_F(InstanceManagerTest, ClearAllCleansEachObjectOnceAndDetachesOldLists) {
  Deep d;
  Leaf l1, l2;
  Other o;  // offers no Clean
  for (Registrable* r : std::vector<Registrable*>{&l1, &d, &o, &l2}) InstanceManager::addInstance(*r);
  auto before = InstanceManager::getInstancesByClass<Base>();

  InstanceManager::clearAll();

  // Each once, walked from the last entry of its exact class's list.
  ASSERT_EQ(Leaf::cleaned.size(), 3u);
  EXPECT_EQ(std::count(Leaf::cleaned.begin(), Leaf::cleaned.end(), &d), 1);
  auto pos = [](Leaf* p) { return std::find(Leaf::cleaned.begin(), Leaf::cleaned.end(), p); };
  // Only the order within one class is checked. l2 was added after l1 and is cleaned first.
  EXPECT_LT(pos(&l2), pos(&l1));

  EXPECT_EQ(before.size(), 4u);  // obtained before: keeps its entries
  EXPECT_TRUE(InstanceManager::getInstancesByClass<Base>().empty());
  EXPECT_TRUE(InstanceManager::getInstancesByClass<Deep>().empty());
}

TEST_F(InstanceManagerTest, RemoveAllEmptiesWithoutCleaning) {
  Leaf l;
  InstanceManager::addInstance(l);
  InstanceManager::removeAll();
  EXPECT_TRUE(Leaf::cleaned.empty());
  EXPECT_TRUE(InstanceManager::getInstancesByClass<Leaf>().empty());
}

TEST_F(InstanceManagerTest, ClearInstanceRemovesThenCleans) {
  Leaf l;
  InstanceManager::addInstance(l);
  InstanceManager::clearInstance(l);
  EXPECT_EQ(Leaf::cleaned, (std::vector<Leaf*>{&l}));
  // The single 0 means the Leaf list was already empty when Clean ran.
  EXPECT_EQ(Leaf::leavesAtClean, (std::vector<std::size_t>{0}));  // already out when cleaned

  Other o;  // no Clean: just removed
  InstanceManager::addInstance(o);
  InstanceManager::clearInstance(o);
  EXPECT_TRUE(InstanceManager::getInstancesByClass<Other>().empty());
}

TEST_F(InstanceManagerTest, ClearingTheHeadUntilEmptyEndsBecauseTheListIsLive) {
  std::vector<std::unique_ptr<Leaf>> owned;
  for (int i = 0; i < 5; ++i) {
    owned.push_back(std::make_unique<Leaf>());
    InstanceManager::addInstance(*owned.back());
  }
  auto all = InstanceManager::getInstancesByClass<Base>();
  int rounds = 0;
  // The loop ends only if clearing the front shortens the list behind the handle. The limit of 10
  // stops the test from hanging if it does not.
  while (!all.empty() && rounds < 10) {
    InstanceManager::clearInstance(*all.front());
    ++rounds;
  }
  EXPECT_EQ(rounds, 5);
  EXPECT_EQ(Leaf::cleaned.size(), 5u);
}

TEST_F(InstanceManagerTest, DestroyedObjectNeverDangles) {
  Leaf keep;
  auto gone = std::make_unique<Deep>();
  InstanceManager::addInstance(*gone);
  InstanceManager::addInstance(keep);
  auto detached = InstanceManager::getInstancesByClass<Leaf>();
  InstanceManager::removeAll();  // `detached` keeps both entries
  InstanceManager::addInstance(*gone);
  // Added twice on purpose: destroying the object has to take out both entries.
  InstanceManager::addInstance(*gone);

  gone.reset();

  EXPECT_TRUE(InstanceManager::getInstancesByClass<Leaf>().empty());
  ASSERT_EQ(detached.size(), 2u);
  // In the detached list the destroyed object's slot becomes null instead of being removed, so the
  // size stays 2 and keep stays at index 1.
  EXPECT_EQ(detached[0], nullptr);
  EXPECT_EQ(detached[1], &keep);
}

TEST_F(InstanceManagerTest, GetInstanceMakesARegisteredObjectOwnedByTheCaller) {
  std::unique_ptr<Deep> d = InstanceManager::getInstance<Deep>();
  // The object is entered under its whole chain, so it shows up in the Base list as well.
  EXPECT_EQ(entries<Base>(), (std::vector<Registrable*>{d.get()}));
  InstanceManager::removeInstance(*d);
}

TEST_F(InstanceManagerTest, ContextResetEmptiesTheRegistry) {
  Leaf l;
  InstanceManager::addInstance(l);
  GameContext::reset();
  EXPECT_TRUE(InstanceManager::getInstancesByClass<Leaf>().empty());
  // l is still alive but no longer registered, so this removal finds no entry to take out.
  InstanceManager::removeInstance(l);  // harmless after the reset
}

}  // namespace
}  // namespace qf
