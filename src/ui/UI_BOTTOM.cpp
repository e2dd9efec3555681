/*
 * Builds and runs the bottom bar in stages, as its pictures arrive. UI_BOTTOM::Setup makes the
 * menu and its click handlers at once; the menu then loads a group of pictures, draws the labels
 * and asks for the board. The board's arrival puts the buttons on display, lays them out and marks
 * the menu loaded, and until then placing is skipped. Callbacks hold weak pointers, so a menu or
 * button dropped in the meantime is left alone. Later updates enable and disable buttons and retry
 * a layout that came too early.
 */
#include "ui/UI_BOTTOM.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "chat/Chat.hpp"
#include "kits/popup_prefab_help.hpp"
#include "display/ImageText.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/display/event.hpp"
#include "platform/text/text_field.hpp"
#include "progression/QUESTS.hpp"
#include "progression/TUTORIAL.hpp"
#include "missions/UI_MISSIONMENU.hpp"
#include "rendering/ImageCache.hpp"
#include "invasion/UI_NEXTWAVE.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "store/STORE.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI2.hpp"
#include "ui/UiLibrary.hpp"
#include "yard/BASE.hpp"
#include "yard/BUILDINGS.hpp"
#include "replayableEvents/duvadodEdovavu/DuvadodEdovavu.hpp"

namespace qf {

namespace {

// The yard was loaded in an Ashdeep mode.
bool ashdeepLoad() { return GLOBAL::_loadmode() != GLOBAL::mode(); }

}  // namespace

bool UI_BOTTOM::menuLocked() {
  return MapRoomManager::instance().isInMapRoom3() && !BASE::isMainYardOrAshdeepMainYard();
}

// --- StoneButton ---

const char* StoneButton::chooseBackground(int targetWidth, bool ashdeep) {
  const Background* best = nullptr;
  // The strict comparison keeps the earlier entry: for a width of 54 the Ashdeep list offers 53
  // and 55, each one off, and ui/lava3.png at 53 wins.
  const auto consider = [&](const Background& b) {
    if (!best || std::abs(b.width - targetWidth) < std::abs(best->width - targetWidth)) best = &b;
  };
  if (ashdeep)
    for (const Background& b : _bgKeysAshdeep) consider(b);
  else
    for (const Background& b : _bgKeys) consider(b);
  return best->key;
}

void StoneButton::SetupKey(const std::string& key, int textSize) { Setup(KEYS::Get(key), textSize); }

void StoneButton::Setup(const std::string& text, int textSize) {
  // Dropping the old picture makes getButtonHeight return 0 until the new stone arrives, which is
  // how sortAll knows that a button is not drawn yet.
  Clear();
  // Text and size are kept so that setEnabled can draw the same button again.
  label = text;
  size = textSize;
  setButtonMode(_enabled);
  setUseHandCursor(_enabled);
  if (alertMC) {
    alertMC->setButtonMode(_enabled);
    alertMC->setUseHandCursor(_enabled);
  }
  const BitmapDataPtr picture = ImageText::Get(text, textSize);
  // Halves the label's alpha only; the stone behind it is drawn at full strength.
  if (!_enabled) picture->colorTransform(picture->rect(), ColorTransform{1, 1, 1, 0.5});
  // The width is known at once, before the stone arrives: a label 40 wide gives 40 + 2 * 12 = 64.
  _tgtWidth = picture->width() + 2 * margin;
  bgKey_ = chooseBackground(_tgtWidth, GLOBAL::AshdeepMode());
  // The callback keeps its own copy of this number. Each Clear and Setup raises drawing_, so a
  // stone asked for by an earlier label or state no longer matches and is ignored.
  const int drawing = ++drawing_;
  std::weak_ptr<StoneButton> self = std::static_pointer_cast<StoneButton>(shared_from_this());
  ImageCache::GetImageWithCallBack(
      bgKey_, ImageCache::Plain([self, drawing, picture](const std::string&, const Picture& stone) {
        const auto button = self.lock();
        if (!button || !stone || drawing != button->drawing_) return;
        const int w = button->_tgtWidth;
        // Whatever the stone's own height, the result is 36 high, so an Ashdeep stone of 37 gives
        // a button as tall as the others.
        const BitmapData sliced = fx::nineSlice(*stone, IntRect{10, 10, 10, 10}, w, kHeight);
        auto bmd = std::make_shared<BitmapData>(w, kHeight, true, 0x00000000);
        bmd->draw(sliced);
        // Centres the label in the 36 pixels and sets it 2 lower: a label 15 high gives 18 - 7.5 =
        // 10.5, cut to 10, so its top is at 12.
        const double top = 2 + std::trunc(18 - picture->height() / 2.0);
        bmd->draw(*picture, Matrix::translation(button->margin, top));
        button->_bmd = bmd;
        button->shown_ = std::make_shared<Bitmap>(bmd);
        // Index 0 puts the stone beneath an alert badge that is already there.
        button->addChildAt(button->shown_, 0);
      }));
}

void StoneButton::setEnabled(bool enabled) {
  // UI_BOTTOM::Update calls this again and again; without this return each call would throw the
  // picture away and draw it anew.
  if (enabled == _enabled) return;
  _enabled = enabled;
  Clear();
  // A button without a label yet just remembers its state, and the first Setup draws it
  // accordingly.
  if (!label.empty() && size > 0) Setup(label, size);
}

void StoneButton::Clear() {
  ++drawing_;  // a picture still on its way is not shown
  if (shown_) shown_->removeFromParent();
  shown_ = nullptr;
  _bmd = nullptr;
}

void StoneButton::setAlert(const std::string& text) {
  // A count of "0" is treated like no text: the badge goes and Alert() becomes empty.
  if (text.empty() || text == "0") {
    if (alertMC) alertMC->removeFromParent();
    alertMC = nullptr;
    _alert.clear();
    return;
  }
  _alert = text;
  if (!alertMC) {
    alertMC = uiLibrary().create("button_alert");
    alertMC->setMouseChildren(false);
    addChild(alertMC);
  } else {
    setChildIndex(alertMC.get(), numChildren() - 1);
  }
  placeAlert();
  alertMC->path<TextField>("mcCounter.t")->setText(text);
}

// Needs alertMC, which setAlert makes beforehand. On a button 64 wide the badge stands at 57, 7.
void StoneButton::placeAlert() { alertMC->setPosition(getButtonWidth() - spinnerInset, spinnerInset); }

// --- UI_MENU ---

// The row is the one of the yard the menu was made for: a yard that changes while the
// board's picture is on its way gets its own menu with its own load.
UI_MENU::UI_MENU() : _withQuests(!ashdeepLoad()) {
  // These four exist from here on, even where the row shows no quests, so wiring and updating them
  // needs no null check; bKits does.
  for (auto* b : {&bBuild, &bQuests, &bStore, &bMap}) *b = std::make_shared<StoneButton>();
  if (BASE::isOutpostMapRoom2Only()) bKits = std::make_shared<StoneButton>();
}

std::vector<std::shared_ptr<StoneButton>> UI_MENU::row() const {
  if (bKits) return {bKits, bBuild, bQuests, bStore, bMap};
  // Without quests bQuests never gets a label and so is never drawn. It must stay out of the row,
  // as one undrawn button makes sortAll refuse the whole layout.
  if (!_withQuests) return {bBuild, bStore, bMap};
  return {bBuild, bQuests, bStore, bMap};
}

void UI_MENU::Setup() {
  const bool ashdeep = GLOBAL::AshdeepMode();
  const std::vector<std::string> keys =
      ashdeep ? std::vector<std::string>{"ui/lava1.png", "ui/lava2.png", "ui/lava3.png", "ui/stonemenu2.png"}
              : std::vector<std::string>{"ui/wood1.png", "ui/stone1.png", "ui/stone2.png", "ui/stone3.png"};
  const std::string board = ashdeep ? "ui/stonemenu2.png" : "ui/wood1.png";
  std::weak_ptr<UI_MENU> self = std::static_pointer_cast<UI_MENU>(shared_from_this());
  ImageCache::GetImageGroupWithCallBack(
      ashdeep ? "uimenu_ashdeep" : "uimenu", keys,
      [self, board](const ImageCache::Pictures&, const std::string&) {
        const auto menu = self.lock();
        if (!menu) return;
        menu->bBuild->SetupKey("ui_topbuildings");
        if (menu->_withQuests) menu->bQuests->SetupKey("ui_topquests");
        menu->bStore->SetupKey("ui_topstore");
        menu->bMap->SetupKey("ui_topmap");
        if (menu->bKits) menu->bKits->SetupKey("btn_kits");
        // Asked for last, so that the labels have been set by the time boardArrived adds and sorts
        // the buttons.
        ImageCache::GetImageWithCallBack(board, ImageCache::Plain([self](const std::string&, const Picture& p) {
                                           const auto m = self.lock();
                                           if (m && p) m->boardArrived(p);
                                         }));
      },
      true, 1);
}

void UI_MENU::boardArrived(const std::shared_ptr<const BitmapData>& board) {
  // The arriving picture is shared and const, so the scalable board is made from a copy.
  wood = std::make_shared<fx::ScaleBitmap>(board->clone(), IntRect{15, 15, 10, 10});
  wood->setSize(board->width(), board->height());
  // Added before the buttons, so that it lies beneath them.
  addChild(wood);
  addChild(bBuild);
  // Update never touches bBuild, so the lock is applied here, once per menu. The redraw it starts
  // may leave the button undrawn when sortAll runs just below.
  if (UI_BOTTOM::menuLocked()) bBuild->setEnabled(false);
  if (_withQuests) addChild(bQuests);
  addChild(bStore);
  addChild(bMap);
  if (bKits) addChild(bKits);
  sortAll();
  // Must come before the two calls: UI_BOTTOM::Resize skips a menu that is not loaded, and Update
  // does not retry its layout.
  _loaded = true;
  UI_BOTTOM::Resize();
  UI_BOTTOM::Update();
}

bool UI_MENU::sortAll() {
  const auto buttons = row();
  // The whole row is checked before anything moves, so a refusal leaves no half-finished layout.
  for (const auto& b : buttons)
    if (b->getButtonHeight() == 0) return false;
  // With buttons 64 and 60 wide the first stands at 10, the second at 10 + 64 + 3 = 77 and a third
  // at 140.
  double x = woodmargin;
  const double boardHeight = wood->innerHeight();
  for (const auto& b : buttons) {
    b->setPosition(x, boardHeight / 2 - b->getButtonHeight() / 2.0);
    x += b->getButtonWidth() + buttonspacing;
  }
  // bMap is the last button in each form of the row, so its right edge plus 10 gives the board's
  // width.
  wood->setWidth(bMap->x() + bMap->getButtonWidth() + 10);
  _sorted = true;
  return true;
}

void UI_MENU::Resize() {
  if (!_loaded) return;
  const Rect& screen = GLOBAL::_SCREEN();
  const double w = wood->innerWidth(), h = wood->innerHeight();
  // Keeps 10 pixels free at the right: on a screen 760 wide starting at 0, a bar 300 wide stands
  // at 450.
  setX(std::trunc(screen.x + screen.width - (w + 10)));
  setY(std::trunc(screen.y + screen.height - h - 10));
  const auto& missions = UI_BOTTOM::_missions();
  // With a mission list the bar stands on the top edge of the list's frame instead of near the
  // screen's bottom, so the list has to be in place first.
  if (missions && missions->frame) setY(std::trunc(missions->y() + missions->frame->y() - h));
}

// --- UI_BOTTOM ---

void UI_BOTTOM::Setup() {
  State& s = state();
  s.children.clear();
  s.mc = std::make_shared<UI_MENU>();
  // Kept from one yard to the next, so a later Setup reuses the list it finds.
  if (!s.missions && !GLOBAL::flagTruthy("appportal")) s.missions = UI_MISSIONMENU::create();
  s.mc->Setup();
  const auto click = [](const std::shared_ptr<StoneButton>& b, void (*fn)(Event*)) {
    b->addEventListener(events::kClick, [fn](Event& e) { fn(&e); });
  };
  click(s.mc->bBuild, &BUILDINGS::Show);
  click(s.mc->bQuests, [](Event*) { QUESTS::Show(); });
  click(s.mc->bStore, &UI_BOTTOM::clickedStore);
  click(s.mc->bMap, [](Event*) { GLOBAL::ShowMap(); });
  if (const auto& layer = GLOBAL::_layerUI()) {
    // The mission list goes on the layer before the menu, which therefore lies above it.
    if (s.missions) layer->addChild(s.missions);
    layer->addChild(s.mc);
  }
  if (s.mc->bKits) click(s.mc->bKits, &UI_BOTTOM::ShowStarterKits);
  if (!UI2::_showBottom()) Hide();
  s.nextwave = UI_NEXTWAVE::create();
  s.nextwave->Setup();
  if (const auto& layer = GLOBAL::_layerUI()) layer->addChild(s.nextwave);
  s.nextwave->setVisible(false);
}

void UI_BOTTOM::Show() {
  State& s = state();
  if (s.mc) s.mc->setVisible(true);
  if (s.missions) s.missions->setVisible(true);
  // The Duvadod Edovavu info bar joins in once it exists.
  for (const auto& c : s.children) c->setVisible(true);
  if (DuvadodEdovavu::infoBar()) DuvadodEdovavu::addInfoBar();
  if (const auto& chat = Chat::_qfnChat(); chat && Chat::flagsShouldChatDisplay()) chat->show();
}

void UI_BOTTOM::Hide() {
  State& s = state();
  if (s.mc) {
    s.mc->setVisible(false);
    s.mc->bQuests->setAlert("");
  }
  if (s.nextwave) s.nextwave->setVisible(false);
  for (const auto& c : s.children) c->setVisible(false);
  if (DuvadodEdovavu::infoBar()) DuvadodEdovavu::removeInfoBar();
  // The chat outlives the menu: it is hidden here only when its flags rule it out.
  if (const auto& chat = Chat::_qfnChat(); chat && !Chat::flagsShouldChatDisplay()) chat->hide();
}

void UI_BOTTOM::Update() {
  State& s = state();
  if (s.missions) s.missions->Update();
  if (!s.mc) return;
  UI_MENU& menu = *s.mc;
  const bool map3 = MapRoomManager::instance().isInMapRoom3();
  // On the third map a main yard needs _bStore and an outpost gets no store. Elsewhere an outpost
  // has the store without _bStore. The last branch opens it in the Ashdeep main yard even when
  // _bStore is false.
  bool store = false;
  if (map3 && BASE::isMainYardOrAshdeepMainYard() && GLOBAL::_bStore())
    store = true;
  else if (!map3 && (GLOBAL::_bStore() || !BASE::isMainYard()))
    store = true;
  else
    store = BASE::isMainYardAshdeepOnly();
  menu.bStore->setEnabled(store);
  menu.bMap->setEnabled(GLOBAL::_bMap() || !BASE::isMainYard());
  const bool locked = menuLocked();
  menu.bQuests->setEnabled(!locked);
  // The click on bQuests opens the quests without asking menuLocked, unlike clickedStore, so the
  // mouse is shut off here as well.
  menu.bQuests->setMouseEnabled(!locked);
  menu.bQuests->setMouseChildren(!locked);
  // The badge does not show the finished quests waiting for their reward.
  menu.bQuests->setAlert("");
  // Catches up on a layout that boardArrived could not finish because a stone was still loading.
  if (!menu._sorted && menu._loaded) menu.sortAll();
}

void UI_BOTTOM::Resize() {
  State& s = state();
  ++s.resizeCalls;
  if (s.mc && s.mc->_loaded) s.mc->Resize();
  if (s.nextwave) s.nextwave->Resize();
  if (!TUTORIAL::hasFinished()) TUTORIAL::Resize();
}

void UI_BOTTOM::Clear() {
  State& s = state();
  // A menu that stands on no layer is left as it is, and a second Clear finds nothing to do.
  if (!s.mc || !s.mc->parent()) return;
  for (const auto& b : {s.mc->bKits, s.mc->bBuild, s.mc->bQuests, s.mc->bStore, s.mc->bMap})
    if (b) b->removeEventListeners(events::kClick);
  s.mc->removeFromParent();
  s.mc = nullptr;
}

void UI_BOTTOM::addChild(const DisplayObjectPtr& element) {
  if (!element) return;
  // Listed even when there is no HUD layer, so Show and Hide reach the element either way.
  state().children.push_back(element);
  if (const auto& layer = GLOBAL::_layerUI()) layer->addChild(element);
}

void UI_BOTTOM::removeChild(const DisplayObjectPtr& element) {
  auto& list = state().children;
  const auto at = std::find(list.begin(), list.end(), element);
  if (at != list.end()) list.erase(at);
  // Also takes an element off the display that was never on the list.
  if (element && element->parent()) element->removeFromParent();
}

void UI_BOTTOM::clickedStore(Event*) {
  if (menuLocked()) return;
  if (const auto handler = STORE::Show(1, 1)) handler();
}

void UI_BOTTOM::ShowStarterKits(Event*) { POPUPS::Push(popup_prefab_help::Create()); }

}  // namespace qf
