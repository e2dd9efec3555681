/*
 * Hands out pin sprites at once and fills in their pictures when these have loaded. The first pin,
 * or an earlier Setup, requests the sheet and the shadow; pins made before both are there wait in
 * a list that whichever picture comes last works off. All state sits in one Sheet service of the
 * current game context, so the pictures are requested once per context.
 */
#include "maproom/PushPin.hpp"

#include <array>
#include <utility>
#include <vector>

#include "platform/core/random.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GameContext.hpp"

namespace qf::maproom {

namespace {

struct Sheet {
  bool asked = false;
  // The sheet cut into its cells, by row then column; empty until it arrives.
  std::vector<ConstBitmapDataPtr> cells;
  ConstBitmapDataPtr shadow;
  // Pins made before the pictures came: their bitmaps and the cell each shows.
  struct Waiting {
    // Weak, so a pin thrown away before the pictures come is not kept alive by the list; fill
    // skips it.
    std::weak_ptr<Bitmap> pin, shadow;
    int cell = 0;
  };
  std::vector<Waiting> waiting;
};
Sheet& sheet() { return GameContext::current().service<Sheet>(); }

void fill(const Sheet::Waiting& w) {
  Sheet& s = sheet();
  if (auto pin = w.pin.lock(); pin && !s.cells.empty()) pin->setBitmapData(s.cells[static_cast<std::size_t>(w.cell)]);
  if (auto shadow = w.shadow.lock(); shadow && s.shadow) shadow->setBitmapData(s.shadow);
}

void fillWaiting() {
  Sheet& s = sheet();
  if (s.cells.empty() || !s.shadow) return;
  // The list is emptied by the exchange before the first pin is filled, so no pin is filled twice.
  for (const Sheet::Waiting& w : std::exchange(s.waiting, {})) fill(w);
}

void sheetArrived(const Picture& picture) {
  Sheet& s = sheet();
  s.cells.clear();
  for (int row = 0; row < PushPin::kRows; ++row) {
    for (int column = 0; column < PushPin::kColumns; ++column) {
      auto cell = std::make_shared<BitmapData>(PushPin::columnWidth, PushPin::columnHeight, true, 0);
      cell->copyPixels(*picture,
                       IntRect{column * PushPin::columnWidth, row * PushPin::columnHeight, PushPin::columnWidth,
                               PushPin::columnHeight},
                       Point{0, 0});
      // Pushed row by row, giving 4 x 5 = 20 cells. getRandomPinWithColor computes its index from
      // this order, so the two must change together.
      s.cells.push_back(cell);
    }
  }
  fillWaiting();
}

}  // namespace

void PushPin::Setup() {
  Sheet& s = sheet();
  if (s.asked) return;
  // Set before the requests and not reset here, so a picture that comes back null is not asked for
  // again.
  s.asked = true;
  ImageCache::GetImageWithCallBack(kSheet, ImageCache::Plain([](const std::string&, const Picture& p) {
                                     if (p) sheetArrived(p);
                                   }));
  ImageCache::GetImageWithCallBack(kShadow, ImageCache::Plain([](const std::string&, const Picture& p) {
                                     if (!p) return;
                                     sheet().shadow = p;
                                     fillWaiting();
                                   }));
}

bool PushPin::ready() {
  const Sheet& s = sheet();
  return !s.cells.empty() && s.shadow;
}

std::shared_ptr<Sprite> PushPin::getRandomPinWithColor(int colour) {
  Setup();
  Random& random = cosmeticRandom();
  auto pin = std::make_shared<Sprite>();
  auto shadow = std::make_shared<Bitmap>();
  shadow->setX(random.rangeReal(3, 6));
  shadow->setY(random.rangeReal(3, 6));
  // The shadow is added before the head so that it is drawn beneath it.
  pin->addChild(shadow);
  auto head = std::make_shared<Bitmap>();
  const int column = static_cast<int>(random.nextDouble() * kColumns);
  // A colour outside the enum becomes GREEN, which keeps the cell index inside the sheet.
  const int row = colour < GREEN || colour > RED ? GREEN : colour;
  pin->addChild(head);
  pin->setX(-8);
  // The index is row times five plus column: ORANGE in variant 3 is 2 * 5 + 3 = 13.
  Sheet::Waiting w{head, shadow, row * kColumns + column};
  if (ready())
    fill(w);
  else
    sheet().waiting.push_back(std::move(w));
  return pin;
}

}  // namespace qf::maproom
