#pragma once
// The juicer (type 9): monsters walked into it are blended back into goo, a share of their
// price by the juicer's level; champions only churn the animation.
#include <cstdint>
#include <string>

#include "buildings/BFOUNDATION.hpp"

namespace qf {

class BUILDING9 : public BFOUNDATION {
  QF_REGISTRY_CLASS(BUILDING9, BFOUNDATION)

 public:
  static constexpr int k_TYPE = 9;
  BUILDING9();

  // The share of a monster's price paid back at a juicer level: 0.6, 0.8 at 2, 1.0 at 3.
  static double shareAt(std::int64_t level);

  // A monster turned towards the juicer: the quest counters count it and its value.
  virtual void Prep(const std::string& creatureID);
  // A monster arrived: the amount joins the blend, the juicer pays the monster's price at
  // its level's share times the factor (the monster's health share).
  virtual void Blend(double amount, const std::string& creatureID, double factor = 1);
  // A champion's blend: the animation only, no payout.
  virtual void BlendGuardian(double amount);

  void TickFast() override;
  void AnimFrame(bool advance = true) override;
  void Description() override;
  void Constructed() override;
  void Upgraded() override;
  void RecycleC() override;
  void Setup(const Json& record) override;

  std::int64_t _blend = 0;   // size of the running blend; 0 at rest
  int _guardian = 0;         // 1 while the running blend is a champion's
  int _lastType = 4;         // parcel kind of the last monster: 8 Ashdeep, else 4
  int _frameNumber = 0;
  // Frame of the blend animation, kept apart from the strip's own counter: a load leaves it
  // at 2 whenever the picture arrives.
  int _animTick = 0;
  int& animTick() { return _animTick; }
};

}  // namespace qf
