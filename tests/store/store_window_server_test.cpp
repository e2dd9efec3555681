// The store window against the devserver, on the developed yard: the bottom menu's store
// button refused by a damaged store while repair-all opens, an outpost's store without a
// store building, and a resource pack and a protection bought from the window's rows with the
// balance following the server's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/BuildingClasses.hpp"
#include "hud/developed_own_yard_fixture.hpp"
#include "platform/display/event.hpp"
#include "platform/display/bitmap_data.hpp"
#include "platform/display/presenters.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "buildings/BWALL.hpp"
#include "shell/KEYS.hpp"
#include "store/STORE.hpp"
#include "support/emergence_over.hpp"
#include "support/english.hpp"
#include "support/text_contrast.hpp"
#include "support/whole_texts.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GameContext.hpp"
#include "shell/GLOBAL.hpp"
#include "store/STOREPOPUP.hpp"
#include "ui/Button.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_BOTTOM.hpp"

namespace qf {
namespace {

using Json = value::Json;

class StoreWindowServerTest : public test::DevelopedOwnYardTest {
 protected:
  StoreWindowServerTest() : DevelopedOwnYardTest(1000) {}
  // The developed yard has no store: one stands finished at the yard's edge.
  static void clickStore() {
    UI_BOTTOM::Setup();
    MouseEvent e(events::kClick);
    UI_BOTTOM::_mc()->bStore->dispatchEvent(e);
  }
  static std::shared_ptr<STOREITEM> rowOf(const std::string& code) {
    if (!STORE::_items()) return nullptr;
    return std::dynamic_pointer_cast<STOREITEM>(STORE::_items()->getChildByName(code));
  }
  static void press(const std::shared_ptr<STOREITEM>& row) {
    MouseEvent e(events::kMouseDown);
    row->bBuy()->dispatchEvent(e);
  }
};

TEST_F(StoreWindowServerTest, ADamagedStoreRefusesTheBottomMenuButRepairAllOpens) {
  open();
  buildStore();
  BFOUNDATION* store = GLOBAL::_bStore();
  ASSERT_TRUE(store);
  ASSERT_TRUE(store->_canFunction);
  store->health = store->maxHealth() * 0.4;
  store->Tick(1);
  ASSERT_FALSE(store->_canFunction);
  clickStore();
  EXPECT_FALSE(STORE::_open());
  EXPECT_EQ(lastMessage(), test::english("str_damaged"));
  STORE::SpeedUp("FIX");
  ASSERT_TRUE(STORE::_open());
  ASSERT_TRUE(rowOf("FIX"));
  EXPECT_EQ(STORE::_tab(), 3);
}

TEST_F(StoreWindowServerTest, APackAndAProtectionBoughtFromTheRowsFollowTheServersBalance) {
  open();
  buildStore();
  clickStore();
  ASSERT_TRUE(STORE::_open());
  STORE::SwitchClick(4, 0, true)(nullptr);
  const auto protection = rowOf("PRO1");
  ASSERT_TRUE(protection);
  ASSERT_TRUE(protection->bBuy()->Enabled());
  press(protection);
  settle();
  EXPECT_EQ(storedYard()["credits"], BASE::_credits().Get());
  EXPECT_TRUE(STORE::owns("PRO1"));
  const auto again = rowOf("PRO1");
  ASSERT_TRUE(again) << "the window was redrawn";
  EXPECT_NE(again, protection) << "every row rebuilt";

  STORE::SwitchClick(2, 0, true)(nullptr);
  std::shared_ptr<STOREITEM> pack;
  for (const char* code : {"BR11", "BR21", "BR31", "BR41"})
    if (auto r = rowOf(code); r && r->bBuy()->Enabled() && !pack) pack = r;
  ASSERT_TRUE(pack) << "some storage has room";
  const std::int64_t before = BASE::_credits().Get();
  press(pack);
  settle();
  EXPECT_LT(BASE::_credits().Get(), before);
  EXPECT_EQ(storedYard()["credits"], BASE::_credits().Get());
  EXPECT_TRUE(STORE::_mc()->tRadudBalance()->text().find(GLOBAL::FormatNumber(static_cast<double>(
                  BASE::_credits().Get()))) != std::string::npos)
      << STORE::_mc()->tRadudBalance()->text();
}

// The window as the player sees it, kept under the build's test-shots folder.
TEST_F(StoreWindowServerTest, ShotsOfTheResourceTabAndTheSpeedUpPage) {
  // The player's texts, and the town hall's portal emergence over so no popup waits on top.
  test::useEnglish();
  test::endEmergence(server, owner.id);
  open();
  buildStore();
  HeadlessPresenter presenter(*stage, *clock);
  const auto keep = [&](const char* name) { keepShot(presenter, name); };
  clickStore();
  ASSERT_TRUE(STORE::_open());
  STORE::SwitchClick(2, 0, true)(nullptr);
  keep("store_resources_tab");
  STORE::Hide();
  BFOUNDATION* target = nullptr;
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>())
    if (b && !dynamic_cast<BWALL*>(b) && b->_type != 14 && !target) target = b;
  ASSERT_TRUE(target);
  target->_countdownUpgrade.Set(5400);
  GLOBAL::_selectedBuilding() = target;
  STORE::SpeedUp("SP4");
  ASSERT_TRUE(STORE::_open());
  keep("store_speedups");
  EXPECT_TRUE(STORE::_mc()->window()->currentFrame() == STOREPOPUP::kCustomFrame);
}

// Relative luminance of a colour, as contrast is measured between text and its ground.
double luminance(std::uint32_t rgb) {
  const auto channel = [](std::uint32_t c) {
    const double v = static_cast<double>(c & 255) / 255;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(rgb >> 16) + 0.7152 * channel(rgb >> 8) + 0.0722 * channel(rgb);
}

// How far a tab's label stands out from what is drawn under it: the label's colour against
// the middle luminance of the pixels in its box (the ground, the glyphs being the fewer).
double labelContrast(Stage& stage, const Button& tab) {
  const BitmapData& shown = stage.render();
  const auto& label = tab.labelField();
  const Rect box = label->getBounds(&stage);
  std::vector<double> ground;
  for (int y = static_cast<int>(box.y) + 2; y < static_cast<int>(box.y + box.height) - 2; ++y)
    for (int x = static_cast<int>(box.x) + 2; x < static_cast<int>(box.x + box.width) - 2; ++x)
      ground.push_back(luminance(shown.getPixel32(x, y) & 0xFFFFFF));
  if (ground.empty()) return 0;
  std::nth_element(ground.begin(), ground.begin() + static_cast<std::ptrdiff_t>(ground.size() / 2), ground.end());
  const double back = ground[ground.size() / 2];
  const double ink = luminance(label->getTextFormat(0, 1).color.value_or(0));
  return (std::max(back, ink) + 0.05) / (std::min(back, ink) + 0.05);
}

// The tab labels read clearly on their faces: the other tabs' light labels, the current tab's
// dark one, and a tab's label under the pointer, each at a contrast of at least 4.5 to 1.
TEST_F(StoreWindowServerTest, TheTabLabelsReadClearlyOnTheirFaces) {
  test::useEnglish();
  test::endEmergence(server, owner.id);
  open();
  buildStore();
  UI2::Setup();
  UI2::_showBottom() = false;
  UI2::Show("bottom");
  drainImages();  // the menu's buttons stand on its board once it has arrived
  ASSERT_TRUE(screen().press(UI_BOTTOM::_mc()->bStore));
  ASSERT_TRUE(STORE::_open());
  const auto window = STORE::_mc();
  advance(2000);
  for (int n = 1; n <= 5; ++n) {
    const auto tab = window->tabButton(n);
    if (!screen().draws(*tab)) continue;
    SCOPED_TRACE(tab->labelField()->text());
    EXPECT_GE(labelContrast(*stage, *tab), 4.5) << (tab->Highlight() ? "the current tab" : "another tab");
  }
  const auto other = window->tabButton(STORE::_tab() == 1 ? 2 : 1);
  ASSERT_TRUE(screen().hover(*other));
  EXPECT_GE(labelContrast(*stage, *other), 4.5) << "a tab under the pointer";
  HeadlessPresenter presenter(*stage, *clock);
  keepShot(presenter, "store-tabs");
}

TEST_F(StoreWindowServerTest, TheCommunityTabCentresItsPictureAndDropsALateOne) {
  open();
  buildStore();
  clickStore();
  ASSERT_TRUE(STORE::_open());
  STORE::SwitchClick(5, 0, true)(nullptr);
  const auto late = STORE::_merchMC();
  ASSERT_TRUE(late);
  STORE::SwitchClick(2, 0, true)(nullptr);
  STORE::SwitchClick(5, 0, true)(nullptr);
  const auto shown = STORE::_merchMC();
  drainImages();
  EXPECT_EQ(late->numChildren(), 0) << "its holder was cleared before the picture came";
  ASSERT_GE(shown->numChildren(), 1);
  const DisplayObjectPtr picture = shown->getChildAt(0);
  EXPECT_DOUBLE_EQ(picture->x(), (670 - picture->width()) / 2);
  EXPECT_DOUBLE_EQ(picture->y(), (390 - picture->height()) / 2);
  EXPECT_TRUE(shown->buttonMode());
}

// The Community tab as the player meets it: pressed on the screen, it shows its title and its
// line whole and readable over the banner, and its join button, pressed where it stands, opens
// the community's invitation once.
TEST_F(StoreWindowServerTest, TheCommunityTabSaysWhatItIsAndItsButtonOpensTheInvitation) {
  test::useEnglish();
  test::endEmergence(server, owner.id);
  GameContext::current().settings().extra["communityInviteUrl"] = "https://talk.quillfen.example/invite/abc";
  std::vector<std::string> opened;
  GLOBAL::urlOpener() = [&](const std::string& url, const std::string&) { opened.push_back(url); };
  open();
  buildStore();
  UI2::Setup();
  UI2::_showBottom() = false;
  UI2::Show("bottom");
  drainImages();
  ASSERT_TRUE(screen().press(UI_BOTTOM::_mc()->bStore));
  ASSERT_TRUE(STORE::_open());
  advance(2000);
  ASSERT_TRUE(screen().press(*STORE::_mc()->tabButton(5)));
  drainImages();
  advance(500);
  const auto holder = STORE::_merchMC();
  ASSERT_TRUE(holder);
  std::shared_ptr<clips::LibraryClip> words;
  for (int i = 0; i < holder->numChildren() && !words; ++i)
    words = std::dynamic_pointer_cast<clips::LibraryClip>(holder->getChildAt(i));
  ASSERT_TRUE(words) << "the tab is a picture alone";
  const std::shared_ptr<TextField> title = words->findChild<TextField>("tTitle");
  const std::shared_ptr<TextField> line = words->findChild<TextField>("tBody");
  ASSERT_TRUE(title && line);
  EXPECT_EQ(title->text(), "Join the Quillfen community");
  for (const std::shared_ptr<TextField>& text : {title, line}) {
    SCOPED_TRACE(text->text());
    EXPECT_TRUE(screen().draws(*text));
    EXPECT_EQ(test::cutOf(*text), "");
    const std::optional<double> contrast = test::drawnContrast(*stage, *text);
    ASSERT_TRUE(contrast) << "no ink on the screen";
    EXPECT_GE(*contrast, 4.5);
  }
  const auto join = words->findChild<Button>("bJoin");
  ASSERT_TRUE(join);
  EXPECT_EQ(join->labelField()->text(), "Join now");
  ASSERT_TRUE(screen().press(*join));
  EXPECT_EQ(opened, std::vector<std::string>{"https://talk.quillfen.example/invite/abc"});
  HeadlessPresenter presenter(*stage, *clock);
  keepShot(presenter, "store-community-tab");
  GLOBAL::urlOpener() = nullptr;
}

}  // namespace
}  // namespace qf
