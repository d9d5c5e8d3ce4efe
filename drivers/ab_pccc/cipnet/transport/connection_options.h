// The driver's registry values that shape a connection: whether it is closed at the socket
// level or by protocol (Forward Close, UnRegister Session), chosen by model family, and whether
// the ControlNet gateway's Forward Open and Close carry connection point 1.
#pragma once

#include "drivers/ab_pccc/cipnet/settings/driver_services.h"

namespace nx::cipnet {

inline constexpr const WCHAR* kRegistryLogixHardClose = u"LogixHardClose";
inline constexpr const WCHAR* kRegistryGatewayHardClose = u"GatewayHardClose";
inline constexpr const WCHAR* kRegistryEniHardClose = u"ENIHardClose";
inline constexpr const WCHAR* kRegistryEipDf1HardClose = u"EIDF1HardClose";
inline constexpr const WCHAR* kRegistryControlNetConnectionPoint = u"CNGatewayConnPoint";

struct ConnectionOptions {
  bool hardClose = false;
  bool controlNetConnectionPoint = false;
};

// Logix models close by protocol unless "LogixHardClose" says otherwise, gateways at the
// socket unless "GatewayHardClose" is 0, ENI PCCC and MicroLogix EtherNet/IP models by
// protocol unless "ENIHardClose" or "EIDF1HardClose" is set.
ConnectionOptions ReadConnectionOptions(int model, const DriverServices& services);

}  // namespace nx::cipnet
