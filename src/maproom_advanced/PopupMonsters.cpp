/*
 * Lets the player choose how many monsters of each kind to move, then lists the choice for
 * confirmation. PopupMonstersA keeps two counts for each kind, left and chosen, and step moves one
 * unit between them while a button is held. Transfer hands the chosen counts to
 * MapRoom::TransferMonstersA; PopupMonstersB is filled through its own Setup with counts and a
 * target, and its transfer button calls MapRoom::TransferMonstersC. Both popups are reused, so
 * each Setup first empties the previous list.
 */
#include "maproom_advanced/PopupMonsters.hpp"

#include "maproom_advanced/MapRoom.hpp"
#include "maproom_advanced/MapRoomCell.hpp"
#include "maproom_advanced/MapRoomPopup.hpp"
#include "maproom_advanced/PopupInfoMonster.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/ScrollSet.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/markup.hpp"

namespace qf {

namespace {

constexpr double kTransferRowHeight = 32, kTransferItemWidth = 150, kTransferItemHeight = 30;
constexpr int kTransferPerRow = 3;

// Works for any clip class with a kArt name, and binds that name only if it is not bound yet.
template <class T>
std::shared_ptr<T> build() {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(T::kArt)) lib.bind<T>(T::kArt);
  return lib.create<T>(T::kArt);
}

// Earlier click listeners are removed first, so a button wired twice still runs its action once.
// The owner is held weakly because it owns the button.
template <class T>
void onClick(const std::shared_ptr<T>& owner, const char* name, const char* label, void (T::*action)()) {
  auto button = owner->template child<Button>(name);
  button->SetupKey(label);
  button->removeEventListeners(events::kClick);
  const std::weak_ptr<T> weak = owner;
  button->addEventListener(events::kClick, [weak, action](Event&) {
    if (auto p = weak.lock()) ((*p).*action)();
  });
}

// The list masked, with a scroll bar hidden while it fits.
std::shared_ptr<ScrollSet> scrolledList(clips::LibraryClip& popup) {
  auto list = popup.child<Sprite>("mcList");
  auto mask = popup.child<DisplayObject>("mcMask");
  list->setMask(mask);
  auto scroller = std::make_shared<ScrollSet>();
  // The bar sits 10 pixels inside the mask's right edge: a mask at x = 20 and 480 wide puts it at
  // 490.
  scroller->setPosition(mask->x() + mask->width() - 10, mask->y());
  popup.addChild(scroller);
  scroller->Init(list, mask, ScrollSet::BROWN, 0, mask->height());
  return scroller;
}

std::string number(std::int64_t n) { return boldMarkup(GLOBAL::FormatNumber(static_cast<double>(n))); }

}  // namespace

std::shared_ptr<MonsterTransferBar> MonsterTransferBar::create() { return build<MonsterTransferBar>(); }

// --- the choice ---

std::shared_ptr<PopupMonstersA> PopupMonstersA::create() {
  auto popup = build<PopupMonstersA>();
  POPUPSETTINGS::AlignToCenter(*popup);
  popup->_scroller = scrolledList(*popup);
  onClick(popup, "bCancel", "btn_cancel", &PopupMonstersA::Hide);
  onClick(popup, "bTransfer", "btn_transfer", &PopupMonstersA::Transfer);
  const std::weak_ptr<PopupMonstersA> weak = popup;
  // Listens on the whole popup, so letting go beside the pressed button also ends the repetition.
  popup->addEventListener(events::kMouseUp, [weak](Event&) {
    if (auto p = weak.lock()) p->Release();
  });
  return popup;
}

// Reads the cell's present count rather than the one copied by Setup. An unknown kind or no cell
// gives 0.
std::int64_t PopupMonstersA::held(const std::string& id) const {
  return _cell && _cell->monsters().has(id) ? _cell->monsters().get(id) : 0;
}

std::int64_t PopupMonstersA::left(const std::string& id) const {
  const auto it = _monstersLeft.find(id);
  return it == _monstersLeft.end() ? 0 : it->second.Get();
}

std::int64_t PopupMonstersA::chosen(const std::string& id) const {
  const auto it = _transferMonsters.find(id);
  return it == _transferMonsters.end() ? 0 : it->second.Get();
}

// Release comes first, so that no held button from the last use goes on stepping through the new
// counts. With resume, the pending transfer in MapRoom is taken up again as the starting choice.
void PopupMonstersA::Setup(std::shared_ptr<MapRoomCell> cell, bool resume) {
  Release();
  removeRows();
  _transfer.clear();
  _monstersLeft.clear();
  _transferMonsters.clear();
  _cell = std::move(cell);
  resume_ = resume;
  child<TextField>("tDescription")->setHtmlText(KEYS::Get("popup_desc_monstertransfera"));
  if (!_cell) return;
  if (resume)
    for (const auto& [id, n] : MapRoom::_monsterTransfer()) _transfer[id].Set(static_cast<double>(n));
  auto list = child<Sprite>("mcList");
  const std::weak_ptr<PopupMonstersA> weak = std::static_pointer_cast<PopupMonstersA>(shared_from_this());
  for (const auto& [id, count] : _cell->monsters().entries()) {
    // With 50 in the cell and 20 pending, the row starts with 30 left and 20 chosen. Without
    // resume, all 50 are left.
    const std::int64_t pending = resume && _transfer.count(id) ? _transfer[id].Get() : 0;
    _monstersLeft[id].Set(static_cast<double>(count.Get() - pending));
    _transferMonsters[id].Set(static_cast<double>(pending));
    auto bar = MonsterTransferBar::create();
    bar->monsterID = id;
    bar->item = PopupInfoMonster::create();
    // The quantity 0 makes the item show the name alone; the counts have fields of their own in
    // the row.
    bar->item->Setup(0, 0, id, 0);
    bar->child<Sprite>("mcItem")->addChild(bar->item);
    // The number of rows so far gives the position, so the third row is at y = 2 * 32 = 64.
    bar->setPosition(0, static_cast<double>(_transferBars.size()) * kTransferRowHeight);
    for (const auto& [name, plus] : {std::pair{"bMinus", false}, std::pair{"bPlus", true}}) {
      auto button = bar->child<Button>(name);
      button->Setup(plus ? "+" : "-");
      // Mouse down is used, not click, because repetition has to begin while the button is still
      // held.
      button->addEventListener(events::kMouseDown, [weak, id = id, plus = plus](Event&) {
        if (auto p = weak.lock()) p->Press(id, plus);
      });
    }
    list->addChild(bar);
    _transferBars.push_back(std::move(bar));
  }
  refresh();
  _scroller->Update();
}

void PopupMonstersA::refresh() {
  for (const auto& bar : _transferBars) {
    bar->child<TextField>("tLeft")->setHtmlText(number(left(bar->monsterID)));
    bar->child<TextField>("tChosen")->setHtmlText(number(chosen(bar->monsterID)));
  }
}

// A press that cannot move anything is refused before any state is set, so no repetition starts.
void PopupMonstersA::Press(const std::string& id, bool plus) {
  if (plus ? held(id) < 1 : chosen(id) < 1) return;
  _tempMonsterID = id;
  _tempPlus = plus;
  step();
  // The next 10 frames only count down; the 11th makes the second step, and each frame after it
  // one more.
  _tickDelay = kRepeatDelay;
  // One frame listener serves all presses; a second one would double the speed.
  if (!frame_) {
    const std::weak_ptr<PopupMonstersA> weak = std::static_pointer_cast<PopupMonstersA>(shared_from_this());
    frame_ = addEventListener(events::kEnterFrame, [weak](Event&) {
      if (auto p = weak.lock()) p->OnFrame();
    });
  }
}

void PopupMonstersA::OnFrame() {
  if (_tempMonsterID.empty()) return;
  if (_tickDelay > 0) {
    --_tickDelay;
    return;
  }
  step();
}

// Each step takes one from one count and adds it to the other, so their sum stays as Setup made
// it: 3 left and 2 chosen become 2 and 3.
void PopupMonstersA::step() {
  const std::string& id = _tempMonsterID;
  SecNum& l = _monstersLeft[id];
  SecNum& c = _transferMonsters[id];
  if (_tempPlus) {
    // The second test uses the cell's present count, so the choice cannot be raised beyond it if
    // it has dropped since Setup.
    if (l.Get() > 0 && held(id) - c.Get() > 0) {
      l.Set(static_cast<double>(l.Get() - 1));
      c.Set(static_cast<double>(c.Get() + 1));
    }
  } else if (c.Get() >= 1) {
    c.Set(static_cast<double>(c.Get() - 1));
    l.Set(static_cast<double>(l.Get() + 1));
  }
  refresh();
}

// Harmless when nothing is held. Resetting frame_ lets the next Press add its listener again.
void PopupMonstersA::Release() {
  _tempMonsterID.clear();
  _tickDelay = 0;
  if (frame_) removeEventListener(frame_);
  frame_ = {};
}

void PopupMonstersA::removeRows() {
  child<Sprite>("mcList")->removeChildren();
  _transferBars.clear();
}

void PopupMonstersA::Hide() {
  // HideMonstersA may drop the window's hold on this popup, so it is kept alive until the method
  // ends.
  const auto keep = shared_from_this();
  const std::shared_ptr<MapRoomCell> source = _cell;
  removeRows();
  Release();
  if (const auto& window = MapRoom::_mc()) {
    window->HideMonstersA();
    if (source) window->ShowInfoMine(source.get());
  }
  MapRoom::_monsterTransferInProgress() = false;
}

// The counts are copied out before the popup is taken down, and the map gets them only afterwards.
// Kinds with 0 chosen are included. Unlike Hide, this leaves the transfer flag alone, since the
// transfer goes on.
void PopupMonstersA::Transfer() {
  const auto keep = shared_from_this();
  MapRoom::Choice choice;
  for (const auto& [id, n] : _transferMonsters) choice[id] = n.Get();
  const std::shared_ptr<MapRoomCell> source = _cell;
  removeRows();
  Release();
  if (const auto& window = MapRoom::_mc()) window->HideMonstersA();
  MapRoom::TransferMonstersA(source, choice);
}

// Removes the listeners that create added, so the popup no longer reacts after this.
void PopupMonstersA::Cleanup() {
  Release();
  for (const char* name : {"bCancel", "bTransfer"}) child<Button>(name)->removeEventListeners(events::kClick);
  removeEventListeners(events::kMouseUp);
  removeRows();
}

// --- the confirmation ---

std::shared_ptr<PopupMonstersB> PopupMonstersB::create() {
  auto popup = build<PopupMonstersB>();
  POPUPSETTINGS::AlignToCenter(*popup);
  popup->_scroller = scrolledList(*popup);
  onClick(popup, "bCancel", "btn_cancel", &PopupMonstersB::Hide);
  auto transfer = popup->child<Button>("bTransfer");
  transfer->SetupKey("bunker_btn_transfer");
  const std::weak_ptr<PopupMonstersB> weak = popup;
  transfer->addEventListener(events::kClick, [weak](Event&) {
    // Takes the target from _cell at the time of the click, so a later Setup needs no new wiring.
    if (auto p = weak.lock(); p && p->_cell) MapRoom::TransferMonstersC(p->_cell);
  });
  return popup;
}

void PopupMonstersB::Setup(const std::map<std::string, std::int64_t>& transfer, std::shared_ptr<MapRoomCell> target) {
  _cell = std::move(target);
  _transfer = transfer;
  child<TextField>("tDescription")->setHtmlText(KEYS::Get("popup_desc_monstertransferb"));
  auto list = child<Sprite>("mcList");
  list->removeChildren();
  listed_.clear();
  for (const auto& [id, n] : _transfer) {
    // Kinds with nothing chosen are skipped here, and as the position comes from listed_, they
    // leave no hole.
    if (n <= 0) continue;
    const std::size_t i = listed_.size();
    listed_.emplace_back(id, n);
    auto item = PopupInfoMonster::create();
    // Three items to a line: index 4 gives x = 1 * 150 and y = 1 * 30.
    item->Setup(static_cast<double>(i % kTransferPerRow) * kTransferItemWidth, static_cast<double>(i / kTransferPerRow) * kTransferItemHeight, id, n);
    list->addChild(item);
  }
  _scroller->Update();
}

void PopupMonstersB::Hide() {
  if (const auto& window = MapRoom::_mc()) window->HideMonstersB();
}

void PopupMonstersB::Cleanup() {
  child<Button>("bCancel")->removeEventListeners(events::kClick);
  child<Sprite>("mcList")->removeChildren();
  listed_.clear();
}

}  // namespace qf
