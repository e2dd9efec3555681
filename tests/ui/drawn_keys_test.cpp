// The check that a drawn text is no language key, on a small tree of its own.
#include <gtest/gtest.h>

#include <memory>

#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"
#include "support/drawn_keys.hpp"

namespace qf {
namespace {

std::shared_ptr<TextField> field(const char* name, const char* text) {
  auto f = std::make_shared<TextField>();
  f->setName(name);
  f->setHtmlText(text);
  return f;
}

TEST(DrawnKeys, ShownTextsThatAreKeysAreNamedWithTheirPlace) {
  auto root = std::make_shared<Sprite>();
  root->setName("root");
  auto window = std::make_shared<Sprite>();
  window->setName("window");
  root->addChild(window);
  auto hidden = std::make_shared<Sprite>();
  hidden->setName("hidden");
  hidden->setVisible(false);
  root->addChild(hidden);

  window->addChild(field("tTitle", "<b>Level up!</b>"));
  window->addChild(field("label_txt", "<b>ui_worker_hireicon</b>"));        // the whole text
  window->addChild(field("tBody", "You have reached pop_levelup_headline"));  // a word of it
  window->addChild(field("tName", "#m_pokey#"));                            // a table's key
  window->addChild(field("tPlain", "label_txt"));  // a part's name is no key
  hidden->addChild(field("tHidden", "settings_soundon"));

  const auto found = test::drawnKeys(*root);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].key, "ui_worker_hireicon");
  EXPECT_EQ(found[0].path, "root.window.label_txt");
  EXPECT_EQ(found[1].key, "pop_levelup_headline");
  EXPECT_EQ(found[2].key, "#m_pokey#");
}

}  // namespace
}  // namespace qf
