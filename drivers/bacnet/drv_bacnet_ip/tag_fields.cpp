// The scan tag's BACnet fields and values.
#include "drivers/bacnet/drv_bacnet_ip/tag_fields.h"

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "common/values/datatype.h"
#include "drivers/bacnet/drv_bacnet_ip/device_prop.h"
#include "drivers/bacnet/drv_bacnet_ip/value_conversion.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/vallib_3/tag_address_log.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::bacnet {

namespace {

CBacnetDeviceProp* DeviceProp(CDevice* device) {
  return device == nullptr ? nullptr : static_cast<CBacnetDeviceProp*>(device->GetCustomProp());
}

CovMode DeviceCovMode(CDevice* device) {
  CBacnetDeviceProp* prop = DeviceProp(device);
  return prop == nullptr ? BacnetDeviceSettings{}.covMode : prop->Get().covMode;
}

BacnetTagFields FieldsOf(const TagAddress& tag) {
  const ParsedAddress& a = tag.address;
  return {.objectType = a.objectType,
          .instance = a.instance,
          .property = a.property,
          .kind = a.kind,
          .bitCount = a.bitCount,
          .element = a.element,
          .subField = a.subFieldNumber,
          .relinquish = a.relinquish,
          .servedByCov = tag.servedByCov,
          .covProperty = a.covProperty,
          .prioritySlot = a.priorityArraySlot,
          .partOfProperty = tag.partOfProperty,
          .blockMember = tag.blockMember};
}

}  // namespace

MemMap* DeviceValues(CDevice* device) {
  CBacnetDeviceProp* prop = DeviceProp(device);
  return prop == nullptr ? nullptr : &prop->Values();
}

bool ParseTagAddress(CScanTag& record) {
  const WCHAR* text = record.tag->GetAddress();
  std::int32_t dataType = ScalarType(record.dataType);
  // The tag's access was checked when it was made; here the address alone counts.
  std::int32_t access = 0;
  ParsedAddress address;
  if (ParseAddress(text, address) != AddressResult::Valid ||
      ValidateAddress(dataType, access, address) != AddressResult::Valid) {
    LogTagAddressNotValid(record, text);
    return false;
  }
  const BacnetTagFields fields = FieldsOf(MakeTagAddress(address, DeviceCovMode(record.device)));
  MemMap* values = fields.partOfProperty ? DeviceValues(record.device) : nullptr;
  if (fields.partOfProperty && (values == nullptr || !values->Attach(fields.Key(), fields.kind))) {
    LogTagAddressNotValid(record, text);
    return false;
  }
  SetTagFields(record, fields);
  record.flags.blockable = fields.blockMember;
  if (fields.blockMember) {
    // Every part of one property of the device shares one block and one read; the same
    // property of another device has a block of its own.
    const int device = record.device != nullptr ? record.device->GetDriverNum() : 0;
    const kit::WideBlockKey key = kit::DeviceBlockKey(device, fields.Key(), kPropertyKeyBits);
    record.dataSize = 1;
    record.blockKey1 = key.key1;
    record.blockKey2 = key.key2;
  }
  return true;
}

void ReleaseTagAddress(CScanTag& record) {
  // A block record carries its first member's fields but holds no share of its own.
  const BacnetTagFields& fields = TagFields<BacnetTagFields>(record);
  if (!fields.partOfProperty || record.flags.blockRecord) return;
  if (MemMap* values = DeviceValues(record.device)) values->Detach(fields.Key());
}

bool StoreReadValue(CScanTag& record, const Value& decoded) {
  if (!record.flags.blockRecord) return ConvertToTag(decoded, record.value);
  MemMap* values = DeviceValues(record.device);
  return values != nullptr && values->Update(TagFields<BacnetTagFields>(record).Key(), decoded);
}

std::optional<Value> MakeWriteValue(const CScanTag& record, const CVariantValue& written) {
  const BacnetTagFields& fields = TagFields<BacnetTagFields>(record);
  if (!fields.partOfProperty) return ConvertFromTag(fields.kind, fields.relinquish, fields.bitCount, written);
  const MemMap* values = DeviceValues(record.device);
  if (values == nullptr) return std::nullopt;
  return values->BuildWriteValue(fields.Key(), fields.Part(), written);
}

bool MemMapRead(CScanTag& record) {
  const BacnetTagFields& fields = TagFields<BacnetTagFields>(record);
  const MemMap* values = DeviceValues(record.device);
  return values != nullptr && values->IsValid(fields.Key()) &&
         values->Extract(fields.Key(), fields.Part(), record.value);
}

}  // namespace nx::bacnet
