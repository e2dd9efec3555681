/*
 * Sets up the contest's event entry with its pictures and messages, and turns a loot score into
 * the bar's progress. The thresholds are read from KOTHHandler at each score, and the button opens
 * the cage window's tab only if the handler says the player qualifies.
 */
#include "kingOfTheHill/KingOfTheHill.hpp"

#include "buildings/CHAMPIONCAGE.hpp"
#include "frontPage/messages/DebugMessage.hpp"
#include "kingOfTheHill/KOTHHandler.hpp"
#include "kingOfTheHill/KOTHMessages.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"

namespace qf {

KingOfTheHill::KingOfTheHill() : ReplayableEvent(ID, "Champion Rure zu ver Idov", 0, k_DURATION, k_START_DATE) {
  _buttonCopy = KEYS::Get("btn_info");
  _titleImage = "events/koth/koth_title.png";
  _imageURL = "events/koth/koth_reward.png";
  setMessages({std::make_shared<KOTHPromoMessage1>(), std::make_shared<KOTHPromoMessage2>(),
               std::make_shared<KOTHPromoMessage3>(), std::make_shared<KOTHStartMessage>(),
               std::make_shared<frontPage::DebugMessage>()});
}

void KingOfTheHill::score(double v) {
  ReplayableEvent::score(v);
  const std::vector<double>& thresholds = KOTHHandler::instance().lootThresholds;
  if (thresholds.empty()) {
    progress(0);
    return;
  }
  double upper = thresholds.front(), lower = 0;
  // Finds the band the loot lies in. With thresholds 1000, 400 and 0, a loot of 700 gives (700 -
  // 400) / (1000 - 400) = 0.5. From 1000 up, the band is 0 to 1000.
  if (v < upper) {
    for (std::size_t i = 1; i < thresholds.size(); ++i) {
      if (v >= thresholds[i]) {
        upper = thresholds[i - 1];
        lower = thresholds[i];
        break;
      }
    }
  }
  // A band of no width (equal thresholds, or a top threshold of 0) is met or not.
  if (upper == lower) {
    progress(v >= lower ? 1 : 0);
    return;
  }
  progress((v - lower) / (upper - lower));
}

void KingOfTheHill::pressedActionButton() {
  if (!KOTHHandler::doesQualify()) {
    GLOBAL::Message(KEYS::Get("msg_vodudaz_nomr2"));
    return;
  }
  CHAMPIONCAGE::ShowVodudazTab();
}

}  // namespace qf
