// The mailbox's replies, the first byte choosing which one the input is (0: the thread list
// "getmessagethreads", 1: the thread opened from the list "getmessagethread", 2: the people
// mail can go to "getmessagetargets"); the others are the recorded ones. The mailbox opens
// with its inbox, each thread stands once in it, the refresh that reads the list again adds
// none, composing opens its window, and the mailbox closes.
#include <cstdlib>
#include <set>
#include <string>

#include "fuzz_game.hpp"
#include "fuzz_target.hpp"
#include "mailbox/Inbox.hpp"
#include "mailbox/MAILBOX.hpp"
#include "shell/GLOBAL.hpp"

namespace {

constexpr std::int64_t kRecordedThread = 7001;  // the thread of the recorded list

}  // namespace

QF_FUZZ_TARGET(mailbox_reply) {
  using namespace qf;
  const std::size_t which = fuzz::pick(data, size, 3);
  fuzz::Game game;
  game.openYard();
  MAILBOX::Setup();
  const char* routes[] = {"player/getmessagethreads", "player/getmessagethread", "player/getmessagetargets"};
  const char* files[] = {"threads", "thread", "targets"};
  for (std::size_t i = 0; i < 3; ++i)
    game.server().serve(
        routes[i], i == which ? fuzz::text(data, size) : fuzz::recordedChoice("mailbox_reply", files[i]));

  MAILBOX::ShowWithThreadId(kRecordedThread);
  game.settle();
  const auto window = MAILBOX::_mc();
  if (window && window->inbox && window->inbox->listed()) {
    const auto& rows = window->inbox->activeBox();
    std::set<double> ids;
    for (const auto& row : rows)
      if (!ids.insert(row->data->threadid).second) std::abort();  // one thread listed twice
    if (window->inbox->shownRows().size() > rows.size()) std::abort();
    // The refresh reads the same list again: it refreshes the threads and adds none.
    const std::size_t listed = rows.size();
    GLOBAL::t() += MailBox::kRefreshSeconds - GLOBAL::t() % MailBox::kRefreshSeconds;
    MAILBOX::Tick();
    game.settle();
    if (window->inbox->activeBox().size() != listed) std::abort();
    window->inbox->compose();
    game.settle();
  } else if (which == 1) {
    std::abort();  // the recorded list and people, and still no inbox
  }
  MailBox::Hide();
  game.settle();
  if (MAILBOX::_mc()) std::abort();  // the mailbox did not close
  return 0;
}
