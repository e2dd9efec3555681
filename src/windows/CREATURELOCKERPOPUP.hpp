#pragma once
// The creature locker window: the kinds of the yard's realm page by page with their unlock
// state, and the kind shown with its stats, its unlock terms and the start, cancel, speed-up
// and instant-unlock buttons.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/clips/library_clip.hpp"
#include "platform/display/sprite.hpp"
#include "platform/fx/tween.hpp"
#include "ui/frame.hpp"

namespace qf {

class Event;

class CREATURELOCKERPOPUP : public Sprite, public FramedWindow {
 public:
  static constexpr const char* kArt = "CREATURELOCKERPOPUP_CLIP";
  static constexpr const char* kRowArt = "CreatureLockerItem";
  static constexpr int _minPages = 1, _maxPages = 4;
  static constexpr double kRowHeight = 40, kRowBarWidth = 156;
  using MouseHandler = std::function<void(Event*)>;

  static std::shared_ptr<CREATURELOCKERPOPUP> create();
  CREATURELOCKERPOPUP();
  ~CREATURELOCKERPOPUP() override;

  // Rebuilds the page's list and the page buttons.
  void List();
  MouseHandler Show(const std::string& code);
  // Shows a kind; empty for the realm's first.
  void ShowB(const std::string& code = "");
  void PagePrevious();
  void PageNext();
  void Start();
  void Stop();
  void Speedup();
  void InstantUnlock();
  // The kind shown drawn again, then the list.
  void Update();
  void Tick();
  void Hide() override;
  bool offersHide() const override { return true; }
  void Center();
  void ScaleUp();

  // The picture the feed post of an unlocked kind shows.
  static std::string feedPicture(const std::string& code);

  const clips::LibraryClipPtr& art() const { return art_; }
  const std::string& creatureID() const { return _creatureID; }
  std::int64_t instantUnlockCost() const { return _instantUnlockCost; }
  // The rows of the page shown, in list order, each named by its kind.
  const std::vector<clips::LibraryClipPtr>& rows() const { return rows_; }
  // The bar widths of the kind shown: speed, health, damage, cost, housing, time.
  const std::array<double, 6>& barTargets() const { return barTargets_; }

 private:
  void build();
  std::shared_ptr<CREATURELOCKERPOPUP> self();
  void showCosts(const std::string& id);
  void showStats(const std::string& id);
  void showButtons(const std::string& id);
  void wire(const char* path, void (CREATURELOCKERPOPUP::*action)());

  clips::LibraryClipPtr art_;
  std::shared_ptr<Sprite> _mcList;
  std::vector<clips::LibraryClipPtr> rows_;
  std::vector<std::string> _tempCreatureList;
  std::string _creatureID;
  std::string portraitKey_;
  std::int64_t _instantUnlockCost = 0;
  std::array<double, 6> barTargets_{};
  fx::TweenScope tweens_;
};

}  // namespace qf
