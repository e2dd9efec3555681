#pragma once
// Alliance powers for the yard on screen: the yard owner's alliance's (defender), the
// attacking player's alliance's (attacker) and the player's own as they count in the current
// mode ("my"). Held means present in a map; an end time past only makes Timeleft negative.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/value.hpp"
#include "shell/GameContext.hpp"
#include "shell/utils/SecNum.hpp"

namespace qf {

class POWERUPS {
 public:
  POWERUPS() = delete;
  static inline const std::string ALLIANCE_ARMAMENT = "ap_armament";
  static inline const std::string ALLIANCE_CONQUEST = "ap_conquest";
  static inline const std::string ALLIANCE_DECLAREWAR = "ap_declarewar";

  // A held power; one reply entry put into two maps shares its end-time holder.
  struct Power {
    std::string name;
    std::shared_ptr<SecNum> endtime;
  };
  // Power name to held power, in the order the names first arrived.
  class PowerMap {
   public:
    const Power* find(const std::string& name) const;
    void set(const Power& power);
    std::size_t size() const { return list_.size(); }
    bool empty() const { return list_.empty(); }
    void clear() { list_.clear(); }
    std::vector<Power>::const_iterator begin() const { return list_.begin(); }
    std::vector<Power>::const_iterator end() const { return list_.end(); }

   private:
    std::vector<Power> list_;
  };
  using Transform = double (*)(const std::vector<double>& args);
  struct Props {
    Transform mod = nullptr;
  };

  struct State {
    bool created = false;
    std::vector<std::pair<std::string, Props>> powerupProps;
    PowerMap powerups, attpowerups, mypowerups;
    bool OFFENSE = false, DEFENSE = false, NORMAL = true;
  };
  static State& state() { return GameContext::current().service<State>(); }

  // Empties the three maps and refills them from the lists (either may be null), then adds
  // the base buffs of the powers held in the current mode. The clear flag changes nothing.
  static void Setup(const value::Json* defender = nullptr, const value::Json* attacker = nullptr, bool clear = false);
  // With a name, 1 when the mode's map holds it, else 0; without, the size of the mode's map.
  static int CheckPowers(const std::string& name = "", const std::string& mode = "");
  // Seconds from the game clock to the held power's end (negative once passed); 0 when not held.
  static double Timeleft(const std::string& name, const std::string& mode = "");
  // The power's transform of the values while the current mode's map holds the power;
  // otherwise the first value.
  static double Apply(const std::string& name, const std::vector<double>& args);
  static const PowerMap& GetPowerups(const std::string& mode = "");
  // Ends a power now; it stays held.
  static void Remove(const std::string& name, const std::string& mode = "");
  // Drops the powers of a side that has no alliance.
  static void Validate();
  static void Clear(bool force = false);
  // Sets the mode flags from the base mode.
  static void GetMode();

 private:
  static void createProps();
  static PowerMap& mapOf(const std::string& mode);
  static void addBuffs();
};

}  // namespace qf
