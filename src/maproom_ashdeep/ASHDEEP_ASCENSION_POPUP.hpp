#pragma once
// The ascension window: the realm's monsters that may climb to the surface, queued kind by
// kind within the free housing space; the transfer button houses the queue beside the portal,
// sends the realm what is left and closes the window.
#include <array>
#include <map>
#include <memory>
#include <string>

#include "platform/clips/library_clip.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/utils/SecNum.hpp"

namespace qf {

class Button;
class TextField;

class ASHDEEP_ASCENSION_POPUP : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "AshdeepTransferPopup_CLIP";
  static constexpr const char* kRowArt = "AshdeepTransferMonster_CLIP";
  static constexpr int NUM_MONSTER_ENTRIES = 15;
  // Spiral of the ascended monsters around the spawn centre, in pixels per unit of ln n.
  static constexpr double kSpiralStep = 16;
  static constexpr double kSpawnOffset = 100;

  static std::shared_ptr<ASHDEEP_ASCENSION_POPUP> create();
  void setup() override;

  void Update();
  bool QueueMonster(const std::string& id);
  bool UnqueueMonster(const std::string& id);
  void AscendQueuedMonsters();
  static void IconLoaded(const std::string& key, const Picture& picture, const ImageCache::Extra& extra);
  void Hide();
  void Center();
  void ScaleUp();

  // Where the n-th ascended monster (from 1) lands around the centre.
  static Point SpiralPoint(Point centre, int n);

  std::map<std::string, SecNum> _queuedForAscension;
  std::array<clips::LibraryClipPtr, NUM_MONSTER_ENTRIES> _monsterUi;
  std::array<std::string, NUM_MONSTER_ENTRIES> _monsterUiIds;
  SecNum _newHousingUsed;
  double _storageWidth = 0;

  // Row i (0-based) and its parts.
  std::shared_ptr<Button> addButton(int i) const;
  std::shared_ptr<Button> removeButton(int i) const;
  std::shared_ptr<TextField> available(int i) const;

 private:
  // The number of the kind that may still ascend (0 when it has none or isn't offered).
  static std::int64_t mayAscend(const std::string& id);
  static double sizeOf(const std::string& id);
};

}  // namespace qf
