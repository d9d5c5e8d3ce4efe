#include "drivers/plc_protocols/common/virel/address_hooks.h"

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/plc_protocols/common/virel/tag_fields.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_address_log.h"

namespace nx::virel {

VirelDeviceSettings DeviceSettingsOf(CDevice* device, const VirelDeviceSettings& fallback) {
  // Both drivers' device settings objects keep the same settings.
  auto* prop =
      device != nullptr ? dynamic_cast<kit::SchemaProp<VirelDeviceSettings>*>(device->GetCustomProp()) : nullptr;
  return prop != nullptr ? prop->Get() : fallback;
}

Model DeviceModel(CDevice* device, std::span<const ModelEntry> models) {
  const WCHAR* name = device != nullptr ? device->GetModel() : nullptr;
  return ModelAt(models, ModelIndexOf(models, name != nullptr ? name : u""));
}

int CheckAddressHook(CDevice* device, std::span<const ModelEntry> models, const VirelDeviceSettings& fallback,
                     CString& address, int& dataType, int& access) {
  const AddressCheck check =
      CheckVirelAddress(std::u16string_view(address, static_cast<std::size_t>(address.GetLength())),
                        DeviceModel(device, models), DeviceSettingsOf(device, fallback).Sizes(), dataType, access);
  if (check.code != kAddressValid) return check.code;
  address = check.canonical.c_str();
  dataType = check.dataType;
  access = check.access;
  return kAddressValid;
}

bool ParseTagHook(CScanTag& record, std::span<const ModelEntry> models, const VirelDeviceSettings& fallback,
                  std::uint8_t unit) {
  CDevice* device = record.device;
  const VirelDeviceSettings settings = DeviceSettingsOf(device, fallback);
  const WCHAR* text = record.tag != nullptr ? record.tag->GetAddress() : nullptr;
  const AddressCheck check = CheckVirelAddress(text != nullptr ? text : u"", DeviceModel(device, models),
                                               settings.Sizes(), record.dataType, record.access);
  if (check.code != kAddressValid || check.dataType != record.dataType) {
    LogTagAddressNotValid(record, text);
    return false;
  }
  PlaceVirelTag(check, settings.firstWordLow, unit, device->GetDriverNum(), record);
  return true;
}

}  // namespace nx::virel
