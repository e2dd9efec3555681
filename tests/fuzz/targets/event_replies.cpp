// The replayable events' replies under "qf/event/", the first byte choosing which one the
// input is (the others are the recorded ones): 0 the war's "loadbases", 1 "geteventscore",
// 2 "updatescore", 3 "copybase", 4 "resetevent", 5 the yard crawl's "loadbases". The war
// starts at home, gains its final score (which asks for the copied yard), is saved and reset;
// the crawl starts and reads its yards.
// - Every score the client reports is a finite gain, and a gain brings at most one correction.
// - The war's save record reads back, and the copied yard is asked for at most once.
// - The crawl's score counts its destroyed yards, no more than it has.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz_game.hpp"
#include "fuzz_target.hpp"
#include "progression/TUTORIAL.hpp"
#include "replayableEvents/ReplayableEventKinds.hpp"
#include "replayableEvents/ZeviduruWarEvent.hpp"
#include "rewarding/RewardLibrary.hpp"
#include "shell/JSON.hpp"
#include "ui/POPUPS.hpp"

namespace {

// The score gains the client reported so far.
std::size_t reportedGains(qf::fuzz::Game& game) {
  std::size_t n = 0;
  for (const auto& form : game.server().formsTo("qf/event/updatescore")) {
    const auto delta = form.find("delta");
    if (delta == form.end()) std::abort();
    const double d = std::strtod(delta->second.c_str(), nullptr);
    if (!std::isfinite(d) || d <= 0) std::abort();  // a loss or no number sent as a gain
    ++n;
  }
  return n;
}

}  // namespace

QF_FUZZ_TARGET(event_replies) {
  using namespace qf;
  const std::size_t which = fuzz::pick(data, size, 6);
  fuzz::Game game;
  game.openYardWithBuildings();
  TUTORIAL::_stage() = TUTORIAL::_endstage;
  POPUPS::Setup();
  RewardLibrary::initialize();
  const std::string input = fuzz::text(data, size);
  const char* routes[] = {"loadbases", "geteventscore", "updatescore", "copybase", "resetevent"};
  const char* files[] = {"war_bases", "score", "updated", "copied", "reset"};
  for (std::size_t i = 0; i < 5; ++i)
    game.server().serve(std::string("qf/event/") + routes[i],
                        i == which ? input : fuzz::recordedChoice("event_replies", files[i]));

  auto war = std::make_shared<ZeviduruWarEvent>();
  war->initialize();
  game.settle();
  const std::size_t before = reportedGains(game);
  war->score(std::max(war->score(), ZeviduruWarEvent::k_FINAL_ATTACK_SCORE - 1) + 1);
  game.settle();
  if (reportedGains(game) > before + 2) std::abort();  // the gain and at most one correction
  if (game.server().formsTo("qf/event/copybase").size() > 1) std::abort();

  // The save record is written and read back by the next load (the war's yards and waves are
  // the server score's, not the record's).
  auto again = std::make_shared<ZeviduruWarEvent>();
  again->importData(JSON::decode(JSON::encode(war->exportData())));

  war->reset();
  game.settle();
  (void)reportedGains(game);

  game.server().serve("qf/event/loadbases",
                      which == 5 ? input : fuzz::recordedChoice("event_replies", "crawl_bases"));
  auto crawl = std::make_shared<Veruvavover>();
  crawl->initialize();
  game.settle();
  if (crawl->intactBaseList()) {
    if (crawl->intactBaseList()->size() > crawl->yardsToDestroy()) std::abort();
    if (crawl->yardsDestroyed() + crawl->intactBaseList()->size() != crawl->yardsToDestroy()) std::abort();
  }
  if (crawl->progress() > 1) std::abort();
  (void)reportedGains(game);
  crawl->pressedActionButton();
  game.settle();
  return 0;
}
