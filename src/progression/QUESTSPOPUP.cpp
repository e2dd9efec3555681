/*
 * Draws the quest window and answers its clicks, rebuilding whole columns instead of updating rows
 * in place. create builds the window, lists the groups and opens the first completed quest. Later
 * clicks on a group or a quest go through openGroup or ShowQuestB; both run ListQuestsB, which
 * redraws the two columns and drops the detail panel. _groupID and _questID carry the selection
 * from one redraw to the next, so they must be set before the lists are drawn. Collecting goes to
 * QUESTS::CollectB, after which the window moves to the next completed quest or closes when none
 * is left.
 */
#include "progression/QUESTSPOPUP.hpp"

#include "maproom_advanced/PopupInfoMonster.hpp"
#include "platform/display/event.hpp"
#include "platform/text/text_field.hpp"
#include "progression/QUESTS.hpp"
#include "progression/QuestDetail.hpp"
#include "progression/SpecialRewardInfo.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/UiLibrary.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

// Quests a server flag keeps out of the column.
bool flagHidden(const QuestRecord& q) {
  // The rfind with position 0 is a prefix test, so any id starting with INVITE counts. For other
  // ids the flag is not read.
  const bool bonus = q.id == "BOOKMARK" || q.id == "FAN" || q.id.rfind("INVITE", 0) == 0;
  return bonus && !GLOBAL::flagTruthy("fanfriendbookmarkquests");
}

// True while a reward waits to be collected: a collected quest has completion 2, so the group
// loses this mark once its last reward is taken.
bool groupHasCompleted(int groupID) {
  for (const QuestRecord& q : QUESTS::_quests())
    if (q.group == groupID && QUESTS::completion(q.id) == 1) return true;
  return false;
}

const QuestRecord* firstCompletedOf(int groupID) {
  for (const QuestRecord& q : QUESTS::_quests())
    if (q.group == groupID && QUESTS::completion(q.id) == 1) return &q;
  return nullptr;
}

// old refers to the window's own member, so the new holder takes its place there. Removing the one
// old holder takes all its rows off the slot.
std::shared_ptr<Sprite> freshHolder(const clips::LibraryClip& window, const char* slot,
                                    std::shared_ptr<Sprite>& old) {
  if (old) {
    if (auto parent = old->parent()) parent->removeChild(old);
  }
  old = std::make_shared<Sprite>();
  window.child<Sprite>(slot)->addChild(old);
  return old;
}

}  // namespace

std::shared_ptr<QUESTSPOPUP> QUESTSPOPUP::create() {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(kArt)) lib.bind<QUESTSPOPUP>(kArt);
  auto window = lib.create<QUESTSPOPUP>(kArt);
  // Called once the window exists, because the row listeners use shared_from_this, which needs an
  // object already owned by a shared_ptr.
  window->ListGroups();
  window->openFirstCompleted();
  return window;
}

void QUESTSPOPUP::setup() {
  child<frame>("mcFrame")->Setup(true);
  child<TextField>("title_txt")->setHtmlText(KEYS::Get("quests_title"));
}

std::vector<const QuestRecord*> QUESTSPOPUP::listable(int groupID) {
  std::vector<const QuestRecord*> rows;
  // Completed quests (1) come in the first pass and open ones (0) in the second, each in table
  // order; collected quests (2) match neither. With 4 completed and 12 open quests, the 13 rows
  // are those 4 and the first 9 open ones.
  for (int pass : {1, 0})
    for (const QuestRecord& q : QUESTS::_quests()) {
      if (rows.size() >= static_cast<std::size_t>(kMaxRows)) return rows;
      if (q.group != groupID || q.block || flagHidden(q) || QUESTS::completion(q.id) != pass) continue;
      rows.push_back(&q);
    }
  return rows;
}

const QuestRecord* QUESTSPOPUP::firstCompleted() {
  for (const QuestRecord& q : QUESTS::_quests())
    if (QUESTS::completion(q.id) == 1) return &q;
  return nullptr;
}

void QUESTSPOPUP::openFirstCompleted() {
  if (const QuestRecord* q = firstCompleted()) {
    const std::string id = q->id;
    // The group has to be set first: ShowQuestB relists whatever _groupID holds, and the quest's
    // row would be missing from another group's column.
    ListQuestsB(q->group);
    ShowQuestB(id);
  }
}

void QUESTSPOPUP::ListGroups() {
  auto column = freshHolder(*this, "mcGroups", _groupsMC);
  const auto& groups = QUESTS::_questGroups();
  double y = 0;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    // A quest's group number is matched against this position in the list, not against Group::id.
    const int index = static_cast<int>(i);
    auto row = uiLibrary().build(kGroupArt);
    row->child<TextField>("tLabel")->setHtmlText(KEYS::Get(groups[i].name));
    row->gotoAndStop(index == _groupID           ? kGroupSelected
                     : groupHasCompleted(index) ? kGroupCompleted
                                                : kGroupNormal);
    row->setY(y);
    y += row->artHeight();
    // A strong pointer would close a cycle from window to column to row to listener and back, and
    // the window would never be freed.
    const std::weak_ptr<QUESTSPOPUP> weak = std::static_pointer_cast<QUESTSPOPUP>(shared_from_this());
    row->addEventListener(events::kClick, [weak, index](Event&) {
      if (auto w = weak.lock()) {
        SOUNDS::Play("click1");
        w->openGroup(index);
      }
    });
    column->addChild(row);
  }
}

void QUESTSPOPUP::ListQuests(Event* click) {
  SOUNDS::Play("click1");
  if (click && _groupsMC) {
    for (int i = 0; i < _groupsMC->numChildren(); ++i)
      if (_groupsMC->getChildAt(i).get() == click->currentTarget()) {
        // Relies on ListGroups adding one child per group, in order. The call also replaces
        // _groupsMC, so the loop must end here.
        openGroup(i);
        return;
      }
  }
  ListQuestsB(_groupID);
}

void QUESTSPOPUP::openGroup(int groupID) {
  ListQuestsB(groupID);
  if (const QuestRecord* q = firstCompletedOf(groupID)) ShowQuestB(q->id);
}

void QUESTSPOPUP::ListQuestsB(int groupID) {
  _groupID = groupID;
  ListGroups();
  if (_infoMC) {
    if (auto parent = _infoMC->parent()) parent->removeChild(_infoMC);
    _infoMC = nullptr;
  }
  _monsterRewardMC = nullptr;
  _specialReward = nullptr;
  auto column = freshHolder(*this, "mcQuests", _questsMC);
  double y = 0;
  for (const QuestRecord* q : listable(groupID)) {
    auto row = uiLibrary().build(kItemArt);
    const bool completed = QUESTS::completion(q->id) == 1;
    row->child<TextField>("tLabel")->setHtmlText(q->nameText());
    // Selection wins over completion in the frame; the tick still tells that a selected quest is
    // completed.
    row->gotoAndStop(q->id == _questID ? kItemSelected : completed ? kItemCompleted : kItemOpen);
    row->child<DisplayObject>("mcTick")->setVisible(completed);
    row->setY(y);
    y += row->artHeight();
    row->addEventListener(events::kClick, ShowQuest(q->id));
    column->addChild(row);
  }
}

std::function<void(Event&)> QUESTSPOPUP::ShowQuest(const std::string& questID) {
  const std::weak_ptr<QUESTSPOPUP> weak = std::static_pointer_cast<QUESTSPOPUP>(shared_from_this());
  return [weak, questID](Event&) {
    if (auto w = weak.lock()) w->ShowQuestB(questID);
  };
}

void QUESTSPOPUP::ShowQuestB(const std::string& questID) {
  _questID = questID;
  ListQuestsB(_groupID);  // drops the old panel, marks the row
  _infoMC = uiLibrary().build(kInfoArt);
  child<Sprite>("mcInfo")->addChild(_infoMC);
  _infoMC->child<TextField>("tReward")->setHtmlText("<b>" + KEYS::Get("popup_label_reward") + "</b>");
  QUESTS::_displayedInstructions() = true;
  const QuestRecord* q = QUESTS::find(questID);
  // For an unknown id the panel stays with only its reward heading filled, and the collect button
  // gets no handler.
  if (!q) return;
  const bool completed = QUESTS::completion(q->id) == 1;
  std::string text = questdetail::description(*q);
  if (completed) text = "<b>" + KEYS::Get("q_ui_completed") + "</b><br>" + text;
  _infoMC->child<TextField>("tDescription")->setHtmlText(text);
  _infoMC->child<TextField>("tHint")->setHtmlText(questdetail::hint(*q, completed));
  const std::weak_ptr<QUESTSPOPUP> weak = std::static_pointer_cast<QUESTSPOPUP>(shared_from_this());
  // The picture may arrive after another quest was opened; ownsPanel then refuses the old panel.
  questdetail::loadPicture(_infoMC, *q, [weak](const clips::LibraryClip& panel) {
    auto w = weak.lock();
    return w && w->ownsPanel(panel);
  });
  const questdetail::RewardLines lines = questdetail::showReward(*_infoMC, *q);
  _monsterRewardMC = lines.monster;
  _specialReward = lines.special;

  auto collect = _infoMC->child<Button>("bCollect");
  auto arrow = _infoMC->child<DisplayObject>("mcArrow");
  collect->SetupKey("btn_collect");
  // CollectB does nothing while a purchase waits, so the button is off even for a completed quest.
  if (BASE::purchasePending()) {
    collect->Enabled(false);
  } else {
    collect->Enabled(completed);
    collect->Highlight(completed);
    arrow->setVisible(completed);
  }
  collect->addEventListener(events::kClick, Collect(q->id));
}

std::function<void(Event&)> QUESTSPOPUP::Collect(const std::string& questID) {
  const std::weak_ptr<QUESTSPOPUP> weak = std::static_pointer_cast<QUESTSPOPUP>(shared_from_this());
  return [weak, questID](Event& e) {
    auto w = weak.lock();
    auto button = dynamic_cast<Button*>(e.currentTarget());
    if (!w || !button || !button->Enabled()) return;
    // Disabled before the call, so a further click on this button stops at the check above.
    button->Enabled(false);
    QUESTS::CollectB(questID);
    if (!QUESTS::_open() || QUESTS::_mc().get() != w.get()) return;  // the collect closed the window
    // Once paid, the quest no longer has completion 1, so this finds a different one, from any
    // group.
    if (const QuestRecord* next = firstCompleted()) {
      const std::string id = next->id;
      w->ListQuestsB(next->group);
      w->ShowQuestB(id);
    } else {
      QUESTS::Hide();
    }
  };
}

void QUESTSPOPUP::Hide() { QUESTS::Hide(); }

void QUESTSPOPUP::Center() { POPUPSETTINGS::AlignToCenter(*this); }

void QUESTSPOPUP::ScaleUp() { POPUPSETTINGS::ScaleUp(shared_from_this()); }

}  // namespace qf
