// The save and load popups: their rows for the slot list and the slot count, the overwrite
// question before saving into a slot that holds a template, names edited in a row, and the
// load popup's plain choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "baseplanner/BasePlanner.hpp"
#include "baseplanner/events/BasePlannerEvents.hpp"
#include "baseplanner/popups/BasePlannerTransferPopup.hpp"
#include "baseplanner/popups/transfer/BasePlannerTransferConfirmation.hpp"
#include "baseplanner/popups/transfer/BasePlannerTransferRow.hpp"
#include "planner_window_fixture.hpp"
#include "platform/display/keycodes.hpp"
#include "platform/text/text_field.hpp"
#include "support/english.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"

namespace qf::test {
namespace {

// Shows the save and load popups by themselves and records the transfer events they send, so a
// test can see what a choice would save or load without involving a server. shown() attaches the
// recorder, puts the popup up and then fills its rows from a slot list; the tests work the rows by
// clicks, text and the Enter key and compare the sent entries in order. The last test opens the
// save popup from the planner window instead, to check that the controller lets go of it.
struct Sent {
  std::string type;
  std::uint32_t slot;
  std::string name;
};

class SlotPopupsTest : public PlannerWindowTest {
 protected:
  void SetUp() override {
    PlannerWindowTest::SetUp();
  }
  // The slot list as the service gives it: empty slots hold "Slot" and their number.
  static std::vector<BaseTemplate> list(std::initializer_list<const char*> names) {
    std::vector<BaseTemplate> out;
    std::uint32_t i = 0;
    for (const char* n : names) {
      BaseTemplate t(n);
      // Slots are numbered from 0 by position, so a list built here has no gaps and the second
      // name belongs to slot 1.
      t.slot = i++;
      out.push_back(t);
    }
    return out;
  }
  // Returns the popup under its own type, so a test can go on to its rows and confirmation. The
  // listeners are in place before the popup is shown.
  template <class P>
  std::shared_ptr<P> shown(std::shared_ptr<P> popup, const std::vector<BaseTemplate>& slots) {
    // Both event types are recorded for either popup, so one that sent the wrong kind would show
    // up in the type checks.
    for (const char* type : {BasePlannerTransferEvent::SAVE, BasePlannerTransferEvent::LOAD})
      popup->addEventListener(type, [this](Event& e) {
        const auto* t = e.template as<BasePlannerTransferEvent>();
        sent.push_back({t->type(), t->slot(), t->name()});
      });
    POPUPS::Add(popup, 1);
    popup->updateList(slots);
    return popup;
  }
  static void transfer(const BasePlannerTransferRow& row) { click(row.transferButton()); }
  std::vector<Sent> sent;
};

TEST_F(SlotPopupsTest, SaveRowsCoverEverySlotAndDisableThoseBeyondTheCount) {
  // The save popup has ten rows whatever the count, so 2 slots leave 8 disabled and 10 leave none.
  struct Case {
    std::uint32_t slots;
    std::size_t disabled;
  };
  for (const Case& c : {Case{2, 8}, Case{10, 0}}) {
    BasePlanner::slots() = c.slots;
    auto popup = shown(BasePlannerSavePopup::create(), list({"Home", "Slot2"}));
    ASSERT_EQ(popup->rows().size(), 10u);
    std::size_t disabled = 0;
    // Each disabled row adds 1, as a bool converts to 0 or 1.
    for (const auto& row : popup->rows()) disabled += row->disabled();
    EXPECT_EQ(disabled, c.disabled) << c.slots;
    EXPECT_EQ(popup->rows()[0]->name(), "Home");
    EXPECT_EQ(popup->rows()[1]->name(), "Slot2");
    // The list has two entries, so the third row gets its name from the translated layout name
    // with the number 3, counted from 1.
    const auto& third = *popup->rows()[2];
    EXPECT_EQ(third.name(), test::english("basePlanner_layoutname", {{"v1", "3"}}));
    EXPECT_EQ(third.transferButton()->labelKey(), "basePlanner_btnSaveLayout");
    if (c.disabled) {
      EXPECT_FALSE(third.mouseEnabled());
      EXPECT_FALSE(third.transferButton()->visible());
    }
    EXPECT_GT(popup->rows()[1]->y(), popup->rows()[0]->y() + popup->rows()[0]->height()) << "rows stand apart";
    // The popup is taken down so that the next case does not open over it.
    POPUPS::Remove(popup);
  }
}

TEST_F(SlotPopupsTest, SavingOverATemplateAsksAndOnlyAConfirmationSaves) {
  auto popup = shown(BasePlannerSavePopup::create(), list({"Home", "Slot2"}));
  auto& row = *popup->rows()[1];
  // Clicking the name field is what puts the row into editing; the text is set after that.
  click(row.nameField());
  EXPECT_TRUE(row.isEditing());
  row.nameField()->setText("Spiral");
  transfer(row);
  ASSERT_TRUE(popup->confirmation());
  // The question names what would be overwritten, not the "Spiral" just typed, so the player can
  // tell which template is at stake.
  EXPECT_NE(popup->confirmation()->body().find("'Slot2'"), std::string::npos) << "the slot's old name";
  EXPECT_TRUE(sent.empty());
  // Another row's transfer changes nothing while the question is open.
  transfer(*popup->rows()[0]);
  EXPECT_TRUE(sent.empty());
  // Declining keeps the popup and saves nothing.
  click(popup->confirmation()->bCancel());
  EXPECT_FALSE(popup->confirmation());
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(popup->parent());
  // Asking again after a decline must work, and the typed name must have outlasted it: "Spiral" is
  // expected below without being entered a second time.
  transfer(row);
  // The dialog is held here because the popup drops its own pointer on the answer, and its parent
  // is still checked after that.
  const auto dialog = popup->confirmation();
  ASSERT_TRUE(dialog);
  click(dialog->bConfirm());
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].type, BasePlannerTransferEvent::SAVE);
  EXPECT_EQ(sent[0].slot, 1u);
  EXPECT_EQ(sent[0].name, "Spiral");
  EXPECT_FALSE(dialog->parent());
  EXPECT_FALSE(popup->confirmation());
}

TEST_F(SlotPopupsTest, EachRowSavesUnderItsOwnNameAndEnterIsTheTransfer) {
  // With ten slots the fifth and sixth rows used below are enabled; a count of 2 would make them
  // dead.
  BasePlanner::slots() = 10;
  auto popup = shown(BasePlannerSavePopup::create(), list({"Home", "Slot2"}));
  auto& edited = *popup->rows()[0];
  click(edited.nameField());
  edited.nameField()->setText("Changed");
  auto& empty = *popup->rows()[4];  // no template: saved at once
  transfer(empty);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].slot, 4u);
  // Row index 4 is slot 4 in the event but number 5 in its name.
  EXPECT_EQ(sent[0].name, test::english("basePlanner_layoutname", {{"v1", "5"}}));
  EXPECT_TRUE(edited.isEditing()) << "the other row goes on editing";
  EXPECT_EQ(edited.nameField()->maxChars(), 15);

  auto& typed = *popup->rows()[5];
  click(typed.nameField());
  typed.nameField()->setText("");
  // The key event goes straight to the field, so this covers the row's own handling of Enter,
  // which sends the transfer and ends the editing.
  KeyboardEvent enter(events::kKeyDown);
  enter.keyCode = keys::kEnter;
  typed.nameField()->dispatchEvent(enter);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].slot, 5u);
  EXPECT_EQ(sent[1].name, "") << "an empty name is saved as typed";
  EXPECT_FALSE(typed.isEditing());
}

TEST_F(SlotPopupsTest, TheLoadPopupListsTheSlotsAndLoadsWithoutAsking) {
  auto popup = shown(BasePlannerLoadPopup::create(), list({"Home", "Slot2"}));
  // Two entries give two rows here, where the save popup would fill up to ten.
  ASSERT_EQ(popup->rows().size(), 2u);
  for (const auto& row : popup->rows()) {
    EXPECT_FALSE(row->disabled());
    EXPECT_EQ(row->transferButton()->labelKey(), "basePlanner_btnLoadLayout");
  }
  click(popup->rows()[1]->nameField());
  EXPECT_FALSE(popup->rows()[1]->isEditing()) << "names are read-only here";
  // Slot2 goes out on the first click with no question, since loading overwrites no slot.
  transfer(*popup->rows()[1]);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].type, BasePlannerTransferEvent::LOAD);
  EXPECT_EQ(sent[0].slot, 1u);
}

TEST_F(SlotPopupsTest, TheControllerOpensTheSaveRowsAndClosesOnTheChoice) {
  at(kHall, 0, 0);
  BasePlannerPopup& w = open();
  click(w._bSave);
  // The controller holds the popup under a more general type, so the cast also proves that Save
  // opened the save kind. The local pointer keeps it alive for the parent check after Hide().
  auto popup = std::dynamic_pointer_cast<BasePlannerSavePopup>(PLANNER::basePlanner().slotPopup());
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->parent(), GLOBAL::_layerTop().get());
  popup->Hide();
  // Closing the popup itself must also clear the controller's pointer, or the controller would go
  // on treating it as open.
  EXPECT_FALSE(PLANNER::basePlanner().slotPopup());
  EXPECT_FALSE(popup->parent());
}

}  // namespace
}  // namespace qf::test
