#pragma once
// One prize tile of the event store's grid (art EventStoreDisplayItem): the prize's name, its
// picture (or its locked look), the balance against its cost on one of three bars, and a lock
// or a tick. Its state is worked out once, when it is made, from the balance and the held
// rewards; a click opens the prize window for it.
#include <memory>
#include <optional>
#include <string>

#include "platform/clips/library_clip.hpp"
#include "platform/display/event.hpp"

namespace qf {

class Reward;
struct EventStorePrizeRecord;

class EventStorePrize : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "EventStoreDisplayItem";
  enum class Look { Available, Locked, Purchased };

  static std::shared_ptr<EventStorePrize> create(const EventStorePrizeRecord& record);
  ~EventStorePrize() override;

  const std::string& id() const { return id_; }
  const std::string& nameKey() const { return nameKey_; }
  const std::string& descriptionKey() const { return descriptionKey_; }
  const std::string& imageURL() const { return imageURL_; }
  const std::string& lockedImageURL() const { return lockedImageURL_; }
  const std::string& previewImageURL() const { return previewImageURL_; }
  // The held reward, a new one of the prize's kind, or null.
  const std::shared_ptr<Reward>& correspondingReward() const { return correspondingReward_; }
  const std::optional<double>& correspondingRewardValue() const { return correspondingRewardValue_; }
  int xpCost() const { return xpCost_; }
  Look look() const { return look_; }
  bool locked() const { return look_ == Look::Locked; }
  // The picture the tile shows (its own or the locked one).
  const std::string& shownImageURL() const { return shownImage_; }

  void Destroy();

 private:
  void build(const EventStorePrizeRecord& record);
  void showBalance();
  void showLook(Look look);
  void loadPicture(const std::string& key);

  std::string id_, nameKey_, descriptionKey_, imageURL_, lockedImageURL_, previewImageURL_, shownImage_;
  std::shared_ptr<Reward> correspondingReward_;
  std::optional<double> correspondingRewardValue_;
  int xpCost_ = 0;
  Look look_ = Look::Locked;
  DisplayObjectPtr picture_;
  ListenerId click_;
  bool destroyed_ = false;
};

}  // namespace qf
