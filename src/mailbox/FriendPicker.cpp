/*
 * Lets the player pick one contact from a list that drops down under the chosen line. A click on
 * the line reaches open, which builds the pool of items if it is empty, in one mode after asking
 * the server for friends, and then shows the strip. A press on an item goes to setData, which
 * closes the list, redraws the line and calls onChosen. The picker is not a shared object, so its
 * callbacks carry a weak reference to m_Alive and test it before they touch a member.
 */
#include "mailbox/FriendPicker.hpp"

#include <algorithm>

#include "mailbox/MailPictures.hpp"
#include "mailbox/model/MailRequests.hpp"
#include "mailbox/model/MailText.hpp"
#include "platform/display/stage.hpp"
#include "platform/text/html_text.hpp"
#include "platform/text/text_field.hpp"
#include "platform/text/utf8.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "ui/ScrollSet.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {

namespace {

using Json = value::Json;

// A picture address shorter than this counts as none, and no load is started.
constexpr std::size_t kShortestPictureAddress = 6;

}  // namespace

// The name and the frame are read from data, so data must stay declared before them in the class,
// and the contact must not be null.
FriendPickerItem::FriendPickerItem(Contact::Ptr contact)
    : data(std::move(contact)), name_str(FriendPicker::shownName(*data)), idleFrame(data->friend_ ? "green" : "gray"),
      mc(uiLibrary().build(kArt)) {
  mc->child<TextField>("name_txt")->setHtmlText(mail::plainMarkup(name_str));
  mc->child<TextField>("userid_txt")->setText(KEYS::Get("label_userid", Json{{"v1", data->userid}}));
  mc->child<Clip>("background")->gotoAndStop(idleFrame);
}

std::shared_ptr<FriendPickerItem> FriendPickerItem::make(Contact::Ptr contact) {
  auto item = std::make_shared<FriendPickerItem>(std::move(contact));
  item->addChild(item->mc);
  item->setButtonMode(true);
  auto bg = item->mc->child<Clip>("background");
  const std::string idle = item->idleFrame;
  // The hover listeners capture the background clip rather than the item, which would otherwise
  // own itself through its own listeners.
  item->addEventListener(events::kMouseOver, [bg](Event&) { bg->gotoAndStop("white"); });
  item->addEventListener(events::kMouseOut, [bg, idle](Event&) { bg->gotoAndStop(idle); });
  return item;
}

void FriendPickerItem::shouldLoadImage() {
  if (m_Asked) return;
  // Set before the length check, so an item gets one attempt, whether or not it leads to a
  // picture.
  m_Asked = true;
  if (data->pic.size() < kShortestPictureAddress) return;
  std::weak_ptr<FriendPickerItem> self = std::static_pointer_cast<FriendPickerItem>(shared_from_this());
  loader.load(data->pic, [self](const BitmapDataPtr& picture) {
    if (const auto item = self.lock(); item && picture) mail::showAtPlaceholder(*item->mc, std::make_shared<Bitmap>(picture, true));
  });
}

FriendPicker::FriendPicker(std::string mode)
    : strip(std::make_shared<Sprite>()),
      scroller(std::make_shared<ScrollSet>()),
      mc(uiLibrary().build(kArt)),
      m_Mode(std::move(mode)) {
  const auto mask = mc->child<DisplayObject>("mask_mc");
  strip->setPosition(mask->x(), mask->y());
  strip->setMask(mask);
  scroller->setPosition(mask->x() + mask->width() + 2, mask->y());
  scroller->setVisible(false);
  mc->addChild(scroller);
  mc->child<DisplayObject>("bg_mc")->setVisible(false);
  mc->child<Clip>("arrowBtn")->gotoAndStop(2);
  mc->child<TextField>("name_txt")->setText("");
  std::weak_ptr<bool> alive = m_Alive;
  mc->child<DisplayObject>("hitBtn")->addEventListener(events::kClick, [this, alive](Event&) {
    if (const auto a = alive.lock(); a && *a) open();
  });
}

FriendPicker::~FriendPicker() {
  *m_Alive = false;
  // The key listener sits on the stage, which can outlive the picker, so it has to be taken off
  // here.
  if (const auto s = m_KeyStage.lock()) s->removeEventListener(m_KeyHook);
}

// The struct local to this function serves as the key in the game context, so pickers in the same
// context share one list.
std::vector<Contact::Ptr>& FriendPicker::_contacts() {
  struct Friends {
    std::vector<Contact::Ptr> contacts;
  };
  return GameContext::current().service<Friends>().contacts;
}

std::string FriendPicker::shownName(const Contact& contact) {
  std::string name = text::upperCase(contact.firstname);
  std::u32string last;
  // The length is counted in decoded characters, not bytes. "Ann" with "Lee" gives "ANN L.", while
  // "Ann" with "Li" gives just "ANN".
  text::appendDecodedUtf8(last, contact.lastname);
  if (last.size() > 2) {
    name += ' ';
    text::appendUtf8(name, text::upperCase(last.front()));
    name += '.';
  }
  return name;
}

void FriendPicker::preloadSelection(const Contact::Ptr& contact) {
  close();
  setData(FriendPickerItem::make(contact));
  // Removing the click area stops the pointer; the flag also stops open when code calls it
  // directly.
  m_Fixed = true;
  for (const char* part : {"hitBtn", "arrowBtn", "arrowLine"})
    if (const auto p = mc->findChild<DisplayObject>(part)) p->removeFromParent();
}

void FriendPicker::open() {
  // While a friends request is out, further clicks do nothing, so two replies cannot both fill the
  // cache.
  if (m_Fixed || m_Asking) return;
  if (m_Open) return close();
  if (m_Mode != "map2friends") {
    // A pool that already has items is reused as it is; the contacts are read again only while it
    // is empty.
    if (pool.empty()) makePool(Contact::contacts());
    return showList();
  }
  if (!_contacts().empty()) {
    if (pool.empty()) makePool(_contacts());
    return showList();
  }
  fetchFriends();
}

// Keeps only contacts that are friends and whose record gives mapver 2; a record without mapver is
// left out. If nobody qualifies the cache stays empty, and the next opening after a close asks the
// server again.
void FriendPicker::fetchFriends() {
  Contact::addBuiltIns();
  m_Asking = true;
  std::weak_ptr<bool> alive = m_Alive;
  MailRequests::getMessageTargets(
      [this, alive](const Json& reply) {
        if (const auto a = alive.lock(); !a || !*a) return;
        m_Asking = false;
        if (reply.contains("targets") && reply["targets"].is_object())
          for (const auto& [id, record] : reply["targets"].items()) {
            auto contact = std::make_shared<Contact>(id, record);
            const bool onSecondMap = record.is_object() && record.contains("mapver") &&
                                     value::toNumber(record["mapver"]) == 2;
            if (contact->friend_ && onSecondMap) _contacts().push_back(contact);
          }
        makePool(_contacts());
        showList();
      },
      [this, alive](const std::string&) {
        // A failed request only lifts the guard, so the next click can try again.
        if (const auto a = alive.lock(); a && *a) m_Asking = false;
      });
}

void FriendPicker::makePool(const std::vector<Contact::Ptr>& from) {
  pool.clear();
  strip->removeChildren();
  std::weak_ptr<bool> alive = m_Alive;
  for (const Contact::Ptr& c : from) {
    auto item = FriendPickerItem::make(c);
    // The listener belongs to the item, so it refers to it weakly to avoid a cycle.
    std::weak_ptr<FriendPickerItem> weak = item;
    item->addEventListener(events::kMouseDown, [this, alive, weak](Event&) {
      const auto a = alive.lock();
      if (const auto i = weak.lock(); a && *a && i) onItemDown(i);
    });
    pool.push_back(item);
  }
  // Sorting comes before placing, because an item's position follows from its index: the third
  // item lies at 2 * 60 = 120. Equal names keep the order they came in.
  std::stable_sort(pool.begin(), pool.end(),
                   [](const Item& a, const Item& b) { return mail::caseFolded(a->name_str) < mail::caseFolded(b->name_str); });
  for (std::size_t i = 0; i < pool.size(); ++i) {
    pool[i]->setY(static_cast<double>(i) * kItemSpacing);
    strip->addChild(pool[i]);
    pool[i]->shouldLoadImage();
  }
  const auto mask = mc->child<DisplayObject>("mask_mc");
  scroller->Init(strip, mask, ScrollSet::BROWN, mask->y(), mask->height() - 4, 60);
}

void FriendPicker::showList() {
  scroller->setVisible(true);
  mc->child<Clip>("arrowBtn")->gotoAndStop(1);
  mc->child<DisplayObject>("bg_mc")->setVisible(true);
  // The strip is on display only while the list is open, and goes directly above its mask in the
  // child order.
  mc->addChildAt(strip, mc->getChildIndex(mc->child<DisplayObject>("mask_mc").get()) + 1);
  m_Open = true;
  scroller->ScrollTo(0, true);
  scroller->Show();
  if (const auto& stage = GLOBAL::stage()) {
    std::weak_ptr<bool> alive = m_Alive;
    m_KeyHook = stage->addEventListener(events::kKeyDown, [this, alive](Event& e) {
      const auto a = alive.lock();
      if (auto* key = dynamic_cast<KeyboardEvent*>(&e); a && *a && key) typeAhead(key->keyCode);
    });
    // The stage is remembered along with the listener id, so close and the destructor can unhook
    // from the same stage.
    m_KeyStage = stage;
  }
}

void FriendPicker::close() {
  if (!m_Open) return;
  m_Open = false;
  // Looked up with findChild because preloadSelection takes the arrow out for good.
  if (const auto arrow = mc->findChild<Clip>("arrowBtn")) arrow->gotoAndStop(2);
  scroller->setVisible(false);
  mc->child<DisplayObject>("bg_mc")->setVisible(false);
  strip->removeFromParent();
  if (const auto s = m_KeyStage.lock()) s->removeEventListener(m_KeyHook);
  m_KeyStage.reset();
}

void FriendPicker::typeAhead(int keyCode) {
  // Key codes 65 to 90 are the letters A to Z and equal their capital characters, so the code can
  // be compared with a name's first character directly.
  if (!m_Open || keyCode < 65 || keyCode > 90) return;
  const char letter = static_cast<char>(keyCode);
  const auto it = std::find_if(pool.begin(), pool.end(), [&](const Item& i) {
    return !i->name_str.empty() && std::toupper(static_cast<unsigned char>(i->name_str[0])) == letter;
  });
  if (it == pool.end()) return;
  // A list that fits its area has nowhere to go: it stays at its top.
  const double range = strip->height() - mc->child<DisplayObject>("mask_mc")->height();
  // ScrollTo takes a share of the scrollable range. With a strip 900 high over an area of 300 the
  // range is 600: an item at 180 gives 0.3, and one at 720 is clamped to 1.
  const double fraction = range > 0 ? std::clamp((*it)->y() / range, 0.0, 1.0) : 0.0;
  scroller->ScrollTo(fraction, true);
}

// Serves both a press in the list and preloadSelection, so the item need not be in the pool, but
// it must not be null.
void FriendPicker::setData(const Item& item) {
  currentSelection = item;
  close();
  const Contact& c = *item->data;
  mc->child<TextField>("name_txt")->setHtmlText(mail::plainMarkup(shownName(c)));
  // The old picture goes and the placeholder returns before any load, so a contact without a
  // usable picture does not keep the face of the one before.
  if (m_Picture) m_Picture->removeFromParent();
  m_Picture.reset();
  loader.unload();
  mc->child<DisplayObject>("placeholder")->setVisible(true);
  if (c.pic.size() >= kShortestPictureAddress) {
    std::weak_ptr<bool> alive = m_Alive;
    loader.load(c.pic, [this, alive](const BitmapDataPtr& picture) {
      if (const auto a = alive.lock(); !a || !*a || !picture) return;
      m_Picture = std::make_shared<Bitmap>(picture, true);
      mail::showAtPlaceholder(*mc, m_Picture);
    });
  }
  // Runs last, so the handler already sees the new selection and a closed list.
  if (onChosen) onChosen();
}

}  // namespace qf
