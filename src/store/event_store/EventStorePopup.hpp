#pragma once
// The event store window (art EventStorePopupMC): a details tab drawn in the window's art and a
// prizes tab holding the prize grid, the event's title picture and the event experience
// balance. One window for the program run, opened through the popup queue.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/clips/library_clip.hpp"
#include "platform/display/sprite.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class ButtonBrown;
class EventStoreDisplayGrid;

// The title picture of both store windows: the active event's, else Rara Zadodoz's.
std::string eventStoreTitleImage();
// Puts the picture into the holder centred on it (x minus half its width) when it arrives;
// `current` tells whether the holder still wants that picture by then.
void loadCentredPicture(const std::shared_ptr<DisplayObjectContainer>& holder, const std::string& key,
                        std::function<bool()> current);

class EventStorePopup : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "EventStorePopupMC";
  static constexpr const char* kDefaultTitleImage = "events/rarazadodoz/rarazadodoz_event_store_title.png";
  static constexpr int k_DETAILS_TAB = 0, k_PRIZES_TAB = 1;

  static EventStorePopup& instance();

  // Tab 0: details, 1: prizes.
  void Show(int tab = k_PRIZES_TAB);
  void Hide();
  // After a purchase: the balance and the tiles again, on the tab that is selected.
  void Refresh();

  bool showing() const;
  // The tab shown, counted from 0 (-1 before the first Show).
  int selectedTab() const { return selected_; }
  const std::shared_ptr<EventStoreDisplayGrid>& grid() const { return grid_; }
  std::shared_ptr<ButtonBrown> tabButton(int tab) const;
  const std::string& titleImageKey() const { return titleKey_; }

  void setup() override;

 private:
  void selectTab(int tab);
  void showBalance();

  struct Tab {
    std::shared_ptr<ButtonBrown> button;
    DisplayObjectPtr display;
  };
  std::vector<Tab> tabs_;
  std::shared_ptr<EventStoreDisplayGrid> grid_;
  std::string titleKey_;
  int selected_ = -1;
  bool showing_ = false;
};

}  // namespace qf
