// References and their resolution, vectors read in place or replaced, and the warnings of
// saving and loading what does not fit.
#include "exposed/exposed_fixture.hpp"

namespace qf::test {
namespace {

// One tree for all the resolution cases: two plain things, one of a derived class that a Thing
// reference accepts, and a box that it must refuse.
const char* const kRefTree = R"(<collection type="utils.exposed::ExposedCollection"><contents length="4">
    <object type="tests.exposed::Thing" id="a"/>
    <object type="tests.exposed::Thing" id="b"/>
    <object type="tests.exposed::BigThing" id="big"/>
    <object type="tests.exposed::Box" id="box"/>
  </contents></collection>)";

class ExposedReferencesTest : public ExposedTest {
 protected:
  // The base comes first, as it registers the classes that the tree names. The tree is loaded anew
  // for each test, so changes to "a" and "b" do not carry over.
  void SetUp() override {
    ExposedTest::SetUp();
    root = objects().LoadExposedCollection(kRefTree);
    a = thing("a");
    b = thing("b");
  }
  // The tree is destroyed while the sink and the context are still in place; the base takes both
  // away.
  void TearDown() override {
    root->Destroy();
    ExposedTest::TearDown();
  }
  // Gives null for a child that is not a Thing: "big" passes the cast, "box" does not.
  std::shared_ptr<Thing> thing(const char* id) {
    return std::dynamic_pointer_cast<Thing>(root->FindChildObject(id));
  }
  // Loads properties of "a" from rows, inside one loading block.
  void loadA(const std::string& rows, const std::string& group = "Editor") {
    // The references in the rows are noted while loading and filled in when the block ends. After
    // this returns, partner and friends can be read, unless the caller holds an outer block open.
    ExposedXml state = xml("<object type=\"tests.exposed::Thing\" id=\"a\">" + rows + "</object>");
    objects().BeginReferenceLoadingBlock();
    a->LoadState(state.root(), group);
    objects().EndReferenceLoadingBlock();
  }
  // The opening angle bracket is escaped because XML does not allow it bare in an attribute; the
  // closing one is allowed. The type names the reference wrapper, whereas the warnings name the
  // property's own type.
  static std::string partnerRow(const std::string& id) {
    return R"(<property name="partner" type="utils.exposed::ExposedReference.&lt;tests.exposed::Thing>">)" +
           id + "</property>";
  }
  // The length is given apart from the items, so a row can leave places out or name an index
  // beyond the vector. friendsRow(2, {{1, "b"}}) has two places and says nothing of the first.
  static std::string friendsRow(int length, const std::vector<std::pair<int, std::string>>& items) {
    std::string row = R"(<property name="friends" type="qf::Vector.&lt;tests.exposed::Thing>" length=")" +
                      std::to_string(length) + "\">";
    for (const auto& [index, id] : items) {
      row += R"(<element type="utils.exposed::ExposedReference.&lt;tests.exposed::Thing>" index=")" +
             std::to_string(index) + "\">" + id + "</element>";
    }
    return row + "</property>";
  }

  std::shared_ptr<ExposedCollection> root;
  std::shared_ptr<Thing> a, b;
};

// Runs each row of the table through the same object: set a known start, load, then compare the
// partner, the vector and the manager's warnings.
TEST_F(ExposedReferencesTest, EachResolutionCaseStoresWhatItShould) {
  struct Case {
    const char* name;
    std::string rows;
    const char* partner;               // id expected in the property, "" for none
    std::vector<std::string> friends;  // ids expected in the vector ("-" for none)
    std::vector<std::string> warnings;
  };
  // The index case has no partner row, so its expected partner is the "b" that the loop sets
  // beforehand. Of its three elements, 0 fits a vector of length 1, while 3 and -1 both lie
  // outside and are reported with the same wording.
  const std::vector<Case> cases = {
      {"an empty id stores none", partnerRow("") + friendsRow(2, {{0, ""}, {1, "b"}}), "", {"-", "b"}, {}},
      {"an id nobody holds: warning and none",
       partnerRow("zz") + friendsRow(1, {{0, "zz"}}),
       "",
       {"-"},
       {"Resolving reference 'zz' for accessor 'partner' of type 'tests.exposed::Thing' but we couldn't find "
        "the "
        "referenced object.",
        "Resolving reference 'zz' for accessor 'friends' of type 'qf::Vector.<tests.exposed::Thing>' but we "
        "couldn't find the referenced object."}},
      {"an index past the vector's length stores nothing",
       friendsRow(1, {{0, "b"}, {3, "b"}, {-1, "b"}}),
       "b",
       {"b"},
       {"Resolving reference 'b' for accessor 'friends' of type 'qf::Vector.<tests.exposed::Thing>' at index "
        "'3' "
        "that is greater than length '1'.",
        "Resolving reference 'b' for accessor 'friends' of type 'qf::Vector.<tests.exposed::Thing>' at index "
        "'-1' "
        "that is greater than length '1'."}},
      {"an object of another type is refused, in the property and in a vector",
       partnerRow("box") + friendsRow(2, {{0, "b"}, {1, "box"}}),
       "",
       {"b", "-"},
       {"Resolving reference 'box' for accessor 'partner' that is not of type 'tests.exposed::Thing'.",
        "Resolving reference 'box' for accessor 'friends' that is not of type "
        "'qf::Vector.<tests.exposed::Thing>'."}},
      {"an object of a derived class is stored",
       partnerRow("big") + friendsRow(1, {{0, "big"}}),
       "big",
       {"big"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from "b" makes an expected empty partner meaningful: the load must have taken the
    // old one away. The vector starts as null, so each case has to bring a friends row, or the
    // loop below would dereference null.
    a->setPartner(b);
    a->setFriends(nullptr);
    loadA(c.rows);
    EXPECT_EQ(a->partner() ? a->partner()->id() : "", c.partner);
    std::vector<std::string> ids;
    // The pointer that friends() returns is a temporary, but the vector lives on because the
    // property still holds it.
    for (const auto& f : *a->friends()) ids.push_back(f ? f->id() : "-");
    EXPECT_EQ(ids, c.friends);
    EXPECT_EQ(warnings("ExposedObjectManager"), c.warnings);
    // warnings() leaves the entries in the list, so without this the next case would be compared
    // with this one's warnings as well.
    allWarnings();
  }
}

// A partner is filled in when the outermost block ends, not when the inner one does. Calls outside
// any block are reported and do no lasting harm.
TEST_F(ExposedReferencesTest, NestedBlocksResolveAtTheOutermostEnd) {
  // With this block open, the one inside loadA is the second level. Its end brings the depth from
  // 2 to 1, so the partner is still null after it.
  objects().BeginReferenceLoadingBlock();
  loadA(partnerRow("b"));  // its own block nests inside
  EXPECT_FALSE(a->partner());
  objects().EndReferenceLoadingBlock();
  EXPECT_EQ(a->partner(), b);

  // This reference is made by hand after the last block has closed. Adding it gives the first
  // warning expected below, and the end call without a begin gives the second.
  ExposedReference outside;
  outside.m_ExposedStructure = a;
  outside.m_ReferencedObjectId = "b";
  objects().AddReferenceToResolve(outside);
  objects().EndReferenceLoadingBlock();
  // The counter is back at 0: a later block works as ever.
  a->setPartner(nullptr);
  loadA(partnerRow("big"));
  EXPECT_EQ(a->partner()->id(), "big");
  EXPECT_EQ(warnings("ExposedObjectManager"),
            (std::vector<std::string>{"AddReferenceToResolve called outside of a reference loading block.",
                                      "Reference loading block mis-match."}));
}

// The first load has the lengths the object already holds and keeps every vector, leaf and point;
// the second has other lengths and replaces the vectors.
TEST_F(ExposedReferencesTest, VectorsAndPointsLoadInPlaceOrAreReplaced) {
  auto leaf = std::make_shared<Leaf>();
  a->setLeaves(
      std::make_shared<std::vector<std::shared_ptr<Leaf>>>(std::vector<std::shared_ptr<Leaf>>{leaf}));
  a->setFriends(
      std::make_shared<std::vector<std::shared_ptr<Thing>>>(std::vector<std::shared_ptr<Thing>>{b}));
  auto where = std::make_shared<Point>(Point{1, 1});
  a->setWhere(where);
  // The first place holds the same point as the where property and the second is null. The state
  // names index 1 alone, so the load has to create a point there and leave the first place be.
  auto points = std::make_shared<std::vector<ExposedPoint>>(std::vector<ExposedPoint>{where, nullptr});
  a->setPoints(points);
  // Keeps the old vector alive after the property lets go of it. The later checks read it, and its
  // address cannot be reused by the new one.
  const auto leaves = a->leaves();
  loadA(R"(<property name="leaves" type="qf::Vector.&lt;tests.exposed::Leaf>" length="1">
             <element type="tests.exposed::Leaf" index="0"><property name="count" type="int">6</property></element>
           </property>
           <property name="where" type="platform.display::Point"><property name="x" type="Number">4</property>
           </property>
           <property name="points" type="qf::Vector.&lt;platform.display::Point>" length="2">
             <element type="platform.display::Point" index="1"><property name="y" type="Number">9</property></element>
           </property>)");
  // Same length: the same vector, the same leaf; a point held is changed in place.
  EXPECT_EQ(a->leaves(), leaves);
  // The same leaf, not an equal one: the saved count was written into the existing structure.
  EXPECT_EQ((*a->leaves())[0], leaf);
  EXPECT_EQ(leaf->count(), 6);
  EXPECT_EQ(a->where(), where);
  // The point was 1, 1 and the row gives x alone. A coordinate that the state leaves out becomes 0
  // and does not keep its old value.
  EXPECT_EQ(*where, (Point{4, 0}));
  EXPECT_EQ(a->points(), points);
  ASSERT_TRUE((*points)[1]);
  EXPECT_EQ(*(*points)[1], (Point{0, 9}));
  // This also empties the list, so the warnings compared at the end come from the second load
  // alone.
  EXPECT_TRUE(allWarnings().empty());

  // Another length: a new vector; the structures of the old one are destroyed, registered
  // objects spared.
  loadA(R"(<property name="leaves" type="qf::Vector.&lt;tests.exposed::Leaf>" length="2">
             <element type="tests.exposed::Leaf" index="1"><property name="count" type="int">2</property></element>
           </property>)" +
        friendsRow(2, {{1, "b"}}));
  EXPECT_NE(a->leaves(), leaves);
  EXPECT_TRUE(leaf->destroyed());
  // The old vector is emptied as well as replaced, so whoever still holds it finds no destroyed
  // leaves in it.
  EXPECT_TRUE(leaves->empty());
  ASSERT_EQ(a->leaves()->size(), 2u);
  // The row has two places but an element for index 1 alone, so the first place is null.
  EXPECT_FALSE((*a->leaves())[0]);
  EXPECT_EQ((*a->leaves())[1]->count(), 2);
  // "b" was in the replaced friends vector too, but it is a registered object of the tree and the
  // vector merely refers to it.
  EXPECT_FALSE(b->destroyed());
  EXPECT_EQ(*a->friends(), (std::vector<std::shared_ptr<Thing>>{nullptr, b}));
  EXPECT_EQ(
      warnings("ExposedStructure"),
      (std::vector<std::string>{
          "Loading vector of properties 'leaves' of type 'qf::Vector.<tests.exposed::Leaf>' with current "
          "length "
          "'1' that was saved with length '2'.",
          "Loading vector of properties 'friends' of type 'qf::Vector.<tests.exposed::Thing>' with current "
          "length '1' that was saved with length '2'."}));
}

// Each row breaks a different rule on types. None of them stops the load: the rows after it are
// still read and reported.
TEST_F(ExposedReferencesTest, VectorsOfTypesThatDoNotFitAreReported) {
  auto odd = std::make_shared<Odd>();
  auto held = std::make_shared<Leaf>();
  // The vector accepts any structure, and the leaf in it clashes with the Thing that the state
  // names for index 0.
  odd->setMixed(std::make_shared<std::vector<std::shared_ptr<ExposedStructure>>>(
      std::vector<std::shared_ptr<ExposedStructure>>{held}));
  ExposedXml state = xml(R"(<structure type="tests.exposed::Odd">
      <property name="mixed" type="qf::Vector.&lt;tests.exposed::Thing>" length="1">
        <element type="tests.exposed::Thing" index="0"/></property>
      <property name="opaque" type="Object"/>
      <property name="anything" type="qf::Vector.&lt;int>" length="1"/>
    </structure>)");
  // No loading block is opened here, as the state holds no references.
  odd->LoadState(state.root(), "Editor");
  loadA(
      R"(<property name="numbers" type="qf::Vector.&lt;uint>" length="1"><element type="uint" index="0">5</element>
           </property>
           <property name="leaves" type="qf::Vector.&lt;nowhere::Gone>" length="1"/>
           <property name="friends" type="qf::Vector.&lt;qf::Vector.&lt;int>>" length="1"/>
           <property name="points" type="qf::Vector.&lt;tests.exposed::Leaf>" length="1"/>
           <property name="leaf" type="qf::Vector.&lt;tests.exposed::Leaf>" length="1"/>
           <property name="score" type="uint">1</property>)");
  // The vector was null and now has the saved length 1, but its element type differs, so the saved
  // 5 is not taken and the place stays at 0.
  EXPECT_EQ(*a->numbers(), (std::vector<std::int32_t>{0}));
  // The first three come from the odd structure and the other six from "a", in the order of the
  // rows. The last one is there because score is exposed for Load and Save, not for Editor.
  EXPECT_EQ(
      warnings("ExposedStructure"),
      (std::vector<std::string>{
          "Loading structure property in vector 'mixed' of type 'qf::Vector.<tests.exposed::Thing>' at index "
          "'0' but the existing structure at that index is of unrelated type 'tests.exposed::Leaf'.",
          "Loading property 'opaque' of type 'Object' that is not currently supported.",
          "Loading property 'anything' of type 'qf::Vector.<int>' that is not currently supported.",
          "Loading vector of primitive properties 'numbers' of type 'qf::Vector.<uint>' but it's accessor is "
          "of type 'qf::Vector.<int>'.",
          "Loading vector of properties 'leaves' of type 'qf::Vector.<nowhere::Gone>' that cannot be found.",
          "Loading vector of properties 'friends' of type 'qf::Vector.<qf::Vector.<int>>' that is not "
          "currently supported.",
          "Loading vector of properties 'points' of type 'qf::Vector.<tests.exposed::Leaf>' that is not "
          "currently supported.",
          "Loading property 'leaf' of type 'qf::Vector.<tests.exposed::Leaf>' that is not currently "
          "supported.",
          "Loading property 'score' of type 'uint' but it's accessor has not been exposed for Editor"}));
  // The structure belongs to no tree, so destroying the root would not reach it.
  odd->Destroy();
}

// Saves an object whose references and vectors partly cannot be written, then checks what is left
// out, what keeps its place and which warnings are given.
TEST_F(ExposedReferencesTest, SavingWhatCannotBeWrittenLeavesItOutWithItsWarning) {
  // "twin" twice: the second is not the registered one.
  ExposedXml twins = xml(R"(<collection type="utils.exposed::ExposedCollection"><contents length="2">
      <object type="tests.exposed::Thing" id="twin"/><object type="tests.exposed::Thing" id="twin"/>
    </contents></collection>)");
  // The new state takes the place of the tree's contents, so the two twins are found at 0 and 1
  // afterwards.
  objects().BeginReferenceLoadingBlock();
  root->LoadState(twins.root(), "Editor");
  objects().EndReferenceLoadingBlock();
  // Drops whatever the loading reported, so that the list compared later starts empty.
  allWarnings();
  auto first = std::dynamic_pointer_cast<Thing>(root->contents()[0]);
  auto second = std::dynamic_pointer_cast<Thing>(root->contents()[1]);
  auto loose = std::make_shared<Thing>();
  first->setPartner(second);
  // Of the four, just the one at 0 is the object registered under its id. The others are a null,
  // the second twin, whose id leads to the first, and a thing that was never in the tree.
  first->setFriends(std::make_shared<std::vector<std::shared_ptr<Thing>>>(
      std::vector<std::shared_ptr<Thing>>{first, nullptr, second, loose}));
  first->setLeaves(std::make_shared<std::vector<std::shared_ptr<Leaf>>>(
      std::vector<std::shared_ptr<Leaf>>{std::make_shared<Leaf>(), nullptr}));
  first->setPoints(std::make_shared<std::vector<ExposedPoint>>(
      std::vector<ExposedPoint>{nullptr, std::make_shared<Point>()}));
  const ExposedXml saved = first->SaveInitialStateToXML();
  const pugi::xml_node state = saved.root();
  // The partner and the points are left out as whole properties, while friends and leaves are
  // written with gaps.
  EXPECT_FALSE(state.find_child_by_attribute("property", "name", "partner"));
  EXPECT_FALSE(state.find_child_by_attribute("property", "name", "points"));
  const pugi::xml_node friends = state.find_child_by_attribute("property", "name", "friends");
  // The length counts the places, not the elements written: 4 with one element. A later load can
  // therefore rebuild the vector with each element at its own index.
  EXPECT_EQ(exposed_xml::attribute(friends, "length"), "4");
  EXPECT_EQ(std::distance(friends.children("element").begin(), friends.children("element").end()), 1);
  const pugi::xml_node leaves = state.find_child_by_attribute("property", "name", "leaves");
  EXPECT_EQ(exposed_xml::attribute(leaves, "length"), "2");
  // The leaf at 0 is written, and the null at 1 is skipped.
  EXPECT_EQ(exposed_xml::attribute(leaves.child("element"), "index"), "0");
  EXPECT_FALSE(leaves.child("element").next_sibling("element"));

  auto odd = std::make_shared<Odd>();
  odd->opaqueHeld = true;
  // A vector with a single null in it. Its element type is the root class, so the property is left
  // out before any element matters.
  odd->setMixed(std::make_shared<std::vector<std::shared_ptr<ExposedStructure>>>(1));
  const ExposedXml oddSaved = odd->SaveInitialStateToXML();
  EXPECT_FALSE(oddSaved.root().find_child_by_attribute("property", "name", "mixed"));
  // The warnings follow the properties by name and not by their place in the table: friends,
  // leaves, partner, points, then mixed and opaque for the second object. The texts are compared
  // in full, so a change to a message has to be made here too.
  EXPECT_EQ(
      warnings("ExposedStructure"),
      (std::vector<std::string>{
          "Saving reference property in vector 'friends' of type 'qf::Vector.<tests.exposed::Thing>' at "
          "index "
          "'1' but the element is null.",
          "Saving reference property in vector 'friends' of type 'qf::Vector.<tests.exposed::Thing>' at "
          "index "
          "'2' but the referenceable object found does not match.",
          "Saving reference property in vector 'friends' of type 'qf::Vector.<tests.exposed::Thing>' at "
          "index "
          "'3' but the referenceable object found does not match.",
          "Saving strcture property in vector 'leaves' of type 'qf::Vector.<tests.exposed::Leaf>' at index "
          "'1' "
          "but the element is null.",
          "Saving reference property 'partner' of type 'tests.exposed::Thing' but the referenceable object "
          "found does not match.",
          "Saving vector property 'points' of type 'qf::Vector.<platform.display::Point>' with elements of "
          "unknown type 'platform.display::Point",
          "Saving vector property 'mixed' of type 'qf::Vector.<utils.exposed::ExposedStructure>' with "
          "elements "
          "of unknown type 'utils.exposed::ExposedStructure",
          "Saving property 'opaque' of unknown type 'Object"}));
  odd->Destroy();

  // A state naming "twin" once keeps the registered twin; dropping the other one leaves the
  // id with the object that holds it.
  ExposedXml once = xml(R"(<collection type="utils.exposed::ExposedCollection"><contents length="1">
      <object type="tests.exposed::Thing" id="twin"/></contents></collection>)");
  // The same tree is loaded again with one twin where it now holds two.
  objects().BeginReferenceLoadingBlock();
  root->LoadState(once.root(), "Editor");
  objects().EndReferenceLoadingBlock();
  ASSERT_EQ(root->contents().size(), 1u);
  // The object already there is kept and reused, and the surplus one is destroyed.
  EXPECT_EQ(root->contents()[0], first);
  EXPECT_TRUE(second->destroyed());
  // Both objects carried the id. Destroying the second must not free it, since it is the first
  // that is registered under it.
  EXPECT_EQ(objects().FindReferenceableObject("twin"), first);
}

}  // namespace
}  // namespace qf::test
