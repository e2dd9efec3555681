#pragma once
// The flinger (type 5): throws the player's monsters into other yards. It keeps the hub's
// handle to the yard's flinger (also while it is being built) and, in "build" mode, the
// player's own flinger level, which outlives visits to other yards.
#include <string>

#include "buildings/BFOUNDATION.hpp"

namespace qf {

class BUILDING5 : public BFOUNDATION {
  QF_REGISTRY_CLASS(BUILDING5, BFOUNDATION)

 public:
  static constexpr int k_TYPE = 5;
  BUILDING5();

  // How many second-generation map cells a yard can fling with a flinger of the level.
  static int getFlingerRange(int level, bool mainYard);

  void Description() override;
  int tickLimit() const override;
  void Tick(int seconds) override;
  void Cancel() override;
  void PlaceB() override;
  void Upgraded() override;
  void RecycleC() override;
  void Constructed() override;
  void Setup(const Json& record) override;
};

// What the flinger and the catapult share.
namespace launcher {

// One 90 by 90 square; the inner square is the expensive part of the path.
void setShape(BFOUNDATION& b);
// Works once built and at no less than half health; set on every one-second tick.
void updateCanFunction(BFOUNDATION& b);
// The base texts, with the kind's own upgrade text below the top level.
void describe(BFOUNDATION& b, const char* upgradeKey);

// The story the brag button asks the page to post.
struct FeedStory {
  std::string id, title, body, picture;
};
// The built or upgraded window: bold title, text, the highlighted brag button that posts the
// story and closes the window, and the popup picture.
void showBrag(const std::string& title, const std::string& text, FeedStory story);

}  // namespace launcher

}  // namespace qf
