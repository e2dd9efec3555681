/*
 * Each class builds a static table of its properties and the groups they belong to, and the tests
 * save and load through those tables. The table is reached through a static Type() when the class
 * is known and through the virtual exposedType() when only the object is at hand. Hooks write to
 * one shared log, while the console's trace sink fills a list in the running test. A test that
 * derives from the base and overrides SetUp or TearDown has to call the base version too, because
 * registration, the sink and the clean-up hang on it.
 */
#pragma once
// Small exposed classes for the facility's tests, with a test base that resets the
// managers, allow-lists the fixtures and collects the warnings.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shell/GameContext.hpp"
#include "shell/debug/Console.hpp"
#include "utils/exposed/ExposedCollection.hpp"
#include "utils/exposed/ExposedDefinitionManager.hpp"
#include "utils/exposed/ExposedObjectManager.hpp"

namespace qf::test {

// The hooks run, in order, as "<class>:<label>:Init" / "...:Destroy".
inline std::vector<std::string>& exposedHookLog() {
  // A static local of an inline function is one object for the whole program, so the hooks and
  // every test source that includes this header see the same log. It outlives a test, which is why
  // SetUp clears it.
  static std::vector<std::string> log;
  return log;
}

// Writes a getter, a setter and the field behind them. The expansion ends in a private section, so
// whatever follows a use is private until another access label. It also carries its own last
// semicolon, so uses have none. A type with a comma outside parentheses would be split into two
// macro arguments.
#define QF_EXPOSED_VALUE(Type, name, setter, init) \
 public:                                           \
  Type name() const { return name##_; }            \
  void setter(Type v) { name##_ = std::move(v); }  \
                                                   \
 private:                                          \
  Type name##_ = init;

// Primitives and a point: the flat structure.
class Leaf : public ExposedStructure {
 public:
  // The table is built on the first call and shared from then on. The second argument names the
  // parent's table, so that one is built first. The groups differ on purpose: label is in Editor
  // and Other but not in Save, so a persisted state leaves it out while an editor state holds it.
  static const ExposedType& Type() {
    static const ExposedType type =
        ExposedClassTable<Leaf>("tests.exposed::Leaf", ExposedStructure::Type())
            .property("flag", {"Editor", "Load", "Save"}, &Leaf::flag, &Leaf::setFlag)
            .property("count", {"Editor", "Load", "Save"}, &Leaf::count, &Leaf::setCount)
            .property("amount", {"Editor", "Load", "Save"}, &Leaf::amount, &Leaf::setAmount)
            .property("ratio", {"Editor", "Load", "Save"}, &Leaf::ratio, &Leaf::setRatio)
            .property("label", {"Editor", "Other"}, &Leaf::label, &Leaf::setLabel)
            .property("spot", {"Editor", "Load", "Save"}, &Leaf::spot, &Leaf::setSpot)
            .build();
    return type;
  }
  const ExposedType& exposedType() const override { return Type(); }
  // Tells leaves apart in the hook log, as they are logged by tag and not by id. With the tag
  // unset the entry reads "Leaf::Init".
  std::string tag;  // a plain field: never written

 protected:
  void _Init() override { exposedHookLog().push_back("Leaf:" + tag + ":Init"); }
  void _Destroy() override { exposedHookLog().push_back("Leaf:" + tag + ":Destroy"); }

  // These fields are private, and the table reaches them through the public getters and setters.
  // The spot starts as null, not as a point at 0, 0.
  QF_EXPOSED_VALUE(bool, flag, setFlag, false)
  QF_EXPOSED_VALUE(std::int32_t, count, setCount, 0)
  QF_EXPOSED_VALUE(std::uint32_t, amount, setAmount, 0)
  QF_EXPOSED_VALUE(double, ratio, setRatio, 0)
  QF_EXPOSED_VALUE(std::string, label, setLabel, "")
  QF_EXPOSED_VALUE(ExposedPoint, spot, setSpot, nullptr)
};

// A structure with nothing exposed.
class Blank : public ExposedStructure {
 public:
  static const ExposedType& Type() {
    static const ExposedType type =
        ExposedClassTable<Blank>("tests.exposed::Blank", ExposedStructure::Type()).build();
    return type;
  }
  const ExposedType& exposedType() const override { return Type(); }
};

// An object with nested structures, references and vectors of every kind.
class Thing : public ExposedObject {
 public:
  // name is in Editor alone and score in Load and Save alone, so a test can ask for a property in
  // a group that does not expose it.
  static const ExposedType& Type() {
    static const ExposedType type =
        ExposedClassTable<Thing>("tests.exposed::Thing", ExposedObject::Type())
            .property("name", {"Editor"}, &Thing::name, &Thing::setName)
            .property("score", {"Load", "Save"}, &Thing::score, &Thing::setScore)
            .property("leaf", {"Editor", "Load", "Save"}, &Thing::leaf, &Thing::setLeaf)
            .property("blank", {"Editor"}, &Thing::blank, &Thing::setBlank)
            .property("partner", {"Editor", "Load", "Save"}, &Thing::partner, &Thing::setPartner)
            .property("friends", {"Editor", "Load", "Save"}, &Thing::friends, &Thing::setFriends)
            .property("numbers", {"Editor", "Load", "Save"}, &Thing::numbers, &Thing::setNumbers)
            .property("points", {"Editor"}, &Thing::points, &Thing::setPoints)
            .property("leaves", {"Editor", "Load", "Save"}, &Thing::leaves, &Thing::setLeaves)
            .property("where", {"Editor"}, &Thing::where, &Thing::setWhere)
            .build();
    return type;
  }
  const ExposedType& exposedType() const override { return Type(); }

 protected:
  // The partner shows that references are resolved before any hook runs.
  void _Init() override {
    // A thing "a" with partner "b" logs "Thing:a->b:Init", and without a partner "Thing:a:Init".
    exposedHookLog().push_back("Thing:" + id() + (partner_ ? "->" + partner_->id() : "") + ":Init");
  }
  void _Destroy() override { exposedHookLog().push_back("Thing:" + id() + ":Destroy"); }

  // The vectors are held by shared pointers that start as null, so a getter's result has to be set
  // before it is dereferenced. A getter hands out the same vector the property holds, not a copy
  // of its elements.
  QF_EXPOSED_VALUE(std::string, name, setName, "")
  QF_EXPOSED_VALUE(std::uint32_t, score, setScore, 0)
  QF_EXPOSED_VALUE(std::shared_ptr<Leaf>, leaf, setLeaf, nullptr)
  QF_EXPOSED_VALUE(std::shared_ptr<Blank>, blank, setBlank, nullptr)
  QF_EXPOSED_VALUE(std::shared_ptr<Thing>, partner, setPartner, nullptr)
  QF_EXPOSED_VALUE(ExposedVector<std::shared_ptr<Thing>>, friends, setFriends, nullptr)
  QF_EXPOSED_VALUE(ExposedVector<std::int32_t>, numbers, setNumbers, nullptr)
  QF_EXPOSED_VALUE(ExposedVector<ExposedPoint>, points, setPoints, nullptr)
  QF_EXPOSED_VALUE(ExposedVector<std::shared_ptr<Leaf>>, leaves, setLeaves, nullptr)
  QF_EXPOSED_VALUE(ExposedPoint, where, setWhere, nullptr)
};

// A Thing of another class, for the related-class rules.
class BigThing : public Thing {
 public:
  // Naming Thing's table as the parent is what lets a BigThing stand where a Thing is asked for.
  static const ExposedType& Type() {
    static const ExposedType type =
        ExposedClassTable<BigThing>("tests.exposed::BigThing", Thing::Type()).build();
    return type;
  }
  const ExposedType& exposedType() const override { return Type(); }
};

// An object class with a table but left off the allow-list.
class Stranger : public ExposedObject {
 public:
  static const ExposedType& Type() {
    static const ExposedType type =
        ExposedClassTable<Stranger>("tests.exposed::Stranger", ExposedObject::Type()).build();
    return type;
  }
  const ExposedType& exposedType() const override { return Type(); }
};

// A collection that exposes its contents flag and an unsupported property.
class Box : public ExposedCollection {
 public:
  // "loaded" is bound to accessors that Box does not declare itself but inherits from the
  // collection.
  static const ExposedType& Type() {
    static const ExposedType type =
        ExposedClassTable<Box>("tests.exposed::Box", ExposedCollection::Type())
            .property("loaded", {"Editor", "Load", "Save"}, &Box::contentsLoaded, &Box::setContentsLoaded)
            .property("title", {"Editor"}, &Box::title, &Box::setTitle)
            .build();
    return type;
  }
  const ExposedType& exposedType() const override { return Type(); }

 protected:
  void _Init() override { exposedHookLog().push_back("Box:" + id() + ":Init"); }

  QF_EXPOSED_VALUE(std::string, title, setTitle, "")
};

// A structure with a property of a kind the facility does not support, and a vector of
// structures typed by the root class.
class Odd : public ExposedStructure {
 public:
  // The function given to other() reads opaqueHeld. Once that is true, saving the structure warns
  // that 'opaque' is of unknown type.
  static const ExposedType& Type() {
    static const ExposedType type =
        ExposedClassTable<Odd>("tests.exposed::Odd", ExposedStructure::Type())
            .other("opaque", {"Editor"}, "Object", [](const Odd& o) { return o.opaqueHeld; })
            .property("anything", {"Editor"}, &Odd::anything, &Odd::setAnything)
            .property("mixed", {"Editor"}, &Odd::mixed, &Odd::setMixed)
            .build();
    return type;
  }
  const ExposedType& exposedType() const override { return Type(); }
  bool opaqueHeld = false;

  QF_EXPOSED_VALUE(std::shared_ptr<ExposedStructure>, anything, setAnything, nullptr)
  QF_EXPOSED_VALUE(ExposedVector<std::shared_ptr<ExposedStructure>>, mixed, setMixed, nullptr)
};

// A collection whose contents are written elsewhere.
class SeparateBox : public ExposedCollection {
 public:
  static const ExposedType& Type() {
    static const ExposedType type =
        ExposedClassTable<SeparateBox>("tests.exposed::SeparateBox", ExposedCollection::Type()).build();
    return type;
  }
  const ExposedType& exposedType() const override { return Type(); }

 protected:
  // The spelling has to match the base method letter for letter, or the override does not compile.
  bool SaveContentsSeperately() const override { return true; }
};

#undef QF_EXPOSED_VALUE

class ExposedTest : public ::testing::Test {
 protected:
  // The context is reset before the classes are registered, and the sink comes last, so nothing
  // traced during the set-up ends up in the list.
  void SetUp() override {
    GameContext::reset();
    exposedHookLog().clear();
    traced.clear();
    for (const ExposedType* t : {&Leaf::Type(), &Blank::Type(), &Thing::Type(), &BigThing::Type(),
                                 &Box::Type(), &SeparateBox::Type(), &Odd::Type()}) {
      ExposedDefinitionManager::instance().RegisterExposedClass(*t);
    }
    // The sink holds a bare pointer to this test, so it must be removed before the test object
    // goes.
    Console::setTraceSink([this](const std::string& entry) { traced.push_back(entry); });
  }
  void TearDown() override {
    Console::setTraceSink(nullptr);
    GameContext::reset();
  }

  // The messages of the warnings given so far by that class, and forgets them.
  std::vector<std::string> warnings(const std::string& reporter) {
    // Copies the matching messages in the order they were traced. The list itself is left as it
    // is; allWarnings() or the next SetUp empties it.
    std::vector<std::string> out;
    const std::string head = "Class: " + reporter + "\nWarning: ";
    for (const std::string& entry : traced) {
      // rfind with position 0 matches only at the start of the entry. "Class: Box\nWarning: x"
      // asked for with "Box" gives "x".
      if (entry.rfind(head, 0) == 0) out.push_back(entry.substr(head.size()));
    }
    return out;
  }
  // Hands out the entries of every reporter with their heads still on, and empties the list.
  std::vector<std::string> allWarnings() {
    std::vector<std::string> out = traced;
    traced.clear();
    return out;
  }

  // Text that cannot be read fails the test but does not stop it: the caller goes on with an empty
  // document.
  static ExposedXml xml(const std::string& text) {
    std::optional<ExposedXml> read = ExposedXml::Read(text);
    EXPECT_TRUE(read) << text;
    return read ? *read : ExposedXml();
  }
  static ExposedObjectManager& objects() { return ExposedObjectManager::instance(); }

  std::vector<std::string> traced;
};

}  // namespace qf::test
