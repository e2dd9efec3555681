/*
 * Fills the window shown before an attack on a map cell and launches the attack from it. Setup
 * stores the target and runs Update, which collects the cells around it; gather then totals what
 * the player's own yards in reach can bring, and the monster list and bomb row are built from
 * those totals. Update returns false and leaves the attack button alone while a cell in range is
 * unprocessed, so it has to be called again until it returns true. Attack closes the window, then
 * gives the reason for a refusal, asks for confirmation, or writes the gathered state to GLOBAL
 * and loads the target base. The creature counts and the in-reach flag live in ATTACK and MapRoom,
 * not in the popup.
 */
#include "maproom_advanced/PopupAttackA.hpp"

#include "ai/ATTACK.hpp"
#include "ai/ResourceBombs.hpp"
#include "alliances/AllyInfo.hpp"
#include "alliances/POWERUPS.hpp"
#include "maproom_advanced/MapRoom.hpp"
#include "maproom_advanced/MapRoomCell.hpp"
#include "maproom_advanced/MapRoomPopup.hpp"
#include "maproom_advanced/PopupInfoMonster.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/html_text.hpp"
#include "platform/text/text_field.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "siege/SiegeWeapon.hpp"
#include "siege/SiegeWeapons.hpp"
#include "ui/Button.hpp"
#include "ui/CATAPULTPOPUP.hpp"
#include "ui/POPUPS.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/ScrollSet.hpp"
#include "ui/UiLibrary.hpp"
#include "yard/BASE.hpp"

namespace qf {

using Json = value::Json;

namespace {

constexpr double kItemWidth = 160, kItemHeight = 30, kBombStep = 110;
// The bomb and weapon names stand on the window's light skin, not on the catapult menu's dark
// one they are drawn for: they take the window's text colour.
constexpr std::uint32_t kItemLabelColour = 0x3A2E22;
constexpr int kPerRow = 3;

// One kind of catapult bomb: the resource that pays for it, the id prefix, how many sizes are
// numbered from 0 after that prefix, and the lowest catapult level that can throw it.
struct Family {
  const char* resource;
  const char* prefix;
  int count;
  int level;
};
// The first row stands for tw0 to tw2, paid from r1 and open from catapult level 1. At level 2 the
// pb bombs join, at level 3 the pu bombs.
constexpr Family kFamilies[] = {{"r1", "tw", 3, 1}, {"r2", "pb", 4, 2}, {"r3", "pu", 4, 3}};

// Apply starts from 0, so the result is the bonus alone. It widens both the search and each yard's
// reach: with a bonus of 2 the search goes out to 12 instead of 10, and a flinger range of 6
// covers a target at range 8.
int rangeBonus() {
  if (!POWERUPS::CheckPowers(POWERUPS::ALLIANCE_DECLAREWAR, "NORMAL")) return 0;
  return static_cast<int>(POWERUPS::Apply(POWERUPS::ALLIANCE_DECLAREWAR, {0}));
}

bool windowOpen() { return MapRoom::_mc() && MapRoom::_open(); }

}  // namespace

std::shared_ptr<PopupAttackA> PopupAttackA::create() {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(kArt)) lib.bind<PopupAttackA>(kArt);
  auto popup = lib.create<PopupAttackA>(kArt);
  POPUPSETTINGS::AlignToCenter(*popup);
  auto list = popup->child<Sprite>("mcMonsters");
  list->setMask(popup->child<DisplayObject>("mcMask"));
  popup->_scroller = std::make_shared<ScrollSet>();
  popup->_scroller->setPosition(popup->child<DisplayObject>("mcMask")->x() + 470, list->y());
  popup->addChild(popup->_scroller);
  popup->_scroller->Init(list, popup->child<DisplayObject>("mcMask"), ScrollSet::BROWN, 0, 110);
  // The buttons are children of the popup and own these handlers. A shared pointer captured here
  // would make the popup keep itself alive, so the handlers hold a weak one.
  const std::weak_ptr<PopupAttackA> weak = popup;
  auto attack = popup->child<Button>("bAttack");
  attack->SetupKey("map_attack_btn");
  attack->Enabled(false);
  attack->addEventListener(events::kClick, [weak](Event&) {
    if (auto p = weak.lock()) p->Attack();
  });
  auto cancel = popup->child<Button>("bCancel");
  cancel->SetupKey("btn_cancel");
  cancel->addEventListener(events::kClick, [weak](Event&) {
    if (auto p = weak.lock()) p->Hide();
  });
  popup->child<TextField>("tCatapult")->setHtmlText("<b>" + KEYS::Get("newmap_catapultrange") + "</b>");
  popup->child<TextField>("tMonsters")->setHtmlText("<b>" + KEYS::Get("newmap_monstersrange") + "</b>");
  return popup;
}

void PopupAttackA::Setup(std::shared_ptr<MapRoomCell> cell) {
  if (!cell) return;
  _cell = std::move(cell);
  title();
  // Update gathers only while this is false, so resetting it is what makes a reused popup count
  // afresh for the new target.
  _enabled = false;
  child<Button>("bAttack")->Enabled(false);
  ownerPicture();
  Update();
}

void PopupAttackA::title() {
  const MapRoomCell& c = *_cell;
  // Indexed by base type; slot 0 is a null pointer, so the 1 to 3 test has to come before the
  // lookup. Type 3 takes newmap_att1 and type 1 takes newmap_att3.
  const char* keys[] = {nullptr, "newmap_att3", "newmap_att2", "newmap_att1"};
  std::string text = "Attack";
  if (c.baseType() >= 1 && c.baseType() <= 3) {
    text = KEYS::Get(keys[c.baseType()], Json{{"v1", escapeHtml(c.name())}});
  } else {
    LOGGER::Log("err", "Cell at (" + std::to_string(c.X) + "," + std::to_string(c.Y) + ") has invalid base type " +
                           std::to_string(c.baseType()) + " when being attacked");
  }
  child<TextField>("tTitle")->setHtmlText("<b>" + text + "</b>");
}

void PopupAttackA::ownerPicture() {
  const MapRoomCell& c = *_cell;
  _portrait.show(c, child<Sprite>("mcImage"));
  auto emblem = child<Sprite>("mcAlliancePic");
  // Hidden before the early return, so that the emblem of an earlier target does not stay up for a
  // cell that has none.
  emblem->setVisible(false);
  if (c.baseType() < 2 || !c.alliance() || c.socialID() == 0) return;
  auto image = emblem->getChild<Sprite>("mcImage");
  auto background = emblem->getChild<Sprite>("mcBG");
  image->removeChildren();
  background->removeChildren();
  emblem->setVisible(true);
  c.alliance()->AlliancePic(AllyInfo::sizeM, image, background, true);
}

bool PopupAttackA::Update() {
  if (!_cell) return false;
  const int bonus = rangeBonus();
  if (windowOpen()) {
    std::vector<CellData> list = MapRoom::_mc()->GetCellsInRange(_cell->X, _cell->Y, 10 + bonus);
    // One unprocessed cell holds back the whole list, since its monsters could not be counted yet.
    // The stored cells and the button stay as they were.
    for (const CellData& entry : list)
      if (entry.cell && !entry.cell->_processed) return false;
    _cellsInRange = std::move(list);
  } else {
    // With no open map there is nothing to search, so the list last left in GLOBAL serves instead.
    _cellsInRange = GLOBAL::_attackerCellsInRange();
  }
  if (!_enabled) gather();
  // Enabled even when nothing is in reach or no monsters were found: Attack makes those tests and
  // tells the player the reason.
  child<Button>("bAttack")->Enabled(true);
  _enabled = true;
  _scroller->Update();
  return true;
}

// Reads a flag shared with the enemy card, so it speaks for this target only after gather has
// rewritten it.
bool PopupAttackA::reaches() const { return MapRoom::_flingerInRange(); }

void PopupAttackA::gather() {
  const int bonus = rangeBonus();
  _monstersInRange = _protectedInRange = false;
  MapRoom::_flingerInRange() = false;
  const HolderSet& stock = *GLOBAL::_resources();
  _attackResources = HolderSet{};
  for (const char* key : {"r1", "r2", "r3"}) _attackResources[key].Set(static_cast<double>(stock.get(key)));
  _attackResources["catapult"].Set(0);
  // A reference to the shared object, not a copy: emptying it drops the counts of the previous
  // target, and the loop below writes straight into it.
  Json& available = ATTACK::_curCreaturesAvailable();
  available = Json::object();
  for (const CellData& entry : _cellsInRange) {
    const auto& c = entry.cell;
    // Only own cells whose reach covers the distance count. With a flinger range of 6 and a target
    // at range 8, a bonus of 2 is enough (8 < 8 is false), while a bonus of 1 is not (7 < 8).
    if (!c || c->mine() == 0 || c->flingerRange() + bonus < entry.range) continue;
    for (const auto& [id, count] : c->monsters().entries()) {
      // Counts of the same creature add up over the yards: 5 in one and 7 in another give 12.
      const std::int64_t before = available.contains(id) ? value::toInt64(available[id]) : 0;
      available[id] = before + count.Get();
      _monstersInRange = true;
      // A protected yard that would send at least one creature makes Attack ask for confirmation
      // first.
      if (count.Get() > 0 && c->isProtected) _protectedInRange = true;
    }
    // Set even for a yard without monsters, which lets Attack tell "out of range" from "no
    // monsters".
    MapRoom::_flingerInRange() = true;
  }
  // Out of reach, the catapult level stays 0, and since each bomb family needs at least 1, the
  // whole bomb row is then disabled.
  if (reaches()) {
    if (GLOBAL::_playerCatapultLevel().Get() > 0)
      _attackResources["catapult"].Set(static_cast<double>(GLOBAL::_playerCatapultLevel().Get()));
    // A living normal champion is enough for an attack, even with no creatures in the yards.
    for (const auto& g : GLOBAL::_playerGuardianData())
      if (g && g->hp.Get() > 0 && g->normal()) _monstersInRange = true;
  }
  listMonsters();
  buildBombRow(reaches());
}

void PopupAttackA::listMonsters() {
  auto list = child<Sprite>("mcMonsters");
  list->removeChildren();
  listed_.clear();
  if (!_monstersInRange) return;
  // Of the living normal champions only the first basic one is listed; further basic ones are
  // logged and skipped, while those that are not basic are all listed.
  bool basicListed = false;
  for (const auto& g : GLOBAL::_playerGuardianData()) {
    if (!g || g->hp.Get() <= 0 || !g->normal()) continue;
    if (basicListed && g->basic()) {
      LOGGER::Log("log", "User has capacity to initialize combat with more than one normal champ.");
      continue;
    }
    if (g->basic()) basicListed = true;
    // Type 2 at level 5 gives the id G2_L5. Champions carry a count of 0.
    listed_.emplace_back("G" + std::to_string(g->t) + "_L" + std::to_string(g->l.Get()), 0);
  }
  for (const auto& [id, count] : ATTACK::_curCreaturesAvailable().items())
    listed_.emplace_back(id, value::toInt64(count));
  for (std::size_t i = 0; i < listed_.size(); ++i) {
    auto item = PopupInfoMonster::create();
    // Fills rows of three from the left: index 4 lands in column 1 of row 1, at x 160 and y 30.
    item->Setup(static_cast<double>(i % kPerRow) * kItemWidth, static_cast<double>(i / kPerRow) * kItemHeight,
                listed_[i].first, listed_[i].second);
    list->addChild(item);
  }
}

void PopupAttackA::buildBombRow(bool reach) {
  auto rowHolder = child<Sprite>("mcResources");
  rowHolder->removeChildren();
  row_.clear();
  const std::int64_t catapult = _attackResources.get("catapult");
  const auto& bombs = ResourceBombs::_bombs();
  for (const Family& f : kFamilies) {
    std::string chosen;
    if (catapult >= f.level) {
      const std::int64_t amount = _attackResources.get(f.resource);
      // Picks the last affordable size before the first one that is unknown or too dear, so it
      // relies on costs rising with the number. If the costs were 100, 400 and 900, an amount of
      // 500 would choose index 1.
      for (int i = 0; i < f.count; ++i) {
        const std::string id = f.prefix + std::to_string(i);
        const auto it = bombs.find(id);
        if (it == bombs.end() || it->second.cost > amount) break;
        chosen = id;
      }
    }
    const bool enabled = !chosen.empty();
    // A family with nothing to choose still keeps its place, shown as its size 0 and disabled.
    row_.push_back({enabled ? chosen : std::string(f.prefix) + "0", enabled});
  }
  SiegeWeapon* weapon = reach ? SiegeWeapons::availableWeapon() : nullptr;
  for (std::size_t i = 0; i < row_.size(); ++i) {
    auto item = CATAPULTITEM::create();
    item->Setup(row_[i].id, true, row_[i].enabled);
    item->_tA()->setTextColor(kItemLabelColour);
    item->setPosition(static_cast<double>(i) * kBombStep, 0);
    item->setMouseChildren(false);
    item->setMouseEnabled(false);
    rowHolder->addChild(item);
  }
  // Added to row_ only after the loop above, which would otherwise draw it as a bomb. The three
  // families stand at 0, 110 and 220, so the weapon goes to 330.
  if (weapon) {
    row_.push_back({weapon->weaponID, true});
    auto item = CATAPULTITEM::create();
    item->_tA()->setHtmlText("<b>" + weapon->name + "</b>");
    item->_tA()->setTextColor(kItemLabelColour);
    item->imageSlot()->setImageKey(weapon->image);
    // The picture can arrive after the row has been rebuilt; the weak pointer then finds no item
    // and the callback does nothing.
    ImageCache::GetImageWithCallBack(weapon->image, ImageCache::Plain([w = std::weak_ptr<CATAPULTITEM>(item)](
                                                                       const std::string& key, const Picture& p) {
                                       if (auto i = w.lock()) i->imageComplete(key, p);
                                     }));
    item->Enabled(true);
    item->setPosition(3 * kBombStep, 0);
    item->setMouseEnabled(false);
    rowHolder->addChild(item);
  }
}

void PopupAttackA::Attack() {
  if (!_enabled || !_cell) return;
  // Hiding the map tears the window down, and this popup with it.
  const auto keep = shared_from_this();
  // This copy keeps the target alive through Hide and the clearing of the map's cells below.
  const std::shared_ptr<MapRoomCell> cell = _cell;
  Hide();
  const bool truce = cell->truce > GLOBAL::Timestamp();
  if (!cell->isProtected && !truce && _monstersInRange) {
    if (_protectedInRange) {
      const std::weak_ptr<PopupAttackA> weak = std::static_pointer_cast<PopupAttackA>(shared_from_this());
      GLOBAL::Message(KEYS::Get("newmap_attack"), KEYS::Get("confirm_btn"), [weak](const Json&) {
        if (auto p = weak.lock()) p->DoAttack();
      });
      return;
    }
    // The totals and cells go to GLOBAL before the map is hidden and its cells are cleared, so the
    // loaded attack does not depend on this popup.
    GLOBAL::_attackerMapResources() = _attackResources;
    GLOBAL::_attackerCellsInRange() = _cellsInRange;
    MapRoomManager::instance().Hide();
    MapRoom::ClearCells();
    GLOBAL::_currentCell() = CellRef(std::static_pointer_cast<IMapRoomCell>(cell));
    const bool tribe = cell->baseType() == 1;
    const std::uint32_t type = cell->baseType() == 3 ? EnumYardType::OUTPOST : EnumYardType::MAIN_YARD;
    BASE::LoadBase("", 0, cell->baseID(), tribe ? "wmattack" : "attack", false, static_cast<int>(type));
    return;
  }
  // The first reason that holds is the one shown: protection, then truce, then range, and lack of
  // monsters only when the others are ruled out.
  const char* reason = cell->isProtected ? "newmap_dp"
                       : truce            ? "newmap_truce"
                       : !reaches()       ? "newmap_range"
                                          : "newmap_nomonsters";
  if (!windowOpen()) POPUPS::Next();
  GLOBAL::Message(KEYS::Get(reason));
}

void PopupAttackA::DoAttack() {
  // Runs after the player has confirmed. Without clearing this flag, Attack would ask the same
  // question again instead of launching.
  _protectedInRange = false;
  Attack();
}

void PopupAttackA::Hide() {
  _portrait.clear();
  if (const auto& window = MapRoom::_mc()) window->HideAttack();
}

void PopupAttackA::Cleanup() {
  // The click handlers are added in create alone and Setup does not restore them, so a popup that
  // has been through here no longer answers its buttons.
  for (const char* name : {"bAttack", "bCancel"}) child<Button>(name)->removeEventListeners(events::kClick);
  _cellsInRange.clear();
}

}  // namespace qf
