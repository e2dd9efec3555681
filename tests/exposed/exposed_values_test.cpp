// Saving and reading the properties of one structure: primitives, points, groups.
#include <cmath>

#include "exposed/exposed_fixture.hpp"
#include "platform/core/value.hpp"

namespace qf::test {
namespace {

// Adds nothing to the base; it gives these tests a suite name of their own.
class ExposedValuesTest : public ExposedTest {};

TEST_F(ExposedValuesTest, AFlatStructureSavesItsGroupAndReadsBack) {
  auto leaf = std::make_shared<Leaf>();
  leaf->setFlag(true);
  leaf->setCount(-7);
  // Larger than 2147483647, the top of a signed 32-bit integer, so reading it back through int
  // would show.
  leaf->setAmount(4000000000u);
  leaf->setRatio(0.1);
  leaf->setLabel("a<b");
  leaf->setSpot(std::make_shared<Point>(Point{1.5, -2}));

  // The properties come out sorted by name, although the table begins with flag. The label is
  // missing because it is not in the Save group.
  EXPECT_EQ(leaf->SavePersistedStateToXML().text(),
            "<structure type=\"tests.exposed::Leaf\">\n"
            "  <property name=\"amount\" type=\"uint\">4000000000</property>\n"
            "  <property name=\"count\" type=\"int\">-7</property>\n"
            "  <property name=\"flag\" type=\"Boolean\">true</property>\n"
            "  <property name=\"ratio\" type=\"Number\">0.1</property>\n"
            "  <property name=\"spot\" type=\"platform.display::Point\">\n"
            "    <property name=\"x\" type=\"Number\">1.5</property>\n"
            "    <property name=\"y\" type=\"Number\">-2</property>\n"
            "  </property>\n"
            "</structure>\n");

  // The Editor group does hold the label, whose angle bracket has to be escaped on writing and
  // restored on reading.
  const ExposedXml editor = leaf->SaveInitialStateToXML();
  auto back = std::make_shared<Leaf>();
  back->LoadState(editor.root(), "Editor");
  EXPECT_TRUE(back->flag());
  EXPECT_EQ(back->count(), -7);
  EXPECT_EQ(back->amount(), 4000000000u);
  // Compared exactly: the text written must give back the very same double.
  EXPECT_EQ(back->ratio(), 0.1);
  EXPECT_EQ(back->label(), "a<b");
  ASSERT_TRUE(back->spot());
  EXPECT_EQ(*back->spot(), (Point{1.5, -2}));
  EXPECT_TRUE(allWarnings().empty());
}

}  // namespace
}  // namespace qf::test
