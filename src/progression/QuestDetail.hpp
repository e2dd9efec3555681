#pragma once
// What the quest window's detail and the mission list draw alike from a quest: its texts with
// the live counters filled in, the reward (a monster line, a siege-weapon line or the five
// resource boxes) and the picture that belongs to the panel that asked for it.
#include <memory>
#include <string>

#include "platform/clips/library_clip.hpp"
#include "progression/QuestRecord.hpp"
#include "rendering/ImageCache.hpp"

namespace qf {

class PopupInfoMonster;
class SpecialRewardInfo;

namespace questdetail {

// The first occurrence of each progress marker ("#mushroomspicked#", ...) replaced by its
// number.
std::string fillMarkers(std::string text);
// The description text with its placeholders and markers filled.
std::string description(const QuestRecord& q);
// The hint line: empty for a completed quest or one without a hint.
std::string hint(const QuestRecord& q, bool completed);
// The reward box frame of reward n (1 to 5): n on the surface, n + 6 in a yard loaded in a
// realm mode.
int rewardFrame(int n);

// The reward lines a detail may hold besides its five boxes.
struct RewardLines {
  std::shared_ptr<PopupInfoMonster> monster;
  std::shared_ptr<SpecialRewardInfo> special;
};
// Fills the reward of `panel` (boxes R1 to R5): monsters first, then a siege weapon, else the
// five amounts, zeros included.
RewardLines showReward(clips::LibraryClip& panel, const QuestRecord& q);

// Loads "popups/" + the quest's picture into the panel's mcImage, unless the panel has been
// replaced (`current` no longer answers it) or is gone when the picture arrives.
void loadPicture(const std::shared_ptr<clips::LibraryClip>& panel, const QuestRecord& q,
                 std::function<bool(const clips::LibraryClip&)> current);
// The arrival step of that load.
void pictureArrived(const std::weak_ptr<clips::LibraryClip>& panel, const Picture& picture,
                    const std::function<bool(const clips::LibraryClip&)>& current);

}  // namespace questdetail
}  // namespace qf
