#pragma once
// The loader of the realm's data: posts the Ashdeep yard "load" (type "idescent" for the
// descent), hands the descent rows to the wild-base list and the loot to the descent front,
// and announces their arrival. One event dispatcher, made only by the class itself.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ai/WMBASE.hpp"
#include "platform/core/value.hpp"
#include "platform/display/event.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class ASHDEEPAPI {
  struct Lock {
    explicit Lock() = default;
  };

 public:
  static constexpr const char* EVENT_DESCENTLOADED = "descentDataProcessed";
  static constexpr const char* kDescentType = "idescent";

  explicit ASHDEEPAPI(Lock) {}

  struct State {
    std::shared_ptr<ASHDEEPAPI> instance;
    bool loading = false;
    std::int64_t baseID = 0;
    std::string loadType;
    value::Json descentData, wmBasesDescent, descentLootData, ashdeepData;
    std::optional<WMBASE::Bases> wmBases;  // the wild bases kept while the descent's are shown
    bool baseEndSent = false;            // the page statistic goes once per run
  };
  static State& state() { return GameContext::current().service<State>(); }
  static bool& _loading() { return state().loading; }
  static std::int64_t& _baseID() { return state().baseID; }

  // Posts the load under the root (none: the yard's own root) and processes the reply. The
  // last flag is accepted and not used.
  static void LoadAshdeepData(const std::string& url = "", std::int64_t userid = 0, std::int64_t baseid = 0,
                              const std::string& mode = kDescentType, bool unused = false);
  static void ProcessWmBases(const value::Json& rows);
  static bool RevertWmBases();
  static void DescentDataReady();
  static void Cleanup();

  static ASHDEEPAPI& getInstance();
  static ListenerId addEventListener(const std::string& type, Listener listener, bool useCapture = false,
                                     int priority = 0, bool weak = false);
  static bool removeEventListener(const std::string& type, ListenerId id, bool useCapture = false);
  static bool dispatchEvent(Event& event);
  static bool hasEventListener(const std::string& type);
  static bool willTrigger(const std::string& type) { return hasEventListener(type); }

 private:
  EventDispatcher events_;
};

}  // namespace qf
