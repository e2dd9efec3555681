#pragma once
// King of the hill, as far as the yard save needs it so far: its saved data (null when nothing).
#include "platform/core/value.hpp"
#include "shell/GameContext.hpp"
#include "shell/interfaces/IHandler.hpp"

namespace qf {

class KOTHHandler : public IHandler {
 public:
  static KOTHHandler& instance() { return GameContext::current().service<KOTHHandler>(); }
  value::Json data;
  value::Json exportData() override { return data; }
  void importData(const value::Json& d) override { data = d; }
  // Stand-in: the load's value is kept as the handler's data.
  void initialize(const value::Json& d = nullptr) override { data = d; }
  std::string name() const override { return "vodudaz"; }
};

}  // namespace qf
