#pragma once
// The siege window on the boxes' stage over a home yard in build mode: the English texts, the
// lab and the factory made from their records as a yard load makes them, the weapons' stock,
// and readers of the window's parts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "buildings/BuildingClasses.hpp"
#include "buildings/SiegeBuilding.hpp"
#include "platform/core/json.hpp"
#include "platform/text/text_field.hpp"
#include "player/Player.hpp"
#include "shell/KEYS.hpp"
#include "shell/MESSAGE.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "siege/SiegeWeapons.hpp"
#include "siege/ui/SiegeBuildingPopup.hpp"
#include "support/english.hpp"
#include "support/support.hpp"
#include "platform/clips/image_slot.hpp"
#include "ui/Button.hpp"
#include "ui/ScrollSet.hpp"
#include "ui/ui_fixture.hpp"
#include "yard/BASE.hpp"
#include "yard/QUEUE.hpp"
#include "yard/WORKERS.hpp"

namespace qf::test {

class SiegeWindowTest : public UiTest {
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
    // Workers for the buildings that load under construction or upgrading.
    WORKERS::Setup();
    QUEUE::Setup();
    QUEUE::Spawn(3);
  }

  // A lab (134) or factory (133) set up from its record; `extra` adds record keys.
  static SiegeBuilding& building(int type, const Json& extra = Json::object()) {
    static int nextId = 1;
    Json record{{"t", type}, {"X", 100 * nextId}, {"Y", 0}, {"id", nextId}};
    ++nextId;
    for (const auto& [k, v] : extra.items()) record[k] = v;
    BFOUNDATION& b = BASE::adopt(createBuilding(type));
    InstanceManager::addInstance(b);
    b.Setup(record);
    auto* siege = dynamic_cast<SiegeBuilding*>(&b);
    EXPECT_NE(siege, nullptr) << type;
    return *siege;
  }
  static SiegeBuilding& lab(int level = 1, const Json& jobs = Json::object()) {
    return building(SiegeLab::ID, Json{{"l", level}, {"unlockingWeapons2", jobs}});
  }
  static SiegeBuilding& factory(const Json& jobs = Json::object()) {
    return building(SiegeFactory::ID, Json{{"unlockingWeapons2", jobs}});
  }
  static SiegeWeapon& weapon(const std::string& id) { return *SiegeWeapons::getWeapon(id); }
  // The stock as the home load registers it: {id: [level, quantity]}.
  static void stock(std::initializer_list<std::tuple<const char*, int, int>> weapons) {
    Json saved = Json::object();
    for (const auto& [id, level, quantity] : weapons) saved[id] = Json{{"level", level}, {"quantity", quantity}};
    SiegeWeapons::importWeapons(saved);
  }

  // Opens the window through the buildings' road and hands it back.
  std::shared_ptr<SiegeBuildingPopup> open(const std::string& tab,
                                           const std::optional<std::string>& weaponID = std::nullopt) {
    SiegeBuilding::Show(tab, weaponID);
    auto w = std::dynamic_pointer_cast<SiegeBuildingPopup>(SiegeBuilding::windowState().window);
    EXPECT_TRUE(w) << "no siege window is open";
    return w;
  }

  static std::string textOf(const clips::LibraryClip& clip, std::string_view path) {
    return clip.path<TextField>(path)->text();
  }
  static bool shown(const clips::LibraryClip& clip, std::string_view path) {
    return clip.path<DisplayObject>(path)->visible();
  }
  // The English text of a key, filled; a key the file lacks fails here rather than be expected as text.
  static std::string key(const std::string& k, const Json& values = nullptr) {
    EXPECT_TRUE(englishTexts().contains(k)) << k;
    return KEYS::Get(k, values);
  }
  static Json v1(const Json& v) { return Json{{"v1", v}}; }
  static std::string labelOf(const clips::LibraryClip& clip, std::string_view path) {
    return clip.path<Button>(path)->labelField()->text();
  }
  static double barShare(const clips::LibraryClip& clip, const std::string& bar, const char* layer) {
    return clip.path<DisplayObject>(bar + "." + layer)->scaleX();
  }
  // The message box on the top layer that was opened last, or none.
  static std::shared_ptr<MESSAGE> lastMessage() {
    const auto& kids = GLOBAL::_layerTop()->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
      if (auto box = std::dynamic_pointer_cast<MESSAGE>(*it)) return box;
    return nullptr;
  }
};

}  // namespace qf::test
