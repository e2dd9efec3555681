#pragma once
// Wild mushrooms (type 7): buildings nobody builds. MUSHROOMS seeds the first crop of a main
// yard, grows more for the time the yard was away and sends a worker to pick one.
#include <cstdint>

#include "buildings/BFOUNDATION.hpp"
#include "platform/clips/library_clip.hpp"

namespace qf {

class BMUSHROOM : public BFOUNDATION {
  QF_REGISTRY_CLASS(BMUSHROOM, BFOUNDATION)

 public:
  int _mushroomFrame = 1;  // which of the five pictures, 1..5

  void SetProps() override;
  void Description() override {}
  void Render(const std::string& state = "") override;
  void PlaceB() override;
  // Called by the worker on every frame it stands at the mushroom.
  void HasWorker() override;
  void Click(Event* event = nullptr) override;
  std::optional<Json> Export() override;
  void Setup(const Json& record) override;
  // The building's refresh, then the pictures at their own places (the shake moves only them).
  void updateRasterData() override;

  // The pictures, made once when placed: the top clip (its child mc stopped at the frame)
  // and the shadow clip stopped at the same frame, none before.
  const clips::LibraryClipPtr& topPicture() const { return _topPicture; }
  const clips::LibraryClipPtr& shadowPicture() const { return _shadowPicture; }
  // Where the top picture and the shadow stand; the origin, or near it while shaken.
  Point _pictureAt, _shadowAt;
  // The top turns half transparent while a worker is on the way.
  void showPicking();

 private:
  void makePictures();
  void placePictures();

  clips::LibraryClipPtr _topPicture, _shadowPicture;
  // Draws the top picture with its own opacity: a drawn clip's own transform is not applied.
  ClipPtr _topHolder;
  bool _drawn = false;
  std::string _drawnState;
  int _drawnLevel = -1;
};

class MUSHROOMS {
 public:
  MUSHROOMS() = delete;
  static constexpr int kMaxCrop = 20;
  static constexpr int kMaxGrowth = 10;
  static constexpr std::int64_t kPeriod = 17280;  // 4.8 hours
  static constexpr int kSpawnTries = 5000;

  // Restores, seeds and grows the yard's mushrooms (the yard load, once the yard is on screen).
  static void Setup();
  // Grows that many mushrooms at random places.
  static void Spawn(int count);
  // The pick button: sends a worker, or shows the no-worker popup.
  static void PickWorker(BMUSHROOM& mushroom);
  // The worker has shaken the mushroom; false while a purchase is waiting.
  static bool Pick(BMUSHROOM& mushroom);
  // Whether a mushroom at the projected spot pays Radud; the same answer for the same spot.
  static bool IsRadudSpot(double x, double y);

 private:
  static bool guarded();
  static BMUSHROOM* create(double x, double y, std::uint32_t id, int frame);
};

}  // namespace qf
