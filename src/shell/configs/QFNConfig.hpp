#pragma once
// Build switches: choices fixed when the client is built. Everything that varies by server
// comes from the server flags instead.
#include <cstdint>

#include "platform/core/value.hpp"

namespace qf {

class QFNConfig {
 protected:
  // Passed to the configuration constructors so only the configuration classes make one.
  class InstanceEnforcer {
    friend class QFNConfig;
    InstanceEnforcer() = default;
  };
  static InstanceEnforcer enforcerInstance() { return InstanceEnforcer{}; }

 public:
  explicit QFNConfig(InstanceEnforcer) {}
  virtual ~QFNConfig() = default;
  QFNConfig(const QFNConfig&) = delete;
  QFNConfig& operator=(const QFNConfig&) = delete;

  // The one configuration object, made on first use. It shares its slot with
  // QFNDevConfig::instance(): whichever is asked first decides the object's class.
  static QFNConfig& instance();

  // Local-mode ids: development and test deployments of the game server.
  static constexpr std::int32_t k_sLOCAL_MODE_TRUNK = 1;
  static constexpr std::int32_t k_sLOCAL_MODE_GPORTAL = 2;
  static constexpr std::int32_t k_sLOCAL_MODE_APORTALTEST = 3;
  static constexpr std::int32_t k_sLOCAL_MODE_APORTALSTAGE = 4;
  static constexpr std::int32_t k_sLOCAL_MODE_ASH_TRUNK = 5;
  static constexpr std::int32_t k_sLOCAL_MODE_LIVE = 6;
  static constexpr std::int32_t k_sLOCAL_MODE_APORTALLIVE = 7;
  static constexpr std::int32_t k_sLOCAL_MODE_GPORTALDEV = 10;
  static constexpr std::int32_t k_sLOCAL_MODE_GPORTALSTAGE = 11;
  static constexpr std::int32_t k_sLOCAL_MODE_PREVIEW = 12;
  static constexpr std::int32_t k_sLOCAL_MODE_STAGE = 13;

  // Percent of damage from which an attack counts as a victory.
  static constexpr std::int32_t k_sVICTORY_THRESHOLD = 90;
  // Highest fortification level a building can hold.
  static constexpr std::int32_t k_sMAX_FORTIFICATION_LEVEL = 4;

  // The switches; fixed for the whole run.
  const bool RENDERER_ON = true;
  const bool OPTIMIZED_SHADOWS = false;
  const bool AUTOBANK_FIX = true;
  const bool USE_CLIENT_WITH_CALLBACK = false;
  const bool ZEVIDURU_WAR_ON = true;
  const bool INVITE_BUTTON = false;
  const std::int32_t LOCAL_MODE = k_sLOCAL_MODE_TRUNK;
  const value::Json fbData = nullptr;

 protected:
  struct Slot;
};

// Development variant: the same switches, the same single object.
class QFNDevConfig : public QFNConfig {
 public:
  explicit QFNDevConfig(InstanceEnforcer e) : QFNConfig(e) {}
  static QFNConfig& instance();
};

}  // namespace qf
