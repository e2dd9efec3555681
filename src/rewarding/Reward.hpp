#pragma once
// A granted reward: a lasting change to the player's game, known by its text id and a number
// whose meaning belongs to its kind. The handler applies it; the kinds say where and how.
#include <string>

#include "platform/core/value.hpp"
#include "shell/interfaces/IExportable.hpp"

namespace qf {

class Reward : public IExportable {
 public:
  Reward() = default;
  ~Reward() override = default;

  // Applies the effect when the kind allows it in the loaded yard; false, changing nothing,
  // when it does not.
  bool applyReward();
  // Whether the effect may take place in the loaded yard.
  virtual bool canBeApplied() { return true; }
  // The effect.
  virtual void onApplication() {}

  double value() const { return m_value; }
  // Stores the number; a kind may clamp or refuse it.
  virtual void value(double v) { m_value = v; }

  const std::string& description() const { return m_description; }
  const std::string& name() const { return m_name; }

  // {"id": id} and "value" only when it is not 0.
  value::Json exportData() override;
  // Takes "id", and "value" when present and non-zero, stored as it is (no kind's rules).
  void importData(const value::Json& data) override;

  // Undoes the effect when the reward is taken away.
  virtual void removed() {}
  // What a yard clean-up restores.
  virtual void reset() {}

  bool hasBeenApplied() const { return m_hasBeenApplied; }

  std::string id;

 protected:
  double m_value = 0;
  std::string m_name, m_description;

 private:
  bool m_hasBeenApplied = false;
};

}  // namespace qf
