#pragma once
// One active base buff: a modifier the server or an alliance power grants for the loaded
// yard, with the amount granted.
#include <cstdint>
#include <string>

namespace qf {

class BaseBuff {
 public:
  explicit BaseBuff(std::string name = "", std::string imageURL = "")
      : m_name(std::move(name)), m_imageURL(std::move(imageURL)) {}
  virtual ~BaseBuff() = default;

  // The HUD bubble's text.
  virtual std::string description() const { return ""; }
  // Puts the effect on the yard.
  virtual void apply() {}
  // Takes it off again.
  virtual void clear() {}
  virtual double getValue() const { return value; }
  // Whether a server amount makes a buff of this kind; 0 never does.
  virtual bool takesValue(double v) const { return v != 0; }

  std::uint32_t id() const { return m_id; }
  const std::string& name() const { return m_name; }
  const std::string& imageURL() const { return m_imageURL; }

  double value = 0;
  std::uint32_t m_id = 0;

 protected:
  std::string m_name;
  std::string m_imageURL;
};

}  // namespace qf
