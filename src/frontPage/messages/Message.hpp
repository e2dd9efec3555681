#pragma once
// One front-page message: its texts, a picture or a video, an optional call-to-action button,
// whether it applies to the yard now, and when the player last saw it. Messages are shared
// objects: a category owns them, and windows, buttons and listeners reach them weakly or
// strongly as each needs.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/value.hpp"
#include "platform/display/event.hpp"

namespace qf {

class Button;

// The mail window has a Message of its own; the front page's live in their own namespace.
namespace frontPage {

class Category;

class Message : public std::enable_shared_from_this<Message> {
 public:
  using Json = value::Json;
  static constexpr const char* _IMAGE_DIRECTORY = "popups/front_page/";

  // The texts are looked up once, here: the body with `bodyArguments` as its placeholders.
  // Empty image file, button key or video address: none.
  Message(const std::string& titleKey, const std::string& bodyKey, const std::string& imageFile = "",
          const std::string& buttonKey = "", const std::string& videoAddress = "", Json bodyArguments = nullptr);
  virtual ~Message() = default;
  Message(const Message&) = delete;
  Message& operator=(const Message&) = delete;

  std::string name;
  std::string title;
  std::string body;
  std::string imageURL;  // empty: no picture
  std::string videoURL;  // empty: no video
  std::uint32_t timeLastSeen = 0;
  std::weak_ptr<Category> category;
  bool _doesSave = true;
  std::string _buttonCopy;  // empty: no button
  Json _bodyArguments;

  bool hasBeenSeen() const { return timeLastSeen != 0; }

  // What a kind may change.
  virtual bool areRequirementsMet() { return true; }
  // Prepares the window's call-to-action button; a kind that puts its own control in the
  // button's place returns null.
  virtual std::shared_ptr<Button> setupButton(const std::shared_ptr<Button>& button);
  virtual void clickedButton(Event& event);
  virtual void refresh() {}
  virtual void onButtonClick() {}
  virtual void onView() {}
  virtual void setup(const Json& saved);
  virtual Json exportData() const;

  void viewed();
  void markAsUnseenIfOlderThan(std::int64_t seconds);

  // The button actions the kinds share.
  static void buyBuilding(int buildingType, bool closeFirst = true);
  static void buyMenu(int menuGroup = 1, int subGroup = 1, int page = 0);
  static void upgradeBuilding(int buildingType);

  // The statistic every front-page report shares: {"st1": "GTP", "st2": what[, "value"]}.
  static Json statistic(const char* what, const Json& value = nullptr);

 private:
  std::weak_ptr<Button> clickedControl_;
  ListenerId clickListener_;
};

using MessagePtr = std::shared_ptr<Message>;

}  // namespace frontPage
}  // namespace qf
