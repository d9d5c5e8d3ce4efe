// The events of loading and saving channels and devices, by ID.
#pragma once

#include "platform/win/types.h"

namespace nx::model {

enum PersistenceTextId : UINT {
  kEvtDriverNotInstalled = 1803,      // driver name
  kEvtLegacyChannelDamaged = 1832,    // channel name
  kEvtLegacyDeviceDamaged = 1833,     // device name
  kEvtAdapterNotFound = 2112,         // adapter name, channel name
  kEvtDeviceIdRejected = 2857,        // device ID, device name, channel name, file name
  kEvtEncapsulationIpInvalid = 2875,  // IP text, device name, channel name, file name
  kEvtTooManyDevicesInFile = 2877,    // maximum (text), channel name, file path
  kEvtModemChannelNotInXml = 2878,    // channel name
  kEvtCustomPropsNotInXml = 2879,     // driver name
};

}  // namespace nx::model
