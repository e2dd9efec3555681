// The loading and saving edge cases over one fixture tree, each with the warnings it gives.
#include <cmath>
#include <functional>

#include "exposed/exposed_fixture.hpp"

namespace qf::test {
namespace {

// A collection "box" of three things: "a" holds a leaf, a partner reference to "b" and a
// vector of friends ["b", "c"]; "b" and "c" are plain.
const char* const kTree = R"(<collection type="utils.exposed::ExposedCollection" id="">
  <contents length="3">
    <object type="tests.exposed::Thing" id="a">
      <property name="name" type="String">alpha</property>
      <property name="leaf" type="tests.exposed::Leaf">
        <property name="count" type="int">5</property>
        <property name="amount" type="uint">9</property>
      </property>
      <property name="partner" type="utils.exposed::ExposedReference.&lt;tests.exposed::Thing>">b</property>
      <property name="friends" type="qf::Vector.&lt;tests.exposed::Thing>" length="2">
        <element type="utils.exposed::ExposedReference.&lt;tests.exposed::Thing>" index="0">b</element>
        <element type="utils.exposed::ExposedReference.&lt;tests.exposed::Thing>" index="1">c</element>
      </property>
      <property name="numbers" type="qf::Vector.&lt;int>" length="2">
        <element type="int" index="0">1</element>
        <element type="int" index="1">2</element>
      </property>
    </object>
    <object type="tests.exposed::Thing" id="b"/>
    <object type="tests.exposed::Thing" id="c"/>
  </contents>
</collection>)";

// One row of the table: an action on a freshly loaded kTree and the complete list of warnings it
// may cause. The name is put into the failure trace, so it is written as the rule that the case
// checks.
struct EdgeCase {
  const char* name;
  // Runs on the loaded tree; checks what it must.
  std::function<void(ExposedTest&, ExposedCollection&)> act;
  // Compared in order and in full, so an empty list is itself a claim that the action warns about
  // nothing.
  std::vector<std::string> warnings;  // every warning it gives, "<reporter>: <text>"
};

class ExposedEdgeCasesTest : public ExposedTest {
 protected:
  std::shared_ptr<Thing> thing(ExposedCollection& box, const char* id) {
    return std::dynamic_pointer_cast<Thing>(box.FindChildObject(id));
  }
};

// The cases are lambdas outside the fixture class and cannot reach its protected members, so they
// look children up here. Gives null if the child is missing or is not a Thing.
std::shared_ptr<Thing> child(ExposedCollection& box, const char* id) {
  return std::dynamic_pointer_cast<Thing>(box.FindChildObject(id));
}

// Loads a state into a structure inside a loading block, as the facility does.
void loadInBlock(ExposedStructure& s, const std::string& text, const std::string& group) {
  // The result of Read is used without a check, so the text must be a document that Read accepts.
  // The document is kept in a local because the node passed to LoadState points into it.
  ExposedXml state = *ExposedXml::Read(text);
  ExposedObjectManager::instance().BeginReferenceLoadingBlock();
  s.LoadState(state.root(), group);
  // A state may name an object that appears later in it, as "a" names "b" in kTree, so the block
  // is closed only when the whole state has been read.
  ExposedObjectManager::instance().EndReferenceLoadingBlock();
}

// The table is built once and the lambdas capture nothing. Every case gets its own tree from the
// test below, so cases do not depend on their order.
const std::vector<EdgeCase>& edgeCases() {
  static const std::vector<EdgeCase> cases = {
      {"a state read with another group reads only that group's properties",
       [](ExposedTest&, ExposedCollection& box) {
         auto a = child(box, "a");
         // Gives the label a value that the refused property would overwrite if it were read.
         a->leaf()->setLabel("kept");
         loadInBlock(
             *a->leaf(),
             R"(<property type="tests.exposed::Leaf"><property name="label" type="String">new</property>
                        <property name="count" type="int">8</property></property>)",
             "Load");
         // The label is not exposed for "Load" and is passed over with a warning, but reading goes
         // on and count changes from 5 to 8.
         EXPECT_EQ(a->leaf()->label(), "kept");
         EXPECT_EQ(a->leaf()->count(), 8);
       },
       {"ExposedStructure: Loading property 'label' of type 'String' but it's accessor has not been exposed "
        "for Load"}},
      {"a vector saved empty or as none leaves the vector as it is",
       [](ExposedTest&, ExposedCollection& box) {
         auto a = child(box, "a");
         // Keeps the pointer, so the later check can tell the same vector from a new one with
         // equal numbers. The two loads try a length of 0 and no length at all.
         const auto before = a->numbers();
         loadInBlock(*a,
                     R"(<object type="tests.exposed::Thing" id="a">
                          <property name="numbers" type="qf::Vector.&lt;int>" length="0"/></object>)",
                     "Load");
         loadInBlock(*a,
                     R"(<object type="tests.exposed::Thing" id="a">
                          <property name="numbers" type="qf::Vector.&lt;int>"/></object>)",
                     "Load");
         EXPECT_EQ(a->numbers(), before);
         EXPECT_EQ(*a->numbers(), (std::vector<std::int32_t>{1, 2}));
       },
       {}},
      {"uint below 0 is 0, Boolean only \"true\", int the whole part, Number NaN for no number",
       [](ExposedTest&, ExposedCollection& box) {
         auto leaf = child(box, "a")->leaf();
         loadInBlock(*leaf, R"(<property type="tests.exposed::Leaf">
             <property name="amount" type="uint">-5</property><property name="flag" type="Boolean">TRUE</property>
             <property name="count" type="int">-3.9</property><property name="ratio" type="Number">lots</property>
           </property>)",
                     "Load");
         // The amount was 9, so this 0 is the result of reading -5 and not a leftover default. In
         // the same load TRUE is false because the match is case-sensitive, and -3.9 becomes -3
         // because the fraction is cut off, not rounded down to -4.
         EXPECT_EQ(leaf->amount(), 0u);
         EXPECT_FALSE(leaf->flag());
         EXPECT_EQ(leaf->count(), -3);
         // NaN is not equal even to itself, so it needs isnan and not a comparison.
         EXPECT_TRUE(std::isnan(leaf->ratio()));
         loadInBlock(*leaf, R"(<property type="tests.exposed::Leaf">
             <property name="amount" type="uint">many</property><property name="flag" type="Boolean">true</property>
             <property name="count" type="int">none</property></property>)",
                     "Load");
         EXPECT_EQ(leaf->amount(), 0u);
         EXPECT_TRUE(leaf->flag());
         // The count was -3 after the first load, so 0 shows that a text without a number is
         // stored as 0 and does not leave the old value in place.
         EXPECT_EQ(leaf->count(), 0);
       },
       {}},
      {"a structure written as none and one with nothing exposed load as none",
       [](ExposedTest&, ExposedCollection& box) {
         auto a = child(box, "a");
         // This object exists but has nothing to write, so it is saved as a self-closed property,
         // just as a missing one is, apart from the order of the attributes.
         a->setBlank(std::make_shared<Blank>());
         const ExposedXml saved = a->SaveInitialStateToXML();
         EXPECT_NE(saved.text().find(R"(<property type="tests.exposed::Blank" name="blank" />)"),
                   std::string::npos)
             << saved.text();
         loadInBlock(*a, saved.text(), "Editor");
         // Reading cannot tell an empty structure from none, so the object set above does not
         // survive its own round trip.
         EXPECT_FALSE(a->blank());
         loadInBlock(*a,
                     R"(<object type="tests.exposed::Thing" id="a">
                          <property name="leaf" type="tests.exposed::Leaf"/></object>)",
                     "Load");
         // The leaf held a count of 5 and an amount of 9; a property without children removes it
         // altogether.
         EXPECT_FALSE(a->leaf());
       },
       {}},
      {"a point written as none loads as (0, 0)",
       [](ExposedTest&, ExposedCollection& box) {
         auto a = child(box, "a");
         const ExposedXml saved = a->SaveInitialStateToXML();
         // kTree gives "a" no point, so it is written as none.
         EXPECT_NE(saved.text().find(R"(<property name="where" type="platform.display::Point" />)"),
                   std::string::npos);
         loadInBlock(*a, saved.text(), "Editor");
         ASSERT_TRUE(a->where());
         // Unlike a structure, a point is made even from an empty property, so saving and loading
         // turns a missing point into one at the origin.
         EXPECT_EQ(*a->where(), (Point{0, 0}));
       },
       {}},
      {"a state of another class loads, with its warning",
       [](ExposedTest&, ExposedCollection& box) {
         auto leaf = child(box, "a")->leaf();
         loadInBlock(*leaf,
                     R"(<structure type="tests.exposed::Other"><property name="count" type="int">4</property>
           </structure>)",
                     "Load");
         // The difference in type only causes a warning: the count still goes from 5 to 4.
         EXPECT_EQ(leaf->count(), 4);
       },
       {"ExposedStructure: Loading structure of type 'tests.exposed::Leaf' with state of type "
        "'tests.exposed::Other'."}},
      {"an object state of another id loads nothing",
       [](ExposedTest&, ExposedCollection& box) {
         auto a = child(box, "a");
         loadInBlock(*a, R"(<object type="tests.exposed::Thing" id="b">
             <property name="score" type="uint">3</property></object>)",
                     "Load");
         // A different id, unlike a different type, stops the load, so the 3 in the state is never
         // read.
         EXPECT_EQ(a->score(), 0u);
       },
       {"ExposedObject: Trying to load object with id 'a' from state with id 'b'"}},
      {"a registered object is written by id, an unregistered one whole, and both read back",
       [](ExposedTest&, ExposedCollection& box) {
         auto a = child(box, "a"), b = child(box, "b");
         // This thing is not a child of any collection and has no id, so a reference by id could
         // not find it again.
         auto loose = std::make_shared<Thing>();
         loose->setScore(12);
         b->setPartner(loose);
         // The partner of "a" is written as the id "b", while the partner of "b" is written as a
         // whole object with an empty id.
         const ExposedXml saved = box.SavePersistedStateToXML();
         const std::string text = saved.text();
         EXPECT_NE(
             text.find(
                 R"(<property name="partner" type="utils.exposed::ExposedReference.&lt;tests.exposed::Thing>">b</property>)"),
             std::string::npos)
             << text;
         EXPECT_NE(text.find(R"(<property type="tests.exposed::Thing" id="" name="partner">)"),
                   std::string::npos)
             << text;
         // Both partners are cleared so that the values checked below can come only from the load.
         a->setPartner(nullptr);
         b->setPartner(nullptr);
         loadInBlock(box, text, "Load");
         // The box still holds the same "a" and "b", since a child that the state names is updated
         // in place and not replaced.
         EXPECT_EQ(a->partner(), b);
         ASSERT_TRUE(b->partner());
         // The unregistered partner is built anew from its saved properties, so it is another
         // object with the same score of 12.
         EXPECT_NE(b->partner(), loose);
         EXPECT_EQ(b->partner()->score(), 12u);
       },
       {}},
      {"a vector of registered objects with one missing keeps the others at their indices",
       [](ExposedTest&, ExposedCollection& box) {
         auto a = child(box, "a"), b = child(box, "b"), c = child(box, "c");
         EXPECT_EQ(*a->friends(), (std::vector<std::shared_ptr<Thing>>{b, c}));
         // Three elements are read over a vector of two, which gives the warning about lengths.
         // The id "gone" matches nothing, which gives the second one.
         loadInBlock(*a, R"(<object type="tests.exposed::Thing" id="a">
             <property name="friends" type="qf::Vector.&lt;tests.exposed::Thing>" length="3">
               <element type="utils.exposed::ExposedReference.&lt;tests.exposed::Thing>" index="0">c</element>
               <element type="utils.exposed::ExposedReference.&lt;tests.exposed::Thing>" index="1">gone</element>
               <element type="utils.exposed::ExposedReference.&lt;tests.exposed::Thing>" index="2">b</element>
             </property></object>)",
                     "Load");
         // The missing object leaves a null at index 1, so "b" stays at index 2 and code that
         // walks such a vector has to expect nulls.
         EXPECT_EQ(*a->friends(), (std::vector<std::shared_ptr<Thing>>{c, nullptr, b}));
         EXPECT_FALSE(b->destroyed());
       },
       {"ExposedStructure: Loading vector of properties 'friends' of type "
        "'qf::Vector.<tests.exposed::Thing>' with "
        "current length '2' that was saved with length '3'.",
        "ExposedObjectManager: Resolving reference 'gone' for accessor 'friends' of type "
        "'qf::Vector.<tests.exposed::Thing>' but we couldn't find the referenced object."}},
      {"two children with one id: the second is not registered",
       [](ExposedTest& t, ExposedCollection& box) {
         loadInBlock(box, R"(<collection type="utils.exposed::ExposedCollection" id=""><contents length="2">
             <object type="tests.exposed::Thing" id="twin"><property name="name" type="String">one</property></object>
             <object type="tests.exposed::Thing" id="twin"><property name="name" type="String">two</property></object>
           </contents></collection>)",
                     "Editor");
         // Both twins become children even though they share an id; only the registry turns the
         // second one away.
         ASSERT_EQ(box.contents().size(), 2u);
         auto registered = std::dynamic_pointer_cast<Thing>(
             ExposedObjectManager::instance().FindReferenceableObject("twin"));
         ASSERT_TRUE(registered);
         EXPECT_EQ(registered->name(), "one");
         // The lookup by id gives the first twin in document order, and the second can be reached
         // through the contents alone.
         EXPECT_EQ(registered, box.contents()[0]);
         // The old children the state does not name are gone from the registry.
         EXPECT_FALSE(ExposedObjectManager::instance().FindReferenceableObject("a"));
         (void)t;
       },
       {"ExposedObjectManager: Trying to registering referenceable object 'twin' that has already been "
        "registered."}},
      {"an unloaded collection saved with a group other than its cache's writes no contents",
       [](ExposedTest&, ExposedCollection& box) {
         box.UnloadContents();
         ASSERT_TRUE(box.cachedContentsState());
         EXPECT_EQ(exposed_xml::attribute(box.cachedContentsState()->root(), "exposedFor"), "Load");
         // The children exist only as a "Load" cache now, and this save asks for another group, so
         // the contents element is left out altogether.
         EXPECT_FALSE(box.SavePersistedStateToXML().root().child("contents"));
         const ExposedXml asLoad = box.SaveState("Load");
         // Asking for the group of the cache brings out all three children without loading them.
         EXPECT_EQ(exposed_xml::attribute(asLoad.root().child("contents"), "length"), "3");
       },
       {}},
      {"a collection whose contents are saved separately never writes them",
       [](ExposedTest&, ExposedCollection&) {
         // This box is not part of the tree that the test destroys at the end, so the case has to
         // destroy it itself.
         auto separate = std::make_shared<SeparateBox>();
         loadInBlock(*separate, R"(<collection type="tests.exposed::SeparateBox" id=""><contents length="1">
             <object type="tests.exposed::Thing" id="s"/></contents></collection>)",
                     "Editor");
         ASSERT_EQ(separate->contents().size(), 1u);
         // The child was loaded from the state and is still there, yet the full save has no
         // contents element.
         EXPECT_FALSE(separate->SaveInitialStateToXML().root().child("contents"));
         separate->Destroy();
       },
       {}},
      {"a second Destroy does nothing, and registered objects held stay alive",
       [](ExposedTest&, ExposedCollection& box) {
         auto a = child(box, "a"), b = child(box, "b");
         auto leaf = a->leaf();
         // The tag appears in the hook log and tells this leaf from any other.
         leaf->tag = "of-a";
         exposedHookLog().clear();
         a->Destroy();
         a->Destroy();
         // Two calls give one entry for each object, and the hook of the owner runs before that of
         // the leaf it owns.
         EXPECT_EQ(exposedHookLog(), (std::vector<std::string>{"Thing:a:Destroy", "Leaf:of-a:Destroy"}));
         EXPECT_TRUE(a->destroyed());
         EXPECT_TRUE(leaf->destroyed());
         // "a" lets go of its partner and friends, but only the leaf it owns is destroyed with it;
         // "b" stays alive and registered.
         EXPECT_FALSE(a->partner());
         EXPECT_FALSE(a->friends());
         EXPECT_FALSE(b->destroyed());
         EXPECT_EQ(ExposedObjectManager::instance().FindReferenceableObject("b"), b);
       },
       {}},
  };
  return cases;
}

// Runs every case on its own copy of kTree. A failed ASSERT in this body ends the test and skips
// the remaining cases, while one inside a case only leaves that case, whose warnings are then
// still compared.
TEST_F(ExposedEdgeCasesTest, EachCaseGivesExactlyItsWarnings) {
  for (const EdgeCase& edge : edgeCases()) {
    SCOPED_TRACE(edge.name);
    GameContext::reset();
    SetUp();
    std::shared_ptr<ExposedCollection> box = objects().LoadExposedCollection(kTree);
    ASSERT_EQ(box->contents().size(), 3u);
    // The tree must load without warnings, or the list gathered below would mix them with those of
    // the case.
    ASSERT_TRUE(allWarnings().empty());
    edge.act(*this, *box);
    std::vector<std::string> given;
    for (const std::string& entry : allWarnings()) {
      // An entry has seven leading characters, the reporter, a line break with "Warning: ", and
      // the text. For the 16 letters of ExposedStructure the marker is found at 23, so the
      // reporter is the 16 characters from 7 on, and the text starts 10 further, at 33. The marker
      // has to be present in each entry.
      const auto head = entry.find("\nWarning: ");
      given.push_back(entry.substr(7, head - 7) + ": " + entry.substr(head + 10));
    }
    EXPECT_EQ(given, edge.warnings);
    // Runs after the warnings were taken, so the list compared above covers the action alone.
    box->Destroy();
  }
}

}  // namespace
}  // namespace qf::test
