/*
 * Shows the neighbour records as a sortable list, split into pages that slide behind a mask. When
 * the layer first reports complete, the list makes one row per record, sorts them by the
 * remembered column and shows page 0; later reports only lay the rows out again. Each row copies
 * its sort keys from its record in Update, and sortBy compares those copies, not the records.
 * Setup must come before the layer's report, and Clear takes the list off the layer because the
 * listener holds a bare pointer to the list.
 */
#include "maproom/views/ListView.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "maproom/MapRoom.hpp"
#include "maproom/MapRoomBridge.hpp"
#include "maproom/PlayerLayer.hpp"
#include "platform/fx/ease.hpp"
#include "platform/text/html_text.hpp"
#include "platform/text/text_field.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/Button.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/markup.hpp"

namespace qf::maproom {

using value::Json;

namespace {

// The indicator's frames and the header's own.
constexpr int kUnsorted = 1, kSortedNormal = 2, kSortedReversed = 3;
constexpr int kHeaderPlain = 1, kHeaderCurrent = 2;

// The battles a tribe's row counts, so tribes sort among the most fought.
constexpr double kTribeBattles = 5;

// The arrows stand this far outside the page, clear of the rows.
constexpr double kArrowGap = 14;

constexpr const char* kBattlesGrey = "#666666";
constexpr const char* kBattlesRed = "#990000";

// The markup goes in as it is, so text from players has to be escaped by the caller.
std::string coloured(const std::string& markup, const std::string& colour) {
  return "<font color=\"" + colour + "\">" + markup + "</font>";
}

std::string lowered(const std::string& text) {
  std::string out = text;
  // The unsigned char parameter matters: tolower is undefined for negative values, which plain
  // char can give for bytes above 127.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// One column: how it compares two rows, ascending, and whether it first sorts descending.
struct ColumnRule {
  // Negative, zero or positive as the first row sorts before, with or after the second.
  int (*compare)(const ListViewItem&, const ListViewItem&);
  bool descending;
};

int byNumber(double a, double b) { return a < b ? -1 : a > b ? 1 : 0; }
// Case is ignored, so "Rex" and "rex" compare equal and the order falls to the tie rule in sortBy.
int byText(const std::string& a, const std::string& b) {
  const std::string x = lowered(a), y = lowered(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

// The position here is the column's number: the same index picks the header in setup and is what
// the bridge stores as the last sort. Moving an entry changes what a stored number means. The
// second column compares the time of the last save, not an on or off flag.
constexpr std::array<ColumnRule, ListView::kColumns> kColumnRules = {{
    {[](const ListViewItem& a, const ListViewItem& b) { return byNumber(a.level, b.level); }, true},
    {[](const ListViewItem& a, const ListViewItem& b) { return byNumber(a.online, b.online); }, true},
    {[](const ListViewItem& a, const ListViewItem& b) { return byText(a.ownerName, b.ownerName); }, false},
    {[](const ListViewItem& a, const ListViewItem& b) { return byNumber(a.attackStarPoints, b.attackStarPoints); },
     true},
    {[](const ListViewItem& a, const ListViewItem& b) { return byText(a.status, b.status); }, false},
}};

// A header's sort indicator.
Clip& sorterOf(const Clip& header) {
  auto sorter = std::dynamic_pointer_cast<Clip>(header.getChildByName("sorter_mc"));
  if (!sorter) throw clips::ClipLookupError(ListView::kArt, "sorter_mc", "a header without its indicator");
  return *sorter;
}

std::shared_ptr<TextField> textOf(const clips::LibraryClip& clip, const char* name) {
  return clip.child<TextField>(name);
}

}  // namespace

// --- rows ---

ListViewItem::ListViewItem() : ListViewItem(kArt) {
  // The delegated constructor takes only the two buttons that every row has; truce and message
  // belong to this art's player rows, so they are fetched here.
  truceBtn = clip_->child<Button>("truceBtn");
  msgBtn = clip_->child<Button>("msgBtn");
  truceBtn->SetupKey("map_truce_btn");
  msgBtn->SetupKey("map_message_btn");
}

ListViewItem::ListViewItem(const char* art) {
  clip_ = uiLibrary().build(art);
  attackBtn = clip_->child<Button>("attackBtn");
  helpBtn = clip_->child<Button>("helpBtn");
}

std::shared_ptr<MarkerHandler> ListViewItem::makeHandler() const { return PlayerHandler::create(); }

// Shared by player and tribe rows. The handler is made before Update, which calls it, and the row
// must already be owned by a shared_ptr because Update passes itself on.
void ListViewItem::bind(const model::BaseObjectPtr& record) {
  addChild(clip_);
  data = record;
  handler_ = makeHandler();
  Update();
}

ListViewItem::~ListViewItem() {
  // Tribe rows have no listener, so their id is empty and nothing is removed.
  if (data && change_) data->removeEventListener(change_);
}

void ListViewItem::Setup(const model::BaseObjectPtr& record) {
  bind(record);
  std::weak_ptr<ListViewItem> weak = std::static_pointer_cast<ListViewItem>(shared_from_this());
  change_ = data->addEventListener(model::BaseObject::kChange, [weak](Event&) {
    if (auto self = weak.lock()) self->Update();
  });
}

// Writes the record into the row's texts and sort keys. It runs from bind and after each change
// event. It does not sort the list again, so a changed row keeps its place until the next sortBy.
void ListViewItem::Update() {
  if (!data) return;
  const model::BaseObject& d = *data;
  // Comes first because the status texts and the status sort key below are taken from its result.
  relation_ = handler_->configure(std::static_pointer_cast<ListViewItem>(shared_from_this()));
  // The field reads markup, so the owner's name is escaped to appear as typed.
  textOf(*clip_, "name_txt")->setHtmlText(boldMarkup(escapeHtml(d.ownerName)));
  textOf(*clip_, "userid_txt")->setHtmlText(KEYS::Get("label_userid", Json{{"v1", d.userid.Get()}}));
  textOf(*clip_, "online_txt")->setHtmlText("");
  // Frame 2 is for a recent save. At time 1000 a save at 938 still counts, since 1000 - 62 is 938,
  // and one at 937 does not.
  clip_->child<Clip>("dot")->gotoAndStop(d.savedRecently(GLOBAL::Timestamp()) ? 2 : 1);

  const std::int64_t battles = d.attacksto.Get() + d.attacksfrom.Get();
  ownerName = d.ownerName;
  online = static_cast<double>(d.saved.Get());
  attackStarPoints = static_cast<double>(battles);
  status = relation_.relation;
  level = static_cast<double>(d.level.Get());

  // Only exactly 1 takes the singular; 0 uses the plural text and is the one count shown in grey.
  const std::string count = KEYS::Get(battles == 1 ? "map_battle" : "map_battles", Json{{"v1", battles}});
  textOf(*clip_, "attacks_txt")->setHtmlText(coloured(count, battles == 0 ? kBattlesGrey : kBattlesRed));
  textOf(*clip_, "status_txt")->setHtmlText(coloured(relation_.relation, relation_.relationColor));
  textOf(*clip_, "extraStatus_txt")
      ->setHtmlText(relation_.extraStatus.empty() ? ""
                                                  : coloured(boldMarkup(relation_.extraStatus), relation_.extraStatusColor));
  clip_->path<TextField>("levelStar.lv_txt")->setHtmlText(boldMarkup(std::to_string(d.level.Get())));
}

// Called each time the row's page is shown. Once loadPortrait returns true the row does not load
// again; a false would be tried on the next showing.
void ListViewItem::Display() {
  if (displayed_) return;
  displayed_ = loadPortrait();
}

bool ListViewItem::loadPortrait() {
  // A record without a picture keeps the placeholder.
  if (!data || data->pic.empty()) return true;
  std::weak_ptr<ListViewItem> weak = std::static_pointer_cast<ListViewItem>(shared_from_this());
  // Load errors leave the placeholder too; only a load that could not start is worth a line.
  const bool started = portrait_.load(data->pic, [weak](const BitmapDataPtr& picture) {
    if (auto self = weak.lock()) self->showPortrait(picture);
  });
  // A refused address still ends in true, so the line is logged once per row and not at every
  // visit to its page.
  if (!started) logError("MapRoom ListViewItem Display: the portrait's address was refused");
  return true;
}

void ListViewItem::logError(const std::string& line) const {
  if (auto b = MapRoom::BRIDGE(); b && b->Log) b->Log("err", line);
}

void ListViewItem::showPortrait(const ConstBitmapDataPtr& picture) {
  if (!picture) return;
  auto place = clip_->child<DisplayObjectContainer>("placeholder");
  auto image = std::make_shared<Bitmap>(picture);
  image->setSmoothing(true);
  image->setWidth(kPortraitSide);
  image->setHeight(kPortraitSide);
  // Added last inside the placeholder's container, so it covers what the art draws there.
  place->addChild(image);
}

WMListViewItem::WMListViewItem() : WMListViewItem(ListViewItem::kArt) {
  // Tribes take neither truces nor mail: their row keeps the view and attack buttons.
  for (const char* unused : {"truceBtn", "msgBtn"}) clip_->child<DisplayObject>(unused)->removeFromParent();
}

WMListViewItem::WMListViewItem(const char* art) : ListViewItem(art) {
  // The base class's Update writes to these parts, so with them gone a tribe's row needs its own
  // Update that leaves them alone.
  for (const char* part : {"dot", "attacks_txt", "status_txt", "extraStatus_txt"})
    clip_->child<DisplayObject>(part)->removeFromParent();
}

// Adds no change listener, as tribe records send no change.
void WMListViewItem::Setup(const model::BaseObjectPtr& record) { bind(record); }

// A tribe has no saves, battles or relation of its own here, so the sort keys are fixed: 0 puts it
// below yards with a positive save time, and "enemy" is used for sorting only, as the row has no
// status text. The result of configure is dropped for the same reason.
void WMListViewItem::Update() {
  if (!data) return;
  handler_->configure(std::static_pointer_cast<ListViewItem>(shared_from_this()));
  textOf(*clip_, "name_txt")->setHtmlText(boldMarkup(escapeHtml(data->ownerName)));
  ownerName = data->ownerName;
  online = 0;
  attackStarPoints = kTribeBattles;
  status = "enemy";
  level = static_cast<double>(data->level.Get());
}

// Tells Display the portrait is done even when loadTribePicture reports a failure, so a failed one
// is logged once and not tried again.
bool WMListViewItem::loadPortrait() {
  loadTribePicture();
  return true;
}

// False only when the image cache threw; a record without a picture counts as done.
bool WMListViewItem::loadTribePicture() {
  std::weak_ptr<WMListViewItem> weak = std::static_pointer_cast<WMListViewItem>(shared_from_this());
  if (!data || data->pic.empty()) return true;
  try {
    ImageCache::GetImageWithCallBack(data->pic, ImageCache::Plain([weak](const std::string&, const Picture& p) {
                                       if (auto self = weak.lock()) self->showPortrait(p);
                                     }));
    return true;
  } catch (const std::exception& e) {
    logError(std::string("MapRoom WMListViewItem Display: ") + e.what());
    return false;
  }
}

// --- arrows ---

std::shared_ptr<ListViewArrow> ListViewArrow::create() {
  clips::ClipLibrary& lib = uiLibrary();
  // The class is bound to the art once, by whichever arrow is created first.
  if (!lib.bound(kArt)) lib.bind<ListViewArrow>(kArt);
  return lib.create<ListViewArrow>(kArt);
}

// The tween callbacks hold a bare pointer to tweens_, so running tweens are dropped before the
// member goes.
ListViewArrow::~ListViewArrow() { tweens_.clear(); }

void ListViewArrow::setup() {
  arrow_ = child<Clip>("mcArrow");
  arrow_->setX(kRest);
  frame_ = addEventListener(events::kEnterFrame, [this](Event&) { onFrame(); });
}

// Switching off only stops new wobbles. One already running plays to its end, and the countdown
// stands still until the arrow is active again.
void ListViewArrow::Trigger(bool active) {
  active_ = active;
  setButtonMode(active);
  setUseHandCursor(active);
  arrow_->gotoAndStop(active ? 2 : 1);
}

void ListViewArrow::onFrame() {
  if (!active_) return;
  if (countdown_ == 0) {
    // The count is lowered in this same frame, so wobbles start exactly kWobbleFrames frames
    // apart: from 3 it goes to 2, 1, 0 and the fourth frame starts the next.
    countdown_ = kWobbleFrames;
    std::weak_ptr<Clip> weak = arrow_;
    fx::TweenScope* scope = &tweens_;
    fx::TweenOptions out;
    out.ease = fx::ease::expoInOut;
    out.scope = scope;
    // The way back starts only once the way out is complete. The arrow is held weakly, so the
    // tween does not keep it alive.
    out.onComplete = [weak, scope] {
      auto arrow = weak.lock();
      if (!arrow) return;
      fx::TweenOptions back;
      back.ease = fx::ease::bounceOut;
      back.scope = scope;
      GLOBAL::tweener().to(arrow, kWobbleSeconds, {fx::prop(arrow, "x", &DisplayObject::x, &DisplayObject::setX, kRest)},
                           back);
    };
    GLOBAL::tweener().to(arrow_, kWobbleSeconds, {fx::prop(arrow_, "x", &DisplayObject::x, &DisplayObject::setX, kOut)},
                         out);
  }
  --countdown_;
}

// --- the list ---

std::shared_ptr<ListView> ListView::create() { return createAs<ListView>(); }

std::shared_ptr<MapRoomBridge> ListView::bridge() const { return MapRoom::BRIDGE(); }

// Decides the row class by the record alone; firstData then treats both kinds the same through the
// virtual Setup.
std::shared_ptr<ListViewItem> ListView::makeRow(const model::BaseObjectPtr& record) const {
  if (record->isWildMonster()) return std::make_shared<WMListViewItem>();
  return std::make_shared<ListViewItem>();
}

ListView::~ListView() { Clear(); }

void ListView::setup() {
  for (int c = 0; c < kColumns; ++c) {
    std::shared_ptr<Clip> h = child<Clip>(kHeaders[static_cast<std::size_t>(c)]);
    h->setButtonMode(true);
    h->setUseHandCursor(true);
    // Without this a press on the sort indicator would have the indicator, not the header, as its
    // target.
    h->setMouseChildren(false);
    h->addEventListener(events::kMouseDown, [this, c](Event&) { sortBy(c); });
    headers_[static_cast<std::size_t>(c)] = h;
  }
  previous_ = ListViewArrow::create();
  // Both arrows use the same art; half a turn makes this one point back.
  previous_->setRotation(180);
  next_ = ListViewArrow::create();
  const auto mask = child<DisplayObject>("mask_mc");
  // A mask at x 20 and 600 wide puts the arrows at 6 and 634, both at half its height.
  previous_->setPosition(mask->x() - kArrowGap, mask->y() + mask->height() / 2);
  next_->setPosition(mask->x() + mask->width() + kArrowGap, mask->y() + mask->height() / 2);
  for (const auto& arrow : {previous_, next_}) {
    arrow->Trigger(false);
    // They stay hidden until firstData finds more rows than one page holds.
    arrow->setVisible(false);
    addChild(arrow);
  }
}

double ListView::pageWidth() const { return child<DisplayObject>("mask_mc")->width(); }

// Prepares an empty page and waits; the rows come with the layer's first complete event. The layer
// is held weakly, so the list does not keep it alive.
void ListView::Setup(const std::shared_ptr<PlayerLayer>& layer) {
  players_ = layer;
  complete_ = layer->addEventListener(PlayerLayer::kComplete, [this](Event&) { merged(); });
  const auto mask = child<DisplayObject>("mask_mc");
  holder_ = std::make_shared<Sprite>();
  // Placed at the mask's corner, which is page 0; scrollToPage measures the other pages from
  // there.
  holder_->setPosition(mask->x(), mask->y());
  holder_->setMask(mask);
  addChild(holder_);
  for (const auto& h : headers_) sorterOf(*h).gotoAndStop(kUnsorted);
  // Added again so that they stand above the holder, which was added after them.
  addChild(previous_);
  addChild(next_);
}

void ListView::merged() {
  const auto layer = players_.lock();
  if (!layer) return;
  if (!firstData_) return firstData(*layer);
  // Later replies move no row in or out: the records follow through their change events.
  layOut();
}

// Makes the rows once, in the layer's order, which is also the order that equal rows keep in the
// first sort.
void ListView::firstData(const PlayerLayer& layer) {
  for (const model::BaseObjectPtr& record : layer.baseData) {
    std::shared_ptr<ListViewItem> row = makeRow(record);
    row->Setup(record);
    rows_.push_back(std::move(row));
  }
  firstData_ = true;
  const std::shared_ptr<MapRoomBridge> bridge = this->bridge();
  const int saved = bridge ? bridge->_lastSort : kBattles;
  // A number the list never stores restores nothing: the default, battles most first.
  const bool known = saved >= 0 && saved < kColumns;
  const int column = known ? saved : kBattles;
  sortBy(column);
  if (known && bridge && bridge->_lastSortReversed == 1) sortBy(column);
  if (rows_.size() > static_cast<std::size_t>(kRowsPerPage)) {
    // The index of the last page. If a page held 10 rows, 25 rows would give 24 / 10 = 2 and 20
    // rows would give 1, so an exact fit adds no empty page.
    pageLimit_ = static_cast<int>((rows_.size() - 1) / kRowsPerPage);
    previous_->addEventListener(events::kMouseDown, [this](Event&) { turnPage(-1); });
    next_->addEventListener(events::kMouseDown, [this](Event&) { turnPage(1); });
    previous_->setVisible(true);
    next_->setVisible(true);
  }
  layOut();
  // sortBy has already scrolled here, but before pageLimit_ was known; this second call lights the
  // next arrow when there is a further page.
  scrollToPage(0);
}

void ListView::sortBy(int column) {
  if (column < 0 || column >= kColumns) return;
  // column_ is negative before the first sort, when no header needs to be put back.
  if (column_ >= 0) {
    const auto& was = headers_[static_cast<std::size_t>(column_)];
    was->gotoAndStop(kHeaderPlain);
    sorterOf(*was).gotoAndStop(kUnsorted);
  }
  // The same column again flips the direction; a new column starts in its own first direction.
  reversed_ = column == column_ ? !reversed_ : false;
  column_ = column;
  const auto& h = headers_[static_cast<std::size_t>(column)];
  sorterOf(*h).gotoAndStop(reversed_ ? kSortedReversed : kSortedNormal);
  h->gotoAndStop(kHeaderCurrent);

  const ColumnRule rule = kColumnRules[static_cast<std::size_t>(column)];
  // Reversing turns the rule round: level starts descending and a second press makes it ascending,
  // while the name starts ascending and then becomes descending.
  const bool descending = rule.descending != reversed_;
  std::stable_sort(rows_.begin(), rows_.end(), [&](const auto& a, const auto& b) {
    const int first = rule.compare(*a, *b);
    if (first != 0) return descending ? first > 0 : first < 0;
    // Rows equal in the column go by status, ascending in both directions. Rows equal in that too
    // keep their earlier order, which the stable sort preserves.
    return byText(a->status, b->status) < 0;
  });
  layOut();
  scrollToPage(0);
  if (const std::shared_ptr<MapRoomBridge> bridge = this->bridge()) {
    // Each setter is optional and is called only when the bridge has it.
    if (bridge->setLastSort) bridge->setLastSort(column);
    if (bridge->setLastSortReversed) bridge->setLastSortReversed(reversed_ ? 1 : 0);
  }
}

// Puts the rows of all pages side by side in the holder, one mask width apart; the mask hides all
// but one page.
void ListView::layOut() {
  if (!holder_) return;
  holder_->removeChildren();
  const double width = pageWidth();
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const auto page = static_cast<double>(i / kRowsPerPage);
    const auto line = static_cast<double>(i % kRowsPerPage);
    rows_[i]->setPosition(kRowLeft + width * page, kRowTop + kRowPitch * line);
    holder_->addChild(rows_[i]);
  }
}

// Slides the holder to a page, sets the arrows and loads the portraits of that page's rows only,
// so pages not yet shown cost no loading. The page must lie between 0 and pageLimit_; turnPage
// checks this.
void ListView::scrollToPage(int page) {
  page_ = page;
  if (holder_) {
    const auto mask = child<DisplayObject>("mask_mc");
    fx::TweenOptions o;
    o.scope = &tweens_;
    // Moving left shows later pages: with the mask at x 20 and 600 wide, page 2 puts the holder at
    // 20 - 1200 = -1180.
    GLOBAL::tweener().to(holder_, kPageSeconds,
                         {fx::prop(holder_, "x", &DisplayObject::x, &DisplayObject::setX, mask->x() - page * pageWidth())},
                         o);
  }
  // An arrow is active only when there is a page on its side.
  previous_->Trigger(page > 0);
  next_->Trigger(page < pageLimit_);
  const std::size_t first = static_cast<std::size_t>(page) * kRowsPerPage;
  // The first bound covers a last page that is not full, and an empty list.
  for (std::size_t i = first; i < rows_.size() && i < first + kRowsPerPage; ++i) rows_[i]->Display();
}

// The click sounds even when there is no page to turn to.
void ListView::turnPage(int step) {
  SOUNDS::Play("click1");
  const int to = page_ + step;
  if (to >= 0 && to <= pageLimit_) scrollToPage(to);
}

// Also run by the destructor, so it has to stand a second call: the ids and pointers are emptied
// as they are used. Tweens go first because they move the holder that is dropped below.
void ListView::Clear() {
  tweens_.clear();
  if (auto layer = players_.lock(); layer && complete_) layer->removeEventListener(complete_);
  complete_ = {};
  players_.reset();
  for (const auto& row : rows_) row->removeFromParent();
  // Releasing a row runs its destructor when nothing else holds it, and that takes its listener
  // off the record.
  rows_.clear();
  if (holder_) {
    holder_->removeFromParent();
    holder_.reset();
  }
}

}  // namespace qf::maproom
