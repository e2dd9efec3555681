// Collections: the golden saved form and its round trip, the allow-list, the refused
// documents, the contents flag table, the cache, initialisation and destruction.
#include "exposed/exposed_fixture.hpp"

namespace qf::test {
namespace {

// A box titled "Yard" holding "a" (a leaf, points, numbers, a partner "b", friends ["b"] and
// a leaf vector) and "b" (a score only the persisted state carries).
const char* const kInitial = R"(<collection type="utils.exposed::ExposedCollection" id="">
  <contents length="1">
    <object type="tests.exposed::Box" id="box">
      <property name="title" type="String">Yard</property>
      <contents length="2">
        <object type="tests.exposed::Thing" id="a">
          <property name="name" type="String">alpha</property>
          <property name="leaf" type="tests.exposed::Leaf">
            <property name="flag" type="Boolean">true</property>
            <property name="label" type="String">first</property>
            <property name="spot" type="platform.display::Point">
              <property name="x" type="Number">2.5</property><property name="y" type="Number">-1</property>
            </property>
          </property>
          <property name="partner" type="utils.exposed::ExposedReference.&lt;tests.exposed::Thing>">b</property>
          <property name="friends" type="qf::Vector.&lt;tests.exposed::Thing>" length="1">
            <element type="utils.exposed::ExposedReference.&lt;tests.exposed::Thing>" index="0">b</element>
          </property>
          <property name="numbers" type="qf::Vector.&lt;int>" length="2">
            <element type="int" index="0">3</element><element type="int" index="1">-4</element>
          </property>
          <property name="points" type="qf::Vector.&lt;platform.display::Point>" length="1">
            <element type="platform.display::Point" index="0">
              <property name="x" type="Number">7</property><property name="y" type="Number">8</property>
            </element>
          </property>
          <property name="leaves" type="qf::Vector.&lt;tests.exposed::Leaf>" length="1">
            <element type="tests.exposed::Leaf" index="0"><property name="count" type="int">11</property>
              <property name="spot" type="platform.display::Point"/></element>
          </property>
          <property name="where" type="platform.display::Point"><property name="y" type="Number">0.5</property>
          </property>
        </object>
        <object type="tests.exposed::Thing" id="b"><property name="name" type="String">beta</property>
          <property name="where" type="platform.display::Point"/></object>
      </contents>
    </object>
  </contents>
</collection>)";

// Read as the second document, over the tree that kInitial built. "a" is listed although it
// carries no property, because a loaded collection drops the children that the state does not
// name. The title of "box" and the properties of "a" are absent here and so keep the values from
// kInitial, and the score of 40 is the one value this document adds.
const char* const kPersisted = R"(<collection type="utils.exposed::ExposedCollection" id="">
  <contents length="1">
    <object type="tests.exposed::Box" id="box">
      <contents length="2">
        <object type="tests.exposed::Thing" id="a"/>
        <object type="tests.exposed::Thing" id="b"><property name="score" type="uint">40</property></object>
      </contents>
    </object>
  </contents>
</collection>)";

// The lookups by id give a general object pointer, so the fixture adds casts to the two classes
// whose own members the tests read.
class ExposedCollectionTest : public ExposedTest {
 protected:
  // Gives null when the child is absent or is not a Box, so a caller that cannot be sure of the
  // load asserts on the result before using it.
  static std::shared_ptr<Box> boxOf(ExposedCollection& root) {
    return std::dynamic_pointer_cast<Box>(root.FindChildObject("box"));
  }
  // Takes the collection that directly holds the thing, which is "box" and not the root. A wrong
  // id or a child of another class gives null.
  static std::shared_ptr<Thing> thingOf(ExposedCollection& box, const char* id) {
    return std::dynamic_pointer_cast<Thing>(box.FindChildObject(id));
  }
};

// The exact text expected from SaveInitialStateToXML. Properties stand in name order whatever
// order the input had, and values the input left out are written with their defaults: the leaf of
// "a" gains amount 0 and count 0, and "where" gains x 0 beside its y of 0.5. The empty vectors and
// missing structures of "b" become self-closed properties. Score is absent because it belongs to
// the persisted form. The comparison is textual, so attribute order counts too: a leaf that exists
// has its type before its name, a missing one has the name first.
const char* const kGoldenEditor = R"(<collection type="utils.exposed::ExposedCollection" id="">
  <contents length="1">
    <object type="tests.exposed::Box" id="box">
      <property name="loaded" type="Boolean">true</property>
      <property name="title" type="String">Yard</property>
      <contents length="2">
        <object type="tests.exposed::Thing" id="a">
          <property name="blank" type="tests.exposed::Blank" />
          <property name="friends" type="qf::Vector.&lt;tests.exposed::Thing>" length="1">
            <element type="utils.exposed::ExposedReference.&lt;tests.exposed::Thing>" index="0">b</element>
          </property>
          <property type="tests.exposed::Leaf" name="leaf">
            <property name="amount" type="uint">0</property>
            <property name="count" type="int">0</property>
            <property name="flag" type="Boolean">true</property>
            <property name="label" type="String">first</property>
            <property name="ratio" type="Number">0</property>
            <property name="spot" type="platform.display::Point">
              <property name="x" type="Number">2.5</property>
              <property name="y" type="Number">-1</property>
            </property>
          </property>
          <property name="leaves" type="qf::Vector.&lt;tests.exposed::Leaf>" length="1">
            <element type="tests.exposed::Leaf" index="0">
              <property name="amount" type="uint">0</property>
              <property name="count" type="int">11</property>
              <property name="flag" type="Boolean">false</property>
              <property name="label" type="String"></property>
              <property name="ratio" type="Number">0</property>
              <property name="spot" type="platform.display::Point">
                <property name="x" type="Number">0</property>
                <property name="y" type="Number">0</property>
              </property>
            </element>
          </property>
          <property name="name" type="String">alpha</property>
          <property name="numbers" type="qf::Vector.&lt;int>" length="2">
            <element type="int" index="0">3</element>
            <element type="int" index="1">-4</element>
          </property>
          <property name="partner" type="utils.exposed::ExposedReference.&lt;tests.exposed::Thing>">b</property>
          <property name="points" type="qf::Vector.&lt;platform.display::Point>" length="1">
            <element type="platform.display::Point" index="0">
              <property name="x" type="Number">7</property>
              <property name="y" type="Number">8</property>
            </element>
          </property>
          <property name="where" type="platform.display::Point">
            <property name="x" type="Number">0</property>
            <property name="y" type="Number">0.5</property>
          </property>
        </object>
        <object type="tests.exposed::Thing" id="b">
          <property name="blank" type="tests.exposed::Blank" />
          <property name="friends" type="qf::Vector.&lt;tests.exposed::Thing>" />
          <property name="leaf" type="tests.exposed::Leaf" />
          <property name="leaves" type="qf::Vector.&lt;tests.exposed::Leaf>" />
          <property name="name" type="String">beta</property>
          <property name="numbers" type="qf::Vector.&lt;int>" />
          <property name="partner" type="utils.exposed::ExposedReference.&lt;tests.exposed::Thing>" />
          <property name="points" type="qf::Vector.&lt;platform.display::Point>" />
          <property name="where" type="platform.display::Point">
            <property name="x" type="Number">0</property>
            <property name="y" type="Number">0</property>
          </property>
        </object>
      </contents>
    </object>
  </contents>
</collection>
)";

// The exact text expected from SavePersistedStateToXML for the same tree. It has score, which the
// editor form lacks, and leaves out title, name, blank, points, where and the label inside each
// leaf. The loaded flag is in both forms. Both things write their score, so "a" shows the default
// 0 next to the 40 of "b".
const char* const kGoldenSave = R"(<collection type="utils.exposed::ExposedCollection" id="">
  <contents length="1">
    <object type="tests.exposed::Box" id="box">
      <property name="loaded" type="Boolean">true</property>
      <contents length="2">
        <object type="tests.exposed::Thing" id="a">
          <property name="friends" type="qf::Vector.&lt;tests.exposed::Thing>" length="1">
            <element type="utils.exposed::ExposedReference.&lt;tests.exposed::Thing>" index="0">b</element>
          </property>
          <property type="tests.exposed::Leaf" name="leaf">
            <property name="amount" type="uint">0</property>
            <property name="count" type="int">0</property>
            <property name="flag" type="Boolean">true</property>
            <property name="ratio" type="Number">0</property>
            <property name="spot" type="platform.display::Point">
              <property name="x" type="Number">2.5</property>
              <property name="y" type="Number">-1</property>
            </property>
          </property>
          <property name="leaves" type="qf::Vector.&lt;tests.exposed::Leaf>" length="1">
            <element type="tests.exposed::Leaf" index="0">
              <property name="amount" type="uint">0</property>
              <property name="count" type="int">11</property>
              <property name="flag" type="Boolean">false</property>
              <property name="ratio" type="Number">0</property>
              <property name="spot" type="platform.display::Point">
                <property name="x" type="Number">0</property>
                <property name="y" type="Number">0</property>
              </property>
            </element>
          </property>
          <property name="numbers" type="qf::Vector.&lt;int>" length="2">
            <element type="int" index="0">3</element>
            <element type="int" index="1">-4</element>
          </property>
          <property name="partner" type="utils.exposed::ExposedReference.&lt;tests.exposed::Thing>">b</property>
          <property name="score" type="uint">0</property>
        </object>
        <object type="tests.exposed::Thing" id="b">
          <property name="friends" type="qf::Vector.&lt;tests.exposed::Thing>" />
          <property name="leaf" type="tests.exposed::Leaf" />
          <property name="leaves" type="qf::Vector.&lt;tests.exposed::Leaf>" />
          <property name="numbers" type="qf::Vector.&lt;int>" />
          <property name="partner" type="utils.exposed::ExposedReference.&lt;tests.exposed::Thing>" />
          <property name="score" type="uint">40</property>
        </object>
      </contents>
    </object>
  </contents>
</collection>
)";

// Loads both documents, compares both saved forms with the golden texts, then feeds those forms
// back in and expects the same texts again. A change to the order, spacing or defaults of the
// writer therefore fails here first, and the golden texts have to change with it.
TEST_F(ExposedCollectionTest, SavesTheGoldenFormForEditorAndSaveAndRoundTrips) {
  std::shared_ptr<ExposedCollection> root = objects().LoadExposedCollection(kInitial, kPersisted);
  EXPECT_TRUE(allWarnings().empty());
  // Both texts are taken before the tree is destroyed, as they are the input of the second load
  // below.
  const std::string editor = root->SaveInitialStateToXML().text();
  const std::string save = root->SavePersistedStateToXML().text();
  EXPECT_EQ(editor, kGoldenEditor);
  EXPECT_EQ(save, kGoldenSave);

  auto box = boxOf(*root);
  ASSERT_TRUE(box);
  auto a = thingOf(*box, "a"), b = thingOf(*box, "b");
  ASSERT_TRUE(a && b);
  // Shared pointers compare by address, so this demands that the reference "b" was resolved to the
  // child itself and not to a copy of it.
  EXPECT_EQ(a->partner(), b);
  EXPECT_EQ(b->score(), 40u);
  // Contents saved on their own must read the same as the contents nested in the full save. The
  // path goes from the root's contents to its first object, "box", and on to the contents of that
  // box, and CopyOf turns that node into a document whose text can be compared.
  EXPECT_EQ(box->SavePersistedContentsStateToXML().text(),
            ExposedXml::CopyOf(xml(save).root().child("contents").child("object").child("contents")).text());
  const ExposedXml initialContents = box->SaveInitialContentsStateToXML();
  // Here the contents element is itself the root of the document, so its length of 2 is read
  // directly from the root.
  EXPECT_EQ(exposed_xml::attribute(initialContents.root(), "length"), "2");
  // The first object is "a". The lookup asks for the child whose attribute called name has the
  // value "name", which is the property that holds "alpha".
  EXPECT_EQ(
      exposed_xml::content(initialContents.root().child("object").find_child_by_attribute("name", "name")),
      "alpha");
  // The ids must leave the registry before the second load, because an id that is still taken
  // would keep the new object from being registered.
  root->Destroy();
  EXPECT_FALSE(objects().FindReferenceableObject("a"));
  EXPECT_FALSE(objects().FindReferenceableObject("box"));

  // Both saved states build the same tree again.
  std::shared_ptr<ExposedCollection> again = objects().LoadExposedCollection(editor, save);
  // The saved forms stand in for kInitial and kPersisted here, so an empty list means that the
  // loader accepts all that the writer puts out, self-closed properties included.
  EXPECT_TRUE(allWarnings().empty());
  EXPECT_EQ(again->SaveInitialStateToXML().text(), kGoldenEditor);
  EXPECT_EQ(again->SavePersistedStateToXML().text(), kGoldenSave);
  auto box2 = boxOf(*again);
  auto a2 = thingOf(*box2, "a"), b2 = thingOf(*box2, "b");
  EXPECT_EQ(a2->partner(), b2);
  // The vectors are compared element by element and the elements by address, so the friend must be
  // the very object the new box holds as "b".
  EXPECT_EQ(*a2->friends(), (std::vector<std::shared_ptr<Thing>>{b2}));
  // The registry has to give the new "a", as the one from the first tree was removed when that
  // tree was destroyed.
  EXPECT_EQ(objects().FindReferenceableObject("a"), a2);
  again->Destroy();
}

// Three of the five children cannot be built: a class that is not on the allow-list, a class that
// does not exist, and a structure that is not an object. Each is passed over with its own warning,
// and the loop over the children goes on, so "two" still loads after three failures.
TEST_F(ExposedCollectionTest, AChildOfAClassOffTheAllowListIsSkippedWhileItsSiblingsLoad) {
  std::shared_ptr<ExposedCollection> root = objects().LoadExposedCollection(R"(
    <collection type="utils.exposed::ExposedCollection"><contents length="5">
      <object type="tests.exposed::Thing" id="one"/>
      <object type="tests.exposed::Stranger" id="s"/>
      <object type="nowhere::Ghost" id="g"/>
      <object type="tests.exposed::Leaf" id="notAnObject"/>
      <object type="tests.exposed::Thing" id="two"/>
    </contents></collection>)");
  // Skipped children leave no gap: "two" is fifth in the document but has index 1 in the contents.
  ASSERT_EQ(root->contents().size(), 2u);
  EXPECT_EQ(root->contents()[0]->id(), "one");
  EXPECT_EQ(root->contents()[1]->id(), "two");
  EXPECT_FALSE(objects().FindReferenceableObject("s"));
  // The warnings come in document order, and the count follows once the whole list is read: 2
  // children made against a saved length of 5. The empty id in the texts is that of the root
  // collection, which has no id attribute here.
  EXPECT_EQ(
      warnings("ExposedCollection"),
      (std::vector<std::string>{
          "Object 's' of unknown type 'tests.exposed::Stranger found while loading the contents state of "
          "collection with id ''.",
          "Object 'g' of unknown type 'nowhere::Ghost found while loading the contents state of collection "
          "with id ''.",
          "Object 'notAnObject' of unknown type 'tests.exposed::Leaf found while loading the contents state "
          "of collection with id ''.",
          "While loading the contents state of collection with id '', we were only able to process '2' "
          "nodes, but the number of nodes saved was '5'."}));
  root->Destroy();
}

// Covers a document that is refused as a whole, first as the only state and then as the persisted
// state over a good initial one.
TEST_F(ExposedCollectionTest, ADocumentWithADoctypeOrEntitiesLoadsNothing) {
  // The three forms are a DOCTYPE with an entity inside it, a DOCTYPE that points to an outside
  // file, and an entity declaration in the body with no DOCTYPE at all. Each also holds an
  // ordinary child "a", so an empty result can come only from the refusal and not from a lack of
  // content.
  const char* const refused[] = {
      R"(<!DOCTYPE collection [<!ENTITY big "x">]><collection type="utils.exposed::ExposedCollection">
           <contents length="1"><object type="tests.exposed::Thing" id="a"/></contents></collection>)",
      R"(<!DOCTYPE collection SYSTEM "file:///etc/passwd"><collection type="utils.exposed::ExposedCollection">
           <contents length="1"><object type="tests.exposed::Thing" id="a"/></contents></collection>)",
      R"(<collection type="utils.exposed::ExposedCollection"><!ENTITY big "x"><contents length="1">
           <object type="tests.exposed::Thing" id="a"/></contents></collection>)",
  };
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    // Read reports the refusal with an empty result, while LoadExposedCollection still returns a
    // collection, one without contents. That is why the root can be used and destroyed below
    // without a null check.
    EXPECT_FALSE(ExposedXml::Read(text));
    std::shared_ptr<ExposedCollection> root = objects().LoadExposedCollection(text);
    EXPECT_TRUE(root->contents().empty());
    EXPECT_FALSE(objects().FindReferenceableObject("a"));
    root->Destroy();
  }
  // A refused persisted state leaves the initial state as it loaded.
  std::shared_ptr<ExposedCollection> root = objects().LoadExposedCollection(
      kInitial,
      std::string_view(R"(<!DOCTYPE c [<!ENTITY e "40">]><collection type="utils.exposed::ExposedCollection">
        <contents length="1"><object type="tests.exposed::Box" id="box"/></contents></collection>)"));
  auto box = boxOf(*root);
  ASSERT_TRUE(box);
  // Both children from kInitial are still there, and "b" has the default score of 0 because
  // kInitial gives it none.
  EXPECT_EQ(box->contents().size(), 2u);
  EXPECT_EQ(thingOf(*box, "b")->score(), 0u);
  root->Destroy();
}

// Runs the four combinations of contents loaded or not before the state arrives, and the loaded
// flag that the state itself carries. For each it checks the children, the registry and the cache
// that result.
TEST_F(ExposedCollectionTest, TheContentsFlagBeforeAndAfterDecidesWhatTheStateDoes) {
  // The %s is a marker that withFlag replaces in a copy of the text; no printf-style call ever
  // sees it. The group used to read this is "Load", and neither child carries a name, so a name
  // found later must have come from somewhere else.
  const char* const state = R"(<object type="tests.exposed::Box" id="box">
      <property name="loaded" type="Boolean">%s</property>
      <contents length="2"><object type="tests.exposed::Thing" id="cached"/>
        <object type="tests.exposed::Thing" id="new"/></contents></object>)";
  // Replaces exactly the two characters of the marker, so the words true and false can differ in
  // length, and works on a copy so that each row starts from the unchanged template.
  const auto withFlag = [&](bool loaded) {
    std::string text = state;
    text.replace(text.find("%s"), 2, loaded ? "true" : "false");
    return text;
  };
  // One row of the table. The member before says whether the contents are loaded when the state
  // arrives, after is the flag written into the state, and cacheBefore asks for an earlier cache
  // to be put in place first.
  struct Row {
    bool before, after, cacheBefore;
    std::vector<std::string> children;  // ids after the load
    const char* cachedFor;              // the cache's exposedFor after, "" for none
    const char* cachedName;             // the name "cached" has after the load
  };
  // With the flag true the contents of the state become children; with it false they are kept as a
  // cache marked "Load" and no child is made. In the last row the box already has an "Editor"
  // cache of one child, and the incoming state takes its place.
  const Row rows[] = {
      {true, true, false, {"cached", "new"}, "", ""},
      // The cache is read first (with its own group), then the state's contents over it.
      {false, true, true, {"cached", "new"}, "", "from the cache"},
      {true, false, false, {}, "Load", ""},
      {false, false, true, {}, "Load", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.before << " -> " << row.after);
    // SetUp normally runs once for a whole test, so it is called by hand after the reset to give
    // each row its own starting point. Without this, ids and warnings of one row could reach the
    // next.
    GameContext::reset();
    SetUp();
    std::shared_ptr<ExposedCollection> root = objects().LoadExposedCollection(R"(
      <collection type="utils.exposed::ExposedCollection"><contents length="1">
        <object type="tests.exposed::Box" id="box"><contents length="1">
          <object type="tests.exposed::Thing" id="old"/></contents></object></contents></collection>)");
    auto box = boxOf(*root);
    // Holding the pointer keeps the object alive after the box lets go of it, so that destroyed()
    // can still be asked at the end of the row.
    auto old = thingOf(*box, "old");
    if (!row.before) {
      // Passing false unloads without keeping a cache, so a row has one at this point only if the
      // block below puts it there.
      box->UnloadContents(false);
      EXPECT_TRUE(old->destroyed());
      if (row.cacheBefore) {
        // A cache from an earlier state, read with "Editor".
        ExposedXml earlier = xml(R"(<object type="tests.exposed::Box" id="box"><property name="loaded"
          type="Boolean">false</property><contents length="1"><object type="tests.exposed::Thing" id="cached"><property name="name"
          type="String">from the cache</property></object></contents></object>)");
        objects().BeginReferenceLoadingBlock();
        // The box is unloaded and this state says false too, so the contents are stored and not
        // built. The cache remembers "Editor" as its group, which matters later because the name
        // it holds can be read only with that group.
        box->LoadState(earlier.root(), "Editor");
        objects().EndReferenceLoadingBlock();
      }
    }
    ExposedXml loaded = xml(withFlag(row.after));
    objects().BeginReferenceLoadingBlock();
    box->LoadState(loaded.root(), "Load");
    objects().EndReferenceLoadingBlock();

    EXPECT_EQ(box->contentsLoaded(), row.after);
    // The ids are gathered in the order of the contents, so the comparison checks the order of the
    // children as well as which ones exist.
    std::vector<std::string> ids;
    for (const auto& c : box->contents()) ids.push_back(c->id());
    EXPECT_EQ(ids, row.children);
    for (const std::string& id : row.children) EXPECT_TRUE(objects().FindReferenceableObject(id)) << id;
    // Rows that end unloaded have no "cached" child, and the lookup would give null.
    if (!row.children.empty()) {
      // In the second row "from the cache" survives because the state read on top of it names
      // "cached" without giving it a name. Had the cache been read with "Load", the name would
      // have been refused and left empty.
      EXPECT_EQ(thingOf(*box, "cached")->name(), row.cachedName);
    }
    // Tests the first character, so the empty string in a row means that no cache is expected.
    if (*row.cachedFor) {
      ASSERT_TRUE(box->cachedContentsState());
      EXPECT_EQ(exposed_xml::attribute(box->cachedContentsState()->root(), "exposedFor"), row.cachedFor);
      // A length of 2 shows that the cache came from the state just read, since the earlier one
      // held a single child.
      EXPECT_EQ(exposed_xml::attribute(box->cachedContentsState()->root(), "length"), "2");
    } else {
      EXPECT_FALSE(box->cachedContentsState());
    }
    EXPECT_TRUE(old->destroyed());  // unloaded, or not named by the state
    EXPECT_TRUE(allWarnings().empty());
    root->Destroy();
  }
}

// Follows one box through a load while loaded, an unload that keeps a cache, a reload from that
// cache, and an unload that keeps none.
TEST_F(ExposedCollectionTest, UnloadKeepsTheStateAndLoadContentsBuildsTheChildrenAgain) {
  std::shared_ptr<ExposedCollection> root = objects().LoadExposedCollection(kInitial, kPersisted);
  auto box = boxOf(*root);
  auto a = thingOf(*box, "a");
  // The contents are already there, so this call does nothing but warn.
  box->LoadContents();
  EXPECT_EQ(
      warnings("ExposedCollection"),
      (std::vector<std::string>{"Trying to load the contents of collection with id 'box', but it's contents "
                                "are already loaded."}));
  // The result is dropped on purpose: the check after the reload expects no warnings at all, so
  // the one above must be gone from the log by then.
  allWarnings();

  // Without an argument the contents are saved first and cached in the "Load" form, and then the
  // children are destroyed and taken out of the registry.
  box->UnloadContents();
  EXPECT_TRUE(box->contents().empty());
  EXPECT_TRUE(a->destroyed());
  EXPECT_FALSE(objects().FindReferenceableObject("a"));
  ASSERT_TRUE(box->cachedContentsState());
  EXPECT_EQ(exposed_xml::attribute(box->cachedContentsState()->root(), "exposedFor"), "Load");

  // Unloading again keeps the cache it has.
  box->UnloadContents();
  // The box has no children now, so a cache written afresh would have lost them. A length of 2
  // shows the first one is still in place.
  ASSERT_TRUE(box->cachedContentsState());
  EXPECT_EQ(exposed_xml::attribute(box->cachedContentsState()->root(), "length"), "2");

  // Drops the entries of the first load, so the list compared below holds just those of the
  // reload.
  exposedHookLog().clear();
  box->LoadContents();
  EXPECT_TRUE(allWarnings().empty());
  EXPECT_TRUE(box->contentsLoaded());
  // A successful load uses the cache up, so from here on the children are the one source of the
  // contents.
  EXPECT_FALSE(box->cachedContentsState());
  auto a2 = thingOf(*box, "a"), b2 = thingOf(*box, "b");
  ASSERT_TRUE(a2 && b2);
  // The test still holds the old "a", so its address cannot be used again and a different address
  // proves a new object.
  EXPECT_NE(a2, a);
  EXPECT_EQ(a2->partner(), b2);
  // The 40 came from kPersisted, was written into the cache at the unload and is read back here.
  EXPECT_EQ(b2->score(), 40u);
  // The persisted state holds no Editor-only property.
  EXPECT_EQ(a2->name(), "");
  // The order fits a walk through the properties of "a" by name: "b" through friends, the leaf,
  // the leaf in the vector, "b" through partner, then "a" itself, and last "b" as a child of the
  // box. Init can thus run several times on one object. There is no entry for the box, which was
  // not built again.
  EXPECT_EQ(exposedHookLog(), (std::vector<std::string>{"Thing:b:Init", "Leaf::Init", "Leaf::Init",
                                                        "Thing:b:Init", "Thing:a->b:Init", "Thing:b:Init"}));

  // With false the children go and nothing is cached, so the next LoadContents has nothing to
  // build from and only warns.
  box->UnloadContents(false);
  exposedHookLog().clear();
  box->LoadContents();
  EXPECT_EQ(
      warnings("ExposedCollection"),
      (std::vector<std::string>{"Trying to load the contents of collection with id 'box', but it has no "
                                "cached contents state."}));
  root->Destroy();
}

// Compares the whole hook log of a first load, in which the entry of the box stands ahead of those
// of its children. The six entries after it are the same as those of a reload from the cache.
TEST_F(ExposedCollectionTest, InitRunsAfterTheReferencesNestedStructuresFirst) {
  std::shared_ptr<ExposedCollection> root = objects().LoadExposedCollection(kInitial);
  // "a" initialises its leaf, then the partner it references ("b"), then itself; the box's
  // hook runs after its properties and before its contents.
  EXPECT_EQ(exposedHookLog(),
            (std::vector<std::string>{"Box:box:Init", "Thing:b:Init", "Leaf::Init", "Leaf::Init",
                                      "Thing:b:Init", "Thing:a->b:Init", "Thing:b:Init"}));
  root->Destroy();
}

TEST_F(ExposedCollectionTest, DestroyUnloadsTheContentsOnceAndSparesNothingItOwns) {
  std::shared_ptr<ExposedCollection> root = objects().LoadExposedCollection(kInitial);
  auto box = boxOf(*root);
  // These pointers keep the objects alive past Destroy, so their flags can be read afterwards.
  auto a = thingOf(*box, "a"), b = thingOf(*box, "b");
  // One call on the root must reach two levels down, to the box and then to its two things.
  root->Destroy();
  EXPECT_TRUE(box->destroyed() && a->destroyed() && b->destroyed());
  EXPECT_FALSE(objects().FindReferenceableObject("box"));
  EXPECT_FALSE(objects().FindReferenceableObject("b"));
  EXPECT_TRUE(box->contents().empty());
  // The unload that is part of Destroy leaves no cache behind, unlike a plain UnloadContents.
  EXPECT_FALSE(box->cachedContentsState());
  // A repeated call must be silent, which the empty warning list confirms.
  root->Destroy();
  EXPECT_TRUE(allWarnings().empty());
}

}  // namespace
}  // namespace qf::test
