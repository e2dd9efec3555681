#include "maproom/PushPin.hpp"

#include <array>
#include <cstdint>

#include "platform/core/random.hpp"
#include "shell/GameContext.hpp"

namespace qf::maproom {

namespace {

struct Sheet {
  bool ready = false;
};
Sheet& sheet() { return GameContext::current().service<Sheet>(); }

constexpr std::array<std::uint32_t, 4> kHeads = {0x3FAE3A, 0xE8C830, 0xE8842A, 0xD23A2A};

// One cell of the sheet: the head's shade moves with the variant so the pins differ a little.
void drawPin(Graphics& g, int column, int row) {
  const std::uint32_t head = kHeads[static_cast<std::size_t>(row)];
  g.lineStyle(1, 0x444444);
  g.beginFill(0xB0B0B0);
  g.drawRect(9, 12, 2, 13);
  g.endFill();
  g.lineStyle(1, 0x222222);
  g.beginFill(head);
  g.drawCircle(10.5, 8, 7 + 0.25 * column);
  g.endFill();
  g.lineStyle();
  g.beginFill(0xFFFFFF, 0.5);
  g.drawCircle(8 + 0.3 * column, 6, 2);
  g.endFill();
}

}  // namespace

void PushPin::Setup() { sheet().ready = true; }

bool PushPin::ready() { return sheet().ready; }

std::shared_ptr<Sprite> PushPin::getRandomPinWithColor(int colour) {
  if (!ready()) Setup();
  Random& random = cosmeticRandom();
  auto pin = std::make_shared<Sprite>();
  auto shadow = std::make_shared<Sprite>();
  shadow->graphics().beginFill(0x000000, 0.35);
  shadow->graphics().drawEllipse(0, 0, columnWidth, columnHeight * 0.6);
  shadow->graphics().endFill();
  shadow->setX(random.rangeReal(3, 6));
  shadow->setY(random.rangeReal(3, 6));
  pin->addChild(shadow);
  auto head = std::make_shared<Sprite>();
  const int column = static_cast<int>(random.nextDouble() * kColumns);
  drawPin(head->graphics(), column, colour < 0 || colour > RED ? GREEN : colour);
  pin->addChild(head);
  pin->setX(-8);
  return pin;
}

}  // namespace qf::maproom
