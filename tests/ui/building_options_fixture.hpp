#pragma once
// The building options window on the boxes' stage over a home yard in build mode: the English
// texts, buildings made from their records as a yard load makes them, the yard's stock and
// readers of the window's parts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/BuildingClasses.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/core/json.hpp"
#include "platform/text/text_field.hpp"
#include "player/Player.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/ERRORMESSAGE.hpp"
#include "shell/KEYS.hpp"
#include "shell/MESSAGE.hpp"
#include "shell/interfaces/ICoreBuilding.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "support/english.hpp"
#include "support/support.hpp"
#include "ui/Button.hpp"
#include "ui/ui_fixture.hpp"
#include "windows/BUILDINGOPTIONSPOPUP.hpp"
#include "yard/BASE.hpp"
#include "yard/BUILDINGOPTIONS.hpp"
#include "yard/QUEUE.hpp"
#include "yard/WORKERS.hpp"

namespace qf::test {

class BuildingOptionsTest : public UiTest {
 protected:
  using Json = value::Json;

  void SetUp() override {
    UiTest::SetUp();
    useEnglish();
    KEYS::_setup() = true;
    GLOBAL::setMode("build");
    GLOBAL::_loadmode() = "build";
    GLOBAL::t() = 100000;
    BASE::Setup();
    BASE::yardType() = EnumYardType::MAIN_YARD;
    GLOBAL::SetBuildingProps();
    GLOBAL::player() = std::make_shared<Player>();
    GLOBAL::_resourceNames() = {"#r_twigs#", "#r_pebbles#", "#r_putty#", "#r_goo#", "#r_radud#", "#r_time#"};
    WORKERS::Setup();
    QUEUE::Setup();
    QUEUE::Spawn(2);
    TUTORIAL::_stage() = 205;
    stock(1'000'000, 10'000'000);
    BASE::_credits().Set(1000);
    GLOBAL::setTownHall(dynamic_cast<ICoreBuilding*>(&building(kTownHall, Json{{"l", 6}})));
  }
  void TearDown() override {
    GLOBAL::setTownHall(nullptr);
    UiTest::TearDown();
  }
  static constexpr int kTownHall = 14;

  // Every resource of both sets at `amount` under caps of `cap`.
  static void stock(double amount, double cap) {
    for (ResourceSet* set : {&BASE::_resources(), &BASE::_iresources()})
      for (int n = 1; n <= 4; ++n) {
        set->amount(n).Set(amount);
        set->cap(n) = cap;
      }
  }

  // A building of the type set up from its record; `extra` adds record keys.
  static BFOUNDATION& building(int type, const Json& extra = Json::object()) {
    static int nextId = 1;
    Json record{{"t", type}, {"X", 100 * nextId}, {"Y", 0}, {"id", nextId}};
    ++nextId;
    for (const auto& [k, v] : extra.items()) record[k] = v;
    BFOUNDATION& b = BASE::adopt(createBuilding(type));
    InstanceManager::addInstance(b);
    b.Setup(record);
    return b;
  }

  // The window through its opener, as the info panel opens it.
  static std::shared_ptr<BUILDINGOPTIONSPOPUP> open(BFOUNDATION& b, const std::string& mode) {
    BUILDINGOPTIONS::Hide();
    BUILDINGOPTIONS::Show(b, mode);
    EXPECT_TRUE(BUILDINGOPTIONS::_do()) << mode;
    return BUILDINGOPTIONS::_do();
  }
  // Mode "build" for a type, as the build menu makes it.
  std::shared_ptr<BUILDINGOPTIONSPOPUP> forType(int type) {
    auto w = BUILDINGOPTIONSPOPUP::create("build", type);
    GLOBAL::_layerWindows()->addChild(w);
    return w;
  }

  static std::string textOf(const BUILDINGOPTIONSPOPUP& w, std::string_view path) {
    return w.art()->path<TextField>(path)->text();
  }
  static std::string htmlOf(const BUILDINGOPTIONSPOPUP& w, std::string_view path) {
    return w.art()->path<TextField>(path)->htmlText();
  }
  static bool shown(const BUILDINGOPTIONSPOPUP& w, std::string_view path) {
    return w.art()->path<DisplayObject>(path)->visible();
  }
  static std::string labelOf(const BUILDINGOPTIONSPOPUP& w, std::string_view path) {
    return w.art()->path<Button>(path)->labelField()->text();
  }
  // The English text of a key, filled; a key the file lacks fails here rather than be expected as text.
  static std::string key(const std::string& k, const Json& values = nullptr) {
    EXPECT_TRUE(englishTexts().contains(k)) << k;
    return KEYS::Get(k, values);
  }
  static Json v1(const Json& v) { return Json{{"v1", v}}; }

  // The message boxes on the top layer, oldest first.
  static std::vector<std::shared_ptr<MESSAGE>> messageBoxes() {
    std::vector<std::shared_ptr<MESSAGE>> out;
    for (const auto& kid : GLOBAL::_layerTop()->children())
      if (auto box = std::dynamic_pointer_cast<MESSAGE>(kid); box && box->shown()) out.push_back(box);
    return out;
  }
  static std::size_t errorsShown() { return ERRORMESSAGE::state().shown.size(); }
};

}  // namespace qf::test
