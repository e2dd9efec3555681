// The cage window's king-of-the-hill tab: Vodudaz and the round's time and loot against its
// two quotas.
#include <algorithm>
#include <cmath>

#include "buildings/CHAMPIONCAGE.hpp"
#include "kingOfTheHill/KOTHHandler.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/champions/ChampionBase.hpp"
#include "monsters/champions/GuardianRecord.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "ui/bubblepopup.hpp"
#include "ui/markup.hpp"
#include "windows/CHAMPIONCAGEPOPUP.hpp"
#include "shell/TimeInText.hpp"

namespace qf {

using Json = value::Json;
using namespace champion_window;

namespace {

// The kind number as the records carry it in t; hasVodudazRecord looks for it and the heal button
// passes it to the cage.
constexpr int kVodudaz = 5;
// Below this level refreshKoth also looks up level + 1 for the markers, so the stats of a level
// past 5 are not asked for.
constexpr int kVodudazTopLevel = 5;
const std::string kVodudazId = "G5";
constexpr int kAbilityLootLevel = 2;
constexpr double kBubbleShorten = 60;
constexpr double kPreviewOffset = 50;
constexpr double kMarkerPad = 2;
constexpr int kMarkerNextFrame = 2;
// Index into the four bubbles_ entries. Marks 1 and 2 use their own number as index, so the
// ability icon takes 3.
constexpr int kAbilityBubble = 3;
constexpr int kPreviewPriority = 1;

// The parts fall into three sets: shown in either case, shown without a Vodudaz record, and shown
// with one. fillKothTab uses the looked-up parts without a null check, so a name added here has to
// exist in the window's art.
const std::vector<std::string> kAlways = {"p3_mcImage",    "p3_tDescription", "p3_gRankBG",     "p3_bTimeleft",
                                          "p3_tTimeleft",  "p3_tLootLeft",    "p3_bLootLeft",   "p3_mcLootMark1",
                                          "p3_mcLootMark2", "p3_timeleft_txt", "p3_looted_txt"};
const std::vector<std::string> kWithout = {"p3_tDescription2"};
const std::vector<std::string> kWith = {"p3_tKothLevel", "p3_damage_txt", "p3_health_txt", "p3_speed_txt",
                                        "p3_buff_txt",   "p3_abilities_txt", "p3_tDamage", "p3_tHealth",
                                        "p3_tSpeed",     "p3_tBuff",     "p3_bDamage",   "p3_bHealth",
                                        "p3_bSpeed",     "p3_bBuff",     "p3_mcAbility1", "p3_bHP",
                                        "p3_tHP",        "p3_bHeal"};

// A missing part counts as zero wide, so a loot bar without its mcBG still gives the marks a
// position, at the bar's left end.
double widthOf(const DisplayObjectPtr& part) { return part ? part->width() : 0; }

}  // namespace

// Joined once on the first call and kept in a static, so the returned reference stays valid for
// later callers.
const std::vector<std::string>& CHAMPIONCAGEPOPUP::kothGroup() {
  static const std::vector<std::string> all = [] {
    std::vector<std::string> out = kAlways;
    out.insert(out.end(), kWithout.begin(), kWithout.end());
    out.insert(out.end(), kWith.begin(), kWith.end());
    return out;
  }();
  return all;
}

// Asks the saved records, not the creature on the map. The tab can therefore show the stat parts
// while CREATURES::_vodudaz() gives null, which refreshKoth checks for separately.
bool CHAMPIONCAGEPOPUP::hasVodudazRecord() const {
  const GuardianRecords& records = GLOBAL::_playerGuardianData();
  return std::any_of(records.begin(), records.end(), [](const GuardianRecordPtr& g) { return g && g->t == kVodudaz; });
}

// Takes the round's figures from the handler so that later refreshes need only the clock and the
// current loot. The thresholds are read in reverse: {5000, 1200.7} gives a first quota of 1200 and
// a second of 5000, which is also the full length of the loot bar. A missing threshold becomes 0,
// and a maximum of 0 makes refreshKoth hide both marks.
void CHAMPIONCAGEPOPUP::prepareKoth() {
  const KOTHHandler& koth = KOTHHandler::instance();
  const auto threshold = [&](std::size_t i) {
    return i < koth.lootThresholds.size() ? std::trunc(koth.lootThresholds[i]) : 0.0;
  };
  kothQuota1_ = threshold(1);
  kothQuota2_ = threshold(0);
  kothLootMax_ = kothQuota2_;
  kothTimePerRound_ = koth.timePerRound;
  // The end is stored as a point in time, so the countdown moves on with the clock alone. At time
  // 5000 with 400 left of a 1000 long round, the end is 5400 and the start 4400.
  kothTimeEnd_ = static_cast<double>(GLOBAL::Timestamp()) + koth.timeToReset;
  kothTimeStart_ = kothTimeEnd_ - koth.timePerRound;
}

void CHAMPIONCAGEPOPUP::fillKothTab() {
  const KOTHHandler& koth = KOTHHandler::instance();
  // The whole group goes dark first, so that parts of the other set do not linger when a record
  // has appeared or gone since the last fill.
  for (const std::string& name : kothGroup()) child<DisplayObject>(name)->setVisible(false);
  const bool has = hasVodudazRecord();
  for (const std::string& name : kAlways) child<DisplayObject>(name)->setVisible(true);
  for (const std::string& name : has ? kWith : kWithout) child<DisplayObject>(name)->setVisible(true);
  kothHeal()->setMouseEnabled(has);
  text("p3_looted_txt")->setHtmlText(boldMarkup(KEYS::Get("vodudaz_looted")));
  text("p3_timeleft_txt")->setHtmlText(boldMarkup(KEYS::Get("vodudaz_remaining")));
  text("p3_tDescription")->setHtmlText(KEYS::Get("mon_vodudazdesc"));
  text("p3_tDescription2")->setHtmlText(KEYS::Get("vodudaz_desc"));
  child<DisplayObject>("p3_mcLootMark1")->setVisible(!koth.hasWonPermanantly());
  child<clips::LibraryClip>("p3_mcAbility1")->gotoAndStop(vodudazPowerLevel_ >= kAbilityLootLevel ? "loot_on" : "loot_off");
  std::string level = boldMarkup(KEYS::Get("mon_vodudaz_level", Json{{"v1", vodudazLevel_}}));
  // The streak text starts at the second win; with one win or none the level stands alone.
  if (koth.wins > 1) level += " " + KEYS::Get("mon_vodudaz_streak", Json{{"v1", koth.wins}});
  text("p3_tKothLevel")->setHtmlText(level);
  kothHeal()->SetupKey("btn_healvodudaz");
  kothHeal()->Enabled(true);
  // The refresh has to come before the listeners: it sets the check on the second mark, and
  // addKothListeners reads that check to decide whether the mark reacts to the pointer.
  refreshKoth();
  addKothListeners();
}

void CHAMPIONCAGEPOPUP::refreshKoth() {
  // Callers may refresh at any time, as nothing happens on another tab or with the feature off.
  // fillKothTab relies on the page being set to this tab before it runs.
  if (_page() != kKothTab || !_kothEnabled()) return;
  const KOTHHandler& koth = KOTHHandler::instance();
  showKothPreview();
  const double now = static_cast<double>(GLOBAL::Timestamp());
  const double elapsed = now - kothTimeStart_, left = kothTimeEnd_ - now;
  auto timeFill = path<DisplayObject>("p3_bTimeleft.mcFill");
  auto lootFill = path<DisplayObject>("p3_bLootLeft.mcFill");
  // The elapsed share of the round on a 400 wide bar: 600 of 1000 gives 240, which becomes a scale
  // of 0.6 below. A round length of zero gives an empty bar instead of a division by zero.
  const double timeWidth = kothTimePerRound_ > 0 ? kRoundBarWidth / kothTimePerRound_ * elapsed : 0;
  // Without quotas there is nothing to fill towards.
  const double lootWidth = kothLootMax_ > 0 ? kRoundBarWidth / kothLootMax_ * koth.totalLoot : 0;
  // No part is passed for these two bars, because their fills are scaled directly below; the width
  // is given under the bar's name, where barTarget looks it up.
  bars_.set(nullptr, "p3_bTimeleft", timeWidth);
  bars_.set(nullptr, "p3_bLootLeft", lootWidth);
  timeFill->setScaleX(timeWidth / kRoundBarWidth);
  lootFill->setScaleX(lootWidth / kRoundBarWidth);
  text("p3_tTimeleft")->setHtmlText(boldMarkup(ToTimeInText(left) + " " + KEYS::Get("koth_bardesc_time")));
  text("p3_tLootLeft")->setHtmlText(boldMarkup(GLOBAL::FormatNumber(koth.totalLoot) + " " + KEYS::Get("koth_bardesc_loot")));

  auto mark1 = child<clips::LibraryClip>("p3_mcLootMark1");
  auto mark2 = child<clips::LibraryClip>("p3_mcLootMark2");
  const bool quotas = kothLootMax_ > 0;
  // Reaching a quota exactly counts as meeting it.
  const bool met1 = koth.totalLoot >= kothQuota1_, met2 = koth.totalLoot >= kothQuota2_;
  mark1->setVisible(quotas && !koth.hasWonPermanantly());
  mark2->setVisible(quotas);
  mark1->child<DisplayObject>("check")->setVisible(met1);
  mark2->child<DisplayObject>("check")->setVisible(met2);
  if (quotas) {
    auto bar = child<clips::LibraryClip>("p3_bLootLeft");
    const double along = widthOf(bar->findChild<DisplayObject>("mcBG"));
    // The first mark is centred on its quota, while the second ends at its own. With the bar at
    // 100, a background 400 wide and quotas of 1200 and 5000, the first is centred on 196 and the
    // second has its right edge at 500, the bar's end, since the maximum is the second quota.
    mark1->setX(bar->x() + along * kothQuota1_ / kothLootMax_ - widthOf(mark1) / 2);
    mark2->setX(bar->x() + along * kothQuota2_ / kothLootMax_ - widthOf(mark2));
    // The bubble names the next quota still to be met. Once permanently won, the first mark is
    // hidden, so its place is taken by the second; with both quotas met no bubble is added.
    if (met1 && !met2) addKothTooltip(2);
    else if (!met1 && !met2) addKothTooltip(mark1->visible() ? 1 : 2);
  }

  ChampionBase* vodudaz = CREATURES::_vodudaz();
  // Time and loot above are refreshed without a champion; the stats and health below need the live
  // one.
  if (!vodudaz) return;
  showLabels(*this, "p3_");
  text("p3_abilities_txt")->setHtmlText(boldMarkup(KEYS::Get("gcage_labelAbilities")));
  const int level = static_cast<int>(vodudaz->_level.Get());
  showStats(*this, bars_, statsAt(kVodudazId, level), "p3_");
  // The first buff strip serves as the marker for the next level: at level 3 it is as wide as the
  // level 4 stat, plus 2 so that it shows past the fill. The same index picks the stat, its value
  // and its bar, so kStatNames and Stats have to keep one order.
  if (level < kVodudazTopLevel) {
    const Stats next = statsAt(kVodudazId, level + 1);
    for (std::size_t i = 0; i < next.size(); ++i) {
      auto bar = child<clips::LibraryClip>(std::string("p3_b") + kStatNames[i]);
      auto marker = bar->child<clips::LibraryClip>("mcBuff1");
      marker->setWidth(fillWidth(static_cast<Stat>(i), next[i]) + kMarkerPad);
      marker->gotoAndStop(kMarkerNextFrame);
      bar->child<DisplayObject>("mcBuff2")->setWidth(0);
      bar->child<DisplayObject>("mcBuff3")->setWidth(0);
    }
  }
  text("p3_tHP")->setHtmlText(value::numberToText(std::floor(vodudaz->health())) + " / " +
                              value::numberToText(std::floor(vodudaz->maxHealth())));
  const double most = vodudaz->maxHealth();
  // The bar is 100 wide at full health, so 2500 of 5000 gives 50. Health below 1 is drawn as 1,
  // which leaves a sliver, and a maximum of zero empties the bar.
  bars_.set(path<DisplayObject>("p3_bHP.mcBar"), "p3_bHP", most > 0 ? 100 / most * std::max(1.0, vodudaz->health()) : 0);
}

void CHAMPIONCAGEPOPUP::showKothPreview() {
  // This runs on every refresh of the tab, so a picture already asked for is not requested again.
  if (kothPreview_ == kKothPreview) return;
  kothPreview_ = kKothPreview;
  auto image = child<clips::LibraryClip>("p3_mcImage");
  image->child<DisplayObject>("videoCanvas")->setVisible(false);
  image->child<DisplayObject>("imageCanvas")->setVisible(true);
  // The picture may arrive after the window has gone, so the callback holds it weakly. It also
  // compares the key, which is why kothPreview_ is set before the request.
  std::weak_ptr<CHAMPIONCAGEPOPUP> weak = std::static_pointer_cast<CHAMPIONCAGEPOPUP>(shared_from_this());
  const std::string key = kothPreview_;
  ImageCache::GetImageWithCallBack(key, ImageCache::Plain([weak, key](const std::string&, const Picture& got) {
                                     auto w = weak.lock();
                                     if (!w || !got || w->kothPreview_ != key) return;
                                     auto canvas = w->path<Sprite>("p3_mcImage.imageCanvas");
                                     canvas->removeChildren();
                                     auto bitmap = std::make_shared<Bitmap>(got);
                                     bitmap->setX(kPreviewOffset);
                                     canvas->addChild(bitmap);
                                   }),
                                   true, kPreviewPriority);
}

// The handlers test these flags, so wiring means raising them. The second mark reacts to the
// pointer only if its quota was still open when the tab was filled.
void CHAMPIONCAGEPOPUP::addKothListeners() {
  kothWired_ = true;
  mark2Wired_ = !path<DisplayObject>("p3_mcLootMark2.check")->visible();
}

void CHAMPIONCAGEPOPUP::removeKothListeners() { kothWired_ = mark2Wired_ = false; }

void CHAMPIONCAGEPOPUP::kothHealClick(Event*) {
  if (!kothWired_) return;
  const ChampionBase* vodudaz = CREATURES::_vodudaz();
  if (vodudaz && vodudaz->health() < vodudaz->maxHealth()) CHAMPIONCAGE::HealGuardian(kVodudaz);
  // Refills the tab whether or not a heal took place, so the health shown follows the champion.
  Switch(kKothTab);
}

void CHAMPIONCAGEPOPUP::onOverKothTooltip(Event*) {
  if (mark2Wired_) addKothTooltip(2);
}

void CHAMPIONCAGEPOPUP::onOutKothTooltip(Event*) {
  if (mark2Wired_) removeKothTooltip(2);
}

void CHAMPIONCAGEPOPUP::onKothAbilityOver(Event*) {
  if (kothWired_) addKothAbilityTooltip();
}

void CHAMPIONCAGEPOPUP::onKothAbilityOut(Event*) {
  if (kothWired_) removeKothAbilityTooltip();
}

namespace {

// A bubble pointing down at the part, just above it and centred on it.
std::shared_ptr<bubblepopupDownBuff> bubbleOver(DisplayObjectContainer& window, const DisplayObject& part,
                                                const std::string& text) {
  // The part's position is used in the window's own coordinates, so it has to be a direct child of
  // the window. Text and size are set before measuring: a part at x 200, 40 wide, under a bubble
  // 100 wide puts the bubble at 170.
  auto bubble = bubblepopupDownBuff::create();
  bubble->Setup(0, 0, text);
  bubble->Resize(kBubbleShorten);
  window.addChild(bubble);
  bubble->setX(part.x() + part.width() / 2 - bubble->width() / 2);
  bubble->setY(part.y() - bubble->height());
  return bubble;
}

}  // namespace

// Takes mark 1 or 2, which is used as an index unchecked. The old bubble goes first, because
// refreshKoth calls this repeatedly and bubbles would otherwise pile up.
void CHAMPIONCAGEPOPUP::addKothTooltip(int mark) {
  removeKothTooltip(mark);
  const double quota = mark == 1 ? kothQuota1_ : kothQuota2_;
  const std::string key = mark == 1 ? "vodudazquota1_tooltip" : "vodudazquota2_tooltip";
  bubbles_[static_cast<std::size_t>(mark)] =
      bubbleOver(*this, *child<DisplayObject>("p3_mcLootMark" + std::to_string(mark)),
                 KEYS::Get(key, Json{{"v1", GLOBAL::FormatNumber(quota)}}));
}

// Mark 0 clears both quota bubbles; the ability bubble has its own removal.
void CHAMPIONCAGEPOPUP::removeKothTooltip(int mark) {
  for (int m : {1, 2}) {
    if (mark != 0 && m != mark) continue;
    auto& bubble = bubbles_[static_cast<std::size_t>(m)];
    if (bubble) bubble->removeFromParent();
    bubble = nullptr;
  }
}

void CHAMPIONCAGEPOPUP::addKothAbilityTooltip() {
  removeKothAbilityTooltip();
  // From power level 2 on the text says the loot bonus is active; below that it names the second
  // quota as the goal.
  const std::string text = vodudazPowerLevel_ >= kAbilityLootLevel
                               ? KEYS::Get("vodudaz_lootbuffactive_tooltip")
                               : KEYS::Get("vodudaz_lootbuff_tooltip", Json{{"v1", GLOBAL::FormatNumber(kothQuota2_)}});
  bubbles_[kAbilityBubble] = bubbleOver(*this, *child<DisplayObject>("p3_mcAbility1"), text);
}

void CHAMPIONCAGEPOPUP::removeKothAbilityTooltip() {
  auto& bubble = bubbles_[kAbilityBubble];
  if (bubble) bubble->removeFromParent();
  bubble = nullptr;
}

bool CHAMPIONCAGEPOPUP::bubbleShown(int mark) const {
  const auto& bubble = bubbles_[static_cast<std::size_t>(mark)];
  // A stored bubble counts as shown only while it still hangs in a display list.
  return bubble && bubble->parent();
}

}  // namespace qf
