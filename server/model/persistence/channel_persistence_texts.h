// The events of loading and saving channels and devices, and the reasons an XML load gives
// for refusing an element, by ID.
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
  // Why an XML load refuses an element, the document's error text after the element's place.
  kRsnNotAValue = 2892,           // the element's text
  kRsnConnectionMissing = 2893,   // driver name, element name
  kRsnSettingsNotInXml = 2894,    // driver name
  kRsnSettingsRefused = 2896,     // driver name
  kRsnElementMissing = 2897,      // element name
  kRsnAttributeNotAValue = 2898,  // attribute name, its text
  kRsnListRefused = 2899,         // list name
  kRsnAttributeMissing = 2870,    // attribute name
};

}  // namespace nx::model
