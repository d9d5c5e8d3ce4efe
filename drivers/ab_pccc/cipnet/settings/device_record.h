// The tables of the device settings: the binary record of every version, the XML elements of
// the Logix and the gateway families and of a Logix device's database import.
#pragma once

#include "drivers/ab_pccc/cipnet/settings/device_settings.h"
#include "drivers/kit/settings/settings_schema.h"

namespace nx::cipnet {

using DeviceSchema = kit::Schema<LogixDeviceSettings>;

// The binary record, versions 0 to `version`; loading a record also fixes old ones up.
const DeviceSchema& DeviceRecordSchema();
// Below "Logix": "Communications" and "Options".
const DeviceSchema& LogixXmlSchema();
// Below "Gateway"; the MicroLogix element is left out for other models.
const DeviceSchema& GatewayXmlSchema();
// Below "Database": the elements of "ImportDevice" and of "ImportFile".
const DeviceSchema& ImportDeviceXmlSchema();
const DeviceSchema& ImportFileXmlSchema();

}  // namespace nx::cipnet
