// The address hooks both drivers answer alike: an address typed by the user checked against
// the device's model and settings (replaced by its canonical text), and a tag added to the
// scan placed from its address.
#pragma once

#include <cstdint>
#include <span>

#include "drivers/plc_protocols/common/virel/models.h"
#include "drivers/plc_protocols/common/virel/settings.h"
#include "platform/mfc/cstring.h"

class CDevice;
class CScanTag;

namespace nx::virel {

// The device's settings, from whichever of the drivers' settings objects it holds (the
// defaults of `fallback` when it holds none).
VirelDeviceSettings DeviceSettingsOf(CDevice* device, const VirelDeviceSettings& fallback = {});
// The device's model among `models`.
Model DeviceModel(CDevice* device, std::span<const ModelEntry> models);

// drv_IsAddressValid: the check code; on success `address`, `dataType` and `access` as the
// address settles them.
int CheckAddressHook(CDevice* device, std::span<const ModelEntry> models, const VirelDeviceSettings& fallback,
                     CString& address, int& dataType, int& access);

// drv_ParseTagAddress: false (logged) when the tag's address is not valid for its type and
// access; `unit` is the device's unit on a shared link.
bool ParseTagHook(CScanTag& record, std::span<const ModelEntry> models, const VirelDeviceSettings& fallback,
                  std::uint8_t unit);

}  // namespace nx::virel
