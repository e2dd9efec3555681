#pragma once
// The static hub of the game. Its state lives in the game context; each member is reached
// through a static accessor that gives a reference into that state. Only the members the
// shell's core types need are here so far; the hub's set-up, clocks, dialogs and flags add
// theirs in the same form.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/clock.hpp"
#include "platform/core/local_store.hpp"
#include "platform/core/page_bridge.hpp"
#include "platform/display/stage.hpp"
#include "platform/fx/tween.hpp"
#include "shell/DialogBoxes.hpp"
#include "shell/GlobalMembers.hpp"
#include "shell/enums/EnumBaseMode.hpp"
#include "shell/events/GameEventDispatcher.hpp"

namespace qf {

class Event;
class ITickable;
class Timers;
class ICoreBuilding;
class MonsterBase;
namespace catalogue {
struct BuildingProps;
class Catalogue;
}  // namespace catalogue

class GLOBAL {
 public:
  GLOBAL() = delete;

  // The one game-wide dispatcher: building, attack and monster events and
  // "languageFileLoaded" travel through it.
  static GameEventDispatcher& eventDispatcher();
  // The base-mode texts that the current mode is compared with.
  static const EnumBaseMode& e_BASE_MODE();

  // --- hub state, set-up, formatting, page bridge, stats, flags and screen ---
#define QF_GLOBAL_DECLARE(type, name, ...) static type& name();
  QF_GLOBAL_MEMBERS(QF_GLOBAL_DECLARE)
#undef QF_GLOBAL_DECLARE

  static constexpr bool DOES_USE_SCROLL = false;
  static constexpr int k_MAX_NUMBER_OF_OUTPOSTS = 3500;
  static constexpr int _fbPromoTimer = 604800;
  static constexpr int ERROR_OOPS_ONLY = 0;
  static constexpr int ERROR_OOPS_AND_ORANGE_BOX = 1;
  static constexpr int ERROR_ORANGE_BOX_ONLY = 2;

  // Platform services the hub reaches: the stage, the page bridge (none: local mode), the
  // millisecond clock, the tweener of hub animations and the browser opener. Start-up
  // installs them; tests install their own.
  using UrlOpener = std::function<void(const std::string& url, const std::string& window)>;
  static StagePtr& stage();
  static void setPageBridge(std::shared_ptr<PageBridge> bridge);
  static PageBridge* pageBridge();
  static void setClock(std::shared_ptr<Clock> clock);
  static const Clock& clock();
  static fx::Tweener& tweener();
  static UrlOpener& urlOpener();
  // What the default opener starts a browser with (argv); empty: the desktop's launcher.
  using BrowserLauncher = std::function<bool(const std::vector<std::string>& argv)>;
  static BrowserLauncher& browserLauncher();
  // The local store "qfnz_data" (language and token); none until start-up opens it.
  static std::shared_ptr<LocalStore>& localStore();
  // Calls into libraries above the shell, installed by them (unset: nothing to do).
  struct UpwardHooks {
    std::function<void(const std::string&)> prependImagePath;  // the picture cache's root
  };
  static UpwardHooks& upward();
  // The building catalogue; its live table is _buildingProps.
  static catalogue::Catalogue& catalogue();

  // Modes.
  static const std::string& mode() { return _mode(); }
  static void setMode(const std::string& m) { _mode() = m; }
  static bool isInAttackMode();
  static bool isValidMode(const std::string& m);
  static bool isAshdeepMode(const std::string& m);
  static std::string ashdeepToDefaultMode(const std::string& m);
  static bool AshdeepMode(const std::string& m = "");

  // The player records.
  static std::shared_ptr<Player>& player() { return _player(); }
  static const std::shared_ptr<Player>& attackingPlayer() { return _attackingPlayer(); }
  static void setAttackingPlayer(std::shared_ptr<Player> p);
  static BFOUNDATION* townHall() { return _bTownhall(); }
  static void setTownHall(ICoreBuilding* core);

  // Set-up of a load and the yard pointers.
  static void Setup(const std::string& baseMode = "build");
  static void Clear();
  static void SetBuildingProps();
  // The live table's record of a type (_buildingProps), or none.
  static const catalogue::BuildingProps* buildingRecord(int type);
  static void LanguageSetup();
  static void WaitShow(const std::string& text = "");
  static void WaitHide();
  static std::string getResourceName(const std::string& id, bool ashdeep = false);
  static std::string getResourceFrame(const std::string& id, bool ashdeep = false);

  // Dialog front doors.
  static std::function<void()> ErrorMessage(const std::string& text = "", int kind = ERROR_OOPS_ONLY);
  static std::shared_ptr<MESSAGE> Message(const std::string& text, const std::string& label1 = "",
                                          MessageAction action1 = {}, value::Json args1 = nullptr,
                                          const std::string& label2 = "", MessageAction action2 = {},
                                          value::Json args2 = nullptr, int unused = 1, bool closable = true);
  static void Confirm(const std::string& text, const std::string& label = "", MessageAction action = {},
                      value::Json args = nullptr, int unused = 1);

  // Formatting.
  static std::string ToTime(double totalSeconds, bool includeDays = false, bool includeHours = true,
                            bool includeMinutes = true, bool includeSeconds = false);
  static std::string ToTimeVague(double seconds);
  static std::string dd(double n);
  static std::string DoubleDigit(double n) { return dd(n); }
  static std::string FormatNumber(double n);
  static std::string Array2String(const std::vector<std::pair<double, std::string>>& items);
  static std::string Array2StringB(const std::vector<std::string>& names);
  static std::int64_t getRadudCostFromResourceAmt(double amount);
  static double ABTestHealingTimeRadudMod();
  static int NextCreepID() { return ++_creepCount(); }

  // The hosting page.
  static void CallJS(const std::string& name, value::Json args = nullptr, bool exitFullScreen = true);
  static void CallJSWithClient(const std::string& name, const std::string& callbackName = "",
                               value::Json args = nullptr, bool exitFullScreen = true);
  static void Brag(const std::string& feedId, const std::string& titleKey, const std::string& bodyKey,
                   const std::string& image);
  static void gotoURL(const std::string& url,
                      const std::vector<std::pair<std::string, std::string>>& vars = {},
                      bool newWindow = true, value::Json stat = nullptr);

  // The two clocks (GLOBAL_clocks.cpp): one frame, one game second, the tickable lists,
  // the connection probe and the world-map openers.
  static void TickFast(Event* frameEvent = nullptr);
  static void Tick();
  static void addTickable(ITickable* tickable);
  static void removeTickable(ITickable* tickable);
  static void addFastTickable(ITickable* tickable);
  static void removeFastTickable(ITickable* tickable);
  static void CheckNetworkConnection();
  static void LogFPS();
  static void ShowMap();
  static bool isMapOpen();
  static void OpenMap(const std::string& json);
  // The timers the one-second clock runs on: the start-up's, else ones made on the hub's
  // clock on first use (set the clock before that).
  static Timers& timers();
  static void useTimers(Timers& timers);

  // Game time and the idle check.
  static std::int64_t Timestamp() { return t(); }
  static void AFK();
  static void UpdateAFKTimer() { _afktimer().Set(static_cast<double>(Timestamp())); }
  static int GetGameHeight();

  // Per-player stats.
  static std::int64_t StatGet(const std::string& key);
  static void StatSet(const std::string& key, double value, bool save = true);
  static std::string StatGetStr(const std::string& key);
  static void StatSetStr(const std::string& key, const std::string& value, bool save = true);

  // Server flags.
  static void SetFlags(value::Json serverFlags);
  // A flag as the game reads it: absent or null is false.
  static bool flagTruthy(const std::string& key);

  // Screen layout, blockers, full screen, zoom and magnification.
  static void RefreshScreen();
  static void ResizeGame();
  static void ResizeLayer(const DisplayObjectContainerPtr& layer);
  static void BlockerAdd(DisplayObjectContainerPtr layer = nullptr);
  static void BlockerRemove();
  static bool isFullScreen();
  static void goFullScreen();
  static void Zoom();
  static double magnification() { return _magnification(); }
  static void setMagnification(double value);
  static int StageX();
  static int StageY();
  static int StageWidth();
  static int StageHeight();

  // The attacker's resource changes between saves.
  static void SaveAttackersDeltaResources();
  static void CleanAttackersDeltaResources();

  // Small queries.
  static double QuickDistance(Point a, Point b);
  static double QuickDistanceSquared(Point a, Point b);
  static std::vector<MonsterBase*> getEnemyCreepsInRange(double range, Point centre,
                                                         bool includeFlying = false, int most = 2147483647);
  static int GetBuildingTownHallLevel(const catalogue::BuildingProps& record);
  static int getPlayerGuardianIndex(int type);
  static int getNumNormalPlayerGuardianDataChamps();
  static int GetABTestHash(const std::string& name, int digits = 1);
  static int getDerps(const value::Json& object);
  static bool isAtHome();
  static bool isAtHomeOrInOutpost();
  static bool isDefending();
  static bool isNoob();
  static Point DistanceFromRoot(const DisplayObject& object);
  static std::string DisplayObjectPath(const DisplayObject& object);
  static void ThrowStackTrace(const std::string&) {}
  static void handleLoadError(const std::string& eventText);
};

}  // namespace qf
