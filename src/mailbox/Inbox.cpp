/*
 * Keeps the player's threads as rows, sorted, split into pages and matched against each server
 * reply. Setup builds the strip and calls Tick, whose reply goes to merge; new threads get a row
 * through pushNewMessage, then sortBy orders the rows, displayArray lays them out and scrollToPage
 * slides to a page. The rows live in the game context rather than in the object, so Setup empties
 * them before it asks for the list. Server callbacks test m_Alive first, because a reply may come
 * after the inbox is gone.
 */
#include "mailbox/Inbox.hpp"

#include <algorithm>

#include "mailbox/MAILBOX.hpp"
#include "mailbox/Message.hpp"
#include "mailbox/Thread.hpp"
#include "mailbox/model/MailRequests.hpp"
#include "mailbox/model/MailText.hpp"
#include "platform/display/event.hpp"
#include "platform/fx/tween.hpp"
#include "platform/text/html_text.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGIN.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/Button.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/frame.hpp"

namespace qf {

namespace {

using Json = value::Json;

const struct SortKey {
  const char* header;
  const char* key;
  bool text;  // compared as text, ascending first; numbers descending first
} kSortKeys[] = {
    {"fromBtn", "firstname", true},
    {"subjectBtn", "subject", true},
    {"dateBtn", "sendtime", false},
    {"unreadBtn", "unread", false},
};

// Takes either name of a sort, since sortBy is given a header and sortAll looks up the stored key.
const SortKey* sortKeyOf(const std::string& key) {
  for (const auto& k : kSortKeys)
    if (key == k.key || key == k.header) return &k;
  return nullptr;
}

// A is before B in the key's first direction.
bool before(const SortKey& k, const InboxMessage& a, const InboxMessage& b) {
  if (std::string(k.key) == "firstname") return mail::caseFolded(a.firstname) < mail::caseFolded(b.firstname);
  if (std::string(k.key) == "subject") return mail::caseFolded(a.subject) < mail::caseFolded(b.subject);
  // For numbers the larger value goes first, so the first click on the date puts the newest on top
  // and the first on unread puts unread threads on top.
  if (std::string(k.key) == "sendtime") return a.sendtime > b.sendtime;
  return a.unread > b.unread;
}

}  // namespace

Inbox::Inbox() : mc(uiLibrary().build(kArt)) {}

Inbox::~Inbox() { *m_Alive = false; }

// One list for the current game context, which lets the static pushNewMessage add rows without an
// inbox at hand.
std::vector<Inbox::Row>& Inbox::all() {
  struct Rows {
    std::vector<Row> rows;
  };
  return GameContext::current().service<Rows>().rows;
}

// Runs once, on the first Setup: adding mc here gives it the parent that Setup tests for. A second
// run would double the listeners.
void Inbox::wire() {
  addChild(mc);
  mc->child<frame>("mcFrame")->Setup(true, [] { MailBox::Hide(); });
  mc->child<TextField>("title_txt")->setText(KEYS::Get("mail_title"));
  auto newBtn = mc->child<Button>("newBtn");
  newBtn->SetupKey("btn_compose");
  auto none = mc->child<Button>("noMessages_btn");
  none->Setup("");
  none->child<TextField>("tLabel")->setHtmlText(mail::plainMarkup(KEYS::Get("mail_nomessages")));
  for (const auto& b : {newBtn, none})
    b->addEventListener(events::kClick, [this](Event&) { compose(); });
  for (const auto& k : kSortKeys) {
    auto header = mc->child<clips::LibraryClip>(k.header);
    header->gotoAndStop(1);
    header->child<Clip>("sorter_mc")->gotoAndStop(1);
    const std::string name = k.header;
    header->addEventListener(events::kMouseDown, [this, name](Event&) { sortBy(name); });
  }
  mc->child<clips::LibraryClip>("fromBtn")->child<TextField>("tLabel")->setText(KEYS::Get("mail_from"));
  mc->child<clips::LibraryClip>("subjectBtn")->child<TextField>("tLabel")->setText(KEYS::Get("mail_subject"));
  mc->child<clips::LibraryClip>("dateBtn")->child<TextField>("tLabel")->setText(KEYS::Get("mail_date"));
  mc->child<clips::LibraryClip>("unreadBtn")->child<TextField>("tLabel")->setText(KEYS::Get("mail_unread"));
  mc->child<Button>("bPrevious")->addEventListener(events::kMouseDown, [this](Event&) { page(-1); });
  mc->child<Button>("bNext")->addEventListener(events::kMouseDown, [this](Event&) { page(1); });
}

void Inbox::Setup() {
  if (!mc->parent()) wire();
  auto mask = mc->child<DisplayObject>("mask_mc");
  strip = std::make_shared<Sprite>();
  strip->setPosition(mask->x(), mask->y());
  auto stripMask = std::make_shared<Sprite>();
  stripMask->graphics().beginFill(0xFFFFFF);
  stripMask->graphics().drawRect(mask->x(), mask->y(), mask->width(), mask->height());
  stripMask->graphics().endFill();
  mc->addChild(stripMask);
  mc->addChild(strip);
  strip->setMask(stripMask);
  // Rows left by an earlier inbox must go before the request, or merge would take their threads
  // for known ones and make no new rows.
  all().clear();
  m_Shown.clear();
  // Makes the next reply count as the first, which draws the list even when it holds no threads.
  m_FirstReply = true;
  Tick();
}

void Inbox::Tick() {
  std::weak_ptr<bool> alive = m_Alive;
  MailRequests::getMessageThreads([this, alive](const Json& reply) {
    if (const auto a = alive.lock(); a && *a) merge(reply);
  });
}

// Matches records to rows by thread id. A known thread is refilled in place, a new one gets a row,
// and a row whose thread is absent from the reply stays.
void Inbox::merge(const Json& reply) {
  bool arrived = false;
  if (reply.is_object() && reply.contains("threads") && reply["threads"].is_array())
    for (const Json& record : reply["threads"]) {
      const double id = record.is_object() && record.contains("threadid") ? value::toNumber(record["threadid"]) : 0;
      const auto known = std::find_if(all().begin(), all().end(), [&](const Row& r) { return r->data->threadid == id; });
      if (known != all().end()) {
        // The same object is refilled rather than replaced, because its row and its change
        // listeners are attached to it.
        const ThreadData::Ptr t = (*known)->data;
        const double was = t->sendtime;
        t->Setup(record);
        // A refresh that brings the same send time does not announce a change.
        if (t->sendtime != was) t->Changed();
        continue;
      }
      const ThreadData::Ptr t = ThreadData::make(record);
      watch(t);
      pushNewMessage(t);
      arrived = true;
    }
  if (m_FirstReply) {
    m_FirstReply = false;
    showByDate();
    const std::int32_t wanted = MAILBOX::_threadidToOpen();
    // Cleared before the search, so a wanted thread is opened at most once, even if it is not in
    // this list. The value -1 stands for none.
    MAILBOX::_threadidToOpen() = -1;
    for (const Row& r : all())
      if (wanted != -1 && r->data->threadid == wanted) {
        openThread(r->data);
        break;
      }
    return;
  }
  // Only a new thread sorts the list again and returns it to page 0 by date; a reply with none
  // leaves the player's sort and page as they are.
  if (arrived) showByDate();
}

// Reacts only to changes that leave the thread flagged: displayArray skips flagged rows, so the
// thread drops out of the list. The listener sits on the thread itself and so holds it weakly.
void Inbox::watch(const ThreadData::Ptr& thread) {
  std::weak_ptr<bool> alive = m_Alive;
  std::weak_ptr<ThreadData> weak = thread;
  thread->addEventListener(events::kChange, [this, alive, weak](Event&) {
    const auto a = alive.lock();
    const auto t = weak.lock();
    if (!a || !*a || !t || !t->flagged) return;
    displayArray(all());
    scrollToPage(0);
  });
}

void Inbox::openThread(const ThreadData::Ptr& thread) {
  auto view = std::make_shared<Thread>();
  view->Setup(thread);
  view->setPosition(GLOBAL::StageX() + (GLOBAL::StageWidth() - Thread::NARROW) / 2, GLOBAL::StageY() + 50);
  MailBox::ShowThread(view);
}

// Appends the row without sorting or drawing; callers follow it with showByDate to make it appear
// in its place.
void Inbox::pushNewMessage(const ThreadData::Ptr& thread) {
  auto row = std::make_shared<InboxMessage>();
  row->Setup(thread);
  std::weak_ptr<ThreadData> weak = thread;
  row->addEventListener(InboxMessage::kOpen, [weak](Event&) {
    if (const auto t = weak.lock()) openThread(t);
  });
  all().push_back(row);
}

// Flagged rows stay in all(), where merge still finds them, but get no place on the strip. Page
// arithmetic therefore uses m_Shown and not the rows passed in.
void Inbox::displayArray(const std::vector<Row>& rows) {
  m_Shown.clear();
  for (const Row& r : rows)
    if (!r->data->flagged) m_Shown.push_back(r);
  strip->removeChildren();
  const bool empty = m_Shown.empty();
  mc->child<DisplayObject>("noMessages_btn")->setVisible(empty);
  for (const auto& k : kSortKeys) mc->child<DisplayObject>(k.header)->setVisible(!empty);
  strip->setVisible(!empty);
  const bool paged = m_Shown.size() > static_cast<std::size_t>(rowsPerPage);
  mc->child<DisplayObject>("bPrevious")->setVisible(paged);
  mc->child<DisplayObject>("bNext")->setVisible(paged);
  // The index of the last page, not the number of pages: 13 rows give 12 / 6 = 2, so pages 0 to 2,
  // and 12 rows give 11 / 6 = 1.
  pageLimit = paged ? static_cast<unsigned>((m_Shown.size() - 1) / rowsPerPage) : 0;
  const double pageWidth = mc->child<DisplayObject>("mask_mc")->width();
  for (std::size_t i = 0; i < m_Shown.size(); ++i) {
    const double pageNo = static_cast<double>(i / rowsPerPage);
    // Pages lie side by side, one mask width apart. The row at index 8 is on page 1, third from
    // the top, at y = 2 * 50 = 100.
    m_Shown[i]->setPosition(pageNo * pageWidth, static_cast<double>(i % rowsPerPage) * kRowHeight);
    strip->addChild(m_Shown[i]);
  }
}

void Inbox::scrollToPage(unsigned p) {
  currentPage = p;
  const auto mask = mc->child<DisplayObject>("mask_mc");
  // Moving the strip left by p mask widths brings page p under the mask, which stays where it is.
  const double x = mask->x() - static_cast<double>(p) * mask->width();
  GLOBAL::tweener().to(strip, kPageSeconds, {fx::prop(strip, "x", &DisplayObject::x, &DisplayObject::setX, x)});
  const std::size_t first = static_cast<std::size_t>(p) * rowsPerPage;
  // Pictures are asked for only when their page is shown; rows ignore a repeated request.
  for (std::size_t i = first; i < m_Shown.size() && i < first + rowsPerPage; ++i) m_Shown[i]->shouldLoadImage();
  mc->child<Button>("bPrevious")->Enabled(p > 0);
  mc->child<Button>("bNext")->Enabled(p < pageLimit);
}

void Inbox::page(int step) {
  SOUNDS::Play("click1");
  // Worked out as a signed number, because currentPage is unsigned and a step back from page 0
  // would wrap to a huge value.
  const long next = static_cast<long>(currentPage) + step;
  if (next < 0 || next > static_cast<long>(pageLimit)) return;
  scrollToPage(static_cast<unsigned>(next));
}

void Inbox::sortAll() {
  const SortKey* k = sortKeyOf(currentSort);
  if (!k) return;
  const bool rev = reversed;
  std::stable_sort(all().begin(), all().end(), [k, rev](const Row& a, const Row& b) {
    // The reverse order swaps the arguments instead of negating the result: negation would call
    // equal rows before each other, which std::stable_sort does not allow. Ties keep their earlier
    // order either way.
    return rev ? before(*k, *b, *a) : before(*k, *a, *b);
  });
}

// A new header starts in its first direction with the arrow on frame 2; the same header again
// flips the direction, with frame 3 for reversed.
void Inbox::sortBy(const std::string& header) {
  const SortKey* k = sortKeyOf(header);
  if (!k) return;
  // The old header is reset before the new one is lit. They can be the same header, and the other
  // order would leave it unlit.
  if (!currentSorter.empty()) {
    auto previous = mc->child<clips::LibraryClip>(currentSorter);
    previous->gotoAndStop(1);
    previous->child<Clip>("sorter_mc")->gotoAndStop(1);
  }
  auto arrow = mc->child<clips::LibraryClip>(k->header)->child<Clip>("sorter_mc");
  if (currentSort != k->key) {
    currentSort = k->key;
    reversed = false;
    arrow->gotoAndStop(2);
  } else {
    reversed = !reversed;
    arrow->gotoAndStop(reversed ? 3 : 2);
  }
  currentSorter = k->header;
  sortAll();
  mc->child<clips::LibraryClip>(k->header)->gotoAndStop(2);
  displayArray(all());
  scrollToPage(0);
}

void Inbox::showByDate() {
  // With no current key sortBy takes the date for a new choice. Otherwise, with the date already
  // active, it would flip to oldest first.
  currentSort.clear();
  sortBy("dateBtn");
}

void Inbox::compose() {
  SOUNDS::Play("click1");
  auto window = Message::Create("all");
  composer = window;
  std::weak_ptr<bool> alive = m_Alive;
  window->onComplete = [this, alive] {
    if (const auto a = alive.lock(); a && *a) showByDate();
  };
  // The handler is stored in the window, so a strong reference here would keep the window alive
  // through itself.
  std::weak_ptr<Message> weakWindow = window;
  window->successHandler = [this, alive, weakWindow](const Json& reply) {
    const auto a = alive.lock();
    const auto w = weakWindow.lock();
    if (!a || !*a || !w) return;
    // The recipient is read when the reply arrives, from the picker as it then stands; with none
    // chosen the target is 0.
    const Contact::Ptr to = w->picker.getCurrentData();
    composed(reply, w->subject_txt->text(), to ? to->userid : 0);
  };
  GLOBAL::BlockerAdd();
  window->setPosition(GLOBAL::StageX() + (GLOBAL::StageWidth() - window->width()) / 2, GLOBAL::StageY() + 80);
  if (const auto& layer = GLOBAL::_layerWindows()) layer->addChild(window);
  window->init();
}

// Builds a thread record from what was just sent, so the message is listed without waiting for a
// refresh. It carries the thread id from the reply, so a later merge finds this row instead of
// adding another.
void Inbox::composed(const Json& reply, const std::string& subjectTyped, std::int64_t targetid) {
  const Json record{{"threadid", reply.value("threadid", Json(0))},
                    {"userid", LOGIN::_playerID()},
                    {"targetid", targetid},
                    {"messagetype", "message"},
                    {"unread", 0},
                    {"messageid", reply.value("messageid", Json(0))},
                    {"truceid", 0},
                    {"subject", subjectTyped},
                    {"messagecount", 1},
                    {"updatetime", GLOBAL::Timestamp()}};
  const ThreadData::Ptr t = ThreadData::make(record);
  watch(t);
  pushNewMessage(t);
  showByDate();
}

}  // namespace qf
