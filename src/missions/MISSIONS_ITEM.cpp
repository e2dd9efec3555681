/*
 * Turns a quest's table position, passed as decimal text, into a row of the mission list. questOf
 * resolves the key, createForMission copies the quest into the clip, and construct fills in the
 * texts, icon and completion before Init picks the frame and adds the click listener. On a press
 * the listener checks the row and its key again, because the table can change under a standing
 * row, and then queues a MISSIONS_INFO window.
 */
#include "missions/MISSIONS_ITEM.hpp"

#include <cctype>
#include <charconv>

#include "missions/MISSIONS_INFO.hpp"
#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"
#include "progression/QUESTS.hpp"
#include "progression/QuestDetail.hpp"
#include "progression/TUTORIAL.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI2.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {

namespace {

// UTF-8 continuation bytes have the bits 10 on top, which tells them from the first byte of a
// character.
bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The byte offset after the first `n` characters of UTF-8 text (its size when shorter).
std::size_t afterCharacters(const std::string& text, std::size_t n) {
  // Each round steps over a first byte and then its continuation bytes: for a two-byte letter
  // followed by "x" and n = 1 the result is 2.
  std::size_t at = 0;
  for (std::size_t count = 0; at < text.size() && count < n; ++count) {
    ++at;
    while (at < text.size() && continuation(static_cast<unsigned char>(text[at]))) ++at;
  }
  return at;
}

std::size_t characters(const std::string& text) {
  std::size_t n = 0;
  for (unsigned char c : text) n += continuation(c) ? 0 : 1;
  return n;
}

// A cut at `at` that would fall inside a tag or an entity moves back to its start.
std::size_t outsideMarkup(const std::string& text, std::size_t at) {
  // A '>' found at or after the cut, or none at all (npos is larger than any cut), means the cut
  // is inside the tag. With '<' at 2 and '>' at 4, a cut at 4 moves back to 2 and a cut at 5
  // stays.
  if (const std::size_t open = text.rfind('<', at == 0 ? 0 : at - 1); open != std::string::npos && open < at) {
    if (text.find('>', open) >= at) at = open;
  }
  // Only letters, digits and '#' may stand between the '&' and the cut for it to count as an
  // entity, so an '&' followed by a space is plain text and does not move the cut.
  if (const std::size_t amp = text.rfind('&', at == 0 ? 0 : at - 1); amp != std::string::npos && amp < at) {
    bool entity = true;
    for (std::size_t i = amp + 1; i < at && entity; ++i)
      entity = std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '#';
    if (entity && text.find(';', amp) >= at) at = amp;
  }
  return at;
}

}  // namespace

// Markup counts towards the length although it does not show. A text of 50 characters stays whole,
// one of 51 becomes at most 46 plus the three dots.
std::string MISSIONS_ITEM::shortDescription(const std::string& text) {
  if (characters(text) <= kLongestDescription) return text;
  return text.substr(0, outsideMarkup(text, afterCharacters(text, kCutDescription))) + "...";
}

// The whole key must be a plain decimal number: "12" is read, while "12a", "-1" and an empty key
// give null. The pointer leads into the current table, so callers that outlive it must copy the
// record.
const QuestRecord* MISSIONS_ITEM::questOf(const std::string& missionID) {
  std::size_t index = 0;
  const char* end = missionID.data() + missionID.size();
  const auto [ptr, ec] = std::from_chars(missionID.data(), end, index);
  if (missionID.empty() || ec != std::errc() || ptr != end) return nullptr;
  const QuestTable& table = QUESTS::_quests();
  return index < table.size() ? &table[index] : nullptr;
}

std::shared_ptr<MISSIONS_ITEM> MISSIONS_ITEM::create(const std::string& missionID) {
  auto row = createForMission<MISSIONS_ITEM>(missionID);
  if (row) row->construct();
  return row;
}

void MISSIONS_ITEM::construct() {
  const QuestRecord& q = _missionObject;
  child<TextField>("tName")->setHtmlText("<b>" + q.nameText() + "</b>");
  child<TextField>("tDesc")->setHtmlText(shortDescription(questdetail::description(q)));
  // Presses on the texts or the icon then count as presses on the row, which holds the listener.
  setMouseChildren(false);
  if (!q.questicon.empty()) {
    // The icon can arrive after a rebuild has dropped this row, and the weak reference lets the
    // callback notice that.
    const std::weak_ptr<MISSIONS_ITEM> weak = std::static_pointer_cast<MISSIONS_ITEM>(shared_from_this());
    ImageCache::GetImageWithCallBack("missionicon/" + q.questicon,
                                     ImageCache::Plain([weak](const std::string&, const Picture& picture) {
                                       auto row = weak.lock();
                                       if (!row || !picture) return;
                                       row->child<Sprite>("mcImage")->addChild(std::make_shared<Bitmap>(picture));
                                     }));
  }
  // Must be set before Init, which chooses the row's frame from it.
  _isComplete = QUESTS::completion(q.id) == 1;
  Init(false);
}

// While a raid's banner stands a row opens nothing: its detail would cover the banner.
bool MISSIONS_ITEM::clickable() const {
  return GLOBAL::mode() == GLOBAL::e_BASE_MODE().BUILD && !_isDisable && !UI2::_showWarning();
}

// May be run again at any time: hasListener_ keeps the click listener single. Disabling does not
// remove that listener, which is why ShowMission asks clickable() on every press.
void MISSIONS_ITEM::Init(bool disabled) {
  _isDisable = disabled;
  if (clickable()) {
    setButtonMode(true);
    setUseHandCursor(true);
    if (!hasListener_) {
      hasListener_ = true;
      addEventListener(events::kClick, ShowMission(_missionID));
    }
    gotoAndStop(_isComplete ? kCompleted : kOpen);
  } else {
    setButtonMode(false);
    setUseHandCursor(false);
    gotoAndStop(_isComplete ? kCompletedDisabled : kOpenDisabled);
  }
}

std::function<void(Event&)> MISSIONS_ITEM::ShowMission(const std::string& missionID) {
  const std::weak_ptr<MISSIONS_ITEM> weak = std::static_pointer_cast<MISSIONS_ITEM>(shared_from_this());
  return [weak, missionID](Event&) {
    auto row = weak.lock();
    if (!row || !row->clickable()) return;
    // A key the current table no longer gives this quest is stale: no detail.
    const QuestRecord* q = questOf(missionID);
    if (!q || q->id != row->_missionKey) return;
    const bool completed = QUESTS::completion(q->id) == 1;
    // Until the tutorial is finished, an open quest shows no detail at any stage, and a completed
    // one does so from stage 26 on.
    if (!TUTORIAL::hasFinished() && !(completed && TUTORIAL::_stage() >= kTutorialDetailStage)) return;
    auto info = MISSIONS_INFO::create(missionID);
    if (!info) return;
    POPUPS::Push(info);
    SOUNDS::Play("click1");
    QUESTS::_open() = true;
  };
}

std::function<void(Event&)> MISSIONS_ITEM::MissionRollOver(const std::string&) {
  return [](Event&) {};
}

}  // namespace qf
