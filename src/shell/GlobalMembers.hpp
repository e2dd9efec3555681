/*
 * Names the hub's state in one macro list and defines the small types that list needs.
 * QF_GLOBAL_MEMBERS(X) applies the X it is handed to each entry, so the user of the list decides
 * what an entry turns into. A start value may be empty, and Rect{0, 0, 760, 670} reaches X as four
 * arguments, since braces do not shield commas from the preprocessor; X must therefore be
 * variadic. A type with a comma in it would need an alias like those in namespace hub. Notes
 * inside the list must be block comments, because a line comment would swallow the entries after
 * it.
 */
#pragma once
// The hub's state as data: one line per member, its type, name and start value. GLOBAL.hpp
// declares an accessor for each (a reference into the game context) and GLOBAL.cpp holds
// the values, so a member is added in one place.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "buildings/BuildingHandle.hpp"
#include "monsters/champions/GuardianRecord.hpp"
#include "platform/core/value.hpp"
#include "platform/display/display_object.hpp"
#include "platform/display/geometry.hpp"
#include "shell/interfaces/ITickable.hpp"
#include "shell/utils/HolderSet.hpp"
#include "shell/utils/SecNum.hpp"

namespace qf {

class BFOUNDATION;
// A declaration is enough here, because CellRef only stores and returns pointers to the type. Code
// that calls through a CellRef needs the full definition.
class IMapRoomCell;
// The hub shares players through std::shared_ptr, which accepts an incomplete type. The full
// definition is needed where a player is made and first put into a shared pointer, since the
// deleter is fixed there; code that only copies or drops the pointer can do without it.
class Player;
// Held through a shared pointer like Player, so the declaration suffices for the list. The
// _timekeeper entry has no start value and begins null, so it has to be set before anything is
// called through it.
class Timekeeper;
namespace catalogue {
// Stays incomplete because the list only holds a pointer to a table of these. Naming the vector
// type in an alias does not instantiate it, but code that indexes, sizes or walks the table must
// include the full definition first. The _buildingProps entry is a plain pointer that starts as
// nullptr: dropping or replacing it frees no table, and the table has to outlive its use through
// the hub.
struct BuildingProps;
using PropsTable = std::vector<BuildingProps>;
}  // namespace catalogue

// The attacker's resource changes not yet put into a save: holders where changed.
struct AttackerDeltaResources {
  // Nothing in this type ties the flag to the set below: changing a holder does not raise it, and
  // clearing it leaves the amounts as they are. Code that changes one has to look after the other.
  bool dirty = false;
  // Copying the struct copies this set along with the flag, so a copy taken for a save carries
  // both parts of the state together.
  HolderSet holders;
  // Compares member by member in the order of declaration, the flag first. Two values with equal
  // holders but different flags are therefore unequal. A member added later joins the comparison
  // by itself, and its type then needs an equality operator too, or this one becomes deleted.
  friend bool operator==(const AttackerDeltaResources&, const AttackerDeltaResources&) = default;
};

// The current map cell. A cell the map made is held shared, so it outlives the map window
// that made it (the yard load cleans the window up); a cell owned elsewhere is only pointed
// at.
class CellRef {
 public:
  // Makes an empty reference: get() returns nullptr, and the conversion to a pointer gives the
  // same.
  CellRef() = default;
  // Takes a literal nullptr as an exact match, ahead of the two pointer constructors. This is what
  // the start value of _currentCell uses, and assigning nullptr to a CellRef comes through here as
  // well: the temporary is empty, so the assignment gives up whatever share the reference held.
  CellRef(std::nullptr_t) {}
  // Pairs the pointer with an empty shared_ptr, so the reference points at the cell but has no
  // part in its lifetime. Building a shared_ptr from the bare pointer instead would claim
  // ownership and delete a cell that belongs to someone else. The owner must keep the cell alive
  // for as long as this reference, or a copy of it, is used.
  CellRef(IMapRoomCell* cell) : cell_(std::shared_ptr<IMapRoomCell>(), cell) {}
  // Takes a share, so the cell lives at least as long as this reference and its copies. Hand over
  // the shared pointer itself: passing its get() would choose the constructor for bare pointers,
  // and the reference would then no longer keep the cell alive.
  CellRef(std::shared_ptr<IMapRoomCell> cell) : cell_(std::move(cell)) {}
  // Implicit, so a CellRef can be tested, compared and passed where a plain pointer is expected.
  // The result carries no share: a new CellRef built from it only points at the cell, even when
  // this one holds it. To keep a cell alive across a change of the current cell, copy the CellRef
  // and not the pointer.
  operator IMapRoomCell*() const { return cell_.get(); }
  // Does not check for an empty reference, so the caller has to test it first. The current cell
  // starts out as nullptr, which makes that test matter before one has been set.
  IMapRoomCell* operator->() const { return cell_.get(); }
  // Gives the bare pointer where the implicit conversion does not apply, such as with auto or a
  // deduced template argument. It stays valid only while some owner keeps the cell.
  IMapRoomCell* get() const { return cell_.get(); }

 private:
  // One field covers three states: empty, sharing a cell, or pointing at a cell owned elsewhere.
  // In the last state get() is not null although use_count() is 0, so test the pointer and never
  // the count to learn whether there is a cell. Copies keep the state they were made from, which
  // is why the default copy, move and destructor are enough for the class.
  std::shared_ptr<IMapRoomCell> cell_;
};

// Declared only, since CellData holds it through a shared pointer. Lists of CellData can be copied
// and destroyed without the definition, but reading anything from a cell needs it.
class MapRoomCell;

// A cell of a range query and its ring; the cell is empty when the position is not on the
// field. Held shared, so the attack's save still reaches the cells after the map closed.
struct CellData {
  // Test this before use. A position off the field still may take up an entry, so the size of a
  // hub::CellList is not the number of cells in it. Copying an entry or a whole list adds shares
  // and does not copy the cells: a change made through one copy shows in the others, and a cell is
  // freed only when its last holder lets go.
  std::shared_ptr<MapRoomCell> cell;
  // Starts at 0, the same as in an entry made without any values, so a range of 0 does not tell
  // whether a cell was found; only the pointer above does.
  int range = 0;
};

namespace hub {
using Text = std::string;
using CellList = std::vector<CellData>;
using Json = value::Json;
using Container = DisplayObjectContainerPtr;
using Building = BuildingHandle;
using CellPtr = CellRef;
using PlayerPtr = std::shared_ptr<Player>;
using Resources = std::shared_ptr<HolderSet>;
using Tickables = std::vector<ITickable*>;
using Texts = std::vector<std::string>;
using Points = std::vector<Point>;
using Reals = std::vector<double>;
using Guardians = GuardianRecords;
using Ms = std::optional<double>;
using TimekeeperPtr = std::shared_ptr<Timekeeper>;
using DisplayList = std::vector<DisplayObjectPtr>;
using Int64 = std::int64_t;
using PropsTablePtr = catalogue::PropsTable*;
}  // namespace hub

// X(type, name, start value...)
#define QF_GLOBAL_MEMBERS(X)                                                   \
  /* server roots and start-up values */                                       \
  X(hub::Text, serverUrl, )                                                    \
  X(hub::Text, cdnUrl, )                                                       \
  X(hub::Text, apiVersionSuffix, "v1.0.7-beta/")                               \
  X(hub::Text, _baseURL, )                                                     \
  X(hub::Text, _baseURL2, )                                                    \
  X(hub::Text, _ashBaseURL, )                                                  \
  X(hub::Text, _apiURL, )                                                      \
  X(hub::Text, _storageURL, )                                                  \
  X(hub::Text, languageUrl, )                                                  \
  X(hub::Text, _allianceURL, )                                                 \
  X(hub::Text, _soundPathURL, )                                                \
  X(hub::Text, _mapURL, )                                                      \
  X(hub::Text, _appid, )                                                       \
  X(hub::Text, _tpid, )                                                        \
  X(hub::Text, _currencyURL, )                                                 \
  X(int, _monetized, 0)                                                        \
  X(hub::Text, _countryCode, "us")                                             \
  X(int, _softversion, 0)                                                      \
  X(SecNum, _version, 128)                                                     \
  X(hub::Json, _openBase, nullptr)                                             \
  X(bool, _local, false)                                                       \
  X(int, _localMode, 12)                                                       \
  X(bool, _save, true)                                                         \
  X(int, _sessionCount, 0)                                                     \
  X(int, _friendCount, 0)                                                      \
  X(bool, _canInvite, false)                                                   \
  X(bool, _canGift, false)                                                     \
  X(int, _fbcncp, 0)                                                           \
  X(bool, textContentLoaded, false)                                            \
  X(bool, supportedLangsLoaded, false)                                         \
  /* screen */                                                                 \
  X(hub::Container, _ROOT, )                                                   \
  X(hub::Container, _layerMap, )                                               \
  X(hub::Container, _layerUI, )                                                \
  X(hub::Container, _layerWindows, )                                           \
  X(hub::Container, _layerMessages, )                                          \
  X(hub::Container, _layerTop, )                                               \
  X(Rect, _SCREENINIT, Rect{0, 0, 760, 670})                                   \
  X(Rect, _SCREEN, )                                                           \
  X(Point, _SCREENCENTER, )                                                    \
  X(Point, _SCREENHUD, )                                                       \
  X(bool, _fluidWidthEnabled, true)                                            \
  X(bool, _zoomed, false)                                                      \
  X(double, _magnification, 1)                                                 \
  X(hub::DisplayList, _blockerList, )                                          \
  X(DisplayObjectPtr, _proTip, )                                               \
  /* modes and switches */                                                     \
  X(hub::Text, _mode, )                                                        \
  X(hub::Text, _loadmode, )                                                    \
  X(bool, _aiDesignMode, false)                                                \
  X(bool, _reloadonerror, false)                                               \
  X(bool, _halt, false)                                                        \
  X(bool, _catchup, false)                                                     \
  X(bool, _render, false)                                                      \
  X(bool, debugLogJSCalls, false)                                              \
  /* clocks and counters */                                                    \
  X(hub::Int64, t, 0)                                                          \
  X(hub::TimekeeperPtr, _timekeeper, )                                         \
  X(int, connectionCounter, 0)                                                 \
  X(hub::Ms, lastTime, )                                                       \
  X(int, _loops, 10)                                                           \
  X(int, _maxLoops, 800)                                                       \
  X(int, _loopsBanked, 0)                                                      \
  X(int, _fps, 0)                                                              \
  X(int, _FPSframecount, 0)                                                    \
  X(hub::Reals, _FPSarray, )                                                   \
  X(hub::Int64, _FPStimestamp, 0)                                              \
  X(hub::Tickables, tickables, )                                               \
  X(hub::Tickables, fastTickables, )                                           \
  X(hub::Int64, _timePlayed, 0)                                                \
  X(SecNum, _afktimer, 0)                                                      \
  X(Point, _oldMousePoint, )                                                   \
  X(bool, _promptedAFK, false)                                                 \
  X(bool, _promptedInvite, false)                                              \
  X(int, _creepCount, 0)                                                       \
  /* player, attacker and resources */                                         \
  X(hub::PlayerPtr, _player, )                                                 \
  X(hub::PlayerPtr, _attackingPlayer, )                                        \
  X(hub::Resources, _resources, std::make_shared<HolderSet>())                 \
  X(hub::Json, _hpResources, hub::Json::object())                             \
  X(hub::Json, _yardResources, hub::Json::object())                            \
  X(SecNum, _outpostCapacity, 2000000)                                         \
  X(SecNum, _credits, 0)                                                       \
  X(hub::Resources, _attackersResources, )                                     \
  X(int, _attackersFlinger, 0)                                                 \
  X(int, _attackersCatapult, 0)                                                \
  X(AttackerDeltaResources, _attackersDeltaResources, )                        \
  X(HolderSet, _savedAttackersDeltaResources, zeroResources())                 \
  X(HolderSet, _attackerMapResources, )                                        \
  X(hub::CellList, _attackerCellsInRange, {})                      \
  X(HolderSet, _attackerMapCreaturesStart, )                                   \
  X(SecNum, _playerFlingerLevel, 0)                                            \
  X(SecNum, _playerCatapultLevel, 0)                                           \
  X(hub::Guardians, _playerGuardianData, )                                     \
  X(hub::Texts, _resourceNames, )                                              \
  X(hub::Texts, iresourceNames, hub::Texts{"#r_bone#", "#r_coal#", "#r_sulfur#", "#r_magma#", \
                                           "#r_radud#", "#r_time#"})           \
  /* power-ups and store effects */                                            \
  X(double, _buildTime, 1)                                                     \
  X(double, _upgradePacking, 1)                                                \
  X(hub::Int64, _hatcheryOverdrive, 0)                                         \
  X(SecNum, _hatcheryOverdrivePower, 0)                                        \
  X(hub::Int64, _harvesterOverdrive, 0)                                        \
  X(SecNum, _harvesterOverdrivePower, 0)                                       \
  X(hub::Int64, _extraHousing, 0)                                              \
  /* a real factor (1.25 while bought): a whole-number holder would drop the boost */ \
  X(double, _extraHousingPower, 0)                                             \
  X(hub::Int64, _lockerOverdrive, 0)                                           \
  X(SecNum, _towerOverdrive, 0)                                                \
  X(SecNum, _monsterOverdrive, 0)                                              \
  X(SecNum, _monsterDefenseOverdrive, 0)                                       \
  X(SecNum, _monsterSpeedOverdrive, 0)                                         \
  X(SecNum, _playerMonsterOverdrive, 0)                                        \
  X(SecNum, _playerMonsterDefenseOverdrive, 0)                                 \
  X(SecNum, _playerMonsterSpeedOverdrive, 0)                                   \
  X(SecNum, _attackerMonsterOverdrive, 0)                                      \
  X(SecNum, _attackerMonsterDefenseOverdrive, 0)                               \
  X(SecNum, _attackerMonsterSpeedOverdrive, 0)                                 \
  X(hub::Json, _wmCreaturePowerups, hub::Json::array())                        \
  X(hub::Json, _wmCreatureLevels, hub::Json::array())                          \
  /* world map state shared by the map generations */                          \
  X(int, _mapWidth, 800)                                                       \
  X(int, _mapHeight, 800)                                                      \
  X(Point, _mapHome, )                                                         \
  X(double, _homeBaseID, 0)                                                    \
  X(hub::CellPtr, _currentCell, nullptr)                                      \
  X(hub::Points, _mapOutpost, )                                                \
  X(hub::Reals, _mapOutpostIDs, )                                              \
  X(int, _empireDestroyed, 0)                                                  \
  X(bool, _empireDestroyedShown, false)                                        \
  X(int, _mr2TutorialId, 0)                                                    \
  X(SecNum, _averageAltitude, 125)                                             \
  X(bool, m_mapRoomFunctional, true)                                           \
  X(SecNum, _allianceConquestTime, 0)                                          \
  X(int, _showMapWaiting, 0)                                                   \
  X(int, _nextOutpostWaiting, 0)                                               \
  X(int, _toggleYardWaiting, 0)                                                \
  /* other state */                                                            \
  X(hub::PropsTablePtr, _buildingProps, nullptr)                               \
  X(hub::Json, _flags, nullptr)                                                \
  X(hub::Json, _otherStats, hub::Json::object())                               \
  X(hub::Building, _selectedBuilding, nullptr)                                 \
  X(hub::Building, _newBuilding, nullptr)                                      \
  X(int, _unreadMessages, 0)                                                   \
  X(int, _whatsnewid, 0)                                                       \
  X(int, _lastWhatsNew, 1048)                                                  \
  X(int, _checkPromo, 1)                                                       \
  X(int, _giveTips, 1)                                                         \
  X(bool, _displayedPromoNew, false)                                           \
  X(bool, _newThings, false)                                                   \
  X(bool, _showStreamlinedSpeedUps, false)                                     \
  /* special-building pointers of the loaded yard */                           \
  X(hub::Building, _bTownhall, nullptr)                                        \
  X(hub::Building, _bFlinger, nullptr)                                         \
  X(hub::Building, _bCatapult, nullptr)                                        \
  X(hub::Building, _bStore, nullptr)                                           \
  X(hub::Building, _bMap, nullptr)                                             \
  X(hub::Building, _bLocker, nullptr)                                          \
  X(hub::Building, _bAcademy, nullptr)                                         \
  X(hub::Building, _bHousing, nullptr)                                         \
  X(hub::Building, _bHatchery, nullptr)                                        \
  X(hub::Building, _bHatcheryCC, nullptr)                                      \
  X(hub::Building, _bJuicer, nullptr)                                          \
  X(hub::Building, _bBaiter, nullptr)                                          \
  X(hub::Building, _bYardPlanner, nullptr)                                     \
  X(hub::Building, _bRadio, nullptr)                                           \
  X(hub::Building, _bSiegeLab, nullptr)                                        \
  X(hub::Building, _bSiegeFactory, nullptr)                                    \
  X(hub::Building, _bChamber, nullptr)                                         \
  X(hub::Building, _bLab, nullptr)                                             \
  X(hub::Building, _bCage, nullptr)                                            \
  X(hub::Building, _bTower, nullptr)

}  // namespace qf
