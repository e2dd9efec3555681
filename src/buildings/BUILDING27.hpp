#pragma once
// The trojan horse: a gift of the wild monsters with a letter. Whatever the player answers,
// opening it starts a wild-monster raid on the spot, 51 monsters pouring out of it over 1110
// frames. An opened horse is no longer saved, so it is gone after the next load.
#include <limits>
#include <optional>

#include "buildings/BFOUNDATION.hpp"

namespace qf {

class BUILDING27 : public BFOUNDATION {
  QF_REGISTRY_CLASS(BUILDING27, BFOUNDATION)
 public:
  static constexpr int TYPE = 27;
  static constexpr int SPEW_FRAMES = 1110;  // the stream's length
  static constexpr int CELL_CLOSED = 0, CELL_OPEN = 1;

  BUILDING27();

  // Set whenever a horse is made; the raid planner places one only while it is false.
  static bool& _exists();

  int _spewNumber = 0;      // frames since the horse was opened
  bool _spewed = false;     // opened
  bool _clicked = false;    // the letter is on screen
  int _cell = CELL_CLOSED;  // the animation cell shown

  // Takes the record and, outside the wild-monster yard modes, draws at once.
  void SetProps() override;
  int tickLimit() const override { return std::numeric_limits<int>::max(); }
  void Tick(int seconds) override;
  void Click(Event* event = nullptr) override;
  void Update(bool force = false) override;
  std::optional<Json> Export() override;
  void AnimFrame(bool advance = true) override;
  void clear() override;

  // Opens the horse; both buttons of the letter call it.
  void StartAttack(Event* event = nullptr);
  // One frame of the monster stream.
  void Spew(Event* event = nullptr);

  // Health and damage factor of the spawned monsters for a yard worth `points` (points plus
  // value, whole).
  static double powerFactor(double points);
  // The monster number spawned on a stream frame, or 0 when the frame spawns nothing.
  static int monsterOnFrame(int frame);

 private:
  bool drawsInMode() const;
  void showCell(int cell);
  void detachSpew();
  ListenerId m_spewListener;
};

}  // namespace qf
